#include "platform/FileUtils.h"
#include "tests/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(FileUtils, AtomicWriteFailingPartWayKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.ini");
    ASSERT_TRUE(FileUtils::writeFileAtomic(path, "old contents"));

    const QByteArray big(8 * 1024, 'x'); // smaller than the write buffer
    bool written = true;
    QString error;
    {
        ScopedFileSizeLimit limit(4096);
        ASSERT_TRUE(limit.active());
        written = FileUtils::writeFileAtomic(path, big, &error);
    }
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());
    QByteArray now;
    ASSERT_TRUE(FileUtils::readWholeFile(path, now));
    EXPECT_EQ(now, "old contents");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"settings.ini"}));

    ASSERT_TRUE(FileUtils::writeFileAtomic(path, big));
    ASSERT_TRUE(FileUtils::readWholeFile(path, now));
    EXPECT_EQ(now, big);
}

TEST(FileUtils, SameEntryAndLiesInsideSeeThroughSpellingAndLinks)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    ASSERT_TRUE(QDir().mkpath(root + "/data/Modules/RST/inner"));
    ASSERT_TRUE(QFile::link(root + "/data", root + "/datalink"));
    ASSERT_TRUE(QDir().mkpath(root + "/data/Modules/rst"));
    ASSERT_TRUE(QDir().mkpath(root + "/data/Modules/RSTX"));

    struct Case
    {
        const char *a, *b;
        bool same, inside;
    } cases[] = {
        {"/data/Modules/RST", "/data/Modules/RST", true, false},
        {"/data/Modules/../Modules/RST/", "/data/Modules/RST", true, false},
        {"/datalink/Modules/RST", "/data/Modules/RST", true, false},
        {"/data//Modules/RST/.", "/data/Modules/RST", true, false},
        // Letter case makes another folder here.
        {"/data/Modules/rst", "/data/Modules/RST", false, false},
        {"/data/Modules/RST/inner", "/data/Modules/RST", false, true},
        {"/datalink/Modules/RST/inner", "/data/Modules/RST/", false, true},
        {"/data/Modules/RST", "/data/Modules/RST/inner", false, false},
        {"/data/Modules/RSTX", "/data/Modules/RST", false, false},
        {"/missing", "/missing", false, false},
    };
    for (const Case &c : cases) {
        const QString a = root + c.a, b = root + c.b;
        EXPECT_EQ(FileUtils::sameEntry(a, b), c.same) << c.a << " vs " << c.b;
        EXPECT_EQ(FileUtils::liesInside(a, b), c.inside) << c.a << " in " << c.b;
    }
}

TEST(FileUtils, MakeFolderPathLeavesWhatExistsAndNamesWhatFails)
{
    QTemporaryDir root;
    const QString base = root.path() + '/';
    ASSERT_TRUE(QDir().mkpath(base + "old"));
    QFile file(base + "file");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QFileDevice::Permissions oldPermissions = QFile::permissions(base + "old");

    QString error;
    EXPECT_TRUE(FileUtils::makeFolderPath(base + "old", &error));
    EXPECT_TRUE(FileUtils::makeFolderPath(base + "old/a/b/", &error));
    EXPECT_TRUE(QFileInfo(base + "old/a/b").isDir());
    EXPECT_EQ(QFile::permissions(base + "old"), oldPermissions);
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    for (const char *made : {"old/a", "old/a/b"}) {
        EXPECT_EQ(QFile::permissions(base + made) & owner, owner) << made;
        EXPECT_EQ(QFile::permissions(base + made) & others, QFileDevice::Permissions()) << made;
    }

    const struct
    {
        const char *path, *failing;
    } cases[] = {{"file", "file"}, {"file/a/b", "file/a"}};
    for (const auto &c : cases) {
        error.clear();
        EXPECT_FALSE(FileUtils::makeFolderPath(base + c.path, &error)) << c.path;
        EXPECT_TRUE(error.startsWith(base + c.failing + ": ")) << error.toStdString();
    }
    EXPECT_TRUE(QFileInfo(base + "file").isFile());
}

TEST(FileUtils, AFolderGetsOneTrailingSlash)
{
    EXPECT_EQ(FileUtils::withTrailingSlash("Shots"), "Shots/");
    EXPECT_EQ(FileUtils::withTrailingSlash("/home/u/Shots/"), "/home/u/Shots/");
    EXPECT_EQ(FileUtils::withTrailingSlash("/"), "/");
    EXPECT_EQ(FileUtils::withTrailingSlash(""), "");
}
