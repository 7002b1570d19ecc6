// `cmake --install` into a temporary prefix: the tree it gives (the program
// with the files it finds beside itself, reached through the command's link
// whatever the prefix), the desktop entry the validator accepts, the icons
// at their sizes, and the installed program started headless once on the
// sample data folder.
#include "core/AboutUnit.h"
#include "core/FoldersUnit.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Runs a program to its end; its exit code, or -1 when it did not run or end.
int run(const QString &program, const QStringList &arguments, QString *output = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    return process.exitCode();
}

bool copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + QDir(from).relativeFilePath(file).prepend(QLatin1Char('/'));
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(file, target))
            return false;
    }
    return true;
}

class Install : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        root = std::make_unique<QTemporaryDir>();
        prefix = root->filePath(QStringLiteral("prefix with blank"));
        installOutput.clear();
        installCode = run(QStringLiteral(LUMI_CMAKE_COMMAND),
                          {QStringLiteral("--install"), QStringLiteral(LUMI_BINARY_DIR), QStringLiteral("--prefix"), prefix},
                          &installOutput);
    }
    static void TearDownTestSuite() { root.reset(); }

    void SetUp() override { ASSERT_EQ(installCode, 0) << installOutput.toStdString(); }

    static QString command() { return prefix + QStringLiteral("/bin/lumiscript"); }

    static std::unique_ptr<QTemporaryDir> root;
    static QString prefix;
    static QString installOutput;
    static int installCode;
};

std::unique_ptr<QTemporaryDir> Install::root;
QString Install::prefix;
QString Install::installOutput;
int Install::installCode = -1;

} // namespace

TEST_F(Install, TheProgramFindsTheFilesInstalledBesideIt)
{
    const QFileInfo link(command());
    ASSERT_TRUE(link.exists());
    EXPECT_TRUE(link.isExecutable());
    // The folder the program takes for its own, as it resolves it when started
    // through the command.
    FolderEnvironment env;
    env.executablePath = link.canonicalFilePath();
    const ResolvedFolders folders = ComputeFolders(env);
    EXPECT_EQ(folders.programFolder, QFileInfo(prefix + QStringLiteral("/lib/lumiscript/")).canonicalFilePath() + '/');
    EXPECT_FALSE(folders.portable);

    const QString history = readText(QStringLiteral(LUMI_SOURCE_DIR "/bundle/history.txt"));
    ASSERT_TRUE(history.contains(QStringLiteral("2.3.0")));
    const QString savedProgramFolder = ProgramFolder;
    ProgramFolder = folders.programFolder;
    {
        TAboutBox box;
        EXPECT_EQ(box.MHistory->toPlainText(), history);
        box.PCAbout->setCurrentIndex(2);
        box.grab().save(QStringLiteral(LUMI_BINARY_DIR "/tests/install-about-history.png"));
    }
    ProgramFolder = savedProgramFolder;
}

TEST_F(Install, TheDesktopEntryIsValidAndItsIconIsThereAtEverySize)
{
    const QString entry = prefix + QStringLiteral("/share/applications/lumiscript.desktop");
    ASSERT_TRUE(QFileInfo::exists(entry));
    const QString validator = QStringLiteral(LUMI_DESKTOP_FILE_VALIDATE);
    ASSERT_TRUE(QFileInfo(validator).isExecutable())
        << "desktop-file-validate is missing: scripts/install-deps.sh installs desktop-file-utils";
    QString report;
    EXPECT_EQ(run(validator, {entry}, &report), 0) << report.toStdString();
    EXPECT_EQ(report.trimmed(), QString());
    const QString text = readText(entry);
    EXPECT_TRUE(text.contains(QStringLiteral("\nIcon=lumiscript\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=lumiscript\n")));

    const QString icons = prefix + QStringLiteral("/share/icons/hicolor/");
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QImage icon(icons + QStringLiteral("%1x%1/apps/lumiscript.png").arg(size));
        EXPECT_EQ(icon.size(), QSize(size, size)) << size;
        EXPECT_TRUE(icon.hasAlphaChannel()) << size;
    }
    EXPECT_TRUE(readText(icons + QStringLiteral("scalable/apps/lumiscript.svg")).contains(QStringLiteral("<svg")));
}

TEST_F(Install, TheInstalledProgramStartsHeadlessOnTheSampleData)
{
    // A user of its own: the sample data folder in the user's data location.
    const QString home = root->filePath(QStringLiteral("home"));
    const QString data = home + QStringLiteral("/.local/share/lumiscript V2.3");
    ASSERT_TRUE(copyTree(QStringLiteral(LUMI_SOURCE_DIR "/sample"), data));
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(command(), {});
    ASSERT_TRUE(program.waitForStarted(10000));

    // Once its windows are up, the program builds the module's word index in
    // the background: the start-up has gone through with the sample module.
    const QString index = data + QStringLiteral("/Modules/RST/lumiscript.idx");
    QElapsedTimer waited;
    waited.start();
    while (!QFileInfo::exists(index) && program.state() == QProcess::Running && waited.elapsed() < 60000)
        program.waitForFinished(50);
    EXPECT_TRUE(QFileInfo::exists(index));
    // The languages the program brings reached the new data folder at this
    // first start, the flags with them.
    for (const char *file : {"en.lng", "en.png", "ru.lng", "ru.png"}) {
        QFile copied(data + QStringLiteral("/language/") + QLatin1String(file));
        QFile brought(QStringLiteral(LUMI_SOURCE_DIR "/bundle/language/") + QLatin1String(file));
        const bool opened = copied.open(QIODevice::ReadOnly) && brought.open(QIODevice::ReadOnly);
        EXPECT_TRUE(opened) << file;
        EXPECT_TRUE(opened && copied.readAll() == brought.readAll()) << file;
    }
    const bool running = program.state() == QProcess::Running;
    program.terminate();
    if (!program.waitForFinished(10000))
        program.kill();
    program.waitForFinished(5000);
    EXPECT_TRUE(running) << program.readAll().toStdString();
}
