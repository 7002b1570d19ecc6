// The style panel of the main window: the active mode's colours with their
// swatches and the colour dialog, the outline and shadow switches, the four
// option switches and what each page allows of them, the extended font
// settings popup, the hover hints, and the style pushed to the preview and
// the live window.
#include "mainwindow/Main.h"

#include "core/ColorUnit.h"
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
#include "platform/ColorDialogUnit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>

namespace {

// How long a hover hint of the style panel stays.
constexpr int HoverHintTime = 5000;

} // namespace

// ===========================================================================
// Construction

void TMainForm::BindStyleControls()
{
    connect(StylePanel->SBTextColor, &QToolButton::clicked, this, [this] { SBTextColorClick(); });
    connect(StylePanel->SBReferColor, &QToolButton::clicked, this, [this] { SBReferColorClick(); });
    connect(StylePanel->SBOutLineColor, &QToolButton::clicked, this, [this] { SBOutLineColorClick(); });
    connect(StylePanel->SBShadowColor, &QToolButton::clicked, this, [this] { SBShadowColorClick(); });
    // The operator's clicks only: a box set from code runs no handler.
    connect(StylePanel->CBOutLineActive, &QCheckBox::clicked, this, [this] { CBOutLineActiveClick(); });
    connect(StylePanel->CBShadowActive, &QCheckBox::clicked, this, [this] { CBShadowActiveClick(); });
    connect(StylePanel->CBPageSubDiv, &QCheckBox::clicked, this, [this] { CBPageSubDivClick(); });
    connect(StylePanel->CBVersSubDiv, &QCheckBox::clicked, this, [this] { CBVersSubDivClick(); });
    connect(StylePanel->CBLinkSlides, &QCheckBox::clicked, this, [this] { CBLinkSlidesClick(); });
    connect(StylePanel->CBWordWrap, &QCheckBox::clicked, this, [this] { CBWordWrapClick(); });
    connect(StylePanel->PngSBOpenFontExtSett, &QToolButton::clicked, this, [this] { PngSBOpenFontExtSettClick(); });
    // The hints of these controls come as balloons at the mouse, not as tooltips.
    for (QWidget *control : StylePanel->HintControls()) {
        control->setMouseTracking(true);
        control->installEventFilter(this);
    }
    StylePanel->PngSBOpenFontExtSett->installEventFilter(this);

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

void TMainForm::ReleaseStyleControls()
{
    if (!FontExtSettForm)
        return;
    FontExtSettForm->OnStyleChanged = nullptr;
    FontExtSettForm->OnDeactivate = nullptr;
    FontExtSettForm->hide();
}

bool TMainForm::styleControlEvent(QObject *watched, QEvent *event)
{
    // The window watches controls made before the style panel.
    if (!StylePanel)
        return false;
    if (watched == StylePanel->PngSBOpenFontExtSett) {
        if (event->type() == QEvent::Enter)
            PngSBOpenFontExtSettMouseEnter();
        else if (event->type() == QEvent::Leave)
            PngSBOpenFontExtSettMouseLeave();
        return false;
    }
    if (!StylePanel->HintControls().contains(qobject_cast<QWidget *>(watched)))
        return false;
    switch (event->type()) {
    case QEvent::MouseMove:
        SBTextColorMouseMove(static_cast<QWidget *>(watched), static_cast<QMouseEvent *>(event)->position().toPoint());
        return false;
    case QEvent::Leave:
        SBTextColorMouseLeave();
        return false;
    case QEvent::ToolTip:
        return true;
    default:
        return false;
    }
}

// ===========================================================================
// Colours

void TMainForm::PaintColorButton(QToolButton *button, TColor color)
{
    PaintColorGlyph(button, color);
}

void TMainForm::setStyleColorOf(int which, TColor color)
{
    if (!CurrentPluginParams)
        return;
    const TStyleColor role = TStyleColor(which);
    SetStyleColor(CurrentPluginParams->SlideParams, role, color);
    PaintColorButton(StylePanel->ColorButton(role), color);
    for (TOutScreenSurface *surface : styleSurfaces())
        SetStyleColor(surface->Style, role, color);
}

void TMainForm::SetTextColor(TColor color)
{
    setStyleColorOf(scText, color);
}

void TMainForm::SetReferColor(TColor color)
{
    setStyleColorOf(scRefer, color);
}

void TMainForm::SetOutlineColor(TColor color)
{
    setStyleColorOf(scOutline, color);
}

void TMainForm::SetShadowColor(TColor color)
{
    setStyleColorOf(scShadow, color);
}

void TMainForm::chooseStyleColor(int which)
{
    if (!CurrentPluginParams)
        return;
    const std::optional<QColor> chosen =
        ChooseColor({TColorToQColor(StyleColor(CurrentPluginParams->SlideParams, TStyleColor(which))), this});
    if (!chosen)
        return;
    const TColor color = QColorToTColor(*chosen);
    switch (which) {
    case scText:
        SetTextColor(color);
        break;
    case scRefer:
        SetReferColor(color);
        break;
    case scOutline:
        SetOutlineColor(color);
        break;
    case scShadow:
        SetShadowColor(color);
        break;
    default:
        return;
    }
    if (PreviewForm) {
        // The quotation and the page arrows take the text colour, the
        // references the reference colour; outline and shadow go to both.
        const TSlideParams &style = CurrentPluginParams->SlideParams;
        if (which != scRefer)
            PreviewForm->ApplyQuoteColors(&PreviewForm->Style);
        if (which != scText)
            PreviewForm->SetReferColors(style.refercolor, style.outlinecolor, style.shadowcolor);
    }
    CurrentPluginParams->SaveStyle();
}

void TMainForm::SBTextColorClick()
{
    chooseStyleColor(scText);
}

void TMainForm::SBReferColorClick()
{
    chooseStyleColor(scRefer);
}

void TMainForm::SBOutLineColorClick()
{
    chooseStyleColor(scOutline);
}

void TMainForm::SBShadowColorClick()
{
    chooseStyleColor(scShadow);
}

// ===========================================================================
// Switches

QList<TOutScreenSurface *> TMainForm::styleSurfaces() const
{
    QList<TOutScreenSurface *> surfaces;
    if (SlideForm)
        surfaces.append(SlideForm);
    if (PreviewForm)
        surfaces.append(PreviewForm);
    return surfaces;
}

bool TMainForm::VersesOneByOne() const
{
    return CurrentPluginParams && CurrentPluginParams->VersSubDivide;
}

void TMainForm::textEffectSwitchClick(int which)
{
    const bool outline = which == ssOutline;
    const bool on = (outline ? StylePanel->CBOutLineActive : StylePanel->CBShadowActive)->isChecked();
    if (CurrentPluginParams && StyleSwitch(*CurrentPluginParams, TStyleSwitch(which)) != on) {
        // Written with the next written change of the style, or at exit.
        SetStyleSwitch(*CurrentPluginParams, TStyleSwitch(which), on);
        for (TOutScreenSurface *surface : styleSurfaces())
            (outline ? surface->Style.outlineenable : surface->Style.shadowenable) = on;
        if (!StylePanel->SynchronizingStyle && PreviewForm) {
            PreviewForm->ShowPage(PreviewForm->CurrentPage());
            FitReferenceLines();
        }
    }
    if (FontExtSettForm)
        outline ? FontExtSettForm->SetOutlineEnabled(on) : FontExtSettForm->SetShadowEnabled(on);
}

void TMainForm::CBOutLineActiveClick()
{
    textEffectSwitchClick(ssOutline);
}

void TMainForm::CBShadowActiveClick()
{
    textEffectSwitchClick(ssShadow);
}

void TMainForm::CBPageSubDivClick()
{
    const bool on = StylePanel->CBPageSubDiv->isChecked();
    if (!PreviewForm || PreviewForm->FPageSubDivide == on)
        return;
    for (TOutScreenSurface *surface : styleSurfaces())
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
    for (TOutScreenSurface *surface : styleSurfaces())
        surface->FWordWrap = on;
    if (!StylePanel->SynchronizingStyle)
        ReactionOnF6Execute();
}

void TMainForm::setSwitchBox(QCheckBox *box, bool on, int which, bool force)
{
    static void (TMainForm::*const clicks[])() = {
        &TMainForm::CBOutLineActiveClick, &TMainForm::CBShadowActiveClick, &TMainForm::CBPageSubDivClick,
        &TMainForm::CBVersSubDivClick,    &TMainForm::CBLinkSlidesClick,   &TMainForm::CBWordWrapClick,
    };
    const bool changed = box->isChecked() != on;
    {
        const QSignalBlocker quiet(box);
        box->setChecked(on);
    }
    // A forced state reaches the style even when the box showed it already.
    const bool styleDiffers = force && CurrentPluginParams && StyleSwitch(*CurrentPluginParams, TStyleSwitch(which)) != on;
    if (changed || styleDiffers)
        (this->*clicks[which])();
}

void TMainForm::applyPageSwitches()
{
    const int page = MainPageControl->currentIndex();
    TPageAllowance allowance;
    if (const TPluginFrame *frame = ActivePluginFrame()) {
        allowance.PageSubDivide = frame->FAllowPageSubDivide;
        allowance.VersSubDivide = frame->FAllowVersSubDivide;
        allowance.LinkSlides = frame->FAllowLinkSlides;
        allowance.WordWrap = frame->FAllowWordWrap;
        allowance.SecondTabMode = frame->FSecondTabMode;
    }
    const TPageSwitches switches = PageSwitches(page == 0 ? spBible : page == 1 ? spText : spPlugin, allowance);
    for (int i = 0; i < OptionSwitchCount; ++i) {
        QCheckBox *box = StylePanel->SwitchBox(TStyleSwitch(ssPageSubDivide + i));
        box->setEnabled(switches.Enabled[i]);
        if (switches.Forced[i] != TPageSwitches::fsFree)
            setSwitchBox(box, switches.Forced[i] == TPageSwitches::fsOn, ssPageSubDivide + i, true);
    }
    CTSBooks->SetTwoSelTab(switches.SecondTab);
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
        setStyleColorOf(which, StyleColor(colours, TStyleColor(which)));
    // 2. The switches; a box that changes has its effects, short of the verses action.
    for (const TStyleSwitch which : {ssOutline, ssShadow, ssPageSubDivide, ssVersSubDivide, ssLinkSlides, ssWordWrap})
        setSwitchBox(StylePanel->SwitchBox(which), StyleSwitch(style, which), which, false);
    // 3. The popup's size limits.
    if (FontExtSettForm)
        FontExtSettForm->ShowSizeLimits(style.SlideParams.fontminsize, style.SlideParams.fontmaxsize);
    // 4. What the page allows.
    applyPageSwitches();
    // 5. The mode's template in the list, its background at the head of the
    // background choices.
    selectModeTemplate();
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
    for (TOutScreenSurface *surface : styleSurfaces())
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
