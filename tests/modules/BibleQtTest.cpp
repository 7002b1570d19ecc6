// Module folders: "bibleqt.ini" keys, the class division, the full reading
// with its cache, loading a catalogue, the class list in both modes, the
// on-demand reading and the module names.
#include "modules/BibleQtUnit.h"

#include "BibleQtSamples.h"
#include "ModuleSamples.h"
#include "platform/CodePage.h"
#include "tests/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <utility>

namespace {

using BibleQtSamples::BibleBooks;
using BibleQtSamples::BibleChapters;
using BibleQtSamples::BibleVerses;
using BibleQtSamples::bookLines;
using BibleQtSamples::textBytes;
using BibleQtSamples::writeBytes;
using BibleQtSamples::writeWholeBible;

// Records what the reader reports.
class RecordingReader : public TBibleQtReader
{
public:
    // Each list keeps its reports in the order they arrive, so a test can compare a whole list at
    // once and notice an extra report as well as a missing one.
    QStringList captions;
    QStringList iniFailures;
    QStringList bookFailures;
    QStringList indexErrors;
    // Positions in the catalogue of the modules taken out while it was being loaded.
    QList<qsizetype> dropped;
    // One total per progress start. Reading a folder announces its books, reading a cache
    // announces its branches, so the number shows which of the two took place.
    QList<int> progressTotals;
    // The index handed over with each request to apply a module's font; it stays empty when a
    // class list selects no module.
    QList<int> fontIndexes;
    QStringList notOpened;
    int steps = 0;
    int started = 0, finished = 0;
    // The next progress start runs out of memory.
    bool outOfMemory = false;

    void ShowLoadingCaption(const QString &name) override { captions.append(name); }
    void ApplyModuleFont(int index) override { fontIndexes.append(index); }

protected:
    void LoadingStarted() override { ++started; }
    void LoadingFinished() override { ++finished; }
    void ProgressStart(int total) override
    {
        // The exchange clears the flag before the throw, so exactly one start fails and the next
        // module can load. Nothing is recorded for the failed start.
        if (std::exchange(outOfMemory, false))
            throw std::bad_alloc();
        progressTotals.append(total);
    }
    void ProgressStep() override { ++steps; }
    void ModuleDropped(qsizetype index) override { dropped.append(index); }
    void ReportIniOpenFailed(const QString &path) override { iniFailures.append(path); }
    void ReportBookOpenFailed(const QString &path, bool indexing) override
    {
        // The prefix tells a failure while locating chapters from one while reading verses, and
        // one list keeps their order.
        bookFailures.append((indexing ? QStringLiteral("index:") : QStringLiteral("read:")) + path);
    }
    void ReportLoadBibleIndexError(const QString &message) override { indexErrors.append(message); }
    void ReportModuleNotOpened(const QString &path, const QString &reason) override
    {
        // Folder and reason are joined as "folder: reason", the form the tests compare with.
        notOpened.append(path + QStringLiteral(": ") + reason);
    }
};

QString folderOf(const QTemporaryDir &dir, const QString &name)
{
    // The result ends with a slash, which callers depend on when they append file names, and the
    // folder exists on return.
    const QString folder = dir.filePath(name) + QLatin1Char('/');
    QDir().mkpath(folder);
    return folder;
}

QString cacheOf(const QString &folder)
{
    // The folder must come with its slash. This just forms the path; a test asks separately
    // whether the file is there.
    return folder + QStringLiteral("lumiscript.cache");
}

// A module of one book with one verse.
void writeSmallModule(const QString &folder, const QString &name)
{
    // No testament key is given, so the single book ends up in a branch of kind 4. The name comes
    // from the description, which lets a test leave the catalogue entry unnamed.
    QStringList ini = {"BibleName = " + name, "ChapterSign = <h4>", "VerseSign = <p>", "BookQty = 1"};
    ini += bookLines("a.htm", "A", "A", 1);
    writeBytes(folder + "bibleqt.ini", textBytes(ini));
    writeBytes(folder + "a.htm", "<h4>1\r\n<p>1 text\r\n");
}

// Group kinds and book counts of a module's branches.
QList<std::pair<int, qsizetype>> branchShape(const TModuleItem &module)
{
    // Each pair is a branch's kind and its number of books: {{1, 39}, {2, 27}} is a Bible of 66
    // books in two testaments.
    QList<std::pair<int, qsizetype>> shape;
    for (const TBranch *b : *module.Branches)
        shape.append({b->GroupKind, b->Books.Count()});
    return shape;
}

QList<std::pair<int, qsizetype>> classListShape(const TBibleQtReader &reader)
{
    QList<std::pair<int, qsizetype>> shape;
    // ClassEntries and ClassBookLists run in parallel, one book list per entry. The pairs have the
    // same form as branchShape's, so one expected value serves both reading modes.
    for (qsizetype i = 0; i < reader.ClassEntries.size(); ++i)
        shape.append({reader.ClassEntries[i].GroupKind, reader.ClassBookLists[i]->Count()});
    return shape;
}

QStringList versesOf(const TBook &book, int chapter)
{
    // The chapter index starts at 0 and the chapter must exist, so tests check the chapter count
    // first where it could be wrong. The list is returned by value.
    return book.Chapters.Get(chapter)->Verses;
}

// Puts the reader in on-demand mode on the folder and loads its class list.
bool loadOnDemand(RecordingReader &reader, const QString &folder)
{
    // With LoadAllBooks off, the class list is built from the description in CurrentModuleFolder,
    // which is why an empty catalogue is enough here. The folder stays set, so later calls on the
    // reader can give book paths relative to it.
    reader.LoadAllBooks = false;
    reader.CurrentModuleFolder = folder;
    TClassesList<TModuleItem> none;
    return reader.LoadBibleIndex(0, none);
}

TEST(BibleQt, ClassDivisionInBothModes)
{
    // `entries` is the number of book entries written and `bookQty` the text of the declared
    // count; they are separate so that the two can disagree.
    struct Case
    {
        const char *name;
        QStringList keys;
        QString bookQty;
        int entries;
        QList<std::pair<int, qsizetype>> shape;
    };
    // The first 39 books go to kind 1 and the next 27 to kind 2 when both testament keys are on.
    // Of 77 books 11 are left over: kind 3 with the apocrypha key, kind 4 without it. "Yes"
    // switches a testament on, but a lower-case "y" does not. A declared 100 with 12 entries gives
    // 12 books.
    const QList<Case> cases = {
        {"66 books, both testaments", {"OldTestament = Y", "NewTestament = Y"}, "66", 66, {{1, 39}, {2, 27}}},
        {"77 books without the apocrypha key",
         {"OldTestament = Y", "NewTestament = Y"}, "77", 77, {{1, 39}, {2, 27}, {4, 11}}},
        {"77 books with the apocrypha",
         {"OldTestament = Y", "NewTestament = Y", "Apocrypha = Y"}, "77", 77, {{1, 39}, {2, 27}, {3, 11}}},
        {"20 books of the Old Testament", {"OldTestament = Y"}, "20", 20, {{1, 20}}},
        {"a lower-case y is no Old Testament", {"OldTestament = y"}, "20", 20, {{4, 20}}},
        {"the New Testament alone", {"NewTestament = Yes"}, "27", 27, {{2, 27}}},
        {"no class keys", {}, "30", 30, {{4, 30}}},
        {"a book count that is not a number reads 66", {"OldTestament = Y", "NewTestament = Y"}, "many", 66,
         {{1, 39}, {2, 27}}},
        {"entries run out before the book count", {"OldTestament = Y"}, "100", 12, {{1, 12}}},
    };
    QTemporaryDir dir;
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = folderOf(dir, QString::number(++n));
        QStringList ini = {QStringLiteral("BibleName = Division"), QStringLiteral("Bible = Y"),
                           QStringLiteral("ChapterSign = <h4>"), QStringLiteral("VerseSign = <p>")};
        ini += c.keys;
        ini += QStringLiteral("BookQty = ") + c.bookQty;
        // Files follow the entries and not the declared count, so no book counts as missing and
        // the shape depends on the keys alone.
        for (int b = 1; b <= c.entries; ++b) {
            ini += bookLines(QStringLiteral("b%1.htm").arg(b), QStringLiteral("Book %1").arg(b), QStringLiteral("B%1").arg(b), 1);
            writeBytes(folder + QStringLiteral("b%1.htm").arg(b), "<h4>1\r\n<p>1 v\r\n");
        }
        writeBytes(folder + "bibleqt.ini", textBytes(ini));

        RecordingReader full;
        TModuleItem module;
        module.Path = folder;
        ASSERT_TRUE(full.ParseModuleFolder(&module));
        EXPECT_EQ(branchShape(module), c.shape);
        // The progress total is the number of books found: 12 in the last case, though 100 are
        // declared. With each file present, the steps reach the total.
        EXPECT_EQ(full.progressTotals, QList<int>{c.entries});
        EXPECT_EQ(full.steps, c.entries);

        RecordingReader onDemand;
        ASSERT_TRUE(loadOnDemand(onDemand, folder));
        EXPECT_EQ(classListShape(onDemand), c.shape);
        // Each description says "Bible = Y", so the entry for the whole module is the whole-Bible
        // one however the books are divided.
        EXPECT_EQ(onDemand.WholeEntry, TBibleQtReader::weWholeBible);
    }
}

