// Book files of module folders: chapter regions, tokens, the verse state
// machine, character references and Strong numbers, read from memory and
// through the two-window file reader.
#include "modules/BookParserUnit.h"
#include "platform/CodePage.h"

#include "ModuleSamples.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The chapter sign is written in lower case as the sample books have it, because it is matched
// byte for byte. The verse sign is in capitals because tags come out of the tokenizer upper-cased,
// so "<p>" and "<P>" both match it.
TBookReadState readState(bool strong = false, bool utf8 = false)
{
    TBookReadState state;
    state.ChapterSign = "<h4>";
    state.VerseSign = "<P>";
    state.StrongNumbers = strong;
    state.ModuleIsUtf8 = utf8;
    state.CodePage = 1251;
    return state;
}

// Names the chapters "1" to the given count and marks each as not found, so a chapter whose sign
// does not turn up in the book keeps that mark and reads as empty.
QList<TChapterLabel> labelsFor(int chapters)
{
    QList<TChapterLabel> labels;
    for (int i = 1; i <= chapters; ++i)
        labels.append({QString::number(i), TChapterLabel::NotFound});
    return labels;
}

// Takes the state by value, so each run starts from the caller's settings while one copy is
// carried through all chapters of the book. The chapter search has to come first, since it fills
// in the offsets that the reading of each chapter relies on.
QList<QStringList> readFromBuffer(TBookReadState state, const QByteArray &book, int chapters, bool numbers)
{
    QList<TChapterLabel> labels = labelsFor(chapters);
    // A view does not own its bytes, so the book must outlive it. The offsets found below count
    // from the start of this view, and the chapters must be read from the same one.
    const QByteArrayView text = BookText(book);
    FindChapterOffsets(text, state.ChapterSign, labels);
    QList<QStringList> result;
    for (int c = 0; c < chapters; ++c) {
        result.append(QStringList());
        ReadChapterFromBuffer(state, text, numbers, result.back(), c, labels);
    }
    return result;
}

// Same steps as the read from memory, but through the file reader, so that the two results can be
// compared chapter by chapter.
QList<QStringList> readFromFile(TBookReadState state, const QString &path, int chapters, bool numbers)
{
    BookFileReader reader;
    // An ASSERT cannot stand here: it returns without a value, which a function with a result does
    // not allow. A failed open is recorded and the function goes on.
    EXPECT_TRUE(reader.Open(path));
    QList<TChapterLabel> labels = labelsFor(chapters);
    FindChapterOffsets(reader, state.ChapterSign, labels);
    QList<QStringList> result;
    for (int c = 0; c < chapters; ++c) {
        result.append(QStringList());
        ReadChapterFromFile(state, reader, labels, numbers, result.back(), c);
    }
    return result;
}

QByteArray cp1251(const QString &text)
{
    return CodePage::encode(text, 1251);
}

// One book and the verses it must give. The outer list has an entry for each chapter, and its
// length is also the number of chapters asked for, so an empty inner list means a chapter that
// must come out without verses.
struct ChapterCase
{
    const char *name;
    QByteArray book;
    QList<QStringList> expected;
    bool strong = false;
    bool utf8 = false;
    bool numbers = true;
};

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

