// Refrain doubling and the line formatting of song parts without a window:
// the part lists the two doubling variants make, the marker first offered,
// and the texts the three formatting operations give.
#include "plugins/SongbookEditUnit.h"

#include "modules/ModuleItemUnit.h"

#include <gtest/gtest.h>

namespace {

// A legend of the given kinds, each with its colour and one alternative name.
void fillLegend(TChunkLegend &legend, const QList<QStringList> &entries)
{
    // The first string of an entry becomes the legend's key, and the rest is stored at the index
    // AddNew returned. {"Verse", "255", "Куплет"} gives the key "Verse" with the list {"255",
    // "Куплет"}, so an entry must hold at least one string.
    for (const QStringList &entry : entries) {
        const qsizetype i = legend.AddNew(entry.first());
        *legend.GetObject(i) = entry.mid(1);
    }
}

// The order of the two entries decides their roles in the doubling by label: the first kind is
// taken as the verse, the second as the refrain. The two legends hold the same entries and differ
// only in that order.
const QList<QStringList> verseFirst = {{"Verse", "255", "Куплет"}, {"Chorus", "65280", "Припев"}};
const QList<QStringList> chorusFirst = {{"Chorus", "65280", "Припев"}, {"Verse", "255", "Куплет"}};

// Parts named as given, each with its own text ("t" and its row).
void fillSongParts(TSongName &song, const QStringList &names)
{
    // The text carries the part's row before the doubling, so an inserted copy shows its source:
    // "t1" appearing three times afterwards means the second part stands there twice more.
    for (qsizetype i = 0; i < names.size(); ++i)
        AddSongPart(song, names[i], QStringLiteral("t%1").arg(i), 0);
}

QStringList partNames(const TSongName &song)
{
    QStringList out;
    for (const TSongChunk *part : song.Parts)
        out.append(part->Name);
    return out;
}

QStringList partTexts(const TSongName &song)
{
    QStringList out;
    for (const TSongChunk *part : song.Parts)
        out.append(part->Text);
    return out;
}

} // namespace

