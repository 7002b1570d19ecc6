#pragma once
// The anti-aliased text element of the slides: lines of text drawn with an
// outline of one colour around a face of another, a drop shadow that can be
// offset, blurred and made translucent, and an optional linked picture with
// its own shadow, all rendered into one 32-bit picture with alpha that the
// slide composes with the element's angle, scale and opacity.
//
// Rendering runs in passes over two layers the size of the output picture:
// per line the outline pass then the fill pass draw into the face layer and
// collect the glyph boxes; the shadow is made inside those boxes only, its
// alpha blurred, and face over shadow (over the picture) gives the output.
#include "output/AggFontEngineUnit.h"
#include "output/FontUnit.h"
#include "output/GlyphCacheUnit.h"
#include "output/TextAlignment.h"
#include "output/SAggStrokeUnit.h"
#include "output/SRegionsUnit.h"
#include "output/AggLayersUnit.h"
#include "platform/Image32.h"

#include <agg_conv_curve.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_scanline_p.h>
#include <agg_scanline_storage_aa.h>

#include <QByteArray>
#include <QPoint>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QPainter;

// The font of the text element: the base font (name, size, style, colour,
// character set) plus outline and shadow. Every setter that stores a value
// raises the base font's change notification.
class TAggFont : public TFont
{
public:
    TAggFont();

    const char *ClassName() const override { return "TAggFont"; }

    TColor OutlineColor() const { return m_outlineColor; }
    void SetOutlineColor(TColor value);
    // Pixels; 0 means no outline.
    float OutlineWidth() const { return m_outlineWidth; }
    void SetOutlineWidth(float value);
    // Share of the outline width that lies outside the glyph, 0..1.
    float OutlineSplit() const { return m_outlineSplit; }
    void SetOutlineSplit(float value);
    // Pixels right and down (negative: left and up).
    int ShadowOffset() const { return m_shadowOffset; }
    void SetShadowOffset(int value);
    TColor ShadowColor() const { return m_shadowColor; }
    void SetShadowColor(TColor value);
    // 0..255; larger values are stored as 255.
    unsigned ShadowOpacity() const { return m_shadowOpacity; }
    void SetShadowOpacity(unsigned value);
    // Blur radius in pixels; negative values are stored as 0.
    int ShadowBlur() const { return m_shadowBlur; }
    void SetShadowBlur(int value);

    // Height in pixels as a float (negative: character height); the base
    // font's integer height becomes trunc(value). The fraction holds only
    // while the base height agrees: a size or height given to the base font
    // (or copied into it by Assign) is the height from then on.
    float Height() const { return int(m_height) == TFont::Height() ? m_height : float(TFont::Height()); }
    void SetHeight(float value);

    // Copies the base font and, from another TAggFont, its outline colour; the
    // other outline and shadow values stay.
    void Assign(const TFont &source) override;

    // Metrics of the font as last applied to the element's engines.
    TTextMetric TextMetric;
    TOutlineTextMetric OutlineTextMetric;

private:
    TColor m_outlineColor = 0xFF0000;
    float m_outlineWidth = 1.0f;
    float m_outlineSplit = 1.0f;
    int m_shadowOffset = 2;
    TColor m_shadowColor = 0x000000;
    unsigned m_shadowOpacity = 127;
    int m_shadowBlur = 0;
    float m_height = 0;
};


// A rectangle given by its edges, where right and bottom are often sizes.
struct TRectLTRB
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

// Milliseconds spent in each pass of the last rendering.
struct TTextRenderTimes
{
    double prepare = 0;    // layers sized and cleared, font applied
    double outline = 0;    // outline pass of every line (with underlines)
    double glyphs = 0;     // fill pass of every line
    double shadow = 0;     // shadow made inside the glyph boxes
    double blur = 0;       // shadow alpha blurred
    double composite = 0;  // face over shadow (over picture) into the output
    double total() const { return prepare + outline + glyphs + shadow + blur + composite; }
};

class TCustomDIBImagesText
{
public:
    TCustomDIBImagesText();
    TCustomDIBImagesText(const TCustomDIBImagesText &) = delete;
    TCustomDIBImagesText &operator=(const TCustomDIBImagesText &) = delete;
    virtual ~TCustomDIBImagesText();

