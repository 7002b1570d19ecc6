// The part colour legend dialog on the songs page of a started main window:
// opened from the settings menu, colours and alternative names edited in the
// page's legend, OK writing it to the settings file, every other way of
// closing reading it back.
#include "core/InputQueryUnit.h"
#include "core/LocalizeUnit.h"
#include "platform/ColorDialogUnit.h"
#include "platform/FileUtils.h"
#include "platform/MessageBoxUnit.h"
#include "plugins/SongColorSetUnit.h"
#include "plugins/SongEditChunkUnit.h"

#include "tests/mainwindow/MainFormAccess.h"
#include "tests/plugins/SongsWindowFixture.h"

#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// One line for each entry, in the legend's order: the key, then its list joined by bars. The list
// begins with the colour number and goes on with the alternative names, so a white entry with one
// name reads Pre-Chorus=16777215|Предприпев.
QStringList legendOf(const TSongsPluginFrame *songs)
{
    QStringList out;
    for (qsizetype i = 0; i < songs->FLegend.Count(); ++i)
        out.append(songs->FLegend.Strings(i) + QLatin1Char('=') + songs->FLegend.GetObject(i)->join(QLatin1Char('|')));
    return out;
}

} // namespace

class SongColorsetDialog : public SongsWindow
{
protected:
    void SetUp() override
    {
        SongsWindow::SetUp();
        writeBoth();
    }
    // Puts entries into the settings before the window starts, since the page takes its legend
    // from there. Each line is split at the first equals sign: Chorus=65280,Refrain becomes the
    // key Chorus with the value 65280,Refrain.
    void startWithLegend(const QStringList &lines)
    {
        for (const QString &line : lines)
            params->Ini->WriteString("SongChunksColors", line.section('=', 0, 0), line.section('=', 1));
        params->UpdateIniFile();
        startSongs();
    }
    // The dialog as the page makes it, shown without waiting for it.
    void open()
    {
        dialog = std::make_unique<TSongColorsetForm>(songs);
        dialog->FFrame = songs;
        dialog->show();
    }
    // Rows follow the part editor's order, counted from 0: verse, chorus, pre-chorus, bridge,
    // intro, coda, tag.
    void selectKind(int row)
    {
        dialog->LVChunks->setCurrentItem(dialog->LVChunks->topLevelItem(row));
    }
    QString settingsFile()
    {
        QByteArray bytes;
        FileUtils::readWholeFile(DataFolder + "Lumiscript.ini", bytes);
        return CodePage::decodeTextFile(bytes);
    }
    void TearDown() override
    {
        // The page owns the dialog as its child.
        dialog.reset();
        SongsWindow::TearDown();
    }
    // Held here and by its Qt parent, the page, at once. It has to be reset while the page still
    // lives, for a page destroyed first would delete it too and leave this pointer to delete it
    // again.
    std::unique_ptr<TSongColorsetForm> dialog;
};

TEST_F(SongColorsetDialog, TheSettingsMenuOpensItUnderThePagesOwnItem)
{
    startSongs();
    QMenu *settings = Inside(form).MainMenu->findChild<QMenu *>("N13");
    ASSERT_NE(settings, nullptr);
    const QList<QAction *> items = settings->actions();
    ASSERT_GE(items.size(), 2);
    // The pages' own items come last in the settings menu, set off by a separator.
    EXPECT_TRUE(items[items.size() - 2]->isSeparator());
    QAction *page = items.last();
    EXPECT_EQ(page->text(), "&Песни");
    ASSERT_NE(page->menu(), nullptr);
    ASSERT_EQ(page->menu()->actions().size(), 1);
    QAction *legend = page->menu()->actions().first();
    EXPECT_EQ(legend->text(), "Цветовая легенда частей песен");
    EXPECT_TRUE(legend->isEnabled());

    QString title;
    QSize size;
    QStringList kinds;
    // Set up before the trigger below, because the menu item does not return until the dialog
    // closes. The values are copied out as the dialog is gone by the time they are checked.
    whenModal<TSongColorsetForm>([&](TSongColorsetForm *shown) {
        title = shown->windowTitle();
        size = shown->size();
        for (int row = 0; row < shown->LVChunks->topLevelItemCount(); ++row)
            kinds.append(shown->LVChunks->topLevelItem(row)->text(0));
        // The global pointer names the dialog while it is open and is null again after it closes.
        EXPECT_EQ(SongColorsetForm, shown);
        // Seven kinds with two example rows each.
        EXPECT_EQ(shown->LBExamples->count(), 14);
        shown->BBCancel->click();
    });
    legend->trigger();
    EXPECT_EQ(title, "Цветовая легенда частей песен");
    EXPECT_EQ(size, QSize(512, 305));
    // The part names the part editor offers, in its order.
    EXPECT_EQ(kinds, (QStringList{"Куплет", "Припев", "Запев", "Мост", "Вступление", "Кода", "Тег"}));
    EXPECT_EQ(SongColorsetForm, nullptr);
    // The terminator directly follows the message for a bad alternative name, so a message added
    // to the table has to move with its enum value.
    EXPECT_EQ(SongColorsetTextMessages.value(cmAltNameError + 1), EndOfMessages);
}

