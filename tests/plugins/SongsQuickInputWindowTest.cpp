// The songs page's quick input, keys and context menus in a started main
// window, and the numbering and sorting commands: the song and part boxes as
// the operator types into them, their colours, the menus in view and edit
// mode, a song's new number with its refusals, and the sorts of a group and
// of the whole songbook.
#include "tests/plugins/SongsWindowFixture.h"
#include "mainwindow/panels/SearchPanelUnit.h"

#include "core/ColorUnit.h"
#include "core/InputQueryUnit.h"
#include "core/ParamsUnit.h"
#include "plugins/SongEditChunkUnit.h"
#include "tests/mainwindow/WindowTestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {

// Finds an action by object name, at any depth below the owner. A missing one is reported as a
// failure but still returned as null, because a fatal assertion cannot be used in a function that
// returns a value.
QAction *item(const QObject *owner, const char *name)
{
    auto *action = owner->findChild<QAction *>(QString::fromLatin1(name));
    EXPECT_NE(action, nullptr) << name;
    return action;
}

// Gives object names instead of captions, in menu order, so that comparisons do not depend on the
// interface language.
QStringList visibleItems(const QMenu *menu)
{
    QStringList names;
    for (const QAction *action : menu->actions())
        if (action->isVisible())
            names.append(action->objectName());
    return names;
}

// Looks at the enabled flag alone, in menu order; whether an item is shown is the concern of
// visibleItems.
QStringList enabledItems(const QMenu *menu)
{
    QStringList names;
    for (const QAction *action : menu->actions())
        if (action->isEnabled())
            names.append(action->objectName());
    return names;
}

// Adds a common start and short readers to the songs window fixture. start() writes the songbooks
// before the window is created and leaves the first song of "Гимны" selected. The readers look
// into the page at each call, so they give the present state after every sort, move or menu
// rebuild.
class SongsQuickInput : public SongsWindow
{
protected:
    void start()
    {
        writeBoth();
        startSongs();
        showSongs();
    }
    TModuleItem *hymns() const { return songs->FModules[Hymns]; }
    // Empty when no row is selected, since item(-1) would give a null pointer.
    QString selectedSongText() const
    {
        const int row = songs->LBName->currentRow();
        return row >= 0 ? songs->LBName->item(row)->text() : QString();
    }
    // Empties the box first, so that each input starts from nothing, then enters the text as
    // typing. The page reacts to the typing, so a longer input passes through its shorter
    // beginnings on the way.
    void typeSong(const QString &text)
    {
        songs->ENameFastInput->clear();
        typeText(songs->ENameFastInput, text);
    }
    QStringList highlighted() const { return *songs->FSearchWords; }
    QMenu *addToGroup() const { return songs->PMSongContext->findChild<QMenu *>("NAddToGroup"); }
};

// One input into the song box: the group and song rows selected beforehand, the text typed, and
// the row expected to be selected at the end. Rows count from 0, while the typed numbers are the
// songbook's.
struct SongInputCase
{
    int groupRow;
    int startRow;
    const char *typed;
    const char *song; // the selected row afterwards
};

// Digits are compared with the song's number in the songbook, not with its row in the group; other
// text is compared with titles by words, in any order, without regard to case, punctuation or ё
// against е.
TEST_F(SongsQuickInput, TheSongBoxChoosesByNumberOrByTitleWords)
{
    start();
    // "Утро" lists songs 6 and 1, "Вечер" song 3.
    const SongInputCase cases[] = {
        {1, 0, "1", "1. Солнце"},     // number 1 is the group's second row
        {1, 1, "6", "6. Песня 6"},
        {1, 0, "3", "6. Песня 6"},     // no shown song has it: the selection stays
        {1, 0, "99", "6. Песня 6"},
        {0, 0, "4", "4. Песня 4"},
        {0, 0, "песня 5", "5. Песня 5"},
        {0, 4, "5 ПЕСНЯ", "5. Песня 5"},
        {0, 0, "сОлнцё!", "1. Солнце"},
        {0, 2, "xyz", "3. Песня 3"},
    };
    for (const SongInputCase &c : cases) {
        SCOPED_TRACE(c.typed);
        click(songs->LBGroup, c.groupRow);
        // The song row is clicked in each case because pressing a group that is already selected
        // keeps the song chosen by the case before.
        click(songs->LBName, c.startRow);
        typeSong(QString::fromUtf8(c.typed));
        EXPECT_EQ(selectedSongText(), QString::fromUtf8(c.song));
    }
    // A title match shows the song's first part.
    click(songs->LBGroup, 0);
    click(songs->LBName, 0);
    // Moves away from part 0 first, so the return to it can be told from a selection that never
    // moved. The song itself is already the selected one, and the match still goes to its first
    // part.
    click(songs->LBText, 2);
    typeSong("солнце");
    EXPECT_EQ(songs->LBText->currentRow(), 0);
    EXPECT_EQ(preview(), "Свет утра | над землёй | и над морем");
    typeSong("песня 2");
    EXPECT_EQ(preview(), "Текст 2 | ***");
}

