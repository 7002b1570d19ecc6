#include "platform/FileUtils.h"

#include "platform/SystemErrorUnit.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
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
        *error = SystemErrorText(code);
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

// What the atomic writer puts between the target's name and a random part.
constexpr char TemporaryMark[] = ".lumitmp-";

// Whether the name still leads to the open file: a temporary removed between
// its creation and its lock (by another program's clean-up) does not.
bool nameLeadsTo(const QByteArray &name, int fd)
{
    struct stat named, opened;
    return ::lstat(name.constData(), &named) == 0 && ::fstat(fd, &opened) == 0 && named.st_dev == opened.st_dev &&
           named.st_ino == opened.st_ino;
}

// A new file beside `target` that nobody else has opened: created exclusively,
// never through a link, and locked for as long as it is open, which tells a
// later save or start-up that its writer is still at work. Whoever removes
// temporaries takes that lock first, so a file taken away before the writer
// locked it is noticed (its name leads elsewhere, or its lock is held) and
// another is made. It is readable by its owner only: a file the program makes
// holds the user's own data, and a save over an existing file gives the new
// one the old file's mode before anything is written into it.
int createTemporaryBeside(const QByteArray &target, QByteArray &name)
{
    // The target's name with the mark and a random part after it, unless that
    // would pass the longest name a file system takes (255 bytes): a target
    // whose own name is that long could not be written at all. Such a
    // temporary is still known by its mark at start-up.
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = target.left(slash + 1);
    const qsizetype longestTail = qsizetype(sizeof(TemporaryMark) - 1) + 7;
    const QByteArray stem = target.mid(slash + 1).size() + longestTail > 255 ? QByteArray(".tmp") : target.mid(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + stem + TemporaryMark + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && nameLeadsTo(name, fd))
                return fd;
            // Being removed by someone who took it for a killed save's.
            ::close(fd);
            continue;
        }
        if (errno != EEXIST)
            return fd;
    }
    return -1;
}

