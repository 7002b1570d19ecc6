// New songbooks on the songs page of a started main window: empty, from a
// BibleQuote folder (the sample Russian module), from SoftProjector exports of
// every generation; each cancel leaves songbooks, settings and files as they
// were. Copying songs between songbooks with its dialog.
#include "tests/plugins/SongsWindowFixture.h"
#include "mainwindow/panels/SearchPanelUnit.h"

#include "core/InputQueryUnit.h"
#include "core/LocalizeUnit.h"
#include "platform/FileDialogUnit.h"
#include "platform/FileUtils.h"
#include "plugins/ImportSongsDialogUnit.h"
#include "plugins/SongEditNameUnit.h"
#include "plugins/SongImportUnit.h"
#include "tests/SparseFileSupport.h"
#include "tests/mainwindow/WindowTestSupport.h"
#include "tests/plugins/SpsSamples.h"

#include <QComboBox>
#include <QDirIterator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using FileTree = QMap<QString, QByteArray>;

// Snapshot for comparing the disk before and after a step: full path mapped to the whole content,
// hidden files included. QMap compares keys and values, so an added, removed or rewritten file
// makes two snapshots differ. Folders themselves are not recorded, so a new empty folder goes
// unnoticed.
FileTree filesUnder(const QString &folder)
{
    FileTree tree;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // A file that cannot be opened stays in the map under a marker, so it differs both from a
        // missing file and from an empty one.
        tree.insert(path, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
    }
    return tree;
}

// Answers the open chooser with `open`, the save chooser with `save`
// (nothing: cancelled), and records both.
class ScopedChoosers
{
public:
    // The handler keeps a pointer to this object, so the object must stay where it was built until
    // its destructor has taken the handler out again.
    ScopedChoosers(std::optional<QString> open, std::optional<QString> save) : m_open(open), m_save(save)
    {
        // Setting a handler hands back the one before it, which the destructor restores. Nested
        // scopes therefore have to end in reverse order, as block scopes do.
        m_previous = SetFileDialogHandler([this](const FileDialogRequest &r) -> std::optional<FileDialogAnswer> {
            // Recorded before the answer is looked up, so a cancelled chooser counts in `shown`
            // too, and tests can tell "asked and cancelled" from "never asked".
            shown.append(r);
            // Any mode other than SaveFile is answered as an open chooser.
            const std::optional<QString> &answer = r.mode == FileDialogMode::SaveFile ? m_save : m_open;
            if (!answer)
                return std::nullopt;
            // The filter the caller preselected is returned as the chosen one, as if the user had
            // left it alone.
            return FileDialogAnswer{*answer, r.filterIndex};
        });
    }
    ~ScopedChoosers() { SetFileDialogHandler(std::move(m_previous)); }
    QList<FileDialogRequest> shown;

private:
    std::optional<QString> m_open, m_save;
    FileDialogHandler m_previous;
};

// The attributes dialog confirmed with a title, or cancelled.
void answerAttributes(bool confirm, const QString &title = QString())
{
    // Only arranges the answer, so it has to be called before the command that opens the dialog.
    // The arguments are captured by value because the dialog comes up after this function has
    // returned. With an empty title the name the import proposed stays.
    whenModal<TSongEditNameForm>([confirm, title](TSongEditNameForm *dialog) {
        if (!title.isEmpty())
            dialog->ETitle->setText(title);
        (confirm ? dialog->BBSave : dialog->BBCancel)->click();
    });
}

QStringList songTitles(const TModuleItem *songbook)
{
    QStringList titles;
    for (const TSongName *song : *songbook->Songs)
        titles.append(song->Title);
    return titles;
}

// Read from the songbook record, not the window's list, so the row for all songs is not among the
// names.
QStringList groupNames(const TModuleItem *songbook)
{
    QStringList names;
    for (const TSongGroup *group : *songbook->Groups)
        names.append(group->Name);
    return names;
}

// The flag is written behind the path, as in "Modules/new.lmm=1", so that a comparison catches a
// changed flag as well as a changed path or order.
QStringList pathList(const TPathList &paths)
{
    QStringList list;
    for (qsizetype i = 0; i < paths.Count(); ++i)
        list.append(paths.Strings(i) + (paths.Flag(i) ? "=1" : "=0"));
    return list;
}

// Base of the import and copy tests: starts the window with two songbooks in edit mode, then lets
// a test compare a State taken before a command with one taken after it. State covers names,
// order, paths and files but not unsaved edits, so tests check IsModified and the group names
// beside it.
class SongsImport : public SongsWindow
{
protected:
    // The indexes are built first: the files they add are no change of ours.
    void start()
    {
        // The songbook files have to be on disk before the window starts and reads them, and the
        // songs page has to be shown before its edit button is clicked.
        writeBoth();
        startSongs();
        showSongs();
        songs->TBEditMode->click();
        // A failed ASSERT in a helper leaves the helper, not the test that called it.
        ASSERT_TRUE(waitUntil([&] { return AllModulesSearchable(*form); }));
    }
    // Songbooks, current one, module paths and every file of the data folder.
    struct State
    {
        // Kept in list order, so songbooks that merely change places also count as a difference.
        QStringList songbooks;
        int current;
        QStringList paths;
        FileTree files;
        // Compares all four members, the files byte by byte through the map.
        bool operator==(const State &) const = default;
        // GoogleTest finds this by its name and argument when a comparison fails. It prints size
        // and hash in place of the bytes, which keeps the message readable. Hashes of equal
        // content agree within one run, so the two printed states can be compared by eye.
        friend void PrintTo(const State &state, std::ostream *out)
        {
            *out << state.songbooks.join(",").toStdString() << " current " << state.current << " paths "
                 << state.paths.join(",").toStdString();
            for (auto it = state.files.cbegin(); it != state.files.cend(); ++it)
                *out << "\n  " << it.key().toStdString() << " " << it.value().size() << " "
                     << qHash(it.value());
        }
    };
    State state() const
    {
        QStringList names;
        for (const TModuleItem *m : songs->FModules)
            names.append(m->Name);
        // Files are read last and straight from disk, so anything still being written to the data
        // folder at this moment would make the result depend on timing.
        return {names, songs->FModuleIndex, pathList(params->BiblePaths), filesUnder(DataFolder)};
    }
    // Leaves the Hymns songbook changed and unsaved: group row 2 is "Вечер", since row 0 stands
    // for all songs, and it becomes "Ночь". The change lives in memory alone, so a State taken
    // afterwards still shows the old file.
    void renameEvening()
    {
        ScopedInputQueryAnswers answers({QString("Ночь")});
        click(songs->LBGroup, 2);
        songs->TBChangeGroup->click();
        ASSERT_TRUE(songs->IsModified());
    }
    // New songbooks are appended, so this is the one an import has just made. The list must not be
    // empty.
    TModuleItem *last() const { return songs->FModules[songs->FModules.Count() - 1]; }
    // The songbook file as the module reader finds it.
    std::unique_ptr<TModuleItem> reread(const QString &path) const
    {
        // A separate record filled from the file, sharing nothing with the page's own list, so
        // what is compared is what was really written. The load check is an EXPECT: after a failed
        // load the test goes on with whatever the record holds.
        auto m = std::make_unique<TModuleItem>();
        m->Kind = mkSongbook;
        m->Path = path;
        TCacheModule cache;
        EXPECT_TRUE(cache.LoadModule(m.get()));
        return m;
    }
};

} // namespace

