#include "tests/mainwindow/harness/operator/LiveWindowView.h"

#include "mainwindow/Main.h"
#include "output/OutScreenUnit.h"
#include "output/SlideFormUnit.h"
#include "output/SlideObjectsUnit.h"
#include "platform/Image32.h"

#include <QCryptographicHash>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace {

QString quoted(const QString &text)
{
    QString shown = text;
    shown.replace(QLatin1Char('\n'), QLatin1Char('/'));
    if (shown.size() > 70)
        shown = shown.left(67) + QStringLiteral("...");
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

bool arrowShown(const TOutScreenSurface &surface, int type)
{
    int pos = -1;
    const TSlideControl *arrow = surface.FindObject(type, pos, false);
    return arrow && arrow->Visible() && arrow->Opacity() > 0;
}

} // namespace

quint64 PictureFingerprint(const TImage32 *picture)
{
    if (!picture || picture->Width() <= 0 || picture->Height() <= 0)
        return 0;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const int size[2] = {picture->Width(), picture->Height()};
    hash.addData(QByteArrayView(reinterpret_cast<const char *>(size), sizeof size));
    hash.addData(QByteArrayView(reinterpret_cast<const char *>(picture->Bits()),
                                qsizetype(picture->Width()) * picture->Height() * 4));
    quint64 value = 0;
    const QByteArray digest = hash.result();
    std::copy_n(digest.constData(), sizeof value, reinterpret_cast<char *>(&value));
    return value;
}

TSlideTexts TSlideTexts::Of(const TOutScreenForm &surface)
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

QString TSlideTexts::Describe() const
{
    return QStringLiteral("page %1, %2 / %3, reference %4 %5 %6")
        .arg(Page + 1)
        .arg(quoted(Quote), quoted(Quote2), quoted(ReferCommon), quoted(Refer1), quoted(Refer2));
}

QString TLiveView::Describe() const
{
    if (!Shown)
        return QStringLiteral("nothing (the live window is not on the screen)");
    QString text = TextShown ? QStringLiteral("page %1 of %2 of %3 / %4, reference %5 %6 %7")
                                   .arg(Page + 1)
                                   .arg(Pages)
                                   .arg(quoted(Quote), quoted(Quote2), quoted(ReferCommon), quoted(Refer1),
                                        quoted(Refer2))
                             : QStringLiteral("no slide");
    if (Black)
        text += QStringLiteral(", black screen %1").arg(Black);
    if (CommonShown)
        text += QStringLiteral(", the common background %1").arg(CommonBackground, 16, 16, QLatin1Char('0'));
    if (TextShown)
        text += QStringLiteral(", slide background %1").arg(SlideBackground, 16, 16, QLatin1Char('0'));
    if (PrevArrow || NextArrow)
        text += QStringLiteral(", arrows%1%2").arg(PrevArrow ? QStringLiteral(" up") : QString(),
                                                     NextArrow ? QStringLiteral(" down") : QString());
    return text;
}

TLiveView CaptureLiveView(TMainForm &form, TSlideForm &live, const QRect &screenRect)
{
    TLiveView view;
    view.Shown = live.isVisible() && live.WindowVisible() && (!live.AlphaBlend() || live.AlphaBlendValue() > 0);
    view.TextShown = view.Shown && live.TextLevel > 0 && (live.SlideAlpha() > 0 || live.CommonBackGrVisible());
    view.Quote = live.FQuote;
    view.Quote2 = live.FQuote2;
    view.ReferCommon = live.FReferCommon;
    view.Refer1 = live.FRefer1;
    view.Refer2 = live.FRefer2;
    view.Page = live.CurrentPage();
    view.Pages = std::max(live.QuotePages().Count, live.ParamsVariant() == 2 ? live.SecondPages().Count : 0);
    view.PrevArrow = view.Shown && arrowShown(live, sotPrevPage);
    view.NextArrow = view.Shown && arrowShown(live, sotNextPage);
    view.Black = live.BlackState;
    view.CommonShown = view.Shown && live.CommonBackGrVisible() && live.CommonBackGrAlpha() > 0;
    view.SlideBackground = PictureFingerprint(form.DIBImageListMain.Item(TMainForm::miLiveBackground).get());
    view.CommonBackground = PictureFingerprint(form.DIBImageListMain.Item(TMainForm::miCommonBackground).get());
    view.Screen = QGuiApplication::primaryScreen()
                      ->grabWindow(0, screenRect.x(), screenRect.y(), screenRect.width(), screenRect.height())
                      .toImage()
                      .convertToFormat(QImage::Format_RGB32);
    return view;
}

double ScreenDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.isNull())
        return 1;
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb *p = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const QRgb *q = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            differing += qAbs(qRed(p[x]) - qRed(q[x])) > 40 || qAbs(qGreen(p[x]) - qGreen(q[x])) > 40 ||
                         qAbs(qBlue(p[x]) - qBlue(q[x])) > 40;
    }
    return double(differing) / (double(a.width()) * a.height());
}

QStringList LiveViewDifferences(const TLiveView &before, const TLiveView &after, bool restyled)
{
    QStringList differences;
    const auto differ = [&](const QString &what, const QString &was, const QString &is) {
        differences.append(QStringLiteral("%1: was %2, is %3").arg(what, was, is));
    };
    if (before.Shown != after.Shown) {
        differ(QStringLiteral("the live window"), before.Describe(), after.Describe());
        return differences;
    }
    if (!after.Shown)
        return differences;
    if (before.TextShown != after.TextShown)
        differ(QStringLiteral("the slide"), before.TextShown ? QStringLiteral("shown") : QStringLiteral("none"),
               after.TextShown ? QStringLiteral("shown") : QStringLiteral("none"));
    if (before.TextShown && after.TextShown) {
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
    if (bool(before.Black) != bool(after.Black))
        differ(QStringLiteral("the black screen"), QString::number(before.Black), QString::number(after.Black));
    if (before.CommonShown != after.CommonShown)
        differ(QStringLiteral("the common background"), before.CommonShown ? QStringLiteral("on") : QStringLiteral("off"),
               after.CommonShown ? QStringLiteral("on") : QStringLiteral("off"));
    else if (after.CommonShown && before.CommonBackground != after.CommonBackground)
        differ(QStringLiteral("the common background's picture"), QString::number(before.CommonBackground, 16),
               QString::number(after.CommonBackground, 16));
    if (before.PrevArrow != after.PrevArrow || before.NextArrow != after.NextArrow)
        differ(QStringLiteral("the page arrows"),
               QStringLiteral("%1%2").arg(before.PrevArrow ? "up " : "", before.NextArrow ? "down" : ""),
               QStringLiteral("%1%2").arg(after.PrevArrow ? "up " : "", after.NextArrow ? "down" : ""));
    if (!restyled && differences.isEmpty()) {
        const double share = ScreenDifference(before.Screen, after.Screen);
        if (share > 0.002)
            differences.append(
                QStringLiteral("the picture on the screen: %1% of its pixels changed").arg(100 * share, 0, 'f', 2));
    }
    return differences;
}
