/*
 * Exercises the file helpers of a Bible module reader: loading a file whole, cutting it into
 * lines, finding "key = value" entries, working out a module's text encoding, and deleting folder
 * trees. The reading helpers share state through the device they are given: a lookup leaves the
 * position after the line it matched, the "next" variant goes on from there, and the plain variant
 * starts over at the beginning. Encoding detection comes first for a module, since the looked-up
 * values are raw bytes until the detected encoding decodes them. Reading tests run on memory
 * buffers or sample files, deletion tests on a temporary tree built anew for each test.
 */
#include "core/FileUnit.h"
#include "platform/CodePage.h"
#include "tests/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// A read-only buffer over `bytes` (kept alive by the fixture object).
struct MemFile
{
    // `buffer` keeps a pointer to `data`, not a copy, so `data` has to stay declared first:
    // members are built in declaration order and destroyed in reverse.
    explicit MemFile(const QByteArray &bytes) : data(bytes), buffer(&data) { buffer.open(QIODevice::ReadOnly); }
    QByteArray data;
    QBuffer buffer;
};

// A failed ASSERT returns from this helper only; the calling test records the failure and runs on.
// The bytes are flushed when `f` closes at the end of the scope, so the file is complete once the
// call returns.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(LoadFileToBuffer, WholeFileSizeAndFailures)
{
    QTemporaryDir dir;
    const QString full = dir.filePath("book.htm");
    const QString empty = dir.filePath("empty.htm");
    // The explicit length keeps the zero byte and what follows it; built from the literal alone,
    // the array would stop at "ab".
    writeFile(full, QByteArray("ab\0cd", 5));
    writeFile(empty, QByteArray());

    const QByteArray data = LoadFileToBuffer(full);
    EXPECT_EQ(data, QByteArray("ab\0cd", 5));
    // Reads the byte just past the content: the buffer must end in a zero that its size does not
    // count.
    EXPECT_EQ(data.constData()[data.size()], '\0');
    EXPECT_EQ(LastLoadedFileSize, 5);

    // Every failure is a null buffer and resets the size.
    for (const QString &bad : {dir.filePath("missing.htm"), dir.path()}) {
        // The missing file comes right after a successful load, so a size left over from that load
        // would show up as 5 here.
        EXPECT_TRUE(LoadFileToBuffer(bad).isNull()) << bad.toStdString();
        EXPECT_EQ(LastLoadedFileSize, 0);
    }

    // An empty file also gives size 0, so the size cannot tell it from a failure; only isNull()
    // can.
    const QByteArray none = LoadFileToBuffer(empty);
    EXPECT_FALSE(none.isNull());
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(LastLoadedFileSize, 0);
}

TEST(FileHasUtf8Bom, TestsTheFirstThreeBytesAndRewinds)
{
    // The mark and "BibleName" are separate literals because "B" is a hex digit and would
    // otherwise be taken into the \xBF escape.
    const struct { QByteArray bytes; bool bom; } cases[] = {
        {"\xEF\xBB\xBF" "BibleName = x", true},
        {"\xEF\xBB\xBF", true},
        {"\xEF\xBB", false},
        {"BibleName = \xEF\xBB\xBF", false},
        {"", false},
    };
    for (const auto &c : cases) {
        MemFile f(c.bytes);
        // Starting at the end shows that the check looks at the beginning of the device wherever
        // the position was, and that it puts the position at 0 rather than back where it found it.
        f.buffer.seek(c.bytes.size());
        EXPECT_EQ(FileHasUtf8Bom(f.buffer), c.bom) << c.bytes.toStdString();
        EXPECT_EQ(f.buffer.pos(), 0);
    }
}

TEST(ReadTextLine, LinesEndAtCarriageReturnLineFeedOrBoth)
{
    // "\r\n" counts as one line end, but "\n\r" as two: after "five" the "\n" ends that line and
    // the "\r" ends an empty one before "last".
    MemFile f("one\r\ntwo\n\nthree\rfour\r\rfive\n\rlast");
    const QByteArray expected[] = {"one", "two", "", "three", "four", "", "five", "", "last"};
    for (const QByteArray &line : expected)
        EXPECT_EQ(ReadTextLine(f.buffer), line);
    EXPECT_TRUE(f.buffer.atEnd());
}

