// Module folders come from downloads, archives and shared folders: names that
// lead out of the folder, links, named pipes where books belong, files far
// larger than their kind. None may read or write outside the module, or hang
// the reader.
#include "core/FileUnit.h"
#include "modules/BibleQtUnit.h"
#include "modules/CacheModuleUnit.h"
#include "modules/CharIndexUnitV21.h"
#include "platform/FileUtils.h"
#include "tests/SparseFileSupport.h"

#include "BibleQtSamples.h"
#include "EngineErrorRecorder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using BibleQtSamples::bookLines;
using BibleQtSamples::textBytes;
using BibleQtSamples::writeBytes;

class QuietReader : public TBibleQtReader
{
public:
    QStringList bookFailures;

protected:
    void ReportBookOpenFailed(const QString &path, bool) override { bookFailures.append(path); }
};

class OutsideFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.filePath("Modules/M") + '/';
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(writeBytes(dir.filePath("secret.htm"), "<h4>1\r\n<p>1 secret words\r\n"));
    }

    // A module of the given books, each of one chapter.
    void writeModule(const QStringList &books)
    {
        QStringList ini = {"BibleName = M", "ChapterSign = <h4>", "VerseSign = <p>",
                           QStringLiteral("BookQty = %1").arg(books.size())};
        for (const QString &b : books)
            ini += bookLines(b, "Book " + b, "B", 1);
        ASSERT_TRUE(writeBytes(folder + "bibleqt.ini", textBytes(ini)));
    }

    QStringList versesOfBook(const TModuleItem &module, int book) const
    {
        const TBook *b = module.Branches->Get(0)->Books.GetObject(book);
        QStringList verses;
        for (const TChapter *c : b->Chapters)
            verses += c->Verses;
        return verses;
    }

    QTemporaryDir dir;
    QString folder;
};

} // namespace

TEST_F(OutsideFiles, BookNamesThatLeaveTheModuleFolderAreMissingBooks)
{
    ASSERT_TRUE(writeBytes(folder + "own.htm", "<h4>1\r\n<p>1 own words\r\n"));
    ASSERT_TRUE(QFile::link(dir.filePath("secret.htm"), folder + "linked.htm"));
    writeModule({"own.htm", "../../secret.htm", "..\\..\\secret.htm", "linked.htm", dir.filePath("secret.htm")});

    QuietReader reader;
    TModuleItem module;
    module.Path = folder;
    ASSERT_TRUE(reader.ParseModuleFolder(&module));
    EXPECT_EQ(versesOfBook(module, 0), QStringList{"1. own words"});
    for (int b = 1; b < 5; ++b)
        EXPECT_TRUE(versesOfBook(module, b).isEmpty()) << b;
    ASSERT_EQ(reader.MissingBookFiles.size(), 4);
    EXPECT_EQ(reader.MissingBookFiles[0].File, folder + "../../secret.htm");

    // The cache holds what was read, and the outside file is no file of the module.
    TModuleItem cached;
    cached.Path = folder;
    TCacheModule cache;
    ASSERT_TRUE(cache.LoadModule(&cached));
    for (int b = 1; b < 5; ++b)
        EXPECT_TRUE(versesOfBook(cached, b).isEmpty()) << b;
    TClassesList<TModuleFile> files;
    cache.ListModuleFiles(folder, files);
    ASSERT_EQ(files.Count(), 6);
    for (int b = 1; b < 5; ++b)
        EXPECT_EQ(files[b]->Size, 0) << b;

    // Read on demand: refused the same way.
    reader.LoadAllBooks = false;
    reader.CurrentModuleFolder = folder;
    QList<TChapterLabel> labels{{"1", 0}};
    QStringList verses;
    EXPECT_TRUE(reader.ReadChapterVerses("own.htm", labels, 0, verses));
    for (const char *name : {"../../secret.htm", "linked.htm"}) {
        EXPECT_FALSE(reader.IndexBookChapters(name, labels)) << name;
        EXPECT_FALSE(reader.ReadChapterVerses(name, labels, 0, verses)) << name;
    }
    EXPECT_EQ(reader.bookFailures.size(), 4);
}

