#pragma once
// The output monitor and the mirror monitors of the settings dialog: the group
// "&Дисплей для слайда:" of the page "&Основные" and the mirror list of the
// page "Дополнительные", with their steps in the dialog's construction,
// loading, OK and destruction.
#include "mainwindow/SettingsUnit.h"

class QGroupBox;

class TSettingsMonitors : public TSettingsPage
{
public:
    // Makes the two groups on their pages; the dialog lays them out.
    explicit TSettingsMonitors(TSettingsForm &form);

    QGroupBox *GBSlideMonitor = nullptr; // on TSBasic
    QGroupBox *GBDoubleSlide = nullptr;  // on TabSheet1

    // Construction: the custom rectangle's size at 800 x 600, the sketch.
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
    // OK: the output geometry and "monitor".
    void StoreOutputMonitor();
    // OK: the custom rectangle, at least 320 x 240.
    void StoreCustomRect();
    // OK: the default size "width" and "height".
    void StoreDefaultSize();
    // OK: the mirror rows into the mirror list, the mirror windows made again.
    void StoreMirrors();
    // The dialog's page changed.
    void PCSettingsChange();
    // Destruction: the test screen of the output area, then the mirror rows
    // with their records.
    void FreeTestScreen();
    void ClearMirrorRows();
};
