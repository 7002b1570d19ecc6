// The main window's slide buttons driving the live output window on a real
// display (run it under xvfb-run): showing the previewed verse with its fade,
// paging the preview alone and both, the empty slide, the black screen and
// hiding, with the main window keeping the focus throughout; the buttons
// acting on press with "showversbypressdown" set; and, with
// "SetMainformForeground" off, the live window taking the focus after a show.
// Screenshots of the desktop after each step go into the folder given.
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" slide_commands_harness <folder>
//
// Exit code 0 when every check holds, 1 when one fails, 2 when the scene
// could not be set up.
#include "core/FoldersUnit.h"
#include "core/ParamsUnit.h"
#include "mainwindow/panels/PreviewAreaUnit.h"
#include "output/OutScreenUnit.h"
#include "output/SlideFormUnit.h"
#include "output/SlideObjectsUnit.h"
#include "platform/PostedCommand.h"
#include "platform/ThreadUnit.h"
#include "tests/mainwindow/WindowTestSupport.h"
#include "tests/mainwindow/harness/HarnessProgram.h"
#include "tests/modules/BibleQtSamples.h"
#include "tests/output/TestFonts.h"
#include "tests/mainwindow/PreviewAreaProbe.h"

#include <QDir>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWindow>

#include <cstdio>
#include <memory>

namespace {

using BibleQtSamples::textBytes;
using BibleQtSamples::writeBytes;

const QRect LiveRect(960, 600, 640, 360);

// Counts the commands posted to the main window, letting them run.
class CommandCounter : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (const TPostedCommand *command = AsPostedCommand(event))
            if (command->Command() == UM_SHOWSLIDE)
                ++shows;
        return false;
    }
    int shows = 0;
};

QString longVerse(int number, int words)
{
    QStringList text = {QStringLiteral("%1.").arg(number)};
    for (int i = 0; i < words; ++i)
        text.append(i % 5 == 0 ? QStringLiteral("Благодать") : QStringLiteral("и мир вам"));
    return text.join(QLatin1Char(' '));
}

// The slide template, the Bible and the settings in the data folder.
bool writeScene()
{
    const QString data = DataFolder;
    const QStringList verses = {"<p>" + longVerse(1, 120), "<p>2 Оно было в начале у Бога.",
                                "<p>3 Все чрез Него начало быть"};
    const QStringList settings =
        QStringList{"[settings]", "left=0", "top=0", "width=940", "height=720", "ShowCommonBackGr=0"} +
        LiveWindowSettings(LiveRect) + QStringList{"HideSlideTime=400", "[BiblePath]", "0=\"Modules/RST/\"|1"};
    return InstallSampleTemplate() && WriteJohnModule(verses) &&
           writeBytes(data + QStringLiteral("Lumiscript.ini"), textBytes(settings));
}

// The desktop saved; the live window's part of it.
TAreaShot shoot(const QString &folder, const QString &name)
{
    return shootArea(folder, QStringLiteral("slide-") + name, LiveRect);
}

