#include "modules/TSearhStringThreadUnit.h"

#include "IndexSamples.h"
#include "modules/ModuleItemUnit.h"
#include "EngineErrorRecorder.h"
#include "platform/ThreadUnit.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <thread>

namespace {

using IndexSamples::Verse;
using IndexSamples::at;
using IndexSamples::header;
using IndexSamples::refBytes;
using IndexSamples::search;
using IndexSamples::u32;
using IndexSamples::utf16;
using IndexSamples::writeFile;
using IndexSamples::writeIndex;

constexpr int kSearchWait = 20000;

// Enough text that a query takes a while: 6,000 verses of words drawn from
// 3,000, so that prefixes match many words.
const std::vector<Verse> &bigCorpus()
{
    static const std::vector<QByteArray> texts = [] {
        QRandomGenerator random(14);
        QStringList words;
        for (int i = 0; i < 3000; ++i) {
            QString w;
            for (int c = 0, n = 2 + int(random.bounded(8)); c < n; ++c)
                w += QChar(0x0430 + int(random.bounded(12)));
            words << w;
        }
        std::vector<QByteArray> out;
        for (int v = 0; v < 6000; ++v) {
            QStringList verse;
            for (int k = 0; k < 25; ++k)
                verse << words[random.bounded(int(words.size()))];
            out.push_back(verse.join(QLatin1Char(' ')).toUtf8());
        }
        return out;
    }();
    static const std::vector<Verse> verses = [] {
        std::vector<Verse> out;
        for (int v = 0; v < int(texts.size()); ++v)
            out.push_back({at(0, v / 1000, (v / 20) % 50, v % 20), texts[v].constData()});
        return out;
    }();
    return verses;
}

class SearchThread : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("module.lmi"));
    std::vector<TReferenceList> delivered;
    std::vector<TSearchStringThread *> senders;
    // The window's part: what the thread and its index report.
    EngineErrorRecorder boxes;

    std::unique_ptr<TSearchStringThread> start(const QString &indexFile)
    {
        auto thread = std::make_unique<TSearchStringThread>(true, indexFile, &boxes);
        thread->OnSearchDone = [this](TSearchStringThread *sender, const TReferenceList &results) {
            EXPECT_TRUE(IsGuiThread());
            senders.push_back(sender);
            delivered.push_back(results);
        };
        return thread;
    }

    static bool idle(TSearchStringThread &thread)
    {
        return ProcessMessagesUntil([&] { return !thread.IsBusy(); }, kSearchWait);
    }
};

} // namespace

TEST_F(SearchThread, DeliversTheResultOnTheGuiThread)
{
    ASSERT_TRUE(writeIndex(file));
    auto thread = start(file);
    EXPECT_FALSE(thread->Started()); // the first request starts it
    thread->Search(NormalizeSearchText(QStringLiteral("Бог")));
    EXPECT_TRUE(thread->IsBusy());
    ASSERT_TRUE(idle(*thread));
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0], (TReferenceList{at(0, 0, 0, 0), at(0, 0, 1, 0)}));
    EXPECT_EQ(senders[0], thread.get());
}

// Whoever waits for the thread to be idle reads the result next (the index
// builder's callers, the module record stopping it): the thread stays busy
// while its result waits for the GUI thread.
TEST_F(SearchThread, BusyUntilTheResultIsHandedOver)
{
    ASSERT_TRUE(writeIndex(file));
    auto thread = start(file);
    for (const char *text : {"бог", "свет", "тьма"}) {
        delivered.clear();
        thread->Search(QString::fromUtf8(text));
        // Not serving the GUI thread's calls: the worker stores its result
        // and then waits here to hand it over.
        QElapsedTimer waited;
        waited.start();
        while (SynchronizeCallsWaiting() == 0 && waited.elapsed() < kSearchWait)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(SynchronizeCallsWaiting(), 1) << text;
        EXPECT_TRUE(thread->IsBusy()) << text;
        EXPECT_TRUE(delivered.empty()) << text;
        ASSERT_TRUE(idle(*thread)) << text;
        ASSERT_EQ(delivered.size(), 1u) << text;
        EXPECT_FALSE(delivered[0].isEmpty()) << text;
    }
}

TEST_F(SearchThread, OnlyTheLatestTextIsDelivered)
{
    ASSERT_TRUE(writeIndex(file, true, false, bigCorpus()));
    TCharIndexV21 expectedIndex(file);
    ASSERT_TRUE(expectedIndex.Open());
    auto thread = start(file);
    const char *pairs[][2] = {{"ав", "ав бв"}, {"б", "бг"}, {"вв", "вв гд"}, {"г", "гд"}, {"аб", "аб вг"}};
    int round = 0;
    for (const auto &pair : pairs) {
        for (int pause : {0, 1, 3}) {
            delivered.clear();
            thread->Search(QString::fromUtf8(pair[0]));
            // The first query is waiting, running, or done and waiting to hand over.
            std::this_thread::sleep_for(std::chrono::milliseconds(pause));
            thread->Search(QString::fromUtf8(pair[1]));
            ASSERT_TRUE(idle(*thread));
            expectedIndex.ForgetLastQuery();
            expectedIndex.Search(QString::fromUtf8(pair[1]));
            ASSERT_EQ(delivered.size(), 1u) << pair[1] << " pause " << pause;
            EXPECT_EQ(delivered[0], expectedIndex.Results()) << pair[1];
            EXPECT_FALSE(delivered[0].isEmpty()) << pair[1];
            ++round;
        }
    }
    EXPECT_EQ(round, 15);
}

