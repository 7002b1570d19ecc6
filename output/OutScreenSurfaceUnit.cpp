/*
 * Builds and lays out the objects of a slide surface: quotations, references, page arrows and
 * images, each with a front and a back control for crossfading. An object's active parameter set
 * gives percentages of the surface; layout turns them into pixel sizes and a target position, and
 * styling then derives outline and shadow from font heights. Objects arrive by copying a template,
 * which rebuilds every control, picks the one-text or two-text layout, sets the font limits and
 * lays out again, in that order. The surface owns its controls while the container holds plain
 * pointers to them. The frozen picture and the black screen have to be raised again whenever new
 * controls join.
 */
#include "output/OutScreenSurfaceUnit.h"

#include "core/ParamsUnit.h"
#include "core/TextUnit.h"
#include "output/OutScreenSettings.h"
#include "output/cDIBSImage.h"
#include "platform/NumberFormat.h"

#include <algorithm>
#include <cmath>

// May be null, as when a surface is built alone, so the code here tests it before each use.
TOutScreenHost *OutScreenHost = nullptr;

namespace {

// The page arrows are triangles pointing up (earlier page) and down (later
// page), drawn from a face that has them.
const QString ArrowFontName = QStringLiteral("Arial");
const QString PrevPageArrow = QStringLiteral("\u25B2");
const QString NextPageArrow = QStringLiteral("\u25BC");
constexpr TColor LabelShadowColor = 0x404040;

// The style with the quotation's (or the references') bold, italic and
// underline switches in place of its own; other styles stay.
TFontStyles textStyles(TFontStyles style, const TFontParam &fp, bool quote)
{
    // The three switches are cleared first, so one that is off removes its style as well. An
    // italic style with only QuoteBold set comes out bold and not italic.
    style &= ~TFontStyles(fsBold | fsItalic | fsUnderline);
    if (quote ? fp.QuoteBold : fp.ReferBold)
        style |= fsBold;
    if (quote ? fp.QuoteItalic : fp.ReferItalic)
        style |= fsItalic;
    if (quote ? fp.QuoteUnderline : fp.ReferUnderline)
        style |= fsUnderline;
    return style;
}

// The stored numbers have their own order: 1 is right and 2 is centre. Other values, negative ones
// included, fall back to left.
TAlignment toAlignment(int value)
{
    switch (value) {
    case 1: return taRightJustify;
    case 2: return taCenter;
    default: return taLeftJustify;
    }
}

// Here 1 is the centre and 2 the bottom, unlike toAlignment, where 2 is the centre. Other values
// mean top.
TTextLayout toLayout(int value)
{
    switch (value) {
    case 1: return tlCenter;
    case 2: return tlBottom;
    default: return tlTop;
    }
}

// The reverse of PointsToPixels. The height is negated because a negative font height measures the
// characters themselves, while a positive one would count the whole line cell.
int pixelsToPoints(int pixels)
{
    TFont font;
    font.SetHeight(-pixels);
    return font.Size();
}

// A surface's own animation timer: every step stands for the set interval
// (the preview's and the designer's surfaces, until a window gives its own).
class TFixedAnimationTimer : public TAnimationTimer
{
public:
    // Returns the set interval, not measured time, so an animation advances by equal steps however
    // late a tick comes.
    float GetRealInterval() const override { return float(m_interval); }
    void ResetRealInterval() override {}
    void SetInterval(int ms) override { m_interval = ms; }

private:
    int m_interval = 30;
};

} // namespace

// ===========================================================================
// Life cycle and size

