// Quote records: copies of quotes and journal entries, search hits as quotes,
// verse runs from a selection and back, and a book's place inside its group
// against its place among all books.
#include "mainwindow/window/QuoteUnit.h"

#include "tests/mainwindow/WindowTestSupport.h"

#include <QListWidget>
#include <gtest/gtest.h>

#include <utility>

namespace {

using Runs = QList<std::pair<int, int>>;

// Turns a run list into value pairs that gtest can compare with ==. A null list and an empty one
// both come out as no runs, so tests that must tell them apart check the pointer as well.
Runs runsOf(const TVersRangeList *ranges)
{
    Runs runs;
    if (ranges)
        for (const TVersRange *range : *ranges)
            runs.append({range->From, range->To});
    return runs;
}

// Puts a new list in place of the old one instead of adding to it, so a raw pointer taken earlier
// from the same unique_ptr is dangling after this call.
void setRuns(std::unique_ptr<TVersRangeList> &ranges, const Runs &runs)
{
    ranges = std::make_unique<TVersRangeList>();
    for (const auto &[from, to] : runs)
        ranges->Add(new TVersRange(from, to));
}

// The four constructor arguments are all different, so two of them swapped would show. ClassIndex
// stays 0 although Class is 2: the constructor does not derive one from the other.
TEST(QuoteRecords, NewQuotesAndJournalItemsStartCleared)
{
    const TQuote quote(2, 5, 3, 16);
    EXPECT_EQ(quote.Class, 2);
    EXPECT_EQ(quote.Book, 5);
    EXPECT_EQ(quote.Chapter, 3);
    EXPECT_EQ(quote.Verse, 16);
    EXPECT_EQ(quote.ClassIndex, 0);
    EXPECT_EQ(quote.Extra, 0);
    ASSERT_NE(quote.BookRecord, nullptr);
    EXPECT_EQ(quote.Ranges, nullptr);
    EXPECT_EQ(quote.QuoteCharSet, 1);
    EXPECT_TRUE(quote.QuoteFont.isEmpty() && quote.Reference.isEmpty() && quote.Quote.isEmpty());

    // A journal item starts with charset 0 where a quote starts with 1, so the two defaults cannot
    // be folded into one.
    const TJournalItem item;
    EXPECT_EQ(item.QuoteCharSet, 0);
    EXPECT_TRUE(item.QuoteFont.isEmpty());
    EXPECT_EQ(item.Module(), 0);
    EXPECT_EQ(item.HeadWidth(), 0);
}

// The source also gets values that must stay behind (Extra 55, Group 2, one chapter), because a
// field left at its default could not show whether Assign copied it.
TEST(QuoteRecords, AssignCopiesPositionTextsBookNamesAndRunsButNotTheFont)
{
    TQuote source(1, 4, 2, 7);
    source.ClassIndex = 1;
    source.Extra = 55;
    source.Reference = QStringLiteral("От Иоанна 3:16 ");
    source.Quote = QStringLiteral("16. Ибо так возлюбил Бог мир");
    source.ModuleShortName = QStringLiteral("RST ");
    source.ModuleShortNameSecond = QStringLiteral("KJV ");
    source.QuoteFont = QStringLiteral("Liberation Serif");
    source.QuoteCharSet = 204;
    source.BookRecord->PathName = QStringLiteral("43_john.htm");
    source.BookRecord->ShortNames = QStringList{QStringLiteral("Ин"), QStringLiteral("Иоан")};
    source.BookRecord->FullName = QStringLiteral("От Иоанна");
    source.BookRecord->ChapterQty = 21;
    source.BookRecord->Group = 2;
    source.BookRecord->Chapters.AddNew()->Verses = QStringList{QStringLiteral("1. В начале")};
    setRuns(source.Ranges, {{2, 4}, {7, 7}});

    TQuote copy;
    // Set before Assign so that a kept font can be told from a copied or a cleared one.
    copy.QuoteFont = QStringLiteral("Arial");
    copy.Assign(source);
    EXPECT_EQ(copy.Class, 1);
    EXPECT_EQ(copy.Book, 4);
    EXPECT_EQ(copy.Chapter, 2);
    EXPECT_EQ(copy.Verse, 7);
    EXPECT_EQ(copy.ClassIndex, 1);
    EXPECT_EQ(copy.Reference, source.Reference);
    EXPECT_EQ(copy.Quote, source.Quote);
    EXPECT_EQ(copy.ModuleShortName, source.ModuleShortName);
    EXPECT_EQ(copy.ModuleShortNameSecond, source.ModuleShortNameSecond);
    EXPECT_EQ(copy.BookRecord->PathName, source.BookRecord->PathName);
    EXPECT_EQ(copy.BookRecord->ShortNames, source.BookRecord->ShortNames);
    EXPECT_EQ(copy.BookRecord->FullName, source.BookRecord->FullName);
    EXPECT_EQ(copy.BookRecord->ChapterQty, 21);
    // The names are equal but the record is another object, and the same holds for the run list
    // below. Sharing either would let a change to one quote show up in the other.
    EXPECT_NE(copy.BookRecord, source.BookRecord);
    EXPECT_EQ(runsOf(copy.Ranges.get()), (Runs{{2, 4}, {7, 7}}));
    EXPECT_NE(copy.Ranges.get(), source.Ranges.get());
    // The book's group and chapters, the head width, the font and its
    // charset are the copy's own.
    EXPECT_EQ(copy.BookRecord->Group, 0);
    EXPECT_TRUE(copy.BookRecord->Chapters.isEmpty());
    EXPECT_EQ(copy.Extra, 0);
    EXPECT_EQ(copy.QuoteFont, QStringLiteral("Arial"));
    // Still the constructor's 1, not the source's 204.
    EXPECT_EQ(copy.QuoteCharSet, 1);

    // Runs are replaced, not added; a source without runs leaves an empty list.
    setRuns(source.Ranges, {{1, 1}});
    // The copy still holds 2-4 and 7 from the first Assign; appending would give three runs here.
    copy.Assign(source);
    EXPECT_EQ(runsOf(copy.Ranges.get()), (Runs{{1, 1}}));
    source.Ranges.reset();
    // The source's list is now null, while the copy has one from the call before. It must be
    // emptied and not dropped, or the old run 1-1 would outlive its source.
    copy.Assign(source);
    ASSERT_NE(copy.Ranges, nullptr);
    EXPECT_TRUE(copy.Ranges->isEmpty());
}

// The quote starts out filled with other values, names and a run, so whatever SetFromReference
// failed to overwrite or clear would be seen.
TEST(QuoteRecords, ASearchHitBecomesAQuoteOfItsBranch)
{
    TQuote quote(0, 9, 9, 9);
    quote.ModuleShortName = QStringLiteral("RST ");
    quote.ModuleShortNameSecond = QStringLiteral("KJV ");
    setRuns(quote.Ranges, {{1, 3}});
    TReference hit;
    hit.Class = 1;
    hit.Book = 3;
    hit.Chapter = 2;
    hit.Verse = 15;
    quote.SetFromReference(hit);
    // A hit counts its branches from 0 and a quote from 1, so branch 1 becomes 2 in both Class and
    // ClassIndex. In a quote, 0 is kept for a place among all books. The book, chapter and verse
    // go over unshifted.
    EXPECT_EQ(quote.Class, 2);
    EXPECT_EQ(quote.ClassIndex, 2);
    EXPECT_EQ(quote.Book, 3);
    EXPECT_EQ(quote.Chapter, 2);
    EXPECT_EQ(quote.Verse, 15);
    ASSERT_NE(quote.Ranges, nullptr);
    EXPECT_TRUE(quote.Ranges->isEmpty());
    EXPECT_TRUE(quote.ModuleShortName.isEmpty() && quote.ModuleShortNameSecond.isEmpty());
}

// A journal item keeps its own values in the fields of a reference. The accessors return
// references, so writing Chunk sets Verse, Group sets Book, Module sets Class and HeadWidth sets
// Extra.
TEST(QuoteRecords, JournalItemWordsAndCopy)
{
    TJournalItem source;
    source.Chunk() = 2;
    // The song is a whole number of its own, past what a 16-bit word holds.
    source.Song() = 49999;
    source.Group() = 1;
    source.Module() = 3;
    source.HeadWidth() = 80;
    source.QuoteFont = QStringLiteral("Liberation Sans");
    source.QuoteCharSet = 204;
    EXPECT_EQ(source.Verse, 2);
    EXPECT_EQ(source.Song(), 49999);
    EXPECT_EQ(source.Book, 1);
    EXPECT_EQ(source.Class, 3);
    EXPECT_EQ(source.Extra, 80);

    TJournalItem copy;
    // Unlike a quote's Assign, this one takes the head width, the font and the charset along.
    copy.Assign(source);
    EXPECT_EQ(TReference::Compare(copy, source), 0);
    EXPECT_EQ(copy.Song(), 49999);
    EXPECT_EQ(copy.HeadWidth(), 80);
    EXPECT_EQ(copy.QuoteFont, source.QuoteFont);
    EXPECT_EQ(copy.QuoteCharSet, 204);
}

// One common spelling is enough, wherever it stands in the lists. The comparison minds case, so
// "Jn" and "jn" do not match, and a null second book shares nothing.
TEST(QuoteRecords, BooksShareAnAbbreviationOnlyWhenSpelledAlike)
{
    TBook john, johnEn, other;
    john.ShortNames = QStringList{QStringLiteral("Ин"), QStringLiteral("Jn")};
    johnEn.ShortNames = QStringList{QStringLiteral("John"), QStringLiteral("Jn")};
    other.ShortNames = QStringList{QStringLiteral("jn")};
    EXPECT_TRUE(BooksShareAbbreviation(&john, &johnEn));
    EXPECT_FALSE(BooksShareAbbreviation(&john, &other));
    EXPECT_FALSE(BooksShareAbbreviation(&john, nullptr));
}

// Rows count from 0 and verses from 1: rows 1, 2, 3 become the run 2-4, and the lone row 5 becomes
// 6-6. A gap in the rows starts a new run.
TEST(QuoteRecords, SelectedRowsBecomeVerseRuns)
{
    const struct
    {
        QList<int> rows;
        Runs runs;
    } cases[] = {
        {{1, 2, 3, 5}, {{2, 4}, {6, 6}}},
        {{1, 2, 3, 6}, {{2, 4}, {7, 7}}},
        {{0, 2, 4}, {{1, 1}, {3, 3}, {5, 5}}},
        {{0, 1, 2, 3}, {{1, 4}}},
    };
    for (const auto &c : cases) {
        // Starts null in each case, so RowsToRanges has to make the list itself.
        std::unique_ptr<TVersRangeList> ranges;
        RowsToRanges(c.rows, ranges);
        EXPECT_EQ(runsOf(ranges.get()), c.runs);
    }

    // One verse or none makes no runs: a list is emptied, no list is made.
    std::unique_ptr<TVersRangeList> none;
    RowsToRanges({4}, none);
    EXPECT_EQ(none, nullptr);
    std::unique_ptr<TVersRangeList> old;
    setRuns(old, {{1, 9}});
    RowsToRanges({4}, old);
    ASSERT_NE(old, nullptr);
    EXPECT_TRUE(old->isEmpty());
}

// The second argument is the number of verses in the list. Run 2-4 gives rows 1 to 3; with four
// verses, run 3-9 is cut to rows 2 and 3.
TEST(QuoteRecords, VerseRunsSelectRowsUpToTheListEnd)
{
    std::unique_ptr<TVersRangeList> ranges;
    setRuns(ranges, {{2, 4}, {7, 7}});
    EXPECT_EQ(RangesToRows(ranges.get(), 10), (QList<int>{1, 2, 3, 6}));
    // The whole chapter, and a run past the end, stop at the last verse.
    setRuns(ranges, {{1, TVersRange::WholeChapterEnd}});
    EXPECT_EQ(RangesToRows(ranges.get(), 4), (QList<int>{0, 1, 2, 3}));
    setRuns(ranges, {{3, 9}});
    EXPECT_EQ(RangesToRows(ranges.get(), 4), (QList<int>{2, 3}));
    // Nothing for no runs, or more runs than verses.
    setRuns(ranges, {{1, 1}, {3, 3}, {5, 5}});
    // Three runs against two verses give no rows at all, even though verse 1 would fit.
    EXPECT_TRUE(RangesToRows(ranges.get(), 2).isEmpty());
    EXPECT_TRUE(RangesToRows(nullptr, 5).isEmpty());
}

TEST(QuoteRecords, TheVerseListSelectionToRunsAndBack)
{
    TMainForm form;
    for (int i = 1; i <= 10; ++i)
        Inside(form).LBVerse->addItem(QStringLiteral("%1. стих").arg(i));
    for (int row : {1, 2, 3, 6})
        Inside(form).LBVerse->item(row)->setSelected(true);
    // NoUpdate moves the current row without touching the selection just made.
    Inside(form).LBVerse->setCurrentRow(3, QItemSelectionModel::NoUpdate);
    form.SelectionToRanges(Inside(form).VerseRanges);
    EXPECT_EQ(runsOf(&Inside(form).VerseRanges), (Runs{{2, 4}, {7, 7}}));
    // A run of one verse is written as a single number, 7 and not 7-7.
    EXPECT_EQ(form.SelectionRangesText(), QStringLiteral("2-4,7"));

    // Back: the same rows, the caret on the first run's first verse.
    Inside(form).LBVerse->clearSelection();
    form.RangesToSelection(&Inside(form).VerseRanges);
    QList<int> selected;
    for (int row = 0; row < Inside(form).LBVerse->count(); ++row)
        if (Inside(form).LBVerse->item(row)->isSelected())
            selected.append(row);
    EXPECT_EQ(selected, (QList<int>{1, 2, 3, 6}));
    // The current row was 3 before; the first run starts at verse 2, which is row 1.
    EXPECT_EQ(Inside(form).LBVerse->currentRow(), 1);

    // The whole chapter selects every verse; a single verse makes no runs.
    std::unique_ptr<TVersRangeList> whole;
    setRuns(whole, {{1, TVersRange::WholeChapterEnd}});
    form.RangesToSelection(whole.get());
    EXPECT_EQ(Inside(form).LBVerse->selectedItems().size(), 10);
    Inside(form).LBVerse->clearSelection();
    Inside(form).LBVerse->item(5)->setSelected(true);
    form.SelectionToRanges(Inside(form).VerseRanges);
    // VerseRanges was filled earlier in this test, so old runs must not survive a selection of one
    // verse.
    EXPECT_TRUE(Inside(form).VerseRanges.isEmpty());
}

// Nine books numbered through all the branches: flat indexes 0-2 fall in branch 1, 3-4 in branch 2
// and 5-8 in branch 3. The book at flat index n is titled n + 1.
class FlatBooks : public ::testing::Test
{
protected:
    // Branches of 3, 2 and 4 books.
    void SetUp() override
    {
        module.Branches = std::make_unique<TClassesList<TBranch>>();
        int n = 0;
        for (int count : {3, 2, 4}) {
            TBranch *branch = module.Branches->AddNew();
            for (int i = 0; i < count; ++i) {
                const QString title = QStringLiteral("Книга %1").arg(++n);
                branch->Books.GetObject(branch->Books.AddNew(title))->FullName = title;
            }
        }
    }
    // A null book gives an empty name, so the table below can hold "nothing found" as a plain
    // string.
    QString name(const TBook *book) const { return book ? book->FullName : QString(); }

