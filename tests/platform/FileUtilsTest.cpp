#include "platform/FileUtils.h"
#include "tests/TestSupport.h"

#include <QDir>
#include <QFile>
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
