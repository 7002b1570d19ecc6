// History and plan entries without a window: the journal file as written
// (matched byte for byte with checked-in files), the double encoding of its
// texts, reading with and without declaration and byte-order mark, damaged
// files, the repeat rule, the row captions and the drawing of a Bible row;
// the lists themselves: adding with the repeat rule and a history's 30
// entries, moving, deleting and emptying as a view sees them, a list written
// and read back.
#include "mainwindow/panels/JournalUnit.h"
#include "mainwindow/window/QuoteTextUnit.h"
#include "platform/CodePage.h"
#include "platform/FileUtils.h"

#include "tests/TestSupport.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QTemporaryDir>
#include <QXmlStreamWriter>
#include <gtest/gtest.h>

#include <tuple>
#include <utility>
#include <vector>

namespace {

// A failed read is recorded under the file's name, but the test runs on with whatever the buffer
// holds, so a missing file also shows up as mismatches further down.
QByteArray golden(const QString &name)
{
    QByteArray bytes;
    EXPECT_TRUE(FileUtils::readWholeFile(testData(QStringLiteral("journal/") + name), bytes)) << name.toStdString();
    return bytes;
}

// The constructor takes class, book, chapter and verse, counted from zero where the text counts
// from one: verse 15 here goes with a text that starts with 16. Ranges and the second module stay
// unset, so this entry covers the case of absent values.
std::unique_ptr<TQuote> johnEntry()
{
    auto quote = std::make_unique<TQuote>(2, 3, 2, 15);
    quote->ClassIndex = 2;
    quote->Reference = QStringLiteral("Ин");
    quote->Quote = QStringLiteral("16 Ибо так возлюбил Бог мир");
    quote->QuoteFont = QStringLiteral("Arial");
    quote->QuoteCharSet = 204;
    quote->ModuleShortName = QStringLiteral("RST");
    quote->BookRecord->ShortNames = {QStringLiteral("Ин"), QStringLiteral("Иоан")};
    quote->BookRecord->FullName = QStringLiteral("От Иоанна");
    return quote;
}

// The counterpart of johnEntry: it has a second module and verse runs but no font. The three runs
// cover a span, a single verse (5 to 5) and an open end, which is written as the number behind
// WholeChapterEnd.
std::unique_ptr<TQuote> genesisEntry()
{
    auto quote = std::make_unique<TQuote>(0, 0, 0, 0);
    quote->ClassIndex = 0;
    quote->Reference = QStringLiteral("Быт");
    quote->Quote = QStringLiteral("1 В начале сотворил Бог небо и землю.");
    quote->QuoteCharSet = 1;
    quote->ModuleShortName = QStringLiteral("RST");
    quote->ModuleShortNameSecond = QStringLiteral("KJV");
    quote->BookRecord->ShortNames = {QStringLiteral("Быт")};
    quote->BookRecord->FullName = QStringLiteral("Бытие");
    // A new entry has no run list, so one must be made before the runs can be added.
    quote->Ranges = std::make_unique<TVersRangeList>();
    quote->Ranges->Add(new TVersRange(1, 3));
    quote->Ranges->Add(new TVersRange(5, 5));
    quote->Ranges->Add(new TVersRange(7, TVersRange::WholeChapterEnd));
    return quote;
}

// The space at the end of the reference and the quotation marks, ampersand and angle brackets in
// the text must all survive being written as XML attributes.
std::unique_ptr<TQuote> sampleTextEntry()
{
    auto quote = std::make_unique<TQuote>();
    quote->Reference = QStringLiteral("Объявления ");
    quote->Quote = QStringLiteral("Строка 1 | Строка 2 \"в кавычках\" & <знаки>");
    return quote;
}

// Builds with bare writer calls what entries.ini holds. The order counts, because the result is
// compared byte by byte: the Bible journal before the Text one, John before Genesis, and each
// journal closed before the next begins.
QByteArray entriesFile()
{
    TJournalWriter writer;
    writer.BeginJournal(BibleJournalName);
    // The braces make a temporary list that lives until the loop ends. Its elements are const, so
    // the entries can be read through the reference but not moved out.
    for (const auto &quote : {johnEntry(), genesisEntry()})
        writer.WriteBibleItem(*quote, BibleRowCaption(*quote));
    writer.EndJournal();
    writer.BeginJournal(TextJournalName);
    const auto text = sampleTextEntry();
    writer.WriteTextItem(*text, TextRowCaption(*text));
    writer.EndJournal();
    return writer.Bytes();
}

// The entries of the Bible or Text journal of a read document, as its list
// takes them.
std::vector<const TQuote *> entriesOf(const TJournalDocument &document, const QString &name)
{
    std::vector<const TQuote *> entries;
    // A part whose Quotes is null is passed over even when its name matches. The pointers gathered
    // are those in the document's own lists, so the document has to outlive the result.
    for (const TJournalDocument::TPart &part : document.Journals())
        if (part.Name == name && part.Quotes)
            for (const TQuote *quote : *part.Quotes)
                entries.push_back(quote);
    return entries;
}

// A read document's journal of that name, null when it has none.
const TJournalDocument::TPart *journalOf(const TJournalDocument &document, const QString &name)
{
    // The loop variable has to stay a reference: its address is returned, and a copy would be gone
    // by the time the caller used it.
    for (const TJournalDocument::TPart &part : document.Journals())
        if (part.Name == name)
            return &part;
    return nullptr;
}

// The names are those of journals to keep besides Bible and Text. Without being named here, such a
// journal is skipped by Parse.
TJournalSelection readingAlso(const QStringList &others, bool history = false)
{
    TJournalSelection selection;
    selection.History = history;
    selection.PluginNames = others;
    return selection;
}

} // namespace