TOutScreenSurface::TOutScreenSurface()
{
    m_pages[0] = std::make_unique<TQuotePages>();
    m_pages[1] = std::make_unique<TQuotePages>();
    m_canvas = std::make_unique<TDIBImagesText>();
    InstallAnimSchemeFactory();
    if (Params)
        percentfillingpage = Params->percentfillingpage;
    if (OutScreenHost)
        m_container.SetBackground(OutScreenHost->MainImageList(), 0);

    // The surface's own timer is kept for its whole life, so there is one to fall back on when
    // SetAnimationTimer is given null.
    m_ownTimer = std::make_unique<TFixedAnimationTimer>();
    m_timer = m_ownTimer.get();
    m_timer->SetInterval(m_timerInterval);

    // The frozen picture, the incoming common background and the black
    // screen; the common background itself is one of the main window's.
    for (int i = 0; i < 3; ++i)
        m_workPictures.Add();
    ResizeWorkPictures();
    // Makes a full-size picture control that starts transparent and hidden. The container gets
    // only a plain pointer; the surface keeps the ownership through the returned unique_ptr.
    const auto makeImage = [this](std::shared_ptr<const TImage32> picture) {
        auto control = std::make_unique<TDIBImageControl>();
        control->SetPicture(std::move(picture));
        control->SetOpacity(0);
        control->SetVisible(false);
        control->SetBounds(0, 0, Width(), Height());
        m_container.Insert(control.get());
        return control;
    };
    // The order of these four calls sets the stacking, since later controls join on top: the
    // common background lies lowest, then its twin, the frozen picture and the black screen.
    m_commonBackGr = makeImage(OutScreenHost && OutScreenHost->MainImageList()
                                   ? OutScreenHost->MainImageList()->Item(2)
                                   : nullptr);
    m_commonBackGrTwin = makeImage(m_workPictures.Item(1));
    m_snapShot = makeImage(m_workPictures.Item(0));
    m_blackScreen = makeImage(m_workPictures.Item(2));
}

TOutScreenSurface::~TOutScreenSurface()
{
    // The objects' controls leave the container before it goes.
    m_objects.Clear();
}

// The timer passed in is not owned and must stay alive until another, or null, replaces it. The
// current interval is handed over at once, because the new timer may still carry a different one.
void TOutScreenSurface::SetAnimationTimer(TAnimationTimer *timer)
{
    m_timer = timer ? timer : m_ownTimer.get();
    m_timer->SetInterval(m_timerInterval);
}

void TOutScreenSurface::SetSurfaceSize(int width, int height)
{
    // An unchanged size does nothing at all, not even a new layout. SetOutputSize therefore runs
    // the layout itself and does not count on this call for it.
    if (width == Width() && height == Height())
        return;
    m_container.SetSize(width, height);
    ResizeWorkPictures();
    for (TDIBImageControl *c : {m_snapShot.get(), m_commonBackGr.get(), m_commonBackGrTwin.get(), m_blackScreen.get()})
        c->SetBounds(0, 0, Width(), Height());
    LayoutObjects();
    PrepareObjectsAnimation();
}

void TOutScreenSurface::ResizeSurface(int width, int height)
{
    SetSurfaceSize(width, height);
}

void TOutScreenSurface::SetOutputSize(int width, int height)
{
    if (Params)
        percentfillingpage = Params->percentfillingpage;
    // The target size is stored even for an embedded surface, which keeps its own size. Objects
    // are laid out on the surface's Width and Height, while the font limits follow TargetHeight.
    m_targetWidth = width;
    m_targetHeight = height;
    if (!Embedded && (width != Width() || height != Height()))
        ResizeSurface(width, height);
    // The limits come after the target size they are worked out from.
    CalcFontSizeLimits();
    LayoutObjects();
    PrepareObjectsAnimation();
}

int TOutScreenSurface::PointsToPixels(int points) const
{
    TFont font;
    font.SetSize(points);
    // Setting a size in points gives the font a negative height, so the sign is turned to return a
    // positive number of pixels.
    return -font.Height();
}

void TOutScreenSurface::CalcFontSizeLimits()
{
    int pos;
    // Either side's main quotation is enough. Without one, the previous limits stay as they are;
    // pos is needed only for the call.
    if (!FindObject(sotQuote1, pos, false) && !FindObject(sotQuote1, pos, true))
        return;
    m_fontSizeMin = pixelsToPoints(Style.FontMinPixelHeight(TargetHeight()));
    m_fontSizeMax = pixelsToPoints(Style.FontMaxPixelHeight(TargetHeight()));
}

