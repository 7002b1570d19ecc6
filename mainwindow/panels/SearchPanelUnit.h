#pragma once
// The search results of the Bible page and the rules of the search panel:
// the result rows (their text, their drawing with the reference as an
// underlined label and the searched words highlighted, the label's end kept
// in the hit), the panel under the verse list that holds them, and the sizes
// of the panels. Free of the main window, which only hands the panel what
// its rows are read from.
#include "core/ClassesListUnit.h"
#include "core/ListRowsUnit.h"
#include "mainwindow/window/QuoteTextUnit.h"
#include "modules/CharIndexUnit.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QMouseEvent;
class QProgressBar;
class QResizeEvent;
class QSplitter;
class QStackedWidget;
class QPainter;
class QStyleOptionViewItem;
class QToolButton;
class TPluginFrame;
class TModuleSearchThread;
class TVirtualListBox;

// The least room a splitter of the module bar leaves the panel it shrinks.
inline constexpr int SplitterMinSize = 30;
// The narrowest the search panel of the module bar gets.
inline constexpr int MinSearchPanelWidth = 150;
// The notebook is this much narrower than the search panel, the search box
// this much narrower than the notebook.
inline constexpr int SearchNotebookMargin = 45;
inline constexpr int SearchBoxMargin = 22;

// The count caption of a delivered search: "(<count> <matches>)".
QString SearchResultCaption(int count, const QString &matches);

// The label of a hit's book: its first abbreviation, or the name its branch
// lists it by when it has none.
QString HitBookLabel(const THitPosition &position);

// A result row's text: "<book label> <chapter>:<verse text as stored>";
// empty when the module lacks the hit's place.
QString SearchResultRowText(const TModuleItem *module, const TReference &hit);

// The verse text a result row shows after its label: a leading number and
// the blanks after it dropped ("12 text" gives "text").
QString ResultVerseText(const QString &verseText);

// The height of the shown result panel: half of what the verse column
// leaves beside its caption row, its quick-input row and the splitter,
// truncated toward zero.
int SearchResultsHeight(int columnHeight, int captionRow, int quickInputRow, int splitter);

// The width the search panel of the module bar may take instead of
// newWidth: narrow enough that the module tabs keep minTabsWidth beside it,
// the splitter and the quick-input panel (0 when hidden), never below
// MinSearchPanelWidth.
int SearchPanelAllowedWidth(int newWidth, int barWidth, int minTabsWidth, int splitterWidth, int quickInputWidth);

// What the rows of the result list are drawn with.
struct TSearchRowLook
{
    // The colours of the book and chapter in a row's label (those of the
    // book and chapter lists), the family of the label.
    QColor BookColor = Qt::black;
    QColor ChapterColor = Qt::black;
    QString LabelFontName;
    // The module's own family for the verse text; empty: the list's font.
    QString TextFontName;
    // The words drawn in the highlight colour.
    QStringList Words;
};

// One result row: the label "<book> <chapter>:<verse>" underlined, in the
// colours of the look (all in the row's text colour when selected), then
// " - " and the verse text with the words highlighted. A highlighted row
// that is not selected gives its text the highlight background. Returns the
// x where the clickable label ends (its right edge and two pixels).
int DrawSearchResultRow(QPainter &painter, const QRect &rect, const THitPosition &position, const TReference &hit,
                        bool selected, bool highlighted, const QPalette &palette, const TSearchRowLook &look);

// The search results under the verse list: the caption row with the count
// and the close button, and the virtual list of hits.
class TSearchResultsPanel : public QWidget
{
public:
    explicit TSearchResultsPanel(QWidget *parent = nullptr);

    QWidget *Panel45 = nullptr;
    QLabel *LSearchResCount = nullptr;
    QToolButton *SBHideSearchResult = nullptr;
    TVirtualListBox *LBSearchRes = nullptr;

    // The hits of the last search, by row; a hit's Extra holds where its
    // row's label ended when last drawn (0 until then).
    QList<TReferenceEx> SearchHits;
    // The row drawn with the highlight background, -1 none.
    int SearchResHighlight = -1;

    // The module the hits are places of (null none).
    std::function<const TModuleItem *()> Module;
    // Read before every row is drawn.
    std::function<TSearchRowLook()> Look;
    // The one row of a search without hits, read as the row is drawn (the
    // language may have changed since the search); unset: the built-in text.
    std::function<QString()> NothingFound;

