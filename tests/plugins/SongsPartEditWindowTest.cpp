// The songs page's part commands in a started main window (edit mode on the
// "Гимны" songbook of the fixture): delete, duplicate, move, alignment, the
// part editor for a new part and for a change with what the preview shows
// meanwhile, its place over the preview panel on a fixed work area, and the
// part labels of a language file.
#include "mainwindow/panels/PreviewAreaUnit.h"
#include "tests/plugins/SongsWindowFixture.h"

#include "modules/ModuleItemUnit.h"
#include "plugins/SongEditChunkUnit.h"
#include "plugins/SongbookEditUnit.h"
#include "tests/mainwindow/WindowTestSupport.h"
#include "tests/mainwindow/PreviewAreaProbe.h"

#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>

#include <functional>

namespace {

// The memo's way in for every paste and drop, open to the test.
class OpenMemo : public TPartMemo
{
public:
    using TPartMemo::insertFromMimeData;
};

// The test calls the memo's insert hook directly with prepared data, so the clipboard plays no
// part.
TEST(PartMemo, EveryPasteOrDropLosesItsTabs)
{
    OpenMemo memo;
    QMimeData data;
    data.setText("\tодин\tдва\n\tтри");
    memo.insertFromMimeData(&data);
    EXPECT_EQ(memo.toPlainText(), "одиндва\nтри");
    // The data now offers HTML beside the plain text; the tab must be gone whichever of the two
    // the memo takes.
    data.setHtml("<b>\tжирный</b>");
    data.setText("\tжирный");
    // An insert goes in at the cursor, so the first text would stay in front of the second without
    // this.
    memo.clear();
    memo.insertFromMimeData(&data);
    EXPECT_EQ(memo.toPlainText(), "жирный");
}

class SongsPartEditing : public SongsWindow
{
protected:
    void start() { startEditing(); }
    // The song is looked up anew on each call, so no pointer to it is held across the revert that
    // runs between the rows below.
    TSongName *sun() const { return songs->FModules[Hymns]->Songs->Get(0); }
};

// Each row selects a part, runs act, compares the modified flag with changes and then runs check.
// The songbook goes back to its file before every row, so a row can count on the fixture's parts
// whatever ran before it.
TEST_F(SongsPartEditing, EachPartCommandChangesTheSongMarksItAndPreviewsTheSelectedPart)
{
    start();
    const struct
    {
        const char *what;
        // Both are zero-based positions handed to pick() before act runs.
        int song, part;
        std::function<void()> act;
        // The value IsModified() must have after act: false for the rows where the user backs out.
        bool changes;
        std::function<void()> check;
    } rows[] = {
        {"deleting the last part selects the new last one", 0, 2,
         [this] {
             // The recorder must exist before the click, because it answers the question the click
             // raises. Its scope ends with this lambda, so check runs without it.
             ScopedMessageBoxRecorder boxes(mrYes);
             songs->TBDelBody->click();
             // A failed ASSERT leaves only this lambda, not the whole test; here it guards the
             // access to shown[0].
             ASSERT_EQ(boxes.shown.size(), 1);
             EXPECT_EQ(boxes.shown[0].text, "Удалить эту часть из песни?");
             EXPECT_EQ(boxes.shown[0].caption, "Удаление части из песни");
             EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Question);
             EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNo);
         },
         true,
         [this] {
             EXPECT_EQ(partNames(sun()), (QStringList{"Куплет 1", "Припев"}));
             EXPECT_EQ(songs->LBText->currentRow(), 1);
             EXPECT_EQ(caption(), "Припев");
             // Row 1 is now the last of two, so there is no part below to swap with.
             EXPECT_FALSE(songs->TBDownBody->isEnabled());
         }},
        {"No keeps the part", 0, 1,
         [this] {
             ScopedMessageBoxRecorder boxes(mrNo);
             songs->TBDelBody->click();
         },
         false,
         [this] {
             EXPECT_EQ(sun()->Parts.Count(), 3);
             EXPECT_EQ(songs->LBText->currentRow(), 1);
         }},
        {"deleting the only part leaves the list and the preview empty", 1, 0,
         [this] {
             ScopedMessageBoxRecorder boxes(mrYes);
             songs->TBDelBody->click();
         },
         true,
         [this] {
             EXPECT_EQ(songs->LBText->count(), 0);
             EXPECT_EQ(preview(), "");
             EXPECT_EQ(caption(), "");
             EXPECT_FALSE(songs->TBDelBody->isEnabled());
             // Adding stays possible, since it is how the emptied song gets a part again.
             EXPECT_TRUE(songs->TBNewBody->isEnabled());
         }},
        {"a duplicate goes to the end without its picture", 0, 0,
         [this] {
             // The picture is set straight on the original, so that the empty Background of the
             // copy shows it was dropped and not merely absent from the start.
             sun()->Parts.Get(0)->Background = "sun.jpg";
             songs->TBCopyBody->click();
         },
         true,
         [this] {
             // Three parts plus the copy make four, so the copy sits at index 3; the ASSERT guards
             // Get(3).
             ASSERT_EQ(sun()->Parts.Count(), 4);
             const TSongChunk *copy = sun()->Parts.Get(3);
             EXPECT_EQ(copy->Name, "Куплет 1");
             EXPECT_EQ(copy->Text, sun()->Parts.Get(0)->Text);
             EXPECT_EQ(copy->Align, 3);
             EXPECT_EQ(copy->Background, "");
             EXPECT_EQ(rowTexts(songs->LBText)[3], rowTexts(songs->LBText)[0]);
             EXPECT_EQ(songs->LBText->currentRow(), 3);
             EXPECT_EQ(align(), 3);
         }},
        {"the centre button stores 3 and centres the preview at once", 0, 1,
         [this] {
             // Alignment values as the buttons set them: 0 default, 1 left, 2 right, 3 centre.
             // This part starts at 0, so the 3 checked afterwards can come only from the click.
             EXPECT_EQ(align(), 0);
             songs->TBAlignCenter->click();
         },
         true,
         [this] {
             EXPECT_EQ(sun()->Parts.Get(1)->Align, 3);
             EXPECT_EQ(align(), 3);
             EXPECT_TRUE(songs->TBAlignCenter->isChecked());
             EXPECT_EQ(caption(), "Припев");
         }},
        {"down swaps with the next part", 0, 0, [this] { songs->TBDownBody->click(); }, true,
         [this] {
             EXPECT_EQ(partNames(sun()), (QStringList{"Припев", "Куплет 1", "Куплет 2"}));
             // The selection follows the moved part from row 0 to row 1, and so does the preview.
             EXPECT_EQ(songs->LBText->currentRow(), 1);
             EXPECT_EQ(caption(), "Куплет 1");
         }},
        {"up swaps with the previous part", 0, 2, [this] { songs->TBUpBody->click(); }, true,
         [this] {
             EXPECT_EQ(partNames(sun()), (QStringList{"Куплет 1", "Куплет 2", "Припев"}));
             EXPECT_EQ(songs->LBText->currentRow(), 1);
         }},
        {"Shift+Insert duplicates", 0, 1,
         [this] { pressKey(songs->LBText, Qt::Key_Insert, Qt::ShiftModifier); }, true,
         [this] {
             // The copy of part 1 lands after "Куплет 2", at the end of the list and not beside
             // its original.
             EXPECT_EQ(partNames(sun()), (QStringList{"Куплет 1", "Припев", "Куплет 2", "Припев"}));
         }},
        {"Delete asks and deletes", 0, 0,
         [this] {
             ScopedMessageBoxRecorder boxes(mrYes);
             pressKey(songs->LBText, Qt::Key_Delete);
             EXPECT_EQ(boxes.shown.size(), 1);
         },
         true,
         [this] {
             EXPECT_EQ(partNames(sun()), (QStringList{"Припев", "Куплет 2"}));
             // Row 0 stays selected but now holds the former second part.
             EXPECT_EQ(songs->LBText->currentRow(), 0);
         }},
        {"Cancel in the editor leaves the part and its alignment", 0, 0,
         [this] {
             // The handler has to be registered before the click that opens the modal editor, as
             // it is what fills in and closes the dialog.
             whenModal<TSongEditChunkForm>([this](TSongEditChunkForm *editor) {
                 editor->MBody->setPlainText("другое");
                 editor->TBAlignLeft->click();
                 // The preview takes on the unsaved text and alignment while the editor is open;
                 // the song itself must stay untouched until OK.
                 EXPECT_EQ(align(), 1);
                 EXPECT_EQ(preview(), "другое");
                 pressKey(editor->MBody, Qt::Key_Escape);
             });
             songs->TBChangeBody->click();
         },
         false,
         [this] {
             const TSongChunk *part = sun()->Parts.Get(0);
             // The song keeps CRLF line ends and the spaces around a line, while the preview
             // string checked below shows the second line without its leading spaces.
             EXPECT_EQ(part->Text, "Свет утра\r\n  над землёй  \r\nи над морем\r\n");
             EXPECT_EQ(part->Align, 3);
             EXPECT_EQ(align(), 3);
             EXPECT_TRUE(preview().startsWith("Свет утра | над землёй"));
             EXPECT_EQ(TopDialogForm, nullptr);
         }},
        {"OK in the editor takes name, text and alignment", 0, 1,
         [this] {
             whenModal<TSongEditChunkForm>([this](TSongEditChunkForm *editor) {
                 EXPECT_EQ(editor->windowTitle(), "Редактирование части");
                 EXPECT_EQ(editor->LSongName->text(), "Солнце");
                 EXPECT_EQ(editor->CBName->currentText(), "Припев");
                 // The editor works with plain \n line ends; they become \r\n only in the stored
                 // part.
                 EXPECT_EQ(editor->Text(), "Слава\n");
                 EXPECT_EQ(editor->Align(), 0);
                 EXPECT_TRUE(editor->BBSave->isEnabled());
                 EXPECT_EQ(TopDialogForm, editor);
                 editor->CBName->setEditText("Припев 2");
                 EXPECT_EQ(caption(), "Припев 2");
                 editor->MBody->setPlainText("Слава\nВовеки\n");
                 editor->TBAlignRight->click();
                 editor->BBSave->click();
             });
             songs->LBText->OnDblClick();
         },
         true,
         [this] {
             const TSongChunk *part = sun()->Parts.Get(1);
             EXPECT_EQ(part->Name, "Припев 2");
             // The line break typed at the end is dropped on saving: "Слава\nВовеки\n" is stored
             // as "Слава\r\nВовеки".
             EXPECT_EQ(part->Text, "Слава\r\nВовеки");
             EXPECT_EQ(part->Align, 2);
             EXPECT_EQ(songs->LBText->currentRow(), 1);
             EXPECT_EQ(caption(), "Припев 2");
             EXPECT_EQ(align(), 2);
         }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        {
            // Back to the file for every row.
            ScopedMessageBoxRecorder boxes(mrNo);
            // The No answers the question about unsaved changes, so what the previous row did is
            // dropped and not written to the file.
            ASSERT_TRUE(songs->SaveOrRevert());
        }
        // A change left over from the previous row would make the comparison with row.changes
        // meaningless.
        ASSERT_FALSE(songs->IsModified());
        pick(row.song, row.part);
        row.act();
        EXPECT_EQ(songs->IsModified(), row.changes);
        row.check();
        // The window may not be active again yet after a dialog: its focus widget counts.
        EXPECT_EQ(form->focusWidget(), songs->LBText);
    }
}