TEST(Journal, EntriesAreWrittenAsTheCheckedInFile)
{
    EXPECT_EQ(entriesFile(), golden(QStringLiteral("entries.ini")));

    // A journal closed right after it was begun must still leave an element in the file. The
    // checked-in file also holds a Songs journal, which this writer is not asked for, so that line
    // is cut out together with its line end before comparing.
    TJournalWriter empty;
    for (const QString &name : {BibleJournalName, TextJournalName}) {
        empty.BeginJournal(name);
        empty.EndJournal();
    }
    EXPECT_EQ(empty.Bytes(), golden(QStringLiteral("empty.ini")).replace("  <Journal Name=\"Songs\"/>\r\n", ""));
}

TEST(Journal, EntriesReadBackAsTheyWereWritten)
{
    TJournalDocument document;
    // The input is the checked-in file and not fresh writer output, so a mistake shared by writer
    // and reader cannot cancel itself out. A failed parse ends the test here, as the lines below
    // index into the result.
    ASSERT_EQ(document.Parse(golden(QStringLiteral("entries.ini"))), TJournalDocument::jdRead);
    const auto bible = entriesOf(document, BibleJournalName);
    ASSERT_EQ(bible.size(), 2);
    const auto john = johnEntry();
    const TQuote &read = *bible[0];
    EXPECT_EQ(read.Reference, john->Reference);
    EXPECT_EQ(read.Quote, john->Quote);
    EXPECT_EQ(read.Class, 2);
    EXPECT_EQ(read.ClassIndex, 2);
    EXPECT_EQ(read.Book, 3);
    EXPECT_EQ(read.Chapter, 2);
    EXPECT_EQ(read.Verse, 15);
    EXPECT_EQ(read.QuoteFont, "Arial");
    EXPECT_EQ(read.QuoteCharSet, 204);
    EXPECT_EQ(read.ModuleShortName, "RST");
    EXPECT_EQ(read.ModuleShortNameSecond, "");
    EXPECT_EQ(read.BookRecord->ShortNames, john->BookRecord->ShortNames);
    EXPECT_EQ(read.BookRecord->FullName, john->BookRecord->FullName);
    // An entry written without runs comes back with a null list, not with an empty one.
    EXPECT_EQ(read.Ranges, nullptr);

    ASSERT_NE(bible[1]->Ranges, nullptr);
    // A run whose ends are equal is shown as one number, so 5 to 5 becomes "5". The last run keeps
    // its open end as 32767, the largest 16-bit value.
    EXPECT_EQ(RangesText(bible[1]->Ranges.get()), "1-3,5,7-32767");
    EXPECT_EQ(bible[1]->ModuleShortNameSecond, "KJV");

    const auto text = entriesOf(document, TextJournalName);
    ASSERT_EQ(text.size(), 1);
    EXPECT_EQ(text[0]->Reference, sampleTextEntry()->Reference);
    EXPECT_EQ(text[0]->Quote, sampleTextEntry()->Quote);
}

