/*
 * Keeps a text control's appearance in a cached picture that is redrawn only when it is asked for
 * after being marked stale. Setters that alter the look clear m_imageValid and request an update;
 * paintEvent then calls Image(), which runs PaintImage, and that lays out and draws the lines
 * through DoDrawText. Angle, scale and opacity are applied only while the finished picture is
 * shown, so they leave the cache alone. Pointer events and the timer drive m_currentColor, the
 * colour used for the text of an enabled control. DoDrawText also does the measuring, for
 * automatic size and for vertical layout.
 */
#include "output/DIBFadeLabelMS.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPainter>
#include <QRegularExpression>
#include <QShortcutEvent>

#include <algorithm>
#include <climits>

namespace {

// Only Qt's own flags reach Qt.
constexpr int QtTextFlags = Qt::AlignHorizontal_Mask | Qt::TextWordWrap | Qt::TextExpandTabs | Qt::TextShowMnemonic;

// Anything other than right or centre falls back to left.
int alignmentFlag(TAlignment alignment)
{
    switch (alignment) {
    case taRightJustify: return Qt::AlignRight;
    case taCenter: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}

} // namespace

TCustomDIBFadeLabelMS::TCustomDIBFadeLabelMS(QWidget *parent) : QWidget(parent)
{
    // Without this the text would start in the member's initial 0, not in the palette's colour.
    m_currentColor = FontColor();
    rebuildFadeColors();
    connect(&m_timer, &QTimer::timeout, this, [this] { DoTimer(); });
}

TCustomDIBFadeLabelMS::~TCustomDIBFadeLabelMS() = default;

QString TCustomDIBFadeLabelMS::GetCaption() const
{
    return m_lines.join(QLatin1String("\r\n"));
}

void TCustomDIBFadeLabelMS::SetCaption(const QString &text)
{
    // CR LF comes first in the pattern so that it counts as one break, not two. "a\r\nb\r\n"
    // splits into "a", "b" and an empty string, which is then dropped; empty text ends with no
    // lines.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(breaks);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    m_lines = lines;
    textChanged();
}

void TCustomDIBFadeLabelMS::SetLines(const QStringList &lines)
{
    m_lines = lines;
    textChanged();
}

TColor TCustomDIBFadeLabelMS::FontColor() const
{
    return QColorToTColor(palette().color(QPalette::WindowText));
}

void TCustomDIBFadeLabelMS::SetFontColor(TColor color)
{
    // setPalette makes Qt send a PaletteChange event, and changeEvent then refreshes the current
    // colour, the fade and the picture through fontChanged.
    QPalette p = palette();
    p.setColor(QPalette::WindowText, TColorToQColor(color));
    setPalette(p);
}

void TCustomDIBFadeLabelMS::SetShowAccelChar(bool value)
{
    // The flag changes both the measured width, since a marking '&' takes no room, and whether a
    // shortcut is held, so both are redone.
    m_showAccelChar = value;
    grabAccelerator();
    if (m_autoSize)
        adjustSize();
    invalidate();
}

void TCustomDIBFadeLabelMS::SetAutoSize(bool value)
{
    m_autoSize = value;
    if (m_autoSize)
        adjustSize();
    invalidate();
}

void TCustomDIBFadeLabelMS::SetColorHighLighted(TColor value)
{
    m_colorHighLighted = value;
    rebuildFadeColors();
}

void TCustomDIBFadeLabelMS::SetFrameCount(quint8 value)
{
    m_frameCount = value;
    rebuildFadeColors();
}

void TCustomDIBFadeLabelMS::SetAngle(double value)
{
    // The cached picture stays valid, because paintEvent applies the angle on top of it.
    m_angle = value;
    update();
}

void TCustomDIBFadeLabelMS::SetScale(double value)
{
    m_scale = value;
    update();
}

void TCustomDIBFadeLabelMS::SetOpacity(int value)
{
    m_opacity = std::clamp(value, 0, 255);
    update();
}

// The reference is to the member itself, so its content changes when the picture is next resized
// or drawn.
const TImage32 &TCustomDIBFadeLabelMS::Image()
{
    if (!m_imageValid)
        PaintImage();
    return m_image;
}

QList<TColor> TCustomDIBFadeLabelMS::MakeFadeColors(TColor fontColor, TColor highlight, int frameCount)
{
    QList<TColor> colors;
    // With fewer than two steps the list stays empty, and leaveEvent switches the colour back at
    // once instead of fading.
    if (frameCount < 2)
        return colors;
    const TColor from = ColorToRGB(fontColor), to = ColorToRGB(highlight);
    float channel[3], step[3];
    for (int c = 0; c < 3; ++c) {
        const int a = int((from >> (8 * c)) & 0xFF), b = int((to >> (8 * c)) & 0xFF);
        channel[c] = float(a);
        // Float steps keep the fraction from one frame to the next. A channel going from 0 to 255
        // in 10 frames moves by 25.5, giving 25, 51, 76 and so on up to 255.
        step[c] = float(b - a) / float(frameCount);
    }
    for (int k = 0; k < frameCount; ++k) {
        TColor color = 0;
        for (int c = 0; c < 3; ++c) {
            // The step is added before the colour is stored, so entry 0 is already one step away
            // from the font colour.
            channel[c] += step[c];
            color |= TColor(std::clamp(int(channel[c]), 0, 255)) << (8 * c);
        }
        colors.append(color);
    }
    return colors;
}

QRect TCustomDIBFadeLabelMS::LayoutRect(const QRect &client, TTextLayout layout, int measuredBottom)
{
    QRect rect = client;
    const int height = client.height();
    if (layout == tlBottom) {
        rect.setTop(rect.top() + height - measuredBottom);
    } else if (layout == tlCenter) {
        // For a height of 100 and a measured bottom of 40, d is -30: the top moves down to 30 and
        // the bottom edge up by 30, leaving a centred rectangle 40 high. Text taller than the
        // control gives a positive d and spills over equally at both ends.
        const int d = (measuredBottom - height) / 2;
        rect.setTop(rect.top() - d);
        rect.setBottom(rect.bottom() + d);
    }
    return rect;
}

QList<QRect> TCustomDIBFadeLabelMS::LineBands(const QRect &rect, const QList<QSize> &lineSizes)
{
    int h = 0;
    for (const QSize &s : lineSizes)
        h = std::max(h, s.height());
    QList<QRect> bands;
    for (qsizetype i = 0; i < lineSizes.size(); ++i)
        bands.append(QRect(rect.left(), rect.top() + int(i) * h, rect.width(), h));
    return bands;
}

void TCustomDIBFadeLabelMS::DoDrawText(QRect &rect, int flags)
{
    if (m_showAccelChar)
        flags |= Qt::TextShowMnemonic;
    const int b = m_borderWidth;
    // Callers pass the full client rectangle; the inset is made here, in both modes. When
    // measuring, left and top therefore stay at the border width.
    rect.adjust(b, b, -b, -b);

    QList<QSize> sizes;
    int widest = 0, total = 0;
    for (const QString &line : std::as_const(m_lines)) {
        const QSize s = TextExtent(line, flags);
        sizes.append(s);
        widest = std::max(widest, s.width());
        total += s.height();
    }

    if (flags & CalcRect) {
        // The extent counts from the control's edge: the border on both
        // sides, the text and its shadow.
        rect.setWidth(widest + m_shadowShift + b);
        rect.setHeight(total + m_shadowShift + b);
        return;
    }
    // m_canvas is set only while PaintImage runs, so a drawing call at another time does nothing.
    if (!m_canvas)
        return;

    const QList<QRect> bands = LineBands(rect, sizes);
    for (qsizetype i = 0; i < bands.size(); ++i) {
        const QString &line = m_lines[i];
        if (isEnabled()) {
            // The shadow goes first so that the text of the same line covers it.
            if (m_shadow)
                DrawLine(*m_canvas, bands[i].translated(m_shadowShift, m_shadowShift), flags, line,
                         TColorToQColor(m_shadowColor));
            DrawLine(*m_canvas, bands[i], flags, line, TColorToQColor(m_currentColor));
        } else {
            // A disabled control gets an engraved look: a white copy one pixel right and down,
            // with grey on top. Shadow and current colour are ignored.
            DrawLine(*m_canvas, bands[i].translated(1, 1), flags, line, Qt::white);
            DrawLine(*m_canvas, bands[i], flags, line, QColor(0x80, 0x80, 0x80));
        }
    }
}

QSize TCustomDIBFadeLabelMS::TextExtent(const QString &line, int flags) const
{
    return QFontMetrics(font()).size(flags & (Qt::TextExpandTabs | Qt::TextShowMnemonic), line);
}

void TCustomDIBFadeLabelMS::DrawLine(QPainter &canvas, const QRect &band, int flags, const QString &line,
                                     const QColor &color)
{
    canvas.save();
    canvas.setClipRect(band);
    canvas.setPen(color);
    // The mask strips CalcRect, which is not a Qt flag, and vertical alignment bits; the band
    // already fixes the vertical place.
    canvas.drawText(band, (flags & QtTextFlags) | Qt::AlignTop, line);
    canvas.restore();
}

void TCustomDIBFadeLabelMS::PaintImage()
{
    // At least one pixel each way, since a QImage of zero width or height is null and cannot be
    // painted on.
    const QRect client(0, 0, std::max(1, width()), std::max(1, height()));
    QImage canvas(client.size(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(m_transparent ? QColor(Qt::transparent) : TColorToQColor(m_color));
    {
        QPainter painter(&canvas);
        // A painter on an image does not take over the widget's font. It must be set so that
        // drawing matches TextExtent, which measures with font().
        painter.setFont(font());
        painter.setBackgroundMode(Qt::TransparentMode);
        m_canvas = &painter;
        const int flags = (m_wordWrap ? int(Qt::TextWordWrap) : 0) | Qt::TextExpandTabs | alignmentFlag(m_alignment);
        QRect rect = client;
        if (m_layout != tlTop) {
            // Measuring overwrites the rectangle it is given, so it works on a copy.
            QRect measured = client;
            DoDrawText(measured, flags | CalcRect);
            rect = LayoutRect(client, m_layout, measured.top() + measured.height());
        }
        DoDrawText(rect, flags);
        // The pointer is cleared before the painter goes out of scope, and the painter ends before
        // the image is converted below.
        m_canvas = nullptr;
    }
    m_image = TImage32::FromQImage(canvas);
    m_imageValid = true;
}

bool TCustomDIBFadeLabelMS::CanAutoSize(int &width, int &height)
{
    QRect rect = this->rect();
    DoDrawText(rect, (m_wordWrap ? int(Qt::TextWordWrap) : 0) | CalcRect | Qt::TextExpandTabs);
    width = rect.left() + rect.width();
    height = rect.top() + rect.height();
    m_image.SetSize(width, height);
    m_imageValid = false;
    return true;
}

bool TCustomDIBFadeLabelMS::CanResize(int &width, int &height)
{
    m_image.SetSize(width, height);
    m_imageValid = false;
    return true;
}

// Hides QWidget::adjustSize, which is not virtual: a call through a QWidget pointer runs Qt's own
// version instead.
void TCustomDIBFadeLabelMS::adjustSize()
{
    int w = 0, h = 0;
    if (CanAutoSize(w, h) && CanResize(w, h))
        resize(w, h);
}

void TCustomDIBFadeLabelMS::invalidate()
{
    m_imageValid = false;
    update();
}

void TCustomDIBFadeLabelMS::textChanged()
{
    grabAccelerator();
    if (m_autoSize)
        adjustSize();
    invalidate();
}

void TCustomDIBFadeLabelMS::fontChanged()
{
    // While the pointer is inside, a highlight colour must survive a font or palette change;
    // leaveEvent brings the font colour back later.
    if (!m_pointerInside)
        m_currentColor = FontColor();
    if (m_autoSize)
        adjustSize();
    rebuildFadeColors();
    invalidate();
}

void TCustomDIBFadeLabelMS::rebuildFadeColors()
{
    m_fadeColors = MakeFadeColors(FontColor(), m_colorHighLighted, m_frameCount);
}

void TCustomDIBFadeLabelMS::grabAccelerator()
{
    // The old shortcut is released first, or it would stay registered beside the new one. An id of
    // 0 means none is held.
    if (m_acceleratorId) {
        releaseShortcut(m_acceleratorId);
        m_acceleratorId = 0;
    }
    if (!m_showAccelChar)
        return;
    const QKeySequence key = QKeySequence::mnemonic(GetCaption());
    if (!key.isEmpty())
        m_acceleratorId = grabShortcut(key);
}

void TCustomDIBFadeLabelMS::Click()
{
    emit clicked();
}

void TCustomDIBFadeLabelMS::DoTimer()
{
    if (m_fadeIndex != 0) {
        // Counts down from near the highlight. With 10 frames the ticks show entries 9 to 1, and
        // the tenth stops the timer and sets the exact font colour. The fallback covers a list
        // that became shorter during the fade.
        m_currentColor = m_fadeColors.value(m_fadeIndex, FontColor());
        --m_fadeIndex;
    } else {
        m_timer.stop();
        m_currentColor = FontColor();
    }
    invalidate();
}

void TCustomDIBFadeLabelMS::paintEvent(QPaintEvent *)
{
    const TImage32 &image = Image();
    QPainter painter(this);
    painter.setOpacity(m_opacity / 255.0);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, m_angle != 0 || m_scale != 100.0);
    const QPointF centre(width() / 2.0, height() / 2.0);
    painter.translate(centre);
    // Qt turns clockwise for positive angles, hence the minus sign. The two translations around it
    // make the control's centre the fixed point of turning and scaling.
    painter.rotate(-m_angle);
    painter.scale(m_scale / 100.0, m_scale / 100.0);
    painter.translate(-centre);
    // The picture's rows run bottom-up.
    painter.translate(0, image.Height());
    painter.scale(1, -1);
    painter.drawImage(QPointF(0, 0), image.WrapUpsideDown());
}

void TCustomDIBFadeLabelMS::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_image.SetSize(width(), height());
    m_imageValid = false;
}

void TCustomDIBFadeLabelMS::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::PaletteChange:
        fontChanged();
        break;
    case QEvent::EnabledChange:
        invalidate();
        break;
    default:
        break;
    }
}

