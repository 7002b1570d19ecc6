#include "mainwindow/SettingsHotKeysUnit.h"

// The page has no controls yet, so the steps have nothing to fill or store.
TSettingsHotKeys::TSettingsHotKeys(TSettingsForm &form) : TSettingsPage(form) {}

void TSettingsHotKeys::BindKeyCombos() {}

void TSettingsHotKeys::OpenHotKeySets() {}

void TSettingsHotKeys::Load() {}

void TSettingsHotKeys::StoreHotKeys() {}

void TSettingsHotKeys::Release() {}