TEST_F(SongsQuickInput, UpAndDownInTheSongBoxStepTheSongsAndStayInTheBox)
{
    start();
    click(songs->LBName, 0);
    // No title contains this text, so the rows can only move through the keys. The cursor is put
    // in the middle to show that Up and Down do not shift it.
    songs->ENameFastInput->setText("абв");
    songs->ENameFastInput->setCursorPosition(1);
    pressKey(songs->ENameFastInput, Qt::Key_Up);
    EXPECT_EQ(songs->LBName->currentRow(), 0);
    EXPECT_EQ(songs->ENameFastInput->cursorPosition(), 1);
    pressKey(songs->ENameFastInput, Qt::Key_Down);
    EXPECT_EQ(songs->LBName->currentRow(), 1);
    EXPECT_EQ(preview(), "Текст 2 | ***");
    EXPECT_EQ(songs->ENameFastInput->cursorPosition(), 1);
    // Row 5 is the last of six songs: Down stays there instead of wrapping round to the first, as
    // Up stayed on row 0 above.
    click(songs->LBName, 5);
    pressKey(songs->ENameFastInput, Qt::Key_Down);
    EXPECT_EQ(songs->LBName->currentRow(), 5);
    pressKey(songs->ENameFastInput, Qt::Key_Up);
    EXPECT_EQ(songs->LBName->currentRow(), 4);
    EXPECT_EQ(preview(), "Текст 5 | ***");
}

// Typing selects the first part that fits and highlights the words. Deleting a character changes
// the highlighting alone, so correcting a typing error does not make the list jump.
TEST_F(SongsQuickInput, ThePartBoxChoosesAPartAndBackspaceOnlyChangesTheHighlighting)
{
    start();
    click(songs->LBName, 0);
    typeText(songs->ETextFastInput, "вечер");
    EXPECT_EQ(songs->LBText->currentRow(), 2);
    EXPECT_EQ(preview(), "Вечер | ***");
    EXPECT_EQ(highlighted(), QStringList{"вечер"});

    // Goes back to part 0 while the box still holds "вечер". After the Backspace "вече" is
    // highlighted but the row stays at 0; typing the missing letter searches again and finds part
    // 2.
    click(songs->LBText, 0);
    pressKey(songs->ETextFastInput, Qt::Key_Backspace);
    EXPECT_EQ(songs->ETextFastInput->text(), "вече");
    EXPECT_EQ(highlighted(), QStringList{"вече"});
    EXPECT_EQ(songs->LBText->currentRow(), 0);
    typeText(songs->ETextFastInput, "р");
    EXPECT_EQ(songs->LBText->currentRow(), 2);

    // Words in any order, ё as е, punctuation ignored; the highlight words
    // are the normalised text.
    songs->ETextFastInput->clear();
    typeText(songs->ETextFastInput, "землё, утра");
    EXPECT_EQ(songs->LBText->currentRow(), 0);
    EXPECT_EQ(highlighted(), (QStringList{"земле", "утра"}));
    songs->ETextFastInput->clear();
    typeText(songs->ETextFastInput, "слава");
    EXPECT_EQ(songs->LBText->currentRow(), 1);

    // Up and Down step the parts.
    pressKey(songs->ETextFastInput, Qt::Key_Down);
    EXPECT_EQ(songs->LBText->currentRow(), 2);
    pressKey(songs->ETextFastInput, Qt::Key_Down);
    EXPECT_EQ(songs->LBText->currentRow(), 2);
    pressKey(songs->ETextFastInput, Qt::Key_Up);
    EXPECT_EQ(songs->LBText->currentRow(), 1);
    EXPECT_EQ(preview(), "Слава");
}

