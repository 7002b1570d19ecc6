/*
 * Lays out a row of pictures with captions from a first shown index and moves that index by scroll
 * bar, wheel or call. AddItem ties a new item to a new entry of the picture list; when that entry
 * changes, the list's OnChange runs the layout again, since a picture's proportions decide its
 * width. The bar's value and m_showItemIndex describe the same position, so code that sets the bar
 * blocks its signal and then updates the strip itself. Size changes travel from placeChildren
 * through the container's resize event to Realign.
 */
#include "mainwindow/lists/DIBSlideList.h"

#include "core/ControlClassesUnit.h"
#include "output/DIBFadeLabelMS.h"

#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <algorithm>

namespace {

// A wheel notch as the wheel reports it.
constexpr int WheelNotch = 120;
// Between a picture and its caption.
constexpr int CaptionGap = 5;

} // namespace

// ===========================================================================
// TDIBListImage

void TDIBListImage::SetPicture(const TDIBImageList *list, int index)
{
    // The list is kept as a bare pointer and not owned, so it must outlive this widget or be
    // replaced here first.
    m_list = list;
    m_index = index;
    update();
}

std::shared_ptr<TImage32> TDIBListImage::Picture() const
{
    // Looked up at every call rather than cached, so a picture put into the list later is found by
    // the next paint or layout.
    return m_list ? m_list->Item(m_index) : nullptr;
}

void TDIBListImage::paintEvent(QPaintEvent *)
{
    const std::shared_ptr<TImage32> picture = Picture();
    if (!picture)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    DrawImage32(painter, rect(), *picture);
}

// ===========================================================================
// TDIBSlideItem, TDIBSlideItems

TDIBSlideItem::TDIBSlideItem(TDIBSlideItems *owner)
    : m_owner(owner), m_image(new TDIBListImage(owner->Container())),
      m_label(new TDIBFadeLabelMS(owner->Container()))
{
    m_label->SetAutoSize(true);
}

TDIBSlideItem::~TDIBSlideItem()
{
    // Both widgets are children of the container. Deleting them here takes them off its child
    // list, so the container does not delete them again; the items must therefore go before the
    // container does.
    delete m_image;
    delete m_label;
}

int TDIBSlideItems::Add()
{
    // Calls the inherited Add, which takes the pointer and owns the item from then on. The using
    // declaration in the class keeps that overload visible beside this one.
    return int(Add(new TDIBSlideItem(this)));
}

// ===========================================================================
// TDIBSlideList

TDIBSlideList::TDIBSlideList(QWidget *parent)
    : QFrame(parent), m_container(new TDIBContainer(this)), m_scrollBar(new QScrollBar(Qt::Horizontal, this)),
      m_items(m_container)
{
    resize(250, 150);
    setFocusPolicy(Qt::StrongFocus);

    m_scrollBar->setFocusPolicy(Qt::NoFocus);
    m_scrollBar->setRange(0, 0);
    m_scrollBar->setPageStep(1);
    m_scrollBar->installEventFilter(this);
    connect(m_scrollBar, &QScrollBar::valueChanged, this, [this] { ScrollBarChange(); });

    m_container->setAutoFillBackground(true);
    m_container->installEventFilter(this);

    m_images.SetName(QStringLiteral("DIBImageList"));
    m_images.OnChange = [this] { DoImageChanged(); };
    // Keeps the picture list's name in step with the control's: a control named "Strip" gets
    // "StripDIBImageList".
    connect(this, &QObject::objectNameChanged, this,
            [this](const QString &name) { m_images.SetName(name + QStringLiteral("DIBImageList")); });

    SetTextBkColor();
    UpdateFrame();
}

// Members are destroyed before the QWidget base deletes its children, so the items free their
// widgets while the container still exists. m_items is declared after m_images and goes first, so
// no picture widget is left pointing at a destroyed list.
TDIBSlideList::~TDIBSlideList() = default;

int TDIBSlideList::AddItem(const QString &caption)
{
    const int index = m_items.Add();
    TDIBSlideItem *item = m_items.Get(index);
    // Item and picture indexes agree as long as both lists grow together here and are emptied
    // together in Clear.
    item->Image()->SetPicture(&m_images, m_images.Add());
    item->Label()->SetCaption(caption);
    {
        const QSignalBlocker quiet(m_scrollBar);
        // Positions are item indexes: with 5 items the range is 0 to 4, so the last item can still
        // be scrolled to the left edge.
        m_scrollBar->setRange(0, GetCount() - 1);
        m_scrollBar->setPageStep(1);
    }
    Realign();
    return index;
}

void TDIBSlideList::AddItem(const QString &, QObject *)
{
}

TDIBSlideItem *TDIBSlideList::GetItem(int index) const
{
    return index >= 0 && index < GetCount() ? m_items.Get(index) : nullptr;
}

int TDIBSlideList::GetCount() const
{
    return int(m_items.Count());
}

void TDIBSlideList::Clear()
{
    // The items go first: a layout started by the picture list's change handler then finds no item
    // left to place.
    m_items.Clear();
    m_images.Clear();
}

void TDIBSlideList::SetShowItemIndex(int index)
{
    if (index == m_showItemIndex)
        return;
    m_showItemIndex = index;
    {
        // Without the blocker, valueChanged would come back through ScrollBarChange while this
        // change is still under way.
        const QSignalBlocker quiet(m_scrollBar);
        m_scrollBar->setValue(index);
    }
    Realign();
}

void TDIBSlideList::SetBorderWidth(int value)
{
    if (value == m_borderWidth)
        return;
    m_borderWidth = value;
    Realign();
}

void TDIBSlideList::SetDistanceWidth(int value)
{
    if (value == m_distanceWidth)
        return;
    m_distanceWidth = value;
    Realign();
}

