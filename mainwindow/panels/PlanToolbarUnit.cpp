/*
 * Holds the arithmetic and the pictures of the plan's tool bar, apart from any widget. The first
 * functions turn row numbers and pixel sizes into button states, the next row, the bar's place and
 * a splitter width, and keep nothing between calls. PlanButtonIcon draws each picture twice with
 * the same code, in colour and in grey, shade making the difference.
 */
#include "mainwindow/panels/PlanToolbarUnit.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

TPlanButtonStates PlanButtonStates(int currentRow, int count)
{
    if (currentRow < 0 || currentRow >= count)
        return {};
    // The last two flags tell whether a row lies before and after the current one: of 3 rows, row
    // 0 gives true, false, true and row 2 gives true, true, false.
    return {true, currentRow > 0, currentRow < count - 1};
}

int RowAfterDelete(int deleted, int count)
{
    if (count <= 0)
        return -1;
    // The result is a valid row of a list of `count` rows: deleted 4 with count 4 gives 3, deleted
    // 1 stays 1.
    return qMin(deleted, count - 1);
}

TPlanPlacement PlanToolbarPlacement(int columnWidth, int toolBarWidth, int toolBarHeight)
{
    // A column too narrow for caption and bar side by side gets the bar at the left edge, lower
    // down, and the list gives up the bar's height. An exact fit still counts as wide enough.
    if (columnWidth < toolBarWidth + PlanCaptionWidth)
        return {QPoint(0, 24), true, PlanListHeight - toolBarHeight};
    return {QPoint(PlanCaptionWidth, 6), false, PlanListHeight};
}

// Returns -1 when the dragged width can stand. With a total of 400, a handle of 5 and a minimum of
// 30, a history of 20 gives the plan 395, and a plan of 25 gives 1.
int PlanWidthWhileDragged(int planWidth, int historyWidth, int totalWidth, int handleWidth, int minSize)
{
    int plan = -1;
    if (historyWidth <= minSize) {
        plan = totalWidth - handleWidth;
        // The next test has to see the new width: if even the whole room is no more than minSize,
        // the result is 1.
        planWidth = plan;
    }
    if (planWidth <= minSize)
        plan = 1;
    return plan;
}

namespace {

// The same picture in greys, lighter, for a button that cannot be used.
QColor shade(const QColor &color, bool disabled)
{
    if (!disabled)
        return color;
    // Halving and adding 128 keeps the grey between 128 (from black) and 255 (from white), so
    // outlines stay visible but pale.
    const int grey = 128 + qGray(color.rgb()) / 2;
    return QColor(grey, grey, grey, color.alpha());
}

void drawPicture(QPainter &p, TPlanButton button, bool disabled)
{
    // The outlines lie on half coordinates so that a pen one pixel wide covers whole pixels and
    // stays sharp despite the smoothing.
    p.setRenderHint(QPainter::Antialiasing);
    const QColor outline = shade(QColor(40, 60, 110), disabled);
    switch (button) {
    case pbNew: {
        // A blank sheet with its corner folded.
        QPainterPath sheet;
        sheet.moveTo(3.5, 1.5);
        sheet.lineTo(9.5, 1.5);
        sheet.lineTo(12.5, 4.5);
        sheet.lineTo(12.5, 14.5);
        sheet.lineTo(3.5, 14.5);
        sheet.closeSubpath();
        p.setPen(outline);
        p.setBrush(shade(Qt::white, disabled));
        p.drawPath(sheet);
        p.drawPolyline(QPolygonF({QPointF(9.5, 1.5), QPointF(9.5, 4.5), QPointF(12.5, 4.5)}));
        break;
    }
    case pbOpen: {
        // A folder opening to the right.
        p.setPen(shade(QColor(140, 100, 20), disabled));
        p.setBrush(shade(QColor(230, 190, 80), disabled));
        p.drawPolygon(QPolygonF({QPointF(1.5, 3.5), QPointF(6.5, 3.5), QPointF(7.5, 5.5), QPointF(13.5, 5.5),
                                 QPointF(13.5, 13.5), QPointF(1.5, 13.5)}));
        // The front is drawn after the back and covers its lower part.
        p.setBrush(shade(QColor(250, 220, 120), disabled));
        p.drawPolygon(QPolygonF({QPointF(3.5, 8.5), QPointF(15.5, 8.5), QPointF(13.5, 13.5), QPointF(1.5, 13.5)}));
        break;
    }
    case pbSave: {
        // A diskette with its label and shutter.
        p.setPen(outline);
        p.setBrush(shade(QColor(60, 90, 170), disabled));
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(shade(Qt::white, disabled));
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(shade(QColor(200, 200, 200), disabled));
        p.drawRect(QRectF(4.5, 9.5, 7, 5));
        break;
    }
    case pbDelete: {
        // A red cross.
        QPen pen(shade(QColor(200, 30, 30), disabled), 2.5, Qt::SolidLine, Qt::RoundCap);
        p.setPen(pen);
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    }
    case pbUp:
    case pbDown: {
        // A solid arrow.
        p.setPen(shade(QColor(20, 90, 40), disabled));
        p.setBrush(shade(QColor(50, 160, 70), disabled));
        QPolygonF arrow({QPointF(8, 2.5), QPointF(14, 9), QPointF(10.5, 9), QPointF(10.5, 14), QPointF(5.5, 14),
                         QPointF(5.5, 9), QPointF(2, 9)});
        // The down arrow is the up arrow mirrored about the middle of the 16 pixel picture: the
        // tip goes from 2.5 to 13.5, the foot from 14 to 2.
        if (button == pbDown)
            for (QPointF &point : arrow)
                point.setY(16 - point.y());
        p.drawPolygon(arrow);
        break;
    }
    case PlanButtonCount:
        break;
    }
}

QPixmap picture(TPlanButton button, bool disabled)
{
    QPixmap pixmap(16, 16);
    // A new pixmap's content is undefined, so it has to be cleared before drawing.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    drawPicture(painter, button, disabled);
    return pixmap;
}

} // namespace

QIcon PlanButtonIcon(TPlanButton button)
{
    QIcon icon;
    icon.addPixmap(picture(button, false), QIcon::Normal);
    // With a disabled picture of its own the icon does not depend on the greying of the widget
    // style.
    icon.addPixmap(picture(button, true), QIcon::Disabled);
    return icon;
}
