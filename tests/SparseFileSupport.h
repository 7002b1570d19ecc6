#pragma once
// Files of gigabytes that take no room on the disk, for the readers that must
// refuse a file by its size before reading it.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/stat.h>

// A file of `size` bytes, a hole but for `head` at its start. False when it
// cannot be made.
inline bool makeSparseFile(const QString &path, qint64 size, const QByteArray &head = QByteArray())
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(head) == head.size() && file.resize(size);
}

// The blocks of the disk a file takes: a sparse file that was never written
// over takes (nearly) none; -1 when it does not exist.
inline qint64 diskBlocks(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_blocks) : -1;
}

// What the process has read so far through read(2) and its kin, all its
// threads together (the kernel's "rchar"); -1 where the kernel does not keep
// the count. Taken before and after a call, it tells whether the call read a
// file's bytes, however loaded the machine is.
inline qint64 bytesReadSoFar()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}
