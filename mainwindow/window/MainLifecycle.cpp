// The main window's life: its creation inside the start-up (styles,
// settings, catalogue, pages, modules, the fallback without a module), the
// first show (preview, template, first verse), the commands that end the
// start-up, and closing and destruction with the stored geometry.
#include "mainwindow/window/Main.h"

#include "core/ColorUnit.h"
#include "core/ControlsUnit.h"
#include "core/FirstNullUnit.h"
#include "core/FoldersUnit.h"
#include "core/LocalizeUnit.h"
#include "core/ParamsUnit.h"
#include "core/TitleUnit.h"
#include "mainwindow/panels/BackgroundChoicesUnit.h"
#include "mainwindow/lists/CoolTabSet.h"
#include "mainwindow/lists/DIBFlowImagesUnit.h"
#include "mainwindow/panels/FontExtSettUnit.h"
#include "mainwindow/keys/HotKeysUnit.h"
#include "mainwindow/panels/JournalPanelUnit.h"
#include "mainwindow/keys/KeyDispatcherUnit.h"
#include "mainwindow/window/MainMenuUnit.h"
#include "mainwindow/panels/PlanToolbarUnit.h"
#include "mainwindow/panels/PreviewAreaUnit.h"
#include "mainwindow/panels/SearchPanelUnit.h"
#include "mainwindow/settings/SettingsUnit.h"
#include "mainwindow/window/SlideCommandQueueUnit.h"
#include "mainwindow/panels/StylePanelUnit.h"
#include "mainwindow/lists/VerseListUnit.h"
#include "mainwindow/window/WindowShellUnit.h"
#include "mainwindow/lists/cDIBSFlowImages.h"
#include "output/OutScreenUnit.h"
#include "output/SlideFormUnit.h"
#include "platform/Exceptions.h"
#include "platform/MessageBoxUnit.h"
#include "platform/MonitorsUnit.h"
#include "platform/PostedCommand.h"
#include "platform/ThreadUnit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>

#include <cmath>

// ===========================================================================
// Creation

// Steps of the start-up that set the window's controls up.
struct TMainForm::TStartSteps
{
    static void createPagesInLanguage(TMainForm &form);
    // FormShow: the preview made, with its templates and the slide viewport.
    static void createPreview(TMainForm &form);
    static TWindowPlace currentPlace(const TMainForm &form);
    // ApplySettings: the first page with nothing shown or remembered, the
    // Bible and Text styles, the window placed as stored, the pages and their
    // language, the lists' looks and sizes.
    static void forgetPlacesShown(TMainForm &form);
    static void placeAsStored(TMainForm &form);
    static void restoreListLooks(TMainForm &form);
    static void takeStartStyles(TMainForm &form);
    static void createPickerWindows(TMainForm &form);
    static void restoreBibleColumns(TMainForm &form, const TPluginParams &bible);
};

// The pickers' windows, with room for 2 x 3 pictures or the size they had.
void TMainForm::TStartSteps::createPickerWindows(TMainForm &form)
{
    form.BackgroundChoices->CreatePickerWindows(&form, Params, [&form](QWidget *picker) {
        // Esc and the page keys stay with a picker; it hands on the others.
        if (form.KeyDispatcher)
            form.KeyDispatcher->AddKeyOwner(picker);
    });
}

// The remembered sizes of the Bible page's columns and of the class list.
void TMainForm::TStartSteps::restoreBibleColumns(TMainForm &form, const TPluginParams &bible)
{
    if (bible.List1Height != 0) {
        QList<int> sizes = form.Splitter1->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        form.Splitter1->setSizes({bible.List1Height, qMax(total - bible.List1Height, 1)});
    }
    QList<int> columns = form.Splitter2->sizes();
    const int widths[] = {bible.List1Width, bible.List2Width, bible.List3Width};
    for (int i = 0; i < 3 && i < columns.size(); ++i)
        if (widths[i] != 0)
            columns[i] = widths[i];
    form.Splitter2->setSizes(columns);
}

