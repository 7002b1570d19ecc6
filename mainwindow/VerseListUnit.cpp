/*
 * Draws and measures list rows and turns Qt's input events into handler calls. The row painters
 * are plain functions; TOwnerDrawDelegate reaches painting and measuring code through its
 * handlers, and TListBox calls the view's own event code around them, so the order of those calls
 * decides what a handler sees. TVirtualListBox keeps a row count and asks OnData for text.
 * TVerseListDisplay caches row heights that follow the style's LinesStyle and lays the list out
 * again when it changes; its Verses pointer must be set before heights, layout or styles are asked
 * for.
 */
#include "mainwindow/VerseListUnit.h"

#include "core/HighlightUnit.h"
#include "core/ParamsUnit.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>

#include <cmath>

namespace {

const QColor Red(255, 0, 0);

void horizontalLine(QPainter &painter, const QRect &rect, int y)
{
    painter.drawLine(rect.left(), y, rect.right(), y);
}

// Mirrors each channel within 0..255, so applying it twice gives the first colour back: (0, 120,
// 215) becomes (255, 135, 40), and that becomes (0, 120, 215) again.
QColor complement(const QColor &c)
{
    return QColor(255 - c.red(), 255 - c.green(), 255 - c.blue());
}

// The colours the platform prepares for a row: highlight for a selected
// row, the list's own otherwise.
void fillRow(QPainter &painter, const QRect &rect, bool selected, const QPalette &palette)
{
    // The Active group is named outright, so a selected row keeps its colour when the window loses
    // the focus.
    painter.fillRect(rect, palette.color(QPalette::Active, selected ? QPalette::Highlight : QPalette::Base));
}

void drawRowText(QPainter &painter, const QRect &rect, const QString &text, const QColor &color)
{
    painter.setPen(color);
    // The width is held at 0 or more, as a rect narrower than the two pixel inset would otherwise
    // get a negative one.
    painter.drawText(QRect(rect.left() + 2, rect.top(), qMax(rect.width() - 2, 0), rect.height()),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

} // namespace

int ListItemHeight(const QFont &font, qreal dpi)
{
    // A font set in points reports a pixel size of -1, so its height is worked out at 72 points to
    // the inch: 12 points at 96 dpi give 16 pixels, and the row is 18 high.
    const int pixels = font.pixelSize() > 0 ? font.pixelSize() : int(std::lround(font.pointSizeF() * dpi / 72.0));
    return pixels + 2;
}

int VerseRowHeight(const QString &text, int listWidth, const QFontMetrics &metrics)
{
    // Wrapping needs a positive width even when the list is narrower than the margin. A list 300
    // wide measures its text at 277.
    return qMin(CalcTextHeight(text, qMax(listWidth - VerseMeasureMargin, 1), metrics), MaxVerseRowHeight);
}

int CenteredTopRow(const QList<int> &rowHeights, int row, int clientHeight)
{
    // Nothing lies above row 0, and a row outside the list can't be centred, so both start the
    // list at the top.
    if (row <= 0 || row >= rowHeights.size())
        return 0;
    // With rows of 20 and a client height of 100, half is 40: for row 10 the walk adds row 9 (20)
    // and row 8 (40), an exact fit, and returns 8. At a height of 110 half is 45, row 7 brings the
    // sum to 60, and the row below it, 8 again, is returned. If the row is higher than the client
    // area, the first positive height already passes half and the row itself comes out on top.
    const int half = (clientHeight - rowHeights[row]) / 2;
    int sum = 0;
    for (int r = row - 1; r >= 0; --r) {
        sum += rowHeights[r];
        if (sum >= half)
            return sum > half ? r + 1 : r;
    }
    return 0;
}

void DrawVerseRow(QPainter &painter, const QRect &rect, const QString &text, const TVerseRowState &state,
                  const QPalette &palette)
{
    const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
    const bool inverted = state.Caret && state.Selected && state.SelCount > 1 && state.VersSubDivide;
    QColor brush;
    QColor ink;
    if (inverted) {
        // As complement() undoes itself, the ink becomes the plain highlight colour on its
        // opposite.
        brush = complement(highlight);
        ink = complement(brush);
    } else if (state.Selected) {
        brush = highlight;
        ink = palette.color(QPalette::Active, QPalette::HighlightedText);
    } else {
        // Index counts from 0, so the grey falls on the second, fourth and sixth rows.
        brush = state.Grid && state.Index % 2 == 1 ? TColorToQColor(GridGrayColor)
                                                   : palette.color(QPalette::Active, QPalette::Base);
        ink = palette.color(QPalette::Active, QPalette::Text);
    }
    painter.fillRect(rect, brush);

    // Index 9, the tenth row, draws along its bottom edge and index 10 along its top edge. Both
    // lines stay inside their own row, so repainting one row alone never leaves half of the
    // other's line missing.
    if (state.TenLines) {
        painter.setPen(Red);
        if ((state.Index + 1) % 10 == 0)
            horizontalLine(painter, rect, rect.bottom());
        if (state.Index > 0 && state.Index % 10 == 0)
            horizontalLine(painter, rect, rect.top());
    }

    // The lines above may have left the pen red, so the text colour is set only now.
    painter.setPen(ink);
    QRect textRect(rect.left() + 2, rect.top(), qMax(rect.width() - 2, 0), rect.height());
    DrawHighlightedText(painter, textRect, text, state.Words, state.Selected, state.LineHeight);
}

void DrawClassRow(QPainter &painter, const QRect &rect, const QString &text, int index, int count, bool selected,
                  const QPalette &palette)
{
    fillRow(painter, rect, selected, palette);
    drawRowText(painter, rect, text,
                palette.color(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::Text));
    painter.setPen(Red);
    // The second line falls just below this row, on the first pixels of row 1, where the
    // background fill of row 1 would wipe it out. Row 1 therefore draws the same pair again at top
    // - 1 and top, and the rows can be painted in either order.
    if (index == 0 && count > 1) {
        horizontalLine(painter, rect, rect.bottom());
        horizontalLine(painter, rect, rect.bottom() + 1);
    }
    if (index == 1) {
        horizontalLine(painter, rect, rect.top() - 1);
        horizontalLine(painter, rect, rect.top());
    }
}

void DrawBookRow(QPainter &painter, const QRect &rect, const QString &text, bool hasBook, bool selected,
                 bool firstOfGroup, bool lastOfGroup, const QPalette &palette)
{
    fillRow(painter, rect, selected, palette);
    // A missing book outranks the selection: the text stays red on the highlight background too.
    const QColor ink = !hasBook  ? Red
                       : selected ? palette.color(QPalette::Active, QPalette::HighlightedText)
                                  : palette.color(QPalette::Active, QPalette::Text);
    painter.setPen(Red);
    if (firstOfGroup)
        horizontalLine(painter, rect, rect.top());
    // The lower line lies on the next row's top edge. When that row opens a group it draws its own
    // top line there, so the pair survives its background fill.
    if (lastOfGroup) {
        horizontalLine(painter, rect, rect.bottom());
        horizontalLine(painter, rect, rect.bottom() + 1);
    }
    drawRowText(painter, rect, text, ink);
}

// ===========================================================================
// TOwnerDrawDelegate

void TOwnerDrawDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!DrawItem) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The handler may change the pen and font freely; restoring keeps that from reaching the focus
    // frame and the rows painted afterwards.
    painter->save();
    painter->setFont(option.font);
    DrawItem(*painter, option, index.row());
    painter->restore();
    // The focus frame over the caret row of the focused list.
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect frame;
        // The qualified assignment copies only the base part that both option types share, such as
        // state and palette; the frame's own background colour is filled in below.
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
    // Without a widget to ask for its resolution, 96 dpi is taken.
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
    // Without tracking, move events come only while a button is held, and OnMouseMove would miss
    // plain hovering.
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
    // An invalid index reports row -1, so an absent caret needs no case of its own.
    return this->currentIndex().row();
}

