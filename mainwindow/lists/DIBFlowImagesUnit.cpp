/*
 * Runs a frameless tool window that shows a scrollable grid of pictures, with drop shadows, a
 * selection frame and an enlargement under the mouse. Input handlers change the scroll position,
 * the hovered item or the selection and then raise a repaint flag. A threaded timer polls that
 * flag, paints a back buffer under the owner's lock and has the GUI thread copy it into the
 * visible picture, which the image area's paint event draws. Resizing and showing skip that route
 * and paint the visible picture directly on the GUI thread. The grid's columns and rows must be
 * laid out before hit testing, centring or painting, since these all divide or index by them.
 */
#include "mainwindow/lists/DIBFlowImagesUnit.h"

#include "core/ColorUnit.h"
#include "core/PictureUnit.h"
#include "core/RealTimerUnit.h"
#include "platform/ThreadUnit.h"

#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <numbers>
#include <thread>

namespace {

constexpr quint32 White = 0xFFFFFFFF;
constexpr quint32 Black = 0xFF000000;
// The background runs from white at the top to this at the bottom (0x00BBGGRR).
constexpr TColor BackgroundBottom = 0xEDE5E0; // RGB(224, 229, 237)
constexpr int ButtonWidth = 23;
constexpr int ButtonHeight = 22;

// The drop shadow's darkness across its band, outermost pixel first on the
// left and top sides (three outside the picture, three under it), nearest
// first on the right and bottom sides (all six outside): light where the
// picture's upper left edge would cast little, deeper toward the lower right.
constexpr int NearShade[6] = {14, 32, 56, 72, 72, 72};
constexpr int FarShade[6] = {72, 58, 42, 27, 14, 5};
// Divisor for the corner pieces: a corner pixel is the product of its two edge shades over this,
// so where one factor is 72 the corner equals the neighbouring edge. For example 14 * 72 / 72 =
// 14, while the outermost pixel is 14 * 14 / 72 = 2.
constexpr int FullShade = 72;

// Stores the shade in the alpha byte alone and leaves the colour bits zero; drawShadowPiece reads
// nothing but that alpha.
std::shared_ptr<TImage32> shadowPiece(int width, int height, const std::function<int(int x, int y)> &shade)
{
    auto piece = std::make_shared<TImage32>(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            piece->SetPixel(x, y, quint32(shade(x, y)) << 24);
    return piece;
}

void fillRect(TImage32 &target, const QRect &rect, quint32 argb)
{
    // Clipping comes first because the rows are written straight into memory. A rectangle wholly
    // outside gives an empty box whose bottom is less than its top, so the loop does not run.
    const QRect box = rect & QRect(0, 0, target.Width(), target.Height());
    for (int y = box.top(); y <= box.bottom(); ++y)
        std::fill_n(target.ScanLine(y) + box.left(), box.width(), argb);
}

void outlineRect(TImage32 &target, const QRect &rect, quint32 argb)
{
    // QRect's right() is left + width - 1, so an empty rectangle would put the right and bottom
    // lines before the left and top ones and still paint them.
    if (rect.isEmpty())
        return;
    fillRect(target, QRect(rect.left(), rect.top(), rect.width(), 1), argb);
    fillRect(target, QRect(rect.left(), rect.bottom(), rect.width(), 1), argb);
    fillRect(target, QRect(rect.left(), rect.top(), 1, rect.height()), argb);
    fillRect(target, QRect(rect.right(), rect.top(), 1, rect.height()), argb);
}

// Darkens the target by a shadow piece (black, its alpha the shade)
// stretched over the box without filtering.
void drawShadowPiece(TImage32 &target, const TImage32 &piece, const QRect &box)
{
    // Guards the divisions by the box's size below. drawShadow passes lengths of height - 3 and
    // width - 3, which reach zero or less for very small pictures.
    if (box.isEmpty())
        return;
    const QRect visible = box & QRect(0, 0, target.Width(), target.Height());
    for (int y = visible.top(); y <= visible.bottom(); ++y) {
        // Measured from the full box, not from its visible part, so a shadow cut off by the
        // target's edge keeps its proper shades. A piece one pixel long gives index 0 along its
        // whole stretched side.
        const int sy = (y - box.top()) * piece.Height() / box.height();
        quint32 *row = target.ScanLine(y);
        for (int x = visible.left(); x <= visible.right(); ++x) {
            const int sx = (x - box.left()) * piece.Width() / box.width();
            // The share of the colour that remains: shade 72 keeps 183 of 255, so a channel of 200
            // becomes 200 * 183 / 255 = 143. The target's own alpha is left as it was.
            const quint32 keep = 255 - Argb::alpha(piece.Pixel(sx, sy));
            const quint32 p = row[x];
            row[x] = Argb::make(Argb::red(p) * keep / 255, Argb::green(p) * keep / 255, Argb::blue(p) * keep / 255,
                                Argb::alpha(p));
        }
    }
}

std::shared_ptr<const TImage32> makeBackground(int width, int height)
{
    // At least one pixel each way, since a QImage without an area is null and cannot be painted
    // on.
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32);
    {
        // The inner block ends the painter before the image is read for the conversion.
        QPainter painter(&image);
        GradientFillRect(painter, 0xFFFFFF, BackgroundBottom, image.rect(), true);
    }
    return std::make_shared<const TImage32>(TImage32::FromQImage(image));
}

void copyPicture(TImage32 &target, const TImage32 &source)
{
    // Copies the common upper left part only. The two pictures may differ in size when the area
    // was resized during a paint, and the rows are copied raw at four bytes a pixel.
    const int width = std::min(target.Width(), source.Width());
    const int height = std::min(target.Height(), source.Height());
    for (int y = 0; y < height; ++y)
        std::memcpy(target.ScanLine(y), source.ScanLine(y), size_t(width) * 4);
}

float ease(float f)
{
    // A quarter sine wave: 0 gives 0, 0.5 gives about 0.71 and 1 gives 1, so the value rises
    // quickly near an edge and levels off toward the centre.
    return std::sin(f * std::numbers::pi_v<float> / 2);
}

enum class TGlyph { ShowCurrent, Refresh, Close };

// The faces of the title buttons, drawn in code.
QIcon titleGlyph(TGlyph glyph)
{
    QPixmap face(16, 16);
    face.fill(Qt::transparent);
    QPainter painter(&face);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink(64, 64, 72);
    painter.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    switch (glyph) {
    case TGlyph::ShowCurrent:
        painter.drawRect(QRectF(2.5, 2.5, 11, 11));
        painter.setBrush(ink);
        painter.drawEllipse(QPointF(8, 8), 2, 2);
        break;
    case TGlyph::Refresh: {
        // Qt counts arc angles in sixteenths of a degree: the arc starts at 60 degrees and runs
        // 280 counterclockwise, leaving a gap of 80 on the right with the arrow head at its upper
        // end.
        painter.drawArc(QRectF(3, 3, 10, 10), 60 * 16, 280 * 16);
        QPainterPath head;
        head.moveTo(10.5, 1.5);
        head.lineTo(13.5, 4.5);
        head.lineTo(9.5, 5.8);
        head.closeSubpath();
        painter.setBrush(ink);
        painter.drawPath(head);
        break;
    }
    case TGlyph::Close:
        painter.drawLine(QPointF(4, 4), QPointF(12, 12));
        painter.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    }
    return QIcon(face);
}

} // namespace

