// The slide commands of the main window driving a live output window whose
// fades a fake clock steps: the buttons posting their commands on click or on
// press, showing the preview with its fade, paging the preview alone or both
// and moving to the next or previous verse past the pages, an empty slide,
// the black screen, hiding, and taking the quote again from the list it came
// from.
#include "core/ParamsUnit.h"
#include "mainwindow/lists/CoolTabSet.h"
#include "mainwindow/lists/JournalListBoxUnit.h"
#include "mainwindow/panels/JournalPanelUnit.h"
#include "mainwindow/panels/PreviewAreaUnit.h"
#include "tests/mainwindow/SearchPanelProbe.h"
#include "mainwindow/lists/VerseListUnit.h"
#include "output/OutScrControlUnit.h"
#include "output/SlideFormUnit.h"
#include "platform/MessageBoxUnit.h"
#include "platform/MonitorsUnit.h"
#include "platform/PostedCommand.h"

#include "tests/core/DataFolderFixture.h"
#include "tests/mainwindow/WindowTestSupport.h"
#include "tests/modules/BibleQtSamples.h"
#include "tests/output/LiveTestSupport.h"
#include "tests/output/TestFonts.h"

#include "tests/mainwindow/RecordingFrame.h"
#include "tests/mainwindow/JournalPanelProbe.h"
#include "tests/mainwindow/PreviewAreaProbe.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QMouseEvent>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using BibleQtSamples::bookLines;
using BibleQtSamples::textBytes;
using BibleQtSamples::writeBytes;

// Words enough for several pages of the 640 x 360 output.
QString longVerse(int number, int words)
{
    QStringList text = {QStringLiteral("%1.").arg(number)};
    for (int i = 0; i < words; ++i)
        text.append(i % 7 == 0 ? QStringLiteral("Благодать") : QStringLiteral("слово%1").arg(i));
    return text.join(QLatin1Char(' '));
}


class SlideCommands : public LocalizeEngineTest
{
protected:
    SlideCommands() : monitors({QRect(0, 0, 1920, 1080)}) {}

    void SetUp() override
    {
        LocalizeEngineTest::SetUp();
        ASSERT_TRUE(loadTestFonts());
        params = InstallSampleSettings(QSize(1920, 1080));
        ASSERT_TRUE(params);
        params->monitor = 0;
        params->CustomWidth = 640;
        params->CustomHeight = 360;
        params->HideSlideTime = 1000;
        params->ShowCommonBackGr = false;
        writeBible();

        live = std::make_unique<TSlideForm>();
        SlideForm = live.get();
        // Ticks come from the test, each standing for 33 ms.
        live->DIBTimerAnimation1().SetEnabled(false);
        live->SetAnimationTimer(&clock);
        form.reset(CreateMainForm());
        form->show();
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        form.reset();
        live.reset();
        SlideForm = nullptr;
        Params = nullptr;
        params.reset();
        ReleasePluginFrameList();
        LocalizeEngineTest::TearDown();
    }

    // Genesis 1 with a verse of several pages, a short one and another long
    // one; Genesis 2 with one verse.
    void writeBible()
    {
        const QString folder = DataFolder + "Modules/RST/";
        QStringList ini = {"BibleName = Библия", "BibleShortName = RST", "ChapterSign = <h4>", "VerseSign = <p>",
                           "Bible = Y", "OldTestament = Y", "BookQty = 1"};
        ini += bookLines("gen.htm", "Бытие", "Быт", 2);
        ASSERT_TRUE(writeBytes(folder + "bibleqt.ini", textBytes(ini)));
        ASSERT_TRUE(writeBytes(folder + "gen.htm",
                               textBytes({"<h4>1", "<p>" + longVerse(1, 160), "<p>2 Земля же была безвидна и пуста",
                                          "<p>" + longVerse(3, 160), "<h4>2", "<p>1 Так совершены небо и земля"})));
        params->BiblePaths.Add("Modules/RST/", true);
    }

    int ticksUntil(const std::function<bool()> &done) { return ::ticksUntil(*live, done); }
    int ticksUntilIdle() { return ::ticksUntilIdle(*live); }