void TMainForm::FormCreate()
{
    if (m_formCreated)
        return;
    m_formCreated = true;

    // The application's activation: the hook of OnAppActivate.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            OnAppActivate();
    });
    FixThemedBorders(this);
    StepStartupProgress();

    const QString listFont = Params ? Params->ListFontName : ListFontName;
    for (QListWidget *list : {LBClass, LBChapter}) {
        QFont font = list->font();
        font.setFamily(listFont);
        list->setFont(font);
    }
    JournalPanel->SetTextListsFamily(listFont);

    BindOutputControl();
    BindHotKeyParams();

    ApplySettings();
    ApplyHotKeys();

    // Without a module that opens, the operator is sent to the module paths.
    if (ModuleReader->CurrentModuleFolder.isEmpty() || !LoadBibleIndex(ModuleIndex)) {
        if (OpenPathsSettings() == mrOK)
            LoadBibleIndex(0);
    }

    StartSearchThreads();
    SelectFirstItems();
    LoadHistory();
    LoadPlan(DataFolder + PlanDefFileName, QString());
    setWindowTitle(ApplicationTitle());
}

int TMainForm::OpenPathsSettings()
{
    // The splash steps aside as the dialog comes up (it stays on top and
    // would cover it): the dialog is the window of the start the operator
    // works in, centred where the main window is to appear.
    TSettingsForm dialog(SettingsHost.get(), this);
    dialog.PCSettings->setCurrentWidget(dialog.TSPath);
    return dialog.exec();
}

void TMainForm::ApplySettings()
{
    ApplyingSettings = true;
    try {
        StartFonts = EnsureStartFonts(ProgramFolder + QStringLiteral("fonts/"));

        TStartSteps::forgetPlacesShown(*this);
        if (Params)
            TStartSteps::takeStartStyles(*this);
        ModuleReader->HtmlEntityList = BuildHtmlEntityList();
        if (Params)
            TStartSteps::placeAsStored(*this);
        TStartSteps::createPickerWindows(*this);

        BuildModuleList();
        if (FontExtSettForm && CurrentPluginParams)
            FontExtSettForm->ShowSizeLimits(CurrentPluginParams->SlideParams.fontminsize,
                                            CurrentPluginParams->SlideParams.fontmaxsize);
        ApplyOutputSettings();
        StepStartupProgress();
    } catch (const std::exception &) {
        ShowMessageBox(MainErrorMessages.value(emOutputSettingsFailed), MainErrorMessages.value(emErrorCaption), MsgIcon::Error, MsgButtons::OK, this);
    }

    JournalPanel->ClearAll();

    if (const TPluginParams *bible = CurrentPluginParams)
        StylePanel->ShowColorsAndSwitches(bible->SlideParams);
    if (Params)
        BackgroundChoices->ShowMediumThumbnailsChoice(Params->showbgrimgmedium);

    TStartSteps::createPagesInLanguage(*this);

    ScanPictureFolders(true);
    LinkLiveBackgrounds();

    LoadAllModules();

    CreateMirrorForms();
    if (Params) {
        OutputHost->SetPendingCommonBackGr(Params->ShowCommonBackGr);
        StylePanel->ShowListFontStep(Params->GUI_FontSize);
    }
    TStartSteps::restoreListLooks(*this);
    ApplyingSettings = false;
}

void TMainForm::TStartSteps::createPagesInLanguage(TMainForm &form)
{
    form.AddPageShortcut(1);
    form.AddPageShortcut(2);
    form.CreatePluginPages();
    form.BuildLanguageMenu();

    if (Localize)
        LocalizeMainWindows(*Localize, &form, *form.BackgroundChoices, FontExtSettForm);
    form.LocalizeMainTexts();
    // The pages took their captions from the frames' hints before the
    // language reached those.
    form.UpdatePluginTabCaptions();
}