// A text is turned into UTF-8, each byte is then taken for a cp1251 character, and the XML file
// encodes those characters as UTF-8 once more. "А" is D0 90 in UTF-8; cp1251 reads these bytes as
// U+0420 and U+0452, which makes four bytes in the file.
TEST(Journal, TextsAreStoredDoubleEncodedAndComeBackWhole)
{
    // "А" (cp1251 C0) is held as U+0420 U+0452 and stored as D0 A0 D1 92;
    // "И" as U+0420 U+0098, stored as D0 A0 C2 98.
    EXPECT_EQ(CodePage::encodeAttributeText(QStringLiteral("А")), QString::fromUtf16(u"\u0420\u0452"));
    // The second UTF-8 byte of "И" is 98, to which cp1251 assigns no character. It is carried as
    // the control character U+0098; replacing it by a question mark, say, would lose the letter on
    // the way back.
    EXPECT_EQ(CodePage::encodeAttributeText(QStringLiteral("И")), QString::fromUtf16(u"\u0420\u0098"));

    const QStringList texts = {QStringLiteral("А"), QStringLiteral("И"),
                               // Characters cp1251 lacks, a line break, a tab and markup.
                               QStringLiteral("Ωλ€ẞ 😀 ﬁ"), QStringLiteral("две\r\nстроки\tи <&>\"'")};
    for (const QString &text : texts) {
        auto quote = std::make_unique<TQuote>();
        quote->Reference = text;
        quote->Quote = text;
        // One name holds a space and one a quotation mark, so the stored list must keep the
        // borders between its names as well as their letters.
        quote->BookRecord->ShortNames = {QStringLiteral("Ин"), QStringLiteral("1 Ин"), QStringLiteral("a\"b")};
        TJournalWriter writer;
        // The text serves as the journal's name too, which puts names through the same encoding as
        // the entry's own attributes.
        writer.BeginJournal(text);
        writer.WriteBibleItem(*quote, text);
        writer.EndJournal();
        const QByteArray bytes = writer.Bytes();
        // Just these two texts have their stored bytes spelled out; the others are checked by the
        // round trip alone. Each run of hex escapes ends before a quotation mark, since a hex
        // digit there would be taken into the last escape.
        if (text == QStringLiteral("А")) {
            EXPECT_TRUE(bytes.contains("Reference=\"\xD0\xA0\xD1\x92\""));
        } else if (text == QStringLiteral("И")) {
            EXPECT_TRUE(bytes.contains("Reference=\"\xD0\xA0\xC2\x98\""));
        }

        TJournalDocument document;
        // The journal is asked for by its plain name, so Parse has to decode the names in the file
        // before it compares them.
        ASSERT_EQ(document.Parse(bytes, readingAlso({text})), TJournalDocument::jdRead) << text.toStdString();
        const TJournalDocument::TPart *journal = journalOf(document, text);
        ASSERT_NE(journal, nullptr) << text.toStdString();
        ASSERT_EQ(journal->Items.size(), 1) << text.toStdString();
        // A journal kept by name is looked at through its Items, which ReadBibleItem turns into
        // entries one at a time. For Bible and Text the tests use the ready list in Quotes
        // instead.
        const auto entry = ReadBibleItem(journal->Items.front());
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->Reference, text);
        EXPECT_EQ(entry->Quote, text);
        EXPECT_EQ(entry->BookRecord->ShortNames, quote->BookRecord->ShortNames);
    }
    // A value another tool wrote as plain text is taken as it is.
    EXPECT_EQ(CodePage::decodeAttributeText(QStringLiteral("Ωλ")), QStringLiteral("Ωλ"));
}

TEST(Journal, FilesReadWithOrWithoutDeclarationAndByteOrderMark)
{
    const QByteArray body = golden(QStringLiteral("entries.ini"));
    QByteArray lf = body;
    lf.replace("\r\n", "\n");
    // The forms are the bare file, a declaration, a byte-order mark, and both together with plain
    // line feeds. In the last the mark must come before the declaration, which XML allows nowhere
    // but at the very start.
    const QByteArray forms[] = {
        body,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" + body,
        "\xEF\xBB\xBF" + body,
        "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n" + lf,
    };
    for (const QByteArray &form : forms) {
        TJournalDocument document;
        ASSERT_EQ(document.Parse(form), TJournalDocument::jdRead) << form.left(60).toStdString();
        EXPECT_EQ(entriesOf(document, BibleJournalName).size(), 2);
        EXPECT_EQ(entriesOf(document, TextJournalName)[0]->Reference, QStringLiteral("Объявления "));
    }
    // Another root holds no journal; a journal without a name, or of a name
    // no mode has, is skipped; other elements of the root too.
    TJournalDocument other;
    // A well-formed file with a foreign root counts as read, not as damaged. Its journal is
    // ignored although its name is a known one.
    ASSERT_EQ(other.Parse("<LumiscriptScheme><Journal Name=\"Bible\"/></LumiscriptScheme>"), TJournalDocument::jdRead);
    EXPECT_TRUE(other.Journals().empty());
    const QByteArray unnamed =
        "<LumiscriptJournal><Journal/><Other><Item/></Other><Journal Name=\"X\"><Item/></Journal></LumiscriptJournal>";
    TJournalDocument document;
    ASSERT_EQ(document.Parse(unnamed), TJournalDocument::jdRead);
    EXPECT_TRUE(document.Journals().empty());
    // The same bytes now give one journal, because X is named in the selection. The journal
    // without a name and the item inside the other element still stay out.
    ASSERT_EQ(document.Parse(unnamed, readingAlso({"X"})), TJournalDocument::jdRead);
    ASSERT_EQ(document.Journals().size(), 1);
    EXPECT_EQ(document.Journals()[0].Name, "X");
    EXPECT_EQ(document.Journals()[0].Items.size(), 1);
}