QList<ChapterCase> chapterCases()
{
    // Two rows traced. In "<p>1 a <p>2 b" the second sign stands in the middle of a line, so it
    // opens no verse and its 2 stays in the text: "1. a 2 b". Of the numeric references, 55296 is
    // a surrogate and 99999999999 lies beyond Unicode, so each gives "?". The row with the NUL
    // needs QByteArrayLiteral, which keeps the bytes after the NUL where a plain C string would
    // stop.
    return {
        {"one verse per sign, numbered",
         "<h4>1</h4>\r\n<p>1 In the beginning God created.\r\n<p>2 And the earth was void.\r\n",
         {{"1. In the beginning God created.", "2. And the earth was void."}}},
        {"a verse over three lines joins them with single blanks",
         "<h4>1\r\n<p>1 first line\r\nsecond line\r\nthird line\r\n<p>2 next\r\n",
         {{"1. first line second line third line", "2. next"}}},
        {"<BR> inside a verse is a bar, at its end it goes",
         "<h4>1\r\n<p>1 one<br>two\r\n<p>2 three<BR>\r\n",
         {{"1. one | two", "2. three"}}},
        {"two verse signs on one line give one verse",
         "<h4>1\r\n<p>1 a <p>2 b\r\n<p>3 c\r\n",
         {{"1. a 2 b", "3. c"}}},
        {"'>' inside a text drops what came before it",
         "<h4>1\r\n<p>1 ab>cd\r\n",
         {{">cd"}}},
        {"a verse without a number keeps its text",
         "<h4>1\r\n<p>Intro text\r\n",
         {{"Intro text"}}},
        {"other tags dropped, the verse sign in any case, a line break inside a tag",
         "<h4>1\r\n<P>1 <b>bold</b> word\r\n<p\r\n>2 x\r\n",
         {{"1. bold word", "2. x"}}},
        {"'<' inside a tag starts the tag again",
         "<h4>1\r\n<a href=<p>1 x\r\n",
         {{"1. x"}}},
        {"LF line ends and a last line without a line break lose nothing",
         "<h4>1\n<p>1 a\n<p>2 b\n<h4>2\n<p>1 c\n<p>2 d",
         {{"1. a", "2. b"}, {"1. c", "2. d"}}},
        {"a book without the chapter sign gives empty chapters",
         "<p>1 a\r\n<p>2 b\r\n",
         {{}, {}}},
        {"the chapter sign is matched with its letter case",
         "<H4>1\r\n<p>1 a\r\n",
         {{}}},
        {"a NUL byte ends the text",
         QByteArrayLiteral("<h4>1\r\n<p>1 a\r\n<p>2 b\0<p>3 c\r\n"),
         {{"1. a", "2. b"}}},
        {"an empty verse is not listed",
         "<h4>1\r\n<p>1 a\r\n<p>\r\n<p>   \r\n",
         {{"1. a"}}},
        {"Strong numbers go with the blank before them",
         "<h4>1\r\n<p>1 In 7225 the beginning 430 God H1254 created\r\nand 776 earth\r\n",
         {{"1. In the beginning God H created and earth"}},
         true},
        {"without numbers the verse text only",
         "<h4>1\r\n<p>12 text\r\n",
         {{"text"}},
         false,
         false,
         false},
        {"character references",
         "<h4>1\r\n<p>1 caf&#233; &Scaron;&scaron; &#1025;&#x451; a&nbsp;b &quot;q&ldquo; &#0; &#55296; &#-5; &bogus;"
         " &#99999999999; &amp &#65\r\n",
         {{s("1. café Šš Ёё a b \"q\" ? ? ? ? ? &amp &#65")}}},
        // A Strong tag written with references is a tag once decoded: the verse drops it.
        {"named references of HTML",
         "<h4>1\r\n<p>1 Cristo&lt;G5547&gt; &amp; &laquo;x&raquo; &mdash; y&hellip; caf&eacute; &nosuch; &amp\r\n",
         {{s("1. Cristo & «x» — y… café ? &amp")}}},
        {"cp1251 text",
         cp1251(s("<h4>1\r\n<p>1 В начале сотворил Бог\r\n<p>2 «Земля» – пуста\r\n")),
         {{s("1. В начале сотворил Бог"), s("2. «Земля» – пуста")}}},
        {"UTF-8 text",
         QByteArray("<h4>1\r\n<p>1 ") + s("Génesis ñ Ωμέγα Слово").toUtf8() + "\r\n",
         {{s("1. Génesis ñ Ωμέγα Слово")}},
         false,
         true},
    };
}

