/*
 * Reads what the live window and the preview hold and draw, and puts the differences between two
 * such readings into log lines. A capture takes texts, page and state from the surface's own
 * fields, takes a picture, scales the surface's layout to that picture's pixels, and only then
 * decides from the pixels whether the page arrows are drawn. The order matters: the layout needs
 * the picture's size, and the arrow check needs both the picture's main colour and the text
 * strokes at that size. The pixel loops that walk scan lines read them as QRgb, so they need
 * 32-bit pictures, which is why both captures convert to RGB32. Comparison then works on finished
 * captures alone and touches no window.
 */
#include "tests/mainwindow/harness/operator/LiveWindowView.h"

#include "core/ColorUnit.h"
#include "output/cDIBSImage.h"
#include "output/OutScreenUnit.h"
#include "output/SlideFormUnit.h"
#include "output/SlideObjectsUnit.h"
#include "platform/Image32.h"

#include "tests/mainwindow/WindowTestSupport.h"

#include <QCryptographicHash>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

// Keeps a log entry on one line and within bounds: line breaks turn into slashes, and a text over
// 70 characters is cut to 67 plus three dots, so at most 70 stand between the quotation marks.
QString quoted(const QString &text)
{
    QString shown = text;
    shown.replace(QLatin1Char('\n'), QLatin1Char('/'));
    if (shown.size() > 70)
        shown = shown.left(67) + QStringLiteral("...");
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

// The largest difference in a single channel, with alpha ignored: (10,20,30) against (40,25,30)
// gives 30, not the sum 35. The bars of 28, 30 and 40 used below are all on this 0 to 255 scale.
int channelDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// Rounds outwards, so the scaled place covers every pixel the original touches. QRect::right() is
// the last pixel inside, hence the +1 before scaling and the -1 after: columns 3 to 7 at 1.5 give
// floor(4.5) = 4 and ceil(12) = 12, that is columns 4 to 11. An empty rectangle stays empty, which
// keeps the meaning "no such object".
QRect scaledRect(const QRect &rect, double sx, double sy)
{
    if (rect.isEmpty())
        return {};
    const int left = int(std::floor(rect.left() * sx));
    const int top = int(std::floor(rect.top() * sy));
    const int right = int(std::ceil((rect.right() + 1) * sx));
    const int bottom = int(std::ceil((rect.bottom() + 1) * sy));
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

const char *const ArrowNames[2] = {"the arrow to the previous page", "the arrow to the next page"};

} // namespace

// ===========================================================================
// Places and pictures

TSlideRegions TSlideRegions::Of(const TOutScreenSurface &surface)
{
    // Walks the surface's objects once and sorts them by type into the slots. A surface without a
    // size gets no stroke picture, but its rectangles are still collected.
    TSlideRegions regions;
    if (surface.Width() > 0 && surface.Height() > 0) {
        regions.TextStrokes = QImage(surface.Width(), surface.Height(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels. The arrow check takes any pixel that is not
        // transparent for a text stroke, so the picture must start out clear.
        regions.TextStrokes.fill(Qt::transparent);
    }
    QPainter strokes;
    if (!regions.TextStrokes.isNull())
        strokes.begin(&regions.TextStrokes);
    // The casts are there because the surface comes in as const while its objects are reached, and
    // painted, through non-const calls. The painting goes into the separate stroke picture.
    const TListObj &objects = const_cast<TOutScreenSurface &>(surface).Objects();
    for (const auto &object : objects) {
        const TSpriteParam &params = object->Active();
        const TSlideControl *control = object->Front();
        // Objects that are switched off or have no size leave their slot empty. Visibility is not
        // asked here, so a hidden arrow still has a place in which the picture can be checked.
        if (!params.Enabled || !control || control->Width() <= 0 || control->Height() <= 0)
            continue;
        const QRect rect(control->Left(), control->Top(), control->Width(), control->Height());
        QRect *slot = nullptr;
        bool *shadow = nullptr;
        QRgb *fill = nullptr;
        switch (params.Type) {
        case sotPrevPage:
            slot = &regions.Arrows[0];
            break;
        case sotNextPage:
            slot = &regions.Arrows[1];
            break;
        case sotQuote1:
            slot = &regions.Quotes[0];
            shadow = &regions.QuoteShadows[0];
            fill = &regions.QuoteFills[0];
            break;
        case sotQuote2:
            slot = &regions.Quotes[1];
            shadow = &regions.QuoteShadows[1];
            fill = &regions.QuoteFills[1];
            break;
        case sotReferCommon:
            slot = &regions.Refers[0];
            shadow = &regions.ReferShadows[0];
            fill = &regions.ReferFills[0];
            break;
        case sotRefer1:
            slot = &regions.Refers[1];
            shadow = &regions.ReferShadows[1];
            fill = &regions.ReferFills[1];
            break;
        case sotRefer2:
            slot = &regions.Refers[2];
            shadow = &regions.ReferShadows[2];
            fill = &regions.ReferFills[2];
            break;
        default:
            break;
        }
        // Several objects of one type share a slot, which grows to the rectangle around them all;
        // uniting with the empty starting rectangle gives the object's own.
        if (slot)
            *slot = slot->united(rect);
        // Unlike the rectangles, the strokes come only from visible lines. Arrows are left out on
        // purpose: painted here, they would mask themselves in ArrowInk and never be found.
        if ((SlideObjIsQuote(params.Type) || SlideObjIsRefer(params.Type)) && strokes.isActive() &&
            control->Visible())
            const_cast<TSlideControl *>(control)->Paint(strokes);
        // Only the quotation and reference cases set `shadow`, so arrows skip this. With several
        // objects of a type, one shadow is enough to set the flag, while the font height and the
        // colour are those of the last object. A shadow counts only if it has some opacity and
        // also an offset or a blur.
        if (shadow)
            if (TDIBImagesText *text = const_cast<TSlideControl *>(control)->AggText()) {
                const TAggFont &font = text->AggFont();
                *shadow = *shadow || (font.ShadowOpacity() > 0 && (font.ShadowOffset() > 0 || font.ShadowBlur() > 0));
                // The height's sign is dropped, since only its size in pixels is wanted.
                if (params.Type == sotQuote1 || params.Type == sotQuote2)
                    regions.QuoteFontHeights[params.Type == sotQuote1 ? 0 : 1] = std::abs(font.Height());
                if (fill)
                    *fill = TColorToQColor(font.Color()).rgb();
            }
    }
    // Painting has to be finished before the picture is handed on, because a QImage must not be
    // copied or moved away under an active painter.
    if (strokes.isActive())
        strokes.end();
    return regions;
}

// Shadow flags and fill colours are carried over as they are; only places, font heights and the
// stroke picture change. An empty `from` returns the regions unscaled, which also avoids a
// division by zero.
TSlideRegions TSlideRegions::Scaled(const QSize &from, const QSize &to) const
{
    if (from.isEmpty() || from == to)
        return *this;
    const double sx = double(to.width()) / from.width(), sy = double(to.height()) / from.height();
    TSlideRegions scaled = *this;
    for (int i = 0; i < 2; ++i) {
        scaled.Arrows[i] = scaledRect(Arrows[i], sx, sy);
        scaled.Quotes[i] = scaledRect(Quotes[i], sx, sy);
        // Heights follow the vertical factor alone, even when the two factors differ.
        scaled.QuoteFontHeights[i] = QuoteFontHeights[i] * sy;
    }
    // Smoothly: a pixel the lines touch in part counts at the new size.
    if (!TextStrokes.isNull())
        scaled.TextStrokes = TextStrokes.scaled(to, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    for (int i = 0; i < 3; ++i)
        scaled.Refers[i] = scaledRect(Refers[i], sx, sy);
    return scaled;
}

// Gives 0, which has zero alpha, for a null picture; a found colour is opaque. Averaging a bucket
// rather than the whole picture keeps text and arrows of other colours from tinting the result.
QRgb DominantColour(const QImage &picture)
{
    if (picture.isNull())
        return 0;
    // Colours in buckets of 16 levels a channel, every second pixel of every
    // second row; the fullest bucket's mean.
    QHash<int, std::array<qint64, 4>> buckets;
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2) {
            const QRgb p = picture.pixel(x, y);
            // Four bits a channel make a key from 0 to 4095: (200,100,50) has the levels 12, 6 and
            // 3, so the key is 12 * 256 + 6 * 16 + 3 = 3171. A bucket seen for the first time
            // starts with zeros; its four numbers are the channel sums and the pixel count.
            auto &bucket = buckets[(qRed(p) >> 4) << 8 | (qGreen(p) >> 4) << 4 | (qBlue(p) >> 4)];
            bucket[0] += qRed(p);
            bucket[1] += qGreen(p);
            bucket[2] += qBlue(p);
            ++bucket[3];
        }
    std::array<qint64, 4> best{0, 0, 0, 0};
    for (const auto &bucket : buckets)
        if (bucket[3] > best[3])
            best = bucket;
    if (best[3] == 0)
        return 0;
    return qRgb(int(best[0] / best[3]), int(best[1] / best[3]), int(best[2] / best[3]));
}

namespace {

// The ink of a text's place left of its arrows: an arrow standing in the
// place (the empty column beside a text) is the arrow's, compared apart.
double TextInkShare(const QImage &picture, const QRect &rect, QRgb ground, const QRect (&arrows)[2], int bar = 28)
{
    const QRect area = rect.intersected(picture.rect());
    if (area.isEmpty())
        return 0;
    qint64 ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        // Pixels inside an arrow's place add no ink, yet they stay in the area divided by below,
        // so an arrow in the rectangle lowers the share a text can reach.
        for (int x = area.left(); x <= area.right(); ++x)
            ink += channelDistance(line[x], ground) > bar && !arrows[0].contains(x, y) && !arrows[1].contains(x, y);
    }
    return double(ink) / (double(area.width()) * area.height());
}

} // namespace

// The two null rectangles contain no pixel, so here nothing is left out of the count.
double InkShare(const QImage &picture, const QRect &rect, QRgb ground, int bar)
{
    static const QRect none[2];
    return TextInkShare(picture, rect, ground, none, bar);
}


double ArrowInk(const QImage &picture, const QRect &rect, QRgb ground, const QImage &strokes)
{
    const QRect area = rect.intersected(picture.rect());
    if (area.isEmpty())
        return 0;
    // The mask is used only if it matches the picture pixel for pixel. With a null or differently
    // sized one, the whole place is counted, text strokes included.
    const bool masked = strokes.size() == picture.size();
    qint64 ink = 0, free = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        const QRgb *mask = masked ? reinterpret_cast<const QRgb *>(strokes.constScanLine(y)) : nullptr;
        for (int x = area.left(); x <= area.right(); ++x) {
            // Even a faint trace of a stroke takes the pixel out of both counts, so the share is
            // one of the free pixels only.
            if (mask && qAlpha(mask[x]) > 0)
                continue;
            ++free;
            ink += channelDistance(line[x], ground) > 28;
        }
    }
    // A place wholly covered by text has no free pixel and gives 0, so it reads as having no
    // arrow.
    return free ? double(ink) / double(free) : 0;
}

// The bar is 3% of the free pixels. In a place of 20 by 30 with 100 pixels under text, 500 are
// free: 20 pixels of ink give 0.04 and count as an arrow, 10 give 0.02 and do not. An empty
// rectangle has no ink and so no arrow.
bool ArrowDrawn(const QImage &picture, const QRect &rect, QRgb ground, const QImage &strokes)
{
    return ArrowInk(picture, rect, ground, strokes) > 0.03;
}

quint64 PictureFingerprint(const TImage32 *picture)
{
    if (!picture || picture->Width() <= 0 || picture->Height() <= 0)
        return 0;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const int size[2] = {picture->Width(), picture->Height()};
    // The size goes into the hash first, so two pictures with the same bytes but another shape,
    // such as 2 by 8 and 4 by 4, get different fingerprints.
    hash.addData(QByteArrayView(reinterpret_cast<const char *>(size), sizeof size));
    // The width is widened before multiplying, so the byte count of a large picture does not
    // overflow an int. Four bytes are read for each pixel.
    hash.addData(QByteArrayView(reinterpret_cast<const char *>(picture->Bits()),
                                qsizetype(picture->Width()) * picture->Height() * 4));
    quint64 value = 0;
    const QByteArray digest = hash.result();
    // The first eight of the digest's twenty bytes serve as the fingerprint: enough to tell
    // pictures apart, though equality is not a strict proof.
    std::copy_n(digest.constData(), sizeof value, reinterpret_cast<char *>(&value));
    return value;
}

// Black means that the brightest channel is under 24, and 99.5% of the pixels must be so. At 1920
// by 1080 that lets up to 10368 of 2073600 pixels be brighter. A null picture is not black.
bool PictureBlack(const QImage &picture)
{
    if (picture.isNull())
        return false;
    qint64 dark = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            dark += std::max({qRed(line[x]), qGreen(line[x]), qBlue(line[x])}) < 24;
    }
    return dark >= qint64(0.995 * picture.width() * picture.height());
}

