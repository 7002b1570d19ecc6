// The main window's module catalogue: start-up from the configured module
// paths with indexes built in the background and found current at the next
// start, rebuilds that keep loaded records, the module tabs, a damaged index
// rebuilt, and modules installed by dropping them on the window.

#include "core/FoldersUnit.h"
#include "core/ParamsUnit.h"
#include "core/ProgressUnit.h"
#include "mainwindow/lists/BalloonHintUnit.h"
#include "mainwindow/lists/CoolTabSet.h"
#include "mainwindow/panels/ModuleTabsUnit.h"
#include "mainwindow/panels/SearchPanelUnit.h"
#include "mainwindow/lists/VerseListUnit.h"
#include "modules/CacheModuleUnit.h"
#include "platform/MessageBoxUnit.h"

#include "tests/TestSupport.h"
#include "tests/mainwindow/WindowTestSupport.h"
#include "tests/mainwindow/SongsFrame.h"
#include "tests/modules/BibleQtSamples.h"
#include "tests/modules/ModuleSamples.h"

#include "tests/mainwindow/RecordingFrame.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>

namespace {

using BibleQtSamples::bookLines;
using BibleQtSamples::textBytes;
using BibleQtSamples::writeBytes;
using BibleQtSamples::writeWholeBible;

// Answers the boxes in turn (Cancel once the answers run out) and records them.
class AnsweredBoxes
{
public:
    // The handler captures this object's address, so it has to stay where it was built and outlive
    // every box the code under test may open. Declare it after the window whose boxes it answers:
    // it is then destroyed first and the old handler is back before the window goes.
    explicit AnsweredBoxes(QList<int> answers) : m_answers(std::move(answers))
    {
        m_previous = SetMessageBoxHandler([this](const MessageBoxRequest &request) {
            shown.append(request);
            // An unexpected extra box is still recorded and gets mrCancel, so it declines instead
            // of blocking the run. With answers {mrYes}, the first box gets mrYes and a second one
            // mrCancel; the size check on shown then tells that there were two.
            return m_answers.isEmpty() ? int(mrCancel) : m_answers.takeFirst();
        });
    }
    // Puts back whatever handler was installed before, so these objects can be nested or used one
    // after another in blocks, provided they end in the reverse order of their creation.
    ~AnsweredBoxes() { SetMessageBoxHandler(m_previous); }
    // A copy would restore the previous handler a second time, while the installed lambda would
    // still point at the first object.
    AnsweredBoxes(const AnsweredBoxes &) = delete;
    AnsweredBoxes &operator=(const AnsweredBoxes &) = delete;

    QStringList texts() const
    {
        QStringList list;
        for (const MessageBoxRequest &request : shown)
            list.append(request.text);
        return list;
    }
    QList<MessageBoxRequest> shown;

private:
    QList<int> m_answers;
    MessageBoxHandler m_previous;
};

// Gives the names in list order, so one comparison checks content and order together. A slot
// emptied by a rebuild appears as "<null>" and fails the comparison readably instead of being
// dereferenced.
QStringList names(const TClassesList<TModuleItem> &modules)
{
    QStringList list;
    for (const TModuleItem *item : modules)
        list.append(item ? item->Name : QStringLiteral("<null>"));
    return list;
}

QStringList tabTexts(const TCoolTabSet *tabs)
{
    return tabs->Tabs()->Items();
}

// Follows first branch, first book, first chapter, first verse, and gives an empty string as soon
// as one of them is missing. A record whose text was not read therefore fails a comparison instead
// of crashing. The file line "<p>1 бытие в начале" comes back as "1. бытие в начале".
QString firstVerse(const TModuleItem *item)
{
    if (!item || item->Branches->isEmpty() || item->Branches->Get(0)->Books.Count() == 0)
        return QString();
    const TBook *book = item->Branches->Get(0)->Books.GetObject(0);
    return book->Chapters.isEmpty() || book->Chapters.Get(0)->Verses.isEmpty() ? QString()
                                                                               : book->Chapters.Get(0)->Verses[0];
}

// Gives each test its own data folder and settings by redirecting the globals DataFolder and
// Params, which the window code works with. Windows must be locals of the test body, so that they
// are gone before TearDown takes these globals away.
class Catalogue : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no test writes its modules to a
        // path that does not exist.
        ASSERT_TRUE(dir.isValid());
        savedDataFolder = DataFolder;
        // Both folder strings end in a slash because the tests build paths by plain concatenation,
        // as in data + "Modules/Alpha/". Leaving it out would create siblings named "dataModules".
        data = dir.filePath("data") + '/';
        outside = dir.filePath("outside") + '/';
        QDir().mkpath(data + "Modules");
        QDir().mkpath(outside);
        DataFolder = data;
        params = std::make_unique<TParams>(data + "Lumiscript.ini", QSize(800, 600));
        // The global is a plain pointer and params keeps the ownership.
        Params = params.get();
    }
    void TearDown() override
    {
        // The global is cleared before the object is freed, so it does not dangle between tests.
        // DataFolder is put back last, after the frames have been released.
        Params = nullptr;
        params.reset();
        ReleasePluginFrameList();
        DataFolder = savedDataFolder;
    }

    // A module folder of one book with two chapters; `word` is in both.
    static QString writeModule(const QString &folder, const QString &name, const QString &shortName,
                               const QString &word)
    {
        QStringList ini = {"BibleName = " + name, "ChapterSign = <h4>", "VerseSign = <p>", "Bible = Y",
                           "OldTestament = Y", "BookQty = 1"};
        // Without a short name the line is left out altogether, which is how a test gets a module
        // whose tab has to fall back on its name. Index 1 puts the line directly after BibleName.
        if (!shortName.isEmpty())
            ini.insert(1, "BibleShortName = " + shortName);
        ini += bookLines("book.htm", "Книга", "Кн", 2);
        writeBytes(folder + "bibleqt.ini", textBytes(ini));
        // Each of the two chapters has one verse containing the word, so a search for it gives 2
        // hits. The endings differ, which makes the two verses distinct.
        writeBytes(folder + "book.htm",
                   textBytes({"<h4>1", "<p>1 " + word + " в начале", "<h4>2", "<p>1 " + word + " потом"}));
        // The folder is handed back so that a test can write the module and keep its path in one
        // statement, then write a changed edition to the same place later.
        return folder;
    }

    static void writeSongbook(const QString &path, const QString &firstTitle)
    {
        TModuleItem songbook;
        ModuleSamples::fillSongbook(songbook);
        // Songbooks written here differ only in path and in the title of their first song, so
        // tests tell them apart by these two and not by name.
        songbook.Songs->Get(0)->Title = firstTitle;
        songbook.Path = path;
        TCacheModule cache;
        // A failed assertion leaves only this helper; the calling test carries on and shows its
        // own failures after it.
        ASSERT_TRUE(cache.SaveModule(&songbook)) << cache.LastError().toStdString();
    }

    // Call this before the window is created, and again for each further window: the list of
    // frames is empty once a window that used it has been destroyed. The pointer returned is for
    // looking at the frame, not for deleting it.
    TRecordingFrame *registerSongsFrame()
    {
        InitPluginFrameList();
        auto *frame = new TRecordingFrame;
        frame->moduleKind = mkSongbook;
        PluginFrameList->Add(frame);
        return frame;
    }

    // The catalogue's part of the window's creation.
    static void startUp(TMainForm &form)
    {
        // The order matters: the list has to exist before its records can be read, and search
        // threads come last, when unreadable modules have already left the lists.
        form.BuildModuleList();
        form.CreatePluginPages();
        form.LoadAllModules();
        form.StartSearchThreads();
    }

    // Alpha as the only module, started once so that its index is built; its index file.
    QString alphaWithItsIndex(const QString &word)
    {
        writeModule(data + "Modules/Alpha/", "Альфа", "А", word);
        params->BiblePaths.Add("Modules/Alpha/", true);
        TMainForm form;
        startUp(form);
        // EXPECT and not ASSERT, because gtest's fatal assertions can only return from functions
        // without a result.
        EXPECT_TRUE(waitUntil([&] { return AllModulesSearchable(form); }));
        // The window is destroyed on return, so the caller can change the index file without a
        // running window still using it.
        return data + "Modules/Alpha/lumiscript.idx";
    }

    // Changes a file's bytes in place and gives it back its date, as if it had been written so.
    static void patchKeepingDate(const QString &path, const std::function<void(QByteArray &)> &patch)
    {
        // The date is taken before the file is opened for writing, since the write itself would
        // move it.
        const QDateTime dated = QFileInfo(path).lastModified();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        patch(bytes);
        // Reading left the position at the end, so without the seek the new bytes would be
        // appended. The file is not shortened either: a patch must not make the array smaller, or
        // old bytes would remain behind the new ones.
        file.seek(0);
        file.write(bytes);
        // The buffer goes out before the date is set; written later, at closing, it would give the
        // file a fresh date again.
        file.flush();
        ASSERT_TRUE(file.setFileTime(dated, QFileDevice::FileModificationTime));
    }

    // The hits the search box finds in the current module: the text typed,
    // then events served until the delivery has filled the result list.
    static int searchRows(TMainForm &form, const QString &text)
    {
        // Returns the number of hits, or -1 when the list was not enabled in time, so that a
        // search that never finished is not taken for one with 0 hits.
        Inside(form).SearchPanel->SearchBox()->setText(text);
        Inside(form).SearchPanel->SearchTextChanged();
        if (!waitUntil([&] { return Inside(form).SearchPanel->ResultList()->isEnabled(); }))
            return -1;
        // The rows shown and the number the panel reports are compared on each search, so the
        // tests may rely on either one.
        EXPECT_EQ(Inside(form).SearchPanel->ResultList()->Count(), Inside(form).SearchPanel->ResultCount());
        return Inside(form).SearchPanel->ResultCount();
    }

    // The raw bytes on disk, for checking that a change was saved or that nothing was. A file that
    // cannot be opened gives an empty array, so two reads without a file compare equal.
    QByteArray settingsFile() const
    {
        QFile file(data + "Lumiscript.ini");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Declared first and so destroyed last: the folder is removed only after the other members are
    // gone.
    QTemporaryDir dir;
    QString savedDataFolder, data, outside;
    std::unique_ptr<TParams> params;
};

