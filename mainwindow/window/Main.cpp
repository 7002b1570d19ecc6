// The main window's tables, its construction and its destruction.
#include "mainwindow/window/Main.h"

#include "core/CoreMessagesUnit.h"
#include "core/FirstNullUnit.h"
#include "core/InputQueryComboUnit.h"
#include "core/LocalizeUnit.h"
#include "core/ParamsUnit.h"
#include "core/PictureUnit.h"
#include "mainwindow/panels/BackgroundChoicesUnit.h"
#include "mainwindow/lists/CoolTabSet.h"
#include "mainwindow/keys/KeyDispatcherUnit.h"
#include "mainwindow/window/MainMenuUnit.h"
#include "mainwindow/window/MainMessagesUnit.h"
#include "mainwindow/panels/ModuleTabsUnit.h"
#include "mainwindow/panels/PreviewAreaUnit.h"
#include "mainwindow/panels/SearchPanelUnit.h"
#include "mainwindow/window/SlideCommandQueueUnit.h"
#include "mainwindow/panels/StylePanelUnit.h"
#include "mainwindow/lists/VerseListUnit.h"
#include "output/DoubleSlideFormUnit.h"
#include "output/OutScrControlUnit.h"
#include "output/OutScreenUnit.h"
#include "output/SlideObjectsUnit.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QTabWidget>

TMainForm *MainForm = nullptr;

TMainForm::TMainForm(QWidget *parent)
    : QMainWindow(parent), ModuleReader(std::make_unique<TWindowModuleReader>(this))
{
    MainForm = this;
    setObjectName(QStringLiteral("MainForm"));
    // The input dialog's buttons read their captions from this table.
    InputQueryCaptionTable = &MainTextMessages;
    // Closing it ends the program through the first form (FormClose).
    setAttribute(Qt::WA_QuitOnClose, false);
    for (int i = 0; i < miCount; ++i)
        DIBImageListMain.Add();
    DIBImageListExt.Add();
    // The slide surfaces made from now on read this window; the modules it
    // reads tell it what failed.
    BindHosts();
    OutScreenHost = OutputHost.get();
    ModuleReader->CacheModule->ErrorHost = IndexHost.get();
    // What the reading reports that the window itself follows.
    connect(ModuleReader.get(), &TWindowModuleReader::loadingFinished, this, [this] { m_loadingReported = true; });
    connect(ModuleReader.get(), &TWindowModuleReader::moduleDropped, this,
            [this](qsizetype index) { moduleDropped(index); });
    connect(ModuleReader.get(), &TWindowModuleReader::moduleFontChanged, this,
            [this](int index) { ApplyModuleFont(index); });

    CreateControls();
    BindMainMenu();
    BindNavigationLists();
    BindQuickInput();
    BindModuleTabs();
    BindStyleControls();
    BindPluginPages();
    BindBackgrounds();

    // Module folders and files dropped on the window are installed.
    setAcceptDrops(true);
    BindInstallProgress();
    connect(MainPageControl, &QTabWidget::currentChanged, this, [this] { MainPageControlChange(); });
    // The verse list's copy command.
    CreateVerseCopyAction();
    // History and plan lists, their menus and the verse list's menu.
    BindJournalLists();
    BindWindowShell();
    BindTextPage();
    BindKeyboardActions();
    // Showing the invisible first form shows this window.
    TFirstNullForm::showMainForm = [this] { show(); };

    if (Localize && Params)
        Localize->SetReportUntranslated(Params->shownotfoundwin);
    LocalizeMainTexts();
    SetParamsErrorTexts(MainErrorMessages.value(emCannotSave), MainErrorMessages.value(emCannotSaveCaption));
}

