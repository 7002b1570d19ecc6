/*
 * Reads the kernel's mount table and picks out the folders that lie on local disks. ReadMountTable
 * hands the raw bytes to ParseMountInfo, which turns each usable line into an entry.
 * LocalFileSystemRoots filters such entries by type and keeps one per device number, while
 * MountPoints lists them unfiltered. Nothing is cached between calls, so a new read shows the
 * mounts of that moment.
 */
#include "platform/MountTableUnit.h"

#include <QFile>
#include <QHash>
#include <QSet>

namespace {

// "\040" and the like back into their bytes.
QByteArray unescape(const QByteArray &field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field[i];
        // Three characters must follow the backslash; a shorter tail is copied unchanged.
        if (c == '\\' && i + 3 < field.size()) {
            const QByteArray digits = field.mid(i + 1, 3);
            bool ok = digits.size() == 3;
            for (const char d : digits)
                ok = ok && d >= '0' && d <= '7';
            if (ok) {
                // "040" in base 8 is 32, a blank. The decoded byte is not scanned again, so
                // "\134040" gives the text "\040" and not a blank.
                out.append(char(digits.toInt(nullptr, 8)));
                i += 3;
                continue;
            }
        }
        out.append(c);
    }
    return out;
}

QString pathField(const QByteArray &field)
{
    // Escapes stand for single bytes, so they are undone before the name is decoded; a character
    // of several bytes may be written as several escapes.
    return QFile::decodeName(unescape(field));
}

} // namespace

QList<TMountEntry> ParseMountInfo(const QByteArray &text)
{
    QList<TMountEntry> mounts;
    for (const QByteArray &line : text.split('\n')) {
        // Splitting at blanks is sound because blanks inside paths are still escaped here. An
        // empty line gives one empty field and fails the size test below.
        const QList<QByteArray> fields = line.simplified().split(' ');
        // id, parent, major:minor, root, mount point, options, optional
        // fields ending with "-", then type, source and super options.
        const qsizetype dash = fields.indexOf("-", 6);
        // The search starts at index 6, past the fixed fields, so a folder named "-" is not taken
        // for the separator. In "25 1 8:2 / /home rw - ext4 /dev/sda2 rw" the dash is at 6 and the
        // type at 7.
        if (fields.size() < 7 || dash < 0 || dash + 1 >= fields.size())
            continue;
        TMountEntry entry;
        entry.device = QString::fromLatin1(fields[2]);
        entry.root = pathField(fields[3]);
        entry.mountPoint = pathField(fields[4]);
        entry.type = pathField(fields[dash + 1]);
        // Entries whose mount point is not an absolute path are dropped.
        if (!entry.mountPoint.startsWith(QLatin1Char('/')))
            continue;
        mounts.append(entry);
    }
    return mounts;
}

QList<TMountEntry> ReadMountTable()
{
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return ParseMountInfo(file.readAll());
}

bool IsLocalDiskFileSystem(const QString &type)
{
    // The set names what is excluded, so an unknown type counts as local. Plain "fuse" is listed
    // but "fuseblk" is not, which is how block-device FUSE mounts pass.
    static const QSet<QString> notLocal = {
        // network
        QStringLiteral("nfs"), QStringLiteral("nfs4"), QStringLiteral("cifs"), QStringLiteral("smb3"),
        QStringLiteral("smbfs"), QStringLiteral("ncpfs"), QStringLiteral("afs"), QStringLiteral("9p"),
        QStringLiteral("ceph"), QStringLiteral("glusterfs"), QStringLiteral("lustre"), QStringLiteral("davfs"),
        QStringLiteral("coda"), QStringLiteral("rpc_pipefs"), QStringLiteral("fuse"),
        // pseudo
        QStringLiteral("proc"), QStringLiteral("sysfs"), QStringLiteral("tmpfs"), QStringLiteral("devtmpfs"),
        QStringLiteral("devpts"), QStringLiteral("ramfs"), QStringLiteral("cgroup"), QStringLiteral("cgroup2"),
        QStringLiteral("securityfs"), QStringLiteral("debugfs"), QStringLiteral("tracefs"), QStringLiteral("pstore"),
        QStringLiteral("bpf"), QStringLiteral("configfs"), QStringLiteral("fusectl"), QStringLiteral("mqueue"),
        QStringLiteral("hugetlbfs"), QStringLiteral("autofs"), QStringLiteral("binfmt_misc"),
        QStringLiteral("efivarfs"), QStringLiteral("nsfs"), QStringLiteral("selinuxfs"), QStringLiteral("rootfs"),
        QStringLiteral("sockfs"), QStringLiteral("pipefs"), QStringLiteral("devfs"), QStringLiteral("usbfs"),
        QStringLiteral("nfsd"), QStringLiteral("xenfs"), QStringLiteral("zonefs"),
    };
    const QString t = type.toLower();
    // FUSE file systems are network ones (sshfs, rclone, gvfs) but for the
    // block-device kind (ntfs-3g and the like).
    if (t.startsWith(QLatin1String("fuse.")))
        return false;
    return !t.isEmpty() && !notLocal.contains(t);
}

QStringList LocalFileSystemRoots(const QList<TMountEntry> &mounts)
{
    // Per device the entry that shows the shortest folder of it.
    QHash<QString, qsizetype> best;
    for (qsizetype i = 0; i < mounts.size(); ++i) {
        const TMountEntry &m = mounts[i];
        if (!IsLocalDiskFileSystem(m.type))
            continue;
        const auto it = best.constFind(m.device);
        // Strictly shorter, so the earlier of two equal entries stays. With roots "/home/a" and
        // then "/" on device 8:2, the second wins, 1 against 7 characters.
        if (it == best.constEnd() || m.root.size() < mounts[*it].root.size())
            best.insert(m.device, i);
    }
    QStringList roots;
    // A second pass over the list restores table order, which the hash does not keep. A device
    // without a local entry yields -1 and matches no index.
    for (qsizetype i = 0; i < mounts.size(); ++i)
        if (best.value(mounts[i].device, -1) == i)
            roots.append(mounts[i].mountPoint);
    return roots;
}

QStringList MountPoints(const QList<TMountEntry> &mounts)
{
    QStringList points;
    for (const TMountEntry &m : mounts)
        points.append(m.mountPoint);
    return points;
}