// `colour` is filled in even if the answer is no, but is left untouched for a null picture.
bool PicturePlain(const QImage &picture, QRgb *colour)
{
    if (picture.isNull())
        return false;
    const QRgb ground = DominantColour(picture);
    if (colour)
        *colour = ground;
    qint64 plain = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        // Dark pixels pass whatever the ground is, so bars beside the picture do not spoil the
        // result. An entirely black picture is therefore plain as well.
        for (int x = 0; x < picture.width(); ++x)
            plain += channelDistance(line[x], ground) <= 30 || std::max({qRed(line[x]), qGreen(line[x]), qBlue(line[x])}) < 24;
    }
    return plain >= qint64(0.995 * picture.width() * picture.height());
}

// ===========================================================================
// Texts

TSlideTexts TSlideTexts::Of(const TOutScreenSurface &surface)
{
    TSlideTexts texts;
    texts.Quote = surface.FQuote;
    texts.Quote2 = surface.FQuote2;
    texts.ReferCommon = surface.FReferCommon;
    texts.Refer1 = surface.FRefer1;
    texts.Refer2 = surface.FRefer2;
    texts.Page = surface.CurrentPage();
    return texts;
}

// Copies the other slide and gives it this one's page, so the defaulted comparison decides on
// everything else. A text field added to the struct is then compared here without further work.
bool TSlideTexts::SameText(const TSlideTexts &other) const
{
    TSlideTexts paged = other;
    paged.Page = Page;
    return *this == paged;
}

