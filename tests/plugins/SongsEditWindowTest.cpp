// The songs page editing its songbook in a started main window: edit mode,
// the group and song commands with their questions, the attributes dialog of
// a song and of the songbook, and the save question when leaving edit mode,
// switching songbooks, opening the settings and closing the program.
#include "tests/plugins/SongsWindowFixture.h"
#include "platform/SystemErrorUnit.h"

#include "core/InputQueryUnit.h"
#include "modules/CharIndexUnitV21.h"
#include "modules/CreateIDXThreadUnit.h"
#include "platform/FileDialogUnit.h"
#include "plugins/SongEditNameUnit.h"
#include "plugins/SongbookEditUnit.h"
#include "tests/mainwindow/WindowTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cerrno>

namespace {

// A file that can't be opened and an empty file both give an empty array. A comparison of two such
// results would pass without proving anything, so start() asserts that its copy holds something
// before a test relies on it.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A test that calls start() works on the two songbooks of the fixture and has hymnsPath and saved
// filled in. A test that needs its own songbook, or must touch a file before the window opens,
// writes the files itself and calls startSongs() and showSongs() directly; both members then stay
// empty.
class SongsEditing : public SongsWindow
{
protected:
    // The order matters: the songbooks are written first, then the window starts, and the copy of
    // the file is taken before the test edits anything. An ASSERT in a helper ends only the
    // helper, so after a failure here the test body still runs on.
    void start()
    {
        writeBoth();
        startSongs();
        showSongs();
        hymnsPath = DataFolder + "Modules/hymns.lmm";
        saved = fileBytes(hymnsPath);
        ASSERT_FALSE(saved.isEmpty());
    }
    void editMode()
    {
        songs->TBEditMode->click();
        ASSERT_TRUE(songs->EditMode());
    }
    // Looked up on each call and not kept, so a test that reverts or switches songbooks asks for
    // the current item again instead of holding an old pointer.
    TModuleItem *hymns() const { return songs->FModules[Hymns]; }
    // A change that marks the songbook: "Вечер" renamed.
    void renameEvening(const QString &name = "Ночь")
    {
        // The question opens inside the click, so its answer has to be in place before the button
        // is pressed. Row 2 of the list is group 1 of the songbook, because row 0 is the "Все
        // песни" line and has no group behind it; the tests therefore read the new name from
        // Groups->Get(1).
        ScopedInputQueryAnswers answers({name});
        click(songs->LBGroup, 2);
        songs->TBChangeGroup->click();
        ASSERT_TRUE(songs->IsModified());
    }

    // Set by start() and empty in a test that doesn't call it.
    QString hymnsPath;
    // The songbook file as it was before any edit. Tests compare the file with it to prove that
    // No, Cancel or a failed write left the disk alone, and that a real save did not.
    QByteArray saved;
};

} // namespace

TEST_F(SongsEditing, EditModeShowsTheEditBarsAndViewModeHidesThemAgain)
{
    start();
    editMode();
    // Naming the element type lets controls of different classes go through one loop; the object
    // name in the message tells which of them failed.
    for (QWidget *w : std::initializer_list<QWidget *>{songs->CBGroupEdit, songs->CBNameEdit, songs->CBTextEdit,
                                                       songs->TBViewMode, songs->TBSave, songs->TBParamEdit})
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_FALSE(songs->TBEditMode->isVisible());
    EXPECT_FALSE(songs->TBParamShow->isVisible());
    // Entering edit mode changes nothing in the songbook, so there is nothing to save yet.
    EXPECT_FALSE(songs->TBSave->isEnabled());
    EXPECT_EQ(songs->LBGroup->PopupMenu, songs->PMGroupEdit);
    EXPECT_TRUE(songs->LBName->dragEnabled());
    {
        // Leaving edit mode asks about saving only when something was changed. The recorder is
        // here to show that no question came up.
        ScopedMessageBoxRecorder boxes;
        songs->TBViewMode->click();
        EXPECT_TRUE(boxes.shown.isEmpty());
    }
    EXPECT_FALSE(songs->EditMode());
    EXPECT_FALSE(songs->CBGroupEdit->isVisible());
    EXPECT_TRUE(songs->TBParamShow->isVisible());
    EXPECT_EQ(songs->LBGroup->PopupMenu, nullptr);
    EXPECT_FALSE(songs->LBName->dragEnabled());
}