template <class View>
void TListBox<View>::SetItemIndex(int row)
{
    const QModelIndex index = row >= 0 && row < Count() ? this->model()->index(row, 0) : QModelIndex();
    // The selection model is addressed directly because the view's setCurrentIndex() would apply a
    // selection command as well.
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
    // A null event means the question doesn't come from the operator's input, for instance when
    // code sets the current index; Qt's own answer holds then, as it does in the other selection
    // modes.
    if (this->selectionMode() != View::ExtendedSelection || !event)
        return View::selectionCommand(index, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<const QMouseEvent *>(event);
        const Qt::KeyboardModifiers shift = mouse->modifiers();
        // A press beyond the rows keeps the selection, where Qt's extended mode would clear it on
        // a plain press.
        if (!index.isValid())
            return QItemSelectionModel::NoUpdate;
        // Ctrl is tested before Shift, so the two held together also follow Qt's own rule.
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
        // The press and the drag have settled the selection by now. Qt's own rule could still
        // change it here, after a press inside a selection.
        return QItemSelectionModel::NoUpdate;
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<const QMouseEvent *>(event);
        // A left drag selects the range from the anchor to the row under the pointer. Clearing
        // first drops rows again when the drag turns back.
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
    // The view goes first, so OnMouseDown finds the caret and selection this press has made.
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
    // The click depends on where the button went down, not on where it came up: a drag that starts
    // on a row still ends in OnClick. The flag is cleared before the handler runs, so the handler
    // can't find it still set.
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
    // The view may treat the event as an ordinary press and call mousePressEvent(), which sets
    // m_leftPressed, so the flag has to be cleared after this call.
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
    // The keypad flag is dropped so that handlers see the same modifiers for a keypad key as for
    // its twin on the main block.
    const Qt::KeyboardModifiers shift = event->modifiers() & ~Qt::KeypadModifier;
    // The handler gets a copy by reference and only 0 has an effect: any other value written to it
    // is ignored, as the code below reads the event again.
    int key = event->key();
    if (OnKeyDown)
        OnKeyDown(key, shift);
    if (key == 0) {
        event->accept();
        return;
    }

    // The characters of the key: Ctrl with a letter gives its control code.
    QChar typed;
    // Ctrl+C gives Key_C - Key_A + 1 = 3. Other keys count only with a printable character, so
    // Enter, Escape and Backspace reach OnKeyDown but not OnKeyPress.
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

    // Caret and selection are noted after the key handlers have run, so a change those made
    // doesn't count as a click; only what the view does with the key can lead to OnClick.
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
    // PopupMenu is read after this handler, which can therefore still fill, replace or clear it
    // for the row under the pointer.
    if (OnContextPopup)
        OnContextPopup(pos);
    if (PopupMenu)
        PopupMenu->popup(event->globalPos());
    // Accepted even when no menu opened, so the request doesn't travel on to the parent widget.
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
        // The width is stored before the handler runs, so a further resize at the same width
        // doesn't call it again. The starting value of -1 makes the first resize count as a
        // change.
        m_width = this->width();
        if (OnWidthChange)
            OnWidthChange();
    }
}