TEST_F(Catalogue, StartUpReadsTheModulesInOrderAndIndexesThemOnce)
{
    writeModule(data + "Modules/Alpha/", "Альфа", "А", "агнец");
    writeModule(outside + "Beta/", "Бета", "Б", "бытие");
    // A book, but no chapter or verse sign: it fails when it is read.
    writeBytes(data + "Modules/Broken/bibleqt.ini",
               textBytes({"BibleName = Сломанный", "BookQty = 1", "PathName = a.htm"}));
    // The empty short name is what produces the tab "Гамм" below, the first four letters of the
    // name.
    writeModule(data + "Modules/Gamma/", "Гамма", "", "глагол");
    writeModule(data + "Modules/Delta/", "Дельта", "Д", "дух");
    writeSongbook(data + "Modules/songs.lmm", "Слава");
    TPathList &paths = params->BiblePaths;
    paths.Add("Modules/Alpha/", true);
    paths.Add(outside + "Beta/", true);
    paths.Add("Modules/Broken/", true);
    // Three of the seven paths test the filtering: Delta is switched off, Gamma is written without
    // its closing slash, and Missing was never created. None of them may bring up a box, and
    // Gamma's record must still carry the path with the slash.
    paths.Add("Modules/Delta/", false);
    paths.Add("Modules/Gamma", true);
    paths.Add("Modules/songs.lmm", true);
    paths.Add("Modules/Missing/", true);
    TRecordingFrame *songs = registerSongsFrame();

    // Kept outside the block, because the dates of the first start are compared after the second
    // window has run.
    QList<qint64> indexTimes;
    {
        // The block ends the first window, threads included, before the second start. Otherwise
        // two windows would work on the same index files.
        TMainForm form;
        ScopedMessageBoxRecorder boxes;
        startUp(form);
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.shown.value(0).text.toStdString();

        // Settings order; the module that cannot be read has left with its tab.
        EXPECT_EQ(names(Inside(form).BibleModules), (QStringList{"Альфа", "Бета", "Гамма"}));
        // A one-letter short name is padded with a space, while a name used in place of a missing
        // short name is cut to four letters.
        EXPECT_EQ(tabTexts(Inside(form).CTSBooks), (QStringList{"А ", "Б ", "Гамм"}));
        EXPECT_EQ(Inside(form).BibleModules[2]->Path, data + "Modules/Gamma/");
        for (const TModuleItem *item : Inside(form).BibleModules)
            EXPECT_TRUE(item->Loaded);
        ASSERT_EQ(songs->FModules.Count(), 1);
        EXPECT_EQ(songs->FModules[0]->Songs->Get(0)->Title, "Слава");
        EXPECT_EQ(Inside(form).ModuleIndex, 0);
        EXPECT_EQ(Inside(form).ModuleReader->CurrentModuleFolder, data + "Modules/Alpha/");

        // First start: no index yet; the builder makes them in the background.
        for (TClassesList<TModuleItem> *list : Inside(form).IndexHost->IndexModuleLists())
            for (const TModuleItem *item : *list)
                EXPECT_TRUE(item->NeedsIndex) << item->Name.toStdString();
        ASSERT_NE(form.IndexThread(), nullptr);
        ASSERT_TRUE(waitUntil([&] { return AllModulesSearchable(form); }));

        // One hit in each of Alpha's two chapters. The search runs in the current module, index 0,
        // so the other modules add nothing.
        EXPECT_EQ(searchRows(form, QStringLiteral("агнец")), 2);

        // A module folder holds its index inside itself under a fixed name; a songbook file has it
        // alongside, with the same base name and the ending lmi.
        for (const QString &index : {data + "Modules/Alpha/lumiscript.idx", outside + "Beta/lumiscript.idx",
                                     data + "Modules/Gamma/lumiscript.idx", data + "Modules/songs.lmi"}) {
            ASSERT_TRUE(QFileInfo::exists(index)) << index.toStdString();
            indexTimes.append(QFileInfo(index).lastModified().toMSecsSinceEpoch());
        }
    }
    // The page frames went with the window, which is why a new one is registered for the next
    // start.
    EXPECT_EQ(PluginFrameList->Count(), 0);

    // Second start: read from the caches, every index current, only search threads.
    songs = registerSongsFrame();
    TMainForm form;
    startUp(form);
    EXPECT_EQ(names(Inside(form).BibleModules), (QStringList{"Альфа", "Бета", "Гамма"}));
    for (const TModuleItem *item : Inside(form).BibleModules)
        EXPECT_TRUE(item->Cached) << item->Name.toStdString();
    // No waiting here: everything must be searchable as soon as start-up returns, which is
    // possible only if no index has to be built first.
    EXPECT_TRUE(AllModulesSearchable(form));
    // Stopped before the dates are read, so that a builder still running could not rewrite a file
    // after it was checked.
    form.StopIndexThread();
    QList<qint64> after;
    for (const QString &index : {data + "Modules/Alpha/lumiscript.idx", outside + "Beta/lumiscript.idx",
                                 data + "Modules/Gamma/lumiscript.idx", data + "Modules/songs.lmi"})
        after.append(QFileInfo(index).lastModified().toMSecsSinceEpoch());
    EXPECT_EQ(after, indexTimes);
}

