/*
 * Runs a real index builder thread over module files in a temporary directory, with a host class
 * standing in for the main window. Each test adds module records, wakes the builder and pumps
 * messages until no module is marked and the builder is suspended again. It then looks at the
 * files on disk, the module records, and what the host received. The host is shared state: the
 * builder reads its module lists and calls back into it, while the tests wait on the same records.
 * Searches go through the search thread the builder left in the record, so a finished index is
 * checked by its answers.
 */
#include "modules/CreateIDXThreadUnit.h"

#include "IndexSamples.h"
#include "ModuleSamples.h"
#include "modules/CacheModuleUnit.h"
#include "modules/PluginModulesUnit.h"
#include "platform/Exceptions.h"
#include "platform/FileUtils.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace {

using IndexSamples::at;
using IndexSamples::fill;
using IndexSamples::header;
using IndexSamples::search;
using IndexSamples::u32;
using IndexSamples::writeFile;
using ModuleSamples::addBook;
using ModuleSamples::addBranch;
using ModuleSamples::fillBible;
using ModuleSamples::fillSongbook;

// Bound given to each ProcessMessagesUntil call. The waits are meant to end on their condition,
// and nearly all of them are asserted, so reaching the bound shows up as a failure.
constexpr int kLong = 30000;

// The main window as the builder sees it: its Bible modules, one plug-in
// page, the progress display and the search results.
class Host : public TIndexBuilderHost
{
public:
    TClassesList<TModuleItem> bibles;
    TPluginModules songsPage;
    // Set by each test right after constructing the builder, which itself needs the host's address
    // first. IndexDamaged uses it without a check, so it has to be set before any search can run.
    TCreateIDXThread *builder = nullptr;
    int progressCalls = 0;
    // Sticky: each callback ANDs its own thread into it, so one call from another thread leaves it
    // false for the rest of the test.
    bool allOnGuiThread = true;
    // Filled together with senders, one entry each per finished search, so the same position in
    // both belongs to the same search.
    std::vector<TReferenceList> delivered;
    std::vector<TSearchStringThread *> senders;
    // Optional hook run inside UpdateIndexProgress; a test uses it to act in the middle of a
    // build.
    std::function<void()> onProgress;

    // Returns pointers to the host's own lists, so marks and progress set by the builder are seen
    // directly by the tests. Bibles come before the songs page.
    QList<TClassesList<TModuleItem> *> IndexModuleLists() override
    {
        allOnGuiThread = allOnGuiThread && IsGuiThread();
        return {&bibles, &songsPage.FModules};
    }
    void UpdateIndexProgress() override
    {
        allOnGuiThread = allOnGuiThread && IsGuiThread();
        ++progressCalls;
        if (onProgress)
            onProgress();
    }
    void SearchDone(TSearchStringThread *sender, const TReferenceList &results) override
    {
        allOnGuiThread = allOnGuiThread && IsGuiThread();
        senders.push_back(sender);
        delivered.push_back(results);
    }
    // What the main window does with a damaged index: mark the module, wake the builder.
    void IndexDamaged(TSearchStringThread *sender) override
    {
        allOnGuiThread = allOnGuiThread && IsGuiThread();
        // The module is found by the address of its search thread. A thread that no record holds
        // any more marks nothing, and the builder is merely woken.
        for (TClassesList<TModuleItem> *list : IndexModuleLists())
            for (TModuleItem *item : *list)
                if (item->SearchThread == sender)
                    item->NeedsIndex = true;
        builder->Resume();
    }

    // What the engine reports, shown by the main window in a box.
    void EngineError(const TEngineError &error) override
    {
        allOnGuiThread = allOnGuiThread && IsGuiThread();
        errors.push_back(error);
    }
    std::vector<TEngineError> errors;

    // Serves as the wait condition of runPass. A mark is expected to go away after a failed build
    // too, so a broken module does not keep the wait going.
    bool anyMarked()
    {
        for (TClassesList<TModuleItem> *list : IndexModuleLists())
            for (const TModuleItem *item : *list)
                if (item->NeedsIndex)
                    return true;
        return false;
    }
};

