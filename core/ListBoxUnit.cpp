#include "core/ListBoxUnit.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>

#include <cmath>

int ListItemHeight(const QFont &font, qreal dpi)
{
    const int pixels = font.pixelSize() > 0 ? font.pixelSize() : int(std::lround(font.pointSizeF() * dpi / 72.0));
    return pixels + 2;
}

// ===========================================================================
// TOwnerDrawDelegate

void TOwnerDrawDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!DrawItem) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    painter->save();
    painter->setFont(option.font);
    DrawItem(*painter, option, index.row());
    painter->restore();
    // The focus frame over the caret row of the focused list.
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect frame;
        frame.QStyleOption::operator=(option);
        frame.rect = option.rect;
        frame.backgroundColor =
            option.palette.color(option.state & QStyle::State_Selected ? QPalette::Highlight : QPalette::Base);
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, painter, widget);
    }
}

QSize TOwnerDrawDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int height = MeasureItem ? MeasureItem(index.row())
                                   : ListItemHeight(option.font, option.widget ? option.widget->logicalDpiY() : 96);
    // The rows take the list's width; there is no horizontal scrolling.
    return QSize(1, height);
}

// ===========================================================================
// TListBox

template <class View>
TListBox<View>::TListBox(QWidget *parent) : View(parent), m_delegate(new TOwnerDrawDelegate(this))
{
    this->setItemDelegate(m_delegate);
    this->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    this->setMouseTracking(true);
}

template <class View>
int TListBox<View>::Count() const
{
    return this->model()->rowCount();
}

template <class View>
int TListBox<View>::TopIndex() const
{
    const QModelIndex top = this->indexAt(QPoint(0, 0));
    return top.isValid() ? top.row() : 0;
}

template <class View>
void TListBox<View>::SetTopIndex(int row)
{
    if (row >= 0 && row < Count())
        this->scrollTo(this->model()->index(row, 0), QAbstractItemView::PositionAtTop);
}

template <class View>
int TListBox<View>::ItemIndex() const
{
    return this->currentIndex().row();
}

template <class View>
void TListBox<View>::SetItemIndex(int row)
{
    const QModelIndex index = row >= 0 && row < Count() ? this->model()->index(row, 0) : QModelIndex();
    this->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

template <class View>
int TListBox<View>::ItemAtPos(const QPoint &pos) const
{
    const QModelIndex index = this->indexAt(pos);
    return index.isValid() ? index.row() : -1;
}

template <class View>
bool TListBox<View>::Selected(int row) const
{
    return row >= 0 && row < Count() && this->selectionModel()->isRowSelected(row, QModelIndex());
}

template <class View>
void TListBox<View>::SetSelected(int row, bool selected)
{
    if (row >= 0 && row < Count())
        this->selectionModel()->select(this->model()->index(row, 0),
                                 selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

template <class View>
int TListBox<View>::SelCount() const
{
    return int(this->selectionModel()->selectedRows().size());
}

template <class View>
QItemSelectionModel::SelectionFlags TListBox<View>::selectionCommand(const QModelIndex &index, const QEvent *event) const
{
    if (this->selectionMode() != View::ExtendedSelection || !event)
        return View::selectionCommand(index, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<const QMouseEvent *>(event);
        const Qt::KeyboardModifiers shift = mouse->modifiers();
        if (!index.isValid())
            return QItemSelectionModel::NoUpdate;
        if (shift & Qt::ControlModifier)
            return View::selectionCommand(index, event);
        // Shift: from the anchor to this row, nothing else.
        if (shift & Qt::ShiftModifier)
            return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Current | QItemSelectionModel::Rows;
        // The right button keeps a selection it lands in.
        if (mouse->button() == Qt::RightButton && this->selectionModel()->isSelected(index))
            return QItemSelectionModel::NoUpdate;
        // A plain press selects the row alone, also inside a selection.
        return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    }
    case QEvent::MouseButtonRelease:
        return QItemSelectionModel::NoUpdate;
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<const QMouseEvent *>(event);
        if (!(mouse->modifiers() & Qt::ControlModifier) && (mouse->buttons() & Qt::LeftButton))
            return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Current | QItemSelectionModel::Rows;
        return View::selectionCommand(index, event);
    }
    default:
        return View::selectionCommand(index, event);
    }
}

template <class View>
void TListBox<View>::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    View::mousePressEvent(event);
    m_leftPressed = event->button() == Qt::LeftButton && ItemAtPos(pos) >= 0;
    if (OnMouseDown)
        OnMouseDown(event->button(), event->modifiers(), pos);
}

template <class View>
void TListBox<View>::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    View::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && m_leftPressed) {
        m_leftPressed = false;
        if (OnClick)
            OnClick();
    }
    if (OnMouseUp)
        OnMouseUp(event->button(), event->modifiers(), pos);
}

