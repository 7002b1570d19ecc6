#include "platform/FileUtils.h"
#include "platform/SystemErrorUnit.h"
#include "platform/IniFile.h"
#include "tests/SparseFileSupport.h"
#include "tests/TestSupport.h"
#include "tests/mainwindow/MainFormAccess.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// A name as long as a file system takes (255 bytes of UTF-8) is written too,
// whole, with no temporary file left beside it.
TEST(FileUtils, AtomicWriteTakesTheLongestFileName)
{
    QTemporaryDir dir;
    for (const QString &name : {QString(251, 'x') + ".jpg", QString(125, QChar(0x0416)) + ".jpg"}) {
        ASSERT_LE(name.toUtf8().size(), 255);
        QString error;
        EXPECT_TRUE(FileUtils::writeFileAtomic(dir.filePath(name), "picture", &error)) << error.toStdString();
        EXPECT_TRUE(FileUtils::writeFileAtomic(dir.filePath(name), "picture 2", &error)) << error.toStdString();
        QByteArray now;
        ASSERT_TRUE(FileUtils::readWholeFile(dir.filePath(name), now));
        EXPECT_EQ(now, "picture 2");
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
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

// Archives restore symbolic links: a link where the program makes a file
// from others' files (a module's cache) must never let a save write elsewhere.
TEST(FileUtils, AtomicWriteReplacingLinksNeverWritesTheirTargets)
{
    QTemporaryDir dir;
    const QString outside = dir.filePath("document.txt");
    ASSERT_TRUE(QDir().mkpath(dir.filePath("module")));
    {
        QFile f(outside);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("a user's document");
    }
    ASSERT_TRUE(QFile::setPermissions(outside, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const QString link = dir.filePath("module/lumiscript.cache");
    ASSERT_TRUE(QFile::link(outside, link));

    QString error;
    ASSERT_TRUE(FileUtils::writeFileAtomic(link, "container", FileUtils::LinkAtPath::Replace, &error))
        << error.toStdString();
    QByteArray now;
    ASSERT_TRUE(FileUtils::readWholeFile(outside, now));
    EXPECT_EQ(now, "a user's document");
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    ASSERT_TRUE(FileUtils::readWholeFile(link, now));
    EXPECT_EQ(now, "container");
    EXPECT_EQ(QDir(dir.filePath("module")).entryList(QDir::Files | QDir::Hidden), QStringList({"lumiscript.cache"}));

    // A dangling link goes the same way.
    const QString dangling = dir.filePath("module/lumiscript.idx");
    ASSERT_TRUE(QFile::link(dir.filePath("nowhere/index"), dangling));
    ASSERT_TRUE(FileUtils::writeFileAtomic(dangling, "index", FileUtils::LinkAtPath::Replace));
    EXPECT_FALSE(QFileInfo(dangling).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("nowhere")));

    // A copy into a folder replaces a link too.
    const QString picture = dir.filePath("module/pic.png");
    ASSERT_TRUE(QFile::link(outside, picture));
    ASSERT_TRUE(FileUtils::copyFileAtomic(dangling, picture, &error)) << error.toStdString();
    EXPECT_FALSE(QFileInfo(picture).isSymLink());
    ASSERT_TRUE(FileUtils::readWholeFile(outside, now));
    EXPECT_EQ(now, "a user's document");
}

// A file the user keeps elsewhere and links in (a settings file in a
// synchronised folder, a songbook on a shared drive): a save writes the
// file the link leads to, through every link, in that file's own folder, and
// leaves the links and the file's mode as they were.
TEST(FileUtils, AtomicWriteThroughALinkReplacesTheFileItLeadsToAndKeepsTheLink)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath("data")) && QDir().mkpath(dir.filePath("sync/settings")));
    const QString file = dir.filePath("sync/settings/Lumiscript.ini");
    ASSERT_TRUE(FileUtils::writeFileAtomic(file, "old"));
    ASSERT_EQ(chmod(QFile::encodeName(file).constData(), 0644), 0);
    const auto mode = [](const QString &path) {
        struct stat st{};
        stat(QFile::encodeName(path).constData(), &st);
        return st.st_mode & 07777;
    };
    // A relative link to a link in another folder, which leads to the file.
    ASSERT_TRUE(QFile::link(dir.filePath("sync/settings/Lumiscript.ini"), dir.filePath("sync/current.ini")));
    const QString link = dir.filePath("data/Lumiscript.ini");
    ASSERT_EQ(symlink("../sync/current.ini", QFile::encodeName(link).constData()), 0);

    for (const QByteArray &contents : {QByteArray("new"), QByteArray("newer and longer")}) {
        QString error;
        ASSERT_TRUE(FileUtils::writeFileAtomic(link, contents, &error)) << error.toStdString();
        QByteArray now;
        ASSERT_TRUE(FileUtils::readWholeFile(file, now));
        EXPECT_EQ(now, contents);
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_TRUE(QFileInfo(dir.filePath("sync/current.ini")).isSymLink());
        EXPECT_EQ(mode(file), 0644u);
        EXPECT_EQ(QDir(dir.filePath("sync/settings")).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  QStringList({"Lumiscript.ini"}));
        EXPECT_EQ(QDir(dir.filePath("data")).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  QStringList({"Lumiscript.ini"}));
    }
    // A file holding a secret is tightened through the link as well.
    ASSERT_TRUE(FileUtils::writeFileAtomic(link, "key", QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(mode(file), 0600u);
    EXPECT_TRUE(QFileInfo(link).isSymLink());

    // A killed save through the link left its temporary beside the file: the
    // file's opening removes it there.
    const QString stale = file + ".lumitmp-1x";
    ASSERT_TRUE(FileUtils::writeFileAtomic(stale, "half"));
    EXPECT_EQ(FileUtils::removeStaleTemporariesOf(link), 1);
    EXPECT_FALSE(QFileInfo::exists(stale));
}

// A link that leads nowhere (the drive it pointed to is not mounted) or round
// in a loop: the save fails with a reason, nothing is written, the links stay.
TEST(FileUtils, AtomicWriteThroughADanglingOrLoopingLinkFailsAndChangesNothing)
{
    QTemporaryDir dir;
    const QString dangling = dir.filePath("Lumiscript.ini");
    ASSERT_TRUE(QFile::link(dir.filePath("usb/Lumiscript.ini"), dangling));
    QString error;
    EXPECT_FALSE(FileUtils::writeFileAtomic(dangling, "[settings]", &error));
    EXPECT_TRUE(error.contains(dir.filePath("usb/Lumiscript.ini"))) << error.toStdString();
    EXPECT_TRUE(error.contains("does not exist")) << error.toStdString();
    EXPECT_TRUE(QFileInfo(dangling).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("usb")));

    const QString loop = dir.filePath("History.ini");
    ASSERT_TRUE(QFile::link(dir.filePath("History.ini.other"), loop));
    ASSERT_TRUE(QFile::link(loop, dir.filePath("History.ini.other")));
    error.clear();
    EXPECT_FALSE(FileUtils::writeFileAtomic(loop, "<LumiscriptJournal/>", &error));
    EXPECT_EQ(error, SystemErrorText(ELOOP));
    EXPECT_TRUE(QFileInfo(loop).isSymLink());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList({"History.ini", "History.ini.other", "Lumiscript.ini"}));
}

