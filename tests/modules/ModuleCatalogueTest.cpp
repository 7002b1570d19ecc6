// What the catalogue reads of a configured module path before the module:
// names from "bibleqt.ini" with the short-name fallbacks, or everything from
// a current container; and the copy of a module folder's files.
#include "modules/ModuleCatalogueUnit.h"

#include "BibleQtSamples.h"
#include "ModuleSamples.h"
#include "TempDataFolder.h"
#include "modules/BibleQtUnit.h"
#include "EngineErrorRecorder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using BibleQtSamples::bookLines;
using BibleQtSamples::textBytes;
using BibleQtSamples::writeBytes;

// Gives each test a cache and a way to put a description into a named folder below the test's data
// folder. GoogleTest makes a new fixture per test, so the cache object is not shared between them.
class ModuleCatalogue : public TempDataFolderTest
{
protected:
    // The returned path ends in a slash; the tests append file names straight to it and expect the
    // same spelling in entry.Path.
    QString writeIni(const QString &folder, const QByteArray &bytes)
    {
        const QString path = dir.filePath(folder) + '/';
        writeBytes(path + "bibleqt.ini", bytes);
        return path;
    }

    TCacheModule cache;
};

TEST_F(ModuleCatalogue, NamesFromTheDescriptionWithTheirFallbacks)
{
    struct Case
    {
        const char *folder;
        QByteArray ini;
        // A given short name gets a blank appended ("RST "). Without one, the first four
        // characters of the name are used with no blank ("Синодальный перевод" gives "Сино"), and
        // without a name either, the folder's own name is. Values made of white space count as
        // missing.
        QString name, shortName;
        // A charset that is missing or no number, such as "x", comes out as 1.
        int charset;
        bool utf8;
    } cases[] = {
        {"Given", textBytes({"BibleName = Синодальный перевод", "BibleShortName = RST", "DesiredFontCharset = 204"}),
         "Синодальный перевод", "RST ", 204, false},
        {"FromName", textBytes({"BibleName = Синодальный перевод", "DesiredFontCharset = x"}), "Синодальный перевод", "Сино", 1,
         false},
        // Whole characters of a UTF-8 name, not bytes.
        {"Utf8", textBytes({"BibleName = Синодальный", "DesiredFontCharset = 204"}, true, true), "Синодальный",
         "Сино", 204, true},
        {"Declared", textBytes({"DefaultEncoding = UTF-8", "BibleName = Ελληνικά", "DesiredFontCharset = 161"}, true),
         "Ελληνικά", "Ελλη", 161, true},
        {"RST", textBytes({"BookQty = 1"}), "", "RST", 1, false},
        {"Blank", textBytes({"BibleShortName =    ", "BibleName = \t"}), "", "Blank", 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.folder);
        // A folder counts as a module only if a book entry follows the count, so both lines are
        // added to each description. They are plain ASCII and read the same in the encodings used
        // above.
        const QString folder = writeIni(c.folder, c.ini + "BookQty = 1\r\nPathName = a.htm\r\n");
        TCatalogueEntry entry;
        ASSERT_TRUE(ReadCatalogueEntry(folder, cache, entry));
        EXPECT_EQ(entry.Path, folder);
        EXPECT_EQ(entry.Name, c.name);
        EXPECT_EQ(entry.ShortName, c.shortName);
        EXPECT_EQ(entry.Charset, c.charset);
        EXPECT_EQ(entry.Utf8, c.utf8);
        EXPECT_EQ(entry.Kind, mkBibleText);
        EXPECT_TRUE(entry.FromDescription);
        // Nothing has saved a cache for these folders, so the description is the only source.
        EXPECT_FALSE(entry.Cached);
    }
}

