/*
 * Runs workers on QThreads and lets them have functions executed on the GUI thread even while that
 * thread waits for them. Resume starts a Runner, which enters TThread::run and from there Execute;
 * what escapes Execute is queued to the GUI thread. Synchronize puts a pointer to its call on the
 * one shared queue, and CheckSynchronize takes it off, runs it and marks it done. The shared mutex
 * covers that queue, the done flags and the setting of m_finished, while each thread's
 * m_stateMutex covers its start, park and resume flags.
 */
#include "platform/ThreadUnit.h"

#include "platform/Exceptions.h"
#include "platform/HandlerSlot.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

#include <deque>
#include <typeinfo>

#include <unistd.h>

namespace {

// Calls waiting for the GUI thread. One queue for all workers, so that any
// wait of the GUI thread can serve every one of them.
struct SyncCall
{
    // Points at the caller's function without copying it. The whole SyncCall lives on the stack of
    // Synchronize, which does not return before done is set.
    const std::function<void()> *fn;
    std::exception_ptr error;
    bool done = false;
};

struct SyncState
{
    std::mutex mutex;
    std::condition_variable guiWake;  // a call arrived or a worker ended
    std::condition_variable callDone; // a call has run
    std::deque<SyncCall *> queue;
    THandlerSlot<TThreadExceptionInfoHandler> handler;
};

SyncState &state()
{
    // Built on first use, and the language makes that safe when several threads arrive together.
    static SyncState s;
    return s;
}

// Set by run() around Execute, so it is null on threads that are not a TThread.
thread_local TThread *t_current = nullptr;
// A count instead of a flag, because waits nest: a handler run by one wait may start another, and
// the end of the inner one must leave the outer one visible.
int g_dispatchDepth = 0; // GUI thread only

void defaultExceptionHandler(const TThreadExceptionInfo &info)
{
    try {
        std::rethrow_exception(info.error);
    } catch (const std::exception &e) {
        qWarning("Unhandled exception in a worker thread: %s", e.what());
    } catch (...) {
        qWarning("Unhandled exception of an unknown type in a worker thread");
    }
}

void reportToGui(const TThreadExceptionInfo &info)
{
    // Copies info, since the worker may be gone by the time the event is delivered. The handler is
    // looked up at delivery, so one installed in the meantime is the one called.
    auto deliver = [info] {
        const TThreadExceptionInfoHandler handler = state().handler.Get();
        (handler ? handler : defaultExceptionHandler)(info);
    };
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, deliver, Qt::QueuedConnection);
    else
        deliver();
}

struct DispatchDepth
{
    DispatchDepth() { ++g_dispatchDepth; }
    ~DispatchDepth() { --g_dispatchDepth; }
};

} // namespace

class TThread::Runner : public QThread
{
public:
    explicit Runner(TThread *owner) : m_owner(owner) {}

protected:
    void run() override { m_owner->run(); }

private:
    TThread *m_owner;
};

namespace {

QThread::Priority toQt(TThreadPriority p)
{
    switch (p) {
    case tpIdle: return QThread::IdlePriority;
    case tpLowest: return QThread::LowestPriority;
    case tpLower: return QThread::LowPriority;
    case tpNormal: return QThread::NormalPriority;
    case tpHigher: return QThread::HighPriority;
    case tpHighest: return QThread::HighestPriority;
    case tpTimeCritical: return QThread::TimeCriticalPriority;
    }
    // Reached only by a value outside the enumeration.
    return QThread::NormalPriority;
}

} // namespace

namespace {

// Threads that free themselves and have not been freed yet.
std::atomic<int> g_selfFreeing{0};

} // namespace

TThread::TThread() : m_runner(std::make_unique<Runner>(this)) {}

TThread::~TThread()
{
    // A QThread must not be destroyed while it runs.
    if (Started() && t_current != this) {
        // During destruction the virtual call inside Terminate reaches TThread's empty
        // TerminatedSet, not an override.
        if (!Finished())
            Terminate();
        WaitFor();
    }
}

void TThread::Start()
{
    Resume();
}

void TThread::Resume()
{
    {
        std::lock_guard lock(m_stateMutex);
        // The flag is tested and set under the lock, so of two simultaneous callers only one
        // starts the runner and the other leaves a pending resume.
        if (m_started) {
            m_suspendRequested = false;
            m_resumePending = true;
            m_wake.notify_all();
            return;
        }
        m_started = true;
        // Fully built by now, unlike while the thread might be ending with it.
        m_className = DemangledTypeName(typeid(*this));
        // Counted from the start, not from when the thread first runs: a
        // program ending at once must still wait for it and free it.
        if (m_freeOnTerminate)
            ++g_selfFreeing;
    }
    m_runner->start(toQt(m_priority));
}