// Tells which side holds the incoming slide. With a crossfade time of zero or in preview mode it
// is the front in every phase; otherwise it is the back once FPhase passes 1.
bool TOutScreenSurface::WorkingBack() const
{
    return OutScreenSettings::CrossfadeTime() != 0 && !FPreviewMode && FPhase > 1;
}

// ===========================================================================
// Layout

void TOutScreenSurface::LayoutObjects()
{
    for (const auto &obj : m_objects)
        LayoutObject(obj.get());
}

// Sizes both controls and works out where the object should rest, but does not move it: Left and
// Top are kept and only TargetX and TargetY change. The two sides share one target, so when there
// is a back control its result is the one that stays.
void TOutScreenSurface::LayoutObject(TOutScrObjCoord *obj)
{
    const double W = Width(), H = Height();
    const TSpriteParam &p = obj->Active();
    const int w = p.WidthOn(W);
    const int h = p.HeightOn(H);
    for (bool back : {false, true}) {
        TSlideControl *c = obj->Control(back);
        if (!c)
            continue;
        if (TSlideLabelControl *label = c->Label()) {
            // An auto-sized label gets only a font height and finds its own bounds. On a surface
            // 1080 high with Height 10 this is -(108 + 0.5), cut to -108.
            if (label->AutoSize())
                label->SetFontHeight(NumberFormat::TruncToInt(-(H * p.Height / 100 + 0.5)));
            else
                c->SetBounds(c->Left(), c->Top(), w, h);
        } else if (TDIBImagesText *e = c->AggText()) {
            const TUpdateParametersScope bracket(e);
            e->SetBounds(e->Left(), e->Top(), w, h);
            // An arrow takes the quotation's font height from the same side, so its outline and
            // shadow match the text beside it. Other objects use the height of their own font.
            ApplyObjectStyle(obj, c, nullptr, SlideObjIsArrow(p.Type) ? QuoteFontHeight(back) : e->AggFont().Height());
        } else {
            c->SetBounds(c->Left(), c->Top(), w, h);
        }
        // The low two bits of Align choose the horizontal anchor. With W 1920 and IndentionX 5,
        // case 0 gives 96.5, and case 1 with a control 400 wide gives 1920 - 96 + 0.5 - 400 =
        // 1424.5. The control must already have its size, as cases 1 and 2 read its width.
        switch (p.Align & 3) {
        case 0: obj->TargetX = float(W * p.IndentionX / 100 + 0.5); break;
        case 1: obj->TargetX = float(W - W * p.IndentionX / 100 + 0.5 - c->Width()); break;
        case 2: obj->TargetX = float((W - c->Width()) * 0.5); break;
        default: break; // keeps its place
        }
        // Bit 4 of Align measures the indention from the bottom edge. With H 1080, IndentionY 10
        // and a control 200 high, the target is 1080 - 108 + 0.5 - 200 = 772.5.
        if (p.Align & 4)
            obj->TargetY = float(H - H * p.IndentionY / 100 + 0.5 - c->Height());
        else
            obj->TargetY = float(H * p.IndentionY / 100 + 0.5);
    }
}

void TOutScreenSurface::HideObjects()
{
    for (const auto &obj : m_objects)
        for (bool back : {false, true})
            if (TSlideControl *c = obj->Control(back))
                c->SetVisible(false);
}

// ===========================================================================
// Objects

