/*
 * Renders lines of text with outline, underline and blurred shadow, optionally over a linked
 * picture, into an off-screen output that Paint later places, scales, rotates and blends. Property
 * setters lead to the ...ChangedL handlers, which fit control and output to the content, carry the
 * font into the glyph engines and render again through DrawCaption. A rendering borrows a face and
 * a shadow layer from a shared pool, fills them between BeginTextOut and EndTextOut, and swaps the
 * result in as the new output. An update counter holds renderings back during a batch, and a
 * pending flag remembers font changes that have not been rendered yet.
 */
#include "output/cDIBSImage.h"

#include "modules/ModuleTextUnit.h"
#include "output/DirectBlitUnit.h"
#include "platform/CodePage.h"

#include <agg_conv_stroke.h>
#include <agg_path_storage.h>

#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

// Moves the start mark to now, so consecutive calls time consecutive phases without a gap.
double msSince(Clock::time_point &start)
{
    const Clock::time_point now = Clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - start).count();
    start = now;
    return ms;
}

// The low byte is red: an RGB value of 0xFF0000 gives r 0, g 0, b 255. Alpha is fixed at 255, so
// translucency comes from later steps.
agg::rgba8 aggColor(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    return agg::rgba8(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF, 255);
}

// The glyph caches key on 16 bits: characters beyond have no glyph here.
template <class Cache>
const agg::glyph_cache *glyphOf(Cache &cache, char32_t code)
{
    return code <= 0xFFFF ? cache.glyph(unsigned(code)) : nullptr;
}

} // namespace

// ===========================================================================
// TAggFont

TAggFont::TAggFont()
{
    SetShadowOpacity(127);
    SetOutlineWidth(1.0f);
    SetOutlineSplit(1.0f);
    SetShadowOffset(2);
    SetOutlineColor(0xFF0000);
    SetColor(0xFFFFFF);
    SetName(QStringLiteral("Arial"));
    SetSize(100);
    // Copied from the base last, so that the fractional height and the base's whole one start out
    // equal.
    m_height = float(TFont::Height());
}

void TAggFont::SetOutlineColor(TColor value)
{
    if (value == m_outlineColor)
        return;
    m_outlineColor = value;
    Changed();
}

void TAggFont::SetOutlineWidth(float value)
{
    if (value == m_outlineWidth)
        return;
    m_outlineWidth = value;
    Changed();
}

void TAggFont::SetOutlineSplit(float value)
{
    if (value == m_outlineSplit)
        return;
    m_outlineSplit = value;
    Changed();
}

void TAggFont::SetShadowOffset(int value)
{
    if (value == m_shadowOffset)
        return;
    m_shadowOffset = value;
    Changed();
}

void TAggFont::SetShadowColor(TColor value)
{
    if (value == m_shadowColor)
        return;
    m_shadowColor = value;
    Changed();
}

void TAggFont::SetShadowOpacity(unsigned value)
{
    // Limited before the comparison, so 300 on top of a stored 255 counts as no change and
    // triggers no rendering.
    value = std::min(value, 255u);
    if (value == m_shadowOpacity)
        return;
    m_shadowOpacity = value;
    Changed();
}

void TAggFont::SetShadowBlur(int value)
{
    value = std::max(value, 0);
    if (value == m_shadowBlur)
        return;
    m_shadowBlur = value;
    Changed();
}

void TAggFont::SetHeight(float value)
{
    // Both heights are compared, because the base's whole height can differ from the stored
    // fraction; the same value must then still be carried down.
    if (value == m_height && int(value) == TFont::Height())
        return;
    m_height = value;
    // The base notifies when its integer height changes; a change of the
    // fraction alone must be noticed too.
    const int whole = int(value);
    if (whole != TFont::Height())
        TFont::SetHeight(whole);
    else
        Changed();
}

void TAggFont::Assign(const TFont &source)
{
    TFont::Assign(source);
    // The class name is checked before the cast, since a plain TFont has no outline colour to
    // read. Outline width and split are not taken over here.
    if (std::strcmp(source.ClassName(), "TAggFont") == 0)
        SetOutlineColor(static_cast<const TAggFont &>(source).OutlineColor());
}

// ===========================================================================
// TCustomDIBImagesText: life cycle

TCustomDIBImagesText::TCustomDIBImagesText()
{
    m_output.Fill(0);
    m_face.Fill(0);
    m_shadow.Fill(0);
    m_pictureLayer.Fill(0);
    m_stroke.line_join(agg::miter_join);
    m_stroke.miter_limit(4.0);
    // From here on every font setter that reports a change ends in FontChanged.
    m_font.OnChange = [this] { FontChanged(); };
    m_regions.MergeMode = false;
}

TCustomDIBImagesText::~TCustomDIBImagesText()
{
    // Detached first, so that nothing during the teardown can call back into a half-destroyed
    // object.
    m_font.OnChange = nullptr;
    // The next element of this size renders into it without faulting in new memory.
    giveOutputBack(TImage32(1, 1));
}

void TCustomDIBImagesText::changed()
{
    if (OnChange)
        OnChange();
}

void TCustomDIBImagesText::invalidate()
{
    if (OnInvalidate)
        OnInvalidate();
}

// ===========================================================================
// Control geometry

void TCustomDIBImagesText::SetBounds(int left, int top, int width, int height)
{
    m_left = left;
    m_top = top;
    // Negative sizes become 0. With automatic sizing on, AdjustSize then replaces the requested
    // size by the measured one.
    setControlSize(std::max(0, width), std::max(0, height));
    if (m_autoSize)
        AdjustSize();
    invalidate();
}

void TCustomDIBImagesText::SetPosition(int left, int top)
{
    if (left == m_left && top == m_top)
        return;
    m_left = left;
    m_top = top;
    invalidate();
}

