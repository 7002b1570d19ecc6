#pragma once
// The file systems mounted for this process, as the kernel lists them, and
// which of them are local disks worth walking: network and pseudo file
// systems (proc, sysfs, tmpfs, ...) are not.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct TMountEntry
{
    QString device;     // "major:minor" of the file system
    QString root;       // the folder of the file system mounted here ("/" for all of it)
    QString mountPoint; // where it is mounted
    QString type;       // "ext4", "nfs", "fuse.sshfs", ...
    bool operator==(const TMountEntry &) const = default;
};

// The lines of a "mountinfo" table; lines that are not well formed are
// skipped, octal escapes in paths (\040 for a blank) are decoded.
QList<TMountEntry> ParseMountInfo(const QByteArray &text);
// This process's table ("/proc/self/mountinfo"); empty when it cannot be read.
QList<TMountEntry> ReadMountTable();

// Whether a file system of this type lies on a local disk: false for network
// file systems (nfs, cifs, sshfs and other FUSE file systems except fuseblk,
// ...) and pseudo ones (proc, sysfs, tmpfs, devpts, cgroup, autofs, ...).
bool IsLocalDiskFileSystem(const QString &type);

// The mount points of the local disk file systems in table order, each file
// system once: of several mounts of one device the one showing most of it
// (a bind mount of one of its folders gives way to the whole).
QStringList LocalFileSystemRoots(const QList<TMountEntry> &mounts);

// Every mount point of the table.
QStringList MountPoints(const QList<TMountEntry> &mounts);