TEST_F(SongColorsetDialog, TheColourBoxStandsBehindItsCaptionWhateverTheLanguage)
{
    startSongs();
    // The empty string stands for the built-in caption. The other two come from a language file
    // rewritten in each pass, the last long enough to press on the colour box.
    for (const char *caption : {"", "&Colour:", "Colour of the &font:"}) {
        SCOPED_TRACE(caption);
        if (*caption) {
            writeFile("language/t.lng", "[_info_]\r\nlang=T\r\n[SongColorsetForm]\r\nLabel4=~" +
                                            QByteArray(caption) + "~\r\n");
            Localize->LoadLanguage("t");
        }
        open();
        EXPECT_EQ(dialog->Label4->text(), *caption ? caption : "&Цвет:");
        // The box must start to the right of the label however wide the caption is, yet no further
        // left than 304 and without leaving the dialog.
        EXPECT_LT(dialog->Label4->geometry().right(), dialog->SBChunkColor->x());
        EXPECT_GE(dialog->SBChunkColor->x(), 304);
        EXPECT_LE(dialog->SBChunkColor->geometry().right(), dialog->width());
        dialog->close();
        dialog.reset();
    }
}

TEST_F(SongColorsetDialog, KindsTakeEntriesInTheOrderTheyAreFirstSetAndOkWritesThem)
{
    startSongs();
    EXPECT_EQ(songs->FLegend.Count(), 0);
    open();
    // With no entry for the selected kind the index is -1 and the colour shown is white.
    EXPECT_EQ(dialog->FEntry, -1);
    EXPECT_EQ(dialog->FColor, clWhite);
    EXPECT_FALSE(dialog->PngSBRem->isEnabled());
    {
        // Answers the colour dialog in place of the user and records what it was opened with. The
        // answer is changed before the second click, so the two kinds get different colours.
        ScopedColorDialogAnswer chosen(QColor(0, 128, 255));
        selectKind(1);
        dialog->SBChunkColor->click();
        ASSERT_EQ(chosen.shown.size(), 1);
        EXPECT_EQ(chosen.shown[0].color, QColor(Qt::white));
        chosen.answer = QColor(255, 0, 0);
        selectKind(0);
        dialog->SBChunkColor->click();
    }
    // Chorus comes first because it was coloured first, although it is the second row. The numbers
    // hold blue in the high byte and red in the low one: 0, 128, 255 gives 255 * 65536 + 128 * 256
    // + 0 = 16744448, and pure red gives 255.
    EXPECT_EQ(legendOf(songs), (QStringList{"Chorus=16744448", "Verse=255"}));
    // The examples show the kinds in their colours.
    QCoreApplication::processEvents();
    const QImage examples = dialog->LBExamples->viewport()->grab().toImage();
    // With two rows to a kind, row 2 is the chorus's first. The pixel is taken at its top right
    // corner, clear of the text, and shows the chorus's colour. Row 3, the second of the pair,
    // stays white.
    const QRect chorus = dialog->LBExamples->visualItemRect(dialog->LBExamples->item(2));
    EXPECT_EQ(examples.pixelColor(chorus.right() - 2, chorus.top()), QColor(0, 128, 255));
    const QRect empty = dialog->LBExamples->visualItemRect(dialog->LBExamples->item(3));
    EXPECT_EQ(examples.pixelColor(empty.center()), QColor(Qt::white));

    dialog->BBOk->click();
    EXPECT_EQ(dialog->result(), 1);
    const QString file = settingsFile();
    EXPECT_TRUE(file.contains("[SongChunksColors]\r\nChorus=16744448\r\nVerse=255\r\n")) << file.toStdString();
    EXPECT_EQ(legendOf(songs), (QStringList{"Chorus=16744448", "Verse=255"}));
    // The first entry is the verse kind for the page.
    int color = 0;
    // The result is the entry's position in the legend, so the chorus, set first, gives 0. The
    // number after the name does not hinder the match.
    EXPECT_EQ(songs->ClassifyChunkName(ChunkNameWords("Chorus 2"), color), 0);
}