// The second quotation and reference count only while the live window lays out two translations;
// otherwise whatever it holds in those fields is ignored. The page is not compared.
bool LiveHoldsText(const TLiveView &live, const TSlideTexts &texts)
{
    return live.TextShown && live.Quote == texts.Quote && live.ReferCommon == texts.ReferCommon &&
           live.Refer1 == texts.Refer1 && (!live.Parallel || (live.Quote2 == texts.Quote2 && live.Refer2 == texts.Refer2));
}

bool LiveHoldsEmptySlide(const TLiveView &live)
{
    return live.Quote.isEmpty() && live.Quote2.isEmpty() && live.ReferCommon.isEmpty() && live.Refer1.isEmpty() &&
           live.Refer2.isEmpty();
}

QString TSlideTexts::Describe() const
{
    // The texts go in through one arg() call with several strings, which replaces all places in a
    // single pass. Chained calls would take a "%4" inside a quotation for a place to fill. Pages
    // count from 0 and are logged from 1.
    return QStringLiteral("page %1, %2 / %3, reference %4 %5 %6")
        .arg(Page + 1)
        .arg(quoted(Quote), quoted(Quote2), quoted(ReferCommon), quoted(Refer1), quoted(Refer2));
}

QString TLiveView::Describe() const
{
    if (!Shown)
        return QStringLiteral("nothing (the live window is not on the screen)");
    // Each part is formatted by itself and then appended, so a percent sign in a quotation is not
    // touched by the later arg() calls.
    QString text = TextShown ? QStringLiteral("page %1 of %2 of %3 / %4, reference %5 %6 %7")
                                   .arg(Page + 1)
                                   .arg(Pages)
                                   .arg(quoted(Quote), quoted(Quote2), quoted(ReferCommon), quoted(Refer1),
                                        quoted(Refer2))
                             : QStringLiteral("no slide");
    if (Parallel)
        text += QStringLiteral(", two translations' layout");
    if (Black)
        text += QStringLiteral(", black screen %1").arg(Black);
    // Fingerprints are written as 16 hexadecimal digits with leading zeros.
    if (CommonShown)
        text += QStringLiteral(", the common background %1").arg(CommonBackground, 16, 16, QLatin1Char('0'));
    if (TextShown)
        text += QStringLiteral(", slide background %1").arg(SlideBackground, 16, 16, QLatin1Char('0'));
    if (ArrowsDrawn[0] || ArrowsDrawn[1])
        text += QStringLiteral(", arrows drawn%1%2").arg(ArrowsDrawn[0] ? QStringLiteral(" up") : QString(),
                                                          ArrowsDrawn[1] ? QStringLiteral(" down") : QString());
    return text;
}

