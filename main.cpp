// Lumiscript entry point: brings the shared objects up in their fixed order,
// shows the splash and the windows, and runs the event loop.
#include "core/CoreMessagesUnit.h"
#include "core/ExceptDlgMail.h"
#include "core/FirstNullUnit.h"
#include "core/FoldersUnit.h"
#include "core/LocalizeUnit.h"
#include "core/ParamsUnit.h"
#include "core/TextNotFoundUnit.h"
#include "core/TitleUnit.h"
#include "output/DoubleSlideFormUnit.h"
#include "output/MirrorFormsUnit.h"
#include "output/SlideFormUnit.h"
#include "mainwindow/panels/FontExtSettUnit.h"
#include "mainwindow/window/Main.h"
#include "mainwindow/window/ReportBoxesUnit.h"
#include "output/SlideObjectsUnit.h"
#include "platform/ApplicationUnit.h"
#include "platform/Exceptions.h"
#include "platform/MessageBoxUnit.h"
#include "platform/SingleInstanceUnit.h"
#include "plugins/SongsPlugUnit.h"
#include "translation/FormFactoryUnit.h"
#include "translation/LocalizeTranslateUnit.h"

#include <QMessageBox>
#include <QTimer>

#include <memory>

namespace {

// What the settings store cannot read or write is told in a box, from the
// start (a refused file) to the end of the run (the last write).
class TParamsBoxes final : public TParamsHost
{
public:
    void ParamsError(const TParamsError &error) override { ShowMessageBox(error.Text, error.Caption, error.Kind); }
};

// The shared objects that live for the whole run, built in this order and freed
// in the reverse order: the language engine, the settings store, the plug-in
// registration, the crash-report hook.
//
// The run's own scope holds them, so that an exception leaving the run still
// destroys the settings store and with it writes the settings file.
struct SharedObjects
{
    SharedObjects()
    {
        // The language engine resolves the folders and lists the language
        // files, those the program brings among them from its first start on.
        ResolveFolders();
        InstallBundledLanguages(ProgramFolder, DataFolder);
        localize = std::make_unique<TLocalize>();
        Localize = localize.get();
        // The reasons of file errors in the built-in language until the
        // chosen one is loaded: the settings store may meet one right away.
        LocalizeCoreMessages();
        // The settings store reads its file now, before any window exists;
        // every display style it makes later holds a slide template.
        InstallAnimSchemeFactory();
        params = std::make_unique<TParams>();
        params->Host = &paramsBoxes;
        Params = params.get();
        // Ctrl+F12 in the dialogs and the main menu reach the translation editor.
        InstallTranslateEditor();
        // Plug-in registration: the list of frames, then one call per
        // plug-in unit, each adding its frame.
        InitPluginFrameList();
        RegisterSongsPlugin();
        // From here on an exception escaping an event handler or a worker is
        // reported in the crash-report dialog.
        crashReport = std::make_unique<TExceptionDialogHooks>();
    }

    // The crash-report hook goes first, then the settings store (it writes the
    // file), whatever the order of the members; the language engine outlives it.
    ~SharedObjects()
    {
        crashReport.reset();
        // Frames that a main window installed went with its pages.
        ReleasePluginFrameList();
        params.reset();
        Params = nullptr;
        Localize = nullptr;
        localize.reset();
    }

    SharedObjects(const SharedObjects &) = delete;
    SharedObjects &operator=(const SharedObjects &) = delete;

    std::unique_ptr<TLocalize> localize;
    TParamsBoxes paramsBoxes;
    std::unique_ptr<TParams> params;
    std::unique_ptr<TExceptionDialogHooks> crashReport;
};

// A later start on a data folder the program already runs on: the running
// program has been asked to bring its window to the front, and this one says
// so in the language chosen there and ends, having written nothing.
int tellAlreadyRunning()
{
    NameFolders();
    TLocalize engine;
    Localize = &engine;
    LocalizeCoreMessages();
    LoadStartupLanguage();
    ShowMessageBox(StartupMessages.value(smAlreadyRunning), ApplicationTitle(), MsgIcon::Information, MsgButtons::OK);
    Localize = nullptr;
    return 0;
}

// The running program's window, and a dialog open over it, to the front.
void bringToFront()
{
    if (MainForm)
        MainForm->BringToFront();
    if (QWidget *modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

int run()
{
    // What the libraries below the window tell the operator is shown in the
    // window's boxes, from the first start-up step (before any window) on.
    TReportBoxes reportBoxes;
    // One program per data folder, held from before anything is read there
    // until after the settings are written at the end.
    TSingleInstance instance(ComputeFolders(CurrentFolderEnvironment()).dataFolder);
    if (instance.Claim() == TSingleInstance::TClaim::RunningElsewhere)
        return tellAlreadyRunning();
    instance.OnActivate = bringToFront;

    SharedObjects shared;

    // Start-up proper.
    QApplication::setQuitOnLastWindowClosed(false);
    ResolveFolders();
    // From the settings file to the language chosen, each box in the
    // language it can be told in.
    RunStartupSteps();
    // The splash, faded in before anything else happens; the main window
    // advances its start-up bar (StepStartupProgress) at its six points.
    struct SplashGuard
    {
        ~SplashGuard() { FreeSplash(); }
    } splashGuard;
    ShowStartupSplash();
    QApplication::setApplicationDisplayName(ApplicationTitle());

    // The four application forms, in this order: the invisible first form (its
    // closing ends the program), the extended font settings, the live output
    // window and the main window.
    auto firstNull = std::make_unique<TFirstNullForm>();
    FirstNullForm = firstNull.get();
    // The extended font settings, hidden until the main window opens them.
    auto fontExtSett = std::make_unique<TFontExtSettForm>();
    // The live output window: its animation timer runs from now until the end.
    auto slideForm = std::make_unique<TSlideForm>();
    SlideForm = slideForm.get();
    // Mirror windows the settings open show the live window.
    InstallMirrorFormFactory();
    // The main window builds its catalogue, pages and modules while it is made.
    std::unique_ptr<TMainForm> mainForm(CreateMainForm());
    // The translation editor opened on the main window may choose its
    // windows and those it keeps.
    const TWindowTranslatedParts parts = TranslatedParts(*mainForm);
    SetTranslatedWindow({mainForm.get(), parts.Backgrounds, parts.Settings});

    // Showing the first form shows the main window, whose first show puts
    // the first verse into its preview, behind the splash; then start-up
    // has ended. Without a main window the run ends at once.
    if (!TFirstNullForm::showMainForm)
        QTimer::singleShot(0, FirstNullForm, &QWidget::close);
    else
        TFirstNullForm::showMainForm();
    FreeSplash();

    const int rc = QApplication::exec();
    (void)rc;
    // Forms go in the reverse order of their creation; the main window stores
    // its geometry and state as it goes.
    SetTranslatedWindow({});
    mainForm.reset();
    // Then the mirrors and the live window (its timer stopped first).
    FreeTextNotFoundForms();
    FreeMirrorForms();
    slideForm.reset();
    fontExtSett.reset();
    firstNull.reset();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    try {
        return run();
    } catch (const std::exception &e) {
        QMessageBox::critical(nullptr, ApplicationTitle(), QString::fromUtf8(e.what()));
    } catch (...) {
        QMessageBox::critical(nullptr, ApplicationTitle(), QString());
    }
    return 0;
}
