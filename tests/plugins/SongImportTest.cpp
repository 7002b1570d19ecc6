// The SoftProjector export reader without a window: song lines as a table,
// line ends, the header lines, damaged lines, the later file generations told
// apart from the text one, and a generated 700-song export.
#include "plugins/SongImportUnit.h"

#include "core/StreamUnit.h"
#include "core/TextUnit.h"
#include "modules/CacheModuleUnit.h"
#include "modules/ModuleItemUnit.h"

#include "tests/TestSupport.h"
#include "tests/plugins/SpsSamples.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A function that returns a value cannot use ASSERT_TRUE, so a file that does not open is recorded
// as a failure and the caller goes on with empty bytes.
QByteArray fixture(const QString &name)
{
    QFile file(testData(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

struct PartWant
{
    // The text is compared with its line breaks, so a part of two lines is wanted as
    // "l1\r\nl2\r\n".
    QString name, text;
};

struct SongCase
{
    const char *name; // names the case in the test list
    const char *line;
    // What ReadSpsSong has to return: false when the line ends before its seventh field is filled.
    // The members below are checked in that case too, because what was read before the break is
    // kept.
    bool complete;
    // A first field that does not convert to an int is wanted as -1, while a number that is
    // written negative stays itself, as -3 does.
    int number;
    QString title, tune, poet, composer;
    QList<PartWant> parts;
};

// A failure shows the line read, not the bytes of the case.
void PrintTo(const SongCase &c, std::ostream *out)
{
    *out << '"' << c.line << '"';
}

class SpsSongLine : public ::testing::TestWithParam<SongCase>
{
};

// One line goes through ReadSpsSong and each member is compared, with EXPECT so that a failure
// still shows the other members.
TEST_P(SpsSongLine, Fields)
{
    const SongCase &c = GetParam();
    TSongName song;
    EXPECT_EQ(ReadSpsSong(QString::fromUtf8(c.line), song), c.complete);
    EXPECT_EQ(song.Number, c.number);
    EXPECT_EQ(song.Title, c.title);
    EXPECT_EQ(song.Tune, c.tune);
    EXPECT_EQ(song.Poet, c.poet);
    EXPECT_EQ(song.Composer, c.composer);
    // No field of an export line reaches these three, the unread third one included, so text in
    // them would mean that fields were shifted.
    EXPECT_TRUE(song.AltTitle.isEmpty() && song.Date.isEmpty() && song.Note.isEmpty());
    // The loop indexes both lists by the same number, so a difference in count has to end the test
    // here.
    ASSERT_EQ(song.Parts.Count(), c.parts.size());
    for (int i = 0; i < c.parts.size(); ++i) {
        EXPECT_EQ(song.Parts[i]->Name, c.parts[i].name) << i;
        EXPECT_EQ(song.Parts[i]->Text, c.parts[i].text) << i;
        EXPECT_EQ(song.Parts[i]->Align, 0);
        EXPECT_TRUE(song.Parts[i]->Background.isEmpty());
    }
}

// "#$#" separates fields, "@$" separates parts and "@%" separates the lines within a part, whose
// first piece is its name. The first row gives number 7, title T, tune K, poet W and composer M;
// its third field, x, is dropped. The seventh field splits into A with l1 and l2, and B with l3,
// each line closed by CR LF. 99999999999 is beyond a 32-bit int and so counts as no number. The
// names become part of the test names, which googletest wants unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Table, SpsSongLine,
    ::testing::Values(
        SongCase{"TwoPartsOfLines", "7#$#T#$#x#$#K#$#W#$#M#$#A@%l1@%l2@$B@%l3", true, 7, "T", "K", "W", "M",
                 {{"A", "l1\r\nl2\r\n"}, {"B", "l3\r\n"}}},
        // Fields after the seventh are not read; Cyrillic stays as it is.
        SongCase{"FieldsAfterTheSeventhAndCyrillic",
                 "12#$#Благодать#$#1#$#G#$#Ньютон#$#Народная#$#Куплет 1@%Строка#$#Arial#$#0#$#1", true, 12,
                 "Благодать", "G", "Ньютон", "Народная", {{"Куплет 1", "Строка\r\n"}}},
        SongCase{"NumberThatIsNoNumber", "abc#$#T#$#x#$#K#$#W#$#M#$#A", true, -1, "T", "K", "W", "M",
                 {{"A", ""}}},
        SongCase{"NumberTooLarge", "99999999999#$#T#$#x#$#K#$#W#$#M#$#A", true, -1, "T", "K", "W", "M",
                 {{"A", ""}}},
        SongCase{"NegativeNumber", "-3#$#T#$#x#$#K#$#W#$#M#$#A", true, -3, "T", "K", "W", "M", {{"A", ""}}},
        // A last "@$" makes no empty part, an empty piece between two does.
        SongCase{"LastSeparatorMakesNoPart", "1#$#T#$#x#$#K#$#W#$#M#$#A@%l1@$", true, 1, "T", "K", "W", "M",
                 {{"A", "l1\r\n"}}},
        SongCase{"EmptyPieceBetweenSeparators", "1#$#T#$#x#$#K#$#W#$#M#$#A@$@$B", true, 1, "T", "K", "W", "M",
                 {{"A", ""}, {"", ""}, {"B", ""}}},
        // A part name stays as written; an empty line inside a part stays a line.
        SongCase{"PartNameAndEmptyLineAsWritten", "1#$#T#$#x#$#K#$#W#$#M#$# Куплет @%a@%@%b", true, 1, "T", "K", "W", "M",
                 {{" Куплет ", "a\r\n\r\nb\r\n"}}},
        // Empty lyrics (the line ends with the separator) are a missing field.
        SongCase{"EmptyLyrics", "1#$#T#$#x#$#K#$#W#$#M#$#", false, 1, "T", "K", "W", "M", {}},
        SongCase{"CutShortAfterTheTune", "5#$#Обрыв#$#1#$#D", false, 5, "Обрыв", "D", "", "", {}},
        SongCase{"EmptyLine", "", false, 0, "", "", "", "", {}}),
    [](const ::testing::TestParamInfo<SongCase> &info) { return std::string(info.param.name); });

// CR LF, LF and a lone CR each end one line, and a break at the very end opens no further line.
// "a\n\r\nb" is therefore an LF and then a CR LF, which leaves one empty line between a and b;
// reading it as three breaks would give two.
TEST(SpsLines, LineEnds)
{
    const struct
    {
        QByteArray data;
        QStringList lines;
    } cases[] = {
        {"a\r\nb\r\nc", {"a", "b", "c"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\n\r\nb", {"a", "", "b"}},
        {"a\n\n", {"a", ""}},
        {"", {}},
        {"\xD0\x9F\xD0\xB5\xD1\x81\xD0\xBD\xD1\x8F", {QStringLiteral("Песня")}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SpsLines(c.data), c.lines) << c.data.toStdString();
}

// Declared ahead of its definition because the cp1251 test below already calls it.
QStringList titles(const TModuleItem &book);

// Decoded as the settings and module readers decide, per file: valid UTF-8
// holding a byte above 0x7F is UTF-8, anything else cp1251; a file that is
// neither is refused.
TEST(SpsText, Utf8OrElseCp1251OrRefused)
{
    // Data with NUL bytes is built with an explicit length, since a plain literal would end at the
    // first NUL. The 11 bytes of the padding case are seven of text, the three written NULs and
    // the literal's own terminator.
    const struct
    {
        const char *name;
        QByteArray data;
        // What SpsText has to return; for refused data the wanted string is empty.
        bool text;
        QString want;
    } cases[] = {
        {"ascii", "##1\r\n##Hymns", true, "##1\r\n##Hymns"},
        {"utf8", "##\xD0\x9F\xD0\xB5\xD1\x81\xD0\xBD\xD1\x8F", true, "##Песня"},
        {"utf8 with mark", "\xEF\xBB\xBF##\xD0\x9F", true, "##П"},
        {"cp1251", "##\xCF\xE5\xF1\xED\xFF \xB8\xEB\xEA\xE0", true, "##Песня ёлка"},
        {"cp1251 quotes", "\x84\xC0\x93\t\x85", true, "„А“\t…"},
        {"nul padding", QByteArray("##1\n##A\0\0\0", 11), true, "##1\n##A"},
        {"utf16 le", QByteArray("\xFF\xFE#\0#\0", 6), false, ""},
        {"utf16 be", QByteArray("\xFE\xFF\0#\0#", 6), false, ""},
        {"utf16 without mark", QByteArray("#\0#\0", 4), false, ""},
        {"mark then no utf8", "\xEF\xBB\xBF##\xCF\xE5", false, ""},
        {"control bytes", "##\xCF\x01\xE5", false, ""},
        {"unassigned 0x98", "##\x98", false, ""},
    };
    for (const auto &c : cases) {
        // Declared inside the loop so that no case can pass on text left by the one before.
        QString text;
        EXPECT_EQ(SpsText(c.data, text), c.text) << c.name;
        EXPECT_EQ(text, c.want) << c.name;
        // SpsLines has no result of its own for a refusal: refused data comes out as an empty
        // list, the same as an empty file.
        if (!c.text) {
            EXPECT_TRUE(SpsLines(c.data).isEmpty()) << c.name;
        }
    }
}

// The same songbook exported by an older tool in cp1251 with CR LF reads as
// its UTF-8 export does.
TEST(SpsSongs, ACp1251ExportReadsAsItsUtf8Twin)
{
    TModuleItem utf8, cp1251;
    int damagedLine = -1;
    const QStringList utf8Lines = SpsLines(fixture("songs-gen1-lf.sps"));
    const QStringList cp1251Lines = SpsLines(fixture("songs-cp1251-crlf.sps"));
    // Comparing the lines first tells a decoding fault from one in reading the songs.
    EXPECT_EQ(cp1251Lines, utf8Lines);
    ReadSpsHeader(cp1251Lines, "songs-cp1251-crlf.sps", cp1251);
    EXPECT_EQ(cp1251.Name, "Сборник из SoftProjector");
    EXPECT_TRUE(ReadSpsSongs(cp1251Lines, cp1251, damagedLine)) << "line " << damagedLine;
    EXPECT_EQ(titles(cp1251), (QStringList{"-1 Без номера", "3 Вечерняя", "12 Благодать"}));
}

// The name comes from the second line and the note from the third, each without its leading "##",
// and "@%" in the note becomes CR LF. The import mark is added as the note's last line. The short
// name is the file name without folder and last extension, so the dot in "v1.sps" costs only
// ".sps".
TEST(SpsHeader, NameNoteAndShortName)
{
    TModuleItem book;
    ReadSpsHeader({"##1", "##Сборник", "##Описание@%вторая@%", "1#$#T"}, "/x/Мои песни.v1.sps", book);
    EXPECT_EQ(book.ShortName, "Мои песни.v1");
    EXPECT_EQ(book.Name, "Сборник");
    EXPECT_EQ(book.Note, "Описание\r\nвторая\r\n# Imported from SoftProjector Module #\r\n");

    TModuleItem unmarked;
    // Lines without "##" give neither name nor note, and then the import mark is not added either;
    // the short name does not depend on them.
    ReadSpsHeader({"1", "Сборник", "Описание", "1#$#T"}, "a.sps", unmarked);
    EXPECT_EQ(unmarked.ShortName, "a");
    EXPECT_TRUE(unmarked.Name.isEmpty());
    EXPECT_TRUE(unmarked.Note.isEmpty());

    // Three lines or fewer: the file name only.
    TModuleItem three;
    const QStringList lines = SpsLines(fixture("songs-three-lines.sps"));
    // Pins the fixture to the border case; with a fourth line the checks below would test
    // something else.
    ASSERT_EQ(lines.size(), 3);
    ReadSpsHeader(lines, testData("songs-three-lines.sps"), three);
    // Starts at a value that is never expected, so the 0 below, meaning no damaged line, must have
    // been written by the reader.
    int damagedLine = -1;
    EXPECT_TRUE(ReadSpsSongs(lines, three, damagedLine));
    EXPECT_EQ(damagedLine, 0);
    EXPECT_EQ(three.ShortName, "songs-three-lines");
    EXPECT_TRUE(three.Name.isEmpty());
    EXPECT_TRUE(three.Note.isEmpty());
    EXPECT_EQ(three.Songs->Count(), 0);
}

QStringList titles(const TModuleItem &book)
{
    QStringList result;
    // Number and title in one string let a single comparison cover which songs were read and in
    // which order they stand.
    for (const TSongName *song : *book.Songs)
        result.append(QStringLiteral("%1 %2").arg(song->Number).arg(song->Title));
    return result;
}

// Reading stops at the first line that is short of fields, yet the songs read up to there are kept
// and still sorted by number. A caller therefore gets a usable book together with the false result
// and the line to report.
TEST(SpsSongs, DamagedLineStopsAndSortsWhatWasRead)
{
    // Byte-order mark, CR LF, a line of four fields before the last song.
    TModuleItem book;
    const QStringList lines = SpsLines(fixture("songs-gen1-crlf-bom.sps"));
    ReadSpsHeader(lines, "songs-gen1-crlf-bom.sps", book);
    EXPECT_EQ(book.Name, "Сборник из SoftProjector");
    int damagedLine = 0;
    EXPECT_FALSE(ReadSpsSongs(lines, book, damagedLine));
    EXPECT_EQ(damagedLine, 7);
    // The song begun on the damaged line keeps what was read of it.
    EXPECT_EQ(titles(book), (QStringList{"-1 Без номера", "3 Вечерняя", "5 Обрыв", "12 Благодать"}));
    // Indexes count in the sorted list, where 12 stands last, so this also shows that the sort
    // moves whole songs with their parts.
    EXPECT_EQ(book.Songs->Get(3)->Parts.Count(), 2);
    EXPECT_EQ(book.Songs->Get(3)->Parts[1]->Text, "Слава\r\nСлава Тебе\r\n");
    EXPECT_EQ(book.Songs->Get(1)->Parts.Count(), 1);
}

// The last song must not be lost when no line break follows it, and no line may be reported as
// damaged for that reason.
TEST(SpsSongs, LfFileWithoutFinalBreak)
{
    TModuleItem book;
    const QStringList lines = SpsLines(fixture("songs-gen1-lf.sps"));
    ReadSpsHeader(lines, "songs-gen1-lf.sps", book);
    int damagedLine = -1;
    EXPECT_TRUE(ReadSpsSongs(lines, book, damagedLine)) << "line " << damagedLine;
    EXPECT_EQ(titles(book), (QStringList{"-1 Без номера", "3 Вечерняя", "12 Благодать"}));
    EXPECT_EQ(book.Note, "Первая строка описания\r\nВторая строка\r\n# Imported from SoftProjector Module #\r\n");
}

TEST(SpsSongs, GeneratedExportOf700Songs)
{
    const QByteArray data = SpsExport(700);
    // These three checks guard the generated data itself: it has to be large, to end without a
    // break and to use LF alone, or the test would no longer cover what it is meant to.
    EXPECT_GT(data.size(), 400'000);
    EXPECT_FALSE(data.endsWith('\n'));
    EXPECT_FALSE(data.contains('\r'));
    TModuleItem book;
    const QStringList lines = SpsLines(data);
    ReadSpsHeader(lines, "export.sps", book);
    int damagedLine = -1;
    ASSERT_TRUE(ReadSpsSongs(lines, book, damagedLine)) << "line " << damagedLine;
    ASSERT_EQ(book.Songs->Count(), 700);
    for (int i = 0; i < 700; ++i) {
        const TSongName *song = book.Songs->Get(i);
        // ASSERT ends the test at the first wrong song instead of printing a failure for each of
        // the 700.
        ASSERT_EQ(song->Number, i + 1);
        ASSERT_EQ(song->Title, QStringLiteral("Песнь %1").arg(i + 1));
        ASSERT_EQ(song->Parts.Count(), SpsExportParts);
        for (int p = 0; p < SpsExportParts; ++p) {
            QString text;
            // The wanted text is rebuilt from the generator's own lines, each closed by CR LF
            // although the export holds "@%" and LF only.
            for (int l = 0; l < SpsExportLines; ++l)
                text += spsExportLine(i + 1, p, l) + "\r\n";
            ASSERT_EQ(song->Parts[p]->Text, text) << i << " " << p;
        }
    }
    EXPECT_EQ(book.Songs->Get(0)->Parts[1]->Name, "Припев");
}

// A songbook's strings hold 65,535 characters: an export with a longer part
// imports the rest and names what it left out, and what it read can be
// written and read back whole.
TEST(SpsSongs, WhatASongbookCannotStoreIsLeftOutAndNamed)
{
    // One character over the limit, the smallest length that has to be left out.
    const QString tooLong(MaxStreamStringLength + 1, QChar(0x044F));
    // The part's text is its line and CR LF: 65,533 characters and the break fit.
    const QString longestLine(MaxStreamStringLength - 2, QChar(0x0436));
    const QStringList lines = {
        "##1",
        "##" + tooLong,
        "##Описание",
        "9#$#Обычная#$#Гимны#$#G#$#Слова#$#Музыка#$#Куплет@%строка",
        "7#$#Длинная#$#Гимны#$#D#$#Слова#$#Музыка#$#Куплет 1@%первая@$Припев@%" + tooLong + "@$Куплет 2@%" +
            longestLine,
        "8#$#" + tooLong + "#$#Гимны#$#C#$#Слова#$#Музыка#$#Куплет@%текст",
        "10#$#Названная#$#Гимны#$#A#$#Слова#$#Музыка#$#" + tooLong + "@%текст@$Второй@%текст",
    };
    TModuleItem book;
    book.Kind = mkSongbook;
    book.Loaded = true;
    QList<TSpsLeftOut> leftOut;
    ReadSpsHeader(lines, "/x/Большой.sps", book, &leftOut);
    int damagedLine = -1;
    // Text that is too long is not damage: reading goes on to the end and returns true, and the
    // omissions are told only through leftOut.
    EXPECT_TRUE(ReadSpsSongs(lines, book, damagedLine, &leftOut));
    EXPECT_TRUE(book.Name.isEmpty());
    EXPECT_EQ(book.Note, "Описание\r\n# Imported from SoftProjector Module #\r\n");
    // Song 8 is gone as a whole because its title cannot be stored, while 7 and 10 lose just the
    // one part that is too long.
    EXPECT_EQ(titles(book), (QStringList{"7 Длинная", "9 Обычная", "10 Названная"}));
    const TSongName *longSong = book.Songs->Get(0);
    ASSERT_EQ(longSong->Parts.Count(), 2);
    EXPECT_EQ(longSong->Parts[0]->Name, "Куплет 1");
    EXPECT_EQ(longSong->Parts[1]->Name, "Куплет 2");
    // Exactly at the limit is still stored: 65,533 characters plus CR LF make 65,535.
    EXPECT_EQ(longSong->Parts[1]->Text.size(), MaxStreamStringLength);
    ASSERT_EQ(book.Songs->Get(2)->Parts.Count(), 1);
    EXPECT_EQ(book.Songs->Get(2)->Parts[0]->Name, "Второй");

    // A part name that is itself too long is reported as its first 60 characters and an ellipsis.
    const QString cut = tooLong.left(60) + QChar(0x2026);
    const struct
    {
        // Lines count from 1, header included, and song is -1 for an entry from the header.
        int line, song;
        QString title;
        // Parts count from 1 as they stand in the export, and 0 means that the entry is not about
        // a part. "Припев" is the second part of song 7 and so is wanted as 2.
        int part;
        QString partName;
    } want[] = {{2, -1, "", 0, ""}, {5, 7, "Длинная", 2, "Припев"}, {6, 8, "", 0, ""}, {7, 10, "Названная", 1, cut}};
    // The loop reads want by the indexes of leftOut, so an extra entry would run past the array's
    // end.
    ASSERT_EQ(leftOut.size(), qsizetype(std::size(want)));
    for (qsizetype i = 0; i < leftOut.size(); ++i) {
        EXPECT_EQ(leftOut[i].line, want[i].line) << i;
        EXPECT_EQ(leftOut[i].song, want[i].song) << i;
        EXPECT_EQ(leftOut[i].title, want[i].title) << i;
        EXPECT_EQ(leftOut[i].part, want[i].part) << i;
        EXPECT_EQ(leftOut[i].partName, want[i].partName) << i;
    }

    QTemporaryDir dir;
    book.Path = dir.filePath("imported.lmm");
    TCacheModule store;
    ASSERT_TRUE(store.SaveModule(&book)) << store.LastError().toStdString();
    // A fresh item shares only kind and path with the first, so what it holds afterwards must come
    // from the file.
    TModuleItem again;
    again.Kind = mkSongbook;
    again.Path = book.Path;
    ASSERT_TRUE(store.LoadModule(&again));
    QStringList read, imported;
    for (const TSongName *song : *again.Songs)
        read.append(song->Title);
    for (const TSongName *song : *book.Songs)
        imported.append(song->Title);
    EXPECT_EQ(read, imported);
    // Part 1 is the text of exactly the maximum length, the one that a length off by one would
    // spoil on the way through the file.
    EXPECT_EQ(again.Songs->Get(0)->Parts[1]->Text, longSong->Parts[1]->Text);
}

// The generation is told from the first bytes, after a byte-order mark if there is one. Text is
// the answer for whatever matches neither of the other two, empty data included.
TEST(SpsGeneration, FixturesAndHeads)
{
    EXPECT_EQ(SpsGeneration(fixture("songs-gen1-crlf-bom.sps")), TSpsGeneration::Text);
    EXPECT_EQ(SpsGeneration(fixture("songs-gen1-lf.sps")), TSpsGeneration::Text);
    EXPECT_EQ(SpsGeneration(fixture("songs-gen2.sps")), TSpsGeneration::Xml);
    EXPECT_EQ(SpsGeneration(fixture("songs-gen2-bom.sps")), TSpsGeneration::Xml);
    EXPECT_EQ(SpsGeneration(fixture("songs-gen3.sps")), TSpsGeneration::Sqlite);
    EXPECT_EQ(SpsGeneration(QByteArray()), TSpsGeneration::Text);
    // The SQLite header needs its NUL; an XML mark further in is text.
    EXPECT_EQ(SpsGeneration("SQLite format 3 and more"), TSpsGeneration::Text);
    EXPECT_EQ(SpsGeneration("##1\n<?xml"), TSpsGeneration::Text);
    EXPECT_EQ(SpsGeneration("\xEF\xBB\xBF<?xml version"), TSpsGeneration::Xml);
}

// Songs without a number carry -1 and have to sort before number 0.
TEST(SongOrder, CompareAndWholeListSort)
{
    TSongName a, b;
    a.Number = -1;
    b.Number = 0;
    EXPECT_EQ(CompareSongNumbers(&a, &b), -1);
    EXPECT_EQ(CompareSongNumbers(&b, &a), 1);
    EXPECT_EQ(CompareSongNumbers(&a, &a), 0);
    QList<int> empty;
    // An empty list has no first or last element to start from, so the sort must return without
    // touching one.
    QuickSortWholeList(empty, [](int x, int y) { return x - y; });
    EXPECT_TRUE(empty.isEmpty());
    QList<int> values = {3, -1, 2, 0};
    // Subtracting is a valid comparison here because the values are small; with numbers near the
    // limits of int the difference could overflow.
    QuickSortWholeList(values, [](int x, int y) { return x - y; });
    EXPECT_EQ(values, (QList<int>{-1, 0, 2, 3}));
}

} // namespace
