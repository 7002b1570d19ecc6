#pragma once
// The output monitor and the mirror monitors of the settings dialog: the group
// "&Дисплей для слайда:" of the page "&Основные" (where the live window goes,
// its default size, a sketch of the output area beside the primary monitor
// and a test screen on it) and the mirror list of the page "Дополнительные"
// (monitors and rectangles of their own that repeat the live window, each
// with a test screen), with their steps in the dialog's construction,
// loading, OK and destruction.
#include "core/ClassesListUnit.h"
#include "mainwindow/settings/SettingsUnit.h"
#include "platform/MonitorsUnit.h"

#include <QIcon>
#include <QList>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TDoubleMonitor;
class TMirrorTargetScreen;
class TPanel;
class TTestScreenForm;

// --- what the page shows, free of widgets ----------------------------------------
// The entry of a monitor in the monitor list: its name, after "Основной - "
// for the primary one. A monitor is named by its maker and model, else by
// the window system's name of its screen.
QString MonitorEntryText(const Monitors::TMonitor &monitor);
// The monitor's name "на" the output it hangs on (the name alone when the
// monitor tells no maker or model).
QString MonitorInfoText(const Monitors::TMonitor &monitor);
// The caption of a monitor's mirror row: its entry "на" its output.
QString MirrorRowCaption(const Monitors::TMonitor &monitor);
// "Виртуальный", "Основной" or "Не основной".
QString MonitorStatusText(const Monitors::TMonitor &monitor);

// Entry 0 of the monitor list is the custom rectangle, entry n monitor n
// (from 1) of `monitorCount`, and an entry after them the configured monitor
// that is not connected. The number OK stores for an entry (0 for none),
// and the entry of a monitor number.
int MonitorNumberOfEntry(int itemIndex, int monitorCount, int configured);
int EntryOfMonitorNumber(int number, int monitorCount);

// The two panels of the sketch, in its pixels: the primary monitor and the
// output area, scaled together into the sketch with 8 pixels round them and
// centred, every value truncated.
struct TSketchPanels
{
    QRect Primary;
    QRect Output;
};
TSketchPanels SketchPanels(const QSize &sketch, const QRect &primary, const QRect &output);

// Where the sketch's four labels go, in its pixels, for labels of the sizes
// given: each inside its own panel where it fits whole, else just outside
// it; never over or right beside another label, never clipped by the sketch, and the
// primary's never under the output panel, which lies above the primary. The
// output's size comes first, then its place, the primary's size and its
// place. A label that has no such place is left out (an empty rectangle).
struct TSketchLabels
{
    QRect PrimaryPos, PrimarySize, OutputPos, OutputSize;
};
TSketchLabels SketchLabelPlaces(const QSize &sketch, const TSketchPanels &panels, const QSize &primaryPos,
                                const QSize &primarySize, const QSize &outputPos, const QSize &outputSize);

// What OK stores from a default-size field: its number; an empty field, 0 or
// no number keeps the size stored before.
int DefaultSizeValue(const QString &field, int before);

class TSettingsMonitors : public TSettingsPage
{
public:
    // Makes the two groups on their pages; the dialog lays them out.
    explicit TSettingsMonitors(TSettingsForm &form);
    ~TSettingsMonitors() override;

    // --- the output group, on TSBasic ----------------------------------------------
    QGroupBox *GBSlideMonitor = nullptr;
    QLabel *LMonitors = nullptr;
    // Drop-down list: the custom rectangle, the monitors, perhaps the
    // configured monitor that is not connected. Rebuilt whenever it drops down.
    QComboBox *CBMonitors = nullptr;
    QLabel *STStatus = nullptr;
    QLabel *STMonInfo = nullptr;
    // Pages "Info" (the chosen monitor's place and size) and "Custom" (the
    // custom rectangle's spin edits).
    QStackedWidget *NBScreenParam = nullptr;
    QLabel *LMonPos = nullptr;
    QLabel *STMonPos = nullptr;
    QLabel *LMonSize = nullptr;
    QLabel *STMonSize = nullptr;
    QLabel *LCustomLeft = nullptr;
    QSpinBox *JvSECustomLeft = nullptr;
    QLabel *LCustomTop = nullptr;
    QSpinBox *JvSECustomTop = nullptr;
    QLabel *LCustomWidth = nullptr;
    QSpinBox *JvSECustomWidth = nullptr;
    QLabel *LCustomHeight = nullptr;
    QSpinBox *JvSECustomHeight = nullptr;
    // "Размеры по умолчанию": the size for a configured monitor that is not connected.
    QGroupBox *GBMonDefSize = nullptr;
    QLabel *LMonDefWidth = nullptr;
    QLineEdit *EMonDefWidth = nullptr;
    QLabel *LMonDefHeight = nullptr;
    QLineEdit *EMonDefHeight = nullptr;
    // The sketch: the primary monitor and the output area.
    TPanel *PanelDemo = nullptr;
    TPanel *PanelMonPrim = nullptr;
    QLabel *LMonPrimPos = nullptr;
    QLabel *LMonPrimSize = nullptr;
    TPanel *PanelMonSec = nullptr;
    QLabel *LMonSecPos = nullptr;
    QLabel *LMonSecSize = nullptr;
    // Shows or hides the output area's test screen.
    QToolButton *PSBMainSlideWin = nullptr;