// A named pipe in place of a book would block the reader (the GUI thread
// when reading on demand) for ever.
TEST_F(OutsideFiles, ANamedPipeForABookIsRefusedAtOnce)
{
    ASSERT_TRUE(writeBytes(folder + "a.htm", "<h4>1\r\n<p>1 words\r\n"));
    const QByteArray pipe = QFile::encodeName(folder + "b.htm");
    ASSERT_EQ(mkfifo(pipe.constData(), 0600), 0);
    writeModule({"a.htm", "b.htm"});

    QuietReader reader;
    reader.LoadAllBooks = false;
    reader.CurrentModuleFolder = folder;
    TModuleItem module;
    module.Path = folder;
    auto reading = std::async(std::launch::async, [&] {
        QList<TChapterLabel> labels{{"1", 0}};
        QStringList verses;
        const bool indexed = reader.IndexBookChapters("b.htm", labels);
        const bool read = reader.ReadChapterVerses("b.htm", labels, 0, verses);
        const bool parsed = reader.ParseModuleFolder(&module);
        // The book chosen in a module read from its container, in a later run.
        QuietReader later;
        TModuleItem cached;
        cached.Path = folder;
        cached.Cached = true;
        const bool loaded = later.LoadModule(&cached);
        if (loaded)
            later.NameMissingBookFile(cached, *cached.Branches->Get(0)->Books.GetObject(1));
        return !indexed && !read && parsed && loaded && later.MissingBookFiles.size() == 1 &&
               later.MissingBookFiles[0].Reason == TBookFileFault::NotRegular;
    });
    if (reading.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        // Let the blocked reader go: a writer that opens and closes the pipe.
        for (int i = 0; i < 3; ++i)
            if (const int fd = open(pipe.constData(), O_WRONLY | O_NONBLOCK); fd >= 0)
                close(fd);
        reading.wait();
        FAIL() << "reading a named pipe blocked";
    }
    EXPECT_TRUE(reading.get());
    EXPECT_EQ(versesOfBook(module, 0), QStringList{"1. words"});
    EXPECT_TRUE(versesOfBook(module, 1).isEmpty());
}

