// The slide templates of the modes in the main window: the template list
// (the style panel's), every mode's template loaded into its holder, the
// switch of the active mode to another template, and the active template
// saved with the current style under a new name.
#include "mainwindow/window/Main.h"

#include "core/ParamsUnit.h"
#include "mainwindow/panels/BackgroundChoicesUnit.h"
#include "mainwindow/panels/StylePanelUnit.h"
#include "output/OutScreenUnit.h"
#include "output/SlideConstructUnit.h"
#include "output/SlideFormUnit.h"
#include "platform/Exceptions.h"
#include "platform/MessageBoxUnit.h"

#include <QComboBox>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QToolButton>

void TMainForm::FillTemplateBox()
{
    StylePanel->FillTemplates();
}

void TMainForm::LoadModeTemplates()
{
    if (!PreviewForm || !Params)
        return;
    // Every mode may use the same template: it is read once, and one that
    // cannot be read is told once, not once per mode.
    QStringList told;
    PreviewForm->ShowSchemeErrors = false;
    PreviewForm->ReadEachSchemeOnce(true);
    const auto showAgain = qScopeGuard([this] {
        PreviewForm->ShowSchemeErrors = true;
        PreviewForm->ReadEachSchemeOnce(false);
    });
    // A data folder that holds no template (a full disk kept the program's
    // own from being written) still shows slides: in that one, from memory.
    QStringList onDisk;
    TOutScreenSurface::ListSchemes(onDisk);
    for (TPluginParams *style : Params->PluginParamsList) {
        if (!style || !style->Scheme ||
            PreviewForm->LoadSchemeAndLayout(nullptr, style->DefaultScheme, style->Scheme.get()))
            continue;
        if (onDisk.isEmpty() && PreviewForm->LoadBuiltInScheme(style->Scheme.get()))
            continue;
        const QString error = PreviewForm->LastSchemeError();
        if (!error.isEmpty() && !told.contains(error)) {
            told.append(error);
            ShowMessageBox(error, SchemeMessages.value(smErrorCaption), MsgIcon::Error, MsgButtons::OK, this);
        }
    }
}

void TMainForm::CBAnimSchemeChange()
{
    StylePanel->TemplateChosen();
}

void TMainForm::switchModeTemplate(const QString &name)
{
    TPluginParams &style = *CurrentPluginParams;
    style.DefaultScheme = name;
    // The template's background heads the background choices.
    BackgroundChoices->ShowSchemeBackImages(name, Params);
    if (PreviewForm) {
        // The frozen pictures hide the change until the next one fades them; a
        // hidden live window has nothing to freeze.
        PreviewForm->TakeSnapShot();
        if (SlideForm && SlideForm->WindowVisible())
            SlideForm->TakeSnapShot();
        // The template's outline and shadow come into the preview's style.
        if (style.Scheme)
            PreviewForm->LoadSchemeAndLayout(nullptr, name, style.Scheme.get());
        BackgroundChoices->ApplySchemeBackground(name);
        style.SlideParams = PreviewForm->Style;
        if (SlideForm)
            SlideForm->Style = PreviewForm->Style;
        ApplyTemplate(false);
        PreviewForm->ApplyQuoteColors(&PreviewForm->Style);
        PreviewForm->ApplyReferColors(&PreviewForm->Style);
        SyncStyleControls();
        PreviewForm->HideSnapShot();
        style.SaveStyle();
        if (Params)
            Params->UpdateIniFile();
        BackgroundChoices->ShowSlideThumbnail(style.SlideBackGroundAspectRatio);
    }
    if (Params && Params->Ini)
        Params->Ini->WriteString(QStringLiteral("OutScreen"), QStringLiteral("DefaultScheme"), name);
}

void TMainForm::CBAnimSchemeCloseUp()
{
    ReactionOnF6Execute();
}

void TMainForm::PngSBOpenFontSettSaveAsClick()
{
    StylePanel->SaveTemplateAs();
}