// ===========================================================================
// TFlowScrollBar

TFlowScrollBar::TFlowScrollBar(Qt::Orientation orientation, QWidget *parent) : QScrollBar(orientation, parent)
{
    // The bar takes no focus, so the keys keep going to the image area, which handles them.
    setFocusPolicy(Qt::NoFocus);
    applyRange();
}

void TFlowScrollBar::SetMax(int value)
{
    m_max = value;
    applyRange();
}

void TFlowScrollBar::SetPageSize(int value)
{
    m_pageSize = value;
    applyRange();
}

// Turns the maximum and page size into Qt's range, whose top value is max - page + 1: a maximum of
// 900 with a page of 300 gives 0 to 601, and content no larger than the page gives 0 to 0. Signals
// are blocked, so a value cut by the new range goes unreported; updateScrollRange compares the
// values itself for that reason.
void TFlowScrollBar::applyRange()
{
    const QSignalBlocker quiet(this);
    setRange(0, m_max > m_pageSize ? m_max - m_pageSize + 1 : 0);
    setPageStep(std::max(m_pageSize, 1));
}

// ===========================================================================
// TDIBFlowImageArea

TDIBFlowImageArea::TDIBFlowImageArea(TDIBFlowImagesForm *form) : TDIBContainer(form), m_form(form)
{
    setObjectName(QStringLiteral("DIBIC"));
    setFocusPolicy(Qt::StrongFocus);
    // Moves are needed without a pressed button, for the hover enlargement.
    setMouseTracking(true);
    // Qt does not clear the widget before painting with this set, so paintEvent has to cover the
    // whole area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TDIBFlowImageArea::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const std::shared_ptr<TImage32> picture = m_form->DIBIL.Item(0);
    // Centres the picture. When it does not cover the widget, the uncovered border is filled with
    // the window colour first.
    const QRect box((width() - picture->Width()) / 2, (height() - picture->Height()) / 2, picture->Width(),
                    picture->Height());
    if (!box.contains(rect()))
        painter.fillRect(rect(), palette().window());
    DrawImage32(painter, box, *picture);
}

void TDIBFlowImageArea::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    m_form->PEMouseMove(at.x(), at.y());
}

void TDIBFlowImageArea::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    m_form->PEMouseDown(event->button(), at.x(), at.y());
}

void TDIBFlowImageArea::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the area does not count as a click, so dragging off a picture cancels it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_form->PEClick();
}

void TDIBFlowImageArea::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt sends a double click in place of the second press, so the press handling is run here as
    // well.
    if (event->button() == Qt::LeftButton)
        m_form->PEDblClick();
    const QPoint at = event->position().toPoint();
    m_form->PEMouseDown(event->button(), at.x(), at.y());
}

void TDIBFlowImageArea::wheelEvent(QWheelEvent *event)
{
    m_form->wheel(event->angleDelta().y());
}

void TDIBFlowImageArea::leaveEvent(QEvent *)
{
    m_form->PEMouseLeave();
}

void TDIBFlowImageArea::keyPressEvent(QKeyEvent *event)
{
    // The handlers take the key by reference; what the owner's callback writes into it stays in
    // this local copy.
    int key = event->key();
    m_form->DIBICKeyDown(key, event->modifiers());
}

void TDIBFlowImageArea::keyReleaseEvent(QKeyEvent *event)
{
    // Held keys repeat their presses only, as the older key-up did.
    if (event->isAutoRepeat())
        return;
    int key = event->key();
    m_form->DIBICKeyUp(key, event->modifiers());
}

// ===========================================================================
// TDIBFlowImagesForm: creation, layout, window behaviour

