#include "core/FoldersUnit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
