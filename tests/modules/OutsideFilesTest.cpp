// Module folders come from downloads, archives and shared folders: names that
// lead out of the folder, links, named pipes where books belong. None may read
// or write outside the module, or hang the reader.
#include "modules/BibleQtUnit.h"
#include "modules/CacheModuleUnit.h"
#include "platform/FileUtils.h"

#include "BibleQtSamples.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

using namespace BibleQtSamples;

namespace {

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
        return !indexed && !read && parsed;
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
