// The part colour legend without a window: reading it from a settings file
// as people keep them, writing it back in its order, the name index, and the
// kind a part's free name is classified as.
#include "platform/CodePage.h"
#include "platform/FileUtils.h"
#include "platform/IniFile.h"
#include "plugins/SongLegendUnit.h"

#include "tests/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// The legend's entries as "key=item|item|...".
QStringList entries(const TChunkLegend &legend)
{
    QStringList out;
    for (qsizetype i = 0; i < legend.Count(); ++i)
        out.append(legend.Strings(i) + QLatin1Char('=') + legend.GetObject(i)->join(QLatin1Char('|')));
    return out;
}

class Legend : public ::testing::Test
{
protected:
    // A settings file in cp1251 with CR LF line ends, blanks around items, a
    // quoted name with a blank, an empty entry and a colour that is no number.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("Lumiscript.ini");
        ASSERT_TRUE(QFile::copy(testData("legend-cp1251.ini"), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        ini = std::make_unique<TMemIniFile>(path);
        ReadChunkLegend(*ini, legend);
        index = ChunkNameIndex(legend);
    }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<TMemIniFile> ini;
    TChunkLegend legend;
    TChunkNameIndex index;
};

} // namespace

TEST_F(Legend, TheSectionReadsAsEntriesOfColourAndAlternativeNamesInFileOrder)
{
    EXPECT_EQ(entries(legend), (QStringList{"Verse=255|Куплет", "Chorus=16777215|Chorus|Refrain|Припев",
                                            "Tag=65280|2", "Intro=", "End=abc|Конец",
                                            "Bridge=8421504|Мост|Пере ход"}));
    // Without the section the legend is empty; a legend read again loses what it held.
    TMemIniFile empty(dir.filePath("none.ini"));
    ReadChunkLegend(empty, legend);
    EXPECT_EQ(legend.Count(), 0);
    EXPECT_TRUE(ChunkNameIndex(legend).isEmpty());
}

TEST_F(Legend, NamesAreFoundTrimmedInAnyLetterCase)
{
    const struct
    {
        const char *name;
        int entry;
        int color; // 7 when untouched
    } cases[] = {
        {"Chorus", 1, 16777215},   {"refrain", 1, 16777215}, {"  ПРИПЕВ ", 1, 16777215},
        {"Куплет", 0, 255},        {"verse", 0, 255},        {"2", 2, 65280},
        {"пере ход", 5, 8421504},  {"Конец", 4, -1}, // a colour that is no number
        {"Intro", -1, 7},         // an entry with an empty list
        {"Coda", -1, 7},           {"", -1, 7},
    };
    for (const auto &c : cases) {
        int color = 7;
        EXPECT_EQ(FindChunkColor(legend, index, QString::fromUtf8(c.name), color), c.entry) << c.name;
        EXPECT_EQ(color, c.color) << c.name;
    }
    // An index that names entries the legend no longer has finds nothing.
    TChunkLegend shorter;
    shorter.AddNew("Verse");
    int color = 7;
    EXPECT_EQ(FindChunkColor(shorter, index, "Chorus", color), -1);
    EXPECT_EQ(color, 7);
}

TEST_F(Legend, APartNameIsClassifiedByItsFirstWordWhenTheNameHasANumber)
{
    const struct
    {
        const char *name;
        int entry;
    } cases[] = {
        {"Куплет", 0},        {"Куплет 2", 0},       {"2 Куплет", 2}, // looked up by "2"
        {"Verse 1", 0},       // by the kind's own name
        {"Припев 2", 1},      {"Припев второй", -1}, {"Припев", 1},
        {"Куплет 2 3", -1},   {"", -1},              {"Куплет: 3", 0},
        {"Кода 4", -1},       {"\"Пере ход\" 2", 5},
    };
    for (const auto &c : cases) {
        int color = 7;
        const int entry = ClassifyChunkName(legend, index, ChunkNameWords(QString::fromUtf8(c.name)), color);
        EXPECT_EQ(entry, c.entry) << c.name;
        if (c.entry < 0) {
            EXPECT_EQ(color, 7) << c.name;
        }
    }
    // "Ё" in a name reads as "Е".
    TChunkLegend yo;
    *yo.GetObject(yo.AddNew("Tag")) = {"1", "Еще"};
    const TChunkNameIndex yoIndex = ChunkNameIndex(yo);
    int color = 0;
    EXPECT_EQ(ClassifyChunkName(yo, yoIndex, ChunkNameWords("Ещё 2"), color), 0);
    EXPECT_EQ(color, 1);
}

