// Search hits on the songs page: songs imported into a new songbook are saved
// with it and found (now and after the next start), and hits of an index
// older than its songbook, or of songs deleted since, leave the list instead
// of showing as empty rows.
#include "tests/plugins/SongsWindowFixture.h"
#include "mainwindow/panels/SearchPanelUnit.h"

#include "modules/CreateIDXThreadUnit.h"
#include "platform/FileDialogUnit.h"
#include "plugins/SongEditNameUnit.h"
#include "tests/mainwindow/WindowTestSupport.h"
#include "tests/plugins/SpsSamples.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class PhantomHits : public SongsWindow
{
protected:
    void start()
    {
        startSongs();
        showSongs();
        ASSERT_TRUE(waitUntil([&] { return AllModulesSearchable(*form); }));
    }
    // The words typed into the search box; the rows of the results once they came.
    QStringList search(const QString &text)
    {
        QLineEdit *edit = Inside(form).SearchPanel->SearchBox();
        edit->setFocus();
        edit->selectAll();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(edit, &press);
        EXPECT_TRUE(waitUntil([this] { return songs->IsSearchPanelVisible() && songs->LBSearchRes->isEnabled(); }));
        return shownRows();
    }
    QStringList shownRows() const
    {
        QStringList rows;
        for (int row = 0; row < songs->LBSearchRes->Count(); ++row)
            rows.append(songs->LBSearchRes->RowText(row));
        return rows;
    }
};

// The two song parts "Текст 2" and "Текст 3": what is left of "Гимны" when
// its other songs are gone.
void fillFewHymns(TModuleItem &m)
{
    for (int n = 2; n <= 3; ++n) {
        TSongName *song = m.Songs->AddNew();
        song->Title = QStringLiteral("Песня %1").arg(n);
        addPart(song, QStringLiteral("Часть"), QStringLiteral("Текст %1\r\n").arg(n));
    }
}

} // namespace

TEST_F(PhantomHits, SongsImportedIntoANewSongbookAreSavedWithItAndFoundAfterARestart)
{
    writeBoth();
    start();
    songs->TBEditMode->click();
    const QString sps = DataFolder + "Import/church.sps";
    ASSERT_TRUE(BibleQtSamples::writeBytes(sps, SpsExport(3)));
    const QString file = DataFolder + "Modules/church.lmm";
    {
        FileDialogHandler previous = SetFileDialogHandler([&](const FileDialogRequest &r) {
            return std::optional<FileDialogAnswer>(
                FileDialogAnswer{r.mode == FileDialogMode::SaveFile ? file : sps, r.filterIndex});
        });
        // The index builder is busy elsewhere while the new songbook is made
        // (a large Bible, say): it gets to the songbook once its songs are in.
        whenModal<TSongEditNameForm>([this](TSongEditNameForm *dialog) {
            form->StopIndexThread();
            songs->FModules.Get(songs->FModules.Count() - 1)->NeedsIndex = true;
            sendClick(dialog->BBSave, dialog->BBSave->rect().center());
        });
        songs->NImportModuleSoftProject->trigger();
        SetFileDialogHandler(std::move(previous));
    }
    ASSERT_EQ(songs->FModules.Count(), 3);
    ASSERT_EQ(songs->FModuleIndex, 2);
    ASSERT_EQ(songs->CurrentSongbook()->Songs->Count(), 3);
    ASSERT_FALSE(songs->IsModified());
    form->WakeIndexThread();
    ASSERT_TRUE(waitUntil([&] { return AllModulesSearchable(*form); }));

    // Another songbook and back: nothing to save, the songs are the file's.
    {
        ScopedMessageBoxRecorder boxes(mrNo);
        pressTab(Inside(form).CTSBooks, Hymns);
        EXPECT_TRUE(boxes.shown.isEmpty());
    }
    ASSERT_EQ(songs->FModuleIndex, Hymns);
    pressTab(Inside(form).CTSBooks, 2);
    ASSERT_EQ(songs->FModuleIndex, 2);
    EXPECT_EQ(songs->CurrentSongbook()->Songs->Count(), 3);
    ASSERT_TRUE(waitUntil([&] { return AllModulesSearchable(*form); }));
    const QStringList found = search(QStringLiteral("благодать"));
    EXPECT_EQ(found.size(), Inside(form).SearchPanel->ResultCount());
    EXPECT_GT(Inside(form).SearchPanel->ResultCount(), 0);

    restartWindow([this] { start(); });
    pressTab(Inside(form).CTSBooks, 2);
    ASSERT_EQ(songs->CurrentSongbook()->Path, file);
    EXPECT_EQ(search(QStringLiteral("благодать")), found);
}

TEST_F(PhantomHits, HitsThatNameNoSongLeaveTheListAndItsCount)
{
    // The index of six songs, then the songbook's file holds two of them: an
    // index dated like a file it does not describe, as older versions left it.
    writeBoth();
    start();
    songs->HideSearchResults();
    EXPECT_EQ(search(QStringLiteral("текст")).size(), 5);
    form.reset();
    dropLiveWindow();
    writeSongbook(DataFolder + "Modules/hymns.lmm", "Гимны", "ГМ", fillFewHymns, false);
    TModuleItem hymns;
    hymns.Path = DataFolder + "Modules/hymns.lmm";
    hymns.IndexFileName = "hymns.lmi";
    TCreateIDXThread::CopyIndexDate(&hymns);
    restartWindow([this] { start(); });

    // The index's second song is the file's second song now; songs 3 to 6 are gone.
    EXPECT_EQ(search(QStringLiteral("текст")), (QStringList{"(2) : Часть - Текст 3"}));
    EXPECT_EQ(songs->LSearchResCount->text(), "(1 совпадений)");

    // The song the hit names deleted: the hit goes with it.
    songs->TBEditMode->click();
    pick(1, 0);
    {
        ScopedMessageBoxRecorder boxes(mrYes);
        songs->TBDelSong->click();
    }
    ASSERT_EQ(songs->CurrentSongbook()->Songs->Count(), 1);
    EXPECT_EQ(shownRows(), QStringList{"Ничего не найдено"});
    EXPECT_EQ(songs->LSearchResCount->text(), "(0 совпадений)");
}