// The list is edited step by step and each block builds on the one before: three rows at the
// start, four after the new group, five after the copy and four again after the deletion.
// Inserting or removing a step shifts the row numbers used further down.
TEST_F(SongsEditing, GroupCommandsEditTheGroupsAndAnEmptyNameIsAskedAgain)
{
    start();
    editMode();
    {
        // Two answers for one command: the empty one brings the error box and the question again,
        // the second is taken. That makes two questions and one box.
        ScopedInputQueryAnswers answers({QString(), QString("Праздник")});
        ScopedMessageBoxRecorder boxes;
        pressKey(songs->LBGroup, Qt::Key_Insert);
        ASSERT_EQ(answers.shown.size(), 2);
        EXPECT_EQ(answers.shown[0].caption, "Создание группы");
        EXPECT_EQ(answers.shown[0].prompt, "Введите название группы");
        // The repeated question starts empty, as a new group has no earlier name. The rename below
        // differs: there the repeated question offers the old name.
        EXPECT_EQ(answers.shown[1].value, "");
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].text, "Введите название");
        EXPECT_EQ(boxes.shown[0].caption, "Ошибка ввода");
        EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Error);
    }
    EXPECT_EQ(rowTexts(songs->LBGroup), (QStringList{"Все песни", "Утро", "Вечер", "Праздник"}));
    // The new group goes to the end, after rows 0 to 2, and is selected. It starts without songs,
    // so the song list is empty.
    EXPECT_EQ(songs->LBGroup->currentRow(), 3);
    EXPECT_EQ(songs->LBName->count(), 0);
    EXPECT_TRUE(songs->IsModified());

    // Rename: an empty answer brings the old name back into the question.
    click(songs->LBGroup, 1);
    {
        ScopedInputQueryAnswers answers({QString(), QString("Рассвет")});
        ScopedMessageBoxRecorder boxes;
        songs->TBChangeGroup->click();
        ASSERT_EQ(answers.shown.size(), 2);
        EXPECT_EQ(answers.shown[0].caption, "Редактирование группы");
        EXPECT_EQ(answers.shown[1].value, "Утро");
        EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Warning);
    }
    EXPECT_EQ(rowTexts(songs->LBGroup)[1], "Рассвет");
    EXPECT_EQ(songs->LBGroup->currentRow(), 1);

    // Duplicate shares the songs; Cancel abandons.
    {
        // std::nullopt stands for Cancel, as opposed to an empty string, which is an answer and
        // would bring the question back.
        ScopedInputQueryAnswers answers({std::nullopt});
        songs->TBCopyGroup->click();
        EXPECT_EQ(answers.shown[0].caption, "Дублирование группы");
        EXPECT_EQ(answers.shown[0].value, "Рассвет");
    }
    EXPECT_EQ(songs->LBGroup->count(), 4);
    {
        ScopedInputQueryAnswers answers({QString("Копия")});
        songs->TBCopyGroup->click();
    }
    // The copy is also added at the end: rows 0 to 3 were taken, so it gets row 4. Its songs keep
    // the order they have in the group, and the number before a title is the song's place in the
    // songbook, which is why 6 stands before 1.
    EXPECT_EQ(songs->LBGroup->currentRow(), 4);
    EXPECT_EQ(rowTexts(songs->LBName), (QStringList{"6. Песня 6", "1. Солнце"}));

    // Down and up.
    click(songs->LBGroup, 1);
    songs->TBDownGroup->click();
    EXPECT_EQ(rowTexts(songs->LBGroup), (QStringList{"Все песни", "Вечер", "Рассвет", "Праздник", "Копия"}));
    // The selection follows the moved group and does not stay on the row, so pressing Up straight
    // after Down brings back both the order and the selection.
    EXPECT_EQ(songs->LBGroup->currentRow(), 2);
    songs->TBUpGroup->click();
    EXPECT_EQ(songs->LBGroup->currentRow(), 1);
    EXPECT_EQ(rowTexts(songs->LBGroup)[1], "Рассвет");

    // Delete: No keeps, Yes deletes and keeps the songs; the same row is selected.
    {
        ScopedMessageBoxRecorder boxes(mrNo);
        songs->TBDelGroup->click();
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].caption, "Удаление группы");
        EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNo);
    }
    // Still five rows: "Все песни" and four groups.
    EXPECT_EQ(songs->LBGroup->count(), 5);
    {
        // The Delete key in the list has to lead to the same command as the button above.
        ScopedMessageBoxRecorder boxes(mrYes);
        pressKey(songs->LBGroup, Qt::Key_Delete);
    }
    EXPECT_EQ(rowTexts(songs->LBGroup), (QStringList{"Все песни", "Вечер", "Праздник", "Копия"}));
    EXPECT_EQ(songs->LBGroup->currentRow(), 1);
    // Deleting a group removes only the grouping; the six songs remain in the songbook.
    EXPECT_EQ(hymns()->Songs->Count(), 6);
    // The copy has moved from row 4 to row 3 because a row above it is gone. It still lists both
    // songs although the group it was made from no longer exists, so the two groups do not share
    // one list.
    click(songs->LBGroup, 3);
    EXPECT_EQ(rowTexts(songs->LBName), (QStringList{"6. Песня 6", "1. Солнце"}));
}

