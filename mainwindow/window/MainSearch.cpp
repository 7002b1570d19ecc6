// The search panel of the module bar and the search results under the verse
// list: the panel owns the search's steps; the window answers it through a
// host (its modules, the page shown, the preview and the navigation lists),
// and its handlers hand the operator's steps to the panel.
#include "mainwindow/window/Main.h"

#include "core/ParamsUnit.h"
#include "mainwindow/lists/CoolTabSet.h"
#include "mainwindow/panels/JournalPanelUnit.h"
#include "mainwindow/panels/ModuleTabsUnit.h"
#include "mainwindow/window/QuoteTextUnit.h"
#include "mainwindow/panels/SearchPanelUnit.h"
#include "mainwindow/lists/VerseListUnit.h"
#include "output/OutScreenUnit.h"

#include <QLineEdit>
#include <QListWidget>

// The window as the search panel sees it.
class TMainForm::TWindowSearchHost : public TSearchHost
{
public:
    explicit TWindowSearchHost(TMainForm &form) : m_form(form) {}

    TModuleItem *SearchModule() const override
    {
        // Entry "defmoduletabindex" of the mode's style in the mode's list;
        // null outside the list.
        const TPluginFrame *frame = m_form.ActivePluginFrame();
        const TClassesList<TModuleItem> &modules = m_form.ModuleTabs->Modules();
        const TPluginParams *style = m_form.modeStyle();
        const int index = style ? style->defmoduletabindex : frame ? frame->FModuleIndex : m_form.ModuleIndex;
        return index >= 0 && index < modules.Count() ? modules[index] : nullptr;
    }
    const TModuleItem *ResultModule() const override { return m_form.CurrentModule(); }
    TPluginFrame *ShownPage() const override { return m_form.ActivePluginFrame(); }
    QStringList &SearchWords() override { return m_form.SearchWords; }
    QString VerseInputText() const override { return m_form.EVersFastInput->text(); }
    QString ListFontName() const override { return Params ? Params->ListFontName : m_form.ListFontName; }
    QString MatchesText() const override { return MainTextMessages.value(tmMatches); }
    QString NothingFoundText() const override { return MainTextMessages.value(tmNothingFound); }
    void ListColors(QColor &book, QColor &chapter) const override
    {
        book = m_form.LBBook->palette().color(QPalette::Text);
        chapter = m_form.LBChapter->palette().color(QPalette::Text);
    }
    void ColumnHeights(int &column, int &captionRow, int &quickInputRow) const override
    {
        column = m_form.Panel9->height();
        captionRow = m_form.VerseDisplay->height();
        quickInputRow = m_form.EVersFastInput->height();
    }
    void RepaintVerseList() override { m_form.LBVerse->viewport()->update(); }
    bool Started() const override { return m_form.StartupDone; }

    void ResultTouched() override { m_form.QuoteSource = qsSearch; }
    void ClearVerseSelection() override
    {
        const TListUpdate update(m_form.LBVerse);
        m_form.ClearVerseSelection();
        m_form.LastVerseIndex = -1;
        m_form.LastVerseSelCount = 0;
    }
    void PreviewHit(const TReferenceEx &hit, const QString &verseText) override
    {
        if (TOutScreenForm *preview = m_form.PreviewForm) {
            ApplyModuleQuoteFonts(preview, m_form.CurrentModule(), CurrentPluginParams);
            TQuote quote;
            quote.SetFromReference(hit);
            // The verse list's book is not what the preview shows now.
            m_form.SecondBook = nullptr;
            preview->FQuote2 = m_form.SecondQuoteText(m_form.CTSBooks->TabIndexSecond(), &quote);
            preview->ShowQuote(verseText, 0);
            m_form.setReferenceLines(m_form.HitReference(-2, 0, hit), m_form.HitReference(-2, 1, hit),
                                     m_form.HitReference(-2, 2, hit));
            m_form.FitReferenceLines();
        }
        m_form.PreviewDirty = true;
    }
    void ResultClicked() override
    {
        if (m_form.SearchResultOpened) {
            // The press opened the result: the verse list keeps its selection.
            m_form.SearchResultOpened = false;
        } else {
            m_form.navList(m_form.LBVerse)->SetItemIndex(-1);
            m_form.LastVerseIndex = -1;
            m_form.LastVerseSelCount = 0;
        }
        QListWidget *history = m_form.JournalPanel->BibleList(false);
        const QSignalBlocker block(history);
        history->clearSelection();
    }
    void OpenResult(bool show) override
    {
        m_form.RefreshFromQuoteSource(true);
        if (show)
            m_form.ShowSlide();
    }
    void GoToResult(const TReferenceEx &hit) override
    {
        TQuote quote;
        quote.SetFromReference(hit);
        // The class list shows another class than the hit's: go there through
        // the list of all books.
        if (m_form.LBClass->currentRow() != quote.ClassIndex && m_form.FlattenQuoteBook(quote))
            quote.ClassIndex = quote.Class;
        m_form.GoToQuote(&quote, false, false);
    }
    void ResultCommitted() override
    {
        m_form.SearchResultOpened = true;
        m_form.FocusVerseList();
    }
    void ListHovered(TVirtualListBox *list) override { m_form.LBMouseMove(list); }
    void ListLeft() override { m_form.LBVerseMouseLeave(); }
    void ListPopup(TVirtualListBox *list, const QPoint &pos) override { m_form.LBVerseContextPopup(list, pos); }
    void ResultKeyDown(int &key, Qt::KeyboardModifiers shift) override { m_form.LBSearchResKeyDown(key, shift); }
    void AddResultToPlan() override { m_form.N12Click(); }
    void MarkVerseInput(bool resolves) override
    {
        m_form.markQuickInputBox(m_form.EVersFastInput, m_form.QuickInput.VerseUnresolved, resolves);
    }
    void TakeFocusFromResults() override
    {
        // Also while another window is active: the verse list has the focus
        // when the operator comes back.
        if (m_form.LBVerse->isVisible())
            m_form.LBVerse->setFocus();
    }

private:
    TMainForm &m_form;
};

std::unique_ptr<TSearchHost> TMainForm::newSearchHost()
{
    return std::make_unique<TWindowSearchHost>(*this);
}

void TMainForm::UpdateSearchPanel(int index)
{
    SearchPanel->FollowModule(ModuleTabs->Modules(), index);
}

void TMainForm::SearchDone(TSearchStringThread *sender, const TReferenceList &results)
{
    SearchPanel->Deliver(sender, results);
}

void TMainForm::ShowSearchResults()
{
    SearchPanel->ShowResults();
}

void TMainForm::HideSearchResults()
{
    SearchPanel->HideResults();
}

void TMainForm::ClearSearchResults()
{
    SearchPanel->ClearResults();
}

void TMainForm::ResetSearchResultList()
{
    SearchPanel->ResetResultList();
}

void TMainForm::SBSearchToggleClick()
{
    SearchPanel->ToggleResults();
}

void TMainForm::LBSearchResKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    // Up and Down walk the results, each previewed; no key of the list turns
    // a page. Left and Right stepped as on the verse list, and with "Связать"
    // unticked that put the verse before or after the preview's live while the
    // operator was only looking through the hits, even from the row saying
    // nothing was found. The verse list and the buttons turn the pages.
    Q_UNUSED(key);
    Q_UNUSED(shift);
}