void TCustomDIBImagesText::setControlSize(int w, int h)
{
    if (w == m_width && h == m_height)
        return;
    // Stored before CanResize runs, because that can come back here through SizeChangedL and
    // autoSizeControl. The nested call finds the same size and ends at the check above.
    m_width = w;
    m_height = h;
    CanResize(w, h);
    if (OnResize)
        OnResize();
}

void TCustomDIBImagesText::autoSizeControl()
{
    // Stretching fits the output to the control, so the control must not be fitted to the content
    // at the same time.
    if (!m_autoSize || m_stretch)
        return;
    int w = m_width, h = m_height;
    CanAutoSize(w, h);
    setControlSize(w, h);
}

bool TCustomDIBImagesText::CanResize(int &w, int &h)
{
    // With synchronised sizes the output follows the control. The comparison avoids a second
    // rendering when it already has that size.
    if (m_syncDIBSizes && (w != DIBWidth() || h != DIBHeight()))
        SizeChangedL(w, h);
    return true;
}

bool TCustomDIBImagesText::CanAutoSize(int &w, int &h)
{
    if (!m_stretch) {
        // Right and Bottom of the measured box serve as width and height. Without a picture or
        // caption there is nothing to measure, and the control keeps its size.
        TRectLTRB r;
        if (GetAutoSizeRect(r)) {
            w = r.Right;
            h = r.Bottom;
        } else {
            w = m_width;
            h = m_height;
        }
    }
    return true;
}

void TCustomDIBImagesText::AdjustSize()
{
    if (m_inSetScale)
        return;
    autoSizeControl();
    SizeChangedL(m_width, m_height);
}

void TCustomDIBImagesText::SetVisible(bool value)
{
    if (value == m_visible)
        return;
    m_visible = value;
    invalidate();
}

void TCustomDIBImagesText::SetAngle(float value)
{
    if (value == m_angle)
        return;
    m_angle = value;
    // The automatic size is that of the rotated box, so it depends on the angle. Without automatic
    // sizing a repaint is enough, since the output itself is stored unrotated.
    if (m_autoSize)
        AdjustSize();
    invalidate();
}

void TCustomDIBImagesText::SetScale(float value)
{
    if (value == m_scale)
        return;
    // The flag and the saved stretch cover the OnInvalidate call: a handler that gets back into
    // AdjustSize does not resize the control, and a stretch setting it changes is restored.
    const bool stretch = m_stretch;
    m_inSetScale = true;
    m_scale = value;
    invalidate();
    m_inSetScale = false;
    m_stretch = stretch;
}

void TCustomDIBImagesText::SetOpacity(int value)
{
    value = std::clamp(value, 0, 255);
    if (value == m_opacity)
        return;
    m_opacity = value;
    invalidate();
}

void TCustomDIBImagesText::SetCenter(bool value)
{
    if (value == m_center)
        return;
    m_center = value;
    invalidate();
}

void TCustomDIBImagesText::SetStretch(bool value)
{
    m_stretch = value;
    // Stretch and synchronised sizes exclude each other: one scales an output of independent size,
    // the other makes the output as large as the control. Switching either on clears the other.
    if (value)
        m_syncDIBSizes = false;
    invalidate();
}

void TCustomDIBImagesText::SetSyncDIBSizes(bool value)
{
    m_syncDIBSizes = value;
    if (value) {
        m_stretch = false;
        SizeChangedL(m_width, m_height);
    }
}

void TCustomDIBImagesText::SetAutoSize(bool value)
{
    if (value == m_autoSize)
        return;
    m_autoSize = value;
    if (value)
        AdjustSize();
}

void TCustomDIBImagesText::SetDIBWidth(int value)
{
    // With automatic sizing on and something to measure, DoSizeChanged replaces this value by the
    // measured one.
    SizeChangedL(value, DIBHeight());
}

void TCustomDIBImagesText::SetDIBHeight(int value)
{
    SizeChangedL(DIBWidth(), value);
}

// ===========================================================================
// Text properties

QString TCustomDIBImagesText::Caption() const
{
    return ModuleText::JoinLinesCrLf(m_lines);
}

void TCustomDIBImagesText::SetCaption(const QString &value)
{
    const QStringList lines = ModuleText::SplitLines(value);
    // Both sides are compared in joined form, so text that differs just in its line breaks does
    // not cause a rendering.
    if (ModuleText::JoinLinesCrLf(lines) == ModuleText::JoinLinesCrLf(m_lines))
        return;
    m_lines = lines;
    CaptionChangedL();
}

void TCustomDIBImagesText::SetLines(const QStringList &value)
{
    // Going through the joined text splits an entry that itself contains a line break into
    // separate lines.
    SetCaption(ModuleText::JoinLinesCrLf(value));
}

void TCustomDIBImagesText::SetAlignment(TAlignment value)
{
    if (value == m_alignment)
        return;
    m_alignment = value;
    CaptionChangedL();
}

void TCustomDIBImagesText::SetLayout(TTextLayout value)
{
    if (value == m_layout)
        return;
    m_layout = value;
    CaptionChangedL();
}

void TCustomDIBImagesText::SetLineInterval(float value)
{
    if (value == m_lineInterval)
        return;
    m_lineInterval = value;
    CaptionChangedL();
}

QString TCustomDIBImagesText::AnsiToWide(const QByteArray &ansi) const
{
    return CodePage::decode(ansi, CodePage::fromCharset(m_font.Charset()));
}

// ===========================================================================
// Linked picture