void TMainForm::TStartSteps::restoreListLooks(TMainForm &form)
{
    // The verse list's display mode, the grid button and the list font
    // sizes from the settings.
    if (const TPluginParams *bible = form.bibleStyle()) {
        if (bible->LinesStyle == 0)
            form.PngSBOneLineClick();
        else if (bible->LinesStyle == 1)
            form.PngSBmanyLinesClick();
    }
    form.UpdateGridButton();
    form.ATB_GUI_FontSizeChange();

    if (const TPluginParams *bible = form.bibleStyle())
        TStartSteps::restoreBibleColumns(*&form, *bible);
}

void TMainForm::TStartSteps::forgetPlacesShown(TMainForm &form)
{
    form.PreviewArea->ShowFrameRate(Params && Params->ShowFPS);
    {
        const QSignalBlocker block(form.MainPageControl);
        form.MainPageControl->setCurrentIndex(0);
    }
    form.PreviewDirty = true;
    form.JournalShowing = false;
    form.LastClassIndex = form.LastBookIndex = form.LastChapterIndex = form.LastVerseIndex = -1;
    form.SearchPanel->ForgetShownResult();
    form.LastHistoryIndex = -1;
    form.LastVerseSelCount = 0;
}

void TMainForm::TStartSteps::takeStartStyles(TMainForm &form)
{
    TPluginParams *bible = Params->AddPluginParams(BibleModeName);
    TPluginParams *text = Params->AddPluginParams(TextModeName);
    text->defmoduletabindex = -1;
    CurrentPluginParams = bible;
    bible->WordWrap = true;
}

void TMainForm::TStartSteps::placeAsStored(TMainForm &form)
{
    // A place stored under another set of screens, or stored wrong, still
    // leaves the title bar where the operator can take it.
    QList<QRect> screens;
    for (const Monitors::TMonitor &monitor : Monitors::List())
        screens.append(monitor.WorkArea.isEmpty() ? monitor.Bounds : monitor.WorkArea);
    form.move(PlaceOnScreens(QRect(Params->left, Params->top, Params->width, Params->height), screens));
    form.resize(Params->width, Params->height);
    if (Params->winmax)
        form.setWindowState(form.windowState() | Qt::WindowMaximized);
    // Held to what the strip allows once it has its width.
    form.SearchPanel->RestoreWidth(Params->searchpanelwidth);
    form.JournalPanel->SetPlanShare(Params->PlanWidth);
}

void TMainForm::BindHotKeyParams()
{
    for (const TWindowCommand *command : HotKeyCommands()) {
        const QString keyName = QString::fromLatin1(command->KeyName);
        for (THotKeyParam &param : HotKeyParams) {
            if (param.KeyName != keyName)
                continue;
            param.KeyAction = FindAction(QString::fromLatin1(command->Action));
            param.KeyMenuItem = command->MenuItem ? FindMenuItem(QString::fromLatin1(command->MenuItem)) : nullptr;
            param.HintButton = command->Button ? findChild<QWidget *>(QString::fromLatin1(command->Button)) : nullptr;
        }
    }
}

// ===========================================================================
// First show

void TMainForm::TStartSteps::createPreview(TMainForm &form)
{
    form.PreviewForm = new TOutScreenForm(form.PreviewArea->ViewHolder());
    form.PreviewForm->setObjectName(QStringLiteral("PreviewForm"));
    form.PreviewForm->FPreviewMode = true;
    const QSize live = form.LiveWindowSize();
    form.PreviewForm->SetOutputSize(live.width(), live.height());
    form.PreviewForm->show();
    form.PreviewForm->SetSlideAlpha(255);
    if (CurrentPluginParams)
        form.PreviewForm->Style = CurrentPluginParams->SlideParams;
    form.FitPreview();
    // Without any template the styles would have nothing to show text in.
    // One that cannot be written is said (unless the data folder was told
    // at the start to take no file); the styles then take it from memory.
    QString notInstalled;
    if (!TOutScreenSurface::InstallDefaultScheme(&notInstalled) && !notInstalled.isEmpty() &&
        DataFolderError().isEmpty())
        ShowMessageBox(SchemeMessages.value(smCannotSave) + QLatin1Char('\n') + notInstalled,
                       SchemeMessages.value(smErrorCaption), MsgIcon::Error, MsgButtons::OK, &form);
    form.FillTemplateBox();
    form.LoadModeTemplates();
    form.ApplyTemplate(true);
    form.ApplyFontParamToSurfaces();
    form.PreviewForm->show();
    form.CreateSlideViewport();
}

