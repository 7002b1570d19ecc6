#pragma once
// mainwindow/lists/: the lists of the main window and their drawing: the
// navigation lists of the Bible page, the journal list boxes, the tab strip
// of the modules and pages, the slide strip, the image browser with its
// floating picker, and the balloon hint that points at them.
//
// The navigation lists of the Bible page as the window uses them: the item
// data of their rows, the height of a word-wrapped verse row with its cap and
// the row that centres a verse, the arrow keys' page steps, and the bar over
// the verse list that switches between one line per verse, many lines and
// the grey grid. The list boxes themselves and the drawing of their rows are
// core's (the plug-in pages use them too).
#include "core/ListBoxUnit.h"
#include "core/ListRowsUnit.h"

#include <QList>
#include <QWidget>

#include <functional>

class QToolButton;
class TPluginParams;

// A verse row in many-lines mode is never higher than this.
inline constexpr int MaxVerseRowHeight = 252;
// Room the measuring leaves for the scroll bar and the margins of a verse row.
inline constexpr int VerseMeasureMargin = 23;
// Height of a verse row word-wrapped in a list `listWidth` wide, capped at
// MaxVerseRowHeight.
int VerseRowHeight(const QString &text, int listWidth, const QFontMetrics &metrics);
// The top row that puts `row` in the middle of a list `clientHeight` high
// whose rows have the given heights: from the row just above it upward, the
// first row at which the heights add up to half the free room (the row below
// when they pass it), row 0 when the walk reaches the top.
int CenteredTopRow(const QList<int> &rowHeights, int row, int clientHeight);

// Item data of LBClass entries (group kind) and LBChapter entries (file offset).
inline constexpr int GroupKindRole = Qt::UserRole;
inline constexpr int ChapterOffsetRole = Qt::UserRole;
// Item data of LBBook entries: the TBook the row shows.
inline constexpr int BookRole = Qt::UserRole;

// Shift, Ctrl and Alt as the last mouse-down on the verse list or the last
// navigation key found them.
extern Qt::KeyboardModifiers LastShiftState;
// The mouse button is down on the class list.
extern bool ClassListMouseDown;

// The page step of an arrow key (Left and Right, Up and Down) with Ctrl held
// or not: direction 0 back, 1 on; target 0 the preview alone, 2 the live
// window too while it shows a slide. Left and Right reach the live window
// when Ctrl matches the link setting, Up and Down when it does not. False
// for any other key.
bool ArrowKeyPageStep(int key, bool ctrl, bool linked, int &direction, int &target);

// The verse list's display: the bar above it ("PanelVerseButtons") with one
// line per verse, many lines and the grey grid, and the row heights of the
// verse list in each mode, measured as rows are first needed. The window
// hands it the verse list once made and the Bible style that says the mode.
class TVerseListDisplay : public QWidget
{
public:
    TVerseListDisplay();

    QToolButton *PngSBOneLine = nullptr;
    QToolButton *PngSBmanyLines = nullptr;
    QToolButton *PSBWGGrid = nullptr;
    // LBVerse.
    TNavListBox *Verses = nullptr;
    // The "Bible" display style (LinesStyle, WhiteGrayGrid); null without settings.
    std::function<TPluginParams *()> BibleStyle;

    // One row height per verse of the list; 0 in many-lines mode until measured.
    QList<int> VerseHeights;

    // The Bible style asks for word-wrapped rows ("LinesStyle" 1).
    bool ManyLines() const;
    // VerseHeights for `count` verses of the current mode: all 0 (to be
    // measured) in many-lines mode, else the one-line height.
    void PrepareHeights(int count);
    // A row's height, measured when it is not known yet.
    int RowHeight(int row);
    // A row measured for the list's width and stored (many-lines mode).
    int MeasureRow(int row);
    // The list laid out again for new row heights.
    void Relayout();
    // The verse selection put back after the rows were made anew (the
    // window keeps it as runs of verses).
    std::function<void()> RestoreSelection;
    // A button changed the Bible style.
    std::function<void()> StyleChanged;

    // The Bible style's mode set, the buttons' glyphs following, and the
    // rows laid out again (a uniform height in one-line mode), the list
    // drawn once; the selection and the caret's verse stay selected.
    void SetLinesStyle(int style);
    // The grid button shows the style's grid; the list is drawn again.
    void ShowGrid();
    // The style's grid switched.
    void ToggleGrid();
};