// The error log grows by appending: a link or a named pipe in its place is
// refused, never followed or waited on.
TEST(FileUtils, AppendingFollowsNoLinkAndOpensNoSpecialFile)
{
    QTemporaryDir dir;
    const QString log = dir.filePath("error.log");
    ASSERT_TRUE(FileUtils::appendToFile(log, "one\n"));
    ASSERT_TRUE(FileUtils::appendToFile(log, "two\n"));
    QByteArray now;
    ASSERT_TRUE(FileUtils::readWholeFile(log, now));
    EXPECT_EQ(now, "one\ntwo\n");

    const QString document = dir.filePath("document.txt");
    ASSERT_TRUE(FileUtils::writeFileAtomic(document, "mine"));
    const QString link = dir.filePath("linked.log");
    ASSERT_TRUE(QFile::link(document, link));
    QString error;
    EXPECT_FALSE(FileUtils::appendToFile(link, "record", &error));
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(FileUtils::readWholeFile(document, now));
    EXPECT_EQ(now, "mine");

    const QString fifo = dir.filePath("pipe.log");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(FileUtils::appendToFile(fifo, "record"));
}

TEST(FileUtils, AtomicWriteKeepsTheOldFilesPermissionsOrSetsTheGivenOnes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("plan.ini");
    ASSERT_TRUE(FileUtils::writeFileAtomic(path, "1"));
    const auto mode = [&] {
        struct stat st{};
        stat(QFile::encodeName(path).constData(), &st);
        return st.st_mode & 0777;
    };
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0640), 0);
    ASSERT_TRUE(FileUtils::writeFileAtomic(path, "2"));
    EXPECT_EQ(mode(), 0640u);
    ASSERT_TRUE(FileUtils::writeFileAtomic(path, "3", QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(mode(), 0600u);

    // A file another account owns (the superuser saves it) stays that
    // account's, readable by it as before.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(QFile::encodeName(path).constData(), 12345, 12345), 0);
        ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0640), 0);
        ASSERT_TRUE(FileUtils::writeFileAtomic(path, "4"));
        struct stat st{};
        ASSERT_EQ(stat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_EQ(st.st_uid, 12345u);
        EXPECT_EQ(st.st_gid, 12345u);
        EXPECT_EQ(st.st_mode & 0777, 0640u);
    }
}

