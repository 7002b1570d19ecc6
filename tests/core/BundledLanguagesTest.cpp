// The language files (and flags) the program brings in its folder reach the
// data folder at the first start; later only the built-in language's, when
// the folder lacks them.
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
        write(program + "language/ru.lng", "[_info_]\r\nlang=Русский\r\n");
        write(program + "language/ru.png", QByteArray("\x89PNG\r\n\x1a\nru", 10));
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
    for (const char *file : {"en.lng", "en.png", "ru.lng", "ru.png"})
        EXPECT_EQ(read(data + "language/" + file), read(program + "language/" + file)) << file;
}

TEST_F(BundledLanguages, ALanguageFolderOfTheUsersOwnGetsOnlyTheBuiltInLanguageBack)
{
    // The user deleted English and Russian and edited a language of their
    // own: English stays deleted, the way back to the built-in texts returns.
    ASSERT_TRUE(QDir().mkpath(data + "language"));
    write(data + "language/de.lng", "[_info_]\r\nlang=Deutsch\r\n");
    EXPECT_TRUE(InstallBundledLanguages(program, data));
    EXPECT_FALSE(QFileInfo::exists(data + "language/en.lng"));
    EXPECT_FALSE(QFileInfo::exists(data + "language/en.png"));
    EXPECT_EQ(read(data + "language/ru.lng"), read(program + "language/ru.lng"));
    EXPECT_EQ(read(data + "language/ru.png"), read(program + "language/ru.png"));
    EXPECT_EQ(read(data + "language/de.lng"), "[_info_]\r\nlang=Deutsch\r\n");

    // Russian files of the user's own, in whatever letter case, are kept.
    ASSERT_TRUE(QFile::remove(data + "language/ru.lng"));
    ASSERT_TRUE(QFile::remove(data + "language/ru.png"));
    write(data + "language/RU.lng", "[_info_]\r\nlang=Мой русский\r\n");
    write(data + "language/ru.png", "mine");
    EXPECT_FALSE(InstallBundledLanguages(program, data));
    EXPECT_EQ(QDir(data + "language").entryList(QDir::Files, QDir::Name),
              (QStringList{"RU.lng", "de.lng", "ru.png"}));
    EXPECT_EQ(read(data + "language/ru.png"), "mine");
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