void TThread::Suspend()
{
    std::unique_lock lock(m_stateMutex);
    if (t_current != this) {
        if (m_started) {
            m_suspendRequested = true;
            // The later request wins: a Resume not yet used up must not cancel this suspension.
            m_resumePending = false;
        }
        return;
    }
    m_suspendRequested = false;
    // A Resume that came first is used up here: this call returns at once and the next one parks.
    // After Terminate it does not park at all.
    if (!m_resumePending && !Terminated()) {
        m_parked = true;
        m_wake.wait(lock, [this] { return m_resumePending || Terminated(); });
        m_parked = false;
    }
    m_resumePending = false;
}

void TThread::CheckSuspend()
{
    bool requested;
    {
        std::lock_guard lock(m_stateMutex);
        requested = m_suspendRequested;
    }
    // Called with the lock released, because Suspend takes the same non-recursive mutex. A Resume
    // falling into the gap sets m_resumePending, and Suspend then returns at once.
    if (requested)
        Suspend();
}

bool TThread::Suspended() const
{
    std::lock_guard lock(m_stateMutex);
    return !m_started || m_parked || m_suspendRequested;
}

bool TThread::Started() const
{
    std::lock_guard lock(m_stateMutex);
    return m_started;
}

void TThread::Terminate()
{
    {
        // Setting the flag under the mutex keeps a thread in Suspend from missing the wake-up
        // between testing its condition and going to sleep.
        std::lock_guard lock(m_stateMutex);
        m_terminated = true;
        m_wake.notify_all();
    }
    // Called outside the lock, so an override may use methods that take m_stateMutex.
    TerminatedSet();
}

void TThread::SetPriority(TThreadPriority priority)
{
    m_priority = priority;
    // Before the start the value is only stored, and Resume passes it to the runner.
    if (m_runner->isRunning())
        m_runner->setPriority(toQt(priority));
}

std::exception_ptr TThread::FatalException() const
{
    std::lock_guard lock(m_stateMutex);
    return m_fatal;
}

TThread *TThread::CurrentThread()
{
    return t_current;
}

void TThread::run()
{
    t_current = this;
    m_threadId = CurrentThreadID();
    const bool counted = m_freeOnTerminate;
    try {
        // A thread terminated before it ran skips Execute but goes through the rest, so waiters
        // still see it finish.
        if (!Terminated())
            Execute();
    } catch (...) {
        {
            std::lock_guard lock(m_stateMutex);
            m_fatal = std::current_exception();
        }
        reportToGui(TThreadExceptionInfo{FatalException(), m_threadId.load(), m_className});
    }
    t_current = nullptr;
    {
        // WaitFor tests m_finished under this mutex. Without the lock the notification could fall
        // between its test and its sleep and be lost.
        std::lock_guard lock(state().mutex);
        m_finished = true;
    }
    state().guiWake.notify_all();
    QCoreApplication *app = QCoreApplication::instance();
    if (m_freeOnTerminate && app) {
        QMetaObject::invokeMethod(
            app,
            [this, counted] {
                // The destructor waits for the runner, so the object outlives the tail of run().
                // The count drops only after the deletion, using the lambda's own copy of counted,
                // since the members are gone.
                delete this;
                if (counted)
                    --g_selfFreeing;
            },
            Qt::QueuedConnection);
    } else if (counted) {
        --g_selfFreeing;
    }
}

bool FreeSelfFreeingThreads(int timeoutMs)
{
    if (g_selfFreeing.load() == 0)
        return true;
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // Delivers the queued deletions without an event loop, and also the queued
        // CheckSynchronize calls, so a worker blocked in Synchronize can go on and end.
        QCoreApplication::sendPostedEvents();
        if (g_selfFreeing.load() == 0)
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(1);
    }
}

bool TThread::WaitFor(int timeoutMs)
{
    if (!Started())
        return true;
    if (t_current == this)
        return false;
    // One deadline covers all rounds below; serving calls does not extend it.
    QDeadlineTimer deadline(timeoutMs < 0 ? QDeadlineTimer::Forever : QDeadlineTimer(timeoutMs));
    if (IsGuiThread()) {
        SyncState &s = state();
        for (;;) {
            CheckSynchronize();
            std::unique_lock lock(s.mutex);
            // Workers share guiWake, so a wake-up may concern another thread. The loop then serves
            // the queue and waits again until this thread has finished.
            auto ready = [&] { return m_finished.load() || !s.queue.empty(); };
            if (deadline.isForever()) {
                s.guiWake.wait(lock, ready);
            } else if (!s.guiWake.wait_for(lock, std::chrono::milliseconds(deadline.remainingTime()), ready)) {
                return false;
            }
            if (m_finished)
                break;
        }
    }
    // m_finished is set a little before the system thread ends; this waits for the real end,
    // within what is left of the deadline. Off the GUI thread it is the whole wait.
    return m_runner->wait(deadline);
}

