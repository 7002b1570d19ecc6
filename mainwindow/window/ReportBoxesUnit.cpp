/*
 * Shows message boxes with a lone OK button, for operator reports and for a live background that
 * failed.
 */
#include "mainwindow/window/ReportBoxesUnit.h"

#include "mainwindow/window/MainMessagesUnit.h"
#include "platform/MessageBoxUnit.h"

void TReportBoxes::OperatorReport(const QString &text, const QString &caption, MsgIcon kind)
{
    ShowMessageBox(text, caption, kind, MsgButtons::OK);
}

// The caption comes from the shared error texts.
void ShowLiveBackgroundFailure(const QString &reason)
{
    ShowMessageBox(reason, MainErrorMessages.value(emErrorCaption), MsgIcon::None, MsgButtons::OK);
}
