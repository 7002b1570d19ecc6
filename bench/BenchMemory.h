#pragma once
// The process's resident memory for the benchmarks that give it: now, and the
// peak since the peak was last reset (Linux keeps it per process; writing 5
// to clear_refs starts it afresh from what is resident now).
#include <QFile>
#include <QString>

namespace BenchMemory {

// A field of /proc/self/status in MB ("VmRSS", "VmHWM"); 0 when unknown.
inline double StatusMb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

inline double ResidentMb()
{
    return StatusMb("VmRSS");
}

inline double PeakMb()
{
    return StatusMb("VmHWM");
}

// The peak starts again from what is resident now.
inline void ResetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

} // namespace BenchMemory
