// The start-up steps and their report of a data folder that could not be made
// or takes no file, which the operator's host shows (OperatorReportUnit).
// It lives apart from the folders themselves so that the programs that use
// them and show no window (the sample songbook writer) link without widgets.
#include "core/CoreMessagesUnit.h"
#include "core/FoldersUnit.h"
#include "core/LocalizeUnit.h"
#include "core/OperatorReportUnit.h"
#include "core/ParamsUnit.h"
#include "core/QtTextsUnit.h"

#include "platform/FileUtils.h"

#include <QDir>

void ReportDataFolderError()
{
    const QString error = DataFolderError();
    if (error.isEmpty())
        return;
    // Told once the language chosen is loaded (when the folder holds it), the
    // system's reason in the same language.
    const TStartupMessage text = DataFolderExists() ? smDataFolderReadOnly : smDataFolderNotMade;
    TellOperator(StartupMessages.value(text).arg(QDir::toNativeSeparators(DataFolder), error), ApplicationTitle(),
                 MsgIcon::Error);
}

void RunStartupSteps()
{
    // Qt's own texts in the built-in Russian until the chosen language is loaded.
    InstallQtTexts(QtTextsLanguage(QString(), QString()));
    // A settings file that could not be read leaves the run on defaults: said
    // now, before the splash, not first at the end of the run.
    if (Params)
        Params->ReportRefusedFile();
    DeleteStartupLog();
    // What saves killed with the program left behind (their temporary files).
    FileUtils::removeStaleTemporaries(DataFolder, 2);
    // The language chosen in the settings file, before the first window.
    LoadStartupLanguage();
    // Said once, before the splash: the run goes on without a data folder.
    ReportDataFolderError();
}
