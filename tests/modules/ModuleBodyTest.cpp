/*
 * Pins the byte layout of a module's body and what reading such bytes back produces. Expected
 * bytes are built by hand with str, i32 and flag and compared with bodyBytes of a module filled
 * field by field; in the other direction readBody or LoadFromStream gets the bytes and the
 * resulting tree is checked. The body does not say which kind of module it holds, so a songbook
 * needs Kind set before it is read. Lists are stored as a count followed by their items, which is
 * why one wrong field shifts everything after it.
 */
#include "modules/ModuleItemUnit.h"
#include "platform/Exceptions.h"

#include "ModuleSamples.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace {

using ModuleSamples::addBook;
using ModuleSamples::addBranch;
using ModuleSamples::bodyBytes;
using ModuleSamples::expectSameModule;
using ModuleSamples::fillBible;
using ModuleSamples::fillSongbook;
using ModuleSamples::readBody;

// The body's primitives spelled out independently of the module code.
QByteArray str(const QString &text)
{
    // A two-byte count of UTF-16 units, not of bytes, comes first, and the text has no terminator:
    // "Gn" gives 02 00 47 00 6E 00. The count limits a text to 65,535 units.
    QByteArray b(2, '\0');
    qToLittleEndian<quint16>(quint16(text.size()), b.data());
    for (QChar c : text) {
        char u[2];
        qToLittleEndian<quint16>(c.unicode(), u);
        b.append(u, 2);
    }
    return b;
}
QByteArray i32(qint32 v)
{
    // Negative numbers keep their two's complement form, so -1 becomes FF FF FF FF; the group
    // index test relies on it.
    QByteArray b(4, '\0');
    qToLittleEndian<qint32>(v, b.data());
    return b;
}
QByteArray flag(bool v)
{
    return QByteArray(1, v ? '\1' : '\0');
}

// Turns the calls of a load into a list of words, so that a test can compare their number and
// order in one step.
class Progress : public TLoadProgress
{
public:
    void Start(int total) override { events.append(QStringLiteral("start %1").arg(total)); }
    void Step() override { events.append(QStringLiteral("step")); }
    QStringList events;
};

} // namespace

TEST(ModuleBody, BibleTextLayout)
{
    TModuleItem m;
    m.Kind = mkBibleText;
    m.Name = QStringLiteral("B");
    m.ShortName = QStringLiteral("b");
    // The flag stored between these two is left false. ChapterZero is set to true as well, so a
    // layout that wrote it in that place would not match.
    m.StrongNumbers = true;
    m.Greek = true;
    m.ChapterZero = true; // not stored
    m.FontName = QStringLiteral("F");
    m.Charset = 204;
    TBranch *branch = addBranch(m, 2);
    TBook *book = addBook(branch, QStringLiteral("g"), QStringLiteral("G"), {QStringLiteral("Gn")},
                          {{QStringLiteral("v")}});
    book->ChapterLabels = {{QStringLiteral("1"), 10}};

    const QByteArray expected = str("B") + str("b") + flag(true) + flag(false) + flag(true) + str("F") + i32(204) +
                                i32(1) +                                             // branches
                                i32(2) + i32(1) +                                    // kind, books
                                str("g") + str("G") + i32(1) + str("Gn") +           // names, abbreviations
                                i32(1) + str("1") + i32(10) +                        // chapter labels
                                i32(1) + i32(1) + str("v");                          // chapters, verses
    EXPECT_EQ(bodyBytes(m), expected);

    // A kind other than Bible text and songbook stores just its two names: the branch added below
    // must leave no bytes behind.
    TModuleItem other;
    other.Kind = TModuleKind(7);
    other.Name = QStringLiteral("N");
    other.ShortName = QStringLiteral("n");
    addBranch(other, 1);
    EXPECT_EQ(bodyBytes(other), str("N") + str("n"));
}

