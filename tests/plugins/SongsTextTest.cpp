// The songs page's texts without a window: part rows, song rows, the preview
// text of a part with the end-of-song marker, and a stored song number found
// again in a group.
#include "plugins/SongsTextUnit.h"

#include "tests/plugins/SongPartSample.h"

#include <gtest/gtest.h>

TEST(SongsText, APartsPreviewTextIsItsTrimmedLinesWithTheMarkerAfterTheLastPart)
{
    const struct
    {
        const char *text;
        bool last;
        const char *marker;
        const char *expected;
    } cases[] = {
        // A one-part song: its part is the last.
        {"Раз\r\nДва\r\n", true, "***", "Раз | Два | ***"},
        {"Раз\r\nДва\r\n", false, "***", "Раз | Два"},
        {"Раз\r\nДва\r\n", true, "", "Раз | Два"},
        {"", false, "***", ""},
        {"", true, "***", " | ***"},
        // Blanks around the middle line (and tabs, and a bare LF) are trimmed.
        {"Первая\r\n   Вторая \t\r\nТретья", false, "***", "Первая | Вторая | Третья"},
        {"Первая\nВторая\r\n", true, "Конец", "Первая | Вторая | Конец"},
    };
    for (const auto &c : cases) {
        const TSongChunk chunk = songPart("Куплет", QString::fromUtf8(c.text));
        EXPECT_EQ(SongPartPreviewText(chunk, c.last, QString::fromUtf8(c.marker)), QString::fromUtf8(c.expected))
            << c.text << " last " << c.last;
    }
}

TEST(SongsText, RowsShowNameAndLinesOrNumberAndTitle)
{
    EXPECT_EQ(SongPartRowText(songPart("Припев", " Слава \r\nАминь\r\n")), "Припев - Слава | Аминь");
    EXPECT_EQ(SongPartRowText(songPart("Пусто", "")), "Пусто - ");
    EXPECT_EQ(SongRowText(12, "Amazing Grace"), "12. Amazing Grace");
}

TEST(SongsText, ASongNumberIsFoundInTheAllSongsRowAndInItsGroups)
{
    TModuleItem songbook;
    songbook.Kind = mkSongbook;
    for (int i = 0; i < 6; ++i)
        songbook.Songs->AddNew()->Title = QStringLiteral("Песня %1").arg(i + 1);
    TSongGroup *morning = songbook.Groups->AddNew();
    morning->SongList = {songbook.Songs->Get(5), songbook.Songs->Get(0)};
    songbook.Groups->AddNew();

    const struct
    {
        int group, number, row;
    } cases[] = {
        {0, 5, 4}, {0, 1, 0},  {0, 6, 5},  {0, 7, -1}, {0, 0, -1}, {0, -1, -1},
        {1, 6, 0}, {1, 1, 1},  {1, 2, -1}, {2, 1, -1}, {3, 1, -1}, {-1, 1, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SongRowOfNumber(songbook, c.group, c.number), c.row) << c.group << " " << c.number;
}

// The part a stored entry opens, whose text (with the end marker after the
// song's last part) a show puts live and the entry's preview shows.
TEST(SongsText, TheStoredPlacesPartIsFoundWithWhetherItIsTheLast)
{
    TModuleItem songbook;
    songbook.Kind = mkSongbook;
    for (int i = 0; i < 3; ++i) {
        TSongName *song = songbook.Songs->AddNew();
        for (int p = 0; p <= i; ++p)
            song->Parts.AddNew()->Name = QStringLiteral("%1.%2").arg(i + 1).arg(p + 1);
    }
    songbook.Groups->AddNew()->SongList = {songbook.Songs->Get(2)};

    const struct
    {
        int group, number, part;
        const char *name;
        bool last;
    } cases[] = {
        {0, 1, 0, "1.1", true},  {0, 3, 1, "3.2", false}, {0, 3, 2, "3.3", true}, {1, 3, 2, "3.3", true},
        {1, 2, 0, nullptr, false}, {0, 2, 2, nullptr, false}, {0, 2, -1, nullptr, false}, {0, 4, 0, nullptr, false},
    };
    for (const auto &c : cases) {
        bool last = !c.last;
        const TSongChunk *part = SongPartAt(songbook, c.group, c.number, c.part, &last);
        if (!c.name) {
            EXPECT_EQ(part, nullptr) << c.group << " " << c.number << " " << c.part;
            continue;
        }
        ASSERT_NE(part, nullptr) << c.group << " " << c.number << " " << c.part;
        EXPECT_EQ(part->Name, QString::fromLatin1(c.name));
        EXPECT_EQ(last, c.last) << c.name;
    }
}
