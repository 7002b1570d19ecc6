/*
 * Carries exceptions that escape Qt event delivery to one replaceable handler.
 * TApplication::notify captures the exception, then HandleApplicationException runs on the GUI
 * thread, directly or through a queued call. The error box and finally a log line catch what the
 * handler itself fails to deal with.
 */
#include "platform/ApplicationUnit.h"

#include "platform/Exceptions.h"
#include "platform/HandlerSlot.h"
#include "platform/MessageBoxUnit.h"
#include "platform/ThreadUnit.h"

namespace {

THandlerSlot<TApplicationExceptionHandler> &exceptionHandlerSlot()
{
    static THandlerSlot<TApplicationExceptionHandler> slot;
    return slot;
}

} // namespace

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv) {}

TApplication::~TApplication()
{
    FreeSelfFreeingThreads(5000);
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    std::exception_ptr error;
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // The exception_ptr keeps the exception object alive after this block ends, which the
        // queued call on another thread's behalf relies on.
        error = std::current_exception();
    }
    // Handled outside the catch block: the handler may run a modal loop.
    if (IsGuiThread())
        HandleApplicationException(error);
    else
        QMetaObject::invokeMethod(this, [error] { HandleApplicationException(error); }, Qt::QueuedConnection);
    // Tells the sender that the event was not handled; for an event on a worker thread this
    // returns without waiting for the report.
    return false;
}

TApplicationExceptionHandler SetApplicationExceptionHandler(TApplicationExceptionHandler handler)
{
    return exceptionHandlerSlot().Exchange(std::move(handler));
}

void HandleApplicationException(std::exception_ptr error)
{
    const TApplicationExceptionHandler handler = exceptionHandlerSlot().Get();
    try {
        if (handler)
            handler(error);
        else
            ShowExceptionMessage(error);
        return;
    } catch (...) {
        // The handler's own exception replaces the one it was given, so the box below shows only
        // the newer error.
        error = std::current_exception();
    }
    // Nothing may leave here: the caller is Qt's event delivery.
    try {
        ShowExceptionMessage(error);
    } catch (...) {
        qWarning("An error could not be reported: %s", qUtf8Printable(ExceptionText(error)));
    }
}

void ShowExceptionMessage(std::exception_ptr error)
{
    QString text = ExceptionText(error);
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    ShowMessageBox(text, QGuiApplication::applicationDisplayName(), MsgIcon::Error);
}
