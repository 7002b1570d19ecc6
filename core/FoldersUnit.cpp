#include "core/FoldersUnit.h"

#include "Version.h"
#include "platform/FileUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <optional>

QString ProgramFolder;
QString DataFolder;

namespace {

// Why the data folder takes no file: kept with the error number, so that the
// reason is told in the language loaded by the time it is told.
std::optional<FileUtils::FileFailure> g_dataFolderFailure;
bool g_dataFolderMade = false;

// "…/./" at the end of a folder comes from starting the program as "dir/./prog".
QString cutTrailingDot(const QString &folder)
{
    if (folder.endsWith(QLatin1String("/./")))
        return folder.left(folder.size() - 2);
    return folder;
}

bool isDriveOrUncPath(const QString &path)
{
    if (path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].isLetter())
        return true;
    return path.startsWith(QLatin1String("\\\\")) || path.startsWith(QLatin1String("//"));
}

QString versionSuffix(int major, int minor, int release)
{
    QString s = QStringLiteral(" V%1.%2").arg(major).arg(minor);
    if (release != 0)
        s += QStringLiteral(".%1").arg(release);
    return s;
}

} // namespace

ResolvedFolders ComputeFolders(const FolderEnvironment &env)
{
    ResolvedFolders out;
    const QString exe = FileUtils::toSlashes(env.executablePath);
    const int slash = exe.lastIndexOf(QLatin1Char('/'));
    out.programFolder = slash >= 0 ? exe.left(slash + 1) : QString();
    const QString fileName = exe.mid(slash + 1);
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? fileName.left(dot) : fileName;

    // The marker is found without regard to letter case, so that with the
    // default name the settings file "Lumiscript.ini" itself marks the mode.
    if (!out.programFolder.isEmpty() && FileUtils::existsCaseInsensitive(out.programFolder, stem + QStringLiteral(".ini"))) {
        out.dataFolder = out.programFolder;
        out.portable = true;
    } else {
        out.dataFolder = FileUtils::withTrailingSlash(FileUtils::toSlashes(env.commonDataPath)) + stem
                         + versionSuffix(env.major, env.minor, env.release) + QLatin1Char('/');
    }
    out.programFolder = cutTrailingDot(out.programFolder);
    out.dataFolder = cutTrailingDot(out.dataFolder);
    return out;
}

QString GetSpecialFolderPath()
{
    return FileUtils::withTrailingSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

void GetFileVersion(int &major, int &minor, int &release, int &build)
{
    major = LUMI_VERSION_MAJOR;
    minor = LUMI_VERSION_MINOR;
    release = LUMI_VERSION_RELEASE;
    build = LUMI_VERSION_BUILD;
}

FolderEnvironment CurrentFolderEnvironment()
{
    FolderEnvironment env;
    env.executablePath = QCoreApplication::applicationFilePath();
    if (env.executablePath.isEmpty()) // before the application object exists
        env.executablePath = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    env.commonDataPath = GetSpecialFolderPath();
    int build = 0;
    GetFileVersion(env.major, env.minor, env.release, build);
    return env;
}

void ResolveFolders(const FolderEnvironment &env)
{
    const ResolvedFolders f = ComputeFolders(env);
    ProgramFolder = f.programFolder;
    DataFolder = f.dataFolder;
    g_dataFolderFailure.reset();
    g_dataFolderMade = false;
    if (DataFolder.isEmpty())
        return;
    FileUtils::FileFailure failure;
    // A new account may lack the user's data location itself.
    if (!FileUtils::makeFolderPath(DataFolder, failure)) {
        g_dataFolderFailure = failure;
        return;
    }
    g_dataFolderMade = true;
    // A folder on a read-only medium, or one that belongs to someone else,
    // takes no file: every save of the run would fail, first at its end.
    if (!FileUtils::canMakeFilesIn(DataFolder, failure)) {
        g_dataFolderFailure = failure;
        return;
    }
    // The plan dialogs open here; without it they would start in whatever
    // folder the program was started from.
    FileUtils::makeFolderPath(PlansFolder());
}

QString PlansFolder()
{
    return DataFolder.isEmpty() ? QString() : DataFolder + QStringLiteral("plans");
}

QString DataFolderError()
{
    return g_dataFolderFailure ? g_dataFolderFailure->text() : QString();
}

bool DataFolderExists()
{
    return g_dataFolderMade;
}

bool SaveFailureToldAtStart(const QString &path)
{
    if (!g_dataFolderFailure || DataFolder.isEmpty())
        return false;
    // Where the file would be written: beside the file a link leads to.
    const QFileInfo info(path);
    QString folder = info.absolutePath();
    if (info.isSymLink()) {
        const QString target = info.canonicalFilePath();
        // A link that leads nowhere fails for a reason of its own.
        if (target.isEmpty())
            return false;
        folder = QFileInfo(target).path();
    }
    return QDir::cleanPath(folder) == QDir::cleanPath(DataFolder) || FileUtils::sameEntry(folder, DataFolder);
}

void ResolveFolders()
{
    ResolveFolders(CurrentFolderEnvironment());
}

void NameFolders()
{
    const ResolvedFolders f = ComputeFolders(CurrentFolderEnvironment());
    ProgramFolder = f.programFolder;
    DataFolder = f.dataFolder;
}

QString ExpandDataPath(const QString &path)
{
    if (path.isEmpty())
        return QString();
    if (isDriveOrUncPath(path))
        return path;
    QString p = FileUtils::toSlashes(path);
    if (p.startsWith(QLatin1Char('/'))) {
        // A Unix absolute path stays; a stored "\Modules\x" is relative to the data folder.
        if (!path.startsWith(QLatin1Char('\\')))
            return p;
        p.remove(0, 1);
    }
    return DataFolder + p;
}

QString CollapseDataPath(const QString &path)
{
    const QString p = FileUtils::toSlashes(path);
    if (!DataFolder.isEmpty() && p.startsWith(DataFolder, Qt::CaseInsensitive))
        return p.mid(DataFolder.size());
    return path;
}

void DeleteStartupLog()
{
    if (!DataFolder.isEmpty())
        QFile::remove(DataFolder + QStringLiteral("log.txt"));
}

QString ApplicationTitle()
{
    int major, minor, release, build;
    GetFileVersion(major, minor, release, build);
    return QStringLiteral("Lumiscript") + versionSuffix(major, minor, release);
}
