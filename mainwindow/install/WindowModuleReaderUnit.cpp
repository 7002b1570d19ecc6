/*
 * Passes what happens while modules are read on to the user interface. Loading steps go first to
 * the splash, when FormTitle is set, and then out as signals, so listeners hear of them with or
 * without a splash. Failures to open something become message boxes over m_boxParent, while a
 * missing book file takes the path of the base class, the not-found report and a signal.
 */
#include "mainwindow/install/WindowModuleReaderUnit.h"

#include "core/TextNotFoundUnit.h"
#include "core/TitleUnit.h"
#include "mainwindow/window/MainMessagesUnit.h"
#include "platform/MessageBoxUnit.h"

#include <QDir>

TWindowModuleReader::TWindowModuleReader(QWidget *boxParent) : m_boxParent(boxParent) {}

// The splash, while there is one, shows the loading as it goes.
void TWindowModuleReader::ShowLoadingCaption(const QString &moduleName)
{
    const QString caption = MainTextMessages.value(tmLoading) + QLatin1Char(' ') + moduleName;
    if (FormTitle)
        FormTitle->SetLoadingText(caption);
    emit loadingCaptionChanged(caption);
}

// The reader sets no font itself; the index goes out as a signal, so the change depends on a
// connected receiver.
void TWindowModuleReader::ApplyModuleFont(int index)
{
    emit moduleFontChanged(index);
}

void TWindowModuleReader::LoadingStarted()
{
    emit loadingStarted();
}

void TWindowModuleReader::LoadingFinished()
{
    // The splash is told before the signal goes out, so its loading display has ended by the time
    // receivers run.
    if (FormTitle)
        FormTitle->EndLoading();
    emit loadingFinished();
}

void TWindowModuleReader::ProgressStart(int total)
{
    if (FormTitle)
        FormTitle->StartSubProgress(total);
    emit loadingProgressStarted(total);
}

void TWindowModuleReader::ProgressStep()
{
    if (FormTitle)
        FormTitle->StepSubProgress();
    emit loadingProgressStepped();
}

namespace {

// Turns the fault into the number of its message. NotFound leaves the switch and shares the last
// return with any value outside the listed ones, so the function has a result for every input.
int notFoundMessage(TBookFileFault reason)
{
    switch (reason) {
    case TBookFileFault::NotFound:
        break;
    case TBookFileFault::Empty:
        return nfEmpty;
    case TBookFileFault::NotRegular:
        return nfNotRegular;
    case TBookFileFault::Unreadable:
        return nfUnreadable;
    }
    return nfNotFound;
}

} // namespace

void TWindowModuleReader::ReportMissingBookFile(const QString &moduleName, const QString &file, TBookFileFault reason)
{
    // The base class handles the fault first, since this override would otherwise replace its
    // handling; the signal comes last and carries no reason.
    TBibleQtReader::ReportMissingBookFile(moduleName, file, reason);
    ReportMissingFile(moduleName, file, notFoundMessage(reason));
    emit bookFileMissing(moduleName, file);
}

void TWindowModuleReader::ModuleDropped(qsizetype index)
{
    emit moduleDropped(index);
}

void TWindowModuleReader::ReportIniOpenFailed(const QString &iniPath)
{
    ShowMessageBox(MainErrorMessages.value(emTextFileNotOpened) + iniPath, MainErrorMessages.value(emErrorCaption),
                   MsgIcon::Error, MsgButtons::OK, m_boxParent);
}

void TWindowModuleReader::ReportModuleNotOpened(const QString &path, const QString &reason)
{
    ShowMessageBox(MainErrorMessages.value(emModuleNotOpened) + QDir::toNativeSeparators(path) + QLatin1Char('\n') +
                       reason,
                   MainErrorMessages.value(emErrorCaption), MsgIcon::Error, MsgButtons::OK, m_boxParent);
}

void TWindowModuleReader::ReportBookOpenFailed(const QString &bookFile, bool indexing)
{
    const QString text = MainErrorMessages.value(emBookNotOpened) + QLatin1Char(' ') + bookFile;
    // While indexing, the failure is only a warning and the text goes on with a hint and
    // CurrentModuleFolder, so that folder must already be the one of the module being indexed.
    if (indexing)
        ShowMessageBox(text + MainErrorMessages.value(emCheckModuleIni) + CurrentModuleFolder,
                       MainErrorMessages.value(emWarningCaption), MsgIcon::Warning, MsgButtons::OK, m_boxParent);
    else
        ShowMessageBox(text, MainErrorMessages.value(emErrorCaption), MsgIcon::Error, MsgButtons::OK, m_boxParent);
}

// The prefix and caption are fixed English texts, not entries of the message tables, so they stay
// the same whatever the tables hold.
void TWindowModuleReader::ReportLoadBibleIndexError(const QString &message)
{
    ShowMessageBox(QStringLiteral("LoadBibleIndex - ") + message, QStringLiteral("Error"), MsgIcon::Error,
                   MsgButtons::OK, m_boxParent);
}
