#include "mainwindow/SettingsFontsUnit.h"

// The page has no controls yet, so the steps have nothing to fill or store.
TSettingsFonts::TSettingsFonts(TSettingsForm &form) : TSettingsPage(form) {}

void TSettingsFonts::SetPreviewTexts() {}

void TSettingsFonts::Load() {}

void TSettingsFonts::Store() {}
