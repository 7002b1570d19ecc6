#pragma once
// The page "&Пути" of the settings dialog: the module paths with their
// enabled flags, the picture folders and the screenshot folder, with its
// steps in the dialog's loading and OK.
#include "core/ParamsUnit.h"
#include "mainwindow/SettingsUnit.h"

class TSettingsPaths : public TSettingsPage
{
public:
    explicit TSettingsPaths(TSettingsForm &form);

    // The page was shown.
    void TSPathShow();
    // Loading: the module paths with their enabled flags.
    void LoadModulePaths();
    // Loading: the picture folders with their subfolder flags.
    void LoadPictureFolders();
    // Loading: the screenshot folder.
    void LoadScreenShotFolder();
    // OK: the picture folders, the module paths, then the screenshot folder
    // into the settings.
    void Store();

    // A module path appended with its enabled flag.
    void AddModuleRow(const QString &path, bool enabled);
    // The module paths as OK stores them.
    const TPathList &ModuleRows() const { return m_moduleRows; }

private:
    // Stand-in for the page's module list, which has no control yet: the
    // paths as loaded and added, stored back by OK.
    TPathList m_moduleRows;
};
