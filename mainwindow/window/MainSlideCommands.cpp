// The commands that drive the live output window: the slide buttons and the
// commands they post, showing the preview (taken again from the list its quote
// came from), an empty slide, the black screen, hiding, and turning pages in
// the preview alone or in both, with the move to the previous or next quote
// past the preview's first or last page.
#include "mainwindow/panels/BackgroundChoicesUnit.h"
#include "mainwindow/window/Main.h"
#include "mainwindow/window/MainPages.h"

#include "core/ParamsUnit.h"
#include "mainwindow/lists/CoolTabSet.h"
#include "mainwindow/panels/JournalPanelUnit.h"
#include "mainwindow/panels/SearchPanelUnit.h"
#include "mainwindow/window/SlideCommandQueueUnit.h"
#include "mainwindow/panels/TextPageUnit.h"
#include "mainwindow/lists/VerseListUnit.h"
#include "output/OutScrControlUnit.h"
#include "output/OutScreenUnit.h"
#include "output/SlideFormUnit.h"
#include "mainwindow/lists/cDIBSFlowImages.h"
#include "platform/PostedCommand.h"
#include "platform/ThreadUnit.h"

#include <QCheckBox>
#include <QListWidget>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>

// The steps of the slide commands and page turns.
struct TMainForm::TSlideSteps
{
    // After a show: the main window keeps the focus, or the live window takes it.
    static void FocusAfterShow(TMainForm &form);
    static void PostSlideCommand(TMainForm &form, const QToolButton *button);
    // The preview's page count for stepping: the second text's when a second
    // translation is shown and it needs at least as many pages, else the first's.
    static int PreviewPageCount(const TMainForm &form);
    // A new quotation in the preview, shown from its first page (direction 1)
    // or its last (direction 0).
    static void ShowPreviewText(TMainForm &form, const QString &text, int direction);
    // The quote of the Bible history's or plan's current row, copied, to the
    // navigation lists; with commit the verse list takes the focus (and the
    // history is left without a current row), else the list keeps it. True
    // when the list had a current row.
    static bool TakeStoredQuote(TMainForm &form, bool plan, bool commit);
    // The Bible page's source has nothing to put live: such an entry, or a
    // book without verses (its file is missing); true then.
    static bool bibleSourceShowsNothing(TMainForm &form);
    // StepPage: the preview's step on a plug-in page and on the Bible page
    // (true when the verse moved), then the step put live as the target asks.
    static void stepFramePreview(TMainForm &form, TPluginFrame *frame, int direction);
    static bool stepPreviewVerse(TMainForm &form, int direction);
    static void putPageStepLive(TMainForm &form, int target);
};

const int TMainForm::SlideCtrlMessages[9] = {
    UM_SHOWSLIDE,     UM_HIDESLIDE,        UM_PREVPAGEPREVIEW, UM_NEXTPAGEPREVIEW, UM_PREVPAGESLIDE,
    UM_NEXTPAGESLIDE, UM_SHOWCOMMONBACKGR, UM_BLACKSCREEN,     UM_BLANKSLIDE,
};

namespace {

bool actOnPress()
{
    return Params && Params->showversbypressdown;
}

enum TDirection { drPrevious = 0, drNext = 1 };
enum TTarget { tgPreview = 0, tgBoth = 1, tgShownSlide = 2 };

} // namespace

// ===========================================================================
// Buttons and posted commands

void TMainForm::TSlideSteps::PostSlideCommand(TMainForm &form, const QToolButton *button)
{
    const int tag = button->property("Tag").toInt();
    if (tag < 0 || tag >= int(std::size(form.SlideCtrlMessages)))
        return;
    form.PostSlideMessage(form.SlideCtrlMessages[tag]);
}

void TMainForm::PostSlideMessage(int message)
{
    if (SlideCommands)
        SlideCommands->Post(message, [this, message] { RunSlideMessage(message); });
    else
        PostCommand(this, message);
}