TDIBFlowImagesForm::TDIBFlowImagesForm(QWidget *parent)
    : QFrame(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("DIBFlowImagesForm"));
    // No caption; a raised frame stands for the dialog frame and client edge.
    setFrameStyle(QFrame::WinPanel | QFrame::Raised);
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    PTitle = new TPanel(this);
    PTitle->setObjectName(QStringLiteral("PTitle"));
    PTitle->SetGradient(Qt::white, QColor(192, 192, 192));
    QFont bold = font();
    bold.setBold(true);
    PTitle->setFont(bold);
    LTitle = new QLabel(PTitle);
    LTitle->setObjectName(QStringLiteral("LTitle"));
    LTitle->setAlignment(Qt::AlignCenter);
    const auto button = [this](const char *name, const char *hint, TGlyph glyph) {
        auto *b = new QToolButton(PTitle);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(QString::fromUtf8(hint));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setIcon(titleGlyph(glyph));
        b->resize(ButtonWidth, ButtonHeight);
        return b;
    };
    PngSBShowCurrentItem = button("PngSBShowCurrentItem", "Показать Текущее изображение", TGlyph::ShowCurrent);
    PngSBBRefresh = button("PngSBBRefresh", "Обновить", TGlyph::Refresh);
    PngSBBClose = button("PngSBBClose", "Закрыть", TGlyph::Close);
    connect(PngSBShowCurrentItem, &QToolButton::clicked, this, &TDIBFlowImagesForm::PngSBShowCurrentItemClick);
    connect(PngSBBRefresh, &QToolButton::clicked, this, &TDIBFlowImagesForm::PngSBBRefreshClick);
    connect(PngSBBClose, &QToolButton::clicked, this, &TDIBFlowImagesForm::PngSBBCloseClick);

    DIBIC = new TDIBFlowImageArea(this);
    SBRight = new TFlowScrollBar(Qt::Vertical, this);
    SBRight->setObjectName(QStringLiteral("SBRight"));
    SBRight->setSingleStep(32);
    // The step for a click in the bar's trough, applied by SBRightScroll in place of Qt's page
    // step.
    SBRight->LargeChange = m_itemHeight;
    connect(SBRight, &QScrollBar::valueChanged, this, &TDIBFlowImagesForm::SBRightChange);
    connect(SBRight, &QScrollBar::actionTriggered, this, &TDIBFlowImagesForm::SBRightScroll);
    SBBottom = new TFlowScrollBar(Qt::Horizontal, this);
    SBBottom->setObjectName(QStringLiteral("SBBottom"));
    SBBottom->LargeChange = m_itemWidth;
    SBBottom->hide();
    stat1 = new QStatusBar(this);
    stat1->setObjectName(QStringLiteral("stat1"));
    // The grip sizes the frameless window.
    stat1->setSizeGripEnabled(true);

    // The title and the status bar serve as handles for dragging the window, and the bar's wheel
    // turns are redirected to the smooth scrolling; eventFilter does both.
    LTitle->installEventFilter(this);
    stat1->installEventFilter(this);
    SBRight->installEventFilter(this);

    // The visible picture, item 0. It has to exist before the first layout below, because PEResize
    // sizes it and paints into it.
    DIBIL.Add();
    // In the order of the eight pieces: edges left, top, right, bottom (one
    // pixel long, stretched), corners top-left, top-right, bottom-right, bottom-left.
    DIL_Shadow.Add(shadowPiece(6, 1, [](int x, int) { return NearShade[x]; }));
    DIL_Shadow.Add(shadowPiece(1, 6, [](int, int y) { return NearShade[y]; }));
    DIL_Shadow.Add(shadowPiece(6, 1, [](int x, int) { return FarShade[x]; }));
    DIL_Shadow.Add(shadowPiece(1, 6, [](int, int y) { return FarShade[y]; }));
    DIL_Shadow.Add(shadowPiece(6, 6, [](int x, int y) { return NearShade[x] * NearShade[y] / FullShade; }));
    DIL_Shadow.Add(shadowPiece(6, 6, [](int x, int y) { return FarShade[x] * NearShade[y] / FullShade; }));
    DIL_Shadow.Add(shadowPiece(6, 6, [](int x, int y) { return FarShade[x] * FarShade[y] / FullShade; }));
    DIL_Shadow.Add(shadowPiece(6, 6, [](int x, int y) { return NearShade[x] * FarShade[y] / FullShade; }));

    RTSlide = new TRealTimer();
    RTSlide->SetInterval(10);
    RTSlide->SetPriority(tpHighest);
    RTSlide->SetOnTimer([this](TRealTimer *) { RTSlideTimer(); });
    RTRepaint = new TRealTimer();
    RTRepaint->SetInterval(1);
    // The paint handler runs on a thread of its own, which is why it reaches the GUI through
    // DoSynchronize. FormShow starts the timer and FormHide stops it.
    RTRepaint->SetThreaded(true);
    RTRepaint->SetOnTimer([this](TRealTimer *) { RTRepaintTimer(); });

    setMinimumSize(m_itemWidth, m_itemHeight);
    // Lays out the still hidden window at once through SetBoundsRect, so the controls, the shadow
    // pieces and both timers must have been made by now.
    SetClientSize(651, 305);
    layoutControls();
}

TDIBFlowImagesForm::~TDIBFlowImagesForm()
{
    // A paint still running draws into this window's pictures and presents
    // them through the GUI thread: the timers go (waiting for their threads)
    // before anything else of the window.
    delete RTRepaint;
    delete RTSlide;
    // The owner's pointer is cleared only if it still names this window, so one it has since set
    // to another window survives.
    if (m_owner && m_owner->m_form == this)
        m_owner->m_form = nullptr;
}

void TDIBFlowImagesForm::SetItems(TItems *items)
{
    m_items = items;
    UpdateScrollRange();
}

void TDIBFlowImagesForm::SetOwner(TDIBFlowImages *owner)
{
    m_owner = owner;
    // The lock belongs to the owner and is only borrowed. Without an owner it is null, and
    // painting goes ahead without locking.
    m_lock = owner ? &owner->Lock() : nullptr;
}

void TDIBFlowImagesForm::SetItemWidth(int value)
{
    // At least 1, because the item size is a divisor in the layout, the hit test and the painting.
    // The column count follows at the next LayoutGrid.
    m_itemWidth = std::max(value, 1);
    setMinimumSize(m_itemWidth, m_itemHeight);
}

void TDIBFlowImagesForm::SetItemHeight(int value)
{
    m_itemHeight = std::max(value, 1);
    setMinimumSize(m_itemWidth, m_itemHeight);
}

int TDIBFlowImagesForm::ClientWidth() const
{
    return contentsRect().width();
}

int TDIBFlowImagesForm::ClientHeight() const
{
    return contentsRect().height();
}

void TDIBFlowImagesForm::SetClientSize(int width, int height)
{
    // Adds what the frame takes, the difference between the window's size and its contents, so
    // that the given size is left inside the frame.
    SetBoundsRect(x(), y(), width + this->width() - ClientWidth(), height + this->height() - ClientHeight());
}

void TDIBFlowImagesForm::SetBoundsRect(int left, int top, int width, int height)
{
    setGeometry(left, top, width, height);
    // A hidden window gets its resize event only when it is shown.
    if (!isVisible()) {
        layoutControls();
        FormResize();
    }
}

bool TDIBFlowImagesForm::ScrollBarShown() const
{
    // Asks for the bar's own hidden state: isVisible would also be false while the whole window is
    // hidden, and the layout runs then too.
    return !SBRight->isHidden();
}

int TDIBFlowImagesForm::itemCount() const
{
    return m_items ? int(m_items->Count()) : 0;
}

TDIBFlowImagesItem *TDIBFlowImagesForm::item(int index) const
{
    // Checks nothing itself. The callers test the index against itemCount first, which is 0 when
    // there is no item list.
    return m_items->GetObject(index);
}

