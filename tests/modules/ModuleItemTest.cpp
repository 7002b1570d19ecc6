/*
 * Checks what a module does in memory: stopping its search thread, walking song parts for the
 * index, turning Bible text into a songbook, and handling part markers and line ends.
 * FakeSearchThread takes the place of a real search and writes its calls into a log owned by the
 * test, so the whole stopping order can be compared at once. That log has to outlive the module,
 * because the thread object still writes to it while being deleted. The remaining tests build
 * small modules and compare the resulting songs, groups and references.
 */
#include "modules/ModuleItemUnit.h"
#include "modules/ModuleTextUnit.h"

#include "ModuleSamples.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using ModuleSamples::addBook;
using ModuleSamples::addBranch;
using ModuleSamples::fillBible;
using ModuleSamples::fillSongbook;

// A search thread stand-in. Created suspended like the real one; when started
// busy it hands a "result" to the GUI thread and waits for it to be taken, as
// a search does, before it becomes idle.
class FakeSearchThread : public TModuleSearchThread
{
public:
    // Both modes end up waiting for Terminate; DeliveringToGui first has a call run on the GUI
    // thread.
    enum Mode { NeverStarted, DeliveringToGui };

    FakeSearchThread(Mode mode, std::vector<std::string> &log) : m_log(log)
    {
        // Set before the worker starts, so IsBusy is already true when the constructor returns and
        // this write cannot undo the worker's later reset to false.
        m_busy = mode == DeliveringToGui;
        m_worker = std::thread([this, mode] {
            if (mode == DeliveringToGui)
                deliver();
            std::unique_lock lock(m_mutex);
            // The condition is checked under m_mutex before sleeping, so a Terminate that comes
            // before the worker gets here is not missed.
            m_wake.wait(lock, [this] { return m_terminated; });
        });
    }
    ~FakeSearchThread() override
    {
        record("destroyed");
        // Destroying a std::thread that is still joinable ends the whole program. Taking this
        // branch logs "terminate" after "destroyed", so the compared order still fails.
        if (m_worker.joinable()) { // only when WaitFor was skipped: keep the test alive
            Terminate();
            m_worker.join();
        }
    }

    void Search(const QString &) override {}
    void Reset() override {}
    void Cancel() override { record("cancel"); }
    bool IsBusy() override { return m_busy; }
    void Terminate() override
    {
        record("terminate");
        std::lock_guard lock(m_mutex);
        m_terminated = true;
        m_wake.notify_all();
    }
    void WaitFor() override
    {
        // Joining while the worker waits for the GUI thread would block both until the time limit
        // in deliver; the "wait while busy" entry makes such an early join visible.
        record(m_busy ? "wait while busy" : "wait");
        m_worker.join();
    }

private:
    void deliver()
    {
        std::mutex doneMutex;
        std::condition_variable doneCv;
        bool done = false;
        // A queued call runs only when the application object's thread processes events, so
        // "delivered" in the log shows that the stopping code kept serving them.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [&] {
            record("delivered");
            std::lock_guard lock(doneMutex);
            done = true;
            doneCv.notify_all();
        }, Qt::QueuedConnection);
        std::unique_lock lock(doneMutex);
        // A bound instead of a hang when nobody serves the GUI thread.
        if (!doneCv.wait_for(lock, std::chrono::seconds(20), [&] { return done; }))
            record("delivery timed out");
        // Cleared only after the wait for delivery is over, so a caller polling IsBusy can tell
        // when joining no longer blocks on the GUI thread.
        m_busy = false;
    }
    void record(const char *event)
    {
        // The GUI thread and the worker can both log, so the list needs its own lock.
        std::lock_guard lock(m_logMutex);
        m_log.push_back(event);
    }

    std::vector<std::string> &m_log;
    std::mutex m_logMutex;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_terminated = false;
    // Written by the worker and read from the GUI thread without a lock, hence atomic.
    std::atomic<bool> m_busy{false};
    std::thread m_worker;
};

} // namespace

TEST(ModuleItem, DestroyingAModuleStopsItsSuspendedSearchThread)
{
    std::vector<std::string> log;
    {
        TModuleItem module;
        // The module takes ownership: leaving this scope deletes the thread object, which gives
        // the final "destroyed".
        module.SearchThread = new FakeSearchThread(FakeSearchThread::NeverStarted, log);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"cancel", "terminate", "wait", "destroyed"}));
}

TEST(ModuleItem, StopOnGuiThreadServesADeliveringSearch)
{
    std::vector<std::string> log;
    TModuleItem module;
    module.SearchThread = new FakeSearchThread(FakeSearchThread::DeliveringToGui, log);
    module.StopSearchThread();
    EXPECT_EQ(module.SearchThread, nullptr);
    // "delivered" has to come after "terminate" and before "wait": the pending result is taken
    // first, and only then is the worker joined.
    EXPECT_EQ(log, (std::vector<std::string>{"cancel", "terminate", "delivered", "wait", "destroyed"}));
    module.StopSearchThread(); // nothing left to stop
    EXPECT_EQ(log.size(), 5u);
}

