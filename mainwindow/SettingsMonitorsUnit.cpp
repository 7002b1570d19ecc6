/*
 * Creates the two group boxes on their dialog pages and names them; the other steps are empty and
 * change neither the dialog nor the settings.
 */
#include "mainwindow/SettingsMonitorsUnit.h"

#include <QGroupBox>

// The groups hold no controls yet, so the steps have nothing to fill or store.
TSettingsMonitors::TSettingsMonitors(TSettingsForm &form) : TSettingsPage(form)
{
    // Both pages must exist before this constructor runs: each becomes the parent of its box and
    // deletes it, so nothing here frees the boxes.
    GBSlideMonitor = new QGroupBox(QStringLiteral("&Дисплей для слайда:"), form.TSBasic);
    GBSlideMonitor->setObjectName(QStringLiteral("GBSlideMonitor"));
    GBDoubleSlide = new QGroupBox(QStringLiteral("&Дублирование слайда на мониторы:"), form.TabSheet1);
    GBDoubleSlide->setObjectName(QStringLiteral("GBDoubleSlide"));
}

void TSettingsMonitors::PrepareCustomArea() {}

void TSettingsMonitors::CreateTestScreen() {}

void TSettingsMonitors::BuildMonitorLists() {}

void TSettingsMonitors::SelectOutputMonitor() {}

void TSettingsMonitors::ShowLampPictures() {}

void TSettingsMonitors::LoadSizes() {}

void TSettingsMonitors::StoreOutputMonitor() {}

void TSettingsMonitors::StoreCustomRect() {}

void TSettingsMonitors::StoreDefaultSize() {}

void TSettingsMonitors::StoreMirrors() {}

void TSettingsMonitors::PCSettingsChange() {}

void TSettingsMonitors::FreeTestScreen() {}

void TSettingsMonitors::ClearMirrorRows() {}
