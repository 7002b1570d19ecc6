// Timing here is checked by order and counts with wide bounds: the machine that
// runs the tests may be loaded.
#include "core/RealTimerUnit.h"
#include "platform/Exceptions.h"

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <numeric>
#include <vector>

namespace {

constexpr int kLong = 10000;

const char *modeName(bool threaded)
{
    return threaded ? "threaded" : "GUI thread";
}

// Counts handler calls that run at the same time.
struct OverlapProbe
{
    std::atomic<int> inside{0};
    std::atomic<int> most{0};
    void enter()
    {
        const int now = ++inside;
        int seen = most.load();
        while (now > seen && !most.compare_exchange_weak(seen, now)) {
        }
    }
    void leave() { --inside; }
};

} // namespace

TEST(RealTimer, DefaultsAndIntervalBookkeeping)
{
    TRealTimer timer;
    EXPECT_EQ(timer.Interval(), 20);
    EXPECT_FALSE(timer.Enabled());
    EXPECT_FALSE(timer.Threaded());
    EXPECT_EQ(timer.Priority(), tpNormal);
    EXPECT_FLOAT_EQ(timer.GetRealInterval(), 20.0f);

    // Until the first tick the measured interval is the nominal one.
    timer.SetInterval(600);
    EXPECT_FLOAT_EQ(timer.GetRealInterval(), 600.0f);
    timer.SetEnabled(true);
    EXPECT_TRUE(timer.WorkerRunning());
    EXPECT_FLOAT_EQ(timer.GetRealInterval(), 600.0f);

    // A new interval on a running timer restarts it. (Its first tick may come
    // at once: the signal that stopped the old worker can still be pending.)
    timer.SetInterval(700);
    EXPECT_TRUE(timer.Enabled());
    EXPECT_TRUE(timer.WorkerRunning());
    timer.DebugInterval = true;
    EXPECT_FLOAT_EQ(timer.GetRealInterval(), 700.0f);
    timer.SetEnabled(false);
    EXPECT_TRUE(ProcessMessagesUntil([&] { return !timer.WorkerRunning(); }, kLong));

    // On a stopped timer it resets the measurement at once.
    timer.DebugInterval = false;
    timer.SetInterval(800);
    EXPECT_FALSE(timer.Enabled());
    EXPECT_FLOAT_EQ(timer.GetRealInterval(), 800.0f);
}

TEST(RealTimer, AnimationRateOfThirtyTicksEvery33Milliseconds)
{
    for (bool threaded : {false, true}) {
        TRealTimer timer;
        timer.SetInterval(1000 / 30);
        ASSERT_EQ(timer.Interval(), 33);
        timer.SetThreaded(threaded);
        constexpr int kTicks = 12;
        std::vector<float> measured;
        std::atomic<int> onGui{0};
        std::atomic<bool> done{false};
        timer.SetOnTimer([&](TRealTimer *sender) {
            EXPECT_EQ(sender, &timer);
            measured.push_back(sender->GetRealInterval());
            onGui += IsGuiThread() ? 1 : 0;
            if (int(measured.size()) == kTicks) {
                sender->SetEnabled(false); // from its own handler
                done = true;
            }
        });
        QElapsedTimer clock;
        clock.start();
        timer.SetEnabled(true);
        ASSERT_TRUE(ProcessMessagesUntil([&] { return done && !timer.WorkerRunning(); }, kLong)) << modeName(threaded);
        const qint64 elapsed = clock.elapsed();
        QThread::msleep(100);
        ProcessMessages();

        EXPECT_EQ(int(measured.size()), kTicks) << modeName(threaded); // nothing after switching off
        EXPECT_EQ(onGui, threaded ? 0 : kTicks);
        // Each tick waits a whole interval; a loaded machine only makes them later.
        EXPECT_GE(elapsed, kTicks * 33 - 5);
        // The first interval is measured from the worker's start, which a
        // loaded machine may delay past the pacer's first tick; and a tick
        // that is handled late makes the next one look short. The typical
        // interval is the interval all the same.
        std::vector<float> between(measured.begin() + 1, measured.end());
        std::nth_element(between.begin(), between.begin() + between.size() / 2, between.end());
        EXPECT_GE(between[between.size() / 2], 32.0f) << modeName(threaded);
        const float mean = std::accumulate(measured.begin(), measured.end(), 0.0f) / kTicks;
        EXPECT_LE(mean, 33.0f * 6) << modeName(threaded);
    }
}

