#pragma once
// The main window's side of the plug-in pages without the window: which
// parts of the module bar a page shows, the plan dialogs' filter entries, the
// clickable head of a plug-in list row, and the drawing of such a row through
// its frame.
#include <QString>

class QPainter;
class QPalette;
class QRect;
class TPluginFrame;

// The parts of the module bar a page shows.
struct TPageBars
{
    bool Bar = false;        // Panel_MudulesSearch
    bool Tabs = false;       // PanelModulesSel with the module tabs
    bool Splitter = false;   // SplitterTransSearch, only between tabs and search
    bool Search = false;     // PanelSearch
    bool FastInput = false;  // PFastInput
    bool operator==(const TPageBars &) const = default;
};
// A plug-in page's bars from its TPluginPageFlags.
TPageBars PluginPageBars(int pageFlags);

// The plan dialogs' filter before any plug-in adds its entry: Bible, Text.
inline const QString PlanDialogBaseFilter =
    QStringLiteral("Lumiscript Plan File - Bible (*.lplb)|*.lplb|Lumiscript Plan File - Text(*.lplt)|*.lplt");
// The filter with one more entry "Lumiscript Plan File - <name> (<mask>)|<mask>".
QString AppendPlanFilter(const QString &filter, const QString &pluginName, const QString &mask);
// The number of "name|mask" entries of a filter.
int PlanFilterEntryCount(const QString &filter);

// A pointer at x lies over a row's clickable head of that width (the text
// starts 2 pixels in).
inline bool OverItemHead(int x, int headWidth)
{
    return x >= 2 && x <= headWidth;
}

// TPluginFocusSource to the list kind it names: lkJournal, lkPlan or -1.
int FocusSourceListKind(int focusSource);

// One row of a plug-in journal or plan list, drawn by the frame: a selected
// row of a list without the focus on the background lightened by 0.8 with
// the list's text colour, the row filled, the head in `fontName` underlined
// 2 pixels in (ownColours false only for the selected row of the focused
// list), then the tail after the head's width + 2.
void DrawPluginListRow(QPainter &painter, const QRect &row, TPluginFrame &frame, int list, int index, bool selected,
                       bool listFocused, const QPalette &palette, const QString &fontName);
