/*
 * Shows a speech bubble as a window of its own, sized to its content and placed by the tip of its
 * stem. Both activating methods store the content first and then call activate, which measures,
 * moves, masks and shows the widget in that order. The outline is worked out from the widget's
 * position and the stem point, so it is right only after the move. Mask and painting take the same
 * outline, and measuring and painting take the same icon and gaps, so a change to one side needs
 * the same change to the other. The timer and a mouse press both end in CancelHint.
 */
#include "mainwindow/lists/BalloonHintUnit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyle>

namespace {

// This strip of the widget's height is kept free for the stem, above or below the body.
constexpr int StemHeight = 12;
constexpr int StemWidth = 12;
// The stem's tip lies this far from the bubble's left or right end.
constexpr int StemInset = 18;
// Used around the content and again as the gap between the picture and the texts.
constexpr int Margin = 8;
constexpr int Radius = 6;
constexpr int IconSize = 32;

QFont headerFont(const QFont &base)
{
    QFont font = base;
    font.setBold(true);
    return font;
}

bool stemAtLeft(TBalloonHint::TAnchorPosition anchor)
{
    return anchor == TBalloonHint::apLeftDown || anchor == TBalloonHint::apLeftUp;
}

bool bubbleBelow(TBalloonHint::TAnchorPosition anchor)
{
    return anchor == TBalloonHint::apLeftDown || anchor == TBalloonHint::apRightDown;
}

} // namespace

TBalloonHint::TBalloonHint(QWidget *owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("BalloonHint"));
    // Together with the window flag that refuses focus, this leaves the keyboard with the window
    // the user is typing in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_hideTimer.setSingleShot(true);
    connect(&m_hideTimer, &QTimer::timeout, this, &TBalloonHint::CancelHint);
}

void TBalloonHint::ActivateHintPos(QWidget *window, const QPoint &point, const QString &header, const QString &text,
                                   int visibleTime, TBalloonIcon icon, TAnchorPosition anchor)
{
    m_header = header;
    m_text = text;
    m_icon = icon;
    // A picture left from an earlier showing would win over the icon in iconPixmap.
    m_picture = QPixmap();
    activate(window, point, visibleTime, anchor);
}

void TBalloonHint::ActivateHintPicture(QWidget *window, const QPoint &point, const QString &header,
                                       const QString &text, int visibleTime, const QPixmap &picture,
                                       TAnchorPosition anchor)
{
    m_header = header;
    m_text = text;
    // With a null picture the balloon then shows no image at all, instead of the icon of an
    // earlier call.
    m_icon = biNone;
    m_picture = picture;
    activate(window, point, visibleTime, anchor);
}

void TBalloonHint::CancelHint()
{
    m_hideTimer.stop();
    hide();
}

// The picture comes before the icon kind; a null result means that no room is set aside and
// nothing is drawn.
QPixmap TBalloonHint::iconPixmap() const
{
    if (!m_picture.isNull())
        return m_picture;
    QStyle::StandardPixmap kind;
    switch (m_icon) {
    case biInformation:
        kind = QStyle::SP_MessageBoxInformation;
        break;
    case biWarning:
        kind = QStyle::SP_MessageBoxWarning;
        break;
    case biError:
        kind = QStyle::SP_MessageBoxCritical;
        break;
    default:
        return QPixmap();
    }
    return style()->standardIcon(kind, nullptr, this).pixmap(IconSize, IconSize);
}

// A header of 120x16, a text of 200x32 and a 32x32 icon give a width of 200 + 40 + 16 = 256 and a
// height of 16 + 32 + 4 + 16 + 12 = 80.
QSize TBalloonHint::sizeHint() const
{
    const QFontMetrics headerMetrics(headerFont(font()));
    const QFontMetrics textMetrics(font());
    // A header read from a message table may end in a line break.
    const QString header = m_header.trimmed();
    const QRect headerRect = header.isEmpty() ? QRect() : headerMetrics.boundingRect(QRect(0, 0, 400, 1000), 0, header);
    // The text wraps at 400 pixels; the header is measured without wrapping and may be wider.
    const QRect textRect = m_text.isEmpty() ? QRect() : textMetrics.boundingRect(QRect(0, 0, 400, 1000), Qt::TextWordWrap, m_text);
    int width = qMax(headerRect.width(), textRect.width());
    int height = headerRect.height() + textRect.height() + (header.isEmpty() || m_text.isEmpty() ? 0 : 4);
    const QPixmap icon = iconPixmap();
    if (!icon.isNull()) {
        const QSize size = icon.deviceIndependentSize().toSize();
        width += size.width() + Margin;
        height = qMax(height, size.height());
    }
    // Even a very short text leaves room for the stem at either end: at least 2 * 18 + 12 = 48
    // pixels.
    width = qMax(width + 2 * Margin, 2 * StemInset + StemWidth);
    return QSize(width, height + 2 * Margin + StemHeight);
}

