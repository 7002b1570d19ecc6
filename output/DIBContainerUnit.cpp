/*
 * Keeps shared pictures in indexed lists and stacks controls over a stretched background, drawing
 * everything through one painter routine for both on-screen and in-memory frames. Changes flow
 * upward: a control that needs redrawing tells its container, which passes the request to its
 * OnInvalidate handler, and nothing is painted until somebody calls Paint or one of the compose
 * methods. Controls and container point at each other without owning each other, so insertion,
 * removal and both destructors keep the two sides in step. Pictures store their rows bottom-up
 * while painters count from the top, which is why drawing and composing mirror the vertical axis.
 */
#include "output/DIBContainerUnit.h"

#include "output/DirectBlitUnit.h"
#include "output/cDIBSImage.h"

#include <QPainter>

#include <algorithm>

std::function<std::unique_ptr<TSlideLabelControl>()> TSlideLabelControl::Factory;

// ===========================================================================
// TDIBImageList

std::shared_ptr<TImage32> TDIBImageList::Item(int index) const
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items[index];
}

int TDIBImageList::Add(std::shared_ptr<TImage32> picture)
{
    // Null is replaced before storing, so no entry is ever null; Assign relies on this when it
    // dereferences an item unchecked.
    if (!picture) {
        picture = std::make_shared<TImage32>(1, 1);
        picture->Fill(0);
    }
    m_items.append(std::move(picture));
    return int(m_items.size()) - 1;
}

void TDIBImageList::Assign(int index, const TImage32 &picture)
{
    // The pixels go into the existing picture object instead of swapping the pointer, so holders
    // of the shared item see the new content.
    if (index < 0 || index >= m_items.size())
        return;
    *m_items[index] = picture;
    changed();
}

void TDIBImageList::Clear()
{
    // Containers keep their background index; Item answers null for it until the list is refilled
    // that far, and they paint black meanwhile.
    m_items.clear();
    changed();
}

void TDIBImageList::changed()
{
    if (OnChange)
        OnChange();
}

void DrawImage32(QPainter &painter, const QRectF &box, const TImage32 &picture)
{
    // The direct blit is tried only for an unscaled picture on whole coordinates; when it reports
    // false, the painter route below does the work.
    const QPoint corner = box.topLeft().toPoint();
    if (box.size() == QSizeF(picture.Width(), picture.Height()) && box.topLeft() == corner &&
        BlitImage32(painter, corner, picture))
        return;
    painter.save();
    // At its own size on whole pixels the picture needs no resampling, which
    // would triple the cost of a full-screen picture.
    if (box.size() == QSizeF(picture.Width(), picture.Height()) && box.topLeft() == box.topLeft().toPoint())
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The wrapped rows run bottom-up: draw them into the box mirrored.
    painter.translate(box.left(), box.bottom());
    // With the origin at the box's bottom edge and y negated, a box from 10 to 110 maps local y 0
    // to 110 and local y 100 to 10, so the first stored row ends up lowest.
    painter.scale(1, -1);
    painter.drawImage(QRectF(0, 0, box.width(), box.height()), picture.WrapUpsideDown());
    painter.restore();
}

TUpdateParametersScope::TUpdateParametersScope(TDIBImagesText *element) : m_element(element)
{
    if (m_element)
        m_element->BeginUpdateParameters();
}

TUpdateParametersScope::~TUpdateParametersScope()
{
    if (m_element)
        m_element->EndUpdateParameters();
}

// ===========================================================================
// TSlideControl

TSlideControl::~TSlideControl()
{
    // Remove drops the pointer from the list before it invalidates, so a handler that repaints at
    // once no longer meets this half-destroyed control.
    if (m_container)
        m_container->Remove(this);
}

void TSlideControl::Invalidate()
{
    if (m_container)
        m_container->Invalidate();
}

// ===========================================================================
// TAggTextControl

TAggTextControl::TAggTextControl() : m_element(std::make_unique<TDIBImagesText>())
{
    m_element->OnInvalidate = [this] { Invalidate(); };
    m_element->OnChange = [this] { Invalidate(); };
}

TAggTextControl::~TAggTextControl()
{
    // The callbacks capture this control, so they are cut before the element goes down with the
    // members.
    m_element->OnInvalidate = nullptr;
    m_element->OnChange = nullptr;
}

int TAggTextControl::Left() const { return m_element->Left(); }
int TAggTextControl::Top() const { return m_element->Top(); }
int TAggTextControl::Width() const { return m_element->Width(); }
int TAggTextControl::Height() const { return m_element->Height(); }

void TAggTextControl::SetBounds(int left, int top, int width, int height)
{
    // The element holds the geometry; redraw requests come back through the two callbacks set in
    // the constructor.
    m_element->SetBounds(left, top, width, height);
}

void TAggTextControl::SetPosition(int left, int top)
{
    m_element->SetPosition(left, top);
}

bool TAggTextControl::Visible() const { return m_element->Visible(); }
void TAggTextControl::SetVisible(bool value) { m_element->SetVisible(value); }
int TAggTextControl::Opacity() const { return m_element->Opacity(); }
void TAggTextControl::SetOpacity(int value) { m_element->SetOpacity(value); }
float TAggTextControl::Scale() const { return m_element->Scale(); }
void TAggTextControl::SetScale(float value) { m_element->SetScale(value); }

void TAggTextControl::Paint(QPainter &painter)
{
    m_element->Paint(painter);
}

// ===========================================================================
// TDIBImageControl