TEST(BibleQt, FullReadingTakesEveryKey)
{
    QTemporaryDir dir;
    const QString folder = folderOf(dir, "module");
    // The keys are given in awkward forms: a commented-out name before the real one, "yes" and "y"
    // as switches, and signs that lack brackets. No short name is given, so the reader has to make
    // one.
    QStringList ini = {QStringLiteral("// BibleName = commented out"),
                       QStringLiteral("BibleName = Тестовая Библия"),
                       QStringLiteral("Bible = yes"),
                       QStringLiteral("OldTestament = Y"),
                       QStringLiteral("StrongNumbers = y"),
                       QStringLiteral("Greek = Y"),
                       QStringLiteral("DesiredFontName = Liberation Serif"),
                       QStringLiteral("DesiredFontCharset = 204"),
                       QStringLiteral("ChapterSign = h4>"),
                       QStringLiteral("VerseSign = p"),
                       QStringLiteral("BookQty = 3")};
    // The paths differ from the files below in letter case, and the third uses a backslash. The
    // double space between short names must not produce an empty one.
    ini += bookLines("Book1.HTM", "Бытие", "Быт Бт  Gen", 2);
    ini += bookLines("book2.htm", "Исход", "Исх", 1);
    ini += bookLines("sub\\book3.htm", "Левит", "Лев", 1);
    // Spelled as copies from Windows spell them.
    writeBytes(folder + "BibleQt.INI", textBytes(ini));
    // With "StrongNumbers = y" the numbers 7225 and 1254 inside the first verse are taken for word
    // numbers and dropped from its text, while the leading 1 remains as the verse number.
    writeBytes(folder + "book1.htm",
               textBytes({"<html><h4>1</h4>", "<p>1 В начале 7225 сотворил 1254 Бог", "<p>2 Земля же", "<H4>x",
                          "<h4>2</h4>", "<p>1 Так совершены"}));
    writeBytes(folder + "Sub/Book3.htm", textBytes({"<h4>1", "<p>1 И призвал"}));

    RecordingReader reader;
    TModuleItem module;
    module.Path = folder;
    ASSERT_TRUE(reader.ParseModuleFolder(&module));

    EXPECT_EQ(module.Name, QStringLiteral("Тестовая Библия"));
    // Without a BibleShortName key the short name is the first three letters of the full name.
    EXPECT_EQ(module.ShortName, QStringLiteral("Тес"));
    EXPECT_TRUE(module.Bible);
    EXPECT_TRUE(module.StrongNumbers);
    EXPECT_TRUE(module.Greek);
    EXPECT_EQ(module.FontName, QStringLiteral("Liberation Serif"));
    EXPECT_EQ(module.Charset, 204);
    // Both signs get their missing brackets, but the chapter sign keeps its letter case while the
    // verse sign becomes upper case.
    EXPECT_EQ(reader.ChapterSign, QByteArray("<h4>"));
    EXPECT_EQ(reader.VerseSign, QByteArray("<P>"));
    EXPECT_EQ(reader.captions, QStringList{module.Name});

    ASSERT_EQ(branchShape(module), (QList<std::pair<int, qsizetype>>{{1, 3}}));
    const TBranch *branch = module.Branches->Get(0);
    EXPECT_EQ(branch->Name, BranchGroupName(1));
    const TBook *gen = branch->Books.GetObject(0);
    EXPECT_EQ(branch->Books.Strings(0), QStringLiteral("Бытие"));
    EXPECT_EQ(gen->ShortNames, (QStringList{"Быт", "Бт", "Gen"}));
    EXPECT_EQ(gen->Group, 1);
    ASSERT_EQ(gen->Chapters.Count(), 2);
    // The upper-case "<H4>" is not the chapter sign.
    EXPECT_EQ(versesOf(*gen, 0), (QStringList{"1. В начале сотворил Бог", "2. Земля же x"}));
    EXPECT_EQ(versesOf(*gen, 1), QStringList{"1. Так совершены"});
    EXPECT_EQ(gen->ChapterLabels[0].Label, QStringLiteral("1"));
    EXPECT_EQ(gen->ChapterLabels[1].Label, QStringLiteral("2"));

    // The missing second book is listed and loads empty; the third still loads.
    EXPECT_EQ(reader.MissingBookFiles.size(), 1);
    // The entry gives the module by its name and the file by its full path, spelled as in the
    // description.
    EXPECT_EQ(reader.MissingBookFiles[0].Module, module.Name);
    EXPECT_EQ(reader.MissingBookFiles[0].File, folder + "book2.htm");
    EXPECT_EQ(branch->Books.GetObject(1)->Chapters.Count(), 0);
    // The description declares one chapter for this book; the count is set to 0 so that it agrees
    // with what was loaded.
    EXPECT_EQ(branch->Books.GetObject(1)->ChapterQty, 0);
    const TBook *lev = branch->Books.GetObject(2);
    // The backslash has become a slash, but the letter case is still the description's and not
    // that of "Sub/Book3.htm" on the disk.
    EXPECT_EQ(lev->PathName, QStringLiteral("sub/book3.htm"));
    ASSERT_EQ(lev->Chapters.Count(), 1);
    EXPECT_EQ(versesOf(*lev, 0), QStringList{"1. И призвал"});
    EXPECT_EQ(reader.progressTotals, QList<int>{3});
    // Three books are announced but two steps are made, because the missing file does not count as
    // a step.
    EXPECT_EQ(reader.steps, 2);

    // The reading is cached and reads back the same.
    EXPECT_TRUE(module.Cached);
    // A fresh item takes the cached copy, so the comparison below sees what was stored and not
    // values left from the folder reading.
    TModuleItem cached;
    cached.Path = folder;
    QString name, shortName;
    ASSERT_TRUE(reader.CacheModule->CheckCache(folder, name, shortName));
    ASSERT_TRUE(reader.CacheModule->LoadModule(&cached));
    ModuleSamples::expectSameModule(module, cached);
}

