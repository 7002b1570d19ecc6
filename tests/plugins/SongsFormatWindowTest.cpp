// The songs page's refrain doubling and line formatting in a started main
// window (edit mode on the "Гимны" songbook of the fixture): the questions,
// what the part list and the preview show afterwards, the changed mark, the
// preview's pages kept whole, and the part editor changing only its memo.
#include "tests/plugins/SongsWindowFixture.h"

#include "core/InputQueryUnit.h"
#include "core/ProgressUnit.h"
#include "modules/ModuleItemUnit.h"
#include "plugins/SongEditChunkUnit.h"
#include "plugins/SongbookEditUnit.h"
#include "tests/mainwindow/WindowTestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// The tests put text straight into a part, pick the song and part so that the page shows it, and
// then run a command. SaveOrRevert() answered with No brings back the fixture's texts between
// steps, but only when a command has marked the songbook.
class SongsFormatting : public SongsWindow
{
protected:
    void start() { startEditing(); }
    // The row counts from 0 over the whole songbook, so song number 1 is row 0. The tests call
    // this again after a revert and don't keep the pointer.
    TSongName *song(int row) const { return songs->FModules[Hymns]->Songs->Get(row); }
    // The strings are copied, so a list taken before a command can be compared with the parts
    // after it.
    QStringList partTexts(const TSongName *s) const
    {
        QStringList result;
        for (const TSongChunk *part : s->Parts)
            result.append(part->Text);
        return result;
    }
    // Cuts at any run of blanks and line ends, so two texts compare equal when only their layout
    // differs: "a\r\nb" and "a b" both give a and b.
    static QStringList words(const QString &text)
    {
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        return text.split(blanks, Qt::SkipEmptyParts);
    }
    // The legend's first entry the verse kind, the second the refrain kind.
    void verseAndChorusLegend()
    {
        // The old entries have to go first, as the kinds depend on the place in the list. AddNew()
        // returns the index under which the entry's texts are then filled in, and the name index
        // is rebuilt last, so that it knows the new labels.
        songs->FLegend.Clear();
        *songs->FLegend.GetObject(songs->FLegend.AddNew("Verse")) = QStringList{"255", "Куплет"};
        *songs->FLegend.GetObject(songs->FLegend.AddNew("Chorus")) = QStringList{"65280", "Припев"};
        songs->BuildChunkNameIndex();
    }
};

} // namespace

TEST_F(SongsFormatting, APartCommandChangesThePartShowsItAgainAndMarksTheSongbook)
{
    start();
    // Set before pick(), so that the page shows this text when the command runs.
    song(0)->Parts.Get(0)->Text = "Hello world. Again";
    pick(0, 0);
    songs->PMTextFormat->findChild<QAction *>("NFormatByLiters")->trigger();
    // The line is broken after the blank that follows the full stop, so the blank stays at the end
    // of the first line.
    EXPECT_EQ(song(0)->Parts.Get(0)->Text, "Hello world. \nAgain");
    EXPECT_TRUE(songs->IsModified());
    // The bare LF reads as a line end in the preview.
    EXPECT_EQ(preview(), "Hello world. | Again");
    EXPECT_EQ(songs->LBText->currentRow(), 0);

    {
        ScopedMessageBoxRecorder boxes(mrNo);
        songs->TBUnformat->click();
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].text, "Убрать переносы строк для этой части песни?");
        EXPECT_EQ(boxes.shown[0].caption, "Отмена форматирования");
        EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Question);
        EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNo);
    }
    EXPECT_EQ(song(0)->Parts.Get(0)->Text, "Hello world. \nAgain");
    {
        ScopedMessageBoxRecorder boxes(mrYes);
        songs->TBUnformat->click();
    }
    // The blank before the break is still there and no second one is added, so the text is exactly
    // the one at the start.
    EXPECT_EQ(song(0)->Parts.Get(0)->Text, "Hello world. Again");
    EXPECT_EQ(preview(), "Hello world. Again");
}