void TCustomDIBFadeLabelMS::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_pointerInside = true;
    // A fade still running would overwrite the highlight at its next tick.
    m_timer.stop();
    if (m_highLighted)
        m_currentColor = m_colorHighLighted;
    invalidate();
}

void TCustomDIBFadeLabelMS::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_pointerInside = false;
    if (m_frameCount < 2 || m_frameDelay == 0) {
        m_currentColor = FontColor();
        invalidate();
    } else if (m_highLighted) {
        // QTimer takes an int, so larger unsigned delays are capped.
        m_timer.setInterval(int(std::min<quint32>(m_frameDelay, INT_MAX)));
        m_fadeIndex = m_frameCount - 1;
        m_timer.start();
    }
}

void TCustomDIBFadeLabelMS::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TCustomDIBFadeLabelMS::event(QEvent *event)
{
    // The shortcut event is consumed even when the state of the control or its parent suppresses
    // the click.
    if (event->type() == QEvent::Shortcut &&
        static_cast<QShortcutEvent *>(event)->shortcutId() == m_acceleratorId && m_acceleratorId != 0) {
        const QWidget *parent = parentWidget();
        if (isEnabled() && m_showAccelChar && parent && parent->isVisible() && parent->isEnabled())
            Click();
        return true;
    }
    return QWidget::event(event);
}
