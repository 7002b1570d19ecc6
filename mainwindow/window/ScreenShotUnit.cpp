/*
 * Turns a reference line into a picture file on disk. The name is first made fit for a file
 * system, then SaveScreenShot encodes the frame, makes the folder, and asks FreeScreenShotPath for
 * a name, which is cut anew for each suffix tried. Failures of the folder or the write leave as
 * EFileError.
 */
#include "mainwindow/window/ScreenShotUnit.h"

#include "core/JpegUnit.h"
#include "platform/Exceptions.h"
#include "platform/FileUtils.h"

#include <QFileInfo>

QString ScreenShotName(const QString &reference)
{
    QString name = reference;
    // Blanks go before the test below, so a reference of blanks only also becomes "screenshot".
    while (name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("screenshot");
    return FileUtils::safeFileName(name);
}

QString FitFileName(const QString &name, const QString &suffix)
{
    // Bytes left for the name: 251 with ".jpg", 248 with "#12.jpg". The suffix is counted first,
    // so a long name never costs the counter.
    qsizetype room = MaxFileNameBytes - suffix.toUtf8().size();
    qsizetype end = 0;
    while (end < name.size()) {
        // A character of two UTF-16 units is kept or cut whole.
        const qsizetype next = end + (name[end].isHighSurrogate() && end + 1 < name.size() ? 2 : 1);
        const qsizetype bytes = name.mid(end, next - end).toUtf8().size();
        if (bytes > room)
            break;
        room -= bytes;
        end = next;
    }
    return name.left(end);
}

QString FreeScreenShotPath(const QString &folder, const QString &name)
{
    const QString base = FileUtils::withTrailingSlash(folder);
    const auto candidate = [&](const QString &suffix) { return base + FitFileName(name, suffix) + suffix; };
    QString path = candidate(QStringLiteral(".jpg"));
    for (int n = 1; QFileInfo::exists(path); ++n)
        path = candidate(QLatin1Char('#') + QString::number(n) + QStringLiteral(".jpg"));
    return path;
}

QString SaveScreenShot(const QImage &frame, const QString &folder, const QString &name)
{
    const QByteArray jpeg = EncodeJpeg(frame, ScreenShotQuality);
    QString error;
    if (!FileUtils::makeFolderPath(folder, &error))
        throw EFileError(error);
    const QString path = FreeScreenShotPath(folder, name);
    if (!FileUtils::writeFileAtomic(path, jpeg, &error))
        throw EFileError(path + QStringLiteral(": ") + error);
    return path;
}