TEST(ReadTextLine, LongLineIsCutAndTheNextByteDropped)
{
    // Two extra bytes show what the cut does: the first read returns the x's and uses up "D", the
    // second starts at "E" and ends at the line feed.
    const QByteArray longLine = QByteArray(MaxTextLineLength, 'x') + "DE";
    MemFile f(longLine + "\nnext");
    EXPECT_EQ(ReadTextLine(f.buffer), QByteArray(MaxTextLineLength, 'x'));
    EXPECT_EQ(ReadTextLine(f.buffer), "E"); // "D" went with the cut
    EXPECT_EQ(ReadTextLine(f.buffer), "next");

    // A line of exactly the longest length keeps all of it, whatever ends it.
    for (const char *end : {"\n", "\r", "\r\n"}) {
        // With "\r\n" both bytes have to go along with the full line; a "\n" left behind would
        // read as an empty line before "next".
        MemFile g(QByteArray(MaxTextLineLength, 'y') + end + "next");
        EXPECT_EQ(ReadTextLine(g.buffer).size(), MaxTextLineLength);
        EXPECT_EQ(ReadTextLine(g.buffer), "next");
    }
}

TEST(ReadTextLine, ByteOrderMarkIsNotText)
{
    // A mark left on the first line would stand before the "//", so the line would no longer begin
    // like a comment.
    MemFile f("\xEF\xBB\xBF// comment\nkey");
    EXPECT_EQ(ReadTextLine(f.buffer), "// comment");
    EXPECT_EQ(ReadTextLine(f.buffer), "key");
}

TEST(ReadKeyValue, LineForms)
{
    // Longer than the 256 characters that are looked at, so the cut shows: "=" takes one and
    // leaves 255, " = " takes three and leaves 253.
    const QByteArray longValue(300, 'v');
    // A key that is absent and a key with nothing after "=" both give an empty value, so a caller
    // cannot tell the two apart.
    const struct { const char *key; QByteArray text; QByteArray value; } cases[] = {
        {"BibleName", "BibleName=Name", "Name"},
        {"BibleName", "  BibleName  =   Two words  \r\n", "Two words"},
        {"BibleName", "\tBibleName\t=\tTab", "Tab"},
        {"BibleName", "BibleName = a = b", "a = b"},
        {"BibleName", "BibleName =", ""},
        // Comments: "//" only, even after leading blanks; ";" is not a comment.
        {"BibleName", "// BibleName = old\n   //BibleName = old\nBibleName = new", "new"},
        {"BibleName", "; BibleName = semi", "semi"},
        // The key must be followed by "=": longer keys and bare keys are skipped.
        {"BibleName", "BibleShortName = S\nBibleNameX = X\nBibleName\nBibleName = N", "N"},
        {"BibleShortName", "BibleName = N\nBibleShortName = S", "S"},
        // Only the first occurrence in a line counts, even inside a longer key.
        {"ShortName", "BibleShortName = S", "S"},
        {"Name", "Name of BibleName = x", ""},
        // Letter case of the key counts.
        {"BibleName", "biblename = lower\nBIBLENAME = upper", ""},
        // Last line without a line feed; blank and empty lines.
        {"BookQty", "\n   \n\r\nBookQty = 66", "66"},
        {"BookQty", "BibleName = x", ""},
        {"BookQty", "", ""},
        // 256 characters after the key are looked at, "=" included.
        {"BibleName", "BibleName=" + longValue, longValue.left(255)},
        {"BibleName", "BibleName = " + longValue, longValue.left(253)},
        {"BibleName", "BibleName" + QByteArray(256, ' ') + "= late", ""},
    };
    for (const auto &c : cases) {
        MemFile f(c.text);
        EXPECT_EQ(ReadKeyValue(c.key, f.buffer), c.value) << c.key << " in: " << c.text.toStdString();
    }
}