// Pins names, texts and order of the menu's actions, since other tests reach these actions by
// member and the user by position.
TEST_F(SongsImport, TheMenuOffersTheThreeWaysAndTheCopy)
{
    start();
    QStringList items;
    for (const QAction *a : songs->PMNewModule->actions())
        items.append(a->objectName() + ":" + a->text());
    EXPECT_EQ(items, (QStringList{"NNewModule:Создать новый Песенник",
                                  "NImportModuleBQ:Импортировать из BibleQuote модуля",
                                  "NImportModuleSoftProject:Импортировать из SoftProjector модуля",
                                  "N11:Скопировать песни в другой Песенник"}));
    EXPECT_TRUE(songs->TBNewModule->isVisible());
    // The entry right behind seSaveFailedDetails must be the end mark, which makes that message
    // the table's last. A message appended behind it has to be named here instead.
    EXPECT_EQ(SongsErrorMessages.value(seSaveFailedDetails + 1), EndOfMessages);
}

// Walks the three places where the command can be given up, in an order that needs no repair in
// between: the first two must change nothing, and only then is the songbook edited for the third.
TEST_F(SongsImport, ANewSongbookCancelledAtAnyStepLeavesEverythingAsItWas)
{
    start();
    const State before = state();
    // Cancel in the file chooser.
    {
        ScopedChoosers choosers(std::nullopt, std::nullopt);
        songs->NNewModule->trigger();
        // No answer for the attributes dialog is arranged here, because a cancelled chooser has to
        // end the command before that dialog opens.
        ASSERT_EQ(choosers.shown.size(), 1);
        EXPECT_EQ(choosers.shown[0].mode, FileDialogMode::SaveFile);
    }
    EXPECT_EQ(state(), before);
    EXPECT_FALSE(songs->IsModified());
    EXPECT_EQ(songs->LBGroup->count(), 3);
    // Cancel in the attributes dialog, with an existing songbook's file chosen:
    // nothing is written over it.
    {
        ScopedChoosers choosers(std::nullopt, DataFolder + "Modules/second.lmm");
        answerAttributes(false);
        songs->NNewModule->trigger();
    }
    // The State holds the bytes of second.lmm, so even a rewrite under the same name would show.
    EXPECT_EQ(state(), before);
    EXPECT_FALSE(songs->IsModified());
    // Cancel at the save question of the changed songbook: it stays changed.
    renameEvening();
    // Taken anew after the edit. The renamed group is not part of it, which is why the group rows
    // are checked separately below.
    const State changed = state();
    {
        // Cancel is given to the save question, which comes before the file chooser: one box shown
        // and no chooser opened proves the order.
        ScopedMessageBoxRecorder boxes(mrCancel);
        ScopedChoosers choosers(std::nullopt, std::nullopt);
        songs->NNewModule->trigger();
        EXPECT_EQ(boxes.shown.size(), 1);
        EXPECT_TRUE(choosers.shown.isEmpty());
    }
    EXPECT_EQ(state(), changed);
    EXPECT_TRUE(songs->IsModified());
    EXPECT_EQ(rowTexts(songs->LBGroup), (QStringList{"Все песни", "Утро", "Ночь"}));
    EXPECT_EQ(Inside(form).CTSBooks->Tabs()->Count(), 2);
}

TEST_F(SongsImport, ANewSongbookIsWrittenWithItsAttributesAndRegistered)
{
    start();
    const QString file = DataFolder + "Modules/new.lmm";
    {
        ScopedChoosers choosers(std::nullopt, file);
        answerAttributes(true, "Новый сборник");
        // The tab menu has its own action for a new songbook, looked up by object name. Triggering
        // it here covers this second way in, while the cancel test uses the page's menu.
        QAction *n1 = songs->PMModulesTabs->findChild<QAction *>("N1");
        ASSERT_NE(n1, nullptr);
        EXPECT_TRUE(n1->isVisible());
        n1->trigger();
        ASSERT_EQ(choosers.shown.size(), 1);
        EXPECT_EQ(choosers.shown[0].title, "Сохранить сборник как...");
    }
    // Two songbooks were there from the start, so the new one is the third, at index 2, and
    // becomes the current one.
    ASSERT_EQ(songs->FModules.Count(), 3);
    EXPECT_EQ(songs->FModuleIndex, 2);
    EXPECT_EQ(last()->Name, "Новый сборник");
    EXPECT_EQ(last()->Path, file);
    EXPECT_FALSE(songs->IsModified());
    EXPECT_EQ(reread(file)->Name, "Новый сборник");
    // The path is registered relative to the data folder, although the chooser gave it in full,
    // and with its flag set.
    EXPECT_EQ(pathList(params->BiblePaths).last(), "Modules/new.lmm=1");
    EXPECT_EQ(Inside(form).CTSBooks->Tabs()->Count(), 3);
    // Stored: the next start lists it.
    TParams stored(DataFolder + "Lumiscript.ini", QSize(1600, 1000));
    // Read by a second TParams from the ini file, so it shows what reached the disk and not what
    // the running window holds in memory.
    EXPECT_EQ(pathList(stored.BiblePaths).last(), "Modules/new.lmm=1");
}

// A hymnal of 695 songs chosen from the page's menu with the mouse, saved
// as "SDAH.lmm" with OK in the attributes: the file holds every song, the
// search finds their words, and nothing is left to save.
TEST_F(SongsImport, AnExportImportedFromTheMenuIsSavedWholeIndexedAndLeftUnchanged)
{
    // The steps of start() are repeated by hand because this test enters edit mode with a real
    // mouse click, after the indexes are ready, instead of calling click() on the button.
    writeBoth();
    startSongs();
    showSongs();
    ASSERT_TRUE(waitUntil([&] { return AllModulesSearchable(*form); }));
    sendClick(songs->TBEditMode, songs->TBEditMode->rect().center());
    ASSERT_TRUE(songs->EditMode());
    const QString sps = DataFolder + "Import/SDAH.sps";
    // The export is generated, so its size and each line's expected text come from the same
    // helpers that the checks below use.
    ASSERT_TRUE(BibleQtSamples::writeBytes(sps, SpsExport(695)));
    const QString file = DataFolder + "Modules/SDAH.lmm";
    {
        // Both choosers and the attributes answer must be in place before the button is pressed,
        // because that one press runs the import to its end.
        ScopedChoosers choosers(sps, file);
        ScopedMessageBoxRecorder boxes;
        whenModal<TSongEditNameForm>(
            [](TSongEditNameForm *dialog) { sendClick(dialog->BBSave, dialog->BBSave->rect().center()); });
        // The button drops its menu down while it is pressed.
        QTimer::singleShot(0, [this] {
            // Runs from the event loop that turns while the button's menu is open. A failed ASSERT
            // leaves this lambda only.
            QMenu *menu = songs->PMNewModule;
            ASSERT_TRUE(waitUntil([menu] { return menu->isVisible(); }, 5000));
            // The action's rectangle is in the menu's own coordinates, so the click goes to the
            // menu widget itself.
            sendClick(menu, menu->actionGeometry(songs->NImportModuleSoftProject).center());
        });
        sendClick(songs->TBNewModule, songs->TBNewModule->rect().center());
        // One chooser for the export to open and one for the songbook to save, both done by the
        // time the click on the button returns.
        ASSERT_EQ(choosers.shown.size(), 2);
        EXPECT_TRUE(boxes.shown.isEmpty());
    }
    ASSERT_EQ(songs->FModules.Count(), 3);
    ASSERT_EQ(songs->FModuleIndex, 2);
    EXPECT_EQ(songs->LBName->count(), 695);
    // The import wrote the songbook itself, so there is nothing for the save button to do and it
    // stays disabled.
    EXPECT_FALSE(songs->IsModified());
    EXPECT_FALSE(songs->TBSave->isEnabled());
    const std::unique_ptr<TModuleItem> stored = reread(file);
    ASSERT_EQ(stored->Songs->Count(), 695);
    EXPECT_EQ(songTitles(stored.get()), songTitles(last()));
    // Positions count from 0 and song numbers from 1: Get(694) is song 695, whose text the
    // generator gives under the number 695. The last song is checked because a file cut short
    // would lose it first.
    EXPECT_EQ(stored->Songs->Get(694)->Parts.Count(), SpsExportParts);
    EXPECT_EQ(stored->Songs->Get(694)->Parts.Get(2)->Text.split("\r\n").at(0), spsExportLine(695, 2, 0));

    // Indexed as the save left it: a word of the last song is found.
    ASSERT_TRUE(waitUntil([&] { return AllModulesSearchable(*form); }));
    // The word comes as one key event carrying the whole text, with a key code that stands for no
    // key, so the box takes it as typed input without a press for each letter.
    Inside(form).SearchPanel->SearchBox()->setFocus();
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("благодать"));
    QApplication::sendEvent(Inside(form).SearchPanel->SearchBox(), &typed);
    // The result count is read only after the panel is visible and its list enabled, since the
    // results do not come within the key event itself.
    ASSERT_TRUE(waitUntil([this] { return songs->IsSearchPanelVisible() && songs->LBSearchRes->isEnabled(); }));
    // A lower bound is enough: the word has to be found throughout the hymnal, not just in the
    // songs that were there before.
    EXPECT_GT(Inside(form).SearchPanel->ResultCount(), 600);

    // Leaving edit mode asks nothing: nothing is changed.
    ScopedMessageBoxRecorder boxes(mrCancel);
    // Should a save question come up after all, it would be answered with Cancel and left in the
    // recorder, where the next check finds it.
    sendClick(songs->TBViewMode, songs->TBViewMode->rect().center());
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_FALSE(songs->EditMode());
}