TEST(BookParser, ChaptersReadAlikeFromMemoryAndFromFile)
{
    QTemporaryDir dir;
    for (const ChapterCase &c : chapterCases()) {
        SCOPED_TRACE(c.name);
        const TBookReadState state = readState(c.strong, c.utf8);
        // The number of chapters comes from the expectation, not from the book, so a row can ask
        // for more chapters than the book has signs for.
        const qsizetype chapters = c.expected.size();
        EXPECT_EQ(readFromBuffer(state, c.book, int(chapters), c.numbers), c.expected);

        const QString path = dir.filePath("book.htm");
        QFile file(path);
        // The cases share one file name, so the file is cut to nothing first: a short book must
        // not keep the tail of a longer one before it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.book);
        // Closing writes out what QFile still buffers; the reader opens the same path afterwards
        // and would otherwise miss it.
        file.close();
        // A NUL byte ends a book held in memory only; the file reader reads to the end.
        if (c.book.contains('\0'))
            continue;
        EXPECT_EQ(readFromFile(state, path, int(chapters), c.numbers), c.expected);
    }
}

TEST(BookParser, NamedReferences)
{
    const THtmlEntityList entities = BuildHtmlEntityList();
    // Both columns are UTF-8 literals and are decoded before the comparison, so a letter outside
    // ASCII is compared as a character and not as its bytes.
    const std::pair<const char *, const char *> cases[] = {
        {"&amp;", "&"}, {"&lt;G5547&gt;", "<G5547>"}, {"&laquo;&raquo;", "«»"}, {"&mdash;&ndash;", "—–"},
        {"&hellip;", "…"}, {"&apos;&lsquo;&rsquo;&rdquo;", "'‘’”"}, {"&eacute;&Ntilde;&iquest;&iexcl;", "éÑ¿¡"},
        {"&copy;&sect;&deg;&para;", "©§°¶"},
        // The program's own table keeps its results.
        {"a&nbsp;b", "a b"}, {"&shy;", "-"}, {"&quot;&ldquo;&bdquo;", "\"\"\""}, {"&Scaron;&scaron;", "Šš"},
        // Unknown names, names in another letter case; no ";" leaves the text as written.
        {"&nosuch;", "?"}, {"&AMP;", "?"}, {"&amp", "&amp"}, {"&lt x", "&lt x"}, {"a & b", "a & b"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(DecodeEntities(QString::fromUtf8(in), entities), QString::fromUtf8(out)) << in;
}

// Traces the tokenizer. "<p>1 text\r\n<p>" gives the tag in capitals, the text with its line break
// kept as a flag, the next tag and then the end token. In "<a<br\n\t>" the second "<" starts the
// tag afresh and the line break and tab inside it vanish, leaving "<BR>". A tag that is not closed
// before the end gives no token.
TEST(BookParser, Tokens)
{
    struct Case
    {
        QByteArray text;
        QList<QByteArray> tokens; // "!" marks a line break after the token
    };
    const QList<Case> cases = {
        {"<p>1 text\r\n<p>", {"<P>", "1 text!", "<P>", "<$$$$$$$>"}},
        {"\t\r\n <b>\r\n\tx", {" ", "<B>!", "x", "<$$$$$$$>"}},
        {"ab>cd<i>", {">cd", "<I>", "<$$$$$$$>"}},
        {"<a<br\n\t>", {"<BR>", "<$$$$$$$>"}},
        {"text<unfinished", {"text", "<$$$$$$$>"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.constData());
        TBookBufferCursor cursor{c.text, 0, c.text.size()};
        TBookToken token;
        QList<QByteArray> got;
        do {
            // The end token is appended before the loop tests for it, so each expected list closes
            // with it. The limit of 20 turns a tokenizer that does not reach its end into a failed
            // comparison instead of a hang.
            NextBookToken(cursor, token);
            got.append(token.Bytes + (token.LineBreak ? "!" : ""));
        } while (!token.IsEnd() && got.size() < 20);
        EXPECT_EQ(got, c.tokens);
    }
}

// The value is -1 when the text does not start with a number, and the used count takes in the
// blanks after the word: "12   x" uses 2 digits and 3 blanks, 5 in all. At most six characters are
// read as a number, so "1234567 x" gives 123456 and leaves the 7. For "In the" the count is 3
// although nothing was parsed, so a caller must look at the value before it skips anything.
TEST(BookParser, VerseNumbers)
{
    struct Case
    {
        const char *text;
        int value;
        qsizetype used;
    };
    const Case cases[] = {
        {"1 In", 1, 2},       {"12   x", 12, 5},  {"In the", -1, 3},       {"", -1, 0},
        {" 1 x", -1, 1},      {"-3 x", -3, 3},    {"1234567 x", 123456, 6}, {"7", 7, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Starts at a count that none of the cases expects, so a parser that left it unset would
        // fail the check.
        qsizetype used = -1;
        EXPECT_EQ(ParseVerseNumber(QString::fromUtf8(c.text), used), c.value);
        EXPECT_EQ(used, c.used);
    }
}

// A number takes one blank before it along: "word 1234 next" keeps a single blank, and "word  12"
// keeps one of its two. Without a blank before it only the digits go, so "H7225 x" becomes "H x"
// and "12 start" keeps the blank that followed.
TEST(BookParser, StrongNumbers)
{
    const std::pair<const char *, const char *> cases[] = {
        {"word 1234 next", "word next"},
        {"word  12", "word "},
        {"H7225 x", "H x"},
        {"12 start", " start"},
        {"a 1 2 3 b", "a b"},
        {"no digits", "no digits"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(StripStrongNumbers(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST(BookParser, SignSearchRestartsAfterPartialMatch)
{
    // Signs start at 2 and 10. The "<h" at 0 and the "<h4" at 7 are broken off by the "<" of a
    // real sign, so the byte that ends a partial match must itself be tried as the start of a new
    // one.
    const QByteArray text = "<h<h4>x<h4<h4>";
    qsizetype pos = 0;
    EXPECT_EQ(FindSignInBuffer(text, pos, "<h4>"), 2);
    // The position moves just behind the sign, 2 + 4 = 6, which is where the next call goes on.
    EXPECT_EQ(pos, 6);
    EXPECT_EQ(FindSignInBuffer(text, pos, "<h4>"), 10);
    EXPECT_EQ(FindSignInBuffer(text, pos, "<h4>"), -1);

    QList<TChapterLabel> labels = labelsFor(4);
    FindChapterOffsets(text, "<h4>", labels);
    EXPECT_EQ(labels[0].Offset, 2);
    EXPECT_EQ(labels[1].Offset, 10);
    EXPECT_EQ(labels[2].Offset, TChapterLabel::NotFound);
    EXPECT_EQ(labels[3].Offset, TChapterLabel::NotFound);

    // The last argument skips that many signs, so the first label now gets the second sign at 10.
    // The second label held 10 from the call before and must be reset, not left with its old
    // offset.
    FindChapterOffsets(text, "<h4>", labels, 1);
    EXPECT_EQ(labels[0].Offset, 10);
    EXPECT_EQ(labels[1].Offset, TChapterLabel::NotFound);
}

// A book several windows long, with chapter signs and partial signs across the
// window borders, reads on demand exactly as from memory.
TEST(BookParser, FileReaderAcrossWindows)
{
    const qint64 w = BookFileReader::WindowSize;
    QByteArray book;
    int chapters = 0;
    // Raises the chapter count as it appends, so the count always equals the number of full
    // chapter signs in the book and later serves as the number of chapters to read.
    auto addChapter = [&](int verses) {
        book += "<h4>" + QByteArray::number(++chapters) + "\r\n";
        for (int v = 1; v <= verses; ++v)
            book += "<p>" + QByteArray::number(v) + " verse " + QByteArray::number(v) + " of " +
                    QByteArray::number(chapters) + " with some more words in it\r\n";
    };
    // Bring a chapter sign across the first border, a partial sign right
    // before the second, then fill a third window.
    while (book.size() < w - 300)
        addChapter(3);
    // Pads to two bytes before the border, so the next sign has "<h" in the first window and "4>"
    // in the second. The loop above stops 300 bytes short, more than one chapter of three verses
    // takes, which leaves room for the padding.
    book += QByteArray(int(w - 2 - book.size()), ' ');
    addChapter(2);
    while (book.size() < 2 * w - 400)
        addChapter(4);
    // The stray "<h" fills bytes 2w-3 and 2w-2, so the real sign starts on the last byte of the
    // second window. The search must drop the partial match and carry the new one over the border.
    book += QByteArray(int(2 * w - 3 - book.size()), ' ') + "<h";
    addChapter(5);
    while (book.size() < 3 * w + 1000)
        addChapter(2);

    QTemporaryDir dir;
    const QString path = dir.filePath("long.htm");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(book);
    file.close();

    const TBookReadState state = readState();
    const QList<QStringList> fromMemory = readFromBuffer(state, book, chapters, true);
    EXPECT_EQ(readFromFile(state, path, chapters, true), fromMemory);
    qsizetype verses = 0;
    for (const QStringList &c : fromMemory)
        verses += c.size();
    // Two empty results would be equal as well; this makes sure that the comparison above covered
    // a long book.
    EXPECT_GT(verses, 3000);
    // The last chapter has no sign after it and ends with the file; it was added with two verses.
    EXPECT_EQ(fromMemory.back().size(), 2);

    BookFileReader reader;
    ASSERT_TRUE(reader.Open(path));
    EXPECT_EQ(reader.Size(), book.size());
    // The end shows only after a read beyond it: the last byte is returned with AtEnd still false,
    // the next read gives 0, and then AtEnd is true. So a 0 alone does not tell the end from a NUL
    // in the file.
    reader.Seek(book.size() - 1);
    EXPECT_EQ(reader.NextByte(), uchar(book.back()));
    EXPECT_FALSE(reader.AtEnd());
    EXPECT_EQ(reader.NextByte(), 0);
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_FALSE(BookFileReader().Open(dir.filePath("missing.htm")));
}

// A book read on demand is UTF-8 only when the whole of its text is: the
// first letter above ASCII may lie windows away, a character may straddle a
// window border, and the text ends at its first NUL as a book read whole does.
TEST(BookParser, FileReaderFindsUnmarkedUtf8ThroughTheWholeFile)
{
    const qint64 w = BookFileReader::WindowSize;
    const QByteArray ascii = "<h4>1\r\n<p>1 In the beginning\r\n";
    QByteArray longAscii;
    while (longAscii.size() < 2 * w + 100)
        longAscii += ascii;
    // With w-1 blanks in front, the first of the two bytes of the first letter is the last byte of
    // the first window and the second byte opens the next one.
    QByteArray straddling = QByteArray(w - 1, ' ') + QStringLiteral("Слово").toUtf8();
    // Pure ASCII counts as not UTF-8, since at least one valid character above ASCII is needed. A
    // single wrong sequence is enough to refuse, even when valid UTF-8 came long before it.
    const struct { const char *name; QByteArray book; bool utf8; } cases[] = {
        {"ASCII", longAscii, false},
        {"UTF-8 in the third window", longAscii + QStringLiteral("<p>2 Бог").toUtf8(), true},
        {"a character across a window border", straddling, true},
        {"cp1251 in the third window", longAscii + CodePage::encode(QStringLiteral("<p>2 Бог"), 1251), false},
        {"UTF-8, then cp1251", QStringLiteral("Бог ").toUtf8() + longAscii + CodePage::encode("Бог", 1251), false},
        {"cp1251 after a NUL", QStringLiteral("Бог").toUtf8() + QByteArray(1, '\0') + CodePage::encode("Бог", 1251),
         true},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath("book.htm");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.book);
        file.close();
        // The check on the bytes in memory and the one through the reader must agree, or the same
        // book would be decoded differently depending on how it is read.
        EXPECT_EQ(CodePage::looksLikeUtf8(BookText(c.book)), c.utf8);
        BookFileReader reader;
        ASSERT_TRUE(reader.Open(path));
        EXPECT_EQ(reader.LooksLikeUtf8(), c.utf8);
        // The scan leaves the reader where it was.
        EXPECT_EQ(reader.Position(), 0);
        EXPECT_EQ(reader.NextByte(), uchar(c.book[0]));
        // Jumps to the far end and reads there too, so that the windows the scan has loaded cannot
        // stand in for the ones the position needs.
        reader.Seek(c.book.size() - 1);
        EXPECT_EQ(reader.NextByte(), uchar(c.book.back()));
    }
}

} // namespace