TEST(Journal, DamagedFilesAreFoundBeforeAnythingIsTaken)
{
    const QByteArray body = golden(QStringLiteral("entries.ini"));
    // Marks the place just past the root's closing tag. A cut before it leaves the root unclosed,
    // while one behind it could lose no more than trailing line ends, which is no damage. The
    // first cut, at 0, makes an empty file count as damaged.
    const qsizetype end = body.indexOf("</LumiscriptJournal>") + qsizetype(strlen("</LumiscriptJournal>"));
    for (qsizetype cut = 0; cut < end; cut += 10) {
        TJournalDocument document;
        EXPECT_EQ(document.Parse(body.left(cut)), TJournalDocument::jdDamaged) << cut;
        EXPECT_FALSE(document.Error.isEmpty());
        EXPECT_TRUE(document.Journals().empty());
    }

    // Each row replaces one good value by a bad one: trailing letters, a hexadecimal form, a book
    // of 40000 where a 16-bit field ends at 32767, a count of four over three runs, and an empty
    // number. The third text must appear in the error, so that the message names the attribute and
    // its value.
    const struct
    {
        const char *from, *to, *error;
    } damages[] = {
        {"Chapter=\"2\"", "Chapter=\"2x\"", "Chapter=\"2x\""},
        {"Verse=\"15\"", "Verse=\"$F\"", "Verse=\"$F\""},
        {"Book=\"3\"", "Book=\"40000\"", "Book=\"40000\""},
        {"VersesRangeCount=\"3\"", "VersesRangeCount=\"4\"", "VersesRangeCount=\"4\""},
        {"To=\"3\"", "To=\"\"", "To=\"\""},
    };
    for (const auto &damage : damages) {
        QByteArray bytes = body;
        // If the text to replace were not there, the file would stay whole and the failure below
        // would wrongly point at the parser.
        ASSERT_TRUE(bytes.contains(damage.from)) << damage.from;
        bytes.replace(damage.from, damage.to);
        TJournalDocument document;
        EXPECT_EQ(document.Parse(bytes), TJournalDocument::jdDamaged) << damage.to;
        EXPECT_TRUE(document.Error.contains(QString::fromUtf8(damage.error))) << document.Error.toStdString();
        // Nothing is kept from before the damage either: with the wrong run count of the Genesis
        // entry, John's entry has already gone by without fault, yet the document stays empty.
        EXPECT_TRUE(document.Journals().empty()) << damage.to;
    }
    // A missing attribute is no damage: the field's default.
    QByteArray bytes = body;
    // The value 204 belongs to John's entry; the Genesis entry has 1, so it keeps its attribute.
    bytes.replace("QuoteCharSet=\"204\" ", "");
    TJournalDocument document;
    ASSERT_EQ(document.Parse(bytes), TJournalDocument::jdRead);
    EXPECT_EQ(entriesOf(document, BibleJournalName)[0]->QuoteCharSet, 0);

    // A missing file is no damage either. The lists of a damaged one are
    // written beside it, under a name nothing holds yet.
    QTemporaryDir dir;
    EXPECT_EQ(document.Load(dir.filePath("History.ini")), TJournalDocument::jdMissing);
    const QString file = dir.filePath("History.ini");
    // The first hundred bytes leave the root unclosed, which gives a damaged file on disk.
    ASSERT_TRUE(FileUtils::writeFileAtomic(file, body.left(100)));
    EXPECT_EQ(document.Load(file), TJournalDocument::jdDamaged);
    EXPECT_EQ(RefusedJournalSaveName(file), file + ".new");
    // With the first free name now taken, the next one ends in 2; there is no name ending in 1.
    ASSERT_TRUE(FileUtils::writeFileAtomic(file + ".new", body));
    EXPECT_EQ(RefusedJournalSaveName(file), file + ".new2");
}

TEST(Journal, AnEntryRepeatsWithTheSameTextsAndRuns)
{
    TQuote entry;
    entry.Reference = QStringLiteral("Быт");
    entry.Quote = QStringLiteral("1 В начале");
    // The longer list begins with the very run the entry gets below, so comparing runs pairwise
    // without comparing their number would take the two for equal.
    TVersRangeList runs, otherRuns, longerRuns;
    runs.Add(new TVersRange(1, 3));
    otherRuns.Add(new TVersRange(1, 4));
    longerRuns.Add(new TVersRange(1, 3));
    longerRuns.Add(new TVersRange(5, 5));
    // Two missing run lists count as equal, and the texts are compared with regard to case. A
    // missing list differs from a filled one in both directions, unless the last argument turns
    // the comparison of runs off.
    EXPECT_TRUE(QuoteRepeats(entry, "Быт", "1 В начале", nullptr, true));
    EXPECT_FALSE(QuoteRepeats(entry, "быт", "1 В начале", nullptr, true));
    EXPECT_FALSE(QuoteRepeats(entry, "Быт", "1 в начале", nullptr, true));
    EXPECT_FALSE(QuoteRepeats(entry, "Быт", "1 В начале", &runs, true));
    EXPECT_TRUE(QuoteRepeats(entry, "Быт", "1 В начале", &runs, false));

    entry.Ranges = std::make_unique<TVersRangeList>();
    entry.Ranges->Add(new TVersRange(1, 3));
    EXPECT_TRUE(QuoteRepeats(entry, "Быт", "1 В начале", &runs, true));
    EXPECT_FALSE(QuoteRepeats(entry, "Быт", "1 В начале", &otherRuns, true));
    EXPECT_FALSE(QuoteRepeats(entry, "Быт", "1 В начале", &longerRuns, true));
    EXPECT_FALSE(QuoteRepeats(entry, "Быт", "1 В начале", nullptr, true));
}