    // --- the mirror group, on TabSheet1 --------------------------------------------
    QGroupBox *GBDoubleSlide = nullptr;
    // A row per monitor, then the rectangles of their own and the mirrors of
    // monitors that are not connected; ticked rows are mirrored.
    QTreeWidget *LVDoubleSlide = nullptr;
    QToolButton *PSBAddCustomMonitor = nullptr;
    QToolButton *PSBDelCustomMonitor = nullptr;
    QGroupBox *GBDoubleMonCoords = nullptr;
    QLabel *LDoubleMonX = nullptr;
    QSpinBox *JvSEDoubleMonX = nullptr;
    QLabel *LDoubleMonY = nullptr;
    QSpinBox *JvSEDoubleMonY = nullptr;
    QLabel *LDoubleMonWidth = nullptr;
    QSpinBox *JvSEDoubleMonWidth = nullptr;
    QLabel *LDoubleMonHeight = nullptr;
    QSpinBox *JvSEDoubleMonHeight = nullptr;
    QToolButton *PSBShowDoubleSlideWin = nullptr;

    // Item 0 the unlit lamp, item 1 the lit one.
    QList<QIcon> PngILLBulb;

    // --- state -------------------------------------------------------------------------
    // True while the monitor list is rebuilt: the rows' ticks are then set
    // from their records, not the other way round.
    bool FRefreshingMonitors = false;
    bool FTestScreenShown = false;
    // The output area's test screen.
    std::unique_ptr<TTestScreenForm> FTestScreen;
    // One record per mirror row, in row order, owned here.
    std::vector<std::unique_ptr<TMirrorTargetScreen>> MirrorRecords;

    // --- the dialog's steps ------------------------------------------------------------
    // Construction: the custom rectangle's size at 800 x 600.
    void PrepareCustomArea();
    // Construction: the test screen of the output area.
    void CreateTestScreen();
    // Construction: the monitor list and the mirror rows built, then the
    // stored mirror entries loaded into the rows.
    void BuildMonitorLists();
    // Construction: the configured monitor selected, the custom rectangle
    // loaded, and the monitor change handled.
    void SelectOutputMonitor();
    // Construction: the unlit lamps of the two position buttons.
    void ShowLampPictures();
    // Loading: the primary monitor's size and the default size.
    void LoadSizes();
    // OK: the live window placed on the chosen monitor, and "monitor".
    void StoreOutputMonitor();
    // OK: the custom rectangle, at least 320 x 240.
    void StoreCustomRect();
    // OK: the default size "width" and "height".
    void StoreDefaultSize();
    // OK: the mirror rows into the mirror list, the mirror windows made again
    // and shown while the live window is.
    void StoreMirrors();
    // The dialog's page changed: the mirror's show button is disabled.
    void PCSettingsChange();
    // Destruction: the test screen of the output area.
    void FreeTestScreen();
    // Frees every row's record (with its test screen) and removes the rows.
    void ClearMirrorRows();

    // --- the lists -----------------------------------------------------------------------
    // Rebuilds the monitor list and the monitors' mirror rows, keeping the
    // selected entry and every row's record; true.
    bool RefreshMonitorList();
    // The rows' records, copied (without test screens) to the end of `list`
    // after it is emptied; without keepShowFlags no copy's test screen is
    // marked shown.
    void StoreMirrorRows(TClassesList<TDoubleMonitor> &list, bool keepShowFlags) const;
    // The entries into the rows: an entry of a connected monitor into that
    // monitor's row, any other into a row of its own.
    void LoadMirrorRows(const TClassesList<TDoubleMonitor> &list);
    // The monitor number the selected entry stands for.
    int SelectedMonitorNumber() const;

    // --- test screens -------------------------------------------------------------------
    // Lights or darkens the button's lamp; shows the record's test screen on
    // its area below the dialog, or hides it.
    void ShowTestScreen(TMirrorTargetScreen *record, QToolButton *button, bool show);
    // Restacks the window directly below the dialog without activating,
    // moving or resizing it; with takeFocus the dialog has the focus then.
    void PlaceBelowDialog(QWidget *window, bool takeFocus);

    // --- handlers ------------------------------------------------------------------------
    void CBMonitorsChange();
    void CBMonitorsDropDown();
    // Any of the four custom spin edits.
    void JvSECustomTopChange();
    // The default-size fields: digits, at most 4; a key becomes null when
    // it is not taken.
    void EMonDefKeyPress(QLineEdit *edit, QChar &key);
    void PSBMainSlideWinClick();
    void LVDoubleSlideClick();
    void LVDoubleSlideChange(QTreeWidgetItem *item);
    void JvSEDoubleMonXChange();
    void JvSEDoubleMonYChange();
    void JvSEDoubleMonWidthChange();
    void JvSEDoubleMonHeightChange();
    void PSBShowDoubleSlideWinClick();
    void PSBAddCustomMonitorClick();
    void PSBDelCustomMonitorClick();

protected:
    // The default-size fields' keys go to their key handler first.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createOutputGroup();
    void createMirrorGroup();
    QTreeWidgetItem *addMirrorRow(const QString &caption, std::unique_ptr<TMirrorTargetScreen> record);
    // The selected row's index, -1 for none.
    int selectedMirrorRow() const;
    // The area a record's mirror covers: its monitor's bounds while that
    // monitor is connected, else its own rectangle.
    QRect mirrorArea(const TDoubleMonitor &record) const;
    void placeSketch(const QRect &output);
    void placeSketchLabels();
    // The selected record's rectangle from the four spin edits; its test
    // screen follows.
    void takeMirrorSpins();

    // Monitors listed at the last rebuild.
    int m_listedMonitors = 0;
};
