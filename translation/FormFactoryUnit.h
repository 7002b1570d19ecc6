#pragma once
// The windows the translation editor can translate from the main window: a
// window's texts can only be listed while it exists (its construction records
// them and registers its message tables), so the windows that do not live for
// the whole run are made here for the purpose, never shown.
#include <QStringList>

class QWidget;
class TBackgroundChoices;
class TSettingsHost;

// What the factory takes of the main window: the window itself, its
// background choices, whose pickers keep their browser windows, and the host
// a settings dialog made here is given. Whoever makes the main window hands
// them over once it stands and takes them back (an empty one) before it goes.
struct TTranslatedWindow
{
    QWidget *Window = nullptr;
    TBackgroundChoices *Backgrounds = nullptr;
    TSettingsHost *Settings = nullptr;
};
void SetTranslatedWindow(const TTranslatedWindow &window);

// The selector's entries, in order: the windows' names ("LocalizeForm" stands
// for the editor itself, whose texts are kept as "LocalizeTranslateForm").
const QStringList &TranslatableFormNames();

// The window of selector entry `index`, null for an index outside the list or
// a window that cannot be had (the main window's and its pickers' while none
// was handed over). callerFrees is set when the window was made for the
// caller, who frees it; such a window has no owner and is not shown.
QWidget *CreateFormForTranslation(int index, bool &callerFrees);