// Records on which thread the module's old search thread is stopped and freed.
class SpySearchThread : public TModuleSearchThread
{
public:
    // The vector is held by reference and written to even by the destructor, so it must outlive
    // the spy. An entry tells only whether the call came on the GUI thread, not which method it
    // was.
    explicit SpySearchThread(std::vector<bool> &calls) : m_calls(calls) {}
    ~SpySearchThread() override { m_calls.push_back(IsGuiThread()); }
    void Search(const QString &) override {}
    void Cancel() override { m_calls.push_back(IsGuiThread()); }
    bool IsBusy() override { return false; }
    void Reset() override {}
    void Terminate() override { m_calls.push_back(IsGuiThread()); }
    void WaitFor() override { m_calls.push_back(IsGuiThread()); }

private:
    std::vector<bool> &m_calls;
};

class IndexBuilder : public ::testing::Test
{
protected:
    // Declared before the host, so it is destroyed after it: the records and their search threads
    // are gone before the directory is removed.
    QTemporaryDir dir;
    Host host;

    // A module file and its record, marked for indexing as the catalogue
    // marks it. A Bible module's bytes do not matter to the builder, only its
    // date; a songbook is indexed as its file holds it.
    TModuleItem *addModule(TClassesList<TModuleItem> &list, const QString &name, void (*fill)(TModuleItem &))
    {
        // Order matters here: fill sets Kind, which decides how the file is written, and Path must
        // be set before anything is saved.
        TModuleItem *item = list.AddNew();
        fill(*item);
        item->Path = dir.filePath(name + QStringLiteral(".lmm"));
        if (item->Kind == mkSongbook)
            save(item);
        else
            writeFile(item->Path, "module");
        // Asked only once the module file exists, because an index counts as current by that
        // file's date. The call also supplies IndexFileName, and without an index the module comes
        // out marked.
        TCacheModule cache;
        item->NeedsIndex = !cache.CheckIndex(item->Path, item->IndexFileName);
        return item;
    }

    // The songs page saves a songbook.
    static void save(TModuleItem *songbook)
    {
        // Writes the record's songs to its Path. Tests that want a rebuild afterwards set
        // NeedsIndex themselves.
        TCacheModule cache;
        EXPECT_TRUE(cache.SaveModule(songbook)) << cache.LastError().toStdString();
    }

    static bool isCurrent(const TModuleItem *item)
    {
        // Uses a fresh cache object for each question and drops the index name, which the record
        // already has.
        TCacheModule cache;
        QString name;
        return cache.CheckIndex(item->Path, name);
    }

    bool runPass(TCreateIDXThread &builder)
    {
        // Both conditions are needed. Marks can be gone while the builder is still finishing its
        // pass, and a suspended builder alone does not show that every module was dealt with.
        // Waiting by processing messages lets the host callbacks arrive on this thread.
        builder.Resume();
        return ProcessMessagesUntil([&] { return !host.anyMarked() && builder.Suspended(); }, kLong);
    }

    // Searches through the module's search thread; what the host received.
    TReferenceList searchModule(TModuleItem *item, const QString &text)
    {
        // The record holds the base type. Before a successful build the pointer may be null, and
        // then the empty list returned goes with a recorded failure, so a test expecting no hits
        // cannot pass by accident.
        auto *thread = dynamic_cast<TSearchStringThread *>(item->SearchThread);
        EXPECT_NE(thread, nullptr);
        if (!thread)
            return {};
        // Exactly one delivery must be added: with 2 before, there must be 3 after. Otherwise the
        // odd reference is returned, because an empty list is a valid answer, as for the songbook
        // without songs.
        const size_t before = host.delivered.size();
        thread->Search(text);
        EXPECT_TRUE(ProcessMessagesUntil([&] { return !thread->IsBusy(); }, kLong));
        // A reference no module holds stands for "nothing delivered".
        if (host.delivered.size() != before + 1)
            return TReferenceList{at(255, 0, 0, 0)};
        EXPECT_EQ(host.senders.back(), thread);
        return host.delivered.back();
    }
};

void fillEmptySongbook(TModuleItem &m)
{
    // Only the kind is set, so the saved file holds no songs. Such a module must still get an
    // index and become searchable.
    m.Kind = mkSongbook;
}

