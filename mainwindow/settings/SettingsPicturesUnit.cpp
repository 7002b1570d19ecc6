/*
 * Draws the dialog's icons in code with QPainter, so no image files are loaded. Two public
 * functions map a list index or a module kind to a drawing helper, and each helper paints on a
 * fresh transparent square. Nothing is cached: each call draws a new pixmap.
 */
#include "mainwindow/settings/SettingsPicturesUnit.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int Side = 16;

QPixmap blank()
{
    // A new QPixmap has undefined contents, so the transparent fill must come before any drawing.
    QPixmap picture(Side, Side);
    picture.fill(Qt::transparent);
    return picture;
}

// A lamp, lit (with its rays) or not.
QPixmap lamp(bool lit)
{
    QPixmap picture = blank();
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    if (lit) {
        p.setPen(QPen(QColor(0xF0, 0xB0, 0x00), 1));
        for (const QLineF &ray : {QLineF(8, 0.5, 8, 1.5), QLineF(1, 3, 2, 4), QLineF(15, 3, 14, 4),
                                  QLineF(0.5, 7, 1.5, 7), QLineF(15.5, 7, 14.5, 7)})
            p.drawLine(ray);
    }
    p.setPen(QPen(QColor(0x50, 0x50, 0x50), 1));
    p.setBrush(lit ? QColor(0xFF, 0xE0, 0x40) : QColor(0xD8, 0xD8, 0xD8));
    QPainterPath glass;
    glass.addEllipse(QRectF(3.5, 2.5, 9, 9));
    p.drawPath(glass);
    p.setBrush(QColor(0x90, 0x90, 0x90));
    p.drawRect(QRectF(5.5, 11.5, 5, 3));
    p.drawLine(QPointF(6, 15.5), QPointF(10, 15.5));
    p.end();
    return picture;
}

QPixmap book()
{
    QPixmap picture = blank();
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 30, 10), 1));
    p.setBrush(QColor(140, 60, 30));
    // The half coordinates put the 1-wide outline on whole pixels: x runs from 2.5 to 13.5, so the
    // pen covers 2 to 14.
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
    // The stem ends flush with the head: 6.3 plus half the 1.4 pen is 7, the head's right edge (2
    // + 5).
    p.drawLine(QPointF(6.3, 12), QPointF(6.3, 3));
    p.drawLine(QPointF(13.3, 10.5), QPointF(13.3, 1.5));
    p.setPen(QPen(QColor(30, 70, 150), 2.2));
    p.drawLine(QPointF(6.3, 3.2), QPointF(13.3, 1.7));
    return picture;
}

} // namespace

QPixmap BulbPicture(int index)
{
    // An index outside the list gives a dark lamp.
    return lamp(index == 1 || index == 3);
}

QPixmap ModuleKindPicture(int kind)
{
    return kind == 1 ? note() : book();
}
