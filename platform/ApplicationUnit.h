#pragma once
// The application object. Every exception that escapes an event handler or a
// slot is caught where Qt delivers the event and handed to one exception
// handler on the GUI thread, so that an error in a handler reports itself and
// the program goes on running. Without a handler the plain error box shows it.
#include <QApplication>

#include <exception>
#include <functional>

class TApplication : public QApplication
{
public:
    TApplication(int &argc, char **argv);
    // Frees the threads that are ending and free themselves (a stopped
    // timer's) before the event queue they need goes.
    ~TApplication() override;

    bool notify(QObject *receiver, QEvent *event) override;
};

using TApplicationExceptionHandler = std::function<void(std::exception_ptr)>;

// Installs the handler of escaped exceptions (an empty one restores the plain
// error box) and returns the previous one.
TApplicationExceptionHandler SetApplicationExceptionHandler(TApplicationExceptionHandler handler);

// GUI thread: what the application object does with an escaped exception: the
// handler, or the plain error box. An exception the handler raises itself goes
// to the plain error box.
void HandleApplicationException(std::exception_ptr error);

// The plain error box: the exception's message, made to end with '.', under
// the application's title.
void ShowExceptionMessage(std::exception_ptr error);
