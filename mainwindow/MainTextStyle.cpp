// The style panel of the main window: the active mode's colours with their
// swatches and the colour dialog, the outline and shadow switches, the four
// option switches and what each page allows of them, the extended font
// settings popup, the hover hints, and the style pushed to the preview and
// the live window.
#include "mainwindow/Main.h"

#include "core/ColorUnit.h"
#include "core/InputQueryComboUnit.h"
#include "core/ParamsUnit.h"
#include "mainwindow/BackgroundChoicesUnit.h"
#include "mainwindow/BalloonHintUnit.h"
#include "mainwindow/CoolTabSet.h"
#include "mainwindow/FontExtSettUnit.h"
#include "mainwindow/StylePanelUnit.h"
#include "mainwindow/TextStyleUnit.h"
#include "output/OutScrControlUnit.h"
#include "output/OutScreenUnit.h"
#include "output/SlideFormUnit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>

namespace {

// How long a hover hint of the style panel stays.
constexpr int HoverHintTime = 5000;

// The option switches as the page shown allows them: a plug-in page as its
// frame allows.
TPageSwitches pageSwitchesOf(const TMainForm &form)
{
    const int page = form.MainPageControl->currentIndex();
    TPageAllowance allowance;
    if (const TPluginFrame *frame = form.ActivePluginFrame()) {
        allowance.PageSubDivide = frame->FAllowPageSubDivide;
        allowance.VersSubDivide = frame->FAllowVersSubDivide;
        allowance.LinkSlides = frame->FAllowLinkSlides;
        allowance.WordWrap = frame->FAllowWordWrap;
        allowance.SecondTabMode = frame->FSecondTabMode;
    }
    return PageSwitches(page == 0 ? spBible : page == 1 ? spText : spPlugin, allowance);
}

} // namespace

// ===========================================================================
// Construction

void TMainForm::BindStyleControls()
{
    TStylePanel &panel = *StylePanel;
    connect(panel.SBTextColor, &QToolButton::clicked, this, [this] { SBTextColorClick(); });
    connect(panel.SBReferColor, &QToolButton::clicked, this, [this] { SBReferColorClick(); });
    connect(panel.SBOutLineColor, &QToolButton::clicked, this, [this] { SBOutLineColorClick(); });
    connect(panel.SBShadowColor, &QToolButton::clicked, this, [this] { SBShadowColorClick(); });
    // The operator's clicks only: a box set from code runs no handler.
    connect(panel.CBOutLineActive, &QCheckBox::clicked, this, [this] { CBOutLineActiveClick(); });
    connect(panel.CBShadowActive, &QCheckBox::clicked, this, [this] { CBShadowActiveClick(); });
    connect(panel.CBPageSubDiv, &QCheckBox::clicked, this, [this] { CBPageSubDivClick(); });
    connect(panel.CBVersSubDiv, &QCheckBox::clicked, this, [this] { CBVersSubDivClick(); });
    connect(panel.CBLinkSlides, &QCheckBox::clicked, this, [this] { CBLinkSlidesClick(); });
    connect(panel.CBWordWrap, &QCheckBox::clicked, this, [this] { CBWordWrapClick(); });
    connect(panel.PngSBOpenFontExtSett, &QToolButton::clicked, this, [this] { PngSBOpenFontExtSettClick(); });
    connect(panel.CBAnimScheme, &QComboBox::activated, this, [this] { CBAnimSchemeChange(); });
    connect(panel.PngSBOpenFontSettSaveAs, &QToolButton::clicked, this, [this] { PngSBOpenFontSettSaveAsClick(); });

    panel.Preview = [this] { return PreviewForm; };
    panel.RefitReferences = [this] { FitReferenceLines(); };
    panel.OnSwitchClick = [this](TStyleSwitch which) {
        static void (TMainForm::*const clicks[])() = {
            &TMainForm::CBOutLineActiveClick, &TMainForm::CBShadowActiveClick, &TMainForm::CBPageSubDivClick,
            &TMainForm::CBVersSubDivClick,    &TMainForm::CBLinkSlidesClick,   &TMainForm::CBWordWrapClick,
        };
        (this->*clicks[which])();
    };
    panel.OnHintMove = [this](QWidget *control, const QPoint &pos) { SBTextColorMouseMove(control, pos); };
    panel.OnHintLeave = [this] { SBTextColorMouseLeave(); };
    panel.OnFontExtButtonHover = [this](bool over) {
        over ? PngSBOpenFontExtSettMouseEnter() : PngSBOpenFontExtSettMouseLeave();
    };
    panel.OnTemplateCloseUp = [this] { CBAnimSchemeCloseUp(); };
    panel.AskTemplateName = [](const QString &caption, const QString &prompt, QString &name,
                               const QStringList &names) { return InputQueryCombo(caption, prompt, name, &names); };
    panel.WatchControls();

    if (FontExtSettForm) {
        FontExtSettForm->OnStyleChanged = [this] { ApplyStyleToSurfaces(); };
        FontExtSettForm->OnDeactivate = [this] {
            // Over the button its own click follows and closes the popup.
            if (StylePanel->MouseOverFontExtButton)
                return;
            const QSignalBlocker quiet(StylePanel->PngSBOpenFontExtSett);
            StylePanel->PngSBOpenFontExtSett->setChecked(false);
            PngSBOpenFontExtSettClick();
        };
    }
}

