// What the live window shows on a real display (run it under xvfb-run) while
// the operator does what should change nothing on it: the settings dialog
// confirmed, with and without a new size of the live window and a new
// picture folder, and a reference typed that leads nowhere. The live window
// stands on its black common background: before any slide and after one was
// hidden it shows nothing, page arrows included; a slide on it stays the same
// picture; the preview keeps the background its button shows; and the
// reference box stays red after the focus has left it. Screenshots go into
// the folder given.
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" chosen_slide_harness <folder>
//
// Exit code 0 when every check holds, 1 when one fails, 2 when the scene
// could not be set up.
#include "core/FoldersUnit.h"
#include "core/ParamsUnit.h"
#include "mainwindow/panels/JournalPanelUnit.h"
#include "mainwindow/panels/PreviewAreaUnit.h"
#include "mainwindow/settings/SettingsMonitorsUnit.h"
#include "mainwindow/settings/SettingsPathsUnit.h"
#include "mainwindow/settings/SettingsUnit.h"
#include "output/OutScreenUnit.h"
#include "output/SlideFormUnit.h"
#include "output/SlideObjectsUnit.h"
#include "platform/FileDialogUnit.h"
#include "platform/ThreadUnit.h"
#include "tests/TestSupport.h"
#include "tests/mainwindow/MainFormAccess.h"
#include "tests/mainwindow/harness/HarnessProgram.h"
#include "tests/modules/BibleQtSamples.h"
#include "tests/mainwindow/JournalPanelProbe.h"
#include "tests/mainwindow/PreviewAreaProbe.h"

#include <QAction>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>

#include <functional>

