// The songs journal and plan entries without a window: the rules by which
// they join a list, and their "Item" elements in history and plan files.
#include "mainwindow/panels/JournalUnit.h"
#include "plugins/SongsJournalUnit.h"

#include "tests/plugins/SongsJournalSamples.h"

#include <QRegularExpression>
#include <QXmlStreamWriter>

#include <gtest/gtest.h>

namespace {

// Every number passes through qint16 here, the song too, so 49999 would arrive as -15537. A test
// that needs a larger song number sets Song() on the returned entry.
std::unique_ptr<TJournalSongsItem> place(int module, int group, int song, int chunk, const QString &name = {})
{
    auto entry = std::make_unique<TJournalSongsItem>();
    entry->Module() = qint16(module);
    entry->Group() = qint16(group);
    entry->Song() = qint16(song);
    entry->Chunk() = qint16(chunk);
    entry->SongChunkName = name;
    return entry;
}

// Parses only the "Songs" journal and returns its first item. The check is an EXPECT because
// gtest's ASSERT macros need a void function; with no journal or no item an empty element goes
// back instead of front() being called on an empty list.
TJournalElement firstItem(TJournalDocument &document, const QByteArray &bytes)
{
    TJournalSelection songs;
    songs.PluginNames = {QStringLiteral("Songs")};
    EXPECT_EQ(document.Parse(bytes, songs), TJournalDocument::jdRead) << document.Error.toStdString();
    const auto &journals = document.Journals();
    return journals.empty() || journals.front().Items.empty() ? TJournalElement() : journals.front().Items.front();
}

} // namespace

TEST(SongsJournal, EntriesAreEqualByTheirPlaceAlone)
{
    auto a = place(1, 2, 3, 4, "Куплет");
    auto b = place(1, 2, 3, 4, "Припев");
    b->HeadWidth() = 50;
    b->QuoteFont = "Arial";
    EXPECT_TRUE(*a == *b);
    // Each row zeroes one of the four numbers 1, 2, 3, 4, so a comparison that left out any one of
    // them would fail here.
    const int others[][4] = {{0, 2, 3, 4}, {1, 0, 3, 4}, {1, 2, 0, 4}, {1, 2, 3, 0}};
    for (const auto &o : others)
        EXPECT_FALSE(*a == *place(o[0], o[1], o[2], o[3]));
}

TEST(SongsJournal, TheJournalSkipsARepeatOfItsLastEntryAndKeepsThirtyThePlanTakesAll)
{
    // The last argument of AddSongsEntry picks the rules: true for the journal, false for the
    // plan.
    TSongsJournal journal, plan;
    EXPECT_TRUE(AddSongsEntry(journal, place(0, 0, 1, 0), true));
    EXPECT_FALSE(AddSongsEntry(journal, place(0, 0, 1, 0), true));
    EXPECT_EQ(journal.Count(), 1);
    EXPECT_TRUE(AddSongsEntry(journal, place(0, 0, 1, 1), true));
    // The same place as the first entry, taken because only the last entry, part 1, is compared.
    EXPECT_TRUE(AddSongsEntry(journal, place(0, 0, 1, 0), true));
    EXPECT_EQ(journal.Count(), 3);
    // 3 entries and 28 more make 31, one above the limit. The oldest drops out, so part 1 moves to
    // row 0 and n = 27 lands in row 29.
    for (int n = 0; n < 28; ++n)
        AddSongsEntry(journal, place(0, 0, 2, n), true);
    ASSERT_EQ(journal.Count(), 30);
    EXPECT_EQ(journal.Get(0)->Chunk(), 1); // the first entry went
    EXPECT_EQ(journal.Get(29)->Chunk(), 27);

    for (int n = 0; n < 40; ++n)
        EXPECT_TRUE(AddSongsEntry(plan, place(0, 0, 1, 0), false));
    EXPECT_EQ(plan.Count(), 40);
}

