// The background pickers of the main window on a real display (run it under
// xvfb-run): the slide picker opened from its button with room for 2 x 3
// pictures at Panel2's bottom-right corner, its thumbnails, F5 typed in it
// showing the slide, a picture picked into the preview and onto the button,
// every pick (picker, copy arrow, aspect button) in the preview at once,
// the common picker, and a picker's size kept for the next start. Screenshots
// of the desktop go into the folder given.
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" backgrounds_harness <folder>
//
// Exit code 0 when every check holds, 1 when one fails, 2 when the scene
// could not be set up.
#include "mainwindow/panels/BackgroundChoicesUnit.h"
#include "mainwindow/lists/DIBFlowImagesUnit.h"
#include "mainwindow/panels/PreviewAreaUnit.h"
#include "mainwindow/panels/StylePanelUnit.h"
#include "mainwindow/lists/cDIBSFlowImages.h"
#include "tests/mainwindow/BackgroundPictures.h"
#include "tests/mainwindow/WindowTestSupport.h"
#include "tests/mainwindow/harness/HarnessProgram.h"
#include "tests/mainwindow/PreviewAreaProbe.h"
#include "tests/mainwindow/StylePanelProbe.h"

#include <QKeyEvent>
#include <QListWidget>

namespace {

using BibleQtSamples::bookLines;
using BibleQtSamples::textBytes;
using BibleQtSamples::writeBytes;

const QRect LiveRect(1000, 740, 480, 270);

const QStringList Settings =
    QStringList{"[settings]", "left=0", "top=0", "width=1500", "height=700", "ShowCommonBackGr=0"} +
    LiveWindowSettings(LiveRect) +
    QStringList{"HideSlideTime=300", "[BiblePath]", "0=\"Modules/RST/\"|1", "[PicturePath]", "0=\"Pictures\"|1"};

bool writeScene()
{
    const QStringList ini = QStringList{"BibleName = Синодальный", "BibleShortName = RST", "ChapterSign = <h4>",
                                        "VerseSign = <p>", "Bible = Y", "NewTestament = Y", "BookQty = 1"} +
                            bookLines("jn.htm", QStringLiteral("От Иоанна"), "Ин", 1);
    const QStringList book = {"<h4>1", "<p>1 В начале было Слово, и Слово было у Бога, и Слово было Бог.",
                              "<p>2 Оно было в начале у Бога."};
    const QString modules = DataFolder + QStringLiteral("Modules/RST/");
    const QString pictures = DataFolder + QStringLiteral("Pictures/");
    const struct
    {
        const char *name;
        QColor colour;
        int width, height;
    } files[] = {{"Dawn.jpg", QColor(230, 120, 40), 160, 120}, {"Sea.jpg", QColor(30, 90, 200), 160, 90},
                 {"Field.JPG", QColor(40, 160, 60), 90, 160},  {"Night/Stars.jpg", QColor(20, 20, 70), 160, 120},
                 {"Night/Moon.jpg", QColor(200, 200, 210), 120, 120}};
    for (const auto &f : files)
        if (!writeJpeg(pictures + QString::fromLatin1(f.name), f.colour, f.width, f.height))
            return false;
    return InstallSampleTemplate() && writeBytes(modules + QStringLiteral("bibleqt.ini"), textBytes(ini)) &&
           writeBytes(modules + QStringLiteral("jn.htm"), textBytes(book)) &&
           writeBytes(DataFolder + QStringLiteral("Lumiscript.ini"), textBytes(Settings));
}

// The picker's pictures are all drawn (their thumbnails made), or 10 s passed.
bool waitForThumbnails(TDIBFlowImages *picker)
{
    return ProcessMessagesUntil(
        [picker] {
            const std::lock_guard lock(picker->Lock());
            for (qsizetype i = 0; i < picker->Items().Count(); ++i) {
                const QString file = picker->Items().GetObject(i)->FileName;
                TThumbnail *cache = FindFolderThumbnail(file);
                if (!file.isEmpty() && (!cache || !cache->GetDIBImg(file.mid(file.lastIndexOf('/') + 1))))
                    return false;
            }
            return true;
        },
        10000);
}

// The colours the scene's pictures are written in, by file name.
QColor pictureColour(const QString &file)
{
    const QString name = file.mid(file.lastIndexOf('/') + 1);
    if (name == QStringLiteral("Dawn.jpg"))
        return QColor(230, 120, 40);
    if (name == QStringLiteral("Sea.jpg"))
        return QColor(30, 90, 200);
    if (name == QStringLiteral("Field.JPG"))
        return QColor(40, 160, 60);
    if (name == QStringLiteral("Stars.jpg"))
        return QColor(20, 20, 70);
    if (name == QStringLiteral("Moon.jpg"))
        return QColor(200, 200, 210);
    return QColor(0, 0, 0);
}

QString itemFile(TDIBFlowImages *picker, int index)
{
    const std::lock_guard lock(picker->Lock());
    return index >= 0 && index < picker->Items().Count() ? picker->Items().GetObject(index)->FileName : QString();
}

// The mean colour of a patch of the preview on the screen, near its top-left
// corner (where the sample template puts no text), as the operator sees it.
QColor previewPatch(const TMainForm *form, const QPoint &at = QPoint(8, 8))
{
    const QWidget *preview = Inside(form).PreviewForm;
    const QImage desktop = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const QImage patch =
        desktop.copy(QRect(preview->mapToGlobal(at), QSize(12, 12))).convertToFormat(QImage::Format_RGB32);
    qint64 r = 0, g = 0, b = 0;
    for (int y = 0; y < patch.height(); ++y)
        for (int x = 0; x < patch.width(); ++x) {
            const QRgb pixel = patch.pixel(x, y);
            r += qRed(pixel), g += qGreen(pixel), b += qBlue(pixel);
        }
    const qint64 n = qMax<qint64>(1, qint64(patch.width()) * patch.height());
    return QColor(int(r / n), int(g / n), int(b / n));
}

bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) < 30 && qAbs(a.green() - b.green()) < 30 && qAbs(a.blue() - b.blue()) < 30;
}

