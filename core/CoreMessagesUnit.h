#pragma once
// The texts the program's core tells the user before and beside any window:
// what the start-up finds (a data folder that cannot be made or written, the
// program already running on it), and the reasons of failed file operations
// by the system's error number. Both are message tables of the main window's
// section of a language file, so that they follow the language chosen like
// every other text.
#include <QString>
#include <QStringList>

// The start-up's texts, ended by "ENDOFMESSAGES".
extern QStringList StartupMessages;
enum TStartupMessage {
    // A data folder that could not be made ("%1" the folder, "%2" the reason).
    smDataFolderNotMade = 0,
    // A data folder that takes no file ("%1" the folder, "%2" the reason).
    smDataFolderReadOnly = 1,
    // A second start on a data folder the program already runs on.
    smAlreadyRunning = 2,
};

// The reasons of file errors, one per error number of FileErrorCodes (in
// that order), ended by "ENDOFMESSAGES".
extern QStringList FileErrorMessages;
// The error numbers (errno) FileErrorMessages has texts for; the reasons of
// any other number are the system's own.
const QList<int> &FileErrorCodes();

// Registers both tables with the language engine under the main window's
// name (the first time, recording their built-in texts; every time, putting
// the loaded language's texts into them), then makes FileErrorMessages the
// reasons every file error is told with (SystemErrorText). The start-up calls
// it before the settings are read and the main window whenever its language
// changes. Without an engine only the reasons are given, as they stand.
void LocalizeCoreMessages();
// Makes FileErrorMessages as it stands the reasons file errors are told with.
void PublishFileErrorTexts();