TEST_F(ModuleCatalogue, PathsAreExpandedAndFoldersEndWithASeparator)
{
    const QString folder = writeIni("Modules/RST", textBytes({"BibleShortName = RST", "BookQty = 1", "PathName = a.htm"}));
    TCatalogueEntry entry;
    // Relative paths are resolved against the data folder. Backslashes and a missing final slash
    // must lead to the one absolute spelling that writeIni returned.
    for (const char *stored : {"Modules/RST/", "Modules\\RST\\", "Modules/RST"}) {
        ASSERT_TRUE(ReadCatalogueEntry(QString::fromLatin1(stored), cache, entry)) << stored;
        EXPECT_EQ(entry.Path, folder) << stored;
    }
    // A description whose file name differs in letter case is found too.
    QFile::rename(folder + "bibleqt.ini", folder + "BIBLEQT.INI");
    EXPECT_TRUE(ReadCatalogueEntry(folder, cache, entry));

    EngineErrorRecorder boxes;
    // From here on the cache's errors go to boxes; the empty list at the end shows that each
    // refusal is only a false result, with no error reported.
    cache.ErrorHost = &boxes;
    EXPECT_FALSE(ReadCatalogueEntry("Modules/Missing/", cache, entry));
    EXPECT_FALSE(ReadCatalogueEntry("", cache, entry));
    // The extension alone does not make a container: the contents count, and plain text is
    // refused.
    writeBytes(dir.filePath("notes.lmm"), "not a module");
    EXPECT_FALSE(ReadCatalogueEntry("notes.lmm", cache, entry));
    // A folder holding only a sub-folder module is no module itself.
    EXPECT_FALSE(ReadCatalogueEntry("Modules/", cache, entry));
    EXPECT_TRUE(boxes.errors.isEmpty());
}

TEST_F(ModuleCatalogue, ACurrentContainerGivesNamesAndKind)
{
    TModuleItem songbook;
    ModuleSamples::fillSongbook(songbook);
    songbook.Path = dir.filePath("songs.lmm");
    // Path names the container file itself, so this save creates the songs.lmm that is read below.
    ASSERT_TRUE(cache.SaveModule(&songbook));

    TCatalogueEntry entry;
    ASSERT_TRUE(ReadCatalogueEntry("songs.lmm", cache, entry));
    EXPECT_EQ(entry.Path, songbook.Path);
    EXPECT_EQ(entry.Kind, mkSongbook);
    EXPECT_EQ(entry.Name, songbook.Name);
    EXPECT_EQ(entry.ShortName, songbook.ShortName);
    EXPECT_TRUE(entry.Cached);
    EXPECT_FALSE(entry.FromDescription);

    // A folder whose cache is current: the cache's names, without the blank
    // the description's short name gets.
    QStringList ini = {"BibleName = Тест", "BibleShortName = ТСТ", "ChapterSign = <h4>", "VerseSign = <p>",
                       "BookQty = 1"};
    // The book lines go after BookQty, since entries ahead of the count are not read.
    ini += bookLines("a.htm", "Книга", "Кн", 1);
    const QString folder = writeIni("Cached", textBytes(ini));
    writeBytes(folder + "a.htm", textBytes({"<h4>1", "<p>1 текст"}));
    TBibleQtReader reader;
    TModuleItem module;
    module.Path = folder;
    // Parsing also leaves a current cache behind: nothing else here saves one for this folder, yet
    // the next read reports Cached.
    ASSERT_TRUE(reader.ParseModuleFolder(&module));
    ASSERT_TRUE(ReadCatalogueEntry(folder, cache, entry));
    EXPECT_TRUE(entry.Cached);
    EXPECT_EQ(entry.Kind, mkBibleText);
    EXPECT_EQ(entry.ShortName, "ТСТ");

    // Once a book changes the cache is stale: the description speaks again.
    writeBytes(folder + "a.htm", textBytes({"<h4>1", "<p>1 другой текст"}));
    // The new text is longer, so the book differs in size too, even if both writes fall into the
    // same tick of the file time.
    ASSERT_TRUE(ReadCatalogueEntry(folder, cache, entry));
    EXPECT_FALSE(entry.Cached);
    // The blank at the end tells the source: the cached name above had none.
    EXPECT_EQ(entry.ShortName, "ТСТ ");
}

