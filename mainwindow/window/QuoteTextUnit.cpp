/*
 * Builds the texts a quote or a search hit is shown with and finds the books and verses they come
 * from, reading a module's branches, books, chapters and verses without changing them. A lookup
 * goes down that tree one level at a time and gives up at the first level that lacks the entry.
 * Verses picked by row or by run end in the same joining step, so trimming and separator agree.
 * Runs count verses from 1 and rows count from 0, so crossing between them adds or takes one. The
 * list helpers turn rows of the window's lists back into quotes, books and row numbers.
 */
#include "mainwindow/window/QuoteTextUnit.h"

#include "core/ParamsUnit.h"
#include "core/TextUnit.h"
#include "mainwindow/lists/JournalListBoxUnit.h"
#include "output/OutScreenSurfaceUnit.h"

#include <QListWidget>

#include <algorithm>

namespace {

// A run of one verse is written as a single number, so 8..8 gives "8" and 3..5 gives "3-5".
QString runText(int from, int to)
{
    return from == to ? QString::number(from) : QString::number(from) + QLatin1Char('-') + QString::number(to);
}

} // namespace

QString RangesText(const TVersRangeList *ranges)
{
    if (!ranges)
        return QString();
    QStringList runs;
    for (const TVersRange *range : *ranges)
        runs.append(runText(range->From, range->To));
    return runs.join(QLatin1Char(','));
}

// The number is returned as the module wrote it, not reformatted, so "016." gives "016". A head
// such as "16-17" does not convert and gives an empty string, as does an empty text.
QString LeadingNumber(const QString &text)
{
    qsizetype end = 0;
    while (end < text.size()) {
        const QChar c = text[end];
        if (c == QChar(0) || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char(' ') ||
            c == QLatin1Char('.'))
            break;
        ++end;
    }
    const QString head = text.left(end);
    bool ok = false;
    const int number = head.toInt(&ok, 10);
    return ok && number != -1 ? head : QString();
}

// An empty verse keeps its place between two separators. The outer trim takes off the blank that a
// separator leaves at either end when the first or last verse is empty.
QString JoinVerseTexts(const QStringList &verses)
{
    QStringList trimmed;
    trimmed.reserve(verses.size());
    for (const QString &verse : verses)
        trimmed.append(TrimBlanks(verse));
    return TrimBlanks(trimmed.join(VerseSeparator));
}

// Order and repeats follow the given rows; negative rows are skipped like those past the end.
QString JoinChapterVerses(const TChapter *chapter, const QList<int> &rows)
{
    if (!chapter)
        return QString();
    QStringList verses;
    for (int row : rows)
        if (row >= 0 && row < chapter->Verses.size())
            verses.append(chapter->Verses[row]);
    return JoinVerseTexts(verses);
}

QString JoinRangeVerses(const TChapter *chapter, const TQuote *quote)
{
    if (!chapter || !quote || !quote->Ranges)
        return QString();
    QStringList verses;
    // The lower bound keeps n - 1 from going below 0, and the chapter's size stops a whole-chapter
    // run (1..32767) at the last verse. Overlapping runs repeat their shared verses here, unlike
    // in StoredQuotePlaceText.
    for (const TVersRange *range : *quote->Ranges)
        for (int n = qMax(range->From, 1); n <= range->To && n <= chapter->Verses.size(); ++n)
            verses.append(chapter->Verses[n - 1]);
    return JoinVerseTexts(verses);
}