// A damaged line costs only itself: the import reports it in one box, goes on, and saves the songs
// it could read.
TEST_F(SongsImport, ASoftProjectorExportBecomesASongbookAndADamagedLineIsSaid)
{
    start();
    const QString file = DataFolder + "Modules/sp.lmm";
    {
        ScopedChoosers choosers(testData("songs-gen1-crlf-bom.sps"), file);
        ScopedMessageBoxRecorder boxes;
        // Confirmed without a title, so the songbook keeps the name the import gave it, which the
        // check below expects.
        answerAttributes(true);
        songs->NImportModuleSoftProject->trigger();
        ASSERT_EQ(choosers.shown.size(), 2);
        EXPECT_EQ(choosers.shown[0].mode, FileDialogMode::OpenFile);
        EXPECT_EQ(choosers.shown[0].title, "Импортировать сборник из...");
        // Filters count from 0. The BibleQuote filter stands first and the SoftProjector command
        // preselects the third, in the one list of four that both commands show.
        EXPECT_EQ(choosers.shown[0].filterIndex, 2);
        ASSERT_EQ(choosers.shown[0].filters.size(), 4);
        EXPECT_EQ(choosers.shown[0].filters[0].patterns, QStringList{"bibleqt.ini"});
        // The name offered for saving is the export's own name with the songbook extension. The
        // same base name becomes the short name.
        EXPECT_EQ(choosers.shown[1].fileName, "songs-gen1-crlf-bom.lmm");
        ASSERT_EQ(boxes.shown.size(), 1);
        // The two sevens are unrelated: the first is the line number in the export, the second the
        // number of fields a song line needs.
        EXPECT_EQ(boxes.shown[0].text, "Не удалось открыть файл модуля.\nВнутренняя ошибка:\nстрока 7: меньше 7 полей");
        EXPECT_EQ(boxes.shown[0].caption, "Ошибка");
        EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Error);
    }
    ASSERT_EQ(songs->FModules.Count(), 3);
    EXPECT_EQ(songs->FModuleIndex, 2);
    EXPECT_EQ(last()->Name, "Сборник из SoftProjector");
    EXPECT_EQ(last()->ShortName, "songs-gen1-crlf-bom");
    EXPECT_EQ(songTitles(last()), (QStringList{"Без номера", "Вечерняя", "Обрыв", "Благодать"}));
    EXPECT_EQ(rowTexts(songs->LBName).size(), 4);
    EXPECT_EQ(pathList(params->BiblePaths).last(), "Modules/sp.lmm=1");
    // The songs read before the damaged line are in the file, nothing is left to save.
    EXPECT_FALSE(songs->IsModified());
    // Compared with a fresh read of the file, because an unmodified page alone would not show that
    // the songs were written.
    EXPECT_EQ(songTitles(reread(file).get()), songTitles(last()));
}

// A part longer than a songbook holds (65,535 characters): the import names
// the song and the part it leaves out, and the rest is written and reads back.
TEST_F(SongsImport, APartTooLongToStoreIsNamedAndTheRestIsSaved)
{
    start();
    const QString export_ = DataFolder + "long.sps";
    // 70000 characters are 4465 more than the 65535 a part can hold. The limit is counted in
    // characters, although each of these takes two bytes in the UTF-8 file.
    const QString tooLong(70000, QChar(0x0430));
    ASSERT_TRUE(FileUtils::writeFileAtomic(
        export_, QStringList{"##1", "##Длинный сборник", "##Описание",
                             "7#$#Длинная#$#Гимны#$#D#$#Слова#$#Музыка#$#Куплет 1@%первая@$Припев@%" + tooLong +
                                 "@$Куплет 2@%вторая",
                             "8#$#Короткая#$#Гимны#$#C#$#Слова#$#Музыка#$#Куплет@%текст"}
                     .join("\r\n")
                     .toUtf8()));
    const QString file = DataFolder + "Modules/long.lmm";
    {
        ScopedChoosers choosers(export_, file);
        ScopedMessageBoxRecorder boxes;
        answerAttributes(true);
        songs->NImportModuleSoftProject->trigger();
        ASSERT_EQ(boxes.shown.size(), 1);
        // The message names the file's line, the song's own number and title, and the part's
        // position and name, both counted from 1, so the user can find the text that was left out.
        EXPECT_EQ(boxes.shown[0].text, "Песенник не вмещает текст длиннее 65535 знаков, поэтому не импортировано:\n"
                                       "строка 4: песня 7 «Длинная», часть 2 «Припев»");
        EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Warning);
    }
    ASSERT_EQ(songs->FModules.Count(), 3);
    EXPECT_EQ(songTitles(last()), (QStringList{"Длинная", "Короткая"}));
    EXPECT_FALSE(songs->IsModified());
    const auto again = reread(file);
    EXPECT_EQ(songTitles(again.get()), songTitles(last()));
    // Three parts less the refused one leave two, and the former third moves up to index 1. Its
    // text gained a closing line break that the export did not have.
    ASSERT_EQ(again->Songs->Get(0)->Parts.Count(), 2);
    EXPECT_EQ(again->Songs->Get(0)->Parts[1]->Text, "вторая\r\n");
}

