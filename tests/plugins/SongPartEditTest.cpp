// The part edits of the songs page without a window, the part editor's text
// at its edge (CR LF stored, "\n" edited) and where the editor stands over
// the preview panel for given screen sizes.
#include "plugins/SongEditChunkUnit.h"
#include "plugins/SongbookEditUnit.h"

#include "modules/ModuleItemUnit.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A song of parts A (centred, picture "a.jpg"), B and C.
void fillSong(TSongName &song)
{
    // The three alignments differ and only A has a picture, so a copy or a move that mixes up
    // parts shows in the checks.
    const struct
    {
        const char *name, *text;
        int align;
        const char *background;
    } parts[] = {{"A", "a1\r\na2", 3, "a.jpg"}, {"B", "b", 0, ""}, {"C", "c", 1, ""}};
    for (const auto &p : parts) {
        // The picture is not among the arguments of AddSongPart and is set on the part it returns,
        // which already belongs to the song.
        TSongChunk *part = AddSongPart(song, QString::fromUtf8(p.name), QString::fromUtf8(p.text), p.align);
        part->Background = QString::fromUtf8(p.background);
    }
}

// With one-letter part names the result shows count and order at once: "ACB" means that C moved
// above B.
QString names(const TSongName &song)
{
    QString result;
    for (const TSongChunk *part : song.Parts)
        result += part->Name;
    return result;
}

