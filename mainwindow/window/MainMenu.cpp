// The main menu's commands and the language menu: the window's handlers
// around MainMenuUnit.
#include "mainwindow/window/Main.h"

#include "core/AboutUnit.h"
#include "core/FoldersUnit.h"
#include "core/LocalizeUnit.h"
#include "core/ParamsUnit.h"
#include "core/QtTextsUnit.h"
#include "core/TranslateHookUnit.h"
#include "mainwindow/panels/BackgroundChoicesUnit.h"
#include "mainwindow/lists/DIBFlowImagesUnit.h"
#include "mainwindow/panels/FontExtSettUnit.h"
#include "mainwindow/window/MainMenuUnit.h"
#include "mainwindow/panels/PreviewAreaUnit.h"
#include "mainwindow/settings/SettingsUnit.h"
#include "mainwindow/panels/StylePanelUnit.h"
#include "mainwindow/lists/cDIBSFlowImages.h"
#include "output/OutScrControlUnit.h"
#include "output/OutScreenUnit.h"
#include "output/SlideFormUnit.h"
#include "platform/MessageBoxUnit.h"
#include "platform/SystemInfo.h"

#include <QAction>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>

void TMainForm::BindMainMenu()
{
    SetMainMenuPictures(MainMenu);
    auto *style = new TMenuBarStyle(
        [this](const QFontMetrics &canvas, const QString &caption) { return MainMenuMeasureItem(canvas, caption); });
    style->setParent(MainMenu);
    MainMenu->setStyle(style);

    // The menu shows the key; the key dispatcher fires the item, as it does
    // the hotkeys' actions, and Qt's own shortcut would fire it a second time.
    QAction *translate = FindMenuItem(QStringLiteral("NTranslate"));
    translate->setShortcutContext(Qt::WidgetShortcut);
    translate->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F12));
    ActionList.append(translate);
    const std::pair<const char *, void (TMainForm::*)()> commands[] = {
        {"NSettings", &TMainForm::NSettingsClick}, {"NTranslate", &TMainForm::NTranslateClick},
        {"N5", &TMainForm::N5Click},               {"N6", &TMainForm::N6Click},
        {"N17", &TMainForm::N17Click},
    };
    for (const auto &[name, handler] : commands)
        connect(FindMenuItem(QString::fromLatin1(name)), &QAction::triggered, this,
                [this, handler = handler] { (this->*handler)(); });
}

int TMainForm::MainMenuMeasureItem(const QFontMetrics &canvas, const QString &caption) const
{
    return MenuItemWidth(canvas, caption);
}

// ===========================================================================
// Languages

void TMainForm::BuildLanguageMenu()
{
    if (Localize)
        RebuildLanguageItems(
            LanguageMenuOf(MainMenu),
            LanguageMenuEntries(Localize->Languages(), TLocalize::LanguageFolderPath(), Localize->LanguageStem()),
            [this](QAction *item) { LanguageItemClick(item); });
}

void TMainForm::LanguageItemClick(QAction *item)
{
    const int index = item->data().toInt();
    if (!Localize || index < 0 || index >= Localize->Languages().Count())
        return;
    Localize->LoadLanguage(Localize->Languages()[index]->Stem);
    // A file that could not be loaded leaves the texts as they were, Qt's too.
    if (!Localize->LanguageStem().isEmpty())
        InstallQtTexts(QtTextsLanguage(Localize->LanguageStem(), Localize->LanguageName()));
    LocalizeWindowTexts();
    // Stored at once (the file replaced whole), so that a run ending in a
    // crash starts again in the language chosen; a failed write says so.
    if (Params) {
        Params->Ini->WriteString(QStringLiteral("settings"), QStringLiteral("localize"), Localize->LanguageStem());
        Params->UpdateIniFile();
    }
    MarkDefaultItem(LanguageMenuOf(MainMenu), item);
}

void TMainForm::LocalizeWindowTexts()
{
    if (Localize)
        LocalizeMainWindows(*Localize, this, *BackgroundChoices, FontExtSettForm);
    LocalizeMainTexts();
    LocalizePluginPages();
    UpdatePluginTabCaptions();
    ApplyHotKeys();
}

void TMainForm::NTranslateClick()
{
    bool current = false;
    if (ShowTranslateEditor(this, current)) {
        if (current)
            LocalizeWindowTexts();
        // Languages may have been added or deleted.
        BuildLanguageMenu();
    }
    StylePanel->BlankBackgroundCaption();
}

// ===========================================================================
// Settings

void TMainForm::NSettingsClick()
{
    // With its verses, so that the preview comes back with the same text,
    // and in the class row the operator chose ("Вся Библия" stays, not the
    // group its book lies in).
    TQuote place;
    CapturePlaceWithVerses(place);
    takeListsPlace(place);
    if (!FramesSaveOrRevert(PluginFrameList))
        return;
    const TSettingsHold hold = HoldShownSlides(PreviewForm, PreviewDirty, LiveSlideStyle, liveSettings());
    TSettingsForm dialog(SettingsHost.get(), this);
    if (PreviewForm)
        PreviewForm->update();
    if (dialog.exec() == mrOK)
        ApplyConfirmedSettings(&place, hold);
}

