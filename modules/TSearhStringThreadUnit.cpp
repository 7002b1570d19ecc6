// The per-module search thread: the request state under its own lock, the
// worker loop, and delivery of results to the GUI thread.
#include "modules/TSearhStringThreadUnit.h"

#include <mutex>
#include <utility>

const QString TSearchStringThread::SearchErrorText = QStringLiteral("Error when search is active:\n");
const QString TSearchStringThread::SearchErrorCaption = QStringLiteral("Error");

TSearchStringThread::TSearchStringThread(bool createSuspended, const QString &indexFile,
                                         TEngineErrorHost *errorHost)
    : m_errorHost(errorHost), m_index(std::make_unique<TCharIndexV21>(indexFile))
{
    // Set before Open so that the host is already in place during opening. The worker starts last,
    // because it uses the index from its first pass.
    m_index->ErrorHost = errorHost;
    m_index->Open();
    if (!createSuspended)
        Start();
}

TSearchStringThread::~TSearchStringThread()
{
    // A result on its way to the GUI thread is dropped, not handed over by a dying sender.
    Cancel();
    // The worker runs this class's Execute on these members, so it must have ended before they are
    // destroyed.
    TThread::Terminate();
    TThread::WaitFor();
}

void TSearchStringThread::Search(const QString &text)
{
    // With a closed index the request is dropped and OnSearchDone is not called.
    if (!m_index->IsOpen())
        return;
    {
        std::lock_guard lock(m_lock);
        // The same text already queued or running is left to finish instead of being started over.
        if (m_busy && !m_cancelled && text == m_pendingText)
            return;
    }
    Cancel();
    QueueSearch(text);
}

void TSearchStringThread::QueueSearch(const QString &text)
{
    TReferenceList again;
    bool answered = false;
    {
        std::lock_guard lock(m_lock);
        // Only an idle worker's kept result may answer. Reset and ForgetLastQuery clear
        // m_hasResult, which forces a fresh search.
        if (!m_busy && m_hasResult && text == m_pendingText && text == m_resultText) {
            answered = true;
            again = m_lastResult;
        } else {
            m_pendingText = text;
            m_newRequest = true;
            // Busy from the moment of queueing, so IsBusy also covers a request the worker has not
            // taken yet.
            m_busy = true;
            m_wake.SetEvent();
        }
    }
    // The callback runs on the caller's thread, after the lock is released and with a copy, so the
    // receiver may start another search from it.
    if (answered) {
        if (OnSearchDone)
            OnSearchDone(this, again);
        return;
    }
    if (!Started())
        Start();
}

// Runs through Synchronize after runQuery has decided to deliver. A cancel, a new request, a reset
// or a termination may have come in between, so all of them are tested again.
void TSearchStringThread::SyncSearchDone()
{
    TReferenceList results;
    {
        std::lock_guard lock(m_lock);
        if (m_cancelled || m_newRequest || !m_hasResult || Terminated())
            return;
        results = m_lastResult;
        // Idle from the moment the result is handed over: the same text asked
        // again by the receiver is answered from it, not dropped as the query
        // still running (the worker only notices it is idle after we return).
        m_busy = false;
    }
    if (OnSearchDone)
        OnSearchDone(this, results);
}

void TSearchStringThread::Cancel()
{
    SetCancelled(true);
}

bool TSearchStringThread::IsBusy()
{
    std::lock_guard lock(m_lock);
    // A worker stopped before it could take its request is not busy any more.
    return m_busy && !Finished();
}

void TSearchStringThread::Reset()
{
    // Only marks the wish; the worker unloads in a pass of Execute that finds no request. Dropping
    // the kept result makes the same text count as new.
    std::lock_guard lock(m_lock);
    m_reset = true;
    m_pendingText.clear();
    m_hasResult = false;
    m_wake.SetEvent();
}

void TSearchStringThread::ForgetLastQuery()
{
    std::lock_guard lock(m_lock);
    // The worker is not woken: the mark is taken up in its next pass, before that pass runs a
    // query.
    m_forget = true;
    m_hasResult = false;
}

void TSearchStringThread::Preload()
{
    if (!m_index->IsOpen())
        return;
    {
        std::lock_guard lock(m_lock);
        m_preload = true;
        // Withdraws an unload not yet carried out, which would otherwise win over the preload in
        // Execute.
        m_reset = false;
        m_wake.SetEvent();
    }
    if (!Started())
        Start();
}

void TSearchStringThread::Terminate()
{
    TThread::Terminate();
}

void TSearchStringThread::WaitFor()
{
    TThread::WaitFor();
}

void TSearchStringThread::TerminatedSet()
{
    // A worker asleep in Execute tests Terminated only after it wakes.
    m_wake.SetEvent();
}

void TSearchStringThread::SetBusy(bool busy)
{
    std::lock_guard lock(m_lock);
    m_busy = busy;
}

void TSearchStringThread::SetCancelled(bool cancelled)
{
    std::lock_guard lock(m_lock);
    if (cancelled == m_cancelled)
        return;
    // The index's abort flag and m_cancelled change together under the lock, so a query is not
    // left with one set and the other clear.
    if (!cancelled) {
        m_cancelled = false;
        m_index->SetAbort(false);
    } else if (m_busy) {
        // Nothing to cancel while idle.
        m_index->SetAbort(true);
        m_cancelled = true;
    }
}