std::unique_ptr<TSlideControl> TOutScreenSurface::CreateObjectControl(TOutScrObjCoord *obj, TDIBImageList *images,
                                                                      bool loadImage, int &imageIndex,
                                                                      const QString &templateName)
{
    // Builds one side's control for the object's type. imageIndex goes in and out: loading sets it
    // to the last picture of the list, while reuse takes the picture at the index and moves one
    // on. Only image objects touch it.
    const TSpriteParam &p = obj->Active();
    const int type = p.Type;
    const TFontParam &fp = Style.FontParam;

    std::shared_ptr<TImage32> picture;
    if (type == sotImage) {
        if (loadImage) {
            picture = LoadSchemeImage(obj, images, templateName);
            imageIndex = images ? images->Count() - 1 : imageIndex;
        } else {
            picture = images ? images->Item(imageIndex) : nullptr;
            ++imageIndex;
        }
    }

    std::unique_ptr<TSlideControl> control;
    // In the old style, text and arrows need the label factory. Without it no control is made and
    // the result is null.
    if (OutScreenSettings::OldStyleRender()) {
        if (type == sotImage) {
            auto image = std::make_unique<TDIBImageControl>();
            image->SetPicture(picture);
            control = std::move(image);
        } else if ((SlideObjIsQuote(type) || SlideObjIsRefer(type) || SlideObjIsArrow(type)) &&
                   TSlideLabelControl::Factory) {
            std::unique_ptr<TSlideLabelControl> label = TSlideLabelControl::Factory();
            label->SetShadow(true);
            label->SetShadowShift(3);
            label->SetShadowColor(LabelShadowColor);
            if (!SlideObjIsArrow(type)) {
                const bool quote = SlideObjIsQuote(type);
                label->SetCaption(quote ? FQuote : FReferCommon);
                label->SetAlignment(quote ? taCenter : taRightJustify);
                label->SetLayout(tlCenter);
                label->SetFontHeight(-PointsToPixels(8));
                label->SetFontColor(quote ? Style.textcolor : Style.refercolor);
                label->SetFontName(quote ? fp.QuoteFontName : fp.ReferFontName);
                // A label's style is built up from an empty set, so only the three switches count
                // here.
                label->SetFontStyle(textStyles(0, fp, quote));
            } else {
                label->SetCaption(type == sotPrevPage ? PrevPageArrow : NextPageArrow);
                label->SetAlignment(taCenter);
                label->SetAutoSize(true);
                label->SetLayout(tlTop);
                label->SetFontHeight(-PointsToPixels(28));
                label->SetFontColor(Style.textcolor);
                label->SetFontName(ArrowFontName);
            }
            control = std::move(label);
        }
    } else if (SlideObjIsQuote(type) || SlideObjIsRefer(type) || SlideObjIsArrow(type) || type == sotImage) {
        auto holder = std::make_unique<TAggTextControl>();
        TDIBImagesText *e = holder->AggText();
        TAggFont &font = e->AggFont();
        const TUpdateParametersScope bracket(e);
        if (type == sotImage) {
            e->SetPicture(picture);
            e->SetStretch(true);
            e->SetCenter(true);
            e->SetAutoSize(true);
            font.SetShadowOffset(0);
            font.SetShadowOpacity(255);
            font.SetShadowBlur(0);
        } else if (SlideObjIsArrow(type)) {
            e->SetAlignment(taCenter);
            e->SetAutoSize(true);
            e->SetCenter(true);
            e->SetSyncDIBSizes(true);
            font.SetColor(Style.textcolor);
            font.SetOutlineSplit(1.0f);
            font.SetName(ArrowFontName);
            e->SetCaption(type == sotPrevPage ? PrevPageArrow : NextPageArrow);
            font.SetSize(10);
        } else {
            const bool quote = SlideObjIsQuote(type);
            e->SetSyncDIBSizes(true);
            e->SetAlignment(quote ? taCenter : taRightJustify);
            e->SetLayout(tlCenter);
            e->SetCenter(true);
            font.SetSize(8);
            font.SetColor(quote ? Style.textcolor : Style.refercolor);
            font.SetOutlineSplit(1.0f);
            const QString &family = quote ? fp.QuoteFontName : fp.ReferFontName;
            // An empty family name keeps the face the font already has.
            if (!family.isEmpty())
                font.SetName(family);
            font.SetStyle(textStyles(font.Style(), fp, quote));
            // The text starts empty on this path, while a label gets the current quotation or
            // reference at once.
            e->SetCaption(QString());
            font.SetOutlineWidth(quote ? 0.0f : 0.3f);
            font.SetShadowOffset(4);
            font.SetShadowBlur(quote ? 0 : 2);
        }
        control = std::move(holder);
    }
    // Null tells the caller that this type has no control here; nothing has been put into the
    // container by then.
    if (!control)
        return nullptr;

    // A provisional place and size. LayoutObject later sets the size and the target position.
    const int at = SlideObjIsQuote(type) || type == sotImage ? 0 : 20;
    control->SetBounds(at, at, 10, 10);
    control->SetVisible(true);
    m_container.Insert(control.get());
    return control;
}

