#pragma once
// Synchronisation objects shared by the program's threads: an event (auto-reset
// unless asked otherwise) with a timed wait, and a re-entrant critical section.
#include <QRecursiveMutex>

#include <condition_variable>
#include <mutex>

enum TWaitResult { wrSignaled, wrTimeout };

// Auto-reset: SetEvent lets exactly one wait through (the one already waiting,
// or the next one to come) and the event is clear again; signals given while
// it is set merge into one. Manual reset: it stays set, letting every wait
// through, until ResetEvent.
class TEvent
{
public:
    explicit TEvent(bool manualReset = false, bool initialState = false);
    TEvent(const TEvent &) = delete;
    TEvent &operator=(const TEvent &) = delete;

    void SetEvent();
    void ResetEvent();
    // timeoutMs -1: no limit; 0: only looks.
    TWaitResult WaitFor(int timeoutMs = -1);

private:
    std::mutex m_mutex;
    std::condition_variable m_cond;
    const bool m_manualReset;
    bool m_set;
};

// A lock its owner may take again (a handler run under it may call code that
// takes it too). Usable with std::lock_guard / std::scoped_lock.
class TCriticalSection
{
public:
    void Enter() { m_mutex.lock(); }
    void Leave() { m_mutex.unlock(); }
    bool TryEnter() { return m_mutex.tryLock(); }

    void lock() { Enter(); }
    void unlock() { Leave(); }
    bool try_lock() { return TryEnter(); }

private:
    QRecursiveMutex m_mutex;
};
