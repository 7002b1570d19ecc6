#include "platform/FileUtils.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileUtils {

QString toSlashes(const QString &path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

QString withTrailingSlash(const QString &folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

namespace {

QString joinPath(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

// One segment: exact match, else a case-insensitive one; empty when none exists.
QString resolveSegment(const QString &folder, const QString &segment)
{
    const QString exact = joinPath(folder, segment);
    QFileInfo fi(exact);
    if (fi.exists() || fi.isSymLink())
        return exact;
    QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &e : entries) {
        if (e.compare(segment, Qt::CaseInsensitive) == 0)
            return joinPath(folder, e);
    }
    return QString();
}

} // namespace

QString resolveCaseInsensitive(const QString &folder, const QString &name)
{
    const QString rel = toSlashes(name);
    const QStringList segments = rel.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current = toSlashes(folder);
    if (rel.startsWith(QLatin1Char('/')) && folder.isEmpty())
        current = QStringLiteral("/");
    for (int i = 0; i < segments.size(); ++i) {
        const QString &seg = segments[i];
        if (seg == QLatin1String(".") || seg == QLatin1String("..")) {
            current = joinPath(current, seg);
            continue;
        }
        const QString found = resolveSegment(current, seg);
        if (found.isEmpty()) {
            // Nothing further can match: keep the rest as given.
            QString rest = segments.mid(i).join(QLatin1Char('/'));
            return joinPath(current, rest);
        }
        current = found;
    }
    return current;
}

bool existsCaseInsensitive(const QString &folder, const QString &name)
{
    QFileInfo fi(resolveCaseInsensitive(folder, name));
    return fi.exists();
}

QString resolveInside(const QString &folder, const QString &name)
{
    const QString rel = toSlashes(name);
    if (folder.isEmpty() || rel.isEmpty() || rel.startsWith(QLatin1Char('/')))
        return QString();
    const QStringList segments = rel.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (segments.contains(QLatin1String("..")))
        return QString();
    const QString path = resolveCaseInsensitive(folder, rel);
    const QFileInfo info(path);
    // A link inside the folder may lead anywhere: where it ends counts.
    if (info.isSymLink() && !info.exists())
        return QString();
    if (info.exists() && !liesInside(path, folder))
        return QString();
    return path;
}

bool sameEntry(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

bool liesInside(const QString &path, const QString &folder)
{
    const QString inner = QFileInfo(path).canonicalFilePath();
    QString outer = QFileInfo(folder).canonicalFilePath();
    if (inner.isEmpty() || outer.isEmpty())
        return false;
    if (!outer.endsWith(QLatin1Char('/')))
        outer += QLatin1Char('/');
    return inner.startsWith(outer);
}

namespace {

bool failWith(QString *error, int code)
{
    if (error)
        *error = qt_error_string(code);
    return false;
}

// A descriptor opened without blocking, kept only when it is a regular file
// (closed otherwise, with the reason in *error).
bool keepIfRegular(int fd, QString *error)
{
    if (fd < 0)
        return failWith(error, errno);
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (error)
            *error = QStringLiteral("Not a regular file");
        return false;
    }
    return true;
}

// A new file beside `target` that nobody else has opened: created exclusively,
// never through a link. Its mode is 0666 less the umask, as for any new file.
int createTemporaryBeside(const QByteArray &target, QByteArray &name)
{
    // The target's name with a mark after it, unless that would pass the
    // longest name a file system takes (255 bytes): a target whose own name
    // is that long could not be written at all.
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = target.left(slash + 1);
    const QByteArray stem = target.mid(slash + 1).size() + 8 > 255 ? QByteArray(".tmp") : target.mid(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + stem + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool writeAll(int fd, const QByteArray &data)
{
    const char *p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        // A short write (disk full, file-size limit) is followed by one that
        // fails with the reason.
        if (n < 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}

mode_t modeOf(QFileDevice::Permissions permissions)
{
    mode_t mode = 0;
    const std::pair<QFileDevice::Permission, mode_t> bits[] = {
        {QFileDevice::ReadOwner, S_IRUSR}, {QFileDevice::WriteOwner, S_IWUSR}, {QFileDevice::ExeOwner, S_IXUSR},
        {QFileDevice::ReadGroup, S_IRGRP}, {QFileDevice::WriteGroup, S_IWGRP}, {QFileDevice::ExeGroup, S_IXGRP},
        {QFileDevice::ReadOther, S_IROTH}, {QFileDevice::WriteOther, S_IWOTH}, {QFileDevice::ExeOther, S_IXOTH},
    };
    for (const auto &[permission, bit] : bits)
        if (permissions.testFlag(permission))
            mode |= bit;
    return mode;
}

// The new contents go into a temporary file beside the target, which rename()
// then puts in the target's place. rename() replaces a symbolic link itself,
// so a link planted where the program keeps a file (archives restore links)
// can never make a save overwrite the file it points to.
bool writeAtomic(const QString &path, const QByteArray &data, const QFileDevice::Permissions *permissions,
                 QString *error)
{
    const QByteArray target = QFile::encodeName(path);
    QByteArray temporary;
    const int fd = createTemporaryBeside(target, temporary);
    if (fd < 0)
        return failWith(error, errno);
    const auto dropTemporary = [&](int code) {
        ::unlink(temporary.constData());
        return failWith(error, code);
    };
    const auto discard = [&](int code) {
        ::close(fd);
        return dropTemporary(code);
    };
    // The mode is set before any data goes in: a file holding a secret is
    // never readable by others, not even for a moment.
    struct stat old;
    if (permissions) {
        if (::fchmod(fd, modeOf(*permissions)) != 0)
            return discard(errno);
    } else if (::lstat(target.constData(), &old) == 0 && S_ISREG(old.st_mode)) {
        if (::fchmod(fd, old.st_mode & 07777) != 0)
            return discard(errno);
    }
    if (!writeAll(fd, data) || ::fdatasync(fd) != 0)
        return discard(errno);
    if (::close(fd) != 0 || ::rename(temporary.constData(), target.constData()) != 0)
        return dropTemporary(errno);
    return true;
}

} // namespace

bool writeFileAtomic(const QString &path, const QByteArray &data, QString *error)
{
    return writeAtomic(path, data, nullptr, error);
}

bool writeFileAtomic(const QString &path, const QByteArray &data, QFileDevice::Permissions permissions, QString *error)
{
    return writeAtomic(path, data, &permissions, error);
}

bool makeFolderPath(const QString &path, QString *error)
{
    const QString folder = QDir::cleanPath(QDir(path).absolutePath());
    const auto fail = [error](const QString &f, int reason) {
        if (error)
            *error = f + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(reason));
        return false;
    };
    // The folders to make, the outermost first.
    QStringList missing;
    for (QString f = folder; !QFileInfo::exists(f);) {
        missing.prepend(f);
        const QString up = QFileInfo(f).path();
        if (up == f)
            break;
        f = up;
    }
    if (missing.isEmpty() && !QFileInfo(folder).isDir())
        return fail(folder, ENOTDIR);
    for (const QString &f : missing) {
        if (::mkdir(QFile::encodeName(f).constData(), S_IRWXU) == 0)
            continue;
        // Made meanwhile by someone else: as good as made here.
        const int reason = errno;
        if (reason == EEXIST && QFileInfo(f).isDir())
            continue;
        return fail(f, reason);
    }
    return true;
}

bool appendToFile(const QString &path, const QByteArray &data, QString *error)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (!keepIfRegular(fd, error))
        return false;
    const bool written = writeAll(fd, data);
    const int code = errno;
    if (::close(fd) != 0 || !written)
        return failWith(error, written ? errno : code);
    return true;
}

bool openRegularFile(QFile &file, const QString &path, QString *error)
{
    file.close();
    file.setFileName(path);
    // Opening a named pipe for reading waits for a writer, a device may wait
    // too: without blocking, the descriptor tells what it is before anything is read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (!keepIfRegular(fd, error))
        return false;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool readWholeFile(const QString &path, QByteArray &data, QString *error)
{
    QFile file;
    if (!openRegularFile(file, path, error))
        return false;
    data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool copyFileAtomic(const QString &from, const QString &to, QString *error)
{
    QByteArray data;
    return readWholeFile(from, data, error) && writeFileAtomic(to, data, error);
}

namespace {

// A character file names on common systems cannot hold.
bool unfitFileNameChar(QChar c)
{
    return c.unicode() < 32 || QStringLiteral("<>:\"/\\|?*").contains(c);
}

} // namespace

bool isSafeFileName(const QString &name)
{
    if (name.trimmed().isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    return std::none_of(name.begin(), name.end(), unfitFileNameChar);
}

QString safeFileName(const QString &name)
{
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("_");
    QString result = name;
    for (QChar &c : result)
        if (unfitFileNameChar(c))
            c = QLatin1Char('_');
    return result;
}

namespace {

void addOwnerPermissions(const QString &path, QFileDevice::Permissions add)
{
    const QFileDevice::Permissions now = QFile::permissions(path);
    if ((now & add) != add)
        QFile::setPermissions(path, now | add);
}

bool removeEntries(const QString &path, const TreeRemoval &how)
{
    const QFileDevice::Permissions folderAccess = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    if (how.makeWritable)
        addOwnerPermissions(path, folderAccess);
    bool ok = true;
    const QFileInfoList entries =
        QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &e : entries) {
        const QString entry = e.absoluteFilePath();
        bool removed;
        if (e.isSymLink()) {
            removed = QFile::remove(entry);
        } else if (e.isDir()) {
            removed = removeEntries(entry, how) && QDir().rmdir(entry);
        } else {
            if (how.makeWritable)
                addOwnerPermissions(entry, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            removed = QFile::remove(entry);
        }
        if (!removed) {
            ok = false;
            if (how.stopOnFailure)
                return false;
        }
    }
    return ok;
}

} // namespace

bool removeTree(const QString &path, const TreeRemoval &how)
{
    QFileInfo root(path);
    if (root.isSymLink() || (root.exists() && !root.isDir()))
        return how.removeRoot && QFile::remove(path);
    if (!root.exists())
        return true;
    const bool emptied = removeEntries(path, how);
    if (!how.removeRoot)
        return emptied;
    return emptied && QDir().rmdir(path);
}

} // namespace FileUtils
