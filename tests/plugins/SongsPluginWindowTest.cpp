// The songs page in a started main window: its lists from songbook files of
// the catalogue, the part clicked into the preview and onto the live window,
// the page steps from part to part, going to a stored place, the songbook
// chosen at start, the columns and the installation of a songbook file.
#include "core/LocalizeUnit.h"
#include "mainwindow/settings/SettingsUnit.h"

#include "mainwindow/panels/TextPageUnit.h"
#include "tests/mainwindow/MainFormAccess.h"
#include "tests/plugins/SongsWindowFixture.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include <functional>

// Works the songs page through clicks and keys in a started window and compares list rows,
// preview, live window and stored parameters. A choice travels from songbook tab to group, song
// and part lists, then from the chosen part into the preview, and to the live window when it is
// shown or when preview and slide are linked. Songbook files and stored settings are put in place
// before the window starts, because the page takes them up at start. The live window follows after
// the click or key has returned, so events or ticks run before its text is read.
TEST_F(SongsWindow, ThePageListsGroupsSongsAndPartsAndPreviewsTheFirstPart)
{
    writeBoth();
    startSongs();
    EXPECT_EQ(Inside(form).MainPageControl->tabText(2), "&Песни");
    EXPECT_EQ(form->FindPluginFrame("Songs"), songs);
    EXPECT_EQ(songs->objectName(), "SongsPluginFrame");
    showSongs();
    EXPECT_EQ(Inside(form).CTSBooks->Tabs()->Count(), 2);
    EXPECT_EQ(Inside(form).CTSBooks->TabIndex(), Hymns);
    // Row 0 lists the whole songbook and is no group of the file; the file's own groups begin at
    // row 1.
    EXPECT_EQ(rowTexts(songs->LBGroup), (QStringList{"Все песни", "Утро", "Вечер"}));
    EXPECT_EQ(rowTexts(songs->LBName),
              (QStringList{"1. Солнце", "2. Песня 2", "3. Песня 3", "4. Песня 4", "5. Песня 5", "6. Песня 6"}));
    EXPECT_EQ(rowTexts(songs->LBText),
              (QStringList{"Куплет 1 - Свет утра | над землёй | и над морем", "Припев - Слава", "Куплет 2 - Вечер"}));
    EXPECT_EQ(songs->LBText->currentRow(), 0);
    // No end marker here: "***" follows the text of a song's last part, and this song has three.
    // The rows of the part list do not carry the marker, as "Куплет 2 - Вечер" shows.
    EXPECT_EQ(preview(), "Свет утра | над землёй | и над морем");
    EXPECT_EQ(caption(), "Куплет 1");
    EXPECT_TRUE(songs->LBText->hasFocus());
    // Edit mode is off: its bars are hidden.
    for (QWidget *bar : std::initializer_list<QWidget *>{songs->CBGroupEdit, songs->CBNameEdit, songs->CBTextEdit,
                                                         songs->TBViewMode, songs->TBSave})
        EXPECT_FALSE(bar->isVisible()) << bar->objectName().toStdString();

    // A group lists its songs in its order, numbered in the songbook.
    click(songs->LBGroup, 1);
    EXPECT_EQ(rowTexts(songs->LBName), (QStringList{"6. Песня 6", "1. Солнце"}));
    EXPECT_EQ(songs->LBName->currentRow(), 0);
    EXPECT_EQ(rowTexts(songs->LBText), QStringList{"Часть - Текст 6"});
    EXPECT_EQ(preview(), "Текст 6 | ***");
    EXPECT_EQ(caption(), "Часть");
    // Up is off on the first real group although row 0 lies above it, so "Все песни" keeps its
    // place at the top. Down is on because "Вечер" follows.
    EXPECT_FALSE(songs->TBUpGroup->isEnabled());
    EXPECT_TRUE(songs->TBDownGroup->isEnabled());
    EXPECT_FALSE(songs->TBUpSong->isEnabled());
    EXPECT_TRUE(songs->TBDownSong->isEnabled());
    click(songs->LBGroup, 2);
    EXPECT_TRUE(songs->TBUpGroup->isEnabled());
    EXPECT_FALSE(songs->TBDownGroup->isEnabled());
    EXPECT_EQ(rowTexts(songs->LBName), QStringList{"3. Песня 3"});
    // "Вечер" holds a single song, which is first and last at once.
    EXPECT_FALSE(songs->TBDownSong->isEnabled());

    // Another songbook tab.
    pressTab(Inside(form).CTSBooks, Second);
    EXPECT_EQ(songs->FModuleIndex, Second);
    // The stored index follows the tab at once, not first when the window closes; the next start
    // opens the songbook it names.
    EXPECT_EQ(songs->FParams->defmoduletabindex, Second);
    EXPECT_EQ(rowTexts(songs->LBGroup), QStringList{"Все песни"});
    EXPECT_EQ(preview(), "Другой текст | ***");
}

