// The search panel of the module bar and the search results under the verse
// list: every change of the search text goes to the current module's search
// thread; its result comes back here and fills the result list (on a plug-in
// page the page shows it). A result row previews its verse when clicked, and
// opens it in the navigation lists when its reference label is clicked.
#include "mainwindow/Main.h"

#include "core/ParamsUnit.h"
#include "core/TextUnit.h"
#include "mainwindow/CoolTabSet.h"
#include "mainwindow/JournalPanelUnit.h"
#include "mainwindow/ModuleTabsUnit.h"
#include "mainwindow/QuoteTextUnit.h"
#include "mainwindow/SearchPanelUnit.h"
#include "mainwindow/VerseListUnit.h"
#include "output/OutScreenUnit.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>

void TMainForm::BindSearchPanel()
{
    // Only the operator's edits search; a text set by code does not.
    connect(SearchPanel->ESearch, &QLineEdit::textEdited, this, [this] { ESearchChange(); });
    connect(SearchPanel->SBSearchToggle, &QToolButton::clicked, this, [this] { SBSearchToggleClick(); });
    connect(SearchPanel->Results->SBHideSearchResult, &QToolButton::clicked, this,
            [this] { SBHideSearchResultClick(); });
    SearchPanel->SetToggle(false);
    // Entry "defmoduletabindex" of the mode's style in the mode's list; null
    // outside the list.
    SearchPanel->Module = [this]() -> TModuleItem * {
        const TPluginFrame *frame = ActivePluginFrame();
        const TClassesList<TModuleItem> &modules = ModuleTabs->Modules();
        const TPluginParams *style = modeStyle();
        const int index = style ? style->defmoduletabindex : frame ? frame->FModuleIndex : ModuleIndex;
        return index >= 0 && index < modules.Count() ? modules[index] : nullptr;
    };

    TSearchResultsPanel *panel = SearchPanel->Results;
    panel->Module = [this] { return CurrentModule(); };
    panel->Look = [this] {
        TSearchRowLook look;
        look.BookColor = LBBook->palette().color(QPalette::Text);
        look.ChapterColor = LBChapter->palette().color(QPalette::Text);
        look.LabelFontName = Params ? Params->ListFontName : ListFontName;
        const TModuleItem *module = CurrentModule();
        if (module && module->Greek)
            look.TextFontName = module->FontName;
        look.Words = SearchWords;
        return look;
    };

    TVirtualListBox *results = SearchPanel->ResultList();
    // Acting on the press, the list takes the second press of a double click as one too.
    results->MouseDownOnDblClick = true;
    results->OnClick = [this] { LBSearchResClick(); };
    results->OnDblClick = [this] { LBSearchResDblClick(); };
    results->OnMouseDown = [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, const QPoint &pos) {
        LBSearchResMouseDown(button, shift, pos);
    };
    results->OnMouseMove = [this](const QPoint &pos) { LBSearchResMouseMove(pos); };
    results->OnMouseLeave = [this] { LBVerseMouseLeave(); };
    results->OnKeyDown = [this](int &key, Qt::KeyboardModifiers shift) { LBSearchResKeyDown(key, shift); };
    results->OnContextPopup = [this, results](const QPoint &pos) { LBVerseContextPopup(results, pos); };

    SearchPanel->SplitterTransSearch->OnMoved = [this](int width) {
        PanelSearchCanResize(width);
        SearchPanel->setFixedWidth(width);
    };
}

// ===========================================================================
// The search panel of the module bar

void TMainForm::UpdateSearchPanel(int index)
{
    const TClassesList<TModuleItem> &modules = ModuleTabs->Modules();
    if (index < 0 || index >= modules.Count() || !modules[index])
        return;
    const TModuleItem *module = modules[index];
    // An index of the older word splitting answers while it is made again.
    const bool waiting = module->NeedsIndex && !module->Searchable;
    if (module->Searchable || waiting) {
        if (waiting) {
            HideSearchResults();
            SearchPanel->ShowIndexProgress(module->Progress.load(), module->ProgressTotal.load());
        } else {
            SearchPanel->ShowSearchBox();
        }
        SearchPanel->ShowWithSplitter(true);
    } else {
        SearchPanel->ShowWithSplitter(false);
        HideSearchResults();
    }
}