TEST_F(Catalogue, ADamagedIndexIsBuiltAgainAndItsModuleSearchableOnceMore)
{
    // A flipped byte in the middle of the compressed body: the header still
    // passes, loading it for the first search does not.
    patchKeepingDate(alphaWithItsIndex("агнец"), [](QByteArray &bytes) {
        // Exclusive-or with a value other than zero changes whatever byte stands there, for
        // example 0x00 to 0x5A and 0x5A to 0x00. The length stays the same, as the patching helper
        // needs. In a file of 200 bytes the one changed is at offset 114.
        const qsizetype middle = bytes.size() / 2 + 14;
        bytes[middle] = char(bytes[middle] ^ 0x5A);
    });

    TMainForm form;
    startUp(form);
    TModuleItem *alpha = Inside(form).BibleModules[0];
    TModuleSearchThread *damaged = alpha->SearchThread;
    // The thread exists right after start-up, which shows that the damaged file was accepted at
    // first.
    ASSERT_NE(damaged, nullptr);
    damaged->Search(QStringLiteral("агнец "));
    // A repaired index comes with a new search thread, so a changed pointer is the sign that the
    // damage was noticed. Waiting for searchability alone could succeed at once, with the damaged
    // thread still in place.
    ASSERT_TRUE(waitUntil([&] { return alpha->SearchThread != damaged && AllModulesSearchable(form); }));
    EXPECT_EQ(searchRows(form, QStringLiteral("агнец")), 2);
}

TEST_F(Catalogue, RebuildTakesOverLoadedRecordsAndSkipsDisabledPaths)
{
    writeModule(data + "Modules/Alpha/", "Альфа", "А", "агнец");
    writeModule(data + "Modules/Beta/", "Бета", "Б", "бытие");
    writeSongbook(data + "Modules/songs.lmm", "Слава");
    params->BiblePaths.Add("Modules/Alpha/", true);
    params->BiblePaths.Add("Modules/Beta/", false);
    // No page claims songbooks: the songbook is listed nowhere.
    params->BiblePaths.Add("Modules/songs.lmm", true);
    TMainForm form;
    startUp(form);
    ASSERT_EQ(names(Inside(form).BibleModules), QStringList{"Альфа"});
    TModuleItem *alpha = Inside(form).BibleModules[0];

    params->BiblePaths.SetFlag(1, true);
    TClassesList<TModuleItem> reuse;
    // Moves the records out of the window's lists into the caller's. The index thread must have
    // ended by the time this returns, since it reads those same lists.
    form.TakeModuleItems(reuse);
    EXPECT_EQ(form.IndexThread(), nullptr);
    EXPECT_EQ(reuse.Count(), 1);
    // A record whose path is still configured moves back into the window, and its slot in reuse
    // becomes null. That keeps the record from having two owners when reuse is destroyed.
    form.BuildModuleList(&reuse);
    form.LoadAllModules();
    ASSERT_EQ(names(Inside(form).BibleModules), (QStringList{"Альфа", "Бета"}));
    // The same address proves that the loaded record was carried over; a module read again from
    // disk would have the same name and pass the check above.
    EXPECT_EQ(Inside(form).BibleModules[0], alpha);
    EXPECT_TRUE(alpha->Loaded);
    EXPECT_EQ(reuse[0], nullptr);
    // The loaded record has the names it was read with.
    EXPECT_EQ(tabTexts(Inside(form).CTSBooks), (QStringList{"А", "Б "}));

    // A module no longer configured stays with the caller, who frees it.
    params->BiblePaths.Delete(0);
    TClassesList<TModuleItem> again;
    form.TakeModuleItems(again);
    form.BuildModuleList(&again);
    EXPECT_EQ(names(Inside(form).BibleModules), QStringList{"Бета"});
    EXPECT_EQ(again.Get(0), alpha);
}

TEST_F(Catalogue, TheBuilderIsStoppedBeforeTheListsItReadsAreTaken)
{
    // A module big enough that the builder is still at it when the lists go.
    writeWholeBible(data + "Modules/Big/", 600 * 1024);
    writeModule(data + "Modules/Small/", "Малый", "М", "мир");
    params->BiblePaths.Add("Modules/Big/", true);
    params->BiblePaths.Add("Modules/Small/", true);
    TMainForm form;
    startUp(form);
    ASSERT_NE(form.IndexThread(), nullptr);
    TClassesList<TModuleItem> reuse;
    form.TakeModuleItems(reuse);
    // Events are served before the rebuild (a dialog closing, a box): the
    // builder must not walk on into the emptied slots meanwhile.
    waitUntil([] { return false; }, 1000);
    // No rebuild has claimed anything yet, so each slot still holds a record and can be
    // dereferenced. Records taken out must come without a search thread.
    for (const TModuleItem *item : reuse)
        EXPECT_EQ(item->SearchThread, nullptr);
    form.BuildModuleList(&reuse);
    // Taking the lists ended the background work, so it has to be started again. Both modules must
    // then become searchable, including the one whose index was interrupted.
    form.StartSearchThreads();
    ASSERT_TRUE(waitUntil([&] { return AllModulesSearchable(form); }));
}