// 66 books of 500 verses: long enough to be stopped while it is built.
void fillLargeBible(TModuleItem &m)
{
    m.Kind = mkBibleText;
    TBranch *branch = addBranch(m, 0);
    const QStringList words = QStringLiteral("слово свет земля небо народ сказал господь день сын дом").split(' ');
    for (int b = 0; b < 66; ++b) {
        // 20 chapters of 25 verses with 16 words each make 33,000 verses and 528,000 words over
        // the 66 books.
        QList<QStringList> chapters(20);
        for (int c = 0; c < 20; ++c)
            for (int v = 0; v < 25; ++v) {
                QStringList verse;
                // Word and number both depend on the position, to vary the text. For b=1, c=2,
                // v=3, w=2 the word index is (7+6+3+4) % 10 = 0 and the number is 6, giving
                // "слово6".
                for (int w = 0; w < 16; ++w)
                    verse << words[(b * 7 + c * 3 + v + w * w) % words.size()] + QString::number((v * w) % 97);
                chapters[c] << verse.join(' ');
            }
        addBook(branch, QStringLiteral("%1.htm").arg(b), QStringLiteral("Книга %1").arg(b), {}, chapters);
    }
}

// Changes whenever the file is written or replaced.
qint64 changedAt(const QString &path)
{
    // Takes the status change time, not the modification time: the builder sets an index's
    // modification time to that of its module, so that one would not reveal a rewrite. A missing
    // file gives 0.
    struct stat st{};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    // Widened to 64 bits before multiplying, since seconds in nanoseconds do not fit in 32 bits. 2
    // s and 5 ns give 2000000005.
    return qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
}

} // namespace

TEST_F(IndexBuilder, BuildsMarkedModulesAndMakesThemSearchable)
{
    TModuleItem *bible = addModule(host.bibles, QStringLiteral("bible"), fillBible);
    TModuleItem *unmarked = addModule(host.bibles, QStringLiteral("other"), fillBible);
    // Takes back the mark set by addModule. The builder must then leave the module alone: no
    // search thread and no index file.
    unmarked->NeedsIndex = false;
    TModuleItem *songs = addModule(host.songsPage.FModules, QStringLiteral("songs"), fillSongbook);
    songs->Songs->Get(1)->Parts.Get(1)->Text = QStringLiteral("Припев: аллилуйя");
    // addModule has already saved the songbook, so the changed part must be saved again; the
    // builder indexes the file and not the record.
    save(songs);
    TModuleItem *empty = addModule(host.songsPage.FModules, QStringLiteral("empty"), fillEmptySongbook);
    ASSERT_TRUE(bible->NeedsIndex && songs->NeedsIndex && empty->NeedsIndex);

    TCreateIDXThread builder(true, &host);
    host.builder = &builder;
    EXPECT_EQ(builder.Priority(), tpLowest);
    ASSERT_TRUE(runPass(builder));

    for (TModuleItem *item : {bible, songs, empty}) {
        EXPECT_TRUE(item->Searchable) << item->Path.toStdString();
        EXPECT_TRUE(isCurrent(item)) << item->Path.toStdString();
        EXPECT_EQ(item->Progress, item->ProgressTotal) << item->Path.toStdString();
    }
    EXPECT_EQ(bible->ProgressTotal, 3); // books over both branches
    EXPECT_EQ(songs->ProgressTotal, 3); // songs
    EXPECT_EQ(unmarked->SearchThread, nullptr);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("other.lmi"))));

    // The second branch's references carry class 1, and its books count from 0 again.
    EXPECT_EQ(searchModule(bible, QStringLiteral("сын")), (TReferenceList{at(0, 1, 0, 0), at(1, 0, 0, 0)}));
    EXPECT_EQ(searchModule(bible, QStringLiteral("небо")), (TReferenceList{at(0, 0, 0, 0), at(0, 0, 1, 0)}));
    // A part is (song, part) as (chapter, verse).
    EXPECT_EQ(searchModule(songs, QStringLiteral("аллилуйя")), TReferenceList{at(0, 0, 1, 1)});
    EXPECT_EQ(searchModule(empty, QStringLiteral("песни")), TReferenceList{});
    EXPECT_GT(host.progressCalls, 0);
    EXPECT_TRUE(host.allOnGuiThread);
}