TEST(Journal, RowCaptions)
{
    // A number at the start goes, along with a dot and the spaces after it: "16.   Ибо" becomes
    // "Ибо". A number further on stays, and a text that is nothing but a number leaves an empty
    // string.
    const struct
    {
        const char *text, *withoutNumber;
    } cases[] = {
        {"16 Ибо так", "Ибо так"}, {"16.   Ибо", "Ибо"}, {"Ибо 16", "Ибо 16"}, {"", ""}, {"3", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DropLeadingVerseNumber(QString::fromUtf8(c.text)), QString::fromUtf8(c.withoutNumber)) << c.text;
    TQuote quote;
    quote.Reference = QStringLiteral("Ин");
    quote.Quote = QStringLiteral("16 Ибо так");
    // The Bible caption drops the verse number from the text, while the Text caption keeps it,
    // since a number there need not be a verse.
    EXPECT_EQ(BibleRowCaption(quote), "Ин- Ибо так");
    EXPECT_EQ(TextRowCaption(quote), "Ин- 16 Ибо так");
}

TEST(Journal, ABibleRowDrawsItsUnderlinedHeadThenTheVerse)
{
    // Chapter 2 counts from zero and is drawn as 3, and the run 3 to 5 supplies the verses, so the
    // head reads "Jn 3:3-5".
    TQuote quote(1, 42, 2, 2);
    quote.BookRecord->ShortNames = {QStringLiteral("Jn")};
    quote.Quote = QStringLiteral("3 In the beginning was the Word");
    quote.Ranges = std::make_unique<TVersRangeList>();
    quote.Ranges->Add(new TVersRange(3, 5));

    QImage image(400, 16, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels. The checks below take anything that is not white for
    // ink, so the background must be set first.
    image.fill(Qt::white);
    QPalette palette;
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    TJournalRowLook look;
    look.HeadColor = Qt::darkBlue;
    look.ChapterColor = Qt::darkGreen;
    look.DefaultFontName = QStringLiteral("Liberation Sans");
    QFont font(look.DefaultFontName);
    font.setPixelSize(11);
    int head = 0;
    {
        // The inner block ends the painter before the pixels are read. The returned value is the x
        // position at which the head ends.
        QPainter painter(&image);
        painter.setFont(font);
        head = DrawJournalRow(painter, image.rect(), quote, false, false, palette, look);
    }
    // The head is measured as it is drawn, piece by piece from a left margin of 2 pixels: name,
    // chapter with its space, colon, verses. Measuring the whole string at once could differ
    // through kerning or rounding.
    font.setUnderline(true);
    const QFontMetrics metrics(font);
    const int jn = 2 + metrics.horizontalAdvance("Jn");
    const int chapter = jn + metrics.horizontalAdvance(" 3");
    const int colon = chapter + metrics.horizontalAdvance(":");
    EXPECT_EQ(head, colon + metrics.horizontalAdvance("3-5"));

    // Which colours lie in which piece of the row.
    const auto columnsHolding = [&](QColor color, int from, int to) {
        int found = 0;
        for (int x = from; x < to; ++x)
            for (int y = 0; y < image.height(); ++y)
                if (image.pixelColor(x, y) == color) {
                    ++found;
                    break;
                }
        return found;
    };
    // This colour is not part of the look passed in; the drawing brings it along for the verses.
    // It is one step away from Qt's darkRed, which is 128, 0, 0, and would fail the exact
    // comparison.
    const QColor maroon(127, 0, 0);
    EXPECT_GT(columnsHolding(Qt::darkBlue, 2, jn), 0);
    EXPECT_GT(columnsHolding(Qt::darkGreen, jn, chapter), 0);
    EXPECT_GT(columnsHolding(maroon, colon, head), 0);
    EXPECT_EQ(columnsHolding(maroon, 0, colon), 0);
    EXPECT_EQ(columnsHolding(maroon, head + 1, image.width()), 0);
    // The head is underlined throughout: its underline is one unbroken run.
    int underlined = 0;
    // Takes the pixel row with the most ink between margin and head end. Letters alone leave gaps,
    // so a nearly full row must be the underline; up to 3 columns may be missing.
    for (int y = 0; y < image.height(); ++y) {
        int run = 0;
        for (int x = 2; x < head; ++x)
            run += image.pixelColor(x, y) != Qt::white ? 1 : 0;
        underlined = qMax(underlined, run);
    }
    EXPECT_GE(underlined, head - 2 - 3);
    // The tail: " - " and the text, drawn in the text colour.
    int inked = 0;
    for (int x = head; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y) != Qt::white) {
                ++inked;
                break;
            }
    EXPECT_GT(inked, 100);
}

TEST(Journal, AnEntryThatCannotBeShownIsDrawnInGrey)
{
    TQuote quote(1, 42, 2, 2);
    quote.BookRecord->ShortNames = {QStringLiteral("Jn")};
    quote.Quote = QStringLiteral("3 In the beginning was the Word");
    QPalette palette;
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    // A colour the smoothing of black, navy or maroon on white never gives.
    const QColor grey(0, 200, 0);
    // The drawing takes its grey from the palette's disabled text colour, so a colour set here is
    // what must turn up in the row.
    palette.setColor(QPalette::Disabled, QPalette::Text, grey);
    TJournalRowLook look;
    look.HeadColor = Qt::darkBlue;
    look.DefaultFontName = QStringLiteral("Liberation Sans");
    for (const bool unavailable : {false, true}) {
        // The row asks this callback whether its entry can be shown. The flag is captured by
        // value, and the same entry is drawn once for each answer.
        look.Unavailable = [unavailable](const TQuote &) { return unavailable; };
        QImage image(400, 16, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            QFont font(look.DefaultFontName);
            font.setPixelSize(11);
            painter.setFont(font);
            DrawJournalRow(painter, image.rect(), quote, false, false, palette, look);
        }
        int blue = 0, black = 0, greyInk = 0;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y) {
                const QColor pixel = image.pixelColor(x, y);
                blue += pixel == QColor(Qt::darkBlue);
                black += pixel == QColor(Qt::black);
                greyInk += pixel == grey;
            }
        // The three checks turn over together: a row that can be shown has a blue head and black
        // text and no grey, and an unavailable one has grey in place of both.
        EXPECT_EQ(blue > 0, !unavailable) << unavailable;
        EXPECT_EQ(black > 0, !unavailable) << unavailable;
        EXPECT_EQ(greyInk > 0, unavailable) << unavailable;
    }
}