TEST(SongPartEdit, EachEditChangesTheSongAsTheListShowsIt)
{
    const struct
    {
        const char *what;
        std::function<bool(TSongName &)> edit;
        // An edit that cannot be done returns false, or a null pointer when duplicating, and has
        // to leave the song as "ABC".
        bool done;
        const char *names;
    } rows[] = {
        {"delete the last", [](TSongName &s) { return DeleteSongPart(s, 2); }, true, "AB"},
        {"delete the first", [](TSongName &s) { return DeleteSongPart(s, 0); }, true, "BC"},
        {"delete outside", [](TSongName &s) { return DeleteSongPart(s, 3); }, false, "ABC"},
        {"duplicate the first at the end", [](TSongName &s) { return DuplicateSongPart(s, 0) != nullptr; }, true,
         "ABCA"},
        {"duplicate nothing", [](TSongName &s) { return DuplicateSongPart(s, -1) != nullptr; }, false, "ABC"},
        {"move the first down", [](TSongName &s) { return MoveSongPart(s, 0, 1); }, true, "BAC"},
        {"move the last up", [](TSongName &s) { return MoveSongPart(s, 2, -1); }, true, "ACB"},
        {"move the first up", [](TSongName &s) { return MoveSongPart(s, 0, -1); }, false, "ABC"},
        {"move the last down", [](TSongName &s) { return MoveSongPart(s, 2, 1); }, false, "ABC"},
        {"align outside", [](TSongName &s) { return SetSongPartAlign(s, 5, 3); }, false, "ABC"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        // Each row starts from a new song, so its result does not depend on the rows before it.
        TSongName song;
        fillSong(song);
        EXPECT_EQ(row.edit(song), row.done);
        EXPECT_EQ(names(song), QString::fromUtf8(row.names));
    }
}

TEST(SongPartEdit, ADuplicateCopiesNameTextAndAlignmentButNotThePicture)
{
    TSongName song;
    fillSong(song);
    const TSongChunk *copy = DuplicateSongPart(song, 0);
    ASSERT_EQ(song.Parts.Count(), 4);
    // The returned pointer is the part held by the song, not a separate copy, so changing it
    // changes the song.
    EXPECT_EQ(song.Parts.Get(3), copy);
    EXPECT_EQ(copy->Name, "A");
    EXPECT_EQ(copy->Text, "a1\r\na2");
    EXPECT_EQ(copy->Align, 3);
    EXPECT_EQ(copy->Background, "");
    // The original must keep its picture; only the copy goes without.
    EXPECT_EQ(song.Parts.Get(0)->Background, "a.jpg");

    EXPECT_TRUE(SetSongPartAlign(song, 1, 2));
    EXPECT_EQ(song.Parts.Get(1)->Align, 2);
}

// The count is the one after the delete. Removing row 2 of three leaves two, so the selection
// falls back to row 1; with nothing left it is -1, no row.
TEST(SongPartEdit, TheRowAfterADeleteIsTheSameOrTheNewLast)
{
    const struct
    {
        int row, count, expected;
    } rows[] = {{0, 2, 0}, {1, 2, 1}, {2, 2, 1}, {0, 0, -1}};
    for (const auto &row : rows)
        EXPECT_EQ(PartRowAfterDelete(row.row, row.count), row.expected) << row.row << " of " << row.count;
}

TEST(SongPartEdit, AnEditorSeesLineFeedsAndTheSongbookKeepsCrLf)
{
    const struct
    {
        const char *stored, *edited;
    } rows[] = {
        {"one\r\ntwo", "one\ntwo"},
        {"", ""},
        {"end\r\n", "end\n"},
        {"\r\n\r\n", "\n\n"},
    };
    // Each pair is checked in both directions, so opening a part and storing it unchanged does not
    // alter its line breaks.
    for (const auto &row : rows) {
        EXPECT_EQ(PartTextForEditor(QString::fromUtf8(row.stored)), QString::fromUtf8(row.edited)) << row.stored;
        EXPECT_EQ(PartTextFromEditor(QString::fromUtf8(row.edited)), QString::fromUtf8(row.stored)) << row.edited;
    }
    // Old line ends of pasted or imported text come out as CR LF too.
    EXPECT_EQ(PartTextFromEditor("a\rb\r\nc"), "a\r\nb\r\nc");
    EXPECT_EQ(PartTextForEditor("a\rb"), "a\nb");
}

// Left is the panel's x plus 12 plus half of 320 minus the width: for 385 that is 100 + 12 - 32 =
// 80. Top is the panel's y minus the height, 500 - 261 = 239, and not less than 0. Then the right
// edge is held inside the work area: 1400 would give 1380, but 1380 + 385 passes 1600, so left
// becomes 1215. That edge is the area's start plus its width, which is why 1680 stays on a screen
// running from 1600 to 2880.
TEST(SongPartEdit, TheEditorStandsAboveThePanelAndStaysInsideTheWorkArea)
{
    const QRect screen(0, 0, 1600, 1000);
    const struct
    {
        const char *what;
        QPoint origin;
        QSize size;
        // An empty rectangle stands for an unknown work area and turns off the pull to the left,
        // so 1380 stays.
        QRect workArea;
        QPoint expected;
    } rows[] = {
        {"wider than 320: half the excess to the left", {100, 500}, {385, 261}, screen, {80, 239}},
        {"odd excess truncated toward zero", {100, 500}, {386, 261}, screen, {79, 239}},
        {"narrower than 320: moves right", {100, 500}, {301, 200}, screen, {121, 300}},
        {"top above the screen becomes 0", {100, 200}, {385, 261}, screen, {80, 0}},
        {"exactly at the right edge stays", {1235, 500}, {385, 261}, screen, {1215, 239}},
        {"past the right edge pulled back", {1400, 600}, {385, 261}, screen, {1215, 339}},
        {"a docked panel narrows the work area", {1200, 600}, {385, 261}, QRect(0, 0, 1500, 1000), {1115, 339}},
        {"a work area starting right of 0", {1700, 600}, {385, 261}, QRect(1600, 0, 1280, 1024), {1680, 339}},
        {"no work area: nothing pulled back", {1400, 600}, {385, 261}, QRect(), {1380, 339}},
    };
    for (const auto &row : rows)
        EXPECT_EQ(PartEditorPosition(row.origin, row.size, row.workArea), row.expected) << row.what;
}

} // namespace