// A module read from its container does not say which book files it
// lacks: a book without chapters names its file when it is opened, once in a
// run, and only when the file is not there.
TEST(BibleQt, AnOpenedBookWhoseFileIsMissingIsNamedOnce)
{
    QTemporaryDir dir;
    const QString folder = folderOf(dir, "module");
    QStringList ini = {"BibleName = Тест", "ChapterSign = <h4>", "VerseSign = <p>", "OldTestament = Y", "BookQty = 4"};
    // The four books differ in why they could lack chapters: the first is complete, the second has
    // no file, the third declares none although its file has one, and the fourth points outside
    // the module folder.
    ini += bookLines("book1.htm", "Бытие", "Быт", 1);
    ini += bookLines("book2.htm", "Исход", "Исх", 1);
    ini += bookLines("book3.htm", "Левит", "Лев", 0);
    ini += bookLines("../book4.htm", "Числа", "Чис", 1);
    writeBytes(folder + "bibleqt.ini", textBytes(ini));
    writeBytes(folder + "book1.htm", textBytes({"<h4>1", "<p>1 В начале"}));
    writeBytes(folder + "book3.htm", textBytes({"<h4>1", "<p>1 И призвал"}));
    // This file does exist, one level above the module, so the fourth book is refused for where
    // its path leads and not because nothing is there.
    writeBytes(dir.filePath("book4.htm"), textBytes({"<h4>1", "<p>1 И сказал"}));
    {
        // This first reading writes the cache that the second reader loads. It finds two books
        // missing, the second and the fourth. The block ends this reader, so its list cannot
        // influence the one below.
        RecordingReader reader;
        TModuleItem module;
        module.Path = folder;
        ASSERT_TRUE(reader.ParseModuleFolder(&module));
        ASSERT_EQ(reader.MissingBookFiles.size(), 2);
    }

    RecordingReader reader;
    TModuleItem module;
    module.Path = folder;
    // Marking the item as cached sends LoadModule to the container, whose contents do not bring
    // the missing files along: the list starts out empty.
    module.Cached = true;
    ASSERT_TRUE(reader.LoadModule(&module));
    EXPECT_TRUE(reader.MissingBookFiles.isEmpty());
    const TClassesStringList<TBook> &books = module.Branches->Get(0)->Books;
    // The order counts: the second request for book 1 expects silence because the first has
    // already named it.
    const struct
    {
        int book;
        const char *named; // "" when nothing is named
    } cases[] = {
        {0, ""},             // has its chapters
        {1, "book2.htm"},    // missing
        {1, ""},             // named already
        {2, ""},             // declares no chapter, its file is there
        {3, "../book4.htm"}, // leads out of the folder: not read, named as written
    };
    for (const auto &c : cases) {
        // The size before the call is compared with the size after it, because the list grows over
        // the whole loop.
        const qsizetype before = reader.MissingBookFiles.size();
        reader.NameMissingBookFile(module, *books.GetObject(c.book));
        if (QString(c.named).isEmpty()) {
            EXPECT_EQ(reader.MissingBookFiles.size(), before) << c.book;
        } else {
            ASSERT_EQ(reader.MissingBookFiles.size(), before + 1) << c.book;
            EXPECT_EQ(reader.MissingBookFiles.last().File, folder + c.named);
            EXPECT_EQ(reader.MissingBookFiles.last().Module, "Тест");
        }
    }
}

// A book file of no text (0 bytes, or a byte order mark and blank lines)
// holds no chapter: it is told as a missing one and loads without chapters,
// from the folder and from the container; a file with text is not named.
TEST(BibleQt, ABookFileOfNoTextIsTakenForAMissingOne)
{
    QTemporaryDir dir;
    const QString folder = folderOf(dir, "module");
    QStringList ini = {"BibleName = Тест", "ChapterSign = <h4>", "VerseSign = <p>", "OldTestament = Y", "BookQty = 3"};
    // The second book declares two chapters and the third one, so a count of 0 after loading must
    // come from the files' contents.
    ini += bookLines("book1.htm", "Бытие", "Быт", 1);
    ini += bookLines("book2.htm", "Исход", "Исх", 2);
    ini += bookLines("book3.htm", "Левит", "Лев", 1);
    writeBytes(folder + "bibleqt.ini", textBytes(ini));
    writeBytes(folder + "book1.htm", textBytes({"<h4>1", "<p>1 В начале"}));
    // One file has no bytes at all; the other has a byte order mark, line ends and spaces, so a
    // test of the file size alone would not catch it.
    writeBytes(folder + "book2.htm", QByteArray());
    writeBytes(folder + "book3.htm", QByteArray("\xEF\xBB\xBF\r\n  \r\n"));
    {
        RecordingReader reader;
        TModuleItem module;
        module.Path = folder;
        ASSERT_TRUE(reader.ParseModuleFolder(&module));
        ASSERT_EQ(reader.MissingBookFiles.size(), 2);
        EXPECT_EQ(reader.MissingBookFiles[0].File, folder + "book2.htm");
        EXPECT_EQ(reader.MissingBookFiles[1].File, folder + "book3.htm");
        const TClassesStringList<TBook> &books = module.Branches->Get(0)->Books;
        EXPECT_EQ(books.GetObject(0)->ChapterQty, 1);
        for (int b : {1, 2}) {
            EXPECT_EQ(books.GetObject(b)->ChapterQty, 0) << b;
            EXPECT_EQ(books.GetObject(b)->Chapters.Count(), 0) << b;
        }
    }

    RecordingReader reader;
    TModuleItem module;
    module.Path = folder;
    module.Cached = true;
    ASSERT_TRUE(reader.LoadModule(&module));
    const TClassesStringList<TBook> &books = module.Branches->Get(0)->Books;
    // Books 1 and 2 are asked for twice, and book 0, which has its chapter, once. Five calls must
    // leave two entries.
    for (int b : {0, 1, 2, 1, 2})
        reader.NameMissingBookFile(module, *books.GetObject(b));
    ASSERT_EQ(reader.MissingBookFiles.size(), 2) << "each named once";
    // The recorded path is the one BookFileName forms from the module and the book.
    EXPECT_EQ(reader.MissingBookFiles[0].File, BookFileName(module, *books.GetObject(1)));
    EXPECT_EQ(reader.MissingBookFiles[1].File, folder + "book3.htm");
}

TEST(BibleQt, ModulesThatCannotBeRead)
{
    struct Case
    {
        const char *name;
        // An empty list doubles as the sign that no description is written, so a case with an
        // existing but empty file cannot be expressed this way.
        QStringList ini; // empty: no "bibleqt.ini" at all
        // Whether ReportIniOpenFailed is expected. A description that opens but has unusable
        // values makes the reading fail without that report.
        bool reported;
    };
    // Each line is needed for a readable module, so a case that changes one line shows the effect
    // of that line alone.
    const QStringList good = {"BibleName = X", "ChapterSign = <h4>", "VerseSign = <p>", "BookQty = 1",
                              "PathName = a.htm", "FullName = A", "ShortName = A", "ChapterQty = 1"};
    // Replaces the line that starts with the prefix in a copy of the good description.
    // "ChapterSign" and "ChapterQty" differ early enough not to be mixed up.
    auto without = [&](const QString &prefix, const QString &replacement) {
        QStringList lines = good;
        for (QString &l : lines)
            if (l.startsWith(prefix))
                l = replacement;
        return lines;
    };
    const QList<Case> cases = {
        {"no bibleqt.ini", {}, true},
        {"empty chapter sign", without("ChapterSign", "ChapterSign ="), false},
        {"empty verse sign", without("VerseSign", "VerseSign =   "), false},
        {"book count -1", without("BookQty", "BookQty = -1"), false},
    };
    QTemporaryDir dir;
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = folderOf(dir, QString::number(++n));
        // The book file is present in each case, so a failure comes from the description.
        writeBytes(folder + "a.htm", "<h4>1\r\n<p>1 a\r\n");
        if (!c.ini.isEmpty())
            writeBytes(folder + "bibleqt.ini", textBytes(c.ini));

        RecordingReader reader;
        TModuleItem module;
        module.Path = folder;
        EXPECT_FALSE(reader.ParseModuleFolder(&module));
        EXPECT_EQ(reader.iniFailures, c.reported ? QStringList{folder + "bibleqt.ini"} : QStringList());
        // A failed reading leaves no cache behind, so the next start cannot find one for this
        // module.
        EXPECT_FALSE(QFileInfo::exists(cacheOf(folder)));
        EXPECT_FALSE(module.Cached);

        // The class list of the on-demand mode: a missing file leaves only the
        // whole-module entry; an empty sign is an error that is reported.
        RecordingReader onDemand;
        // The expectation is taken from the case's name: a case called "empty ..." is expected to
        // report an index error, and renaming it changes what is checked.
        const bool emptySign = QString(c.name).startsWith("empty");
        // Of the four cases just the book count of -1 gives a class list on demand, although the
        // full reading refuses it. A missing description returns false without an index error.
        EXPECT_EQ(loadOnDemand(onDemand, folder), !c.reported && !emptySign);
        EXPECT_EQ(onDemand.indexErrors.size(), emptySign ? 1 : 0);
        if (c.reported || emptySign) {
            EXPECT_TRUE(onDemand.ClassEntries.isEmpty());
        }
    }
}

