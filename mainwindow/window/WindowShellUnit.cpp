/*
 * Works out panel widths and wheel steps from plain numbers, so the sizing functions touch no
 * widget. RouteWheel alone acts on controls: it finds out the target's kind by cast and scrolls
 * it, using WheelTopRow for lists.
 */
#include "mainwindow/window/WindowShellUnit.h"

#include "mainwindow/lists/CoolTabSet.h"

#include <QAbstractItemView>
#include <QtGlobal>

#include <cmath>

int SearchPanelWidthAfter(int newStripWidth, int stripWidth, int searchWidth, int minSearchWidth)
{
    return qMax(newStripWidth + searchWidth - stripWidth, minSearchWidth);
}

int PlanPanelWidthAfter(int newWidth, int oldWidth, int planWidth, int splitterWidth, int minSize)
{
    // Multiplied in 64 bits before dividing, so the product cannot overflow. An old width of 0
    // gives no share to keep.
    int plan = oldWidth <= 0 ? 0 : int(qint64(newWidth) * planWidth / oldWidth);
    if (plan < minSize)
        plan = 1;
    if (newWidth - splitterWidth - plan < minSize)
        plan = newWidth - splitterWidth;
    return plan;
}

int StartSearchPanelWidth(int stored, int allowed, int minSearchWidth)
{
    if (stored > allowed)
        return qMax(qMin(DefaultSearchPanelWidth, allowed), minSearchWidth);
    return qMax(stored, minSearchWidth);
}

int PlanWidthForShare(int width, float share, int splitterWidth, bool collapsed, int minSize, int readable)
{
    const int room = width - splitterWidth;
    if (collapsed || room <= 1)
        return 1;
    // With width 300, share 0.1, splitter 4, minSize 50 and readable 100, the share gives 30 and
    // the room is 296; the plan is then raised to 100, as the history still keeps its 50.
    int plan = int(std::trunc(float(width) * share));
    if (room - plan < minSize)
        return room;
    plan = qMax(plan, qMin(readable, room - minSize));
    return qMax(plan, 1);
}

int WheelTopRow(int topRow, int step, bool up)
{
    return up ? qMax(topRow - step, 0) : topRow + step;
}

bool RouteWheel(const TWheelTarget &target, bool up, TCoolTabSet *tabs)
{
    if (auto *list = qobject_cast<QAbstractItemView *>(target.Control)) {
        const int rows = list->model() ? list->model()->rowCount() : 0;
        if (rows > 0) {
            const QModelIndex top = list->indexAt(QPoint(0, 0));
            // WheelTopRow stops at 0 but knows no row count, so the last row is the limit set
            // here.
            const int row = qMin(WheelTopRow(top.isValid() ? top.row() : 0, target.Step, up), rows - 1);
            list->scrollTo(list->model()->index(row, 0), QAbstractItemView::PositionAtTop);
        }
        return true;
    }
    if (qobject_cast<TCoolTabSet *>(target.Control)) {
        if (up)
            tabs->ScrollPrev();
        else
            tabs->ScrollNext();
        return true;
    }
    // A null target ends here too, since qobject_cast of null gives null.
    return false;
}
