/*
 * Checks the event and critical section used between threads, and the interval timer. Waits with a
 * zero timeout serve as probes of an event's state, while real threads show who gets through a
 * signal or a lock. The timing checks leave slack for a loaded machine.
 */
#include "platform/MonotonicClock.h"
#include "platform/SyncObjs.h"

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(SyncObjs, AutoResetEventLetsOneWaitThroughPerSignal)
{
    TEvent e;
    EXPECT_EQ(e.WaitFor(0), wrTimeout);
    e.SetEvent();
    e.SetEvent(); // merges with the first
    EXPECT_EQ(e.WaitFor(0), wrSignaled);
    EXPECT_EQ(e.WaitFor(0), wrTimeout);

    // The first argument chooses manual reset, the second the initial state.
    TEvent initiallySet(false, true);
    EXPECT_EQ(initiallySet.WaitFor(0), wrSignaled);
    EXPECT_EQ(initiallySet.WaitFor(0), wrTimeout);

    e.SetEvent();
    e.ResetEvent();
    EXPECT_EQ(e.WaitFor(0), wrTimeout);

    // Two waiters, one signal: exactly one passes; the next signal frees the other.
    std::atomic<int> passed{0};
    auto waiter = [&] {
        if (e.WaitFor(10000) == wrSignaled)
            ++passed;
    };
    std::thread a(waiter), b(waiter);
    QThread::msleep(20);
    e.SetEvent();
    // Long enough for a second waiter, let through wrongly, to be counted before the check.
    QThread::msleep(100);
    EXPECT_EQ(passed, 1);
    e.SetEvent();
    a.join();
    b.join();
    EXPECT_EQ(passed, 2);
    EXPECT_EQ(e.WaitFor(0), wrTimeout);
}

TEST(SyncObjs, TimedWaitLastsItsTimeout)
{
    TEvent e;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(e.WaitFor(50), wrTimeout);
    // Five milliseconds of slack, as the wait and this clock may round differently.
    EXPECT_GE(clock.elapsed(), 45);
}

TEST(SyncObjs, ManualResetEventStaysSetUntilReset)
{
    TEvent e(true);
    e.SetEvent();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(e.WaitFor(0), wrSignaled);
    e.ResetEvent();
    EXPECT_EQ(e.WaitFor(0), wrTimeout);
}

TEST(SyncObjs, CriticalSectionIsReentrantForItsOwnerOnly)
{
    TCriticalSection cs;
    cs.Enter();
    cs.Enter();
    // Tries from a new thread, since the owner's own TryEnter would succeed by re-entry. A lock
    // gained is given back at once, so the probe leaves the state as it was.
    auto otherGets = [&] {
        bool got = false;
        std::thread t([&] {
            got = cs.TryEnter();
            if (got)
                cs.Leave();
        });
        t.join();
        return got;
    };
    EXPECT_FALSE(otherGets());
    cs.Leave();
    // Two Enter calls need two Leave calls: after the first, the section is still held.
    EXPECT_FALSE(otherGets());
    cs.Leave();
    EXPECT_TRUE(otherGets());
    std::lock_guard lock(cs);
    EXPECT_FALSE(otherGets());
}

TEST(MonotonicClock, LapsMeasureTheRealGap)
{
    TIntervalTimer timer;
    QThread::msleep(30);
    const double first = timer.Lap();
    EXPECT_GE(first, 29.0);
    EXPECT_LT(first, 10000.0);
    const double second = timer.Lap();
    // A lap counts from the previous Lap call, not from the start, so this one omits the 30 ms
    // sleep.
    EXPECT_LT(second, first);
    EXPECT_LE(first + second, timer.ElapsedMs());
}
