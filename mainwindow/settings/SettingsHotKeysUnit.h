#pragma once
// The page "Гор.Клавиши" of the settings dialog: a key box per changeable
// command of the main window, the question when a key is taken already, the
// named key sets of "hotkeys.ini" (saved and deleted at once, whatever the
// dialog's answer), and the page's steps in the dialog's construction,
// loading, OK and destruction.
#include "core/LocalizeUnit.h"
#include "mainwindow/settings/SettingsUnit.h"

#include <QList>

#include <memory>

class QComboBox;
class QLabel;
class QToolButton;
class THotKeySets;

class TSettingsHotKeys : public TSettingsPage
{
public:
    explicit TSettingsHotKeys(TSettingsForm &form);
    ~TSettingsHotKeys() override;

    // --- controls ----------------------------------------------------------------
    // The key boxes in the order of the key table (CBShowSlide … CBBlankSlide),
    // each offering the 36 key texts, and their labels.
    QList<QComboBox *> KeyCombos;
    QList<QLabel *> KeyLabels;
    // " - " and the names of the saved sets.
    QComboBox *CBHotKeys = nullptr;
    QToolButton *PSBDefaultHotKey = nullptr;
    QToolButton *PSBSaveHotKeys = nullptr;
    QToolButton *PSBDelHotKeys = nullptr;

    // "hotkeys.ini" while the dialog is loaded, and the key each box showed
    // after its last accepted change (name=key text per row).
    std::unique_ptr<THotKeySets> FHotKeySets;
    TValueList FRememberedKeys;

    // --- the dialog's steps ----------------------------------------------------
    // Construction: the key boxes bound to the rows of the key table.
    void BindKeyCombos();
    // Loading: the file of named key sets opened, no key remembered yet.
    void OpenHotKeySets();
    // Loading: the keys in force, the remembered keys and the set list.
    void Load();
    // OK: the keys into the settings and onto the main window's commands.
    void StoreHotKeys();
    // Destruction: the key set file and the remembered keys go; the key
    // table no longer points at the boxes.
    void Release();

    // --- handlers ----------------------------------------------------------------
    // The operator chose a key in a key box: a key another command has moves
    // to this one (Yes) or this box goes back to its remembered key (No).
    void CBShowSlideChange(QComboBox *sender);
    // A set chosen: every box shows its key in the set (" - ": the built-in keys).
    void CBHotKeysChange();
    // Every box shows the key in force since the last OK.
    void PSBDefaultHotKeyClick();
    // The boxes' keys saved as a set under a name asked for.
    void PSBSaveHotKeysClick();
    // The chosen set deleted after asking.
    void PSBDelHotKeysClick();
    // The set list refilled from the file, " - " on top and chosen.
    void FillHotKeySets();

private:
    // The set list's entry chosen by code; deleting needs a set.
    void selectSet(int index);
    // Every row's remembered key := its box's text.
    void rememberShownKeys();
    // The set file written; false (and said so) when it could not be.
    bool writeSets();
};
