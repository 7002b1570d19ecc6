// Where the live output window, its controller, the mirror windows and the
// thumbnail generators join the main window. The program has no live output
// window yet: each of its places does nothing until it has, and the preview
// stands for an output of the size the settings give it.
#include "mainwindow/Main.h"

#include "core/ParamsUnit.h"

#include <QGuiApplication>
#include <QLabel>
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

// The output controller shows the live window for the common background's fade.
void TMainForm::ShowSlideWindow() {}

// A common background chosen during a crossfade goes into the live window's
// incoming picture when the crossfade ends.
void TMainForm::LoadPendingCommonBackground() {}

bool TMainForm::FrameRateVisible() const
{
    return Label3D13->isVisible();
}

void TMainForm::SetFrameRateText(const QString &text)
{
    Label3D13->setText(text);
}

void TMainForm::BindThumbnails()
{
    if (Params)
        Params->SetOnImgLoad([this](TThumbnail *sender, int index) { ThumbnailImgLoad(sender, index); });
}

void TMainForm::RebuildThumbnails()
{
    if (Params)
        Params->RebuildThumbnails();
}

// The pickers and their buttons show a finished thumbnail; until they exist
// there is nothing to refresh.
void TMainForm::ThumbnailImgLoad(TThumbnail *, int) {}
