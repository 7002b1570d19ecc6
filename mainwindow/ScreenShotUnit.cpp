/*
 * Turns a reference into a file name, finds a path not yet taken in the folder and writes the
 * frame there as a JPEG. SaveScreenShot joins the steps but uses the name as given, so it has to
 * come from ScreenShotName first.
 */
#include "mainwindow/ScreenShotUnit.h"

#include "core/JpegUnit.h"
#include "platform/Exceptions.h"
#include "platform/FileUtils.h"

#include <QDir>
#include <QFileInfo>

QString ScreenShotName(const QString &reference)
{
    QString name = reference;
    // The blanks go before the tests, so ". " and a name of blanks alone both end as "screenshot".
    while (name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("screenshot");
    return FileUtils::safeFileName(name);
}

QString FreeScreenShotPath(const QString &folder, const QString &name)
{
    const QString stem = FileUtils::withTrailingSlash(folder) + name;
    QString path = stem + QStringLiteral(".jpg");
    // With "Ps 1.jpg" and "Ps 1#1.jpg" taken, the loop stops at "Ps 1#2.jpg".
    for (int n = 1; QFileInfo::exists(path); ++n)
        path = stem + QLatin1Char('#') + QString::number(n) + QStringLiteral(".jpg");
    return path;
}

QString SaveScreenShot(const QImage &frame, const QString &folder, const QString &name)
{
    const QByteArray jpeg = EncodeJpeg(frame, ScreenShotQuality);
    if (!QDir().mkpath(folder))
        throw EFileError(QStringLiteral("Cannot create folder %1").arg(folder));
    const QString path = FreeScreenShotPath(folder, name);
    QString error;
    if (!FileUtils::writeFileAtomic(path, jpeg, &error))
        throw EFileError(error);
    return path;
}
