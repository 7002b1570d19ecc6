// Shows a two-page quotation with outline and shadow on a 1280 x 720 live
// output window and on a mirror window of half its size, on a real display
// (run it under xvfb-run), takes a screenshot of the desktop for each page,
// cuts out both windows, saves them and checks that the mirror shows the
// live window's picture: the live window scaled to the mirror's size and the
// mirror differ only where scaling blends edges differently.
//
//     xvfb-run -a -s "-screen 0 1920x1200x24" live_output_harness <folder>
//
// Exit code 0 when both pages match, 1 when not, 2 when the scene could not
// be set up.
#include "output/DoubleSlideFormUnit.h"
#include "output/MirrorFormsUnit.h"
#include "output/OutScrControlUnit.h"
#include "output/SlideFormUnit.h"
#include "platform/ApplicationUnit.h"
#include "platform/ThreadUnit.h"
#include "tests/output/LiveTestSupport.h"

#include <QDir>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

#include <cstdio>
#include <memory>

namespace {

constexpr int LiveWidth = 1280, LiveHeight = 720;
const QRect MirrorRect(0, LiveHeight + 40, LiveWidth / 2, LiveHeight / 2);

struct Comparison
{
    double meanDifference = 0; // per channel, 0..255
    double differingShare = 0; // pixels with a channel off by more than 48
    int inkPixels = 0;         // bright text pixels of the live window
};

Comparison compare(const QImage &live, const QImage &mirror)
{
    const QImage scaled = live.scaled(mirror.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_RGB32);
    const QImage shown = mirror.convertToFormat(QImage::Format_RGB32);
    Comparison c;
    qint64 sum = 0, differing = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb a = scaled.pixel(x, y), b = shown.pixel(x, y);
            const int dr = std::abs(qRed(a) - qRed(b)), dg = std::abs(qGreen(a) - qGreen(b)),
                      db = std::abs(qBlue(a) - qBlue(b));
            sum += dr + dg + db;
            if (std::max({dr, dg, db}) > 48)
                ++differing;
        }
    const qint64 pixels = qint64(shown.width()) * shown.height();
    c.meanDifference = double(sum) / (3.0 * double(pixels));
    c.differingShare = double(differing) / double(pixels);
    const QImage l = live.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < l.height(); ++y)
        for (int x = 0; x < l.width(); ++x)
            if (qGray(l.pixel(x, y)) > 220)
                ++c.inkPixels;
    return c;
}

// A dark blue to violet background of the live window's size.
std::shared_ptr<TImage32> backgroundPicture()
{
    QImage image(LiveWidth, LiveHeight, QImage::Format_ARGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, LiveWidth, LiveHeight);
    gradient.setColorAt(0, QColor(10, 20, 90));
    gradient.setColorAt(1, QColor(80, 20, 100));
    painter.fillRect(image.rect(), gradient);
    painter.end();
    return std::make_shared<TImage32>(TImage32::FromQImage(image));
}

void applyShadowStyle(TOutScreenSurface &surface)
{
    surface.Style.outlineenable = true;
    surface.Style.shadowenable = true;
    surface.Style.outlinecolor = 0x000000;
    surface.Style.FontParam.QuoteOutLineWidth = 3;
    surface.Style.FontParam.ShadowOffset = 6;
    surface.Style.FontParam.ShadowBlur = 6;
    surface.Style.FontParam.ShadowOpacity = 200;
}

bool waitUntilIdle(TSlideForm &live)
{
    const bool idle = ProcessMessagesUntil([&] { return !live.FadesRunning() && !live.AnimationRunning(); }, 20000);
    // Let the last frames reach the screen.
    ProcessMessagesUntil([] { return false; }, 500);
    return idle;
}

bool shootPage(const QString &folder, int page, TSlideForm &live, QWidget &mirror)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    const QImage desktop = screen->grabWindow(0).toImage();
    const QImage liveShot = desktop.copy(live.geometry());
    const QImage mirrorShot = desktop.copy(mirror.geometry());
    const QString stem = QStringLiteral("%1/quotation-page%2-").arg(folder).arg(page);
    liveShot.save(stem + QStringLiteral("live.png"));
    mirrorShot.save(stem + QStringLiteral("mirror.png"));
    const Comparison c = compare(liveShot, mirrorShot);
    const bool ok = c.inkPixels > 2000 && c.meanDifference < 4.0 && c.differingShare < 0.01;
    std::printf("page %d: live %dx%d at %d,%d, mirror %dx%d at %d,%d; text pixels %d; mean difference %.2f; "
                "differing pixels %.3f%% -> %s\n",
                page, liveShot.width(), liveShot.height(), live.x(), live.y(), mirrorShot.width(),
                mirrorShot.height(), mirror.x(), mirror.y(), c.inkPixels, c.meanDifference,
                100.0 * c.differingShare, ok ? "same picture" : "DIFFERENT");
    return ok;
}

int run(const QString &folder)
{
    if (!loadTestFonts()) {
        std::printf("the Liberation fonts are missing\n");
        return 2;
    }
    QDir().mkpath(folder);
    ScopedParams params;
    ScopedHost scoped;
    params->ShowCommonBackGr = false;
    params->HideSlideTime = 400;
    params->CrossfadeTime = 200;
    params->SetMainformForeground = false;
    params->CustomLeft = 0;
    params->CustomTop = 0;
    params->CustomWidth = LiveWidth;
    params->CustomHeight = LiveHeight;
    // Preview background, live background, common background.
    scoped.host.images.Add(backgroundPicture());
    scoped.host.images.Add(solid(4, 4, 0xFF000000));
    scoped.host.images.Add(solid(4, 4, 0xFF000000));

    auto live = std::make_unique<TSlideForm>();
    SlideForm = live.get();
    TOutScrControl control(live.get());
    control.LinkBackGrImages();
    control.SetAnimTimerFreq(30);
    control.SetOutputGeometry(800, 600, 0);

    InstallMirrorFormFactory();
    TDoubleMonitor *target = params->DoubleMonitors.AddNew();
    target->Monitor = TDoubleMonitor::CustomRect;
    target->Enabled = true;
    target->Left = MirrorRect.left();
    target->Top = MirrorRect.top();
    target->Width = MirrorRect.width();
    target->Height = MirrorRect.height();
    CreateMirrorForms(params->DoubleMonitors);
    if (MirrorForms.size() != 1) {
        std::printf("the mirror window did not open\n");
        return 2;
    }
    QWidget &mirror = *MirrorForms[0];

    TOutScreenSurface preview;
    prepareLiveScene(preview, *live, LiveWidth, LiveHeight);
    applyShadowStyle(preview);
    applyShadowStyle(*live);
    if (showTwoPageQuotation(preview).isEmpty()) {
        std::printf("no quotation of two pages\n");
        return 2;
    }

    control.ShowSlide(&preview);
    bool ok = waitUntilIdle(*live) && shootPage(folder, 1, *live, mirror);
    control.ShowPage(1);
    ok = waitUntilIdle(*live) && shootPage(folder, 2, *live, mirror) && ok;

    control.HideSlideAndWait();
    FreeMirrorForms();
    SlideForm = nullptr;
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    return run(folder);
}
