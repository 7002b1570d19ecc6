#pragma once
// The reasons the system gives for failed file operations, as the program
// tells them. Every reason built from an error number (errno) goes through
// here, so that all are told the same way: in the interface's language for
// the numbers the interface has texts for (given by the layer that knows the
// language), the system's own text (strerror) for the others.
#include <QHash>
#include <QString>

// The reason for the error number `code`.
QString SystemErrorText(int code);

// The interface's texts by error number from now on (replacing those given
// before; an empty table leaves every number to the system's text). Any
// thread may ask for a reason while the GUI thread gives new texts.
void SetSystemErrorTexts(const QHash<int, QString> &texts);