void TMainForm::RunSlideMessage(int message)
{
    switch (message) {
    case UM_SHOWSLIDE:
        ShowSlide();
        break;
    case UM_HIDESLIDE:
        HideSlide();
        break;
    case UM_PREVPAGEPREVIEW:
        PreviewPrevPage();
        break;
    case UM_NEXTPAGEPREVIEW:
        PreviewNextPage();
        break;
    case UM_PREVPAGESLIDE:
        SlidePrevPage();
        break;
    case UM_NEXTPAGESLIDE:
        SlideNextPage();
        break;
    case UM_BLACKSCREEN:
        SwitchBlackScreen();
        break;
    case UM_BLANKSLIDE:
        ShowBlankSlide();
        break;
    case UM_SHOWCOMMONBACKGR:
        ApplyCommonBackGrSwitch();
        break;
    default:
        break;
    }
}

void TMainForm::SBSlideCtrlClick(QToolButton *button)
{
    if (button && !actOnPress())
        TSlideSteps::PostSlideCommand(*this, button);
}

void TMainForm::SBSlideCtrlMouseDown(QToolButton *button)
{
    if (button && actOnPress())
        TSlideSteps::PostSlideCommand(*this, button);
}

// ===========================================================================
// Show, blank, black screen, hide

bool TMainForm::TSlideSteps::bibleSourceShowsNothing(TMainForm &form)
{
    // An entry of a translation that is not installed shows nothing, and
    // neither does a book without verses (its file is missing).
    return form.refuseMissingModuleSource() || (form.QuoteSource == qsVerseList && form.LBVerse->count() == 0);
}

void TMainForm::ShowSlide()
{
    if (SlideCommands && !SlideCommands->Take([this] { ShowSlide(); }))
        return;
    showSlideNow(false);
}

void TMainForm::showSlideNow(bool fromJournal)
{
    // A journal row shown again records nothing while it is shown.
    const QScopedValueRollback<bool> journal(JournalShowing, fromJournal);
    // Also the show button clicked while the reference box keeps the focus.
    if (Closing || RefuseShowFromQuickInput())
        return;
    const int page = MainPageControl->currentIndex();
    if (page == pgBible && TSlideSteps::bibleSourceShowsNothing(*this))
        return;
    if (page == pgBible)
        RefreshFromQuoteSource(true);
    else if (TPluginFrame *frame = ActivePluginFrame())
        frame->CommitSelection(true);
    PushStyleToSlide();
    if (OutScrControl && PreviewForm)
        OutScrControl->ShowSlide(PreviewForm);
    TSlideSteps::FocusAfterShow(*this);
    // The Text page records every show; elsewhere only a changed preview.
    if (PreviewDirty || page == pgText)
        AddShownToHistory();
    PreviewDirty = false;
}

void TMainForm::ShowBlankSlide()
{
    if (SlideCommands && !SlideCommands->Take([this] { ShowBlankSlide(); }))
        return;
    if (Closing)
        return;
    PushStyleToSlide();
    if (OutScrControl)
        OutScrControl->ShowBlankSlide();
    TSlideSteps::FocusAfterShow(*this);
}

void TMainForm::TSlideSteps::FocusAfterShow(TMainForm &form)
{
    if (!Params || Params->SetMainformForeground) {
        // The controller has put the live window directly below this one.
        if (form.isVisible())
            form.activateWindow();
    } else if (SlideForm && SlideForm->isVisible()) {
        SlideForm->ActivateSlideWindow();
    }
}

void TMainForm::SwitchBlackScreen()
{
    if (SlideCommands && !SlideCommands->Take([this] { SwitchBlackScreen(); }))
        return;
    if (!SlideForm)
        return;
    if (SlideForm->IsBlackScreenOn())
        SlideForm->HideBlackScreen(0);
    else
        SlideForm->ShowBlackScreen();
}

// Also Esc in the live window.
void TMainForm::HideSlide()
{
    if (SlideCommands && !SlideCommands->Take([this] { HideSlide(); }))
        return;
    if (OutScrControl)
        OutScrControl->HideSlide();
}