    TModuleItem module;
};

// With ClassIndex 0 the book is a flat index, and the sizes of the branches before it are taken
// off: 8 - 3 - 2 = 3, in branch 3. With ClassIndex 2 the book is already a place inside branch 2
// and stays; only Class is filled in.
TEST_F(FlatBooks, AFlatIndexFallsIntoItsBranch)
{
    const struct
    {
        int classIndex, book;
        int wantClass, wantBook;
        QString found;
    } cases[] = {
        {0, 0, 1, 0, QStringLiteral("Книга 1")},
        {0, 4, 2, 1, QStringLiteral("Книга 5")},
        {0, 8, 3, 3, QStringLiteral("Книга 9")},
        {2, 1, 2, 1, QStringLiteral("Книга 5")},
        // Beyond every branch, or no position: nothing, the quote unchanged.
        {0, 9, 0, 9, QString()},
        {-1, 1, 0, 1, QString()},
        {0, -1, 0, -1, QString()},
    };
    for (const auto &c : cases) {
        // Class starts at 0, so a wanted class of 0 in the table means it was left alone.
        TQuote quote(0, c.book, 0, 0);
        quote.ClassIndex = c.classIndex;
        EXPECT_EQ(name(ResolveFlatBook(&module, quote)), c.found) << c.classIndex << "/" << c.book;
        EXPECT_EQ(quote.Class, c.wantClass) << c.classIndex << "/" << c.book;
        EXPECT_EQ(quote.Book, c.wantBook) << c.classIndex << "/" << c.book;
    }
}

// The reverse sum: book 2 of branch 3 has 3 + 2 books before its branch, which makes flat index 7,
// the eighth title. Class drops to 0 to mark the quote as flat.
TEST_F(FlatBooks, ABranchIndexCountsAcrossTheBranchesBeforeIt)
{
    TQuote quote(3, 2, 0, 0);
    quote.ClassIndex = 3;
    EXPECT_EQ(name(FlattenQuoteBook(&module, quote)), QStringLiteral("Книга 8"));
    EXPECT_EQ(quote.Class, 0);
    EXPECT_EQ(quote.Book, 7);
    // And back again.
    quote.ClassIndex = quote.Class;
    EXPECT_EQ(name(ResolveFlatBook(&module, quote)), QStringLiteral("Книга 8"));
    EXPECT_EQ(quote.Class, 3);
    EXPECT_EQ(quote.Book, 2);

    // A flat quote keeps its index.
    TQuote flat(0, 4, 0, 0);
    EXPECT_EQ(name(FlattenQuoteBook(&module, flat)), QStringLiteral("Книга 5"));
    EXPECT_EQ(flat.Book, 4);
    EXPECT_EQ(flat.Class, 0);
}

} // namespace