void TMainForm::FormShow()
{
    BindThumbnails();
    SyncOutputPlacement();

    LBClassClick();
    StepStartupProgress();

    if (!PreviewForm)
        TStartSteps::createPreview(*this);

    UpdateMirrorSources();
    SyncStyleControls();

    if (Params) {
        PreviewArea->SelectViewportTab(Params->SelectViewPortMode);
        if (Params->RealViewportPos == 1)
            NUnDocSlideViewportClick();
    }

    if (LBVerse->count() > 0 && LBVerse->currentRow() < 0)
        LBVerse->setCurrentRow(0);
    ApplyModuleFont(ModuleIndex);
    LBVerseClick();
    LBVerse->setFocus();
    CBPageSubDivClick();
    LBVerse->setFocus();

    if (Params)
        Params->RebuildThumbnails();
    StepStartupProgress();

    BackgroundChoices->ShowSlideThumbnail(TBackgroundChoices::SlideAspectLocked());
    BackgroundChoices->ShowCommonThumbnail(TBackgroundChoices::CommonAspectLocked());
    StylePanel->BlankBackgroundCaption();
    PostCommand(this, UM_SYNCCOMMONBACKGR);
    UpdateSlideBgAspectButton();
    UpdateCommonBgAspectButton();
    PostCommand(this, UM_STARTUPDONE);
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Restoring a minimised window is no new show.
    if (!event->spontaneous())
        FormShow();
}

void TMainForm::ApplyTemplate(bool withStyle, bool toLiveWindow)
{
    if (!PreviewForm || !CurrentPluginParams)
        return;
    const int second = CTSBooks->TabIndexSecond();
    SetPreviewVariant(ParallelVariant(second));
    if (CurrentPluginParams->Scheme)
        PreviewForm->CopyObjectsTo(PreviewForm, nullptr, CurrentPluginParams->Scheme.get());
    if (withStyle)
        PreviewForm->Style = CurrentPluginParams->SlideParams;
    PreviewForm->PlaceObjectsAtRest();
    if (toLiveWindow)
        ApplyTemplateToLiveWindow();

    // Elsewhere the second tab names no Bible translation beside the text.
    if (MainPageControl->currentIndex() == 0)
        PreviewForm->FQuote2 = SecondQuoteText(second, nullptr);
    if (TPluginFrame *frame = ActivePluginFrame()) {
        frame->ApplyModuleFont(frame->FModuleIndex);
    } else {
        ApplyModuleFont(ModuleIndex);
        ApplySecondModuleFont(SecondModuleIndex);
    }
    const TSlideParams &style = CurrentPluginParams->SlideParams;
    PreviewForm->ApplyQuoteColors(&PreviewForm->Style);
    PreviewForm->SetReferColors(style.refercolor, style.outlinecolor, style.shadowcolor);
    PreviewForm->ShowQuote(PreviewForm->FQuote, 0);
    FitReferenceLines();
}

void TMainForm::FitPreview()
{
    PreviewArea->FitPreview();
}

// ===========================================================================
// Posted commands, activation, resizing