void TDIBImageControl::SetBounds(int left, int top, int width, int height)
{
    m_left = left;
    m_top = top;
    // A negative size becomes 0, which Paint skips.
    m_width = std::max(0, width);
    m_height = std::max(0, height);
    Invalidate();
}

void TDIBImageControl::SetVisible(bool value)
{
    if (value == m_visible)
        return;
    m_visible = value;
    Invalidate();
}

void TDIBImageControl::SetOpacity(int value)
{
    // Clamping precedes the comparison, so 300 on a fully opaque control counts as 255 and causes
    // no redraw.
    value = std::clamp(value, 0, 255);
    if (value == m_opacity)
        return;
    m_opacity = value;
    Invalidate();
}

void TDIBImageControl::SetScale(float value)
{
    if (value == m_scale)
        return;
    m_scale = value;
    Invalidate();
}

void TDIBImageControl::SetPicture(std::shared_ptr<const TImage32> picture)
{
    m_picture = std::move(picture);
    Invalidate();
}

void TDIBImageControl::Paint(QPainter &painter)
{
    if (!m_visible || !m_picture || m_scale <= 0 || m_width <= 0 || m_height <= 0)
        return;
    // The scaled box stays centred on the unscaled one: left 10, width 200 and scale 50 give w =
    // 100 and a left edge of 60.
    const double w = m_width * m_scale / 100.0, h = m_height * m_scale / 100.0;
    const QRectF box(m_left + (m_width - w) / 2, m_top + (m_height - h) / 2, w, h);
    painter.save();
    // Multiplied into the painter's own opacity, so a fade set by the caller still applies.
    painter.setOpacity(painter.opacity() * m_opacity / 255.0);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    DrawImage32(painter, box, *m_picture);
    painter.restore();
}

// ===========================================================================
// TDIBImageContainer

TDIBImageContainer::~TDIBImageContainer()
{
    // Controls may outlive the container; without this their destructors would call Remove on a
    // dead object.
    for (TSlideControl *control : m_controls)
        control->m_container = nullptr;
}

void TDIBImageContainer::SetSize(int width, int height)
{
    // At least one pixel each way, since a QImage of zero size is null and could not be painted on
    // in ComposeFrame.
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == m_width && height == m_height)
        return;
    m_width = width;
    m_height = height;
    Invalidate();
}

void TDIBImageContainer::SetBackground(TDIBImageList *list, int index)
{
    // The list is borrowed, so it must stay alive until another one or null is set here.
    m_list = list;
    m_index = index;
    Invalidate();
}

std::shared_ptr<TImage32> TDIBImageContainer::BackgroundImage() const
{
    return m_list ? m_list->Item(m_index) : nullptr;
}

void TDIBImageContainer::Insert(TSlideControl *control)
{
    // Leaving the old container first also covers reinsertion into this one: the control moves to
    // the top and is never listed twice.
    if (control->m_container)
        control->m_container->Remove(control);
    control->m_container = this;
    m_controls.append(control);
    Invalidate();
}

void TDIBImageContainer::Remove(TSlideControl *control)
{
    if (m_controls.removeOne(control)) {
        control->m_container = nullptr;
        Invalidate();
    }
}

void TDIBImageContainer::BringToFront(TSlideControl *control)
{
    const qsizetype i = m_controls.indexOf(control);
    if (i < 0)
        return;
    // The others keep their order: bringing A to the front of A, B, C gives B, C, A.
    m_controls.move(i, m_controls.size() - 1);
    Invalidate();
}

void TDIBImageContainer::SendToBack(TSlideControl *control)
{
    const qsizetype i = m_controls.indexOf(control);
    if (i < 0)
        return;
    m_controls.move(i, 0);
    Invalidate();
}

void TDIBImageContainer::Paint(QPainter &painter) const
{
    const QRect whole(0, 0, m_width, m_height);
    // Needed even under a background: ComposeFrame starts with uninitialised pixels, and this
    // makes each of them opaque.
    painter.fillRect(whole, Qt::black);
    if (const std::shared_ptr<TImage32> background = BackgroundImage()) {
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        DrawImage32(painter, whole, *background);
        painter.restore();
    }
    // A copy: painting a text element may apply a pending change, which
    // must not touch the list being walked.
    const QList<TSlideControl *> controls = m_controls;
    for (TSlideControl *control : controls)
        if (control->Visible())
            control->Paint(painter);
}

QImage TDIBImageContainer::ComposeFrame() const
{
    QImage frame(m_width, m_height, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&frame);
    Paint(painter);
    // Ended explicitly so that no painter is still active on the image when it is handed over.
    painter.end();
    return frame;
}

void TDIBImageContainer::ComposeInto(TImage32 &picture) const
{
    // Sizing comes first because the QImage below wraps the picture's own memory, which must stay
    // put while the painter is at work.
    picture.SetSize(m_width, m_height);
    // Opaque pixels read the same premultiplied or not; the stored rows run
    // bottom-up, so the painter draws flipped.
    QImage target(reinterpret_cast<uchar *>(picture.Bits()), picture.Width(), picture.Height(), picture.Stride(),
                  QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&target);
    // For a height of 600, container y 0 maps to the far edge of stored row 599, the row that
    // holds the top line.
    painter.translate(0, picture.Height());
    painter.scale(1, -1);
    Paint(painter);
}

void TDIBImageContainer::Invalidate()
{
    if (OnInvalidate)
        OnInvalidate();
}
