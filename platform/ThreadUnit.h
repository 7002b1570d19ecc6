#pragma once
// Worker threads and how they meet the GUI thread. A worker never touches a
// window: it hands work to the GUI thread with TThread::Synchronize and waits
// for it. The GUI thread, whenever it waits for a worker, keeps running those
// calls (and, in the dispatching waits, every other event), since the worker
// may be blocked in one of them.
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

enum TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

// A worker thread. Derive, override Execute, then Start() (or Resume()): a
// thread never starts by itself, so it is always "created suspended".
//
// Suspension is cooperative: nothing stops a thread from outside. Suspend()
// called by the thread itself parks it until Resume() or Terminate(); called
// from another thread it asks the worker to park at its next CheckSuspend().
// A Resume() that arrives while the worker is running is remembered, and the
// worker's next Suspend() returns at once: a loop that suspends itself when
// idle never sleeps through a wake-up that came just before.
//
// Terminate() only sets a flag that Execute polls (Terminated()); it also wakes
// a parked thread, and calls TerminatedSet() so that a thread waiting on an
// event of its own can be woken there.
//
// An exception that escapes Execute ends the thread; it is kept
// (FatalException) and handed, with the thread's identity, to the GUI
// thread's thread-exception handler.
//
// Destroying a running thread terminates it and waits for it, but by then the
// derived part is gone: a class whose Execute uses its own members stops the
// thread (Terminate(); WaitFor();) in its own destructor.
class TThread
{
public:
    TThread();
    virtual ~TThread();
    TThread(const TThread &) = delete;
    TThread &operator=(const TThread &) = delete;

    // Starts a thread that has not run yet; otherwise the same as Resume().
    void Start();
    // Starts a thread that has not run yet, else wakes it (see above).
    void Resume();
    // From the thread itself: park here until Resume() or Terminate().
    // From elsewhere: ask it to park at its next CheckSuspend().
    void Suspend();
    // Not started, parked, or asked to park.
    bool Suspended() const;

    void Terminate();
    bool Terminated() const { return m_terminated.load(); }
    bool Started() const;
    // Execute has returned (or was skipped because of Terminate before the start).
    bool Finished() const { return m_finished.load(); }

    // Waits until the thread has ended; true when it has (a thread never started
    // counts as ended), false on timeout or when called by the thread itself.
    // On the GUI thread it keeps running Synchronize calls meanwhile, but no
    // other event.
    bool WaitFor(int timeoutMs = -1);
    // GUI thread: waits until the thread has ended while dispatching every
    // event and Synchronize call; true when it has ended. Returns false at
    // once, without waiting, when an event handler run by this very wait asks
    // to wait for the same thread again: only the outer caller may go on to
    // free the thread. Also false on timeout (-1: no limit).
    bool WaitForWhileDispatching(int timeoutMs = -1);

    void SetPriority(TThreadPriority priority);
    TThreadPriority Priority() const { return m_priority; }

    // The thread object deletes itself (on the GUI thread) once Execute has
    // ended. Nobody may then wait for it or touch it after it ended.
    void SetFreeOnTerminate(bool value) { m_freeOnTerminate = value; }
    bool FreeOnTerminate() const { return m_freeOnTerminate; }

    // What escaped Execute, or null.
    std::exception_ptr FatalException() const;

    // The kernel's ID of the thread; 0 until it has begun to run.
    qint64 ThreadID() const { return m_threadId.load(); }

    // Runs fn on the GUI thread and returns when it has run; an exception fn
    // raises is raised again here. On the GUI thread itself fn runs directly.
    // Without a QCoreApplication there is no GUI thread and fn runs directly.
    static void Synchronize(const std::function<void()> &fn);

    // The TThread whose Execute runs on the calling thread, or null.
    static TThread *CurrentThread();

protected:
    virtual void Execute() = 0;
    // Called by Terminate(), on the terminating thread.
    virtual void TerminatedSet() {}
    // A safe point of the worker: parks here when Suspend() was asked from outside.
    void CheckSuspend();

private:
    class Runner;
    void run();

    std::unique_ptr<Runner> m_runner;
    mutable std::mutex m_stateMutex;
    std::condition_variable m_wake;
    bool m_started = false;
    bool m_parked = false;
    bool m_suspendRequested = false;
    bool m_resumePending = false;
    bool m_dispatchWaiting = false;
    std::atomic<bool> m_terminated{false};
    std::atomic<bool> m_finished{false};
    std::atomic<bool> m_freeOnTerminate{false};
    std::atomic<qint64> m_threadId{0};
    QString m_className; // the derived class, taken when the thread starts
    TThreadPriority m_priority = tpNormal;
    std::exception_ptr m_fatal;
};

// Threads that free themselves do it on the GUI thread, through its event
// queue, which no longer runs when the program ends. Waits up to `timeoutMs`
// for every such thread that has started to end and be freed, serving the
// queue meanwhile; false when some still run. The application object calls
// it as it goes.
bool FreeSelfFreeingThreads(int timeoutMs);

// True on the thread of the QCoreApplication.
bool IsGuiThread();

// GUI thread: runs every Synchronize call that waits. True when one ran.
// Called by the waits below; an event loop runs them without help.
bool CheckSynchronize();

// How many Synchronize calls wait for the GUI thread to run them.
int SynchronizeCallsWaiting();

// GUI thread: handles every pending event and Synchronize call, then returns.
void ProcessMessages();

// GUI thread: dispatches events and Synchronize calls until done() is true or
// timeoutMs (-1: no limit) has passed; returns done(). done() is checked at
// least every few milliseconds, also when no event arrives.
bool ProcessMessagesUntil(const std::function<bool()> &done, int timeoutMs = -1);

// True while the GUI thread is inside one of the dispatching waits above, so
// that code reached from an event handler can tell it runs nested.
bool IsInDispatchingWait();

// Sets a flag for the life of the guard unless it is already set: guards a
// handler against being re-entered through event dispatching.
//     TReentryGuard guard(m_stepping);
//     if (!guard) return;
class TReentryGuard
{
public:
    explicit TReentryGuard(bool &flag) : m_flag(flag), m_entered(!flag) { m_flag = true; }
    ~TReentryGuard()
    {
        if (m_entered)
            m_flag = false;
    }
    TReentryGuard(const TReentryGuard &) = delete;
    TReentryGuard &operator=(const TReentryGuard &) = delete;
    explicit operator bool() const { return m_entered; }

private:
    bool &m_flag;
    bool m_entered;
};

// Kernel thread ID of the calling thread.
qint64 CurrentThreadID();

// An exception that ended a worker, as the GUI thread receives it.
struct TThreadExceptionInfo
{
    std::exception_ptr error;
    qint64 threadId = 0;  // the worker's kernel thread ID
    QString threadClass;  // the TThread class that ran, demangled
};

// Receives, on the GUI thread, every exception that escaped a worker's
// Execute. The default handler logs what() with qWarning. An empty function
// restores the default. The two setters fill one slot.
using TThreadExceptionHandler = std::function<void(std::exception_ptr)>;
void SetThreadExceptionHandler(TThreadExceptionHandler handler);
using TThreadExceptionInfoHandler = std::function<void(const TThreadExceptionInfo &)>;
// Returns the previous handler.
TThreadExceptionInfoHandler SetThreadExceptionInfoHandler(TThreadExceptionInfoHandler handler);
