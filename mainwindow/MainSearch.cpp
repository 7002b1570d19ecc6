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

namespace {

// The toggle's glyph: a triangle pointing down while the results are shown,
// up while they are hidden.
QIcon toggleGlyph(bool down, const QColor &ink)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    if (down) {
        triangle.moveTo(1.5, 3.5);
        triangle.lineTo(10.5, 3.5);
        triangle.lineTo(6, 8.5);
    } else {
        triangle.moveTo(1.5, 8.5);
        triangle.lineTo(10.5, 8.5);
        triangle.lineTo(6, 3.5);
    }
    triangle.closeSubpath();
    painter.fillPath(triangle, ink);
    painter.end();
    return QIcon(pixmap);
}

} // namespace

void TMainForm::BindSearchPanel()
{
    // Only the operator's edits search; a text set by code does not.
    connect(ESearch, &QLineEdit::textEdited, this, [this] { ESearchChange(); });
    connect(SBSearchToggle, &QToolButton::clicked, this, [this] { SBSearchToggleClick(); });
    connect(SBHideSearchResult, &QToolButton::clicked, this, [this] { SBHideSearchResultClick(); });
    setSearchToggle(false);

    PanelSearchRes->Module = [this] { return CurrentModule(); };
    PanelSearchRes->Look = [this] {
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

    TVirtualListBox *results = LBSearchRes;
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
    results->OnContextPopup = [this](const QPoint &pos) { LBVerseContextPopup(LBSearchRes, pos); };
    results->PopupMenu = PMSearchResContext;

    SplitterTransSearch->OnMoved = [this](int width) {
        PanelSearchCanResize(width);
        PanelSearch->setFixedWidth(width);
    };
}

TModuleItem *TMainForm::SearchModule() const
{
    const TPluginFrame *frame = ActivePluginFrame();
    const TClassesList<TModuleItem> &modules = ModeModules();
    const TPluginParams *style = modeStyle();
    const int index = style ? style->defmoduletabindex : frame ? frame->FModuleIndex : ModuleIndex;
    return index >= 0 && index < modules.Count() ? modules[index] : nullptr;
}

QStringList TMainForm::SearchBoxWords() const
{
    return IndexQueryWords(NormalizeSearchText(ESearch->text()));
}

// ===========================================================================
// The search panel of the module bar

void TMainForm::UpdateSearchPanel(int index)
{
    const TClassesList<TModuleItem> &modules = ModeModules();
    if (index < 0 || index >= modules.Count() || !modules[index])
        return;
    const TModuleItem *module = modules[index];
    // An index of the older word splitting answers while it is made again.
    const bool waiting = module->NeedsIndex && !module->Searchable;
    if (module->Searchable || waiting) {
        if (waiting) {
            HideSearchResults();
            PBCreaIDX->setMaximum(qMax(module->ProgressTotal.load(), 0));
            PBCreaIDX->setValue(qBound(0, module->Progress.load(), PBCreaIDX->maximum()));
        }
        NotebookSearch->setCurrentIndex(waiting ? 0 : 1);
        PanelSearch->show();
        SplitterTransSearch->show();
    } else {
        PanelSearch->hide();
        SplitterTransSearch->hide();
        HideSearchResults();
    }
}

void TMainForm::PanelSearchCanResize(int &newWidth)
{
    if (!StartupDone)
        return;
    newWidth = searchPanelAllowed(newWidth);
}

void TMainForm::PanelSearchResize()
{
    const int notebook = qMax(PanelSearch->width() - SearchNotebookMargin, 0);
    NotebookSearch->setFixedWidth(notebook);
    ESearch->setFixedWidth(qMax(notebook - SearchBoxMargin, 0));
}

// ===========================================================================
// Searching and the delivery

void TMainForm::ESearchChange()
{
    TModuleItem *module = SearchModule();
    if (!module)
        return;
    const QString text = NormalizeSearchText(ESearch->text());
    SearchWords = IndexQueryWords(text);
    TPluginFrame *frame = ActivePluginFrame();
    if (text.isEmpty()) {
        HideSearchResults();
        if (frame)
            frame->ClearSearchResults();
        else
            PanelSearchRes->ResetList();
        return;
    }
    if (!module->SearchThread)
        return;
    if (frame) {
        frame->SearchStarted();
    } else {
        PanelSearchRes->SetSearching(true);
        LastSearchResIndex = -1;
    }
    module->SearchThread->Search(text);
}

void TMainForm::SearchDone(TSearchStringThread *sender, const TReferenceList &results)
{
    // A result of a module that is no longer the current one (the operator
    // switched translation or page meanwhile) would be shown as hits of this one.
    const TModuleItem *module = SearchModule();
    if (!module || !sender || module->SearchThread != sender)
        return;
    SearchResultCount = 0;
    const QString text = NormalizeSearchText(ESearch->text());
    if (text.isEmpty()) {
        HideSearchResults();
        return;
    }
    const bool words = !text.trimmed().isEmpty();
    const int count = int(results.size());
    const QString caption = words ? SearchResultCaption(count, MainTextMessages.value(tmMatches)) : QString();
    if (TPluginFrame *frame = ActivePluginFrame()) {
        frame->SetSearchResults(results, SearchWords, caption);
        SearchResultCount = count;
        return;
    }
    const QString fontName = count > 0 ? (module->Greek ? module->FontName : QString())
                                       : (Params ? Params->ListFontName : ListFontName);
    PanelSearchRes->SetResults(results, caption, words, fontName);
    if (words)
        SearchResultCount = count;
    PanelSearchRes->SetSearching(false);
    ShowSearchResults();
}

// ===========================================================================
// Showing and hiding the results

void TMainForm::setSearchToggle(bool shown)
{
    // The captions of the old toggle's symbol font, kept as the button's text.
    SBSearchToggle->setText(shown ? QStringLiteral("6") : QStringLiteral("5"));
    SBSearchToggle->setIcon(toggleGlyph(shown, SBSearchToggle->palette().color(QPalette::ButtonText)));
}

void TMainForm::placeSearchResults()
{
    const int handle = Splitter7->handleWidth();
    const int height = qMax(SearchResultsHeight(Panel9->height(), PanelVerseButtons->height(),
                                                EVersFastInput->height(), handle),
                            0);
    Splitter7->setSizes({qMax(Splitter7->height() - handle - height, 0), height});
}

void TMainForm::ShowSearchResults()
{
    if (TPluginFrame *frame = ActivePluginFrame()) {
        frame->ShowSearchPanel();
        setSearchToggle(true);
        return;
    }
    if (PanelSearchRes->isHidden()) {
        PanelSearchRes->show();
        placeSearchResults();
    }
    setSearchToggle(true);
    LBVerse->viewport()->update();
    LBSearchRes->viewport()->update();
}

void TMainForm::HideSearchResults()
{
    if (TPluginFrame *frame = ActivePluginFrame()) {
        frame->HideSearchPanel();
        setSearchToggle(false);
        return;
    }
    if (PanelSearchRes->isHidden())
        return;
    PanelSearchRes->hide();
    setSearchToggle(false);
    // The verse list highlights the verse quick input's words again.
    SearchWords = NormalizeSearchText(EVersFastInput->text()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    LBVerse->viewport()->update();
}

void TMainForm::ClearSearchResults()
{
    PanelSearchRes->Clear();
}

void TMainForm::ResetSearchResultList()
{
    PanelSearchRes->ResetList();
}

void TMainForm::SBSearchToggleClick()
{
    SearchWords = SearchBoxWords();
    TPluginFrame *frame = ActivePluginFrame();
    const bool shown = frame ? frame->IsSearchPanelVisible() : !PanelSearchRes->isHidden();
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
    return PanelSearchRes->RowText(index);
}

void TMainForm::LBSearchResDrawItem(QPainter &painter, const QStyleOptionViewItem &option, int index)
{
    PanelSearchRes->DrawRow(painter, option, index);
}

void TMainForm::LBSearchResMouseMove(const QPoint &pos)
{
    LBMouseMove(LBSearchRes);
    const bool overLabel = PanelSearchRes->OverLabel(LBSearchRes->ItemAtPos(pos), pos.x());
    LBSearchRes->viewport()->setCursor(overLabel ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TMainForm::LBSearchResMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint &pos)
{
    QuoteSource = qsSearch;
    if (button != Qt::LeftButton)
        return;
    if (SkipResultMouseDown || PanelSearchRes->SearchHits.isEmpty()) {
        SkipResultMouseDown = false;
        return;
    }
    PanelSearchRes->SearchResHighlight = -1;
    LBSearchRes->viewport()->update();
    {
        const TListUpdate update(LBVerse);
        ClearVerseSelection();
        LastVerseIndex = -1;
        LastVerseSelCount = 0;
    }
    // A press on the reference label opens the verse in the navigation lists.
    if (PanelSearchRes->OverLabel(LBSearchRes->ItemAtPos(pos), pos.x()))
        RefreshFromQuoteSource(true);
}

void TMainForm::LBSearchResClick()
{
    QuoteSource = qsSearch;
    const int row = LBSearchRes->ItemIndex();
    const QList<TReferenceEx> &hits = PanelSearchRes->SearchHits;
    if (row >= 0 && row < hits.size() && row != LastSearchResIndex) {
        PanelSearchRes->SearchResHighlight = -1;
        LBSearchRes->viewport()->update();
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
        LastSearchResIndex = row;
        PreviewDirty = true;
        PanelSearchRes->SearchResHighlight = row;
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
    if (PanelSearchRes->SearchHits.isEmpty())
        return;
    SkipResultMouseDown = true;
    PanelSearchRes->SearchResHighlight = LBSearchRes->ItemIndex();
    RefreshFromQuoteSource(true);
    ShowSlide();
}

void TMainForm::LBSearchResKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    // Up and Down walk the results; Left and Right page as on the verse list.
    if (key == Qt::Key_Left || key == Qt::Key_Right)
        NavigationKeyDown(key, shift, nullptr);
}