TEST_F(IndexBuilder, LaterPassBuildsOnlyTheModulesMarkedAgain)
{
    TModuleItem *first = addModule(host.bibles, QStringLiteral("first"), fillBible);
    TModuleItem *second = addModule(host.songsPage.FModules, QStringLiteral("second"), fillSongbook);
    TCreateIDXThread builder(true, &host);
    host.builder = &builder;
    ASSERT_TRUE(runPass(builder));
    const QString firstIndex = TCreateIDXThread::IndexFileOf(first), secondIndex = TCreateIDXThread::IndexFileOf(second);
    const qint64 firstChanged = changedAt(firstIndex), secondChanged = changedAt(secondIndex);
    // Kept only to compare addresses. The rebuild destroys this object, so it must not be used
    // after the second pass.
    auto *secondThread = second->SearchThread;

    // The songs page saved the songbook: it is marked and the builder woken.
    second->Songs->Get(0)->Parts.Get(0)->Text = QStringLiteral("новые слова");
    save(second);
    second->NeedsIndex = true;
    ASSERT_TRUE(runPass(builder));
    // An unchanged time shows that the second pass did not even rewrite the unmarked module's
    // index with the same content.
    EXPECT_EQ(changedAt(firstIndex), firstChanged);
    EXPECT_NE(changedAt(secondIndex), secondChanged);
    EXPECT_NE(second->SearchThread, secondThread);
    EXPECT_EQ(searchModule(second, QStringLiteral("новые")), TReferenceList{at(0, 0, 0, 0)});
}

TEST_F(IndexBuilder, StoppingMidModuleLeavesTheOldIndexAsItWas)
{
    // Listed first so that it is being built when the stop comes, with the next module still
    // waiting behind it.
    TModuleItem *large = addModule(host.bibles, QStringLiteral("large"), fillLargeBible);
    TModuleItem *next = addModule(host.bibles, QStringLiteral("next"), fillBible);
    // An index of an earlier build: only a complete new one replaces it.
    writeFile(dir.filePath(QStringLiteral("large.lmi")), "stale");
    TCreateIDXThread builder(true, &host);
    host.builder = &builder;
    builder.Resume();
    // Progress counts books, so at 2 of 66 plenty of work is left. The check that follows confirms
    // the module was not finished in the meantime.
    ASSERT_TRUE(ProcessMessagesUntil([&] { return large->Progress >= 2; }, kLong));
    ASSERT_TRUE(large->NeedsIndex) << "built before it could be stopped";
    builder.Stop();
    EXPECT_TRUE(builder.Finished());
    // Hidden files are listed too, so a partly written index left under any name in this directory
    // would show up. There must be no next.lmi either.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("large.lmi"), QStringLiteral("large.lmm"), QStringLiteral("next.lmm")}));
    QByteArray old;
    ASSERT_TRUE(FileUtils::readWholeFile(dir.filePath(QStringLiteral("large.lmi")), old));
    EXPECT_EQ(old, "stale");
    EXPECT_TRUE(large->NeedsIndex);
    EXPECT_TRUE(next->NeedsIndex);
    // No search thread may appear for an index that was never completed.
    EXPECT_EQ(large->SearchThread, nullptr);
}

TEST_F(IndexBuilder, ErrorInAModuleIsReportedAndTheNextIsBuilt)
{
    // Fails while walking the module called "bad".
    class FailingBuilder : public TCreateIDXThread
    {
    public:
        using TCreateIDXThread::TCreateIDXThread;
        // The thread must have ended before this part of the object is destroyed, because it calls
        // the virtual IndexTextModule. The base destructor would stop it too late.
        ~FailingBuilder() override { Stop(); }

    protected:
        void IndexTextModule(TModuleItem *item) override
        {
            if (item->Path.endsWith(QStringLiteral("bad.lmm")))
                throw EFormatError(QStringLiteral("broken text"));
            TCreateIDXThread::IndexTextModule(item);
        }
    };
    // Added before the good module, so that a good index shows the pass went on after the error.
    TModuleItem *bad = addModule(host.bibles, QStringLiteral("bad"), fillBible);
    TModuleItem *good = addModule(host.bibles, QStringLiteral("good"), fillBible);
    FailingBuilder builder(true, &host);
    host.builder = &builder;
    ASSERT_TRUE(runPass(builder));

    const std::vector<TEngineError> &boxes = host.errors;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, QStringLiteral("Ошибка при создании индекса для модуля ") + bad->Path +
                                 QStringLiteral("\nbroken text"));
    EXPECT_EQ(boxes[0].Caption, QStringLiteral("Ошибка"));
    EXPECT_EQ(boxes[0].Kind, MsgIcon::Error);
    EXPECT_TRUE(host.allOnGuiThread);
    // Not searchable, and not shown as being indexed either.
    EXPECT_FALSE(bad->Searchable);
    // Cleared in spite of the failure: a mark left on would keep runPass waiting, and the module
    // is tried again only when it is marked anew.
    EXPECT_FALSE(bad->NeedsIndex);
    EXPECT_FALSE(QFileInfo::exists(TCreateIDXThread::IndexFileOf(bad)));
    EXPECT_TRUE(good->Searchable);
    EXPECT_TRUE(isCurrent(good));
    // The exception ends the work on one module, not the thread, which stays available for later
    // passes.
    EXPECT_FALSE(builder.Finished());
}