    // A search is on its way: hourglass over caption row and list, the list
    // disabled; and back.
    void SetSearching(bool searching);
    // A delivered search: the hits copied (Extra 0), one row per hit or the
    // one "nothing found" row, the caption; with `listed` false only the
    // caption (empty) and no row. A non-empty fontName becomes the list's.
    void SetResults(const TReferenceList &results, const QString &caption, bool listed, const QString &fontName);
    // Hits dropped, no row, no caption.
    void Clear();
    // No row and no caption, the list ready for input; the hits stay.
    void ResetList();

    // The text of a row (the row data of the list).
    QString RowText(int row) const;
    // Draws a row (the list's owner drawing).
    void DrawRow(QPainter &painter, const QStyleOptionViewItem &option, int row);
    // x lies on the row's label: from 2 to the label's end.
    bool OverLabel(int row, int x) const;
    int HitCount() const { return int(SearchHits.size()); }

private:
    QString nothingFoundText() const;
};

// A splitter of a row of panels: a thin bar that the mouse drags sideways;
// the panel right of it takes the width the drag gives it.
class TSplitterBar : public QWidget
{
public:
    explicit TSplitterBar(QWidget *parent = nullptr);

    // The dragged panel's new width (its width when the drag began, less the
    // distance dragged to the right).
    std::function<void(int width)> OnMoved;
    // The dragged panel.
    QWidget *Target = nullptr;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int m_startX = 0;
    int m_startWidth = -1;
};

// What the search panel asks of the window it lies in: the modules, the page
// shown, the words the lists highlight, and the window's answers to the
// operator's steps on the result list (the preview, the navigation lists).
class TSearchHost
{
public:
    virtual ~TSearchHost() = default;

    // The module the search box searches: the entry of the mode's list its
    // style names; null outside the list.
    virtual TModuleItem *SearchModule() const = 0;
    // The module the hits are places of (the verse list's), or null.
    virtual const TModuleItem *ResultModule() const = 0;
    // The plug-in page shown, which shows the results itself; null on the Bible page.
    virtual TPluginFrame *ShownPage() const = 0;
    // The words the verse list and the result list highlight, shared with the pages.
    virtual QStringList &SearchWords() = 0;
    // The verse quick input's text, whose words the verse list highlights
    // while the results are hidden.
    virtual QString VerseInputText() const = 0;
    // The family of the lists' default font.
    virtual QString ListFontName() const = 0;
    // The word of the count caption ("совпадений").
    virtual QString MatchesText() const = 0;
    // The one row of a search without hits ("Ничего не найдено").
    virtual QString NothingFoundText() const = 0;
    // The colours of the book and chapter lists' text.
    virtual void ListColors(QColor &book, QColor &chapter) const = 0;
    // The heights of the verse column, its caption row and its quick-input row.
    virtual void ColumnHeights(int &column, int &captionRow, int &quickInputRow) const = 0;
    virtual void RepaintVerseList() = 0;
    // The window has come up: until then the panel keeps the stored width,
    // after it follows the operator and the window's size.
    virtual bool Started() const = 0;

    // A result row was pressed or clicked: the quote comes from the results.
    virtual void ResultTouched() = 0;
    // A press on a result: the verse list loses its selection.
    virtual void ClearVerseSelection() = 0;
    // A click put a hit into the preview (verseText empty when the module
    // lacks its place); the preview changed either way.
    virtual void PreviewHit(const TReferenceEx &hit, const QString &verseText) = 0;
    // After a click on a result: the verse list and the Bible history follow.
    virtual void ResultClicked() = 0;
    // A hit opened in the navigation lists; with `show` put live too.
    virtual void OpenResult(bool show) = 0;
    // The navigation lists go to the place of the hit taken from the results.
    virtual void GoToResult(const TReferenceEx &hit) = 0;
    // The hit taken goes live: the verse list takes the focus and keeps its
    // selection through the result list's next click.
    virtual void ResultCommitted() = 0;
    // The result list's mouse, keys and popup, shared with the window's other lists.
    virtual void ListHovered(TVirtualListBox *list) = 0;
    virtual void ListLeft() = 0;
    virtual void ListPopup(TVirtualListBox *list, const QPoint &pos) = 0;
    virtual void ResultKeyDown(int &key, Qt::KeyboardModifiers shift) = 0;
    // "&Добавить в План" of the result list's popup.
    virtual void AddResultToPlan() = 0;
    // The verse quick input's text leads to a result row (resolves) or nowhere.
    virtual void MarkVerseInput(bool resolves) = 0;
    // The results are hidden while their list holds the window's focus: the
    // verse list above them takes it.
    virtual void TakeFocusFromResults() = 0;
};

