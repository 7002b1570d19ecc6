// The image browser's window on a real display (run it under xvfb-run): a grid
// of pictures painted by the repaint thread, the selected one marked and a
// missing one crossed out; a hovered picture enlarged over its neighbours;
// three wheel notches scrolling smoothly by half a row each; and the window
// hiding when another window takes the activation, as the main window will
// have it. Screenshots of the desktop after each step go into the folder given.
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" flow_images_harness <folder>
//
// Exit code 0 when every check holds, 1 when one fails, 2 when the scene
// could not be set up.
#include "core/RealTimerUnit.h"
#include "mainwindow/lists/DIBFlowImagesUnit.h"
#include "mainwindow/lists/cDIBSFlowImages.h"
#include "platform/ApplicationUnit.h"
#include "platform/ThreadUnit.h"

#include <QDir>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QScreen>
#include <QWheelEvent>

#include <atomic>
#include <cstdio>
#include <vector>

namespace {

const QPoint WindowAt(120, 100);
int failures = 0;

void check(bool ok, const char *what)
{
    std::printf("%s: %s\n", ok ? "ok  " : "FAIL", what);
    if (!ok)
        ++failures;
}

// A picture with a sky, a sun and its number, landscape or portrait.
TImage32 picture(int index, int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor sky = QColor::fromHsv(index * 37 % 360, 140, 230);
    QLinearGradient fill(0, 0, 0, height);
    fill.setColorAt(0, sky.lighter(130));
    fill.setColorAt(1, sky.darker(160));
    painter.fillRect(image.rect(), fill);
    QRadialGradient sun(width * 0.7, height * 0.35, height * 0.25);
    sun.setColorAt(0, QColor(255, 250, 210));
    sun.setColorAt(1, QColor(255, 200, 80, 0));
    painter.setBrush(sun);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(width * 0.7, height * 0.35), height * 0.25, height * 0.25);
    painter.setBrush(sky.darker(250));
    painter.drawRect(QRectF(0, height * 0.75, width, height * 0.25));
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(height / 4);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRectF(0, height * 0.7, width, height * 0.3), Qt::AlignCenter, QString::number(index));
    painter.end();
    return TImage32::FromQImage(image);
}

QImage shoot(const QString &folder, const QString &name)
{
    ProcessMessagesUntil([] { return false; }, 300);
    const QImage desktop = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
        QImage::Format_RGB32);
    desktop.save(folder + QStringLiteral("/browser-") + name + QStringLiteral(".png"));
    return desktop;
}

int countColour(const QImage &image, const QRect &area, QRgb colour)
{
    int n = 0;
    const QRect box = area & image.rect();
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

int run(const QString &folder)
{
    QDir().mkpath(folder);
    constexpr int Count = 40;
    std::vector<TImage32> thumbs, bigs;
    for (int i = 0; i < Count; ++i) {
        const bool portrait = i % 4 == 3;
        thumbs.push_back(picture(i, portrait ? 72 : 128, 96));
        bigs.push_back(picture(i, portrait ? 144 : 256, 192));
    }
    std::atomic<int> workerRequests{0};

    TDIBFlowImages browser;
    browser.setObjectName(QStringLiteral("DIBFISlideBG"));
    browser.SetTitle(QStringLiteral("Фон слайда:"));
    browser.SetOnGetImage([&](TDIBFlowImages *, const QString &, int index, bool big,
                              std::shared_ptr<const TImage32> &dib) {
        if (!IsGuiThread())
            ++workerRequests;
        // Pictures 5 and 13 are not ready yet. The others stay the harness's.
        if (index != 5 && index != 13)
            dib = std::shared_ptr<const TImage32>(std::shared_ptr<const TImage32>(),
                                                  big ? &bigs[size_t(index)] : &thumbs[size_t(index)]);
    });
    {
        std::lock_guard lock(browser.Lock());
        for (int i = 0; i < Count; ++i)
            browser.Items().AddNew(QStringLiteral("Picture%1").arg(i))->FileName =
                QStringLiteral("/pictures/Picture%1.jpg").arg(i);
    }
    browser.SetItemIndex(8);
    int deactivations = 0;
    browser.OnDeactivate = [&](TDIBFlowImages *sender) {
        ++deactivations;
        sender->HideDialog();
    };

    QWidget other;
    other.setWindowTitle(QStringLiteral("Другое окно"));
    other.setGeometry(900, 500, 300, 200);
    other.show();

    browser.ShowDialog(WindowAt.x(), WindowAt.y());
    TDIBFlowImagesForm &form = *browser.Form();
    if (!ProcessMessagesUntil([&] { return form.isVisible() && form.isActiveWindow(); }, 5000)) {
        std::printf("FAIL: the window did not come up active\n");
        return 2;
    }
    browser.Refresh();
    check(ProcessMessagesUntil([&] { return workerRequests > 0; }, 3000), "the repaint thread paints the grid");

    // The grid: 6 columns, the selected picture's row centred.
    const QRect area(form.DIBIC->mapToGlobal(QPoint(0, 0)), form.DIBIC->size());
    QImage shot = shoot(folder, QStringLiteral("grid"));
    check(form.Columns() == 6 && form.SelectedIndex() == 8, "six columns, picture 8 selected");
    check(countColour(shot, area, TDIBFlowImagesForm::SelectionFill) > 200, "the selection fill shows");
    check(countColour(shot, area, 0xFFFFFF) > 300, "a missing picture shows as a white box");

    // Hover: the centre of picture 14 (row 2, column 2), fully enlarged.
    const int row = 14 / 6, column = 14 % 6;
    const QPoint centre(column * 96 + 48, row * 96 + 48 - form.SBRight->value());
    const QPoint outside = centre + QPoint(-70, 0); // beside its cell, inside the enlargement
    const QRgb before = shot.pixel(area.topLeft() + outside);
    QMouseEvent move(QEvent::MouseMove, centre, form.DIBIC->mapToGlobal(centre), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(form.DIBIC, &move);
    check(form.HoverIndex() == 14 && form.ZoomProgress() > 0.99f, "the mouse over picture 14");
    shot = shoot(folder, QStringLiteral("hover"));
    check(shot.pixel(area.topLeft() + outside) != before, "the enlarged picture covers its neighbour");

    // Three notches down: half a row each, smoothly.
    const int start = form.SBRight->value();
    for (int i = 0; i < 3; ++i) {
        QWheelEvent wheel(centre, form.DIBIC->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(form.DIBIC, &wheel);
    }
    check(form.RTSlide->Enabled(), "the slide timer runs");
    check(ProcessMessagesUntil([&] { return !form.RTSlide->Enabled(); }, 5000), "the slide ends");
    check(form.SBRight->value() == start + 3 * 48, "scrolled by three half rows");
    shoot(folder, QStringLiteral("scrolled"));

    // Another window takes the activation: the picker goes.
    other.activateWindow();
    check(ProcessMessagesUntil([&] { return !form.isVisible(); }, 5000) && deactivations == 1,
          "losing the activation hides the window");
    shoot(folder, QStringLiteral("hidden"));

    browser.CloseDialog();
    check(browser.ExistingForm() == nullptr, "closed");
    std::printf("%s\n", failures ? "FAILED" : "PASSED");
    return failures ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    return run(folder);
}