// ===========================================================================
// Taking the views

TLiveView CaptureLiveView(TMainForm &form, TSlideForm &live, const QRect &screenRect)
{
    TLiveView view;
    // A mapped window whose alpha blending is on with a value of 0 cannot be seen, so it counts as
    // not shown.
    view.Shown = live.isVisible() && live.WindowVisible() && (!live.AlphaBlend() || live.AlphaBlendValue() > 0);
    view.TextShown = view.Shown && live.TextLevel > 0 && (live.SlideAlpha() > 0 || live.CommonBackGrVisible());
    // Texts and page are copied even when nothing is shown. LiveHoldsEmptySlide relies on this, as
    // it looks at the texts without asking whether the slide is up.
    view.Quote = live.FQuote;
    view.Quote2 = live.FQuote2;
    view.ReferCommon = live.FReferCommon;
    view.Refer1 = live.FRefer1;
    view.Refer2 = live.FRefer2;
    view.Page = live.CurrentPage();
    view.Parallel = live.ParamsVariant() == 2;
    // With two translations the longer one decides the number of pages.
    view.Pages = std::max(live.QuotePages().Count, view.Parallel ? live.SecondPages().Count : 0);
    view.Black = live.BlackState;
    view.CommonShown = view.Shown && live.CommonBackGrVisible() && live.CommonBackGrAlpha() > 0;
    view.SlideBackground = PictureFingerprint(Inside(form).DIBImageListMain.Item(TMainForm::miLiveBackground).get());
    view.CommonBackground = PictureFingerprint(Inside(form).DIBImageListMain.Item(TMainForm::miCommonBackground).get());
    // Window 0 stands for the whole screen, so the picture holds whatever really lies in that
    // place, including another window on top, and not what the live window would draw by itself.
    view.Screen = QGuiApplication::primaryScreen()
                      ->grabWindow(0, screenRect.x(), screenRect.y(), screenRect.width(), screenRect.height())
                      .toImage()
                      .convertToFormat(QImage::Format_RGB32);
    // The grabbed picture may have another size than the window, for instance on a screen with a
    // device pixel ratio above 1, so the places are brought to the picture's own pixels.
    view.Regions = TSlideRegions::Of(live).Scaled(QSize(live.Width(), live.Height()), view.Screen.size());
    const QRgb ground = DominantColour(view.Screen);
    // With the window not shown, the pixels belong to something else, so no arrow is reported.
    for (int i = 0; i < 2; ++i)
        view.ArrowsDrawn[i] =
            view.Shown && ArrowDrawn(view.Screen, view.Regions.Arrows[i], ground, view.Regions.TextStrokes);
    return view;
}

