// The first start on a real display (run it under xvfb-run): a fresh data
// folder without any module, so that the start-up opens the settings dialog on
// its paths page while the splash is up. Every dialog, message box or other
// window that comes up during the start is recorded with whether the splash
// was still shown then; none may be. The dialog must be the active window and
// take the operator's clicks where the screen shows it: each click goes to the
// window the display has on top at that point (a splash above the dialog would
// take it), first on a tab, then on Cancel, which lets the start go on to the
// main window. With openbox given, the harness starts that window manager
// first: a window manager keeps the splash above every other window.
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" first_start_harness <folder> [openbox]
//
// Exit code 0 when every check holds, 1 when one fails, 2 when the scene
// could not be set up.
#include "core/FoldersUnit.h"
#include "core/LocalizeUnit.h"
#include "core/TitleUnit.h"
#include "mainwindow/panels/FontExtSettUnit.h"
#include "mainwindow/settings/SettingsUnit.h"
#include "plugins/SongsPlugUnit.h"
#include "tests/TestSupport.h"
#include "tests/mainwindow/harness/HarnessProgram.h"

#include <QDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QProcess>
#include <QTabBar>
#include <QTabWidget>

namespace {

// A window of the start that asks or tells something, as it came up.
struct TShownWindow
{
    QString name;
    bool underSplash = false;
};

// Records every such window as it is shown (before it is mapped).
class TStartWatcher : public QObject
{
public:
    QList<TShownWindow> shown;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            const auto *window = static_cast<const QWidget *>(watched);
            if (TakesSplashPlace(window)) {
                const QString name = QString::fromLatin1(window->metaObject()->className()) + QStringLiteral(" \"") +
                                     window->windowTitle() + QLatin1Char('"');
                shown.append({name, FormTitle && FormTitle->isVisible()});
            }
        }
        return false;
    }
};

// A press and release of the left button at a point of `target`, delivered to
// whatever the display shows on top there; true when that was `target`.
bool clickOnScreen(QWidget *target, const QPoint &local)
{
    const QPoint global = target->mapToGlobal(local);
    QWidget *hit = QApplication::widgetAt(global);
    if (!hit)
        return false;
    const QPointF at = hit->mapFromGlobal(global);
    QMouseEvent down(QEvent::MouseButtonPress, at, QPointF(global), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(hit, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, QPointF(global), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(hit, &up);
    return hit == target || target->isAncestorOf(hit);
}

// Openbox started on the display; true once it manages the display (it
// runs its start-up command then).
bool startWindowManager(QProcess &manager, const QString &program, const QString &folder)
{
    const QString ready = folder + QStringLiteral("/window-manager-ready");
    QFile::remove(ready);
    manager.setProgram(program);
    manager.setArguments({QStringLiteral("--sm-disable"), QStringLiteral("--startup"), QStringLiteral("touch ") + ready});
    manager.start();
    if (!manager.waitForStarted(5000))
        return false;
    return ProcessMessagesUntil([&] { return QFileInfo::exists(ready); }, 10000);
}

int run(const QString &folder, const QString &windowManager)
{
    if (!loadTestFonts()) {
        std::printf("the Liberation fonts are missing\n");
        return 2;
    }
    QDir().mkpath(folder);
    QProcess manager;
    if (!windowManager.isEmpty()) {
        if (!startWindowManager(manager, windowManager, folder)) {
            std::printf("the window manager %s did not come up\n", qPrintable(windowManager));
            return 2;
        }
        std::printf("under the window manager %s\n", qPrintable(windowManager));
    }

    // A fresh data folder: the program's settings file beside it, empty.
    QTemporaryDir dir;
    if (!PlaceProgram(dir))
        return 2;

    // The shared objects of the run, as the program makes them.
    TLocalize engine;
    Localize = &engine;
    LoadStartupLanguage();
    InstallAnimSchemeFactory();
    auto params = std::make_unique<TParams>(DataFolder + QStringLiteral("Lumiscript.ini"), QSize(1600, 1000));
    Params = params.get();
    RegisterSongsPlugin();
    struct TGuard
    {
        ~TGuard()
        {
            FreeSplash();
            Params = nullptr;
            Localize = nullptr;
            ReleasePluginFrameList();
        }
    } guard;

    TStartWatcher watcher;
    qApp->installEventFilter(&watcher);

    bool dialogSeen = false, dialogActive = false, tabTaken = false, cancelTaken = false, closed = false;
    whenModal<TSettingsForm>([&](TSettingsForm *dialog) {
        dialogSeen = true;
        // The window system gives it the keyboard, without any help.
        dialogActive = ProcessMessagesUntil([&] { return dialog->isActiveWindow(); }, 5000);
        ProcessMessagesUntil([] { return false; }, 300);
        QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QStringLiteral("/first-start-dialog.png"));
        // A click on the first tab, where the screen shows it.
        QTabBar *tabs = dialog->PCSettings->tabBar();
        tabTaken = clickOnScreen(tabs, tabs->tabRect(0).center()) && dialog->PCSettings->currentIndex() == 0;
        ProcessMessagesUntil([] { return false; }, 200);
        // Cancel lets the start go on.
        cancelTaken = clickOnScreen(dialog->BBCancel, dialog->BBCancel->rect().center());
        closed = ProcessMessagesUntil([&] { return !dialog->isVisible(); }, 3000);
        if (!closed)
            dialog->reject();
    });

    // The start-up from the splash to the main window, in the program's order.
    ShowStartupSplash();
    check(FormTitle && FormTitle->isVisible(), "the splash is shown");
    TFontExtSettForm popup;
    auto live = std::make_unique<TSlideForm>();
    SlideForm = live.get();
    std::unique_ptr<TMainForm> form(CreateMainForm());
    form->show();
    FreeSplash();
    ProcessMessagesUntil([&] { return form->isActiveWindow(); }, 5000);
    ProcessMessagesUntil([] { return false; }, 300);
    QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QStringLiteral("/first-start-main.png"));
    qApp->removeEventFilter(&watcher);

    check(dialogSeen, "without a module the start opens the settings dialog");
    int underSplash = 0;
    for (const TShownWindow &window : watcher.shown) {
        std::printf("      shown during the start: %s%s\n", qPrintable(window.name),
                    window.underSplash ? " (the splash still shown)" : "");
        underSplash += window.underSplash;
    }
    check(!watcher.shown.isEmpty() && underSplash == 0,
          "no dialog or message box of the start is shown while the splash is");
    check(dialogActive, "the first start's dialog is the active window");
    check(tabTaken, "a click on a tab of the dialog reaches the tab");
    check(cancelTaken && closed, "a click on Cancel reaches the button and closes the dialog");
    check(form->isVisible(), "then the main window is shown");

    form.reset();
    SlideForm = nullptr;
    live.reset();
    if (manager.state() != QProcess::NotRunning) {
        manager.terminate();
        if (!manager.waitForFinished(5000))
            manager.kill();
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    const QString windowManager = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (run(folder, windowManager) != 0)
        return 2;
    std::printf("%d check(s) failed\n", HarnessFailures);
    return HarnessFailures == 0 ? 0 : 1;
}