void TCustomDIBImagesText::SetPicture(std::shared_ptr<const TImage32> picture)
{
    // The pointer is compared, not the pixels. After a change to the same picture's contents
    // ImageChanged must be called instead.
    if (picture == m_picture)
        return;
    m_picture = std::move(picture);
    ImageChangedL();
}

void TCustomDIBImagesText::ImageChanged()
{
    ImageChangedL();
}

void TCustomDIBImagesText::Loaded()
{
    if (!m_designing && m_picture)
        ImageChangedL();
    CaptionChangedL();
}

// ===========================================================================
// Batches and change propagation

void TCustomDIBImagesText::BeginUpdateParameters()
{
    // Batches nest. While the count is above zero, DoFontChanged, FontChangedL and
    // DoCaptionChanged return at once, so setters store their values without rendering.
    ++m_updateCount;
}

void TCustomDIBImagesText::EndUpdateParameters()
{
    --m_updateCount;
    // The closing call of an inner batch still finds a positive count here, and the rendering
    // waits for the outermost one.
    if (m_fontPending)
        FontChangedL();
    else
        DoCaptionChanged();
}

void TCustomDIBImagesText::CaptionChangedL()
{
    // A waiting font change goes into the engines first, so that the new caption is measured and
    // drawn with it.
    if (m_fontPending)
        DoFontChanged();
    if (m_autoSize) {
        autoSizeControl();
        // The output size passed in matters when there is nothing to measure; otherwise
        // DoSizeChanged takes the measured box.
        DoSizeChanged(DIBWidth(), DIBHeight());
        DoFontChanged();
    }
    DoCaptionChanged();
    changed();
    if (m_updateCount <= 0)
        invalidate();
}

// Outside design mode a change waits for Paint, a caption change or the end of a batch, so several
// font setters in a row cost one rendering.
void TCustomDIBImagesText::FontChanged()
{
    // A change made while rendering (the height synchronised from the base
    // font) is only noted: rendering again from inside would pull the layers
    // away from under the running pass.
    if (m_designing && !m_rendering)
        FontChangedL();
    else
        m_fontPending = true;
}

void TCustomDIBImagesText::FontChangedL()
{
    if (m_updateCount > 0)
        return;
    if (m_autoSize) {
        DoSizeChanged(DIBWidth(), DIBHeight());
        autoSizeControl();
    }
    // The picture comes before the caption: its shadow uses the font's shadow settings, and
    // EndTextOut copies the finished picture layer. The pending flag is cleared on the way, by
    // DoFontChanged within BeginTextOut.
    DoImageChanged();
    DoCaptionChanged();
    changed();
    invalidate();
}

void TCustomDIBImagesText::SizeChangedL(int w, int h)
{
    DoSizeChanged(w, h);
    // During SetScale, and while stretching, the control keeps its size even if the output
    // changes.
    if (m_autoSize && !m_stretch && !m_inSetScale)
        autoSizeControl();
    DoFontChanged();
    DoCaptionChanged();
    changed();
    if (m_updateCount <= 0)
        invalidate();
}

void TCustomDIBImagesText::ImageChangedL()
{
    TRectLTRB r;
    // The output is sized for picture and text together even without automatic sizing, so that the
    // whole picture fits.
    if (m_picture && GetAutoSizeRect(r))
        resizeOutput(r.Right, r.Bottom);
    autoSizeControl();
    if (OnResize)
        OnResize();
    // Font, picture layer and caption follow in this order, because each rendering step uses what
    // the one before it left.
    DoFontChanged();
    DoImageChanged();
    DoCaptionChanged();
    changed();
    if (m_updateCount < 1)
        invalidate();
}

void TCustomDIBImagesText::DoCaptionChanged()
{
    if (m_updateCount > 0)
        return;
    DrawCaption();
    // Brings a count that fell below zero through a surplus EndUpdateParameters back to 0. Left at
    // -1, the next BeginUpdateParameters would reach just 0 and hold nothing back.
    m_updateCount = 0;
}

void TCustomDIBImagesText::DoSizeChanged(int w, int h)
{
    // At least one pixel each way, because Paint divides by the output's size when stretching.
    w = std::max(w, 1);
    h = std::max(h, 1);
    TRectLTRB r;
    if (m_autoSize && GetAutoSizeRect(r)) {
        w = std::max(r.Right, 1);
        h = std::max(r.Bottom, 1);
    }
    resizeOutput(w, h);
}

void TCustomDIBImagesText::ApplyPendingFontChange()
{
    if (m_fontPending)
        FontChangedL();
}

// ===========================================================================
// Font

TCustomDIBImagesText::TFaceChoice TCustomDIBImagesText::faceChoice() const
{
    // Holds what decides the glyph shapes and advances. Outline and shadow settings are left out,
    // since changing them does not make the measured advances stale.
    return {m_font.Name(), int(-m_font.Height()), m_font.Style() & (fsBold | fsItalic | fsUnderline)};
}

// Carries the font into both engines and the glyph stroker.
void TCustomDIBImagesText::applyFontToEngines()
{
    m_stroke.width(m_font.OutlineWidth());
    m_stroke.split(m_font.OutlineSplit());

    const TFontStyles style = m_font.Style();
    // Both engines get the same face: one supplies filled coverage, the other the outlines to be
    // stroked. Any difference between them would shift the outline against the letters.
    for (TAggFontEngine *engine : {&m_fillEngine, &m_outlineEngine}) {
        engine->weight(style & fsBold ? 700 : 400);
        engine->italic(style & fsItalic);
        engine->underline(style & fsUnderline);
        engine->size(-m_font.Height());
    }
    // The metrics are replaced when the font could be created; after a failure the previous ones
    // stay.
    if (m_fillEngine.create_font(m_font.Name(), agg::glyph_ren_agg_gray8)) {
        m_fillEngine.GetTextMetrics(m_font.TextMetric);
        m_fillEngine.GetOutlineTextMetrics(m_font.OutlineTextMetric);
    }
    m_outlineEngine.create_font(m_font.Name(), agg::glyph_ren_outline);
    char stroke[64];
    // Cached strokes depend on outline width and split as well as on the face, so both become part
    // of the cache key. Nine significant digits tell any two float values apart.
    std::snprintf(stroke, sizeof stroke, "|%.9g|%.9g", double(m_font.OutlineWidth()), double(m_font.OutlineSplit()));
    m_strokeSignature = QByteArray(m_outlineEngine.font_signature()) + stroke;
    m_appliedFace = faceChoice();
}