TEST_F(SongsQuickInput, WithTheResultsShownThePartBoxStepsTheResultsAndOnlyHighlights)
{
    start();
    click(songs->LBName, 0);
    // These words matter later: once the part box is empty again, highlighting falls back to the
    // text of the search box, "слава" and "свет", and not to the single word handed over with the
    // results.
    Inside(form).SearchPanel->SearchBox()->setText("слава свет");
    // Hits: "Солнце" part 2, "Песня 3".
    songs->SetSearchResults({TReference(0, 0, 1, 0), TReference(0, 0, 0, 2)}, {"слава"}, "(2)");
    ASSERT_TRUE(songs->IsSearchPanelVisible());
    typeText(songs->ETextFastInput, "в");
    EXPECT_EQ(highlighted(), QStringList{"в"});
    EXPECT_EQ(songs->LBText->currentRow(), 0); // result rows have no text to match
    // No result is selected yet, so the first Down goes to result 0 and not past it.
    pressKey(songs->ETextFastInput, Qt::Key_Down);
    EXPECT_EQ(songs->LBSearchRes->ItemIndex(), 0);
    EXPECT_EQ(preview(), "Слава");
    pressKey(songs->ETextFastInput, Qt::Key_Down);
    EXPECT_EQ(songs->LBSearchRes->ItemIndex(), 1);
    // A part opened from the results comes without the end marker, although it is the only part of
    // its song.
    EXPECT_EQ(preview(), "Текст 3");
    pressKey(songs->ETextFastInput, Qt::Key_Down);
    EXPECT_EQ(songs->LBSearchRes->ItemIndex(), 1);
    pressKey(songs->ETextFastInput, Qt::Key_Up);
    EXPECT_EQ(songs->LBSearchRes->ItemIndex(), 0);
    pressKey(songs->ETextFastInput, Qt::Key_Backspace);
    EXPECT_EQ(highlighted(), (QStringList{"слава", "свет"}));
    // With the panel hidden and the part box empty no source of words is left, and the
    // highlighting goes.
    songs->HideSearchPanel();
    EXPECT_TRUE(highlighted().isEmpty());
}

// Checks the colour change on entering and leaving a box, and which box each of the host's three
// quick input calls focuses. The last two share the part box, since songs have no third level to
// type into.
TEST_F(SongsQuickInput, TheBoxesTakeTheFocusColourAndTheHostsKeysFocusThem)
{
    start();
    ASSERT_EQ(params->ActiveInputFieldColor, TColor(15790335));
    for (QLineEdit *edit : {songs->ENameFastInput, songs->ETextFastInput}) {
        SCOPED_TRACE(edit->objectName().toStdString());
        const QColor normal = edit->palette().color(QPalette::Base);
        edit->setText("12");
        // Focus events are sent by hand, so the colour check does not depend on the window system
        // making the window active.
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(edit, &in);
        EXPECT_EQ(edit->palette().color(QPalette::Base), TColorToQColor(15790335));
        // Clears the selection before leaving, so that the full selection found afterwards must
        // come from leaving the box. The next text typed then replaces the old one.
        edit->deselect();
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(edit, &out);
        EXPECT_EQ(edit->palette().color(QPalette::Base), normal);
        EXPECT_EQ(edit->selectedText(), "12");
    }
    form->activateWindow();
    songs->OnFastInputBook();
    EXPECT_EQ(form->focusWidget(), songs->ENameFastInput);
    songs->OnFastInputChapter();
    EXPECT_EQ(form->focusWidget(), songs->ETextFastInput);
    // Takes the focus away first: the part box already had it, and the call would otherwise pass
    // without doing anything.
    songs->LBText->setFocus();
    songs->OnFastInputVers();
    EXPECT_EQ(form->focusWidget(), songs->ETextFastInput);
}

