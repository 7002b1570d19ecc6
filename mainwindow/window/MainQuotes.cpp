// The current quote and the navigation lists it is taken from: the quote's
// position from the lists, its book found again in the current translation,
// the verse selection as verse runs and back, and the quote text and
// reference lines the selected verses give the preview.
#include "mainwindow/window/Main.h"

#include "core/ParamsUnit.h"
#include "core/TextUnit.h"
#include "mainwindow/lists/CoolTabSet.h"
#include "mainwindow/window/QuoteTextUnit.h"
#include "mainwindow/lists/VerseListUnit.h"
#include "output/OutScreenUnit.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QSignalBlocker>

// ===========================================================================
// Quote position and verse runs

void TMainForm::CaptureQuotePosition(TQuote &quote)
{
    quote.Class = qint16(LBClass->currentRow());
    quote.ClassIndex = quote.Class;
    quote.Book = qint16(LBBook->currentRow());
    if (LBClass->currentRow() == 0 && ResolveFlatBook(quote))
        quote.ClassIndex = quote.Class;
    quote.Chapter = qint16(LBChapter->currentRow());
    quote.Verse = qint16(LBVerse->currentRow());
}

void TMainForm::CapturePlaceWithVerses(TQuote &quote)
{
    CaptureQuotePosition(quote);
    quote.Ranges.reset();
    if (VerseRanges.Count() == 0)
        return;
    quote.Ranges = std::make_unique<TVersRangeList>();
    for (const TVersRange *range : VerseRanges)
        quote.Ranges->Add(new TVersRange(range->From, range->To));
}

TBook *TMainForm::ResolveFlatBook(TQuote &quote)
{
    return ::ResolveFlatBook(CurrentModule(), quote);
}

TBook *TMainForm::FlattenQuoteBook(TQuote &quote)
{
    return ::FlattenQuoteBook(CurrentModule(), quote);
}

void TMainForm::SelectionToRanges(TVersRangeList &ranges)
{
    RowsToRanges(SelectedRows(LBVerse), ranges);
}

void TMainForm::RangesToSelection(const TVersRangeList *ranges)
{
    const QList<int> rows = RangesToRows(ranges, LBVerse->count());
    if (rows.isEmpty())
        return;
    const QSignalBlocker block(LBVerse);
    LBVerse->clearSelection();
    for (int row : rows)
        LBVerse->item(row)->setSelected(true);
    const int caret = ranges->Get(0)->From - 1;
    if (caret >= 0 && caret < LBVerse->count())
        LBVerse->selectionModel()->setCurrentIndex(LBVerse->model()->index(caret, 0), QItemSelectionModel::NoUpdate);
}

// ===========================================================================
// Quote text and reference lines

QString TMainForm::JoinSelectedVerses() const
{
    QStringList verses;
    for (int row : SelectedRows(LBVerse))
        verses.append(LBVerse->item(row)->text().trimmed());
    return verses.join(QStringLiteral(" | ")).trimmed();
}

QString TMainForm::SelectionRangesText() const
{
    const QList<int> rows = SelectedRows(LBVerse);
    // A single verse makes no run.
    TVersRangeList runs;
    RowsToRanges(rows, runs);
    QString text = rows.size() == 1 ? QString::number(rows.first() + 1) : RangesText(&runs);
    if (rows.size() > 1 && VersesOneByOne())
        text += QLatin1Char('(') + QString::number(LBVerse->currentRow() + 1) + QLatin1Char(')');
    return text;
}

QString TMainForm::SelectionReference(int kind)
{
    for (QListWidget *list : {LBClass, LBBook, LBChapter, LBVerse})
        if (list->count() > 0 && list->currentRow() < 0)
            SelectRowSilently(list, 0);
    const QString verses = LBVerse->count() > 0 ? SelectionRangesText() : QString();
    QString middle;
    if (const TBook *second = secondBookWithText(); second && !second->ShortNames.isEmpty()) {
        if (kind == 0)
            middle = QLatin1Char('(') + second->ShortNames.first() + QLatin1Char(')');
        else if (kind == 2)
            middle = second->FullName;
    }
    if (LBBook->count() == 0 || LBChapter->count() == 0)
        return QString();
    QString line = kind == 2 ? QString() : LBBook->currentItem()->text();
    line += middle + QLatin1Char(' ') + LBChapter->currentItem()->text();
    if (!verses.isEmpty())
        line += QLatin1Char(':') + verses + QLatin1Char(' ');
    return line;
}

void TMainForm::UpdateReferenceLines()
{
    // The lists change the preview only while their page is shown: the
    // catalogue rebuilt by the settings dialog moves them on any page, and
    // the Bible page builds its preview anew when it is shown.
    if (!PreviewForm || MainPageControl->currentIndex() != 0)
        return;
    PreviewForm->FReferCommon = SelectionReference(0);
    PreviewForm->FRefer1 = SelectionReference(1);
    // Without a matching book, or without text in it for the verses, the
    // second translation has no reference line.
    PreviewForm->FRefer2 = secondBookWithText() ? SelectionReference(2) : QString();
}

const TBook *TMainForm::secondBookWithText() const
{
    return SecondBook && !TrimBlanks(SecondVerseText(SecondBook)).isEmpty() ? SecondBook : nullptr;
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
// The verse selection in the preview

void TMainForm::ShowVerseSelection(int focus, int count, bool referencesDone)
{
    const QString text = !VersesOneByOne() && count > 1
                             ? JoinSelectedVerses()
                             : (focus >= 0 && focus < LBVerse->count() ? LBVerse->item(focus)->text() : QString());
    if (!PreviewForm || MainPageControl->currentIndex() != 0)
        return;
    // While a module change puts the lists back, the fonts are the new module's already.
    if (!ModuleSwitching)
        ApplyModuleQuoteFonts(PreviewForm, CurrentModule(), CurrentPluginParams);
    PreviewForm->FQuote2 = SecondQuoteText(CTSBooks->TabIndexSecond(), nullptr);
    PreviewForm->ShowQuote(text, 0);
    if (!referencesDone) {
        UpdateReferenceLines();
        FitReferenceLines();
    }
}