void TMainForm::PanelSearchCanResize(int &newWidth)
{
    if (!StartupDone)
        return;
    newWidth = SearchPanel->AllowedWidth(newWidth);
}

void TMainForm::PanelSearchResize()
{
    SearchPanel->FitToWidth();
}

// ===========================================================================
// Searching and the delivery

void TMainForm::ESearchChange()
{
    TModuleItem *module = SearchPanel->Module();
    if (!module)
        return;
    const QString text = NormalizeSearchText(SearchPanel->ESearch->text());
    SearchWords = IndexQueryWords(text);
    TPluginFrame *frame = ActivePluginFrame();
    if (text.isEmpty()) {
        HideSearchResults();
        if (frame)
            frame->ClearSearchResults();
        else
            SearchPanel->Results->ResetList();
        return;
    }
    if (!module->SearchThread)
        return;
    if (frame) {
        frame->SearchStarted();
    } else {
        SearchPanel->Results->SetSearching(true);
        SearchPanel->LastSearchResIndex = -1;
    }
    module->SearchThread->Search(text);
}

void TMainForm::SearchDone(TSearchStringThread *sender, const TReferenceList &results)
{
    // A result of a module that is no longer the current one (the operator
    // switched translation or page meanwhile) would be shown as hits of this one.
    const TModuleItem *module = SearchPanel->Module();
    if (!module || !sender || module->SearchThread != sender)
        return;
    SearchPanel->SearchResultCount = 0;
    const QString text = NormalizeSearchText(SearchPanel->ESearch->text());
    if (text.isEmpty()) {
        HideSearchResults();
        return;
    }
    const bool words = !text.trimmed().isEmpty();
    const int count = int(results.size());
    const QString caption = words ? SearchResultCaption(count, MainTextMessages.value(tmMatches)) : QString();
    if (TPluginFrame *frame = ActivePluginFrame()) {
        frame->SetSearchResults(results, SearchWords, caption);
        SearchPanel->SearchResultCount = count;
        return;
    }
    const QString fontName = count > 0 ? (module->Greek ? module->FontName : QString())
                                       : (Params ? Params->ListFontName : ListFontName);
    SearchPanel->Results->SetResults(results, caption, words, fontName);
    if (words)
        SearchPanel->SearchResultCount = count;
    SearchPanel->Results->SetSearching(false);
    ShowSearchResults();
}

// ===========================================================================
// Showing and hiding the results

void TMainForm::ShowSearchResults()
{
    if (TPluginFrame *frame = ActivePluginFrame()) {
        frame->ShowSearchPanel();
        SearchPanel->SetToggle(true);
        return;
    }
    if (SearchPanel->Results->isHidden()) {
        SearchPanel->Results->show();
        SearchPanel->PlaceResults(Panel9->height(), VerseDisplay->height(), EVersFastInput->height());
    }
    SearchPanel->SetToggle(true);
    LBVerse->viewport()->update();
    SearchPanel->ResultList()->viewport()->update();
}