void TMainForm::PushStyleToSlide()
{
    LiveSlideStyle = CurrentPluginParams;
    QuickInput.FastInputAway = false;
    SyncOutputPlacement();
    if (SlideForm) {
        LiveSlideParams = SlideForm->Style;
        LiveSlideVariant = SlideForm->ParamsVariant();
    }
    if (PreviewForm)
        LiveSlideWordWrap = PreviewForm->FWordWrap;
    BackgroundChoices->ShowOnLiveWindow();
    if (SlideForm && PreviewForm) {
        SlideForm->SetQuoteFontName(PreviewForm->QuoteFontName());
        SlideForm->SetReferFontName(PreviewForm->ReferFontName());
        SlideForm->SetQuoteCharset(PreviewForm->QuoteCharset());
        SlideForm->SetSecondFontName(PreviewForm->SecondFontName());
        SlideForm->SetSecondCharset(PreviewForm->SecondCharset());
    }
}

// ===========================================================================
// Where the quote came from

void TMainForm::FocusVerseList()
{
    if (LBVerse->hasFocus() || (SlideForm && SlideForm->isActiveWindow()))
        return;
    LBVerse->setFocus();
}

void TMainForm::RefreshFromQuoteSource(bool commit)
{
    // The lists stay where they are; the row stays the source.
    if (refuseMissingModuleSource())
        return;
    bool taken = true;
    switch (QuoteSource) {
    case qsVerseList:
        // The preview keeps the text the verse click built; only the
        // selection is put back as it was.
        FocusVerseList();
        RestoreVerseSelection();
        break;
    case qsHistory:
        taken = TakeHistoryItem(commit);
        break;
    case qsSearch:
        taken = TakeSearchResult(commit);
        break;
    case qsPlan:
        taken = TakePlanItem(commit);
        break;
    default:
        break;
    }
    // Only a row taken puts the lists where the preview's quote is. With its
    // row gone (deleted, the list cleared) the preview still holds the row's
    // text and the lists another place, perhaps a book without verses: the
    // verse list as the source would refuse a show of what the preview shows.
    if (taken)
        QuoteSource = qsVerseList;
    ApplyModuleQuoteFonts(PreviewForm, CurrentModule(), Params ? bibleStyle() : CurrentPluginParams);
}

bool TMainForm::TakeSearchResult(bool commit)
{
    return SearchPanel->TakeResult(commit);
}

bool TMainForm::TSlideSteps::TakeStoredQuote(TMainForm &form, bool plan, bool commit)
{
    QListWidget *list = form.JournalPanel->BibleList(plan);
    if (!plan)
        form.LastHistoryIndex = list->currentRow();
    const TQuote *entry = RowQuote(list, list->currentRow());
    const bool row = entry != nullptr;
    form.goToRowQuote(list, list->currentRow(), commit && entry && entry == form.SecondPickedForEntry);
    if (commit) {
        form.SecondPickedForEntry = nullptr;
        form.SkipVerseReset = true;
        form.FocusVerseList();
    } else {
        list->setFocus();
    }
    // The history is left without a current row, the plan keeps its row.
    if (commit && !plan) {
        const QSignalBlocker block(list);
        list->clearSelection();
        list->setCurrentRow(-1);
    }
    return row;
}

bool TMainForm::TakeHistoryItem(bool commit)
{
    return TSlideSteps::TakeStoredQuote(*this, false, commit);
}

bool TMainForm::TakePlanItem(bool commit)
{
    return TSlideSteps::TakeStoredQuote(*this, true, commit);
}

// ===========================================================================
// Pages

void TMainForm::PreviewPrevPage()
{
    StepPage(drPrevious, tgPreview);
}

void TMainForm::PreviewNextPage()
{
    StepPage(drNext, tgPreview);
}

// Also Up and Down in the live window.
void TMainForm::SlidePrevPage()
{
    StepPage(drPrevious, tgBoth);
}

void TMainForm::SlideNextPage()
{
    StepPage(drNext, tgBoth);
}

int TMainForm::TSlideSteps::PreviewPageCount(const TMainForm &form)
{
    const int first = form.PreviewForm->QuotePages().Count;
    const int second = form.PreviewForm->SecondPages().Count;
    return form.CTSBooks->TabIndexSecond() >= 0 && second >= first ? second : first;
}

