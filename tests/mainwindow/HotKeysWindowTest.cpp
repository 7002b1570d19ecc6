// The changeable keys and the keyboard actions in a started main window: the
// keys on the actions, menu items and button hints, the settings page with
// its key boxes, the question for a key taken already and the named sets, and
// keys sent to the focused control as the operator presses them.
#include "core/InputQueryComboUnit.h"
#include "mainwindow/keys/HotKeysUnit.h"
#include "mainwindow/panels/JournalPanelUnit.h"
#include "mainwindow/panels/PreviewAreaUnit.h"
#include "tests/mainwindow/MainFormAccess.h"
#include "tests/mainwindow/SearchPanelProbe.h"
#include "mainwindow/settings/SettingsHotKeysUnit.h"
#include "mainwindow/settings/SettingsUnit.h"
#include "mainwindow/panels/TextPageUnit.h"
#include "platform/IniFile.h"
#include "platform/PostedCommand.h"

#include "tests/TestSupport.h"
#include "tests/mainwindow/NavigationFixture.h"
#include "tests/mainwindow/RecordingFrame.h"
#include "tests/mainwindow/JournalPanelProbe.h"
#include "tests/mainwindow/PreviewAreaProbe.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

// The keys of the table's rows as the settings page shows them.
QStringList shownKeys(const TSettingsHotKeys &page)
{
    QStringList keys;
    for (const QComboBox *combo : page.KeyCombos)
        keys.append(combo->currentText());
    return keys;
}

QStringList builtInKeys()
{
    QStringList keys;
    for (const THotKeyParam &row : HotKeyParams)
        if (row.KeyName != HotKeyTableEnd)
            keys.append(row.DefaultKey);
    return keys;
}

// The operator chooses an entry of a combo box.
void choose(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// The key dialog's prompt answered with a name.
void answerSetName(const QString &name, bool ok = true)
{
    whenModal<TInputQueryComboForm>([name, ok](TInputQueryComboForm *prompt) {
        prompt->CBInput->setEditText(name);
        (ok ? prompt->BBOk : prompt->BBCancel)->click();
    });
}

} // namespace

class HotKeysWindow : public NavigationWindow
{
protected:
    void SetUp() override
    {
        NavigationWindow::SetUp();
        startWindow();
        form->activateWindow();
        QCoreApplication::processEvents();
    }

    QKeySequence keyOf(const char *action) const { return form->FindAction(action)->shortcut(); }

    // A key pressed where the focus is, as the keyboard sends it.
    void press(int key, Qt::KeyboardModifiers shift = Qt::NoModifier)
    {
        QWidget *target = form->focusWidget();
        ASSERT_NE(target, nullptr);
        pressKey(target, key, shift);
    }

    QString setsFile() const { return DataFolder + HotKeySetsFileName; }
};

