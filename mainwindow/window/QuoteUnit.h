#pragma once
// The records that carry a quotation through the main window: a quote of the
// Bible or Text mode (history and plan entries, and the quote the preview
// shows) with its verse runs, and a plug-in's journal entry (TJournalItem,
// which the plug-ins share from below the window); the conversions between
// the verse list's selection and verse runs, and between a book's place
// inside its group and its place in the list of all books.
#include "core/ClassesListUnit.h"
#include "modules/JournalListUnit.h"
#include "modules/ModuleItemUnit.h"
#include "modules/ReferenceUnit.h"

#include <QList>
#include <QString>

#include <memory>

// One run of verses, both ends counted from 1 and From <= To. A whole chapter
// is the run 1..32767.
struct TVersRange
{
    static constexpr int WholeChapterEnd = 32767;

    int From = 0;
    int To = 0;

    TVersRange() = default;
    TVersRange(int from, int to) : From(from), To(to) {}
};

using TVersRangeList = TClassesList<TVersRange>;

// A history or plan entry of the Bible and Text modes. The inherited position
// is class (branch), book, chapter and verse, all counted from 0; the spare
// word holds the drawn width of the row's clickable head.
class TQuote : public TReferenceEx
{
public:
    TQuote();
    TQuote(int aClass, int aBook, int aChapter, int aVerse);
    TQuote(const TQuote &) = delete;
    TQuote &operator=(const TQuote &) = delete;
    ~TQuote();

    // The copy the history, plan and search code make: position, class row,
    // texts, module names, the book's names and the verse runs. The font and
    // its charset stay the target's own.
    void Assign(const TQuote &src);
    // A search hit: the hit's branch becomes class row and class (both + 1),
    // the runs are emptied (a list stays), the module names cleared.
    void SetFromReference(const TReference &r);

    // The book's file name, abbreviations, full name and chapter count; never null.
    std::unique_ptr<TBook> BookRecord;
    // Row of the class list the position was taken from: 0 the row of all
    // books (Book then counts across the branches), i >= 1 branch i-1
    // (Book counts inside it), negative no position.
    int ClassIndex = 0;
    // The reference line recorded with the entry.
    QString Reference;
    // The verse texts, or the Text page's text.
    QString Quote;
    // Verse runs of a quote of several verses; null or empty: the single Verse.
    std::unique_ptr<TVersRangeList> Ranges;
    // Font the quote was shown in ("" the mode's quote font) and its charset.
    QString QuoteFont;
    int QuoteCharSet = 1;
    QString ModuleShortName;
    QString ModuleShortNameSecond;
};

// File name, abbreviations, chapter count and full name of source; the group,
// chapters and chapter labels are not copied.
void CopyBookNames(TBook &destination, const TBook &source);

// Some abbreviation of a equals (exactly) some abbreviation of b; false for a null b.
bool BooksShareAbbreviation(const TBook *a, const TBook *b);

// The maximal runs of the selected rows (0-based, ascending) as 1-based verse
// runs, in row order. With more than one selected row the list is emptied
// (made when null) and filled; with one row or none a given list is only
// emptied and a null one stays null.
void RowsToRanges(const QList<int> &selectedRows, std::unique_ptr<TVersRangeList> &ranges);
void RowsToRanges(const QList<int> &selectedRows, TVersRangeList &ranges);

// The rows (0-based, ascending, none past rowCount - 1) a list of runs
// selects. Empty when the list is null or empty, or holds more runs than
// there are rows.
QList<int> RangesToRows(const TVersRangeList *ranges, int rowCount);

// The verse list's selection asked by row (0-based) of its runs (1-based):
// whether a run holds the row; the verse the first run starts at and the one
// the last ends at (-1 without runs); the row a step down or up inside the
// selection reaches: the next row of the run, else the first row of the next
// run (the last row of the previous one); -1 for a row outside the runs or
// past the last (before the first).
bool RangesContain(const TVersRangeList &ranges, int index);
int FirstRangeStart(const TVersRangeList &ranges);
int LastRangeEnd(const TVersRangeList &ranges);
int NextSelectedVerse(const TVersRangeList &ranges, int index);
int PrevSelectedVerse(const TVersRangeList &ranges, int index);

// The quote's book found in a module's branches. Class row 0: the flat Book
// index is counted down through the branches in order; the branch it falls
// into (+ 1) becomes Class and the index inside it Book. Class row i >= 1:
// Class becomes i and Book is looked up in branch i-1. Null (the quote
// unchanged) for a negative class row or book, or a book beyond the branches.
TBook *ResolveFlatBook(const TModuleItem *module, TQuote &quote);
// The opposite: a quote of class row i >= 1 gets Class 0 and Book counted
// across all branches before it (its book is that of branch i-1); a quote of
// class row 0 keeps its flat Book and Class becomes 0. The caller sets the
// class row to Class afterwards.
TBook *FlattenQuoteBook(const TModuleItem *module, TQuote &quote);