void TMainForm::TSlideSteps::ShowPreviewText(TMainForm &form, const QString &text, int direction)
{
    form.PreviewForm->ShowQuote(text, 0);
    if (direction == drPrevious) {
        const int last = TSlideSteps::PreviewPageCount(form);
        if (last > 1)
            form.PreviewForm->ShowPage(last - 1);
    }
}

void TMainForm::StepPage(int direction, int target)
{
    if (SlideCommands && !SlideCommands->Take([this, direction, target] { StepPage(direction, target); }))
        return;
    if (!PreviewForm)
        return;
    QuickInput.FastInputAway = false;
    const int page = MainPageControl->currentIndex();
    TPluginFrame *frame = ActivePluginFrame();
    // From such a source there is no next verse to go to: the slide stays.
    if (page == pgBible && !frame && TSlideSteps::bibleSourceShowsNothing(*this))
        return;
    if (frame)
        frame->CommitSelection(true);
    else if (page == pgBible)
        RefreshFromQuoteSource(true);

    const int next = PreviewForm->CurrentPage() + (direction == drPrevious ? -1 : 1);
    bool moved = false;
    if (next >= 0 && next < TSlideSteps::PreviewPageCount(*this)) {
        PreviewForm->ShowPage(next);
    } else if (page == pgBible) {
        moved = TSlideSteps::stepPreviewVerse(*this, direction);
    } else if (frame) {
        TSlideSteps::stepFramePreview(*this, frame, direction);
    } else {
        // The Text page never leaves its text.
        PreviewForm->ShowPage(PreviewForm->CurrentPage());
    }

    if (page == pgBible) {
        LastVerseIndex = LBVerse->currentRow();
        LastVerseSelCount = int(SelectedRows(LBVerse).size());
        // Another page of the same quote keeps its reference: the lists may
        // show a chapter the operator went to without choosing a verse in it.
        if (moved)
            UpdateReferenceLines();
    } else {
        PreviewDirty = true;
    }
    if (frame) {
        QString caption = PreviewForm->FReferCommon;
        PreviewForm->FReferCommon = frame->GetCurrentCaption(caption);
    }
    FitReferenceLines();
    TSlideSteps::putPageStepLive(*this, target);
}

void TMainForm::TSlideSteps::stepFramePreview(TMainForm &form, TPluginFrame *frame, int direction)
{
    // The frame's previous item from its last page, its next from the page shown now.
    QString text = form.PreviewForm->FQuote;
    frame->SetPreviewText(direction == drPrevious ? frame->PrevItemText(text) : frame->NextItemText(text));
    frame->SetPreviewPage(direction == drPrevious ? TSlideSteps::PreviewPageCount(form) - 1 : form.PreviewForm->CurrentPage());
}

bool TMainForm::TSlideSteps::stepPreviewVerse(TMainForm &form, int direction)
{
    // The steps mark the preview changed when the selection moved. Nothing
    // moves at the first verse of the first book or the last of the last,
    // and the preview then stays as it is, even when it was changed before.
    const bool changedBefore = form.PreviewDirty;
    form.PreviewDirty = false;
    QString text;
    if (direction == drPrevious)
        form.PrevVerseText(text);
    else
        form.NextVerseText(text);
    const bool moved = form.PreviewDirty;
    form.PreviewDirty = moved || changedBefore;
    if (moved) {
        form.PreviewForm->FQuote2 = form.SecondVerseText(form.SecondBook);
        TSlideSteps::ShowPreviewText(form, text, direction);
    }
    return moved;
}

void TMainForm::TSlideSteps::putPageStepLive(TMainForm &form, int target)
{
    if (target == tgPreview)
        return;
    // A slide still fading in takes the step too, as a hide given then waits
    // for its turn: every step reaches the live window, in the order given.
    if (target == tgShownSlide && !(form.OutScrControl && form.OutScrControl->ShowsSlide()))
        return;
    form.PushStyleToSlide();
    if (!form.OutScrControl)
        return;
    if (form.PreviewDirty) {
        form.OutScrControl->ShowSlide(form.PreviewForm);
        form.PreviewDirty = false;
    } else {
        form.OutScrControl->ShowPage(form.PreviewForm->CurrentPage());
    }
}
