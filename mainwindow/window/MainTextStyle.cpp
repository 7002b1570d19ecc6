// The style panel of the main window: the window's side of the active
// mode's colours, the outline and shadow switches, the four option switches
// and what each page allows of them, the extended font settings popup, the
// hover hints, and the style pushed to the preview and the live window. The
// panel does the steps; the window answers it through a host and its
// handlers hand the operator's steps to it.
#include "mainwindow/window/Main.h"

#include "core/ParamsUnit.h"
#include "mainwindow/panels/BackgroundChoicesUnit.h"
#include "mainwindow/lists/BalloonHintUnit.h"
#include "mainwindow/lists/CoolTabSet.h"
#include "mainwindow/panels/FontExtSettUnit.h"
#include "mainwindow/panels/StylePanelUnit.h"
#include "mainwindow/panels/TextStyleUnit.h"
#include "mainwindow/lists/VerseListUnit.h"
#include "output/OutScrControlUnit.h"
#include "output/OutScreenUnit.h"

#include <QTabWidget>

namespace {

// How long a hover hint of the style panel stays.
constexpr int HoverHintTime = 5000;

} // namespace

// The window as the style panel sees it.
class TMainForm::TWindowStyleHost : public TStyleHost
{
public:
    explicit TWindowStyleHost(TMainForm &form) : m_form(form) {}

    TOutScreenForm *Preview() const override { return m_form.PreviewForm; }
    void RefitReferences() override { m_form.FitReferenceLines(); }
    void UpdateLiveFontSizeLimits() override
    {
        if (m_form.OutScrControl)
            m_form.OutScrControl->UpdateFontSizeLimits();
    }
    void ShowSelectionAgain() override { m_form.ReactionOnF6Execute(); }
    void ForgetPreviewedVerse() override { m_form.LastVerseIndex = -1; }
    void RepaintVerseList() override { m_form.LBVerse->viewport()->update(); }

    // The option switches as the page shown allows them: a plug-in page as
    // its frame allows.
    TPageSwitches ShownPageSwitches() const override
    {
        const int page = m_form.MainPageControl->currentIndex();
        TPageAllowance allowance;
        if (const TPluginFrame *frame = m_form.ActivePluginFrame()) {
            allowance.PageSubDivide = frame->FAllowPageSubDivide;
            allowance.VersSubDivide = frame->FAllowVersSubDivide;
            allowance.LinkSlides = frame->FAllowLinkSlides;
            allowance.WordWrap = frame->FAllowWordWrap;
            allowance.SecondTabMode = frame->FSecondTabMode;
        }
        return PageSwitches(page == 0 ? spBible : page == 1 ? spText : spPlugin, allowance);
    }
    void AllowSecondTranslation(bool allowed) override { m_form.CTSBooks->SetTwoSelTab(allowed); }
    void ShowTemplateBackgrounds(const QString &scheme) override
    {
        m_form.BackgroundChoices->ShowSchemeBackImages(scheme, nullptr);
    }
    void ShowSlideBackgroundAspect() override { m_form.UpdateSlideBgAspectButton(); }
    void SwitchTemplate(const QString &name) override { m_form.switchModeTemplate(name); }

