/*
 * Checks the worker thread class: starting, suspending, terminating, running code on the GUI
 * thread and reporting escaped exceptions. The test body plays the GUI thread, while FnThread runs
 * a lambda as the worker. The two meet through Synchronize, through waits that serve such calls,
 * and through events handled by ProcessMessages and ProcessMessagesUntil. Results are read after a
 * wait has ended or through atomics, so the checks do not race with the worker.
 */
#include "platform/Exceptions.h"
#include "platform/SyncObjs.h"
#include "platform/ThreadUnit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Generous: the CI machine is loaded; nothing here should take more than a blink.
constexpr int kLong = 10000;

class FnThread : public TThread
{
public:
    explicit FnThread(std::function<void(FnThread &)> body) : m_body(std::move(body)) {}
    // The worker must end here, before m_body is destroyed, because Execute is running it. Waiting
    // in the base destructor would be too late. Terminate comes first so that a parked or looping
    // body gets to see the flag; a body that ignores it holds up the destructor.
    ~FnThread() override
    {
        Terminate();
        WaitFor();
    }
    using TThread::CheckSuspend;

protected:
    void Execute() override { m_body(*this); }

private:
    std::function<void(FnThread &)> m_body;
};

// Queued even when called on the GUI thread, so the function runs when ordinary events are next
// dispatched and not inside this call. That makes it a probe for which waits dispatch them.
void runQueued(std::function<void()> fn)
{
    QMetaObject::invokeMethod(qApp, std::move(fn), Qt::QueuedConnection);
}

} // namespace

TEST(ThreadUnit, SelfSuspendParksUntilResumeAndTerminateWakesIt)
{
    std::atomic<int> passes{0};
    FnThread t([&](FnThread &self) {
        while (!self.Terminated()) {
            ++passes;
            self.Suspend();
        }
    });
    EXPECT_TRUE(t.Suspended()); // never runs before Start
    t.Start();
    // The count alone is not enough: it rises just before Suspend, when the worker is not yet
    // parked. Both conditions together show it has done one pass and stopped.
    ASSERT_TRUE(ProcessMessagesUntil([&] { return passes == 1 && t.Suspended(); }, kLong));
    QThread::msleep(30);
    EXPECT_EQ(passes, 1);

    t.Resume();
    ASSERT_TRUE(ProcessMessagesUntil([&] { return passes == 2 && t.Suspended(); }, kLong));

    t.Terminate(); // wakes the parked thread, which then sees the flag
    EXPECT_TRUE(t.WaitFor(kLong));
    EXPECT_EQ(passes, 2);
    EXPECT_TRUE(t.Finished());
}

TEST(ThreadUnit, ResumeJustBeforeTheWorkerSuspendsIsNotLost)
{
    // The two events force the order: the worker reports that it runs, Resume is called, and after
    // that it is let on to Suspend. If a Resume ahead of Suspend were forgotten, the worker would
    // park and the wait below would time out.
    TEvent reached, proceed;
    std::atomic<bool> after{false};
    FnThread t([&](FnThread &self) {
        reached.SetEvent();
        proceed.WaitFor(kLong);
        self.Suspend(); // the Resume below came first: returns at once
        after = true;
    });
    t.Start();
    ASSERT_EQ(reached.WaitFor(kLong), wrSignaled);
    t.Resume();
    proceed.SetEvent();
    EXPECT_TRUE(t.WaitFor(kLong));
    EXPECT_TRUE(after);
}

TEST(ThreadUnit, SuspendFromOutsideTakesEffectAtTheNextSafePoint)
{
    std::atomic<long> steps{0};
    FnThread t([&](FnThread &self) {
        while (!self.Terminated()) {
            self.CheckSuspend();
            ++steps;
            QThread::usleep(200);
        }
    });
    t.Start();
    ASSERT_TRUE(ProcessMessagesUntil([&] { return steps > 0; }, kLong));
    // From outside this is a request. Suspended is true at once, yet the worker may still finish
    // the step it is in.
    t.Suspend();
    EXPECT_TRUE(t.Suspended());
    // Gives the worker time to reach CheckSuspend before the count is taken; without the pause a
    // last step could come after it.
    QThread::msleep(50);
    const long parkedAt = steps;
    QThread::msleep(50);
    EXPECT_EQ(steps, parkedAt);

    t.Resume();
    EXPECT_TRUE(ProcessMessagesUntil([&] { return steps > parkedAt; }, kLong));
}