bool TThread::WaitForWhileDispatching(int timeoutMs)
{
    if (!Started())
        return true;
    if (!IsGuiThread())
        return WaitFor(timeoutMs);
    if (m_dispatchWaiting)
        return false;
    bool ended;
    {
        // Marks the wait for its duration, so that an event handler asking for the same thread
        // gets false at once.
        TReentryGuard guard(m_dispatchWaiting);
        ended = ProcessMessagesUntil([this] { return m_finished.load(); }, timeoutMs);
    }
    // Execute has returned; what is left of the thread ends at once.
    return ended && m_runner->wait();
}

void TThread::Synchronize(const std::function<void()> &fn)
{
    QCoreApplication *app = QCoreApplication::instance();
    // Queueing from the GUI thread would block the very thread that has to run the call.
    if (!app || QThread::currentThread() == app->thread()) {
        fn();
        return;
    }
    SyncState &s = state();
    SyncCall call{&fn, nullptr, false};
    {
        std::lock_guard lock(s.mutex);
        s.queue.push_back(&call);
    }
    s.guiWake.notify_all();
    // Wakes the event loop; a GUI thread blocked in WaitFor is woken above.
    QMetaObject::invokeMethod(app, [] { CheckSynchronize(); }, Qt::QueuedConnection);
    std::unique_lock lock(s.mutex);
    // Workers share callDone too, so each one tests the flag of its own call.
    s.callDone.wait(lock, [&] { return call.done; });
    if (call.error)
        std::rethrow_exception(call.error);
}

bool IsGuiThread()
{
    QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

bool CheckSynchronize()
{
    Q_ASSERT(IsGuiThread());
    SyncState &s = state();
    bool ran = false;
    for (;;) {
        SyncCall *call;
        {
            std::lock_guard lock(s.mutex);
            if (s.queue.empty())
                break;
            // Taken off before it runs, so a nested CheckSynchronize inside the function cannot
            // run it twice. The function runs unlocked, and other workers can queue calls
            // meanwhile.
            call = s.queue.front();
            s.queue.pop_front();
        }
        try {
            (*call->fn)();
        } catch (...) {
            call->error = std::current_exception();
        }
        {
            std::lock_guard lock(s.mutex);
            // Must be the last access to the call: once done is seen, Synchronize may return and
            // its stack frame vanish. That is why the error is stored earlier.
            call->done = true;
        }
        s.callDone.notify_all();
        ran = true;
    }
    return ran;
}

int SynchronizeCallsWaiting()
{
    SyncState &s = state();
    std::lock_guard lock(s.mutex);
    // A call being run has already left the queue and is not counted.
    return int(s.queue.size());
}

void ProcessMessages()
{
    DispatchDepth depth;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Picks up calls whose wake-up event has not been handled yet.
    CheckSynchronize();
}

bool ProcessMessagesUntil(const std::function<bool()> &done, int timeoutMs)
{
    if (done())
        return true;
    QDeadlineTimer deadline(timeoutMs < 0 ? QDeadlineTimer::Forever : QDeadlineTimer(timeoutMs));
    if (!IsGuiThread()) {
        // Off the GUI thread there are no events to serve here, so the condition is polled each
        // millisecond.
        while (!done() && !deadline.hasExpired())
            QThread::msleep(1);
        return done();
    }
    DispatchDepth depth;
    // The timer wakes the blocking event wait now and then, for a condition
    // that becomes true without an event.
    QTimer poll;
    poll.start(2);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        CheckSynchronize();
    }
    // Tested once more, so a condition met right at the deadline still counts.
    return done();
}

bool IsInDispatchingWait()
{
    return g_dispatchDepth > 0;
}

qint64 CurrentThreadID()
{
    return qint64(gettid());
}

void SetThreadExceptionHandler(TThreadExceptionHandler handler)
{
    TThreadExceptionInfoHandler wrapped;
    // An empty handler is left unwrapped: a lambda around it would count as set and hide the
    // default.
    if (handler)
        wrapped = [handler = std::move(handler)](const TThreadExceptionInfo &info) { handler(info.error); };
    SetThreadExceptionInfoHandler(std::move(wrapped));
}

TThreadExceptionInfoHandler SetThreadExceptionInfoHandler(TThreadExceptionInfoHandler handler)
{
    return state().handler.Exchange(std::move(handler));
}
