// Stepping the verse list from verse to verse when the operator pages past
// the last or before the first page of a quote: through the verses of a
// selection shown one by one, past a joined selection, and across chapter
// and book ends through the lists' own click handlers. Stepping stays inside
// the book list of the selected class: at its ends nothing moves.
#include "mainwindow/window/Main.h"

#include "mainwindow/lists/VerseListUnit.h"

#include <QCheckBox>
#include <QListWidget>

// The end of a verse step.
struct TMainForm::TVerseSteps
{
    // The end of a verse step: the new focus `target` (-1 nothing moved)
    // selected alone when it left the selection, and the quote's text.
    static void finishVerseStep(TMainForm &form, int target, QString &text);
};

bool TMainForm::NextBook()
{
    const int row = LBBook->currentRow();
    if (row + 1 >= LBBook->count())
        return false;
    SelectRowSilently(LBBook, row + 1);
    LBBookClick();
    PreviewDirty = true;
    return true;
}

bool TMainForm::PrevBook()
{
    const int row = LBBook->currentRow();
    if (row <= 0)
        return false;
    SelectRowSilently(LBBook, row - 1);
    LBBookClick();
    PreviewDirty = true;
    return true;
}

bool TMainForm::NextChapter()
{
    const int chapter = LBChapter->currentRow();
    bool moved = false;
    if (chapter + 1 < LBChapter->count()) {
        SelectRowSilently(LBChapter, chapter + 1);
        moved = true;
    } else if (NextBook()) {
        SelectRowSilently(LBChapter, LBChapter->count() > 0 ? 0 : -1);
        moved = true;
    }
    LBChapterClick();
    PreviewDirty = moved;
    return moved;
}

bool TMainForm::PrevChapter()
{
    const int chapter = LBChapter->currentRow();
    bool moved = false;
    if (chapter > 0) {
        SelectRowSilently(LBChapter, chapter - 1);
        moved = true;
    } else if (PrevBook()) {
        SelectRowSilently(LBChapter, LBChapter->count() - 1);
        moved = true;
    }
    LBChapterClick();
    PreviewDirty = moved;
    return moved;
}

void TMainForm::TVerseSteps::finishVerseStep(TMainForm &form, int target, QString &text)
{
    TNavListBox *verses = form.navList(form.LBVerse);
    if (target < 0) {
        // The end of the book list: the quote stays as it is.
        const int focus = verses->ItemIndex();
        text = !VersesOneByOne() && verses->SelCount() > 1 ? form.JoinSelectedVerses()
               : focus >= 0                                          ? verses->item(focus)->text()
                                                                     : QString();
        return;
    }
    // A step out of the selection leaves the new verse alone selected.
    if (!RangesContain(form.VerseRanges, target))
        form.CollapseVerseSelection();
    form.CaptureQuotePosition(form.CurrentQuote);
    text = verses->item(target)->text();
    form.PreviewDirty = true;
}

void TMainForm::NextVerseText(QString &text)
{
    TNavListBox *verses = navList(LBVerse);
    const TListUpdate update(verses);
    const int focus = verses->ItemIndex();
    const int last = verses->count() - 1;
    int target = -1;
    bool moved = false;
    if (focus < last) {
        // Shown one by one: the next verse of the selection; joined: the
        // verse after it.
        target = VersesOneByOne() ? NextSelectedVerse(VerseRanges, focus) : LastRangeEnd(VerseRanges);
        if (target <= last) {
            if (target < 0)
                target = focus + 1;
            verses->SetItemIndex(target);
            moved = true;
        }
    }
    if (!moved && NextChapter() && verses->count() > 0) {
        target = 0;
        verses->SetItemIndex(target);
        moved = true;
    }
    TVerseSteps::finishVerseStep(*this, moved ? target : -1, text);
}

void TMainForm::PrevVerseText(QString &text)
{
    TNavListBox *verses = navList(LBVerse);
    const TListUpdate update(verses);
    const int focus = verses->ItemIndex();
    int target = -1;
    bool moved = false;
    if (focus > 0) {
        if (VersesOneByOne())
            target = PrevSelectedVerse(VerseRanges, focus);
        else
            target = FirstRangeStart(VerseRanges) < 0 ? focus - 1 : FirstRangeStart(VerseRanges) - 2;
        if (target < 0 && VersesOneByOne())
            target = focus - 1;
        if (target >= 0) {
            verses->SetItemIndex(target);
            moved = true;
        }
    }
    if (!moved && PrevChapter() && verses->count() > 0) {
        target = verses->count() - 1;
        verses->SetItemIndex(target);
        moved = true;
    }
    TVerseSteps::finishVerseStep(*this, moved ? target : -1, text);
}