bool TMainForm::event(QEvent *event)
{
    if (const TPostedCommand *command = AsPostedCommand(event)) {
        // A queued slide command's turn (it may have run already, before an
        // input event that followed it); no pending event is let through
        // first: a command given later must not run inside this one.
        if (command->WParam() == TSlideCommandQueue::WakeMark) {
            if (SlideCommands)
                SlideCommands->RunWaiting();
            return true;
        }
        switch (command->Command()) {
        case UM_SHOWSLIDE:
        case UM_HIDESLIDE:
        case UM_PREVPAGEPREVIEW:
        case UM_NEXTPAGEPREVIEW:
        case UM_PREVPAGESLIDE:
        case UM_NEXTPAGESLIDE:
        case UM_BLACKSCREEN:
        case UM_BLANKSLIDE:
        case UM_SHOWCOMMONBACKGR:
            RunSlideMessage(command->Command());
            return true;
        case UM_SYNCCOMMONBACKGR:
            SyncCommonBackGrButton(Params && Params->ShowCommonBackGr);
            raise();
            activateWindow();
            return true;
        case UM_STARTUPDONE:
            StartupDone = true;
            return true;
        default:
            break;
        }
    }
    return QMainWindow::event(event);
}

void TMainForm::OnAppActivate()
{
    if (Closing)
        return;
    if (TopDialogForm) {
        raise();
        TopDialogForm->raise();
        TopDialogForm->activateWindow();
    }
}

void TMainForm::BringToFront()
{
    if (Closing || !isVisible())
        return;
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
    OnAppActivate();
}

// ===========================================================================
// Closing and destruction

bool TMainForm::FormCloseQuery()
{
    if (!PluginFrameList)
        return true;
    for (TPluginFrame *frame : *PluginFrameList)
        if (frame && !frame->CanClose())
            return false;
    return true;
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    if (Closing) {
        event->accept();
        return;
    }
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    FormClose();
}

void TMainForm::FormClose()
{
    Closing = true;
    m_shownPlace = TStartSteps::currentPlace(*this);
    hide();
    QCoreApplication::processEvents();

    // The whole live window fades out, its common background too; the
    // setting itself stays as it was.
    const bool showCommon = Params && Params->ShowCommonBackGr;
    if (Params)
        Params->ShowCommonBackGr = false;
    HideLiveWindowAndWait();
    if (Params)
        Params->ShowCommonBackGr = showCommon;

    if (FirstNullForm)
        FirstNullForm->close();
}

TWindowPlace TMainForm::TStartSteps::currentPlace(const TMainForm &form)
{
    return {form.pos(), form.size(), form.isMaximized()};
}

void TMainForm::FormDestroy()
{
    if (m_formDestroyed)
        return;
    m_formDestroyed = true;
    if (Params) {
        const TWindowPlace place = m_shownPlace.value_or(TStartSteps::currentPlace(*this));
        Params->left = place.Pos.x();
        Params->top = place.Pos.y();
        if (place.Maximized) {
            Params->winmax = true;
        } else {
            Params->width = place.Size.width();
            Params->height = place.Size.height();
            Params->winmax = false;
        }
        if (TPluginParams *bible = bibleStyle()) {
            bible->defmoduletabindex = ModuleIndex;
            bible->defmoduletabindexsecond = SecondModuleIndex;
        }
        // Held to what this window allows, and for the window the next start
        // opens (at its normal size, maximised only after that): a maximised
        // window's gain went to the search panel and is taken off again, the
        // tabs keeping their width.
        const int gain = place.Maximized ? qMax(place.Size.width() - Params->width, 0) : 0;
        Params->searchpanelwidth = SearchPanel->WidthToStore(gain);
        // The share as the operator left it, not as a narrow window shows it
        // (a fifth of 853 pixels is 170, which alone would round it).
        Params->PlanWidth = JournalPanel->StoredPlanShare();
        BackgroundChoices->StorePickerBounds(*Params);
    }

    SaveHistory();
    SavePlan(DataFolder + PlanDefFileName, QString());
    StopIndexThread();

    delete PreviewForm;
    PreviewForm = nullptr;
    ReleaseOutputControl();
    BackgroundChoices->ClearList();
    JournalPanel->ClearHistories();
    SearchWords.clear();
    VerseRanges.Clear();

    setAcceptDrops(false);
}
