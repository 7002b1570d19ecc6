// History and plan entries without a window: the journal file as written
// (matched byte for byte with checked-in files), the double encoding of its
// texts, reading with and without declaration and byte-order mark, damaged
// files, the repeat rule, the row captions and the drawing of a Bible row.
#include "mainwindow/JournalUnit.h"
#include "mainwindow/QuoteTextUnit.h"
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

#include <vector>

namespace {

QByteArray golden(const QString &name)
{
    QByteArray bytes;
    EXPECT_TRUE(FileUtils::readWholeFile(testData(QStringLiteral("journal/") + name), bytes)) << name.toStdString();
    return bytes;
}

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
    quote->Ranges = std::make_unique<TVersRangeList>();
    quote->Ranges->Add(new TVersRange(1, 3));
    quote->Ranges->Add(new TVersRange(5, 5));
    quote->Ranges->Add(new TVersRange(7, TVersRange::WholeChapterEnd));
    return quote;
}

std::unique_ptr<TQuote> textEntry()
{
    auto quote = std::make_unique<TQuote>();
    quote->Reference = QStringLiteral("Объявления ");
    quote->Quote = QStringLiteral("Строка 1 | Строка 2 \"в кавычках\" & <знаки>");
    return quote;
}

QByteArray entriesFile()
{
    TJournalWriter writer;
    writer.BeginJournal(BibleJournalName);
    for (const auto &quote : {johnEntry(), genesisEntry()})
        writer.WriteBibleItem(*quote, BibleRowCaption(*quote));
    writer.EndJournal();
    writer.BeginJournal(TextJournalName);
    const auto text = textEntry();
    writer.WriteTextItem(*text, TextRowCaption(*text));
    writer.EndJournal();
    return writer.Bytes();
}

// The entries of a journal of a parsed document, read as the window reads them.
std::vector<std::unique_ptr<TQuote>> entriesOf(const TJournalDocument &document, const QString &name)
{
    std::vector<std::unique_ptr<TQuote>> entries;
    for (const auto &[journalName, journal] : document.Journals())
        if (journalName == name)
            for (QDomElement item = journal.firstChildElement(); !item.isNull(); item = item.nextSiblingElement())
                entries.push_back(name == TextJournalName ? ReadTextItem(item) : ReadBibleItem(item));
    return entries;
}

} // namespace

TEST(Journal, EntriesAreWrittenAsTheCheckedInFile)
{
    EXPECT_EQ(entriesFile(), golden(QStringLiteral("entries.ini")));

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
    EXPECT_EQ(read.Ranges, nullptr);

    ASSERT_NE(bible[1]->Ranges, nullptr);
    EXPECT_EQ(RangesText(bible[1]->Ranges.get()), "1-3,5,7-32767");
    EXPECT_EQ(bible[1]->ModuleShortNameSecond, "KJV");

    const auto text = entriesOf(document, TextJournalName);
    ASSERT_EQ(text.size(), 1);
    EXPECT_EQ(text[0]->Reference, textEntry()->Reference);
    EXPECT_EQ(text[0]->Quote, textEntry()->Quote);
}

TEST(Journal, TextsAreStoredDoubleEncodedAndComeBackWhole)
{
    // "А" (cp1251 C0) is held as U+0420 U+0452 and stored as D0 A0 D1 92;
    // "И" as U+0420 U+0098, stored as D0 A0 C2 98.
    EXPECT_EQ(CodePage::encodeAttributeText(QStringLiteral("А")), QString::fromUtf16(u"\u0420\u0452"));
    EXPECT_EQ(CodePage::encodeAttributeText(QStringLiteral("И")), QString::fromUtf16(u"\u0420\u0098"));

    const QStringList texts = {QStringLiteral("А"), QStringLiteral("И"),
                               // Characters cp1251 lacks, a line break, a tab and markup.
                               QStringLiteral("Ωλ€ẞ 😀 ﬁ"), QStringLiteral("две\r\nстроки\tи <&>\"'")};
    for (const QString &text : texts) {
        auto quote = std::make_unique<TQuote>();
        quote->Reference = text;
        quote->Quote = text;
        quote->BookRecord->ShortNames = {QStringLiteral("Ин"), QStringLiteral("1 Ин"), QStringLiteral("a\"b")};
        TJournalWriter writer;
        writer.BeginJournal(text);
        writer.WriteBibleItem(*quote, text);
        writer.EndJournal();
        const QByteArray bytes = writer.Bytes();
        if (text == QStringLiteral("А")) {
            EXPECT_TRUE(bytes.contains("Reference=\"\xD0\xA0\xD1\x92\""));
        } else if (text == QStringLiteral("И")) {
            EXPECT_TRUE(bytes.contains("Reference=\"\xD0\xA0\xC2\x98\""));
        }

        TJournalDocument document;
        ASSERT_EQ(document.Parse(bytes), TJournalDocument::jdRead) << text.toStdString();
        const auto entries = entriesOf(document, text);
        ASSERT_EQ(entries.size(), 1) << text.toStdString();
        EXPECT_EQ(entries[0]->Reference, text);
        EXPECT_EQ(entries[0]->Quote, text);
        EXPECT_EQ(entries[0]->BookRecord->ShortNames, quote->BookRecord->ShortNames);
    }
    // A value another tool wrote as plain text is taken as it is.
    EXPECT_EQ(CodePage::decodeAttributeText(QStringLiteral("Ωλ")), QStringLiteral("Ωλ"));
}