// Files of these formats are refused before anything else happens, whatever state the page is in.
TEST_F(SongsImport, LaterSoftProjectorFilesAreRefusedAndNothingChanges)
{
    start();
    // An unsaved change is made first to prove that the refusal comes before the save question:
    // the single box recorded below is the refusal itself.
    renameEvening();
    const State before = state();
    for (const char *name : {"songs-gen2.sps", "songs-gen2-bom.sps", "songs-gen3.sps"}) {
        // The sample folder is compared too, so that an import writing beside its source file
        // would be noticed.
        const FileTree fixtures = filesUnder(testData());
        ScopedMessageBoxRecorder boxes;
        ScopedChoosers choosers(std::nullopt, DataFolder + "Modules/x.lmm");
        // Called directly with the file, which skips the open chooser. An empty `shown` then means
        // that no save chooser came up either.
        songs->ImportChosenFile(testData(name));
        ASSERT_EQ(boxes.shown.size(), 1) << name;
        EXPECT_TRUE(boxes.shown[0].text.startsWith(QString("Файл \"%1\" не импортирован").arg(testData(name))))
            << boxes.shown[0].text.toStdString();
        EXPECT_TRUE(boxes.shown[0].text.contains("\".sps\""));
        EXPECT_EQ(boxes.shown[0].caption, "Ошибка");
        EXPECT_TRUE(choosers.shown.isEmpty());
        EXPECT_EQ(state(), before) << name;
        EXPECT_EQ(filesUnder(testData()), fixtures);
        EXPECT_TRUE(songs->IsModified());
    }
}

// Covers the steps after the export was read, where a new songbook already exists in memory and
// has to be dropped again: cancel in the save chooser, then in the attributes. A missing file is
// tried last.
TEST_F(SongsImport, ASoftProjectorImportCancelledOrUnreadableLeavesEverythingAsItWas)
{
    start();
    const State before = state();
    {
        ScopedChoosers choosers(testData("songs-gen1-lf.sps"), std::nullopt);
        songs->NImportModuleSoftProject->trigger();
        // Two choosers were shown, so the cancel fell on the second, the one for saving.
        EXPECT_EQ(choosers.shown.size(), 2);
    }
    EXPECT_EQ(state(), before);
    {
        ScopedChoosers choosers(testData("songs-gen1-lf.sps"), DataFolder + "Modules/x.lmm");
        answerAttributes(false);
        songs->NImportModuleSoftProject->trigger();
    }
    EXPECT_EQ(state(), before);
    EXPECT_FALSE(songs->IsModified());
    // The page is back on the first songbook with its own groups, not left with those of the
    // dropped one.
    EXPECT_EQ(rowTexts(songs->LBGroup), (QStringList{"Все песни", "Утро", "Вечер"}));
    {
        ScopedMessageBoxRecorder boxes;
        songs->ImportChosenFile(DataFolder + "missing.sps");
        ASSERT_EQ(boxes.shown.size(), 1);
        // Only the start is compared, since the text goes on with the path and the system's own
        // reason.
        EXPECT_TRUE(boxes.shown[0].text.startsWith("Не удалось открыть файл Библейских Текстов.\nПроверьте путь:\n"));
        EXPECT_EQ(boxes.shown[0].caption, "Ошибка");
        EXPECT_EQ(boxes.shown[0].parent, nullptr);
    }
    EXPECT_EQ(state(), before);
    // Other extensions import nothing.
    songs->ImportChosenFile(testData("legend-cp1251.ini").replace(".ini", ".txt"));
    EXPECT_EQ(state(), before);
}