    // --- the control's place on its container -----------------------------
    int Left() const { return m_left; }
    int Top() const { return m_top; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void SetBounds(int left, int top, int width, int height);
    // A move: the size, and so the rendering, stays.
    void SetPosition(int left, int top);
    bool Visible() const { return m_visible; }
    void SetVisible(bool value);
    // Degrees, counter-clockwise.
    float Angle() const { return m_angle; }
    void SetAngle(float value);
    // Percent; 100 at rest.
    float Scale() const { return m_scale; }
    virtual void SetScale(float value);
    // 0..255, applied when the output is composed onto the container.
    int Opacity() const { return m_opacity; }
    void SetOpacity(int value);
    // Output drawn centred in the control's box (else at its top-left).
    bool Center() const { return m_center; }
    void SetCenter(bool value);
    bool Stretch() const { return m_stretch; }
    void SetStretch(bool value);
    // The element is being edited in the template designer.
    bool Designing() const { return m_designing; }
    void SetDesigning(bool value) { m_designing = value; }

    // --- text and its layout ----------------------------------------------
    // The lines, each followed by CR LF; setting splits at CR LF, CR or LF.
    QString Caption() const;
    void SetCaption(const QString &value);
    const QStringList &Lines() const { return m_lines; }
    void SetLines(const QStringList &value);
    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment value);
    TTextLayout Layout() const { return m_layout; }
    void SetLayout(TTextLayout value);
    float LineInterval() const { return m_lineInterval; }
    void SetLineInterval(float value);
    // The owned font; the slide sets its values directly.
    TAggFont &AggFont() { return m_font; }
    const TAggFont &AggFont() const { return m_font; }
    void SetAggFont(const TFont &value) { m_font.Assign(value); }
    // Drawn in the designer while the caption is empty.
    QString TestText = QStringLiteral("TestString");

    void SetText(const QString &text) { SetCaption(text); }
    QString GetText() const { return Caption(); }

    // --- the output picture -----------------------------------------------
    bool SyncDIBSizes() const { return m_syncDIBSizes; }
    void SetSyncDIBSizes(bool value);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool value);
    int DIBWidth() const { return m_output.Width(); }
    int DIBHeight() const { return m_output.Height(); }
    void SetDIBWidth(int value);
    void SetDIBHeight(int value);
    // The result of the last rendering.
    const TImage32 &OutputImage() const { return m_output; }

    // --- the linked picture (drawn under the text, with its own shadow) ----
    void SetPicture(std::shared_ptr<const TImage32> picture);
    const std::shared_ptr<const TImage32> &Picture() const { return m_picture; }
    // The linked picture's pixels changed.
    void ImageChanged();
    const TImage32 &PictureLayer() const { return m_pictureLayer; }

    // --- batches ----------------------------------------------------------
    void BeginUpdateParameters();
    void EndUpdateParameters();
    int UpdateCount() const { return m_updateCount; }

    // --- measuring (with the font as it is now) ----------------------------
    // Room that outline and shadow add around the text.
    int GetSurPlusSize() const;
    QSizeF TextExtent(const QStringList &lines);
    // Advance width of one line (plus the overhang of its last glyph).
    int TextWidth(const QString &line);
    // Line pitch: the full cell height.
    float TextHeight1();
    float TextHeight1(const QStringList &lines);
    // One line with outline and shadow.
    int TextHeight();
    int TextWidthWithSurplus(const QString &line);

    // Bytes in the code page of the font's character set, as text.
    QString AnsiToWide(const QByteArray &ansi) const;

    // --- sizes of picture and text with their shadow ------------------------
    // The padded size of a w x h block with its shadow; Left/Top give the
    // block's place in it. Returns blur + offset.
    int GetImgWithShadowRect(int w, int h, TRectLTRB &r) const;
    TRectLTRB GetTextWithShadowRect(const QString &text);
    bool GetAutoSizeRect(TRectLTRB &r);
    // Size of a w x h picture rotated by `angle` degrees at `scale` percent.
    static QSize RotatedSize(int w, int h, float angle, float scaleX, float scaleY);

    // --- container --------------------------------------------------------
    // Applies a pending font change (as painting does first).
    void ApplyPendingFontChange();
    // Composes the output onto a container surface at the control's place,
    // with angle, scale and opacity.
    void Paint(QPainter &painter);
    // After the element's properties were restored from a stored form.
    void Loaded();

    std::function<void()> OnChange;      // the output picture changed
    std::function<void()> OnInvalidate;  // the element wants to be painted again
    std::function<void()> OnResize;      // the control's size changed by itself

    const TTextRenderTimes &LastRenderTimes() const { return m_times; }
    int RenderCount() const { return m_renderCount; }

    // What the glyph caches may hold. A pagination tries some seven heights,
    // mostly the same ones from text to text, and draws at one or two: the
    // fill glyphs keep the trial heights of the last paginations (a few fonts
    // of a whole alphabet at slide sizes, more of a small vocabulary), the
    // outlines and strokes the heights last drawn.
    static constexpr unsigned FillCacheFonts = 32;
    static constexpr std::size_t FillCacheBytes = 2 * 1024 * 1024;
    static constexpr unsigned OutlineCacheFonts = 16;
    static constexpr std::size_t OutlineCacheBytes = 512 * 1024;
    static constexpr unsigned StrokeCacheFonts = 16;
    static constexpr std::size_t StrokeCacheBytes = 1024 * 1024;
    // The memory the glyph caches hold now.
    std::size_t GlyphCacheBytes() const;