TEST(ModuleBody, SongbookLayoutWithMarkersAndSongIndices)
{
    TModuleItem m;
    m.Kind = mkSongbook;
    m.Name = QStringLiteral("S");
    m.ShortName = QStringLiteral("s");
    TSongName *song = m.Songs->AddNew();
    song->Title = QStringLiteral("T");
    song->Tune = QStringLiteral("k");
    // Tune and Note share one stored string: the tune goes in front as a marker line, giving
    // "$TUNE$=k\r\n" and then the note's own "n\r\n". Background and Text are joined the same way.
    song->Note = QStringLiteral("n\r\n");
    TSongChunk *plain = song->Parts.AddNew();
    plain->Name = QStringLiteral("v");
    plain->Text = QStringLiteral("a\r\n");
    plain->Align = 1;
    TSongChunk *pictured = song->Parts.AddNew();
    pictured->Name = QStringLiteral("r");
    pictured->Text = QStringLiteral("b\r\n");
    pictured->Align = 3;
    pictured->Background = QStringLiteral("x");
    // One song in two groups: stored once, listed twice by index.
    for (const char *name : {"g", "h"}) {
        TSongGroup *group = m.Groups->AddNew();
        group->Name = QString::fromLatin1(name);
        group->SongList = {song};
    }

    const QByteArray expected =
        str("S") + str("s") + str("") + str("") + str("") + i32(1) +                 // names, attributes, songs
        str("T") + str("") + str("") + str("") + str("") + str("$TUNE$=k\r\nn\r\n") + // song
        i32(2) + str("v") + str("a\r\n") + i32(1) +                                   // part without background
        str("r") + str("$BACKGROUND$=x\r\nb\r\n") + i32(3) +                          // part with one
        i32(2) + str("g") + i32(1) + i32(0) + str("h") + i32(1) + i32(0);             // groups
    EXPECT_EQ(bodyBytes(m), expected);

    // The charset is the container's; a songbook read with none says so.
    TModuleItem back;
    back.Kind = mkSongbook;
    // A songbook body has no charset field, so both modules get the same value by hand before they
    // are compared.
    back.Charset = m.Charset = 0;
    readBody(back, expected);
    expectSameModule(m, back);
    EXPECT_FALSE(back.HasCharset);
    // Comparing addresses shows that each group points at the song in the module's own list; index
    // 0 was resolved, not turned into a second copy of the song.
    EXPECT_EQ(back.Groups->Get(0)->SongList.first(), back.Songs->Get(0));
    EXPECT_EQ(back.Groups->Get(1)->SongList.first(), back.Songs->Get(0));
}

TEST(ModuleBody, StoredMarkerLinesAndLineEnds)
{
    const struct
    {
        // Only a first line starting with exactly "$TUNE$=" is taken as the tune, and just the
        // first "=" ends the marker, so "$TUNE$=a=b" gives "a=b". Without that "=", or in lower
        // case, the line stays in the note. Each line left in the note ends in CR LF, while an
        // empty string stays empty.
        QString stored, note, tune;
    } notes[] = {
        {"$TUNE$=G-dur\r\nline", "line\r\n", "G-dur"},
        {"$TUNE$=a=b", "", "a=b"},
        {"Just a note\r\nline 2", "Just a note\r\nline 2\r\n", ""},
        {"$TUNE$ no marker", "$TUNE$ no marker\r\n", ""},
        {"$tune$=x", "$tune$=x\r\n", ""},
        {"", "", ""},
    };
    for (const auto &n : notes) {
        TModuleItem m;
        m.Kind = mkSongbook;
        // A lone LF ends the marker line and each lone CR ends a line too: "line", an empty one
        // and "x" follow, giving "line\r\n\r\nx\r\n". The last two numbers are the part's
        // alignment and a group count of zero.
        readBody(m, str("") + str("") + str("") + str("") + str("") + i32(1) + str("") + str("") + str("") + str("") +
                        str("") + str(n.stored) + i32(1) + str("p") + str("$BACKGROUND$=pic\nline\r\rx") + i32(0) +
                        i32(0));
        const TSongName *song = m.Songs->Get(0);
        EXPECT_EQ(song->Note, n.note) << n.stored.toStdString();
        EXPECT_EQ(song->Tune, n.tune) << n.stored.toStdString();
        EXPECT_EQ(song->Parts.Get(0)->Background, QStringLiteral("pic"));
        EXPECT_EQ(song->Parts.Get(0)->Text, QStringLiteral("line\r\n\r\nx\r\n"));
    }

    // Texts without a final line end gain one on the first save and read, and
    // then stay as they are.
    TModuleItem m;
    m.Kind = mkSongbook;
    TSongChunk *part = m.Songs->AddNew()->Parts.AddNew();
    part->Text = QStringLiteral("a\nb");
    TModuleItem once, twice;
    once.Kind = twice.Kind = mkSongbook;
    readBody(once, bodyBytes(m));
    EXPECT_EQ(once.Songs->Get(0)->Parts.Get(0)->Text, QStringLiteral("a\r\nb\r\n"));
    readBody(twice, bodyBytes(once));
    EXPECT_EQ(bodyBytes(twice), bodyBytes(once));
}