TEST(Journal, FilesReadWithOrWithoutDeclarationAndByteOrderMark)
{
    const QByteArray body = golden(QStringLiteral("entries.ini"));
    QByteArray lf = body;
    lf.replace("\r\n", "\n");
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
    // Another root holds no journal; journals without a name or of another
    // name are there to be skipped.
    TJournalDocument other;
    ASSERT_EQ(other.Parse("<LumiscriptScheme><Journal Name=\"Bible\"/></LumiscriptScheme>"), TJournalDocument::jdRead);
    EXPECT_TRUE(other.Journals().isEmpty());
    TJournalDocument unnamed;
    ASSERT_EQ(unnamed.Parse("<LumiscriptJournal><Journal/><Other/><Journal Name=\"X\"><Item/></Journal></LumiscriptJournal>"),
              TJournalDocument::jdRead);
    ASSERT_EQ(unnamed.Journals().size(), 2);
    EXPECT_EQ(unnamed.Journals()[0].first, "");
    EXPECT_EQ(unnamed.Journals()[1].first, "X");
}

TEST(Journal, DamagedFilesAreFoundBeforeAnythingIsTaken)
{
    const QByteArray body = golden(QStringLiteral("entries.ini"));
    const qsizetype end = body.indexOf("</LumiscriptJournal>") + qsizetype(strlen("</LumiscriptJournal>"));
    for (qsizetype cut = 0; cut < end; cut += 10) {
        TJournalDocument document;
        EXPECT_EQ(document.Parse(body.left(cut)), TJournalDocument::jdDamaged) << cut;
        EXPECT_FALSE(document.Error.isEmpty());
        EXPECT_TRUE(document.Journals().isEmpty());
    }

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
        ASSERT_TRUE(bytes.contains(damage.from)) << damage.from;
        bytes.replace(damage.from, damage.to);
        TJournalDocument document;
        EXPECT_EQ(document.Parse(bytes), TJournalDocument::jdDamaged) << damage.to;
        EXPECT_TRUE(document.Error.contains(QString::fromUtf8(damage.error))) << document.Error.toStdString();
        EXPECT_TRUE(document.Journals().isEmpty()) << damage.to;
    }
    // A missing attribute is no damage: the field's default.
    QByteArray bytes = body;
    bytes.replace("QuoteCharSet=\"204\" ", "");
    TJournalDocument document;
    ASSERT_EQ(document.Parse(bytes), TJournalDocument::jdRead);
    EXPECT_EQ(entriesOf(document, BibleJournalName)[0]->QuoteCharSet, 0);

    // A missing file is no damage either; a damaged file is kept as a copy.
    QTemporaryDir dir;
    EXPECT_EQ(document.Load(dir.filePath("History.ini")), TJournalDocument::jdMissing);
    const QString file = dir.filePath("History.ini");
    ASSERT_TRUE(FileUtils::writeFileAtomic(file, body.left(100)));
    EXPECT_EQ(KeepDamagedFile(file), file + ".damaged");
    EXPECT_EQ(KeepDamagedFile(file), file + ".damaged2");
    QByteArray kept;
    ASSERT_TRUE(FileUtils::readWholeFile(file + ".damaged2", kept));
    EXPECT_EQ(kept, body.left(100));
}

TEST(Journal, AnEntryRepeatsWithTheSameTextsAndRuns)
{
    TQuote entry;
    entry.Reference = QStringLiteral("Быт");
    entry.Quote = QStringLiteral("1 В начале");
    TVersRangeList runs, otherRuns, longerRuns;
    runs.Add(new TVersRange(1, 3));
    otherRuns.Add(new TVersRange(1, 4));
    longerRuns.Add(new TVersRange(1, 3));
    longerRuns.Add(new TVersRange(5, 5));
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
    EXPECT_EQ(BibleRowCaption(quote), "Ин- Ибо так");
    EXPECT_EQ(TextRowCaption(quote), "Ин- 16 Ибо так");
}

TEST(Journal, ABibleRowDrawsItsUnderlinedHeadThenTheVerse)
{
    TQuote quote(1, 42, 2, 2);
    quote.BookRecord->ShortNames = {QStringLiteral("Jn")};
    quote.Quote = QStringLiteral("3 In the beginning was the Word");
    quote.Ranges = std::make_unique<TVersRangeList>();
    quote.Ranges->Add(new TVersRange(3, 5));

    QImage image(400, 16, QImage::Format_ARGB32);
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
        QPainter painter(&image);
        painter.setFont(font);
        head = DrawJournalRow(painter, image.rect(), quote, false, false, palette, look);
    }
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
    const QColor maroon(127, 0, 0);
    EXPECT_GT(columnsHolding(Qt::darkBlue, 2, jn), 0);
    EXPECT_GT(columnsHolding(Qt::darkGreen, jn, chapter), 0);
    EXPECT_GT(columnsHolding(maroon, colon, head), 0);
    EXPECT_EQ(columnsHolding(maroon, 0, colon), 0);
    EXPECT_EQ(columnsHolding(maroon, head + 1, image.width()), 0);
    // The head is underlined throughout: its underline is one unbroken run.
    int underlined = 0;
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