TEST_F(SongsFormatting, ByOptimalSizeKeepsEveryLineOfEveryPageAndNothingChangesOffThePage)
{
    start();
    // Numbered words in one long line: a word that is lost, repeated or moved shows up when the
    // lists are compared.
    QStringList many;
    for (int i = 1; i <= 120; ++i)
        many.append(QStringLiteral("слово%1").arg(i));
    const QString longText = many.join(' ');
    song(0)->Parts.Get(0)->Text = longText;
    pick(0, 0);
    songs->NFormatByOptimalSizeClick();
    const QString formatted = song(0)->Parts.Get(0)->Text;
    EXPECT_EQ(words(formatted), many);
    // This command breaks lines with CR LF, unlike the formatting by letters above, which puts in
    // a bare LF.
    EXPECT_TRUE(formatted.contains("\r\n"));
    EXPECT_TRUE(songs->IsModified());
    // The preview laid it out on more than one page, and no page's lines were lost.
    songs->SetPreviewTextWrap(longText, true);
    // Page 1 is the second page, counted from 0. If it were empty, the text would fit on one page
    // and the test would prove nothing about texts that run over.
    EXPECT_FALSE(songs->GetPreviewPageLines(1).isEmpty());

    // The Bible page shown: the preview refuses and every text stays.
    {
        ScopedMessageBoxRecorder boxes(mrNo);
        // Brings back the fixture's text, so the copy taken next holds the short parts and not the
        // 120 words.
        ASSERT_TRUE(songs->SaveOrRevert());
    }
    const QStringList before = partTexts(song(0));
    pick(0, 0);
    Inside(form).MainPageControl->setCurrentIndex(0);
    // The command for a single part asks nothing, so it stands outside the recorder; the other two
    // ask and get Yes. Even then no text may change while the preview is not available.
    songs->NFormatByOptimalSizeClick();
    {
        ScopedMessageBoxRecorder boxes(mrYes);
        songs->NFormatSongByOptimalSizeClick();
        songs->NFormatAllSongByOptimalSizeClick();
    }
    EXPECT_EQ(partTexts(song(0)), before);
    // The progress window must not be left behind when the work is refused.
    EXPECT_EQ(ProgressForm, nullptr);
}

TEST_F(SongsFormatting, ASongOrEverySongIsFormattedAfterItsQuestionAndTheFirstPartIsShown)
{
    start();
    // Starts on the last part, so that row 0 further down shows that the command itself went to
    // the first part.
    pick(0, 2);
    {
        ScopedMessageBoxRecorder boxes(mrNo);
        songs->NFormatSongByLitersClick();
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].text, "Вы уверены?");
        EXPECT_EQ(boxes.shown[0].caption, "Форматирование Песни");
    }
    EXPECT_FALSE(songs->IsModified());
    {
        ScopedMessageBoxRecorder boxes(mrYes);
        songs->NSongUnformatClick();
        EXPECT_EQ(boxes.shown[0].caption, "Отмена форматирования");
    }
    // Removing the line breaks also takes the one at the end of a part: "Слава\r\n" becomes
    // "Слава".
    EXPECT_EQ(partTexts(song(0)), (QStringList{"Свет утра над землёй и над морем", "Слава", "Вечер"}));
    EXPECT_TRUE(songs->IsModified());
    EXPECT_EQ(songs->LBText->currentRow(), 0);
    EXPECT_EQ(caption(), "Куплет 1");

    {
        // Two commands share this recorder, so the question of the second is box 1. Breaking the
        // lines and then removing the breaks must give plain texts again.
        ScopedMessageBoxRecorder boxes(mrYes);
        songs->NFormatAllSongByLitersClick();
        EXPECT_EQ(boxes.shown[0].text, "Вы уверены?");
        EXPECT_EQ(boxes.shown[0].caption, "Форматирование ВСЕХ Песен");
        songs->NAllSongUnformatClick();
        EXPECT_EQ(boxes.shown[1].text, "Отмена форматирования ВСЕХ Песен.\nВы уверены?");
    }
    // Rows 1 to 5 are songs 2 to 6 with one part each, so row 1 has "Текст 2".
    for (int row = 1; row <= 5; ++row)
        EXPECT_EQ(partTexts(song(row)), QStringList{QStringLiteral("Текст %1").arg(row + 1)});

    // By optimal size over all songs: the progress window comes and goes.
    {
        ScopedMessageBoxRecorder boxes(mrYes);
        songs->NFormatAllSongByOptimalSizeClick();
        EXPECT_EQ(boxes.shown[0].text, "Это может занять длительное время.\nВы уверены?");
    }
    EXPECT_EQ(ProgressForm, nullptr);
    // Where the lines break depends on the size of the preview, so only the words and their order
    // are compared.
    EXPECT_EQ(words(song(0)->Parts.Get(0)->Text), words("Свет утра над землёй и над морем"));
    EXPECT_EQ(songs->LBGroup->currentRow(), 0);
}

