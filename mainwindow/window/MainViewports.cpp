// The lower right of the main window: the preview or the slide viewport (the
// live window's picture) chosen on the viewport strip, and the slide viewport
// undocked into a panel of its own beside the preview, and docked back. The
// preview area does it (TPreviewArea); the window hands it the preview, the
// slide viewport and the settings through its host, and takes the slide
// buttons' clicks and presses from it.
#include "mainwindow/window/Main.h"

#include "core/ParamsUnit.h"
#include "mainwindow/panels/JournalPanelUnit.h"
#include "mainwindow/panels/PreviewAreaUnit.h"
#include "output/DoubleSlideFormUnit.h"
#include "output/OutScreenUnit.h"
#include "output/SlideFormUnit.h"

class TMainForm::TWindowPreviewHost : public TPreviewHost
{
public:
    explicit TWindowPreviewHost(TMainForm &form) : m_form(form) {}

    QWidget *Preview() const override { return m_form.PreviewForm; }
    QSize PreviewTarget() const override
    {
        const TOutScreenForm *preview = m_form.PreviewForm;
        return preview ? QSize(preview->TargetWidth(), preview->TargetHeight()) : QSize();
    }
    QWidget *SlideViewport() const override { return m_form.SlideViewport; }
    void RefreshSlideViewport() override
    {
        // The live window's picture as it is now, also while it is hidden.
        m_form.SlideViewport->SetPlaceholderOpacity(m_form.slideViewportPlaceholderOpacity());
        m_form.SlideViewport->RefreshFrame();
    }
    void ReleaseSlideViewportAspect() override { m_form.SlideViewport->AspectLock = false; }
    void ViewportTabChosen(int tab) override
    {
        if (Params)
            Params->SelectViewPortMode = tab;
    }
    void SlideViewportUndocked(bool undocked) override
    {
        if (Params)
            Params->RealViewportPos = undocked ? 1 : 0;
    }
    // The plan and history panel gives the room, the plan keeping its share.
    void ChangeRoomBeside(const std::function<void()> &change) override
    {
        m_form.JournalPanel->KeepPlanWidthAcross(change);
    }
    void SlideButtonClicked(QToolButton *button) override { m_form.SBSlideCtrlClick(button); }
    void SlideButtonPressed(QToolButton *button) override { m_form.SBSlideCtrlMouseDown(button); }

private:
    TMainForm &m_form;
};

TPreviewArea *TMainForm::createPreviewArea()
{
    return new TPreviewArea(std::make_unique<TWindowPreviewHost>(*this), this);
}

// ===========================================================================
// The tabs

int TMainForm::slideViewportPlaceholderOpacity() const
{
    if (!SlideForm || SlideForm->Frame().isNull())
        return 255;
    return SlideForm->WindowVisible() ? SlideForm->MirrorPlaceholderOpacity() : 0;
}

// ===========================================================================
// Undocking and docking

void TMainForm::NUnDocSlideViewportClick()
{
    PreviewArea->UndockSlideViewport();
}

void TMainForm::NDocSlideViewportClick()
{
    PreviewArea->DockSlideViewport();
}
