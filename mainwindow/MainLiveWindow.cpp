// Where the live output window, its controller, the mirror windows and the
// thumbnail generators join the main window. The program has no live output
// window yet: each of these places does nothing until it has, and the preview
// stands for an output of the size the settings give it.
#include "mainwindow/Main.h"

#include "core/ParamsUnit.h"

#include <QGuiApplication>
#include <QScreen>

QSize TMainForm::LiveWindowSize() const
{
    // The size the live window takes on its monitor: the custom rectangle
    // for monitor 0, the n-th monitor's size, or the default output size for
    // a monitor that is not connected.
    if (!Params)
        return QSize(800, 600);
    if (Params->monitor == 0)
        return QSize(Params->CustomWidth, Params->CustomHeight);
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (Params->monitor > 0 && Params->monitor <= screens.size())
        return screens[Params->monitor - 1]->geometry().size();
    return QSize(Params->OutScreenWidth, Params->OutScreenHeight);
}

// Construction: the controller of the live window, told whether window
// transparency is available and which window it stays below.
void TMainForm::BindOutputControl() {}

// Settings applied: output geometry and monitor, page filling, animation rate.
void TMainForm::ApplyOutputSettings() {}

// The live window's background is picture miLiveBackground of DIBImageListMain.
void TMainForm::LinkLiveBackgrounds() {}

// The mirror output windows of the settings, pointed at the live window.
void TMainForm::CreateMirrorForms() {}

// Every show: the current style copied into the live window, which is placed
// on its monitor again.
void TMainForm::PrepareLiveWindow() {}

// The preview's variant and template objects copied onto the live window, or
// SlideUpdatePending while it changes its text.
void TMainForm::ApplyTemplateToLiveWindow() {}

// First show: the mirror of the live picture inside PreviewPanel, with the
// placeholder text MainTextMessages[26].
void TMainForm::CreateSlideViewport() {}

// The mirror windows of the settings pointed at the live picture.
void TMainForm::UpdateMirrorSources() {}

// Closing: the live window fades out and is waited for.
void TMainForm::HideLiveWindowAndWait() {}

// End of the run: the embedded mirror and the controller are freed.
void TMainForm::ReleaseOutputControl() {}

// First show: the finished-thumbnail handler of the picture pickers.
void TMainForm::BindThumbnails() {}

// First show: the thumbnail generators of the picture and template folders.
void TMainForm::RebuildThumbnails() {}