TLiveSettings TMainForm::liveSettings() const
{
    const QRect place = OutScrControl && Params
                            ? OutScrControl->PlacementOf(Params->monitor, Params->OutScreenWidth, Params->OutScreenHeight)
                            : QRect();
    return LiveSettingsOf(Params, LiveSlideStyle, place);
}

void TMainForm::ApplyConfirmedSettings(TQuote *place, const TSettingsHold &hold)
{
    // A slide on the live window stays exactly as it is drawn unless a
    // setting it is laid out with changed; then it is restyled as it was
    // shown (its layout, template and style, with the new settings) under
    // its frozen picture, which it replaces at the end. Whatever changed on
    // the window's pages since it was shown waits for the next show.
    const bool shown = SlideForm && SlideForm->WindowVisible() && SlideForm->ShowsSlide() && LiveSlideStyle;
    const TLiveSettings live = liveSettings();
    const bool restyle = shown && !(live == hold.Live);
    const TSlideParams liveStyle = SlideForm ? SlideForm->Style : TSlideParams();
    if (restyle)
        SlideForm->TakeSnapShot();
    GoToQuote(place, false, false);
    if (OutScrControl && Params && !(shown && live.Place == hold.Live.Place)) {
        OutScrControl->ForgetLastMonitor();
        OutScrControl->SetOutputGeometry(Params->OutScreenWidth, Params->OutScreenHeight, Params->monitor);
    }
    SyncOutputPlacement();
    if (OutScrControl && Params)
        OutScrControl->SetPercentFillingPage(Params->percentfillingpage);
    if (CurrentPluginParams) {
        if (PreviewForm)
            PreviewForm->Style = CurrentPluginParams->SlideParams;
        if (SlideForm)
            SlideForm->Style = shown ? liveStyle : CurrentPluginParams->SlideParams;
    }
    FitPreview();
    PreviewArea->PlaceSlideViewport();
    ScanPictureFolders(false);
    ApplyTemplate(true, !shown);
    if (shown && PreviewForm && CurrentPluginParams)
        PreviewForm->ApplyFontParam(&CurrentPluginParams->SlideParams.FontParam);
    else
        ApplyFontParamToSurfaces();
    if (PreviewForm) {
        const bool kept = RestylePreview(*PreviewForm, hold);
        if (kept)
            FitReferenceLines();
        PreviewDirty = hold.PreviewDirty || !kept;
    }
    if (restyle && OutScrControl) {
        restyleShownSlide(hold);
    } else if (shown && PreviewForm && SlideForm->ParamsVariant() != PreviewForm->ParamsVariant()) {
        // A translation taken away in the settings switched the preview's
        // layout: the live window takes it under its frozen picture, as with
        // a translation switch, and shows the next slide in it.
        SlideForm->TakeSnapShot();
        ApplyTemplateToLiveWindow(true);
    }
    UpdateMirrorSources();
}

void TMainForm::restyleShownSlide(const TSettingsHold &hold)
{
    // Objects made since for another page or layout give way to those of the
    // template and layout it was shown with; the window's own come back
    // under the restyled picture once it stands.
    if (SlideForm->ParamsVariant() != LiveSlideVariant || LiveSlideStyle != CurrentPluginParams) {
        if (PreviewForm && LiveSlideStyle->Scheme)
            PreviewForm->CopyObjectsTo(SlideForm, nullptr, LiveSlideStyle->Scheme.get());
        SlideForm->SetParamsVariant(LiveSlideVariant);
        SlideForm->LayoutObjects();
        SlideForm->PlaceObjectsAtRest();
        SlideUpdatePending = true;
    }
    // The preview's layout, when these settings switched it (a translation
    // taken away from beside the text), comes to the window the same way:
    // the next slide shows in it.
    if (PreviewForm && PreviewForm->ParamsVariant() != LiveSlideVariant)
        SlideUpdatePending = true;
    LiveSlideParams = WithFontsPageOf(LiveSlideParams, LiveSlideStyle->SlideParams);
    SlideForm->FWordWrap = LiveSlideWordWrap;
    RestyleLiveSlide(*SlideForm, *OutScrControl, LiveSlideParams, hold);
}

// ===========================================================================
// Help, About, memory

void TMainForm::N5Click()
{
    ShowAboutBox(this);
}

void TMainForm::N6Click()
{
    OpenHelpFile(this);
}

void TMainForm::N17Click()
{
    ShowMessageBox(MemoryFiguresText(SystemInfo::readProcessMemory(), MainTextMessages.value(tmMemoryFigures)),
                   FindMenuItem(QStringLiteral("N17"))->iconText(), MsgIcon::Information, MsgButtons::OK, this);
}
