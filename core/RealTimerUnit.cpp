#include "core/RealTimerUnit.h"

#include "platform/MonotonicClock.h"
#include "platform/SyncObjs.h"

#include <atomic>
#include <mutex>

// What the timer shares with its threads. The threads hold it too, so that a
// pacer told to stop, or a worker left behind by a timer destroyed from inside
// its own handler, never touches freed memory; neither touches the timer
// object itself once it is switched off.
struct TRealTimer::Core
{
    explicit Core(TRealTimer *owner) : timer(owner) {}

    TRealTimer *const timer; // the sender of every tick

    TCriticalSection lock; // guards realInterval, threaded and onTimer
    float realInterval = 20.0f;
    bool threaded = false;
    TTimerEvent onTimer;

    std::atomic<int> interval{20};
    std::atomic<bool> enabled{false};

    TEvent tick; // auto-reset: ticks given while a handler runs merge into one
    TEvent stop; // wakes the pacer when it is told to stop

    // Held by a worker for the whole of a handler call, so that a worker of a
    // new run never calls the handler while the one before it is still inside.
    std::mutex callMutex;
    // Workers not yet ended (of this run and of earlier ones).
    std::atomic<int> workers{0};
    // The worker of the current run, cleared by that worker when it ends.
    std::atomic<TThread *> worker{nullptr};
    // Calls of this timer running on the GUI thread (the handler, or a method
    // of DoSynchronize): while one runs, the GUI thread must not wait for the worker.
    std::atomic<int> guiCalls{0};
};

namespace {

using Core = TRealTimer::Core;

class TGuiCall
{
public:
    explicit TGuiCall(Core &core) : m_core(core) { ++m_core.guiCalls; }
    ~TGuiCall() { --m_core.guiCalls; }
    TGuiCall(const TGuiCall &) = delete;
    TGuiCall &operator=(const TGuiCall &) = delete;

private:
    Core &m_core;
};

// The worker: waits for ticks, measures the real interval, runs the handler.
class TRealTimerThread : public TThread
{
public:
    explicit TRealTimerThread(std::shared_ptr<Core> core) : m_core(std::move(core)) {}
    // A worker told to stop before it ever ran never enters Execute.
    ~TRealTimerThread() override { leave(); }
    const Core *core() const { return m_core.get(); }

protected:
    void Execute() override
    {
        // Whatever ends the loop (a handler may raise), the timer learns that
        // this worker is gone: switching on and destruction wait for it.
        struct Leave
        {
            TRealTimerThread *self;
            ~Leave() { self->leave(); }
        } leave{this};

        Core &c = *m_core;
        TIntervalTimer clock;
        while (!Terminated()) {
            if (c.tick.WaitFor() != wrSignaled || Terminated())
                continue;
            bool threaded;
            {
                std::lock_guard lock(c.lock);
                threaded = c.threaded;
            }
            const float measured = float(clock.Lap());
            TRealTimer::TTimerEvent handler;
            {
                std::lock_guard lock(c.lock);
                c.realInterval = measured;
                handler = c.onTimer;
            }
            if (!handler)
                continue;
            std::lock_guard call(c.callMutex);
            // A timer switched off meanwhile (or switched on again, with a new
            // worker) is not called from here any more.
            const auto live = [&] { return c.enabled.load() && !Terminated(); };
            if (threaded) {
                if (live())
                    handler(c.timer);
            } else {
                Synchronize([&] {
                    if (!live())
                        return;
                    TGuiCall inCall(c);
                    handler(c.timer);
                });
            }
        }
    }

private:
    void leave()
    {
        if (m_left.exchange(true))
            return;
        TThread *me = this;
        m_core->worker.compare_exchange_strong(me, nullptr);
        --m_core->workers;
    }

    std::shared_ptr<Core> m_core;
    std::atomic<bool> m_left{false};
};

// The pacer: gives a tick every interval until it is told to stop.
class TRealTimerCycleThread : public TThread
{
public:
    explicit TRealTimerCycleThread(std::shared_ptr<Core> core) : m_core(std::move(core)) {}

protected:
    void Execute() override
    {
        while (!Terminated()) {
            m_core->stop.WaitFor(m_core->interval.load());
            if (!Terminated())
                m_core->tick.SetEvent();
        }
    }

private:
    std::shared_ptr<Core> m_core;
};

} // namespace