TEST(ThreadUnit, ThreadTerminatedBeforeItsStartSkipsExecute)
{
    bool ran = false;
    FnThread t([&](FnThread &) { ran = true; });
    // A thread that was never started counts as waited for, even with a zero timeout.
    EXPECT_TRUE(t.WaitFor(0)); // never started: nothing to wait for
    t.Terminate();
    t.Start();
    EXPECT_TRUE(t.WaitFor(kLong));
    EXPECT_FALSE(ran);
    EXPECT_TRUE(t.Finished());
}

TEST(ThreadUnit, SynchronizeRunsOnTheGuiThreadAndCarriesExceptionsBack)
{
    bool direct = false;
    // On the GUI thread itself the function runs directly, before Synchronize returns, with no
    // message processing needed.
    TThread::Synchronize([&] { direct = true; });
    EXPECT_TRUE(direct);

    std::atomic<bool> onGui{false};
    int value = 0, seenAfterCall = 0;
    QString caught;
    FnThread t([&](FnThread &) {
        TThread::Synchronize([&] {
            onGui = IsGuiThread();
            value = 42;
        });
        // Reading 42 here shows that Synchronize blocks the worker until the function has run,
        // which is also why value needs no atomic.
        seenAfterCall = value;
        try {
            // Thrown on the GUI thread, caught on the worker with its type and message kept.
            TThread::Synchronize([] { throw EFormatError("bad"); });
        } catch (const EFormatError &e) {
            caught = e.message();
        }
    });
    t.Start();
    EXPECT_TRUE(t.WaitFor(kLong));
    EXPECT_TRUE(onGui);
    EXPECT_EQ(seenAfterCall, 42);
    EXPECT_EQ(caught, "bad");
}

TEST(ThreadUnit, GuiWaitsServeSynchronizeWithoutDeadlock)
{
    // Runs the same load under both kinds of wait. Each of the twenty Synchronize calls needs the
    // GUI thread while it sits in the wait, so a wait that did not serve them would block until
    // its timeout.
    for (const bool dispatching : {false, true}) {
        SCOPED_TRACE(dispatching ? "WaitForWhileDispatching" : "WaitFor");
        int calls = 0;
        bool queuedRan = false;
        FnThread t([&](FnThread &) {
            for (int i = 0; i < 20; ++i)
                TThread::Synchronize([&] { ++calls; });
        });
        runQueued([&] { queuedRan = true; });
        t.Start();
        EXPECT_TRUE(dispatching ? t.WaitForWhileDispatching(kLong) : t.WaitFor(kLong));
        EXPECT_EQ(calls, 20);
        // Only the dispatching wait runs ordinary events.
        EXPECT_EQ(queuedRan, dispatching);
        // After the plain WaitFor the queued function is still pending, delayed but not lost; this
        // lets it run.
        ProcessMessages();
        EXPECT_TRUE(queuedRan);
    }
}

TEST(ThreadUnit, GuiWaitServesAWorkerWaitedForByAnotherWorker)
{
    // The GUI waits for A; A waits for B; B needs the GUI thread.
    int delivered = 0;
    // Declared before a because a's body uses it: locals are destroyed in reverse order, so a has
    // ended before b goes.
    FnThread b([&](FnThread &) {
        QThread::msleep(20);
        TThread::Synchronize([&] { ++delivered; });
    });
    FnThread a([&](FnThread &) {
        b.Start();
        b.WaitFor();
    });
    a.Start();
    EXPECT_TRUE(a.WaitForWhileDispatching(kLong));
    EXPECT_EQ(delivered, 1);
}

TEST(ThreadUnit, NestedDispatchingWaitForTheSameThreadReturnsAtOnce)
{
    TEvent release;
    FnThread t([&](FnThread &) { release.WaitFor(kLong); });
    t.Start();
    bool nested = false, innerResult = true;
    runQueued([&] {
        nested = IsInDispatchingWait();
        // Called without a timeout while the outer wait for the same thread is running. The worker
        // ends after release is set on the next line, so a nested wait that really waited would
        // never get there. It returns false instead, as the thread has not finished.
        innerResult = t.WaitForWhileDispatching();
        release.SetEvent();
    });
    EXPECT_FALSE(IsInDispatchingWait());
    EXPECT_TRUE(t.WaitForWhileDispatching(kLong));
    EXPECT_TRUE(nested);
    EXPECT_FALSE(innerResult);
}