void printColour(const char *what, const QColor &colour)
{
    std::printf("      %s: %d, %d, %d\n", what, colour.red(), colour.green(), colour.blue());
}

// A left click on a picker's cell, as the operator picks a picture.
void pickCell(TDIBFlowImagesForm *picker, int index)
{
    picker->LayoutGrid();
    const int columns = qMax(1, picker->Columns());
    const QPoint cell(picker->ItemWidth() * (index % columns) + picker->ItemWidth() / 2,
                      picker->ItemHeight() * (index / columns) + picker->ItemHeight() / 2);
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(cell), picker->DIBIC->mapToGlobal(QPointF(cell)),
                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    picker->PEMouseMove(cell.x(), cell.y());
    QCoreApplication::sendEvent(picker->DIBIC, &down);
}

// The preview's patch after a short wait with no other input: a pick must
// reach the preview by itself.
QColor previewAfterPick(const TMainForm *form)
{
    ProcessMessagesUntil([] { return false; }, 400);
    return previewPatch(form);
}

QPoint panelCorner(const TMainForm *form)
{
    return PreviewAreaProbe(Inside(form).PreviewArea).Panel2()->mapToGlobal(QPoint(PreviewAreaProbe(Inside(form).PreviewArea).Panel2()->width(), PreviewAreaProbe(Inside(form).PreviewArea).Panel2()->height()));
}

void shoot(const QString &folder, const QString &name)
{
    QGuiApplication::primaryScreen()->grabWindow(0).toImage().save(folder + QStringLiteral("/backgrounds-") + name +
                                                                   QStringLiteral(".png"));
}