TEST(ModuleItem, EnumerateChunksWalksSongPartsWithReferences)
{
    TModuleItem book;
    fillSongbook(book);
    book.Progress = 0;
    struct Seen
    {
        TReference ref;
        QString text;
        qint32 progress;
    };
    std::vector<Seen> seen;
    book.EnumerateChunks(
        [&](TCreateIDXThread *thread, TModuleItem *item, const TReference &ref, const QString &text) {
            EXPECT_EQ(thread, nullptr);
            EXPECT_EQ(item, &book);
            seen.push_back({ref, text, item->Progress});
        },
        nullptr);
    // Song s has s + 1 parts.
    ASSERT_EQ(seen.size(), 6u);
    // Each row is song, part and progress. Chapter carries the song index and Verse the part
    // index; 1 + 2 + 3 parts make the six rows.
    const int expected[][3] = {{0, 0, 0}, {1, 0, 1}, {1, 1, 1}, {2, 0, 2}, {2, 1, 2}, {2, 2, 2}};
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].ref.Chapter, expected[i][0]);
        EXPECT_EQ(seen[i].ref.Verse, expected[i][1]);
        EXPECT_EQ(seen[i].ref.Book, 0);
        EXPECT_EQ(seen[i].ref.Class, 0);
        EXPECT_EQ(seen[i].progress, expected[i][2]); // counted up after each song
        EXPECT_EQ(seen[i].text, book.Songs->Get(expected[i][0])->Parts.Get(expected[i][1])->Text);
    }
    EXPECT_EQ(book.Progress, 3);
    EXPECT_EQ(book.ProgressTotal, 3);

    TModuleItem bible;
    fillBible(bible);
    int calls = 0;
    bible.EnumerateChunks([&](TCreateIDXThread *, TModuleItem *, const TReference &, const QString &) { ++calls; },
                          nullptr);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(bible.ProgressTotal, 0);
}

// The index names a song by a 16-bit word: every song it can name reads back
// as itself (song 49,999 too), and songs past those are left out rather than
// taken for the first ones.
TEST(ModuleItem, TheIndexNamesEverySongItsWordCanHoldAndNoOtherOne)
{
    TModuleItem book;
    book.Kind = mkSongbook;
    // Each part's text is its song's own index, so the callback can check a reference without any
    // other table. Ten songs lie past the range.
    for (qsizetype s = 0; s < IndexedSongs + 10; ++s)
        book.Songs->AddNew()->Parts.AddNew()->Text = QString::number(s);
    book.Progress = 0;
    qsizetype calls = 0;
    bool allSelf = true;
    book.EnumerateChunks(
        [&](TCreateIDXThread *, TModuleItem *, const TReference &ref, const QString &text) {
            ++calls;
            // As a signed 16-bit number 49,999 would read -15,537, so the index is taken through
            // SongIndexOfReference and not from the Chapter field directly.
            allSelf &= QString::number(SongIndexOfReference(ref)) == text;
        },
        nullptr);
    EXPECT_EQ(calls, IndexedSongs);
    EXPECT_TRUE(allSelf);
    // The ten songs left out of the index still count as progress, so the walk ends at its full
    // total.
    EXPECT_EQ(book.Progress, IndexedSongs + 10);
}