// Chapter zero, UTF-8 and character references are read alike by the full
// reading and on demand.
TEST(BibleQt, OnDemandReadingMatchesTheFullReading)
{
    QTemporaryDir dir;
    const QString folder = folderOf(dir, "utf8");
    // "ChapterZero = Y" means that the first chapter sign of a book opens an introduction. Five
    // chapters are declared for the first book and its file has five signs, of which four count.
    QStringList ini = {"BibleName = Évangiles", "DefaultEncoding = UTF-8", "ChapterZero = Y", "NewTestament = Y",
                       "ChapterSign = <h4>", "VerseSign = <p>", "BookQty = 2"};
    ini += bookLines("mt.htm", "Mathieu", "Mt", 5);
    ini += bookLines("mc.htm", "Marc", "Mc", 2);
    writeBytes(folder + "bibleqt.ini", textBytes(ini, true));
    // The introduction and its verse 0 are in the file so that the test can show they are left
    // out: the first chapter must be the one headed 1.
    QStringList matthew = {"<h4>Introduction</h4>", "<p>0 préface"};
    for (int c = 1; c <= 4; ++c)
        matthew += {QStringLiteral("<h4>%1</h4>").arg(c), QStringLiteral("<p>1 chapitre %1 &#233;t&#233;").arg(c),
                    QStringLiteral("<p>2 fin &quot;%1&quot;").arg(c)};
    writeBytes(folder + "mt.htm", textBytes(matthew, true));
    // No declaration and no byte-order mark: "DefaultEncoding" makes it UTF-8.
    writeBytes(folder + "mc.htm", textBytes({"<h4>0", "<h4>1", "<p>1 Début de l’Évangile"}, true));

    RecordingReader full;
    TModuleItem module;
    module.Path = folder;
    ASSERT_TRUE(full.ParseModuleFolder(&module));
    const TBook *mt = module.Branches->Get(0)->Books.GetObject(0);
    EXPECT_EQ(mt->ChapterQty, 4);
    ASSERT_EQ(mt->Chapters.Count(), 4);
    // The character references come out as letters and quotation marks: "&#233;t&#233;" reads
    // "été".
    EXPECT_EQ(versesOf(*mt, 0), (QStringList{"1. chapitre 1 été", "2. fin \"1\""}));
    QStringList labels;
    for (const TChapterLabel &l : mt->ChapterLabels)
        labels.append(l.Label);
    EXPECT_EQ(labels, (QStringList{"1", "2", "3", "4"}));

    RecordingReader onDemand;
    ASSERT_TRUE(loadOnDemand(onDemand, folder));
    ASSERT_EQ(classListShape(onDemand), (QList<std::pair<int, qsizetype>>{{2, 2}}));
    for (qsizetype b = 0; b < 2; ++b) {
        const TBook *fullBook = module.Branches->Get(0)->Books.GetObject(b);
        const TBook *book = onDemand.ClassBookLists[0]->GetObject(b);
        SCOPED_TRACE(book->FullName.toStdString());
        EXPECT_EQ(book->FullName, fullBook->FullName);
        // The on-demand count already leaves out chapter zero: 5 declared become 4 and 2 become 1.
        // The loop below makes one label for each remaining chapter.
        EXPECT_EQ(book->ChapterQty, fullBook->ChapterQty);
        QList<TChapterLabel> chapterLabels;
        // The caller supplies the label texts with 0 as their second value. IndexBookChapters
        // completes the list, and it must then equal the one from the full reading.
        for (int c = 1; c <= book->ChapterQty; ++c)
            chapterLabels.append({QString::number(c), 0});
        ASSERT_TRUE(onDemand.IndexBookChapters(book->PathName, chapterLabels));
        EXPECT_EQ(chapterLabels, fullBook->ChapterLabels);
        for (int c = 0; c < book->ChapterQty; ++c) {
            QStringList verses;
            // Reading depends on the labels that IndexBookChapters completed just before, and
            // takes the chapter by its zero-based index.
            ASSERT_TRUE(onDemand.ReadChapterVerses(book->PathName, chapterLabels, c, verses));
            EXPECT_EQ(verses, versesOf(*fullBook, c));
        }
    }
    EXPECT_EQ(module.Name, QStringLiteral("Évangiles"));

    // Both calls get a file that does not exist. Each returns false and makes its own report, with
    // the full path under the matching prefix.
    QList<TChapterLabel> chapterLabels{{"1", 0}};
    EXPECT_FALSE(onDemand.IndexBookChapters("gone.htm", chapterLabels));
    QStringList verses;
    EXPECT_FALSE(onDemand.ReadChapterVerses("gone.htm", chapterLabels, 0, verses));
    EXPECT_EQ(onDemand.bookFailures, (QStringList{"index:" + folder + "gone.htm", "read:" + folder + "gone.htm"}));
}