TEST_F(SongsEditing, SongCommandsDeleteMoveAndDuplicateSongsInTheirList)
{
    start();
    editMode();
    // At row 0 the first song down becomes number 2.
    click(songs->LBName, 0);
    // With "Все песни" selected the move changes the order of the songbook itself, so the numbers
    // of both songs change with it. In a group the numbers would not follow the row.
    songs->TBDownSong->click();
    EXPECT_EQ(rowTexts(songs->LBName).mid(0, 2), (QStringList{"1. Песня 2", "2. Солнце"}));
    EXPECT_EQ(songs->LBName->currentRow(), 1);
    // The text list still shows "Солнце", the song that was moved, with its three parts.
    EXPECT_EQ(rowTexts(songs->LBText).size(), 3);
    songs->TBUpSong->click();
    EXPECT_EQ(songs->LBName->currentRow(), 0);

    // Deleted from a group, the song stays in the songbook.
    click(songs->LBGroup, 1);
    // Row 1 of "Утро" is "1. Солнце"; row 0 is "6. Песня 6".
    click(songs->LBName, 1);
    {
        ScopedMessageBoxRecorder boxes(mrYes);
        songs->TBDelSong->click();
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].text, "Удалить песню из группы?");
        EXPECT_EQ(boxes.shown[0].caption, "Удаление песни из группы");
    }
    EXPECT_EQ(rowTexts(songs->LBName), QStringList{"6. Песня 6"});
    // The deleted song was the last row, so the selection falls back to the row before it.
    EXPECT_EQ(songs->LBName->currentRow(), 0);
    EXPECT_EQ(hymns()->Songs->Count(), 6);

    // At row 0 it leaves every group; the songs after it are renumbered.
    click(songs->LBGroup, 0);
    // Row 2 is "3. Песня 3", the only song of the group "Вечер". The check of that group further
    // down relies on this choice: it must end up empty.
    click(songs->LBName, 2);
    {
        ScopedMessageBoxRecorder boxes(mrYes);
        pressKey(songs->LBName, Qt::Key_Delete);
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].text, "Внимание! Песня будет удалена из всех групп.");
        EXPECT_EQ(boxes.shown[0].caption, "Удаление песни");
    }
    // Songs 4, 5 and 6 become 3, 4 and 5. The selection stays on row 2, which now holds "Песня 4",
    // the song that followed the deleted one.
    EXPECT_EQ(rowTexts(songs->LBName),
              (QStringList{"1. Солнце", "2. Песня 2", "3. Песня 4", "4. Песня 5", "5. Песня 6"}));
    EXPECT_EQ(songs->LBName->currentRow(), 2);
    click(songs->LBGroup, 2);
    EXPECT_EQ(songs->LBName->count(), 0);

    // A duplicate in a group joins it.
    click(songs->LBGroup, 1);
    songs->TBCopySong->click();
    // The group held one song, by now number 5. The copy is added at the end of the songbook as
    // number 6 with the same title, joins the group and is selected.
    EXPECT_EQ(rowTexts(songs->LBName), (QStringList{"5. Песня 6", "6. Песня 6"}));
    EXPECT_EQ(songs->LBName->currentRow(), 1);
    EXPECT_TRUE(songs->IsModified());
}