protected:
    // Change propagation
    void CaptionChangedL();
    void FontChanged();
    void FontChangedL();
    void SizeChangedL(int w, int h);
    void ImageChangedL();
    void DoCaptionChanged();
    void DoSizeChanged(int w, int h);
    void DoImageChanged();
    void DoFontChanged();
    void DrawCaption();

    // Pack hooks
    bool CanResize(int &w, int &h);
    bool CanAutoSize(int &w, int &h);
    void AdjustSize();

    // Rendering
    void BeginTextOut();
    void EndTextOut();
    void DrawCaptionSimple();
    // Draws one line with its top-left at (x, y), counted from the top.
    virtual void AggTextOut(int x, int y, const QString &line);

private:
    typedef agg::conv_curve<TGlyphCache::path_adaptor_type> curves_type;
    typedef agg::renderer_base<TFacePixfmt> renderer_base_type;
    typedef agg::renderer_scanline_aa_solid<renderer_base_type> renderer_solid_type;

    void changed();
    void invalidate();
    void setControlSize(int w, int h);
    void autoSizeControl();
    void applyFontToEngines();
    void ensureFontApplied();
    void prepareLayers(int w, int h);
    void attachLayers();
    void shrinkLayers(bool completed);
    void giveOutputBack(TImage32 &&next);
    void resizeOutput(int w, int h);
    void drawUnderline(int x, int width, double baseline, int margin);
    const agg::glyph_cache *strokedGlyph(char32_t code);
    void noteDrawn(int x1, int y1, int x2, int y2);

    // What picks the engines' face and size: the family, the pixel height
    // and the bold, italic and underline switches.
    struct TFaceChoice
    {
        QString name;
        int height = 0;
        TFontStyles style = 0;
        bool operator==(const TFaceChoice &) const = default;
    };
    TFaceChoice faceChoice() const;

    // control
    int m_left = 0, m_top = 0, m_width = 105, m_height = 105;
    bool m_visible = true;
    float m_angle = 0;
    float m_scale = 100;
    int m_opacity = 255;
    bool m_center = false;
    bool m_stretch = false;
    bool m_designing = false;

    // properties
    QStringList m_lines;
    TAlignment m_alignment = taLeftJustify;
    TTextLayout m_layout = tlTop;
    float m_lineInterval = 1.0f;
    bool m_syncDIBSizes = false;
    bool m_autoSize = false;
    std::shared_ptr<const TImage32> m_picture;

    // pictures
    TImage32 m_output;
    TImage32 m_face;
    TImage32 m_shadow;
    TImage32 m_pictureLayer;
    // What the layers were cleared to, and the blocks this rendering wrote.
    quint32 m_faceFill = 0;
    quint32 m_shadowFill = 0;
    QRect m_faceDirty;
    QRect m_shadowDirty;
    // The output's fill and the block written on it, when known.
    quint32 m_outputFill = 0;
    std::optional<QRect> m_outputDirty;

    // drawing
    TAggFont m_font;
    TAggFontEngine m_fillEngine{32};
    TAggFontEngine m_outlineEngine{32};
    // The fill glyphs serve every measurement (each trial height of a
    // pagination is a font of its own) as well as the drawing.
    TGlyphCache m_fillCache{m_fillEngine, FillCacheFonts, FillCacheBytes};
    TGlyphCache m_outlineCache{m_outlineEngine, OutlineCacheFonts, OutlineCacheBytes};
    curves_type m_curves{m_outlineCache.path_adaptor()};
    sagg::sconv_stroke<curves_type> m_stroke{m_curves};
    agg::rasterizer_scanline_aa<> m_ras;
    agg::scanline_p8 m_sl;
    TFacePixfmt m_pixf;
    renderer_base_type m_renBase;
    renderer_solid_type m_renFill;
    renderer_solid_type m_renOutline;
    TSRegions m_regions;
    // The choice the engines were last given (none before the first).
    std::optional<TFaceChoice> m_appliedFace;
    // Stroked glyph outlines as coverage, per font and stroke: stroking is
    // the costly part of the outline pass and gives the same coverage for a
    // glyph wherever it is placed on whole pixels.
    TGlyphCachePool m_strokeCache{StrokeCacheFonts, StrokeCacheBytes};
    QByteArray m_strokeSignature;
    agg::rasterizer_scanline_aa<> m_strokeRas;
    agg::scanline_storage_aa8 m_strokeStorage;
    agg::serialized_scanlines_adaptor_aa<agg::int8u> m_strokeAdaptor;
    agg::serialized_scanlines_adaptor_aa<agg::int8u>::embedded_scanline m_strokeScanline;
    // Where this rendering drew into the face layer (top-down).
    QRect m_drawn;

    // state
    int m_updateCount = 0;
    bool m_fontPending = false;
    bool m_pictureBusy = false;
    bool m_rendering = false;
    bool m_inSetScale = false;
    int m_renderCount = 0;
    TTextRenderTimes m_times;
};

// The form the slides create.
class TDIBImagesText : public TCustomDIBImagesText
{
};
