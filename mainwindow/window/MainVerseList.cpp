// How the navigation lists look: the class, book and verse rows drawn by the
// window, the verse rows one line or word-wrapped (measured and capped), the
// three display buttons above the verse list, and the font size of the
// window's lists.
#include "mainwindow/window/Main.h"

#include "core/ParamsUnit.h"
#include "mainwindow/panels/JournalPanelUnit.h"
#include "mainwindow/panels/SearchPanelUnit.h"
#include "mainwindow/panels/StylePanelUnit.h"
#include "mainwindow/lists/VerseListUnit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QToolButton>

// ===========================================================================
// Rows

void TMainForm::PrepareVerseHeights(int count)
{
    VerseDisplay->PrepareHeights(count);
}

// Gathers everything a verse row's look depends on into a fresh TVerseRowState on each paint and
// leaves the painting to DrawVerseRow. The row must exist, since its item is read without a null
// check.
void TMainForm::LBVerseDrawItem(QPainter &painter, const QStyleOptionViewItem &option, int index)
{
    const TPluginParams *bible = bibleStyle();
    const bool manyLines = bible && bible->LinesStyle == 1;
    TVerseRowState state;
    state.Index = index;
    state.Selected = option.state & QStyle::State_Selected;
    // The caret is the list's current row and is kept apart from Selected: several rows can be
    // selected at once, but just one is current.
    state.Caret = index == LBVerse->currentRow();
    state.SelCount = navList(LBVerse)->SelCount();
    state.VersSubDivide = VersesOneByOne();
    state.Grid = bible && bible->WhiteGrayGrid;
    state.TenLines = CurrentPluginParams && CurrentPluginParams->SeparatorTenLine;
    // Stays 0 unless there is a Bible style and its LinesStyle is 1; only then is a line's height
    // worked out from the list's font and screen density.
    state.LineHeight = manyLines ? ListItemHeight(LBVerse->font(), LBVerse->logicalDpiY()) : 0;
    // The search results show their own words; the verse number stands out anyway.
    if (!SearchPanel->ResultsShown())
        state.Words = SearchWords;
    DrawVerseRow(painter, option.rect, LBVerse->item(index)->text(), state, option.palette);
}

void TMainForm::LBBookDrawItem(QPainter &painter, const QStyleOptionViewItem &option, int index)
{
    // A row may have no book; it then counts as group 0 and is drawn with the book flag false.
    const TBook *book = RowBook(LBBook, index);
    const auto groupOf = [this](int row) {
        const TBook *b = RowBook(LBBook, row);
        return b ? b->Group : 0;
    };
    const int group = book ? book->Group : 0;
    // Marks the rows where the group changes. With groups 1, 1, 2 the second row is `last` and the
    // third is `first`; the list's own top and bottom rows get no mark on their outer side, having
    // no neighbour to differ from.
    const bool first = index > 0 && groupOf(index - 1) != group;
    const bool last = index + 1 < LBBook->count() && groupOf(index + 1) != group;
    DrawBookRow(painter, option.rect, LBBook->item(index)->text(), book != nullptr,
                option.state & QStyle::State_Selected, first, last, option.palette);
}

void TMainForm::LBClassDrawItem(QPainter &painter, const QStyleOptionViewItem &option, int index)
{
    DrawClassRow(painter, option.rect, LBClass->item(index)->text(), index, LBClass->count(),
                 option.state & QStyle::State_Selected, option.palette);
}

// ===========================================================================
// Display modes

void TMainForm::PngSBOneLineClick()
{
    VerseDisplay->SetLinesStyle(0);
}

void TMainForm::PngSBmanyLinesClick()
{
    // 1 is the LinesStyle value that LBVerseDrawItem takes as many lines.
    VerseDisplay->SetLinesStyle(1);
}

void TMainForm::PSBWGGridClick()
{
    VerseDisplay->ToggleGrid();
}

void TMainForm::UpdateGridButton()
{
    VerseDisplay->ShowGrid();
}

void TMainForm::Panel15Resize()
{
    // The width matters only to wrapped rows of differing heights, and nothing is measured while
    // the pages are being switched.
    if (!VerseDisplay->ManyLines() || LBVerse->uniformItemSizes() || Pages.PageSwitching)
        return;
    // Every row is measured again for the new width.
    {
        // The inner block ends this update before the selection is restored below.
        const TListUpdate update(LBVerse);
        VerseDisplay->Relayout();
    }
    RestoreVerseSelection();
}

// ===========================================================================
// List font size

void TMainForm::ATB_GUI_FontSizeChange()
{
    const int step = StylePanel->ListFontStep();
    // Stored before SetListFontSizes, which prefers the step in Params to the panel's; stored
    // later, the lists would get the old step.
    if (Params)
        Params->GUI_FontSize = step;
    SetListFontSizes();
    // While settings are being applied the lists still take the font, but the relayout and the
    // restored selection are left out.
    if (!ApplyingSettings) {
        VerseDisplay->Relayout();
        RestoreVerseSelection();
    }
    for (TPluginFrame *frame : Pages.Frames())
        frame->ApplyListFontSize(step);
}

void TMainForm::SetListFontSizes()
{
    const int step = Params ? Params->GUI_FontSize : StylePanel->ListFontStep();
    for (QAbstractItemView *list : std::initializer_list<QAbstractItemView *>{LBClass, LBBook, LBChapter, LBVerse})
        SetListFontSize(list, step);
    SearchPanel->SetFontStep(step);
    JournalPanel->SetFontStep(step);
}

void TMainForm::SetListFontSize(QAbstractItemView *list, int step)
{
    const TListUpdate update(list);
    SetListFontStep(list, step);
    // Only the verse list has row heights to prepare: after the new font is set and before the
    // layout below.
    if (list == static_cast<QAbstractItemView *>(LBVerse))
        PrepareVerseHeights(LBVerse->count());
    list->doItemsLayout();
}