TEST_F(SearchThread, SameTextWhileIdleIsAnsweredAtOnceWithTheLastResult)
{
    ASSERT_TRUE(writeIndex(file));
    auto thread = start(file);
    thread->Search(QStringLiteral("свет"));
    ASSERT_TRUE(idle(*thread));
    ASSERT_EQ(delivered.size(), 1u);
    // Enter in the search box: the same text again.
    thread->Search(QStringLiteral("свет"));
    EXPECT_FALSE(thread->IsBusy());
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[1], delivered[0]);

    // A module that becomes current again searches afresh.
    thread->ForgetLastQuery();
    thread->Search(QStringLiteral("свет"));
    EXPECT_EQ(delivered.size(), 2u);
    ASSERT_TRUE(idle(*thread));
    ASSERT_EQ(delivered.size(), 3u);
    EXPECT_EQ(delivered[2], delivered[0]);
}

TEST_F(SearchThread, CancelledQueryIsSearchedAgainNotAnsweredEmpty)
{
    ASSERT_TRUE(writeIndex(file, true, false, bigCorpus()));
    TCharIndexV21 expectedIndex(file);
    ASSERT_TRUE(expectedIndex.Open());
    expectedIndex.Search(QStringLiteral("а"));
    auto thread = start(file);
    for (int pause : {0, 1, 2, 3, 5, 8}) {
        delivered.clear();
        thread->Search(QStringLiteral("а"));
        std::this_thread::sleep_for(std::chrono::milliseconds(pause));
        // Leaving the page cancels the search in progress.
        thread->Cancel();
        ASSERT_TRUE(idle(*thread));
        thread->Search(QStringLiteral("а"));
        ASSERT_TRUE(idle(*thread));
        ASSERT_FALSE(delivered.empty()) << pause;
        for (const TReferenceList &results : delivered)
            EXPECT_EQ(results, expectedIndex.Results()) << pause;
        // Make the next round's text a new one.
        thread->Reset();
    }
}

TEST_F(SearchThread, CancelWhileIdleLeavesTheNextQueryDelivered)
{
    ASSERT_TRUE(writeIndex(file));
    auto thread = start(file);
    thread->Cancel();
    EXPECT_FALSE(thread->IsCancelled());
    thread->Search(QStringLiteral("бог"));
    ASSERT_TRUE(idle(*thread));
    thread->Cancel();
    EXPECT_FALSE(thread->IsCancelled());
    thread->Search(QStringLiteral("тьма"));
    ASSERT_TRUE(idle(*thread));
    EXPECT_EQ(delivered.size(), 2u);
}

TEST_F(SearchThread, ThreadOnAnUnreadableIndexAnswersNothing)
{
    writeFile(file, header(0, 0, 0, 257) + QByteArray(4, 0));
    for (const QString &name : {file, dir.filePath(QStringLiteral("missing.lmi"))}) {
        auto thread = start(name);
        EXPECT_FALSE(thread->IndexOpen());
        thread->Search(QStringLiteral("бог"));
        EXPECT_FALSE(thread->IsBusy());
        EXPECT_FALSE(thread->Started());
    }
    ProcessMessages();
    EXPECT_TRUE(delivered.empty());
}

TEST_F(SearchThread, ResetUnloadsTheIndexAfterTheRunningQuery)
{
    ASSERT_TRUE(writeIndex(file, true, false, bigCorpus()));
    auto thread = start(file);
    thread->Search(QStringLiteral("ав"));
    thread->Reset();
    ASSERT_TRUE(idle(*thread));
    EXPECT_TRUE(ProcessMessagesUntil([&] { return !thread->Index()->IsLoaded(); }, kSearchWait));
    // The pending text is forgotten: the same text is a new query.
    const size_t before = delivered.size();
    thread->Search(QStringLiteral("ав"));
    EXPECT_EQ(delivered.size(), before);
    ASSERT_TRUE(idle(*thread));
    EXPECT_EQ(delivered.size(), before + 1);
    EXPECT_FALSE(delivered.back().isEmpty());
}