TEST_F(Catalogue, StoredTabIndicesChooseTheCurrentAndSecondModule)
{
    for (const char *name : {"Alpha", "Beta", "Gamma"}) {
        writeModule(data + "Modules/" + name + "/", name, name, "слово");
        params->BiblePaths.Add(QStringLiteral("Modules/%1/").arg(QLatin1String(name)), true);
    }
    TPluginParams *bible = params->AddPluginParams("Bible");
    struct Case
    {
        // An index outside the list falls back to module 0, and a second module that is out of
        // range or equal to the first becomes -1. So {3, 3} with three modules gives 0 and -1,
        // {-4, 0} gives 0 and -1 because the fallback has met the second, and {1, 1} gives 1 and
        // -1.
        int first, second, module, secondModule;
    } cases[] = {{0, -1, 0, -1}, {2, 1, 2, 1}, {3, 3, 0, -1}, {-4, 0, 0, -1}, {1, 2, 1, 2}, {1, 1, 1, -1}};
    TMainForm form;
    for (const Case &c : cases) {
        // Stored by their places alone, as files of before hold them.
        bible->defmoduletabindex = c.first;
        bible->defmoduletabindexsecond = c.second;
        // Each build stores the chosen module's folder, as checked below. Without clearing, the
        // folder left by the previous case would stand beside the new index and the case would not
        // test the index alone.
        bible->defmodulepath.clear();
        bible->defmodulepathsecond.clear();
        form.BuildModuleList();
        EXPECT_EQ(Inside(form).ModuleIndex, c.module) << c.first;
        EXPECT_EQ(Inside(form).SecondModuleIndex, c.secondModule) << c.second;
        // From now on they are kept by their module's folder.
        EXPECT_EQ(bible->defmodulepath, "Modules/" + names(Inside(form).BibleModules)[c.module] + "/") << c.first;
        EXPECT_EQ(Inside(form).CTSBooks->TabIndex(), c.module);
        EXPECT_EQ(Inside(form).CTSBooks->TabIndexSecond(), c.secondModule);
        EXPECT_EQ(Inside(form).ModuleReader->CurrentModuleFolder, Inside(form).BibleModules[c.module]->Path);
        // Having no second module is shown as an empty folder, not as the folder of module 0.
        EXPECT_EQ(Inside(form).SecondModuleFolder,
                  c.secondModule < 0 ? QString() : Inside(form).BibleModules[c.secondModule]->Path);
    }
    // With this length set to 1, the tabs still carry the five-letter short names whole.
    bible->TranslNameLen = 1;
    form.BuildModuleList();
    EXPECT_EQ(tabTexts(Inside(form).CTSBooks), (QStringList{"Alpha", "Beta", "Gamma"}));
}

TEST_F(Catalogue, WhenTheCurrentModuleCannotBeReadTheNextTakesItsPlace)
{
    writeModule(data + "Modules/Alpha/", "Альфа", "А", "агнец");
    // A book, but no chapter or verse sign: it fails when it is read.
    writeBytes(data + "Modules/Broken/bibleqt.ini",
               textBytes({"BibleName = Сломанный", "BookQty = 1", "PathName = a.htm"}));
    writeModule(data + "Modules/Gamma/", "Гамма", "Г", "глагол");
    for (const char *path : {"Modules/Alpha/", "Modules/Broken/", "Modules/Gamma/"})
        params->BiblePaths.Add(QString::fromLatin1(path), true);
    TPluginParams *bible = params->AddPluginParams("Bible");
    struct Case
    {
        // The indices count Alpha 0, Broken 1, Gamma 2 before reading and Alpha 0, Gamma 1 after
        // it. In {1, 2} Broken goes, Gamma moves into place 1 and becomes current, so it cannot be
        // the second as well. In {2, 1} both choices end on Gamma again. In {0, 2} the second just
        // moves from 2 to 1.
        int first, second, module, secondModule;
    // A second module that the first has become is none.
    } cases[] = {{1, 2, 1, -1}, {2, 1, 1, -1}, {0, 2, 0, 1}};
    TMainForm form;
    for (const Case &c : cases) {
        bible->defmoduletabindex = c.first;
        bible->defmoduletabindexsecond = c.second;
        bible->defmodulepath.clear();
        bible->defmodulepathsecond.clear();
        // Broken is still listed after this step and the stored indices refer to the list with it;
        // only the loading that follows finds it unreadable and shifts the places.
        form.BuildModuleList();
        form.LoadAllModules();
        ASSERT_EQ(names(Inside(form).BibleModules), (QStringList{"Альфа", "Гамма"}));
        EXPECT_EQ(Inside(form).CTSBooks->Tabs()->Count(), 2);
        EXPECT_EQ(Inside(form).ModuleIndex, c.module) << c.first;
        EXPECT_EQ(Inside(form).CTSBooks->TabIndex(), c.module);
        EXPECT_EQ(Inside(form).CTSBooks->TabIndexSecond(), c.secondModule);
        EXPECT_EQ(Inside(form).SecondModuleIndex, c.secondModule) << c.second;
        EXPECT_EQ(Inside(form).ModuleReader->CurrentModuleFolder, Inside(form).BibleModules[c.module]->Path);
    }

    // The higher index goes first, because deleting 0 would move the others down. Only Broken
    // remains configured, so the list ends up empty, with -1 as current module and no folder.
    params->BiblePaths.Delete(2);
    params->BiblePaths.Delete(0);
    form.BuildModuleList();
    form.LoadAllModules();
    EXPECT_EQ(Inside(form).BibleModules.Count(), 0);
    EXPECT_EQ(Inside(form).ModuleIndex, -1);
    EXPECT_EQ(Inside(form).ModuleReader->CurrentModuleFolder, QString());
}

// A folder whose description names no book (here its lines end in CR alone
// and are read as such, but its book entries are missing) is no module: it
// is said so with its folder, and neither listed nor read.
TEST_F(Catalogue, AFolderWhoseDescriptionNamesNoBookIsRefusedAndSaidSo)
{
    writeModule(data + "Modules/Alpha/", "Альфа", "А", "агнец");
    writeBytes(data + "Modules/Empty/bibleqt.ini",
               textBytes({"BibleName = Пустой", "ChapterSign = <h4>", "VerseSign = <p>", "BookQty = 66"})
                   .replace("\r\n", "\r"));
    // Cached while such a folder still counted as a module: still refused.
    TModuleItem empty;
    empty.Path = data + "Modules/Empty/";
    empty.Name = QStringLiteral("Пустой");
    TCacheModule cache;
    ASSERT_TRUE(cache.SaveModule(&empty));
    // With CR line ends alone, the twin of Alpha is read as Alpha is.
    writeModule(data + "Modules/Beta/", "Бета", "Б", "бытие");
    QFile beta(data + "Modules/Beta/bibleqt.ini");
    ASSERT_TRUE(beta.open(QIODevice::ReadWrite));
    const QByteArray crOnly = beta.readAll().replace("\r\n", "\r");
    // Reading left the position at the end; cutting the file to nothing moves it back to 0, so the
    // new text starts at the beginning of the file.
    beta.resize(0);
    beta.write(crOnly);
    // Closing writes out the buffer, so that start-up reads the complete description.
    beta.close();
    for (const char *path : {"Modules/Alpha/", "Modules/Empty/", "Modules/Beta/"})
        params->BiblePaths.Add(QString::fromLatin1(path), true);

    TMainForm form;
    ScopedMessageBoxRecorder boxes;
    startUp(form);
    EXPECT_EQ(names(Inside(form).BibleModules), (QStringList{"Альфа", "Бета"}));
    EXPECT_EQ(tabTexts(Inside(form).CTSBooks), (QStringList{"А ", "Б "}));
    EXPECT_EQ(firstVerse(Inside(form).BibleModules[1]), QStringLiteral("1. бытие в начале"));
    // Exactly one box: Empty is reported a single time although listing and loading both pass over
    // the configured paths, and Beta, with the same line ends, causes none.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, "Не удалось открыть текстовый модуль.\n" + data + "Modules/Empty/\n" +
                                       "\"bibleqt.ini\" names no book");
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Ошибка"));
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Error);
    // Being refused does not switch the path off in the settings.
    EXPECT_TRUE(params->BiblePaths.Flag(1));
}

