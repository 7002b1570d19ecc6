/*
 * Holds commands in a deque and runs them one at a time from RunWaiting. A command enters through
 * Post or through its own Take; the loop sets m_turn just before calling it, and the Take inside
 * the command uses that mark up to learn that its body may run. The input barrier calls the same
 * loop ahead of a key or button.
 */
#include "mainwindow/window/SlideCommandQueueUnit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScopeGuard>

// Runs what waits before the operator's next key or button reaches any
// object: the input that follows a command comes after it.
class TSlideCommandQueue::TInputBarrier : public QObject
{
public:
    TInputBarrier(TSlideCommandQueue &queue, QObject *app) : QObject(app), m_queue(queue) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only input from the window system counts, not events the program sends itself. While a
        // command runs, its loop already takes care of the rest.
        if (event->spontaneous() && m_queue.Waiting() > 0 && !m_queue.Running()) {
            switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
                m_queue.RunWaiting();
                break;
            default:
                break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TSlideCommandQueue &m_queue;
};

TSlideCommandQueue::TSlideCommandQueue(TWake wake) : m_wake(std::move(wake)) {}

TSlideCommandQueue::~TSlideCommandQueue()
{
    // The filter goes with the queue (unless the application went first).
    delete m_barrier.data();
}

void TSlideCommandQueue::Post(int message, TCommand command)
{
    m_waiting.push_back(std::move(command));
    if (m_wake)
        m_wake(message);
}

bool TSlideCommandQueue::Take(TCommand again)
{
    if (m_turn) {
        // The turn is good for one Take: a second command called from this one's body finds it
        // false and is queued.
        m_turn = false;
        return true;
    }
    m_waiting.push_back(std::move(again));
    RunWaiting();
    return false;
}

void TSlideCommandQueue::RunWaiting()
{
    if (m_running)
        return;
    m_running = true;
    // Resets both flags even when a command throws; otherwise m_running would stay true and no
    // later command would run.
    const auto done = qScopeGuard([this] {
        m_running = false;
        m_turn = false;
    });
    while (!m_waiting.empty()) {
        // Taken out before the call, since the command may add to the deque while it runs; the
        // loop then picks up what was added.
        TCommand command = std::move(m_waiting.front());
        m_waiting.pop_front();
        m_turn = true;
        if (command)
            command();
        m_turn = false;
    }
}

void TSlideCommandQueue::RunBeforeInput(QObject *app)
{
    if (!app || m_barrier)
        return;
    m_barrier = new TInputBarrier(*this, app);
    app->installEventFilter(m_barrier);
}