QRect TBalloonHint::bodyRect() const
{
    return bubbleBelow(m_anchor) ? QRect(0, StemHeight, width(), height() - StemHeight)
                                 : QRect(0, 0, width(), height() - StemHeight);
}

void TBalloonHint::activate(QWidget *window, const QPoint &point, int visibleTime, TAnchorPosition anchor)
{
    m_anchor = anchor;
    m_visibleTime = visibleTime;
    // Without a window the point is taken as screen coordinates already.
    m_stemPoint = window ? window->mapToGlobal(point) : point;
    const QSize size = sizeHint();
    resize(size);

    // The stem's tip on the point; the bubble kept on the point's screen
    // (the stem then leans towards the point as far as the bubble allows).
    const int tipX = stemAtLeft(anchor) ? StemInset : size.width() - StemInset;
    // For a 256x80 bubble with its stem at the left and the point at (500, 300), the corner is
    // (482, 300) below the point and (482, 220) above it.
    QPoint topLeft(m_stemPoint.x() - tipX, bubbleBelow(anchor) ? m_stemPoint.y() : m_stemPoint.y() - size.height());
    if (const QScreen *screen = QGuiApplication::screenAt(m_stemPoint)) {
        const QRect area = screen->availableGeometry();
        // The inner qMax keeps the limits in order when the bubble is wider than the screen; its
        // left edge then stays in view. Only x is limited, since a change of y would take the
        // stem's tip off the point.
        topLeft.setX(qBound(area.left(), topLeft.x(), qMax(area.left(), area.right() + 1 - size.width())));
    }
    move(topLeft);

    // Needs the final position, because bubblePath subtracts pos(). The body is added as a full
    // rectangle, so the mask cuts to shape only the strip around the stem.
    setMask(QRegion(bubblePath().toFillPolygon().toPolygon()).united(QRegion(bodyRect())));

    show();
    update();
    // Starting again replaces the time of an earlier showing; without the stop, that earlier time
    // would hide a balloon meant to stay.
    if (visibleTime > 0)
        m_hideTimer.start(visibleTime);
    else
        m_hideTimer.stop();
}

QPainterPath TBalloonHint::bubblePath() const
{
    const QRect body = bodyRect();
    const QPoint tip = m_stemPoint - pos();
    // The stem's base lies one pixel inside the body so that the two shapes overlap and unite into
    // one outline, with no line between them.
    const qreal baseY = bubbleBelow(m_anchor) ? body.top() + 1 : body.bottom() - 1;
    // The base stays clear of the rounded corners while the tip may lie further out. In a body 256
    // wide the base's centre is held to 12..243, so a tip at x = 250 gives a stem that leans right
    // from 243.
    const int stemX = qBound(body.left() + Radius + StemWidth / 2, tip.x(), body.right() - Radius - StemWidth / 2);
    QPainterPath shape;
    // The half pixel puts the one-pixel pen on whole pixels and keeps it inside the widget.
    shape.addRoundedRect(QRectF(body).adjusted(0.5, 0.5, -0.5, -0.5), Radius, Radius);
    QPainterPath stem;
    stem.moveTo(tip);
    stem.lineTo(stemX - StemWidth / 2.0, baseY);
    stem.lineTo(stemX + StemWidth / 2.0, baseY);
    stem.closeSubpath();
    return shape.united(stem);
}

void TBalloonHint::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect body = bodyRect();
    const QPainterPath shape = bubblePath();
    painter.setPen(palette().color(QPalette::ToolTipText));
    painter.setBrush(palette().color(QPalette::ToolTipBase));
    painter.drawPath(shape);

    QRect content = body.adjusted(Margin, Margin, -Margin, -Margin);
    const QPixmap icon = iconPixmap();
    if (!icon.isNull()) {
        painter.drawPixmap(content.topLeft(), icon);
        content.setLeft(content.left() + icon.deviceIndependentSize().toSize().width() + Margin);
    }
    painter.setPen(palette().color(QPalette::ToolTipText));
    const QString header = m_header.trimmed();
    if (!header.isEmpty()) {
        painter.setFont(headerFont(font()));
        QRect used;
        painter.drawText(content, Qt::AlignLeft | Qt::AlignTop, header, &used);
        // bottom() is the last row used, so adding 5 leaves four free rows, the same gap that
        // sizeHint counts.
        content.setTop(used.bottom() + 5);
    }
    if (!m_text.isEmpty()) {
        painter.setFont(font());
        painter.drawText(content, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_text);
    }
}

void TBalloonHint::mousePressEvent(QMouseEvent *event)
{
    CancelHint();
    event->accept();
}