// An index written when words were split at fewer separators (its header is
// the format's, as every index's) answers at once; once its words have shown
// it, it is made again, once.
TEST_F(Catalogue, AnIndexOfTheOlderWordSplittingIsBuiltAgainOnce)
{
    // Written before, dated alike: "«агнец»" was one word then.
    const QString indexFile = alphaWithItsIndex("«агнец»");
    const QString olderFile = data + "older.idx";
    {
        // The block ends the index object before its file is read back below.
        TCharIndexV21 older(olderFile);
        ASSERT_TRUE(older.CreateIndex());
        older.AddWord(QStringLiteral("«агнец»"), 0, 1, 1, 0);
    }
    QFile older(olderFile);
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    const QByteArray olderBytes = older.readAll();
    // Taken before the file is truncated, because it is the date of the index being replaced that
    // the older bytes must carry.
    const QDateTime dated = QFileInfo(indexFile).lastModified();
    QFile index(indexFile);
    ASSERT_TRUE(index.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(index.write(olderBytes), olderBytes.size());
    // Flushed first, as a write after the date was set would change it again.
    index.flush();
    ASSERT_TRUE(index.setFileTime(dated, QFileDevice::FileModificationTime));
    index.close();

    {
        TMainForm form;
        startUp(form);
        TModuleItem *alpha = Inside(form).BibleModules[0];
        // At start-up the older index counts as current and usable; nothing is rebuilt until a
        // search has loaded its words.
        EXPECT_TRUE(alpha->Searchable);
        EXPECT_FALSE(alpha->NeedsIndex);
        TModuleSearchThread *first = alpha->SearchThread;
        ASSERT_NE(first, nullptr);
        first->Search(QStringLiteral("агнец "));
        ASSERT_TRUE(waitUntil([&] { return alpha->SearchThread != first && AllModulesSearchable(form); }));
        // The older file held a single entry, so 2 hits can only come from an index made again
        // from the module's text.
        EXPECT_EQ(searchRows(form, QStringLiteral("агнец")), 2);
    }
    TCharIndexV21 rebuilt(indexFile);
    ASSERT_TRUE(rebuilt.Open());
    // The words are loaded before the question is asked, since it is they, and not the header,
    // that show how the text was split.
    rebuilt.SetLoaded(true);
    EXPECT_TRUE(rebuilt.UnicodeSeparators());
    const qint64 builtAt = QFileInfo(indexFile).lastModified().toMSecsSinceEpoch();

    TMainForm form;
    startUp(form);
    EXPECT_TRUE(AllModulesSearchable(form));
    form.StopIndexThread();
    // An unchanged date after another complete start shows that the new index is accepted, so the
    // rebuilding does not repeat at each start.
    EXPECT_EQ(QFileInfo(indexFile).lastModified().toMSecsSinceEpoch(), builtAt);
}

TEST_F(Catalogue, ASongbookThatCannotBeReadIsLeftOut)
{
    writeSongbook(data + "Modules/good.lmm", "Слава");
    writeSongbook(data + "Modules/bad.lmm", "Осанна");
    // The header and names still read; the body does not.
    QFile bad(data + "Modules/bad.lmm");
    ASSERT_TRUE(bad.open(QIODevice::ReadWrite));
    const qint64 size = bad.size();
    bad.resize(size - 40);
    bad.close();
    params->BiblePaths.Add("Modules/bad.lmm", true);
    params->BiblePaths.Add("Modules/good.lmm", true);
    TRecordingFrame *songs = registerSongsFrame();
    TMainForm form;
    ScopedMessageBoxRecorder boxes;
    // Listing alone is enough here: the songbook's body is already read at this step, without
    // LoadAllModules.
    form.BuildModuleList();
    ASSERT_EQ(songs->FModules.Count(), 1);
    EXPECT_EQ(songs->FModules[0]->Path, data + "Modules/good.lmm");
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].text.startsWith("Не удалось открыть текстовый модуль.\n"));
    // The path remains switched on, so the file is tried again at a later start.
    EXPECT_TRUE(params->BiblePaths.Flag(0));
}

TEST_F(Catalogue, OnAPluginPageTheFrameChoosesItsModuleAgain)
{
    writeModule(data + "Modules/Alpha/", "Альфа", "А", "агнец");
    writeSongbook(data + "Modules/one.lmm", "Один");
    writeSongbook(data + "Modules/two.lmm", "Два");
    params->BiblePaths.Add("Modules/Alpha/", true);
    params->BiblePaths.Add("Modules/one.lmm", true);
    params->BiblePaths.Add("Modules/two.lmm", true);
    TRecordingFrame *songs = registerSongsFrame();
    TMainForm form;
    // The pages are made while the window is created.
    form.CreatePluginPages();
    ASSERT_EQ(Inside(form).MainPageControl->count(), 3);
    form.ShowPluginPage(songs);
    EXPECT_EQ(Inside(form).MainPageControl->currentIndex(), 2);
    EXPECT_EQ(form.CurrentModeName(), "Songs");
    TPluginParams *style = songs->FParams;
    ASSERT_NE(style, nullptr);

    // A stored second module 0 is not restored on a plug-in page.
    style->defmoduletabindex = 1;
    style->defmoduletabindexsecond = 0;
    form.BuildModuleList();
    // The recorded list shows both the choice and that the frame was asked just once.
    EXPECT_EQ(songs->selected, QList<int>{1});
    EXPECT_EQ(songs->FModuleIndex, 1);
    EXPECT_EQ(tabTexts(Inside(form).CTSBooks).size(), 2);
    EXPECT_EQ(Inside(form).CTSBooks->TabIndex(), 1);
    // The Bible modules are rebuilt all the same.
    EXPECT_EQ(names(Inside(form).BibleModules), QStringList{"Альфа"});

    // Without modules the frame is asked directly, with the tabs empty.
    songs->selected.clear();
    params->BiblePaths.Delete(2);
    params->BiblePaths.Delete(1);
    style->defmoduletabindex = 5;
    form.BuildModuleList();
    // The stored 5 is not passed on when there are no modules; the frame gets 0 and has to cope
    // with an empty list.
    EXPECT_EQ(songs->selected, QList<int>{0});
    EXPECT_EQ(Inside(form).CTSBooks->Tabs()->Count(), 0);

    // Before the window's first show a page change only changes the page.
    form.ShowPage(0);
    EXPECT_EQ(form.CurrentModeName(), "Bible");
}