TEST_F(Legend, WritingErasesTheSectionAndKeepsTheLegendsOrderAndQuotes)
{
    TChunkLegend written;
    *written.GetObject(written.AddNew("Chorus")) = {"65280", "Припев", "Кон\"ец", "a,b"};
    *written.GetObject(written.AddNew("Verse")) = {"16777215"};
    WriteChunkLegend(*ini, written);
    ini->UpdateFile();
    QByteArray bytes;
    ASSERT_TRUE(FileUtils::readWholeFile(path, bytes));
    const QString text = CodePage::decodeTextFile(bytes);
    EXPECT_TRUE(text.contains("[SongChunksColors]\r\nChorus=65280,Припев,\"Кон\"\"ец\",\"a,b\"\r\nVerse=16777215\r\n"))
        << text.toStdString();
    EXPECT_FALSE(text.contains("Bridge"));
    EXPECT_TRUE(text.contains("SongsEndChunkPostText=***"));
    TMemIniFile again(path);
    ReadChunkLegend(again, legend);
    EXPECT_EQ(entries(legend), (QStringList{"Chorus=65280|Припев|Кон\"ец|a,b", "Verse=16777215"}));
}

// The kinds are named by the part labels, and an entry of a kind is also
// found by that name, in whichever language the labels are: the entries
// themselves and their keys stay as the file holds them.
TEST_F(Legend, AKindsEntryIsFoundByTheNameThePartLabelsGiveIt)
{
    const QStringList russian = {"Куплет", "Припев", "Запев", "Мост", "Вступление", "Кода", "Тег", "ENDOFMESSAGES"};
    const QStringList english = {"Verse", "Chorus", "Pre-chorus", "Bridge", "Intro", "Coda", "Tag", "ENDOFMESSAGES"};
    QStringList keys, names;
    for (const TChunkKind &kind : ChunkKinds()) {
        keys << kind.Key;
        names << ChunkKindName(kind, russian);
    }
    EXPECT_EQ(keys, (QStringList{"Verse", "Chorus", "Pre-Chorus", "Bridge", "Intro", "End", "Tag"}));
    EXPECT_EQ(names, russian.mid(0, 7));
    // A table that lacks a label names the kind by its key.
    EXPECT_EQ(ChunkKindName(ChunkKinds().at(6), russian.mid(0, 6)), "Tag");

    const struct
    {
        const char *name;
        int withRussian, withEnglish;
    } cases[] = {
        {"Кода", 4, -1},    // End's label, only in Russian
        {"coda", -1, 4},    // and in English
        {"Вступление", -1, -1}, // Intro's entry holds no colour
        {"Мост", 5, 5},     // Bridge's alternative name, either way
        {"Тег", 2, -1},
        {"Запев", -1, -1},  // Pre-Chorus has no entry
        {"End", 4, 4},      // the key itself
    };
    const TChunkNameIndex withRussian = ChunkNameIndex(legend, russian);
    const TChunkNameIndex withEnglish = ChunkNameIndex(legend, english);
    for (const auto &c : cases) {
        int color = 0;
        EXPECT_EQ(FindChunkColor(legend, withRussian, QString::fromUtf8(c.name), color), c.withRussian) << c.name;
        EXPECT_EQ(FindChunkColor(legend, withEnglish, QString::fromUtf8(c.name), color), c.withEnglish) << c.name;
        EXPECT_EQ(FindChunkColor(legend, index, QString::fromUtf8(c.name), color) >= 0,
                  QString::fromUtf8(c.name) == "End" || QString::fromUtf8(c.name) == "Мост")
            << c.name << " without labels";
    }
    EXPECT_EQ(entries(legend).size(), 6);
}