TEST(ModuleBody, GroupIndicesOutsideTheSongListAreSkipped)
{
    TModuleItem m;
    m.Kind = mkSongbook;
    // The shortest whole song: six empty strings and no parts.
    const QByteArray song = str("") + str("") + str("") + str("") + str("") + str("") + i32(0);
    // With two songs only indices 0 and 1 are valid. Of the stored 2, -1, 1, 0 the first two are
    // dropped, since 2 equals the count and -1 lies below it, and the rest keep their stored
    // order: song 1, then song 0.
    readBody(m, str("") + str("") + str("") + str("") + str("") + i32(2) + song + song + i32(1) + str("g") + i32(4) +
                    i32(2) + i32(-1) + i32(1) + i32(0));
    const TSongGroup *group = m.Groups->Get(0);
    ASSERT_EQ(group->SongList.size(), 2);
    EXPECT_EQ(group->SongList[0], m.Songs->Get(1));
    EXPECT_EQ(group->SongList[1], m.Songs->Get(0));

    // A song that is not in the module's list is written as -1.
    TSongName stray;
    m.Groups->AddNew()->SongList = {&stray};
    // The new group is last in the body, so its song count and single index are the final eight
    // bytes.
    EXPECT_TRUE(bodyBytes(m).endsWith(i32(1) + i32(-1)));
}

TEST(ModuleBody, ReadingSetsNamesGroupsAndChapterCounts)
{
    TModuleItem source;
    fillBible(source);
    // A stale chapter count is replaced by the number of chapters read.
    source.Branches->Get(0)->Books.GetObject(0)->ChapterQty = 9;
    // A group kind outside the name table gives an empty name.
    addBranch(source, 9);

    TModuleItem m;
    Progress progress;
    QBuffer buf;
    buf.setData(bodyBytes(source));
    buf.open(QIODevice::ReadOnly);
    m.LoadFromStream(buf, &progress);
    // The announced total has to match the number of steps that follow it.
    EXPECT_EQ(progress.events, QStringList({"start 3", "step", "step", "step"}));
    ASSERT_EQ(m.Branches->Count(), 3);
    EXPECT_EQ(m.Branches->Get(0)->Name, QStringLiteral("Ветх.Завет"));
    EXPECT_EQ(m.Branches->Get(1)->Name, QStringLiteral("Нов.Завет"));
    EXPECT_EQ(m.Branches->Get(2)->Name, QString());
    // A stored book has no group field; its group comes from the branch it was read under.
    EXPECT_EQ(m.Branches->Get(1)->Books.GetObject(0)->Group, 2);
    EXPECT_EQ(m.Branches->Get(0)->Books.GetObject(0)->ChapterQty, 2);
    EXPECT_EQ(m.Branches->Get(0)->Books.Strings(1), QStringLiteral("Исход"));
    EXPECT_EQ(m.Charset, 204);
}

TEST(ModuleBody, CutShortOrImpossibleCountsAreFormatErrors)
{
    TModuleItem bible, songs;
    fillBible(bible);
    fillSongbook(songs);
    for (const TModuleItem *source : {&bible, &songs}) {
        const QByteArray body = bodyBytes(*source);
        // Tries each proper prefix, from no bytes to one byte short of the whole; the full length
        // is left out because it is a valid body. A new module each time keeps an earlier partial
        // read from affecting the next.
        for (qsizetype cut = 0; cut < body.size(); ++cut) {
            TModuleItem m;
            m.Kind = source->Kind;
            EXPECT_THROW(readBody(m, body.left(cut)), EFormatError) << cut;
        }
    }
    // Counts that the remaining bytes cannot hold fail before anything is made.
    for (qint32 count : {qint32(0x7FFFFFFF), qint32(-1), qint32(3)}) {
        // The 1 stands where the charset goes and count where the number of branches goes. A
        // branch takes at least eight bytes, its kind and its book count, so the 20 bytes that
        // follow could hold two but not three: 3 * 8 = 24. The check must come before any branch
        // is added, hence the empty list.
        TModuleItem m;
        EXPECT_THROW(readBody(m, str("") + str("") + flag(false) + flag(false) + flag(false) + str("") + i32(1) +
                                     i32(count) + QByteArray(20, '\0')),
                     EFormatError)
            << count;
        EXPECT_EQ(m.Branches->Count(), 0);
    }
}
