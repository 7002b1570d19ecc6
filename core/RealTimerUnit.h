#pragma once
// The program's timer: a pacing thread waits the interval and wakes a worker
// thread, which measures the real time since its previous tick on the monotonic
// clock and runs the tick handler, on itself (threaded) or on the GUI thread
// through Synchronize. Animations scale their steps by the measured interval,
// so a slow machine keeps their designed speed with larger steps.
//
// Ticks never overlap: one handler call runs at a time, and ticks that come
// while it runs merge into one pending tick, whose measured interval then shows
// the whole gap.
//
// Switching off never waits, so a handler may switch its own timer off or
// destroy it. Switching on waits for the worker of the previous run, and
// destruction for the current one, dispatching GUI events and synchronised
// calls meanwhile; from inside the timer's own handler (or a call the handler
// handed to the GUI thread) neither waits, since that worker cannot end before
// the handler returns, and the worker then leaves without calling the handler
// again.
#include "platform/ThreadUnit.h"

#include <QObject>

#include <functional>
#include <memory>

class TRealTimer : public QObject
{
public:
    // Called with the timer as sender.
    using TTimerEvent = std::function<void(TRealTimer *sender)>;

    explicit TRealTimer(QObject *owner = nullptr);
    ~TRealTimer() override;

    // Milliseconds between ticks (20 at construction). Changing it on a running
    // timer restarts both threads and resets the measured interval.
    int Interval() const;
    void SetInterval(int value);

    bool Enabled() const;
    void SetEnabled(bool value);

    // The handler runs on the worker thread instead of the GUI thread.
    bool Threaded() const;
    void SetThreaded(bool value);

    // Priority of the threads started from now on; applied to a running worker
    // too (the pacer keeps the one it was started with).
    TThreadPriority Priority() const { return m_priority; }
    void SetPriority(TThreadPriority value);

    // GetRealInterval gives the nominal interval, whatever was measured.
    bool DebugInterval = false;

    const TTimerEvent &OnTimer() const;
    void SetOnTimer(TTimerEvent handler);

    // The measured milliseconds between the last two ticks (Interval with
    // DebugInterval set). Safe from any thread.
    float GetRealInterval() const;
    // The measured interval becomes Interval again (animations call it when they start).
    void ResetRealInterval();

    // From a threaded handler: runs the method on the GUI thread and returns
    // when it has run. Does nothing while no worker runs.
    void DoSynchronize(const std::function<void()> &method);

    // Whether a worker thread (of this run or an earlier one) is still alive.
    bool WorkerRunning() const;

    struct Core;

private:
    void startThreads();
    void stopThreads();
    // Waits, dispatching, until no worker is left; false when that cannot
    // happen because the caller is inside this timer's own handler.
    bool waitForWorkers();

    std::shared_ptr<Core> m_core;
    TThreadPriority m_priority = tpNormal;
    TThread *m_pacer = nullptr; // frees itself once told to stop
    quint64 m_runs = 0;         // counts switches, so a nested one wins
};