TEST_F(SearchThread, ModuleStopsItsThreadWhetherNeverStartedOrDelivering)
{
    ASSERT_TRUE(writeIndex(file));
    {
        TModuleItem module;
        auto *idle = start(file).release();
        ASSERT_FALSE(idle->Started());
        module.SearchThread = idle;
        // Stopping it neither starts it nor waits for a thread that never ran.
        module.StopSearchThread();
        EXPECT_EQ(module.SearchThread, nullptr);
    }
    TModuleItem module;
    auto *thread = start(file).release();
    module.SearchThread = thread;
    thread->Search(QStringLiteral("свет"));
    // The result may be waiting for the GUI thread; stopping serves it and drops it.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    module.StopSearchThread();
    EXPECT_EQ(module.SearchThread, nullptr);
    EXPECT_TRUE(delivered.empty());
}

TEST_F(SearchThread, DamagedIndexIsReportedForRebuildWithoutABox)
{
    writeFile(file, header(0) + u32(9) + utf16(QStringLiteral("свет\tбог\t")) + u32(1) + refBytes(at(0, 0, 0, 0)) +
                        u32(1) + refBytes(at(0, 0, 0, 1)));
    auto thread = start(file);
    std::vector<TSearchStringThread *> damaged;
    thread->OnIndexDamaged = [&](TSearchStringThread *sender) {
        EXPECT_TRUE(IsGuiThread());
        damaged.push_back(sender);
    };
    ASSERT_TRUE(thread->IndexOpen()); // the header is sound
    thread->Search(QStringLiteral("бог"));
    ASSERT_TRUE(idle(*thread));
    EXPECT_EQ(damaged, std::vector<TSearchStringThread *>{thread.get()});
    EXPECT_TRUE(delivered.empty());
    EXPECT_FALSE(thread->IndexOpen());
    thread->Search(QStringLiteral("бог"));
    EXPECT_FALSE(thread->IsBusy());
    ProcessMessages();
    EXPECT_EQ(damaged.size(), 1u);
    EXPECT_TRUE(boxes.errors.isEmpty());
}

// An index whose words show the older splitting (one kept its quotation
// marks) answers as it always did, and is reported once for a new index,
// without a box; a preload shows it as well as a query does.
TEST_F(SearchThread, AnIndexOfTheOlderSplittingAnswersAndIsReportedOnceForRebuild)
{
    writeFile(file, header(0) + u32(11) + utf16(QStringLiteral("«бог»\tсвет\t")) + u32(1) +
                        refBytes(at(0, 0, 0, 0)) + u32(1) + refBytes(at(0, 0, 0, 1)));
    for (const bool preload : {false, true}) {
        SCOPED_TRACE(preload);
        delivered.clear();
        auto thread = start(file);
        std::vector<TSearchStringThread *> reported;
        thread->OnIndexDamaged = [&](TSearchStringThread *sender) { reported.push_back(sender); };
        if (preload) {
            thread->Preload();
            ASSERT_TRUE(ProcessMessagesUntil([&] { return !reported.empty(); }, kSearchWait));
        }
        for (const char *text : {"свет", "«бог", "свет бог"}) {
            thread->Search(QString::fromUtf8(text));
            ASSERT_TRUE(idle(*thread));
        }
        ASSERT_EQ(delivered.size(), 3u);
        EXPECT_EQ(delivered[0], TReferenceList{at(0, 0, 0, 1)});
        EXPECT_EQ(delivered[1], TReferenceList{at(0, 0, 0, 0)});
        EXPECT_TRUE(delivered[2].isEmpty());
        EXPECT_EQ(reported, std::vector<TSearchStringThread *>{thread.get()});
        EXPECT_TRUE(thread->IndexOpen());
    }
    EXPECT_TRUE(boxes.errors.isEmpty());
}

// Asked to, a thread never started loads its index before any query; a
// damaged index is reported as a query would report it, without a box.
TEST_F(SearchThread, PreloadLoadsTheIndexBeforeTheFirstQuery)
{
    ASSERT_TRUE(writeIndex(file, true, false, bigCorpus()));
    auto thread = start(file);
    EXPECT_FALSE(thread->Index()->IsLoaded());
    thread->Preload();
    EXPECT_TRUE(ProcessMessagesUntil([&] { return thread->Index()->IsLoaded(); }, kSearchWait));
    EXPECT_TRUE(delivered.empty());
    thread->Search(QStringLiteral("ав"));
    ASSERT_TRUE(idle(*thread));
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_FALSE(delivered.back().isEmpty());

    const QString bad = dir.filePath(QStringLiteral("bad.lmi"));
    writeFile(bad, header(0) + u32(9) + utf16(QStringLiteral("свет\tбог\t")) + u32(1) + refBytes(at(0, 0, 0, 0)) +
                       u32(1) + refBytes(at(0, 0, 0, 1)));
    auto damagedThread = start(bad);
    int damaged = 0;
    damagedThread->OnIndexDamaged = [&](TSearchStringThread *) { ++damaged; };
    damagedThread->Preload();
    EXPECT_TRUE(ProcessMessagesUntil([&] { return damaged == 1; }, kSearchWait));
    EXPECT_FALSE(damagedThread->IndexOpen());
    EXPECT_TRUE(boxes.errors.isEmpty());
}
