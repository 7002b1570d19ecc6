#pragma once
// The list boxes of the program's windows: a list box whose handlers run in
// the order the program relies on (mouse-down after the list has changed its
// selection, the click on release and after a keyboard move, never for a
// selection made by code), rows drawn and measured by their owner, a list of
// items and one that holds only its row count, and the helpers that fill and
// select their rows without the handlers running.
#include <QListView>
#include <QListWidget>
#include <QStyledItemDelegate>

#include <functional>

class QMenu;
class QPainter;

// Height of a list row in a font: the font's pixel size (its point size at
// `dpi`) and two pixels.
int ListItemHeight(const QFont &font, qreal dpi);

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

// A list box of items: the navigation lists and most other lists.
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