// The template's bodies are in this file, so another view type used with TListBox needs an
// instantiation here too.
template class TListBox<QListWidget>;
template class TListBox<QListView>;

// ===========================================================================
// TVirtualListBox

class TVirtualListBox::TModel : public QAbstractListModel
{
public:
    TModel(TVirtualListBox *owner) : QAbstractListModel(owner), m_owner(owner) {}

    // The rows of a flat list have no children, so a valid parent gets 0.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_count; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Only the display role is passed on to OnData; the view also asks for fonts, colours and
        // icons, and these get an empty answer.
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_count || !m_owner->OnData)
            return QVariant();
        return m_owner->OnData(index.row());
    }
    void SetCount(int count)
    {
        // The count changes between the begin and end calls, as the view must not see a new count
        // before it has been told to forget its old indexes. A negative count is stored as 0.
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
    // This blocks the signals of the list alone. The selection model is an object of its own and
    // still tells the view, so the row is repainted.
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
    // When updates nest, the outer one records true and turns the drawing off; the inner one then
    // records false, so its end changes nothing and the outer one's end turns the drawing on.
    m_list->setUpdatesEnabled(false);
}

TListUpdate::~TListUpdate()
{
    // Drawing comes back once the ancestors draw too.
    if (m_wasEnabled)
        m_list->setUpdatesEnabled(true);
}