TPreviewView CapturePreview(TMainForm &form)
{
    // Without a preview form the view stays at its defaults: no texts, no pages and a null
    // picture.
    TPreviewView view;
    if (!Inside(form).PreviewForm)
        return view;
    TOutScreenForm &preview = *Inside(form).PreviewForm;
    view.Texts = TSlideTexts::Of(preview);
    view.Parallel = preview.ParamsVariant() == 2;
    view.Pages = std::max(preview.QuotePages().Count, view.Parallel ? preview.SecondPages().Count : 0);
    // The preview is asked to compose its frame instead of being grabbed from the screen, so
    // windows lying over it do not matter.
    view.Picture = preview.ComposeFrame().convertToFormat(QImage::Format_RGB32);
    view.Regions = TSlideRegions::Of(preview).Scaled(QSize(preview.Width(), preview.Height()), view.Picture.size());
    const QRgb ground = DominantColour(view.Picture);
    for (int i = 0; i < 2; ++i)
        view.ArrowsDrawn[i] = ArrowDrawn(view.Picture, view.Regions.Arrows[i], ground, view.Regions.TextStrokes);
    return view;
}

// ===========================================================================
// Comparing

double ScreenDifference(const QImage &a, const QImage &b, const QRect &rect)
{
    // Pictures that cannot be compared, being of different sizes or null, count as wholly
    // different. This holds for two null pictures too.
    if (a.size() != b.size() || a.isNull())
        return 1;
    // A null rectangle means the whole picture, while one lying outside the picture gives 0.
    // Callers with a list of places must drop the empty ones first, or a missing object would be
    // measured as the full screen.
    const QRect area = rect.isNull() ? a.rect() : rect.intersected(a.rect());
    if (area.isEmpty())
        return 0;
    qint64 differing = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const QRgb *p = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const QRgb *q = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x)
            differing += channelDistance(p[x], q[x]) > 40;
    }
    return double(differing) / (double(area.width()) * area.height());
}

