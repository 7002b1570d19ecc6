/*
 * Connects a drawing surface to Qt as a widget, either a frameless window of its own or a child
 * embedded in a parent. Qt's paint, resize, show and hide events are passed to the surface calls,
 * while changes to visibility, opacity, size or selection come back through methods such as
 * WindowAlphaChanged and SelectionFrameChanged, which apply them to the widget. Labels are drawn
 * by a control that wraps an unshown widget and paints its image into the surface's frame. In
 * editor mode, mouse presses select objects, and a masked frame with handle widgets turns drags
 * into BeginHandleDrag, DragHandle and EndHandleDrag.
 */
#include "output/OutScreenUnit.h"

#include "output/DIBFadeLabelMS.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

#include <cmath>

namespace {

// The fading label as a slide control: a widget that is never shown itself;
// its picture is drawn onto the surface's frame.
class TFadeLabelControl : public TSlideLabelControl
{
public:
    TFadeLabelControl()
    {
        m_label.setAttribute(Qt::WA_DontShowOnScreen);
        m_label.SetTransparent(true);
        m_label.resize(10, 10);
    }

    int Left() const override { return m_label.x(); }
    int Top() const override { return m_label.y(); }
    int Width() const override { return m_label.width(); }
    int Height() const override { return m_label.height(); }
    void SetBounds(int left, int top, int width, int height) override
    {
        // Width and height are kept to at least one pixel, so a zero or negative size still leaves
        // a drawable label.
        m_label.setGeometry(left, top, std::max(1, width), std::max(1, height));
        Invalidate();
    }
    bool Visible() const override { return m_visible; }
    void SetVisible(bool value) override
    {
        m_visible = value;
        Invalidate();
    }
    int Opacity() const override { return m_label.Opacity(); }
    void SetOpacity(int value) override
    {
        m_label.SetOpacity(value);
        Invalidate();
    }
    float Scale() const override { return float(m_label.Scale()); }
    void SetScale(float value) override
    {
        m_label.SetScale(value);
        Invalidate();
    }
    // Scale is a percentage applied around the centre of the bounds, so a growing or shrinking
    // label stays in place. With Left 50, Width 200, an image 200 wide and scale 50, w is 100 and
    // drawing starts at 50 + (200 - 100) / 2 = 100, which keeps the centre at 150. The label's
    // opacity multiplies the one already set on the painter, so an outer fade still applies.
    void Paint(QPainter &painter) override
    {
        if (!m_visible || m_label.Scale() <= 0)
            return;
        const TImage32 &image = m_label.Image();
        const double s = m_label.Scale() / 100.0;
        const double w = image.Width() * s, h = image.Height() * s;
        painter.save();
        painter.setOpacity(painter.opacity() * m_label.Opacity() / 255.0);
        // Smoothing is needed only when the image is resampled; at exactly 100 percent the pixels
        // are copied as they are.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, s != 1);
        DrawImage32(painter, QRectF(Left() + (Width() - w) / 2, Top() + (Height() - h) / 2, w, h), image);
        painter.restore();
    }

    QString Caption() const override { return m_label.GetCaption(); }
    void SetCaption(const QString &text) override
    {
        m_label.SetCaption(text);
        Invalidate();
    }
    void SetFontName(const QString &name) override
    {
        QFont font = m_label.font();
        font.setFamily(name);
        m_label.setFont(font);
    }
    // Heights are reported as negative pixel sizes, while SetFontHeight accepts either sign: 20
    // and -20 both store 20 pixels and read back as -20. A height of 0 becomes 1 pixel, since Qt
    // rejects a pixel size of zero.
    int FontHeight() const override { return -m_label.font().pixelSize(); }
    void SetFontHeight(int height) override
    {
        QFont font = m_label.font();
        font.setPixelSize(std::max(1, std::abs(height)));
        m_label.setFont(font);
        Invalidate();
    }
    void SetFontStyle(TFontStyles style) override
    {
        QFont font = m_label.font();
        font.setBold(style & fsBold);
        font.setItalic(style & fsItalic);
        font.setUnderline(style & fsUnderline);
        m_label.setFont(font);
    }
    void SetCharset(int) override {}
    TColor FontColor() const override { return m_label.FontColor(); }
    void SetFontColor(TColor color) override
    {
        m_label.SetFontColor(color);
        Invalidate();
    }
    void SetShadow(bool on) override { m_label.SetShadow(on); }
    void SetShadowColor(TColor color) override { m_label.SetShadowColor(color); }
    int ShadowShift() const override { return m_label.ShadowShift(); }
    void SetShadowShift(int shift) override { m_label.SetShadowShift(shift); }
    void SetAlignment(TAlignment alignment) override { m_label.SetAlignment(alignment); }
    void SetLayout(TTextLayout layout) override { m_label.SetLayout(layout); }
    bool AutoSize() const override { return m_label.AutoSize(); }
    void SetAutoSize(bool on) override { m_label.SetAutoSize(on); }

private:
    TDIBFadeLabelMS m_label;
    // Held apart from the widget's own visibility, which says nothing useful because the label is
    // never shown.
    bool m_visible = true;
};

// The selection frame: navy, shown only as its one-pixel outline (its mask),
// so that the slide shows inside it. A click on it sets the outline again.
class TSelectionFrameWidget : public QWidget
{
public:
    TSelectionFrameWidget(TOutScreenForm *form) : QWidget(form), m_form(form) {}

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), QColor(0, 0, 128)); }
    void mouseReleaseEvent(QMouseEvent *) override { m_form->SetFrameRegion(this); }