TEST_F(IndexBuilder, OldSearchThreadIsStoppedAndReplacedOnTheGuiThread)
{
    TModuleItem *songs = addModule(host.songsPage.FModules, QStringLiteral("songs"), fillSongbook);
    std::vector<bool> calls;
    // Ownership passes to the record. The pass deletes the spy, which the fourth entry in calls
    // records.
    songs->SearchThread = new SpySearchThread(calls);
    TCreateIDXThread builder(true, &host);
    host.builder = &builder;
    ASSERT_TRUE(runPass(builder));
    EXPECT_EQ(calls, (std::vector<bool>{true, true, true, true})); // cancel, terminate, wait, destroyed
    EXPECT_NE(dynamic_cast<TSearchStringThread *>(songs->SearchThread), nullptr);
}

TEST_F(IndexBuilder, SongbookSavedWhileIndexedIsIndexedAgain)
{
    TModuleItem *songs = addModule(host.songsPage.FModules, QStringLiteral("songs"), fillSongbook);
    TCreateIDXThread builder(true, &host);
    host.builder = &builder;
    bool saved = false;
    // Reported after the first song, while the builder works on its copy.
    host.onProgress = [&] {
        // Acts once, after at least one song has been handled, and only while the module is
        // marked. Once the mark is gone the index is complete, and saving would no longer fall
        // within the build.
        if (saved || songs->Progress < 1 || !songs->NeedsIndex)
            return;
        saved = true;
        songs->Songs->Get(2)->Parts.Get(0)->Text = QStringLiteral("сохранено позже");
        save(songs);
        // DOS time stamps advance in steps of two seconds, so a save made moments after the first
        // could carry the same stamp. Moving the date ten seconds ahead makes the file clearly
        // newer. ReadWrite opens it without truncating.
        QFile file(songs->Path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(QFileInfo(songs->Path).lastModified().addSecs(10), QFileDevice::FileModificationTime);
        // No mark is set here, as the module still has its own. The builder has to notice that the
        // file changed after it took its copy.
        builder.Resume();
    };
    ASSERT_TRUE(runPass(builder));
    ASSERT_TRUE(saved);
    EXPECT_TRUE(isCurrent(songs));
    EXPECT_EQ(searchModule(songs, QStringLiteral("сохранено")), TReferenceList{at(0, 0, 2, 0)});
}

// What the songs page holds in memory and has not saved (songs imported into
// a new songbook whose save the operator then declines, edits he reverts) is
// not in the index: dated like the file, it would answer with songs the file
// does not hold, after the next start too.
TEST_F(IndexBuilder, ASongbooksIndexHoldsWhatItsFileHolds)
{
    TModuleItem *songs = addModule(host.songsPage.FModules, QStringLiteral("songs"), fillEmptySongbook);
    // Added after addModule saved the empty songbook and left unsaved on purpose, so record and
    // file differ during the first pass.
    TSongName *song = songs->Songs->AddNew();
    song->Title = QStringLiteral("Amazing Grace");
    song->Parts.AddNew()->Text = QStringLiteral("amazing grace how sweet the sound");
    TCreateIDXThread builder(true, &host);
    host.builder = &builder;
    ASSERT_TRUE(runPass(builder));
    EXPECT_TRUE(isCurrent(songs));
    EXPECT_EQ(searchModule(songs, QStringLiteral("amazing grace")), TReferenceList{});

    // Saved: the next pass finds the song.
    save(songs);
    songs->NeedsIndex = true;
    ASSERT_TRUE(runPass(builder));
    EXPECT_TRUE(isCurrent(songs));
    EXPECT_EQ(searchModule(songs, QStringLiteral("amazing grace")), TReferenceList{at(0, 0, 0, 0)});

    // A file that can no longer be read is reported; the last index keeps answering.
    writeFile(songs->Path, "damaged");
    songs->NeedsIndex = true;
    // Drops earlier reports so that the count of one below refers to this pass alone.
    host.errors.clear();
    ASSERT_TRUE(runPass(builder));
    const std::vector<TEngineError> &boxes = host.errors;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].Text.startsWith(QStringLiteral("Ошибка при создании индекса для модуля ") + songs->Path))
        << boxes[0].Text.toStdString();
    EXPECT_FALSE(songs->NeedsIndex);
    // A failed build must leave the previous search thread and its index in place, so the answer
    // is the same as before the damage.
    EXPECT_EQ(searchModule(songs, QStringLiteral("amazing grace")), TReferenceList{at(0, 0, 0, 0)});
}