void TOutScreenSurface::BuildObjectControls(TOutScrObjCoord *obj, TDIBImageList *images, bool loadImage,
                                            int &pictureIndex, const QString &templateName)
{
    std::unique_ptr<TSlideControl> front = CreateObjectControl(obj, images, loadImage, pictureIndex, templateName);
    // Both sides of an image must show the same picture, so the step made for the front is taken
    // back. From index 3 the front takes 3 and moves to 4, this returns to 3, and the back takes 3
    // and ends at 4: one picture per object. After loading, the index already points at the new
    // picture and needs no step back.
    if (!loadImage && obj->Active().Type == sotImage)
        --pictureIndex;
    std::unique_ptr<TSlideControl> back = CreateObjectControl(obj, images, false, pictureIndex, templateName);
    if (back)
        back->SetVisible(false);
    obj->SetControls(std::move(front), std::move(back));

    const int type = obj->Active().Type;
    // A nameless object gets its type's name in both sets, so switching the layout variant does
    // not change it. The range check keeps the lookup to known types.
    if (obj->Active().Name.isEmpty() && type >= 0 && type < SlideObjTypeCount) {
        obj->Params1().Name = ObjTypeNames.value(type);
        obj->Params2().Name = ObjTypeNames.value(type);
    }
    obj->Params1().Crossfade = SlideObjCrossfades(obj->Params1().Type);
    obj->Params2().Crossfade = SlideObjCrossfades(obj->Params2().Type);
    // Only the front needs hiding for a disabled object, as the back starts hidden.
    if (!obj->Active().Enabled && obj->Front())
        obj->Front()->SetVisible(false);
}

void TOutScreenSurface::CopyObjectsTo(TOutScreenSurface *dest, TDIBImageList *images, TAnimScheme *scheme)
{
    // A surface copied onto itself would clear the very list it reads from. With a scheme the
    // objects come from elsewhere, so the same surface is allowed.
    if (!dest || (dest == this && !scheme))
        return;
    const TListObj &source = scheme ? scheme->Objects : m_objects;
    TDIBImageList *pictures = scheme ? &scheme->ImageList : images;
    // The selection points at one of the objects about to be deleted, so it is dropped before the
    // list is cleared.
    dest->ForgetSelection();
    dest->m_objects.Clear();
    // Counts image objects as they are met, so the picture list must hold one picture for each of
    // them, in the order of the objects.
    int pictureIndex = 0;
    for (const auto &from : source) {
        TOutScrObjCoord *to = dest->m_objects.Add();
        to->Params1().Assign(from->Params1());
        to->Params2().Assign(from->Params2());
        to->EnableParamsVariant = from->EnableParamsVariant;
        dest->BuildObjectControls(to, pictures, false, pictureIndex, QString());
    }
    // The requested variant comes from this surface, but the set really used depends on whether
    // the destination has a second text. It must be settled before the limits and the layout,
    // which read the active sets.
    dest->SetParamsVariant(m_paramsVariant);
    if (dest->FHideObjectsWithoutSlide) {
        // A template's objects come with both page arrows on, which a live
        // slide of one page, or none, must not show.
        dest->ShowSlidePageArrows(dest->ShowsSlide() ? dest->m_currentPage : -1);
    }
    dest->CalcFontSizeLimits();
    dest->LayoutObjects();
    dest->PrepareObjectsAnimation();
    // The new controls joined on top: the frozen picture and a black screen
    // stay over them.
    dest->RaiseOverlays();
}