// Under the usual umask (022), every way the program makes a file gives it
// to its owner alone: settings, history and plans hold the user's own data.
// A file that is there keeps the mode it has.
TEST(FileUtils, FilesMadeAreTheOwnersOnlyAndFilesThereKeepTheirMode)
{
    QTemporaryDir dir;
    const mode_t umaskBefore = ::umask(022);
    const auto restore = qScopeGuard([&] { ::umask(umaskBefore); });
    const auto mode = [](const QString &path) {
        struct stat st{};
        stat(QFile::encodeName(path).constData(), &st);
        return st.st_mode & 07777;
    };
    const QString source = dir.filePath("source.htm");
    ASSERT_TRUE(FileUtils::writeFileAtomic(source, "book"));
    ASSERT_EQ(chmod(QFile::encodeName(source).constData(), 0644), 0);
    const struct
    {
        const char *name;
        std::function<bool(const QString &)> make;
    } makers[] = {
        {"Lumiscript.ini", [](const QString &p) { return FileUtils::writeFileAtomic(p, "[settings]"); }},
        {"lumiscript.cache",
         [](const QString &p) { return FileUtils::writeFileAtomic(p, "cache", FileUtils::LinkAtPath::Replace); }},
        {"copy.htm", [&](const QString &p) { return FileUtils::copyFileAtomic(source, p); }},
        {"error.log", [](const QString &p) { return FileUtils::appendToFile(p, "record\n"); }},
        {"History.ini",
         [](const QString &p) {
             TMemIniFile ini(p);
             ini.WriteString("s", "k", "v");
             ini.UpdateFile();
             return true;
         }},
    };
    for (const auto &maker : makers) {
        const QString path = dir.filePath(maker.name);
        ASSERT_TRUE(maker.make(path)) << maker.name;
        EXPECT_EQ(mode(path), 0600u) << maker.name;
        ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0644), 0);
        ASSERT_TRUE(maker.make(path)) << maker.name;
        EXPECT_EQ(mode(path), 0644u) << maker.name;
    }
}

