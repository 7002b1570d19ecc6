// The preview and the slide viewport of the main window on a real display
// (run it under xvfb-run): started undocked, as the settings ask, with a
// second translation beside the first; the viewport beside the preview
// repeating the live window once a slide is shown; docked again, the slide
// tab showing it in place of the preview. Screenshots of the desktop go into
// the folder given.
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" viewports_harness <folder>
//
// Exit code 0 when every check holds, 1 when one fails, 2 when the scene
// could not be set up.
#include "mainwindow/lists/CoolTabSet.h"
#include "mainwindow/panels/PreviewAreaUnit.h"
#include "tests/mainwindow/WindowTestSupport.h"
#include "tests/mainwindow/harness/HarnessProgram.h"
#include "tests/mainwindow/PreviewAreaProbe.h"

#include <QAction>

namespace {

using BibleQtSamples::bookLines;
using BibleQtSamples::textBytes;
using BibleQtSamples::writeBytes;

const QRect LiveRect(1000, 740, 480, 270);

// A Bible module in Modules/<folder>: its description and one book file.
bool writeModule(const QString &folder, const QStringList &description, const QStringList &book)
{
    const QString path = DataFolder + QStringLiteral("Modules/") + folder + QLatin1Char('/');
    return writeBytes(path + QStringLiteral("bibleqt.ini"), textBytes(description)) &&
           writeBytes(path + QStringLiteral("jn.htm"), textBytes(book));
}

const QStringList Settings =
    QStringList{"[settings]", "left=0", "top=0", "width=1590", "height=720", "ShowCommonBackGr=0", "RealViewportPos=1",
                "SelectViewPortMode=1"} +
    LiveWindowSettings(LiveRect) +
    QStringList{"HideSlideTime=300", "[Bible]", "defmoduletabindex=0", "defmoduletabindexsecond=1", "[BiblePath]",
                "0=\"Modules/RST/\"|1", "1=\"Modules/KJV/\"|1"};

// The sample template, two translations of John 1 and the settings.
bool writeScene()
{
    const QStringList russian = {"<h4>1", "<p>1 В начале было Слово, и Слово было у Бога, и Слово было Бог.",
                                 "<p>2 Оно было в начале у Бога.", "<p>3 Все чрез Него начало быть"};
    const QStringList english = {"<h4>1", "<p>1 In the beginning was the Word, and the Word was with God, and the "
                                          "Word was God.",
                                 "<p>2 The same was in the beginning with God.", "<p>3 All things were made by him"};
    const auto description = [](const char *name, const char *shortName, const char *book) {
        QStringList ini = {QStringLiteral("BibleName = ") + QString::fromUtf8(name),
                           QStringLiteral("BibleShortName = ") + QString::fromUtf8(shortName), "ChapterSign = <h4>",
                           "VerseSign = <p>", "Bible = Y", "NewTestament = Y", "BookQty = 1"};
        return ini + bookLines("jn.htm", QString::fromUtf8(book), "Ин", 1);
    };
    return InstallSampleTemplate() &&
           writeModule(QStringLiteral("RST"), description("Синодальный", "RST", "От Иоанна"), russian) &&
           writeModule(QStringLiteral("KJV"), description("King James", "KJV", "John"), english) &&
           writeBytes(DataFolder + QStringLiteral("Lumiscript.ini"), textBytes(Settings));
}

// The desktop saved; the viewport's part of it.
TAreaShot shoot(const QString &folder, const QString &name, const QWidget *viewport)
{
    return shootWidget(folder, QStringLiteral("viewports-") + name, viewport);
}

int run(THarnessProgram &program, const QString &folder)
{
    TMainForm *form = program.form.get();
    TSlideForm *live = program.live.get();
    TDoubleSlideForm *viewport = Inside(form).SlideViewport;
    if (!viewport) {
        std::printf("the main window has no slide viewport\n");
        return 2;
    }

    // Undocked at the start, the second translation beside the first.
    check(PreviewAreaProbe(Inside(form).PreviewArea).Panel42()->isVisible() && PreviewAreaProbe(Inside(form).PreviewArea).CTSSelectViewport()->Tabs()->Count() == 1 &&
              PreviewAreaProbe(Inside(form).PreviewArea).CTSSelectViewport()->TabIndex() == 0,
          "started undocked: one tab, the preview's");
    check(viewport->parentWidget() == PreviewAreaProbe(Inside(form).PreviewArea).PreviewRealPanel() && viewport->isVisible() &&
              Inside(form).PreviewForm->isVisible(),
          "the slide viewport lies beside the preview");
    check(PreviewAreaProbe(Inside(form).PreviewArea).Panel42()->geometry().left() > PreviewAreaProbe(Inside(form).PreviewArea).Panel2()->geometry().right() && PreviewAreaProbe(Inside(form).PreviewArea).Panel42()->width() == 328,
          "Panel42 is 328 pixels wide, right of the preview's panel");
    check(Inside(form).PreviewForm->ParamsVariant() == 2 && !Inside(form).PreviewForm->FQuote2.isEmpty(),
          "the preview shows the second translation beside the first");
    check(shoot(folder, QStringLiteral("before-show"), viewport).checker > 0.3,
          "before any show the viewport shows its placeholder");

    press(PreviewAreaProbe(Inside(form).PreviewArea).SBShowOutScr());
    check(waitUntilIdle(*live) && live->isVisible(), "the slide is shown");
    const TAreaShot undocked = shoot(folder, QStringLiteral("undocked"), viewport);
    check(undocked.ink > 0.01 && undocked.checker < 0.002, "the undocked viewport repeats the live window");

    PreviewAreaProbe(Inside(form).PreviewArea).NDocSlideViewport()->trigger();
    ProcessMessagesUntil([] { return false; }, 300);
    check(!PreviewAreaProbe(Inside(form).PreviewArea).Panel42()->isVisible() && PreviewAreaProbe(Inside(form).PreviewArea).CTSSelectViewport()->Tabs()->Count() == 2 &&
              viewport->parentWidget() == PreviewAreaProbe(Inside(form).PreviewArea).PreviewPanel(),
          "docked: both tabs, the viewport in the preview's panel");
    PreviewAreaProbe(Inside(form).PreviewArea).CTSSelectViewport()->SetTabIndex(1);
    ProcessMessagesUntil([] { return false; }, 300);
    const TAreaShot docked = shoot(folder, QStringLiteral("docked-slide-tab"), viewport);
    check(viewport->isVisible() && !Inside(form).PreviewForm->isVisible() && docked.ink > 0.01,
          "the slide tab shows the live picture in place of the preview");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return HarnessMain(argc, argv, writeScene, run);
}