TEST_F(SongsEditing, ASongDraggedOntoAGroupJoinsItOnlyWhereItIsNotYet)
{
    start();
    editMode();
    click(songs->LBName, 0); // "Солнце", in "Утро" already
    // visualItemRect gives viewport coordinates, the same ones that the drag handlers and the
    // events below are given. The point is worked out at each call, so it stays right when the
    // list is filled again.
    const auto rowPoint = [&](int row) { return songs->LBGroup->visualItemRect(songs->LBGroup->item(row)).center(); };
    // Row 0 already lists the whole songbook and row 1 already has the song, so neither takes it.
    // A drag from the list of parts is refused even over a group that would accept the song. Only
    // the song list as source and a group without the song give true.
    EXPECT_FALSE(songs->LBGroupDragOver(songs->LBName, rowPoint(0)));
    EXPECT_FALSE(songs->LBGroupDragOver(songs->LBName, rowPoint(1)));
    EXPECT_FALSE(songs->LBGroupDragOver(songs->LBText, rowPoint(2)));
    EXPECT_TRUE(songs->LBGroupDragOver(songs->LBName, rowPoint(2)));

    // Through the list's own drag events.
    QMimeData mime;
    // The event is made by hand and sent to the viewport, where Qt delivers drag moves for an item
    // view. This route is checked for a refusal over row 1; the drop itself is called directly.
    QDragMoveEvent over(rowPoint(1), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(songs->LBGroup->viewport(), &over);
    EXPECT_FALSE(over.isAccepted());
    songs->LBGroupDragDrop(songs->LBName, rowPoint(2));
    EXPECT_TRUE(songs->IsModified());
    // "Вечер" had one song and now has two. The same point that was accepted a moment ago is
    // refused from here on.
    EXPECT_EQ(hymns()->Groups->Get(1)->SongList.size(), 2);
    EXPECT_FALSE(songs->LBGroupDragOver(songs->LBName, rowPoint(2)));

    // In view mode nothing is taken.
    ScopedMessageBoxRecorder boxes(mrNo);
    // The join marked the songbook, so leaving edit mode asks; the queued No drops the change.
    songs->TBViewMode->click();
    // "Песня 2" is not in "Вечер", so the refusal can only come from view mode and not from the
    // song being there already.
    click(songs->LBName, 1);
    EXPECT_FALSE(songs->LBGroupDragOver(songs->LBName, rowPoint(2)));
}

TEST_F(SongsEditing, TheSongDialogCreatesEditsAndShowsASong)
{
    start();
    editMode();
    click(songs->LBGroup, 2);
    // New: OK only with a title; the date written as the box says.
    whenModal<TSongEditNameForm>([](TSongEditNameForm *dialog) {
        // The dialog runs inside the click on TBNewSong and blocks it until it closes. For that
        // reason the handler is set up before the click, and whatever needs the open dialog is
        // checked in here.
        EXPECT_EQ(dialog->windowTitle(), "Создание песни");
        EXPECT_EQ(TopDialogForm, dialog);
        EXPECT_FALSE(dialog->BBSave->isEnabled());
        EXPECT_FALSE(dialog->DTPDate->isEnabled());
        // The alternative title does not count: OK stays disabled until the main title has text.
        dialog->EAltTitle->setText("Альт");
        EXPECT_FALSE(dialog->BBSave->isEnabled());
        dialog->ETitle->setText("Новая");
        EXPECT_TRUE(dialog->BBSave->isEnabled());
        // Ticking the box is what makes the date field usable; the date set next would otherwise
        // not be stored.
        dialog->CBDate->click();
        EXPECT_TRUE(dialog->DTPDate->isEnabled());
        dialog->DTPDate->setDate(QDate(2020, 1, 2));
        dialog->MNote->setPlainText("раз\nдва");
        dialog->BBSave->click();
    });
    songs->TBNewSong->click();
    EXPECT_EQ(TopDialogForm, nullptr);
    // The songbook had six songs, so the new one is number 7. It also joins the selected group
    // "Вечер" and is selected there.
    EXPECT_EQ(rowTexts(songs->LBName), (QStringList{"3. Песня 3", "7. Новая"}));
    EXPECT_EQ(songs->LBName->currentRow(), 1);
    // Index 6, counted from 0, is song number 7. The pointer is used across the next two dialogs,
    // which shows that editing changes this song in place. Don't use it after the revert below,
    // which drops the unsaved song.
    const TSongName *song = hymns()->Songs->Get(6);
    EXPECT_EQ(song->AltTitle, "Альт");
    // The date is kept as text with the day first: 2 January 2020 becomes 02.01.2020.
    EXPECT_EQ(song->Date, "02.01.2020");
    // The memo gives a bare LF between lines, while the songbook stores CR LF.
    EXPECT_EQ(song->Note, "раз\r\nдва");
    EXPECT_TRUE(songs->IsModified());

    // Edit: clearing the title disables OK even with an alternative title;
    // Esc cancels and nothing changes.
    whenModal<TSongEditNameForm>([](TSongEditNameForm *dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Редактирование атрибутов песни");
        EXPECT_EQ(dialog->ETitle->text(), "Новая");
        EXPECT_TRUE(dialog->CBDate->isChecked());
        EXPECT_EQ(dialog->DTPDate->date(), QDate(2020, 1, 2));
        dialog->ETitle->clear();
        EXPECT_FALSE(dialog->BBSave->isEnabled());
        pressKey(dialog, Qt::Key_Escape);
    });
    songs->TBChangeSong->click();
    EXPECT_EQ(song->Title, "Новая");

    whenModal<TSongEditNameForm>([](TSongEditNameForm *dialog) {
        dialog->ETitle->setText("Другая");
        // The box was ticked, so this click clears it. The field then shows no date at all, and OK
        // stores an empty one.
        dialog->CBDate->click();
        EXPECT_FALSE(dialog->DTPDate->ShowsDate());
        EXPECT_EQ(dialog->DTPDate->Text(), "");
        dialog->BBSave->click();
    });
    songs->TBChangeSong->click();
    EXPECT_EQ(song->Title, "Другая");
    EXPECT_EQ(song->Date, "");
    EXPECT_EQ(rowTexts(songs->LBName)[1], "7. Другая");
    EXPECT_EQ(songs->LBName->currentRow(), 1);

    // Read-only in view mode: one close button, which Esc presses.
    {
        // No takes the songbook back to its file, where song 7 was never written.
        ScopedMessageBoxRecorder boxes(mrNo);
        songs->TBViewMode->click();
    }
    click(songs->LBGroup, 0);
    click(songs->LBName, 0);
    whenModal<TSongEditNameForm>([](TSongEditNameForm *dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Просмотр атрибутов песни");
        EXPECT_FALSE(dialog->BBSave->isVisible());
        EXPECT_FALSE(dialog->BBCancel->isVisible());
        EXPECT_TRUE(dialog->BBClose->isVisible());
        EXPECT_TRUE(dialog->ETitle->isReadOnly());
        EXPECT_FALSE(dialog->CBDate->isEnabled());
        EXPECT_EQ(dialog->ETitle->text(), "Солнце");
        EXPECT_FALSE(dialog->CBDate->isChecked());
        EXPECT_FALSE(dialog->DTPDate->ShowsDate());
        EXPECT_EQ(dialog->DTPDate->Text(), "");
        pressKey(dialog, Qt::Key_Escape);
        // 1 is the value of QDialog::Accepted, whereas a rejected dialog gives 0. Esc here goes
        // through the close button and is not the cancel it is in edit mode.
        EXPECT_EQ(dialog->result(), 1);
    });
    // In view mode a double click on the song opens the dialog for reading. The handler is called
    // directly, without a mouse event.
    songs->LBName->OnDblClick();
    EXPECT_FALSE(songs->IsModified());
}

TEST_F(SongsEditing, ASongDateReadsAndIsWrittenBackUnchangedUnderAnEnglishLocale)
{
    // Remembers the default locale, which belongs to the whole test program and is put back near
    // the end. Keep to EXPECT in this body: an ASSERT that fails in between would return early and
    // leave the English locale to the tests that follow. The name hides the fixture's saved, which
    // is not used here.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    writeSongbook(DataFolder + "Modules/dated.lmm", "Даты", "ДТ", [](TModuleItem &m) {
        TSongName *song = m.Songs->AddNew();
        song->Title = "Датированная";
        // Read with the day first this is 5 March; read in the American order it would be 3 May.
        // The dialog must show the former.
        song->Date = "05.03.2021";
        TSongName *odd = m.Songs->AddNew();
        odd->Title = "Странная";
        odd->Date = "весной 1999";
    });
    startSongs();
    showSongs();
    editMode();
    // The only songbook written here is this one, so it has index 0.
    TSongName *song = songs->FModules[0]->Songs->Get(0);
    whenModal<TSongEditNameForm>([](TSongEditNameForm *dialog) {
        EXPECT_TRUE(dialog->CBDate->isChecked());
        EXPECT_EQ(dialog->DTPDate->date(), QDate(2021, 3, 5));
        // OK without touching anything must write back the very same text, not the locale's way of
        // writing the date.
        dialog->BBSave->click();
    });
    songs->TBChangeSong->click();
    EXPECT_EQ(song->Date, "05.03.2021");
    // A text that does not read as a date: the box is left clear and the text kept.
    click(songs->LBName, 1);
    whenModal<TSongEditNameForm>([](TSongEditNameForm *dialog) {
        EXPECT_FALSE(dialog->CBDate->isChecked());
        dialog->BBSave->click();
    });
    songs->TBChangeSong->click();
    // A box cleared by the user stores an empty date, as the song dialog test shows. Here the box
    // was clear from the start and nobody touched it, so OK must not wipe the text.
    EXPECT_EQ(songs->FModules[0]->Songs->Get(1)->Date, "весной 1999");
    QLocale::setDefault(saved);
    // Answers No if leaving edit mode asks about saving, so the test ends without writing the
    // file.
    ScopedMessageBoxRecorder boxes(mrNo);
    songs->TBViewMode->click();
}