// A named pipe chosen in the import is refused without waiting for a writer,
// a file larger than any export before it is read, and a file that is neither
// UTF-8 nor cp1251 text after it; each is said with the file's name and
// nothing changes.
TEST_F(SongsImport, APipeAHugeFileOrOneThatIsNoTextIsRefusedNamingIt)
{
    start();
    renameEvening();
    const State before = state();
    // Outside the data folder, as files chosen in the import are.
    QTemporaryDir chosen;
    const QString fifo = chosen.filePath("pipe.sps");
    // Created with access for the owner alone. mkfifo returns 0 on success.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString huge = chosen.filePath("huge.sps");
    // One byte above the limit, with a valid header in front, so the size alone is the reason to
    // refuse it. The file is sparse and takes next to no room on the disk.
    ASSERT_TRUE(makeSparseFile(huge, SpsFileMaxSize + 1, "##1\n##Huge\n##\n"));
    const QString wide = chosen.filePath("wide.sps");
    {
        QFile file(wide);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // QString keeps UTF-16 units of two bytes, so writing its buffer behind the two-byte mark
        // gives a UTF-16 file. The text itself is a proper header, which leaves the encoding as
        // the reason for the refusal.
        const QString text = "##1\r\n##Сборник\r\n##\r\n";
        file.write("\xFF\xFE");
        file.write(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    }
    // Should the import wait on the pipe for a writer, one keeps coming: the
    // pipe then reads as an empty file, which the messages below tell from a
    // pipe refused, and the test fails instead of hanging.
    const std::jthread writer([&](std::stop_token stop) {
        // The thread object asks for a stop and joins when it is destroyed, so an early return by
        // a failed ASSERT ends this loop too. It is declared after the path and the folder and so
        // is gone before either of them.
        while (!stop.stop_requested()) {
            // Without a reader a non-blocking open for writing fails at once, so this thread never
            // hangs. With a reader waiting it succeeds, and the immediate close gives that reader
            // an end of file.
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    // For each file, what the message begins with and a piece it must contain further on: the
    // reason, the size limit or the expected encoding.
    const struct
    {
        QString path;
        QString starts;
        QString holds;
    } cases[] = {
        {fifo, "Не удалось открыть файл Библейских Текстов.\nПроверьте путь:\nCannot open file \"" + fifo + "\"",
         "Not a regular file"},
        {huge, "Не удалось открыть файл Библейских Текстов.\nПроверьте путь:\nCannot open file \"" + huge + "\"",
         QString::number(SpsFileMaxSize)},
        {wide, "Файл \"" + wide + "\" не импортирован", "UTF-8"},
    };
    for (const auto &c : cases) {
        ScopedMessageBoxRecorder boxes;
        // Should the file be taken after all, its save is cancelled.
        ScopedChoosers choosers(std::nullopt, std::nullopt);
        // The counter covers the whole process, not this import alone, so only the difference is
        // used, and it is held against a generous 1 MiB. A negative value means there is no
        // counter to read.
        const qint64 readBefore = bytesReadSoFar();
        ASSERT_GE(readBefore, 0) << "the kernel does not count what the process reads";
        songs->ImportChosenFile(c.path);
        // Whatever else the import reads is small; the huge file is not read.
        EXPECT_LT(bytesReadSoFar() - readBefore, 1024 * 1024) << c.path.toStdString();
        ASSERT_EQ(boxes.shown.size(), 1) << c.path.toStdString();
        EXPECT_TRUE(boxes.shown[0].text.startsWith(c.starts)) << boxes.shown[0].text.toStdString();
        EXPECT_TRUE(boxes.shown[0].text.contains(c.holds)) << boxes.shown[0].text.toStdString();
        EXPECT_EQ(boxes.shown[0].caption, "Ошибка");
        EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Error);
        // The refusal came before the import got as far as asking where to save.
        EXPECT_TRUE(choosers.shown.isEmpty());
        EXPECT_EQ(state(), before) << c.path.toStdString();
        EXPECT_TRUE(songs->IsModified());
    }
}

// An export an older tool wrote in cp1251 imports with its names and parts
// as written, not as replacement characters.
TEST_F(SongsImport, ACp1251ExportImportsItsTextsAsWritten)
{
    start();
    const QString file = DataFolder + "Modules/cp.lmm";
    {
        ScopedChoosers choosers(testData("songs-cp1251-crlf.sps"), file);
        ScopedMessageBoxRecorder boxes;
        answerAttributes(true);
        songs->NImportModuleSoftProject->trigger();
        // The older encoding is recognised without a word to the user: any message would be
        // recorded here.
        EXPECT_TRUE(boxes.shown.isEmpty());
    }
    ASSERT_EQ(songs->FModules.Count(), 3);
    EXPECT_EQ(last()->Name, "Сборник из SoftProjector");
    EXPECT_EQ(songTitles(last()), (QStringList{"Без номера", "Вечерняя", "Благодать"}));
    // The Cyrillic text has to match letter by letter, which a file decoded as UTF-8 could not
    // give.
    EXPECT_EQ(last()->Songs->Get(2)->Parts[1]->Text, "Слава\r\nСлава Тебе\r\n");
    songs->TBSave->click();
    EXPECT_EQ(songTitles(reread(file).get()), songTitles(last()));
}

// A new songbook's first save that fails (its folder takes no file) loses
// nothing: the imported songs stay, marked unsaved, the next save asks for a
// file again and writes them there; answered No, the songbook goes.
TEST_F(SongsImport, AFailedFirstSaveKeepsTheImportForASaveElsewhere)
{
    start();
    const QStringList pathsBefore = pathList(params->BiblePaths);
    const QString export_ = DataFolder + "hymnal.sps";
    ASSERT_TRUE(FileUtils::writeFileAtomic(export_, SpsExport(695)));
    // The parent folder does not exist, so the write fails whatever rights the test runs with.
    const QString refused = DataFolder + "no such folder/hymnal.lmm";
    // Used twice below. The choosers and the recorder live only for one call, so the later steps
    // install their own. A failed ASSERT returns from the lambda and not from the test.
    const auto importFailing = [&] {
        ScopedChoosers choosers(export_, refused);
        ScopedMessageBoxRecorder boxes;
        answerAttributes(true);
        songs->NImportModuleSoftProject->trigger();
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_TRUE(boxes.shown[0].text.contains("Песенник не записан, его изменения остаются несохранёнными"));
        EXPECT_TRUE(boxes.shown[0].text.contains(refused)) << boxes.shown[0].text.toStdString();
    };
    importFailing();
    // The songbook joins the list although its file could not be written. Dropping it here would
    // lose 695 songs.
    ASSERT_EQ(songs->FModules.Count(), 3);
    EXPECT_EQ(songs->FModuleIndex, 2);
    EXPECT_EQ(last()->Songs->Count(), 695);
    EXPECT_EQ(songs->LBName->count(), 695);
    EXPECT_TRUE(songs->IsModified());
    // A path is registered only once its file exists, or the next start would list a songbook that
    // is not there.
    EXPECT_EQ(pathList(params->BiblePaths), pathsBefore);
    EXPECT_FALSE(QFileInfo::exists(refused));

    // Saved again: the chooser is asked, and the file it names is written.
    const QString file = DataFolder + "Modules/hymnal.lmm";
    {
        // Only the save chooser has an answer: the songs are already in memory and nothing is
        // opened again.
        ScopedChoosers choosers(std::nullopt, file);
        ScopedMessageBoxRecorder boxes;
        songs->TBSave->click();
        ASSERT_EQ(choosers.shown.size(), 1);
        EXPECT_EQ(choosers.shown[0].mode, FileDialogMode::SaveFile);
        EXPECT_TRUE(boxes.shown.isEmpty());
    }
    EXPECT_FALSE(songs->IsModified());
    EXPECT_EQ(reread(file)->Songs->Count(), 695);
    // The path of the second attempt is appended, and the refused one never appears.
    EXPECT_EQ(pathList(params->BiblePaths), pathsBefore + QStringList{"Modules/hymnal.lmm=1"});

    // Failing again, then declined when another songbook is chosen: the
    // songbook that was never written goes, nothing else changes.
    importFailing();
    // The two songbooks from the start, the hymnal saved above, and the new one that is not on
    // disk.
    ASSERT_EQ(songs->FModules.Count(), 4);
    {
        ScopedMessageBoxRecorder boxes(mrNo);
        // Choosing another tab leaves the unsaved songbook, which brings up the save question. It
        // is answered with No.
        pressTab(Inside(form).CTSBooks, Second);
        ASSERT_EQ(boxes.shown.size(), 1);
    }
    ASSERT_EQ(songs->FModules.Count(), 3);
    // The dropped songbook stood last, so the index of the one chosen still fits after the
    // removal.
    EXPECT_EQ(songs->FModuleIndex, Second);
    EXPECT_EQ(songs->FModules[Second]->Name, "Второй");
    EXPECT_FALSE(songs->IsModified());
    EXPECT_EQ(moduleTabs()->Tabs()->Count(), 3);
}

TEST_F(SongsImport, DeclinedChangesAreRevertedBeforeAnImport)
{
    start();
    renameEvening();
    ScopedMessageBoxRecorder boxes(mrNo);
    ScopedChoosers choosers(std::nullopt, std::nullopt);
    // No to the save question puts the groups back as they were saved, and this happens even
    // though the open chooser that follows is cancelled.
    songs->NImportModuleSoftProject->trigger();
    EXPECT_FALSE(songs->IsModified());
    EXPECT_EQ(groupNames(songs->FModules[Hymns]), (QStringList{"Утро", "Вечер"}));
}

// Two records must not share one file, or a save of the older would overwrite the newer.
TEST_F(SongsImport, SavedOverAnOpenSongbooksFileTheOlderRecordGoes)
{
    start();
    const QStringList paths = pathList(params->BiblePaths);
    {
        ScopedChoosers choosers(testData("songs-three-lines.sps"), DataFolder + "Modules/second.lmm");
        answerAttributes(true, "Замена");
        songs->NImportModuleSoftProject->trigger();
    }
    // Two before and two after: the record that had this file is removed and the import takes over
    // its place.
    ASSERT_EQ(songs->FModules.Count(), 2);
    EXPECT_EQ(songs->FModules[0]->Name, "Гимны");
    EXPECT_EQ(songs->FModules[1]->Name, "Замена");
    EXPECT_EQ(songs->FModules[1]->ShortName, "songs-three-lines");
    EXPECT_EQ(songs->FModuleIndex, 1);
    // The stored tab index follows, so the next start opens on the replacement.
    EXPECT_EQ(songsStyle().defmoduletabindex, 1);
    // An export of three lines has a header and no songs. It still makes a valid, empty songbook.
    EXPECT_TRUE(songs->FModules[1]->Songs->isEmpty());
    EXPECT_FALSE(songs->IsModified());
    // The file was registered already, so the list neither grows nor changes its order.
    EXPECT_EQ(pathList(params->BiblePaths), paths);
    EXPECT_EQ(reread(DataFolder + "Modules/second.lmm")->Name, "Замена");
    EXPECT_EQ(Inside(form).CTSBooks->Tabs()->Count(), 2);
}

// Imports from a copy of the sample module in a temporary folder. It lies outside the data folder,
// so it never shows in a State, and a test may damage it without touching the source tree.
class SongsBibleQuoteImport : public SongsImport
{
protected:
    void SetUp() override
    {
        SongsImport::SetUp();
        folder = elsewhere.path() + "/RST";
        QDir().mkpath(folder);
        // Without the flag for subfolders this lists the module's top level alone, so the copy is
        // flat.
        QDirIterator it(QStringLiteral(LUMI_SOURCE_DIR) + "/sample/Modules/RST", QDir::Files);
        while (it.hasNext()) {
            it.next();
            QFile::copy(it.filePath(), folder + "/" + it.fileName());
        }
    }
    QTemporaryDir elsewhere;
    QString folder;
};

// Traces the mapping from module to songbook: books become groups, chapters songs and verses
// parts. A marker text decides which parts are refrains.
TEST_F(SongsBibleQuoteImport, TheSampleModuleBecomesOneSongPerChapterAndOnePartPerVerse)
{
    start();
    const QString file = DataFolder + "Modules/rst.lmm";
    {
        ScopedChoosers choosers(folder + "/bibleqt.ini", file);
        // Given with blanks on both sides to show that they are removed: the verse begins with "В
        // начале" without any in front.
        ScopedInputQueryAnswers answers({QString("  В начале  ")});
        answerAttributes(true);
        songs->NImportModuleBQ->trigger();
        ASSERT_EQ(choosers.shown.size(), 2);
        EXPECT_EQ(choosers.shown[0].fileName, "bibleqt.ini");
        EXPECT_EQ(choosers.shown[0].filterIndex, 0);
        // The module's names are there before the file is chosen.
        EXPECT_EQ(choosers.shown[1].fileName, "СП.lmm");
        ASSERT_EQ(answers.shown.size(), 1);
        EXPECT_EQ(answers.shown[0].caption, "Импорт Песенника");
        EXPECT_EQ(answers.shown[0].prompt, "Строка-признак припева:");
        EXPECT_EQ(answers.shown[0].value, "");
    }
    ASSERT_EQ(songs->FModules.Count(), 3);
    const TModuleItem *rst = last();
    EXPECT_EQ(rst->Name, "Синодальный перевод (избранные места)");
    EXPECT_EQ(groupNames(rst), (QStringList{"Бытие", "Псалтирь", "От Иоанна"}));
    // One song for each chapter in the sample. Their 5, 6 and 5 verses make the 16 parts that the
    // test with an empty marker counts.
    ASSERT_EQ(rst->Songs->Count(), 3);
    EXPECT_EQ(rst->Songs->Get(0)->Parts.Count(), 5);
    EXPECT_EQ(rst->Songs->Get(1)->Parts.Count(), 6);
    const TSongName *john = rst->Songs->Get(2);
    ASSERT_EQ(john->Parts.Count(), 5);
    // The marker is trimmed: the first verse starts with it and loses it.
    EXPECT_EQ(john->Parts[0]->Name, "Припев");
    // The verse read "В начале было Слово, ..." in the module. The marker is cut off together with
    // the blank behind it, and the part is named a refrain.
    EXPECT_EQ(john->Parts[0]->Text, "было Слово, и Слово было у Бога, и Слово было Бог.");
    EXPECT_EQ(john->Parts[1]->Name, "Куплет");
    EXPECT_EQ(rst->Songs->Get(1)->Parts[0]->Name, "Куплет");
    // Saved whole with the attributes: nothing is left to save.
    EXPECT_FALSE(songs->IsModified());
    EXPECT_EQ(songTitles(reread(DataFolder + "Modules/rst.lmm").get()), songTitles(rst));
    EXPECT_EQ(songs->FModuleIndex, 2);
    // Three groups and the row for all songs.
    EXPECT_EQ(rowTexts(songs->LBGroup).size(), 4);
    EXPECT_EQ(songs->LBText->currentRow(), 0);
    EXPECT_EQ(pathList(params->BiblePaths).last(), "Modules/rst.lmm=1");
}

// Every text begins with an empty string, so each verse passes as marked and nothing is cut from
// it.
TEST_F(SongsBibleQuoteImport, AnEmptyMarkerMakesEveryPartARefrain)
{
    start();
    {
        ScopedChoosers choosers(folder + "/bibleqt.ini", DataFolder + "Modules/rst.lmm");
        ScopedInputQueryAnswers answers({QString()});
        answerAttributes(true);
        songs->NImportModuleBQ->trigger();
    }
    ASSERT_EQ(songs->FModules.Count(), 3);
    // Each title is the first four words of the song's first verse, with the comma kept where it
    // follows the fourth.
    EXPECT_EQ(songTitles(last()), (QStringList{"В начале сотворил Бог", "Блажен муж, который не", "В начале было Слово,"}));
    int parts = 0;
    for (const TSongName *song : *last()->Songs)
        for (const TSongChunk *part : song->Parts) {
            EXPECT_EQ(part->Name, "Припев");
            ++parts;
        }
    EXPECT_EQ(parts, 16);
}

// Runs on a changed songbook to show where the save question comes: not before the marker is
// confirmed, but before the save chooser's cancel takes effect.
TEST_F(SongsBibleQuoteImport, ACancelAtTheMarkerSaveOrAttributesLeavesEverythingAsItWas)
{
    start();
    renameEvening();
    const State before = state();
    {
        ScopedChoosers choosers(folder + "/bibleqt.ini", DataFolder + "Modules/rst.lmm");
        // The marker question is answered with a cancel, which ends the import before the save
        // chooser and leaves the edit pending.
        ScopedInputQueryAnswers answers({std::nullopt});
        songs->ImportChosenFile(folder + "/bibleqt.ini");
        EXPECT_TRUE(choosers.shown.isEmpty());
    }
    EXPECT_EQ(state(), before);
    EXPECT_TRUE(songs->IsModified());
    {
        ScopedChoosers choosers(folder + "/bibleqt.ini", std::nullopt);
        ScopedInputQueryAnswers answers({QString("x")});
        ScopedMessageBoxRecorder boxes(mrYes);
        songs->ImportChosenFile(folder + "/bibleqt.ini");
        // The changed songbook was offered for saving when the new one was selected.
        EXPECT_EQ(boxes.shown.size(), 1);
    }
    // The answer Yes was carried out before the cancel in the chooser, so the old songbook is
    // saved although the import came to nothing.
    EXPECT_FALSE(songs->IsModified());
    // The save rewrote a songbook, so its index is renewed. The wait lets that finish before the
    // next snapshot, which would otherwise catch index files still changing.
    ASSERT_TRUE(waitUntil([&] { return AllModulesSearchable(*form); }));
    const State saved = state();
    {
        // An existing songbook's file is named, so the comparison below also proves that it was
        // not overwritten when the attributes were cancelled.
        ScopedChoosers choosers(folder + "/bibleqt.ini", DataFolder + "Modules/second.lmm");
        ScopedInputQueryAnswers answers({QString("x")});
        answerAttributes(false);
        songs->ImportChosenFile(folder + "/bibleqt.ini");
    }
    EXPECT_EQ(state(), saved);
    EXPECT_EQ(rowTexts(songs->LBGroup), (QStringList{"Все песни", "Утро", "Ночь"}));
}

TEST_F(SongsBibleQuoteImport, AFolderThatDoesNotReadIsSaidWithItsPath)
{
    start();
    const State before = state();
    QFile ini(folder + "/bibleqt.ini");
    // Truncated and rewritten with no books, so the folder still has its ini but describes nothing
    // to import.
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("// nothing here\r\nBookQty = 0\r\n");
    // Closed here so that the text is on disk before the import opens the same file.
    ini.close();
    ScopedMessageBoxRecorder boxes;
    songs->ImportChosenFile(folder + "/bibleqt.ini");
    ASSERT_EQ(boxes.shown.size(), 1);
    // The message names the module's folder with its closing slash, not the ini file that was
    // chosen.
    EXPECT_EQ(boxes.shown[0].text, "Не удалось открыть текстовый модуль.\n" + folder + "/");
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Error);
    EXPECT_EQ(state(), before);
}

// ===========================================================================
// Copying songs

class SongsCopy : public SongsImport
{
protected:
    // The source: "Солнце" in groups A and B, "песня 2" in B, "Новая" in none.
    void writeSource()
    {
        // The second group is named like one in Hymns and the first like none there, so a copy can
        // show both cases: a song joins a group of the same name, and an unknown group is not
        // created.
        writeSongbook(source.filePath("source.lmm"), "Источник", "ИС", [](TModuleItem &m) {
            TSongName *sun = m.Songs->AddNew();
            sun->Title = "Солнце";
            addPart(sun, "Куплет", "Новый свет\r\n");
            TSongName *two = m.Songs->AddNew();
            two->Title = "песня 2";
            addPart(two, "Часть", "Новый текст\r\n");
            TSongName *fresh = m.Songs->AddNew();
            fresh->Title = "Новая";
            TSongGroup *a = m.Groups->AddNew();
            a->Name = "A";
            a->SongList = {sun};
            TSongGroup *b = m.Groups->AddNew();
            b->Name = "Утро";
            b->SongList = {sun, two};
        }, false);
    }
    // The dialog: destination row, ticked rows, then OK.
    void answerCopy(int destination, const QList<int> &rows)
    {
        // The rows are captured by value because the dialog opens after this function has
        // returned. Destination rows follow the order of the page's songbooks, so Hymns and Second
        // can be passed directly.
        whenModal<TImportSongsDialogForm>([destination, rows](TImportSongsDialogForm *dialog) {
            dialog->CBDestModule->setCurrentIndex(destination);
            for (int row : rows)
                dialog->CLBImportedSongs->item(row)->setCheckState(Qt::Checked);
            dialog->PngBBOk->click();
        });
    }
    // Outside the data folder, so the source file is never part of a State and the window does not
    // list it.
    QTemporaryDir source;
};

TEST_F(SongsCopy, TheDialogListsTheSourceAndOkWaitsForATick)
{
    writeSource();
    start();
    QStringList rows, destinations;
    // Each starts as the opposite of what is expected, so the checks fail if the dialog never
    // opens and the lambda never runs.
    bool okAtStart = true, okTicked = false, okCleared = true, okAll = false;
    whenModal<TImportSongsDialogForm>([&](TImportSongsDialogForm *dialog) {
        rows = rowTexts(dialog->CLBImportedSongs);
        for (int i = 0; i < dialog->CBDestModule->count(); ++i)
            destinations.append(dialog->CBDestModule->itemText(i));
        // The current songbook is preselected as the destination.
        EXPECT_EQ(dialog->CBDestModule->currentIndex(), Hymns);
        EXPECT_EQ(dialog->LModuleName->text(), "Источник (ИС)");
        EXPECT_EQ(dialog->windowTitle(), "Экспорт песен в сборник");
        EXPECT_EQ(dialog->size(), QSize(314, 489));
        // The global points to the dialog while it is open and is null again once the import
        // returns, as checked at the end.
        EXPECT_EQ(ImportSongsDialogForm, dialog);
        okAtStart = dialog->PngBBOk->isEnabled();
        // OK follows the number of ticks: off with none, on with the first, off when it is
        // removed. The select buttons have to keep it in step as well.
        dialog->CLBImportedSongs->item(1)->setCheckState(Qt::Checked);
        okTicked = dialog->PngBBOk->isEnabled();
        dialog->CLBImportedSongs->item(1)->setCheckState(Qt::Unchecked);
        okCleared = dialog->PngBBOk->isEnabled();
        dialog->PngSBSelAll->click();
        okAll = dialog->PngBBOk->isEnabled();
        EXPECT_EQ(dialog->CheckedSongs(), (QList<int>{0, 1, 2}));
        dialog->PngSBSelNone->click();
        EXPECT_FALSE(dialog->PngBBOk->isEnabled());
        dialog->PngBBCancel->click();
    });
    // Taken before the import is called. The dialog arranged above opens only inside that call.
    const State before = state();
    EXPECT_FALSE(songs->ImportFromFile(source.filePath("source.lmm")));
    EXPECT_EQ(rows, (QStringList{"1 - Солнце", "2 - песня 2", "3 - Новая"}));
    EXPECT_EQ(destinations, (QStringList{"Гимны (ГМ)", "Второй (ВТ)"}));
    EXPECT_FALSE(okAtStart);
    EXPECT_TRUE(okTicked);
    EXPECT_FALSE(okCleared);
    EXPECT_TRUE(okAll);
    EXPECT_EQ(state(), before);
    EXPECT_EQ(ImportSongsDialogForm, nullptr);
}

TEST_F(SongsCopy, SearchAndWheelInTheDialog)
{
    writeSongbook(source.filePath("many.lmm"), "Много", "МН", [](TModuleItem &m) {
        // Song 20 alone carries "12" in its title, while song 12 has it in its number, so one
        // search text has two hits of different kinds.
        for (int n = 1; n <= 30; ++n)
            m.Songs->AddNew()->Title = n == 20 ? QString("Песня 12 лет") : QString("Гимн %1").arg(n);
    }, false);
    start();
    whenModal<TImportSongsDialogForm>([&](TImportSongsDialogForm *dialog) {
        QListWidget *list = dialog->CLBImportedSongs;
        dialog->ESearchSong->setText("12");
        EXPECT_EQ(list->currentRow(), 11); // "12 - Гимн 12" by its number
        dialog->PngSBSearchNextClick();
        EXPECT_EQ(list->currentRow(), 19); // "Песня 12 лет" by its title
        dialog->PngSBSearchNextClick();
        // No third hit follows, and the search stays where it is instead of starting over from the
        // top.
        EXPECT_EQ(list->currentRow(), 19);
        dialog->PngSBSearchPrevClick();
        EXPECT_EQ(list->currentRow(), 11);
        dialog->ESearchSong->setText("ГИМН 3");
        // Letter case does not matter. The new text is searched from the top: from row 11 it goes
        // back to "Гимн 3" at row 2, not on to "Гимн 30" at row 29.
        EXPECT_EQ(list->currentRow(), 2);
        dialog->ESearchSong->clear();
        // Clearing the text keeps the row that was found.
        EXPECT_EQ(list->currentRow(), 2);
        // The destination list: one songbook per notch, stopping at both ends.
        dialog->MouseEnter(dialog->CBDestModule);
        // The wheel acts on the control the mouse entered last. Of two songbooks the second is the
        // end, so the second notch down changes nothing.
        dialog->FormMouseWheelDown();
        EXPECT_EQ(dialog->CBDestModule->currentIndex(), Second);
        dialog->FormMouseWheelDown();
        EXPECT_EQ(dialog->CBDestModule->currentIndex(), Second);
        dialog->FormMouseWheelUp();
        dialog->FormMouseWheelUp();
        EXPECT_EQ(dialog->CBDestModule->currentIndex(), Hymns);
        // A real wheel event over the song list moves its top row by 3.
        list->scrollToTop();
        // A delta of 120 is one notch, negative for down, and one notch moves three rows.
        QWheelEvent down(QPointF(5, 5), list->viewport()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list->viewport(), &down);
        EXPECT_EQ(list->verticalScrollBar()->value(), 3);
        // Two notches in one event, sent twice: twelve rows up from row 3, which has to stop at
        // the top.
        QWheelEvent up(QPointF(5, 5), list->viewport()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 240),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list->viewport(), &up);
        QApplication::sendEvent(list->viewport(), &up);
        EXPECT_EQ(list->verticalScrollBar()->value(), 0);
        dialog->PngBBCancel->click();
    });
    EXPECT_FALSE(songs->ImportFromFile(source.filePath("many.lmm")));
}

TEST_F(SongsCopy, SongsAreCopiedIntoTheChosenSongbookWithTheirGroups)
{
    writeSource();
    start();
    // "Солнце" exists as "Солнце" in Hymns, "песня 2" as "Песня 2": both asked.
    ScopedMessageBoxRecorder boxes;
    // Used in the order of the questions: Yes overwrites "Солнце", No keeps the old "Песня 2" and
    // adds the new one beside it.
    boxes.answers = {mrYes, mrNo};
    answerCopy(Hymns, {0, 1, 2});
    ASSERT_TRUE(songs->ImportFromFile(source.filePath("source.lmm")));
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(boxes.shown[0].text, "Песня \"Солнце\" уже существует в приемном сборнике.\nПерезаписать?");
    EXPECT_EQ(boxes.shown[0].caption, "Внимание");
    EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(boxes.shown[1].text, "Песня \"песня 2\" уже существует в приемном сборнике.\nПерезаписать?");
    const TModuleItem *hymns = songs->FModules[Hymns];
    // Overwritten in place; No added a second "песня 2"; "Новая" appended.
    EXPECT_EQ(songTitles(hymns), (QStringList{"Солнце", "Песня 2", "Песня 3", "Песня 4", "Песня 5", "Песня 6",
                                              "песня 2", "Новая"}));
    // The song's old parts are replaced, not added to: the source has one part, and one is left.
    EXPECT_EQ(hymns->Songs->Get(0)->Parts.Count(), 1);
    EXPECT_EQ(hymns->Songs->Get(0)->Parts[0]->Text, "Новый свет\r\n");
    // "Солнце" left "Утро" and joined it again at its end; there is no group A.
    EXPECT_EQ(groupNames(hymns), (QStringList{"Утро", "Вечер"}));
    // The overwritten song is first taken out of its groups, then joins those of the source that
    // exist here. That leaves "Песня 6" in front, followed by "Солнце" and the added "песня 2".
    const TSongGroup *morning = hymns->Groups->Get(0);
    ASSERT_EQ(morning->SongList.size(), 3);
    EXPECT_EQ(morning->SongList[0]->Title, "Песня 6");
    // Compared as pointers: the group must refer to the very song in the list. Index 6 is the
    // added "песня 2", not the older "Песня 2" at index 1.
    EXPECT_EQ(morning->SongList[1], hymns->Songs->Get(0));
    EXPECT_EQ(morning->SongList[2], hymns->Songs->Get(6));
    EXPECT_TRUE(songs->IsModified());
    EXPECT_TRUE(songs->EditMode());
    EXPECT_EQ(songs->LBGroup->currentRow(), 0);
    // Row 6 of the eight is the first song that was added. The row for all songs is selected in
    // the groups, so list row and song index agree.
    EXPECT_EQ(songs->LBName->currentRow(), 6);
    EXPECT_EQ(Inside(form).MainPageControl->currentIndex(), 2);
}

TEST_F(SongsCopy, AnOverwrittenSongLeavesAllItsGroupsAndCancelStopsTheCopy)
{
    writeSource();
    start();
    // In the second songbook "Другая" is in groups "Утро" and "Вечер".
    {
        // The record is changed directly in memory, without the page's commands, to put one song
        // into two groups before the copy.
        TModuleItem *second = songs->FModules[Second];
        for (const char *name : {"Утро", "Вечер"}) {
            TSongGroup *group = second->Groups->AddNew();
            group->Name = name;
            group->SongList = {second->Songs->Get(0)};
        }
        second->Songs->Get(0)->Title = "Солнце";
    }
    ScopedMessageBoxRecorder boxes;
    boxes.answers = {mrYes};
    // The list is used up first. Any question beyond it gets this answer.
    boxes.answer = mrCancel;
    answerCopy(Second, {0});
    ASSERT_TRUE(songs->ImportFromFile(source.filePath("source.lmm")));
    const TModuleItem *second = songs->FModules[Second];
    EXPECT_EQ(songs->FModuleIndex, Second);
    EXPECT_EQ(songTitles(second), QStringList{"Солнце"});
    // The song left both groups and came back into "Утро" only, because the source has it there.
    // "Вечер" stays behind as an empty group.
    EXPECT_EQ(second->Groups->Get(0)->SongList.size(), 1);
    EXPECT_TRUE(second->Groups->Get(1)->SongList.isEmpty());

    // Saved at the question of the changed songbook, then Cancel at the
    // overwrite question: nothing more is copied, what was copied stays.
    answerCopy(Second, {0, 2});
    // Filled again for the save question of the second copy, so the overwrite question after it
    // falls to Cancel.
    boxes.answers = {mrYes};
    // Still true after the Cancel: confirming the dialog counts as a copy. "Новая", ticked as the
    // second row, is not reached.
    ASSERT_TRUE(songs->ImportFromFile(source.filePath("source.lmm")));
    EXPECT_EQ(songTitles(second), QStringList{"Солнце"});
    EXPECT_TRUE(songs->IsModified());
}

// Source and destination are the same songbook, but the source is read from its file, so the
// copied song is a separate object and overwriting does not destroy what is being read.
TEST_F(SongsCopy, TheCurrentSongbooksOwnSongsCopiedFromItsFile)
{
    start();
    ScopedMessageBoxRecorder boxes(mrYes);
    answerCopy(Hymns, {0});
    songs->N11->trigger();
    ASSERT_EQ(boxes.shown.size(), 1);
    // The count stays at six, since the song is overwritten in place.
    EXPECT_EQ(songTitles(songs->FModules[Hymns]).size(), 6);
    const TSongGroup *morning = songs->FModules[Hymns]->Groups->Get(0);
    ASSERT_EQ(morning->SongList.size(), 2);
    // Taken out of its group and added again, the song ends up last in it.
    EXPECT_EQ(morning->SongList[1]->Title, "Солнце");
}

TEST_F(SongsCopy, ASongbookDroppedAndAnsweredNoOpensTheCopyDialog)
{
    writeSource();
    start();
    // Without this flag the test would pass even if the dialog never opened, since its checks sit
    // inside the lambda.
    bool shown = false;
    whenModal<TImportSongsDialogForm>([&](TImportSongsDialogForm *dialog) {
        shown = true;
        EXPECT_EQ(dialog->LModuleName->text(), "Источник (ИС)");
        dialog->PngBBCancel->click();
    });
    ScopedMessageBoxRecorder boxes(mrNo);
    // The answer No turns the installation into a copy, and the call reports the songbook as not
    // installed.
    EXPECT_EQ(form->InstallModule(source.filePath("source.lmm")), TMainForm::irNotInstalled);
    EXPECT_TRUE(shown);
}
