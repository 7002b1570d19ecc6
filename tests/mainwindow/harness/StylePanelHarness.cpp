// The style panel and the extended font settings popup on a real display
// (run it under xvfb-run): the colour swatches, a colour changed in the
// preview, the popup opened above the colour buttons, a slider dragged with
// its value hint, the outline switched off greying its slider, and the popup
// closed when the main window takes the activation back. Screenshots of the
// desktop go into the folder given.
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" style_panel_harness <folder>
//
// Exit code 0 when every check holds, 1 when one fails, 2 when the scene
// could not be set up.
#include "mainwindow/panels/FontExtSettUnit.h"
#include "mainwindow/panels/StylePanelUnit.h"
#include "tests/mainwindow/StylePanelProbe.h"
#include "platform/ColorDialogUnit.h"
#include "tests/mainwindow/WindowTestSupport.h"
#include "tests/mainwindow/harness/HarnessProgram.h"

#include <QCheckBox>
#include <QLabel>

namespace {

using BibleQtSamples::bookLines;
using BibleQtSamples::textBytes;
using BibleQtSamples::writeBytes;

const QRect LiveRect(1000, 740, 480, 270);

const QStringList Settings =
    QStringList{"[settings]", "left=0", "top=0", "width=1500", "height=720", "ShowCommonBackGr=0"} +
    LiveWindowSettings(LiveRect) + QStringList{"[BiblePath]", "0=\"Modules/RST/\"|1"};

bool writeScene()
{
    const QString path = DataFolder + QStringLiteral("Modules/RST/");
    QStringList ini = {"BibleName = Синодальный", "BibleShortName = RST", "ChapterSign = <h4>", "VerseSign = <p>",
                       "Bible = Y", "NewTestament = Y", "BookQty = 1"};
    ini += bookLines("jn.htm", QStringLiteral("От Иоанна"), "Ин", 1);
    const QStringList book = {"<h4>1", "<p>1 В начале было Слово, и Слово было у Бога, и Слово было Бог.",
                              "<p>2 Оно было в начале у Бога."};
    return InstallSampleTemplate() && writeBytes(path + QStringLiteral("bibleqt.ini"), textBytes(ini)) &&
           writeBytes(path + QStringLiteral("jn.htm"), textBytes(book)) &&
           writeBytes(DataFolder + QStringLiteral("Lumiscript.ini"), textBytes(Settings));
}

QRect onScreen(const QWidget *widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// The share of an area of the desktop close to a colour.
double share(const QRect &area, const QColor &color)
{
    const QImage part =
        QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(area).convertToFormat(QImage::Format_RGB32);
    qint64 hits = 0;
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x) {
            const QColor p(part.pixel(x, y));
            hits += qAbs(p.red() - color.red()) < 40 && qAbs(p.green() - color.green()) < 40 &&
                    qAbs(p.blue() - color.blue()) < 40;
        }
    return double(hits) / qMax(1.0, double(part.width()) * part.height());
}

// The area alone, three times enlarged, beside the desktop's screenshot.
void zoom(const QString &folder, const QString &name, const QRect &area)
{
    const QImage part = QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(area);
    part.scaled(part.size() * 3).save(folder + QLatin1Char('/') + name + QStringLiteral("-zoom.png"));
}

void settle()
{
    ProcessMessagesUntil([] { return false; }, 400);
}

int run(const QString &folder)
{
    // As the start-up makes it: before the live window and the main window.
    TFontExtSettForm popup;
    THarnessProgram program;
    if (const int failed = program.Start(folder, writeScene))
        return failed;
    TMainForm *form = program.form.get();
    const QRect panel = onScreen(Inside(form).StylePanel);

    shootArea(folder, QStringLiteral("style-panel"), panel);
    zoom(folder, QStringLiteral("style-panel"), panel);
    check(share(onScreen(StylePanelProbe(Inside(form).StylePanel).SBTextColor()), QColor(255, 255, 255)) > 0.4 &&
              share(onScreen(StylePanelProbe(Inside(form).StylePanel).SBOutLineColor()), QColor(0, 0, 255)) > 0.3,
          "the swatches show the text (white) and outline (blue) colours");

    {
        const ScopedColorDialogAnswer red(QColor(255, 0, 0));
        press(StylePanelProbe(Inside(form).StylePanel).SBTextColor());
    }
    settle();
    shootArea(folder, QStringLiteral("style-red-text"), onScreen(Inside(form).PreviewForm));
    check(share(onScreen(Inside(form).PreviewForm), QColor(255, 0, 0)) > 0.003, "the preview shows the red text at once");
    check(share(onScreen(StylePanelProbe(Inside(form).StylePanel).SBTextColor()), QColor(255, 0, 0)) > 0.3, "the text swatch is red");

    press(StylePanelProbe(Inside(form).StylePanel).PngSBOpenFontExtSett());
    ProcessMessagesUntil([&] { return popup.isActiveWindow(); }, 3000);
    settle();
    const QRect shown = onScreen(&popup);
    shootArea(folder, QStringLiteral("popup-open"), shown.united(panel));
    check(popup.isVisible() && popup.isActiveWindow(), "the popup is open and active");
    check(shown.bottom() + 1 == onScreen(StylePanelProbe(Inside(form).StylePanel).PColors()).top() && shown.left() == onScreen(StylePanelProbe(Inside(form).StylePanel).PColors()).left(),
          "it stands on the colour buttons");
    check(share(QRect(shown.left(), shown.top(), shown.width(), 1), QColor(0, 128, 0)) > 0.9,
          "a green frame around it");
    check(share(QRect(shown.left() + 10, shown.top() + 60, 60, 4), QColor(0xDE, 0xEE, 0xCE)) > 0.3,
          "the container in its light colour");

    // A slider dragged: its value beside the thumb.
    TDIBSlider *opacity = popup.DIBSliderShadowOpacity;
    const QPointF grip(2, opacity->height() / 2.0);
    QMouseEvent down(QEvent::MouseButtonPress, grip, opacity->mapToGlobal(grip), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(opacity, &down);
    opacity->setValue(128);
    settle();
    shootArea(folder, QStringLiteral("popup-dragging"), shown);
    zoom(folder, QStringLiteral("popup-dragging"), shown);
    check(!popup.DIBFLSliderHint->isHidden() && popup.DIBFLSliderHint->text() == QStringLiteral("128"),
          "the opacity slider shows 128 while dragged");

    // The outline switched off: its slider greys at once.
    StylePanelProbe(Inside(form).StylePanel).CBOutLineActive()->click();
    settle();
    shootArea(folder, QStringLiteral("popup-outline-off"), shown);
    zoom(folder, QStringLiteral("popup-outline-off"), shown);
    check(!popup.DIBSliderOutlineWidth->isEnabled() && popup.DIBSliderOutlineWidth->Opacity() == 120,
          "the outline slider is grey and disabled");

    // The main window takes the activation back: the popup closes, the button comes up.
    form->activateWindow();
    ProcessMessagesUntil([&] { return !popup.isVisible(); }, 3000);
    settle();
    shootArea(folder, QStringLiteral("popup-closed"), shown.united(panel));
    check(!popup.isVisible() && !StylePanelProbe(Inside(form).StylePanel).PngSBOpenFontExtSett()->isChecked(), "losing the activation closes it");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return HarnessMain(argc, argv, run);
}