// The search of the Bible and Text pages as the window shows it: the panel of
// the module bar ("PanelSearch": the index's progress while it is built, the
// search box with the results toggle once it can be searched), the splitter
// bar that sizes it, the results under the verse list with their popup, and
// what the search keeps between the operator's steps. The panel owns its
// controls and the search's steps; the window places it, hands it a host and
// calls it from its handlers.
class TSearchPanel : public QWidget
{
public:
    // The panel of the window that `host` answers, its controls bound to the
    // panel's steps: the results placed as the lower pane of the verse
    // column's splitter (hidden), their popup a child of menuOwner (where the
    // language files look for it).
    TSearchPanel(std::unique_ptr<TSearchHost> host, QSplitter *verseColumn, QWidget *menuOwner);
    // A panel with neither host nor results placed: its parts alone.
    TSearchPanel();
    ~TSearchPanel() override;

    // The splitter bar and the panel next in the module bar, where the panel
    // right of them (the quick input) keeps its width while it shows.
    void PlaceIn(QBoxLayout *moduleBar);

    // The search box and the result list take the module's family.
    void SetTextFamily(const QString &family);
    // The result list takes the font size of the window's lists at `step`
    // (SetListFontStep) and lays its rows out again.
    void SetFontStep(int step);

    // The box whose keys the window's quick-input filter reads, the list
    // whose font size the window sets with its other lists.
    QLineEdit *SearchBox() const { return ESearch; }
    TVirtualListBox *ResultList() const;
    // `widget` is the result list.
    bool HoldsResults(const QWidget *widget) const;
    // F3: the focus goes to the search box, its text selected when it had the
    // focus already; nothing while the box cannot take it.
    void FocusBox();

    // --- searching -------------------------------------------------------------
    // The search text changed: it goes to the search module's thread; an
    // empty text hides the results.
    void SearchTextChanged();
    // A search thread's result: dropped unless it is the search module's.
    void Deliver(const TModuleSearchThread *sender, const TReferenceList &results);
    // Enter in the search box: its text selected, the search again unless
    // the thread is busy, then the first result taken when there is one.
    void EnterInBox();
    // Enter typed with the focus on `focus`: taken (true) when that is the
    // search box.
    bool TakeEnter(const QWidget *focus);
    // Hits of the last delivered search, plug-in pages included.
    int ResultCount() const { return SearchResultCount; }
    // The search box's text as typed, and its words as the index searches them.
    QString BoxText() const;
    QStringList BoxWords() const;
    // The verse quick input's text while the results are shown: the lists
    // highlight its words (the search box's when it has none), the host
    // marks whether it leads to a result row, the first row holding its words
    // is picked unless backspaceTyped (which is cleared). False, with nothing
    // done, while the results are hidden.
    bool FollowVerseInput(const QString &text, bool &backspaceTyped);

    // --- the results -----------------------------------------------------------
    void ShowResults();
    // Hidden with the focus in them, they hand it to the host's verse list
    // (the window's tab order would put it into the verse quick input).
    void HideResults();
    // The toggle: the box's words highlighted, the results shown or hidden.
    void ToggleResults();
    bool ResultsShown() const;
    // The hits dropped (the module changed).
    void ClearResults();
    // No row and no caption, the list ready for input; the hits stay (the page changed).
    void ResetResultList();
    // The Bible page comes back: the lists highlight the verse quick input's
    // words, the box's while that input is empty and the results are shown.
    void HighlightOnBiblePage();
    // The panel follows a module's index: the index's progress while it is
    // made again, the search box once it can be searched, hidden for a
    // module that has neither.
    void FollowModule(const TModuleItem *module);
    // The same for the module of the module bar's tab `index` in `modules`;
    // an index outside the list leaves the panel as it is.
    void FollowModule(const TClassesList<TModuleItem> &modules, int index);

