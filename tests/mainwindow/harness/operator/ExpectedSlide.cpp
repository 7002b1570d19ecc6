#include "tests/mainwindow/harness/operator/ExpectedSlide.h"

#include "core/ParamsUnit.h"
#include "output/DIBContainerUnit.h"
#include "output/OutScreenSurfaceUnit.h"
#include "output/SlideObjectsUnit.h"
#include "platform/Image32.h"

#include <QPainter>

#include <algorithm>

namespace {

// The template as it is now: a template picked or edited later changes the
// page's own in place, while the slide shown keeps the one it was shown with.
std::shared_ptr<TAnimScheme> copyOf(const TAnimScheme &scheme)
{
    auto copy = std::make_shared<TAnimScheme>();
    for (const auto &object : scheme.Objects) {
        TOutScrObjCoord *to = copy->Objects.Add();
        to->Params1().Assign(object->Params1());
        to->Params2().Assign(object->Params2());
        to->EnableParamsVariant = object->EnableParamsVariant;
    }
    for (int i = 0; i < scheme.ImageList.Count(); ++i) {
        const std::shared_ptr<TImage32> picture = scheme.ImageList.Item(i);
        copy->ImageList.Add(picture ? std::make_shared<TImage32>(*picture) : nullptr);
    }
    copy->BackImg = scheme.BackImg;
    return copy;
}

TExpectedSlide lookOf(const TOutScreenSurface &preview, const TImage32 *background, const TPluginParams *look)
{
    TExpectedSlide slide;
    slide.Style = preview.Style;
    slide.QuoteFont = preview.QuoteFontName();
    slide.ReferFont = preview.ReferFontName();
    slide.SecondFont = preview.SecondFontName();
    slide.QuoteCharset = preview.QuoteCharset();
    slide.SecondCharset = preview.SecondCharset();
    slide.WordWrap = preview.FWordWrap;
    slide.PageSubDivide = preview.FPageSubDivide;
    slide.Variant = preview.ParamsVariant();
    slide.Filling = preview.percentfillingpage;
    slide.Look = look;
    if (look && look->Scheme)
        slide.Scheme = copyOf(*look->Scheme);
    if (background && background->Width() > 0 && background->Height() > 0)
        slide.Background = std::make_shared<const TImage32>(*background);
    return slide;
}

int slidePixelDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// Two renderings of the same slide through the same code differ at most at
// the edges of strokes, where the coverage of a pixel rounds one way or the
// other, or an outline's edge falls a pixel further: a pixel differs when
// neither the pixel at its place in the other picture nor one of that
// pixel's neighbours is within `EdgeLevels` of it, and the pictures differ
// when more than `EdgePixels` of every million pixels do.
constexpr int EdgeLevels = 24;
constexpr int EdgePixels = 200;

// No pixel of `other` at (x, y) or beside it comes near `colour`.
bool unmatched(QRgb colour, const QImage &other, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy) {
        const int yy = y + dy;
        if (yy < 0 || yy >= other.height())
            continue;
        const QRgb *line = reinterpret_cast<const QRgb *>(other.constScanLine(yy));
        for (int dx = -1; dx <= 1; ++dx) {
            const int xx = x + dx;
            if (xx >= 0 && xx < other.width() && slidePixelDistance(colour, line[xx]) <= EdgeLevels)
                return false;
        }
    }
    return true;
}

} // namespace

TExpectedSlide TExpectedSlide::OfPreview(const TOutScreenSurface &preview, const TImage32 *background,
                                         const TPluginParams *look)
{
    TExpectedSlide slide = lookOf(preview, background, look);
    slide.Quote = preview.FQuote;
    slide.Quote2 = preview.FQuote2;
    slide.ReferCommon = preview.FReferCommon;
    slide.Refer1 = preview.FRefer1;
    slide.Refer2 = preview.FRefer2;
    slide.Page = preview.CurrentPage();
    slide.Pages = std::max(1, std::max(preview.QuotePages().Count,
                                       preview.ParamsVariant() == 2 ? preview.SecondPages().Count : 0));
    slide.Measured = std::make_shared<TOutScreenSurface>();
    preview.CopyPagesTo(slide.Measured.get());
    slide.MeasuredFor = QSize(preview.TargetWidth(), preview.TargetHeight());
    return slide;
}