TEST_F(SongsEditing, TheSongbookAttributesAreShownAndEditedAndCharsetZeroIsStoredAsOne)
{
    writeSongbook(DataFolder + "Modules/zero.lmm", "Ноль", "НЛ", [](TModuleItem &m) {
        m.Charset = 0;
        m.Author = "Автор";
        m.Date = "01.02.2003 10:20:30";
        m.Note = "Строка 1\r\nСтрока 2";
        m.Songs->AddNew()->Title = "Песня";
    });
    startSongs();
    showSongs();
    // The one songbook written, hence index 0. The pointer stays in use through both edits, which
    // change the item in place.
    TModuleItem *book = songs->FModules[0];
    // A file stores at least 1; an imported songbook may come with 0.
    book->Charset = 0;
    whenModal<TSongEditNameForm>([](TSongEditNameForm *dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Просмотр атрибутов сборника");
        EXPECT_EQ(dialog->ETitle->text(), "Ноль");
        // The dialog of a song also serves the songbook: the composer field holds the short name
        // and the poet field the author. The label text is checked below because it has to change
        // along with the use.
        EXPECT_EQ(dialog->EComposer->text(), "НЛ");
        EXPECT_EQ(dialog->EPoet->text(), "Автор");
        EXPECT_EQ(dialog->MNote->toPlainText(), "Строка 1\nСтрока 2");
        // No entry of the list stands for 0, so nothing is selected.
        EXPECT_EQ(dialog->CBCharSet->currentIndex(), -1);
        EXPECT_EQ(dialog->CBCharSet->count(), 17);
        EXPECT_TRUE(dialog->CBDate->isChecked());
        EXPECT_EQ(dialog->DTPDate->dateTime(), QDateTime(QDate(2003, 2, 1), QTime(10, 20, 30)));
        EXPECT_EQ(dialog->findChild<QLabel *>("Label3")->text(), "&Коротк.Назв.:");
        dialog->BBClose->click();
    });
    songs->TBParamShow->click();
    EXPECT_FALSE(songs->IsModified());

    editMode();
    whenModal<TSongEditNameForm>([](TSongEditNameForm *dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Редактирование атрибутов сборника");
        // Only the two names are changed. The charset stays unselected, and OK then stores 1 and
        // not 0. Date and note must come back as they were: the time down to the second, and the
        // note's line ends as CR LF although the memo shows them as LF.
        dialog->ETitle->setText("Ноль новый");
        dialog->EComposer->setText("НН");
        dialog->BBSave->click();
    });
    songs->TBParamEdit->click();
    EXPECT_TRUE(songs->IsModified());
    EXPECT_EQ(book->Name, "Ноль новый");
    EXPECT_EQ(book->ShortName, "НН");
    EXPECT_EQ(book->Charset, 1);
    EXPECT_EQ(book->Date, "01.02.2003 10:20:30");
    EXPECT_EQ(book->Note, "Строка 1\r\nСтрока 2");

    whenModal<TSongEditNameForm>([](TSongEditNameForm *dialog) {
        // The position in the list is not the charset number: entry 13 stores 204.
        dialog->CBCharSet->setCurrentIndex(13);
        // The box is ticked because the songbook has a date; this click clears it and OK stores an
        // empty date.
        dialog->CBDate->click();
        dialog->BBSave->click();
    });
    songs->TBParamEdit->click();
    EXPECT_EQ(book->Charset, 204);
    EXPECT_EQ(book->Date, "");
    ScopedMessageBoxRecorder boxes(mrNo);
    songs->TBViewMode->click();
}

