#include "mainwindow/SettingsPathsUnit.h"

// The page has no controls yet: only the module paths pass through it, so
// that OK stores what was loaded and added.
TSettingsPaths::TSettingsPaths(TSettingsForm &form) : TSettingsPage(form) {}

void TSettingsPaths::TSPathShow() {}

void TSettingsPaths::LoadModulePaths()
{
    m_moduleRows = Params->BiblePaths;
}

void TSettingsPaths::LoadPictureFolders() {}

void TSettingsPaths::LoadScreenShotFolder() {}

void TSettingsPaths::Store()
{
    Params->BiblePaths = m_moduleRows;
}

void TSettingsPaths::AddModuleRow(const QString &path, bool enabled)
{
    m_moduleRows.Add(path, enabled);
}
