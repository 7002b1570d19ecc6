#pragma once
// The page "Гор.Клавиши" of the settings dialog: the keys of the main
// window's commands and the named key sets, with its steps in the dialog's
// construction, loading, OK and destruction.
#include "mainwindow/SettingsUnit.h"

class TSettingsHotKeys : public TSettingsPage
{
public:
    explicit TSettingsHotKeys(TSettingsForm &form);

    // Construction: the key combo boxes bound to the rows of the key table.
    void BindKeyCombos();
    // Loading: the file of named key sets opened, no key remembered yet.
    void OpenHotKeySets();
    // Loading: the keys in force, the remembered keys and the set list.
    void Load();
    // OK: the keys into the settings and onto the main window's commands.
    void StoreHotKeys();
    // Destruction: the key set file and the remembered keys go; the key
    // table no longer points at the combo boxes.
    void Release();
};