TEST_F(IndexBuilder, DamagedIndexIsRebuilt)
{
    TModuleItem *bible = addModule(host.bibles, QStringLiteral("bible"), fillBible);
    TCreateIDXThread builder(true, &host);
    host.builder = &builder;
    ASSERT_TRUE(runPass(builder));
    auto *before = bible->SearchThread;

    // Damage after the header, keeping the date that makes it look current.
    const QString index = TCreateIDXThread::IndexFileOf(bible);
    writeFile(index, header(0) + u32(1000));
    // Writing the file gave it a new date. Copying the module's date back makes the date check
    // pass, so only a search can discover the damage.
    TCreateIDXThread::CopyIndexDate(bible);
    ASSERT_TRUE(isCurrent(bible));

    // Called directly because searchModule insists on a delivered result, while a damaged index is
    // reported through IndexDamaged instead.
    dynamic_cast<TSearchStringThread *>(before)->Search(QStringLiteral("небо"));
    // Waits for the replacement before calling runPass. Until the damage is reported no module is
    // marked and the builder is suspended, so runPass alone could return at once with nothing
    // rebuilt.
    ASSERT_TRUE(ProcessMessagesUntil([&] { return bible->SearchThread != before; }, kLong));
    ASSERT_TRUE(runPass(builder));
    EXPECT_TRUE(isCurrent(bible));
    EXPECT_EQ(searchModule(bible, QStringLiteral("небо")), (TReferenceList{at(0, 0, 0, 0), at(0, 0, 1, 0)}));
}

TEST_F(IndexBuilder, IndexTakesTheDateOfTheModuleFileOrTheFolderCache)
{
    const QString folder = dir.filePath(QStringLiteral("bq"));
    ASSERT_TRUE(QDir().mkpath(folder));
    TModuleItem folderModule;
    // The trailing slash makes this a folder module, whose date comes from the lumiscript.cache
    // inside it.
    folderModule.Path = folder + QLatin1Char('/');
    writeFile(folder + QStringLiteral("/lumiscript.cache"), "cache");
    writeFile(folder + QStringLiteral("/Lumiscript.IDX"), "index");
    // An existing index is found whatever its letter case.
    EXPECT_EQ(TCreateIDXThread::IndexFileOf(&folderModule), folder + QStringLiteral("/Lumiscript.IDX"));

    TModuleItem fileModule;
    // The extra dot checks that "v2" stays part of the index name.
    fileModule.Path = dir.filePath(QStringLiteral("Songs.v2.lmm"));
    fileModule.IndexFileName = QStringLiteral("Songs.v2.lmi");
    writeFile(fileModule.Path, "module");
    writeFile(dir.filePath(QStringLiteral("Songs.v2.lmi")), "index");
    EXPECT_EQ(TCreateIDXThread::IndexFileOf(&fileModule), dir.filePath(QStringLiteral("Songs.v2.lmi")));

    // The index files have just been written, so a date three days back makes sure the stamps
    // agree only if CopyIndexDate really copied it.
    const QDateTime old = QDateTime::currentDateTime().addDays(-3);
    for (const QString &source : {folder + QStringLiteral("/lumiscript.cache"), fileModule.Path}) {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    for (TModuleItem *item : {&folderModule, &fileModule}) {
        TCreateIDXThread::CopyIndexDate(item);
        // Both reads are asserted, so two stamps left at 0 cannot pass as equal. ContainerPathOf
        // gives the file whose date counts: the cache for the folder, the module file itself
        // otherwise.
        qint32 moduleStamp = 0, indexStamp = 0;
        ASSERT_TRUE(FileDosDateTime(TCacheModule().ContainerPathOf(item->Path), moduleStamp));
        ASSERT_TRUE(FileDosDateTime(TCreateIDXThread::IndexFileOf(item), indexStamp));
        EXPECT_EQ(indexStamp, moduleStamp) << item->Path.toStdString();
    }
}