// ===========================================================================
// The verse list's display

namespace {

// The glyphs of the display buttons: 0/1 one line per verse off/on, 2/3 many
// lines off/on, 4/5 the grid off/on.
QIcon verseBarGlyph(int image)
{
    // A new pixmap has undefined contents, so it is cleared before the painter draws on it.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // The remainder by 2 gives the state and the half picks the drawing: 5 is drawing 2, the grid,
    // switched on.
    const bool on = image % 2 == 1;
    const QColor ink = on ? QColor(0, 90, 190) : QColor(140, 140, 140);
    switch (image / 2) {
    case 0:
        for (int y = 2; y <= 14; y += 4)
            painter.fillRect(1, y, 14, 2, ink);
        break;
    case 1: {
        const int widths[] = {14, 14, 8, 14, 10};
        int y = 1;
        for (int i = 0; i < 5; ++i, y += 3)
            painter.fillRect(1, y, widths[i], 2, ink);
        break;
    }
    default:
        painter.setPen(ink);
        painter.drawRect(1, 1, 13, 13);
        // y takes 2, 6 and 10, which puts bands two pixels high at 4, 8 and 12, all inside the
        // frame.
        for (int y = 2; y < 14; y += 4)
            painter.fillRect(2, y + 2, 12, 2, on ? QColor(200, 215, 235) : QColor(220, 220, 220));
        break;
    }
    // The painter ends before the icon takes the pixmap, so no pixmap is shared while it is being
    // painted on.
    painter.end();
    return QIcon(pixmap);
}

QToolButton *verseBarButton(const char *name, const QString &hint, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setIconSize(QSize(16, 16));
    return button;
}

} // namespace

void SetListFontStep(QAbstractItemView *list, int step)
{
    const TListUpdate update(list);
    QFont font = list->font();
    font.setPointSize(step + 8);
    list->setFont(font);
    // Rows two pixels higher than the font: a list drawn the usual way gets
    // the delegate that measures them so.
    QAbstractItemDelegate *delegate = list->itemDelegate();
    // The cast comes first because TOwnerDrawDelegate has no Q_OBJECT and reports the base class's
    // meta object, so the second test alone would replace it and lose its handlers. A delegate
    // with a meta object of its own is kept. The list is the new delegate's parent since
    // setItemDelegate() doesn't take ownership.
    if (!dynamic_cast<TOwnerDrawDelegate *>(delegate) && delegate->metaObject() == &QStyledItemDelegate::staticMetaObject)
        list->setItemDelegate(new TOwnerDrawDelegate(list));
}

