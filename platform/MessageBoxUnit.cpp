/*
 * Shows a message box and returns the answer as an mr code, on whichever thread the request
 * arrives. A request made off the application's thread is passed through TThread::Synchronize;
 * from there both paths meet in showOnThisThread, which asks the installed handler or, if there is
 * none, builds a real QMessageBox. The handler slot is shared by the whole program, and
 * ScopedMessageBoxRecorder borrows it for its lifetime.
 */
#include "platform/MessageBoxUnit.h"

#include "platform/HandlerSlot.h"
#include "platform/ThreadUnit.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

namespace {

THandlerSlot<MessageBoxHandler> &messageBoxHandlerSlot()
{
    static THandlerSlot<MessageBoxHandler> slot;
    return slot;
}

int showReal(const MessageBoxRequest &r)
{
    QMessageBox box(r.parent);
    box.setText(r.text);
    box.setWindowTitle(r.caption);
    switch (r.icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    }
    switch (r.buttons) {
    case MsgButtons::OK: box.setStandardButtons(QMessageBox::Ok); break;
    case MsgButtons::OKCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MsgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Ok: return mrOK;
    case QMessageBox::Yes: return mrYes;
    case QMessageBox::No: return mrNo;
    case QMessageBox::Cancel: return mrCancel;
    // Any other result counts as OK for a box with only that button and as mrCancel for the rest,
    // so even a YesNo caller must expect mrCancel.
    default: return r.buttons == MsgButtons::OK ? mrOK : mrCancel;
    }
}

int showOnThisThread(const MessageBoxRequest &r)
{
    // The local copy keeps the function alive during the call, even if the handler replaces itself
    // in the slot.
    const MessageBoxHandler handler = messageBoxHandlerSlot().Get();
    return handler ? handler(r) : showReal(r);
}

} // namespace

int ShowMessageBox(const MessageBoxRequest &request)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        return showOnThisThread(request);
    // A worker hands the box to the GUI thread and waits for the answer; as a
    // synchronised call it is also served while the GUI thread waits for this
    // worker. The parent window belongs to the GUI thread, so it is dropped here.
    MessageBoxRequest copy = request;
    copy.parent = nullptr;
    int result = mrNone;
    // Capturing locals by reference relies on this call blocking until the lambda has run.
    TThread::Synchronize([&] { result = showOnThisThread(copy); });
    return result;
}

int ShowMessageBox(const QString &text, const QString &caption, MsgIcon icon, MsgButtons buttons, QWidget *parent)
{
    return ShowMessageBox(MessageBoxRequest{text, caption, icon, buttons, parent});
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    return messageBoxHandlerSlot().Exchange(std::move(handler));
}

ScopedMessageBoxRecorder::ScopedMessageBoxRecorder(int answer_) : answer(answer_)
{
    // The handler holds this, so the recorder must stay in place while installed. Nested recorders
    // must end in reverse order, as each puts back the handler it found.
    m_previous = SetMessageBoxHandler([this](const MessageBoxRequest &r) {
        shown.append(r);
        // With answers {mrYes, mrNo} and answer mrOK, successive boxes return 6, 7, 1, 1.
        return answers.isEmpty() ? answer : answers.takeFirst();
    });
}

ScopedMessageBoxRecorder::~ScopedMessageBoxRecorder()
{
    SetMessageBoxHandler(std::move(m_previous));
}