// Places all controls and returns true when the image area changed its size, in which case
// PEResize has already rebuilt and painted it. updateScrollRange relies on that result to stop its
// own work.
bool TDIBFlowImagesForm::layoutControls()
{
    const QRect c = contentsRect();
    PTitle->setGeometry(c.left(), c.top(), c.width(), TitleHeight);
    // The caption takes the strip left of the three buttons: a long one
    // (another language's) would run under them otherwise.
    LTitle->setGeometry(0, 0, std::max(c.width() - 3 * ButtonWidth, 0), TitleHeight);
    const int buttonTop = (TitleHeight - ButtonHeight) / 2;
    PngSBBClose->move(c.width() - ButtonWidth, buttonTop);
    PngSBBRefresh->move(c.width() - 2 * ButtonWidth, buttonTop);
    PngSBShowCurrentItem->move(c.width() - 3 * ButtonWidth, buttonTop);
    stat1->setGeometry(c.left(), c.top() + c.height() - StatusHeight, c.width(), StatusHeight);

    const int middleTop = c.top() + TitleHeight;
    const int middleHeight = std::max(c.height() - TitleHeight - StatusHeight, 0);
    const int areaWidth = std::max(c.width() - (ScrollBarShown() ? ScrollBarWidth : 0), 0);
    SBRight->setGeometry(c.left() + areaWidth, middleTop, ScrollBarWidth, middleHeight);
    DIBIC->setGeometry(c.left(), middleTop, areaWidth, middleHeight);
    if (DIBIC->size() == m_laidOutArea)
        return false;
    // Stored before PEResize, which can show or hide the scroll bar and so enter this method
    // again. The nested call compares with this size, and the recursion ends once the area no
    // longer changes.
    m_laidOutArea = DIBIC->size();
    PEResize();
    return true;
}

bool TDIBFlowImagesForm::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        HandleActivate(true);
    else if (event->type() == QEvent::WindowDeactivate)
        HandleActivate(false);
    return QFrame::event(event);
}

void TDIBFlowImagesForm::HandleActivate(bool active)
{
    if (!active && OnDeactivate)
        OnDeactivate();
}

void TDIBFlowImagesForm::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    FormShow();
}

void TDIBFlowImagesForm::hideEvent(QHideEvent *event)
{
    QFrame::hideEvent(event);
    FormHide();
}

void TDIBFlowImagesForm::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    layoutControls();
    FormResize();
}

void TDIBFlowImagesForm::FormShow()
{
    // A negative x hits no item, so a slide that runs before the first mouse move enlarges
    // nothing.
    m_lastMouse = QPoint(-1, -1);
    m_zoomProgress = 0;
    DIBIC->setFocus();
    // Brings back the selection the owner kept from an earlier window. SelectItem scrolls to it
    // only if it differs from the current one.
    SelectItem(m_owner ? m_owner->m_storedItemIndex : m_selected.load());
    // Painted directly on this thread, so the pictures are there without waiting for the repaint
    // timer, which starts just after.
    PaintItems(false);
    RTRepaint->SetEnabled(true);
}

void TDIBFlowImagesForm::FormHide()
{
    RTRepaint->SetEnabled(false);
}

void TDIBFlowImagesForm::FormResize()
{
    if (m_owner)
        m_owner->m_lastBounds = QRect(x(), y(), width(), height());
}

