// The common background's switch on the live window (its button, menu item
// and action), deferred while the live window changes its text, and the
// screenshot of the live window.
#include "mainwindow/window/Main.h"

#include "core/ControlsUnit.h"
#include "core/FoldersUnit.h"
#include "core/ParamsUnit.h"
#include "mainwindow/panels/BackgroundChoicesUnit.h"
#include "mainwindow/window/SlideCommandQueueUnit.h"
#include "mainwindow/panels/CommonBackGrUnit.h"
#include "mainwindow/window/ScreenShotUnit.h"
#include "output/SlideFormUnit.h"
#include "platform/Exceptions.h"
#include "platform/MessageBoxUnit.h"
#include "platform/PostedCommand.h"

#include <QEvent>
#include <QScopeGuard>

namespace {

// A screenshot is being written: the key is not taken again meanwhile.
bool screenShotRunning = false;

} // namespace

void TMainForm::ToggleCommonBackGr(QObject *)
{
    // In its turn among the slide commands: a show or step given before it
    // has begun its change, which the switch then waits for.
    if (SlideCommands && !SlideCommands->Take([this] { ToggleCommonBackGr(); }))
        return;
    SyncCommonBackGrButton(OutputHost->ToggleCommonBackGr(SlideForm));
}

void TMainForm::SyncCommonBackGrButton(bool show)
{
    BackgroundChoices->ShowCommonSwitch(show);
    PostSlideMessage(UM_SHOWCOMMONBACKGR);
}

void TMainForm::ApplyCommonBackGrSwitch()
{
    if (SlideCommands && !SlideCommands->Take([this] { ApplyCommonBackGrSwitch(); }))
        return;
    OutputHost->ShowCommonBackGr(SlideForm);
}

// ===========================================================================
// Screenshot

void TMainForm::ReactionOnF11Execute(QObject *)
{
    if (screenShotRunning)
        return;
    screenShotRunning = true;
    const auto done = qScopeGuard([] { screenShotRunning = false; });
    const QString caption = MainTextMessages.value(tmScreenShotCaption);
    if (!SlideForm || SlideForm->TextLevel <= 0) {
        ShowMessageBox(MainTextMessages.value(tmShowSlideFirst), caption, MsgIcon::Warning, MsgButtons::OK, this);
        return;
    }
    const QString folder = ExpandDataPath(Params ? Params->screenshotfolder : QString());
    try {
        SaveScreenShot(SlideForm->ComposeFrame(), folder, ScreenShotName(SlideForm->FReferCommon));
    } catch (const EFileError &e) {
        // The file system's refusal is the operator's to read, not a crash.
        ShowMessageBox(MainErrorMessages.value(emScreenShotNotSaved) + e.message(), caption, MsgIcon::Warning, MsgButtons::OK, this);
        return;
    }
    ShowMessageBox(MainTextMessages.value(tmScreenShotSaved), caption, MsgIcon::Information, MsgButtons::OK, this);
}
