#pragma once
// The search results of the Bible page and the rules of the search panel:
// the result rows (their text, their drawing with the reference as an
// underlined label and the searched words highlighted, the label's end kept
// in the hit), the panel under the verse list that holds them, and the sizes
// of the panels. Free of the main window, which only hands the panel what
// its rows are read from.
#include "core/ColorUnit.h"
#include "mainwindow/QuoteTextUnit.h"
#include "modules/CharIndexUnit.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMouseEvent;
class QProgressBar;
class QStackedWidget;
class QPainter;
class QStyleOptionViewItem;
class QToolButton;
class TVirtualListBox;

// The least room a splitter of the module bar leaves the panel it shrinks.
inline constexpr int SplitterMinSize = 30;
// The narrowest the search panel of the module bar gets.
inline constexpr int MinSearchPanelWidth = 150;
// The notebook is this much narrower than the search panel, the search box
// this much narrower than the notebook.
inline constexpr int SearchNotebookMargin = 45;
inline constexpr int SearchBoxMargin = 22;
// The background of the result row last put into the preview (BGR 0xF0E0E0).
inline constexpr TColor SearchHighlightColor = 15786208;
// The colour of the verse number in a result's label (BGR 0x00007F).
inline constexpr TColor SearchVerseNumberColor = 127;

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
    // The one row of a search without hits.
    QString NothingFoundText = QStringLiteral("Ничего не найдено");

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

// The search of the Bible and Text pages as the window shows it: the panel of
// the module bar ("PanelSearch": the index's progress while it is built, the
// search box with the results toggle once it can be searched), the splitter
// bar that sizes it, the results under the verse list with their popup, and
// what the search keeps between the operator's steps. The panel and the
// result panel are placed by the window: each lands where its layout puts it.
class TSearchPanel : public QWidget
{
public:
    TSearchPanel();

    // Left of the panel in the module bar; dragging it sizes the panel.
    TSplitterBar *SplitterTransSearch = nullptr;
    // Page 0 the index's progress, page 1 the search box and the toggle.
    QStackedWidget *NotebookSearch = nullptr;
    QProgressBar *PBCreaIDX = nullptr;
    QLineEdit *ESearch = nullptr;
    QToolButton *SBSearchToggle = nullptr;
    // The results under the verse list (hidden at start).
    TSearchResultsPanel *Results = nullptr;
    // The result list's popup: "&Добавить в План" (CreateResultMenu).
    QMenu *PMSearchResContext = nullptr;
    QAction *N12 = nullptr;
    // The quick-input panel right of the panel in the module bar; its width
    // is not the panel's to take while it shows.
    QWidget *FastInputPanel = nullptr;

    // The module the search box searches (the window's choice), or null.
    std::function<TModuleItem *()> Module;

    // The panel's width to apply at the next resize, and the width as
    // stored, which the window coming up holds to what it allows.
    int SearchPanelWidth = 0;
    int SearchPanelStoredWidth = 0;
    // Hits of the last delivered search, plug-in pages included.
    int SearchResultCount = 0;
    // The result last put into the preview, -1 none.
    int LastSearchResIndex = -1;
    // Set by a double click on a result: the press that follows it is ignored.
    bool SkipResultMouseDown = false;

    TVirtualListBox *ResultList() const;
    // The result list's popup, a child of owner (where the language files
    // look for it), set on the list.
    void CreateResultMenu(QWidget *owner);
    // The toggle shows the results as shown (a triangle pointing down) or hidden.
    void SetToggle(bool shown);
    // The words the result list highlights: the search words of the box.
    QStringList BoxWords() const;
    // The index's progress (page 0) while a module's index is being made
    // again; the search box (page 1) otherwise.
    void ShowIndexProgress(int progress, int total);
    void ShowSearchBox();
    // The panel with its splitter shown or hidden.
    void ShowWithSplitter(bool shown);
    // The width the panel may take instead of `width` in the module bar it
    // lies in (SearchPanelAllowedWidth over the bar's room).
    int AllowedWidth(int width) const;
    // The notebook and the search box follow the panel's width.
    void FitToWidth();
    // The shown results take half of the free height of the verse column
    // they lie in, beside its caption row and quick-input row.
    void PlaceResults(int columnHeight, int captionRow, int quickInputRow);
};
