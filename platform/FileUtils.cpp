#include "platform/FileUtils.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>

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

bool writeAtomic(const QString &path, const QByteArray &data, const QFileDevice::Permissions *permissions,
                 QString *error)
{
    QSaveFile file(path);
    // No direct-write fallback: a folder where no temporary file can be made fails.
    file.setDirectWriteFallback(false);
    // Unbuffered: a short write (disk full, file-size limit) must show in the
    // count write() returns; buffered, it is lost on the way and the commit
    // would replace the old file with a truncated one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // Applies to the temporary file, which the rename then puts in place.
    if (permissions && !file.setPermissions(*permissions)) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (file.write(data) != data.size()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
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

bool readWholeFile(const QString &path, QByteArray &data, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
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