// Covers the two stages of a part's way: the click fills the preview and marks it dirty, and the
// show then carries text and caption to the live window.
TEST_F(SongsWindow, APartClickedGoesToThePreviewAndTheShowPutsItLive)
{
    writeBoth();
    startSongs();
    showSongs();
    click(songs->LBText, 2);
    EXPECT_EQ(preview(), "Вечер | ***");
    EXPECT_EQ(caption(), "Куплет 2");
    EXPECT_TRUE(Inside(form).PreviewDirty);
    // Part 2 is the last of three, so there is nowhere further down to go, while up stays
    // possible.
    EXPECT_FALSE(songs->TBDownBody->isEnabled());
    EXPECT_TRUE(songs->TBUpBody->isEnabled());
    EXPECT_TRUE(songs->TBAlignLeft->isChecked());
    showSlide();
    // Lets the live window finish its change before its text is read; a result below zero fails
    // the test.
    EXPECT_GE(ticksUntilIdle(), 0);
    EXPECT_EQ(live->FQuote, "Вечер | ***");
    EXPECT_EQ(live->FReferCommon, "Куплет 2");
}

// Tells a click that sends a part from one that must do nothing, by planting a foreign text in the
// preview and looking whether it survives.
TEST_F(SongsWindow, ClicksRunOnceAndThePreviewedPartIsSentAgainOnlyAfterPageActivation)
{
    writeBoth();
    startSongs();
    showSongs();
    // Centred, then the template's alignment again.
    click(songs->LBText, 0);
    // The three parts of this song carry different alignments: 3 is centred for part 0, 0 is the
    // template's own for part 1, and 1 is left for part 2. The pressed button has to agree with
    // the value in the preview.
    EXPECT_EQ(align(), 3);
    EXPECT_TRUE(songs->TBAlignCenter->isChecked());
    click(songs->LBText, 1);
    EXPECT_EQ(align(), 0);
    EXPECT_TRUE(songs->TBAlignDefault->isChecked());

    // The previewed part clicked again is not sent again.
    EXPECT_TRUE(songs->SetPreviewText("Чужой текст"));
    click(songs->LBText, 1);
    EXPECT_EQ(preview(), "Чужой текст");
    // Leaves the songs page by key and returns to it. Activating the page sends the selected part
    // anew, which replaces the foreign text.
    pressKey(form.get(), Qt::Key_1, Qt::ControlModifier);
    showSongs();
    EXPECT_EQ(preview(), "Слава");

    // A press on the selected group does not run its click again: the song
    // chosen in it stays.
    click(songs->LBGroup, 1);
    // Row 1 of "Утро" is "Солнце" with three parts, row 0 is "Песня 6" with one. If the group's
    // click ran again, the selection would fall back to row 0 and the part list would shrink to
    // one row.
    click(songs->LBName, 1);
    EXPECT_EQ(preview(), "Свет утра | над землёй | и над морем");
    click(songs->LBGroup, 1);
    EXPECT_EQ(songs->LBName->currentRow(), 1);
    EXPECT_EQ(rowTexts(songs->LBText).size(), 3);
}