std::optional<QString> StoredQuotePlaceText(const TModuleItem *module, const TQuote &quote, bool oneByOne,
                                            int *verses, int *caret)
{
    // Both outputs are set before the first return, so a caller can read them even when nothing is
    // found.
    if (verses)
        *verses = 0;
    if (caret)
        *caret = -1;
    if (!module || !module->Branches || !quote.BookRecord)
        return std::nullopt;
    // ResolveFlatBook rewrites the class and book of the quote it is given, so it works on a
    // scratch quote and the stored one stays as it was. The constructor leaves the class row at 0,
    // hence the separate assignment.
    TQuote place(quote.Class, quote.Book, quote.Chapter, quote.Verse);
    place.ClassIndex = quote.ClassIndex;
    const TBook *book = ResolveFlatBook(module, place);
    const TBook &stored = *quote.BookRecord;
    // Another module may hold a different book at the same place, so the place counts only if an
    // abbreviation agrees. A stored quote without abbreviations has nothing to compare and is
    // taken by its place alone.
    if (!book || (!stored.ShortNames.isEmpty() && !BooksShareAbbreviation(book, &stored))) {
        book = nullptr;
        // The inner loop ends at its first match through its condition, and the check after it
        // ends the walk over the branches, so the earliest match in module order wins.
        for (const TBranch *branch : *module->Branches) {
            for (qsizetype b = 0; b < branch->Books.Count() && !book; ++b)
                if (BooksShareAbbreviation(branch->Books.GetObject(b), &stored))
                    book = branch->Books.GetObject(b);
            if (book)
                break;
        }
    }
    if (!book || quote.Chapter < 0 || quote.Chapter >= book->Chapters.Count())
        return std::nullopt;
    // The chapter and verse come from the stored quote even when the book was found elsewhere by
    // abbreviation; both are checked against this module's book, which may be shorter.
    const TChapter *chapter = book->Chapters[quote.Chapter];
    if (!chapter || quote.Verse < 0 || quote.Verse >= chapter->Verses.size())
        return std::nullopt;
    // Rows are gathered without repeats and then sorted, so runs 8 and 3-5 in a chapter of 6
    // verses give rows 2, 3, 4 and a verse count of 3.
    QList<int> rows;
    if (quote.Ranges)
        for (const TVersRange *range : *quote.Ranges)
            for (int n = qMax(range->From, 1); n <= range->To && n <= chapter->Verses.size(); ++n)
                if (!rows.contains(n - 1))
                    rows.append(n - 1);
    std::sort(rows.begin(), rows.end());
    if (verses)
        *verses = int(rows.size());
    if (!oneByOne && rows.size() > 1)
        return JoinChapterVerses(chapter, rows);
    // Opening the runs puts the caret on the first run's first verse, which
    // is the verse shown, whatever verse the quote was taken at.
    int shown = quote.Verse;
    // Rows exist only if the quote has at least one run, so reading run 0 needs no further check.
    // That run may itself lie outside the chapter while a later one supplied the rows; the quote's
    // own verse then stays the one shown.
    if (!rows.isEmpty()) {
        const int first = quote.Ranges->Get(0)->From - 1;
        if (first >= 0 && first < chapter->Verses.size())
            shown = first;
    }
    if (caret)
        *caret = shown;
    return chapter->Verses[shown];
}

// The position is reset first, so a failed search leaves no trace of an earlier hit. On success
// its pointers refer to the module's own records and hold only as long as those do.
bool FindHitPosition(const TModuleItem *module, const TReference &hit, THitPosition &position)
{
    position = THitPosition();
    if (!module || !module->Branches)
        return false;
    const int group = qMax<int>(hit.Class, 0), book = qMax<int>(hit.Book, 0);
    const int chapter = qMax<int>(hit.Chapter, 0), verse = qMax<int>(hit.Verse, 0);
    if (group >= module->Branches->Count())
        return false;
    const TBranch *branch = module->Branches->Get(group);
    if (book >= branch->Books.Count())
        return false;
    const TBook *record = branch->Books.GetObject(book);
    if (!record || chapter >= record->Chapters.Count())
        return false;
    const TChapter *verses = record->Chapters[chapter];
    if (verse >= verses->Verses.size())
        return false;
    position.Branch = branch;
    position.BookName = branch->Books.Strings(book);
    position.Book = record;
    position.Chapter = verses;
    position.VerseText = verses->Verses[verse];
    return true;
}

TBook *FindMatchingBook(const TModuleItem *module, const TBook *book)
{
    if (!module || !module->Branches || !book || book->ShortNames.isEmpty())
        return nullptr;
    // Each branch is searched twice before the next one is tried, so a looser match in an earlier
    // branch of the same group kind wins over an exact last abbreviation in a later one.
    for (const TBranch *branch : *module->Branches) {
        if (branch->GroupKind != book->Group)
            continue;
        const TClassesStringList<TBook> &books = branch->Books;
        for (qsizetype i = 0; i < books.Count(); ++i) {
            TBook *candidate = books.GetObject(i);
            if (candidate && !candidate->ShortNames.isEmpty() &&
                candidate->ShortNames.last() == book->ShortNames.last())
                return candidate;
        }
        for (qsizetype i = 0; i < books.Count(); ++i) {
            TBook *candidate = books.GetObject(i);
            if (!candidate)
                continue;
            for (const QString &name : book->ShortNames)
                if (candidate->ShortNames.contains(name, Qt::CaseInsensitive))
                    return candidate;
        }
    }
    return nullptr;
}