// A folder whose description names no book is no module, even with a cache
// made while it counted as one; lines ending in CR alone are lines.
TEST_F(ModuleCatalogue, ADescriptionWithoutBooksIsNoModule)
{
    const struct
    {
        const char *folder;
        QByteArray ini;
        // The expected answer of ReadCatalogueEntry. The count need not be reached: "OneBook"
        // promises nine books, lists one and is still a module.
        bool module;
    } cases[] = {
        {"NoEntries", textBytes({"BibleName = Пусто", "BookQty = 2"}), false},
        {"NoCount", textBytes({"BibleName = Пусто"}), false},
        {"CountZero", textBytes({"BibleName = Пусто", "BookQty = 0", "PathName = a.htm"}), false},
        {"CountMinusOne", textBytes({"BibleName = Пусто", "BookQty = -1", "PathName = a.htm"}), false},
        {"EntriesBeforeTheCount", textBytes({"PathName = a.htm", "BibleName = Пусто", "BookQty = 1"}), false},
        {"OneBook", textBytes({"BibleName = Один", "BookQty = 9", "PathName = a.htm"}), true},
        // Book entries are read after the count: without one, none is read.
        {"NoCountOneEntry", textBytes({"BibleName = Пусто", "PathName = a.htm"}), false},
        {"CarriageReturns", textBytes({"BibleName = Один", "BookQty = 1", "PathName = a.htm"}).replace("\r\n", "\r"),
         true},
        {"CarriageReturnsNoBook", textBytes({"BibleName = Пусто", "BookQty = 1"}).replace("\r\n", "\r"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.folder);
        const QString folder = writeIni(c.folder, c.ini);
        TModuleItem cached;
        cached.Path = folder;
        cached.Name = QStringLiteral("Один");
        // Each folder gets a saved cache, the refused ones too, so a false answer below shows that
        // the description overrules it.
        ASSERT_TRUE(cache.SaveModule(&cached));
        TCatalogueEntry entry;
        EXPECT_EQ(ReadCatalogueEntry(folder, cache, entry), c.module);
        // A refusal text is present exactly when the folder is refused.
        EXPECT_EQ(entry.Refusal.isEmpty(), c.module);
        if (c.module) {
            EXPECT_EQ(entry.Name, QStringLiteral("Один"));
        }
    }
    // No readable description: the cache alone speaks, as before.
    const QString folder = dir.filePath("NoEntries") + '/';
    // This folder was refused in the loop with the same cache in place; removing the description
    // is the only change, and it turns the answer round.
    QFile::remove(folder + "bibleqt.ini");
    TCatalogueEntry entry;
    EXPECT_TRUE(ReadCatalogueEntry(folder, cache, entry));
    EXPECT_TRUE(entry.Refusal.isEmpty());
}

TEST_F(ModuleCatalogue, CopyingAModuleFolderTakesItsPlainFilesOnly)
{
    const QString source = dir.filePath("source");
    const QString target = dir.filePath("target");
    writeBytes(source + "/bibleqt.ini", "ini");
    writeBytes(source + "/book.htm", "new book");
    writeBytes(source + "/.hidden", "hidden");
    writeBytes(source + "/sub/inner.htm", "inner");
    writeBytes(dir.filePath("elsewhere.txt"), "elsewhere");
    // On Unix this is a symbolic link to a file outside the source; following it would bring that
    // file's contents into the target.
    QFile::link(dir.filePath("elsewhere.txt"), source + "/link.htm");
    writeBytes(target + "/book.htm", "old book");

    // The count covers bibleqt.ini and book.htm; the hidden file, the sub-folder and the link are
    // neither copied nor counted.
    EXPECT_EQ(CopyModuleFiles(source, target), 2);
    // Hidden entries and folders are listed as well, so anything copied beyond the two files would
    // show up here.
    EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"bibleqt.ini", "book.htm"}));
    QFile book(target + "/book.htm");
    ASSERT_TRUE(book.open(QIODevice::ReadOnly));
    // The target's older file of the same name is replaced rather than kept.
    EXPECT_EQ(book.readAll(), "new book");
}

} // namespace