template <class View>
void TListBox<View>::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    View::mouseDoubleClickEvent(event);
    // The double click acts in OnDblClick; its release is no click of its own
    // (a history or plan row clicked again would go back into the preview
    // after the show, which then differs from what the live window shows).
    m_leftPressed = false;
    if (event->button() == Qt::LeftButton && ItemAtPos(pos) >= 0 && OnDblClick)
        OnDblClick();
    if (MouseDownOnDblClick && OnMouseDown)
        OnMouseDown(event->button(), event->modifiers(), pos);
}

template <class View>
void TListBox<View>::mouseMoveEvent(QMouseEvent *event)
{
    View::mouseMoveEvent(event);
    if (OnMouseMove)
        OnMouseMove(event->position().toPoint());
}

template <class View>
void TListBox<View>::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers shift = event->modifiers() & ~Qt::KeypadModifier;
    int key = event->key();
    if (OnKeyDown)
        OnKeyDown(key, shift);
    if (key == 0) {
        event->accept();
        return;
    }

    // The characters of the key: Ctrl with a letter gives its control code.
    QChar typed;
    if ((shift & Qt::ControlModifier) && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z)
        typed = QChar(event->key() - Qt::Key_A + 1);
    else if (!event->text().isEmpty() && event->text().at(0).isPrint())
        typed = event->text().at(0);
    if (!typed.isNull() && OnKeyPress) {
        OnKeyPress(typed);
        if (typed.isNull()) {
            event->accept();
            return;
        }
    }

    const int caret = this->currentIndex().row();
    const QModelIndexList before = this->selectionModel()->selectedRows();
    View::keyPressEvent(event);
    if ((this->currentIndex().row() != caret || this->selectionModel()->selectedRows() != before) && OnClick)
        OnClick();
}

template <class View>
void TListBox<View>::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu of a click comes through the viewport, in its coordinates.
    const QPoint pos = event->pos();
    if (OnContextPopup)
        OnContextPopup(pos);
    if (PopupMenu)
        PopupMenu->popup(event->globalPos());
    event->accept();
}

template <class View>
void TListBox<View>::leaveEvent(QEvent *event)
{
    View::leaveEvent(event);
    if (OnMouseLeave)
        OnMouseLeave();
}

template <class View>
void TListBox<View>::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    // The viewport's resizes come here too (a scroll bar coming or going);
    // only the list's own width counts.
    if (this->width() != m_width) {
        m_width = this->width();
        if (OnWidthChange)
            OnWidthChange();
    }
}

template class TListBox<QListWidget>;
template class TListBox<QListView>;

// ===========================================================================
// TVirtualListBox

class TVirtualListBox::TModel : public QAbstractListModel
{
public:
    TModel(TVirtualListBox *owner) : QAbstractListModel(owner), m_owner(owner) {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_count; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_count || !m_owner->OnData)
            return QVariant();
        return m_owner->OnData(index.row());
    }
    void SetCount(int count)
    {
        beginResetModel();
        m_count = qMax(count, 0);
        endResetModel();
    }

private:
    TVirtualListBox *m_owner;
    int m_count = 0;
};

TVirtualListBox::TVirtualListBox(QWidget *parent) : TListBox<QListView>(parent), m_model(new TModel(this))
{
    setModel(m_model);
    // One row's height stands for all: no row is measured or made until it is drawn.
    setUniformItemSizes(true);
}

void TVirtualListBox::SetCount(int count)
{
    m_model->SetCount(count);
}

QString TVirtualListBox::RowText(int row) const
{
    return row >= 0 && row < Count() && OnData ? OnData(row) : QString();
}

void TVirtualListBox::SelectRow(int row)
{
    const QSignalBlocker block(this);
    const QModelIndex index = row >= 0 && row < Count() ? m_model->index(row, 0) : QModelIndex();
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

void SelectRowSilently(QListWidget *list, int row)
{
    const QSignalBlocker block(list);
    list->setCurrentRow(row);
}

// ===========================================================================
// TListUpdate

// Only an enclosing update of the same list keeps the drawing held at the
// end. updatesEnabled() is false too while an ancestor holds its own, as a
// page control does while it shows a page for the first time (the page's
// resize handlers run then): taken for an enclosing update, the list was
// left switched off for good once the ancestor's drawing came back.
TListUpdate::TListUpdate(QAbstractItemView *list)
    : m_list(list), m_wasEnabled(!list->testAttribute(Qt::WA_ForceUpdatesDisabled))
{
    m_list->setUpdatesEnabled(false);
}

TListUpdate::~TListUpdate()
{
    // Drawing comes back once the ancestors draw too.
    if (m_wasEnabled)
        m_list->setUpdatesEnabled(true);
}

void SetListFontStep(QAbstractItemView *list, int step)
{
    const TListUpdate update(list);
    QFont font = list->font();
    font.setPointSize(step + 8);
    list->setFont(font);
    // Rows two pixels higher than the font: a list drawn the usual way gets
    // the delegate that measures them so.
    QAbstractItemDelegate *delegate = list->itemDelegate();
    if (!dynamic_cast<TOwnerDrawDelegate *>(delegate) && delegate->metaObject() == &QStyledItemDelegate::staticMetaObject)
        list->setItemDelegate(new TOwnerDrawDelegate(list));
}