// ===========================================================================
// The lists

namespace {

// Without runs the list stays null instead of empty, which matters because the repeat rule tells a
// missing list from a filled one.
std::unique_ptr<TQuote> quoteOf(const QString &reference, const QString &quote, QList<std::pair<int, int>> runs = {})
{
    auto entry = std::make_unique<TQuote>();
    entry->Reference = reference;
    entry->Quote = quote;
    if (!runs.isEmpty()) {
        entry->Ranges = std::make_unique<TVersRangeList>();
        for (const auto &[from, to] : runs)
            entry->Ranges->Add(new TVersRange(from, to));
    }
    return entry;
}

QStringList quotesOf(const TQuoteJournal &journal)
{
    QStringList quotes;
    for (const TQuote *entry : journal)
        quotes << entry->Quote;
    return quotes;
}

// What a list box is told, one line per change.
class TRecordingView : public TJournalView
{
public:
    // Kept in the order of the calls, so a test can check the sequence of changes as well as their
    // rows.
    QStringList Told;
    void JournalAppended(int row) override { Told << QStringLiteral("appended %1").arg(row); }
    void JournalRemoved(int row) override { Told << QStringLiteral("removed %1").arg(row); }
    void JournalExchanged(int row1, int row2) override { Told << QStringLiteral("exchanged %1 %2").arg(row1).arg(row2); }
    void JournalCleared() override { Told << QStringLiteral("cleared"); }
};

} // namespace

TEST(JournalList, AnEntryRepeatingTheLastIsLeftOutWhereverElseItStands)
{
    const struct
    {
        QString name;
        bool runsCount;
    } journals[] = {{BibleJournalName, true}, {TextJournalName, false}};
    for (const auto &j : journals) {
        for (bool history : {true, false}) {
            // Both kinds of list follow the same rule, compared with the last entry alone: A, B, A
            // is three entries, though A was there before. A null entry is refused and leaves the
            // list as it was.
            TQuoteJournal journal(j.name, history);
            EXPECT_TRUE(journal.Add(quoteOf("Быт", "A")));
            EXPECT_FALSE(journal.Add(quoteOf("Быт", "A")));
            EXPECT_FALSE(journal.Add(nullptr));
            EXPECT_TRUE(journal.Add(quoteOf("Быт", "B")));
            EXPECT_TRUE(journal.Add(quoteOf("Быт", "A")));
            EXPECT_TRUE(journal.Add(quoteOf("Исх", "A")));
            // Other verse runs make another Bible entry; the Text lists have none to compare.
            EXPECT_EQ(journal.Add(quoteOf("Исх", "A", {{1, 3}})), j.runsCount) << j.name.toStdString();
            // Refused for both journals, for different reasons: the Bible list now ends with this
            // very entry, and the Text list does not look at the runs. That makes five entries
            // against four.
            EXPECT_FALSE(journal.Add(quoteOf("Исх", "A", {{1, 3}})));
            EXPECT_EQ(journal.Count(), j.runsCount ? 5 : 4);

            bool isLast = false;
            // A stands at rows 0 and 2, and the later one is found, so the search favours the
            // newest match. It is not the last, as an entry of another reference follows. No match
            // gives -1.
            EXPECT_EQ(journal.Find("Быт", "A", nullptr, isLast), 2);
            EXPECT_FALSE(isLast);
            EXPECT_EQ(journal.Find("Быт", "C", nullptr, isLast), -1);
            EXPECT_FALSE(isLast);
        }
    }
}