// Checks plain Down and Ctrl+Down under both link settings. Down moves the live window along when
// linked and leaves it when not; Ctrl turns that choice round for one step, while the preview
// moves in either case.
TEST_F(SongsWindow, DownStepsThePagesIntoTheNextPartAndTheLinkSettingChoosesTheLiveWindow)
{
    writeBoth();
    startSongs();
    showSongs();
    for (const bool linked : {true, false}) {
        SCOPED_TRACE(linked ? "linked" : "not linked");
        songs->FParams->LinkPreviewAndSlide = linked;
        // Both rounds start from part 0 in the preview and on the live window, so the second does
        // not inherit where the first ended.
        click(songs->LBText, 0);
        showSlide();
        ASSERT_GE(ticksUntilIdle(), 0);
        ASSERT_EQ(live->FQuote, "Свет утра | над землёй | и над морем");

        pressKey(songs->LBText, Qt::Key_Down);
        EXPECT_EQ(songs->LBText->currentRow(), 1);
        EXPECT_EQ(preview(), "Слава");
        EXPECT_EQ(caption(), "Припев");
        ASSERT_GE(ticksUntilIdle(), 0);
        EXPECT_EQ(live->FQuote, linked ? "Слава" : "Свет утра | над землёй | и над морем");

        pressKey(songs->LBText, Qt::Key_Down, Qt::ControlModifier);
        EXPECT_EQ(songs->LBText->currentRow(), 2);
        EXPECT_EQ(preview(), "Вечер | ***");
        EXPECT_EQ(align(), 1);
        ASSERT_GE(ticksUntilIdle(), 0);
        // Linked, Ctrl holds the live window on "Слава" from the step before. Not linked, Ctrl
        // sends it straight from the first part to the last, skipping "Слава".
        EXPECT_EQ(live->FQuote, linked ? "Слава" : "Вечер | ***");

        // Past the last part the last part stays.
        pressKey(songs->LBText, Qt::Key_Down);
        EXPECT_EQ(songs->LBText->currentRow(), 2);
        EXPECT_EQ(preview(), "Вечер | ***");
        ASSERT_GE(ticksUntilIdle(), 0);
    }
}

// Gives the Bible page the opposite link setting in each round, so a key handler that read the
// wrong page's parameters would put the wrong text on the live window.
TEST_F(SongsWindow, UpAndDownBothFollowTheSongsPagesLinkBoxNotTheBiblePages)
{
    writeBoth();
    startSongs();
    showSongs();
    TPluginParams *bible = params->FindPluginParams(BibleModeName);
    ASSERT_TRUE(bible);
    for (const bool linked : {true, false}) {
        SCOPED_TRACE(linked ? "songs linked, Bible not" : "Bible linked, songs not");
        songs->FParams->LinkPreviewAndSlide = linked;
        bible->LinkPreviewAndSlide = !linked;
        click(songs->LBText, 1);
        showSlide();
        ASSERT_GE(ticksUntilIdle(), 0);
        ASSERT_EQ(live->FQuote, "Слава");

        pressKey(songs->LBText, Qt::Key_Up);
        EXPECT_EQ(preview(), "Свет утра | над землёй | и над морем");
        ASSERT_GE(ticksUntilIdle(), 0);
        EXPECT_EQ(live->FQuote, linked ? "Свет утра | над землёй | и над морем" : "Слава");

        pressKey(songs->LBText, Qt::Key_Down);
        EXPECT_EQ(preview(), "Слава");
        ASSERT_GE(ticksUntilIdle(), 0);
        // Both rounds expect the same text for different reasons: linked, the live window went up
        // and came back; not linked, it has stayed on "Слава" throughout. The next step tells the
        // two apart again.
        EXPECT_EQ(live->FQuote, "Слава");

        pressKey(songs->LBText, Qt::Key_Down);
        EXPECT_EQ(preview(), "Вечер | ***");
        ASSERT_GE(ticksUntilIdle(), 0);
        EXPECT_EQ(live->FQuote, linked ? "Вечер | ***" : "Слава");
    }
}