TEST(ReadKeyValue, RepeatedKeysInFileOrderAndRewind)
{
    // The two keys are interleaved so that the calls below depend on the position: each "next"
    // lookup passes over lines of the other key and cannot return to them.
    MemFile f("BookQty = 3\r\nPathName = a.htm\r\nChapterQty = 1\r\nPathName = b.htm\r\n"
              "PathName = c.htm\r\nChapterQty = 2");
    EXPECT_EQ(ReadKeyValue("BookQty", f.buffer), "3");
    EXPECT_EQ(ReadNextKeyValue("PathName", f.buffer), "a.htm");
    EXPECT_EQ(ReadNextKeyValue("PathName", f.buffer), "b.htm");
    EXPECT_EQ(ReadNextKeyValue("ChapterQty", f.buffer), "2"); // past the first one
    // The search for the second ChapterQty ran past "c.htm", so no PathName is left ahead. The
    // plain lookup after it rewinds and finds "a.htm" again.
    EXPECT_EQ(ReadNextKeyValue("PathName", f.buffer), "");
    EXPECT_EQ(ReadKeyValue("PathName", f.buffer), "a.htm");
}

TEST(FindNamedValue, DeclaredCharsets)
{
    // `end` is the offset just past the value: in "charset=UTF-8;x" the name and "=" take 8 bytes
    // and the value 5, giving 13. A quoted value ends where it starts, at the quote, and a name
    // without "=" right after it gives -1.
    const struct { QByteArray text; bool found; QByteArray value; qsizetype end; bool utf8; } cases[] = {
        {R"(<meta http-equiv="Content-Type" content="text/html; charset=utf-8">)", true, "utf-8", 65, true},
        {"charset=UTF-8;x", true, "UTF-8", 13, true},
        {"charset=Utf-8\r\n", true, "Utf-8", 13, true},
        {"charset=windows-1251 ", true, "windows-1251", 20, false},
        {"<meta charset=\"utf-8\">", true, "", 14, false}, // a quoted value is empty
        {"charset =utf-8", false, "", -1, false},
        {"CHARSET=utf-8", false, "", -1, false},
        {"the charset is; charset=utf-8", false, "", -1, false}, // first occurrence only
        {"no declaration", false, "", -1, false},
        {QByteArray("charset=ut\0f-8", 14), true, "ut", 10, false},
    };
    for (const auto &c : cases) {
        // A preset value shows that a failed search leaves the output alone instead of clearing
        // it.
        QByteArray value = "untouched";
        const qsizetype end = FindNamedValue("charset", value, c.text);
        EXPECT_EQ(end, c.end) << c.text.toStdString();
        EXPECT_EQ(value, c.found ? c.value : QByteArray("untouched")) << c.text.toStdString();
        EXPECT_EQ(IsUtf8Text(c.text), c.utf8) << c.text.toStdString();
    }
    // The mark is enough by itself; this text declares no charset.
    EXPECT_TRUE(IsUtf8Text("\xEF\xBB\xBF<html>"));
}

TEST(StrToIntDef, NumbersOfDescriptionFiles)
{
    // The default -5 is not the parsed value of any row, so a fallback cannot pass for a result.
    // Hex digits fill all 32 bits, so $FFFFFFFF is -1, while decimal 2147483648 is one above the
    // int range and falls back. Leading blanks are accepted, trailing ones are not.
    const struct { QByteArray text; int value; } cases[] = {
        {"204", 204}, {"  12", 12}, {"-1", -1}, {"+7", 7}, {"$CC", 204}, {"0x10", 16},
        {"$FFFFFFFF", -1}, {"2147483647", 2147483647}, {"2147483648", -5}, {"", -5},
        {"abc", -5}, {"12a", -5}, {"12 ", -5}, {"$", -5}, {"-", -5},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StrToIntDef(c.text, -5), c.value) << c.text.toStdString();
}

