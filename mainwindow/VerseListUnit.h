#pragma once
// The navigation lists of the Bible page as the operator meets them: a list
// box whose handlers run in the order the program relies on (mouse-down after
// the list has changed its selection, the click on release and after a
// keyboard move, never for a selection made by code), an owner-draw delegate,
// and the drawing of the class, book and verse rows: one-line or word-wrapped
// verse rows with their height cap, the grey grid, the tenth-verse lines, the
// inverted caret row of a multi-selection and the highlighted words.
#include "core/ColorUnit.h"

#include <QListView>
#include <QListWidget>
#include <QStringList>
#include <QStyledItemDelegate>

#include <functional>

class QMenu;
class QPainter;
class QToolButton;
class TPluginParams;

// A verse row in many-lines mode is never higher than this.
inline constexpr int MaxVerseRowHeight = 252;
// Room the measuring leaves for the scroll bar and the margins of a verse row.
inline constexpr int VerseMeasureMargin = 23;
// The light grey of every second row with the grid switched on.
inline constexpr TColor GridGrayColor = 15987699;

// Height of a list row in a font: the font's pixel size (its point size at
// `dpi`) and two pixels.
int ListItemHeight(const QFont &font, qreal dpi);
// Height of a verse row word-wrapped in a list `listWidth` wide, capped at
// MaxVerseRowHeight.
int VerseRowHeight(const QString &text, int listWidth, const QFontMetrics &metrics);
// The top row that puts `row` in the middle of a list `clientHeight` high
// whose rows have the given heights: from the row just above it upward, the
// first row at which the heights add up to half the free room (the row below
// when they pass it), row 0 when the walk reaches the top.
int CenteredTopRow(const QList<int> &rowHeights, int row, int clientHeight);

// What decides the look of a verse row.
struct TVerseRowState
{
    int Index = 0;
    // The row is selected.
    bool Selected = false;
    // The row is the list's caret (its focused verse).
    bool Caret = false;
    // Verses selected in the list.
    int SelCount = 0;
    // The preview shows the selected verses one by one.
    bool VersSubDivide = false;
    bool Grid = false;
    bool TenLines = false;
    // 0 one clipped line; else the text wraps, a line this high.
    int LineHeight = 0;
    // Words drawn in the highlight colour.
    QStringList Words;
};

// A verse row: background (the caret of a multi-selection shown one by one
// in the complement of the highlight colour, selected rows in the highlight
// colour, odd rows grey with the grid on), the red line under every tenth
// verse and over the one after it, and the text two pixels in with its verse
// number and words highlighted.
void DrawVerseRow(QPainter &painter, const QRect &rect, const QString &text, const TVerseRowState &state,
                  const QPalette &palette);
// A class row; the whole-module row 0 is set apart from the groups below it
// by a double red line when there are groups.
void DrawClassRow(QPainter &painter, const QRect &rect, const QString &text, int index, int count, bool selected,
                  const QPalette &palette);
// A book row; a row without a book is red. A red line over the first book of
// a group and a double one under the last book of a group part the groups of
// the whole-module list.
void DrawBookRow(QPainter &painter, const QRect &rect, const QString &text, bool hasBook, bool selected,
                 bool firstOfGroup, bool lastOfGroup, const QPalette &palette);

// Rows drawn and measured by their owner; without handlers a row is drawn as
// usual, ListItemHeight high.
class TOwnerDrawDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    std::function<void(QPainter &painter, const QStyleOptionViewItem &option, int row)> DrawItem;
    std::function<int(int row)> MeasureItem;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// The handlers of the program's list boxes, whatever holds their rows.
class TListBoxHandlers
{
public:
    virtual ~TListBoxHandlers() = default;

    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    std::function<void(Qt::MouseButton button, Qt::KeyboardModifiers shift, const QPoint &pos)> OnMouseDown;
    std::function<void(Qt::MouseButton button, Qt::KeyboardModifiers shift, const QPoint &pos)> OnMouseUp;
    // Setting the key to 0 takes it from the list.
    std::function<void(int &key, Qt::KeyboardModifiers shift)> OnKeyDown;
    // Typed characters, Ctrl+A .. Ctrl+Z as the characters 1 .. 26; setting
    // the character to 0 takes it from the list.
    std::function<void(QChar &key)> OnKeyPress;
    // The context menu is asked for at `pos` (viewport coordinates); then
    // PopupMenu, when set, opens there.
    std::function<void(const QPoint &pos)> OnContextPopup;
    std::function<void(const QPoint &pos)> OnMouseMove;
    std::function<void()> OnMouseLeave;
    // The list's width changed.
    std::function<void()> OnWidthChange;
    QMenu *PopupMenu = nullptr;
    // The second press of a double click also runs OnMouseDown, after
    // OnDblClick, as the press it is (for lists that act on the press).
    bool MouseDownOnDblClick = false;
};

// A list box whose handlers run for the operator's input only, in the order
// of the list boxes the program was designed with: mouse-down after the list
// has changed its selection; the click on the release of the left button
// (before mouse-up; not on the release that ends a double click) and after a key that moved the caret or changed the
// selection; key-down before the list acts on the key. A plain click selects
// the clicked row alone (also inside a multi-selection), Shift extends from
// the anchor, Ctrl toggles. View is the Qt view that holds the rows.
template <class View>
class TListBox : public View, public TListBoxHandlers
{
public:
    explicit TListBox(QWidget *parent = nullptr);