// ===========================================================================
// Colours

void TMainForm::SetOutlineColor(TColor color)
{
    StylePanel->SetColor(scOutline, color);
}

void TMainForm::SetShadowColor(TColor color)
{
    StylePanel->SetColor(scShadow, color);
}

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
    const bool on = StylePanel->CBPageSubDiv->isChecked();
    if (!PreviewForm || PreviewForm->FPageSubDivide == on)
        return;
    for (TOutScreenSurface *surface : StylePanel->Surfaces())
        surface->FPageSubDivide = on;
    LastVerseIndex = -1;
    if (CurrentPluginParams && CurrentPluginParams->PageSubDivide != on) {
        CurrentPluginParams->PageSubDivide = on;
        CurrentPluginParams->SaveStyle();
    }
    if (!StylePanel->SynchronizingStyle)
        ReactionOnF6Execute();
}

void TMainForm::CBVersSubDivClick()
{
    const bool on = StylePanel->CBVersSubDiv->isChecked();
    LastVerseIndex = -1;
    if (CurrentPluginParams && CurrentPluginParams->VersSubDivide != on) {
        CurrentPluginParams->VersSubDivide = on;
        CurrentPluginParams->SaveStyle();
    }
    // The caret row of a selection is drawn by this switch.
    LBVerse->viewport()->update();
    if (!StylePanel->SynchronizingStyle)
        ReactionOnF6Execute();
}

void TMainForm::CBLinkSlidesClick()
{
    // Written with the next written change of the style, or at exit.
    if (CurrentPluginParams)
        CurrentPluginParams->LinkPreviewAndSlide = StylePanel->CBLinkSlides->isChecked();
    if (!StylePanel->SynchronizingStyle)
        ReactionOnF6Execute();
}

void TMainForm::CBWordWrapClick()
{
    const bool on = StylePanel->CBWordWrap->isChecked();
    if (CurrentPluginParams)
        CurrentPluginParams->WordWrap = on;
    for (TOutScreenSurface *surface : StylePanel->Surfaces())
        surface->FWordWrap = on;
    if (!StylePanel->SynchronizingStyle)
        ReactionOnF6Execute();
}

// ===========================================================================
// The style into the controls and onto the surfaces

void TMainForm::SyncStyleControls()
{
    if (!CurrentPluginParams)
        return;
    const QScopedValueRollback<bool> synchronizing(StylePanel->SynchronizingStyle, true);
    TPluginParams &style = *CurrentPluginParams;
    // 1. The colours, with their swatches and both surfaces' copies.
    const TSlideParams colours = style.SlideParams;
    for (int which = 0; which < StyleColorCount; ++which)
        StylePanel->SetColor(TStyleColor(which), StyleColor(colours, TStyleColor(which)));
    // 2. The switches; a box that changes has its effects, short of the verses action.
    for (const TStyleSwitch which : {ssOutline, ssShadow, ssPageSubDivide, ssVersSubDivide, ssLinkSlides, ssWordWrap})
        StylePanel->SetSwitch(which, StyleSwitch(style, which), false);
    // 3. The popup's size limits.
    if (FontExtSettForm)
        FontExtSettForm->ShowSizeLimits(style.SlideParams.fontminsize, style.SlideParams.fontmaxsize);
    // 4. What the page allows.
    const TPageSwitches switches = pageSwitchesOf(*this);
    StylePanel->ApplyPageSwitches(switches);
    CTSBooks->SetTwoSelTab(switches.SecondTab);
    // 5. The mode's template in the list, its background at the head of the
    // background choices.
    StylePanel->SelectModeTemplate();
    BackgroundChoices->ShowSchemeBackImages(style.DefaultScheme, false);
    // 6. The popup's sliders.
    if (FontExtSettForm)
        FontExtSettForm->ShowSliders(style.SlideParams);
    // 7. The slide background's aspect-lock button.
    UpdateSlideBgAspectButton();
}

void TMainForm::ApplyFontParamToSurfaces()
{
    if (!CurrentPluginParams)
        return;
    for (TOutScreenSurface *surface : StylePanel->Surfaces())
        surface->ApplyFontParam(&CurrentPluginParams->SlideParams.FontParam);
}

void TMainForm::ApplyStyleToSurfaces()
{
    if (!CurrentPluginParams)
        return;
    const TSlideParams &style = CurrentPluginParams->SlideParams;
    if (PreviewForm) {
        PreviewForm->Style = style;
        PreviewForm->CalcFontSizeLimits();
        if (!StylePanel->SynchronizingStyle) {
            PreviewForm->PaginateQuote();
            PreviewForm->ShowPage(PreviewForm->CurrentPage());
            FitReferenceLines();
        }
    }
    if (SlideForm) {
        SlideForm->Style = style;
        if (OutScrControl)
            OutScrControl->UpdateFontSizeLimits();
    }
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
    const bool open = StylePanel->PngSBOpenFontExtSett->isChecked();
    StylePanel->ShowFontExtSettOpen(open);
    if (FontExtSettForm)
        open ? FontExtSettForm->OpenAbove(StylePanel->PColors) : void(FontExtSettForm->close());
}

void TMainForm::PngSBOpenFontExtSettMouseEnter()
{
    StylePanel->MouseOverFontExtButton = true;
}

void TMainForm::PngSBOpenFontExtSettMouseLeave()
{
    StylePanel->MouseOverFontExtButton = false;
}
