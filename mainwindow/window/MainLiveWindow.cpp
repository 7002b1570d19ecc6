// Where the live output window, its controller, the mirror windows and the
// thumbnail generators join the main window.
#include "mainwindow/window/Main.h"

#include "core/ParamsUnit.h"
#include "mainwindow/lists/CoolTabSet.h"
#include "mainwindow/keys/KeyDispatcherUnit.h"
#include "mainwindow/panels/PreviewAreaUnit.h"
#include "mainwindow/window/SlideCommandQueueUnit.h"
#include "output/DoubleSlideFormUnit.h"
#include "output/MirrorFormsUnit.h"
#include "output/OutScrControlUnit.h"
#include "output/OutScreenUnit.h"
#include "output/SlideFormUnit.h"
#include "platform/MonitorsUnit.h"
#include "platform/PostedCommand.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>

QSize TMainForm::LiveWindowSize() const
{
    if (SlideForm)
        return QSize(SlideForm->TargetWidth(), SlideForm->TargetHeight());
    // Without a live window (tests): the size it would take on its monitor.
    if (!Params)
        return QSize(800, 600);
    if (Params->monitor <= 0)
        return QSize(Params->CustomWidth, Params->CustomHeight);
    // Numbered as the live window numbers them.
    const QList<QRect> monitors = Monitors::Rects();
    if (Params->monitor > 0 && Params->monitor <= monitors.size())
        return monitors[Params->monitor - 1].size();
    return QSize(Params->OutScreenWidth, Params->OutScreenHeight);
}

// Construction: the controller of the live window, told whether window
// transparency is available and which window it stays below; the key
// dispatcher for the window's actions.
void TMainForm::BindOutputControl()
{
    OutputCaptionTable = &MainTextMessages;
    if (SlideForm) {
        OutScrControl = std::make_unique<TOutScrControl>(SlideForm);
        OutScrControl->SetTransparencySupported(true);
        OutScrControl->SetMainWindow(this);
    }
    KeyDispatcher = std::make_unique<TKeyDispatcher>(this);
    for (QAction *action : ActionList)
        KeyDispatcher->AddAction(action);
    // Its filter comes after the dispatcher's, so that it sees a key first.
    SlideCommands = std::make_unique<TSlideCommandQueue>(
        [this](int message) { PostCommand(this, message, TSlideCommandQueue::WakeMark); });
    SlideCommands->RunBeforeInput(QCoreApplication::instance());
}

// Settings applied: output geometry and monitor, page filling, animation rate.
void TMainForm::ApplyOutputSettings()
{
    if (!OutScrControl || !Params)
        return;
    OutScrControl->SetOutputGeometry(Params->OutScreenWidth, Params->OutScreenHeight, Params->monitor);
    OutScrControl->SetPercentFillingPage(Params->percentfillingpage);
    OutScrControl->SetAnimTimerFreq(Params->AnimTimerFreq);
}

// The live window's background is picture 1 of the main picture list.
void TMainForm::LinkLiveBackgrounds()
{
    if (OutScrControl)
        OutScrControl->LinkBackGrImages();
}

// The mirror output windows of the settings, pointed at the live window.
void TMainForm::CreateMirrorForms()
{
    if (Params)
        ::CreateMirrorForms(Params->DoubleMonitors);
}

void TMainForm::SyncOutputPlacement()
{
    if (SlideForm && OutScrControl) {
        if (CurrentPluginParams)
            SlideForm->Style = CurrentPluginParams->SlideParams;
        OutScrControl->PlaceOnMonitor();
    }
    if (!PreviewForm)
        return;
    const QSize live = LiveWindowSize();
    if (live.width() == PreviewForm->TargetWidth() && live.height() == PreviewForm->TargetHeight())
        return;
    // The output changed its size: the preview measures its pages anew.
    PreviewForm->SetOutputSize(live.width(), live.height());
    FitPreview();
    PreviewForm->ShowQuote(PreviewForm->FQuote, PreviewForm->CurrentPage());
    FitReferenceLines();
}

// The preview's variant and template objects copied onto the live window, or
// waiting in SlideUpdatePending while the live window changes its text.
void TMainForm::ApplyTemplateToLiveWindow(bool atRest)
{
    if (!SlideForm || !PreviewForm)
        return;
    if (SlideForm->FPhase != 0) {
        SlideUpdatePending = true;
        return;
    }
    if (SlideForm->ParamsVariant() != PreviewForm->ParamsVariant())
        SlideForm->SetParamsVariant(PreviewForm->ParamsVariant());
    if (CurrentPluginParams && CurrentPluginParams->Scheme)
        PreviewForm->CopyObjectsTo(SlideForm, nullptr, CurrentPluginParams->Scheme.get());
    if (atRest || SlideForm->TextLevel > 0)
        SlideForm->PlaceObjectsAtRest();
    SlideUpdatePending = false;
}

