#pragma once
// The plan column's toolbar: which of its buttons are enabled, where it sits
// in the column, how the column gives way to the history beside it, the row
// that stays current after a delete, and the buttons' pictures.
#include <QIcon>
#include <QPoint>

// The toolbar's buttons in their order.
enum TPlanButton { pbNew = 0, pbOpen, pbSave, pbDelete, pbUp, pbDown, PlanButtonCount };

// A button's size on the toolbar.
inline constexpr int PlanButtonWidth = 19;
inline constexpr int PlanButtonHeight = 18;

struct TPlanButtonStates
{
    bool Delete = false;
    bool Up = false;
    bool Down = false;
    bool operator==(const TPlanButtonStates &) const = default;
};

// Delete, up and down for the list's current row (-1 none) of count rows.
TPlanButtonStates PlanButtonStates(int currentRow, int count);

// The row current after row `deleted` went from a list now holding `count`
// rows: the same index, the one before when the last went, -1 when empty.
int RowAfterDelete(int deleted, int count);

// Where the toolbar and the plan lists go in a column this wide.
struct TPlanPlacement
{
    QPoint ToolBar;
    // A line on the toolbar's top edge (it has a line of its own).
    bool TopBorder = false;
    int ListHeight = 0;
};
inline constexpr int PlanCaptionWidth = 34;
inline constexpr int PlanListHeight = 240;
TPlanPlacement PlanToolbarPlacement(int columnWidth, int toolBarWidth, int toolBarHeight);

// While the splitter between plan and history is dragged: the plan column's
// new width, or -1 to leave both as they are. A history at most minSize wide
// gives the plan the whole width; a plan at most minSize wide becomes 1.
inline constexpr int PlanSplitterMinSize = 30;
int PlanWidthWhileDragged(int planWidth, int historyWidth, int totalWidth, int handleWidth,
                          int minSize = PlanSplitterMinSize);

// The picture of a button, with a grey one of its own for the disabled state.
QIcon PlanButtonIcon(TPlanButton button);