bool TDIBFlowImagesForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == LTitle || watched == stat1) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            stat1MouseDown(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
            // Consumed, so the label or status bar does not act on the press as well. A move is
            // consumed only during a drag.
            return true;
        case QEvent::MouseMove:
            if (!m_dragging)
                break;
            stat1MouseMove(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
            return true;
        case QEvent::MouseButtonRelease:
            stat1MouseUp();
            return true;
        default:
            break;
        }
    } else if (watched == SBRight && event->type() == QEvent::Wheel) {
        // The wheel scrolls the grid smoothly wherever it turns in the window.
        wheel(static_cast<QWheelEvent *>(event)->angleDelta().y());
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void TDIBFlowImagesForm::stat1MouseDown(const QPoint &cursor)
{
    m_dragging = true;
    m_dragCursor = cursor;
    m_dragWindow = pos();
}

// Moves the window by the cursor's distance from the press. The positions are global, since local
// ones would shift along with the window: a window at (100, 50) pressed at (300, 200) goes to
// (120, 40) when the cursor reaches (320, 190).
void TDIBFlowImagesForm::stat1MouseMove(const QPoint &cursor)
{
    if (m_dragging)
        move(m_dragWindow + cursor - m_dragCursor);
}

void TDIBFlowImagesForm::stat1MouseUp()
{
    m_dragging = false;
}

void TDIBFlowImagesForm::PngSBBCloseClick()
{
    close();
}

void TDIBFlowImagesForm::PngSBBRefreshClick()
{
    if (OnRefresh) {
        std::unique_lock<TCriticalSection> lock;
        // Held while the owner changes its items, so that the repaint thread does not read them
        // meanwhile. This waits for a paint already running to let go of the lock.
        if (m_lock)
            lock = std::unique_lock(*m_lock);
        try {
            OnRefresh();
        } catch (...) {
            // The owner's refresh failing leaves the window as it was.
        }
    }
    if (DIBIC->isEnabled() && isVisible())
        DIBIC->setFocus();
    RequestRepaint();
}

void TDIBFlowImagesForm::PngSBShowCurrentItemClick()
{
    ShowSelectedItem();
}

// ===========================================================================
// Grid, hit testing, hover and selection

int TDIBFlowImagesForm::LayoutGrid()
{
    const int count = itemCount();
    if (count == 0)
        return 0;
    // An area narrower than one item still gets a column; a zero here would break the divisions by
    // it.
    const int columns = std::max(DIBIC->width() / m_itemWidth, 1);
    m_columns = columns;
    m_rows = (count - 1) / columns + 1;
    return m_rows * m_itemHeight;
}

// Finds the item whose picture, not merely its cell, lies under a point of the image area, or -1.
// fx and fy, when given, receive the eased closeness to the picture's centre and are 0 for a miss.
int TDIBFlowImagesForm::HitTest(int x, int y, float *fx, float *fy) const
{
    if (fx)
        *fx = 0;
    if (fy)
        *fy = 0;
    // From area to content coordinates: the grid is laid out from its top, however far it is
    // scrolled.
    if (ScrollBarShown())
        y += SBRight->value();
    if (x < 0 || y < 0)
        return -1;
    const int itemWidth = m_itemWidth, itemHeight = m_itemHeight, columns = m_columns;
    const int row = y / itemHeight, column = x / itemWidth;
    // The strip right of the last column would otherwise count as the first item of the next row.
    if (column >= columns || row >= m_rows)
        return -1;
    const int index = row * columns + column;
    if (index >= itemCount())
        return -1;

    const TDIBFlowImagesItem *it = item(index);
    // Uses the size DrawItem recorded before any enlargement, so the sensitive zone does not grow
    // with the hovered picture. A picture 100 wide in a cell of 160 has an inset of 30 and is hit
    // from 30 to 129.
    const int insetX = (itemWidth - it->FittedWidth) / 2, insetY = (itemHeight - it->FittedHeight) / 2;
    const int left = column * itemWidth + insetX, right = (column + 1) * itemWidth - insetX;
    const int top = row * itemHeight + insetY, bottom = (row + 1) * itemHeight - insetY;
    if (x < left || x >= right || y < top || y >= bottom)
        return -1;

    // How close to the centre, 0 at an edge and 1 at the centre.
    const auto closeness = [](int at, int low, int high) {
        const int centre = low + (high - low) / 2;
        // With edges 30 and 130 the centre is 80: x = 55 gives 25 / 50 = 0.5 and x = 105 gives 1 -
        // 25 / 50 = 0.5.
        return at > centre ? 1 - float(at - centre) / float(high - centre) : float(at - low) / (float(high - low) / 2);
    };
    if (fx)
        *fx = ease(closeness(x, left, right));
    if (fy)
        *fy = ease(closeness(y, top, bottom));
    return index;
}

// Tracks the item under the mouse. It is also called by the slide timer with the last position,
// because scrolling moves the pictures under a resting mouse.
void TDIBFlowImagesForm::PEMouseMove(int x, int y)
{
    m_lastMouse = QPoint(x, y);
    float fx = 0, fy = 0;
    const int index = HitTest(x, y, &fx, &fy);
    if (index < 0) {
        // The owner hears of the mouse leaving an item once, as index -1 with an empty name.
        if (OnActiveImage && m_hover != -1)
            OnActiveImage(QString(), -1);
        m_hover = -1;
        DIBIC->unsetCursor();
        stat1->clearMessage();
        if (index != m_lastHit)
            RequestRepaint();
    } else {
        // The smaller value decides, so the enlargement shrinks to nothing at each of the four
        // edges: 0.7 across and 0.2 down gives 0.2.
        m_zoomProgress = std::min(fx, fy);
        const QString fileName = item(index)->FileName;
        if (OnActiveImage && index != m_hover)
            OnActiveImage(fileName, index);
        m_hover = index;
        DIBIC->setCursor(Qt::PointingHandCursor);
        stat1->showMessage(QFileInfo(fileName).fileName());
        // Every move: the enlargement follows the mouse.
        RequestRepaint();
    }
    m_lastHit = index;
    DIBIC->update();
}

void TDIBFlowImagesForm::PEMouseDown(Qt::MouseButton button, int x, int y)
{
    if (button != Qt::LeftButton)
        return;
    const int index = HitTest(x, y);
    if (index < 0)
        return;
    // Called before the selection changes, so during the callback the former item is still the
    // selected one.
    if (OnSelectImage)
        OnSelectImage(item(index)->FileName, index);
    SelectItem(index);
    RequestRepaint();
    DIBIC->update();
}

void TDIBFlowImagesForm::PEClick()
{
    if (OnClick)
        OnClick();
}

void TDIBFlowImagesForm::PEDblClick()
{
    if (OnDblClick)
        OnDblClick();
}

void TDIBFlowImagesForm::PEMouseLeave()
{
    m_hover = -1;
    m_zoomProgress = 0;
    RequestRepaint();
    DIBIC->update();
}

void TDIBFlowImagesForm::SelectItem(int index)
{
    // Selecting the same item again does not scroll; ShowSelectedItem is the way to bring it back
    // into view.
    if (index == m_selected)
        return;
    m_selected = index;
    // Kept in the owner so that the next FormShow can select it again.
    if (m_owner)
        m_owner->m_storedItemIndex = index;
    ShowSelectedItem();
}

void TDIBFlowImagesForm::ShowSelectedItem()
{
    CenterItem(m_selected);
}

void TDIBFlowImagesForm::CenterItem(int index)
{
    if (index < 0 || index >= itemCount())
        return;
    // Makes sure m_columns fits the present width and is not zero before it is divided by.
    LayoutGrid();
    const int itemHeight = m_itemHeight, areaHeight = DIBIC->height();
    const int row = index / m_columns;
    // Puts the row near the middle. With rows of 120 and an area of 300, row 5 gives 600 + 120 * 3
    // / 2 - 300 = 480, so it shows from 120 to 240. Row 0 gives -120, which the bar's range cuts
    // to 0.
    SetScrollPosition(row * itemHeight + itemHeight * (areaHeight / itemHeight + 1) / 2 - areaHeight);
}

void TDIBFlowImagesForm::DIBICKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    switch (key) {
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_PageUp:
        // A target beyond either end needs no check, since the bar cuts it to its range.
        SetScrollPosition(SBRight->value() - DIBIC->height());
        return;
    case Qt::Key_PageDown:
        SetScrollPosition(SBRight->value() + DIBIC->height());
        return;
    default:
        if (m_owner && m_owner->OnKeyDown)
            m_owner->OnKeyDown(m_owner, key, shift);
    }
}

void TDIBFlowImagesForm::DIBICKeyUp(int &key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_Escape || key == Qt::Key_Down)
        return;
    if (m_owner && m_owner->OnKeyUp)
        m_owner->OnKeyUp(m_owner, key, shift);
}

// ===========================================================================
// Resizing and the scroll bar

void TDIBFlowImagesForm::PEResize()
{
    const int width = DIBIC->width(), height = DIBIC->height();
    // Copies for the repaint thread, which sizes its back buffer from these and does not have to
    // ask the widget.
    m_areaWidth = width;
    m_areaHeight = height;
    TImage32 &visible = *DIBIL.Item(0);
    visible.SetSize(width, height);
    std::shared_ptr<const TImage32> background = makeBackground(visible.Width(), visible.Height());
    // Until the first paint has run, the area shows the bare background.
    copyPicture(visible, *background);
    {
        std::lock_guard lock(m_backgroundMutex);
        // Only the pointer is swapped under the mutex. A paint in progress holds its own reference
        // to the old background, which lives until that paint ends.
        m_background = std::move(background);
    }
    // True means that the bar was shown or hidden and a nested PEResize has done everything,
    // painting included, at the new width.
    if (updateScrollRange())
        return;
    PaintItems(false);
}

void TDIBFlowImagesForm::UpdateScrollRange()
{
    updateScrollRange();
}