TEST_F(SongColorsetDialog, AlternativeNamesAreAskedUntilTheyHoldNoBlankAndAreKeptOnce)
{
    startWithLegend({"Chorus=65280,Refrain"});
    open();
    selectKind(1);
    // The chorus is row 1 among the kinds but entry 0 in the legend, the two being counted
    // separately.
    EXPECT_EQ(dialog->FEntry, 0);
    EXPECT_EQ(dialog->LBAlt->count(), 1);
    EXPECT_EQ(dialog->LBAlt->currentRow(), 0);
    EXPECT_TRUE(dialog->PngSBEdit->isEnabled());
    {
        ScopedMessageBoxRecorder boxes;
        // The empty answer and the one with a blank are each refused with a message, the third is
        // taken: three questions, two boxes. Each new question starts with the refused text.
        ScopedInputQueryAnswers answers({QString(""), QString("Два слова"), QString("Припев")});
        dialog->PngSBAdd->click();
        ASSERT_EQ(answers.shown.size(), 3);
        EXPECT_EQ(answers.shown[0].caption, "Добавление альт. названия");
        EXPECT_EQ(answers.shown[0].prompt, "Введите альтернативное название");
        EXPECT_EQ(answers.shown[2].value, "Два слова"); // asked again as typed
        ASSERT_EQ(boxes.shown.size(), 2);
        EXPECT_EQ(boxes.shown[1].text, "Ошибка в альтернативном названии");
        EXPECT_EQ(boxes.shown[1].caption, "Добавление альт. названия");
        EXPECT_EQ(boxes.shown[1].icon, MsgIcon::Warning);
    }
    EXPECT_EQ(rowTexts(dialog->LBAlt), (QStringList{"Refrain", "Припев"}));
    EXPECT_EQ(dialog->LBAlt->currentRow(), 1);
    EXPECT_EQ(dialog->LVChunks->topLevelItem(1)->text(1), "Refrain, Припев");
    int color = 0;
    // The new name works at once, before OK, because the dialog edits the page's own legend. A
    // trailing number is ignored in the match, whereas a further word as below makes it fail with
    // -1.
    EXPECT_EQ(songs->ClassifyChunkName(ChunkNameWords("Припев 2"), color), 0);
    EXPECT_EQ(color, 65280);
    EXPECT_EQ(songs->ClassifyChunkName(ChunkNameWords("Припев второй"), color), -1);

    // A name differing only in letter case selects the one there.
    {
        ScopedInputQueryAnswers answers({QString("REFRAIN")});
        dialog->PngSBAdd->click();
    }
    EXPECT_EQ(rowTexts(dialog->LBAlt), (QStringList{"Refrain", "Припев"}));
    EXPECT_EQ(dialog->LBAlt->currentRow(), 0);

    // Edited in place, then removed: the row stays or moves to the last.
    {
        ScopedInputQueryAnswers answers({QString("Хор")});
        dialog->PngSBEdit->click();
        EXPECT_EQ(answers.shown[0].caption, "Изменение альт. названия");
        EXPECT_EQ(answers.shown[0].value, "Refrain");
    }
    EXPECT_EQ(rowTexts(dialog->LBAlt), (QStringList{"Хор", "Припев"}));
    // Selects the last name, so that its removal leaves the selection past the end and it has to
    // move up to row 0.
    SelectRowSilently(dialog->LBAlt, 1);
    dialog->PngSBRem->click();
    EXPECT_EQ(rowTexts(dialog->LBAlt), QStringList{"Хор"});
    EXPECT_EQ(dialog->LBAlt->currentRow(), 0);
    dialog->PngSBRem->click();
    EXPECT_EQ(dialog->LBAlt->count(), 0);
    EXPECT_FALSE(dialog->PngSBRem->isEnabled());
    EXPECT_FALSE(dialog->PngSBEdit->isEnabled());
    // The entry outlives its last name, since the colour still belongs to it.
    EXPECT_EQ(legendOf(songs), QStringList{"Chorus=65280"});

    // A kind without an entry gets one, white, with its first name.
    selectKind(2);
    {
        ScopedInputQueryAnswers answers({QString("Предприпев")});
        dialog->PngSBAdd->click();
    }
    // White is 16777215. The key is the kind's fixed one and not the name shown in the list.
    EXPECT_EQ(legendOf(songs), (QStringList{"Chorus=65280", "Pre-Chorus=16777215|Предприпев"}));
}

