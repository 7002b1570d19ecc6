// Every row of the command table in a started window: its key pressed where
// the focus is, its menu item chosen and its button clicked each reach the
// command, seen by what the command does (the focus moved, the slide command
// posted, the live window faded out, the plug-in frame asked, the box shown).
#include "mainwindow/keys/HotKeysUnit.h"
#include "mainwindow/panels/JournalPanelUnit.h"
#include "mainwindow/window/MainMessagesUnit.h"
#include "tests/mainwindow/MainFormAccess.h"
#include "tests/mainwindow/SearchPanelProbe.h"
#include "platform/PostedCommand.h"

#include "tests/TestSupport.h"
#include "tests/mainwindow/LiveWindowFixture.h"
#include "tests/mainwindow/RecordingFrame.h"
#include "tests/mainwindow/JournalPanelProbe.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <map>
#include <memory>

// Fixture that pairs each command name with a TProbe, so one test body can fire a command by key,
// menu item or button and judge the outcome the same way. A probe's setUp puts the window in a
// known state, the test triggers the command and drains the event queue, and then the probe's
// reached looks at the result.
class CommandTableWindow : public LiveStartedWindow
{
protected:
    void SetUp() override
    {
        LiveStartedWindow::SetUp();
        InitPluginFrameList();
        frame = new TRecordingFrame;
        // The recording frame joins the list before startWindow(), so the window starts with it
        // there. The fixture keeps only a plain pointer for reading its log and does not delete
        // it.
        PluginFrameList->Add(frame);
        startWindow();
        // The search box shows for a module with its word index.
        ASSERT_TRUE(waitUntil([this] { return AllModulesSearchable(*form); }));
        form->StopIndexThread();
        form->UpdateSearchPanel(Inside(form).ModuleIndex);
        form->activateWindow();
        QCoreApplication::processEvents();
        // The filter sees an event when it is delivered, not when it is posted, so each check on
        // posted.commands needs processEvents() to run first.
        form->installEventFilter(&posted);
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after a fatal failure in SetUp, so form may still be null
        // here.
        if (form)
            form->removeEventFilter(&posted);
        LiveStartedWindow::TearDown();
    }

    // The Bible page with the focus given, the live window empty and still.
    void onBiblePage(QWidget *focus)
    {
        form->HideSlide();
        ticksUntilIdle();
        // The tab is switched before the focus is set, because a widget on a hidden page does not
        // take the focus until it is shown.
        Inside(form).MainPageControl->setCurrentIndex(0);
        focus->setFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(form->focusWidget(), focus);
    }
    // Compares the whole list, so no command, a second copy or an extra one beside the expected
    // one all fail.
    bool postedOnly(int command) const { return posted.commands == QList<int>{command}; }

    // What reaching a command looks like: the state it starts from, and
    // whether the command then did its work.
    struct TProbe
    {
        std::function<void()> setUp;
        std::function<bool()> reached;
    };
    std::map<std::string, TProbe> probes();

    TRecordingFrame *frame = nullptr;
    PostedCommands posted;
    ScopedMessageBoxRecorder boxes;
};

