#pragma once
// Commands a window posts to itself (or to another window) so that they run
// after the input event being handled has finished: a posted event of type
// QEvent::User + N, N being the command's number above WM_USER in the old
// message numbering (UM_SHOWSLIDE = WM_USER + 100 is command 100).
//
//     PostCommand(this, UM_SHOWSLIDE);
//     bool TMainForm::event(QEvent *e)
//     {
//         if (const TPostedCommand *c = AsPostedCommand(e)) {
//             switch (c->Command()) { case UM_SHOWSLIDE: ...; return true; }
//         }
//         return QWidget::event(e);
//     }
#include <QCoreApplication>
#include <QEvent>
#include <QObject>

// The old WM_USER; only for numbers written as WM_USER + N.
constexpr int WM_USER = 0x0400;

class TPostedCommand : public QEvent
{
public:
    TPostedCommand(int command, qintptr wParam, qintptr lParam)
        : QEvent(TypeOf(command)), m_command(command), m_wParam(wParam), m_lParam(lParam)
    {
    }

    int Command() const { return m_command; }
    qintptr WParam() const { return m_wParam; }
    qintptr LParam() const { return m_lParam; }

    // Command numbers from 0 to QEvent::MaxUser - QEvent::User.
    static constexpr QEvent::Type TypeOf(int command) { return QEvent::Type(QEvent::User + command); }

private:
    int m_command;
    qintptr m_wParam;
    qintptr m_lParam;
};

// Queues the command for target; it is delivered by the event loop once the
// current event has been handled, in the order posted. A null target drops it.
inline void PostCommand(QObject *target, int command, qintptr wParam = 0, qintptr lParam = 0)
{
    Q_ASSERT(command >= 0 && command <= QEvent::MaxUser - QEvent::User);
    if (target)
        QCoreApplication::postEvent(target, new TPostedCommand(command, wParam, lParam));
}

// The command carried by e, or null when e is no posted command.
inline const TPostedCommand *AsPostedCommand(const QEvent *e)
{
    if (!e || e->type() < QEvent::User || e->type() > QEvent::MaxUser)
        return nullptr;
    return dynamic_cast<const TPostedCommand *>(e);
}