// Fits the bar to the content, shows or hides it and returns to the row that was on top. Returns
// true when this resized the image area, so that the nested layout has finished the job and the
// caller must stop.
bool TDIBFlowImagesForm::updateScrollRange()
{
    const int clientHeight = DIBIC->height();
    // Content shorter than the area counts as exactly as high, which makes Max equal PageSize
    // below and hides the bar.
    const int contentHeight = std::max(LayoutGrid(), clientHeight);
    const int oldPosition = SBRight->value();
    // With the page at 0 the range is at its widest while the maximum changes, so the position is
    // not cut by pairing the new maximum with the old page size.
    SBRight->SetPageSize(0);
    SBRight->SetMax(contentHeight);
    SBRight->SetPageSize(clientHeight);
    SBBottom->hide();
    const bool fits = SBRight->Max() == SBRight->PageSize();
    if (fits != SBRight->isHidden()) {
        // This cannot flip back and forth: hiding the bar widens the area and gives no more rows,
        // showing it narrows the area and gives no fewer, so the nested pass comes to the same
        // answer.
        SBRight->setHidden(fits);
        // The image area changed its width: its resize lays out all again.
        if (layoutControls())
            return true;
    }
    // A value cut by the new range made no signal, so its consequences are carried out here.
    if (SBRight->value() != oldPosition)
        SBRightChange();
    // The column count may have changed, so the same item can be in another row: item 12 is in row
    // 3 of four columns but in row 4 of three.
    ScrollToItemRow(m_firstVisible);
    return false;
}

void TDIBFlowImagesForm::SBRightChange()
{
    m_scrollPos = SBRight->value();
    UpdateFirstVisible();
    RequestRepaint();
    if (isVisible() && DIBIC->isVisible() && DIBIC->isEnabled())
        DIBIC->setFocus();
}

// Qt emits actionTriggered after moving the slider position but before the value changes, so
// value() is still the old one here and the position set replaces Qt's page step.
void TDIBFlowImagesForm::SBRightScroll(int action)
{
    // The bar's range already ends at Max - PageSize + 1; its large step is
    // its own, not the page.
    if (action == QAbstractSlider::SliderPageStepAdd)
        SBRight->setSliderPosition(SBRight->value() + SBRight->LargeChange);
    else if (action == QAbstractSlider::SliderPageStepSub)
        SBRight->setSliderPosition(SBRight->value() - SBRight->LargeChange);
}

void TDIBFlowImagesForm::UpdateFirstVisible()
{
    const int itemHeight = m_itemHeight, columns = m_columns;
    // While ScrollToItemRow moves the bar, the remembered item must stay. Otherwise each resize
    // would replace it with the first item of the row reached, and the view would drift.
    if (m_settingPosition || itemHeight == 0 || columns == 0)
        return;
    // The first item of the topmost row that is at least partly visible: position 250 with rows of
    // 120 and 4 columns gives 2 * 4 = 8.
    m_firstVisible = SBRight->value() / itemHeight * columns;
}

void TDIBFlowImagesForm::ScrollToItemRow(int index)
{
    const int columns = m_columns;
    if (columns <= 0)
        return;
    // The flag returns to its former value however the method is left.
    const QScopedValueRollback<bool> ownMove(m_settingPosition, true);
    SetScrollPosition(m_itemHeight * (index / columns));
}

// Moves the bar with its signal blocked and then calls SBRightChange itself, so a change is
// handled once and a position cut back to the old value causes no work.
void TDIBFlowImagesForm::SetScrollPosition(int position)
{
    const int old = SBRight->value();
    {
        const QSignalBlocker quiet(SBRight);
        SBRight->setValue(position);
    }
    if (SBRight->value() != old)
        SBRightChange();
}

// ===========================================================================
// Painting

void TDIBFlowImagesForm::RequestRepaint()
{
    // Only raises a flag: several requests before the next timer tick end in a single paint.
    m_repaintRequested = true;
}

void TDIBFlowImagesForm::RTRepaintTimer()
{
    // The flag is cleared before painting, so a request that arrives during the paint is kept for
    // the next tick.
    if (m_repaintRequested.exchange(false))
        PaintItems(true);
}

// Paints the grid, one paint at a time across both threads. Unthreaded, it draws straight into the
// visible picture on the calling GUI thread; threaded, it draws into the back buffer and lets the
// GUI thread present it.
void TDIBFlowImagesForm::PaintItems(bool threaded)
{
    if (m_painting.exchange(true)) {
        // The paint running may have used what this one was to show.
        RequestRepaint();
        return;
    }
    struct TDone
    {
        // Clears m_painting on each way out, the early return without the lock and an exception
        // included. A flag left set would turn all later paints away.
        std::atomic<bool> &flag;
        ~TDone() { flag = false; }
    } done{m_painting};

    if (!threaded) {
        paintInto(*DIBIL.Item(0));
        DIBIC->update();
        return;
    }
    // Paints keep pace with the GUI thread's handling of its events.
    RTRepaint->DoSynchronize([] {});
    if (!enterLock())
        return;
    {
        std::unique_lock<TCriticalSection> lock;
        // enterLock has already taken the lock; this only hands it over so that it is released at
        // the end of the block, even on an exception.
        if (m_lock)
            lock = std::unique_lock(*m_lock, std::adopt_lock);
        m_backBuffer.Reshape(m_areaWidth, m_areaHeight);
        paintInto(m_backBuffer);
    }
    // Done after the lock is released: the GUI thread, which has to run this, may itself be
    // waiting for that lock in a refresh. m_painting is still set, so the back buffer is not
    // painted over while it is copied.
    RTRepaint->DoSynchronize([this] { PresentBackBuffer(); });
}