void TCustomDIBImagesText::DoFontChanged()
{
    if (m_updateCount > 0)
        return;
    applyFontToEngines();
    m_fontPending = false;
}

// Measuring always uses the font as it is now, also inside a batch.
void TCustomDIBImagesText::ensureFontApplied()
{
    if (m_appliedFace != faceChoice())
        applyFontToEngines();
}

// ===========================================================================
// Measuring

int TCustomDIBImagesText::GetSurPlusSize() const
{
    // The outline share is rounded up to an even number, so it splits equally between two sides.
    // Width 1.5 and split 1 give 3, raised to 4; with offset 2 and no blur the result is 6.
    int o = int(m_font.OutlineWidth() * m_font.OutlineSplit() * 2);
    if (o % 2)
        ++o;
    return m_font.ShadowBlur() + m_font.ShadowOffset() + o;
}

int TCustomDIBImagesText::TextWidth(const QString &line)
{
    ensureFontApplied();
    // The sum is cut to whole pixels after each glyph, exactly as AggTextOut moves its pen, so the
    // measured width matches the drawn positions.
    int width = 0;
    const agg::glyph_cache *last = nullptr;
    for (char32_t code : line.toUcs4()) {
        last = glyphOf(m_fillCache, code);
        if (last)
            width = int(width + last->advance_x);
    }
    // A last glyph may reach beyond its advance, as slanted letters do. With advances 10 and 12
    // and a right bound of 14, the width is 22 + 2 = 24.
    if (last && last->bounds.x2 > last->advance_x)
        width += int(last->bounds.x2 - last->advance_x);
    return width;
}

float TCustomDIBImagesText::TextHeight1()
{
    ensureFontApplied();
    // The font height is negative when it states the character height, so subtracting it adds that
    // height to the internal leading: 12 - (-100) = 112, the full cell.
    return float(m_font.TextMetric.tmInternalLeading) - m_font.Height();
}

float TCustomDIBImagesText::TextHeight1(const QStringList &lines)
{
    const float pitch = TextHeight1();
    // The first line counts in full and each further one by the interval. Pitch 100, interval 1.2
    // and three lines give 100 + 100 * 2 * 1.2 = 340. An empty last line, as left by a closing
    // line break, is not counted.
    qsizetype n = lines.size() - 1;
    if (lines.size() > 1 && lines.last().isEmpty())
        n = lines.size() - 2;
    return pitch + pitch * float(n) * m_lineInterval;
}

QSizeF TCustomDIBImagesText::TextExtent(const QStringList &lines)
{
    int width = 0;
    for (const QString &line : lines)
        width = std::max(width, TextWidth(line));
    return QSizeF(width, TextHeight1(lines));
}

int TCustomDIBImagesText::TextHeight()
{
    ensureFontApplied();
    // Cell height plus the outline above and below plus the reach of the shadow; the fraction is
    // cut off.
    return int(float(m_font.TextMetric.tmHeight) + m_font.OutlineWidth() * m_font.OutlineSplit() * 2 +
               float(m_font.ShadowBlur() + m_font.ShadowOffset()));
}

int TCustomDIBImagesText::TextWidthWithSurplus(const QString &line)
{
    return int(float(TextWidth(line)) + m_font.OutlineWidth() * m_font.OutlineSplit() * 2 +
               float(m_font.ShadowBlur() + m_font.ShadowOffset()));
}

// ===========================================================================
// Sizes with shadow

int TCustomDIBImagesText::GetImgWithShadowRect(int w, int h, TRectLTRB &r) const
{
    const int b = m_font.ShadowBlur();
    const int o = m_font.ShadowOffset();
    // Left and Top tell where the picture lies in the box, Right and Bottom how large the box is.
    // For 100 x 50 with blur 2 and offset 4 that is 0, 0 and 106 x 56. With blur 6 and offset 2
    // the blur reaches past the picture's upper left, giving 4, 4 and 112 x 62.
    r.Left = r.Top = std::max(0, b - o);
    if (b < o) {
        r.Right = w + b + o;
        r.Bottom = h + b + o;
    } else {
        r.Right = w + 2 * b;
        r.Bottom = h + 2 * b;
    }
    // A negative offset puts the shadow to the upper left and moves the picture right and down.
    // With width 100, blur 0 and offset -5, Left is 5 and Right grows from 100 to 105.
    if (b + o < 0) {
        r.Right -= b + o;
        r.Bottom -= b + o;
    }
    return b + o;
}

TRectLTRB TCustomDIBImagesText::GetTextWithShadowRect(const QString &text)
{
    TRectLTRB r;
    if (text.isEmpty())
        return r;
    QSizeF extent = TextExtent(ModuleText::SplitLines(text));
    // The outline surrounds the text, so its reach counts on both sides before the shadow is
    // added.
    const float grow = 2 * m_font.OutlineWidth() * m_font.OutlineSplit();
    extent += QSizeF(grow, grow);
    GetImgWithShadowRect(int(extent.width()), int(extent.height()), r);
    return r;
}

