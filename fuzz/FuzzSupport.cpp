/*
 * Gives the fuzz targets a process-wide environment and turns raw input into files. SetUp must run
 * first, because the file helpers build their paths from the DataFolder it sets. A scratch folder
 * or file that cannot be made ends the process, so no target runs on incomplete files.
 */
#include "fuzz/FuzzSupport.h"

#include "core/FoldersUnit.h"
#include "platform/ApplicationUnit.h"
#include "platform/FileUtils.h"
#include "platform/MessageBoxUnit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace Fuzz {

namespace {

// The static owner removes the folder at a normal exit; an abort leaves it on disk.
std::unique_ptr<QTemporaryDir> &scratch()
{
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}

} // namespace

void SetUp()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Qt picks its platform while the application is constructed, so this has to be set before.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static because Qt keeps references to argc and argv for the application's lifetime.
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    // Lives for the whole process, as the program's does.
    new TApplication(argc, argv);
    SetMessageBoxHandler([](const MessageBoxRequest &) { return int(mrOK); });
    // In memory where the system has such a folder: the readers and the
    // program's own saves flush every file they write.
    const bool shm = QFileInfo(QStringLiteral("/dev/shm")).isWritable();
    scratch() = shm ? std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/lumiscript-fuzz-XXXXXX"))
                    : std::make_unique<QTemporaryDir>();
    if (!scratch()->isValid())
        std::abort();
    DataFolder = scratch()->path() + QLatin1Char('/');
    ProgramFolder = DataFolder;
}

QString Folder()
{
    return DataFolder;
}

QString WriteFile(const QString &relativePath, const QByteArray &bytes)
{
    const QString path = Folder() + relativePath;
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
    return path;
}

void ClearFolder()
{
    // The root stays, so DataFolder remains valid for the next input.
    FileUtils::removeTree(Folder(), FileUtils::TreeRemoval{.makeWritable = true, .removeRoot = false});
}

QByteArray Bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

QList<QByteArray> Split(const QByteArray &input, qsizetype maxParts)
{
    QList<QByteArray> parts;
    qsizetype from = 0;
    const QByteArray separator(Separator);
    // Stops one short of the limit and leaves the rest whole: with a limit of 2, "a", "b" and "c"
    // joined by separators give "a" and a second part still holding "b", the separator and "c".
    while (parts.size() + 1 < maxParts) {
        const qsizetype at = input.indexOf(separator, from);
        if (at < 0)
            break;
        parts.append(input.mid(from, at - from));
        from = at + separator.size();
    }
    parts.append(input.mid(from));
    return parts;
}

QByteArray Join(const QList<QByteArray> &parts)
{
    // Undoes Split for any limit, since the last part keeps its separators.
    return parts.join(QByteArray(Separator));
}

} // namespace Fuzz
