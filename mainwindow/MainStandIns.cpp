// Stand-ins for operations whose own topics are not built yet. Each does the
// least its callers here need and goes when its topic arrives:
// - verse stepping and going to a quote (issue 19): NextVerseText,
//   PrevVerseText, GoToQuote;
// - the navigation lists (issue 18): RestoreVerseSelection;
// - the history (its own issue): AddShownToHistory;
// - the background pickers: SlideBgPickerIndex.
#include "mainwindow/Main.h"

#include "core/ParamsUnit.h"
#include "output/OutScreenUnit.h"

#include <QCheckBox>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalBlocker>

namespace {

void selectRow(QListWidget *list, int row)
{
    const QSignalBlocker block(list);
    list->setCurrentRow(row);
}

} // namespace

// Steps within the chapter only: to the next verse, selected alone.
void TMainForm::NextVerseText(QString &text)
{
    const int focus = LBVerse->currentRow();
    if (focus < 0 || focus + 1 >= LBVerse->count()) {
        text = !CBVersSubDiv->isChecked() && LBVerse->selectedItems().size() > 1 ? JoinSelectedVerses()
               : focus >= 0                                                     ? LBVerse->item(focus)->text()
                                                                                 : QString();
        return;
    }
    {
        const QSignalBlocker block(LBVerse);
        LBVerse->clearSelection();
        LBVerse->setCurrentRow(focus + 1);
    }
    VerseRanges.Clear();
    CaptureQuotePosition(CurrentQuote);
    text = LBVerse->item(focus + 1)->text();
    PreviewDirty = true;
}

void TMainForm::PrevVerseText(QString &text)
{
    const int focus = LBVerse->currentRow();
    if (focus <= 0) {
        text = !CBVersSubDiv->isChecked() && LBVerse->selectedItems().size() > 1 ? JoinSelectedVerses()
               : focus == 0                                                     ? LBVerse->item(0)->text()
                                                                                 : QString();
        return;
    }
    {
        const QSignalBlocker block(LBVerse);
        LBVerse->clearSelection();
        LBVerse->setCurrentRow(focus - 1);
    }
    VerseRanges.Clear();
    CaptureQuotePosition(CurrentQuote);
    text = LBVerse->item(focus - 1)->text();
    PreviewDirty = true;
}

// The quote's class, book, chapter and verse rows through the lists' click
// handlers, then its verse runs; a row the lists lack falls back to row 0.
bool TMainForm::GoToQuote(TQuote *quote, bool, bool)
{
    if (!quote || quote->ClassIndex < 0 || quote->Book < 0)
        return false;
    bool found = true;
    const auto go = [&found](QListWidget *list, int row) {
        if (row < 0 || row >= list->count()) {
            found = false;
            row = list->count() > 0 ? 0 : -1;
        }
        selectRow(list, row);
    };
    go(LBClass, quote->ClassIndex);
    LastClassIndex = -1;
    LBClassClick();
    go(LBBook, quote->Book);
    LastBookIndex = -1;
    LBBookClick();
    go(LBChapter, quote->Chapter);
    LastChapterIndex = -1;
    LBChapterClick();
    go(LBVerse, quote->Verse);
    RangesToSelection(quote->Ranges.get());
    SelectionToRanges(VerseRanges);
    LastVerseIndex = -1;
    LastVerseSelCount = 0;
    LBVerseClick();
    return found;
}

void TMainForm::RestoreVerseSelection()
{
    const int focus = LBVerse->currentRow();
    const int top = LBVerse->verticalScrollBar()->value();
    RangesToSelection(&VerseRanges);
    if (focus >= 0 && focus < LBVerse->count()) {
        const QSignalBlocker block(LBVerse);
        LBVerse->setCurrentRow(focus, QItemSelectionModel::Select);
    }
    LBVerse->verticalScrollBar()->setValue(top);
}

// Until the history list is built there is nothing to record into.
void TMainForm::AddShownToHistory() {}

// Until the picker is built: the current style's picture.
int TMainForm::SlideBgPickerIndex() const
{
    return CurrentPluginParams ? CurrentPluginParams->BackgrPictureIndex : 0;
}