bool TCustomDIBImagesText::GetAutoSizeRect(TRectLTRB &r)
{
    const QString caption = Caption();
    if (!m_picture && caption.isEmpty())
        return false;
    r = TRectLTRB();
    if (m_picture)
        GetImgWithShadowRect(m_picture->Width(), m_picture->Height(), r);
    const TRectLTRB t = GetTextWithShadowRect(caption);
    r.Left = std::min(r.Left, t.Left);
    r.Top = std::min(r.Top, t.Top);
    r.Right = std::max(r.Right, t.Right);
    r.Bottom = std::max(r.Bottom, t.Bottom);
    // Picture and text share the same box, so the larger extent of the two wins. The rotation
    // comes last, on the joint size, because both turn together.
    const QSize rotated = RotatedSize(r.Right, r.Bottom, m_angle, 100, 100);
    r.Right = rotated.width();
    r.Bottom = rotated.height();
    return true;
}

QSize TCustomDIBImagesText::RotatedSize(int w, int h, float angle, float scaleX, float scaleY)
{
    // Bounding box of the scaled and turned rectangle, rounded to the nearest pixel. 200 x 100
    // becomes 100 x 200 at 90 degrees and 212 x 212 at 45; the absolute values make it work in
    // every quadrant.
    const double a = double(angle) * M_PI / 180.0;
    const double c = std::fabs(std::cos(a));
    const double s = std::fabs(std::sin(a));
    const double sw = w * double(scaleX) / 100.0;
    const double sh = h * double(scaleY) / 100.0;
    return QSize(int(sw * c + sh * s + 0.5), int(sw * s + sh * c + 0.5));
}

// ===========================================================================
// Rendering

void TCustomDIBImagesText::prepareLayers(int w, int h)
{
    TLayerPool &pool = TLayerPool::Shared();
    // The fill values are kept because the pool must be told, when the layers go back, what their
    // untouched parts still hold.
    m_faceFill = TransparentPixel(m_font.Color());
    m_shadowFill = TransparentPixel(m_font.ShadowColor());
    m_face = pool.TakeFilled(w, h, m_faceFill);
    m_shadow = pool.TakeFilled(w, h, m_shadowFill);
    m_faceDirty = m_shadowDirty = QRect();
}

// The drawing engine addresses the face layer's rows as stored: y = 0 is the
// picture's bottom line, so glyph outlines (y up) land upright.
void TCustomDIBImagesText::attachLayers()
{
    // The renderers build on one another down to the layer's memory, so this must run again
    // whenever m_face is replaced, before anything is drawn.
    m_pixf.attach(m_face);
    m_renBase.attach(m_pixf);
    m_renFill.attach(m_renBase);
    m_renOutline.attach(m_renBase);
    m_ras.clip_box(0, 0, m_face.Width(), m_face.Height());
}

// The layers go back to the pool with the blocks written on them, so that the
// next rendering clears only those; after a failure nothing is known of them.
void TCustomDIBImagesText::shrinkLayers(bool completed)
{
    TLayerPool &pool = TLayerPool::Shared();
    if (completed) {
        pool.Give(std::exchange(m_face, TImage32(1, 1)), m_faceFill, m_faceDirty);
        pool.Give(std::exchange(m_shadow, TImage32(1, 1)), m_shadowFill, m_shadowDirty);
    } else {
        pool.Give(std::exchange(m_face, TImage32(1, 1)));
        pool.Give(std::exchange(m_shadow, TImage32(1, 1)));
    }
    // One-pixel layers take the place of the returned ones, and the renderers are attached to
    // them, since the memory they pointed to now belongs to the pool.
    m_face.Fill(0);
    m_shadow.Fill(0);
    m_pixf.attach(m_face);
    m_renBase.attach(m_pixf);
}

void TCustomDIBImagesText::DrawCaption()
{
    // While this is set, FontChanged just notes a change, so the layers in use are not replaced in
    // the middle of a pass.
    m_rendering = true;
    try {
        BeginTextOut();
        EndTextOut();
        ++m_renderCount;
    } catch (...) {
        // The previous output stays.
        shrinkLayers(false);
    }
    m_rendering = false;
    // Reported after a failed pass too; the render count tells whether a new output was made.
    changed();
}

void TCustomDIBImagesText::BeginTextOut()
{
    m_times = TTextRenderTimes();
    Clock::time_point start = Clock::now();
    prepareLayers(DIBWidth(), DIBHeight());
    attachLayers();
    // Also clears the pending flag, so a rendering started for any reason settles a waiting font
    // change.
    DoFontChanged();
    m_regions.Clear();
    m_drawn = QRect();
    m_times.prepare = msSince(start);
}