private:
    TOutScreenForm *m_form;
};

// A handle of the frame: a maroon square on an edge or a corner, a ring with
// a dot in the centre; its TFrameHandle is its tag.
class TFrameHandleWidget : public QWidget
{
public:
    TFrameHandleWidget(TOutScreenForm *form, int tag) : QWidget(form), m_form(form), m_tag(tag)
    {
        // Indexed by tag, so the order must match TFrameHandle. Opposite handles are four entries
        // apart and share a shape: tags 0 and 4 both get the SizeFDiag cursor.
        static constexpr Qt::CursorShape cursors[FrameHandleCount] = {
            Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor, Qt::SizeFDiagCursor,
            Qt::SizeVerCursor,   Qt::SizeBDiagCursor, Qt::SizeHorCursor, Qt::SizeAllCursor};
        setCursor(cursors[tag]);
        const int side = tag == fhCentre ? FrameCentreSize : FrameHandleSize;
        resize(side, side);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QColor maroon(128, 0, 0);
        if (m_tag != fhCentre) {
            painter.fillRect(rect(), maroon);
            return;
        }
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(maroon, 1.5));
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        // The dot's position is fixed, so it is centred only in a 9-pixel square (3 + 3 + 3);
        // changing FrameCentreSize means changing this too.
        painter.fillRect(QRect(3, 3, 3, 3), maroon);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // The position is passed in screen coordinates because the handle itself moves during a
        // drag, which would shift positions measured relative to it. Only the left button begins a
        // drag.
        if (event->button() == Qt::LeftButton)
            m_form->PVertexMouseDown(this, event->globalPosition().toPoint());
    }
    void mouseMoveEvent(QMouseEvent *event) override { m_form->PVertexMouseMove(event->globalPosition().toPoint()); }
    void mouseReleaseEvent(QMouseEvent *) override { m_form->PVertexMouseUp(); }

private:
    TOutScreenForm *m_form;
    int m_tag;
};

} // namespace

// Sets the factory for the whole program; calling it again just installs an equivalent one, so
// each form's constructor can do so.
void InstallFadeLabelControls()
{
    TSlideLabelControl::Factory = [] { return std::make_unique<TFadeLabelControl>(); };
}

TOutScreenForm::TOutScreenForm(QWidget *parent) : QWidget(parent)
{
    InstallFadeLabelControls();
    setObjectName(QStringLiteral("OutScreenForm"));
    if (!parent)
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    Embedded = parent != nullptr;
    // Qt no longer clears the background before a paint event, so Paint has to cover the whole
    // exposed area.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // update() only schedules a repaint, so several invalidations in a row can end in a single
    // paint.
    Container().OnInvalidate = [this] { update(); };
    SetSurfaceSize(width(), height());
    CreateSelectionFrame();
}

TOutScreenForm::~TOutScreenForm()
{
    // The callback captures this, so it is removed before the members and the QWidget base are
    // destroyed; a late invalidation would otherwise call update() on a partly destroyed form.
    Container().OnInvalidate = nullptr;
}

void TOutScreenForm::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    Paint(painter);
}

void TOutScreenForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    SetSurfaceSize(event->size().width(), event->size().height());
}

void TOutScreenForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (isWindow())
        SetWindowVisible(true);
    FormShow();
}

void TOutScreenForm::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (isWindow())
        SetWindowVisible(false);
}

// Only a window of its own fades and hides; an embedded surface stays as
// its parent shows it.
void TOutScreenForm::WindowVisibilityChanged()
{
    // The comparison prevents a redundant setVisible when Qt has already shown or hidden the
    // window and the stored flag is merely catching up from showEvent or hideEvent.
    if (isWindow() && isVisible() != WindowVisible())
        setVisible(WindowVisible());
}