TEST(RefrainDoubling, ByLabelEveryVerseAfterTheFirstRefrainIsFollowedByIt)
{
    // In the first row "t1" is the refrain, so a copy goes in after "t2" and another after "t3",
    // while "t0" already has it next. A number before or after the alternative name still makes a
    // verse, as in "2 Куплет", but "Куплет второй" is no verse and gets no copy.
    const struct
    {
        const char *what;
        QList<QStringList> legend;
        QStringList parts;
        // The expected return value tells whether a copy went in. It is false without a refrain,
        // and also when each verse already has one behind it.
        bool inserted;
        QStringList names;
        // The texts tell a copy from a part that merely has the same name. With verses before the
        // first refrain, only "t3" is followed by "t2"; "t0" and "t1" stay as they were.
        QStringList texts;
    } rows[] = {
        {"verse, refrain, verse, verse", verseFirst, {"Куплет 1", "Припев", "Куплет 2", "Куплет 3"}, true,
         {"Куплет 1", "Припев", "Куплет 2", "Припев", "Куплет 3", "Припев"}, {"t0", "t1", "t2", "t1", "t3", "t1"}},
        {"every verse has its refrain", verseFirst, {"Куплет", "Припев", "Куплет", "Припев"}, false,
         {"Куплет", "Припев", "Куплет", "Припев"}, {"t0", "t1", "t2", "t3"}},
        {"verses before the first refrain", verseFirst, {"Куплет 1", "2 Куплет", "Припев", "Куплет 3"}, true,
         {"Куплет 1", "2 Куплет", "Припев", "Куплет 3", "Припев"}, {"t0", "t1", "t2", "t3", "t2"}},
        {"other kinds are neither", verseFirst, {"Припев", "Мост", "Куплет второй", "Куплет"}, true,
         {"Припев", "Мост", "Куплет второй", "Куплет", "Припев"}, {"t0", "t1", "t2", "t3", "t0"}},
        {"no refrain", verseFirst, {"Куплет 1", "Куплет 2"}, false, {"Куплет 1", "Куплет 2"}, {"t0", "t1"}},
        {"an empty legend", {}, {"Куплет 1", "Припев", "Куплет 2"}, false, {"Куплет 1", "Припев", "Куплет 2"},
         {"t0", "t1", "t2"}},
        {"chorus first: choruses are verses", chorusFirst, {"Припев", "Куплет 1", "Припев", "Припев"}, true,
         {"Припев", "Куплет 1", "Припев", "Куплет 1", "Припев", "Куплет 1"}, {"t0", "t1", "t2", "t1", "t3", "t1"}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        // The doubling changes the song in place, so each row builds its own legend and song.
        TChunkLegend legend;
        fillLegend(legend, row.legend);
        TSongName song;
        fillSongParts(song, row.parts);
        // The name index is made from the legend, so the legend has to be filled first. The lists
        // compared below are those this call leaves behind.
        EXPECT_EQ(DoubleRefrainByLabel(song, legend, ChunkNameIndex(legend)), row.inserted);
        EXPECT_EQ(partNames(song), row.names);
        EXPECT_EQ(partTexts(song), row.texts);
    }
}

TEST(RefrainDoubling, ACopyCarriesTheRefrainsAlignmentAndPictureAsItsOwnRecord)
{
    TChunkLegend legend;
    fillLegend(legend, verseFirst);
    TSongName song;
    fillSongParts(song, {"Куплет", "Припев", "Куплет"});
    // Both values are set on the refrain before the doubling, so the part inserted at index 3 can
    // have them only by copying.
    song.Parts.Get(1)->Align = 3;
    song.Parts.Get(1)->Background = "sky.jpg";
    ASSERT_TRUE(DoubleRefrainByLabel(song, legend, ChunkNameIndex(legend)));
    // Three parts and one insertion after the last verse make four. A smaller count has to stop
    // the test here, because index 3 is read next.
    ASSERT_EQ(song.Parts.Count(), 4);
    const TSongChunk *copy = song.Parts.Get(3);
    // A different address shows that the list doesn't hold the same record twice, so editing one
    // refrain later leaves the other alone.
    EXPECT_NE(copy, song.Parts.Get(1));
    EXPECT_EQ(copy->Align, 3);
    EXPECT_EQ(copy->Background, "sky.jpg");
}

TEST(RefrainDoubling, ByMarkerTheMarkedPartIsRelabelledAndFollowsEveryLaterPart)
{
    // The marked part loses its marker and the blanks at its ends but keeps its inner line breaks:
    // "Пр. Слава\r\nБогу  " becomes "Слава\r\nБогу", and the copies carry that cleaned text. Only
    // the first part with the marker is relabelled; a later "Пр. s" keeps both its name and its
    // marker and is followed by a copy like any other part.
    const struct
    {
        const char *what;
        QStringList texts;
        QString marker;
        QStringList names;
        QStringList resultTexts;
    } rows[] = {
        {"A, R, B, C", {"a", "Пр. Слава\r\nБогу  ", "b", "c"}, "Пр.", {"A", "Припев", "C", "Припев", "D", "Припев"},
         {"a", "Слава\r\nБогу", "b", "Слава\r\nБогу", "c", "Слава\r\nБогу"}},
        {"a refrain right after the marked one gets a copy too", {"a", "Пр. r", "Пр. s", "c"}, "Пр.",
         {"A", "Припев", "C", "Припев", "D", "Припев"}, {"a", "r", "Пр. s", "r", "c", "r"}},
        {"an empty marker takes the first part", {" a ", "b", "c"}, "", {"Припев", "B", "Припев", "C", "Припев"},
         {"a", "b", "a", "c", "a"}},
        {"case counts", {"a", "припев r", "b"}, "Припев", {"A", "B", "C"}, {"a", "припев r", "b"}},
        {"no part has the marker", {"a", "b"}, "Пр.", {"A", "B"}, {"a", "b"}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        TSongName song;
        // Parts are named A, B, C and so on by their row, so a name that is still a letter shows a
        // part that was not relabelled. The cast is needed because adding i widens the character
        // to an integer.
        for (qsizetype i = 0; i < row.texts.size(); ++i)
            AddSongPart(song, QString(QChar(char16_t(u'A' + i))), row.texts[i], 0);
        // The last argument is the name given to the marked part and to each of its copies.
        DoubleRefrainByMarker(song, row.marker, "Припев");
        EXPECT_EQ(partNames(song), row.names);
        EXPECT_EQ(partTexts(song), row.resultTexts);
    }
}

TEST(RefrainDoubling, ASecondRunWithTheSameMarkerChangesNothing)
{
    TSongName song;
    for (const char *text : {"a", "Пр. r", "b"})
        AddSongPart(song, "x", QString::fromUtf8(text), 0);
    DoubleRefrainByMarker(song, "Пр.", "Припев");
    const QStringList names = partNames(song), texts = partTexts(song);
    // Four parts prove that the first run did insert a copy. Without this check, a doubling that
    // never did anything would pass the comparison below.
    ASSERT_EQ(names.size(), 4);
    // The first run cut "Пр." from the refrain's text, leaving "r", so no part has the marker now
    // and the second run finds nothing to follow.
    DoubleRefrainByMarker(song, "Пр.", "Припев");
    EXPECT_EQ(partNames(song), names);
    EXPECT_EQ(partTexts(song), texts);
}

TEST(RefrainDoubling, TheMarkerOfferedIsTheFirstWordOfTheSecondPart)
{
    // Blanks and line breaks before the word are skipped, and the next one ends it, while
    // punctuation stays: "\r\n\"Слава Богу\"" gives "\"Слава" with its quote. A song without a
    // second part, or with a blank one, offers an empty marker.
    const struct
    {
        QStringList texts;
        const char *marker;
    } rows[] = {
        {{"a", "  Припев:\r\nСлава"}, "Припев:"},
        {{"a", "\r\n\"Слава Богу\""}, "\"Слава"},
        {{"a", "Пр.\nx"}, "Пр."},
        {{"a", " \r\n "}, ""},
        {{"Припев"}, ""},
        {{}, ""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.texts.join('|').toStdString());
        TSongName song;
        for (const QString &text : row.texts)
            AddSongPart(song, "x", text, 0);
        EXPECT_EQ(ProposedRefrainMarker(song), QString::fromUtf8(row.marker));
    }
}

TEST(PartFormatting, TheOperationsGiveTheseTexts)
{
    const struct
    {
        const char *what;
        // Both operations share this signature, which also lets either be passed to
        // FormatSongParts.
        QString (*format)(const QString &);
        // A break goes in after the blank, which is kept: "verse 2 begins" becomes "verse \n2
        // begins". Unformatting gives the lines trimmed and joined by one blank each, so
        // "a\r\n\r\nb", whose middle line is empty, ends up with two blanks.
        const char *text, *result;
    } rows[] = {
        {"capitals after a blank", FormatTextByCapitals, "Hello world. Again", "Hello world. \nAgain"},
        {"a digit after a blank", FormatTextByCapitals, "verse 2 begins", "verse \n2 begins"},
        {"after punctuation", FormatTextByCapitals, "one,Two;Три", "one,\nTwo;\nТри"},
        {"not before the first character", FormatTextByCapitals, "Hello", "Hello"},
        {"not where a line begins", FormatTextByCapitals, "one\r\nTwo\nThree", "one\r\nTwo\nThree"},
        {"lower case stays", FormatTextByCapitals, "one two", "one two"},
        {"unformat an empty middle line", UnformatText, "a\r\n\r\nb", "a  b"},
        {"unformat any line end", UnformatText, " a \nb\rc\r\n", "a b c"},
        {"unformat a bare LF from capitals", UnformatText, "Hello world. \nAgain", "Hello world. Again"},
        {"unformat nothing", UnformatText, "", ""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.format(QString::fromUtf8(row.text)), QString::fromUtf8(row.result));
    }
}

TEST(PartFormatting, ThePreviewsPagesKeepEveryLineInOrder)
{
    // The outer list holds pages and the inner ones their lines. A page border leaves no trace: it
    // gives the same CRLF as a line end within a page, and none follows the last line.
    EXPECT_EQ(TextOfPageLines({{"Славь, душа", "моя, Господа"}, {"и не забывай"}}),
              "Славь, душа\r\nмоя, Господа\r\nи не забывай");
    EXPECT_EQ(TextOfPageLines({{"one"}}), "one");
    EXPECT_EQ(TextOfPageLines({}), "");
}

TEST(PartFormatting, ASongIsFormattedPartByPart)
{
    TSongName song;
    AddSongPart(song, "A", "a\r\nb", 0);
    AddSongPart(song, "B", "c One", 0);
    // The first pass joins only part A, since "c One" has no line break. The second pass works on
    // that result and breaks only part B, as "a b" has neither a capital nor a digit.
    FormatSongParts(song, UnformatText);
    EXPECT_EQ(partTexts(song), (QStringList{"a b", "c One"}));
    FormatSongParts(song, FormatTextByCapitals);
    EXPECT_EQ(partTexts(song), (QStringList{"a b", "c \nOne"}));
}