void TCustomDIBImagesText::EndTextOut()
{
    DrawCaptionSimple();

    // The shadow (glyph boxes only) and its blur. The shadow layer holds the
    // shadow colour all over, so both work on alpha alone, in one go.
    Clock::time_point start = Clock::now();
    const int offset = m_font.ShadowOffset();
    const int blur = m_font.ShadowBlur();
    // With offset and blur both at 0 no shadow is made, and the shadow layer stays as it was
    // filled.
    if (offset > 0 || blur > 0) {
        m_shadowDirty = MakeBlurredShadowByRegions(m_face, m_shadow, m_regions, offset, m_font.ShadowOpacity(), blur,
                                                   &m_times.shadow);
        // The elapsed time covers shadow and blur together, so the shadow part reported by the
        // call is taken off.
        m_times.blur = msSince(start) - m_times.shadow;
    }
    start = Clock::now();

    // Built aside and swapped in, so that a failure leaves the previous output.
    TLayerPool &pool = TLayerPool::Shared();
    // Outside the drawn area the face layer is transparent.
    const QRect drawn = m_drawn.intersected(QRect(0, 0, m_face.Width(), m_face.Height()));
    m_faceDirty = drawn;
    TImage32 result;
    std::optional<QRect> resultDirty;
    // The parts are stacked from the bottom up: picture with its own shadow, text shadow, then
    // text. The text's shadow therefore also falls on the picture.
    if (m_picture) {
        result = pool.Take(DIBWidth(), DIBHeight());
        result.Fill(0);
        CopyBlock(m_pictureLayer, QRect(0, 0, m_pictureLayer.Width(), m_pictureLayer.Height()), result, QPoint());
        SuperMaskedBlit(m_shadow, result);
    } else {
        // The shadow layer copied whole onto a cleared output is the shadow layer.
        result = std::exchange(m_shadow, TImage32(1, 1));
        // The text is blended onto this same layer below, so its area counts as written along with
        // the shadow's.
        resultDirty = m_shadowDirty | drawn;
    }
    if (!drawn.isEmpty())
        SuperMaskedBlit(m_face, drawn, result, drawn.topLeft());
    giveOutputBack(std::move(result));
    // Must follow giveOutputBack, which still needs the old output's record and then clears it.
    // With a picture the record stays empty, because the whole area may have been written.
    if (resultDirty) {
        m_outputFill = m_shadowFill;
        m_outputDirty = resultDirty;
    }
    shrinkLayers(true);
    m_times.composite = msSince(start);
}

// A cleared output of a new size, from the pool: a fresh full-screen picture
// costs milliseconds of page faults.
void TCustomDIBImagesText::resizeOutput(int w, int h)
{
    w = std::clamp(w, 1, TImage32::MaxSide);
    h = std::clamp(h, 1, TImage32::MaxSide);
    if (w == m_output.Width() && h == m_output.Height())
        return;
    giveOutputBack(TLayerPool::Shared().TakeFilled(w, h, 0));
    // Set after giveOutputBack, which resets them. An empty rectangle means nothing has been
    // written on the fill, whereas no value means nothing is known.
    m_outputFill = 0;
    m_outputDirty = QRect();
}

// The output replaced by `next` goes back to the pool; when it was a shadow
// layer, with what was written on it.
void TCustomDIBImagesText::giveOutputBack(TImage32 &&next)
{
    TLayerPool &pool = TLayerPool::Shared();
    TImage32 old = std::exchange(m_output, std::move(next));
    if (m_outputDirty)
        pool.Give(std::move(old), m_outputFill, *m_outputDirty);
    else
        pool.Give(std::move(old));
    // Nothing is known about the new output until the caller records it.
    m_outputDirty.reset();
}

void TCustomDIBImagesText::DrawCaptionSimple()
{
    // The sample text stands in for a missing caption in design mode and is not stored in the
    // lines.
    const bool testText = m_lines.isEmpty() && m_designing && !TestText.isEmpty();
    if (m_lines.isEmpty() && !testText)
        return;
    ensureFontApplied();

    const int surplus = m_font.ShadowOffset() + m_font.ShadowBlur();
    // The outline's reach rounded to the nearest pixel, 1.5 to 2 and 1.2 to 1, so that an outline
    // at the edge is not cut off.
    const int m = int(m_font.OutlineWidth() * m_font.OutlineSplit() + 0.499999999f);
    const QSizeF extent = testText ? QSizeF(TextWidthWithSurplus(TestText), TextHeight()) : TextExtent(m_lines);
    const int w = int(extent.width());

    // Places the block as a whole, leaving room for the shadow at the right. With output 400, text
    // 300, surplus 2 and margin 1, it starts at 1 for left, 97 for right and 49 for centred
    // alignment.
    int blockX = m;
    if (m_alignment == taRightJustify)
        blockX = DIBWidth() - w - surplus - m;
    else if (m_alignment == taCenter)
        blockX = (DIBWidth() - w - surplus) / 2;

    double blockY = m;
    if (m_layout == tlCenter)
        blockY = (DIBHeight() - extent.height() - surplus) * 0.5;
    else if (m_layout == tlBottom)
        blockY = DIBHeight() - extent.height() - surplus - m;

    if (testText) {
        AggTextOut(blockX, int(blockY), TestText);
        return;
    }

    const float pitch = TextHeight1();
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QString &line = m_lines[i];
        // Computed from the line number rather than added up, so rounding errors do not
        // accumulate. Pitch 112, interval 1.1 and block top 1 put the third line at 247.
        const int top = int(double(pitch) * double(i) * double(m_lineInterval) + blockY + 0.5);
        int x = blockX;
        // Each line is aligned within the widest one: 200 pixels in a block of 300 move by 100 to
        // the right or by 50 when centred.
        if (m_alignment == taRightJustify)
            x = int(extent.width() - TextWidth(line) + blockX);
        else if (m_alignment == taCenter)
            x = int((extent.width() - TextWidth(line)) * 0.5 + blockX);
        AggTextOut(x, top, line);
    }
}