TExpectedSlide TExpectedSlide::EmptyOf(const TOutScreenSurface &preview, const TImage32 *background,
                                       const TPluginParams *look)
{
    TExpectedSlide slide = lookOf(preview, background, look);
    slide.Blank = true;
    return slide;
}

bool TExpectedSlide::SameText(const TExpectedSlide &other) const
{
    return Blank == other.Blank && Quote == other.Quote && Quote2 == other.Quote2 &&
           ReferCommon == other.ReferCommon && Refer1 == other.Refer1 && Refer2 == other.Refer2;
}

QImage TExpectedSlide::Render(const QSize &size, QList<QRect> *arrows, QImage *bare) const
{
    if (size.isEmpty())
        return {};
    TOutScreenSurface surface;
    TDIBImageList backgrounds;
    backgrounds.Add(Background ? std::make_shared<TImage32>(*Background) : nullptr);
    surface.Container().SetBackground(&backgrounds, 0);
    surface.Style = Style;
    surface.SetQuoteFontName(QuoteFont);
    surface.SetReferFontName(ReferFont);
    surface.SetSecondFontName(SecondFont);
    surface.SetQuoteCharset(QuoteCharset);
    surface.SetSecondCharset(SecondCharset);
    surface.FWordWrap = WordWrap;
    surface.FPageSubDivide = PageSubDivide;
    {
        // The template's objects in the slide's layout.
        // Laid out for two texts only where there is a second text, as the
        // live window lays out the slide it takes.
        TOutScreenSurface layout;
        layout.FQuote2 = Blank ? QString() : Quote2;
        layout.SetParamsVariant(Variant);
        if (Scheme)
            layout.CopyObjectsTo(&surface, nullptr, Scheme.get());
    }
    surface.SetParamsVariant(Variant);
    surface.SetOutputSize(size.width(), size.height());
    surface.percentfillingpage = Filling;
    surface.CalcFontSizeLimits();
    surface.ApplyFontParam(&surface.Style.FontParam);
    surface.ApplyColorsToWorkingBuffer(surface.Style);
    if (Blank) {
        surface.FQuote2.clear();
        surface.ShowQuote(QString(), 0);
    } else {
        surface.FQuote = Quote;
        surface.FQuote2 = Quote2;
        surface.FitLayoutToTexts();
        if (Measured && !Repaginate && size == MeasuredFor) {
            Measured->CopyPagesTo(&surface);
            surface.ShowPage(Page);
        } else {
            surface.ShowQuote(Quote, 0);
            const int pages =
                std::max(surface.QuotePages().Count, Variant == 2 ? surface.SecondPages().Count : 0);
            surface.ShowPage(std::clamp(Page, 0, std::max(pages - 1, 0)));
        }
    }
    surface.FReferCommon = Blank ? QString() : ReferCommon;
    surface.FRefer1 = Blank ? QString() : Refer1;
    surface.FRefer2 = Blank ? QString() : Refer2;
    surface.SetReferText(surface.FReferCommon);
    surface.SetRefer1Text(surface.FRefer1);
    surface.SetRefer2Text(surface.FRefer2);
    surface.PlaceObjectsAtRest();
    const QImage picture = surface.ComposeFrame().convertToFormat(QImage::Format_RGB32);
    for (const auto &object : surface.Objects())
        if (TSlideControl *control = object->Front();
            control && (object->Active().Type == sotPrevPage || object->Active().Type == sotNextPage)) {
            if (arrows)
                arrows->append(QRect(control->Left(), control->Top(), control->Width(), control->Height()));
            control->SetVisible(false);
        }
    if (bare)
        *bare = surface.ComposeFrame().convertToFormat(QImage::Format_RGB32);
    return picture;
}

