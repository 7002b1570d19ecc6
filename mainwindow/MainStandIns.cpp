// Stand-ins for operations whose own topics are not built yet. Each does the
// least its callers here need and goes when its topic arrives:
// - verse stepping (issue 19): NextVerseText, PrevVerseText;
// - the history (its own issue): AddShownToHistory;
// - the background pickers: SlideBgPickerIndex.
#include "mainwindow/Main.h"

#include "core/ParamsUnit.h"
#include "output/OutScreenUnit.h"

#include <QCheckBox>
#include <QListWidget>
#include <QSignalBlocker>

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

// Until the history list is built there is nothing to record into.
void TMainForm::AddShownToHistory() {}

// Until the picker is built: the current style's picture.
int TMainForm::SlideBgPickerIndex() const
{
    return CurrentPluginParams ? CurrentPluginParams->BackgrPictureIndex : 0;
}
