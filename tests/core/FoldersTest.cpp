#include "core/FoldersUnit.h"
#include "platform/SystemErrorUnit.h"
#include "core/ParamsUnit.h"
#include "platform/MessageBoxUnit.h"
#include "tests/TestSupport.h"
#include "tests/core/OperatorReportsSupport.h"
#include "tests/core/ParamsBoxesSupport.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {
struct FolderCase
{
    const char *exe;
    const char *portableMarker; // file created beside the executable, or nullptr
    int release;
    const char *programFolder;  // relative to the temporary root
    const char *dataFolder;     // relative to the temporary root; "@" = the common data folder
};
} // namespace

TEST(Folders, PortableAndVersionedDataFolders)
{
    const FolderCase cases[] = {
        {"bin/Lumiscript", nullptr, 0, "bin/", "@Lumiscript V2.3/"},
        {"bin/Foo.exe", nullptr, 0, "bin/", "@Foo V2.3/"},
        {"bin/Foo.exe", "Foo.ini", 0, "bin/", "bin/"},
        {"bin/lumiscript", "Lumiscript.ini", 0, "bin/", "bin/"}, // the settings file marks the mode
        {"bin/Lumiscript", nullptr, 1, "bin/", "@Lumiscript V2.3.1/"},
        {"bin/./Lumiscript", "Lumiscript.ini", 0, "bin/", "bin/"},
    };
    for (const FolderCase &c : cases) {
        QTemporaryDir root;
        const QString base = root.path() + QLatin1Char('/');
        QDir().mkpath(base + "bin");
        QDir().mkpath(base + "common");
        if (c.portableMarker) {
            QFile f(base + "bin/" + c.portableMarker);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        FolderEnvironment env;
        env.executablePath = base + c.exe;
        env.commonDataPath = base + "common";
        env.major = 2;
        env.minor = 3;
        env.release = c.release;
        const ResolvedFolders f = ComputeFolders(env);
        QString expectedData = QString::fromUtf8(c.dataFolder);
        expectedData = expectedData.startsWith('@') ? base + "common/" + expectedData.mid(1) : base + expectedData;
        EXPECT_EQ(f.programFolder, base + c.programFolder) << c.exe;
        EXPECT_EQ(f.dataFolder, expectedData) << c.exe;
        EXPECT_EQ(f.portable, c.portableMarker != nullptr) << c.exe;
    }
}

TEST(Folders, ResolveCreatesTheDataFolderOnce)
{
    QTemporaryDir root;
    FolderEnvironment env;
    env.executablePath = root.path() + "/Lumiscript";
    env.commonDataPath = root.path();
    env.major = 2;
    env.minor = 3;
    ResolveFolders(env);
    EXPECT_TRUE(QDir(DataFolder).exists());
    const QString first = DataFolder;
    ResolveFolders(env);
    EXPECT_EQ(DataFolder, first);
    DeleteStartupLog(); // no log.txt: silent
    QFile log(DataFolder + "log.txt");
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.close();
    DeleteStartupLog();
    EXPECT_FALSE(log.exists());
}

namespace {

int modeOf(const QString &path)
{
    struct stat st{};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// The program's folders for one test, put back afterwards.
class FolderGlobals : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        m_program = ProgramFolder;
        m_data = DataFolder;
    }
    void TearDown() override
    {
        ProgramFolder = m_program;
        DataFolder = m_data;
        // Leaves no error behind for the tests that follow.
        FolderEnvironment env;
        env.executablePath = root.filePath("Lumiscript");
        env.commonDataPath = root.path();
        ResolveFolders(env);
        ProgramFolder = m_program;
        DataFolder = m_data;
    }
    FolderEnvironment environment(const QString &dataLocation) const
    {
        FolderEnvironment env;
        env.executablePath = root.filePath("bin/Lumiscript");
        env.commonDataPath = dataLocation;
        env.major = 2;
        env.minor = 3;
        return env;
    }
    QTemporaryDir root;
    // The store's host as the program installs it.
    TParamsBoxes storeBoxes;

private:
    QString m_program, m_data;
};

} // namespace

