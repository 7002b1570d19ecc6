#include "output/OutScreenUnit.h"

#include "output/DIBFadeLabelMS.h"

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
    void Paint(QPainter &painter) override
    {
        if (!m_visible || m_label.Scale() <= 0)
            return;
        const TImage32 &image = m_label.Image();
        const double s = m_label.Scale() / 100.0;
        const double w = image.Width() * s, h = image.Height() * s;
        painter.save();
        painter.setOpacity(painter.opacity() * m_label.Opacity() / 255.0);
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
    bool m_visible = true;
};

} // namespace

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
    setAttribute(Qt::WA_OpaquePaintEvent);
    Container().OnInvalidate = [this] { update(); };
    SetSurfaceSize(width(), height());
}

TOutScreenForm::~TOutScreenForm()
{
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
    if (isWindow() && isVisible() != WindowVisible())
        setVisible(WindowVisible());
}

void TOutScreenForm::WindowAlphaChanged()
{
    if (isWindow())
        setWindowOpacity(AlphaBlend() ? AlphaBlendValue() / 255.0 : 1.0);
}

void TOutScreenForm::ResizeSurface(int width, int height)
{
    resize(width, height);
    // A hidden window gets its resize event only when shown.
    SetSurfaceSize(width, height);
}