// Returns true with the lock held, or when there is none to take, and false when the thread was
// told to stop. After true the caller has to release it.
bool TDIBFlowImagesForm::enterLock()
{
    if (!m_lock)
        return true;
    // The GUI thread may hold the lock while it waits for this thread to end
    // (an owner that hides or closes the window while it changes the items):
    // a repaint thread told to stop gives the paint up instead.
    const TThread *self = TThread::CurrentThread();
    while (!m_lock->TryEnter()) {
        if (self && self->Terminated())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void TDIBFlowImagesForm::PresentBackBuffer()
{
    TImage32 &visible = *DIBIL.Item(0);
    copyPicture(visible, m_backBuffer);
    // The area was resized while the paint ran: one more at the new size.
    if (visible.Width() != m_backBuffer.Width() || visible.Height() != m_backBuffer.Height())
        RequestRepaint();
    DIBIC->update();
}

void TDIBFlowImagesForm::paintInto(TImage32 &target)
{
    std::shared_ptr<const TImage32> background;
    {
        std::lock_guard lock(m_backgroundMutex);
        background = m_background;
    }
    if (background) {
        // The sizes can differ when the window was resized after the back buffer got its size. The
        // background is then stretched for this one frame.
        if (background->Width() == target.Width() && background->Height() == target.Height())
            copyPicture(target, *background);
        else
            StretchDraw(target, QRect(0, 0, target.Width(), target.Height()), *background);
    }

    // Taken once for the whole pass, because the GUI thread can change the scroll position and
    // hover in the middle of it.
    const int itemWidth = m_itemWidth, itemHeight = m_itemHeight, columns = m_columns;
    const int position = m_scrollPos, hover = m_hover, count = itemCount();
    // Two extra rows for those cut at the top and bottom: with rows of 120 in an area of 300
    // scrolled by 100, rows 0 to 3 are in sight, and 300 / 120 + 2 = 4.
    const int rowsToDraw = std::min(m_areaHeight / itemHeight + 2, m_rows.load());
    const int firstRow = position / itemHeight;
    int index = firstRow * columns;
    QPoint hoverCell;
    bool hoverSeen = false;
    for (int row = firstRow, done = 0; done < rowsToDraw && index < count; ++row, ++done) {
        for (int column = 0; column < columns && index < count; ++column, ++index) {
            const QPoint cell(column * itemWidth, row * itemHeight - position);
            if (index == hover) {
                hoverCell = cell;
                hoverSeen = true;
                continue;
            }
            DrawItem(target, index, cell.x(), cell.y(), cell.x() + itemWidth, cell.y() + itemHeight);
        }
    }
    // Last, so that its enlargement lies on top of its neighbours.
    if (hoverSeen)
        DrawItem(target, hover, hoverCell.x(), hoverCell.y(), hoverCell.x() + itemWidth, hoverCell.y() + itemHeight);
}

std::shared_ptr<const TImage32> TDIBFlowImagesForm::GetItemImage(const QString &fileName, int index, bool big)
{
    // Without a supplier, or when it returns null, DrawItem paints a crossed white box instead.
    return OnGetImage ? OnGetImage(fileName, index, big) : nullptr;
}

// Draws one cell: fits the picture inside the margins, records its size for HitTest, enlarges it
// when hovered, and then lays down shadow, selection and picture in that order. Cells wholly
// outside the area are skipped before their picture is asked for.
void TDIBFlowImagesForm::DrawItem(TImage32 &target, int index, int left, int top, int right, int bottom)
{
    const int areaWidth = m_areaWidth, areaHeight = m_areaHeight;
    if (index < 0 || index >= itemCount() || left > right || top > bottom || right < 0 || left > areaWidth ||
        bottom < 0 || top > areaHeight)
        return;
    TDIBFlowImagesItem *it = item(index);
    const bool hovered = index == m_hover;
    // Held until it is drawn, whatever the owner lets go of meanwhile.
    const std::shared_ptr<const TImage32> held = GetItemImage(it->FileName, index, hovered);
    const TImage32 *picture = held.get();

    const int marginX = m_itemMarginX, marginY = m_itemMarginY;
    left += marginX;
    right -= marginX;
    top += marginY;
    bottom -= marginY;
    int width = right - left, height = bottom - top;
    if (picture) {
        int x = 0, y = 0;
        // The offsets are taken off both sides, which centres the picture; from here on width and
        // height, not right and bottom, give the size it is drawn at.
        CalcAspectFit(picture->Width(), picture->Height(), right - left, bottom - top, x, y, width, height);
        left += x;
        right -= x;
        top += y;
        bottom -= y;
    }
    // Zero stands for a size not yet recorded, so only the first draw stores one. A failed
    // exchange writes the stored value into unset, hence the reset before the second call.
    int unset = 0;
    it->FittedWidth.compare_exchange_strong(unset, width);
    unset = 0;
    it->FittedHeight.compare_exchange_strong(unset, height);

    if (hovered) {
        // Divided by 200 rather than 100 because each side grows by this share: 50 percent at full
        // progress gives 0.25, so a picture 100 wide gains 25 on each side and becomes 150.
        const double grow = m_zoomPercent * double(m_zoomProgress) / 200;
        const int growX = int(width * grow), growY = int(height * grow);
        left -= growX;
        right += growX;
        top -= growY;
        bottom += growY;
        width += 2 * growX;
        height += 2 * growY;
        // The enlarged picture stays inside the image area.
        if (left < 0) {
            right -= left;
            left = 0;
        }
        if (top < 0) {
            bottom -= top;
            top = 0;
        }
        // Shifts the picture back without shrinking it. When it is wider than the area, this test
        // has the last word and left becomes negative.
        if (right > areaWidth) {
            left = areaWidth - width;
            right = areaWidth;
        }
        if (bottom > areaHeight) {
            top = areaHeight - height;
            bottom = areaHeight;
        }
    }

    drawShadow(target, left, top, width, height);
    if (index == m_selected) {
        // Covers most of the shadow.
        const QRect box(left - marginX, top - marginY, right - left + 2 * marginX, bottom - top + 2 * marginY);
        fillRect(target, box, SelectionFill);
        outlineRect(target, box, SelectionFrame);
    }
    if (picture) {
        StretchDraw(target, QRect(left, top, width, height), *picture);
    } else if (width > 0 && height > 0) {
        fillRect(target, QRect(left, top, width, height), White);
        DrawLine(target, left, top, left + width - 1, top + height - 1, Black);
        DrawLine(target, left, top + height - 1, left + width - 1, top, Black);
    }
}

// Lays the eight pieces around the picture, edge to edge. With top 10 and height 100 the upper
// corner covers rows 7 to 12, the side 13 to 109 and the lower corner 110 to 115. They must not
// overlap, since each piece darkens what is already there.
void TDIBFlowImagesForm::drawShadow(TImage32 &target, int left, int top, int width, int height) const
{
    const auto piece = [&](int index, int x, int y, int w, int h) {
        drawShadowPiece(target, *DIL_Shadow.Item(index), QRect(x, y, w, h));
    };
    piece(4, left - 3, top - 3, 6, 6);
    piece(5, left + width, top - 3, 6, 6);
    piece(6, left + width, top + height, 6, 6);
    piece(7, left - 3, top + height, 6, 6);
    piece(0, left - 3, top + 3, 6, height - 3);
    piece(1, left + 3, top - 3, width - 3, 6);
    piece(2, left + width, top + 3, 6, height - 3);
    piece(3, left + 3, top + height, width - 3, 6);
}

// Bresenham's line with both end points included; dy is kept negative so that one error term
// serves all directions. From (0, 0) to (3, 1) it sets (0, 0), (1, 0), (2, 1) and (3, 1). Points
// outside the picture are skipped one by one, so the line may start or end beyond it.
void TDIBFlowImagesForm::DrawLine(TImage32 &picture, int x1, int y1, int x2, int y2, quint32 argb)
{
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        if (picture.Contains(x1, y1))
            picture.SetPixel(x1, y1, argb);
        if (x1 == x2 && y1 == y2)
            break;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x1 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y1 += sy;
        }
    }
}