void TCustomDIBImagesText::drawUnderline(int x, int width, double baseline, int margin)
{
    const int H = m_face.Height();
    // The baseline counts upward from the bottom line, so u1 is the bar's upper edge and u2 its
    // lower one. The shadow region counts from the top, hence H minus each: with H 100, edges at
    // 20 and 12 become rows 80 and 88.
    const double u1 = baseline + m_font.OutlineTextMetric.otmsUnderscorePosition;
    const double u2 = u1 - m_font.OutlineTextMetric.otmsUnderscoreSize;
    const int L = x - margin;
    const int R = x + width;
    m_regions.AddRect(QRect(QPoint(L, H - int(u1)), QPoint(R, H - int(u2))));

    const double w = m_font.OutlineWidth();
    agg::path_storage path;
    // Drawn in by w at both ends, because the stroke reaches w beyond the path and so ends at L
    // and R.
    path.move_to(L + w, u1);
    path.line_to(R - w, u1);
    path.line_to(R - w, u2);
    path.line_to(L + w, u2);
    path.line_to(L + w, u1);
    path.close_polygon();
    if (w > 0) {
        agg::conv_stroke<agg::path_storage> stroke(path);
        // Half of the stroke lies outside the path, so twice the width leaves w visible; the fill
        // drawn afterwards covers the inner half.
        stroke.width(2 * w);
        stroke.line_join(agg::round_join);
        stroke.line_cap(agg::round_cap);
        stroke.inner_join(agg::inner_miter);
        stroke.inner_miter_limit(1.01);
        m_ras.reset();
        m_ras.add_path(stroke);
        // The flip to rows counted from the top swaps the bounds: the highest y gives the upper
        // row.
        noteDrawn(m_ras.min_x(), H - 1 - m_ras.max_y(), m_ras.max_x(), H - 1 - m_ras.min_y());
        agg::render_scanlines(m_ras, m_sl, m_renOutline);
    }
    m_ras.reset();
    m_ras.add_path(path);
    noteDrawn(m_ras.min_x(), H - 1 - m_ras.max_y(), m_ras.max_x(), H - 1 - m_ras.min_y());
    agg::render_scanlines(m_ras, m_sl, m_renFill);
}

void TCustomDIBImagesText::noteDrawn(int x1, int y1, int x2, int y2)
{
    // Both corners are inclusive and may lie outside the layer; EndTextOut cuts the union to the
    // layer's area.
    m_drawn |= QRect(QPoint(x1, y1), QPoint(x2, y2));
}

std::size_t TCustomDIBImagesText::GlyphCacheBytes() const
{
    return m_fillCache.Pool().Bytes() + m_outlineCache.Pool().Bytes() + m_strokeCache.Bytes();
}

// The stroke of a glyph's outline as coverage with its origin at (0, 0),
// made on first use; null when the font has no glyph for the character.
const agg::glyph_cache *TCustomDIBImagesText::strokedGlyph(char32_t code)
{
    if (code > 0xFFFF)
        return nullptr;
    // Looks in the font last selected on the stroke cache, so the caller must have selected the
    // current signature, as AggTextOut does.
    if (const agg::glyph_cache *cached = m_strokeCache.find_glyph(unsigned(code)))
        return cached;
    const agg::glyph_cache *glyph = glyphOf(m_outlineCache, code);
    if (!glyph)
        return nullptr;
    // Loaded at the origin, so the one cached stroke can be placed at any pen position later.
    m_outlineCache.init_embedded_adaptors(glyph, 0, 0, 1.0);
    m_strokeRas.reset();
    m_strokeRas.add_path(m_stroke);
    m_strokeStorage.prepare();
    agg::render_scanlines(m_strokeRas, m_sl, m_strokeStorage);
    // Inverted bounds mark a glyph without coverage, such as a space. It is cached all the same
    // for its advance, and AggTextOut skips drawing it.
    agg::rect_i bounds(1, 1, 0, 0);
    if (m_strokeStorage.min_x() <= m_strokeStorage.max_x())
        bounds = agg::rect_i(m_strokeStorage.min_x(), m_strokeStorage.min_y(), m_strokeStorage.max_x(),
                             m_strokeStorage.max_y());
    agg::glyph_cache *stroked = m_strokeCache.cache_glyph(unsigned(code), glyph->glyph_index,
                                                          m_strokeStorage.byte_size(), agg::glyph_data_gray8, bounds,
                                                          glyph->advance_x, glyph->advance_y);
    if (stroked)
        m_strokeStorage.serialize(stroked->data);
    return stroked;
}

void TCustomDIBImagesText::AggTextOut(int x, int y, const QString &line)
{
    if (line.isEmpty())
        return;
    Clock::time_point start = Clock::now();
    const QList<uint> codes = line.toUcs4();
    // How far the outline may reach beyond a glyph, for the shadow boxes: width 1.5 and split 1
    // give 2.
    const int e = int(m_font.OutlineWidth() * m_font.OutlineSplit() + 1);
    m_renFill.color(aggColor(m_font.Color()));
    m_renOutline.color(aggColor(m_font.OutlineColor()));

    const TTextMetric &tm = m_font.TextMetric;
    const int H = m_face.Height();
    // Baseline counted upward from the bottom line, and from the top.
    const int b = H + tm.tmDescent - tm.tmHeight - y;
    // Both name the same baseline: with H 300, y 10, ascent 90, descent 22 and height 112, b is
    // 200 and t is 100, together H.
    const int t = y + tm.tmAscent;

    if (m_font.Style() & fsUnderline)
        drawUnderline(x, TextWidth(line), b, e);

    // The outlines of the whole line are drawn before any letter is filled, so a glyph's outline
    // cannot cover the face of its neighbour.
    if (m_font.OutlineWidth() > 0) {
        m_strokeCache.font(m_strokeSignature.constData());
        int pen = x;
        for (char32_t code : codes) {
            const agg::glyph_cache *glyph = strokedGlyph(code);
            // A character without a glyph ends the line here, and the fill pass below likewise
            // stops at one it cannot get.
            if (!glyph)
                break;
            const agg::rect_i &g = glyph->bounds;
            if (g.x1 <= g.x2 && g.y1 <= g.y2) {
                noteDrawn(pen + g.x1, H - 1 - (b + g.y2), pen + g.x2, H - 1 - (b + g.y1));
                m_strokeAdaptor.init(glyph->data, glyph->data_size, pen, b);
                agg::render_scanlines(m_strokeAdaptor, m_strokeScanline, m_renOutline);
            }
            // Cut to whole pixels as in the fill pass below, so outline and letter stay on the
            // same position.
            pen = int(pen + glyph->advance_x);
        }
    }
    m_times.outline += msSince(start);

    int pen = x;
    for (char32_t code : codes) {
        const agg::glyph_cache *glyph = glyphOf(m_fillCache, code);
        if (!glyph)
            break;
        const agg::rect_i &g = glyph->bounds;
        // A glyph without an outline (a space) has nothing to draw, and its
        // empty coverage would be read as the storage's extreme bounds.
        if (g.x1 <= g.x2 && g.y1 <= g.y2) {
            // Tells the shadow step where to look. The box is the glyph's grown by e, so the
            // outline casts a shadow too: bounds 2 to 10 at pen 50 with e 2 cover columns 50 to
            // 61.
            m_regions.AddRect(QRect(QPoint(g.x1 + pen - e, t - g.y2 - e), QPoint(g.x2 + pen + e - 1, t + e - g.y1 - 1)));
            noteDrawn(pen + g.x1, t - 1 - g.y2, pen + g.x2, t - 1 - g.y1);
            m_fillCache.init_embedded_adaptors(glyph, pen, b);
            agg::render_scanlines(m_fillCache.gray8_adaptor(), m_fillCache.gray8_scanline(), m_renFill);
        }
        pen = int(pen + glyph->advance_x);
    }
    m_times.glyphs += msSince(start);
}

