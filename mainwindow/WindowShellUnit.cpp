/*
 * Works out panel widths and a list's scroll row from plain numbers; the functions keep no state
 * and touch no widget.
 */
#include "mainwindow/WindowShellUnit.h"

#include <QtGlobal>

#include <cmath>

int SearchPanelWidthAfter(int newStripWidth, int stripWidth, int searchWidth, int minSearchWidth)
{
    return qMax(newStripWidth + searchWidth - stripWidth, minSearchWidth);
}

int PlanPanelWidthAfter(int newWidth, int oldWidth, int planWidth, int splitterWidth, int minSize)
{
    // The product is taken in 64 bits so that it can't overflow; a plan of 300 in 1000 becomes 150
    // in 500.
    int plan = oldWidth <= 0 ? 0 : int(qint64(newWidth) * planWidth / oldWidth);
    if (plan < minSize)
        plan = 1;
    if (newWidth - splitterWidth - plan < minSize)
        plan = newWidth - splitterWidth;
    return plan;
}

int StartSearchPanelWidth(int stored, int allowed, int minSearchWidth)
{
    // A stored width above the limit is dropped for the default, which is itself capped by the
    // limit.
    if (stored > allowed)
        return qMax(qMin(DefaultSearchPanelWidth, allowed), minSearchWidth);
    return qMax(stored, minSearchWidth);
}

int PlanWidthForShare(int width, float share, int splitterWidth, bool collapsed, int minSize, int readable)
{
    const int room = width - splitterWidth;
    if (collapsed || room <= 1)
        return 1;
    int plan = int(std::trunc(float(width) * share));
    if (room - plan < minSize)
        return room;
    // A narrow plan is widened to `readable` as far as the history keeps minSize: width 804,
    // splitter 4, share 0.1, minSize 50, readable 200 give 80, then 200.
    plan = qMax(plan, qMin(readable, room - minSize));
    return qMax(plan, 1);
}

int WheelTopRow(int topRow, int step, bool up)
{
    return up ? qMax(topRow - step, 0) : topRow + step;
}