// A whole Bible is read, cached, and read from its cache at the next start;
// a changed book makes the cache stale and the folder is read again.
TEST(BibleQt, WholeBibleIsCachedUntilABookChanges)
{
    QTemporaryDir dir;
    const QString folder = folderOf(dir, "bible");
    // 600,000 bytes over 31,102 verses make 19 bytes a verse, enough to count verses while the
    // test stays quick.
    const QStringList files = writeWholeBible(folder, 600'000);

    RecordingReader first;
    TModuleItem module;
    module.Path = folder;
    ASSERT_TRUE(first.LoadModule(&module));
    EXPECT_TRUE(module.Loaded);
    ASSERT_TRUE(module.Cached);
    // Returns the verses and sets the chapters, which start again from 0 on each call, so the same
    // variable can be reused for another module.
    auto countVerses = [](const TModuleItem &m, qsizetype &chapters) {
        qsizetype verses = 0;
        chapters = 0;
        for (const TBranch *b : *m.Branches)
            for (qsizetype k = 0; k < b->Books.Count(); ++k)
                for (const TChapter *c : b->Books.GetObject(k)->Chapters) {
                    verses += c->Verses.size();
                    ++chapters;
                }
        return verses;
    };
    qsizetype chapters = 0;
    EXPECT_EQ(countVerses(module, chapters), BibleVerses);
    EXPECT_EQ(chapters, BibleChapters);
    EXPECT_EQ(branchShape(module), (QList<std::pair<int, qsizetype>>{{1, 39}, {2, 27}}));

    // Next start: the catalogue finds the cache current and loading reads it
    // (its progress counts branches, the folder reading counts books).
    RecordingReader second;
    // A new item and a new reader stand for the next start: nothing is carried over in memory,
    // just the cache file.
    TModuleItem again;
    again.Path = folder;
    QString name, shortName;
    ASSERT_TRUE(second.CacheModule->CheckCache(folder, name, shortName));
    EXPECT_EQ(name, QStringLiteral("Тестовая Библия"));
    // CheckCache takes the folder and two strings, so it cannot mark the item. The test sets the
    // flag itself once the check has succeeded.
    again.Cached = true;
    ASSERT_TRUE(second.LoadModule(&again));
    EXPECT_EQ(second.progressTotals, QList<int>{2});
    ModuleSamples::expectSameModule(module, again);

    // One verse more in the last book: the cache is stale, and a module that
    // still counts as cached is read from its folder again.
    QFile last(folder + files.back());
    // The verse is appended after the closing tags of the last book and still counts as a verse of
    // its last chapter, hence the total of one more below.
    ASSERT_TRUE(last.open(QIODevice::Append));
    last.write("<p>99 added\r\n");
    // Closing writes the buffered bytes to the disk; without it the check below could still see
    // the old file.
    last.close();
    ASSERT_FALSE(second.CacheModule->CheckCache(folder, name, shortName));
    EXPECT_EQ(second.CacheModule->LastResult(), TCacheModule::crStale);
    RecordingReader third;
    TModuleItem changed;
    changed.Path = folder;
    // The flag is set although the cache is stale. LoadModule must notice this by itself, and the
    // total of 66 books instead of 2 branches proves that it read the folder.
    changed.Cached = true;
    ASSERT_TRUE(third.LoadModule(&changed));
    EXPECT_EQ(third.progressTotals, QList<int>{BibleBooks});
    EXPECT_EQ(countVerses(changed, chapters), BibleVerses + 1);
    // The new reading has replaced the stale cache, so the check succeeds again.
    EXPECT_TRUE(third.CacheModule->CheckCache(folder, name, shortName));
}

// A cache that cannot be written (here a folder stands where it would go)
// costs only the next start a new reading: the module is loaded all the same.
TEST(BibleQt, ModuleLoadsWhenItsCacheCannotBeWritten)
{
    QTemporaryDir dir;
    const QString folder = folderOf(dir, "module");
    writeSmallModule(folder, "M");
    // The folder at the cache's path has a subfolder in it, so it can be neither opened as a file
    // nor replaced by one.
    QDir().mkpath(cacheOf(folder) + "/inside");

    RecordingReader reader;
    TModuleItem module;
    module.Path = folder;
    ASSERT_TRUE(reader.LoadModule(&module));
    EXPECT_TRUE(module.Loaded);
    EXPECT_FALSE(module.Cached);
    // The save failure can be read from the cache module, while LoadModule itself still returns
    // true.
    EXPECT_EQ(reader.CacheModule->LastResult(), TCacheModule::crSaveFailed);
    EXPECT_EQ(versesOf(*module.Branches->Get(0)->Books.GetObject(0), 0), QStringList{"1. text"});
}

TEST(BibleQt, LoadingTheCatalogueDropsModulesThatFail)
{
    QTemporaryDir dir;
    TClassesList<TModuleItem> modules;
    QStringList names;
    for (const char *n : {"first", "broken", "third"}) {
        const QString folder = folderOf(dir, n);
        // The "broken" folder exists but has no description, so it fails on opening that file.
        if (QByteArray(n) != "broken")
            writeSmallModule(folder, n);
        TModuleItem *m = modules.AddNew();
        m->Path = folder;
        m->Name = n;
    }

    RecordingReader off;
    // With LoadAllBooks off the call leaves the list alone: three modules remain, the broken one
    // included, and no loading is announced. This has to run first, since the next reader shortens
    // the same list.
    off.LoadAllBooks = false;
    off.LoadAllModules(modules);
    EXPECT_EQ(modules.Count(), 3);
    EXPECT_EQ(off.started, 0);

    RecordingReader reader;
    // Loading passes through each module's folder; the value set here shows that the current
    // folder is put back afterwards.
    reader.CurrentModuleFolder = QStringLiteral("/kept/");
    reader.LoadAllModules(modules);
    ASSERT_EQ(modules.Count(), 2);
    EXPECT_EQ(modules[0]->Name, QStringLiteral("first"));
    EXPECT_EQ(modules[1]->Name, QStringLiteral("third"));
    EXPECT_TRUE(modules[1]->Loaded);
    // The index is the module's place when it was dropped. "third" then moves up from 2 to 1, so
    // the loop must not skip it, which its Loaded flag confirms.
    EXPECT_EQ(reader.dropped, QList<qsizetype>{1});
    EXPECT_EQ(reader.iniFailures, QStringList{dir.filePath("broken") + "/bibleqt.ini"});
    EXPECT_EQ(reader.CurrentModuleFolder, QStringLiteral("/kept/"));
    // Start and finish are announced once for the whole catalogue, also when a module in it fails.
    EXPECT_EQ(reader.started, 1);
    EXPECT_EQ(reader.finished, 1);

    // Loaded modules are not read again.
    RecordingReader again;
    again.LoadAllModules(modules);
    EXPECT_TRUE(again.progressTotals.isEmpty());
}

// Memory running out while a module is read fails that module alone, with its
// folder and the reason; the catalogue goes on with the next.
TEST(BibleQt, AnErrorWhileReadingFailsThatModuleOnly)
{
    QTemporaryDir dir;
    TClassesList<TModuleItem> modules;
    for (const char *n : {"first", "second"}) {
        const QString folder = folderOf(dir, n);
        writeSmallModule(folder, n);
        // Just the path is set, so the name checked below must have come from the description.
        modules.AddNew()->Path = folder;
    }
    RecordingReader reader;
    // The exception comes from the first progress start, in the middle of reading "first", and the
    // flag is then used up.
    reader.outOfMemory = true;
    reader.LoadAllModules(modules);
    ASSERT_EQ(modules.Count(), 1);
    EXPECT_EQ(modules[0]->Name, QStringLiteral("second"));
    EXPECT_TRUE(modules[0]->Loaded);
    EXPECT_EQ(reader.dropped, QList<qsizetype>{0});
    ASSERT_EQ(reader.notOpened.size(), 1);
    // The reason is the text of the exception itself, joined to the folder with its slash.
    EXPECT_EQ(reader.notOpened[0], dir.filePath("first") + "/: std::bad_alloc");
    EXPECT_FALSE(QFileInfo::exists(cacheOf(dir.filePath("first") + '/')));
}

TEST(BibleQt, ClassListOfLoadedModules)
{
    struct Case
    {
        const char *name;
        bool bible;
        QList<int> kinds;
        int index;
        TBibleQtReader::TWholeEntry whole;
        qsizetype entries;
    };
    // A Bible gets the whole-Bible entry. Another module gets "all" when it has several groups and
    // none when it has one, since that group already holds everything. An index outside the
    // catalogue gives no entries but is not an error.
    const QList<Case> cases = {
        {"a Bible", true, {1, 2}, 0, TBibleQtReader::weWholeBible, 2},
        {"not a Bible, one group", false, {4}, 0, TBibleQtReader::weNone, 1},
        {"not a Bible, several groups", false, {1, 4}, 0, TBibleQtReader::weAll, 2},
        {"an index outside the catalogue", true, {1, 2}, 3, TBibleQtReader::weWholeBible, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The modules are built in memory without a path, so the list can come from nothing but
        // their branches. They are declared before the reader and therefore outlive the pointers
        // it keeps into them.
        TClassesList<TModuleItem> modules;
        TModuleItem *m = modules.AddNew();
        m->Bible = c.bible;
        for (int kind : c.kinds) {
            TBranch *b = m->Branches->AddNew();
            b->GroupKind = kind;
            b->Name = BranchGroupName(kind);
            b->Books.AddNew(QStringLiteral("book of %1").arg(kind));
        }
        RecordingReader reader;
        ASSERT_TRUE(reader.LoadBibleIndex(c.index, modules));
        EXPECT_EQ(reader.WholeEntry, c.whole);
        ASSERT_EQ(reader.ClassEntries.size(), c.entries);
        for (qsizetype i = 0; i < c.entries; ++i) {
            EXPECT_EQ(reader.ClassEntries[i].GroupKind, c.kinds[i]);
            EXPECT_EQ(reader.ClassEntries[i].Name, BranchGroupName(c.kinds[i]));
            // The addresses are compared, not the contents: the reader points at the module's own
            // book lists instead of copying them, so they must stay alive while the class list is
            // in use.
            EXPECT_EQ(reader.ClassBookLists[i], &m->Branches->Get(i)->Books);
        }
        // The font of module 0 is applied once when a module is selected, and not at all for the
        // index outside the catalogue.
        EXPECT_EQ(reader.fontIndexes, c.entries ? QList<int>{0} : QList<int>());
    }

    // In on-demand mode "Bible = N" makes the whole-module entry "all".
    QTemporaryDir dir;
    const QString folder = folderOf(dir, "songs");
    // A book count of 0 is accepted here and gives an empty class list, whereas the full reading
    // refuses such a module.
    writeBytes(folder + "bibleqt.ini", textBytes({"Bible = n", "ChapterSign = <h4>", "VerseSign = <p>", "BookQty = 0"}));
    RecordingReader onDemand;
    ASSERT_TRUE(loadOnDemand(onDemand, folder));
    EXPECT_EQ(onDemand.WholeEntry, TBibleQtReader::weAll);
    EXPECT_TRUE(onDemand.ClassEntries.isEmpty());
}

TEST(BibleQt, ModuleNames)
{
    QTemporaryDir dir;
    struct Case
    {
        const char *name;
        QByteArray ini;
        bool result;
        QString title, shortName;
    };
    const QString title = QStringLiteral("Синодальный перевод");
    // The result is true when there is a title or a short name and the book count is above 0. The
    // title is filled in even when the result is false, as in the two cases with "BibleName = X"
    // and no usable count.
    const QList<Case> cases = {
        {"cp1251", textBytes({"BibleName = " + title, "BibleShortName = RST", "BookQty = 66"}), true, title, "RST"},
        {"UTF-8 with a byte-order mark",
         textBytes({"BibleName = " + title, "BibleShortName = СП", "BookQty = 1"}, true, true), true, title, "СП"},
        {"UTF-8 by DefaultEncoding",
         textBytes({"DefaultEncoding = utf-8", "BibleName = " + title, "BookQty = 1"}, true), true, title, ""},
        {"charset 0 is cp1252",
         QByteArray("DesiredFontCharset = 0\r\nBibleName = G\xE9nesis\r\nBookQty = 2\r\n"), true, "Génesis", ""},
        {"only a short name", textBytes({"BibleShortName = X", "BookQty = 3"}), true, "", "X"},
        {"no book count", textBytes({"BibleName = X"}), false, "X", ""},
        {"book count 0", textBytes({"BibleName = X", "BookQty = 0"}), false, "X", ""},
        {"no names", textBytes({"BookQty = 5"}), false, "", ""},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = folderOf(dir, QString::number(++n));
        writeBytes(folder + "bibleqt.ini", c.ini);
        QString name, shortName;
        // The start value 7 is not an expected result, so the 0 below proves that the function
        // sets the kind, also when it returns false.
        qint32 kind = 7;
        EXPECT_EQ(ReadModuleNames(folder, name, shortName, kind, nullptr), c.result);
        EXPECT_EQ(name, c.title);
        EXPECT_EQ(shortName, c.shortName);
        EXPECT_EQ(kind, 0);
        // The path of the description itself, in any letter case, or the folder without its slash.
        for (const QString &path : {folder + "BibleQT.ini", folder.chopped(1)}) {
            QString again;
            EXPECT_EQ(ReadModuleNames(path, again, shortName, kind, nullptr), c.result);
            EXPECT_EQ(again, c.title);
        }
        TModuleItem item;
        // The variant that fills a module item has to agree with the other in both the result and
        // the title.
        EXPECT_EQ(ReadBibleQtNames(folder, &item, shortName), c.result);
        EXPECT_EQ(item.Name, c.title);
    }

    // Without "bibleqt.ini" the names and the kind come from the container.
    TCacheModule cache;
    TModuleItem songbook;
    ModuleSamples::fillSongbook(songbook);
    songbook.Path = dir.filePath("songs.lmm");
    // Saving writes the container at the module's path; no folder or description stands beside it,
    // so the names can come from nowhere else.
    ASSERT_TRUE(cache.SaveModule(&songbook));
    QString name, shortName;
    qint32 kind = 0;
    EXPECT_TRUE(ReadModuleNames(songbook.Path, name, shortName, kind, &cache));
    EXPECT_EQ(name, songbook.Name);
    EXPECT_EQ(shortName, songbook.ShortName);
    EXPECT_EQ(kind, 1);
    kind = 0;
    name.clear();
    // Without a cache module the container cannot be read, so the same path now fails. A path
    // where nothing exists fails even with one.
    EXPECT_FALSE(ReadModuleNames(songbook.Path, name, shortName, kind, nullptr));
    EXPECT_FALSE(ReadModuleNames(dir.filePath("nothing"), name, shortName, kind, &cache));
}

// Modules as people publish them: marker-less UTF-8 description and books
// with a chapter sign beyond ASCII, the same module in its code page, UTF-8
// books under a code-page description and the reverse, an ASCII module. Each
// reads its names and verses, wholly and on demand alike.
TEST(BibleQt, ModulesReadInTheEncodingTheirFilesAreIn)
{
    struct Module
    {
        QString name, shortName, chapterSign;
        // The charset written to the description: 204 goes with Windows-1251 text and 0 with
        // Windows-1252 text in the cases below.
        int charset;
        QStringList bookNames;
        QList<QStringList> genesis; // verse texts of chapters 1 and 2
        QStringList exodus;         // of chapter 1
    };
    // The guillemets, the dash and the letter Ё lie outside the basic Russian alphabet, so a
    // conversion that handles just the common letters would show up here.
    const Module russian = {QStringLiteral("Библия «Елизаветинская» — ЦСЯ"),
                            QStringLiteral("ЦСЯ"),
                            QStringLiteral("<h4>Глава"),
                            204,
                            {QStringLiteral("Бытие"), QStringLiteral("Исход")},
                            {{QStringLiteral("В начале сотворил Бог небо и землю."),
                              QStringLiteral("Земля же была «безвидна» — и пуста.")},
                             {QStringLiteral("Так совершены небо и земля.")}},
                            {QStringLiteral("Вот имена сынов Израилевых, Ёлка.")}};
    const Module spanish = {QStringLiteral("Reina-Valera «Antigua»"),
                            QStringLiteral("RVA"),
                            QStringLiteral("<h4>Capítulo"),
                            0,
                            {QStringLiteral("Génesis"), QStringLiteral("Éxodo")},
                            {{QStringLiteral("En el principio creó Dios los cielos."), QStringLiteral("¿Quién? Él.")},
                             {QStringLiteral("Fueron, pues, acabados los cielos.")}},
                            {QStringLiteral("Estos son los nombres de los hijos de Israel, año.")}};
    const Module english = {QStringLiteral("King James"),
                            QStringLiteral("KJV"),
                            QStringLiteral("<h4>Chapter"),
                            0,
                            {QStringLiteral("Genesis"), QStringLiteral("Exodus")},
                            {{QStringLiteral("In the beginning God created."), QStringLiteral("And the earth.")},
                             {QStringLiteral("Thus the heavens were finished.")}},
                            {QStringLiteral("Now these are the names.")}};
    using Encode = std::function<QByteArray(const QString &)>;
    // The encoders are kept as values so that a case can pair one for the description with another
    // for the books.
    const Encode utf8 = [](const QString &t) { return t.toUtf8(); };
    const Encode cp1251 = [](const QString &t) { return CodePage::encode(t, 1251); };
    const Encode cp1252 = [](const QString &t) { return CodePage::encode(t, 1252); };
    // The description and the books are encoded separately. In the mixed cases the chapter sign
    // stands in the description in one encoding and in the books in another, so it matches only if
    // each file's encoding is found on its own. The ASCII case has the same bytes either way.
    const struct
    {
        const char *name;
        const Module &module;
        Encode description, books;
    } cases[] = {
        {"Russian, UTF-8 without a mark", russian, utf8, utf8},
        {"Russian, cp1251", russian, cp1251, cp1251},
        {"Russian, cp1251 description and UTF-8 books", russian, cp1251, utf8},
        {"Russian, UTF-8 description and cp1251 books", russian, utf8, cp1251},
        {"Spanish, UTF-8 without a mark", spanish, utf8, utf8},
        {"Spanish, cp1252", spanish, cp1252, cp1252},
        {"English, ASCII", english, cp1252, cp1252},
    };
    QTemporaryDir dir;
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Module &m = c.module;
        const QString folder = folderOf(dir, QString::number(++n));
        // No testament key is written, so both books fall into one branch of kind 4.
        QStringList ini = {"BibleName = " + m.name, "BibleShortName = " + m.shortName,
                           QStringLiteral("DesiredFontCharset = %1").arg(m.charset), "ChapterSign = " + m.chapterSign,
                           "VerseSign = <p>", "BookQty = 2"};
        ini += bookLines("gen.htm", m.bookNames[0], m.bookNames[0].left(3), 2);
        ini += bookLines("ex.htm", m.bookNames[1], m.bookNames[1].left(3), 1);
        // The lines are joined and encoded here instead of through textBytes, because that helper
        // offers just Windows-1251 and UTF-8.
        writeBytes(folder + "bibleqt.ini", c.description(ini.join("\r\n") + "\r\n"));
        QString gen = "<html><body>\r\n";
        for (int chapter = 0; chapter < 2; ++chapter) {
            // For the Russian module this gives "<h4>Глава 1</h4>": the sign reaches beyond the
            // tag into the heading's text.
            gen += QStringLiteral("%1 %2</h4>\r\n").arg(m.chapterSign).arg(chapter + 1);
            for (qsizetype v = 0; v < m.genesis[chapter].size(); ++v)
                gen += QStringLiteral("<p>%1 %2\r\n").arg(v + 1).arg(m.genesis[chapter][v]);
        }
        writeBytes(folder + "gen.htm", c.books(gen + "</body></html>\r\n"));
        // The second book has no surrounding tags and leaves its heading unclosed, so it checks
        // that the reader needs neither.
        writeBytes(folder + "ex.htm", c.books(m.chapterSign + " 1\r\n<p>1 " + m.exodus[0] + "\r\n"));
        // Builds the form in which the reader returns verses: "<p>1 text" in the file becomes "1.
        // text".
        auto numbered = [](const QStringList &verses) {
            QStringList out;
            for (qsizetype v = 0; v < verses.size(); ++v)
                out.append(QStringLiteral("%1. %2").arg(v + 1).arg(verses[v]));
            return out;
        };

        RecordingReader full;
        TModuleItem module;
        module.Path = folder;
        ASSERT_TRUE(full.ParseModuleFolder(&module));
        EXPECT_EQ(module.Name, m.name);
        EXPECT_EQ(module.ShortName, m.shortName);
        EXPECT_EQ(module.Charset, m.charset);
        ASSERT_EQ(module.Branches->Count(), 1);
        const TBranch *branch = module.Branches->Get(0);
        ASSERT_EQ(branch->Books.Count(), 2);
        EXPECT_EQ(branch->Books.Strings(0), m.bookNames[0]);
        EXPECT_EQ(branch->Books.GetObject(1)->ShortNames, QStringList{m.bookNames[1].left(3)});
        EXPECT_EQ(versesOf(*branch->Books.GetObject(0), 0), numbered(m.genesis[0]));
        EXPECT_EQ(versesOf(*branch->Books.GetObject(0), 1), numbered(m.genesis[1]));
        EXPECT_EQ(versesOf(*branch->Books.GetObject(1), 0), numbered(m.exodus));

        RecordingReader onDemand;
        ASSERT_TRUE(loadOnDemand(onDemand, folder));
        ASSERT_EQ(classListShape(onDemand), (QList<std::pair<int, qsizetype>>{{4, 2}}));
        // Both books are compared with the full reading, which was itself checked against the
        // source texts above. Labels and verses on demand thus have to be right and not merely
        // alike.
        for (qsizetype b = 0; b < 2; ++b) {
            const TBook *book = onDemand.ClassBookLists[0]->GetObject(b);
            const TBook *fullBook = branch->Books.GetObject(b);
            EXPECT_EQ(book->FullName, fullBook->FullName);
            QList<TChapterLabel> labels;
            for (int chapter = 1; chapter <= book->ChapterQty; ++chapter)
                labels.append({QString::number(chapter), 0});
            ASSERT_TRUE(onDemand.IndexBookChapters(book->PathName, labels));
            EXPECT_EQ(labels, fullBook->ChapterLabels);
            for (int chapter = 0; chapter < book->ChapterQty; ++chapter) {
                QStringList verses;
                ASSERT_TRUE(onDemand.ReadChapterVerses(book->PathName, labels, chapter, verses));
                EXPECT_EQ(verses, versesOf(*fullBook, chapter));
            }
        }
    }
}

// A description with lines ending in CR alone reads like its CR LF twin; one
// that names no book is no module: nothing is read or cached.
TEST(BibleQt, DescriptionLineEndsAndDescriptionsWithoutBooks)
{
    QStringList ini = {"BibleName = Тест", "BibleShortName = Т", "ChapterSign = <h4>", "VerseSign = <p>",
                       "BookQty = 2"};
    ini += bookLines("a.htm", "Первая", "Пер", 1);
    ini += bookLines("b.htm", "Вторая", "Вто", 1);
    const QByteArray crLf = textBytes(ini);
    QTemporaryDir dir;
    TClassesList<TModuleItem> modules;
    // The first pass writes CR LF, the second the same bytes with CR alone. The modules go into a
    // list outside the loop so that both can be compared after it; their count, 0 and then 1,
    // names the folders.
    for (const QByteArray &bytes : {crLf, QByteArray(crLf).replace("\r\n", "\r")}) {
        const QString folder = folderOf(dir, QString::number(modules.Count()));
        writeBytes(folder + "bibleqt.ini", bytes);
        // The first book uses CR alone in both passes and the second CR LF, so book files are
        // covered as well as descriptions.
        writeBytes(folder + "a.htm", "<h4>1\r<p>1 one\r<p>2 two\r");
        writeBytes(folder + "b.htm", "<h4>1\r\n<p>1 three\r\n");
        TModuleItem *module = modules.AddNew();
        module->Path = folder;
        RecordingReader reader;
        ASSERT_TRUE(reader.ParseModuleFolder(module));
        EXPECT_EQ(module->Name, QStringLiteral("Тест"));
        EXPECT_EQ(module->ShortName, QStringLiteral("Т"));
    }
    ModuleSamples::expectSameModule(*modules[0], *modules[1]);
    EXPECT_EQ(versesOf(*modules[1]->Branches->Get(0)->Books.GetObject(0), 0), (QStringList{"1. one", "2. two"}));

    // The first description declares three books but has no entry for them; the second declares 0
    // yet starts an entry. Neither yields a book.
    for (const QStringList &lines : {QStringList{"BibleName = Пусто", "ChapterSign = <h4>", "VerseSign = <p>",
                                                 "BookQty = 3"},
                                     QStringList{"BibleName = Ноль", "ChapterSign = <h4>", "VerseSign = <p>",
                                                 "BookQty = 0", "PathName = a.htm"}}) {
        SCOPED_TRACE(lines[0].toStdString());
        // "BibleName = " is 12 characters long, so mid(12) leaves the name itself, which serves as
        // the folder's name.
        const QString folder = folderOf(dir, lines[0].mid(12));
        writeBytes(folder + "bibleqt.ini", textBytes(lines));
        RecordingReader reader;
        TModuleItem module;
        module.Path = folder;
        EXPECT_FALSE(reader.ParseModuleFolder(&module));
        EXPECT_FALSE(QFileInfo::exists(cacheOf(folder)));
        // The description was found and opened, so its failure must not be told as a missing file.
        EXPECT_TRUE(reader.iniFailures.isEmpty());
    }
}

// The Russian module of the sample data folder reads as cp1251 text.
TEST(BibleQt, SampleRussianModule)
{
    QTemporaryDir dir;
    const QString source = QStringLiteral(LUMI_SOURCE_DIR "/sample/Modules/RST");
    const QString folder = folderOf(dir, "RST");
    // The module is copied first because a full reading writes its cache into the module's folder,
    // which would otherwise change the source tree.
    for (const QString &f : QDir(source).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(source + '/' + f, folder + f));

    RecordingReader reader;
    TModuleItem module;
    module.Path = folder;
    ASSERT_TRUE(reader.ParseModuleFolder(&module));
    EXPECT_TRUE(reader.MissingBookFiles.isEmpty());
    EXPECT_EQ(module.Charset, 204);
    ASSERT_EQ(module.Branches->Count(), 1);
    const TBranch *branch = module.Branches->Get(0);
    ASSERT_EQ(branch->Books.Count(), 3);
    EXPECT_EQ(branch->Books.Strings(0), QStringLiteral("Бытие"));
    EXPECT_EQ(versesOf(*branch->Books.GetObject(0), 0).first(),
              QStringLiteral("1. В начале сотворил Бог небо и землю."));
    // The last verse of the third book checks that the reading goes on to the end of the last
    // file.
    EXPECT_EQ(versesOf(*branch->Books.GetObject(2), 0).last(),
              QStringLiteral("5. И свет во тьме светит, и тьма не объяла его."));
}

} // namespace