TVerseListDisplay::TVerseListDisplay()
{
    setObjectName(QStringLiteral("PanelVerseButtons"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    PngSBOneLine = verseBarButton("PngSBOneLine", QStringLiteral("Текст в линию"), this);
    PngSBmanyLines = verseBarButton("PngSBmanyLines", QStringLiteral("Многострочный Текст"), this);
    PSBWGGrid = verseBarButton("PSBWGGrid", QStringLiteral("Бело-серая сетка"), this);
    // The bar starts with one line per verse lit and the grid off, until SetLinesStyle() and
    // ShowGrid() set the glyphs.
    PngSBOneLine->setIcon(verseBarGlyph(1));
    PngSBmanyLines->setIcon(verseBarGlyph(2));
    PSBWGGrid->setIcon(verseBarGlyph(4));
    layout->addWidget(PngSBOneLine);
    layout->addWidget(PngSBmanyLines);
    layout->addWidget(PSBWGGrid);
    layout->addStretch(1);
}

bool TVerseListDisplay::ManyLines() const
{
    // Without a style the list counts as one line per verse.
    const TPluginParams *bible = BibleStyle ? BibleStyle() : nullptr;
    return bible && bible->LinesStyle == 1;
}

void TVerseListDisplay::PrepareHeights(int count)
{
    VerseHeights =
        QList<int>(qMax(count, 0), ManyLines() ? 0 : ListItemHeight(Verses->font(), Verses->logicalDpiY()));
}

int TVerseListDisplay::RowHeight(int row)
{
    if (!ManyLines())
        return ListItemHeight(Verses->font(), Verses->logicalDpiY());
    // The number of rows is the only sign of change looked at. After a change of texts, font or
    // width at the same count, PrepareHeights() or Relayout() has to drop the old heights.
    if (VerseHeights.size() != Verses->count())
        PrepareHeights(Verses->count());
    if (row < 0 || row >= VerseHeights.size())
        return ListItemHeight(Verses->font(), Verses->logicalDpiY());
    if (VerseHeights[row] == 0)
        return MeasureRow(row);
    return VerseHeights[row];
}

int TVerseListDisplay::MeasureRow(int row)
{
    if (row < 0 || row >= Verses->count())
        return ListItemHeight(Verses->font(), Verses->logicalDpiY());
    // The width of the whole list is used, not the viewport's, so a scroll bar coming or going
    // doesn't alter a measured height.
    const int height = VerseRowHeight(Verses->item(row)->text(), Verses->width(), Verses->fontMetrics());
    // A call before the heights were prepared for this row still returns the height but stores
    // nothing.
    if (row < VerseHeights.size())
        VerseHeights[row] = height;
    return height;
}

void TVerseListDisplay::Relayout()
{
    // The old heights go first, because the layout asks for size hints and a MeasureItem that
    // reads the cache would hand back stale ones.
    PrepareHeights(Verses->count());
    Verses->doItemsLayout();
    Verses->viewport()->update();
}

void TVerseListDisplay::SetLinesStyle(int style)
{
    // The style is written before Relayout() runs, as ManyLines() reads it back to choose the
    // heights.
    if (TPluginParams *bible = BibleStyle ? BibleStyle() : nullptr)
        bible->LinesStyle = style;
    PngSBOneLine->setIcon(verseBarGlyph(style == 0 ? 1 : 0));
    PngSBmanyLines->setIcon(verseBarGlyph(style == 1 ? 3 : 2));
    {
        // The rows get their new heights; the selection stays as it was.
        const TListUpdate update(Verses);
        // With uniform sizes the view takes one row's height for all, which is right for single
        // lines and would cut or stretch wrapped rows.
        Verses->setUniformItemSizes(style == 0);
        Relayout();
        // RestoreSelection may move the caret, so its row is noted first and put back afterwards,
        // selected even if the restored selection left it out.
        const int focus = Verses->ItemIndex();
        if (RestoreSelection)
            RestoreSelection();
        if (focus >= 0) {
            Verses->SetItemIndex(focus);
            Verses->SetSelected(focus, true);
        }
    }
    // The update above has ended by now, so it no longer holds the drawing back while the handler
    // runs.
    if (StyleChanged)
        StyleChanged();
}

void TVerseListDisplay::ShowGrid()
{
    const TPluginParams *bible = BibleStyle ? BibleStyle() : nullptr;
    PSBWGGrid->setIcon(verseBarGlyph(bible && bible->WhiteGrayGrid ? 5 : 4));
    PSBWGGrid->update();
    // The grid changes only the background colour and no height, so a repaint is enough.
    Verses->viewport()->update();
}

void TVerseListDisplay::ToggleGrid()
{
    if (TPluginParams *bible = BibleStyle ? BibleStyle() : nullptr)
        bible->WhiteGrayGrid = !bible->WhiteGrayGrid;
    ShowGrid();
    if (StyleChanged)
        StyleChanged();
}

Qt::KeyboardModifiers LastShiftState;
bool ClassListMouseDown = false;

bool ArrowKeyPageStep(int key, bool ctrl, bool linked, int &direction, int &target)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        direction = key == Qt::Key_Right ? 1 : 0;
        // With linked on, Ctrl+Right gives direction 1 and target 2, while Right alone gives
        // target 0. With linked off it is the other way round. Up and Down take the opposite
        // target in each case.
        target = ctrl == linked ? 2 : 0;
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        direction = key == Qt::Key_Down ? 1 : 0;
        target = ctrl == linked ? 0 : 2;
        return true;
    default:
        // Direction and target are left untouched here, so a caller may read them only after true.
        return false;
    }
}