TEST_F(Catalogue, OnAPluginPageTheTabsChooseTheFramesModules)
{
    for (const char *name : {"one", "two", "three"}) {
        writeSongbook(data + "Modules/" + name + ".lmm", QString::fromLatin1(name));
        params->BiblePaths.Add(QStringLiteral("Modules/%1.lmm").arg(QLatin1String(name)), true);
    }
    TRecordingFrame *songs = registerSongsFrame();
    TMainForm form;
    form.CreatePluginPages();
    form.ShowPluginPage(songs);
    form.BuildModuleList();
    ASSERT_EQ(songs->FModules.Count(), 3);
    TPluginParams *style = songs->FParams;
    TCoolTabSet *tabs = Inside(form).CTSBooks;
    songs->selected.clear();

    struct Step
    {
        const char *what;
        std::function<void()> act;
        // The index the frame turns down during this step. No tab has the index -100, so that
        // value means nothing is refused. The steps build on one another: each starts from the
        // choices the one before it left, so their order cannot be changed freely.
        int refused;
        QList<int> selected, selectedSecond;
        int first, second;
    } steps[] = {
        {"a tab", [&] { tabs->SetTabIndex(2); }, -100, {2}, {}, 2, -1},
        {"a refused tab", [&] { tabs->SetTabIndex(1); }, 1, {1}, {}, 2, -1},
        {"a second tab", [&] { tabs->SetTabIndexSecond(0); }, -100, {}, {0}, 2, 0},
        {"a refused second tab", [&] { tabs->SetTabIndexSecond(1); }, 1, {}, {1}, 2, 0},
        // Back on the page, the tabs are filled with the frame's own choices
        // and the frame is not asked again.
        {"the page shown again",
         [&] {
             form.ShowPage(0);
             form.ShowPluginPage(songs);
         },
         -100, {}, {}, 2, 0},
    };
    for (const Step &step : steps) {
        // Cleared for each step, so the lists show only what this step asked for, and an empty
        // list means that the frame was not asked.
        songs->selected.clear();
        songs->selectedSecond.clear();
        songs->refused = step.refused;
        step.act();
        EXPECT_EQ(songs->selected, step.selected) << step.what;
        EXPECT_EQ(songs->selectedSecond, step.selectedSecond) << step.what;
        EXPECT_EQ(tabs->TabIndex(), step.first) << step.what;
        EXPECT_EQ(tabs->TabIndexSecond(), step.second) << step.what;
        EXPECT_EQ(songs->FModuleIndex, step.first) << step.what;
        EXPECT_EQ(songs->FSecondModuleIndex, step.second) << step.what;
        EXPECT_EQ(style->defmoduletabindex, step.first) << step.what;
        EXPECT_EQ(style->defmoduletabindexsecond, step.second) << step.what;
    }

    // The balloon names the module without a role.
    form.CTSBooksMouseOnTab(1, 10, 21);
    EXPECT_EQ(Inside(form).BalloonHint->Header(), songs->FModules[1]->ShortName);
    EXPECT_EQ(Inside(form).BalloonHint->Text(), songs->FModules[1]->Name);

    // The popup carries the page's module commands while the page is shown.
    songs->PMModulesTabs->addAction(QStringLiteral("Новый песенник"));
    form.PUBooksPopup();
    // The menu has two commands of its own. With the page shown there are four entries, the added
    // command last; back on the Bible page there are two again, so each opening puts the menu
    // together anew.
    ASSERT_EQ(Inside(form).ModuleTabs->PUBooks->actions().size(), 4);
    EXPECT_EQ(Inside(form).ModuleTabs->PUBooks->actions()[3]->text(), "Новый песенник");
    form.ShowPage(0);
    form.PUBooksPopup();
    EXPECT_EQ(Inside(form).ModuleTabs->PUBooks->actions().size(), 2);
}

// Starts with Alpha installed as path 0 and module 0, so a module added by a drop is expected at
// index 1 in both lists.
class Installation : public Catalogue
{
protected:
    void SetUp() override
    {
        // The base comes first, because it sets the folders and the settings used here.
        Catalogue::SetUp();
        writeModule(data + "Modules/Alpha/", "Альфа", "А", "агнец");
        params->BiblePaths.Add("Modules/Alpha/", true);
    }
};

TEST_F(Installation, ADroppedModuleFolderIsCopiedIntoTheDataFolder)
{
    const QString source = writeModule(outside + "NewMod/", "Новый модуль", "НМ", "новый");
    TMainForm form;
    startUp(form);
    {
        AnsweredBoxes boxes({mrYes});
        form.WMDropFiles({outside + "NewMod"});
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].text, "\"Новый модуль (НМ)\"\n\nДа - скопировать модуль в папку программы.\n"
                                       "Нет - подключить из исходной папки.\nОтмена - не устанавливать.");
        EXPECT_EQ(boxes.shown[0].caption, "Установка модуля");
        EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Question);
        EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNoCancel);
    }
    // Under the folder's own name, letter case kept.
    const QString target = data + "Modules/NewMod/";
    EXPECT_TRUE(QFileInfo::exists(target + "book.htm"));
    // A module copied into the data folder is stored relative to it, while one used in place keeps
    // its absolute path.
    EXPECT_EQ(params->BiblePaths.Strings(1), "Modules/NewMod/");
    EXPECT_TRUE(params->BiblePaths.Flag(1));
    // Read from disk: the new path must be saved as part of the installation, not only when the
    // program ends.
    EXPECT_TRUE(settingsFile().contains("Modules/NewMod/"));
    ASSERT_EQ(names(Inside(form).BibleModules), (QStringList{"Альфа", "Новый модуль"}));
    EXPECT_EQ(Inside(form).BibleModules[1]->Path, target);
    EXPECT_TRUE(Inside(form).BibleModules[1]->Loaded);
    EXPECT_EQ(Inside(form).CTSBooks->Tabs()->Count(), 2);
    EXPECT_EQ(Inside(form).MainPageControl->currentIndex(), 0);
    ASSERT_TRUE(waitUntil([&] { return AllModulesSearchable(form); }));

    // The same folder again, changed meanwhile: copy, overwrite, and the
    // catalogue shows the new files, not the record it had.
    writeModule(source, "Новый модуль 2", "НМ", "обновлённый");
    {
        // The first answer chooses copying, the second allows overwriting. The second box quotes
        // the name from the dropped files, "Новый модуль 2", not that of the installed ones.
        AnsweredBoxes boxes({mrYes, mrYes});
        form.WMDropFiles({outside + "NewMod"});
        ASSERT_EQ(boxes.shown.size(), 2);
        EXPECT_EQ(boxes.shown[1].text, "Модуль \"Новый модуль 2 (НМ)\" уже существует в папке программы.\nПерезаписать?");
        EXPECT_EQ(boxes.shown[1].buttons, MsgButtons::YesNo);
    }
    // Installing over an existing module leaves its path entry alone and adds no second one.
    EXPECT_EQ(params->BiblePaths.Count(), 2);
    ASSERT_EQ(names(Inside(form).BibleModules), (QStringList{"Альфа", "Новый модуль 2"}));
    EXPECT_EQ(firstVerse(Inside(form).BibleModules[1]), "1. обновлённый в начале");
    ASSERT_TRUE(waitUntil([&] { return AllModulesSearchable(form); }));

    // Refusing to overwrite leaves everything as it was.
    writeModule(source, "Новый модуль 3", "НМ", "третий");
    {
        AnsweredBoxes boxes({mrYes, mrNo});
        form.WMDropFiles({outside + "NewMod"});
        EXPECT_EQ(boxes.shown.size(), 2);
    }
    EXPECT_EQ(names(Inside(form).BibleModules), (QStringList{"Альфа", "Новый модуль 2"}));
    EXPECT_EQ(firstVerse(Inside(form).BibleModules[1]), "1. обновлённый в начале");
}

