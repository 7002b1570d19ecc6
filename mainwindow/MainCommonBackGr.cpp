// The common background's switch on the live window (its button, menu item
// and action), deferred while the live window changes its text, and the
// screenshot of the live window.
#include "mainwindow/Main.h"

#include "core/ControlsUnit.h"
#include "core/FoldersUnit.h"
#include "core/ParamsUnit.h"
#include "mainwindow/CommonBackGrUnit.h"
#include "mainwindow/ScreenShotUnit.h"
#include "mainwindow/StylePanelUnit.h"
#include "output/SlideFormUnit.h"
#include "platform/Exceptions.h"
#include "platform/MessageBoxUnit.h"
#include "platform/PostedCommand.h"

#include <QEvent>
#include <QScopeGuard>
#include <QToolButton>

namespace {

// Without Params this is false, so the button then acts on the click. The click and mouse-down
// handlers test it in opposite senses, so one press and release switches the background once, not
// twice.
bool actOnPress()
{
    return Params && Params->showversbypressdown;
}

} // namespace

void TMainForm::BindCommonBackGr()
{
    SetPngButtonImage(StylePanel->PngILButtBackGr, 1, StylePanel->PngSBShowingBackGr);
    connect(StylePanel->PngSBShowingBackGr, &QToolButton::clicked, this, [this] { PngSBShowingBackGrClick(); });
    OnEvent(StylePanel->PngSBShowingBackGr, QEvent::MouseButtonPress, [this] { PngSBShowingBackGrMouseDown(); });
    // Qt sends the second press of a quick pair as a double click instead of a press, so without
    // this binding that press would be lost when the button acts on mouse down.
    OnEvent(StylePanel->PngSBShowingBackGr, QEvent::MouseButtonDblClick, [this] { PngSBShowingBackGrMouseDown(); });
}

void TMainForm::PngSBShowingBackGrClick()
{
    if (!actOnPress())
        ToggleCommonBackGr();
}

void TMainForm::PngSBShowingBackGrMouseDown()
{
    if (actOnPress())
        ToggleCommonBackGr();
}

// Takes a snapshot of the settings, the waiting switch and the live window, and lets
// ToggleCommonBackGrState decide from it. A deferred switch leaves Params->ShowCommonBackGr as it
// was and waits in OutputHost, while the button shows the new value at once.
void TMainForm::ToggleCommonBackGr(QObject *)
{
    TCommonBackGrState state;
    state.shown = Params && Params->ShowCommonBackGr;
    state.switchPending = OutputHost->CommonBackGrSwitchPending();
    state.pendingValue = OutputHost->PendingCommonBackGr();
    if (SlideForm) {
        state.textChanging = SlideForm->FPhase != 0;
        state.windowFadingIn = SlideForm->WindowFadeState == fdIn;
        state.blackScreenOn = SlideForm->IsBlackScreenOn();
        state.textVisible = SlideForm->TextLevel != 0;
    }
    const TCommonBackGrToggle toggle = ToggleCommonBackGrState(state);
    if (toggle.deferred) {
        // The value goes in before the flag is raised, so a raised flag stands for this value and
        // not an earlier one.
        OutputHost->SetPendingCommonBackGr(toggle.value);
        OutputHost->SetCommonBackGrSwitchPending(true);
    } else {
        if (toggle.showAtOnce && SlideForm) {
            SlideForm->SetCommonBackGrVisible(true);
            SlideForm->SetCommonBackGrAlpha(255);
        }
        if (Params)
            Params->ShowCommonBackGr = toggle.value;
    }
    // A black screen ended but still showing its picture is taken away.
    if (SlideForm && SlideForm->BlackState == bkNone && SlideForm->DIBImageBlackScreen().Visible()) {
        SlideForm->BlackState = bkBlack;
        SlideForm->HideBlackScreen(0);
    }
    SyncCommonBackGrButton(toggle.value);
}

// Image 1 stands for shown and 0 for hidden. The live window is not touched here; the command is
// posted, so the caller finishes first.
void TMainForm::SyncCommonBackGrButton(bool show)
{
    SetPngButtonImage(StylePanel->PngILButtBackGr, show ? 1 : 0, StylePanel->PngSBShowingBackGr);
    StylePanel->PngSBShowingBackGr->setProperty("ImageIndex", show ? 1 : 0);
    PostCommand(this, UM_SHOWCOMMONBACKGR);
}

void TMainForm::ShowCommonBackGrCommand()
{
    // During a change of text the live window takes the waiting switch when it ends.
    if (SlideForm && SlideForm->FPhase != 0)
        return;
    // The flag is lowered even when there is no live window, so a waiting switch does not linger.
    // The early return above leaves it raised.
    OutputHost->SetCommonBackGrSwitchPending(false);
    if (SlideForm)
        SlideForm->ApplyPendingCommonBackGr();
}

// ===========================================================================
// Screenshot

void TMainForm::ReactionOnF11Execute(QObject *)
{
    // The message boxes below are modal and keep handling events, so a second F11 could come in
    // while one is open; the flag turns it away.
    if (ScreenShotRunning)
        return;
    ScreenShotRunning = true;
    // Lowers the flag on every way out: the early returns, the normal end, and an exception other
    // than EFileError, which is not caught here.
    const auto done = qScopeGuard([this] { ScreenShotRunning = false; });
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