// A chapter sign that is a tag name gets its bracket; one that starts with
// another character (the Church Slavonic Bible's "%{Глава`}") is matched as
// written, in the full and the on-demand reading alike.
TEST(BibleQt, AChapterSignThatIsNoTagNameIsMatchedAsWritten)
{
    // `sign` goes into the description and `opening` into the books, with %1 standing for the
    // chapter number. In "%{Глава`}%1." the first percent sign is not followed by a digit, so
    // arg() leaves it as it is.
    const struct
    {
        const char *name;
        QString sign, opening;
    } cases[] = {
        {"text mark", "%{Глава`}", "%{Глава`}%1."},
        {"tag name without its bracket", "h4", "<h4>%1</h4>"},
        {"tag with its bracket", "<h4>", "<h4>%1</h4>"},
    };
    QTemporaryDir dir;
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = folderOf(dir, QString::number(++n));
        QStringList ini = {"BibleName = Библия церковнославянская", "BibleShortName = ЦС", "ChapterSign = " + c.sign,
                           "VerseSign = p", "BookQty = 2"};
        ini += bookLines("01_gen.htm", "Бытие", "Быт", 2);
        ini += bookLines("02_ex.htm", "Исход", "Исх", 1);
        writeBytes(folder + "bibleqt.ini", (ini.join("\r\n") + "\r\n").toUtf8());
        // The digits and signs inside the words belong to the text. No StrongNumbers key is given,
        // so they must come through unchanged, with just the leading verse number turned into
        // "1.".
        const QString gen = "<html><body>\r\n" + c.opening.arg(1) + "\r\n<p>1 Въ нача1лэ сотворЍ бг~ъ\r\n<p>2 ЗемлS же бЁ\r\n" +
                            c.opening.arg(2) + "\r\n<p>1 И3 совершёна сyть\r\n</body></html>\r\n";
        writeBytes(folder + "01_gen.htm", gen.toUtf8());
        writeBytes(folder + "02_ex.htm", (c.opening.arg(1) + "\r\n<p>1 Сі6 и4мена\r\n").toUtf8());

        RecordingReader full;
        TModuleItem module;
        module.Path = folder;
        ASSERT_TRUE(full.ParseModuleFolder(&module));
        // The reason stays empty because chapters were found, so the sign was recognised in the
        // form the books use.
        EXPECT_TRUE(full.NoChapterReason.isEmpty());
        const TBranch *branch = module.Branches->Get(0);
        ASSERT_EQ(branch->Books.Count(), 2);
        EXPECT_EQ(versesOf(*branch->Books.GetObject(0), 0), (QStringList{"1. Въ нача1лэ сотворЍ бг~ъ", "2. ЗемлS же бЁ"}));
        EXPECT_EQ(versesOf(*branch->Books.GetObject(0), 1), QStringList{"1. И3 совершёна сyть"});
        EXPECT_EQ(versesOf(*branch->Books.GetObject(1), 0), QStringList{"1. Сі6 и4мена"});

        RecordingReader onDemand;
        ASSERT_TRUE(loadOnDemand(onDemand, folder));
        const TBook *book = onDemand.ClassBookLists[0]->GetObject(0);
        // Two labels are prepared, one for each chapter declared for the first book; after
        // indexing they must equal those of the full reading.
        QList<TChapterLabel> labels = {{"1", 0}, {"2", 0}};
        ASSERT_TRUE(onDemand.IndexBookChapters(book->PathName, labels));
        EXPECT_EQ(labels, branch->Books.GetObject(0)->ChapterLabels);
        QStringList verses;
        // Index 1 is the second chapter, so the verses are right only if indexing found the second
        // sign and not just the start of the file.
        ASSERT_TRUE(onDemand.ReadChapterVerses(book->PathName, labels, 1, verses));
        EXPECT_EQ(verses, QStringList{"1. И3 совершёна сyть"});
    }
}