QString TExpectedSlide::Describe() const
{
    if (Blank)
        return QStringLiteral("the empty slide");
    QString quote = Quote;
    quote.replace(QLatin1Char('\n'), QLatin1Char('/'));
    if (quote.size() > 60)
        quote = quote.left(57) + QStringLiteral("...");
    return QStringLiteral("\"%1\" (%2) page %3 of %4%5")
        .arg(quote, ReferCommon.isEmpty() ? Refer1 : ReferCommon)
        .arg(Page + 1)
        .arg(Pages)
        .arg(Quote2.isEmpty() ? QString() : QStringLiteral(" with a second text (%1)").arg(Refer2));
}

QString PictureMismatch(const QImage &expected, const QImage &screen, const QList<QRect> &arrows, const QImage &bare,
                        QImage *marks)
{
    if (expected.isNull() || screen.isNull())
        return QStringLiteral("no picture to compare");
    if (expected.size() != screen.size())
        return QStringLiteral("the live window is %1x%2 on the screen, the slide drawn afresh %3x%4")
            .arg(screen.width())
            .arg(screen.height())
            .arg(expected.width())
            .arg(expected.height());
    const QImage a = expected.convertToFormat(QImage::Format_RGB32);
    const QImage b = screen.convertToFormat(QImage::Format_RGB32);
    const QImage ground = bare.size() == a.size() ? bare.convertToFormat(QImage::Format_RGB32) : a;
    if (marks) {
        *marks = b.copy();
        QPainter dim(marks);
        dim.fillRect(marks->rect(), QColor(0, 0, 0, 160));
    }
    // Stand-in: the live window sizes and styles a page arrow by the
    // quotation's font height of a page it showed before (after a page
    // step, a show of a later page, a new output size), which the arrow
    // drawn afresh does not follow. Around each arrow's place (half its size
    // again on every side) only whether an arrow is drawn there counts: the
    // pixels that stand off the slide without arrows, on either side.
    QList<QRect> places;
    for (const QRect &rect : arrows)
        if (!rect.isEmpty())
            places.append(rect.adjusted(-rect.width() / 2, -rect.height() / 2, rect.width() / 2, rect.height() / 2)
                              .intersected(a.rect()));
    const auto inArrow = [&places](int x, int y) {
        for (const QRect &rect : places)
            if (rect.contains(x, y))
                return true;
        return false;
    };
    qint64 differing = 0;
    QRect where;
    const auto mark = [&](int x, int y) {
        ++differing;
        where = where.united(QRect(x, y, 1, 1));
        if (marks)
            marks->setPixel(x, y, qRgb(255, 0, 255));
    };
    for (int y = 0; y < a.height(); ++y) {
        const QRgb *p = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const QRgb *q = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if (!inArrow(x, y) && slidePixelDistance(p[x], q[x]) > EdgeLevels &&
                (unmatched(p[x], b, x, y) || unmatched(q[x], a, x, y)))
                mark(x, y);
    }
    for (const QRect &rect : places) {
        int drawnExpected = 0, drawnScreen = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x) {
                drawnExpected += slidePixelDistance(a.pixel(x, y), ground.pixel(x, y)) > EdgeLevels;
                drawnScreen += slidePixelDistance(b.pixel(x, y), ground.pixel(x, y)) > EdgeLevels;
            }
        // Drawn: a thirtieth of the wider place at least (an arrow fills
        // about a third of its own place, a twelfth of the wider one).
        const int bar = int(rect.width()) * int(rect.height()) / 30;
        if ((drawnExpected > bar) != (drawnScreen > bar))
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                for (int x = rect.left(); x <= rect.right(); ++x)
                    if (slidePixelDistance(a.pixel(x, y), b.pixel(x, y)) > EdgeLevels)
                        mark(x, y);
    }
    const qint64 allowed = qint64(a.width()) * a.height() * EdgePixels / 1000000;
    if (differing <= allowed)
        return {};
    return QStringLiteral("%1 pixels differ (at most %2 may, at the edges of strokes), within %3,%4 %5x%6")
        .arg(differing)
        .arg(allowed)
        .arg(where.x())
        .arg(where.y())
        .arg(where.width())
        .arg(where.height());
}