TEST(JournalList, AHistoryKeepsItsLastThirtyAPlanEveryEntry)
{
    TQuoteJournal history(BibleJournalName, true), plan(BibleJournalName, false);
    EXPECT_EQ(history.Capacity(), HistoryCapacity);
    EXPECT_EQ(plan.Capacity(), 0);
    // A capacity of 0 sets no limit. With 30, each addition past the thirtieth pushes out the
    // oldest: after 40, the entries 1 to 10 are gone and 11 stands first.
    for (int i = 1; i <= 40; ++i) {
        history.Add(quoteOf("Ref", QString::number(i)), history.Capacity());
        plan.Add(quoteOf("Ref", QString::number(i)), plan.Capacity());
    }
    ASSERT_EQ(history.Count(), HistoryCapacity);
    EXPECT_EQ(history.Get(0)->Quote, "11");
    EXPECT_EQ(history.Get(29)->Quote, "40");
    EXPECT_EQ(plan.Count(), 40);

    // A history file keeps as much: the last thirty of its journal, whatever
    // it holds; a plan file every entry.
    TJournalWriter writer;
    // Written from the plan, so the file holds 40 entries, more than a history may keep.
    plan.Write(writer);
    const QByteArray bytes = writer.Bytes();
    TJournalDocument document;
    ASSERT_EQ(document.Parse(bytes, readingAlso({}, true)), TJournalDocument::jdRead);
    TQuoteJournal read(BibleJournalName, true);
    // The capacity applies on reading as well and keeps the end of the file, not its start. The
    // next addition goes on from there: 41 comes in and 11 drops out.
    read.TakeAll(*document.Journals().at(0).Quotes, read.Capacity());
    ASSERT_EQ(read.Count(), HistoryCapacity);
    EXPECT_EQ(read.Get(0)->Quote, "11");
    EXPECT_EQ(read.Get(29)->Quote, "40");
    EXPECT_TRUE(read.Add(quoteOf("Ref", "41"), read.Capacity()));
    EXPECT_EQ(read.Count(), HistoryCapacity);
    EXPECT_EQ(read.Get(0)->Quote, "12");
    // The same bytes parsed without the history flag keep their 40 entries.
    ASSERT_EQ(document.Parse(bytes), TJournalDocument::jdRead);
    EXPECT_EQ(document.Journals().at(0).Quotes->Count(), 40);
}

TEST(JournalList, MovingDeletingAndEmptyingAsTheViewSeesThem)
{
    TQuoteJournal plan(TextJournalName, false);
    TRecordingView view;
    plan.SetView(&view);
    for (const char *text : {"1", "2", "3"})
        plan.Add(quoteOf("R", text));
    EXPECT_EQ(view.Told, QStringList({"appended 0", "appended 1", "appended 2"}));
    // Emptied so that the check after Clear sees just the changes made from here on.
    view.Told.clear();

    // Remembered to show that an exchange moves the entry itself: the same object must be found at
    // its new row, not a copy of it.
    const TQuote *second = plan.Get(1);
    EXPECT_TRUE(plan.Exchange(1, 2));
    EXPECT_EQ(quotesOf(plan), QStringList({"1", "3", "2"}));
    EXPECT_EQ(plan.Get(2), second);
    EXPECT_EQ(plan.Caption(2), "R- 2");
    EXPECT_TRUE(plan.Delete(0));
    EXPECT_EQ(quotesOf(plan), QStringList({"3", "2"}));
    // Rows outside the list change nothing.
    EXPECT_FALSE(plan.Exchange(1, 2));
    EXPECT_FALSE(plan.Exchange(-1, 0));
    EXPECT_FALSE(plan.Delete(2));
    EXPECT_FALSE(plan.Delete(-1));
    EXPECT_EQ(plan.Get(2), nullptr);
    EXPECT_EQ(plan.Get(-1), nullptr);
    EXPECT_EQ(plan.Caption(5), "");
    // Emptying is told as one change, not as a removal per row. The refused calls above must have
    // told the view nothing at all, or the list below would be longer.
    plan.Clear();
    EXPECT_TRUE(plan.isEmpty());
    EXPECT_EQ(view.Told, QStringList({"exchanged 1 2", "removed 0", "cleared"}));

    // A history's dropped first entry is a removal too.
    TQuoteJournal history(BibleJournalName, true);
    history.SetView(&view);
    // Runs from 0 to 30, which is one entry more than fits. The new row is told first and the
    // dropped one after it, so for a moment a view holds 31 rows, and the row numbers are right in
    // that order alone.
    for (int i = 0; i <= HistoryCapacity; ++i)
        history.Add(quoteOf("R", QString::number(i)), history.Capacity());
    EXPECT_EQ(view.Told.mid(view.Told.size() - 2), QStringList({"appended 30", "removed 0"}));
}

