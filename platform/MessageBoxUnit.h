#pragma once
// Every message box of the program goes through here, so that tests can answer
// them and so that a worker thread never shows one itself: a box asked for on a
// worker is shown by the GUI thread while the worker waits for the answer.
#include "platform/MessageKinds.h"

#include <QList>
#include <QString>

#include <functional>

class QWidget;

struct MessageBoxRequest
{
    QString text;
    QString caption;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::OK;
    QWidget *parent = nullptr;
};

using MessageBoxHandler = std::function<int(const MessageBoxRequest &)>;

// Shows the box (or asks the installed handler) and returns the answer.
int ShowMessageBox(const MessageBoxRequest &request);
int ShowMessageBox(const QString &text, const QString &caption, MsgIcon icon,
                   MsgButtons buttons = MsgButtons::OK, QWidget *parent = nullptr);

// Replaces the real boxes (tests); an empty handler restores them. Returns the previous one.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// Records every request and answers it while it lives (tests): with the
// answers queued, in turn, then with a fixed result.
class ScopedMessageBoxRecorder
{
public:
    explicit ScopedMessageBoxRecorder(int answer = mrOK);
    ~ScopedMessageBoxRecorder();
    int answer;
    QList<int> answers;
    QList<MessageBoxRequest> shown;

private:
    MessageBoxHandler m_previous;
};
