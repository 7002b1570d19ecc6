// The language files (and flags) the program brings in its folder reach the
// data folder at the first start, and only then.
#include "core/LocalizeUnit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class BundledLanguages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(program + "language"));
        ASSERT_TRUE(QDir().mkpath(data));
        write(program + "language/en.lng", "[_info_]\r\nlang=English\r\n");
        write(program + "language/en.png", QByteArray("\x89PNG\r\n\x1a\n", 8));
    }

    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    const QString program = dir.path() + "/program/";
    const QString data = dir.path() + "/data/";
};

TEST_F(BundledLanguages, TheFirstStartCopiesThemIntoTheDataFolder)
{
    EXPECT_TRUE(InstallBundledLanguages(program, data));
    EXPECT_EQ(read(data + "language/en.lng"), read(program + "language/en.lng"));
    EXPECT_EQ(read(data + "language/en.png"), read(program + "language/en.png"));
}

TEST_F(BundledLanguages, ALanguageFolderOfTheUsersOwnIsLeftAsItIs)
{
    // The user deleted English and edited a language of their own.
    ASSERT_TRUE(QDir().mkpath(data + "language"));
    write(data + "language/de.lng", "[_info_]\r\nlang=Deutsch\r\n");
    EXPECT_FALSE(InstallBundledLanguages(program, data));
    EXPECT_FALSE(QFileInfo::exists(data + "language/en.lng"));
    EXPECT_EQ(read(data + "language/de.lng"), "[_info_]\r\nlang=Deutsch\r\n");
}

TEST_F(BundledLanguages, NothingIsCopiedInPortableModeOrWithoutLanguagesBeside)
{
    EXPECT_FALSE(InstallBundledLanguages(program, program));
    EXPECT_FALSE(InstallBundledLanguages(data, dir.path() + "/other/"));
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/other/language"));
    EXPECT_FALSE(InstallBundledLanguages(QString(), data));
    EXPECT_FALSE(QFileInfo::exists(data + "language"));
}

} // namespace