bool TSearchStringThread::IsCancelled()
{
    std::lock_guard lock(m_lock);
    return m_cancelled;
}

void TSearchStringThread::SetReset(bool reset)
{
    std::lock_guard lock(m_lock);
    m_reset = reset;
}

bool TSearchStringThread::IsReset()
{
    std::lock_guard lock(m_lock);
    return m_reset;
}

QString TSearchStringThread::TakeSearchText()
{
    std::lock_guard lock(m_lock);
    // A request queued from here on sets the mark again, which tells runQuery that its result is
    // outdated.
    m_newRequest = false;
    return m_pendingText;
}

// Runs one query on the worker and ends in one of three ways: a kept and possibly delivered
// result, a discarded one after a cancel or abort, or a damage report. Exceptions not caused by a
// damaged index go on to Execute.
void TSearchStringThread::runQuery(const QString &text)
{
    bool damaged = false;
    try {
        m_index->Search(text);
    } catch (const std::exception &) {
        if (!m_index->Damaged())
            throw;
        damaged = true;
    }
    bool deliver = false;
    {
        std::lock_guard lock(m_lock);
        if (!damaged && !m_cancelled && !m_index->Aborted()) {
            m_lastResult = m_index->Results();
            m_resultText = text;
            m_hasResult = true;
            // When a newer request is waiting, the result is kept but not handed over.
            deliver = !m_newRequest;
        } else {
            m_hasResult = false;
        }
    }
    // The worker waits until the GUI thread has taken the result.
    if (deliver)
        TThread::Synchronize([this] { SyncSearchDone(); });
    if (damaged)
        reportDamage();
    else
        reportOlderSplitting();
}

void TSearchStringThread::reportOlderSplitting()
{
    // Told at most once per thread object, and only for a loaded index without Unicode separators.
    // The notice uses the same callback as damage.
    if (m_olderSplittingTold || !m_index->IsLoaded() || m_index->UnicodeSeparators())
        return;
    m_olderSplittingTold = true;
    reportDamage();
}

void TSearchStringThread::reportDamage()
{
    TThread::Synchronize([this] {
        // Tested on the GUI thread at delivery, since a termination may arrive while the call is
        // waiting.
        if (OnIndexDamaged && !Terminated())
            OnIndexDamaged(this);
    });
}

void TSearchStringThread::preload()
{
    try {
        m_index->SetLoaded(true);
    } catch (const std::exception &) {
        // Damage goes to OnIndexDamaged; other failures are left for Execute to report as an
        // error.
        if (!m_index->Damaged())
            throw;
        reportDamage();
        return;
    }
    reportOlderSplitting();
}

void TSearchStringThread::reportError(const std::exception &e)
{
    const QString reason = QString::fromUtf8(e.what());
    ReportEngineError(m_errorHost,
                      [&] { return TEngineError{SearchErrorText + reason, SearchErrorCaption, MsgIcon::Error}; });
}

// Each pass takes the pending marks under the lock and acts on them after releasing it, so callers
// are not held up by a long search. A request comes before an unload, and the worker sleeps only
// when a pass finds nothing to do.
void TSearchStringThread::Execute()
{
    while (!Terminated()) {
        QString text;
        bool run = false, unload = false, forget = false, load = false;
        {
            // m_lock has to be recursive: TakeSearchText, SetBusy, SetCancelled, IsReset and
            // SetReset lock it again inside this block.
            std::lock_guard lock(m_lock);
            // Read and cleared in one step, so a call arriving later sets the mark anew for the
            // next pass.
            forget = std::exchange(m_forget, false);
            load = std::exchange(m_preload, false);
            if (m_newRequest && m_index->IsOpen()) {
                text = TakeSearchText();
                SetBusy(true);
                // A cancel aimed at an earlier query must not stop this one.
                SetCancelled(false);
                run = true;
            } else {
                // No request, or one the closed index cannot answer.
                m_newRequest = false;
                SetBusy(false);
                unload = IsReset();
                SetReset(false);
            }
        }
        if (forget)
            m_index->ForgetLastQuery();
        // A preload gives way to a request or unload found in the same pass and is not tried
        // again, as its mark is already cleared.
        if (load && !run && !unload && m_index->IsOpen() && !m_index->IsLoaded()) {
            try {
                preload();
            } catch (const std::exception &e) {
                reportError(e);
            }
            continue;
        }
        if (run) {
            try {
                runQuery(text);
            } catch (const std::exception &e) {
                {
                    std::lock_guard lock(m_lock);
                    // After a failure the same text must be searched again, not answered from an
                    // earlier result.
                    m_hasResult = false;
                }
                reportError(e);
            }
            // Clears a cancel that arrived during the query, together with the index's abort flag.
            SetCancelled(false);
            continue;
        }
        if (unload) {
            m_index->SetLoaded(false);
            continue;
        }
        m_wake.WaitFor();
    }
    // A request may still be marked busy when the loop ends; clearing the state lets a waiting
    // StopSearchThread go on.
    std::lock_guard lock(m_lock);
    m_cancelled = false;
    m_index->SetAbort(false);
    SetBusy(false);
}