TEST(RealTimer, ASlowHandlerGetsOneMergedTickMeasuringTheWholeGap)
{
    constexpr int kInterval = 40;
    for (bool threaded : {false, true}) {
        TRealTimer timer;
        timer.SetInterval(kInterval);
        timer.SetThreaded(threaded);
        std::vector<float> measured;
        float debugValue = 0;
        OverlapProbe overlap;
        std::atomic<bool> done{false};
        timer.SetOnTimer([&](TRealTimer *sender) {
            overlap.enter();
            measured.push_back(sender->GetRealInterval());
            if (measured.size() == 2)
                QThread::msleep(3 * kInterval);
            if (measured.size() == 3) {
                sender->DebugInterval = true;
                debugValue = sender->GetRealInterval();
                sender->DebugInterval = false;
            }
            if (measured.size() == 7) {
                sender->SetEnabled(false);
                done = true;
            }
            overlap.leave();
        });
        timer.SetEnabled(true);
        ASSERT_TRUE(ProcessMessagesUntil([&] { return done && !timer.WorkerRunning(); }, kLong)) << modeName(threaded);
        ASSERT_EQ(measured.size(), 7u);

        // The tick after the slow call measures the whole call, about three intervals.
        EXPECT_GE(measured[2], 3.0f * kInterval) << modeName(threaded);
        EXPECT_LE(measured[2], 3.0f * kInterval + 600) << modeName(threaded);
        EXPECT_FLOAT_EQ(debugValue, float(kInterval));
        // Three intervals passed during the call, but only one tick was kept:
        // the ticks after it are not a burst of back-to-back calls.
        int backToBack = 0;
        for (size_t i = 3; i < measured.size(); ++i)
            backToBack += measured[i] < kInterval / 3.0f ? 1 : 0;
        EXPECT_LE(backToBack, 1) << modeName(threaded);
        EXPECT_EQ(overlap.most, 1);
    }
}

TEST(RealTimer, DestroyingWithACallWaitingForTheGuiThreadSkipsTheHandler)
{
    auto timer = std::make_unique<TRealTimer>();
    timer->SetInterval(5);
    std::atomic<int> calls{0};
    timer->SetOnTimer([&](TRealTimer *) { ++calls; });
    timer->SetEnabled(true);
    // No dispatching meanwhile: the worker's first tick comes to wait inside
    // its call to the GUI thread.
    QElapsedTimer waited;
    waited.start();
    while (SynchronizeCallsWaiting() == 0 && waited.elapsed() < kLong)
        QThread::msleep(1);
    ASSERT_EQ(SynchronizeCallsWaiting(), 1);
    timer.reset(); // serves that call, which finds the timer off, and returns
    EXPECT_EQ(SynchronizeCallsWaiting(), 0);
    ProcessMessagesUntil([] { return false; }, 50);
    EXPECT_EQ(calls, 0);
}

TEST(RealTimer, DestroyingFromItsOwnHandlerEndsTheTicks)
{
    auto *timer = new TRealTimer;
    timer->SetInterval(5);
    int calls = 0;
    timer->SetOnTimer([&](TRealTimer *sender) {
        if (++calls == 2)
            delete sender;
    });
    timer->SetEnabled(true);
    ASSERT_TRUE(ProcessMessagesUntil([&] { return calls >= 2; }, kLong));
    ProcessMessagesUntil([] { return false; }, 100);
    EXPECT_EQ(calls, 2);
}

