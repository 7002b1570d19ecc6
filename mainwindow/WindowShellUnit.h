#pragma once
// The main window's shell rules without a window: its least size, how the
// bottom strip and the plan/history panel share a new width, and the top row
// a list scrolls to with the wheel.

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

// The list's new top row for one wheel notch up or down.
int WheelTopRow(int topRow, int step, bool up);