void TOutScreenForm::WindowAlphaChanged()
{
    // Maps 0..255 to Qt's 0..1, so 51 gives 0.2; with blending off the window is fully opaque
    // whatever the stored value.
    if (isWindow())
        setWindowOpacity(AlphaBlend() ? AlphaBlendValue() / 255.0 : 1.0);
}

void TOutScreenForm::ResizeSurface(int width, int height)
{
    resize(width, height);
    // A hidden window gets its resize event only when shown.
    SetSurfaceSize(width, height);
}

// ===========================================================================
// The designer's canvas

void TOutScreenForm::CreateSelectionFrame()
{
    // The frame and handles are children of the form, which deletes them.
    PFrame = new TSelectionFrameWidget(this);
    PFrame->setObjectName(QStringLiteral("PFrame"));
    PFrame->hide();
    for (int tag = 0; tag < FrameHandleCount; ++tag) {
        PVertex[size_t(tag)] = new TFrameHandleWidget(this, tag);
        PVertex[size_t(tag)]->setObjectName(tag == fhCentre ? QStringLiteral("PVertexCentr")
                                                            : QStringLiteral("PVertex%1").arg(tag + 1));
        PVertex[size_t(tag)]->hide();
    }
}

void TOutScreenForm::FormShow()
{
    if (!FEditorMode)
        return;
    SetFrameRegion(PFrame);
    PrepareEditing();
}

void TOutScreenForm::SetFrameRegion(QWidget *frame)
{
    // The mask is computed from the current size, so this must run again after every change of the
    // frame's geometry.
    frame->setMask(FrameRegion(frame->width(), frame->height()));
}

void TOutScreenForm::SelectionFrameChanged()
{
    const TSelectionFrame &f = SelectionFrame();
    if (!f.Visible) {
        PFrame->hide();
        for (QWidget *handle : PVertex)
            handle->hide();
        return;
    }
    // Geometry is set before the mask, which depends on it. The frame is raised first and the
    // handles after it, so that they lie on top and receive the mouse where they overlap.
    PFrame->setGeometry(f.Frame);
    SetFrameRegion(PFrame);
    PFrame->show();
    PFrame->raise();
    for (int tag = 0; tag < FrameHandleCount; ++tag) {
        QWidget *handle = PVertex[size_t(tag)];
        handle->move(f.Handles[size_t(tag)]);
        handle->show();
        handle->raise();
    }
}

void TOutScreenForm::MoveCursorTo(const QPoint &screen)
{
    QCursor::setPos(screen);
}

void TOutScreenForm::mousePressEvent(QMouseEvent *event)
{
    // Outside editor mode the event goes to QWidget, whose default handler ignores it, letting it
    // travel on to a parent widget.
    if (!FEditorMode)
        return QWidget::mousePressEvent(event);
    DIBMouseDown(ControlAt(event->position().toPoint()));
}

void TOutScreenForm::mouseMoveEvent(QMouseEvent *event)
{
    if (!FEditorMode)
        return QWidget::mouseMoveEvent(event);
    DIBMouseMove();
}

void TOutScreenForm::mouseReleaseEvent(QMouseEvent *event)
{
    if (!FEditorMode)
        return QWidget::mouseReleaseEvent(event);
    DIBMouseUp();
}

// Pressing on an object selects it and changes nothing: objects move only
// by their centre handle.
void TOutScreenForm::DIBMouseDown(TSlideControl *sender)
{
    // Remembers the result of the selection until the button is released; here it only decides
    // whether DIBMouseMove changes the cursor.
    m_objectDrag = SelectObjectAt(sender);
    unsetCursor();
    PFrame->unsetCursor();
}

void TOutScreenForm::DIBMouseMove()
{
    if (FEditorMode && m_objectDrag)
        PFrame->setCursor(Qt::SizeAllCursor);
}

void TOutScreenForm::DIBMouseUp()
{
    m_objectDrag = false;
    unsetCursor();
}

void TOutScreenForm::PVertexMouseDown(QWidget *handle, const QPoint &cursor)
{
    // The index in PVertex is the handle's tag, so finding the widget gives the tag to drag; a
    // widget not in the array starts nothing.
    for (int tag = 0; tag < FrameHandleCount; ++tag)
        if (PVertex[size_t(tag)] == handle)
            BeginHandleDrag(tag, cursor);
}

void TOutScreenForm::PVertexMouseMove(const QPoint &cursor)
{
    DragHandle(cursor);
}

void TOutScreenForm::PVertexMouseUp()
{
    EndHandleDrag();
}
