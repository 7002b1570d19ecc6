#include "platform/ApplicationUnit.h"

#include "platform/Exceptions.h"
#include "platform/MessageBoxUnit.h"
#include "platform/ThreadUnit.h"

#include <QMutex>

namespace {

QMutex handlerLock;

TApplicationExceptionHandler &handlerSlot()
{
    static TApplicationExceptionHandler handler;
    return handler;
}

} // namespace

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    std::exception_ptr error;
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        error = std::current_exception();
    }
    // Handled outside the catch block: the handler may run a modal loop.
    if (IsGuiThread())
        HandleApplicationException(error);
    else
        QMetaObject::invokeMethod(this, [error] { HandleApplicationException(error); }, Qt::QueuedConnection);
    return false;
}

TApplicationExceptionHandler SetApplicationExceptionHandler(TApplicationExceptionHandler handler)
{
    QMutexLocker guard(&handlerLock);
    TApplicationExceptionHandler previous = std::move(handlerSlot());
    handlerSlot() = std::move(handler);
    return previous;
}

void HandleApplicationException(std::exception_ptr error)
{
    TApplicationExceptionHandler handler;
    {
        QMutexLocker guard(&handlerLock);
        handler = handlerSlot();
    }
    try {
        if (handler)
            handler(error);
        else
            ShowExceptionMessage(error);
        return;
    } catch (...) {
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
