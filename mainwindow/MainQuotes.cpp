// The current quote and the navigation lists it is taken from: the quote's
// position from the lists, its book found again in the current translation,
// the verse selection as verse runs and back, the quote text and reference
// lines of the preview, and the list handlers that put the selected verse
// into the preview.
#include "mainwindow/Main.h"

#include "core/ParamsUnit.h"
#include "output/OutScreenUnit.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QSignalBlocker>

namespace {

// Changes the current row without the list's own signals, so no handler connected to them runs
// halfway through a refill. Callers that need the dependent lists refreshed call the next click
// handler themselves.
void selectRowSilently(QListWidget *list, int row)
{
    const QSignalBlocker block(list);
    list->setCurrentRow(row);
}

// The row holds its book as a plain number under BookRole and does not own it, so the book must
// outlive the row. A row outside the list, or one with no book stored, gives null.
TBook *bookOfRow(const QListWidget *list, int row)
{
    const QListWidgetItem *item = row >= 0 ? list->item(row) : nullptr;
    return item ? reinterpret_cast<TBook *>(item->data(TMainForm::BookRole).value<quintptr>()) : nullptr;
}

} // namespace

// ===========================================================================
// Quote position and verse runs

void TMainForm::CaptureQuotePosition(TQuote &quote)
{
    quote.Class = qint16(LBClass->currentRow());
    quote.ClassIndex = quote.Class;
    quote.Book = qint16(LBBook->currentRow());
    // Row 0 of LBClass shows several book lists joined, so the book row counts through all of
    // them. ResolveFlatBook needs Book already set, and ClassIndex takes over Class only if a book
    // is found; otherwise it stays 0.
    if (LBClass->currentRow() == 0 && ResolveFlatBook(quote))
        quote.ClassIndex = quote.Class;
    quote.Chapter = qint16(LBChapter->currentRow());
    quote.Verse = qint16(LBVerse->currentRow());
}

TBook *TMainForm::ResolveFlatBook(TQuote &quote)
{
    const TModuleItem *module = ModuleIndex >= 0 && ModuleIndex < BibleModules.Count() ? BibleModules[ModuleIndex]
                                                                                        : nullptr;
    // The leading :: picks the free function; without it the name would find this member again. An
    // index outside BibleModules is passed on as a null module.
    return ::ResolveFlatBook(module, quote);
}

TBook *TMainForm::FlattenQuoteBook(TQuote &quote)
{
    const TModuleItem *module = ModuleIndex >= 0 && ModuleIndex < BibleModules.Count() ? BibleModules[ModuleIndex]
                                                                                        : nullptr;
    return ::FlattenQuoteBook(module, quote);
}

// Walks the list from the top, so the rows come out ascending whatever order they were selected
// in. SelectionRangesText depends on that to find runs.
QList<int> TMainForm::selectedVerseRows() const
{
    QList<int> rows;
    for (int row = 0; row < LBVerse->count(); ++row)
        if (LBVerse->item(row)->isSelected())
            rows.append(row);
    return rows;
}

void TMainForm::SelectionToRanges(std::unique_ptr<TVersRangeList> &ranges)
{
    RowsToRanges(selectedVerseRows(), ranges);
}

void TMainForm::SelectionToRanges(TVersRangeList &ranges)
{
    RowsToRanges(selectedVerseRows(), ranges);
}

void TMainForm::RangesToSelection(const TVersRangeList *ranges)
{
    const QList<int> rows = RangesToRows(ranges, LBVerse->count());
    // With no rows to select, the present selection stays as it is. The return also comes before
    // ranges is dereferenced below.
    if (rows.isEmpty())
        return;
    const QSignalBlocker block(LBVerse);
    LBVerse->clearSelection();
    for (int row : rows)
        LBVerse->item(row)->setSelected(true);
    // From counts verses from 1 and rows count from 0, so a first range starting at verse 5 puts
    // the caret on row 4. NoUpdate moves the current row without disturbing the selection just
    // made.
    const int caret = ranges->Get(0)->From - 1;
    if (caret >= 0 && caret < LBVerse->count())
        LBVerse->selectionModel()->setCurrentIndex(LBVerse->model()->index(caret, 0), QItemSelectionModel::NoUpdate);
}

// ===========================================================================
// Quote text and reference lines

QString TMainForm::JoinSelectedVerses() const
{
    QStringList verses;
    for (int row : selectedVerseRows())
        verses.append(LBVerse->item(row)->text().trimmed());
    return verses.join(QStringLiteral(" | ")).trimmed();
}

