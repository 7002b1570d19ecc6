/*
 * Builds the event from a flag under a mutex and a condition variable that wakes waiters to check
 * it.
 */
#include "platform/SyncObjs.h"

#include <chrono>

TEvent::TEvent(bool manualReset, bool initialState) : m_manualReset(manualReset), m_set(initialState) {}

void TEvent::SetEvent()
{
    {
        std::lock_guard lock(m_mutex);
        m_set = true;
    }
    if (m_manualReset)
        m_cond.notify_all();
    else
        m_cond.notify_one();
}

void TEvent::ResetEvent()
{
    std::lock_guard lock(m_mutex);
    m_set = false;
}

TWaitResult TEvent::WaitFor(int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    const auto isSet = [this] { return m_set; };
    if (timeoutMs < 0)
        m_cond.wait(lock, isSet);
    else if (!m_cond.wait_for(lock, std::chrono::milliseconds(timeoutMs), isSet))
        return wrTimeout;
    // Cleared under the lock that saw it set, so no second wait passes on the same signal.
    if (!m_manualReset)
        m_set = false;
    return wrSignaled;
}