TMainForm::~TMainForm()
{
    UnbindQuickInput();
    // Stopping the threads below runs the calls they wait with; a thumbnail
    // finished just before must not reach the pickers being taken down.
    if (Params)
        Params->SetOnImgLoad(nullptr);
    if (m_formCreated && !m_formDestroyed)
        FormDestroy();
    // The builder reads the module lists; it goes before any of them.
    StopIndexThread();
    // The pages' frames go with the window, while it still stands for the
    // search threads of their modules.
    for (TPluginFrame *frame : Pages.TakeFrames()) {
        if (PluginFrameList)
            PluginFrameList->Remove(frame);
        delete frame;
    }
    StylePanel->Unbind();
    // The preview reads the picture list, which goes with the window's fields.
    delete PreviewForm;
    PreviewForm = nullptr;
    CurrentPluginParams = nullptr;
    if (OutScreenHost == OutputHost.get())
        OutScreenHost = nullptr;
    TFirstNullForm::showMainForm = nullptr;
    if (MainForm == this)
        MainForm = nullptr;
}

TMainForm *CreateMainForm()
{
    auto form = std::make_unique<TMainForm>();
    form->FormCreate();
    return form.release();
}

TWindowTranslatedParts TranslatedParts(TMainForm &form)
{
    return {form.BackgroundChoices.get(), form.SettingsHost.get()};
}

void TMainForm::ApplyMessageTexts()
{
    QStringList &groups = BranchGroupNames();
    for (qsizetype i = 0; i < groups.size(); ++i)
        groups[i] = MainTextMessages.value(tmWholeBible + int(i));
    ModuleReader->CacheModule->OpenFailedText = MainErrorMessages.value(emModuleNotOpened);
    ModuleReader->CacheModule->ErrorCaption = MainErrorMessages.value(emErrorCaption);
    IndexOpenFailedText() = MainErrorMessages.value(emIndexNotOpened);
    IndexErrorCaption() = MainErrorMessages.value(emErrorCaption);
    if (m_indexThread) {
        m_indexThread->IndexErrorText = MainErrorMessages.value(emIndexBuildFailed);
        m_indexThread->ErrorCaption = MainErrorMessages.value(emErrorCaption);
    }
}

void TMainForm::LocalizeMainTexts()
{
    if (Localize) {
        Localize->LocalizeMessages(this, QStringLiteral("TextMessages"), &MainTextMessages);
        Localize->LocalizeMessages(this, QStringLiteral("ErrorMessages"), &MainErrorMessages);
        Localize->LocalizeMessages(this, QStringLiteral("ObjTypeName"), &ObjTypeNames);
        Localize->LocalizeMessages(this, QStringLiteral("SchemeMessages"), &SchemeMessages);
    }
    // The start-up's texts and the reasons of file errors are kept with the
    // window's, and follow its language.
    LocalizeCoreMessages();
    // The picture loaders below the window say their warnings in the window's
    // words, which follow the language.
    HelpersMessages[hmImageNotFound] = MainErrorMessages.value(emImageNotFound);
    HelpersMessages[hmImageCannotOpen] = MainErrorMessages.value(emImageNotOpened);
    HelpersMessages[hmWarningCaption] = MainErrorMessages.value(emWarningCaption);
    if (SlideViewport)
        SlideViewport->SetPlaceholderText(MainTextMessages.value(tmNoSlide));
    // The output windows were made before the language was read.
    if (SlideForm)
        SlideForm->UpdateCaption();
    // The viewport tabs read their captions from two hidden labels.
    PreviewArea->LocalizeTabCaptions();
    BackgroundChoices->SetPickerTitles(MainTextMessages.value(tmSlideBgPickerTitle),
                                       MainTextMessages.value(tmCommonBgPickerTitle));
    // The class list's rows by the group each stands for, not by position: a
    // module may lack a group or list no all-books row.
    const bool allBooksRow = ModuleReader->WholeEntry == TBibleQtReader::weAll;
    for (int row = 0; row < LBClass->count(); ++row) {
        QListWidgetItem *item = LBClass->item(row);
        const int entry = ClassRowTextEntry(item->data(GroupKindRole).toInt(), allBooksRow);
        if (entry >= 0)
            item->setText(MainTextMessages.value(entry));
    }
    ApplyMessageTexts();
}

QAction *TMainForm::FindMenuItem(const QString &name) const
{
    return MainMenu ? MainMenu->findChild<QAction *>(name) : nullptr;
}

QAction *TMainForm::FindAction(const QString &name) const
{
    for (QAction *action : ActionList)
        if (action->objectName() == name)
            return action;
    return nullptr;
}
