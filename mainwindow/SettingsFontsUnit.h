#pragma once
// The page "&Шрифты" of the settings dialog: the fonts shared by the display
// styles of every mode, with its steps in the dialog's construction, loading
// and OK.
#include "mainwindow/SettingsUnit.h"

class TSettingsFonts : public TSettingsPage
{
public:
    explicit TSettingsFonts(TSettingsForm &form);

    // Construction: the texts of the two previews.
    void SetPreviewTexts();
    // Loading: the fonts of the Bible style.
    void Load();
    // OK: the fonts into the style of every mode.
    void Store();
};