// The page keeps its own flag for Ctrl from the list's key events. It has to fall on release even
// though the release event still names Ctrl as held.
TEST_F(SongsQuickInput, CtrlIsReleasedInThePartListAndEnterShowsThePart)
{
    start();
    click(songs->LBText, 2);
    songs->LBText->setFocus();
    // As the window system sends them: the state before the key (Qt adds
    // Ctrl to the press and takes it from the release).
    QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
    QApplication::sendEvent(songs->LBText, &ctrl);
    EXPECT_TRUE(songs->FCtrlDown);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
    QApplication::sendEvent(songs->LBText, &release);
    EXPECT_FALSE(songs->FCtrlDown);

    // Outside edit mode Ctrl+Enter is Enter: the part goes live.
    pressKey(songs->LBText, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_GE(ticksUntilIdle(), 0);
    EXPECT_EQ(live->FQuote, "Вечер | ***");
}

// The same key that shows a part in view mode opens its editor here. Cancelling the editor must
// leave the songbook unmodified.
TEST_F(SongsQuickInput, CtrlEnterInThePartListEditsThePartInEditMode)
{
    start();
    songs->TBEditMode->click();
    click(songs->LBText, 1);
    QString edited;
    // Registered before the key press, because the editor is modal and the press returns after it
    // closes. If no editor opened, the name would stay empty and the comparison below would fail.
    whenModal<TSongEditChunkForm>([&](TSongEditChunkForm *editor) {
        edited = editor->CBName->currentText();
        editor->BBCancel->click();
    });
    pressKey(songs->LBText, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(edited, "Припев");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(songs->IsModified());
}

// Calls the popup handlers directly: they set visibility, enabled state and the list of groups,
// which can then be read without opening a menu on screen.
TEST_F(SongsQuickInput, TheSongMenuShowsOnlyThePlanItemInViewModeAndTheGroupsInEditMode)
{
    start();
    click(songs->LBName, 0); // "Солнце", listed by "Утро"
    songs->PMSongContextPopup();
    EXPECT_EQ(visibleItems(songs->PMSongContext), QStringList{"MenuItem1"});
    EXPECT_TRUE(item(songs->PMSongContext, "MenuItem1")->isEnabled());

    songs->TBEditMode->click();
    songs->PMSongContextPopup();
    EXPECT_EQ(visibleItems(songs->PMSongContext),
              (QStringList{"MenuItem1", "NAddToGroup", "N2", "NDoubleRefrain", "NDoubleRefrainByPrizn", "N5",
                           "NSongFormat"}));
    // One item for each group of the file, without "Все песни". The name carries the group's index
    // from 0, so "MI_0" is "Утро", which stands at row 1 of the group list. It is disabled because
    // it already holds this song.
    ASSERT_EQ(addToGroup()->actions().size(), 2);
    EXPECT_EQ(addToGroup()->actions()[0]->text(), "Утро");
    EXPECT_EQ(addToGroup()->actions()[0]->objectName(), "MI_0");
    EXPECT_FALSE(addToGroup()->actions()[0]->isEnabled());
    EXPECT_TRUE(addToGroup()->actions()[1]->isEnabled());
    // Building the list of groups is no edit; the mark appears with the trigger that follows.
    EXPECT_FALSE(songs->IsModified());
    addToGroup()->actions()[1]->trigger();
    EXPECT_TRUE(songs->IsModified());
    // The song is added at the end: "Вечер" had song index 2 and now has 2 and 0.
    EXPECT_EQ(hymns()->Groups->Get(1)->SongList,
              (QList<TSongName *>{hymns()->Songs->Get(2), hymns()->Songs->Get(0)}));

    // Now in every group: the items are there, all disabled; opened again
    // the menu does not repeat them.
    songs->PMSongContextPopup();
    ASSERT_EQ(addToGroup()->actions().size(), 2);
    EXPECT_TRUE(addToGroup()->menuAction()->isEnabled());
    EXPECT_TRUE(enabledItems(addToGroup()).isEmpty());

    // The group and part menus want a song and a part.
    songs->PMGroupEditPopup();
    EXPECT_EQ(enabledItems(songs->PMGroupEdit), (QStringList{"NDoubleRefrainAll", "NDoubleRefrainByPrizAll", "N8"}));
    songs->PMTextContextPopup();
    EXPECT_EQ(enabledItems(songs->PMTextContext), QStringList{"MIAddToPlan"});
    click(songs->LBGroup, 2);
    click(songs->LBGroup, 1);
    // Takes the selection off the song list while a group stays selected, the state in which the
    // group and song menus have nothing to work on.
    songs->LBName->setCurrentRow(-1);
    songs->PMGroupEditPopup();
    EXPECT_TRUE(enabledItems(songs->PMGroupEdit).isEmpty());
    songs->PMSongContextPopup();
    EXPECT_TRUE(enabledItems(songs->PMSongContext).isEmpty());
}

// Without a songbook the popup handlers have no groups, song or part to look at. They must still
// run in both modes and leave each item disabled and the list of groups empty.
TEST_F(SongsQuickInput, WithoutASongbookEveryItemOfTheThreeMenusIsDisabled)
{
    startSongs();
    showSongs();
    ASSERT_EQ(songs->CurrentSongbook(), nullptr);
    for (const bool edit : {false, true}) {
        SCOPED_TRACE(edit ? "edit mode" : "view mode");
        if (edit)
            songs->TBEditModeClick();
        songs->PMSongContextPopup();
        songs->PMGroupEditPopup();
        songs->PMTextContextPopup();
        for (QMenu *menu : {songs->PMSongContext, songs->PMGroupEdit, songs->PMTextContext})
            EXPECT_TRUE(enabledItems(menu).isEmpty()) << menu->objectName().toStdString();
        EXPECT_TRUE(addToGroup()->actions().isEmpty());
    }
}

// Setting a number moves the song to that place and shifts the songs between. Input that is no
// number from 1 up brings a warning and the same question again, until a number is accepted or the
// question is cancelled.
TEST_F(SongsQuickInput, SetNumberMovesTheSongAndRefusesWhatIsNoNumber)
{
    start();
    songs->TBEditMode->click();
    click(songs->LBName, 3); // "Песня 4"
    {
        // An empty answer means the question was cancelled: the song keeps its number and the
        // songbook is not marked. The question starts out with the present number, 4.
        ScopedInputQueryAnswers answers({std::nullopt});
        songs->TBSetNumSong->click();
        ASSERT_EQ(answers.shown.size(), 1);
        EXPECT_EQ(answers.shown[0].caption, "Перемещение песни");
        EXPECT_EQ(answers.shown[0].prompt, "Укажите новый номер песни");
        EXPECT_EQ(answers.shown[0].value, "4");
    }
    EXPECT_FALSE(songs->IsModified());
    EXPECT_EQ(rowTexts(songs->LBName)[3], "4. Песня 4");
    {
        ScopedInputQueryAnswers answers({QString("0"), QString("-5"), QString("abc"), QString("1")});
        ScopedMessageBoxRecorder boxes;
        songs->TBSetNumSong->click();
        // Three refused answers and the accepted one make four questions and three warnings. Each
        // new question offers the refused text again, so it can be corrected.
        ASSERT_EQ(answers.shown.size(), 4);
        EXPECT_EQ(answers.shown[1].value, "0");
        EXPECT_EQ(answers.shown[2].value, "-5");
        EXPECT_EQ(answers.shown[3].value, "abc");
        ASSERT_EQ(boxes.shown.size(), 3);
        for (const MessageBoxRequest &box : boxes.shown) {
            EXPECT_EQ(box.text, "Введите корректный номер песни");
            EXPECT_EQ(box.caption, "Перемещение песни");
            EXPECT_EQ(box.icon, MsgIcon::Warning);
        }
    }
    // "Песня 4" goes from 4 to 1, the three songs before it each move down by one, and 5 and 6
    // keep their numbers. Selection and preview follow the moved song.
    EXPECT_EQ(rowTexts(songs->LBName), (QStringList{"1. Песня 4", "2. Солнце", "3. Песня 2", "4. Песня 3",
                                                    "5. Песня 5", "6. Песня 6"}));
    EXPECT_EQ(songs->LBName->currentRow(), 0);
    EXPECT_EQ(preview(), "Текст 4 | ***");
    EXPECT_TRUE(songs->IsModified());

    // Past the count: the last song. In a group the row stays, the number changes.
    click(songs->LBGroup, 1);
    click(songs->LBName, 1); // "Солнце"
    {
        ScopedInputQueryAnswers answers({QString("99")});
        songs->TBSetNumSong->click();
    }
    // 99 is cut to the count, 6, so "Солнце" goes from 2 to 6 and "Песня 6" drops to 5. The group
    // keeps its own order, so the selected row is still 1.
    EXPECT_EQ(rowTexts(songs->LBName), (QStringList{"5. Песня 6", "6. Солнце"}));
    EXPECT_EQ(songs->LBName->currentRow(), 1);
    EXPECT_EQ(hymns()->Songs->Get(5)->Title, "Солнце");
}

// Sorting inside a group reorders the group's list and leaves the numbers alone; sorting in "Все
// песни" reorders the songbook itself and so renumbers the songs. In both cases the selection
// stays with the song, not with the row.
TEST_F(SongsQuickInput, SortingAGroupOrTheWholeSongbook)
{
    start();
    songs->TBEditMode->click();
    // "Утро" by number: song 1 before song 6; the songbook keeps its numbers.
    click(songs->LBGroup, 1);
    click(songs->LBName, 0); // "Песня 6"
    item(songs->PMSort, "NSortByNum")->trigger();
    EXPECT_EQ(rowTexts(songs->LBName), (QStringList{"1. Солнце", "6. Песня 6"}));
    EXPECT_EQ(selectedSongText(), "6. Песня 6");
    EXPECT_TRUE(songs->IsModified());
    item(songs->PMSort, "NSortByLiter")->trigger();
    EXPECT_EQ(rowTexts(songs->LBName), (QStringList{"6. Песня 6", "1. Солнце"}));
    EXPECT_EQ(selectedSongText(), "6. Песня 6");

    // "Все песни" by number: nothing changes, yet the songbook is marked.
    ASSERT_TRUE(songs->SaveSongbook(false));
    click(songs->LBGroup, 0);
    click(songs->LBName, 0);
    const QStringList all = rowTexts(songs->LBName);
    songs->NSortByNumClick();
    EXPECT_EQ(rowTexts(songs->LBName), all);
    EXPECT_TRUE(songs->IsModified());

    // By title: every song takes a new number; the groups keep their order.
    songs->NSortByLiterClick();
    EXPECT_EQ(rowTexts(songs->LBName), (QStringList{"1. Песня 2", "2. Песня 3", "3. Песня 4", "4. Песня 5",
                                                    "5. Песня 6", "6. Солнце"}));
    // "Солнце" went from number 1 to 6 as the last title in order, and the selection went with it
    // from row 0 to row 5.
    EXPECT_EQ(selectedSongText(), "6. Солнце");
    EXPECT_EQ(preview(), "Свет утра | над землёй | и над морем");
    click(songs->LBGroup, 1);
    // The group still lists the same two songs in the same order; their new numbers, 5 and 6, come
    // from the songbook.
    EXPECT_EQ(rowTexts(songs->LBName), (QStringList{"5. Песня 6", "6. Солнце"}));
}

// The key does what the save button would do, so it does nothing while the button is hidden, even
// with unsaved changes.
TEST_F(SongsQuickInput, CtrlSSavesOnlyWithTheSaveButtonEnabledAndShown)
{
    start();
    songs->SetModified(); // view mode: the button is hidden
    pressKey(form.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(songs->IsModified());
    // False tells the caller that the key was not used here.
    EXPECT_FALSE(songs->HandleSaveKey());
    // Edit mode brings the button into view and keeps the modified mark, so the same key now saves
    // and clears it.
    songs->TBEditMode->click();
    pressKey(form.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(songs->IsModified());
}

} // namespace
