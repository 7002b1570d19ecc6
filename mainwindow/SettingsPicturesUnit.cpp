/*
 * Paints small square pictures in code instead of loading them. Two public functions choose a
 * drawing by number, and each drawing starts from a transparent pixmap and paints over it in
 * layers, later shapes covering earlier ones.
 */
#include "mainwindow/SettingsPicturesUnit.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

constexpr int Side = 16;

QPixmap blank()
{
    QPixmap picture(Side, Side);
    // A new pixmap has undefined pixels; without the fill they would show around the drawing.
    picture.fill(Qt::transparent);
    return picture;
}

QPixmap lamp(bool lit)
{
    QPixmap picture = blank();
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // The glass: a bulb over a narrow neck.
    QRadialGradient glass(QPointF(6.5, 5), 7);
    glass.setColorAt(0, lit ? QColor(255, 255, 210) : QColor(245, 245, 245));
    glass.setColorAt(1, lit ? QColor(250, 200, 20) : QColor(150, 150, 150));
    QPainterPath bulb;
    bulb.addEllipse(QRectF(2.5, 0.5, 11, 10.5));
    bulb.addRect(QRectF(5.5, 8.5, 5, 3));
    p.setPen(QPen(lit ? QColor(170, 110, 0) : QColor(90, 90, 90), 0.8));
    p.setBrush(glass);
    // The bulb ends at y 11 and the neck runs from 8.5 to 11.5, so they overlap. simplified()
    // merges them into one outline; otherwise the pen would draw the neck's edges across the
    // glass.
    p.drawPath(bulb.simplified());
    // The screw base.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(110, 110, 120));
    p.drawRect(QRectF(5.5, 11.5, 5, 3));
    p.setBrush(QColor(60, 60, 70));
    // The tip starts where the base ends (11.5 + 3 = 14.5) and reaches 16, the picture's bottom
    // edge.
    p.drawRect(QRectF(6.5, 14.5, 3, 1.5));
    p.setPen(QPen(QColor(200, 200, 205), 0.7));
    p.drawLine(QPointF(5.5, 13), QPointF(10.5, 13));
    return picture;
}

QPixmap book()
{
    QPixmap picture = blank();
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 30, 10), 1));
    p.setBrush(QColor(140, 60, 30));
    p.drawRoundedRect(QRectF(2.5, 1.5, 11, 13), 1.5, 1.5);
    p.setPen(QPen(QColor(230, 200, 90), 1.2));
    p.drawLine(QPointF(8, 4), QPointF(8, 11));
    p.drawLine(QPointF(5.5, 6.5), QPointF(10.5, 6.5));
    return picture;
}

QPixmap note()
{
    QPixmap picture = blank();
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 70, 150));
    p.drawEllipse(QRectF(2, 10, 5, 4));
    p.drawEllipse(QRectF(9, 8.5, 5, 4));
    p.setPen(QPen(QColor(30, 70, 150), 1.4));
    // The stems stand just inside the right edges of the heads: 6.3 against 2 + 5 = 7, 13.3
    // against 9 + 5 = 14.
    p.drawLine(QPointF(6.3, 12), QPointF(6.3, 3));
    p.drawLine(QPointF(13.3, 10.5), QPointF(13.3, 1.5));
    p.setPen(QPen(QColor(30, 70, 150), 2.2));
    p.drawLine(QPointF(6.3, 3.2), QPointF(13.3, 1.7));
    return picture;
}

} // namespace

QPixmap BulbPicture(int index)
{
    // Indexes 1 and 3 are lit; every other value gives the unlit lamp.
    return lamp(index == 1 || index == 3);
}

QPixmap ModuleKindPicture(int kind)
{
    // Any kind other than 1 falls back to the book.
    return kind == 1 ? note() : book();
}