TEST(ModuleItem, ConvertToSongbookMakesSongsPartsAndGroups)
{
    TModuleItem bible;
    bible.Kind = mkBibleText;
    TBranch *branch = addBranch(bible, 1);
    // A book becomes a group, a chapter a song and a verse a part. The leading number is dropped
    // and each "|" becomes a CR LF, with the blanks around it removed.
    addBook(branch, "a.htm", QStringLiteral("Псалтирь"), {},
            {{QStringLiteral("1. Блажен муж, | который не ходит на совет нечестивых"),
              QStringLiteral("2. Припев: но в законе Господа | воля его  ")},
             {QStringLiteral("1. Два слова")}});
    addBook(branch, "b.htm", QStringLiteral("Притчи"), {}, {{QStringLiteral("1. \"Притчи Соломона\" сына Давидова, царя")}});
    addBook(branch, "c.htm", QStringLiteral("Екклесиаст"), {}, {});
    // Only the first branch is converted.
    addBook(addBranch(bible, 2), "d.htm", QStringLiteral("Иуды"), {}, {{QStringLiteral("1. Иуда")}});

    TModuleItem songs;
    songs.Kind = mkSongbook;
    // Parts are named by the first argument, or by the second if their text starts with the marker
    // given last; the marker itself is cut off.
    bible.ConvertToSongbook(QStringLiteral("Куплет"), QStringLiteral("Припев"), &songs, QStringLiteral("Припев:"));

    EXPECT_TRUE(bible.Songs->isEmpty());
    ASSERT_EQ(songs.Songs->Count(), 3);
    ASSERT_EQ(songs.Groups->Count(), 3);
    const char *groupNames[] = {"Псалтирь", "Притчи", "Екклесиаст"};
    // Song indices per group, with -1 filling unused places. The third book has no chapters and
    // still gets a group, an empty one.
    const qsizetype groupSongs[][2] = {{0, 1}, {2, -1}, {-1, -1}};
    for (int g = 0; g < 3; ++g) {
        const TSongGroup *group = songs.Groups->Get(g);
        EXPECT_EQ(group->Name, QString::fromUtf8(groupNames[g]));
        // The lists hold addresses, so the groups must refer to the very songs in the target's
        // list.
        QList<TSongName *> expected;
        for (qsizetype s : groupSongs[g])
            if (s >= 0)
                expected.append(songs.Songs->Get(s));
        EXPECT_EQ(group->SongList, expected) << g;
    }

    const TSongName *first = songs.Songs->Get(0);
    ASSERT_EQ(first->Parts.Count(), 2);
    EXPECT_EQ(first->Parts.Get(0)->Name, QStringLiteral("Куплет"));
    EXPECT_EQ(first->Parts.Get(0)->Text, QStringLiteral("Блажен муж,\r\nкоторый не ходит на совет нечестивых"));
    EXPECT_EQ(first->Parts.Get(1)->Name, QStringLiteral("Припев"));
    EXPECT_EQ(first->Parts.Get(1)->Text, QStringLiteral("но в законе Господа\r\nволя его"));
    // Titles: the first four words of the first part, line breaks separating
    // words; fewer words give a shorter title; a quoted run is one word.
    EXPECT_EQ(first->Title, QStringLiteral("Блажен муж, который не"));
    EXPECT_EQ(songs.Songs->Get(1)->Title, QStringLiteral("Два слова"));
    // The four words are the quoted pair, "сына", "Давидова," and "царя"; the quotes themselves
    // are dropped.
    EXPECT_EQ(songs.Songs->Get(2)->Title, QStringLiteral("Притчи Соломона сына Давидова, царя"));
}

TEST(ModuleItem, ConvertToSongbookOfOneBookIntoItselfMakesNoGroups)
{
    TModuleItem module;
    addBook(addBranch(module, 4), "a.htm", QStringLiteral("Книга"), {},
            {{QStringLiteral("1. Раз"), QStringLiteral("2. Два")}});
    // An empty marker is found in every part.
    module.ConvertToSongbook(QStringLiteral("Куплет"), QStringLiteral("Припев"), nullptr, QString());
    EXPECT_TRUE(module.Groups->isEmpty());
    ASSERT_EQ(module.Songs->Count(), 1);
    for (const TSongChunk *part : module.Songs->Get(0)->Parts)
        EXPECT_EQ(part->Name, QStringLiteral("Припев"));
    EXPECT_EQ(module.Songs->Get(0)->Parts.Get(1)->Text, QStringLiteral("Два"));

    TModuleItem empty;
    // Without a branch there is nothing to convert, and the call must leave the module empty.
    empty.ConvertToSongbook(QStringLiteral("a"), QStringLiteral("b"), nullptr, QString());
    EXPECT_TRUE(empty.Songs->isEmpty());
}

TEST(ModuleItem, PartMarkers)
{
    TSongChunk part;
    part.Text = QStringLiteral("Припев:  \r\nслова ");
    EXPECT_TRUE(part.HasMarker(QStringLiteral("Припев:")));
    EXPECT_TRUE(part.HasMarker(QString()));
    EXPECT_FALSE(part.HasMarker(QStringLiteral("припев:"))); // letter case counts
    // A marker longer than the text cannot match, even though the text agrees with its beginning.
    EXPECT_FALSE(part.HasMarker(QStringLiteral("Припев:  \r\nслова и ещё")));
    // White space left on either side goes too, line break included, and the part takes the given
    // name.
    part.RemoveMarker(QStringLiteral("Припев:"), QStringLiteral("Refrain"));
    EXPECT_EQ(part.Text, QStringLiteral("слова"));
    EXPECT_EQ(part.Name, QStringLiteral("Refrain"));
}

TEST(ModuleText, StoredLineEnds)
{
    const struct
    {
        QString in;
        // CR LF, a lone LF and a lone CR each end one line, so "a\r\r\nb" has an empty line
        // between CR and CR LF. A line end at the very end adds no further line.
        QStringList out;
    } lines[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\n\nb\r", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
    };
    for (const auto &l : lines)
        EXPECT_EQ(ModuleText::SplitLines(l.in), l.out) << l.in.toStdString();
    // Each line gets a CR LF, the last one included, so the empty second line survives being split
    // again.
    EXPECT_EQ(ModuleText::JoinLinesCrLf({"a", ""}), QStringLiteral("a\r\n\r\n"));
}