// Calls the step operations directly. At an end of the song they give back the text of the part
// already shown instead of an empty string or the neighbouring song's text, so a caller cannot
// take the end from the returned text.
TEST_F(SongsWindow, TheStepOperationsReturnTheSamePartAtTheEndsAndFollowTheMarkerSetting)
{
    writeBoth();
    startSongs();
    showSongs();
    // Song 4 has a single part, so both directions meet an end at once.
    click(songs->LBName, 3);
    QString text;
    EXPECT_EQ(songs->NextItemText(text), "Текст 4 | ***");
    EXPECT_EQ(songs->PrevItemText(text), "Текст 4 | ***");
    EXPECT_EQ(songs->LBText->currentRow(), 0);

    // With the marker text empty, a last part is shown bare. It is cleared before the song is
    // chosen again, so that the part clicked next is built without it.
    params->SongsEndChunkPostText.clear();
    click(songs->LBName, 0);
    click(songs->LBText, 2);
    EXPECT_EQ(preview(), "Вечер");
    EXPECT_EQ(songs->PrevItemText(text), "Слава");
    EXPECT_EQ(songs->GetCurrentCaption(text), "Припев");
    EXPECT_EQ(songs->PrevItemText(text), "Свет утра | над землёй | и над морем");
    // A second step up from part 0 returns part 0 again, and the shown index stays at 0 instead of
    // going below it.
    EXPECT_EQ(songs->PrevItemText(text), "Свет утра | над землёй | и над морем");
    EXPECT_EQ(songs->FShownPartIndex, 0);
}

// A stored place is applied level by level: songbook, group, song, part. The songbook's short name
// outranks the stored index, so a place still finds its songbook after the catalogue's order has
// changed.
TEST_F(SongsWindow, GoingToAStoredPlaceFindsTheSongbookByNameAndStopsWhereThePlaceEnds)
{
    writeBoth();
    startSongs();
    showSongs();
    const auto go = [&](int module, const QString &name, int group, int song, int chunk) {
        TJournalSongsItem item;
        item.Module() = qint16(module);
        item.TextModuleName = name;
        item.Group() = qint16(group);
        item.Song() = qint16(song);
        item.Chunk() = qint16(chunk);
        songs->GoToItem(&item);
        // The flag is up while the lists are being set and has to be down again on each way out,
        // also when the place was found only in part.
        EXPECT_FALSE(songs->FNavigating);
    };

    // Module 1 now names the second songbook; the entry's name finds the first.
    go(Second, "ГМ", 0, 5, 0);
    EXPECT_EQ(songs->FModuleIndex, Hymns);
    EXPECT_EQ(Inside(form).CTSBooks->TabIndex(), Hymns);
    EXPECT_EQ(songs->LBName->currentRow(), 4);
    EXPECT_EQ(preview(), "Текст 5 | ***");

    // From a group row the song's row within the group.
    go(Hymns, "ГМ", 1, 1, 2);
    EXPECT_EQ(songs->LBGroup->currentRow(), 1);
    EXPECT_EQ(songs->LBName->currentRow(), 1);
    EXPECT_EQ(songs->LBText->currentRow(), 2);
    EXPECT_EQ(preview(), "Вечер | ***");

    // An index no songbook has, found by name.
    go(-3, "ВТ", 0, 1, 0);
    EXPECT_EQ(songs->FModuleIndex, Second);
    EXPECT_EQ(Inside(form).CTSBooks->TabIndex(), Second);
    EXPECT_EQ(preview(), "Другой текст | ***");

    // A missing group, song or part stops at the level before it.
    go(Hymns, "ГМ", 1, 1, 1);
    ASSERT_EQ(songs->LBText->currentRow(), 1);
    // There is no group 5, so song 3 and part 0 are not tried either, and all three lists keep
    // their rows.
    go(Hymns, "ГМ", 5, 3, 0);
    EXPECT_EQ(songs->LBGroup->currentRow(), 1);
    EXPECT_EQ(songs->LBName->currentRow(), 1);
    EXPECT_EQ(songs->LBText->currentRow(), 1);
    // Group 2 exists but has no song row 1. The group is selected and its first song listed, while
    // the preview keeps the part from before.
    go(Hymns, "ГМ", 2, 1, 0);
    EXPECT_EQ(songs->LBGroup->currentRow(), 2);
    EXPECT_EQ(songs->LBName->currentRow(), 0);
    EXPECT_EQ(rowTexts(songs->LBText), QStringList{"Часть - Текст 3"});
    // While going there, a song's parts are listed without a preview.
    EXPECT_EQ(preview(), "Слава");
    // Song 1 exists, part 7 does not: the song's three parts are listed and the first row is
    // selected.
    go(Hymns, "ГМ", 0, 1, 7);
    EXPECT_EQ(songs->LBName->currentRow(), 0);
    EXPECT_EQ(songs->LBText->currentRow(), 0);
    EXPECT_EQ(rowTexts(songs->LBText).size(), 3);

    TJournalSongsItem here;
    // Reading the place back uses the same counting as going there: in the row of all songs the
    // song at row 0 is reported as number 1, its part as 0.
    songs->GetCurrentReference(&here);
    EXPECT_EQ(here.Module(), Hymns);
    EXPECT_EQ(here.Group(), 0);
    EXPECT_EQ(here.Song(), 1);
    EXPECT_EQ(here.Chunk(), 0);
}