TEST(JournalList, ListsAreWrittenAsTheCheckedInFileAndReadBack)
{
    TQuoteJournal bible(BibleJournalName, false), text(TextJournalName, true);
    bible.Add(johnEntry());
    bible.Add(genesisEntry());
    text.Add(sampleTextEntry());
    TJournalWriter writer;
    bible.Write(writer);
    text.Write(writer);
    const QByteArray bytes = writer.Bytes();
    // The same checked-in file as for the bare writer, so a list's Write must open, fill and close
    // its journal exactly as those single calls do.
    EXPECT_EQ(bytes, golden(QStringLiteral("entries.ini")));

    // Read back, each journal by its name; two equal items in a row are one,
    // every Text entry is of the Text page.
    QByteArray doubled = bytes;
    // Finds the start of the line holding the first item: the last line end before it, plus 2 for
    // its two characters. A failed search gives -1 and so 1, which is why the next check asks for
    // more than 1.
    const qsizetype item = doubled.lastIndexOf("\r\n", doubled.indexOf("<Item ")) + 2;
    ASSERT_GT(item, 1);
    // John's item has no runs inside and closes itself, so the first "/>" after its start is its
    // own end. The copied piece takes in the line end, which puts the double on a line of its own.
    const qsizetype itemEnd = doubled.indexOf("\r\n", doubled.indexOf("/>", item)) + 2;
    doubled.insert(itemEnd, doubled.mid(item, itemEnd - item));
    TJournalDocument document;
    ASSERT_EQ(document.Parse(doubled), TJournalDocument::jdRead) << document.Error.toStdString();
    // History and plan are the other way round than in the lists that were written: what is read
    // depends on the journal's name, not on the kind of list that wrote it.
    TQuoteJournal bibleRead(BibleJournalName, true), textRead(TextJournalName, false);
    for (const TJournalDocument::TPart &part : document.Journals())
        (part.Name == BibleJournalName ? bibleRead : textRead).TakeAll(*part.Quotes);
    // Three items in the file give two entries, because TakeAll applies the same repeat rule as
    // Add.
    ASSERT_EQ(bibleRead.Count(), 2);
    EXPECT_EQ(bibleRead.Caption(0), bible.Caption(0));
    EXPECT_EQ(RangesText(bibleRead.Get(1)->Ranges.get()), "1-3,5,7-32767");
    ASSERT_EQ(textRead.Count(), 1);
    EXPECT_EQ(textRead.Get(0)->Class, TextEntryClass);
    EXPECT_EQ(textRead.Caption(0), text.Caption(0));
}

TEST(JournalList, TheAddRuleSetsTheEntrysFontTextsRunsAndPlace)
{
    TQuote entry;
    entry.Reference = QStringLiteral("Old");
    entry.Quote = QStringLiteral("old");
    // Null texts leave the entry's reference and quote as they were, while font and character set
    // are written in any case.
    SetJournalEntry(entry, QString(), QString(), nullptr, QStringLiteral("Arial"), 204);
    EXPECT_EQ(entry.Reference, "Old");
    EXPECT_EQ(entry.Quote, "old");
    EXPECT_EQ(entry.Ranges, nullptr);
    EXPECT_EQ(entry.QuoteFont, "Arial");
    EXPECT_EQ(entry.QuoteCharSet, 204);
    auto runs = std::make_unique<TVersRangeList>();
    runs->Add(new TVersRange(1, 2));
    // The run list changes hands here and belongs to the entry afterwards. The empty font replaces
    // "Arial": unlike the texts, a font that is not given does not keep the old one.
    SetJournalEntry(entry, QStringLiteral("Быт"), QStringLiteral("1 В начале"), std::move(runs), QString(), 1);
    EXPECT_EQ(entry.Reference, "Быт");
    EXPECT_EQ(entry.Quote, "1 В начале");
    EXPECT_EQ(RangesText(entry.Ranges.get()), "1-2");
    EXPECT_EQ(entry.QuoteFont, "");

    // The numbers go in the opposite order to the constructor of TQuote: verse first, then
    // chapter, book and class. The class also sets ClassIndex, so the two agree afterwards.
    SetJournalPosition(entry, 4, 3, 2, 1);
    EXPECT_EQ(std::make_tuple(entry.Verse, entry.Chapter, entry.Book, entry.Class, entry.ClassIndex),
              std::make_tuple(qint16(4), qint16(3), qint16(2), qint16(1), 1));
}