TEST_F(HotKeysWindow, WithoutSettingsEveryCommandHasItsBuiltInKey)
{
    const struct
    {
        const char *name, *action, *menuItem;
        QKeySequence key;
    } rows[] = {
        {"ShowSlide", "ReactionOnF5", "N24", QKeySequence(Qt::Key_F5)},
        {"HideSlide", "ReactionOnEsc", "N25", QKeySequence(Qt::Key_Escape)},
        {"Search", "ReactionOnF3", "N20", QKeySequence(Qt::Key_F3)},
        {"FastInput", "ReactionOnF4", "N21", QKeySequence(Qt::Key_F4)},
        {"Plan", "ReactionOnF2", "N19", QKeySequence(Qt::Key_F2)},
        {"MainWin", "ReactionOnF6", "N22", QKeySequence(Qt::Key_F6)},
        {"ScreenShot", "ReactionOnF11", "N28", QKeySequence(Qt::Key_F11)},
        {"FastSearchWindow", "ReactionOnCtrlF3", "N29", QKeySequence(Qt::CTRL | Qt::Key_F3)},
        {"ShowBackGrOnSlide", "ReactionOnF9", "N30", QKeySequence(Qt::CTRL | Qt::Key_F9)},
        {"FastInputBook", "ReactionOnFastInputBook", "N31", QKeySequence(Qt::Key_F7)},
        {"FastInputChapter", "ReactionOnFastInputChapter", "N32", QKeySequence(Qt::Key_F8)},
        {"FastInputVers", "ReactionOnFastInputVers", "N33", QKeySequence(Qt::Key_F9)},
        {"ShowBlackScreen", "ReactionOnBlackScreen", "N34", QKeySequence(Qt::Key_F12)},
        {"ShowBlankSlide", "ReactionOnShowBlankSlide", "N35", QKeySequence(Qt::CTRL | Qt::Key_F5)},
    };
    ASSERT_TRUE(params->HotKeys.isEmpty());
    for (const auto &r : rows) {
        EXPECT_EQ(keyOf(r.action), r.key) << r.name;
        EXPECT_EQ(form->FindMenuItem(r.menuItem)->shortcut(), r.key) << r.name;
    }
    // The dispatcher tries Enter first and Ctrl+S after the verses key.
    QStringList order;
    for (const QAction *action : Inside(form).ActionList)
        order.append(action->objectName());
    EXPECT_EQ(order.mid(0, 2), QStringList({"ReactionOnEnter", "ReactionOnF5"}));
    EXPECT_EQ(order.indexOf("ReactionOnCtrlS"), order.indexOf("ReactionOnF6") + 1);
    EXPECT_EQ(form->FindAction("ReactionOnEnter")->shortcuts(),
              QList<QKeySequence>({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}));
    EXPECT_EQ(keyOf("ReactionOnCtrlS"), QKeySequence(Qt::CTRL | Qt::Key_S));

    // One key at the end of each hint, however often the keys are applied.
    const QString showHint = PreviewAreaProbe(Inside(form).PreviewArea).SBShowOutScr()->toolTip();
    EXPECT_TRUE(showHint.endsWith(" (F5)")) << showHint.toStdString();
    form->ApplyHotKeys();
    form->ApplyHotKeys();
    EXPECT_EQ(PreviewAreaProbe(Inside(form).PreviewArea).SBShowOutScr()->toolTip(), showHint);
    EXPECT_TRUE(PreviewAreaProbe(Inside(form).PreviewArea).PSBBlankSlide()->toolTip().endsWith(" (Ctrl+F5)"));
    EXPECT_EQ(PreviewAreaProbe(Inside(form).PreviewArea).PSBBlankSlide()->toolTip().count('('), 1);

    // "(None)" and a text that names no key: no key, the hint shows the text.
    params->HotKeys = {"ShowSlide=(None)", "HideSlide=Ctrl+Q", "Search=ctrl+f11"};
    form->ApplyHotKeys();
    form->ApplyHotKeys();
    EXPECT_TRUE(keyOf("ReactionOnF5").isEmpty());
    EXPECT_TRUE(form->FindMenuItem("N24")->shortcut().isEmpty());
    EXPECT_EQ(PreviewAreaProbe(Inside(form).PreviewArea).SBShowOutScr()->toolTip(), showHint.chopped(5) + " ((None))");
    EXPECT_TRUE(keyOf("ReactionOnEsc").isEmpty());
    EXPECT_TRUE(PreviewAreaProbe(Inside(form).PreviewArea).SBHideOutScr()->toolTip().endsWith(" (Ctrl+Q)"));
    EXPECT_EQ(keyOf("ReactionOnF3"), QKeySequence(Qt::CTRL | Qt::Key_F11));
    params->HotKeys.clear();
    form->ApplyHotKeys();
    EXPECT_EQ(PreviewAreaProbe(Inside(form).PreviewArea).SBShowOutScr()->toolTip(), showHint);
}