    int Count() const;
    // The row at the top of the visible rows (0 for an empty list); setting
    // it scrolls.
    int TopIndex() const;
    void SetTopIndex(int row);
    // The caret row, -1 none. Setting it moves only the caret: the selection stays.
    int ItemIndex() const;
    void SetItemIndex(int row);
    // The row at a point of the viewport, -1 none.
    int ItemAtPos(const QPoint &pos) const;
    bool Selected(int row) const;
    void SetSelected(int row, bool selected);
    int SelCount() const;
    // The owner-draw delegate the list is drawn and measured by.
    TOwnerDrawDelegate *Delegate() const { return m_delegate; }

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TOwnerDrawDelegate *m_delegate;
    // The left button went down on a row of this list.
    bool m_leftPressed = false;
    // The width the list had when it last told OnWidthChange.
    int m_width = -1;
};

extern template class TListBox<QListWidget>;
extern template class TListBox<QListView>;

// Item data of LBClass entries (group kind) and LBChapter entries (file offset).
inline constexpr int GroupKindRole = Qt::UserRole;
inline constexpr int ChapterOffsetRole = Qt::UserRole;
// Item data of LBBook entries: the TBook the row shows.
inline constexpr int BookRole = Qt::UserRole;

// Shift, Ctrl and Alt as the last mouse-down on the verse list or the last
// navigation key found them.
extern Qt::KeyboardModifiers LastShiftState;
// The mouse button is down on the class list.
extern bool ClassListMouseDown;

// The page step of an arrow key (Left and Right, Up and Down) with Ctrl held
// or not: direction 0 back, 1 on; target 0 the preview alone, 2 the live
// window too while it shows a slide. Left and Right reach the live window
// when Ctrl matches the link setting, Up and Down when it does not. False
// for any other key.
bool ArrowKeyPageStep(int key, bool ctrl, bool linked, int &direction, int &target);

// The navigation lists: list boxes of items.
class TNavListBox : public TListBox<QListWidget>
{
    Q_OBJECT
public:
    explicit TNavListBox(QWidget *parent = nullptr) : TListBox<QListWidget>(parent) {}
};

// A list box that holds only its row count: a row's text is asked of OnData
// when something needs it, and its rows are drawn by the owner, so that tens
// of thousands of rows cost no more than a screenful.
class TVirtualListBox : public TListBox<QListView>
{
    Q_OBJECT
public:
    explicit TVirtualListBox(QWidget *parent = nullptr);

    // The text of a row.
    std::function<QString(int row)> OnData;
    // A new row count: the rows are made anew, without caret or selection.
    void SetCount(int count);
    // The text of a row (OnData), empty past the rows.
    QString RowText(int row) const;
    // The caret row made the one selected row, without the handlers running; -1 none.
    void SelectRow(int row);

private:
    class TModel;
    TModel *m_model;
};

// The list's current row set without its signals, so that no handler runs
// for a selection made by code.
void SelectRowSilently(QListWidget *list, int row);

// Drawing of a list held back while it changes (the old lists' BeginUpdate
// and EndUpdate); nests.
class TListUpdate
{
public:
    explicit TListUpdate(QAbstractItemView *list);
    ~TListUpdate();
    TListUpdate(const TListUpdate &) = delete;
    TListUpdate &operator=(const TListUpdate &) = delete;

private:
    QAbstractItemView *m_list;
    bool m_wasEnabled;
};

// The font size of a list: step + 8 points, inside one update; a list drawn
// the usual way gets the delegate that makes its rows two pixels higher than
// the font.
void SetListFontStep(QAbstractItemView *list, int step);

// The verse list's display: the bar above it ("PanelVerseButtons") with one
// line per verse, many lines and the grey grid, and the row heights of the
// verse list in each mode, measured as rows are first needed. The window
// hands it the verse list once made and the Bible style that says the mode.
class TVerseListDisplay : public QWidget
{
public:
    TVerseListDisplay();

    QToolButton *PngSBOneLine = nullptr;
    QToolButton *PngSBmanyLines = nullptr;
    QToolButton *PSBWGGrid = nullptr;
    // LBVerse.
    TNavListBox *Verses = nullptr;
    // The "Bible" display style (LinesStyle, WhiteGrayGrid); null without settings.
    std::function<TPluginParams *()> BibleStyle;

    // One row height per verse of the list; 0 in many-lines mode until measured.
    QList<int> VerseHeights;

    // The Bible style asks for word-wrapped rows ("LinesStyle" 1).
    bool ManyLines() const;
    // VerseHeights for `count` verses of the current mode: all 0 (to be
    // measured) in many-lines mode, else the one-line height.
    void PrepareHeights(int count);
    // A row's height, measured when it is not known yet.
    int RowHeight(int row);
    // A row measured for the list's width and stored (many-lines mode).
    int MeasureRow(int row);
    // The list laid out again for new row heights.
    void Relayout();
    // The verse selection put back after the rows were made anew (the
    // window keeps it as runs of verses).
    std::function<void()> RestoreSelection;
    // A button changed the Bible style.
    std::function<void()> StyleChanged;

    // The Bible style's mode set, the buttons' glyphs following, and the
    // rows laid out again (a uniform height in one-line mode), the list
    // drawn once; the selection and the caret's verse stay selected.
    void SetLinesStyle(int style);
    // The grid button shows the style's grid; the list is drawn again.
    void ShowGrid();
    // The style's grid switched.
    void ToggleGrid();
};