void TDIBSlideList::SetBorderStyle(TBorderStyle value)
{
    if (value == m_borderStyle)
        return;
    m_borderStyle = value;
    UpdateFrame();
}

void TDIBSlideList::SetCtl3D(bool value)
{
    if (value == m_ctl3D)
        return;
    m_ctl3D = value;
    // The flag affects the look of a single border alone; with no border it is just stored for a
    // later SetBorderStyle.
    if (m_borderStyle == bsSingle)
        UpdateFrame();
}

void TDIBSlideList::SetColor(TColor value)
{
    if (value == m_color)
        return;
    m_color = value;
    SetTextBkColor();
}

void TDIBSlideList::Realign()
{
    const int count = GetCount();
    // The unset index -1 counts as 0. The loop below stops at the item count, so an index past the
    // end hides every item and places none.
    const int first = std::max(0, m_showItemIndex);
    for (int i = 0; i < std::min(first, count); ++i) {
        const TDIBSlideItem *item = m_items.Get(i);
        item->Image()->hide();
        item->Label()->hide();
    }

    int x = m_borderWidth;
    for (int i = first; i < count; ++i) {
        const TDIBSlideItem *item = m_items.Get(i);
        TDIBListImage *image = item->Image();
        TDIBFadeLabelMS *label = item->Label();

        // A strip lower than border and caption leaves no room: the picture
        // gets no height rather than a negative one.
        const int height = std::max(0, m_container->height() - 2 * m_borderWidth - label->height() - CaptionGap);
        const std::shared_ptr<TImage32> picture = image->Picture();
        int width = 0;
        if (picture && picture->Height() > 0) {
            // The picture fills the height and keeps its proportions: at height 90, a 400 by 200
            // picture has ratio 2 and becomes 180 wide. Without a picture the width stays 0 and
            // the caption alone sets the item's width.
            const float ratio = float(picture->Width()) / float(picture->Height());
            width = int(float(height) * ratio);
        }

        // A caption wider than its picture: the picture is centred over it.
        int imageLeft = x, labelLeft, itemWidth;
        // With a picture 60 wide and a caption 100 wide, d is -20: the picture moves 20 to the
        // right and the item takes 100. With 100 and 60, d is 20: the caption moves instead.
        const int d = (width - label->width()) / 2;
        if (d < 0) {
            imageLeft -= d;
            labelLeft = x;
            itemWidth = label->width();
        } else {
            labelLeft = x + d;
            itemWidth = width;
        }
        image->setGeometry(imageLeft, m_borderWidth, width, height);
        label->move(labelLeft, m_borderWidth + height + CaptionGap);
        image->show();
        label->show();

        x += itemWidth + m_distanceWidth;
    }
}

void TDIBSlideList::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // Moving the children may resize the container, whose resize event then reaches eventFilter
    // and lays out the items.
    placeChildren();
}

void TDIBSlideList::wheelEvent(QWheelEvent *event)
{
    DoMouseWheel(event->angleDelta().y());
    event->accept();
}

bool TDIBSlideList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_container && event->type() == QEvent::Resize)
        Realign();
    // The bar would scroll by itself; the strip takes every wheel turn.
    if (watched == m_scrollBar && event->type() == QEvent::Wheel) {
        // Returning true keeps the event from the bar, which would otherwise move a second time
        // for the same turn.
        wheelEvent(static_cast<QWheelEvent *>(event));
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void TDIBSlideList::ScrollBarChange()
{
    if (m_scrollBar->value() != m_showItemIndex)
        SetShowItemIndex(m_scrollBar->value());
}

void TDIBSlideList::DoMouseWheel(int delta)
{
    // Partial turns add up until they make a notch: 100 and then 50 give 150, one notch with 30
    // left over. Division rounds toward zero, so negative turns work the same way.
    m_wheelRest += delta;
    const int notches = m_wheelRest / WheelNotch;
    m_wheelRest -= notches * WheelNotch;
    if (notches == 0)
        return;
    const int before = m_scrollBar->value();
    {
        const QSignalBlocker quiet(m_scrollBar);
        // The bar clamps the new value to its range. Comparing with the old value afterwards skips
        // the layout when the strip is already at an end.
        m_scrollBar->setValue(before - notches);
    }
    if (m_scrollBar->value() != before)
        ScrollBarChange();
}

void TDIBSlideList::DoImageChanged()
{
    // A picture filled after its item was added brings its own width. The
    // container paints the pictures: it is what must be drawn again.
    Realign();
    m_container->update();
}

void TDIBSlideList::SetTextBkColor()
{
    QPalette palette = m_container->palette();
    // The container fills its own background from the Window role, so changing the palette is
    // enough to recolour it.
    palette.setColor(QPalette::Window, TColorToQColor(m_color));
    m_container->setPalette(palette);
}

void TDIBSlideList::UpdateFrame()
{
    if (m_borderStyle == bsNone)
        setFrameStyle(QFrame::NoFrame);
    else if (m_ctl3D)
        setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    else
        setFrameStyle(QFrame::Box | QFrame::Plain);
    // A different frame width changes contentsRect without resizing the control, so no resize
    // event would move the children.
    placeChildren();
}

void TDIBSlideList::placeChildren()
{
    const QRect client = contentsRect();
    const int barHeight = m_scrollBar->sizeHint().height();
    // The bar takes its preferred height at the bottom and the container gets the rest: of 150
    // pixels with a bar of 17, the container has 133 and the bar starts at 133. The sum uses
    // height because QRect::bottom lies one pixel short of the edge.
    m_scrollBar->setGeometry(client.left(), client.top() + client.height() - barHeight, client.width(), barHeight);
    m_container->setGeometry(client.left(), client.top(), client.width(), std::max(0, client.height() - barHeight));
}