TEST_F(HotKeysWindow, EnterWalksTheBookChapterAndVerseEditsAndThenShows)
{
    openChapter(WholeBible, John, 0);
    Inside(form).EBookFastInput->setFocus();
    press(Qt::Key_Return);
    EXPECT_EQ(form->focusWidget(), Inside(form).EChaptFastInput);

    // The chapter typed without moving the lists (as after a Backspace) is applied by Enter.
    Inside(form).EChaptFastInput->setText("3");
    ASSERT_EQ(Inside(form).LBChapter->currentRow(), 0);
    press(Qt::Key_Enter);
    EXPECT_EQ(Inside(form).LBChapter->currentRow(), 2);
    EXPECT_EQ(form->focusWidget(), Inside(form).EVersFastInput);

    // The verse edit's text applied again, then shown: the show is recorded.
    Inside(form).EVersFastInput->setText("5");
    Inside(form).QuickInput.LastVersFastInputText = "5";
    const int shown = JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible()->count();
    press(Qt::Key_Return);
    EXPECT_EQ(Inside(form).LBVerse->currentRow(), 4);
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible()->count(), shown + 1);
    EXPECT_EQ(preview(), verseText(John, 3, 5));

    // The reference box shows and hands the focus to the verse list.
    Inside(form).EFastInput->setFocus();
    Inside(form).EFastInput->setText("Быт 1 2");
    form->EFastInputChange();
    press(Qt::Key_Return);
    EXPECT_EQ(form->focusWidget(), Inside(form).LBVerse);
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible()->count(), shown + 2);
    EXPECT_EQ(Inside(form).EFastInput->selectedText(), "Быт 1 2");

    // Enter elsewhere does nothing, and is not taken from the Text page.
    Inside(form).LBBook->setFocus();
    const int row = Inside(form).LBBook->currentRow();
    press(Qt::Key_Return);
    EXPECT_EQ(Inside(form).LBBook->currentRow(), row);
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible()->count(), shown + 2);
    Inside(form).MainPageControl->setCurrentIndex(1);
    EXPECT_FALSE(form->FindAction("ReactionOnEnter")->isEnabled());
    Inside(form).TSText->MText->setPlainText("строка");
    Inside(form).TSText->MText->setFocus();
    Inside(form).TSText->MText->moveCursor(QTextCursor::End);
    press(Qt::Key_Return);
    EXPECT_EQ(Inside(form).TSText->MText->toPlainText(), "строка\n");
}

TEST_F(HotKeysWindow, TabFollowsTheMapAndShiftTabGoesBack)
{
    const struct
    {
        QWidget *from;
        Qt::KeyboardModifiers shift;
        QWidget *to;
    } steps[] = {
        {Inside(form).EBookFastInput, Qt::NoModifier, Inside(form).EChaptFastInput},
        {Inside(form).EChaptFastInput, Qt::NoModifier, Inside(form).EVersFastInput},
        {Inside(form).LBBook, Qt::NoModifier, Inside(form).LBChapter},
        {Inside(form).LBChapter, Qt::NoModifier, Inside(form).LBVerse},
        {Inside(form).LBVerse, Qt::ShiftModifier, Inside(form).LBChapter},
        {Inside(form).LBChapter, Qt::ShiftModifier, Inside(form).LBBook},
        {Inside(form).EVersFastInput, Qt::ShiftModifier, Inside(form).EChaptFastInput},
        {Inside(form).EChaptFastInput, Qt::ShiftModifier, Inside(form).EBookFastInput},
    };
    for (const auto &step : steps) {
        step.from->setFocus();
        press(Qt::Key_Tab, step.shift);
        EXPECT_EQ(form->focusWidget(), step.to) << step.from->objectName().toStdString();
    }
    // Tab in the verse list goes on as usual: somewhere, but not back by the map.
    Inside(form).LBVerse->setFocus();
    press(Qt::Key_Tab);
    EXPECT_NE(form->focusWidget(), Inside(form).LBVerse);
    EXPECT_NE(form->focusWidget(), Inside(form).LBChapter);
}

TEST_F(HotKeysWindow, FocusKeysActOnTheirPageOnly)
{
    Inside(form).LBVerse->setFocus();
    press(Qt::Key_F7);
    EXPECT_EQ(form->focusWidget(), Inside(form).EBookFastInput);
    press(Qt::Key_F8);
    EXPECT_EQ(form->focusWidget(), Inside(form).EChaptFastInput);
    press(Qt::Key_F9);
    EXPECT_EQ(form->focusWidget(), Inside(form).EVersFastInput);
    press(Qt::Key_F4);
    EXPECT_EQ(form->focusWidget(), Inside(form).EFastInput);
    // The search box shows only for a module with a word index; shown, F3 goes there.
    if (searchProbe().box()->isVisible()) {
        press(Qt::Key_F3);
        EXPECT_EQ(form->focusWidget(), searchProbe().box());
    }

    // Ctrl+S on the Bible page: nothing.
    Inside(form).LBVerse->setFocus();
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(form->focusWidget(), Inside(form).LBVerse);

    // F7 on the Text page: the Bible page's edits cannot take the focus.
    Inside(form).MainPageControl->setCurrentIndex(1);
    Inside(form).TSText->MText->setFocus();
    for (int key : {Qt::Key_F7, Qt::Key_F8, Qt::Key_F9, Qt::Key_F4})
        press(key);
    EXPECT_EQ(form->focusWidget(), Inside(form).TSText->MText);
    // Ctrl+F3 on the Text page leaves the search results alone.
    form->ReactionOnCtrlF3Execute(nullptr);
    EXPECT_TRUE(searchProbe().results()->isHidden());
}