TQuote *RowQuote(const QListWidget *list, int row)
{
    const TQuoteJournal *journal = TJournalListBox::JournalOf(list);
    return journal ? journal->Get(row) : nullptr;
}

// The row's pointer is kept as an integer in the item data; an item without that data yields 0 and
// so null.
TBook *RowBook(const QListWidget *list, int row)
{
    const QListWidgetItem *item = list && row >= 0 ? list->item(row) : nullptr;
    return item ? reinterpret_cast<TBook *>(item->data(BookItemRole).value<quintptr>()) : nullptr;
}

// Walking the rows by index gives the ascending order that RowsToRanges needs to find its runs.
QList<int> SelectedRows(const QListWidget *list)
{
    QList<int> rows;
    for (int row = 0; list && row < list->count(); ++row)
        if (list->item(row)->isSelected())
            rows.append(row);
    return rows;
}

// The book and chapter lists are used without a null check, so the caller must pass both. No blank
// stands between label and chapter: with the label "Gen", chapter row 2 and one selected row "16.
// text" the result is "Gen3:16. text".
QString VersesClipboardText(const QListWidget *books, const QListWidget *chapters, const QListWidget *verses)
{
    const int bookRow = books->currentRow();
    if (bookRow < 0)
        return QString();
    const TBook *book = RowBook(books, bookRow);
    const QString label = book && !book->ShortNames.isEmpty() ? book->ShortNames.first() : books->item(bookRow)->text();
    QStringList lines;
    for (int row : SelectedRows(verses))
        lines.append(TrimBlanks(verses->item(row)->text()));
    return label + QString::number(chapters->currentRow() + 1) + QLatin1Char(':') + lines.join(QStringLiteral("\r\n"));
}

void ApplyModuleQuoteFonts(TOutScreenSurface *surface, const TModuleItem *module, const TPluginParams *style)
{
    if (!surface || !module)
        return;
    // With neither a Greek module's font nor a style, the surface keeps the font names it has; the
    // charset is set in every case.
    if (module->Greek && !module->FontName.isEmpty()) {
        surface->SetQuoteFontName(module->FontName);
        surface->SetReferFontName(module->FontName);
    } else if (style) {
        surface->SetQuoteFontName(style->SlideParams.FontParam.QuoteFontName);
        surface->SetReferFontName(style->SlideParams.FontParam.ReferFontName);
    }
    surface->SetQuoteCharset(module->Charset);
}

QString HitReferenceLine(const THitPosition &position, int chapter, int kind, const QString &second)
{
    // Numbers alone would stand for a book the second translation lacks.
    if (kind == 2 && second.isEmpty())
        return QString();
    // With the book "Genesis", the second book "(Gen)", chapter 2 and a verse text "16. ...", kind
    // 0 gives "Genesis(Gen) 3:16 ". A verse text without a number ends the line after the chapter,
    // with no trailing blank.
    QString line = kind == 2 ? second : position.BookName + (kind == 0 ? second : QString());
    line += QLatin1Char(' ') + QString::number(qMax(chapter, 0) + 1);
    // The module's own numbering of the verse.
    const QString number = LeadingNumber(position.VerseText);
    if (!number.isEmpty())
        line += QLatin1Char(':') + number + QLatin1Char(' ');
    return line;
}

// For kind 0, chapter 2, runs 3-5 and 8 and page verse 3, the line ends in " 3:3-5,8(4) ". The
// page verse is left out for a quote without runs, whose single verse already names it.
QString QuoteReferenceLine(const TQuote &quote, int kind, const QString &second, int pageVerse)
{
    if (kind == 2 && second.isEmpty())
        return QString();
    QString line;
    if (kind == 0 || kind == 1) {
        const TBook &book = *quote.BookRecord;
        line = !book.FullName.isEmpty()    ? book.FullName
               : !quote.Reference.isEmpty() ? quote.Reference
                                            : book.ShortNames.value(0);
    }
    if (kind == 0)
        line += second;
    else if (kind == 2)
        line = second;
    const bool runs = quote.Ranges && !quote.Ranges->isEmpty();
    line += QLatin1Char(' ') + QString::number(quote.Chapter + 1) + QLatin1Char(':') +
            (runs ? RangesText(quote.Ranges.get()) : QString::number(quote.Verse + 1));
    if (runs && pageVerse >= 0)
        line += QLatin1Char('(') + QString::number(pageVerse + 1) + QLatin1Char(')');
    return line + QLatin1Char(' ');
}