TEST(CharsetToCodePage, KnownCharsetsAndTheDefault)
{
    // Each row is a charset and its expected code page. Charset 0 maps to 1252, whereas a result
    // of 0 is what charsets 1, 128 and 77 give.
    const int table[][2] = {{204, 1251}, {1, 0},     {0, 1252},   {161, 1253}, {162, 1254}, {163, 1258},
                            {177, 1255}, {178, 1256}, {186, 1257}, {222, 874},  {238, 1250}, {128, 0}, {77, 0}};
    for (const auto &row : table)
        EXPECT_EQ(CharsetToCodePage(row[0]), row[1]) << row[0];
}

TEST(ModuleEncoding, ThreeEncodingsGiveTheSameNames)
{
    const QString name = QStringLiteral("Библия. Синодальный перевод «Ё»");
    const struct { const char *file; bool utf8; int charset; } cases[] = {
        {"bibleqt-cp1251.ini", false, 1},
        {"bibleqt-utf8-bom.ini", true, 204},
        {"bibleqt-utf8-declared.ini", true, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        QFile file(testData(c.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const TModuleEncoding encoding = ReadModuleEncoding(file);
        EXPECT_EQ(encoding.Utf8, c.utf8);
        // The cp1251 file reports charset 1, not 204, and its names must still decode as Cyrillic.
        EXPECT_EQ(encoding.Charset, c.charset);
        // The commented first line names another title: it must never be read.
        EXPECT_EQ(encoding.Decode(ReadKeyValue("BibleName", file)), name);
        EXPECT_EQ(encoding.Decode(ReadKeyValue("BibleShortName", file)), QStringLiteral("СП"));
        // Asked for last among the single keys: the lookup rewinds, then stops after the BookQty
        // line, and the book entries below are read onwards from there.
        EXPECT_EQ(ReadKeyValue("BookQty", file), "2");
        const QString books[][2] = {{QStringLiteral("Бытие"), QStringLiteral("Быт. Бт. Gen.")},
                                    {QStringLiteral("Исход"), QStringLiteral("Исх. Ex.")}};
        for (const auto &book : books) {
            // The order of the two calls follows the file. A search for ShortName passes over any
            // FullName in its way, so swapping them would lose names.
            EXPECT_EQ(encoding.Decode(ReadNextKeyValue("FullName", file)), book[0]);
            EXPECT_EQ(encoding.Decode(ReadNextKeyValue("ShortName", file)), book[1]);
        }
    }
}

// Descriptions as people publish them: UTF-8 without a mark, lines ending in
// CR alone. Each reads like the cp1251 file it was made from; an ASCII file
// is no UTF-8 module.
TEST(ModuleEncoding, UnmarkedUtf8AndCarriageReturnLinesReadLikeTheirTwins)
{
    QFile file(testData("bibleqt-cp1251.ini"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray cp1251 = file.readAll();
    // The twin has the same text as the cp1251 bytes and no mark. As the cp1251 case must not
    // count as UTF-8, only the non-ASCII bytes can tell the two apart.
    const QByteArray utf8 = CodePage::decode(cp1251, 1251).toUtf8();
    // Takes the array by value, so the replacement works on a copy and the sources stay intact for
    // the other cases.
    auto crOnly = [](QByteArray bytes) { return bytes.replace("\r\n", "\r"); };
    const struct { const char *name; QByteArray bytes; bool utf8; } cases[] = {
        {"cp1251", cp1251, false},
        {"UTF-8 without a mark", utf8, true},
        {"cp1251, CR line ends", crOnly(cp1251), false},
        {"UTF-8 without a mark, CR line ends", crOnly(utf8), true},
        {"UTF-8 without a mark, LF line ends", QByteArray(utf8).replace("\r\n", "\n"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MemFile f(c.bytes);
        const TModuleEncoding encoding = ReadModuleEncoding(f.buffer);
        EXPECT_EQ(encoding.Utf8, c.utf8);
        EXPECT_EQ(encoding.Charset, 1);
        EXPECT_EQ(encoding.Decode(ReadKeyValue("BibleName", f.buffer)), QStringLiteral("Библия. Синодальный перевод «Ё»"));
        EXPECT_EQ(ReadKeyValue("BookQty", f.buffer), "2");
        EXPECT_EQ(encoding.Decode(ReadNextKeyValue("FullName", f.buffer)), QStringLiteral("Бытие"));
        EXPECT_EQ(encoding.Decode(ReadNextKeyValue("FullName", f.buffer)), QStringLiteral("Исход"));
    }
    // Plain ASCII is valid UTF-8 too, so validity alone must not turn the flag on.
    MemFile ascii("BibleName = King James\r\nDesiredFontCharset = 0\r\n");
    EXPECT_FALSE(ReadModuleEncoding(ascii.buffer).Utf8);
}

TEST(ModuleEncoding, SingleByteModulesUseTheCodePageOfTheirCharset)
{
    // Charset 161 selects code page 1253, where these four bytes are Greek letters; read as 1251
    // they would come out as "БгЯб".
    MemFile greek("BibleName = \xC1\xE3\xDF\xE1\r\nDesiredFontCharset = 161\r\n");
    const TModuleEncoding encoding = ReadModuleEncoding(greek.buffer);
    EXPECT_FALSE(encoding.Utf8);
    EXPECT_EQ(encoding.Decode(ReadKeyValue("BibleName", greek.buffer)), QStringLiteral("Αγία"));

    // UTF-8 keeps characters that the charset's code page lacks.
    EXPECT_EQ(Utf8ToAnsiCharset(QStringLiteral("Ἰησοῦς Χριστός").toUtf8(), 204), QStringLiteral("Ἰησοῦς Χριστός"));
    // "Greek" does not parse as a number, so the charset falls back to 1.
    MemFile notANumber("DefaultEncoding = utf-8\nDesiredFontCharset = Greek\n");
    EXPECT_EQ(ReadModuleEncoding(notANumber.buffer).Charset, 1);
}

// Gives each test a tree full of obstacles to deletion, plus a folder outside it that the links
// point to and that must survive. Tests call expectOutsideUntouched() after deleting to prove that
// no link was followed.
class DeleteDirectoryTreeTest : public ::testing::Test
{
protected:
    // root/ro.txt (read-only), root/.hidden, root/sub (read-only folder) with
    // sub/inner.txt (read-only), and links to a folder and a file outside.
    void SetUp() override
    {
        root = tmp.filePath("tree");
        outside = tmp.filePath("outside");
        ASSERT_TRUE(QDir().mkpath(root + "/sub"));
        ASSERT_TRUE(QDir().mkpath(outside));
        writeFile(outside + "/keep.txt", "keep");
        // Read-only, so that clearing attributes through a link would leave a trace even if the
        // file itself survived.
        QFile::setPermissions(outside + "/keep.txt", QFileDevice::ReadOwner);
        writeFile(root + "/ro.txt", "x");
        writeFile(root + "/.hidden", "x");
        writeFile(root + "/sub/inner.txt", "x");
        QFile::setPermissions(root + "/ro.txt", QFileDevice::ReadOwner);
        QFile::setPermissions(root + "/sub/inner.txt", QFileDevice::ReadOwner);
        // Has to come after inner.txt is written, since nothing can be created in a folder without
        // write permission. The execute bit stays so that the entries inside can still be reached.
        QFile::setPermissions(root + "/sub", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        ASSERT_TRUE(QFile::link(outside, root + "/linkdir"));
        ASSERT_TRUE(QFile::link(outside + "/keep.txt", root + "/linkfile"));
    }

    // Only the folder needs its write permission back: on Unix, removing a file depends on the
    // permissions of its folder, not on its own. This runs before `tmp` is destroyed and deletes
    // what is left.
    void TearDown() override
    {
        // Leave nothing the temporary folder could not remove.
        if (QFileInfo::exists(root + "/sub"))
            QFile::setPermissions(root + "/sub", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void expectOutsideUntouched()
    {
        EXPECT_TRUE(QFileInfo::exists(outside + "/keep.txt"));
        // Changing permissions by path follows links, so a deletion that made "linkfile" writable
        // would set the owner's write bit here.
        EXPECT_EQ(QFile::permissions(outside + "/keep.txt") & QFileDevice::WriteOwner, QFileDevice::Permissions());
    }

    QTemporaryDir tmp;
    QString root;
    QString outside;
};

TEST_F(DeleteDirectoryTreeTest, RemovesEverythingButNeverFollowsLinks)
{
    // After the path, the flags mean: clear read-only attributes, stop at the first failure,
    // remove the folder itself as well.
    EXPECT_TRUE(DeleteDirectoryTree(root, true, true, true));
    EXPECT_FALSE(QFileInfo::exists(root));
    expectOutsideUntouched();
}

TEST_F(DeleteDirectoryTreeTest, KeepsTheFolderWhenAskedTo)
{
    EXPECT_TRUE(DeleteDirectoryTree(root, true, true, false));
    EXPECT_TRUE(QFileInfo(root).isDir());
    // Hidden and System are needed for the check to mean anything: without them a leftover
    // ".hidden" or a broken link would not count and the folder would seem empty.
    EXPECT_TRUE(QDir(root).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    expectOutsideUntouched();
}

TEST_F(DeleteDirectoryTreeTest, LinkGivenAsTheFolderIsRemovedNotWalked)
{
    const QString link = tmp.filePath("link-to-outside");
    ASSERT_TRUE(QFile::link(outside, link));
    // Asked to keep the folder, the call has nothing it may do with a link and returns false; the
    // link is still there for the next call to remove.
    EXPECT_FALSE(DeleteDirectoryTree(link, true, true, false));
    EXPECT_TRUE(DeleteDirectoryTree(link, true, true, true));
    // isSymLink() looks at the link itself, while exists() would follow it and answer for the
    // target.
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    expectOutsideUntouched();
}

TEST_F(DeleteDirectoryTreeTest, MissingFolderIsFalse)
{
    EXPECT_FALSE(DeleteDirectoryTree(tmp.filePath("missing"), true, true, true));
    // A path to a file is refused like a missing folder, and the file stays.
    EXPECT_FALSE(DeleteDirectoryTree(outside + "/keep.txt", true, true, true));
    EXPECT_TRUE(QFileInfo::exists(outside + "/keep.txt"));
}

TEST_F(DeleteDirectoryTreeTest, ReadOnlyFolderFailsWithoutClearingAttributes)
{
    // The failure below relies on permission bits being enforced, which is not so for every
    // account: root passes them by.
    const ScopedPermissionChecks permissions;
    if (!permissions.active())
        GTEST_SKIP() << permissions.why();
    // Entries are visited by name: "linkdir", "linkfile", "ro.txt", "sub" (fails), then nothing.
    writeFile(root + "/zz.txt", "x");
    // "sub" has no write permission, so inner.txt cannot be removed from it. "zz.txt" sorts after
    // "sub" and so tells whether the walk went on.
    EXPECT_FALSE(DeleteDirectoryTree(root, false, true, true));
    EXPECT_TRUE(QFileInfo::exists(root + "/sub/inner.txt"));
    EXPECT_TRUE(QFileInfo::exists(root + "/zz.txt")); // not visited after the failure

    // Without stopping, the rest goes, but the result still says something stayed.
    EXPECT_FALSE(DeleteDirectoryTree(root, false, false, true));
    EXPECT_FALSE(QFileInfo::exists(root + "/zz.txt"));
    EXPECT_TRUE(QFileInfo::exists(root + "/sub/inner.txt"));
    // The last flag asks for the folder to go too, but it still holds "sub", and a folder that is
    // not empty cannot be removed.
    EXPECT_TRUE(QFileInfo::exists(root));
}
