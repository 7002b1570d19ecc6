/*
 * Splits a range into adjoining pieces, runs the first on the calling thread and the others on a
 * private pool, then waits on a semaphore for the pooled ones.
 */
#include "platform/ParallelUnit.h"

#include <QSemaphore>
#include <QThreadPool>

#include <sched.h>

#include <algorithm>

namespace {

// Set while a thread runs a piece. Without it a nested For could wait for pool threads that are
// themselves waiting.
thread_local bool insidePiece = false;

QThreadPool &pool()
{
    // A pool of its own: Qt's global pool may be busy with work that waits.
    static QThreadPool *const threads = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(Parallel::MaxThreads - 1);
        p->setExpiryTimeout(-1);
        return p;
    }();
    return *threads;
}

} // namespace

namespace Parallel {

int Threads()
{
    static const int count = [] {
        cpu_set_t set;
        CPU_ZERO(&set);
        const int cores = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
        return std::clamp(cores, 1, MaxThreads);
    }();
    return count;
}

void For(int count, int minPiece, const std::function<void(int, int)> &body)
{
    if (count <= 0)
        return;
    const int pieces = insidePiece ? 1 : std::clamp(count / std::max(minPiece, 1), 1, Threads());
    if (pieces == 1) {
        body(0, count);
        return;
    }
    auto piece = [&](int i) {
        // Count 10 in 3 pieces gives the bounds 0, 3, 6 and 10, without gaps.
        body(int(qint64(count) * i / pieces), int(qint64(count) * (i + 1) / pieces));
    };
    QSemaphore done;
    for (int i = 1; i < pieces; ++i)
        pool().start([&, i] {
            insidePiece = true;
            piece(i);
            insidePiece = false;
            done.release();
        });
    insidePiece = true;
    piece(0);
    insidePiece = false;
    // The queued tasks refer to locals of this call, so it must not return before they finish.
    done.acquire(pieces - 1);
}

} // namespace Parallel