void TMainForm::HideSearchResults()
{
    if (TPluginFrame *frame = ActivePluginFrame()) {
        frame->HideSearchPanel();
        SearchPanel->SetToggle(false);
        return;
    }
    if (SearchPanel->Results->isHidden())
        return;
    SearchPanel->Results->hide();
    SearchPanel->SetToggle(false);
    // The verse list highlights the verse quick input's words again.
    SearchWords = NormalizeSearchText(EVersFastInput->text()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    LBVerse->viewport()->update();
}

void TMainForm::ClearSearchResults()
{
    SearchPanel->Results->Clear();
}

void TMainForm::ResetSearchResultList()
{
    SearchPanel->Results->ResetList();
}

void TMainForm::SBSearchToggleClick()
{
    SearchWords = SearchPanel->BoxWords();
    TPluginFrame *frame = ActivePluginFrame();
    const bool shown = frame ? frame->IsSearchPanelVisible() : !SearchPanel->Results->isHidden();
    if (shown)
        HideSearchResults();
    else
        ShowSearchResults();
}

void TMainForm::SBHideSearchResultClick()
{
    HideSearchResults();
}

// ===========================================================================
// The result list

QString TMainForm::LBSearchResData(int index) const
{
    return SearchPanel->Results->RowText(index);
}

void TMainForm::LBSearchResDrawItem(QPainter &painter, const QStyleOptionViewItem &option, int index)
{
    SearchPanel->Results->DrawRow(painter, option, index);
}

void TMainForm::LBSearchResMouseMove(const QPoint &pos)
{
    TVirtualListBox *results = SearchPanel->ResultList();
    LBMouseMove(results);
    const bool overLabel = SearchPanel->Results->OverLabel(results->ItemAtPos(pos), pos.x());
    results->viewport()->setCursor(overLabel ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TMainForm::LBSearchResMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint &pos)
{
    QuoteSource = qsSearch;
    if (button != Qt::LeftButton)
        return;
    TSearchResultsPanel *panel = SearchPanel->Results;
    if (SearchPanel->SkipResultMouseDown || panel->SearchHits.isEmpty()) {
        SearchPanel->SkipResultMouseDown = false;
        return;
    }
    panel->SearchResHighlight = -1;
    panel->LBSearchRes->viewport()->update();
    {
        const TListUpdate update(LBVerse);
        ClearVerseSelection();
        LastVerseIndex = -1;
        LastVerseSelCount = 0;
    }
    // A press on the reference label opens the verse in the navigation lists.
    if (panel->OverLabel(panel->LBSearchRes->ItemAtPos(pos), pos.x()))
        RefreshFromQuoteSource(true);
}

void TMainForm::LBSearchResClick()
{
    QuoteSource = qsSearch;
    TSearchResultsPanel *panel = SearchPanel->Results;
    const int row = panel->LBSearchRes->ItemIndex();
    const QList<TReferenceEx> &hits = panel->SearchHits;
    if (row >= 0 && row < hits.size() && row != SearchPanel->LastSearchResIndex) {
        panel->SearchResHighlight = -1;
        panel->LBSearchRes->viewport()->update();
        const TReferenceEx &hit = hits[row];
        THitPosition position;
        const QString text = FindHitPosition(CurrentModule(), hit, position) ? position.VerseText : QString();
        if (PreviewForm) {
            ApplyModuleQuoteFonts(PreviewForm, CurrentModule(), CurrentPluginParams);
            TQuote quote;
            quote.SetFromReference(hit);
            // The verse list's book is not what the preview shows now.
            SecondBook = nullptr;
            PreviewForm->FQuote2 = SecondQuoteText(CTSBooks->TabIndexSecond(), &quote);
            PreviewForm->ShowQuote(text, 0);
            setReferenceLines(HitReference(-2, 0, hit), HitReference(-2, 1, hit), HitReference(-2, 2, hit));
            FitReferenceLines();
        }
        SearchPanel->LastSearchResIndex = row;
        PreviewDirty = true;
        panel->SearchResHighlight = row;
    }
    if (SearchResultOpened) {
        // The press opened the result: the verse list keeps its selection.
        SearchResultOpened = false;
    } else {
        navList(LBVerse)->SetItemIndex(-1);
        LastVerseIndex = -1;
        LastVerseSelCount = 0;
    }
    const QSignalBlocker block(JournalPanel->LBHistoryBible);
    JournalPanel->LBHistoryBible->clearSelection();
}

void TMainForm::LBSearchResDblClick()
{
    TSearchResultsPanel *panel = SearchPanel->Results;
    if (panel->SearchHits.isEmpty())
        return;
    SearchPanel->SkipResultMouseDown = true;
    panel->SearchResHighlight = panel->LBSearchRes->ItemIndex();
    RefreshFromQuoteSource(true);
    ShowSlide();
}

void TMainForm::LBSearchResKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    // Up and Down walk the results; Left and Right page as on the verse list.
    if (key == Qt::Key_Left || key == Qt::Key_Right)
        NavigationKeyDown(key, shift, nullptr);
}