void TCustomDIBImagesText::DoImageChanged()
{
    // Guards against coming back in while the layers are in use, for instance from an OnChange
    // handler.
    if (m_pictureBusy)
        return;
    m_pictureBusy = true;
    try {
        if (!m_picture) {
            if (m_pictureLayer.SetSize(1, 1)) {
                m_pictureLayer.Fill(0);
                changed();
            }
        } else {
            const TImage32 &picture = *m_picture;
            TRectLTRB r;
            GetImgWithShadowRect(picture.Width(), picture.Height(), r);
            const QPoint at(r.Left, r.Top);
            // The layers take the size of the picture's box here, not that of the output; the next
            // text rendering takes its own.
            prepareLayers(r.Right, r.Bottom);
            SuperMaskedBlit(picture, m_face, at);
            const int offset = m_font.ShadowOffset();
            if (offset > 0 || m_font.ShadowBlur() > 0) {
                MakeShadowBlock(m_face, QRect(at, QSize(picture.Width(), picture.Height())), m_shadow,
                                at + QPoint(offset, offset), m_font.ShadowColor(), m_font.ShadowOpacity());
                ShadowBlur(m_shadow, m_font.ShadowBlur());
            }
            // The shadow layer itself becomes the picture layer, with the picture blended over its
            // shadow. A one-pixel layer stays behind for shrinkLayers to return.
            TImage32 layer = std::exchange(m_shadow, TImage32(1, 1));
            SuperMaskedBlit(m_face, layer);
            TLayerPool::Shared().Give(std::exchange(m_pictureLayer, std::move(layer)));
            m_faceDirty = QRect(at, QSize(picture.Width(), picture.Height()));
            shrinkLayers(true);
            changed();
        }
    } catch (...) {
        shrinkLayers(false);
    }
    m_pictureBusy = false;
}

// ===========================================================================
// Painting onto the container

void TCustomDIBImagesText::Paint(QPainter &painter)
{
    // Comes first, because the new font can change the output's size, which the placement below
    // depends on.
    ApplyPendingFontChange();
    if (m_scale <= 0 || !m_visible)
        return;
    double sx = m_scale / 100.0;
    double sy = sx;
    if (m_stretch) {
        // The stretch factor multiplies the scale: an output 400 wide in a control 200 wide at
        // scale 50 is drawn at 0.25.
        sx = double(m_width) / DIBWidth() * sx;
        sy = double(m_height) / DIBHeight() * sy;
    }
    const QSize rotated = RotatedSize(DIBWidth(), DIBHeight(), m_angle, float(sx * 100), float(sy * 100));
    QPoint at;
    // Without centring the rotated box starts at the control's upper left corner.
    if (m_center)
        at = QPoint(m_width / 2 - rotated.width() / 2, m_height / 2 - rotated.height() / 2);

    // Upright at its own size the output is blended as it is.
    if (m_angle == 0 && sx == 1 && sy == 1) {
        const qreal opacity = painter.opacity();
        painter.setOpacity(opacity * m_opacity / 255.0);
        // The painter's opacity is put back before the result is tested, since the general way
        // below multiplies it again when the direct blit was not possible.
        const bool drawn = BlitImage32(painter, QPoint(m_left, m_top) + at, m_output);
        painter.setOpacity(opacity);
        if (drawn)
            return;
    }
    painter.save();
    painter.setOpacity(painter.opacity() * m_opacity / 255.0);
    // The origin moves to the middle of the rotated box, so the output turns about its own centre
    // and still fills exactly that box.
    painter.translate(m_left + at.x() + rotated.width() / 2.0, m_top + at.y() + rotated.height() / 2.0);
    // QPainter turns clockwise for positive angles, so the negated value makes a positive m_angle
    // turn counterclockwise.
    painter.rotate(-m_angle);
    // The wrapped rows run bottom-up: flip them while scaling.
    painter.scale(sx, -sy);
    // Smoothing is for resampled pixels; an upright output at its own size stays sharp without it.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, m_angle != 0 || sx != 1 || sy != 1);
    painter.drawImage(QPointF(-DIBWidth() / 2.0, -DIBHeight() / 2.0), m_output.WrapUpsideDown());
    painter.restore();
}
