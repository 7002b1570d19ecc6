// Screenshots of the live window on a real display (run it under xvfb-run):
// a Text page slide whose reference is a book, a chapter and a verse is
// shown, two screenshots of it go into "ScreenShots" of the data folder
// under the reference's name, the second with "#1", each of the live
// window's size and picture; headers naming other folders stay inside it.
// The desktop with the live window goes into the folder given.
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" screenshot_harness <folder>
//
// Exit code 0 when every check holds, 1 when one fails, 2 when the scene
// could not be set up.
#include "core/JpegUnit.h"
#include "mainwindow/panels/PreviewAreaUnit.h"
#include "mainwindow/panels/TextPageUnit.h"
#include "platform/MessageBoxUnit.h"

#include "tests/mainwindow/WindowTestSupport.h"
#include "tests/mainwindow/harness/HarnessProgram.h"
#include "tests/mainwindow/PreviewAreaProbe.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

using BibleQtSamples::textBytes;
using BibleQtSamples::writeBytes;

const QRect LiveRect(1000, 600, 480, 270);

bool writeScene()
{
    const QStringList settings = {"[settings]", "left=0", "top=0", "width=940", "height=720",
                                  "ShowCommonBackGr=0", "[OutScreen]", "monitor=0",
                                  QStringLiteral("CustomLeft=%1").arg(LiveRect.left()),
                                  QStringLiteral("CustomTop=%1").arg(LiveRect.top()),
                                  QStringLiteral("CustomWidth=%1").arg(LiveRect.width()),
                                  QStringLiteral("CustomHeight=%1").arg(LiveRect.height()), "HideSlideTime=300",
                                  "[BiblePath]", "0=\"Modules/RST/\"|1"};
    return InstallSampleTemplate() && WriteJohnModule({"<p>1 В начале было Слово"}) &&
           writeBytes(DataFolder + QStringLiteral("Lumiscript.ini"), textBytes(settings));
}

// The mean difference per channel between the picture of a JPEG file and a frame.
int meanDifference(const QString &file, const QImage &frame)
{
    QFile jpeg(file);
    if (!jpeg.open(QIODevice::ReadOnly))
        return 255;
    const QImage shot = DecodeJpeg(jpeg.readAll()).ToQImage();
    if (shot.size() != frame.size())
        return 255;
    qint64 sum = 0, count = 0;
    for (int y = 0; y < frame.height(); y += 2)
        for (int x = 0; x < frame.width(); x += 2, ++count) {
            const QRgb a = shot.pixel(x, y), b = frame.pixel(x, y);
            sum += qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
        }
    return int(sum / (3 * qMax<qint64>(count, 1)));
}

int run(THarnessProgram &program, const QString &folder)
{
    TMainForm *form = program.form.get();
    TSlideForm *live = program.live.get();
    const QString shots = DataFolder + QStringLiteral("ScreenShots/");
    ScopedMessageBoxRecorder boxes(mrOK);

    form->ReactionOnF11Execute();
    check(boxes.shown.size() == 1 && boxes.shown[0].text == QStringLiteral("Сначала отобразите слайд"),
          "without a shown slide the operator is told to show one");
    check(!QFileInfo::exists(shots), "and nothing is written");

    form->ShowPage(1);
    Inside(form).TSText->ETextHeader->setText(QStringLiteral("От Иоанна 3:16"));
    Inside(form).TSText->MText->setPlainText(QStringLiteral("Ибо так возлюбил Бог мир"));
    press(PreviewAreaProbe(Inside(form).PreviewArea).SBShowOutScr());
    check(waitUntilIdle(*live), "the slide is shown");
    shootArea(folder, QStringLiteral("screenshot-live"), LiveRect);
    check(live->FReferCommon == QStringLiteral("От Иоанна 3:16 "), "the reference line ends with a blank");

    form->FindAction(QStringLiteral("ReactionOnF11"))->trigger();
    form->ReactionOnF11Execute();
    const QStringList files = QDir(shots).entryList(QDir::Files, QDir::Name);
    check(files == QStringList({QStringLiteral("От Иоанна 3_16#1.jpg"), QStringLiteral("От Иоанна 3_16.jpg")}),
          "two screenshots: the reference's name, then with #1");
    check(boxes.shown.size() == 3 && boxes.shown[2].text == QStringLiteral("Скриншот успешно сохранен"),
          "each is reported saved");
    const QImage frame = live->Frame().convertToFormat(QImage::Format_RGB32);
    check(frame.size() == LiveRect.size(), "the live window's frame has its size");
    check(meanDifference(shots + QStringLiteral("От Иоанна 3_16.jpg"), frame) < 8,
          "the file holds the live window's picture");

    for (const char *header : {"a/b", "../x"}) {
        Inside(form).TSText->ETextHeader->setText(QString::fromUtf8(header));
        press(PreviewAreaProbe(Inside(form).PreviewArea).SBShowOutScr());
        waitUntilIdle(*live);
        form->ReactionOnF11Execute();
    }
    check(QFileInfo::exists(shots + QStringLiteral("a_b.jpg")) && QFileInfo::exists(shots + QStringLiteral(".._x.jpg")),
          "headers naming other folders stay inside the folder");
    check(QDir(DataFolder).entryList({QStringLiteral("*.jpg")}, QDir::Files).isEmpty(), "nothing beside it");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return HarnessMain(argc, argv, writeScene, run);
}