    // --- the result list -------------------------------------------------------
    QString RowText(int row) const;
    void DrawRow(QPainter &painter, const QStyleOptionViewItem &option, int row);
    void ResultClick();
    void ResultDblClick();
    // A row of the result list that a double click shows: none while the
    // list says nothing was found.
    bool ResultRowShows() const;
    void ResultMouseDown(Qt::MouseButton button, const QPoint &pos);
    void ResultMouseMove(const QPoint &pos);
    // The first result whose row holds every word, -1 none.
    int ResultRowHolding(const QStringList &words) const;
    // The row selected and clicked.
    void PickResult(int row);
    // While the results are shown (true) the selection moves one row up (-1)
    // or down and is clicked, when there is that row; hidden results take no step.
    bool StepResult(int delta);
    void RepaintResults();
    // The hit of the selected row, or null.
    const TReferenceEx *SelectedHit() const;
    // The selected row taken by the navigation lists: it becomes the row last
    // acted on and the host goes to its hit; with `commit` (the hit goes live)
    // the host takes the focus, otherwise the result list keeps it. False
    // without a hit selected.
    bool TakeResult(bool commit);
    // No row of the result list selected (a stored quote became the source).
    void ClearResultSelection();
    // The verse list took over: no row selected, none previewed.
    void ForgetShownResult();
    // The result last put into the preview, -1 none.
    int LastResultIndex() const { return LastSearchResIndex; }
    // The row drawn with the highlight background, -1 none.
    int HighlightedRow() const;
    // A double click was the last step: the press that follows it is ignored.
    bool SkipsNextPress() const { return SkipResultMouseDown; }

    // --- sizes -----------------------------------------------------------------
    // The width as stored: held to what the window allows as it comes up.
    void RestoreWidth(int stored);
    // The width to store: what the bar allows, less what a maximised window
    // gained, never below the least width.
    int WidthToStore(int gain) const;
    // The module bar changed its width from oldBarWidth: coming up the stored
    // width as far as the bar allows, later the panel takes the whole change.
    void FollowBar(int barWidth, int oldBarWidth);
    // The splitter bar asks for `width`: once the window has come up it is
    // held to what the bar allows (AllowedWidth); before, it stands.
    void CanResize(int &width) const;
    // The width the panel may take instead of `width` in the module bar it
    // lies in (SearchPanelAllowedWidth over the bar's room).
    int AllowedWidth(int width) const;
    // The notebook and the search box follow the panel's width.
    void FitToWidth();
    // The shown results take half of the free height of the verse column
    // they lie in, beside its caption row and quick-input row.
    void PlaceResults(int columnHeight, int captionRow, int quickInputRow);

    // The result list's popup, a child of owner, set on the list.
    void CreateResultMenu(QWidget *owner);
    // The toggle shows the results as shown (a triangle pointing down) or hidden.
    void SetToggle(bool shown);
    // The index's progress (page 0) while a module's index is being made
    // again; the search box (page 1) otherwise.
    void ShowIndexProgress(int progress, int total);
    void ShowSearchBox();
    // The panel with its splitter shown or hidden.
    void ShowWithSplitter(bool shown);
    // As a page shows the module bar: the panel, and the splitter bar left of
    // it (only where the module tabs show too).
    void ShowInBar(bool panel, bool splitter);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class SearchPanelProbe;

    void bindControls();
    void placeResultsIn(QSplitter *verseColumn, QWidget *menuOwner);
    void placeShownResults();

    std::unique_ptr<TSearchHost> m_host;
    // Left of the panel in the module bar; dragging it sizes the panel.
    TSplitterBar *SplitterTransSearch = nullptr;
    // Page 0 the index's progress, page 1 the search box and the toggle.
    QStackedWidget *NotebookSearch = nullptr;
    QProgressBar *PBCreaIDX = nullptr;
    QLineEdit *ESearch = nullptr;
    QToolButton *SBSearchToggle = nullptr;
    // The results under the verse list (hidden at start).
    TSearchResultsPanel *Results = nullptr;
    // The results and the splitter bar while they live: the panel deletes
    // those no layout of the window ever took (a panel on its own).
    QPointer<QWidget> m_resultsOwned, m_splitterOwned;
    // The result list's popup: "&Добавить в План".
    QMenu *PMSearchResContext = nullptr;
    QAction *N12 = nullptr;
    // The panel's width to apply at the next resize, and the width as
    // stored, which the window coming up holds to what it allows.
    int SearchPanelWidth = 0;
    int SearchPanelStoredWidth = 0;
    int SearchResultCount = 0;
    int LastSearchResIndex = -1;
    bool SkipResultMouseDown = false;
};