QStringList PictureDifferences(const QImage &before, const QImage &after, const QList<QRect> &arrows,
                               const QList<QRect> &refers)
{
    QStringList differences;
    // Places in one picture need not exist in the other once the sizes differ, so the size is the
    // only thing reported then.
    if (before.size() != after.size()) {
        differences.append(QStringLiteral("the picture on the screen: its size changed from %1x%2 to %3x%4")
                               .arg(before.width())
                               .arg(before.height())
                               .arg(after.width())
                               .arg(after.height()));
        return differences;
    }
    const double share = ScreenDifference(before, after);
    // At 1920 by 1080 the bar of 0.2% lets about 4147 pixels change. A 40 by 40 arrow has only
    // 1600 and could vanish unnoticed, which is why small places are checked again on their own
    // below.
    if (share > 0.002)
        differences.append(
            QStringLiteral("the picture on the screen: %1% of its pixels changed").arg(100 * share, 0, 'f', 2));
    // Arrows are small: any pixel of their places counts.
    for (const QRect &rect : arrows) {
        const QRect area = rect.intersected(before.rect());
        int changed = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                changed += before.pixel(x, y) != after.pixel(x, y);
        if (changed > 0)
            differences.append(QStringLiteral("the picture at a page arrow's place (%1,%2 %3x%4): %5 pixels changed")
                                   .arg(area.x())
                                   .arg(area.y())
                                   .arg(area.width())
                                   .arg(area.height())
                                   .arg(changed));
    }
    for (const QRect &rect : refers) {
        const double lineShare = ScreenDifference(before, after, rect);
        // Measured against the line's own area. In a place of 400 by 30, more than 120 of the
        // 12000 pixels must differ clearly.
        if (lineShare > 0.01)
            differences.append(QStringLiteral("the picture at a reference line's place (%1,%2 %3x%4): %5% changed")
                                   .arg(rect.x())
                                   .arg(rect.y())
                                   .arg(rect.width())
                                   .arg(rect.height())
                                   .arg(100 * lineShare, 0, 'f', 1));
    }
    return differences;
}