// Any folder's name may hold "%s": the file is named as it is, and the
// reason is not put into the middle of it.
TEST_F(SongsEditing, AFailedSaveNamesAFileWhosePathHoldsAFormatMark)
{
    start();
    editMode();
    renameEvening();
    // The folder is not created, so the write fails with ENOENT. The expected message holds the
    // path with its "%s" untouched and the reason on a line of its own.
    const QString odd = DataFolder + "100%s dir/hymns.lmm";
    hymns()->Path = odd;
    // Starts as true so that the check below proves the call itself set it to false.
    bool written = true;
    {
        ScopedMessageBoxRecorder boxes(mrYes);
        // With false as the first argument the save goes ahead without asking, so the error is the
        // only box. In the next test the argument is true and the same error comes second, after
        // the question.
        EXPECT_FALSE(songs->SaveSongbook(false, written));
        EXPECT_FALSE(written);
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].text, "Ошибка при сохранении\n"
                                       "Песенник не записан, его изменения остаются несохранёнными.\n"
                                       "Файл: " + odd + "\n"
                                       "Причина: " + SystemErrorText(ENOENT));
    }
    // Puts the real path back and takes the mark away, so that the test ends with no unsaved
    // change and no songbook pointing into a folder that does not exist.
    hymns()->Path = hymnsPath;
    songs->ClearModified();
}

// The return value tells the caller whether it may go on, and written whether a file was really
// written. Unchanged or answered No: true and false. Cancelled: false. Failed write: false and
// false. Saved: true and true. A caller that looks only at the return value cannot tell No from a
// save.
TEST_F(SongsEditing, TheSaveQuestionAnswersAsTheCallerNeeds)
{
    start();
    editMode();
    bool written = true;
    {
        ScopedMessageBoxRecorder boxes(mrYes);
        // Nothing is changed yet, so there is no question even though the caller asks for one.
        EXPECT_TRUE(songs->SaveSongbook(true, written));
        EXPECT_FALSE(written);
        EXPECT_TRUE(boxes.shown.isEmpty());
    }
    renameEvening();
    {
        ScopedMessageBoxRecorder boxes(mrNo);
        EXPECT_TRUE(songs->SaveSongbook(true, written));
        EXPECT_FALSE(written);
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].text, "Песенник изменён. Сохранить?");
        EXPECT_EQ(boxes.shown[0].caption, "Сохранение Песенника");
        EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Question);
        EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNoCancel);
    }
    // No leaves the file alone but does not undo anything: the songbook is still marked, and that
    // is why the next call asks again. Going back to the file is the work of SaveOrRevert().
    EXPECT_EQ(fileBytes(hymnsPath), saved);
    {
        ScopedMessageBoxRecorder boxes(mrCancel);
        EXPECT_FALSE(songs->SaveSongbook(true, written));
    }
    EXPECT_TRUE(songs->IsModified());

    // A failed write: said so with the file and the system's reason, the old
    // file whole, the changes still marked.
    {
        ScopedMessageBoxRecorder boxes(mrYes);
        // With files limited to 64 bytes the songbook cannot be written in full and the system
        // reports EFBIG. Were the limit not in force, the save would succeed and the checks below
        // would fail for the wrong reason, hence the ASSERT on active().
        ScopedFileSizeLimit limit(64);
        ASSERT_TRUE(limit.active());
        EXPECT_FALSE(songs->SaveSongbook(true, written));
        EXPECT_FALSE(written);
        // The save question first, the error second.
        ASSERT_EQ(boxes.shown.size(), 2);
        EXPECT_EQ(boxes.shown[1].text, "Ошибка при сохранении\n"
                                       "Песенник не записан, его изменения остаются несохранёнными.\n"
                                       "Файл: " + hymnsPath + "\n"
                                       "Причина: " + SystemErrorText(EFBIG));
        EXPECT_EQ(boxes.shown[1].caption, "Сохранение Песенника");
        EXPECT_EQ(boxes.shown[1].icon, MsgIcon::Error);
    }
    // A write straight into the file would have left it cut short at the limit. The old bytes must
    // all be there.
    EXPECT_EQ(fileBytes(hymnsPath), saved);
    EXPECT_TRUE(songs->TBSave->isEnabled());

    {
        ScopedMessageBoxRecorder boxes(mrYes);
        EXPECT_TRUE(songs->SaveSongbook(true, written));
        EXPECT_TRUE(written);
    }
    EXPECT_FALSE(songs->IsModified());
    EXPECT_NE(fileBytes(hymnsPath), saved);
    // Changed bytes alone don't prove a good file, so it is read again into a separate item by the
    // program's own loader and the new group name is looked up there.
    TModuleItem reread;
    reread.Path = hymnsPath;
    TCacheModule cache;
    ASSERT_TRUE(cache.LoadModule(&reread));
    EXPECT_EQ(reread.Groups->Get(1)->Name, "Ночь");

    // Ctrl+S's share: only with changes.
    EXPECT_FALSE(songs->HandleSaveKey());
    renameEvening("Полночь");
    EXPECT_TRUE(songs->HandleSaveKey());
    EXPECT_FALSE(songs->IsModified());
}