// ===========================================================================
// Smooth scrolling

void TDIBFlowImagesForm::wheelEvent(QWheelEvent *event)
{
    // Turns over the title and the status bar come up to the window.
    wheel(event->angleDelta().y());
}

void TDIBFlowImagesForm::wheel(int angleDelta)
{
    // One notch is 120; finer wheels add up to notches.
    if (angleDelta == 0)
        return;
    // A change of direction drops the unfinished part of a notch, so the first turn back is not
    // used up cancelling it.
    if ((angleDelta > 0) != (m_wheelRemainder > 0))
        m_wheelRemainder = 0;
    m_wheelRemainder += angleDelta;
    // Two turns of -80 add up to -160: one step down, with -40 left for the next turn.
    for (; m_wheelRemainder <= -120; m_wheelRemainder += 120)
        FormMouseWheelDown();
    for (; m_wheelRemainder >= 120; m_wheelRemainder -= 120)
        FormMouseWheelUp();
}

// Starts a slide half an item down or, when one is running, extends its target and speeds it up.
// The wheel itself moves nothing; RTSlideTimer does.
void TDIBFlowImagesForm::FormMouseWheelDown()
{
    const TReentryGuard busy(m_wheelDownBusy);
    if (!busy)
        return;
    const int half = m_itemHeight / 2;
    if (RTSlide->Enabled()) {
        // Further notches take the speed from 5 through 10 and 20 to 40, where it stays; a slide
        // already braked below 5 returns to 5. One running upward keeps its speed and only has its
        // target moved.
        if (m_scrollSpeed > 0 && m_scrollSpeed < 25)
            m_scrollSpeed = m_scrollSpeed < 5 ? 5 : m_scrollSpeed * 2;
        if (ScrollBarShown())
            m_scrollTarget += half;
        return;
    }
    m_scrollSpeed = 5;
    if (ScrollBarShown()) {
        m_scrollTarget = SBRight->value() + half;
        // Kept as a float beside the bar's whole numbers, so that steps of less than a pixel add
        // up.
        m_scrollPosition = float(SBRight->value());
    }
    RTSlide->SetEnabled(true);
}

// The mirror of FormMouseWheelDown: speeds are negative, from -5 to -40, and the target moves up.
void TDIBFlowImagesForm::FormMouseWheelUp()
{
    const TReentryGuard busy(m_wheelUpBusy);
    if (!busy)
        return;
    const int half = m_itemHeight / 2;
    if (RTSlide->Enabled()) {
        if (m_scrollSpeed < 0 && m_scrollSpeed > -25)
            m_scrollSpeed = m_scrollSpeed > -5 ? -5 : m_scrollSpeed * 2;
        if (ScrollBarShown())
            m_scrollTarget -= half;
        return;
    }
    m_scrollSpeed = -5;
    if (ScrollBarShown()) {
        m_scrollTarget = SBRight->value() - half;
        m_scrollPosition = float(SBRight->value());
    }
    RTSlide->SetEnabled(true);
}

// One tick of the slide: brakes, advances by the elapsed time, stops at the target or at the end
// of the range, and then tests the mouse again. Braking comes before the step so that the last
// steps are already short.
void TDIBFlowImagesForm::RTSlideTimer()
{
    if (!ScrollBarShown()) {
        RTSlide->SetEnabled(false);
        return;
    }
    BrakeScroll(m_scrollTarget, m_scrollSpeed, m_scrollPosition);
    m_scrollPosition += TimeFactor() * m_scrollSpeed;
    if (m_scrollSpeed >= 0) {
        if (m_scrollPosition >= float(m_scrollTarget)) {
            m_scrollPosition = float(m_scrollTarget);
            RTSlide->SetEnabled(false);
        }
        // With a maximum of 900 and a page of 300, positions below 600 are used as they are; from
        // 600 on the bar goes to 601, its last value, and the slide ends.
        if (float(SBRight->Max()) > float(SBRight->PageSize()) + m_scrollPosition) {
            SetScrollPosition(int(m_scrollPosition));
        } else {
            SetScrollPosition(SBRight->Max() - SBRight->PageSize() + 1);
            RTSlide->SetEnabled(false);
        }
    } else {
        // Reaching the top also ends the slide. The target may then be negative, and the bar cuts
        // it to 0.
        if (float(m_scrollTarget) >= m_scrollPosition || m_scrollPosition <= 0) {
            m_scrollPosition = float(m_scrollTarget);
            RTSlide->SetEnabled(false);
        }
        SetScrollPosition(int(m_scrollPosition));
    }
    // The pictures moved under the mouse.
    PEMouseMove(m_lastMouse.x(), m_lastMouse.y());
}

// Halves the speed once the distance left is no more than four steps. At speed 5 that happens with
// 20 pixels to go, then at 2.5 with 10. It does not fall below 0.5 either way, so the slide still
// arrives.
void TDIBFlowImagesForm::BrakeScroll(int target, float &speed, float position)
{
    const float remaining = float(target) - position;
    if (speed >= 0) {
        if (4 * speed >= remaining)
            speed = std::max(speed / 2, 0.5f);
    } else if (4 * speed <= remaining) {
        speed = std::min(speed / 2, -0.5f);
    }
}

// Speeds are in pixels per nominal interval; this scales a step by the time really passed. A tick
// 20 ms after the last, with an interval of 10, gives 2 and a step twice as long, so late ticks do
// not slow the slide.
float TDIBFlowImagesForm::TimeFactor() const
{
    return RTSlide->GetRealInterval() / float(RTSlide->Interval());
}