TEST(ThreadUnit, ExceptionEscapingExecuteReachesTheHandlerOnTheGuiThread)
{
    std::exception_ptr got;
    bool onGui = false;
    SetThreadExceptionHandler([&](std::exception_ptr e) {
        got = e;
        onGui = IsGuiThread();
    });
    FnThread t([](FnThread &) { throw EFileError("disk gone"); });
    t.Start();
    EXPECT_TRUE(t.WaitFor(kLong));
    EXPECT_TRUE(t.FatalException());
    // The thread's end and the handler's call are separate: WaitFor may return first, so the
    // handler is given messages to arrive by.
    const bool reached = ProcessMessagesUntil([&] { return bool(got); }, kLong);
    // The handler refers to locals of this test and must be gone before they are.
    SetThreadExceptionHandler(nullptr);
    // Rethrowing a null exception pointer is undefined; a handler that never
    // ran is a failure of its own.
    ASSERT_TRUE(reached) << "the handler never ran";
    EXPECT_TRUE(onGui);
    try {
        std::rethrow_exception(got);
    } catch (const EFileError &e) {
        EXPECT_EQ(e.message(), "disk gone");
    } catch (...) {
        ADD_FAILURE() << "the handler got another exception: " << ExceptionClassName(got).toStdString();
    }
}

TEST(ThreadUnit, ExceptionHandlerLearnsWhichThreadEnded)
{
    TThreadExceptionInfo got;
    // The handler in place before is kept and put back below, since this one captures locals.
    const TThreadExceptionInfoHandler previous = SetThreadExceptionInfoHandler([&](const TThreadExceptionInfo &info) { got = info; });
    std::atomic<qint64> inside{0};
    FnThread t([&](FnThread &) {
        inside = CurrentThreadID();
        throw std::runtime_error("lost");
    });
    // The ID is 0 until the start; afterwards it keeps the worker's value even when the thread has
    // ended, as checked below.
    EXPECT_EQ(t.ThreadID(), 0);
    t.Start();
    EXPECT_TRUE(ProcessMessagesUntil([&] { return bool(got.error); }, kLong));
    SetThreadExceptionInfoHandler(previous);
    EXPECT_NE(inside.load(), CurrentThreadID());
    EXPECT_EQ(got.threadId, inside.load());
    EXPECT_EQ(t.ThreadID(), inside.load());
    EXPECT_TRUE(got.threadClass.endsWith("FnThread")) << got.threadClass.toStdString();
    // Exception pointers are equal when they refer to the same exception object, so the handler
    // got the thread's own and not another one.
    EXPECT_EQ(got.error, t.FatalException());
}

TEST(ThreadUnit, FreeOnTerminateDeletesTheThreadOnTheGuiThread)
{
    struct SelfFreeing : TThread
    {
        bool *deletedOnGui;
        explicit SelfFreeing(bool *flag) : deletedOnGui(flag) {}
        // Writes through a pointer to the test's flag, since the object is gone when the test
        // looks.
        ~SelfFreeing() override { *deletedOnGui = IsGuiThread(); }
        void Execute() override {}
    };
    bool deletedOnGui = false;
    auto *t = new SelfFreeing(&deletedOnGui);
    t->SetFreeOnTerminate(true);
    // From here t may be deleted at any time messages are processed, so it is not used again. A
    // deletion on another thread would leave the flag false and let the wait time out.
    t->Start();
    EXPECT_TRUE(ProcessMessagesUntil([&] { return deletedOnGui; }, kLong));
}

TEST(ThreadUnit, ProcessMessagesUntilSeesConditionsSetWithoutAnEvent)
{
    std::atomic<bool> flag{false};
    // A plain std::thread that sets the flag and posts nothing. The wait must therefore test its
    // condition again by itself and not sleep until an event comes.
    std::thread setter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        flag = true;
    });
    EXPECT_TRUE(ProcessMessagesUntil([&] { return flag.load(); }, kLong));
    setter.join();

    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(ProcessMessagesUntil([] { return false; }, 50));
    EXPECT_GE(clock.elapsed(), 45);
}