TEST_F(HotKeysWindow, ShowSlideByKeyAndByMenuPostsTheSameCommand)
{
    PostedCommands posted;
    form->installEventFilter(&posted);
    Inside(form).LBBook->setFocus();
    press(Qt::Key_F5);
    QCoreApplication::processEvents();
    EXPECT_EQ(posted.commands, QList<int>{UM_SHOWSLIDE});
    // The verse list takes the focus.
    EXPECT_EQ(form->focusWidget(), Inside(form).LBVerse);
    form->FindMenuItem("N24")->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(posted.commands, QList<int>({UM_SHOWSLIDE, UM_SHOWSLIDE}));

    posted.commands.clear();
    press(Qt::Key_F12);
    press(Qt::Key_F5, Qt::ControlModifier);
    form->FindMenuItem("N34")->trigger();
    form->FindMenuItem("N35")->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(posted.commands, QList<int>({UM_BLACKSCREEN, UM_BLANKSLIDE, UM_BLACKSCREEN, UM_BLANKSLIDE}));

    // Nothing while the window is disabled.
    posted.commands.clear();
    form->setEnabled(false);
    pressKey(Inside(form).LBVerse, Qt::Key_F5);
    form->setEnabled(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(posted.commands.isEmpty());
    form->removeEventFilter(&posted);
}

TEST_F(HotKeysWindow, NoKeyOfTheWindowActsWhileTheSettingsDialogIsOpen)
{
    PostedCommands posted;
    form->installEventFilter(&posted);
    Inside(form).LBVerse->setFocus();
    TSettingsForm dialog(settingsHost());
    bool asked = false;
    whenModal<TSettingsForm>([&](TSettingsForm *open) {
        asked = true;
        pressKey(Inside(form).LBVerse, Qt::Key_F5);
        pressKey(Inside(form).LBVerse, Qt::Key_F12);
        pressKey(open->HotKeys->KeyCombos[0], Qt::Key_F5);
        open->BBCancel->click();
    });
    dialog.exec();
    QCoreApplication::processEvents();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(posted.commands.isEmpty());
    form->removeEventFilter(&posted);
}

TEST_F(HotKeysWindow, AKeyChangedInTheDialogWorksRightAfterOk)
{
    PostedCommands posted;
    form->installEventFilter(&posted);
    {
        TSettingsForm dialog(settingsHost());
        choose(dialog.HotKeys->KeyCombos[0], "Shift+F2");
        dialog.BBOkClick();
    }
    EXPECT_TRUE(params->HotKeys.contains("ShowSlide=Shift+F2"));
    EXPECT_TRUE(PreviewAreaProbe(Inside(form).PreviewArea).SBShowOutScr()->toolTip().endsWith(" (Shift+F2)"));
    Inside(form).LBVerse->setFocus();
    press(Qt::Key_F5);
    press(Qt::Key_F2, Qt::ShiftModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(posted.commands, QList<int>{UM_SHOWSLIDE});
    form->removeEventFilter(&posted);
    // The dialog is gone: the table no longer points at its boxes.
    for (const THotKeyParam &row : HotKeyParams)
        EXPECT_EQ(row.EditCombo, nullptr);
}

TEST_F(HotKeysWindow, AKeyTakenAlreadyMovesOnYesAndStaysOnNo)
{
    TSettingsForm dialog(settingsHost());
    TSettingsHotKeys &page = *dialog.HotKeys;
    ASSERT_EQ(page.KeyCombos.size(), 14);
    EXPECT_EQ(page.KeyCombos[0]->objectName(), "CBShowSlide");
    EXPECT_EQ(page.KeyCombos[8]->objectName(), "CBBackRgWithoutSlide");
    EXPECT_EQ(HotKeyParams[2].EditCombo, page.KeyCombos[2]);
    EXPECT_EQ(shownKeys(page), builtInKeys());
    QComboBox *showSlide = page.KeyCombos[0], *search = page.KeyCombos[2];
    {
        // F5 for "Search" while "ShowSlide" has it: Yes moves it.
        ScopedMessageBoxRecorder boxes(mrYes);
        choose(search, "F5");
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].caption, "Внимание");
        EXPECT_EQ(boxes.shown[0].text, "Комбинация \"F5 \"занята в ShowSlide\nИспользовать для новой функции?");
        EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Question);
        EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNo);
        EXPECT_EQ(showSlide->currentText(), "(None)");
        EXPECT_EQ(search->currentText(), "F5");
    }
    {
        // A later conflicting change of "ShowSlide" answered No: back to "(None)", not F5.
        ScopedMessageBoxRecorder boxes(mrNo);
        choose(showSlide, "F4");
        EXPECT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(showSlide->currentText(), "(None)");
        EXPECT_EQ(page.KeyCombos[3]->currentText(), "F4");
        // No keeps the changed row's earlier key, the built-in one too.
        choose(page.KeyCombos[1], "F12");
        EXPECT_EQ(page.KeyCombos[1]->currentText(), "Esc");
        // "(None)" never conflicts.
        choose(page.KeyCombos[4], "(None)");
        EXPECT_EQ(boxes.shown.size(), 2);
    }
    // A choice without conflict asks nothing; the set list shows " - " again.
    page.CBHotKeys->setCurrentIndex(-1);
    choose(page.KeyCombos[5], "Shift+F6");
    EXPECT_EQ(page.CBHotKeys->currentText(), " - ");
    dialog.BBOkClick();
    EXPECT_TRUE(params->HotKeys.contains("ShowSlide=(None)"));
    EXPECT_TRUE(params->HotKeys.contains("Search=F5"));
    EXPECT_TRUE(params->HotKeys.contains("MainWin=Shift+F6"));
    EXPECT_TRUE(keyOf("ReactionOnF5").isEmpty());
    EXPECT_EQ(keyOf("ReactionOnF3"), QKeySequence(Qt::Key_F5));
}