TEST_F(Installation, TheProgressWindowShowsWithoutCancellingWhileTheModuleIsRead)
{
    writeModule(outside + "NewMod/", "Новый модуль", "НМ", "новый");
    TMainForm form;
    startUp(form);
    QStringList seen;
    const TWindowModuleReader *reader = Inside(form).ModuleReader.get();
    // Connected without a context object, the lambda runs directly inside the emit. It therefore
    // sees the progress window as it is in the middle of reading, not later when it has closed.
    QObject::connect(reader, &TWindowModuleReader::loadingCaptionChanged, [&](const QString &caption) {
        // Captions also come when no progress window exists; those are left out.
        if (!ProgressForm)
            return;
        seen << caption + (ProgressForm->isVisible() ? " shown" : " hidden") +
                    (ProgressForm->BBreak->isHidden() ? "" : " with cancel") +
                    QStringLiteral(" at %1 of %2").arg(ProgressForm->PBIndex->value()).arg(
                        ProgressForm->PBIndex->maximum());
    });
    AnsweredBoxes boxes({mrYes});
    form.WMDropFiles({outside + "NewMod"});
    // The reading names the module more than once.
    seen.removeDuplicates();
    // One distinct entry means that each caption caught found the window visible, without a cancel
    // button and with the bar at 0 of 0, the range for which Qt draws a busy bar instead of a
    // percentage.
    EXPECT_EQ(seen, QStringList{"Загрузка: Новый модуль shown at 0 of 0"});
    EXPECT_EQ(ProgressForm, nullptr);
    EXPECT_EQ(Inside(form).BibleModules.Count(), 2);
}

TEST_F(Installation, UsedInPlaceOrCancelled)
{
    writeModule(outside + "InPlace/", "На месте", "НМ", "место");
    TMainForm form;
    startUp(form);
    // Taken after start-up, which may itself write settings, so that the comparison covers the
    // cancelled drop alone.
    const QByteArray before = settingsFile();
    {
        AnsweredBoxes boxes({mrCancel});
        form.WMDropFiles({outside + "InPlace"});
        EXPECT_EQ(boxes.shown.size(), 1);
    }
    EXPECT_EQ(params->BiblePaths.Count(), 1);
    EXPECT_EQ(settingsFile(), before);
    EXPECT_EQ(Inside(form).BibleModules.Count(), 1);

    {
        // No means the module is used where it lies: its path is stored in full and no copy
        // appears under Modules.
        AnsweredBoxes boxes({mrNo});
        form.WMDropFiles({outside + "InPlace"});
    }
    ASSERT_EQ(params->BiblePaths.Count(), 2);
    EXPECT_EQ(params->BiblePaths.Strings(1), outside + "InPlace/");
    EXPECT_FALSE(QFileInfo::exists(data + "Modules/InPlace"));
    ASSERT_EQ(names(Inside(form).BibleModules), (QStringList{"Альфа", "На месте"}));
    EXPECT_EQ(firstVerse(Inside(form).BibleModules[1]), "1. место в начале");
}

TEST_F(Installation, AModuleAlreadyInTheDataFolderIsOnlyConnected)
{
    writeModule(data + "Modules/Beta/", "Бета", "Б", "бытие");
    // Gives the data folder a second name, so that the same module can be reached by a path that
    // shares no prefix with data.
    ASSERT_TRUE(QFile::link(data, dir.filePath("datalink")));
    TMainForm form;
    startUp(form);
    // However it is spelled, the source is the target: nothing is copied
    // over it, so nothing of it can be deleted.
    for (const QString &spelling :
         {data + "Modules/Beta", data + "Modules/../Modules/Beta/", dir.filePath("datalink") + "/Modules/Beta"}) {
        // The second mrYes would let an overwrite through if it were asked for, so the check for a
        // single box does not pass merely because the answer was a refusal.
        AnsweredBoxes boxes({mrYes, mrYes});
        form.WMDropFiles({spelling});
        ASSERT_EQ(boxes.shown.size(), 1) << spelling.toStdString();
        EXPECT_EQ(boxes.shown[0].text, "Подключить модуль: \"Бета (Б)\"?");
        EXPECT_EQ(boxes.shown[0].caption, "Подключение модуля");
        EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNo);
        EXPECT_TRUE(QFileInfo::exists(data + "Modules/Beta/book.htm"));
    }
    // Three rounds were confirmed, yet there is one entry besides Alpha: the spellings all lead to
    // the same stored path.
    EXPECT_EQ(params->BiblePaths.Count(), 2);
    EXPECT_EQ(params->BiblePaths.Strings(1), "Modules/Beta/");
    EXPECT_EQ(names(Inside(form).BibleModules), (QStringList{"Альфа", "Бета"}));
}

TEST_F(Installation, OverwritingNeverDeletesTheSourceInsideTheTarget)
{
    // A module folder named like the installed module, lying inside it.
    const QString source = writeModule(data + "Modules/Alpha/Alpha/", "Внутренний", "В", "внутри");
    TMainForm form;
    startUp(form);
    // Both questions are answered with yes, so it is the program and not the user that keeps the
    // files. Source and target both survive, and no path is added.
    AnsweredBoxes boxes({mrYes, mrYes});
    form.WMDropFiles({source});
    EXPECT_EQ(boxes.shown.size(), 2);
    EXPECT_TRUE(QFileInfo::exists(source + "bibleqt.ini"));
    EXPECT_TRUE(QFileInfo::exists(data + "Modules/Alpha/book.htm"));
    EXPECT_EQ(params->BiblePaths.Count(), 1);
}