int FindBackgroundIndexOf(TMainForm *form, const QString &name)
{
    for (int i = 0; i < 6; ++i)
        if (itemFile(Inside(form).BackgroundChoices->SlidePicker(), i).endsWith(QLatin1Char('/') + name))
            return i;
    return -1;
}

int run(THarnessProgram &program, const QString &folder)
{
    TMainForm *form = program.form.get();
    TSlideForm *live = program.live.get();
    TDIBFlowImages *slides = Inside(form).BackgroundChoices->SlidePicker();
    TDIBFlowImages *commons = Inside(form).BackgroundChoices->CommonPicker();
    // The slide picker with its size settings 0.
    press(StylePanelProbe(Inside(form).StylePanel).PngSBSelSlideBg());
    TDIBFlowImagesForm *picker = slides->Form();
    ProcessMessagesUntil([picker] { return picker->isActiveWindow(); }, 3000);
    check(picker->isVisible(), "the slide picker opens from its button");
    check(picker->ClientWidth() == 209 && picker->ClientHeight() == 327, "with room for 2 x 3 pictures");
    const QRect placed = picker->frameGeometry();
    check(placed.topLeft() + QPoint(placed.width(), placed.height()) == panelCorner(form),
          "its bottom-right corner at Panel2's");
    check(slides->Items().Count() == 6, "the template head and five pictures, subfolder included");
    check(waitForThumbnails(slides), "every thumbnail arrives");
    ProcessMessagesUntil([] { return false; }, 500);
    shoot(folder, QStringLiteral("slide-picker"));

    // F5 typed in the picker shows the slide.
    QWidget *focus = QApplication::focusWidget();
    check(focus && focus->window() == picker, "the picker has the keyboard");
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QCoreApplication::sendEvent(focus ? focus : picker->DIBIC, &f5);
    check(waitUntilIdle(*live) && live->isVisible() && live->TextLevel > 0, "F5 in the picker shows the slide");

    // A picture picked: the picker hides, preview and button take it.
    StylePanelProbe(Inside(form).StylePanel).PngSBSelSlideBg()->click();
    ProcessMessagesUntil([picker] { return picker->isVisible(); }, 3000);
    picker->LayoutGrid();
    const QPoint cell(picker->ItemWidth() * 1 + picker->ItemWidth() / 2, picker->ItemHeight() / 2);
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(cell), picker->DIBIC->mapToGlobal(QPointF(cell)),
                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    picker->PEMouseMove(cell.x(), cell.y());
    QCoreApplication::sendEvent(picker->DIBIC, &down);
    ProcessMessagesUntil([] { return false; }, 500);
    const int picked = slides->ItemIndex();
    check(!picker->isVisible() && picked >= 1, "a pick hides the picker");
    check(StylePanelProbe(Inside(form).StylePanel).LBBackGrFiles()->currentRow() == picked, "the background list follows the pick");
    shoot(folder, QStringLiteral("picked"));
    QColor seen = previewAfterPick(form);
    printColour("preview after the pick", seen);
    check(near(seen, pictureColour(itemFile(slides, picked))), "the preview shows the picked picture");

    // A second pick, of another colour: in the preview at once, not with the
    // next verse.
    StylePanelProbe(Inside(form).StylePanel).PngSBSelSlideBg()->click();
    ProcessMessagesUntil([picker] { return picker->isVisible(); }, 3000);
    int second = -1;
    for (int i = 1; i < 6 && second < 0; ++i)
        if (!near(pictureColour(itemFile(slides, i)), pictureColour(itemFile(slides, picked))))
            second = i;
    pickCell(picker, second);
    seen = previewAfterPick(form);
    printColour("preview after a second pick", seen);
    shoot(folder, QStringLiteral("picked-again"));
    check(slides->ItemIndex() == second &&
              near(seen, pictureColour(itemFile(slides, second))),
          "a second pick repaints the preview at once");

    // The aspect button: the portrait picture letterboxed on black at once.
    const int portrait = FindBackgroundIndexOf(form, QStringLiteral("Field.JPG"));
    StylePanelProbe(Inside(form).StylePanel).PngSBSelSlideBg()->click();
    ProcessMessagesUntil([picker] { return picker->isVisible(); }, 3000);
    pickCell(picker, portrait);
    seen = previewAfterPick(form);
    check(slides->ItemIndex() == portrait && near(seen, pictureColour(QStringLiteral("Field.JPG"))),
          "the portrait picture fills the preview while its proportions are free");
    press(StylePanelProbe(Inside(form).StylePanel).PSBSelSlideBgAspectRatio());
    seen = previewAfterPick(form);
    printColour("preview corner with the proportions kept", seen);
    shoot(folder, QStringLiteral("aspect-kept"));
    check(near(seen, QColor(0, 0, 0)), "the aspect button letterboxes it in the preview at once");
    press(StylePanelProbe(Inside(form).StylePanel).PSBSelSlideBgAspectRatio());
    seen = previewAfterPick(form);
    check(near(seen, pictureColour(QStringLiteral("Field.JPG"))), "and stretches it again at once");

    // The common picker, resized; its size comes back at the next start.
    press(StylePanelProbe(Inside(form).StylePanel).PngSBSelCommonBg());
    TDIBFlowImagesForm *common = commons->Form();
    ProcessMessagesUntil([common] { return common->isActiveWindow(); }, 3000);
    check(waitForThumbnails(commons), "the common picker's thumbnails arrive");
    ProcessMessagesUntil([] { return false; }, 500);
    shoot(folder, QStringLiteral("common-picker"));
    // A common pick, then the arrow that makes it the slide background: the
    // preview shows it at once.
    int moon = -1;
    for (int i = 0; i < 6 && moon < 0; ++i)
        if (itemFile(commons, i).endsWith(QStringLiteral("Moon.jpg")))
            moon = i;
    check(moon >= 0, "the common picker offers the moon among its first six pictures");
    pickCell(common, moon);
    ProcessMessagesUntil([common] { return !common->isVisible(); }, 3000);
    check(commons->ItemIndex() == moon, "a common pick");
    press(StylePanelProbe(Inside(form).StylePanel).PSBCommonBgToSlideBg());
    seen = previewAfterPick(form);
    printColour("preview after the copy arrow", seen);
    shoot(folder, QStringLiteral("common-to-slide"));
    check(itemFile(slides, slides->ItemIndex()).endsWith(QStringLiteral("Moon.jpg")) &&
              near(seen, pictureColour(QStringLiteral("Moon.jpg"))),
          "the copy arrow's slide background is in the preview at once");
    press(StylePanelProbe(Inside(form).StylePanel).PngSBSelCommonBg());
    ProcessMessagesUntil([common] { return common->isActiveWindow(); }, 3000);
    common->resize(420, 460);
    form->activateWindow();
    check(ProcessMessagesUntil([common] { return !common->isVisible(); }, 3000),
          "the common picker hides when the main window is active again");

    program.form.reset();
    check(Params->FICommonBGWidth == 420 && Params->FICommonBGHeight == 460 && Params->FISlideBGWidth > 0,
          "the pickers' sizes go into the settings at the end");
    // The next start, with a live window of its own as the program makes it.
    program.StartAgain();
    form = program.form.get();
    press(StylePanelProbe(Inside(form).StylePanel).PngSBSelCommonBg());
    common = Inside(form).BackgroundChoices->CommonPicker()->Form();
    ProcessMessagesUntil([common] { return common->isActiveWindow(); }, 3000);
    check(common->isVisible() && common->size() == QSize(420, 460), "the common picker opens at its stored size");
    check(common->frameGeometry().bottomRight() + QPoint(1, 1) == panelCorner(form), "again at Panel2's corner");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return HarnessMain(argc, argv, writeScene, run);
}