TEST(RealTimer, DestroyingWaitsForARunningThreadedHandler)
{
    auto timer = std::make_unique<TRealTimer>();
    timer->SetInterval(5);
    timer->SetThreaded(true);
    std::atomic<bool> inside{false}, finished{false};
    std::atomic<int> calls{0};
    timer->SetOnTimer([&](TRealTimer *) {
        ++calls;
        inside = true;
        QThread::msleep(80);
        finished = true;
    });
    timer->SetEnabled(true);
    ASSERT_TRUE(ProcessMessagesUntil([&] { return inside.load(); }, kLong));
    timer.reset();
    EXPECT_TRUE(finished); // the handler's owner may free what the handler uses
    const int seen = calls;
    QThread::msleep(50);
    EXPECT_EQ(calls, seen);
}

TEST(RealTimer, SwitchingOnAgainOrRetimingNeverOverlapsTicks)
{
    for (bool threaded : {false, true}) {
        TRealTimer timer;
        timer.SetInterval(10);
        timer.SetThreaded(threaded);
        OverlapProbe overlap;
        std::atomic<int> calls{0};
        timer.SetOnTimer([&](TRealTimer *sender) {
            overlap.enter();
            const int n = ++calls;
            QThread::msleep(15);
            // From inside its own handler: the new run starts without waiting
            // for this call, and its ticks wait until it has returned.
            if (n == 2)
                sender->SetInterval(12);
            overlap.leave();
        });
        timer.SetEnabled(true);
        ASSERT_TRUE(ProcessMessagesUntil([&] { return calls >= 4; }, kLong)) << modeName(threaded);
        // Off and at once on again: waits for the old worker, dispatching.
        timer.SetEnabled(false);
        timer.SetEnabled(true);
        const int before = calls;
        ASSERT_TRUE(ProcessMessagesUntil([&] { return calls >= before + 3; }, kLong)) << modeName(threaded);
        timer.SetEnabled(false);
        ASSERT_TRUE(ProcessMessagesUntil([&] { return !timer.WorkerRunning(); }, kLong)) << modeName(threaded);
        EXPECT_EQ(overlap.most, 1) << modeName(threaded);
        EXPECT_EQ(timer.Interval(), 12);
    }
}

TEST(RealTimer, DoSynchronizeRunsOnTheGuiThreadWhileAWorkerRuns)
{
    TRealTimer timer;
    bool ran = false;
    timer.DoSynchronize([&] { ran = true; }); // no worker: nothing happens
    EXPECT_FALSE(ran);

    timer.SetInterval(5);
    timer.SetThreaded(true);
    std::atomic<int> onGui{0}, after{0};
    std::atomic<bool> done{false};
    timer.SetOnTimer([&](TRealTimer *sender) {
        if (done)
            return;
        int seen = 0;
        sender->DoSynchronize([&] { seen = IsGuiThread() ? 1 : -1; });
        onGui = seen; // written before DoSynchronize returned
        after = IsGuiThread() ? -1 : 1;
        done = true;
    });
    timer.SetEnabled(true);
    ASSERT_TRUE(ProcessMessagesUntil([&] { return done.load(); }, kLong));
    timer.SetEnabled(false);
    EXPECT_EQ(onGui, 1);
    EXPECT_EQ(after, 1);
}

TEST(RealTimer, AHandlerThatRaisesEndsItsWorkerAndTheTimerCanRunAgain)
{
    std::atomic<int> reported{0};
    SetThreadExceptionHandler([&](std::exception_ptr) { ++reported; });
    TRealTimer timer;
    timer.SetInterval(5);
    std::atomic<int> calls{0};
    timer.SetOnTimer([&](TRealTimer *) {
        if (++calls == 1)
            throw Exception("tick failed");
    });
    timer.SetEnabled(true);
    ASSERT_TRUE(ProcessMessagesUntil([&] { return reported == 1 && !timer.WorkerRunning(); }, kLong));
    EXPECT_EQ(calls, 1);

    timer.SetEnabled(false);
    timer.SetEnabled(true);
    ASSERT_TRUE(ProcessMessagesUntil([&] { return calls >= 3; }, kLong));
    timer.SetEnabled(false);
    SetThreadExceptionHandler({});
}
