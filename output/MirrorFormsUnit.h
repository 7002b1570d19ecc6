#pragma once
// The mirror windows of the live output that are open now: one per enabled
// mirror target of the settings (TDoubleMonitor), on its monitor or on a
// rectangle of its own. Made at start-up and again after the settings
// dialog's OK; the application owns the windows.
#include "core/ClassesListUnit.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class TDoubleMonitor;

// Closes the open mirror windows and opens one per enabled target whose
// monitor is attached (its bounds) or which is a rectangle of its own, in
// list order. Targets of other monitors open nothing and stay stored.
void CreateMirrorForms(const TClassesList<TDoubleMonitor> &targets);
// Frees every open mirror window and empties the list.
void FreeMirrorForms();

// The open mirror windows; a window freed elsewhere reads as null.
extern QList<QPointer<QWidget>> MirrorForms;
// Makes the mirror window of a target (its monitor index, or 256 for a
// rectangle) as a top-level window with its own taskbar entry, showing the
// live output; InstallMirrorFormFactory installs it at start-up. While it is
// unset no mirror window opens.
extern std::function<QWidget *(int mirrorIndex)> CreateMirrorForm;