// Each book file that gives no text is named with the reason, whether the
// module is read from its folder or from its container and the book is
// chosen later.
TEST_F(OutsideFiles, EachMissingBookIsNamedWithItsReason)
{
    const struct
    {
        const char *file;
        TBookFileFault reason;
    } cases[] = {
        {"gone.htm", TBookFileFault::NotFound},
        {"dangling.htm", TBookFileFault::NotFound},
        {"../../secret.htm", TBookFileFault::NotFound},
        {"zero.htm", TBookFileFault::Empty},
        {"blank.htm", TBookFileFault::Empty},
        {"pipe.htm", TBookFileFault::NotRegular},
        {"folder.htm", TBookFileFault::NotRegular},
        {"huge.htm", TBookFileFault::Unreadable},
        {"locked.htm", TBookFileFault::Unreadable},
    };
    ASSERT_TRUE(writeBytes(folder + "own.htm", "<h4>1\r\n<p>1 own words\r\n"));
    ASSERT_TRUE(QFile::link(folder + "nowhere.htm", folder + "dangling.htm"));
    ASSERT_TRUE(writeBytes(folder + "zero.htm", QByteArray()));
    ASSERT_TRUE(writeBytes(folder + "blank.htm", "\xEF\xBB\xBF\r\n \t\r\n"));
    ASSERT_EQ(mkfifo(QFile::encodeName(folder + "pipe.htm").constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(folder + "folder.htm"));
    ASSERT_TRUE(makeSparseFile(folder + "huge.htm", BookFileMaxSize + 1, "<h4>1\r\n<p>1 words\r\n"));
    ASSERT_TRUE(writeBytes(folder + "locked.htm", "<h4>1\r\n<p>1 words\r\n"));
    ASSERT_TRUE(QFile::setPermissions(folder + "locked.htm", QFileDevice::Permissions()));
    // The superuser reads a file of any permissions.
    const bool lockedReads = geteuid() == 0;
    QStringList books{"own.htm"};
    for (const auto &c : cases)
        books.append(c.file);
    writeModule(books);

    const auto expectReasons = [&](const QList<TMissingBookFile> &named) {
        qsizetype at = 0;
        for (const auto &c : cases) {
            if (lockedReads && QByteArray(c.file) == "locked.htm")
                continue;
            ASSERT_LT(at, named.size()) << c.file;
            EXPECT_EQ(named[at].File, folder + c.file);
            EXPECT_EQ(named[at].Reason, c.reason) << c.file;
            ++at;
        }
        EXPECT_EQ(named.size(), at);
    };
    auto reading = std::async(std::launch::async, [&] {
        QuietReader reader;
        TModuleItem module;
        module.Path = folder;
        EXPECT_TRUE(reader.ParseModuleFolder(&module));
        EXPECT_EQ(versesOfBook(module, 0), QStringList{"1. own words"});
        expectReasons(reader.MissingBookFiles);

        QuietReader later;
        TModuleItem cached;
        cached.Path = folder;
        cached.Cached = true;
        EXPECT_TRUE(later.LoadModule(&cached));
        const TClassesStringList<TBook> &read = cached.Branches->Get(0)->Books;
        for (qsizetype b = 0; b < read.Count(); ++b)
            later.NameMissingBookFile(cached, *read.GetObject(b));
        expectReasons(later.MissingBookFiles);
    });
    if (reading.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        for (int i = 0; i < 3; ++i)
            if (const int fd = open(QFile::encodeName(folder + "pipe.htm").constData(), O_WRONLY | O_NONBLOCK); fd >= 0)
                close(fd);
        reading.wait();
        FAIL() << "reading a named pipe blocked";
    }
    QFile::setPermissions(folder + "locked.htm", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Archives restore links: a module's cache that is a link to a user's
// document must not turn that document into a module container.
TEST_F(OutsideFiles, ACacheThatIsALinkIsReplacedNotItsTarget)
{
    ASSERT_TRUE(writeBytes(folder + "a.htm", "<h4>1\r\n<p>1 words\r\n"));
    writeModule({"a.htm"});
    const QString document = dir.filePath("letter.odt");
    const QByteArray contents = QByteArrayLiteral("PK\x03\x04 a user's letter");
    ASSERT_TRUE(writeBytes(document, contents));
    ASSERT_TRUE(QFile::link(document, folder + "lumiscript.cache"));

    QuietReader reader;
    TModuleItem module;
    module.Path = folder;
    ASSERT_TRUE(reader.LoadModule(&module));
    EXPECT_TRUE(module.Cached);
    QByteArray now;
    ASSERT_TRUE(FileUtils::readWholeFile(document, now));
    EXPECT_EQ(now, contents);
    EXPECT_FALSE(QFileInfo(folder + "lumiscript.cache").isSymLink());
    QString name, shortName;
    EXPECT_TRUE(reader.CacheModule->CheckCache(folder, name, shortName));
}

// A book file, a module file or an index far larger than any of its kind (a
// sparse file of gigabytes left by a broken download, or a hostile one) is
// refused by its size before it is read, with the error its kind shows for a
// file that cannot be read; the module's other files still read.
TEST_F(OutsideFiles, FilesBeyondTheBoundOfTheirKindAreRefusedUnread)
{
    const QByteArray book = "<h4>1\r\n<p>1 words\r\n";
    // A songbook as the program writes it, and its word index.
    const QString songbook = dir.filePath("Modules/Songs.lmm");
    {
        TModuleItem songs;
        songs.Kind = mkSongbook;
        songs.Path = songbook;
        songs.Name = songs.ShortName = QStringLiteral("Песни");
        TCacheModule cache;
        ASSERT_TRUE(cache.SaveModule(&songs)) << cache.LastError().toStdString();
    }
    QByteArray container;
    ASSERT_TRUE(FileUtils::readWholeFile(songbook, container));
    const QString index = dir.filePath("Modules/Songs.lmi");
    {
        TCharIndexV21 words(index);
        ASSERT_TRUE(words.CreateIndex());
        words.AddWord(QStringLiteral("слово"), 0, 1, 1, 0);
    }
    QByteArray indexHead;
    ASSERT_TRUE(FileUtils::readWholeFile(index, indexHead));

    for (const qint64 size : {ContainerFileMaxSize + 1, qint64(2) << 30}) {
        SCOPED_TRACE(size);
        // The book: missing when the module is read whole, unopened when read on demand.
        ASSERT_TRUE(writeBytes(folder + "a.htm", book));
        ASSERT_TRUE(makeSparseFile(folder + "b.htm", std::min(size, BookFileMaxSize + 1), book));
        writeModule({"a.htm", "b.htm"});
        QFile::remove(folder + "lumiscript.cache");
        QuietReader reader;
        TModuleItem module;
        module.Path = folder;
        ASSERT_TRUE(reader.ParseModuleFolder(&module));
        EXPECT_EQ(versesOfBook(module, 0), QStringList{"1. words"});
        EXPECT_TRUE(versesOfBook(module, 1).isEmpty());
        ASSERT_EQ(reader.MissingBookFiles.size(), 1);
        EXPECT_EQ(reader.MissingBookFiles[0].File, folder + "b.htm");
        reader.LoadAllBooks = false;
        reader.CurrentModuleFolder = folder;
        QList<TChapterLabel> labels{{"1", 0}};
        QStringList verses;
        EXPECT_FALSE(reader.IndexBookChapters("b.htm", labels));
        EXPECT_FALSE(reader.ReadChapterVerses("b.htm", labels, 0, verses));
        EXPECT_EQ(reader.bookFailures, QStringList({folder + "b.htm", folder + "b.htm"}));

        // The songbook: the box of a module that cannot be opened, with the reason.
        ASSERT_TRUE(makeSparseFile(songbook, size, container));
        {
            EngineErrorRecorder host;
            TCacheModule cache;
            cache.ErrorHost = &host;
            TModuleItem songs;
            songs.Path = songbook;
            EXPECT_FALSE(cache.LoadModule(&songs));
            EXPECT_EQ(cache.LastResult(), TCacheModule::crOpenFailed);
            ASSERT_EQ(host.errors.size(), 1);
            EXPECT_TRUE(host.errors[0].Text.startsWith("Не удалось открыть текстовый модуль.\n"));
            EXPECT_TRUE(host.errors[0].Text.contains("larger than")) << host.errors[0].Text.toStdString();
        }

        // The index: not opened, so the module is indexed again; sizes that
        // fit the file would let it pass as a compressed index otherwise.
        QByteArray head = indexHead;
        qToLittleEndian<quint32>(quint32(std::min<qint64>(size - TCharIndexV21::HeaderSize, UINT32_MAX)),
                                 head.data() + 20);
        ASSERT_TRUE(makeSparseFile(index, size, head));
        TCharIndexV21 words(index);
        EXPECT_FALSE(words.Open());
    }
}
