#pragma once
// The windows the translation editor can translate from the main window: a
// window's texts can only be listed while it exists (its construction records
// them and registers its message tables), so the windows that do not live for
// the whole run are made here for the purpose, never shown.
#include <QStringList>

class QWidget;

// The selector's entries, in order: the windows' names ("LocalizeForm" stands
// for the editor itself, whose texts are kept as "LocalizeTranslateForm").
const QStringList &TranslatableFormNames();

// The window of selector entry `index`, null for an index outside the list or
// a window that cannot be had. callerFrees is set when the window was made for
// the caller, who frees it; such a window has no owner and is not shown.
QWidget *CreateFormForTranslation(int index, bool &callerFrees);
