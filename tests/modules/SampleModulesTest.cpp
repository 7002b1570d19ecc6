// The sample Bibles of `make run`, made by scripts/make-sample-modules.sh from
// the plain export of Debian's SWORD texts (diatheke): every verse holds its
// text only, none of the codes of the source's markup that the export leaves
// in ("by my name \nd JEHOVAH", notes "\f + \fr 3:16 \ft ...\f*").
#include "modules/BibleQtUnit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString Script = QStringLiteral(LUMI_SOURCE_DIR "/scripts/make-sample-modules.sh");

// Runs the script into `out`; `path` goes in front of the search path (a
// stand-in for diatheke). False, with the script's output, when it fails.
::testing::AssertionResult makeSamples(const QString &out, const QString &path = QString())
{
    QProcess script;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!path.isEmpty())
        env.insert(QStringLiteral("PATH"), path + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    script.setProcessEnvironment(env);
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(QStringLiteral("bash"), {Script, out});
    if (!script.waitForFinished(600000) || script.exitStatus() != QProcess::NormalExit || script.exitCode() != 0)
        return ::testing::AssertionFailure() << script.readAll().toStdString();
    return ::testing::AssertionSuccess();
}

// Every verse of the module in the folder: "<book> <chapter>:<verse text>".
QStringList sampleVersesOf(const QString &folder)
{
    TBibleQtReader reader;
    TModuleItem module;
    module.Path = folder + QLatin1Char('/');
    EXPECT_TRUE(reader.ParseModuleFolder(&module)) << folder.toStdString();
    EXPECT_TRUE(reader.MissingBookFiles.isEmpty()) << folder.toStdString();
    QStringList verses;
    for (const TBranch *branch : *module.Branches)
        for (qsizetype b = 0; b < branch->Books.Count(); ++b) {
            const TBook *book = branch->Books.GetObject(b);
            for (qsizetype c = 0; c < book->Chapters.Count(); ++c)
                for (const QString &verse : book->Chapters.Get(c)->Verses)
                    verses.append(QStringLiteral("%1 %2:%3").arg(book->FullName).arg(c + 1).arg(verse));
        }
    return verses;
}

// The verses that hold a code of the source's markup: a backslash, which no
// verse of these Bibles has.
QStringList withCodes(const QStringList &verses)
{
    QStringList coded;
    for (const QString &verse : verses)
        if (verse.contains(QLatin1Char('\\')))
            coded.append(verse);
    return coded;
}

} // namespace

// Lines shaped as diatheke's plain export gives them, with the codes it
// leaves in (tests/modules/data/diatheke-plain.txt), through a stand-in that
// prints them for either module.
TEST(SampleModulesFromAnExport, VersesHoldTheirTextWithoutTheCodesOfTheSource)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString bin = dir.filePath("bin");
    ASSERT_TRUE(QDir().mkpath(bin));
    QFile fake(bin + "/diatheke");
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("#!/bin/sh\nexec cat '" + QFile::encodeName(QStringLiteral(LUMI_TEST_DATA "/diatheke-plain.txt")) +
               "'\n");
    fake.close();
    ASSERT_TRUE(fake.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const QString out = dir.filePath("Modules");
    ASSERT_TRUE(makeSamples(out, bin));

    for (const char *module : {"KJV", "RV1909"}) {
        SCOPED_TRACE(module);
        const QStringList verses = sampleVersesOf(out + '/' + module);
        ASSERT_EQ(verses.size(), 12);
        EXPECT_EQ(withCodes(verses), QStringList()) << verses.join('\n').toStdString();
        for (const char *verse : {
                 "Exodus 1:3. And I appeared unto Abraham, unto Isaac, and unto Jacob, by the name of God "
                 "Almighty, but by my name JEHOVAH was I not known to them.",
                 "Isaiah 1:11. Ask thee a sign of the LORD thy God; ask it either in the depth, or in the height "
                 "above.",
                 "Matthew 1:3. Blessed are the poor in spirit: for theirs is the kingdom of heaven.",
                 "John 1:16. For God so loved the world, that he gave his only begotten Son, that whosoever "
                 "believeth in him should not perish, but have everlasting life.",
                 "John 2:58. Jesus said unto them, Verily, verily, I say unto you, Before Abraham was, I am.",
                 "Revelation 1:21. The grace of our Lord Jesus Christ be with you all. Amen.",
             })
            EXPECT_TRUE(verses.contains(QString::fromUtf8(verse))) << verse;
    }
}

// The sample Bibles themselves, where the SWORD texts are installed
// (scripts/install-deps.sh --sample): all 31,102 verses of each.
TEST(TheSampleBibles, NoVerseHoldsACodeOfTheSource)
{
    const QString sword = QStringLiteral("/usr/share/sword/mods.d/");
    if (QStandardPaths::findExecutable(QStringLiteral("diatheke")).isEmpty() ||
        !QFileInfo::exists(sword + "engKJV2006eb.conf") || !QFileInfo::exists(sword + "spaRV1909eb.conf"))
        GTEST_SKIP() << "the SWORD texts of the samples are not installed (scripts/install-deps.sh --sample)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(makeSamples(dir.path()));
    for (const char *module : {"KJV", "RV1909"}) {
        SCOPED_TRACE(module);
        const QStringList verses = sampleVersesOf(dir.filePath(module));
        EXPECT_GT(verses.size(), 31000);
        const QStringList coded = withCodes(verses);
        EXPECT_EQ(coded.size(), 0) << coded.mid(0, 5).join('\n').toStdString();
    }
}