QString TMainForm::SelectionRangesText() const
{
    const QList<int> rows = selectedVerseRows();
    QStringList runs;
    // Each pass takes one run of neighbouring rows, with j stopping on its last row. Rows 0, 1, 2
    // and 4 give "1-3" and "5", joined as "1-3,5".
    for (qsizetype i = 0; i < rows.size();) {
        qsizetype j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
            ++j;
        runs.append(i == j ? QString::number(rows[i] + 1)
                           : QString::number(rows[i] + 1) + QLatin1Char('-') + QString::number(rows[j] + 1));
        i = j + 1;
    }
    QString text = runs.join(QLatin1Char(','));
    // When several verses are selected and subdivided, the current one is added in brackets:
    // "1-3,5" with row 2 current becomes "1-3,5(3)".
    if (rows.size() > 1 && CurrentPluginParams && CurrentPluginParams->VersSubDivide)
        text += QLatin1Char('(') + QString::number(LBVerse->currentRow() + 1) + QLatin1Char(')');
    return text;
}

// Kind 0 puts the second book's first short name in brackets after the book, kind 1 gives the book
// alone, and kind 2 puts the second book's full name in its place. With "John", "Jn", chapter 3
// and verse 16, kind 0 gives "John(Jn) 3:16 ", trailing space included.
QString TMainForm::SelectionReference(int kind)
{
    // Filled lists get a current row first, because currentItem is dereferenced below for the book
    // and the chapter. This is why building a text can change the lists.
    for (QListWidget *list : {LBClass, LBBook, LBChapter, LBVerse})
        if (list->count() > 0 && list->currentRow() < 0)
            selectRowSilently(list, 0);
    const QString verses = LBVerse->count() > 0 ? SelectionRangesText() : QString();
    QString middle;
    if (SecondBook && !SecondBook->ShortNames.isEmpty()) {
        if (kind == 0)
            middle = QLatin1Char('(') + SecondBook->ShortNames.first() + QLatin1Char(')');
        else if (kind == 2)
            middle = SecondBook->FullName;
    }
    if (LBBook->count() == 0 || LBChapter->count() == 0)
        return QString();
    QString line = kind == 2 ? QString() : LBBook->currentItem()->text();
    line += middle + QLatin1Char(' ') + LBChapter->currentItem()->text();
    if (!verses.isEmpty())
        line += QLatin1Char(':') + verses + QLatin1Char(' ');
    return line;
}

// Only stores the texts in the preview form. FitReferenceLines hands them to its setters, so it
// has to run after this.
void TMainForm::UpdateReferenceLines()
{
    if (!PreviewForm)
        return;
    PreviewForm->FReferCommon = SelectionReference(0);
    PreviewForm->FRefer1 = SelectionReference(1);
    if (SecondBook)
        PreviewForm->FRefer2 = SelectionReference(2);
}

void TMainForm::FitReferenceLines()
{
    if (!PreviewForm)
        return;
    PreviewForm->SetReferText(PreviewForm->FReferCommon);
    PreviewForm->SetRefer1Text(PreviewForm->FRefer1);
    PreviewForm->SetRefer2Text(PreviewForm->FRefer2);
}

// ===========================================================================
// The navigation lists

void TMainForm::SelectFirstItems()
{
    for (QListWidget *list : {LBClass, LBBook, LBChapter})
        if (list->count() > 0 && list->currentRow() < 0)
            selectRowSilently(list, 0);
    if (LBVerse->count() > 0 && LBVerse->currentRow() < 0)
        selectRowSilently(LBVerse, 0);
}

void TMainForm::LBClassClick()
{
    const int index = LBClass->currentRow();
    if (index == LastClassIndex) {
        if (index == -1)
            LBBook->clear();
        return;
    }
    // Read while LBVerse still holds the old chapter; the LBBookClick call below can refill it.
    SelectionToRanges(CurrentQuote.Ranges);
    CurrentQuote.Verse = qint16(LBVerse->currentRow());

    {
        const QSignalBlocker block(LBBook);
        LBBook->clear();
        const auto addBooks = [this](const TClassesStringList<TBook> *books) {
            if (!books)
                return;
            for (qsizetype i = 0; i < books->Count(); ++i) {
                auto *item = new QListWidgetItem(books->Strings(i), LBBook);
                item->setData(BookRole, quintptr(books->GetObject(i)));
            }
        };
        // Row 0 joins the first three lists in order; any later row n shows list n - 1 alone, so
        // row 2 shows ClassBookLists[1].
        if (index == 0)
            for (int list = 0; list < 3; ++list)
                addBooks(ClassBookLists[list]);
        else if (index > 0 && index - 1 < int(ClassBookLists.size()))
            addBooks(ClassBookLists[index - 1]);
    }

    selectRowSilently(LBBook, LBBook->count() > 0 ? 0 : -1);
    // The new class also starts at row 0, which could equal the last book row and make LBBookClick
    // return early. With no books the row is -1 too, and LBBookClick then just clears the
    // chapters.
    LastBookIndex = -1;
    LBBookClick();
    LastVerseIndex = -1;
    LastVerseSelCount = 0;
    LastClassIndex = index;
}