    void press(QToolButton *button, Qt::MouseButton which = Qt::LeftButton)
    {
        const QPointF at(button->width() / 2.0, button->height() / 2.0);
        QMouseEvent down(QEvent::MouseButtonPress, at, button->mapToGlobal(at), which, which, Qt::NoModifier);
        QApplication::sendEvent(button, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, at, button->mapToGlobal(at), which, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(button, &up);
    }

    // Presses the button and lets the command it posted run.
    void click(QToolButton *button)
    {
        press(button);
        QCoreApplication::processEvents();
    }

    // The live window shows the slide at full opacity.
    bool liveShown() const { return live->WindowVisible() && live->SlideAlpha() == 255 && live->TextLevel == 1; }

    void selectVerse(int row)
    {
        Inside(form).LBVerse->clearSelection();
        Inside(form).LBVerse->setCurrentRow(row);
        form->LBVerseClick();
    }

    Monitors::TScopedMonitors monitors;
    std::unique_ptr<TParams> params;
    TFakeAnimationTimer clock;
    std::unique_ptr<TSlideForm> live;
    std::unique_ptr<TMainForm> form;
    ScopedMessageBoxRecorder unexpectedBoxes;
};

TEST_F(SlideCommands, EachButtonPostsItsCommandOnClickOrOnPressAsTheSettingSays)
{
    // The common background's command that the first show posts runs first.
    QCoreApplication::processEvents();
    PostedCommands posted;
    form->installEventFilter(&posted);
    const struct
    {
        QToolButton *button;
        int command;
    } buttons[] = {
        {PreviewAreaProbe(Inside(form).PreviewArea).SBShowOutScr(), UM_SHOWSLIDE},         {PreviewAreaProbe(Inside(form).PreviewArea).SBHideOutScr(), UM_HIDESLIDE},
        {PreviewAreaProbe(Inside(form).PreviewArea).PSBPrewievPrev(), UM_PREVPAGEPREVIEW}, {PreviewAreaProbe(Inside(form).PreviewArea).PSBPrewievNext(), UM_NEXTPAGEPREVIEW},
        {PreviewAreaProbe(Inside(form).PreviewArea).PSBAllPrev(), UM_PREVPAGESLIDE},       {PreviewAreaProbe(Inside(form).PreviewArea).PSBAllNext(), UM_NEXTPAGESLIDE},
        {PreviewAreaProbe(Inside(form).PreviewArea).PSBBlackScreen(), UM_BLACKSCREEN},     {PreviewAreaProbe(Inside(form).PreviewArea).PSBBlankSlide(), UM_BLANKSLIDE},
    };
    for (bool onPress : {false, true}) {
        params->showversbypressdown = onPress;
        for (const auto &b : buttons) {
            const QPointF at(b.button->width() / 2.0, b.button->height() / 2.0);
            posted.commands.clear();
            QMouseEvent down(QEvent::MouseButtonPress, at, b.button->mapToGlobal(at), Qt::LeftButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(b.button, &down);
            QCoreApplication::processEvents();
            // On press: the command is there before the button is released.
            EXPECT_EQ(posted.commands, onPress ? QList<int>{b.command} : QList<int>{})
                << b.button->objectName().toStdString() << " pressed, on press " << onPress;
            QMouseEvent up(QEvent::MouseButtonRelease, at, b.button->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                           Qt::NoModifier);
            QApplication::sendEvent(b.button, &up);
            QCoreApplication::processEvents();
            // Exactly one of press and click acts.
            EXPECT_EQ(posted.commands, QList<int>{b.command})
                << b.button->objectName().toStdString() << " clicked, on press " << onPress;
        }
    }
    // On press, any mouse button; on click only the left one clicks.
    posted.commands.clear();
    press(PreviewAreaProbe(Inside(form).PreviewArea).SBShowOutScr(), Qt::RightButton);
    params->showversbypressdown = false;
    press(PreviewAreaProbe(Inside(form).PreviewArea).SBShowOutScr(), Qt::RightButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(posted.commands, QList<int>{UM_SHOWSLIDE});
    form->removeEventFilter(&posted);
}

// Which window has the focus is checked on a real display (the Xvfb test):
// the offscreen platform activates every window it shows.
TEST_F(SlideCommands, ShowPutsThePreviewOnTheLiveWindowWithItsFade)
{
    const QString verse = Inside(form).PreviewForm->FQuote;
    ASSERT_TRUE(verse.startsWith("1. Благодать"));
    ASSERT_EQ(Inside(form).PreviewForm->FReferCommon, "Бытие 1:1 ");
    EXPECT_TRUE(Inside(form).PreviewDirty);
    EXPECT_FALSE(live->WindowVisible());

    click(PreviewAreaProbe(Inside(form).PreviewArea).SBShowOutScr());
    EXPECT_TRUE(live->isVisible());
    EXPECT_EQ(live->FQuote, verse);
    EXPECT_EQ(live->FReferCommon, "Бытие 1:1 ");
    EXPECT_EQ(live->QuotePages().Count, Inside(form).PreviewForm->QuotePages().Count);
    EXPECT_FALSE(Inside(form).PreviewDirty);
    // The fade: HideSlideTime 1000 ms at 33 ms a tick.
    EXPECT_LT(live->TextLevel, 0.1f);
    const int ticks = ticksUntil([this] { return liveShown(); });
    EXPECT_GE(ticks, 25);
    EXPECT_LE(ticks, 35);

    // The same quote again: the preview had not changed; a verse click changes it.
    click(PreviewAreaProbe(Inside(form).PreviewArea).SBShowOutScr());
    EXPECT_FALSE(Inside(form).PreviewDirty);
    selectVerse(1);
    EXPECT_TRUE(Inside(form).PreviewDirty);
    EXPECT_EQ(live->FQuote, verse);
    click(PreviewAreaProbe(Inside(form).PreviewArea).SBShowOutScr());
    EXPECT_TRUE(live->FQuote.contains("Земля же была"));
}

TEST_F(SlideCommands, PageButtonsStepThePreviewAloneOrBothAndMoveToTheNextVerse)
{
    const int pages = Inside(form).PreviewForm->QuotePages().Count;
    ASSERT_GE(pages, 3);
    click(PreviewAreaProbe(Inside(form).PreviewArea).SBShowOutScr());
    ticksUntilIdle();
    ASSERT_EQ(live->CurrentPage(), 0);

    // The preview alone.
    click(PreviewAreaProbe(Inside(form).PreviewArea).PSBPrewievNext());
    EXPECT_EQ(Inside(form).PreviewForm->CurrentPage(), 1);
    EXPECT_EQ(live->CurrentPage(), 0);
    // Both: the live window turns to the preview's page.
    click(PreviewAreaProbe(Inside(form).PreviewArea).PSBAllNext());
    ticksUntilIdle();
    EXPECT_EQ(Inside(form).PreviewForm->CurrentPage(), 2);
    EXPECT_EQ(live->CurrentPage(), 2);
    EXPECT_EQ(live->FQuote, Inside(form).PreviewForm->FQuote);
    click(PreviewAreaProbe(Inside(form).PreviewArea).PSBAllPrev());
    ticksUntilIdle();
    EXPECT_EQ(live->CurrentPage(), 1);
    EXPECT_FALSE(Inside(form).PreviewDirty);

    // Past the last page: the next verse from its first page, and the live
    // window takes the whole preview.
    for (int page = 1; page < pages - 1; ++page)
        click(PreviewAreaProbe(Inside(form).PreviewArea).PSBAllNext());
    ASSERT_EQ(Inside(form).PreviewForm->CurrentPage(), pages - 1);
    click(PreviewAreaProbe(Inside(form).PreviewArea).PSBAllNext());
    EXPECT_EQ(Inside(form).LBVerse->currentRow(), 1);
    EXPECT_TRUE(Inside(form).PreviewForm->FQuote.contains("Земля же была"));
    EXPECT_EQ(Inside(form).PreviewForm->FReferCommon, "Бытие 1:2 ");
    EXPECT_EQ(Inside(form).PreviewForm->CurrentPage(), 0);
    EXPECT_EQ(live->FQuote, Inside(form).PreviewForm->FQuote);
    EXPECT_EQ(live->FReferCommon, "Бытие 1:2 ");
    EXPECT_FALSE(Inside(form).PreviewDirty);

    // Back before the first page: the previous verse from its last page,
    // in the preview alone.
    click(PreviewAreaProbe(Inside(form).PreviewArea).PSBPrewievPrev());
    EXPECT_EQ(Inside(form).LBVerse->currentRow(), 0);
    EXPECT_EQ(Inside(form).PreviewForm->CurrentPage(), pages - 1);
    EXPECT_TRUE(Inside(form).PreviewDirty);
    EXPECT_TRUE(live->FQuote.contains("Земля же была"));

    // At the first verse nothing moves any more.
    for (int page = 0; page < pages - 1; ++page)
        click(PreviewAreaProbe(Inside(form).PreviewArea).PSBPrewievPrev());
    ASSERT_EQ(Inside(form).PreviewForm->CurrentPage(), 0);
    click(PreviewAreaProbe(Inside(form).PreviewArea).PSBPrewievPrev());
    EXPECT_EQ(Inside(form).LBVerse->currentRow(), 0);
    EXPECT_EQ(Inside(form).PreviewForm->CurrentPage(), 0);
}

TEST_F(SlideCommands, AStepForTheShownSlideOnlyPagesTheLiveWindowWhileItShowsOne)
{
    ASSERT_GE(Inside(form).PreviewForm->QuotePages().Count, 2);
    form->StepPage(1, 2);
    EXPECT_EQ(Inside(form).PreviewForm->CurrentPage(), 1);
    EXPECT_FALSE(live->WindowVisible());
    EXPECT_TRUE(live->FQuote.isEmpty());

    form->ShowSlide();
    ticksUntilIdle();
    ASSERT_EQ(live->CurrentPage(), 1);
    form->StepPage(0, 2);
    ticksUntilIdle();
    EXPECT_EQ(live->CurrentPage(), 0);
    // The live window's Up and Down step both.
    form->SlideNextPage();
    ticksUntilIdle();
    EXPECT_EQ(live->CurrentPage(), 1);
    EXPECT_EQ(Inside(form).PreviewForm->CurrentPage(), 1);
}

TEST_F(SlideCommands, AStepGivenWhileTheShowFadesInReachesTheLiveWindowInItsTurn)
{
    // Verse 1 of several pages; verse 2 after its last page.
    const int pages = Inside(form).PreviewForm->QuotePages().Count;
    ASSERT_GE(pages, 2);
    // The verse chosen afresh, shown from page `shownPage`, stepped after
    // `fadeTicks` ticks of its fade-in.
    const auto chooseVerse1 = [this](int page) {
        selectVerse(1);
        selectVerse(0);
        for (int p = 0; p < page; ++p)
            form->StepPage(1, 0);
        ASSERT_EQ(Inside(form).PreviewForm->CurrentPage(), page);
    };
    const struct
    {
        int fadeTicks;
        int shownPage;
        int direction;
        int livePage;
    } cases[] = {{0, 0, 1, 1}, {3, 0, 1, 1}, {20, 0, 1, 1}, {3, 1, 0, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fadeTicks);
        form->HideSlide();
        ticksUntilIdle();
        chooseVerse1(c.shownPage);
        form->ShowSlide();
        for (int t = 0; t < c.fadeTicks; ++t)
            live->DIBTimerAnimation1Timer();
        ASSERT_LT(live->SlideAlpha(), 255);
        form->StepPage(c.direction, 2);
        ticksUntilIdle();
        EXPECT_EQ(Inside(form).PreviewForm->CurrentPage(), c.livePage);
        EXPECT_TRUE(liveShown());
        EXPECT_EQ(live->CurrentPage(), c.livePage);
    }

    // Past the last page during the fade: the next verse, whole.
    form->HideSlide();
    ticksUntilIdle();
    chooseVerse1(pages - 1);
    form->ShowSlide();
    live->DIBTimerAnimation1Timer();
    ASSERT_LT(live->SlideAlpha(), 255);
    form->StepPage(1, 2);
    ticksUntilIdle();
    EXPECT_TRUE(live->FQuote.contains("Земля же была"));
    EXPECT_EQ(live->FQuote, Inside(form).PreviewForm->FQuote);
    EXPECT_TRUE(liveShown());

    // A hide given first wins, over the common background too: the step
    // pages the preview alone.
    for (const bool common : {false, true}) {
        SCOPED_TRACE(common);
        params->ShowCommonBackGr = common;
        chooseVerse1(0);
        form->ShowSlide();
        ticksUntilIdle();
        form->HideSlide();
        form->StepPage(1, 2);
        ticksUntilIdle();
        EXPECT_EQ(Inside(form).PreviewForm->CurrentPage(), 1);
        EXPECT_EQ(live->TextLevel, 0);
        EXPECT_EQ(live->CurrentPage(), 0);
    }
}

namespace {

// Counts the events posted to it that have reached it.
class TEventCounter : public QObject
{
public:
    int delivered = 0;
    bool event(QEvent *e) override
    {
        if (e->type() != QEvent::User + 999)
            return QObject::event(e);
        ++delivered;
        return true;
    }
    void post() { QCoreApplication::postEvent(this, new QEvent(QEvent::Type(QEvent::User + 999))); }
};

} // namespace

TEST_F(SlideCommands, NoEventRunsInsideAShowOrAtTheEndOfItsChange)
{
    // What waits in the event loop (a click, a command given later) runs
    // after the show and after each tick of its change, never inside them.
    TEventCounter waiting;
    waiting.post();
    form->ShowSlide();
    EXPECT_EQ(waiting.delivered, 0) << "inside the show";
    ASSERT_NE(live->FPhase, 0);
    QCoreApplication::sendPostedEvents(&waiting);
    ASSERT_EQ(waiting.delivered, 1);
    int ticks = 0;
    for (; ticks < 200 && (live->FadesRunning() || live->AnimationRunning()); ++ticks) {
        waiting.post();
        live->DIBTimerAnimation1Timer();
        EXPECT_EQ(waiting.delivered, 1 + ticks) << "inside tick " << ticks;
        QCoreApplication::sendPostedEvents(&waiting);
    }
    EXPECT_TRUE(liveShown());
    EXPECT_EQ(live->FPhase, 0);

    // A page step changes the shown text: its end too.
    form->StepPage(1, 1);
    for (int tick = 0; tick < 200 && (live->FadesRunning() || live->AnimationRunning()); ++tick) {
        const int before = waiting.delivered;
        waiting.post();
        live->DIBTimerAnimation1Timer();
        EXPECT_EQ(waiting.delivered, before) << "inside tick " << tick << " of the page's change";
        QCoreApplication::sendPostedEvents(&waiting);
    }
    EXPECT_EQ(live->CurrentPage(), 1);
}

TEST_F(SlideCommands, TheCommonBackgroundSwitchTakesItsTurnAmongTheCommands)
{
    // The show button's command queued first, then the switch: the show runs
    // first, and the switch meets the change it began and waits for its end.
    press(PreviewAreaProbe(Inside(form).PreviewArea).SBShowOutScr());
    form->ToggleCommonBackGr();
    EXPECT_TRUE(live->WindowVisible()) << "the show ran first";
    EXPECT_FALSE(params->ShowCommonBackGr);
    EXPECT_TRUE(Inside(form).OutputHost->CommonBackGrSwitchPending());
    QCoreApplication::processEvents();
    ticksUntilIdle();
    EXPECT_TRUE(params->ShowCommonBackGr);
    EXPECT_FALSE(Inside(form).OutputHost->CommonBackGrSwitchPending());
    EXPECT_TRUE(liveShown());

    // The hide button's command queued, then the switch: the hide's fade-out
    // has begun when the switch comes, which waits for it.
    press(PreviewAreaProbe(Inside(form).PreviewArea).SBHideOutScr());
    form->ToggleCommonBackGr();
    EXPECT_EQ(live->TextFadeState, fdOut) << "the hide ran first";
    EXPECT_TRUE(params->ShowCommonBackGr);
    EXPECT_TRUE(Inside(form).OutputHost->CommonBackGrSwitchPending());
    QCoreApplication::processEvents();
    ticksUntilIdle();
    EXPECT_FALSE(params->ShowCommonBackGr);
    EXPECT_FALSE(live->WindowVisible());
}

TEST_F(SlideCommands, ASecondTextOfMorePagesBoundsTheSteps)
{
    // The parallel layout beside a translation without the book, with a
    // second text of several pages set by hand beside a first text of one.
    // The index builder reads the module list: it changes only while the builder is stopped.
    form->StopIndexThread();
    Inside(form).BibleModules.AddNew()->ShortName = "KJV";
    Inside(form).CTSBooks->Tabs()->Add("KJV");
    Inside(form).CTSBooks->SetTabIndexSecond(1);
    ASSERT_EQ(Inside(form).PreviewForm->ParamsVariant(), 2);
    selectVerse(1);
    Inside(form).PreviewForm->FQuote2 = longVerse(2, 160);
    Inside(form).PreviewForm->ShowQuote(Inside(form).PreviewForm->FQuote, 0);
    ASSERT_EQ(Inside(form).PreviewForm->QuotePages().Count, 1);
    const int pages = Inside(form).PreviewForm->SecondPages().Count;
    ASSERT_GE(pages, 2);

    for (int page = 1; page < pages; ++page) {
        form->PreviewNextPage();
        EXPECT_EQ(Inside(form).PreviewForm->CurrentPage(), page);
        EXPECT_EQ(Inside(form).LBVerse->currentRow(), 1);
    }
    form->PreviewNextPage();
    EXPECT_EQ(Inside(form).LBVerse->currentRow(), 2);
    EXPECT_EQ(Inside(form).PreviewForm->CurrentPage(), 0);
}

TEST_F(SlideCommands, BlankBlackScreenAndHide)
{
    click(PreviewAreaProbe(Inside(form).PreviewArea).SBShowOutScr());
    ticksUntilIdle();
    ASSERT_TRUE(liveShown());

    // An empty slide: every text gone, the preview and its state untouched.
    const QString preview = Inside(form).PreviewForm->FQuote;
    click(PreviewAreaProbe(Inside(form).PreviewArea).PSBBlankSlide());
    ticksUntilIdle();
    EXPECT_TRUE(live->WindowVisible());
    EXPECT_TRUE(live->FQuote.isEmpty());
    EXPECT_TRUE(live->FReferCommon.isEmpty());
    EXPECT_EQ(Inside(form).PreviewForm->FQuote, preview);
    EXPECT_FALSE(Inside(form).PreviewDirty);

    // The black screen fades in, and the second press fades back from it.
    click(PreviewAreaProbe(Inside(form).PreviewArea).PSBBlackScreen());
    EXPECT_TRUE(live->IsBlackScreenOn());
    ticksUntilIdle();
    EXPECT_EQ(live->BlackState, bkBlack);
    click(PreviewAreaProbe(Inside(form).PreviewArea).PSBBlackScreen());
    EXPECT_EQ(live->BlackState, bkFadingOut);
    ticksUntilIdle();
    EXPECT_EQ(live->BlackState, bkNone);

    // Hide: the slide fades out and the window goes.
    click(PreviewAreaProbe(Inside(form).PreviewArea).SBShowOutScr());
    ticksUntilIdle();
    click(PreviewAreaProbe(Inside(form).PreviewArea).SBHideOutScr());
    EXPECT_TRUE(live->WindowVisible());
    ticksUntilIdle();
    EXPECT_FALSE(live->WindowVisible());
}

TEST_F(SlideCommands, KeysFromTheVerseListShowBlankBlackOutAndHide)
{
    const auto key = [this](int key, Qt::KeyboardModifiers shift = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, key, shift);
        QApplication::sendEvent(Inside(form).LBVerse, &press);
        QKeyEvent release(QEvent::KeyRelease, key, shift);
        QApplication::sendEvent(Inside(form).LBVerse, &release);
        QCoreApplication::processEvents();
    };
    Inside(form).LBVerse->setFocus();
    key(Qt::Key_F5);
    ticksUntilIdle();
    ASSERT_TRUE(liveShown());
    key(Qt::Key_F5, Qt::ControlModifier);
    ticksUntilIdle();
    EXPECT_TRUE(live->WindowVisible());
    EXPECT_TRUE(live->FQuote.isEmpty());
    key(Qt::Key_F12);
    ticksUntilIdle();
    EXPECT_EQ(live->BlackState, bkBlack);
    key(Qt::Key_F12);
    ticksUntilIdle();
    EXPECT_EQ(live->BlackState, bkNone);
    key(Qt::Key_Escape);
    ticksUntilIdle();
    EXPECT_FALSE(live->WindowVisible());
}

TEST_F(SlideCommands, OnAPlugInPageTheFrameGivesTheNextPartAndEveryStepTakesTheWholePreview)
{
    form.reset();
    InitPluginFrameList();
    auto *frame = new TRecordingFrame;
    frame->prevText = [](int part) { return longVerse(part, 160); };
    PluginFrameList->Add(frame);
    form.reset(CreateMainForm());
    form->show();
    QCoreApplication::processEvents();
    form->ShowPluginPage(frame);
    ASSERT_EQ(form->ActivePluginFrame(), frame);
    Inside(form).PreviewForm->ShowQuote(longVerse(1, 160), 0);
    const int pages = Inside(form).PreviewForm->QuotePages().Count;
    ASSERT_GE(pages, 2);
    form->ShowSlide();
    EXPECT_EQ(frame->commits, 1);
    ticksUntilIdle();

    // Within the part's pages the live window still takes the whole preview.
    form->SlideNextPage();
    EXPECT_EQ(frame->commits, 2);
    EXPECT_EQ(Inside(form).PreviewForm->CurrentPage(), 1);
    EXPECT_EQ(live->CurrentPage(), 1);
    EXPECT_EQ(live->FReferCommon, "Куплет 1");
    EXPECT_FALSE(Inside(form).PreviewDirty);
    ticksUntilIdle();

    // Past the last page the frame gives the next part, from its first page.
    for (int page = 1; page < pages; ++page)
        form->PreviewNextPage();
    EXPECT_EQ(frame->part, 2);
    EXPECT_EQ(Inside(form).PreviewForm->FQuote, "Часть 2");
    EXPECT_EQ(Inside(form).PreviewForm->CurrentPage(), 0);
    EXPECT_EQ(Inside(form).PreviewForm->FReferCommon, "Куплет 2");
    EXPECT_TRUE(Inside(form).PreviewDirty);
    // Back before it: the previous part from its last page.
    form->PreviewPrevPage();
    EXPECT_EQ(frame->part, 1);
    EXPECT_EQ(Inside(form).PreviewForm->CurrentPage(), pages - 1);
}

TEST_F(SlideCommands, NothingIsShownWhileTheWindowCloses)
{
    Inside(form).Closing = true;
    form->ShowSlide();
    form->ShowBlankSlide();
    EXPECT_FALSE(live->WindowVisible());
    EXPECT_TRUE(Inside(form).PreviewDirty);
    Inside(form).Closing = false;
}

TEST_F(SlideCommands, AShowTakesTheQuoteAgainFromTheListItCameFrom)
{
    // A history row and a plan row holding 2:1, and a search hit of 1:3.
    for (QListWidget *list : {JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible(), JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible()}) {
        auto history = std::make_unique<TQuote>(1, 0, 1, 0);
        history->ClassIndex = 1;
        TJournalListBox::JournalOf(list)->Append(std::move(history));
    }
    SearchPanelProbe(Inside(form).SearchPanel).results()->SetResults({TReference(0, 0, 2, 0)}, QString(), true, QString());

    const struct
    {
        int source;
        QListWidget *list; // null: the search results
        int chapter, verse;
        const char *text;
    } cases[] = {
        {TMainForm::qsHistory, JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible(), 1, 0, "Так совершены"},
        {TMainForm::qsSearch, nullptr, 0, 2, "3. Благодать"},
        {TMainForm::qsPlan, JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible(), 1, 0, "Так совершены"},
    };
    for (const auto &c : cases) {
        form->GoToQuote(std::make_unique<TQuote>(1, 0, 0, 1).get(), false, false);
        if (c.list)
            c.list->setCurrentRow(0);
        else
            Inside(form).SearchPanel->ResultList()->SelectRow(0);
        Inside(form).QuoteSource = c.source;
        form->ShowSlide();
        EXPECT_EQ(Inside(form).LBChapter->currentRow(), c.chapter) << c.source;
        EXPECT_EQ(Inside(form).LBVerse->currentRow(), c.verse) << c.source;
        EXPECT_TRUE(live->FQuote.contains(QString::fromUtf8(c.text))) << c.source;
        EXPECT_EQ(Inside(form).QuoteSource, TMainForm::qsVerseList) << c.source;
        ticksUntilIdle();
    }
    // A history row that was shown loses its selection; the plan keeps its row.
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible()->currentRow(), -1);
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible()->currentRow(), 0);
    EXPECT_TRUE(Inside(form).SkipVerseReset);
    EXPECT_TRUE(Inside(form).SearchResultOpened);
    Inside(form).JournalPanel->Journals().BibleHistory.Clear();
    Inside(form).JournalPanel->Journals().BiblePlan.Clear();
}

} // namespace
