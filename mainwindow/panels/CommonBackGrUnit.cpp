/*
 * Works out what a press of the common background's button should do and draws that button's
 * picture. The decision is a pure function: it reads a snapshot of the state and returns a value
 * with two flags, leaving the caller to store, delay or show it. The picture depends on its index
 * alone.
 */
#include "mainwindow/panels/CommonBackGrUnit.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

// While the text changes, each press flips the waiting value, or the shown one if none waits:
// shown on gives off, and a second press gives on again.
TCommonBackGrToggle ToggleCommonBackGrState(const TCommonBackGrState &state)
{
    TCommonBackGrToggle toggle;
    if (state.textChanging) {
        // Requests during one change collapse into one waiting value.
        toggle.value = !(state.switchPending ? state.pendingValue : state.shown);
        toggle.deferred = true;
        return toggle;
    }
    // With the text at rest, a value still waiting is taken as it is and not flipped again.
    toggle.value = state.switchPending ? state.pendingValue : !state.shown;
    toggle.showAtOnce = toggle.value && !state.switchPending &&
                        (state.windowFadingIn || (state.blackScreenOn && !state.textVisible));
    return toggle;
}

QIcon CommonBackGrPicture(int index)
{
    // A landscape behind a frame: grey and crossed out while off, coloured while on.
    const bool on = index == 1;
    // The frame below starts at half pixels so that its one-pixel pen covers whole pixels.
    QPixmap picture(22, 40);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(2.5, 9.5, 17, 21);
    painter.setPen(QPen(on ? QColor(40, 40, 40) : QColor(130, 130, 130), 1));
    painter.setBrush(on ? QColor(120, 180, 235) : QColor(215, 215, 215));
    painter.drawRect(frame);
    QPainterPath hills;
    hills.moveTo(frame.left(), frame.bottom() - 5);
    hills.quadTo(frame.left() + 6, frame.bottom() - 13, frame.center().x(), frame.bottom() - 7);
    hills.quadTo(frame.right() - 4, frame.bottom() - 12, frame.right(), frame.bottom() - 8);
    hills.lineTo(frame.bottomRight());
    hills.lineTo(frame.bottomLeft());
    hills.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(on ? QColor(70, 150, 60) : QColor(165, 165, 165));
    painter.drawPath(hills);
    painter.setBrush(on ? QColor(250, 210, 40) : QColor(245, 245, 245));
    painter.drawEllipse(QPointF(frame.right() - 5, frame.top() + 5), 2.5, 2.5);
    if (!on) {
        painter.setPen(QPen(QColor(190, 30, 30), 2));
        painter.drawLine(frame.topLeft() + QPointF(1, 1), frame.bottomRight() - QPointF(1, 1));
    }
    // Painting must end before the pixmap is copied into the icon.
    painter.end();
    return QIcon(picture);
}