TEST_F(Installation, WhatIsNotAModuleIsSaidSo)
{
    writeBytes(outside + "notes.txt", "notes");
    // Has the right ending but not the content, so it must be refused by what is in it and not by
    // its name.
    writeBytes(outside + "fake.lmm", "not a container");
    // The module lies one level below the dropped folder; dropping Library does not install it.
    writeModule(outside + "Library/Inner/", "Внутренний", "В", "внутри");
    TMainForm form;
    startUp(form);
    AnsweredBoxes boxes({});
    form.WMDropFiles({outside + "notes.txt", outside + "fake.lmm", outside + "Library"});
    // One box for each dropped item, in order: a refusal does not stop the items after it.
    ASSERT_EQ(boxes.shown.size(), 3);
    EXPECT_EQ(boxes.shown[0].text, "\"" + QDir::toNativeSeparators(outside + "notes.txt") +
                                       "\"\n\nЭто не модуль. Перетащите папку модуля (с файлом bibleqt.ini) или "
                                       "файл модуля .lmm.");
    EXPECT_EQ(boxes.shown[0].caption, "Установка модуля");
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Warning);
    EXPECT_TRUE(boxes.shown[2].text.contains("Library"));
    EXPECT_EQ(params->BiblePaths.Count(), 1);
    EXPECT_EQ(Inside(form).BibleModules.Count(), 1);
}

TEST_F(Installation, AModuleThatCannotBeReadLeavesTheCatalogue)
{
    writeBytes(outside + "Broken/bibleqt.ini", textBytes({"BibleName = Сломанный", "BookQty = 1"}));
    TMainForm form;
    startUp(form);
    AnsweredBoxes boxes({mrNo});
    form.WMDropFiles({outside + "Broken"});
    // The path is kept in the settings although the module could not be read and has left the list
    // and the tabs.
    EXPECT_EQ(params->BiblePaths.Count(), 2);
    EXPECT_EQ(names(Inside(form).BibleModules), QStringList{"Альфа"});
    EXPECT_EQ(Inside(form).CTSBooks->Tabs()->Count(), 1);
    EXPECT_EQ(Inside(form).ModuleIndex, 0);
}

TEST_F(Installation, ASongbookFileIsCopiedOrItsSongsImported)
{
    writeSongbook(outside + "Hymns.lmm", "Слава");
    TRecordingFrame *songs = registerSongsFrame();
    TMainForm form;
    startUp(form);
    {
        AnsweredBoxes boxes({mrYes});
        form.WMDropFiles({outside + "Hymns.lmm"});
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].caption, "Установка песенника");
        EXPECT_TRUE(boxes.shown[0].text.startsWith("\"Песни хвалы (ПХ)\"\n\nДа - скопировать песенник"));
    }
    EXPECT_EQ(params->BiblePaths.Strings(1), "Modules/Hymns.lmm");
    ASSERT_EQ(songs->FModules.Count(), 1);
    EXPECT_EQ(songs->FModules[0]->Path, data + "Modules/Hymns.lmm");
    // Installing a songbook also brings its page to the front.
    EXPECT_EQ(form.ActivePluginFrame(), songs);
    ASSERT_TRUE(waitUntil([&] { return AllModulesSearchable(form); }));

    // A new edition over the installed one: the page shows the new songs.
    writeSongbook(outside + "Hymns.lmm", "Осанна");
    {
        AnsweredBoxes boxes({mrYes, mrYes});
        form.WMDropFiles({outside + "Hymns.lmm"});
        ASSERT_EQ(boxes.shown.size(), 2);
        EXPECT_EQ(boxes.shown[1].text, "Песенник \"Песни хвалы (ПХ)\" уже существует в папке программы.\nПерезаписать?");
    }
    ASSERT_EQ(songs->FModules.Count(), 1);
    // The title comes from the new file, so the record loaded before the overwrite has not been
    // reused.
    EXPECT_EQ(songs->FModules[0]->Songs->Get(0)->Title, "Осанна");

    // No: the songs go into a songbook the page already has.
    {
        // For a songbook the same answer has another effect than for a module folder: the file is
        // handed to the page for import and no path is added.
        AnsweredBoxes boxes({mrNo});
        form.WMDropFiles({outside + "Hymns.lmm"});
    }
    EXPECT_EQ(songs->imported, QStringList{outside + "Hymns.lmm"});
    EXPECT_EQ(params->BiblePaths.Count(), 2);

    // The installed file itself is only connected.
    {
        AnsweredBoxes boxes({mrYes});
        // Source and target are the same file, so the only question is whether to connect it, and
        // yes adds no second entry.
        form.WMDropFiles({data + "Modules/Hymns.lmm"});
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].text, "Подключить песенник: \"Песни хвалы (ПХ)\"?");
        EXPECT_EQ(boxes.shown[0].caption, "Подключение песенника");
    }
    EXPECT_EQ(params->BiblePaths.Count(), 2);

    // A songbook the page saved goes to the builder again.
    TModuleItem *hymns = songs->FModules[0];
    // Waits until no index is pending, so that the thread remembered below is not replaced by work
    // left over from the earlier drops.
    ASSERT_TRUE(waitUntil([&] { return AllModulesSearchable(form); }));
    hymns->Songs->Get(0)->Parts.Get(0)->Text = QStringLiteral("Новые слова");
    TCacheModule cache;
    ASSERT_TRUE(cache.SaveModule(hymns));
    // File dates count in steps of two seconds.
    QFile saved(hymns->Path);
    ASSERT_TRUE(saved.open(QIODevice::ReadWrite));
    // Ten seconds ahead is well beyond one two-second step, so the saved songbook counts as newer
    // than its index even if both were written within the same moment.
    ASSERT_TRUE(saved.setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime));
    saved.close();
    TModuleSearchThread *before = hymns->SearchThread;
    songs->StartModuleSearch(hymns);
    EXPECT_TRUE(hymns->NeedsIndex);
    // The pointer has to change as well, because the old thread could still count as searchable
    // before the rebuilt index replaces it.
    ASSERT_TRUE(waitUntil([&] { return hymns->SearchThread != before && AllModulesSearchable(form); }));
}

TEST_F(Installation, DroppingOnTheWindowInstallsOnceTheDropIsOver)
{
    writeModule(outside + "Dropped/", "Брошенный", "Бр", "брошен");
    TMainForm form;
    startUp(form);
    QMimeData mime;
    // The web address cannot be installed from disk; the single new module expected below comes
    // from the local folder.
    mime.setUrls({QUrl::fromLocalFile(outside + "Dropped"), QUrl(QStringLiteral("https://example.org/x"))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // In place before the drop is sent, so that the question is answered whether it comes at once
    // or later.
    AnsweredBoxes boxes({mrNo});
    QCoreApplication::sendEvent(&form, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // The event has been handled but no question asked yet. A box opened inside the handler would
    // keep the program the files are dragged from waiting for its answer; the installation runs
    // from the event loop that waitUntil serves.
    EXPECT_TRUE(boxes.shown.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return Inside(form).BibleModules.Count() == 2; }));
    EXPECT_EQ(Inside(form).BibleModules[1]->Name, "Брошенный");
}

} // namespace
