/*
 * Builds a blue window out of two pictures it paints itself, a repeating grid tile and a round
 * mark with a name plate. The constructor creates both child controls before it sets the first
 * size, because resizeEvent works on them. Each resize then fits the container to the window and
 * lets FormResize place the mark.
 */
#include "output/TestScreenUnit.h"

#include "core/ControlClassesUnit.h"
#include "core/TitleUnit.h"

#include <QPainter>
#include <QPainterPath>

TTestScreenForm::TTestScreenForm(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("TestScreenForm"));
    // Shown beside the dialog the operator works in, which keeps the focus.
    setAttribute(Qt::WA_ShowWithoutActivating);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::blue);
    setPalette(palette);
    setAutoFillBackground(true);

    DIBContainer1 = new TDIBContainer(this);
    DIBContainer1->setObjectName(QStringLiteral("DIBContainer1"));
    DIBContainer1->SetTile(GridTile());
    DIBImageBlackScreen = new TDIBImage(DIBContainer1);
    DIBImageBlackScreen->setObjectName(QStringLiteral("DIBImageBlackScreen"));
    DIBImageBlackScreen->SetPicture(MarkPicture());

    resize(413, 297);
    FormCreate();
}

void TTestScreenForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The inset of one pixel on each side leaves the blue window background visible as a thin
    // frame.
    DIBContainer1->setGeometry(rect().adjusted(1, 1, -1, -1));
    FormResize();
}

void TTestScreenForm::FormResize()
{
    // At 413 x 297 the side is 206, placed at 103, 45. In a window more than twice as wide as high
    // the top turns negative and the mark is cropped.
    const int side = width() / 2;
    DIBImageBlackScreen->setGeometry(width() / 4, (height() - side) / 2, side, side);
}

QImage TTestScreenForm::GridTile()
{
    QImage tile(50, 50, QImage::Format_ARGB32);
    tile.fill(QColor(0x00, 0x00, 0xC8));
    QPainter p(&tile);
    p.setPen(QColor(0x50, 0x70, 0xFF));
    // Lines on two edges suffice: the neighbouring tiles supply the other two, giving one-pixel
    // lines every 50 pixels.
    p.drawLine(0, 49, 49, 49);
    p.drawLine(49, 0, 49, 49);
    return tile;
}

QImage TTestScreenForm::MarkPicture()
{
    constexpr int Side = 451;
    QImage mark(Side, Side, QImage::Format_ARGB32_Premultiplied);
    mark.fill(Qt::transparent);
    QPainter p(&mark);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QPointF centre(Side / 2.0, Side / 2.0);

    p.setPen(QPen(Qt::white, 14));
    p.setBrush(QColor(0, 0, 0x60, 150));
    p.drawEllipse(centre, 205, 205);
    p.setPen(QPen(Qt::white, 4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, 140, 140);
    p.drawLine(QPointF(centre.x(), 20), QPointF(centre.x(), Side - 20));
    p.drawLine(QPointF(20, centre.y()), QPointF(Side - 20, centre.y()));

    const QFont font = TitleFont(46, true);
    p.setFont(font);
    const QString name = QStringLiteral("Lumiscript");
    const QRectF box(0, centre.y() - 36, Side, 72);
    QPainterPath pill;
    // Leaves 20 pixels on each side of the name inside the pill.
    const qreal textWidth = QFontMetricsF(font).horizontalAdvance(name) + 40;
    pill.addRoundedRect(QRectF(centre.x() - textWidth / 2, box.top(), textWidth, box.height()), 36, 36);
    p.fillPath(pill, QColor(0, 0, 0xA0));
    p.setPen(Qt::white);
    p.drawText(box, Qt::AlignCenter, name);
    // Painting must have ended before the image is read for the conversion.
    p.end();
    return mark.convertToFormat(QImage::Format_ARGB32);
}