// A module whose books declare chapters but hold not one chapter sign is said
// once, with its folder and the reason, instead of loading as empty books;
// no cache is made of it.
TEST(BibleQt, AModuleWhoseBooksYieldNoChapterIsReportedOnce)
{
    QTemporaryDir dir;
    const QString folder = folderOf(dir, "cs");
    // The description gives "<h3>" while both books use "<h4>", so the files open and have text
    // but no chapter can be found.
    QStringList ini = {"BibleName = Без глав", "ChapterSign = <h3>", "VerseSign = <p>", "BookQty = 2"};
    ini += bookLines("a.htm", "Первая", "Пер", 2);
    ini += bookLines("b.htm", "Вторая", "Вто", 1);
    writeBytes(folder + "bibleqt.ini", textBytes(ini));
    writeBytes(folder + "a.htm", "<h4>1\r\n<p>1 one\r\n<h4>2\r\n<p>1 two\r\n");
    writeBytes(folder + "b.htm", "<h4>1\r\n<p>1 three\r\n");

    RecordingReader reader;
    TClassesList<TModuleItem> modules;
    modules.AddNew()->Path = folder;
    // The pointer is used again after the first module has been dropped, so it has to stay valid
    // when the list shrinks.
    TModuleItem *good = modules.AddNew();
    good->Path = folderOf(dir, "good");
    writeSmallModule(good->Path, "Хороший");
    reader.LoadAllModules(modules);
    ASSERT_EQ(reader.notOpened.size(), 1);
    // The reason quotes the sign from the description, and the message appears once although two
    // books are without chapters.
    EXPECT_EQ(reader.notOpened[0], folder + ": no book holds the chapter sign \"<h3>\" that \"bibleqt.ini\" gives");
    EXPECT_EQ(reader.dropped, QList<qsizetype>{0});
    ASSERT_EQ(modules.Count(), 1);
    EXPECT_EQ(modules[0]->Path, good->Path);
    EXPECT_FALSE(QFileInfo::exists(cacheOf(folder)));
    // Both book files could be opened, so no open failure may be reported beside the message about
    // the sign.
    EXPECT_TRUE(reader.bookFailures.isEmpty());
}
