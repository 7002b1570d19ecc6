#include "mainwindow/WindowShellUnit.h"

#include <QtGlobal>

int SearchPanelWidthAfter(int newStripWidth, int stripWidth, int searchWidth, int minSearchWidth)
{
    return qMax(newStripWidth + searchWidth - stripWidth, minSearchWidth);
}

int PlanPanelWidthAfter(int newWidth, int oldWidth, int planWidth, int splitterWidth, int minSize)
{
    int plan = oldWidth <= 0 ? 0 : int(qint64(newWidth) * planWidth / oldWidth);
    if (plan < minSize)
        plan = 1;
    if (newWidth - splitterWidth - plan < minSize)
        plan = newWidth - splitterWidth;
    return plan;
}

int WheelTopRow(int topRow, int step, bool up)
{
    return up ? qMax(topRow - step, 0) : topRow + step;
}
