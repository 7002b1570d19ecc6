/*
 * Keeps the quote records and does the arithmetic between the ways a verse or a book is counted. A
 * selection of rows becomes runs and runs become rows again, and stepping through a selection
 * works on the runs directly. A quote's book is counted either inside one branch or across all of
 * them, and its class row tells which. The two book conversions rewrite the quote's class and book
 * but not its class row, so neither may be repeated on the same quote until the caller has brought
 * the class row into line.
 */
#include "mainwindow/window/QuoteUnit.h"

// The book record is made here, and the other constructor delegates to this one, so code such as
// Assign can dereference it unchecked.
TQuote::TQuote() : BookRecord(std::make_unique<TBook>()) {}

TQuote::TQuote(int aClass, int aBook, int aChapter, int aVerse) : TQuote()
{
    Class = qint16(aClass);
    Book = qint16(aBook);
    Chapter = qint16(aChapter);
    Verse = qint16(aVerse);
}

TQuote::~TQuote() = default;

// The source must be another quote, because the target's runs are emptied before the source's are
// read. Names and runs are copied into the target's own objects, so the two quotes share none.
void TQuote::Assign(const TQuote &src)
{
    ClassIndex = src.ClassIndex;
    Reference = src.Reference;
    Quote = src.Quote;
    Verse = src.Verse;
    Chapter = src.Chapter;
    Book = src.Book;
    Class = src.Class;
    ModuleShortName = src.ModuleShortName;
    ModuleShortNameSecond = src.ModuleShortNameSecond;
    CopyBookNames(*BookRecord, *src.BookRecord);
    // An existing list is emptied, not dropped; an empty list means the same as null, a quote of
    // its single verse.
    if (Ranges)
        Ranges->Clear();
    if (src.Ranges) {
        if (!Ranges)
            Ranges = std::make_unique<TVersRangeList>();
        for (const TVersRange *range : *src.Ranges)
            Ranges->Add(new TVersRange(*range));
    }
}

// Branch 0 becomes class row 1 because row 0 stands for all books. The book's names, the reference
// line and the quote text keep their old values.
void TQuote::SetFromReference(const TReference &r)
{
    Class = qint16(r.Class + 1);
    ClassIndex = r.Class + 1;
    Book = r.Book;
    Chapter = r.Chapter;
    Verse = r.Verse;
    if (Ranges)
        Ranges->Clear();
    ModuleShortName.clear();
    ModuleShortNameSecond.clear();
}

void CopyBookNames(TBook &destination, const TBook &source)
{
    destination.PathName = source.PathName;
    destination.ShortNames = source.ShortNames;
    destination.ChapterQty = source.ChapterQty;
    destination.FullName = source.FullName;
}

// Letter case counts here, while the second pass of FindMatchingBook ignores it.
bool BooksShareAbbreviation(const TBook *a, const TBook *b)
{
    if (!a || !b)
        return false;
    for (const QString &name : a->ShortNames)
        if (b->ShortNames.contains(name, Qt::CaseSensitive))
            return true;
    return false;
}

// Rows 2, 3, 4 and 7 become the runs 3-5 and 8-8. A row that does not follow the last one closes
// the open run and starts the next.
void RowsToRanges(const QList<int> &selectedRows, TVersRangeList &ranges)
{
    ranges.Clear();
    if (selectedRows.size() < 2)
        return;
    int from = selectedRows.first();
    int to = from;
    for (qsizetype i = 1; i < selectedRows.size(); ++i) {
        const int row = selectedRows[i];
        if (row == to + 1) {
            to = row;
            continue;
        }
        ranges.Add(new TVersRange(from + 1, to + 1));
        from = to = row;
    }
    // The last run is still open when the loop ends.
    ranges.Add(new TVersRange(from + 1, to + 1));
}

void RowsToRanges(const QList<int> &selectedRows, std::unique_ptr<TVersRangeList> &ranges)
{
    if (!ranges) {
        if (selectedRows.size() < 2)
            return;
        ranges = std::make_unique<TVersRangeList>();
    }
    RowsToRanges(selectedRows, *ranges);
}

QList<int> RangesToRows(const TVersRangeList *ranges, int rowCount)
{
    QList<int> rows;
    // This also turns away a zero or negative row count, since a filled list always holds more
    // runs than that.
    if (!ranges || ranges->isEmpty() || ranges->Count() > rowCount)
        return rows;
    // One flag per row makes overlapping or unordered runs come out as ascending rows without
    // repeats.
    QList<bool> selected(rowCount, false);
    for (const TVersRange *range : *ranges)
        for (int row = qMax(range->From - 1, 0); row <= range->To - 1 && row < rowCount; ++row)
            selected[row] = true;
    for (int row = 0; row < rowCount; ++row)
        if (selected[row])
            rows.append(row);
    return rows;
}

