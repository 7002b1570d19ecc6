// The search for modules over a tree shaped like a user's disk: nested module
// folders, ".lmm" files in any letter case, links (one a loop), a folder
// another file system is mounted on, and a cancelled walk.
#include "modules/ModuleSearchUnit.h"

#include "tests/modules/BibleQtSamples.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>

namespace {

class ModuleSearch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.path() + "/disk";
        for (const char *file : {"Bibles/RST/bibleqt.ini", "Bibles/RST/gen.htm", "Bibles/KJV/BIBLEQT.INI",
                                 "Bibles/KJV/Extra/Inner/BibleQT.ini", "Songs/Песни.lmm", "Songs/old.LMM",
                                 "Songs/notes.txt", "Songs/lmm", "Songs/bibleqt.ini.bak", "Mounted/Other/bibleqt.ini",
                                 "Elsewhere/Hidden/bibleqt.ini", "Elsewhere/hidden.lmm"})
            ASSERT_TRUE(BibleQtSamples::writeBytes(root + "/" + file, "x"));
        // A folder named like a module file is no find.
        ASSERT_TRUE(QDir().mkpath(root + "/Songs/folder.lmm"));
        // A loop back to the root, and links to modules the walk reaches no other way.
        ASSERT_TRUE(QFile::link(root, root + "/Bibles/loop"));
        ASSERT_TRUE(QFile::link(root + "/../outside", root + "/Bibles/dangling"));
        ASSERT_TRUE(QFile::link(dir.path() + "/outside", root + "/Songs/outside-link"));
        ASSERT_TRUE(BibleQtSamples::writeBytes(dir.path() + "/outside/bibleqt.ini", "x"));
        ASSERT_TRUE(QFile::link(dir.path() + "/outside/bibleqt.ini", root + "/Elsewhere/bibleqt.ini"));
    }

    QStringList run(TModuleSearch &search, const QStringList &roots)
    {
        search.Run(roots);
        return search.Finds();
    }

    QTemporaryDir dir;
    QString root;
};

TEST_F(ModuleSearch, FindsEveryModuleOnceFollowingNoLinkAndEnteringNoMount)
{
    TModuleSearch search({root + "/Mounted"});
    const QStringList finds = run(search, {root});
    // Depth first, names in byte order: a folder's own module and files
    // before its subfolders'.
    const QStringList expected = {
        root + "/Bibles/KJV/",
        root + "/Bibles/KJV/Extra/Inner/",
        root + "/Bibles/RST/",
        root + "/Elsewhere/hidden.lmm",
        root + "/Elsewhere/Hidden/",
        root + "/Songs/old.LMM",
        root + "/Songs/Песни.lmm",
    };
    EXPECT_EQ(finds, expected);
    const TModuleSearch::Progress progress = search.CurrentProgress();
    EXPECT_EQ(progress.finds, expected.size());
    // disk, Bibles, KJV, Extra, Inner, RST, Elsewhere, Hidden, Songs, folder.lmm
    EXPECT_EQ(progress.folders, 10);
    EXPECT_FALSE(search.Cancelled());
}

TEST_F(ModuleSearch, AMountPointGivenAsRootIsWalkedAndARootThatIsALinkIsNot)
{
    TModuleSearch search({root + "/Mounted"});
    EXPECT_EQ(run(search, {root + "/Mounted", root + "/Bibles/loop", root + "/missing"}),
              QStringList{root + "/Mounted/Other/"});
}

TEST_F(ModuleSearch, ACancelledWalkEndsAtItsNextFolder)
{
    TModuleSearch search({});
    int read = 0;
    search.FolderRead = [&] {
        if (++read == 3)
            search.Cancel();
    };
    run(search, {root, root});
    EXPECT_TRUE(search.Cancelled());
    EXPECT_EQ(read, 3);
    EXPECT_LE(search.CurrentProgress().folders, 3);
}

TEST_F(ModuleSearch, TheRootsComeFromOneFunctionThatTestsReplace)
{
    const ModuleSearchRootsFunction previous = SetModuleSearchRoots([this] { return QStringList{root}; });
    EXPECT_EQ(ModuleSearchRoots(), QStringList{root});
    SetModuleSearchRoots(previous);
    // The machine's own: local file systems, "/" at least.
    const QStringList roots = ModuleSearchRoots();
    ASSERT_FALSE(roots.isEmpty());
    for (const QString &r : roots)
        EXPECT_TRUE(r.startsWith('/')) << r.toStdString();
    EXPECT_FALSE(roots.contains("/proc"));
    EXPECT_FALSE(roots.contains("/sys"));
}

} // namespace