QStringList LiveViewDifferences(const TLiveView &before, const TLiveView &after)
{
    QStringList differences;
    const auto differ = [&](const QString &what, const QString &was, const QString &is) {
        differences.append(QStringLiteral("%1: was %2, is %3").arg(what, was, is));
    };
    // If the window appeared or went away, both full descriptions are logged and the detailed
    // comparison is skipped, since the fields of a window that is not shown say nothing about the
    // screen.
    if (before.Shown != after.Shown)
        differ(QStringLiteral("the live window"), before.Describe(), after.Describe());
    if (before.Shown && after.Shown) {
        if (before.TextShown != after.TextShown)
            differ(QStringLiteral("the slide"), before.TextShown ? QStringLiteral("shown") : QStringLiteral("none"),
                   after.TextShown ? QStringLiteral("shown") : QStringLiteral("none"));
        if (before.TextShown && after.TextShown) {
            // The whole texts are compared but shortened ones are logged, so two long texts that
            // differ only near the end can look alike in the line.
            const auto text = [&](const char *what, const QString &was, const QString &is) {
                if (was != is)
                    differ(QString::fromLatin1(what), quoted(was), quoted(is));
            };
            text("the text", before.Quote, after.Quote);
            text("the second text", before.Quote2, after.Quote2);
            text("the common reference", before.ReferCommon, after.ReferCommon);
            text("the first reference", before.Refer1, after.Refer1);
            text("the second reference", before.Refer2, after.Refer2);
            if (before.Page != after.Page)
                differ(QStringLiteral("the page"), QString::number(before.Page + 1), QString::number(after.Page + 1));
            if (before.SlideBackground != after.SlideBackground)
                differ(QStringLiteral("the slide background"), QString::number(before.SlideBackground, 16),
                       QString::number(after.SlideBackground, 16));
        }
        // Only on or off matters: a change between two nonzero states is not reported.
        if (bool(before.Black) != bool(after.Black))
            differ(QStringLiteral("the black screen"), QString::number(before.Black), QString::number(after.Black));
        // The pictures are compared only when the common background is on in both views. If it was
        // switched on or off, that alone is reported.
        if (before.CommonShown != after.CommonShown)
            differ(QStringLiteral("the common background"),
                   before.CommonShown ? QStringLiteral("on") : QStringLiteral("off"),
                   after.CommonShown ? QStringLiteral("on") : QStringLiteral("off"));
        else if (after.CommonShown && before.CommonBackground != after.CommonBackground)
            differ(QStringLiteral("the common background's picture"), QString::number(before.CommonBackground, 16),
                   QString::number(after.CommonBackground, 16));
    }
    // Outside the block above, so arrows that went away together with the window are listed too.
    for (int i = 0; i < 2; ++i)
        if (before.ArrowsDrawn[i] != after.ArrowsDrawn[i])
            differ(QString::fromLatin1(ArrowNames[i]), before.ArrowsDrawn[i] ? QStringLiteral("drawn") : QStringLiteral("not drawn"),
                   after.ArrowsDrawn[i] ? QStringLiteral("drawn") : QStringLiteral("not drawn"));
    // The picture, whatever the window says of itself: the places of the
    // arrows and reference lines the window lays out before or after.
    QList<QRect> arrows, refers;
    // Both layouts are needed: an arrow that is gone may have its place only in the earlier one, a
    // new one only in the later. Equal places are taken once so that a change is not logged twice,
    // and empty ones are dropped because ScreenDifference takes a null rectangle for the whole
    // picture.
    for (const TSlideRegions *regions : {&before.Regions, &after.Regions}) {
        for (const QRect &rect : regions->Arrows)
            if (!rect.isEmpty() && !arrows.contains(rect))
                arrows.append(rect);
        for (const QRect &rect : regions->Refers)
            if (!rect.isEmpty() && !refers.contains(rect))
                refers.append(rect);
    }
    differences += PictureDifferences(before.Screen, after.Screen, arrows, refers);
    return differences;
}