// Whether `tail` is a mark and a random part as createTemporaryBeside writes them.
bool isTemporaryTail(std::string_view tail)
{
    const std::string_view mark(TemporaryMark);
    if (!tail.starts_with(mark))
        return false;
    const std::string_view random = tail.substr(mark.size());
    // A 32-bit number in base 36 has at most seven digits.
    return !random.empty() && random.size() <= 7 &&
           std::all_of(random.begin(), random.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

// A temporary file's name: some target's name, the mark, the random part.
bool isTemporaryName(std::string_view name)
{
    const size_t at = name.rfind(TemporaryMark);
    return at != std::string_view::npos && at > 0 && isTemporaryTail(name.substr(at));
}

// Removes the temporary file at `path` when it is one of this user's and no
// writer holds it locked, whatever its age: a writer holds the lock from
// before its first byte until its file has its final name.
bool removeIfStale(const QByteArray &path)
{
    struct stat named;
    if (::lstat(path.constData(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_uid != ::geteuid())
        return false;
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat opened;
    bool removed = false;
    // The lock of a writer goes with its process: one that can be taken is
    // held by nobody.
    if (::fstat(fd, &opened) == 0 && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        removed = ::unlink(path.constData()) == 0;
    ::close(fd);
    return removed;
}

// The stale temporaries in `folder` (its path in bytes, no trailing '/'),
// only those of the target named `only` when it is given, and below it down
// to `depth` more levels.
int removeStaleIn(const QByteArray &folder, const QByteArray &only, int depth)
{
    DIR *dir = ::opendir(folder.isEmpty() ? "." : folder.constData());
    if (!dir)
        return 0;
    const QByteArray prefix = folder.isEmpty() ? QByteArray() : folder + '/';
    QList<QByteArray> stale, below;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        const bool temporary = only.isEmpty() ? isTemporaryName(name)
                                              : name.starts_with(std::string_view(only.constData(), size_t(only.size()))) &&
                                                    isTemporaryTail(name.substr(size_t(only.size())));
        if (temporary)
            stale.append(prefix + entry->d_name);
        else if (depth > 0 && (entry->d_type == DT_DIR || entry->d_type == DT_UNKNOWN))
            below.append(prefix + entry->d_name);
    }
    ::closedir(dir);
    int removed = 0;
    for (const QByteArray &path : stale)
        removed += removeIfStale(path) ? 1 : 0;
    for (const QByteArray &path : below) {
        // Never through a link.
        struct stat st;
        if (::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode))
            removed += removeStaleIn(path, QByteArray(), depth - 1);
    }
    return removed;
}

// The stale temporaries of the file at `target` (its path in bytes), beside it.
int removeStaleBeside(const QByteArray &target)
{
    const qsizetype slash = target.lastIndexOf('/');
    if (target.isEmpty() || slash + 1 >= target.size())
        return 0;
    return removeStaleIn(slash < 0 ? QByteArray() : target.left(slash == 0 ? 1 : slash), target.mid(slash + 1), 0);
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

// The file a save of `path` replaces: `path` itself, or, for a link written
// through, the file it leads to through every link on the way. False, with
// the reason, for a link that leads nowhere or round in a loop.
bool saveTarget(const QByteArray &path, LinkAtPath link, QByteArray &target, QString *error)
{
    target = path;
    struct stat st;
    if (link == LinkAtPath::Replace || ::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
        return true;
    if (char *resolved = ::realpath(path.constData(), nullptr)) {
        target = resolved;
        std::free(resolved);
        return true;
    }
    const int code = errno;
    if (code != ENOENT)
        return failWith(error, code);
    if (error) {
        QByteArray leadsTo(4096, '\0');
        const ssize_t n = ::readlink(path.constData(), leadsTo.data(), size_t(leadsTo.size()));
        leadsTo.truncate(n < 0 ? 0 : qsizetype(n));
        *error = QStringLiteral("The file is a symbolic link to \"%1\", which does not exist")
                     .arg(QFile::decodeName(leadsTo));
    }
    return false;
}

// The new contents go into a temporary file beside the file they replace,
// which rename() then puts in its place. rename() replaces a symbolic link
// itself, so a link is written through by renaming beside the file it leads
// to, and replaced (LinkAtPath::Replace) by renaming over the link.
bool writeAtomic(const QString &path, const QByteArray &data, const QFileDevice::Permissions *permissions,
                 LinkAtPath link, QString *error)
{
    QByteArray target;
    if (!saveTarget(QFile::encodeName(path), link, target, error))
        return false;
    // What an earlier save of this file left when it was killed goes first.
    removeStaleBeside(target);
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
    struct stat old;
    const bool replacesFile = ::lstat(target.constData(), &old) == 0 && S_ISREG(old.st_mode);
    // The file stays whose it was, as far as this user may say so: its owner
    // (only the superuser may give a file away), else its group (a file
    // shared by a group stays readable to it).
    if (replacesFile && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        (void)!::fchown(fd, uid_t(-1), old.st_gid);
    // The mode is set before any data goes in: a file holding a secret is
    // never readable by others, not even for a moment.
    if (permissions) {
        if (::fchmod(fd, modeOf(*permissions)) != 0)
            return discard(errno);
    } else if (replacesFile) {
        if (::fchmod(fd, old.st_mode & 07777) != 0)
            return discard(errno);
    }
    if (!writeAll(fd, data) || ::fdatasync(fd) != 0)
        return discard(errno);
    // Renamed while still locked: unlocked, it would be anyone's to remove.
    if (::rename(temporary.constData(), target.constData()) != 0)
        return discard(errno);
    if (::close(fd) != 0)
        return failWith(error, errno);
    return true;
}

} // namespace

bool writeFileAtomic(const QString &path, const QByteArray &data, QString *error)
{
    return writeAtomic(path, data, nullptr, LinkAtPath::WriteThrough, error);
}

bool writeFileAtomic(const QString &path, const QByteArray &data, QFileDevice::Permissions permissions, QString *error)
{
    return writeAtomic(path, data, &permissions, LinkAtPath::WriteThrough, error);
}

bool writeFileAtomic(const QString &path, const QByteArray &data, LinkAtPath link, QString *error)
{
    return writeAtomic(path, data, nullptr, link, error);
}

QString FileFailure::text() const
{
    return path + QStringLiteral(": ") + SystemErrorText(code);
}

bool makeFolderPath(const QString &path, FileFailure &failure)
{
    const QString folder = QDir::cleanPath(QDir(path).absolutePath());
    const auto fail = [&failure](const QString &f, int reason) {
        failure = {f, reason};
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

bool makeFolderPath(const QString &path, QString *error)
{
    FileFailure failure;
    if (makeFolderPath(path, failure))
        return true;
    if (error)
        *error = failure.text();
    return false;
}

bool canMakeFilesIn(const QString &folder, FileFailure &failure)
{
    QByteArray name;
    // Named as a save's temporary, so that one a killed program left goes at
    // the next start.
    const int fd = createTemporaryBeside(QFile::encodeName(withTrailingSlash(folder)) + "write-check", name);
    if (fd < 0) {
        failure = {QDir::cleanPath(folder), errno};
        return false;
    }
    ::unlink(name.constData());
    ::close(fd);
    return true;
}

bool canMakeFilesIn(const QString &folder, QString *error)
{
    FileFailure failure;
    if (canMakeFilesIn(folder, failure))
        return true;
    if (error)
        *error = failure.text();
    return false;
}

bool appendToFile(const QString &path, const QByteArray &data, QString *error)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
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

int removeStaleTemporariesOf(const QString &path)
{
    // A save through a link leaves its temporaries beside the linked file.
    QByteArray target;
    if (!saveTarget(QFile::encodeName(path), LinkAtPath::WriteThrough, target, nullptr))
        return 0;
    return removeStaleBeside(target);
}

int removeStaleTemporaries(const QString &folder, int depth)
{
    if (folder.isEmpty())
        return 0;
    QByteArray bytes = QFile::encodeName(folder);
    while (bytes.size() > 1 && bytes.endsWith('/'))
        bytes.chop(1);
    return removeStaleIn(bytes, QByteArray(), depth);
}

bool isTemporaryName(const QString &name)
{
    const QByteArray bytes = QFile::encodeName(name);
    return !name.contains(QLatin1Char('/')) && isTemporaryName(std::string_view(bytes.constData(), size_t(bytes.size())));
}

namespace {

// The rest of the open file; when a read fails, *error gets the reason the
// system gave for it, told as every other reason is.
QByteArray readAllOf(QFile &file, QString *error)
{
    errno = 0;
    QByteArray data = file.readAll();
    const int code = errno;
    if (file.error() != QFileDevice::NoError && error)
        *error = code != 0 ? SystemErrorText(code) : file.errorString();
    return data;
}

} // namespace

bool readWholeFile(const QString &path, QByteArray &data, qint64 maxSize, QString *error)
{
    QFile file;
    if (!openRegularFile(file, path, error))
        return false;
    const auto tooLarge = [&] {
        if (error)
            *error = QStringLiteral("The file is larger than %1 bytes (%2 MB), more than a file of its kind holds")
                         .arg(maxSize)
                         .arg(double(maxSize) / (1024 * 1024), 0, 'g', 3);
        return false;
    };
    // Looked at before anything is read: a sparse file of gigabytes costs nothing.
    if (file.size() > maxSize)
        return tooLarge();
    data = readAllOf(file, error);
    if (file.error() != QFileDevice::NoError) {
        data.clear();
        return false;
    }
    // Grown while it was read.
    if (data.size() > maxSize) {
        data.clear();
        return tooLarge();
    }
    return true;
}

bool readWholeFile(const QString &path, QByteArray &data, QString *error)
{
    QFile file;
    if (!openRegularFile(file, path, error))
        return false;
    data = readAllOf(file, error);
    return file.error() == QFileDevice::NoError;
    return true;
}

bool copyFileAtomic(const QString &from, const QString &to, QString *error)
{
    QByteArray data;
    return readWholeFile(from, data, error) && writeFileAtomic(to, data, LinkAtPath::Replace, error);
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