void TOutScreenSurface::SyncTemplateFromPreview(bool snapshot, bool placeAtRest)
{
    // The designer's canvas shows its own template; the waiting change is
    // the live window's to take.
    if (FEditorMode || !OutScreenHost || !OutScreenHost->SlideTemplatePending())
        return;
    TOutScreenSurface *preview = OutScreenHost->PreviewSurface();
    if (preview && preview != this) {
        // The frozen picture has to be taken while the old objects are still there; the copy below
        // replaces them.
        if (snapshot)
            TakeSnapShot();
        m_paramsVariant = preview->m_paramsVariant;
        // A scheme of the current plugin parameters takes precedence; without one the preview's
        // own objects are copied.
        TAnimScheme *scheme = CurrentPluginParams ? CurrentPluginParams->Scheme.get() : nullptr;
        preview->CopyObjectsTo(this, nullptr, scheme);
        if (placeAtRest)
            PlaceObjectsAtRest();
    }
    // The pending mark is cleared even when there was no other preview to copy from, so the
    // request is not tried again.
    OutScreenHost->SetSlideTemplatePending(false);
}

void TOutScreenSurface::DeleteObject(int index)
{
    if (index < 0 || index >= m_objects.Count())
        return;
    // Must come before the deletion, or m_selected would be left pointing at a destroyed object.
    if (m_objects.Items(index) == m_selected)
        ForgetSelection();
    m_objects.Delete(index);
}

void TOutScreenSurface::BringObjectsToFront()
{
    // Raising the objects in list order leaves the last one on top. The overlays are raised
    // afterwards, since each object has just been put above them.
    for (const auto &obj : m_objects)
        if (TSlideControl *front = obj->Front())
            m_container.BringToFront(front);
    RaiseOverlays();
}

void TOutScreenSurface::SetParamsVariant(int variant)
{
    // Only 1 and 2 are remembered as a request. Another value, such as 0, keeps the earlier
    // request and the sets in use, and merely returns objects without a parallel set to their
    // first.
    if (variant == 1 || variant == 2)
        m_paramsVariant = variant;
    applyLayoutVariant(variant == 1 || variant == 2 ? wantedLayoutVariant() : 0);
}

// The second set is used only when it was asked for and there is a second text that is not just
// blanks; the designer shows it without one. With variant 2 requested and FQuote2 empty the result
// is 1, yet the request itself stays and takes effect once a second text comes.
int TOutScreenSurface::wantedLayoutVariant() const
{
    if (m_paramsVariant == 2 && (FEditorMode || !TrimBlanks(FQuote2).isEmpty()))
        return 2;
    return 1;
}

// 0 keeps each object's set (only those without a parallel set go to 1).
void TOutScreenSurface::applyLayoutVariant(int variant)
{
    if (variant == 1 || variant == 2)
        m_layoutVariant = variant;
    for (const auto &obj : m_objects) {
        if (!obj->EnableParamsVariant)
            obj->SetActiveSet(1);
        else if (variant == 1 || variant == 2)
            obj->SetActiveSet(variant);
    }
}

// Returns true only when the layout was done again. The sets are switched first, because both the
// font limits and the positions are read from the active set.
bool TOutScreenSurface::FitLayoutToTexts()
{
    if (LayoutFitsTexts())
        return false;
    applyLayoutVariant(wantedLayoutVariant());
    CalcFontSizeLimits();
    LayoutObjects();
    return true;
}

TSlideControl *TOutScreenSurface::FindObject(int type, int &pos, bool back, TOutScrObjCoord **obj) const
{
    // The incoming value of pos is ignored, so a search can start with an uninitialised variable.
    pos = -1;
    return FindNextObject(type, pos, back, obj);
}

TSlideControl *TOutScreenSurface::FindNextObject(int type, int &pos, bool back, TOutScrObjCoord **obj) const
{
    // Continues after pos and skips objects that have no control on the asked side. With matches
    // at 1 and 4, FindObject gives 1, the next call 4, and the one after returns null with pos
    // back at -1, from where a further call would start over.
    for (int i = std::max(0, pos + 1); i < m_objects.Count(); ++i) {
        TOutScrObjCoord *o = m_objects.Items(i);
        TSlideControl *c = o->Control(back);
        if (c && o->Active().Type == type) {
            pos = i;
            if (obj)
                *obj = o;
            return c;
        }
    }
    pos = -1;
    if (obj)
        *obj = nullptr;
    return nullptr;
}

// ===========================================================================
// Style

