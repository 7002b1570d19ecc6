#pragma once
// The real time between two moments, from the monotonic clock: milliseconds
// with sub-millisecond resolution, unaffected by changes of the wall clock.
// Animations scale their steps by it.
#include <QElapsedTimer>

class TIntervalTimer
{
public:
    TIntervalTimer() { Restart(); }

    void Restart()
    {
        m_timer.start();
        m_lapStartNs = 0;
    }
    // Since the start (or Restart).
    double ElapsedMs() const { return double(m_timer.nsecsElapsed()) / 1e6; }
    // Since the previous Lap() (or the start); the next lap begins now.
    double Lap()
    {
        const qint64 now = m_timer.nsecsElapsed();
        const qint64 lap = now - m_lapStartNs;
        m_lapStartNs = now;
        return double(lap) / 1e6;
    }

private:
    QElapsedTimer m_timer;
    qint64 m_lapStartNs = 0;
};
