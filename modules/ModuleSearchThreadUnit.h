#pragma once
// What a module record and the main window need of a module's search thread.
// The record owns the thread and stops it before the module goes away; the
// thread itself (TSearchStringThread) derives from this class.
#include <QString>

class TModuleSearchThread
{
public:
    TModuleSearchThread() = default;
    TModuleSearchThread(const TModuleSearchThread &) = delete;
    TModuleSearchThread &operator=(const TModuleSearchThread &) = delete;
    // Only called once the worker has ended (see TModuleItem::StopSearchThread).
    virtual ~TModuleSearchThread() = default;

    // Cancels a running search and queues the text.
    virtual void Search(const QString &text) = 0;
    // Drops the running search's result; does nothing while idle.
    virtual void Cancel() = 0;
    // A request is pending or being searched (the result may be on its way to
    // the GUI thread).
    virtual bool IsBusy() = 0;
    // Asks the worker to unload the index data at its next idle moment.
    virtual void Reset() = 0;
    // The next request is searched afresh, even for the text of the last one
    // (the module has become current again). Taken up between searches.
    virtual void ForgetLastQuery() {}
    // Asks the worker to load the index data now, at its next idle moment, so
    // that the first request does not wait for it.
    virtual void Preload() {}
    // Asks the worker to end and wakes it when it sleeps, also when it was
    // created suspended and never started.
    virtual void Terminate() = 0;
    // Blocks until the worker has ended.
    virtual void WaitFor() = 0;
};