void TOutScreenSurface::ApplyObjectStyle(TOutScrObjCoord *obj, TSlideControl *control, const TFontParam *fp, float h)
{
    if (!obj || !control)
        return;
    const TSpriteParam &p = obj->Active();
    if (TSlideLabelControl *label = control->Label()) {
        // A label has only its shadow shift adjusted. Its font height is negative, hence the
        // absolute value: -80 with 5 percent gives 0.5 + 4, cut to 4.
        if (SlideObjIsQuote(p.Type) || p.Type == sotReferCommon)
            label->SetShadowShift(
                NumberFormat::TruncToInt(0.5 + std::abs(double(label->FontHeight())) * p.ShadowOffsetPerc / 100));
        return;
    }
    TDIBImagesText *e = control->AggText();
    if (!e)
        return;
    // Works on a copy, so font parameters passed in affect this control only and the surface's
    // Style stays unchanged.
    TSlideParams style = Style;
    if (fp)
        style.FontParam = *fp;
    const TFontParam &f = style.FontParam;
    TAggFont &font = e->AggFont();

    const auto outlineAndShadow = [&](double height) {
        font.SetOutlineWidth(style.OutlineWidth(height));
        font.SetShadowOffset(style.ShadowOffsetPixels(height));
        font.SetShadowBlur(style.ShadowBlurPixels(height));
        // A negative opacity is raised to zero first, as the conversion to unsigned would turn it
        // into a huge number.
        font.SetShadowOpacity(unsigned(std::max(0, style.ShadowOpacityValue())));
    };

    const TUpdateParametersScope bracket(e);
    if (SlideObjIsQuote(p.Type) || SlideObjIsRefer(p.Type)) {
        font.SetStyle(textStyles(font.Style(), f, SlideObjIsQuote(p.Type)));
        if (SlideObjIsQuote(p.Type))
            e->SetLineInterval(f.QuoteLineInterval);
        outlineAndShadow(h);
        // Only the main quotation lets the style decide over the object's alignment; the second
        // quotation and the references use their own.
        e->SetAlignment(toAlignment(p.Type == sotQuote1 ? style.QuoteAlignment(p.Alignment) : p.Alignment));
        e->SetLayout(toLayout(p.Layout));
    } else if (SlideObjIsArrow(p.Type)) {
        // Negative like other font heights: with Height 5 on a surface 1080 high it is 0.5 - 54 =
        // -53.5. The parameter h serves only the outline and shadow, so an arrow can be smaller
        // than the text and still match it.
        font.SetHeight(float(0.5 - double(Height()) * p.Height / 100));
        outlineAndShadow(h);
    } else if (p.Type == sotImage) {
        // An image has no font height to go by, so its shadow scales with the control: 400 pixels
        // high at 2 percent gives 8. The control must have been sized before this.
        const double ch = control->Height();
        font.SetShadowOffset(NumberFormat::TruncToInt(ch * p.ShadowOffsetPerc / 100 + 0.5));
        font.SetShadowBlur(NumberFormat::TruncToInt(ch * p.ShadowBlurPerc / 100 + 0.5));
        font.SetShadowOpacity(unsigned(std::clamp(p.ShadowOpacity, 0, 255)));
        font.SetShadowColor(p.ShadowColor);
    }
}

void TOutScreenSurface::RestyleObjectOfType(int type, bool back, const TFontParam *fp, float arrowHeightFrom)
{
    // Only the first object of the type is restyled; a side without one is left alone.
    int pos;
    TOutScrObjCoord *obj = nullptr;
    TSlideControl *c = FindObject(type, pos, back, &obj);
    if (!c)
        return;
    // The height passed in counts for arrows alone. Other types use their own font's height, cut
    // to a whole number.
    float h = arrowHeightFrom;
    if (!SlideObjIsArrow(type)) {
        TDIBImagesText *e = c->AggText();
        h = float(int(e ? e->AggFont().Height() : (c->Label() ? c->Label()->FontHeight() : 0)));
    }
    ApplyObjectStyle(obj, c, fp, h);
}

