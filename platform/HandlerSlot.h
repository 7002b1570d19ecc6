#pragma once
// A replaceable hook of the program (message boxes, links handed to the
// desktop, exceptions that escape a handler or a worker): tests install their
// own. Installed and read under a lock from any thread; a caller calls the
// copy it read, outside the lock, so that the hook may replace itself.
#include <mutex>
#include <utility>

template <class Handler>
class THandlerSlot
{
public:
    // Installs the handler (an empty one restores the default) and returns the previous one.
    Handler Exchange(Handler handler)
    {
        std::lock_guard lock(m_mutex);
        std::swap(m_handler, handler);
        return handler;
    }
    // A copy of the installed handler.
    Handler Get() const
    {
        std::lock_guard lock(m_mutex);
        return m_handler;
    }

private:
    mutable std::mutex m_mutex;
    Handler m_handler;
};