int run(THarnessProgram &program, const QString &folder)
{
    std::unique_ptr<TSlideForm> &live = program.live;
    std::unique_ptr<TMainForm> &form = program.form;

    bool liveTookFocus = false;
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, form.get(), [&](QWindow *window) {
        if (window && window == live->windowHandle())
            liveTookFocus = true;
    });
    CommandCounter counter;
    form->installEventFilter(&counter);
    TOutScreenForm &preview = *Inside(form).PreviewForm;
    const int pages = preview.QuotePages().Count;
    check(pages >= 3, "the first verse takes three pages or more in the preview");

    // Show: the previewed verse fades in on the live window.
    press(PreviewAreaProbe(Inside(form).PreviewArea).SBShowOutScr());
    // The level as soon as the window is there: the fade has not ended (how far
    // it went depends on the machine's load, so only that it is under way).
    ProcessMessagesUntil([&] { return live->isVisible(); }, 2000);
    const float early = live->TextLevel;
    check(live->isVisible() && early < 1.0f, "the live window appears and fades the verse in");
    check(waitUntilIdle(*live) && live->TextLevel == 1 && live->SlideAlpha() == 255, "the fade ends fully shown");
    check(live->FQuote == preview.FQuote && live->FReferCommon == QStringLiteral("От Иоанна 1:1 "),
          "the live window holds the previewed verse and its reference");
    check(live->geometry() == LiveRect, "the live window lies on its rectangle");
    check(shoot(folder, QStringLiteral("shown")).ink > 0.02, "its text is on the screen");

    // Pages: the preview alone, then both.
    press(PreviewAreaProbe(Inside(form).PreviewArea).PSBPrewievNext());
    waitUntilIdle(*live);
    check(preview.CurrentPage() == 1 && live->CurrentPage() == 0, "the preview's own page button leaves the slide");
    press(PreviewAreaProbe(Inside(form).PreviewArea).PSBAllNext());
    waitUntilIdle(*live);
    check(preview.CurrentPage() == 2 && live->CurrentPage() == 2, "the slide's page button turns both");
    shoot(folder, QStringLiteral("page3"));
    press(PreviewAreaProbe(Inside(form).PreviewArea).PSBAllPrev());
    waitUntilIdle(*live);
    check(preview.CurrentPage() == 1 && live->CurrentPage() == 1, "and back");

    // The empty slide, the black screen, hiding.
    press(PreviewAreaProbe(Inside(form).PreviewArea).PSBBlankSlide());
    waitUntilIdle(*live);
    check(live->isVisible() && live->FQuote.isEmpty() && shoot(folder, QStringLiteral("blank")).ink < 0.002,
          "the empty slide shows no text");
    press(PreviewAreaProbe(Inside(form).PreviewArea).SBShowOutScr());
    waitUntilIdle(*live);
    press(PreviewAreaProbe(Inside(form).PreviewArea).PSBBlackScreen());
    waitUntilIdle(*live);
    const TAreaShot black = shoot(folder, QStringLiteral("black"));
    check(live->BlackState == bkBlack && black.ink < 0.002 && black.dark > 0.99, "the black screen covers the slide");
    press(PreviewAreaProbe(Inside(form).PreviewArea).PSBBlackScreen());
    waitUntilIdle(*live);
    check(live->BlackState == bkNone && shoot(folder, QStringLiteral("unblack")).ink > 0.02,
          "the second press brings the slide back");
    press(PreviewAreaProbe(Inside(form).PreviewArea).SBHideOutScr());
    waitUntilIdle(*live);
    check(!live->isVisible(), "hide takes the live window away");
    check(form->isActiveWindow() && !liveTookFocus, "the main window kept the focus all along");

    // On press: the command goes with the press, the release adds none.
    Params->showversbypressdown = true;
    counter.shows = 0;
    press(PreviewAreaProbe(Inside(form).PreviewArea).SBShowOutScr(), false);
    waitUntilIdle(*live);
    check(counter.shows == 1 && live->isVisible(), "with \"showversbypressdown\" the press shows the slide");
    press(PreviewAreaProbe(Inside(form).PreviewArea).SBShowOutScr());
    waitUntilIdle(*live);
    check(counter.shows == 2, "a whole click acts once");
    Params->showversbypressdown = false;
    check(form->isActiveWindow() && !liveTookFocus, "the main window still has the focus");

    // Without "SetMainformForeground" the live window takes the focus.
    Params->SetMainformForeground = false;
    form->HideSlide();
    waitUntilIdle(*live);
    press(PreviewAreaProbe(Inside(form).PreviewArea).SBShowOutScr());
    waitUntilIdle(*live);
    ProcessMessagesUntil([&] { return live->isActiveWindow(); }, 2000);
    check(live->isActiveWindow() && liveTookFocus,
          "without \"SetMainformForeground\" the live window is active after a show");

    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return HarnessMain(argc, argv, writeScene, run);
}