TEST_F(SongsFormatting, RefrainsAreDoubledByLabelAndByMarker)
{
    start();
    // Doubling by label tells a verse from a refrain through the legend, so this comes before the
    // command.
    verseAndChorusLegend();
    pick(0, 2);
    {
        ScopedMessageBoxRecorder boxes(mrYes);
        songs->PMSongContext->findChild<QAction *>("NDoubleRefrain")->trigger();
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].text, "Дублировать припев после каждого куплета?");
        EXPECT_EQ(boxes.shown[0].caption, "Дублировать припев");
        EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Question);
    }
    // The song was verse, refrain, verse. The first verse already has its refrain, so only the
    // second gets a copy and three parts become four.
    EXPECT_EQ(partNames(song(0)), (QStringList{"Куплет 1", "Припев", "Куплет 2", "Припев"}));
    EXPECT_TRUE(songs->IsModified());
    EXPECT_EQ(songs->LBText->count(), 4);
    EXPECT_EQ(songs->LBText->currentRow(), 0);

    // Nothing left to double: the songbook is not marked.
    {
        ScopedMessageBoxRecorder boxes(mrNo);
        ASSERT_TRUE(songs->SaveOrRevert());
    }
    // With the last part renamed to a refrain no verse is left without one, and the command has
    // nothing to add.
    song(0)->Parts.Get(2)->Name = "Припев 2";
    pick(0, 0);
    {
        ScopedMessageBoxRecorder boxes(mrYes);
        songs->NDoubleRefrainClick();
    }
    EXPECT_EQ(song(0)->Parts.Count(), 3);
    EXPECT_FALSE(songs->IsModified());
    // The name was set directly and the command changed nothing, so the songbook is not marked and
    // the SaveOrRevert() below has nothing to revert. The name has to be put back by hand.
    song(0)->Parts.Get(2)->Name = "Куплет 2";

    // By marker: the first word of the second part offered, the refrain label taken.
    {
        ScopedMessageBoxRecorder boxes(mrNo);
        ASSERT_TRUE(songs->SaveOrRevert());
    }
    pick(0, 0);
    {
        // The question offers the whole word, but the answer is only its beginning, which shows
        // that the marker may be a part of a word.
        ScopedInputQueryAnswers answers({QString("Сла")});
        songs->MenuItemDubleRefrainForSong();
        ASSERT_EQ(answers.shown.size(), 1);
        EXPECT_EQ(answers.shown[0].caption, "Дублировать припевы по признаку");
        EXPECT_EQ(answers.shown[0].prompt, "Строка-признак припева:");
        EXPECT_EQ(answers.shown[0].value, "Слава");
    }
    EXPECT_EQ(partNames(song(0)), (QStringList{"Куплет 1", "Припев", "Куплет 2", "Припев"}));
    // The copy holds what follows the marker, without the line end: "Слава" less "Сла" leaves
    // "ва".
    EXPECT_EQ(song(0)->Parts.Get(3)->Text, "ва");
    EXPECT_TRUE(songs->IsModified());
    EXPECT_EQ(songs->LBText->count(), 4);

    // Every song: Cancel changes nothing.
    {
        ScopedMessageBoxRecorder boxes(mrNo);
        ASSERT_TRUE(songs->SaveOrRevert());
    }
    {
        // Cancel must end the command before the first song is touched.
        ScopedInputQueryAnswers answers({std::nullopt});
        songs->PMGroupEdit->findChild<QAction *>("NDoubleRefrainByPrizAll")->trigger();
        ASSERT_EQ(answers.shown.size(), 1);
        EXPECT_EQ(answers.shown[0].prompt, "&Дублировать припевы во ВСЕХ песнях!\nСтрока-признак припева:");
    }
    EXPECT_FALSE(songs->IsModified());
}

TEST_F(SongsFormatting, TheEditorsCommandsChangeOnlyItsMemoUntilOk)
{
    start();
    pick(0, 1);
    // The checks inside the handler run only if the editor opens. Without this flag a dialog that
    // did not appear would let the test pass.
    bool opened = false;
    whenModal<TSongEditChunkForm>([&](TSongEditChunkForm *editor) {
        opened = true;
        editor->MBody->setPlainText("Hello world. Again");
        editor->NFormatByLiters->trigger();
        EXPECT_EQ(editor->Text(), "Hello world. \nAgain");
        // The preview follows the editor's memo, although the part in the songbook is still the
        // old one.
        EXPECT_EQ(preview(), "Hello world. | Again");
        {
            ScopedMessageBoxRecorder boxes(mrYes);
            editor->TBUnformat->click();
            ASSERT_EQ(boxes.shown.size(), 1);
            EXPECT_EQ(boxes.shown[0].text, "Убрать переносы строк для этой части песни?");
        }
        EXPECT_EQ(editor->Text(), "Hello world. Again");
        editor->MBody->setPlainText("a\n\nb");
        {
            ScopedMessageBoxRecorder boxes(mrYes);
            editor->TBUnformat->click();
        }
        // Both line ends turn into a blank, so an empty line between the words leaves two.
        EXPECT_EQ(editor->Text(), "a  b");
        EXPECT_TRUE(editor->BBSave->isEnabled());
        editor->NFormatByOptimalSize->trigger();
        EXPECT_EQ(words(editor->Text()), (QStringList{"a", "b"}));
        // After all these commands the songbook's part is as it was. Esc then drops the memo, and
        // the checks after the click show that nothing was marked.
        EXPECT_EQ(song(0)->Parts.Get(1)->Text, "Слава\r\n");
        pressKey(editor->MBody, Qt::Key_Escape);
    });
    songs->TBChangeBody->click();
    ASSERT_TRUE(opened);
    EXPECT_EQ(song(0)->Parts.Get(1)->Text, "Слава\r\n");
    EXPECT_FALSE(songs->IsModified());
}
