// The songbook edits of the songs page without a window: groups and songs on
// the sample songbook ("Слава", "Аллилуйя", "Hosanna"; group "Все" lists the
// first two, "Первая" the first), a song's copy, the dates the attribute
// dialog reads and writes whatever the locale, charset rows and the file name
// a new songbook is offered under.
#include "plugins/SongbookEditUnit.h"

#include "modules/ModuleItemUnit.h"

#include "tests/modules/ModuleSamples.h"

#include <QLocale>

#include <functional>

namespace {

// The helpers read the fixture's own songbook, so a test that edits another one must bring its
// lists in here before comparing.
class SongbookEdit : public ::testing::Test
{
protected:
    void SetUp() override { ModuleSamples::fillSongbook(book); }

    // Row 0 stands for the whole songbook and row n for group n - 1. A row past the last group
    // gives an empty list, which the case deleting a group relies on for row 2.
    QStringList titles(int groupRow) const
    {
        QStringList result;
        for (const TSongName *song : SongsOfRow(book, groupRow))
            result.append(song->Title);
        return result;
    }
    QStringList groupNames() const
    {
        QStringList result;
        for (const TSongGroup *group : *book.Groups)
            result.append(group->Name);
        return result;
    }

    TModuleItem book;
};

struct EditCase
{
    const char *name;
    // The edit receives the songbook as an argument, since each case runs on a fresh one that
    // doesn't exist yet when the table is built.
    std::function<bool(TModuleItem &)> edit;
    // The value the edit returns; where it is false, the lists below must equal the initial ones.
    bool done;
    QStringList groups;
    // The titles expected at rows 0, 1 and 2 after the edit.
    QStringList all, first, second;
};

TEST_F(SongbookEdit, GroupAndSongEditsChangeTheRightLists)
{
    const QStringList initialAll{"Слава", "Аллилуйя", "Hosanna"};
    // The row an edit is given decides its reach. Deleting song 0 at row 0 takes "Слава" out of
    // the songbook and both groups, leaving "Первая" empty, while the same at row 1 only takes it
    // off that group's list. Moves work likewise: at row 0 they reorder the songbook and leave the
    // groups' own order alone.
    const QList<EditCase> cases = {
        {"delete group 1 keeps its songs", [](TModuleItem &b) { return DeleteSongGroup(b, 1); }, true,
         {"Первая"}, initialAll, {"Слава"}, {}},
        {"row 0 is no group", [](TModuleItem &b) { return DeleteSongGroup(b, 0); }, false,
         {"Все", "Первая"}, initialAll, {"Слава", "Аллилуйя"}, {"Слава"}},
        {"delete song 0 at row 0 leaves every group",
         [](TModuleItem &b) { return DeleteSong(b, 0, 0); }, true,
         {"Все", "Первая"}, {"Аллилуйя", "Hosanna"}, {"Аллилуйя"}, {}},
        {"delete song 0 at group 1 leaves that group only",
         [](TModuleItem &b) { return DeleteSong(b, 1, 0); }, true,
         {"Все", "Первая"}, initialAll, {"Аллилуйя"}, {"Слава"}},
        {"no song at that row", [](TModuleItem &b) { return DeleteSong(b, 2, 1); }, false,
         {"Все", "Первая"}, initialAll, {"Слава", "Аллилуйя"}, {"Слава"}},
        {"first song down at row 0", [](TModuleItem &b) { return MoveSong(b, 0, 0, 1); }, true,
         {"Все", "Первая"}, {"Аллилуйя", "Слава", "Hosanna"}, {"Слава", "Аллилуйя"}, {"Слава"}},
        {"last song not further down", [](TModuleItem &b) { return MoveSong(b, 0, 2, 1); }, false,
         {"Все", "Первая"}, initialAll, {"Слава", "Аллилуйя"}, {"Слава"}},
        {"second song up in group 1", [](TModuleItem &b) { return MoveSong(b, 1, 1, -1); }, true,
         {"Все", "Первая"}, initialAll, {"Аллилуйя", "Слава"}, {"Слава"}},
        {"group 2 up", [](TModuleItem &b) { return MoveSongGroup(b, 2, -1); }, true,
         {"Первая", "Все"}, initialAll, {"Слава"}, {"Слава", "Аллилуйя"}},
        {"group 1 not up into row 0", [](TModuleItem &b) { return MoveSongGroup(b, 1, -1); }, false,
         {"Все", "Первая"}, initialAll, {"Слава", "Аллилуйя"}, {"Слава"}},
        {"rename", [](TModuleItem &b) { return RenameSongGroup(b, 2, "Вторая"); }, true,
         {"Все", "Вторая"}, initialAll, {"Слава", "Аллилуйя"}, {"Слава"}},
        {"drop Hosanna onto group 2", [](TModuleItem &b) { return DropSong(b, 2, b.Songs->Get(2)); }, true,
         {"Все", "Первая"}, initialAll, {"Слава", "Аллилуйя"}, {"Слава", "Hosanna"}},
        {"drop onto row 0 refused", [](TModuleItem &b) { return DropSong(b, 0, b.Songs->Get(2)); }, false,
         {"Все", "Первая"}, initialAll, {"Слава", "Аллилуйя"}, {"Слава"}},
        {"drop onto a group holding it refused", [](TModuleItem &b) { return DropSong(b, 2, b.Songs->Get(0)); },
         false, {"Все", "Первая"}, initialAll, {"Слава", "Аллилуйя"}, {"Слава"}},
    };
    for (const EditCase &c : cases) {
        SCOPED_TRACE(c.name);
        TModuleItem b;
        ModuleSamples::fillSongbook(b);
        EXPECT_EQ(c.edit(b), c.done);
        // Groups list their songs by pointer, so they are emptied before the songs they point to.
        book.Groups->Clear();
        book.Songs->Clear();
        // Both lists have to change hands together. If only the groups were taken over, they would
        // point to songs that b still owns and destroys at the end of this pass.
        std::swap(book.Groups, b.Groups);
        std::swap(book.Songs, b.Songs);
        EXPECT_EQ(groupNames(), c.groups);
        EXPECT_EQ(titles(0), c.all);
        EXPECT_EQ(titles(1), c.first);
        EXPECT_EQ(titles(2), c.second);
    }
}

TEST_F(SongbookEdit, ADuplicatedGroupSharesTheSongRecords)
{
    // The result is the new group's row, not its index: it follows two groups, so it stands at row
    // 3.
    EXPECT_EQ(DuplicateSongGroup(book, 1, "Копия"), 3);
    EXPECT_EQ(groupNames(), (QStringList{"Все", "Первая", "Копия"}));
    // The lists hold pointers, so equality here means the same records in the same order and not
    // just equal titles.
    EXPECT_EQ(SongsOfRow(book, 3), SongsOfRow(book, 1));
    // The text is changed through the new group and read back through the old one, which works
    // only with a shared record.
    SongAtRow(book, 3, 0)->Parts.Get(0)->Text = "Новые слова";
    EXPECT_EQ(SongAtRow(book, 1, 0)->Parts.Get(0)->Text, "Новые слова");
    EXPECT_EQ(DuplicateSongGroup(book, 0, "Нет"), -1);
    // Row 4 also shows that the refused call before it added nothing: there were three groups, and
    // this one is the fourth.
    EXPECT_EQ(AddSongGroup(book, "Пустая"), 4);
    EXPECT_TRUE(SongsOfRow(book, 4).isEmpty());
}

TEST_F(SongbookEdit, ADuplicatedSongIsAnIndependentCopyAddedToTheRowsGroup)
{
    // The arguments are the group's row and the song's place in that row, here "Аллилуйя", which
    // has index 1 in the songbook too.
    TSongName *copy = DuplicateSong(book, 1, 1);
    ASSERT_NE(copy, nullptr);
    const TSongName *source = book.Songs->Get(1);
    EXPECT_EQ(book.Songs->Count(), 4);
    // The copy goes to the end of the songbook, so the numbers of the existing songs stay as they
    // were. In the group it is appended as well, not placed beside its source.
    EXPECT_EQ(book.Songs->Get(3), copy);
    EXPECT_EQ(titles(1), (QStringList{"Слава", "Аллилуйя", "Аллилуйя"}));
    EXPECT_EQ(titles(2), QStringList{"Слава"});
    // The loop runs over pointers to members, which the braced list allows only because all seven
    // fields have one type. A text field added to the song has to be added here to be compared.
    for (auto field : {&TSongName::Title, &TSongName::AltTitle, &TSongName::Poet, &TSongName::Composer,
                       &TSongName::Date, &TSongName::Note, &TSongName::Tune})
        EXPECT_EQ(copy->*field, source->*field);
    ASSERT_EQ(copy->Parts.Count(), 2);
    for (int p = 0; p < 2; ++p) {
        // Each part needs its own address; copying the pointers alone would make the edit below
        // show up in the source.
        EXPECT_NE(copy->Parts.Get(p), source->Parts.Get(p));
        EXPECT_EQ(copy->Parts.Get(p)->Name, source->Parts.Get(p)->Name);
        EXPECT_EQ(copy->Parts.Get(p)->Text, source->Parts.Get(p)->Text);
        EXPECT_EQ(copy->Parts.Get(p)->Align, source->Parts.Get(p)->Align);
        EXPECT_EQ(copy->Parts.Get(p)->Background, source->Parts.Get(p)->Background);
    }
    // A fixed value is checked as well, since the comparison above would also hold if both
    // backgrounds were empty.
    EXPECT_EQ(copy->Parts.Get(1)->Background, "b-key");
    copy->Parts.Get(0)->Text = "Другое";
    EXPECT_NE(source->Parts.Get(0)->Text, "Другое");

    // Assign replaces the parts a song had; a song assigned itself stays.
    TSongName target;
    // The target starts with a part of its own. Song 0 has one part, so an Assign that merely
    // appended would leave two.
    target.Parts.AddNew()->Name = "Старая";
    target.Assign(*book.Songs->Get(0));
    ASSERT_EQ(target.Parts.Count(), 1);
    EXPECT_EQ(target.Parts.Get(0)->Name, "Куплет 1");
    // Source and target are the same object here, so clearing the target's parts before copying
    // would leave nothing to copy.
    target.Assign(target);
    EXPECT_EQ(target.Parts.Count(), 1);

    // At row 0 the copy joins no group.
    DuplicateSong(book, 0, 2);
    EXPECT_EQ(titles(0).last(), "Hosanna");
    // Two songs plus the copy made at row 1 make three; the copy made at row 0 adds none.
    EXPECT_EQ(titles(1).size(), 3);
}

TEST_F(SongbookEdit, ANewSongJoinsTheSongbookAndTheGroupOfItsRow)
{
    auto song = std::make_unique<TSongName>();
    song->Title = "Новая";
    // Ownership passes to the songbook and song is null afterwards, so the result is read through
    // the rows.
    AddSong(book, 2, std::move(song));
    EXPECT_EQ(titles(0).last(), "Новая");
    EXPECT_EQ(titles(2), (QStringList{"Слава", "Новая"}));
    auto other = std::make_unique<TSongName>();
    other->Title = "Вторая";
    AddSong(book, 0, std::move(other));
    // Three sample songs and the two added make five, while group 1 keeps its two because neither
    // song was added at its row.
    EXPECT_EQ(titles(0).size(), 5);
    EXPECT_EQ(titles(1).size(), 2);
}

TEST(SongbookDates, DatesReadAndWriteDayMonthYearWhateverTheLocale)
{
    // A default-constructed QLocale is the application's current default. It is kept so that the
    // last line can restore it for the tests that run later in this process.
    const QLocale saved;
    // The United States locale puts the month first, so code following the locale would take 05.03
    // for the third of May.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(SongDateFromText("05.03.2021"), QDate(2021, 3, 5));
    EXPECT_EQ(SongDateText(QDate(2021, 3, 5)), "05.03.2021");
    EXPECT_FALSE(SongDateFromText("03/05/2021").isValid());
    EXPECT_FALSE(SongDateFromText("1999").isValid());
    EXPECT_FALSE(SongDateFromText("").isValid());
    EXPECT_EQ(SongbookDateFromText("05.03.2021 14:30:07"), QDateTime(QDate(2021, 3, 5), QTime(14, 30, 7)));
    // A missing time reads as midnight, and midnight is written without a time, so a plain date
    // survives being read and written back.
    EXPECT_EQ(SongbookDateFromText("05.03.2021"), QDateTime(QDate(2021, 3, 5), QTime(0, 0)));
    EXPECT_EQ(SongbookDateText(QDateTime(QDate(2021, 3, 5), QTime(14, 30, 7))), "05.03.2021 14:30:07");
    EXPECT_EQ(SongbookDateText(QDateTime(QDate(2021, 3, 5), QTime(0, 0))), "05.03.2021");

    // Clearing the tick empties a stored text that reads as a date, but "1999" does not read as
    // one and is kept as it stands. A ticked date replaces either.
    const struct
    {
        QString stored;
        bool ticked;
        QString written;
    } edits[] = {
        {"05.03.2021", true, "07.08.2022"}, {"05.03.2021", false, ""}, {"", false, ""},
        {"1999", false, "1999"},            {"1999", true, "07.08.2022"},
    };
    for (const auto &e : edits) {
        SCOPED_TRACE(e.stored.toStdString() + (e.ticked ? " ticked" : " cleared"));
        EXPECT_EQ(SongDateAfterEdit(e.stored, e.ticked, QDate(2022, 8, 7)), e.written);
        // The new time is midnight, which is why the songbook's function gives the same text as
        // the song's and one expected value serves both.
        EXPECT_EQ(SongbookDateAfterEdit(e.stored, e.ticked, QDateTime(QDate(2022, 8, 7), QTime(0, 0))), e.written);
    }
    // The checks above are EXPECTs, which carry on after a failure, so this line is still reached.
    // An ASSERT among them could leave the changed locale behind.
    QLocale::setDefault(saved);
}

TEST(SongbookCharsetTable, RowsMapToCharsetsAndAMissingRowKeepsTheSongbooksAtLeastOne)
{
    // An ASSERT, because the first and last entries are read next. Seventeen entries make the
    // valid rows 0 to 16.
    ASSERT_EQ(SongbookCharsets.size(), 17);
    EXPECT_STREQ(SongbookCharsets.first().Name, "DEFAULT");
    EXPECT_STREQ(SongbookCharsets.last().Name, "OEM");
    const struct
    {
        // Row -1 stands for a charset that isn't in the table.
        int charset, row;
    } rows[] = {{1, 0}, {77, 1}, {204, 13}, {255, 16}, {0, -1}, {2, -1}, {205, -1}};
    for (const auto &r : rows)
        EXPECT_EQ(SongbookCharsetRow(r.charset), r.row) << r.charset;
    // A valid row decides alone, and the songbook's own charset is ignored. For a missing row, be
    // it -1 or 17, one past the end, the songbook's charset is kept but raised to 1 if lower: 2
    // stays 2, while 0 and -5 give 1.
    EXPECT_EQ(SongbookCharsetOfRow(13, 0), 204);
    EXPECT_EQ(SongbookCharsetOfRow(-1, 0), 1);
    EXPECT_EQ(SongbookCharsetOfRow(-1, 2), 2);
    EXPECT_EQ(SongbookCharsetOfRow(17, -5), 1);
}

TEST(SongbookFileName, TheShortNameIsOfferedFitForAFileName)
{
    // Each character unfit for a file name becomes an underscore and blanks inside stay, so "A/B:
    // c?" gives "A_B_ c_". The name ".." turns into a single underscore, and a blank short name
    // gives an empty result without even the extension.
    const struct
    {
        QString shortName, file;
    } names[] = {
        {"ПХ", "ПХ.lmm"}, {"A/B: c?", "A_B_ c_.lmm"}, {"", ""}, {"  ", ""}, {"..", "_.lmm"},
    };
    for (const auto &n : names)
        EXPECT_EQ(ProposedSongbookFileName(n.shortName), n.file) << n.shortName.toStdString();
}

} // namespace