void TOutScreenSurface::ApplyFontParam(const TFontParam *fp)
{
    if (!fp)
        return;
    // Both sides are restyled, so a fade does not bring the old font style back. Style is not
    // changed here, and a later LayoutObject styles the text controls from Style again.
    for (bool back : {false, true}) {
        const float quoteHeight = QuoteFontHeight(back);
        RestyleObjectOfType(sotQuote1, back, fp, 0);
        RestyleObjectOfType(sotQuote2, back, fp, 0);
        RestyleObjectOfType(sotPrevPage, back, fp, quoteHeight);
        RestyleObjectOfType(sotNextPage, back, fp, quoteHeight);
        for (int type : {int(sotReferCommon), int(sotRefer1), int(sotRefer2)})
            RestyleObjectOfType(type, back, fp, 0);
    }
}

// Gives 0 when the side has no main quotation or shows it as a label, which has no AggFont.
float TOutScreenSurface::QuoteFontHeight(bool back) const
{
    int pos;
    if (TSlideControl *c = FindObject(sotQuote1, pos, back))
        if (TDIBImagesText *e = c->AggText())
            return e->AggFont().Height();
    return 0;
}

void TOutScreenSurface::ApplyColorsTo(TSlideControl *control, TColor text, TColor outline, TColor shadow)
{
    if (TSlideLabelControl *label = control->Label()) {
        // A label takes the text colour only; outline and shadow colours are not passed on to it.
        if (label->FontColor() != text)
            label->SetFontColor(text);
        return;
    }
    TDIBImagesText *e = control->AggText();
    if (!e)
        return;
    TAggFont &font = e->AggFont();
    // Colours that are already set end the call before the update bracket opens, so repeating the
    // same colours changes nothing.
    if (font.Color() == text && font.OutlineColor() == outline && font.ShadowColor() == shadow)
        return;
    const TUpdateParametersScope bracket(e);
    font.SetColor(text);
    font.SetOutlineColor(outline);
    font.SetShadowColor(shadow);
}

void TOutScreenSurface::ApplyQuoteColorsTo(bool back, const TSlideParams &params)
{
    int pos;
    if (TSlideControl *c = FindObject(sotQuote1, pos, back))
        ApplyColorsTo(c, params.textcolor, params.outlinecolor, params.shadowcolor);
    if (TSlideControl *c = FindObject(sotQuote2, pos, back))
        ApplyColorsTo(c, params.textcolor, params.outlinecolor, params.shadowcolor);
    // Arrows follow the quotation's colours. Every arrow of each type is visited, whereas for the
    // quotations above only the first of each type is coloured.
    for (int type : {int(sotPrevPage), int(sotNextPage)})
        for (TSlideControl *c = FindObject(type, pos, back); c; c = FindNextObject(type, pos, back))
            ApplyColorsTo(c, params.textcolor, params.outlinecolor, params.shadowcolor);
}

void TOutScreenSurface::ApplyReferColorsTo(bool back, TColor text, TColor outline, TColor shadow)
{
    for (int type : {int(sotReferCommon), int(sotRefer1), int(sotRefer2)}) {
        int pos;
        if (TSlideControl *c = FindObject(type, pos, back))
            ApplyColorsTo(c, text, outline, shadow);
    }
}

void TOutScreenSurface::ApplyQuoteColors(const TSlideParams *params)
{
    if (!params)
        return;
    for (bool back : {false, true})
        ApplyQuoteColorsTo(back, *params);
}

void TOutScreenSurface::ApplyReferColors(const TSlideParams *params)
{
    if (params)
        SetReferColors(params->refercolor, params->outlinecolor, params->shadowcolor);
}

void TOutScreenSurface::SetReferColors(TColor text, TColor outline, TColor shadow)
{
    for (bool back : {false, true})
        ApplyReferColorsTo(back, text, outline, shadow);
}

// Colours a single side, the one WorkingBack names. During a fade the outgoing slide on the front
// therefore keeps its own colours, unlike with ApplyQuoteColors and SetReferColors, which recolour
// both sides.
void TOutScreenSurface::ApplyColorsToWorkingBuffer(const TSlideParams &params)
{
    const bool back = WorkingBack();
    ApplyQuoteColorsTo(back, params);
    ApplyReferColorsTo(back, params.refercolor, params.outlinecolor, params.shadowcolor);
}