TEST_F(HotKeysWindow, NamedSetsAreSavedChosenAndDeletedAtOnce)
{
    params->HotKeys = {"ShowSlide=F8", "Search=(None)", "Plan=bogus"};
    form->ApplyHotKeys();
    {
        TSettingsForm dialog(settingsHost());
        TSettingsHotKeys &page = *dialog.HotKeys;
        QStringList inForce = builtInKeys();
        inForce[0] = "F8";
        inForce[2] = "(None)";
        // A text that is no key shows nothing; OK would store the built-in key.
        inForce[4] = "";
        EXPECT_EQ(shownKeys(page), inForce);
        EXPECT_EQ(page.CBHotKeys->count(), 1);
        EXPECT_EQ(page.CBHotKeys->currentText(), " - ");
        EXPECT_FALSE(page.PSBDelHotKeys->isEnabled());

        // " - " shows the built-in keys, the default button the keys in force
        // as stored: a row without a value shows nothing, which OK stores as
        // its built-in key.
        choose(page.CBHotKeys, " - ");
        EXPECT_EQ(shownKeys(page), builtInKeys());
        page.PSBDefaultHotKey->click();
        QStringList stored(14, QString());
        stored[0] = "F8";
        stored[2] = "(None)";
        EXPECT_EQ(shownKeys(page), stored);

        // Saved under a name: at once, and chosen.
        choose(page.KeyCombos[1], "Shift+F1");
        answerSetName("Вечер");
        page.PSBSaveHotKeys->click();
        EXPECT_EQ(page.CBHotKeys->currentText(), "Вечер");
        EXPECT_TRUE(page.PSBDelHotKeys->isEnabled());
        TMemIniFile saved(setsFile());
        EXPECT_EQ(saved.ReadSections(), QStringList{"Вечер"});
        EXPECT_EQ(saved.ReadString("Вечер", "HideSlide", "?"), "Shift+F1");
        EXPECT_EQ(saved.ReadString("Вечер", "Plan", "?"), "");
        EXPECT_EQ(saved.ReadSection("Вечер").size(), 14);

        // An empty name saves nothing; Cancel neither.
        answerSetName("   ");
        page.PSBSaveHotKeys->click();
        answerSetName("Утро", false);
        page.PSBSaveHotKeys->click();
        EXPECT_EQ(TMemIniFile(setsFile()).ReadSections(), QStringList{"Вечер"});

        // Changed, then chosen again: as saved.
        choose(page.KeyCombos[1], "Shift+F3");
        EXPECT_EQ(page.CBHotKeys->currentText(), " - ");
        choose(page.CBHotKeys, "Вечер");
        EXPECT_EQ(page.KeyCombos[1]->currentText(), "Shift+F1");
        EXPECT_EQ(page.KeyCombos[0]->currentText(), "F8");
        EXPECT_EQ(page.KeyCombos[4]->currentText(), "");

        // A second set, saved over the first name's keys by its name.
        choose(page.KeyCombos[13], "Shift+F12");
        answerSetName("Утро");
        page.PSBSaveHotKeys->click();
        EXPECT_EQ(TMemIniFile(setsFile()).ReadSections(), QStringList({"Вечер", "Утро"}));
        dialog.BBCancelClick();
    }
    // Cancel keeps the saved sets; the keys in force stay.
    EXPECT_TRUE(params->HotKeys.contains("Search=(None)"));
    TSettingsForm dialog(settingsHost());
    TSettingsHotKeys &page = *dialog.HotKeys;
    EXPECT_EQ(page.CBHotKeys->count(), 3);
    choose(page.CBHotKeys, "Утро");
    EXPECT_EQ(page.KeyCombos[13]->currentText(), "Shift+F12");
    {
        // Deleting asks first; No keeps the set.
        ScopedMessageBoxRecorder boxes(mrNo);
        page.PSBDelHotKeys->click();
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].text, "Удалить набор: \"Утро\"?");
        EXPECT_EQ(boxes.shown[0].caption, "Удаление набора гор. клавиш");
        EXPECT_EQ(boxes.shown[0].icon, MsgIcon::None);
        EXPECT_EQ(page.CBHotKeys->count(), 3);
    }
    {
        ScopedMessageBoxRecorder boxes(mrYes);
        page.PSBDelHotKeys->click();
        EXPECT_EQ(TMemIniFile(setsFile()).ReadSections(), QStringList{"Вечер"});
        EXPECT_EQ(page.CBHotKeys->count(), 2);
        EXPECT_EQ(page.CBHotKeys->currentText(), " - ");
        EXPECT_FALSE(page.PSBDelHotKeys->isEnabled());
    }
}