// Widget pointers are read while the map is built, so call this only after startWindow(). The keys
// must match the table's Action strings.
std::map<std::string, CommandTableWindow::TProbe> CommandTableWindow::probes()
{
    // The pointers are captured by value, since the probe's closures outlive this lambda's
    // parameters.
    const auto focusMoves = [this](QWidget *from, QWidget *to) {
        return TProbe{[this, from] { onBiblePage(from); }, [this, to] { return form->focusWidget() == to; }};
    };
    const auto posts = [this](int command) {
        return TProbe{[this] { onBiblePage(Inside(form).LBBook); }, [this, command] { return postedOnly(command); }};
    };
    // setUp and reached are separate closures that must share one remembered value after this
    // function returns; a reference to a local would dangle.
    auto searchShown = std::make_shared<bool>(false);
    auto commonShown = std::make_shared<bool>(false);
    return {
        {"ReactionOnEnter", focusMoves(Inside(form).EBookFastInput, Inside(form).EChaptFastInput)},
        {"ReactionOnF5", posts(UM_SHOWSLIDE)},
        {"ReactionOnEsc",
         {[this] {
              onBiblePage(Inside(form).LBVerse);
              showSlide();
              ticksUntilIdle();
              // Without a visible window at the start, the hidden check below would pass even if
              // the command did nothing.
              ASSERT_TRUE(live->WindowVisible());
          },
          [this] {
              ticksUntilIdle();
              return !live->WindowVisible();
          }}},
        {"ReactionOnF3", focusMoves(Inside(form).LBVerse, searchProbe().box())},
        {"ReactionOnF4", focusMoves(Inside(form).LBVerse, Inside(form).EFastInput)},
        {"ReactionOnF2", focusMoves(Inside(form).LBVerse, JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible())},
        {"ReactionOnF6", focusMoves(Inside(form).LBBook, Inside(form).LBVerse)},
        {"ReactionOnCtrlS",
         {[this] {
              form->ShowPluginPage(frame);
              // Cleared after the page is shown, so only calls caused by the command count.
              frame->log.clear();
          },
          [this] { return frame->log.contains("HandleSaveKey"); }}},
        {"ReactionOnF11",
         {[this] {
              onBiblePage(Inside(form).LBVerse);
              boxes.shown.clear();
          },
          [this] {
              return boxes.shown.size() == 1 && boxes.shown[0].text == MainTextMessages.value(tmShowSlideFirst);
          }}},
        {"ReactionOnCtrlF3",
         {[this, searchShown] {
              // A toggle is judged against its state just before the trigger. Results hidden at
              // first store false, and reached then needs isHidden() to be false, that is, the
              // results now shown.
              onBiblePage(Inside(form).LBVerse);
              *searchShown = !searchProbe().results()->isHidden();
          },
          [this, searchShown] { return searchProbe().results()->isHidden() == *searchShown; }}},
        {"ReactionOnF9",
         {[this, commonShown] {
              onBiblePage(Inside(form).LBVerse);
              *commonShown = params->ShowCommonBackGr;
          },
          [this, commonShown] {
              return params->ShowCommonBackGr != *commonShown && postedOnly(UM_SHOWCOMMONBACKGR);
          }}},
        {"ReactionOnFastInputBook", focusMoves(Inside(form).LBVerse, Inside(form).EBookFastInput)},
        {"ReactionOnFastInputChapter", focusMoves(Inside(form).LBVerse, Inside(form).EChaptFastInput)},
        {"ReactionOnFastInputVers", focusMoves(Inside(form).LBVerse, Inside(form).EVersFastInput)},
        {"ReactionOnBlackScreen", posts(UM_BLACKSCREEN)},
        {"ReactionOnShowBlankSlide", posts(UM_BLANKSLIDE)},
    };
}

TEST_F(CommandTableWindow, EveryCommandIsReachedByItsKeyItsMenuItemAndItsButton)
{
    std::map<std::string, TProbe> probe = probes();
    // Guards the ActionList[row] lookup below; the list may be longer than the table, but not
    // shorter.
    ASSERT_GE(Inside(form).ActionList.size(), MainCommands().size());
    // Iterates by reference because row is found by subtracting addresses; a copy would not lie in
    // the table's storage.
    for (const TWindowCommand &command : MainCommands()) {
        SCOPED_TRACE(command.Action);
        // Checked before operator[], which would insert an empty probe for an unknown name, and
        // calling its empty std::function throws.
        ASSERT_EQ(probe.count(command.Action), 1u) << "no probe for a new command";
        const TProbe &p = probe[command.Action];
        // The table's action is the dispatcher's, in the table's order.
        const qsizetype row = &command - MainCommands().data();
        ASSERT_EQ(Inside(form).ActionList[row]->objectName(), command.Action);

        // By each of its keys, pressed where the focus is.
        const QList<QKeySequence> keys =
            command.KeyName ? QList<QKeySequence>{HotKeySequence(QString::fromLatin1(command.DefaultKey))}
                            : command.FixedKeys;
        // An empty list would skip the loop and let the row pass with no key tried.
        ASSERT_FALSE(keys.isEmpty());
        for (const QKeySequence &key : keys) {
            SCOPED_TRACE(key.toString().toStdString());
            // Set up anew for each key, since the previous trigger has already moved the focus or
            // flipped the toggle.
            p.setUp();
            // Cleared after setUp, so anything posted while preparing is not taken for the
            // command's own.
            posted.commands.clear();
            QWidget *focus = form->focusWidget();
            ASSERT_NE(focus, nullptr);
            pressKey(focus, key[0].key(), key[0].keyboardModifiers());
            QCoreApplication::processEvents();
            EXPECT_TRUE(p.reached()) << "by the key";
        }

        // By its menu item.
        if (command.MenuItem) {
            QAction *item = form->FindMenuItem(QString::fromLatin1(command.MenuItem));
            ASSERT_NE(item, nullptr);
            p.setUp();
            posted.commands.clear();
            item->trigger();
            QCoreApplication::processEvents();
            EXPECT_TRUE(p.reached()) << "by the menu item " << command.MenuItem;
        }

        // By its button, which posts the command's slide command.
        if (command.Button) {
            auto *button = form->findChild<QAbstractButton *>(QString::fromLatin1(command.Button));
            ASSERT_NE(button, nullptr);
            p.setUp();
            posted.commands.clear();
            QTest::mouseClick(button, Qt::LeftButton);
            QCoreApplication::processEvents();
            // Checks the row's SlideMessage instead of the probe's reached; the probe supplies
            // only the starting state here.
            EXPECT_TRUE(postedOnly(command.SlideMessage)) << "by the button " << command.Button;
        }
    }
}