bool RangesContain(const TVersRangeList &ranges, int index)
{
    const int verse = index + 1;
    for (const TVersRange *range : ranges)
        if (verse >= range->From && verse <= range->To)
            return true;
    return false;
}

int FirstRangeStart(const TVersRangeList &ranges)
{
    return ranges.isEmpty() ? -1 : ranges[0]->From;
}

int LastRangeEnd(const TVersRangeList &ranges)
{
    return ranges.isEmpty() ? -1 : ranges[ranges.Count() - 1]->To;
}

// With runs 3-5 and 8, row 2 steps to row 3, row 4 to row 7, and row 7 gives -1.
int NextSelectedVerse(const TVersRangeList &ranges, int index)
{
    const int verse = index + 1;
    bool atRunEnd = false;
    for (const TVersRange *range : ranges) {
        if (atRunEnd)
            return range->From - 1;
        if (verse >= range->From && verse <= range->To) {
            // The 1-based number of this verse is also the 0-based row of the next, so it is
            // returned as it is.
            if (verse + 1 <= range->To)
                return verse;
            atRunEnd = true;
        }
    }
    return -1;
}

// The runs are walked from the last to the first, so the run met after a match is the one before
// it. With runs 3-5 and 8, row 7 steps to row 4, and row 4 to row 3.
int PrevSelectedVerse(const TVersRangeList &ranges, int index)
{
    const int verse = index + 1;
    bool atRunStart = false;
    for (qsizetype i = ranges.Count() - 1; i >= 0; --i) {
        const TVersRange *range = ranges[i];
        if (atRunStart)
            return range->To - 1;
        if (verse >= range->From && verse <= range->To) {
            if (verse - 1 >= range->From)
                return verse - 2;
            atRunStart = true;
        }
    }
    return -1;
}

namespace {

// Null past the last branch is what ends the loop in splitFlatIndex.
const TClassesStringList<TBook> *branchBooks(const TModuleItem *module, int branch)
{
    if (!module || !module->Branches || branch < 0 || branch >= module->Branches->Count())
        return nullptr;
    return &module->Branches->Get(branch)->Books;
}

TBook *bookAt(const TModuleItem *module, int branch, int book)
{
    const TClassesStringList<TBook> *books = branchBooks(module, branch);
    return books && book >= 0 && book < books->Count() ? books->GetObject(book) : nullptr;
}

// Branch and index inside it of a book counted across all branches; false
// when the index lies beyond them.
bool splitFlatIndex(const TModuleItem *module, int flat, int &branch, int &book)
{
    if (flat < 0)
        return false;
    // With branches of 5 and 12 books, flat index 7 passes the first branch, leaving 2, and lands
    // on book 2 of branch 1.
    for (int b = 0; const TClassesStringList<TBook> *books = branchBooks(module, b); ++b) {
        if (flat < books->Count()) {
            branch = b;
            book = flat;
            return true;
        }
        flat -= int(books->Count());
    }
    return false;
}

} // namespace

TBook *ResolveFlatBook(const TModuleItem *module, TQuote &quote)
{
    if (quote.ClassIndex < 0 || quote.Book < 0)
        return nullptr;
    if (quote.ClassIndex >= 1) {
        // The class is set before the lookup, so it changes even when the branch has no such book.
        quote.Class = qint16(quote.ClassIndex);
        return bookAt(module, quote.ClassIndex - 1, quote.Book);
    }
    int branch = 0, book = 0;
    if (!splitFlatIndex(module, quote.Book, branch, book))
        return nullptr;
    quote.Class = qint16(branch + 1);
    quote.Book = qint16(book);
    return bookAt(module, branch, book);
}

TBook *FlattenQuoteBook(const TModuleItem *module, TQuote &quote)
{
    if (quote.ClassIndex < 0 || quote.Book < 0)
        return nullptr;
    if (quote.ClassIndex >= 1) {
        // The book is looked up while the quote still holds its index inside the branch; the flat
        // index overwrites it below. With branches of 5 and 12 books, class row 2 and book 2
        // become flat index 7.
        TBook *book = bookAt(module, quote.ClassIndex - 1, quote.Book);
        int flat = quote.Book;
        for (int b = 0; b < quote.ClassIndex - 1; ++b)
            if (const TClassesStringList<TBook> *books = branchBooks(module, b))
                flat += int(books->Count());
        quote.Class = 0;
        quote.Book = qint16(flat);
        return book;
    }
    quote.Class = 0;
    int branch = 0, book = 0;
    return splitFlatIndex(module, quote.Book, branch, book) ? bookAt(module, branch, book) : nullptr;
}
