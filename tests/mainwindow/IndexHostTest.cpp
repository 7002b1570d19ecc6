// The index builder's host the window makes, without the window: the lists
// the builder works through, a damaged index, and the engine's failures.
#include "mainwindow/install/IndexHostUnit.h"
#include "mainwindow/panels/PluginBaseUnit.h"
#include "modules/TSearhStringThreadUnit.h"
#include "platform/MessageBoxUnit.h"
#include "platform/ThreadUnit.h"

#include "tests/mainwindow/RecordingFrame.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>

namespace {

// Reports one failure through the host from its own thread, so the test can see which thread shows
// the box.
class ReportingThread : public TThread
{
public:
    explicit ReportingThread(TEngineErrorHost *host) : m_host(host) {}
    // Waits here because once the base destructor runs, m_host is already gone and Execute could
    // still be reading it.
    ~ReportingThread() override { WaitFor(); }

protected:
    void Execute() override
    {
        ReportEngineError(m_host, [] { return TEngineError{"Индекс повреждён", "Поиск", MsgIcon::Warning}; });
    }

private:
    TEngineErrorHost *m_host;
};

TEST(WindowIndexHost, AFailureReportedByAWorkerIsShownInABoxOnTheGuiThread)
{
    TWindowIndexHost host({});
    QList<MessageBoxRequest> shown;
    // Atomic because a handler called straight from the worker, which the test must rule out,
    // would write it from that thread.
    std::atomic<bool> onGui{false};
    const MessageBoxHandler previous = SetMessageBoxHandler([&](const MessageBoxRequest &request) {
        onGui = IsGuiThread();
        shown.append(request);
        return int(mrOK);
    });
    {
        ReportingThread worker(&host);
        worker.Start();
        EXPECT_TRUE(worker.WaitFor(10000));
    }
    // Put back before the ASSERT below, which leaves the test on failure while the handler still
    // refers to its locals. A box shown later than this would not be counted.
    SetMessageBoxHandler(previous);

    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(onGui);
    EXPECT_EQ(shown[0].text, QStringLiteral("Индекс повреждён"));
    EXPECT_EQ(shown[0].caption, QStringLiteral("Поиск"));
    EXPECT_EQ(shown[0].icon, MsgIcon::Warning);
    EXPECT_EQ(shown[0].parent, nullptr);
}

TEST(WindowIndexHost, ADamagedIndexMarksTheModulesOfItsSearchThreadInEveryListAndWakesTheBuilder)
{
    QTemporaryDir dir;
    const auto searchThread = [&] { return new TSearchStringThread(true, dir.filePath("none.idx")); };
    TClassesList<TModuleItem> bible;
    TModuleItem *damaged = bible.AddNew();
    TModuleItem *other = bible.AddNew();
    TModuleItem *none = bible.AddNew();
    damaged->SearchThread = searchThread();
    // Given the same index path as the damaged module but a thread object of its own, so marking
    // by path instead of by thread would fail the test.
    other->SearchThread = searchThread();
    TRecordingFrame frame;
    TModuleItem *songbook = frame.FModules.AddNew();
    songbook->SearchThread = damaged->SearchThread;
    InitPluginFrameList();
    PluginFrameList->Add(&frame);

    int wakes = 0;
    TIndexHostParts parts;
    parts.BibleModules = &bible;
    parts.WakeIndexBuilder = [&] { ++wakes; };
    TWindowIndexHost host(std::move(parts));
    // The Bible modules first, then every plug-in page's.
    const QList<TClassesList<TModuleItem> *> lists = host.IndexModuleLists();
    ASSERT_GE(lists.size(), 2);
    EXPECT_EQ(lists.first(), &bible);
    EXPECT_EQ(lists.last(), &frame.FModules);

    // One report has to mark two modules in two lists, yet wake the builder once, not once per
    // module.
    host.IndexDamaged(static_cast<TSearchStringThread *>(damaged->SearchThread));
    EXPECT_TRUE(damaged->NeedsIndex);
    EXPECT_TRUE(songbook->NeedsIndex);
    EXPECT_FALSE(other->NeedsIndex);
    EXPECT_FALSE(none->NeedsIndex);
    EXPECT_EQ(wakes, 1);

    // The global list holds the address of a local frame, so it must let go before the test ends.
    PluginFrameList->Remove(&frame);
    // The two modules share one thread: only one of them frees it.
    songbook->SearchThread = nullptr;
}

} // namespace
