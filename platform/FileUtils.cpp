#include "platform/FileUtils.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace FileUtils {

QString toSlashes(const QString &path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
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

bool writeFileAtomic(const QString &path, const QByteArray &data, QString *error)
{
    QSaveFile file(path);
    // No direct-write fallback: a folder where no temporary file can be made fails.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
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

bool isSafeFileName(const QString &name)
{
    if (name.trimmed().isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (QChar c : name) {
        if (c.unicode() < 32)
            return false;
        switch (c.unicode()) {
        case '<': case '>': case ':': case '"': case '/': case '\\': case '|': case '?': case '*':
            return false;
        default:
            break;
        }
    }
    return true;
}

bool removeTree(const QString &path)
{
    QFileInfo root(path);
    if (root.isSymLink() || root.isFile())
        return QFile::remove(path);
    if (!root.exists())
        return true;
    bool ok = true;
    QDir dir(path);
    const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &e : entries) {
        if (e.isSymLink() || !e.isDir())
            ok = QFile::remove(e.absoluteFilePath()) && ok;
        else
            ok = removeTree(e.absoluteFilePath()) && ok;
    }
    return dir.rmdir(path) && ok;
}

} // namespace FileUtils