TRealTimer::TRealTimer(QObject *owner) : QObject(owner), m_core(std::make_shared<Core>(this)) {}

TRealTimer::~TRealTimer()
{
    SetEnabled(false);
    waitForWorkers();
}

int TRealTimer::Interval() const
{
    return m_core->interval.load();
}

bool TRealTimer::Enabled() const
{
    return m_core->enabled.load();
}

bool TRealTimer::Threaded() const
{
    std::lock_guard lock(m_core->lock);
    return m_core->threaded;
}

void TRealTimer::SetThreaded(bool value)
{
    std::lock_guard lock(m_core->lock);
    m_core->threaded = value;
}

const TRealTimer::TTimerEvent &TRealTimer::OnTimer() const
{
    return m_core->onTimer;
}

void TRealTimer::SetOnTimer(TTimerEvent handler)
{
    std::lock_guard lock(m_core->lock);
    m_core->onTimer = std::move(handler);
}

void TRealTimer::SetPriority(TThreadPriority value)
{
    m_priority = value;
    // A worker clears its reference before it ends, and it is freed later on
    // the GUI thread: one seen here still exists.
    if (TThread *worker = m_core->worker.load())
        worker->SetPriority(value);
}

float TRealTimer::GetRealInterval() const
{
    if (DebugInterval)
        return float(Interval());
    std::lock_guard lock(m_core->lock);
    return m_core->realInterval;
}

void TRealTimer::ResetRealInterval()
{
    std::lock_guard lock(m_core->lock);
    m_core->realInterval = float(Interval());
}

void TRealTimer::DoSynchronize(const std::function<void()> &method)
{
    if (!method || m_core->workers.load() == 0)
        return;
    std::shared_ptr<Core> core = m_core;
    TThread::Synchronize([&] {
        TGuiCall inCall(*core);
        method();
    });
}

bool TRealTimer::WorkerRunning() const
{
    return m_core->workers.load() > 0;
}

void TRealTimer::SetInterval(int value)
{
    if (value == Interval())
        return;
    const bool wasEnabled = Enabled();
    SetEnabled(false);
    m_core->interval = value;
    ResetRealInterval();
    if (wasEnabled)
        SetEnabled(true);
}

void TRealTimer::SetEnabled(bool value)
{
    if (value == Enabled())
        return;
    m_core->enabled = value;
    const quint64 run = ++m_runs;
    if (!value) {
        stopThreads();
        return;
    }
    ResetRealInterval();
    waitForWorkers();
    // The wait dispatches events: a handler run meanwhile may have switched
    // the timer off, or off and on again with threads of its own.
    if (run != m_runs)
        return;
    startThreads();
}

void TRealTimer::startThreads()
{
    auto *worker = new TRealTimerThread(m_core);
    worker->SetFreeOnTerminate(true);
    worker->SetPriority(m_priority);
    ++m_core->workers;
    m_core->worker = worker;
    worker->Start();

    auto *pacer = new TRealTimerCycleThread(m_core);
    pacer->SetFreeOnTerminate(true);
    pacer->SetPriority(m_priority);
    m_pacer = pacer;
    pacer->Start();
}

void TRealTimer::stopThreads()
{
    if (m_pacer) {
        m_pacer->Terminate();
        m_core->stop.SetEvent();
        m_pacer = nullptr;
    }
    if (TThread *worker = m_core->worker.load()) {
        worker->Terminate();
        m_core->tick.SetEvent();
    }
}

bool TRealTimer::waitForWorkers()
{
    const std::shared_ptr<Core> core = m_core;
    if (core->workers.load() == 0)
        return true;
    // A worker of this timer waiting for its own end, or the GUI thread inside
    // a call that a worker of this timer is waiting for, would wait forever.
    if (auto *self = dynamic_cast<const TRealTimerThread *>(TThread::CurrentThread()); self && self->core() == core.get())
        return false;
    if (IsGuiThread() && core->guiCalls.load() > 0)
        return false;
    ProcessMessagesUntil([&] { return core->workers.load() == 0; });
    return true;
}