TEST_F(SongColorsetDialog, CancelEscapeAndTheCloseButtonRestoreTheLegendAsTheFileHoldsIt)
{
    const QStringList stored = {"Verse=255,Куплет", "Chorus=65280,Припев"};
    startWithLegend(stored);
    // Both the legend in memory and the file's text are kept for comparison, as closing without OK
    // has to restore the one and leave the other alone.
    const QStringList legend = legendOf(songs);
    const QString file = settingsFile();
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        // Each pass makes a new dialog, and assigning it deletes the one closed in the pass
        // before.
        open();
        // This kind has no entry, so colouring it adds one, while the verse below gains a name.
        // The restore thus has to drop a whole entry as well as a name within an entry that stays.
        selectKind(4);
        {
            ScopedColorDialogAnswer chosen(QColor(1, 2, 3));
            dialog->SBChunkColor->click();
        }
        selectKind(0);
        {
            ScopedInputQueryAnswers answers({QString("Строфа")});
            dialog->PngSBAdd->click();
        }
        // Guards the test itself: had the edits not reached the legend, the comparison after
        // closing would prove nothing.
        ASSERT_NE(legendOf(songs), legend);
        if (way == 0)
            dialog->BBCancel->click();
        else if (way == 1)
            dialog->reject();
        else
            dialog->close();
        // The same result for the three ways, and not Qt's usual 0 for a rejected dialog. OK gives
        // 1.
        EXPECT_EQ(dialog->result(), 2);
        EXPECT_EQ(legendOf(songs), legend);
        EXPECT_EQ(settingsFile(), file);
        int color = 0;
        // The lookup by name must forget the dropped name too, and still find the stored one at
        // its entry.
        EXPECT_EQ(songs->FindChunkColor("Строфа", color), -1);
        EXPECT_EQ(songs->FindChunkColor("Куплет", color), 0);
    }
}

// The legend's kinds are the part names the part editor offers: one list, in
// the language loaded. What the settings store stays as it was (an entry is
// kept under its kind's own key), and a part named as the editor offers
// takes its kind's colour.
TEST_F(SongColorsetDialog, TheKindsAreThePartEditorsNamesInTheLanguageAndAreStoredAsBefore)
{
    startSongs();
    // The part names are global and replaced when a language is loaded. This copy is put back at
    // the end so that later tests in the process start from the built-in names.
    const QStringList builtIn = SongPartLabels;
    // Read from the editor's combo box on every call, so the comparison follows the language of
    // the moment.
    const auto editorNames = [this] {
        QStringList names;
        for (int i = 0; i < songs->FPartEditor->CBName->count(); ++i)
            names << songs->FPartEditor->CBName->itemText(i);
        return names;
    };
    const auto kindNames = [this] {
        QStringList names;
        for (int row = 0; row < dialog->LVChunks->topLevelItemCount(); ++row)
            names << dialog->LVChunks->topLevelItem(row)->text(0);
        return names;
    };
    open();
    EXPECT_EQ(kindNames(), editorNames());
    EXPECT_EQ(dialog->LBExamples->item(0)->text(), "Куплет");
    selectKind(0);
    {
        ScopedColorDialogAnswer chosen(QColor(255, 0, 0));
        dialog->SBChunkColor->click();
    }
    dialog->BBOk->click();
    EXPECT_TRUE(settingsFile().contains("[SongChunksColors]\r\nVerse=255\r\n")) << settingsFile().toStdString();
    int color = 0;
    EXPECT_EQ(songs->ClassifyChunkName(ChunkNameWords("Куплет 2"), color), 0);
    EXPECT_EQ(color, 255);
    // The dialog goes before the language changes; the one opened afterwards builds its list from
    // the new names.
    dialog.reset();

    // In English (the part names as the English interface has them) the
    // same list, in English, and the entry found by it.
    writeFile("language/en.lng", "[_info_]\r\nlang=English\r\n[SongEditChunkForm]\r\nChunksName0=Verse\r\n"
                                 "ChunksName1=Chorus\r\nChunksName2=Pre-chorus\r\nChunksName3=Bridge\r\n"
                                 "ChunksName4=Intro\r\nChunksName5=Coda\r\nChunksName6=Tag\r\n");
    Localize->LoadLanguage("en");
    // Loading alone replaces the texts; the page and its part editor take them over in this call.
    songs->Localize(true);
    open();
    EXPECT_EQ(kindNames(), (QStringList{"Verse", "Chorus", "Pre-chorus", "Bridge", "Intro", "Coda", "Tag"}));
    EXPECT_EQ(kindNames(), editorNames());
    // The entry stored from the Russian list is found again under the English one, because it was
    // saved as Verse and not as the caption shown then.
    EXPECT_EQ(dialog->FEntry, 0);
    EXPECT_EQ(dialog->FColor, TColor(255));
    color = 0;
    EXPECT_EQ(songs->ClassifyChunkName(ChunkNameWords("Verse 2"), color), 0);
    EXPECT_EQ(color, 255);
    // A kind chosen in English is stored under its key, as in Russian.
    selectKind(6);
    {
        ScopedColorDialogAnswer chosen(QColor(0, 0, 255));
        dialog->SBChunkColor->click();
    }
    dialog->BBOk->click();
    // Blue is 255 * 65536 = 16711680. The new entry is added after the existing one, which is
    // written back unchanged.
    EXPECT_TRUE(settingsFile().contains("[SongChunksColors]\r\nVerse=255\r\nTag=16711680\r\n"))
        << settingsFile().toStdString();
    dialog.reset();
    SongPartLabels = builtIn;
}