// First show: the mirror of the live picture beside the preview in its panel,
// over the preview's bounds, with the placeholder text of the window's text
// table.
void TMainForm::CreateSlideViewport()
{
    if (!SlideForm || !PreviewForm || SlideViewport)
        return;
    TDoubleSlideForm::NextOwnTaskbar = false;
    SlideViewport = new TDoubleSlideForm(PreviewForm->parentWidget());
    SlideViewport->setObjectName(QStringLiteral("SlideViewport"));
    SlideViewport->SetSource(SlideForm);
    SlideViewport->SetPlaceholderText(MainTextMessages.value(tmNoSlide));
    SlideViewport->SetPlaceholderVisible(true);
    SlideViewport->SetPlaceholderOpacity(slideViewportPlaceholderOpacity());
    SlideViewport->hide();
    // Fitting the preview lays the viewport over it.
    FitPreview();
}

// The mirror windows of the settings pointed at the live picture.
void TMainForm::UpdateMirrorSources()
{
    if (!SlideForm || !Params)
        return;
    for (const QPointer<QWidget> &w : MirrorForms)
        if (auto *mirror = qobject_cast<TDoubleSlideForm *>(w.data()))
            mirror->SetSource(SlideForm);
}

// Closing: the live window fades out and is waited for.
void TMainForm::HideLiveWindowAndWait()
{
    if (OutScrControl)
        OutScrControl->HideSlideAndWait();
}

// End of the run: the embedded mirror and the controller are freed.
void TMainForm::ReleaseOutputControl()
{
    delete SlideViewport;
    SlideViewport = nullptr;
    OutScrControl.reset();
    KeyDispatcher.reset();
}

// Construction, before the controls exist: what the index builder and the
// slide surfaces use of the window.
void TMainForm::BindHosts()
{
    TIndexHostParts index;
    index.BibleModules = &BibleModules;
    index.UpdateIndexProgress = [this] { UpdateSearchPanel(CTSBooks->TabIndex()); };
    index.SearchDone = [this](TSearchStringThread *sender, const TReferenceList &results) {
        SearchDone(sender, results);
    };
    index.WakeIndexBuilder = [this] { WakeIndexThread(); };
    IndexHost = std::make_unique<TWindowIndexHost>(std::move(index));

    TOutputHostParts output;
    output.MainImages = &DIBImageListMain;
    output.ExtImages = &DIBImageListExt;
    output.Preview = [this]() -> TOutScreenSurface * { return PreviewForm; };
    output.TemplatePending = &SlideUpdatePending;
    output.VerseRanges = &VerseRanges;
    output.FrameRate = [this]() -> TFrameRateDisplay * { return PreviewArea; };
    output.LiveWindowSize = [this] { return LiveWindowSize(); };
    output.ShowSlideWindow = [this] {
        if (OutScrControl)
            OutScrControl->ShowSlideWindow();
    };
    output.LoadPendingCommonBackground = [this] { LoadPendingCommonBackground(); };
    output.HideSlide = [this] { HideSlide(); };
    output.SlidePrevPage = [this] { SlidePrevPage(); };
    output.SlideNextPage = [this] { SlideNextPage(); };
    output.DockSlideViewport = [this] { NDocSlideViewportClick(); };
    OutputHost = std::make_unique<TWindowOutputHost>(std::move(output));

    TSettingsHostParts settings;
    settings.ModuleReader = ModuleReader.get();
    settings.LiveWindow = [this] { return OutScrControl.get(); };
    settings.ApplyHotKeys = [this] { ApplyHotKeys(); };
    settings.RebuildModuleCatalogue = [this] { RebuildModuleCatalogue(); };
    SettingsHost = std::make_unique<TWindowSettingsHost>(std::move(settings));
}

void TMainForm::BindThumbnails()
{
    // The settings store and its generators outlive the window: a thumbnail
    // that finishes after it is gone goes nowhere.
    if (Params)
        Params->SetOnImgLoad([window = QPointer<TMainForm>(this)](TThumbnail *sender, int index) {
            if (window)
                window->ThumbnailImgLoad(sender, index);
        });
}