TEST_F(HotKeysWindow, APlugInPageGetsItsKeysThroughItsFrame)
{
    form.reset();
    TRecordingFrame *frame = RegisterRecordingFrame();
    frame->FPageFlags = ppModuleBar | ppModuleTabs | ppSearch;
    startWindow();
    Inside(form).MainPageControl->setCurrentIndex(2);
    JournalPanelProbe(Inside(form).JournalPanel).LBPlanPlug()->setFocus();
    frame->log.clear();
    for (const auto &[key, shift] : std::initializer_list<std::pair<int, Qt::KeyboardModifiers>>{
             {Qt::Key_S, Qt::ControlModifier},
             {Qt::Key_F7, Qt::NoModifier},
             {Qt::Key_F8, Qt::NoModifier},
             {Qt::Key_F9, Qt::NoModifier}})
        press(key, shift);
    EXPECT_EQ(frame->log, QStringList({"HandleSaveKey", "OnFastInputBook", "OnFastInputChapter", "OnFastInputVers"}));
    // Enter in the plan opens its row; Ctrl+F3 toggles the frame's search panel.
    frame->plan = QStringList({"Часть 1", "Часть 2"});
    JournalPanelProbe(Inside(form).JournalPanel).LBPlanPlug()->SetCount(2);
    JournalPanelProbe(Inside(form).JournalPanel).LBPlanPlug()->SelectRow(1);
    JournalPanelProbe(Inside(form).JournalPanel).LBPlanPlug()->setFocus();
    frame->log.clear();
    press(Qt::Key_Return);
    EXPECT_EQ(frame->log, QStringList{"Open 1 1"});
    frame->calls.clear();
    press(Qt::Key_F3, Qt::ControlModifier);
    EXPECT_EQ(frame->calls, QStringList{"show"});
}