TEST_F(FolderGlobals, ANewAccountGetsItsWholeDataPathReadableByItsOwnerOnly)
{
    // A home folder without ".local/share" yet.
    const QString home = root.filePath("home");
    ASSERT_TRUE(QDir().mkpath(home));
    ASSERT_EQ(::chmod(QFile::encodeName(home).constData(), 0755), 0);
    ScopedOperatorReports reports;
    ScopedMessageBoxRecorder boxes;
    ResolveFolders(environment(home + "/.local/share"));
    EXPECT_EQ(DataFolder, home + "/.local/share/Lumiscript V2.3/");
    EXPECT_EQ(DataFolderError(), QString());
    // The plans folder comes with it, for the plan dialogs to open in.
    for (const QString &made : {home + "/.local", home + "/.local/share", DataFolder, DataFolder + "plans"})
        EXPECT_EQ(modeOf(made), 0700) << made.toStdString();
    EXPECT_EQ(modeOf(home), 0755);
    ReportDataFolderError();

    // The settings of the first run reach the new folder at its end.
    {
        TParams params;
        params.Host = &storeBoxes;
        params.width = 777;
    }
    QFile settings(DataFolder + "Lumiscript.ini");
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_TRUE(settings.readAll().contains("width=777"));
    EXPECT_TRUE(reports.shown.isEmpty());
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(FolderGlobals, ADataFolderThatCannotBeMadeIsReportedOnceWithItsReason)
{
    // A file where a folder of the path should be.
    QFile blocker(root.filePath("home"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ScopedOperatorReports reports;
    ScopedMessageBoxRecorder boxes;
    // As at start: the language engine and the entry point both resolve.
    ResolveFolders(environment(root.filePath("home/.local/share")));
    ResolveFolders(environment(root.filePath("home/.local/share")));
    const QString error = DataFolderError();
    EXPECT_TRUE(error.startsWith(root.filePath("home/.local") + ": ")) << error.toStdString();
    EXPECT_GT(error.size(), root.filePath("home/.local").size() + 2);
    EXPECT_TRUE(QFileInfo(root.filePath("home")).isFile());
    ReportDataFolderError();
    ASSERT_EQ(reports.shown.size(), 1);
    EXPECT_TRUE(reports.shown[0].Text.contains(root.filePath("home/.local/share/Lumiscript V2.3/")));
    EXPECT_TRUE(reports.shown[0].Text.contains(error));
    EXPECT_EQ(reports.shown[0].Kind, MsgIcon::Error);

    // The program goes on; its settings cannot be kept, which was said already.
    {
        TParams params;
        params.Host = &storeBoxes;
        params.UpdateIniFile();
    }
    EXPECT_EQ(reports.shown.size(), 1);
    EXPECT_TRUE(boxes.shown.isEmpty());

    // Elsewhere a failing save is still reported.
    {
        TParams elsewhere(root.filePath("home/Lumiscript.ini"), QSize(800, 600));
        elsewhere.Host = &storeBoxes;
        elsewhere.UpdateIniFile();
    }
    EXPECT_EQ(reports.shown.size(), 1);
    EXPECT_EQ(boxes.shown.size(), 2);
}

// A data folder that exists but takes no file (on a read-only medium, or
// another account's): said once at start, with the folder and the system's
// reason, not at the end of the run once per file after the settings and the
// history of a whole service are lost.
TEST_F(FolderGlobals, ADataFolderThatCannotBeWrittenIsToldOnceAtStartWithItsReason)
{
    const QString location = root.filePath("share");
    ResolveFolders(environment(location));
    ASSERT_EQ(DataFolderError(), QString());
    const QString data = DataFolder;
    // The history stays in the folder; the settings file is linked in from a
    // folder that takes files.
    const QString elsewhere = root.filePath("elsewhere/Lumiscript.ini");
    ASSERT_TRUE(QDir().mkpath(root.filePath("elsewhere")));
    {
        QFile settings(elsewhere);
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::link(elsewhere, data + "Lumiscript.ini"));
    ASSERT_EQ(::chmod(QFile::encodeName(data).constData(), 0555), 0);
    const auto writable = qScopeGuard([&] { ::chmod(QFile::encodeName(data).constData(), 0755); });
    const ScopedPermissionChecks permissions;
    if (!permissions.active())
        GTEST_SKIP() << permissions.why();

    ScopedOperatorReports reports;
    ScopedMessageBoxRecorder boxes;
    // As at start: the language engine and the entry point both resolve.
    ResolveFolders(environment(location));
    ResolveFolders(environment(location));
    EXPECT_EQ(DataFolder, data);
    EXPECT_TRUE(DataFolderExists());
    const QString error = DataFolderError();
    EXPECT_EQ(error, QDir::cleanPath(data) + ": " + SystemErrorText(EACCES));
    ReportDataFolderError();
    ASSERT_EQ(reports.shown.size(), 1);
    EXPECT_TRUE(reports.shown[0].Text.startsWith("В папку данных программы нельзя записать:\n" + data + "\n"))
        << reports.shown[0].Text.toStdString();
    EXPECT_TRUE(reports.shown[0].Text.contains(error));
    EXPECT_EQ(reports.shown[0].Kind, MsgIcon::Error);
    // The probe left nothing behind.
    EXPECT_EQ(QDir(data).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList({"Lumiscript.ini", "plans"}));

    // The end of the run does not say it again for what would be written in
    // the folder; a plan saved on command elsewhere, or a file a link leads
    // out of the folder to, is another matter: the linked settings are saved.
    EXPECT_TRUE(SaveFailureToldAtStart(data + "History.ini"));
    EXPECT_TRUE(SaveFailureToldAtStart(data + "PlanDef.ini"));
    EXPECT_FALSE(SaveFailureToldAtStart(data + "plans/plan.lplb"));
    EXPECT_FALSE(SaveFailureToldAtStart(data + "Lumiscript.ini"));
    {
        TParams params;
        params.Host = &storeBoxes;
        params.width = 777;
    }
    EXPECT_EQ(reports.shown.size(), 1);
    EXPECT_TRUE(boxes.shown.isEmpty());
    QFile settings(elsewhere);
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_TRUE(settings.readAll().contains("width=777"));
}

TEST(Folders, ExpandAndCollapse)
{
    DataFolder = QStringLiteral("/home/u/.local/share/Lumiscript V2.3/");
    const char *expand[][2] = {
        {"", ""},
        {"D:\\Bibles\\a.lmm", "D:\\Bibles\\a.lmm"},
        {"/opt/bibles/a.lmm", "/opt/bibles/a.lmm"},
        {"\\Modules\\a.lmm", "/home/u/.local/share/Lumiscript V2.3/Modules/a.lmm"},
        {"Modules\\a.lmm", "/home/u/.local/share/Lumiscript V2.3/Modules/a.lmm"},
        {"Modules/a.lmm", "/home/u/.local/share/Lumiscript V2.3/Modules/a.lmm"},
    };
    for (const auto &row : expand)
        EXPECT_EQ(ExpandDataPath(QString::fromUtf8(row[0])), QString::fromUtf8(row[1])) << row[0];

    const char *collapse[][2] = {
        {"/home/u/.local/share/Lumiscript V2.3/Modules/a.lmm", "Modules/a.lmm"},
        {"/HOME/u/.local/share/lumiscript v2.3/Modules/a.lmm", "Modules/a.lmm"},
        {"/opt/bibles/a.lmm", "/opt/bibles/a.lmm"},
        {"/home/u/.local/share/Lumiscript V2.3/", ""},
    };
    for (const auto &row : collapse)
        EXPECT_EQ(CollapseDataPath(QString::fromUtf8(row[0])), QString::fromUtf8(row[1])) << row[0];
    // The data folder itself collapses to "", which expands back to "", not to the folder.
    EXPECT_EQ(ExpandDataPath(CollapseDataPath(DataFolder)), QString());
    const QString inside = DataFolder + "Templates/x.sch";
    EXPECT_EQ(ExpandDataPath(CollapseDataPath(inside)), inside);
}