namespace {

using BibleQtSamples::textBytes;
using BibleQtSamples::writeBytes;

const QRect LiveRect(960, 600, 640, 360);

QString longVerse(int words)
{
    QStringList text = {QStringLiteral("1")};
    for (int i = 0; i < words; ++i)
        text.append(i % 5 == 0 ? QStringLiteral("Grace") : QStringLiteral("and peace to you"));
    return text.join(QLatin1Char(' '));
}

// John 1 of three verses, the first of several pages; the live window on its
// rectangle over its common background; no picture folder.
bool writeScene()
{
    const QStringList john = {"<h4>1", "<p>" + longVerse(120), "<p>2 The same was in the beginning with God.",
                              "<p>3 All things were made by him."};
    const QStringList settings =
        QStringList{"[settings]", "left=0", "top=0", "width=940", "height=720", "ShowCommonBackGr=1"} +
        LiveWindowSettings(LiveRect) + QStringList{"HideSlideTime=300", "[Bible]", "defmoduletabindex=0",
                                                   "[BiblePath]", "0=\"Modules/KJV/\"|1"};
    return WriteKjvScene(john, 1) && writeBytes(DataFolder + QStringLiteral("Lumiscript.ini"), textBytes(settings)) &&
           QDir().mkpath(DataFolder + QStringLiteral("Pictures"));
}

// A left click in the middle of a widget.
void click(QWidget *widget, QPoint at = QPoint(-1, -1))
{
    if (at.x() < 0)
        at = widget->rect().center();
    QMouseEvent down(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(widget, &up);
}

// The settings dialog opened from its menu item, `change` made in it, OK
// clicked; then the live window's fades run out.
void confirmSettings(TMainForm &form, TSlideForm &live, const std::function<void(TSettingsForm *)> &change = {})
{
    whenModal<TSettingsForm>([change](TSettingsForm *dialog) {
        if (change)
            change(dialog);
        click(dialog->BBOk);
    });
    form.FindMenuItem(QStringLiteral("NSettings"))->trigger();
    waitUntilIdle(live);
}

// The part of the desktop an object of the live window covers.
QRect objectArea(TSlideForm &live, int type)
{
    int pos;
    TSlideControl *control = live.FindObject(type, pos, false);
    if (!control)
        return QRect();
    return QRect(live.mapToGlobal(QPoint(control->Left(), control->Top())), QSize(control->Width(), control->Height()));
}

QImage grabArea(const QRect &area)
{
    return QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
}

// The live window on its common background shows nothing: not a glyph.
void checkEmpty(const QString &folder, TSlideForm &live, const QString &name, const char *what)
{
    const QRect area(live.mapToGlobal(QPoint(0, 0)), live.size());
    check(live.isVisible() && BrightPixelsIn(folder, QStringLiteral("chosen-") + name, area) == 0, what);
}

int run(THarnessProgram &program, const QString &folder)
{
    TSlideForm &live = *program.live;
    TMainForm &form = *program.form;
    ProcessMessagesUntil([&] { return live.isVisible(); }, 5000);
    waitUntilIdle(live);

    // Before any slide, after OK, and after OK with a new size.
    checkEmpty(folder, live, QStringLiteral("start"), "the live window shows nothing before the first slide");
    confirmSettings(form, live);
    checkEmpty(folder, live, QStringLiteral("ok"), "nor after the settings are confirmed: no page arrows");
    confirmSettings(form, live, [](TSettingsForm *dialog) { dialog->Monitors->JvSECustomWidth->setValue(560); });
    check(live.width() == 560, "OK gave the live window its new width");
    checkEmpty(folder, live, QStringLiteral("resized"), "nor after it took a new size");

    // A slide of several pages shows the arrow to its next page, and only that.
    click(PreviewAreaProbe(Inside(form).PreviewArea).SBShowOutScr());
    waitUntilIdle(live);
    check(live.QuotePages().Count >= 2 && live.CurrentPage() == 0, "the first verse is shown from its first page");
    check(BrightPixelsIn(folder, QStringLiteral("chosen-next-arrow"), objectArea(live, sotNextPage)) > 0 &&
              BrightPixelsIn(folder, QStringLiteral("chosen-prev-arrow"), objectArea(live, sotPrevPage)) == 0,
          "a slide with further pages shows the arrow to the next one");
    // Hidden, it leaves nothing behind, also when the window takes a size again.
    click(PreviewAreaProbe(Inside(form).PreviewArea).SBHideOutScr());
    waitUntilIdle(live);
    checkEmpty(folder, live, QStringLiteral("hidden"), "the hidden slide leaves nothing on the window");
    confirmSettings(form, live, [](TSettingsForm *dialog) { dialog->Monitors->JvSECustomWidth->setValue(640); });
    check(live.width() == 640, "the live window took its width back");
    checkEmpty(folder, live, QStringLiteral("hidden-resized"), "nor when it is laid out again");

    // A short verse shown, the next one clicked: OK leaves the picture of the
    // live window as it was, and the preview as it was.
    click(Inside(form).LBVerse->viewport(), Inside(form).LBVerse->visualItemRect(Inside(form).LBVerse->item(1)).center());
    click(PreviewAreaProbe(Inside(form).PreviewArea).SBShowOutScr());
    waitUntilIdle(live);
    click(Inside(form).LBVerse->viewport(), Inside(form).LBVerse->visualItemRect(Inside(form).LBVerse->item(2)).center());
    waitUntilIdle(live);
    const int recorded = JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible()->count();
    const QImage shown = grabArea(LiveRect);
    const QRect previewArea(Inside(form).PreviewForm->mapToGlobal(QPoint(0, 0)), Inside(form).PreviewForm->size());
    const QImage previewed = grabArea(previewArea);
    shown.save(folder + QStringLiteral("/chosen-before-ok.png"));
    // A picture folder of a red picture added on the way.
    QImage red(64, 48, QImage::Format_RGB32);
    red.fill(Qt::red);
    red.save(DataFolder + QStringLiteral("Pictures/red.jpg"), "JPG", 95);
    confirmSettings(form, live, [](TSettingsForm *dialog) {
        dialog->PCSettings->setCurrentWidget(dialog->TSPath);
        ScopedFileDialogAnswer chooser(DataFolder + QStringLiteral("Pictures"));
        click(dialog->Paths->SBAddPath);
    });
    const QImage after = grabArea(LiveRect);
    after.save(folder + QStringLiteral("/chosen-after-ok.png"));
    check(live.FQuote.startsWith(QStringLiteral("2")) && live.FQuote.contains(QStringLiteral("The same")) &&
              after == shown,
          "the live window shows the verse it showed, as it showed it");
    check(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible()->count() == recorded, "nothing more went into the history");
    check(grabArea(previewArea) == previewed, "the preview shows what it showed, on the background its button shows");

    // A reference that leads nowhere: the box stays red when the focus leaves it.
    form.activateWindow();
    ProcessMessagesUntil([&] { return form.isActiveWindow(); }, 5000);
    typeKey(Qt::Key_F4);
    check(QApplication::focusWidget() == Inside(form).EFastInput, "F4 puts the focus into the reference box");
    typeText(QStringLiteral("Xyz 9 9"));
    typeKey(Qt::Key_Tab);
    ProcessMessagesUntil([] { return false; }, 200);
    const QRect box(Inside(form).EFastInput->mapToGlobal(QPoint(0, 0)), Inside(form).EFastInput->size());
    const QImage boxShot = grabArea(box);
    boxShot.save(folder + QStringLiteral("/chosen-red-box.png"));
    int reddish = 0;
    for (int y = 0; y < boxShot.height(); ++y)
        for (int x = 0; x < boxShot.width(); ++x) {
            const QColor c = boxShot.pixelColor(x, y);
            reddish += c.red() > 180 && c.green() < 90 && c.blue() < 90;
        }
    std::printf("      the box: %d red pixel(s)\n", reddish);
    check(QApplication::focusWidget() != Inside(form).EFastInput && reddish > 20,
          "the reference box shows its text red after the focus left it");
    typeKey(Qt::Key_F5);
    waitUntilIdle(live);
    check(live.FQuote == Inside(form).PreviewForm->FQuote && live.FQuote.contains(QStringLiteral("All things")),
          "the show key shows the verse the lists hold");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return HarnessMain(argc, argv, writeScene, run);
}