TEST(SongsJournal, AnEntryIsWrittenInItsAttributeOrderAndReadsBackWhole)
{
    auto entry = place(2, 1, 12, 3);
    entry->TextModuleName = "ГМ";
    entry->SongName = "Он сказал: \"Иди\" & <смотри>";
    entry->SongChunkName = "Припев";
    // An XML reader turns raw line breaks and tabs inside an attribute into spaces, so this text
    // comes back whole only if they are written as character references.
    entry->SongChunkText = "Первая строка\r\nВторая\r\n\tтретья";
    entry->QuoteFont = "Liberation Sans";
    entry->QuoteCharSet = 204;
    // Not zero, so that its absence from the attribute names and the 0 after reading prove that
    // the width is not stored.
    entry->HeadWidth() = 77;

    TJournalWriter writer;
    writer.BeginJournal("Songs");
    // WriteSongsItem adds attributes to an element that is already open, so the start and end of
    // the element belong to the caller.
    writer.Xml().writeStartElement(JournalItemName);
    WriteSongsItem(writer.Xml(), *entry);
    writer.Xml().writeEndElement();
    writer.EndJournal();
    const QByteArray bytes = writer.Bytes();

    QStringList names;
    // Quotes inside values are written escaped, so a word followed by =" can only be an attribute
    // name. The search stops at the first "/>", the end of the item.
    const QRegularExpression attribute(R"re((\w+)=")re");
    const qsizetype from = bytes.indexOf("<Item");
    for (auto m = attribute.globalMatch(QString::fromUtf8(bytes.mid(from, bytes.indexOf("/>", from) - from)));
         m.hasNext();)
        names.append(m.next().captured(1));
    EXPECT_EQ(names, (QStringList{"TextModuleName", "SongName", "SongChunkName", "SongChunkText", "Module", "Group",
                                  "Song", "Chunk", "QuoteFont", "QuoteCharSet"}));
    EXPECT_TRUE(bytes.contains("Module=\"2\" Group=\"1\" Song=\"12\" Chunk=\"3\""));

    TJournalDocument document;
    QString error;
    const auto read = ReadSongsItem(firstItem(document, bytes), error);
    ASSERT_NE(read, nullptr) << error.toStdString();
    EXPECT_TRUE(*read == *entry);
    EXPECT_EQ(read->TextModuleName, entry->TextModuleName);
    EXPECT_EQ(read->SongName, entry->SongName);
    EXPECT_EQ(read->SongChunkName, entry->SongChunkName);
    EXPECT_EQ(read->SongChunkText, entry->SongChunkText);
    EXPECT_EQ(read->QuoteFont, entry->QuoteFont);
    EXPECT_EQ(read->QuoteCharSet, 204);
    EXPECT_EQ(read->HeadWidth(), 0); // drawn again before it counts
}

TEST(SongsJournal, MissingAttributesReadAsDefaultsAndABadNumberDropsTheItem)
{
    // The expected chunk and charset count only where the item reads; in the failing rows they are
    // placeholders.
    const struct
    {
        const char *attributes;
        bool reads;
        int chunk, charset;
    } cases[] = {
        {R"(Module="0" Group="0" Song="3" Chunk="2")", true, 2, 0},
        {R"(Module="0" Group="0" Song="3" QuoteCharSet="204")", true, 0, 204},
        {"", true, 0, 0},
        {R"(Module="x1" Song="3")", false, 0, 0},
        {R"(Song="3" Chunk="2.5")", false, 0, 0},
        {R"(Song="3" Chunk="40000")", false, 0, 0}, // beyond the part word
        {R"(Song="3" QuoteCharSet="кириллица")", false, 0, 0},
    };
    for (const auto &c : cases) {
        TJournalDocument document;
        QString error;
        const auto read = ReadSongsItem(firstItem(document, SongsJournalFile({c.attributes})), error);
        EXPECT_EQ(read != nullptr, c.reads) << c.attributes;
        if (read) {
            EXPECT_EQ(read->Chunk(), c.chunk) << c.attributes;
            EXPECT_EQ(read->QuoteCharSet, c.charset) << c.attributes;
            EXPECT_TRUE(error.isEmpty());
        } else {
            EXPECT_TRUE(error.contains("(line 4)")) << error.toStdString();
        }
    }
}

// Song numbers are whole numbers: a songbook may hold more than 32,767
// songs. A number once written as a 16-bit word (song 49,999 as -15537)
// still names its song.
TEST(SongsJournal, SongNumbersPastSixteenBitsAreKeptWhole)
{
    // -15537 + 65536 = 49999, while -1 must stay -1 and not become 65535. 32768 is the first
    // number that a signed 16-bit word cannot hold.
    const struct
    {
        const char *song;
        int number;
    } cases[] = {{"49999", 49999}, {"32768", 32768}, {"250000", 250000}, {"-15537", 49999}, {"-1", -1}, {"1", 1}};
    for (const auto &c : cases) {
        TJournalDocument document;
        QString error;
        const auto read = ReadSongsItem(
            firstItem(document, SongsJournalFile({QStringLiteral(R"(Module="0" Group="0" Song="%1" Chunk="0")").arg(c.song)})),
            error);
        ASSERT_NE(read, nullptr) << c.song << ": " << error.toStdString();
        EXPECT_EQ(read->Song(), c.number) << c.song;
    }

    auto entry = place(0, 0, 0, 0);
    // Set after place(), whose cast would cut the number to 16 bits.
    entry->Song() = 49999;
    TJournalWriter writer;
    writer.BeginJournal("Songs");
    writer.Xml().writeStartElement(JournalItemName);
    WriteSongsItem(writer.Xml(), *entry);
    writer.Xml().writeEndElement();
    writer.EndJournal();
    EXPECT_TRUE(writer.Bytes().contains("Song=\"49999\"")) << writer.Bytes().toStdString();
    // Two songs 65,536 apart are two places.
    auto other = place(0, 0, 0, 0);
    // This is -15537, with the same low 16 bits as 49999. Set directly it stays negative, as only
    // reading an item maps it back, so a comparison of 16-bit words would wrongly find the two
    // equal.
    other->Song() = 49999 - 65536;
    EXPECT_FALSE(*entry == *other);
}