// Starts with no songbook file at all. The index -1 stands for "none open" and has to last through
// start, display and close.
TEST_F(SongsWindow, WithoutSongbooksTheListsAreEmptyAndEveryCommandDisabled)
{
    startSongs();
    showSongs();
    EXPECT_EQ(songs->FModuleIndex, -1);
    for (const QListWidget *list : {songs->LBGroup, songs->LBName, songs->LBText})
        EXPECT_EQ(list->count(), 0);
    for (const QToolButton *command : commands())
        EXPECT_FALSE(command->isEnabled()) << command->objectName().toStdString();
    EXPECT_EQ(preview(), "");
    EXPECT_EQ(Inside(form).CTSBooks->Tabs()->Count(), 0);
    // Closing the window must leave -1 in the parameters, not 0. They are looked up by name
    // afterwards because the window and its page are gone.
    form.reset();
    EXPECT_EQ(params->FindPluginParams("Songs")->defmoduletabindex, -1);
}

TEST_F(SongsWindow, TheStoredSongbookIsOpenedAtStartWhenItExists)
{
    writeBoth();
    const struct
    {
        // With two songbooks, 0 and 1 are valid. An index past the end, 2 or 7, falls back to the
        // first songbook; a negative one opens none.
        int stored, opened;
    } cases[] = {{1, Second}, {2, Hymns}, {7, Hymns}, {-1, -1}, {-5, -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        // Set before the start, which is when the page reads it.
        songsStyle().defmoduletabindex = c.stored;
        startSongs();
        EXPECT_EQ(songs->FModuleIndex, c.opened);
        // "Гимны" gives three rows, all songs plus two groups; the second songbook gives the row
        // of all songs alone; no songbook gives no row.
        EXPECT_EQ(songs->LBGroup->count(), c.opened < 0 ? 0 : 1 + (c.opened == Hymns ? 2 : 0));
        EXPECT_FALSE(songs->FParams->WordWrap);
        form.reset();
        // On closing, what was really opened replaces the stored value: 7 becomes 0 and -5 becomes
        // -1.
        EXPECT_EQ(params->FindPluginParams("Songs")->defmoduletabindex, c.opened);
    }
}

// A stored width of 0 means "not set". The first round measures the width the page comes with, the
// second checks that 300 replaces it.
TEST_F(SongsWindow, StoredColumnWidthsApplyAndZeroKeepsTheDesignedWidth)
{
    writeBoth();
    int designed = 0;
    for (const int stored : {0, 300}) {
        SCOPED_TRACE(stored);
        songsStyle().List2Width = stored;
        startSongs();
        showSongs();
        // The layout settles in the event loop; read earlier, the width could still be that from
        // before the window was laid out.
        QCoreApplication::processEvents();
        if (stored == 0)
            designed = songs->Panel2->width();
        else
            EXPECT_EQ(songs->Panel2->width(), stored);
        form.reset();
    }
    EXPECT_EQ(designed, 220);
}

// Changing the language fills the lists anew, so the place is chosen away from the first rows:
// group 1, song row 1, part 2. A selection that was merely reset would show as 0.
TEST_F(SongsWindow, ALanguageChangeKeepsSongbookGroupSongAndPart)
{
    writeBoth();
    startSongs();
    showSongs();
    click(songs->LBGroup, 1);
    click(songs->LBName, 1);
    click(songs->LBText, 2);
    form->LocalizePluginPages();
    EXPECT_EQ(songs->FModuleIndex, Hymns);
    EXPECT_EQ(songs->LBGroup->currentRow(), 1);
    EXPECT_EQ(songs->LBName->currentRow(), 1);
    EXPECT_EQ(songs->LBText->currentRow(), 2);
    EXPECT_EQ(songs->findChild<QAction *>("NFormatByLiters")->text(), "&Разбиение по Заглавным Буквам");
    EXPECT_EQ(songs->findChild<QAction *>("NAllSongUnformat")->text(), "Отмена форматирования");
    // The end mark has to stand right behind the entry of the last message number. A message table
    // longer or shorter than its numbering puts it elsewhere and fails here.
    EXPECT_EQ(SongsTextMessages.value(smSpsTooLongPart + 1), EndOfMessages);
    EXPECT_EQ(SongsErrorMessages.value(seSaveFailedDetails + 1), EndOfMessages);
}

// Installs from a folder outside the data folder while another page is shown. The new songbook
// joins the catalogue behind the first, and the window turns to the songs page without changing
// the songbook open there.
TEST_F(SongsWindow, InstallingASongbookFileShowsTheSongsPageWithIt)
{
    writeSongbook(DataFolder + "Modules/hymns.lmm", "Гимны", "ГМ", fillHymns);
    startSongs();
    EXPECT_EQ(Inside(form).MainPageControl->currentIndex(), 0);
    // The folder is deleted when this object goes, so it has to outlive the installation that
    // reads from it.
    QTemporaryDir elsewhere;
    const QString file = elsewhere.filePath("second.lmm");
    writeSongbook(file, "Второй", "ВТ", fillSecond, false);
    // Answers the installation's message boxes with Yes as long as it is in scope; without it a
    // box would wait for an operator.
    ScopedMessageBoxRecorder answers(mrYes);
    EXPECT_EQ(form->InstallModule(file), TMainForm::irInstalled);
    EXPECT_EQ(Inside(form).MainPageControl->currentIndex(), 2);
    ASSERT_EQ(songs->FModules.Count(), 2);
    EXPECT_EQ(Inside(form).CTSBooks->Tabs()->Count(), 2);
    EXPECT_EQ(songs->FModules[1]->ShortName, "ВТ");
    EXPECT_EQ(songs->FModuleIndex, Hymns);
    EXPECT_EQ(rowTexts(songs->LBGroup), (QStringList{"Все песни", "Утро", "Вечер"}));
    pressTab(Inside(form).CTSBooks, Second);
    EXPECT_EQ(rowTexts(songs->LBName), QStringList{"1. Другая"});
}

// OK in the settings dialog rebuilds the Bible catalogue; the page shown keeps
// its selection and its preview, and a slide on the live window stays its own.
TEST_F(SongsWindow, OkInTheSettingsKeepsThePageShownItsSelectionAndItsPreview)
{
    writeBoth();
    startSongs();
    const auto settingsOk = [this] {
        // The handler is registered first because the settings dialog is modal: the call that
        // opens it does not return until the dialog is closed.
        whenModal<TSettingsForm>([](TSettingsForm *dialog) { dialog->BBOk->click(); });
        form->NSettingsClick();
    };
    const struct
    {
        const char *page;
        std::function<void()> open;
        QString quote, reference;
    } cases[] = {
        {"songs",
         [this] {
             showSongs();
             click(songs->LBName, 3);
         },
         "Текст 4 | ***", "Часть"},
        {"text",
         [this] {
             pressKey(form.get(), Qt::Key_2, Qt::ControlModifier);
             Inside(form).TSText->ETextHeader->setFocus();
             // The typed header "1 2" reaches the caption with a space behind it, which the
             // expected reference "1 2 " includes.
             typeText(Inside(form).TSText->ETextHeader, "1 2");
             Inside(form).TSText->MText->setFocus();
             typeText(Inside(form).TSText->MText, "3 4");
         },
         "3 4", "1 2 "},
    };
    for (const auto &c : cases) {
        c.open();
        const int page = Inside(form).MainPageControl->currentIndex();
        ASSERT_EQ(preview(), c.quote) << c.page;
        ASSERT_EQ(caption(), c.reference) << c.page;
        settingsOk();
        EXPECT_EQ(Inside(form).MainPageControl->currentIndex(), page) << c.page;
        // Holds for the text page too: both cases run in one window, and the songs page keeps the
        // row chosen in the first case while it is hidden.
        EXPECT_EQ(songs->LBName->currentRow(), 3) << c.page;
        EXPECT_EQ(preview(), c.quote) << c.page;
        EXPECT_EQ(caption(), c.reference) << c.page;
        pressKey(form.get(), Qt::Key_F5);
        QCoreApplication::processEvents();
        EXPECT_EQ(live->FQuote, c.quote) << c.page;
        EXPECT_EQ(live->FReferCommon, c.reference) << c.page;
        // The change to the live window is finished before the settings are opened again, so the
        // second OK meets a slide that is fully shown.
        EXPECT_GE(ticksUntilIdle(), 0);
        // While it is live, OK shows the page's slide again, not a verse.
        settingsOk();
        QCoreApplication::processEvents();
        EXPECT_EQ(live->FQuote, c.quote) << c.page;
        EXPECT_EQ(live->FReferCommon, c.reference) << c.page;
        EXPECT_EQ(preview(), c.quote) << c.page;
        EXPECT_GE(ticksUntilIdle(), 0);
    }
}

// OK in the settings, given by a click, restyles the part that is live: the
// part clicked since stays in the preview and goes neither live nor into the
// page's journal until it is shown.
TEST_F(SongsWindow, OkInTheSettingsLeavesTheLivePartLiveAndTheClickedOneInThePreview)
{
    writeBoth();
    startSongs();
    showSongs();
    click(songs->LBText, 0);
    pressKey(form.get(), Qt::Key_F5);
    QCoreApplication::processEvents();
    EXPECT_GE(ticksUntilIdle(), 0);
    ASSERT_EQ(live->FQuote, "Свет утра | над землёй | и над морем");
    // Showing a part adds one journal entry. The click that follows adds none, which makes the
    // count a witness for what was really shown.
    ASSERT_EQ(songs->FJournal.Count(), 1);
    click(songs->LBText, 1);
    ASSERT_EQ(preview(), "Слава");

    // Unlike the direct call in the test above, this presses the button with the mouse and opens
    // the dialog through its menu item, the way an operator goes.
    whenModal<TSettingsForm>([](TSettingsForm *dialog) { QTest::mouseClick(dialog->BBOk, Qt::LeftButton); });
    form->FindMenuItem("NSettings")->trigger();
    QCoreApplication::processEvents();
    EXPECT_GE(ticksUntilIdle(), 0);
    EXPECT_EQ(live->FQuote, "Свет утра | над землёй | и над морем");
    EXPECT_EQ(live->FReferCommon, "Куплет 1");
    // Still one entry: restyling the live part does not count as showing it again, nor as showing
    // the clicked one.
    EXPECT_EQ(songs->FJournal.Count(), 1);
    EXPECT_EQ(preview(), "Слава");
    EXPECT_EQ(caption(), "Припев");
    EXPECT_EQ(songs->LBText->currentRow(), 1);

    // Now the clicked part is shown on purpose, so it goes live and gets its own journal entry.
    pressKey(form.get(), Qt::Key_F5);
    QCoreApplication::processEvents();
    EXPECT_GE(ticksUntilIdle(), 0);
    EXPECT_EQ(live->FQuote, "Слава");
    EXPECT_EQ(songs->FJournal.Count(), 2);
}

// The frame's hint is its page's caption with its access key ("&Песни"):
// over the page's controls that have no hint of their own no hint shows.
TEST_F(SongsWindow, ThePagesCaptionIsNoHintOverItsControls)
{
    writeBoth();
    startSongs();
    showSongs();
    for (QWidget *control : std::initializer_list<QWidget *>{songs->Label1, songs->Panel3, songs->LBName->viewport()}) {
        // A control with its own hint would answer the event itself, and the check below would
        // prove nothing.
        ASSERT_TRUE(control->toolTip().isEmpty()) << control->objectName().toStdString();
        QToolTip::hideText();
        const QPoint at(2, 2);
        QHelpEvent help(QEvent::ToolTip, at, control->mapToGlobal(at));
        // A widget without a hint lets the event pass on to its parents, which is how a caption
        // set as hint on the frame could surface here. The "&" of the access key gives such a text
        // away. For the list the viewport is used, since that is the widget under the mouse.
        QApplication::sendEvent(control, &help);
        EXPECT_FALSE(QToolTip::isVisible() && QToolTip::text().contains('&'))
            << control->objectName().toStdString() << ": " << QToolTip::text().toStdString();
    }
    QToolTip::hideText();
}