TEST_F(SongsEditing, ASongbookNeverSavedIsOfferedItsShortNameInTheModulesFolder)
{
    start();
    editMode();
    // An empty path is what marks a songbook as having no file yet.
    hymns()->Path.clear();
    // A slash cannot stand in a file name, so the offered name has an underscore there: "Г/М"
    // becomes "Г_М.lmm".
    hymns()->ShortName = "Г/М";
    renameEvening();
    {
        ScopedMessageBoxRecorder boxes(mrYes);
        // The save question is answered Yes but the file dialog is cancelled. This counts as
        // Cancel for the caller: false, nothing written, the songbook still marked.
        ScopedFileDialogAnswer chooser(std::nullopt);
        bool written = true;
        EXPECT_FALSE(songs->SaveSongbook(true, written));
        EXPECT_FALSE(written);
        EXPECT_EQ(boxes.shown.size(), 1);
        ASSERT_EQ(chooser.shown.size(), 1);
        EXPECT_EQ(chooser.shown[0].mode, FileDialogMode::SaveFile);
        EXPECT_EQ(chooser.shown[0].title, "Сохранить сборник как...");
        EXPECT_EQ(chooser.shown[0].fileName, "Г_М.lmm");
        EXPECT_EQ(chooser.shown[0].folder, DataFolder + "Modules");
        EXPECT_EQ(chooser.shown[0].defaultSuffix, "lmm");
        EXPECT_TRUE(chooser.shown[0].confirmOverwrite);
        ASSERT_EQ(chooser.shown[0].filters.size(), 2);
        EXPECT_EQ(chooser.shown[0].filters[0].patterns, QStringList{"*.lmm"});
    }
    EXPECT_TRUE(songs->IsModified());
    const QString chosen = DataFolder + "Modules/Г_М.lmm";
    {
        ScopedFileDialogAnswer chooser(chosen);
        songs->TBSave->click();
        EXPECT_EQ(chooser.shown.size(), 1);
    }
    // The chosen path becomes the songbook's own, which is what lets the next save go through
    // without a dialog.
    EXPECT_EQ(hymns()->Path, chosen);
    EXPECT_TRUE(QFileInfo::exists(chosen));
    // The second save asks for no file.
    renameEvening("Полночь");
    {
        // Were the dialog to open after all, it would be cancelled and the songbook would stay
        // marked, so the last check would fail as well.
        ScopedFileDialogAnswer chooser(std::nullopt);
        songs->TBSave->click();
        EXPECT_TRUE(chooser.shown.isEmpty());
    }
    EXPECT_FALSE(songs->IsModified());
}

TEST_F(SongsEditing, LeavingEditModeWithNoRevertsToTheFileAtTheSamePlace)
{
    start();
    editMode();
    // Sets the place to come back to: group row 1, song row 1 and part row 2.
    click(songs->LBGroup, 1);
    click(songs->LBName, 1);
    click(songs->LBText, 2);
    {
        ScopedInputQueryAnswers answers({QString("Рассвет")});
        songs->TBChangeGroup->click();
    }
    // Song and part are picked again after the rename, so that the place is known whatever the
    // rename did to the selection.
    click(songs->LBName, 1);
    click(songs->LBText, 2);
    {
        // Cancel must leave both edit mode and the rename as they are; the next block then meets
        // the same question again.
        ScopedMessageBoxRecorder boxes(mrCancel);
        songs->TBViewMode->click();
    }
    EXPECT_TRUE(songs->EditMode());
    EXPECT_EQ(rowTexts(songs->LBGroup)[1], "Рассвет");
    {
        ScopedMessageBoxRecorder boxes(mrNo);
        songs->TBViewMode->click();
    }
    EXPECT_FALSE(songs->EditMode());
    EXPECT_FALSE(songs->IsModified());
    // The old name is back, and the rows 1, 1 and 2 show that the place survived the reload.
    EXPECT_EQ(rowTexts(songs->LBGroup)[1], "Утро");
    EXPECT_EQ(songs->LBGroup->currentRow(), 1);
    EXPECT_EQ(songs->LBName->currentRow(), 1);
    EXPECT_EQ(songs->LBText->currentRow(), 2);
    EXPECT_EQ(fileBytes(hymnsPath), saved);
}