    void ColorClicked(TStyleColor which) override
    {
        static void (TMainForm::*const clicks[])() = {
            &TMainForm::SBTextColorClick,
            &TMainForm::SBReferColorClick,
            &TMainForm::SBOutLineColorClick,
            &TMainForm::SBShadowColorClick,
        };
        (m_form.*clicks[which])();
    }
    void SwitchClicked(TStyleSwitch which) override
    {
        static void (TMainForm::*const clicks[])() = {
            &TMainForm::CBOutLineActiveClick, &TMainForm::CBShadowActiveClick, &TMainForm::CBPageSubDivClick,
            &TMainForm::CBVersSubDivClick,    &TMainForm::CBLinkSlidesClick,   &TMainForm::CBWordWrapClick,
        };
        (m_form.*clicks[which])();
    }
    void HintMoved(QWidget *control, const QPoint &pos) override { m_form.SBTextColorMouseMove(control, pos); }
    void HintLeft() override { m_form.SBTextColorMouseLeave(); }
    void FontExtButtonClicked() override { m_form.PngSBOpenFontExtSettClick(); }
    void FontExtButtonHovered(bool over) override
    {
        over ? m_form.PngSBOpenFontExtSettMouseEnter() : m_form.PngSBOpenFontExtSettMouseLeave();
    }
    void TemplateActivated() override { m_form.CBAnimSchemeChange(); }
    void TemplateListClosed() override { m_form.CBAnimSchemeCloseUp(); }
    void SaveTemplateClicked() override { m_form.PngSBOpenFontSettSaveAsClick(); }
    void ListFontStepChanged() override { m_form.ATB_GUI_FontSizeChange(); }

private:
    TMainForm &m_form;
};

// ===========================================================================
// Construction

void TMainForm::BindStyleControls()
{
    StylePanel->SetHost(std::make_unique<TWindowStyleHost>(*this));
    if (FontExtSettForm) {
        FontExtSettForm->OnStyleChanged = [this] { ApplyStyleToSurfaces(); };
        FontExtSettForm->OnDeactivate = [this] { StylePanel->FontExtSettDeactivated(); };
    }
}

// ===========================================================================
// Colours

void TMainForm::SBTextColorClick()
{
    StylePanel->PickColor(scText);
}

void TMainForm::SBReferColorClick()
{
    StylePanel->PickColor(scRefer);
}

void TMainForm::SBOutLineColorClick()
{
    StylePanel->PickColor(scOutline);
}

void TMainForm::SBShadowColorClick()
{
    StylePanel->PickColor(scShadow);
}

// ===========================================================================
// Switches

void TMainForm::CBOutLineActiveClick()
{
    StylePanel->TextEffectClicked(ssOutline);
}

void TMainForm::CBShadowActiveClick()
{
    StylePanel->TextEffectClicked(ssShadow);
}

void TMainForm::CBPageSubDivClick()
{
    StylePanel->OptionSwitchClicked(ssPageSubDivide);
}

void TMainForm::CBVersSubDivClick()
{
    StylePanel->OptionSwitchClicked(ssVersSubDivide);
}

void TMainForm::CBLinkSlidesClick()
{
    StylePanel->OptionSwitchClicked(ssLinkSlides);
}

void TMainForm::CBWordWrapClick()
{
    StylePanel->OptionSwitchClicked(ssWordWrap);
}

// ===========================================================================
// The style into the controls and onto the surfaces

void TMainForm::SyncStyleControls()
{
    StylePanel->SyncWithStyle();
}

void TMainForm::ApplyFontParamToSurfaces()
{
    StylePanel->ApplyFontParamToSurfaces();
}

void TMainForm::ApplyStyleToSurfaces()
{
    StylePanel->ApplyStyleToSurfaces();
}

// ===========================================================================
// Hover hints and the popup

void TMainForm::SBTextColorMouseMove(QWidget *control, const QPoint &pos)
{
    if (BalloonHint->Active())
        return;
    BalloonHint->ActivateHintPos(control, pos, QString(), control->toolTip(), HoverHintTime, TBalloonHint::biNone,
                                 TBalloonHint::apRightUp);
}

void TMainForm::SBTextColorMouseLeave()
{
    BalloonHint->CancelHint();
}

void TMainForm::PngSBOpenFontExtSettClick()
{
    StylePanel->FontExtSettToggled();
}

void TMainForm::PngSBOpenFontExtSettMouseEnter()
{
    StylePanel->HoverFontExtButton(true);
}

void TMainForm::PngSBOpenFontExtSettMouseLeave()
{
    StylePanel->HoverFontExtButton(false);
}
