#pragma once
// The search thread of one module: runs the queries of the search box on the
// module's word index off the GUI thread. A new text cancels the query in
// progress; only the result of the latest text reaches the GUI thread.
#include "modules/CharIndexUnitV21.h"
#include "modules/ModuleSearchThreadUnit.h"
#include "platform/SyncObjs.h"
#include "platform/ThreadUnit.h"

#include <QString>

#include <exception>
#include <functional>
#include <memory>

class TSearchStringThread;

// Runs on the GUI thread with the result of a finished query; the list is the
// caller's to copy (it is not kept for it).
using TSearchDoneEvent = std::function<void(TSearchStringThread *sender, const TReferenceList &results)>;
// Runs on the GUI thread when the thread's index file turned out damaged (the
// thread answers nothing from then on) or, once loaded, to hold words of the
// older splitting (it answers as they were split): either way its module
// needs a new index.
using TIndexDamagedEvent = std::function<void(TSearchStringThread *sender)>;

class TSearchStringThread : public TThread, public TModuleSearchThread
{
public:
    // Opens the index (header only); without createSuspended the worker starts
    // at once. The failures of the index and of the queries go to errorHost.
    TSearchStringThread(bool createSuspended, const QString &indexFile, TEngineErrorHost *errorHost = nullptr);
    // Stops the worker, then closes the index.
    ~TSearchStringThread() override;

    // Set on the GUI thread before the first request.
    TSearchDoneEvent OnSearchDone;
    TIndexDamagedEvent OnIndexDamaged;

    // GUI thread. The text as the search box normalised it. Nothing happens
    // while the index is not open. A text the running query already searches
    // for is left to it; any other cancels it and is queued.
    void Search(const QString &text) override;
    // Drops the running query's result; nothing while idle.
    void Cancel() override;
    bool IsBusy() override;
    // The worker unloads the index data at its next idle moment; the pending text is forgotten.
    void Reset() override;
    void Terminate() override;
    void WaitFor() override;
    void ForgetLastQuery() override;
    // Starts the worker when it was never started; a Reset after it unloads again.
    void Preload() override;

    // Queues the text. The text of the last request again, with no query
    // running, is answered at once with that query's result, but only when it
    // ran to its end; a cancelled one is searched again.
    void QueueSearch(const QString &text);
    // Hands the last result to OnSearchDone, on the GUI thread, unless a newer
    // request or a cancel has made it stale meanwhile.
    void SyncSearchDone();

    // Locked accessors of the request state.
    void SetBusy(bool busy);
    void SetCancelled(bool cancelled);
    bool IsCancelled();
    void SetReset(bool reset);
    bool IsReset();
    QString TakeSearchText();

    bool IndexOpen() const { return m_index->IsOpen(); }
    // The index; the worker uses it while a query runs.
    TCharIndexV21 *Index() const { return m_index.get(); }

    // "Error when search is active:\n" and "Error": the error reported for a
    // query that failed.
    static const QString SearchErrorText;
    static const QString SearchErrorCaption;

protected:
    void Execute() override;
    void TerminatedSet() override;

private:
    // Runs one query and hands its result (or the index's damage) to the GUI thread.
    void runQuery(const QString &text);
    // Loads the index data; a damaged index is reported as a query would.
    void preload();
    void reportDamage();
    void reportError(const std::exception &e);
    // Once: the loaded index holds words of the older splitting.
    void reportOlderSplitting();

    TCriticalSection m_lock;
    bool m_busy = false;
    bool m_cancelled = false;
    bool m_newRequest = false;
    bool m_reset = false;
    bool m_forget = false;
    bool m_preload = false;
    bool m_olderSplittingTold = false;
    QString m_pendingText;
    // The last query that ran to its end, kept for a repeated request.
    bool m_hasResult = false;
    QString m_resultText;
    TReferenceList m_lastResult;
    // Wakes an idle worker: a request, a reset or the end.
    TEvent m_wake;
    TEngineErrorHost *m_errorHost;
    std::unique_ptr<TCharIndexV21> m_index;
};
