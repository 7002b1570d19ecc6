// The live window on a real display (run it under xvfb-run) while the
// operator gives slide commands in quick succession, as the window system
// hands them over in one go: F5 and Esc together leave nothing live; F5 then
// the button of the next page, at once or a moment later, puts the next
// verse live whole (its text under its own reference, as the same verse
// shows when shown alone); a verse clicked just before F5 is the one shown,
// one clicked just after it is not. Screenshots go into the folder given.
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" command_order_harness <folder>
//
// Exit code 0 when every check holds, 1 when one fails, 2 when the scene
// could not be set up.
#include "core/FoldersUnit.h"
#include "mainwindow/panels/PreviewAreaUnit.h"
#include "output/OutScreenUnit.h"
#include "output/SlideFormUnit.h"
#include "tests/mainwindow/MainFormAccess.h"
#include "tests/mainwindow/harness/HarnessProgram.h"
#include "tests/mainwindow/harness/WindowInput.h"
#include "tests/modules/BibleQtSamples.h"
#include "tests/mainwindow/PreviewAreaProbe.h"

#include <QGuiApplication>
#include <QImage>
#include <QListWidget>
#include <QScreen>
#include <QToolButton>

namespace {

using BibleQtSamples::bookLines;
using BibleQtSamples::textBytes;
using BibleQtSamples::writeBytes;

const QRect LiveRect(960, 600, 640, 360);

// Matthew 5 of short verses, one page each; the live window on its
// rectangle, fades of 300 ms.
bool writeScene()
{
    QStringList ini = {"BibleName = King James", "BibleShortName = KJV", "ChapterSign = <h4>", "VerseSign = <p>",
                       "Bible = Y", "NewTestament = Y", "BookQty = 1"};
    ini += bookLines("mt.htm", "Matthew", "Mt", 5);
    QStringList matthew;
    for (int c = 1; c <= 5; ++c) {
        matthew.append(QStringLiteral("<h4>%1").arg(c));
        for (int v = 1; v <= 6; ++v)
            matthew.append(c == 5 && v == 3   ? QStringLiteral("<p>3 Blessed are the poor in spirit")
                           : c == 5 && v == 4 ? QStringLiteral("<p>4 Blessed are they that mourn")
                                              : QStringLiteral("<p>%1 Verse %1 of chapter %2").arg(v).arg(c));
    }
    const QStringList settings = SmallWindowSettings(LiveRect);
    const QString path = DataFolder + QStringLiteral("Modules/KJV/");
    return InstallSampleTemplate() && writeBytes(path + QStringLiteral("bibleqt.ini"), textBytes(ini)) &&
           writeBytes(path + QStringLiteral("mt.htm"), textBytes(matthew)) &&
           writeBytes(DataFolder + QStringLiteral("Lumiscript.ini"), textBytes(settings));
}

QImage liveShot(const QString &folder, const QString &name)
{
    return DesktopPart(folder, QStringLiteral("order-") + name, LiveRect);
}

struct Scene
{
    QString folder;
    TMainForm *form = nullptr;
    TSlideForm *live = nullptr;

    QPoint row(int verse) const
    {
        return Inside(form).LBVerse->visualItemRect(Inside(form).LBVerse->item(verse - 1)).center();
    }
    void clickVerse(int verse) { WindowInput::click(Inside(form).LBVerse->viewport(), row(verse)); }
    void settle() { waitUntilIdle(*live); }
    // Nothing live, the window at rest.
    void hide()
    {
        form->activateWindow();
        ProcessMessagesUntil([this] { return form->isActiveWindow(); }, 2000);
        WindowInput::key(Qt::Key_Escape);
        settle();
    }
    // The verse shown alone, its picture once its fade has ended.
    QImage shownAlone(int verse, const QString &name)
    {
        hide();
        clickVerse(verse);
        WindowInput::pause(50);
        WindowInput::key(Qt::Key_F5);
        settle();
        return liveShot(folder, name);
    }
};

int run(THarnessProgram &program, const QString &folder)
{
    Scene s{folder, program.form.get(), program.live.get()};
    TMainForm &form = *s.form;
    TSlideForm &live = *s.live;
    // Matthew 5 in the lists.
    Inside(form).LBChapter->setCurrentRow(4);
    form.LBChapterClick();
    ProcessMessagesUntil([] { return false; }, 200);

    const QImage verse3 = s.shownAlone(3, QStringLiteral("alone-5-3"));
    const QImage verse4 = s.shownAlone(4, QStringLiteral("alone-5-4"));
    check(live.FReferCommon.startsWith(QStringLiteral("Matthew 5:4")) && DifferingPixels(verse3, verse4) > 200,
          "the two verses alone look apart");

    // F5 and Esc in one go: the hide, given last, wins.
    for (int shown : {0, 1}) {
        s.hide();
        if (shown) {
            s.clickVerse(1);
            WindowInput::key(Qt::Key_F5);
            s.settle();
        }
        s.clickVerse(3);
        WindowInput::pause(50);
        WindowInput::key(Qt::Key_F5);
        WindowInput::key(Qt::Key_Escape);
        s.settle();
        const QImage after = liveShot(folder, QStringLiteral("show-hide-%1").arg(shown));
        check(!live.isVisible() || BrightPixels(after, 160) == 0,
              shown ? "F5 and Esc at once over a shown slide leave nothing live"
                    : "F5 and Esc at once leave nothing live");
    }

    // F5 then the next-page button, at once and a little later: the next
    // verse is live whole, as it looks shown alone.
    for (int delay : {0, 20, 50, 120}) {
        for (int shown : {0, 1}) {
            s.hide();
            if (shown) {
                s.clickVerse(1);
                WindowInput::key(Qt::Key_F5);
                s.settle();
            }
            s.clickVerse(3);
            WindowInput::pause(50);
            WindowInput::key(Qt::Key_F5);
            if (delay)
                WindowInput::pause(delay);
            WindowInput::click(PreviewAreaProbe(Inside(form).PreviewArea).PSBAllNext());
            s.settle();
            const QString name = QStringLiteral("show-next-%1-%2").arg(delay).arg(shown);
            const QImage after = liveShot(folder, name);
            const int diff = DifferingPixels(after, verse4);
            std::printf("      %s: %d pixel(s) differ from 5:4 alone; live \"%s\" under \"%s\"\n", qPrintable(name),
                        diff, qPrintable(live.FQuote), qPrintable(live.FReferCommon));
            check(live.FQuote.startsWith(QStringLiteral("4.")) &&
                      live.FReferCommon.startsWith(QStringLiteral("Matthew 5:4")) && diff == 0,
                  "F5 then the next page puts 5:4 live whole, as it looks alone");
        }
    }

    // A verse clicked just before F5 is shown; one clicked just after it is not.
    s.hide();
    s.clickVerse(5);
    WindowInput::key(Qt::Key_F5);
    s.clickVerse(6);
    s.settle();
    check(live.FQuote.startsWith(QStringLiteral("5.")) && Inside(form).PreviewForm->FQuote.startsWith(QStringLiteral("6.")),
          "the verse clicked before F5 goes live, the one clicked after it stays in the preview");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return HarnessMain(argc, argv, writeScene, run);
}