// A named pipe put where a book or a picture belongs would block a reader
// for ever; it is refused at once.
TEST(FileUtils, SpecialFilesAreRefusedWithoutWaiting)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("book1.htm");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QByteArray data;
    QString error;
    EXPECT_FALSE(FileUtils::readWholeFile(fifo, data, &error));
    EXPECT_FALSE(error.isEmpty());
    QFile file;
    EXPECT_FALSE(FileUtils::openRegularFile(file, fifo));
    EXPECT_FALSE(file.isOpen());
    EXPECT_FALSE(FileUtils::readWholeFile(dir.path(), data));
    EXPECT_FALSE(FileUtils::readWholeFile(dir.filePath("missing"), data));

    const QString plain = dir.filePath("book2.htm");
    ASSERT_TRUE(FileUtils::writeFileAtomic(plain, "<h4>1</h4>"));
    ASSERT_TRUE(FileUtils::openRegularFile(file, plain));
    EXPECT_EQ(file.size(), 10);
    EXPECT_TRUE(file.seek(4));
    EXPECT_EQ(file.readAll(), "1</h4>");
}

// A reader given a bound looks at the size first: a sparse file of 2 GB is
// refused before any of it is read.
TEST(FileUtils, AWholeFileBeyondItsBoundIsRefusedBeforeItIsRead)
{
    QTemporaryDir dir;
    const QString huge = dir.filePath("History.ini");
    ASSERT_TRUE(makeSparseFile(huge, 2LL * 1024 * 1024 * 1024, "<?xml"));
    const QString edge = dir.filePath("edge.ini");
    ASSERT_TRUE(makeSparseFile(edge, 4096, "[a]"));
    QByteArray data("left over");
    QString error;
    const qint64 readBefore = bytesReadSoFar();
    ASSERT_GE(readBefore, 0) << "the kernel does not count what the process reads";
    EXPECT_FALSE(FileUtils::readWholeFile(huge, data, 64 * 1024 * 1024, &error));
    EXPECT_LT(bytesReadSoFar() - readBefore, 64 * 1024);
    EXPECT_TRUE(error.contains("67108864")) << error.toStdString();
    EXPECT_TRUE(data.isEmpty() || data == "left over");
    EXPECT_FALSE(FileUtils::readWholeFile(edge, data, 4095, &error));
    ASSERT_TRUE(FileUtils::readWholeFile(edge, data, 4096, &error)) << error.toStdString();
    EXPECT_EQ(data.size(), 4096);
    EXPECT_TRUE(data.startsWith("[a]"));
    // Special files are still refused at once.
    const QString fifo = dir.filePath("pipe.ini");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(FileUtils::readWholeFile(fifo, data, 4096, &error));
}

