#pragma once
// The main window's shell rules without a window: its least size, how the
// bottom strip and the plan/history panel share a new width, and the top row
// a list scrolls to with the wheel, and where the wheel goes.

class QObject;
class TCoolTabSet;

inline constexpr int MinFormWidth = 640;
inline constexpr int MinFormHeight = 480;
// The Bible page's splitters keep every column and the class list at least this.
inline constexpr int MinSplitPaneSize = 2;
// Rows the class list shows at least.
inline constexpr int MinClassListRows = 4;

// The bottom strip goes from stripWidth to newStripWidth: the search panel
// takes the whole change, never below minSearchWidth.
int SearchPanelWidthAfter(int newStripWidth, int stripWidth, int searchWidth, int minSearchWidth);

// The plan/history panel goes from oldWidth to newWidth: the plan keeps its
// share; under minSize it becomes 1 pixel, and it takes the whole width but
// the splitter when the history would be left under minSize.
int PlanPanelWidthAfter(int newWidth, int oldWidth, int planWidth, int splitterWidth, int minSize);

// The search panel's width when the window comes up: the stored width as
// far as the strip allows (`allowed`, SearchPanelAllowedWidth of it); a
// stored width beyond that (left by an older run in a larger window) is
// brought back to the default, which leaves the translation tabs their room.
inline constexpr int DefaultSearchPanelWidth = 274;
int StartSearchPanelWidth(int stored, int allowed, int minSearchWidth);

// The plan column's width for its share of a plan/history panel `width`
// wide: trunc(width x share), but at least `readable` while the history
// keeps minSize; when the history would be left under minSize the plan takes
// the whole width but the splitter. A plan of 1 pixel (collapsed with the
// splitter) stays so (`collapsed`).
inline constexpr int PlanReadableWidth = 100;
int PlanWidthForShare(int width, float share, int splitterWidth, bool collapsed, int minSize,
                      int readable = PlanReadableWidth);

// The list's new top row for one wheel notch up or down.
int WheelTopRow(int topRow, int step, bool up);

// The control the mouse wheel scrolls (null none) and its rows per notch.
// The list and tab-strip mouse moves aim it at themselves; the page control
// and leaving some lists clear it.
struct TWheelTarget
{
    QObject *Control = nullptr;
    int Step = 3;
    void Aim(QObject *control, int step = 3)
    {
        Control = control;
        Step = step;
    }
};

// One wheel notch up or down for the target: a list moves its top row by
// the step (within its rows), a tab strip scrolls `tabs` by a tab. True
// when a list or tab strip took it, also a list without rows.
bool RouteWheel(const TWheelTarget &target, bool up, TCoolTabSet *tabs);
