#pragma once
// The operator's slide commands (show, hide, the page steps, the empty slide,
// the black screen, the common background) carried out one after the other
// in the order given, each whole before the next begins. A button or key
// queues its command so that its own input event ends first; a command given
// directly (Esc, Enter, a double click, the arrow keys) waits behind those
// already queued; a command that waits inside a running one (its fade pumps
// events, a box is open) runs when that one has ended; and every command
// still waiting runs before the next key press or mouse button reaches the
// program, so that a click given after a command does not change what the
// command shows. Nothing here runs an event loop of its own.
#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>

class TSlideCommandQueue
{
public:
    using TCommand = std::function<void()>;
    // Asks the event loop to call RunWaiting once the current event has been
    // handled (the window posts itself `message`, marked as queued).
    using TWake = std::function<void(int message)>;

    explicit TSlideCommandQueue(TWake wake);
    ~TSlideCommandQueue();
    TSlideCommandQueue(const TSlideCommandQueue &) = delete;
    TSlideCommandQueue &operator=(const TSlideCommandQueue &) = delete;

    // A button's or key's command: queued behind those waiting; `message`
    // goes to the wake call.
    void Post(int message, TCommand command);

    // Called first by each command with a way to call it again: true when
    // this call is the command's turn (its body runs now). Otherwise the
    // command goes behind those waiting and, unless one is running, the
    // waiting commands run at once, this one with them; false then.
    //     void TMainForm::HideSlide()
    //     {
    //         if (!SlideCommands->Take([this] { HideSlide(); }))
    //             return;
    //         ...
    //     }
    bool Take(TCommand again);

    // Runs the waiting commands in order; nothing while one is running (it
    // goes on with them when it ends).
    void RunWaiting();

    qsizetype Waiting() const { return qsizetype(m_waiting.size()); }
    bool Running() const { return m_running; }

    // From now on the waiting commands run before a key press or a mouse
    // button or wheel event of the window system reaches `app`'s objects
    // (an event filter on it, consulted before those installed earlier).
    void RunBeforeInput(QObject *app);

    // The mark of a wake's posted message (its first parameter), so that the
    // window tells it from a command posted without the queue.
    static constexpr qintptr WakeMark = 0x51;

private:
    class TInputBarrier;

    TWake m_wake;
    std::deque<TCommand> m_waiting;
    bool m_running = false;
    // The queue calls a command: its Take is its turn.
    bool m_turn = false;
    QPointer<QObject> m_barrier;
};