namespace {

void makeOld(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
}

QString makeFile(const QDir &dir, const QString &name, bool old = true)
{
    const QString path = dir.filePath(name);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("partial save");
    file.close();
    if (old)
        makeOld(path);
    return path;
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

// A save killed while its temporary file existed leaves that file; the next
// save of the same file removes it, however young, and only what the atomic
// writer made and nobody still writes.
TEST(FileUtils, TheNextSaveRemovesTheTemporaryOfAKilledSaveOnly)
{
    QTemporaryDir dir;
    const QDir d(dir.path());
    const QString target = d.filePath("hymns.lmm");
    makeFile(d, "hymns.lmm.lumitmp-1x9k2a");        // a killed save's
    makeFile(d, "hymns.lmm.lumitmp-young", false);  // killed a moment ago
    const QString held = makeFile(d, "hymns.lmm.lumitmp-held7");
    makeFile(d, "hymns.lmm.abc123");                // not a name the writer gives
    makeFile(d, "hymns.lmm.lumitmp-TOOLONGX");       // nor this
    makeFile(d, "other.lmm.lumitmp-2b");            // another file's
    ASSERT_TRUE(QFile::link(d.filePath("other.lmm.lumitmp-2b"), d.filePath("hymns.lmm.lumitmp-link1")));
    // A writer still at work holds its temporary locked.
    const int fd = ::open(QFile::encodeName(held).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);

    ASSERT_TRUE(FileUtils::writeFileAtomic(target, "new"));
    ::close(fd);
    EXPECT_EQ(entries(dir.path()),
              QStringList({"hymns.lmm", "hymns.lmm.abc123", "hymns.lmm.lumitmp-TOOLONGX", "hymns.lmm.lumitmp-held7",
                           "hymns.lmm.lumitmp-link1", "other.lmm.lumitmp-2b"}));
}

// At start-up the data folder is swept for what killed saves left, as far
// down as asked and never through a link.
TEST(FileUtils, StartUpRemovesStaleTemporariesBelowTheDataFolder)
{
    QTemporaryDir dir, outside;
    const QDir d(dir.path());
    makeFile(d, "Lumiscript.ini.lumitmp-a1");
    makeFile(d, "Modules/hymns.lmm.lumitmp-b2");
    makeFile(d, "Modules/RST/index.lmi.lumitmp-c3");
    makeFile(d, "Modules/RST/deep/x.htm.lumitmp-d4"); // deeper than asked
    makeFile(d, "Modules/RST/bibleqt.ini");
    makeFile(QDir(outside.path()), "far.ini.lumitmp-e5");
    ASSERT_TRUE(QFile::link(outside.path(), d.filePath("Modules/linked")));
    makeFile(d, "History.ini.lumitmp-fresh", false);

    EXPECT_EQ(FileUtils::removeStaleTemporaries(dir.path() + "/", 2), 4);
    EXPECT_TRUE(entries(dir.path()).isEmpty());
    EXPECT_TRUE(entries(d.filePath("Modules")).isEmpty());
    EXPECT_EQ(entries(d.filePath("Modules/RST")), QStringList({"bibleqt.ini"}));
    EXPECT_EQ(entries(d.filePath("Modules/RST/deep")), QStringList({"x.htm.lumitmp-d4"}));
    EXPECT_EQ(entries(outside.path()), QStringList({"far.ini.lumitmp-e5"}));
    EXPECT_TRUE(FileUtils::isTemporaryName("a.ini.lumitmp-0z"));
    EXPECT_FALSE(FileUtils::isTemporaryName(".lumitmp-0z"));
    EXPECT_FALSE(FileUtils::isTemporaryName("a.ini.lumitmp-"));
}

// A program restarted at once after a crash: the temporary its killed save
// of a songbook kept outside the data folder (as large as the songbook) goes
// as soon as the file is opened again, however young, while the temporary of
// another running instance, which holds it locked, stays.
TEST(FileUtils, OpeningAFileRemovesWhatAKilledSaveLeftUnlessAnotherInstanceHoldsIt)
{
    QTemporaryDir dir;
    const QDir d(dir.path());
    const QString songbook = makeFile(d, "Songs.lmm", false);
    makeFile(d, "Songs.lmm.lumitmp-k1", false);
    const QString held = makeFile(d, "Songs.lmm.lumitmp-k2", false);
    makeFile(d, "Other.lmm.lumitmp-k3", false);

    // The other instance: a process of its own that holds its temporary.
    int ready[2], done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const QByteArray heldName = QFile::encodeName(held);
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        const int fd = ::open(heldName.constData(), O_RDWR);
        const char ok = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 1 : 0;
        char go;
        if (::write(ready[1], &ok, 1) == 1)
            while (::read(done[0], &go, 1) < 0) {
            }
        ::_exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 1);

    EXPECT_EQ(FileUtils::removeStaleTemporariesOf(songbook), 1);
    EXPECT_EQ(entries(dir.path()), QStringList({"Other.lmm.lumitmp-k3", "Songs.lmm", "Songs.lmm.lumitmp-k2"}));
    // An ini file opened for reading and writing back: the same.
    makeFile(d, "hotkeys.ini.lumitmp-k4", false);
    { const TMemIniFile sets(d.filePath("hotkeys.ini")); }
    EXPECT_FALSE(QFileInfo::exists(d.filePath("hotkeys.ini.lumitmp-k4")));

    const char go = 1;
    ASSERT_EQ(::write(done[1], &go, 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    for (int fd : {ready[0], ready[1], done[0], done[1]})
        ::close(fd);
    // Its instance gone, it is one more killed save's.
    EXPECT_EQ(FileUtils::removeStaleTemporariesOf(songbook), 1);
    EXPECT_EQ(entries(dir.path()), QStringList({"Other.lmm.lumitmp-k3", "Songs.lmm"}));
}

// Temporaries are removed whatever their age, so a writer must never lose
// its own to a clean-up running beside it: every save of many goes through
// while another thread sweeps the folder all the time.
TEST(FileUtils, SavesGoThroughWhileTheirFolderIsSweptAllTheTime)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("PlanDef.ini");
    std::atomic<bool> writing{true};
    std::thread sweeper([&] {
        while (writing.load()) {
            FileUtils::removeStaleTemporariesOf(target);
            FileUtils::removeStaleTemporaries(dir.path());
        }
    });
    int failures = 0;
    QString error;
    for (int i = 0; i < 200; ++i)
        if (!FileUtils::writeFileAtomic(target, QByteArray::number(i), &error))
            ++failures;
    writing.store(false);
    sweeper.join();
    EXPECT_EQ(failures, 0) << error.toStdString();
    QByteArray data;
    ASSERT_TRUE(FileUtils::readWholeFile(target, data));
    EXPECT_EQ(data, "199");
    EXPECT_EQ(entries(dir.path()), QStringList({"PlanDef.ini"}));
}

TEST(FileUtils, NamesFromFilesResolveInsideTheirFolderOnly)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    ASSERT_TRUE(QDir().mkpath(root + "/Modules/RST/Sub"));
    ASSERT_TRUE(FileUtils::writeFileAtomic(root + "/Modules/RST/Book1.htm", "x"));
    ASSERT_TRUE(FileUtils::writeFileAtomic(root + "/Modules/RST/Sub/Book2.htm", "x"));
    ASSERT_TRUE(FileUtils::writeFileAtomic(root + "/secret.htm", "x"));
    ASSERT_TRUE(QFile::link(root + "/secret.htm", root + "/Modules/RST/link.htm"));
    ASSERT_TRUE(QFile::link("Book1.htm", root + "/Modules/RST/inner.htm"));
    ASSERT_TRUE(QFile::link(root, root + "/Modules/RST/out"));
    ASSERT_TRUE(QFile::link(root + "/Modules", root + "/Modules/RST/up"));
    const QString folder = root + "/Modules/RST";

    struct Case
    {
        const char *name;
        const char *expected; // below `folder`; nullptr: refused
    } cases[] = {
        {"book1.HTM", "/Book1.htm"},
        {"sub\\book2.htm", "/Sub/Book2.htm"},
        {"./Book1.htm", "/./Book1.htm"},
        {"missing.htm", "/missing.htm"},
        {"inner.htm", "/inner.htm"},
        {"../../secret.htm", nullptr},
        {"Sub/../Book1.htm", nullptr},
        {"..\\..\\secret.htm", nullptr},
        {"/etc/passwd", nullptr},
        {"link.htm", nullptr},
        {"out/secret.htm", nullptr},
        // Where a link ends counts, not how it is spelled.
        {"up/RST/Book1.htm", "/up/RST/Book1.htm"},
        {"", nullptr},
    };
    for (const Case &c : cases) {
        const QString got = FileUtils::resolveInside(folder, QString::fromUtf8(c.name));
        EXPECT_EQ(got, c.expected ? folder + QString::fromUtf8(c.expected) : QString()) << c.name;
    }
    EXPECT_TRUE(FileUtils::resolveInside(QString(), "Book1.htm").isEmpty());
}
