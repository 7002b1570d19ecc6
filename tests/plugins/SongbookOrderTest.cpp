// The songs page's quick choice of a song and a part from typed text, and
// the order of the songs without a window: a song moved to a new number, a
// group and the whole songbook sorted by number and by title.
#include "plugins/SongbookOrderUnit.h"

#include "modules/ModuleItemUnit.h"

#include <gtest/gtest.h>

namespace {

// Songs 0..13; song 11 is number 12. The group "Избранное" lists songs 13,
// 11 and 0 in that order.
void fillOrderBook(TModuleItem &book)
{
    book.Kind = mkSongbook;
    book.Songs = std::make_unique<TClassesList<TSongName>>();
    book.Groups = std::make_unique<TClassesList<TSongGroup>>();
    // Each pair is a title and the song's other title. Repeated words and both spellings with ё
    // and е are spread over them, so the expected rows depend on this order.
    const std::pair<const char *, const char *> titles[] = {
        {"Благодать", ""},
        {"Ёлка зелёная", ""},
        {"Amazing Grace", ""},
        {"Свет небесный, свет", "Утренний свет любви"},
        {"Слава Богу", "Свет любви"},
        {"Любовь и свет", ""},
        {"Береза", ""},
    };
    for (const auto &[title, alt] : titles) {
        TSongName *song = book.Songs->AddNew();
        song->Title = QString::fromUtf8(title);
        song->AltTitle = QString::fromUtf8(alt);
    }
    // Since C++17 the right side of an assignment is evaluated first, so Count is read before
    // AddNew adds the song. The eighth song, at index 7, is thus named "Песня 8", and its name
    // agrees with its number.
    while (book.Songs->Count() < 14)
        book.Songs->AddNew()->Title = QStringLiteral("Песня %1").arg(book.Songs->Count() + 1);
    TSongGroup *group = book.Groups->AddNew();
    group->Name = QStringLiteral("Избранное");
    // The group holds pointers to the songbook's own songs, so moving a song changes its number
    // without touching this list.
    group->SongList = {book.Songs->Get(13), book.Songs->Get(11), book.Songs->Get(0)};
}

// For the whole songbook a row equals the song's index, which makes the expected rows easy to
// compare with the group's.
QList<int> allRows(const TModuleItem &book)
{
    QList<int> rows;
    for (int i = 0; i < book.Songs->Count(); ++i)
        rows.append(i);
    return rows;
}

QStringList titlesOf(const QList<TSongName *> &songs)
{
    QStringList titles;
    for (const TSongName *song : songs)
        titles.append(song->Title);
    return titles;
}

QStringList songbookTitles(const TModuleItem &book)
{
    QStringList titles;
    for (const TSongName *song : *book.Songs)
        titles.append(song->Title);
    return titles;
}

class SongbookOrder : public ::testing::Test
{
protected:
    void SetUp() override { fillOrderBook(book); }
    TModuleItem book;
};

struct SongMatchCase
{
    const char *text;
    bool group;
    // The place within the rows handed in, not the song's index in the songbook; -1 if no row
    // fits.
    int row;
    // True whenever the text was read as a number, even if no row has it. "99" thus gives row -1
    // by number and isn't tried as a title word.
    bool byNumber;
};

TEST_F(SongbookOrder, SongQuickInputChoosesByNumberOrTitleWords)
{
    // The same songs in the same order as in the sample group. Number 12 is song 11, which stands
    // second here and so gives row 1.
    const QList<int> groupRows = {13, 11, 0};
    // For "свет любви", song 3's title holds "свет" but not "любви", so its other title is not
    // consulted although it has both. Song 4's title holds neither, so its other title "Свет
    // любви" counts and row 4 wins. Typed words may be beginnings, as "благо" for "Благодать".
    const SongMatchCase cases[] = {
        {"12", false, 11, true},
        {"12", true, 1, true},             // number 12 is the group's second row
        {" 1 ", true, 2, true},
        {"99", false, -1, true},           // no shown song has it
        {"5", true, -1, true},
        {"любовь свет", false, 5, false},  // both words, in any order
        {"свет любовь", false, 5, false},
        {"свет любви", false, 4, false},   // song 3's title holds one word: its other title does not count
        {"утренний", false, 3, false},     // a title without the word: the other title
        {"елка", false, 1, false},         // ё equals е both ways
        {"зелёная ёлка", false, 1, false},
        {"берёза", false, 6, false},
        {"Слава, богу!", false, 4, false}, // punctuation is no part of a word
        {"небесный свет", false, 3, false},
        {"AMAZING grace", false, 2, false},
        {"песня 12", true, 1, false},
        {"благо", true, 2, false},
        {"нет такой", false, -1, false},
        {"", false, -1, false},
        {"  ", false, -1, false},
        {"!?", false, -1, false},
    };
    for (const SongMatchCase &c : cases) {
        const TSongQuickMatch match =
            MatchSongQuickInput(book, c.group ? groupRows : allRows(book), QString::fromUtf8(c.text));
        EXPECT_EQ(match.Row, c.row) << c.text;
        EXPECT_EQ(match.ByNumber, c.byNumber) << c.text;
    }
}

TEST(SongPartQuickInput, FirstRowHoldingEveryWord)
{
    const QStringList rows = {QStringLiteral("Куплет 1 - Свет утра | над землёй"),
                              QStringLiteral("Припев - Слава | Аллилуйя"),
                              QStringLiteral("Куплет 2 - Слава утру")};
    // "утр слава" skips row 1, which has "Слава" but no word beginning with "утр". "куплет земле"
    // finds "землёй" because ё counts as е, and "слава" alone fits two rows and takes the first.
    const std::pair<const char *, int> cases[] = {
        {"слава", 1}, {"утр слава", 2}, {"куплет земле", 0}, {"ЗЕМЛЁЙ", 0}, {"1 свет", 0},
        {"аллилуйя!", 1}, {"нет", -1}, {"", -1}, {" | ", -1},
    };
    for (const auto &[text, row] : cases)
        EXPECT_EQ(MatchPartQuickInput(rows, QString::fromUtf8(text)), row) << text;
    // Without rows there is nothing to choose, which gives the same -1 as text that fits no row.
    EXPECT_EQ(MatchPartQuickInput({}, QStringLiteral("слава")), -1);
}

struct MoveCase
{
    // The song's old index and the returned index count from 0, the number from 1, so a number
    // within the songbook comes back one less.
    int from, number, index;
    QStringList head; // the first titles afterwards
};

TEST_F(SongbookOrder, SetNumberMovesTheSongAndRenumbersTheOthers)
{
    const QStringList before = songbookTitles(book);
    const MoveCase cases[] = {
        {4, 1, 0, {"Слава Богу", "Благодать", "Ёлка зелёная", "Amazing Grace", "Свет небесный, свет", "Любовь и свет"}},
        {0, 3, 2, {"Ёлка зелёная", "Amazing Grace", "Благодать", "Свет небесный, свет"}},
        {2, 3, 2, {"Благодать", "Ёлка зелёная", "Amazing Grace"}},
    };
    for (const MoveCase &c : cases) {
        // Each case starts from the unmoved order, since a move renumbers the songs that the next
        // case picks by index.
        TModuleItem moved;
        fillOrderBook(moved);
        EXPECT_EQ(MoveSongToNumber(moved, moved.Songs->Get(c.from), c.number), c.index) << c.from << "->" << c.number;
        // Only as many titles are compared as the case lists. For the move of song 0 to number 3,
        // songs 1 and 2 shift up and it lands at index 2; in the last case the song already has
        // its number and nothing shifts.
        EXPECT_EQ(songbookTitles(moved).mid(0, c.head.size()), c.head) << c.from << "->" << c.number;
        EXPECT_EQ(moved.Songs->Count(), 14);
    }
    // Past the end: the last song; the group keeps its order.
    TSongName *first = book.Songs->Get(0);
    // Number 15 is one more than the fourteen songs there are, so it is brought down to the last
    // place, index 13.
    EXPECT_EQ(MoveSongToNumber(book, first, 15), 13);
    EXPECT_EQ(book.Songs->Get(13), first);
    EXPECT_EQ(songbookTitles(book).mid(0, 13), before.mid(1));
    // "Благодать" is now the songbook's last song, yet it keeps its place in the group, whose list
    // is independent of the numbers.
    EXPECT_EQ(titlesOf(book.Groups->Get(0)->SongList), (QStringList{"Песня 14", "Песня 12", "Благодать"}));
    // Refused: nothing moves.
    TSongName foreign;
    // Numbers begin at 1, so 0 is refused and not brought up to the first place, unlike a number
    // past the end.
    EXPECT_EQ(MoveSongToNumber(book, book.Songs->Get(3), 0), -1);
    EXPECT_EQ(MoveSongToNumber(book, &foreign, 1), -1);
    EXPECT_EQ(book.Songs->Get(13), first);
    EXPECT_EQ(book.Songs->Count(), 14);
}

TEST(SongNumber, TypedTextReadsAsAnIntegerOrMinusOne)
{
    // The whole text has to be an integer, apart from blanks around it, so "2a" and "1.5" fail.
    // Zero and negative numbers pass through, and refusing them is left to the code that uses the
    // number.
    const std::pair<const char *, int> cases[] = {{"3", 3}, {" 7 ", 7}, {"0", 0}, {"-5", -5},
                                                 {"abc", -1}, {"", -1}, {"2a", -1}, {"1.5", -1}};
    for (const auto &[text, number] : cases)
        EXPECT_EQ(SongNumberFromText(QString::fromUtf8(text)), number) << text;
}

TEST(SongTitleOrder, LettersAlikeLatinFirstYoBeforeA)
{
    TModuleItem book;
    book.Songs = std::make_unique<TClassesList<TSongName>>();
    book.Groups = std::make_unique<TClassesList<TSongGroup>>();
    for (const char *title : {"яблоко", "Ωmega", "Apple", "ёж", "Арбуз", "banana", "1 псалом", "Ель", "apricot"})
        book.Songs->AddNew()->Title = QString::fromUtf8(title);
    // Row 0 is the whole songbook, and the last argument chooses the order: true by title, false
    // by number.
    ASSERT_TRUE(SortSongsOfRow(book, 0, true));
    // Digits come first, then Latin, then Cyrillic with ё ahead of а, and the Greek letter last.
    // Case doesn't count, so "Apple" stands before "apricot" by its third letter.
    EXPECT_EQ(songbookTitles(book),
              (QStringList{"1 псалом", "Apple", "apricot", "banana", "ёж", "Арбуз", "Ель", "яблоко", "Ωmega"}));

    TSongName a, b;
    // The results are exactly -1, 0 or 1, not just a sign. A title that begins another one comes
    // before it, and an empty title comes before both.
    const std::tuple<const char *, const char *, int> cases[] = {
        {"Ель", "ель", 0}, {"ЁЖ", "ёж", 0}, {"ёж", "ад", -1}, {"zebra", "азбука", -1},
        {"Свет", "Светлый", -1}, {"", "а", -1}, {"Ωmega", "яблоко", 1},
    };
    for (const auto &[x, y, order] : cases) {
        a.Title = QString::fromUtf8(x);
        b.Title = QString::fromUtf8(y);
        EXPECT_EQ(CompareSongTitles(&a, &b), order) << x << " / " << y;
        // Swapping the titles must negate the result; a sort with a comparison that breaks this
        // has no defined order.
        EXPECT_EQ(CompareSongTitles(&b, &a), -order) << y << " / " << x;
    }
}

TEST_F(SongbookOrder, SortingAGroupChangesOnlyThatGroup)
{
    const QStringList before = songbookTitles(book);
    TSongGroup *group = book.Groups->Get(0);
    ASSERT_TRUE(SortSongsOfRow(book, 1, false));
    // By number means by place in the songbook: indexes 13, 11 and 0 become 0, 11 and 13.
    EXPECT_EQ(titlesOf(group->SongList), (QStringList{"Благодать", "Песня 12", "Песня 14"}));
    // The list is filled anew, out of title order, so the sort by title has something to do after
    // the sort by number.
    group->SongList = {book.Songs->Get(13), book.Songs->Get(2), book.Songs->Get(0)};
    ASSERT_TRUE(SortSongsOfRow(book, 1, true));
    EXPECT_EQ(titlesOf(group->SongList), (QStringList{"Amazing Grace", "Благодать", "Песня 14"}));
    EXPECT_EQ(songbookTitles(book), before);

    // Row 0 by number: the songbook is in number order already.
    EXPECT_TRUE(SortSongsOfRow(book, 0, false));
    EXPECT_EQ(songbookTitles(book), before);
    // There is one group, so row 2 doesn't exist and the sort is refused. Compare row 0 above,
    // which succeeds although no song moves.
    EXPECT_FALSE(SortSongsOfRow(book, 2, true));

    // Row 0 by title renumbers every song; the group keeps its order.
    ASSERT_TRUE(SortSongsOfRow(book, 0, true));
    // "Ёлка зелёная" precedes "Береза" because ё sorts ahead of the whole alphabet.
    EXPECT_EQ(songbookTitles(book).mid(0, 4), (QStringList{"Amazing Grace", "Ёлка зелёная", "Береза", "Благодать"}));
    EXPECT_EQ(titlesOf(group->SongList), (QStringList{"Amazing Grace", "Благодать", "Песня 14"}));
    // Songs are compared by their present places in the list, so after the sort "Amazing Grace" at
    // index 0 comes before "Благодать" at index 3.
    EXPECT_EQ(CompareSongIndexes(*book.Songs, book.Songs->Get(0), book.Songs->Get(3)), -1);
    EXPECT_EQ(CompareSongIndexes(*book.Songs, book.Songs->Get(3), book.Songs->Get(0)), 1);
    EXPECT_EQ(CompareSongIndexes(*book.Songs, book.Songs->Get(3), book.Songs->Get(3)), 0);
}

} // namespace