TEST_F(SongsPartEditing, TheEditorMakesANewPartFromWhatIsTypedAndPastedWhileThePreviewFollows)
{
    start();
    pick(0, 1);
    QGuiApplication::clipboard()->setText("раз\tдва\n\tтри\n");
    // Set inside the handler and asserted after the click; otherwise a dialog that never opened
    // would skip every check in it unnoticed.
    bool opened = false;
    whenModal<TSongEditChunkForm>([&](TSongEditChunkForm *editor) {
        opened = true;
        EXPECT_EQ(editor->windowTitle(), "Создание новой части");
        EXPECT_EQ(editor->LSongName->text(), "Солнце");
        EXPECT_EQ(editor->CBName->currentText(), "Куплет");
        // The part names the colour legend shows as well.
        EXPECT_EQ(editor->CBName->count(), 7);
        EXPECT_EQ(editor->Text(), "");
        EXPECT_TRUE(editor->TBAlignDefault->isChecked());
        EXPECT_EQ(align(), 0);
        EXPECT_EQ(TopDialogForm, editor);
        // OK needs a name or a text; Ctrl+Enter does nothing while it is off.
        editor->CBName->setEditText("");
        EXPECT_FALSE(editor->BBSave->isEnabled());
        pressKey(editor->MBody, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_TRUE(editor->isVisible());
        editor->MBody->clear();
        EXPECT_FALSE(editor->BBSave->isEnabled());
        // A name alone is enough for OK: the text is still empty here.
        editor->CBName->setEditText("Кода");
        EXPECT_TRUE(editor->BBSave->isEnabled());
        EXPECT_EQ(caption(), "Кода");
        // A paste loses its TABs; a typed Tab is swallowed.
        editor->MBody->paste();
        // Both tabs of the clipboard text go, its line breaks stay: "раз\tдва\n\tтри\n" becomes
        // "раздва\nтри\n".
        EXPECT_EQ(editor->Text(), "раздва\nтри\n");
        pressKey(editor->MBody, Qt::Key_Tab);
        EXPECT_EQ(editor->Text(), "раздва\nтри\n");
        EXPECT_TRUE(preview().startsWith("раздва | три"));
        editor->MBody->setPlainText("раздва\nтри\n");
        editor->MBodyChange();
        editor->TBAlignRight->click();
        EXPECT_EQ(align(), 2);
        pressKey(editor->MBody, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_FALSE(editor->isVisible());
        // 1 is QDialog::Accepted, so Ctrl+Enter closed the dialog the way OK does.
        EXPECT_EQ(editor->result(), 1);
    });
    songs->TBNewBody->click();
    ASSERT_TRUE(opened);
    ASSERT_EQ(sun()->Parts.Count(), 4);
    const TSongChunk *part = sun()->Parts.Get(3);
    EXPECT_EQ(part->Name, "Кода");
    EXPECT_EQ(part->Text, "раздва\r\nтри");
    EXPECT_EQ(part->Align, 2);
    EXPECT_EQ(songs->LBText->currentRow(), 3);
    EXPECT_EQ(caption(), "Кода");
    EXPECT_TRUE(songs->IsModified());
    EXPECT_EQ(TopDialogForm, nullptr);

    // The next new part starts empty again; Cancel adds nothing and the
    // selected part's alignment comes back.
    whenModal<TSongEditChunkForm>([](TSongEditChunkForm *editor) {
        EXPECT_EQ(editor->Text(), "");
        EXPECT_TRUE(editor->TBAlignDefault->isChecked());
        EXPECT_FALSE(editor->BBSave->isEnabled());
        editor->BBCancel->click();
    });
    pressKey(songs->LBText, Qt::Key_Insert);
    EXPECT_EQ(sun()->Parts.Count(), 4);
    // The new part in row 3 is still selected and was saved with right alignment, hence 2 and not
    // the 0 of the cancelled editor.
    EXPECT_EQ(align(), 2);

    // View mode: the keys edit nothing.
    {
        // Leaving edit mode with the added part unsaved raises the question; No drops that part.
        ScopedMessageBoxRecorder boxes(mrNo);
        songs->TBViewMode->click();
    }
    pick(0, 0);
    pressKey(songs->LBText, Qt::Key_Insert);
    pressKey(songs->LBText, Qt::Key_Delete);
    // Three is the count in the file: the added part went with the No, Insert added none and
    // Delete removed none.
    EXPECT_EQ(sun()->Parts.Count(), 3);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(SongsPartEditing, TheEditorStandsOverThePreviewPanelInsideTheWorkArea)
{
    start();
    pick(0, 0);
    QPoint origin;
    songs->GetDialogOrigin(origin);
    // The dialog origin is the top left corner of the preview's second panel in screen
    // coordinates; the expected positions below are reckoned from it.
    ASSERT_EQ(origin, PreviewAreaProbe(Inside(form).PreviewArea).Panel2()->mapToGlobal(QPoint(0, 0)));
    const struct
    {
        const char *what;
        QRect workArea;
    } rows[] = {
        {"room enough", QRect(0, 0, 1920, 1080)},
        {"a work area ending 200 pixels into the panel", QRect(0, 0, origin.x() + 200, 1080)},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        // The screen stays 1920 by 1080 in both rows and only the work area changes, so the second
        // row shows that the work area sets the limit.
        Monitors::TMonitor screen{QRect(0, 0, 1920, 1080), "Monitor-1", "", "", true, false, row.workArea};
        const Monitors::TScopedMonitors monitors(QList<Monitors::TMonitor>{screen});
        QRect placed;
        whenModal<TSongEditChunkForm>([&](TSongEditChunkForm *editor) {
            // The frame geometry counts the title bar and borders, and it is read before Cancel
            // closes the window.
            placed = editor->frameGeometry();
            editor->BBCancel->click();
        });
        songs->TBChangeBody->click();
        // The editor is centred on a 320 pixel wide stretch that starts 12 pixels into the panel.
        // A 520 pixel wide frame would start at origin.x() + 12 - 100, which is 88 pixels left of
        // the panel.
        const int left = origin.x() + 12 - (placed.width() - 320) / 2;
        // The editor's lower edge meets the panel's top, but its own top never goes above 0: with
        // the panel at 300 and a height of 400 it stands at 0.
        EXPECT_EQ(placed.top(), qMax(0, origin.y() - placed.height()));
        // QRect::right() is left + width - 1, hence the + 1. In a work area 1920 wide, a frame at
        // 1500 with width 420 just fits; one pixel more and it is pushed back to the right edge.
        if (left + placed.width() <= row.workArea.right() + 1)
            EXPECT_EQ(placed.left(), left);
        else
            EXPECT_EQ(placed.right(), row.workArea.right());
    }
}

TEST_F(SongsPartEditing, ALanguageFileRenamesTheLabelsOfTheNameBoxAndOfVerseAndRefrain)
{
    // The labels are a global list that loading a language changes, so a copy is kept and put back
    // at the end for the tests that follow.
    const QStringList builtIn = SongPartLabels;
    // The file names only labels 0, 1 and 5; the others must keep their built-in text.
    writeFile("language/en.lng", BibleQtSamples::textBytes({"[_info_]", "lang=English", "[SongEditChunkForm]", "ChunksName0=Verse",
                                            "ChunksName1=Chorus", "ChunksName5=Ending", "Label6=&Lyrics:"}));
    // The rescan comes first so that the file just written is known when "en" is loaded.
    engine->RescanLanguages();
    engine->LoadLanguage("en");
    start();
    EXPECT_EQ(songs->PartLabel(plVerse), "Verse");
    EXPECT_EQ(songs->PartLabel(plRefrain), "Chorus");
    // The addresses are compared: the page must point at the shared list, not hold a copy that a
    // language change would miss.
    EXPECT_EQ(songs->FPartLabels, &SongPartLabels);
    pick(0, 0);
    QStringList items;
    QString typed, lyrics;
    whenModal<TSongEditChunkForm>([&](TSongEditChunkForm *editor) {
        // The texts are copied out while the editor is open and compared after it has closed.
        for (int i = 0; i < editor->CBName->count(); ++i)
            items.append(editor->CBName->itemText(i));
        typed = editor->CBName->currentText();
        lyrics = editor->Label6->text();
        editor->BBCancel->click();
    });
    songs->TBNewBody->click();
    EXPECT_EQ(items, (QStringList{"Verse", "Chorus", "Запев", "Мост", "Вступление", "Ending", "Тег"}));
    EXPECT_EQ(typed, "Verse");
    EXPECT_EQ(lyrics, "&Lyrics:");
    SongPartLabels = builtIn;
}

} // namespace