TEST_F(SongsEditing, SwitchingSongbooksAndTheSettingsRunTheSaveQuestion)
{
    start();
    editMode();
    renameEvening();
    // Cancel keeps the songbook and its tab.
    {
        ScopedMessageBoxRecorder boxes(mrCancel);
        pressTab(Inside(form).CTSBooks, Second);
        EXPECT_EQ(boxes.shown.size(), 1);
    }
    // The tab was already pressed when the question came up, so Cancel must keep both the songbook
    // index and the tab on the old songbook; otherwise the page and its tab would disagree.
    EXPECT_EQ(songs->FModuleIndex, Hymns);
    EXPECT_EQ(Inside(form).CTSBooks->TabIndex(), Hymns);
    EXPECT_TRUE(songs->IsModified());
    // No drops the changes and switches.
    {
        ScopedMessageBoxRecorder boxes(mrNo);
        pressTab(Inside(form).CTSBooks, Second);
    }
    EXPECT_EQ(songs->FModuleIndex, Second);
    EXPECT_FALSE(songs->IsModified());
    // The songbook left behind must be reverted too, although it is no longer the one shown;
    // coming back to it would otherwise show a change that is not marked.
    EXPECT_EQ(hymns()->Groups->Get(1)->Name, "Вечер");
    EXPECT_EQ(fileBytes(hymnsPath), saved);

    // The settings command's question: No reverts and lists the file's songbook.
    pressTab(Inside(form).CTSBooks, Hymns);
    renameEvening();
    {
        ScopedMessageBoxRecorder boxes(mrCancel);
        // False tells the caller to stay where it is; the rename is still there, so the second
        // call asks again.
        EXPECT_FALSE(songs->SaveOrRevert());
    }
    {
        ScopedMessageBoxRecorder boxes(mrNo);
        EXPECT_TRUE(songs->SaveOrRevert());
    }
    EXPECT_FALSE(songs->IsModified());
    EXPECT_EQ(rowTexts(songs->LBGroup), (QStringList{"Все песни", "Утро", "Вечер"}));
    // Nothing is changed any more, so the caller may go on at once. No answer is queued because no
    // question is expected.
    EXPECT_TRUE(songs->SaveOrRevert());
}

TEST_F(SongsEditing, ClosingWithChangesAsksAndCancelKeepsTheProgramRunning)
{
    start();
    editMode();
    renameEvening();
    {
        ScopedMessageBoxRecorder boxes(mrCancel);
        // QWidget::close() returns false when the window refuses the close event, and that is how
        // Cancel keeps the program running.
        EXPECT_FALSE(form->close());
        EXPECT_EQ(boxes.shown.size(), 1);
    }
    EXPECT_TRUE(form->isVisible());
    {
        ScopedMessageBoxRecorder boxes(mrNo);
        // No lets the window close, and the file keeps its old content.
        EXPECT_TRUE(form->close());
    }
    EXPECT_EQ(fileBytes(hymnsPath), saved);
}

// Doesn't use start(), because the time of the file has to be set back after it is written and
// before the window starts indexing it. hymnsPath is empty here for the same reason.
TEST_F(SongsEditing, AfterASaveTheIndexIsBuiltAgainAndFindsAWordOnlyTheEditAdded)
{
    writeBoth();
    // The index notes its file's date, counted in steps of two seconds: the
    // file written now must not share the step of the one indexed.
    const QString path = DataFolder + "Modules/hymns.lmm";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Ten seconds back is five steps of two seconds, so a save made right now falls into a
        // later step than the indexed file and the index is seen to be out of date.
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-10), QFileDevice::FileModificationTime));
    }
    startSongs();
    showSongs();
    // The first index must be finished before it is searched and before the thread that built it
    // is remembered.
    ASSERT_TRUE(waitUntil([&] { return AllModulesSearchable(*form); }));
    // Opens the index file anew on each call, so it sees the index as it is on disk at that
    // moment. A wide index is searched in capitals, the other kind in small letters; the wrong
    // case would miss a word that is there.
    const auto finds = [&](const QString &word) {
        TCharIndexV21 index(TCreateIDXThread::IndexFileOf(hymns()));
        TReferenceList found;
        return index.Open() && index.FindWord(index.Wide() ? word.toUpper() : word.toLower(), found) && !found.isEmpty();
    };
    EXPECT_FALSE(finds("Осанна"));
    editMode();
    // The part's text as the part editing leaves it.
    hymns()->Songs->Get(2)->Parts.Get(0)->Text = "Осанна в вышних\r\n";
    // The text was set past the page's commands, so nothing marked the songbook. Without this the
    // save button would stay disabled and the click below would do nothing.
    songs->SetModified();
    // Kept only to be compared. Right after the save the old index may still count as searchable,
    // so the wait also asks for a different thread; otherwise the search could run against the
    // index made before the edit.
    TModuleSearchThread *before = hymns()->SearchThread;
    songs->TBSave->click();
    EXPECT_FALSE(songs->IsModified());
    ASSERT_TRUE(waitUntil([&] { return hymns()->SearchThread != before && AllModulesSearchable(*form); }));
    EXPECT_TRUE(finds("Осанна"));
}