// Refills the chapters for the current book and goes on to LBChapterClick for the verses. If the
// row has not changed it does nothing, except to clear the chapters when there is no row.
void TMainForm::LBBookClick()
{
    int index = LBBook->currentRow();
    if (index == LastBookIndex) {
        if (index == -1)
            LBChapter->clear();
        return;
    }
    // Has to come before the lists below are cleared, as it reads their current chapter and verse
    // rows.
    CaptureQuotePosition(CurrentQuote);

    // A row without a book stands for nothing: the next row's book is taken.
    TBook *book = bookOfRow(LBBook, index);
    while (!book && index >= 0 && index + 1 < LBBook->count()) {
        ++index;
        // The list's row moves along with index, because LBChapterClick looks the book up again
        // from the current row. If no later row has a book, the loop ends on the last one and the
        // book counts as not loaded.
        selectRowSilently(LBBook, index);
        book = bookOfRow(LBBook, index);
    }
    {
        const QSignalBlocker block(LBChapter);
        LBChapter->clear();
        for (int chapter = 1; book && chapter <= book->ChapterQty; ++chapter)
            LBChapter->addItem(QString::number(chapter));
    }
    const bool loaded = book && (LoadAllBooks || IndexBookChapters(book->PathName));
    // A book that could not be indexed is remembered as -1, so another click on its row tries
    // again instead of returning early.
    LastBookIndex = loaded ? index : -1;

    selectRowSilently(LBChapter, LBChapter->count() > 0 ? 0 : -1);
    LastChapterIndex = -1;
    LastVerseIndex = -1;
    LastVerseSelCount = 0;
    if (!loaded) {
        LBChapter->clear();
        LBVerse->clear();
    } else {
        LBChapterClick();
    }
    selectRowSilently(LBVerse, -1);
}

void TMainForm::LBChapterClick()
{
    const int index = LBChapter->currentRow();
    if (index == LastChapterIndex || LBBook->count() == 0)
        return;
    CaptureQuotePosition(CurrentQuote);
    {
        const QSignalBlocker block(LBVerse);
        LBVerse->clear();
        const TBook *book = bookOfRow(LBBook, LBBook->currentRow());
        if (book && index >= 0) {
            if (LoadAllBooks) {
                // The chapter rows come from ChapterQty, so the row is checked against the
                // chapters actually held in memory.
                if (index < book->Chapters.Count())
                    LBVerse->addItems(book->Chapters[index]->Verses);
            } else {
                ReadChapterVerses(book->PathName, LBVerse);
            }
        }
        // The old ranges refer to verses that have just been removed.
        VerseRanges.Clear();
        LBVerse->setCurrentRow(-1);
    }
    LastChapterIndex = index;
    // Row numbers repeat from chapter to chapter; without this reset, clicking the same row in the
    // new chapter would look like no change.
    LastVerseIndex = -1;
    LastVerseSelCount = 0;
}

void TMainForm::LBVerseClick()
{
    SelectionToRanges(VerseRanges);
    QuoteSource = qsVerseList;
    const int focus = LBVerse->currentRow();
    const int count = int(selectedVerseRows().size());
    // Both values are compared because a selection can grow while the current row stays put: going
    // from one verse to three must still renew the preview.
    if (focus != LastVerseIndex || count != LastVerseSelCount) {
        CaptureQuotePosition(CurrentQuote);
        // Several verses are joined only while CBVersSubDiv is unchecked. When it is checked,
        // verses 3 to 5 selected with verse 4 current show verse 4 alone. No current row gives an
        // empty text.
        const QString text = !CBVersSubDiv->isChecked() && count > 1
                                 ? JoinSelectedVerses()
                                 : (focus >= 0 ? LBVerse->item(focus)->text() : QString());
        if (PreviewForm) {
            const TModuleItem *module =
                ModuleIndex >= 0 && ModuleIndex < BibleModules.Count() ? BibleModules[ModuleIndex] : nullptr;
            if (module && module->Greek && !module->FontName.isEmpty()) {
                PreviewForm->SetQuoteFontName(module->FontName);
                PreviewForm->SetReferFontName(module->FontName);
            } else if (CurrentPluginParams) {
                // Sets the mode's own fonts again, which also replaces a font left by a Greek
                // module.
                PreviewForm->SetQuoteFontName(CurrentPluginParams->SlideParams.FontParam.QuoteFontName);
                PreviewForm->SetReferFontName(CurrentPluginParams->SlideParams.FontParam.ReferFontName);
            }
            if (module)
                PreviewForm->SetQuoteCharset(module->Charset);
            PreviewForm->ShowQuote(text, 0);
            UpdateReferenceLines();
            FitReferenceLines();
            // Recorded only once a preview has shown the verse, so without a preview form a click
            // on a verse is still treated as new.
            LastVerseIndex = focus;
        }
        PreviewDirty = true;
    }
    LastVerseSelCount = count;
    // The verse list is now the quote's source, so no search result or history row may stay marked
    // as if it were.
    LBSearchRes->clearSelection();
    LBHistoryBible->clearSelection();
    LastSearchResIndex = -1;
    LastHistoryIndex = -1;
}
