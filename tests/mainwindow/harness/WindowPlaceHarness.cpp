// The main window's place across restarts on a real display (run it under
// xvfb-run): the place the window had when the operator ended the program
// from its menu is the place it opens at next time, and a start never puts
// its title bar off every screen, whatever place is stored (one stored wrong,
// one on a screen that is no longer there). There is no window manager under
// Xvfb: the harness moves the window where an operator would drag it.
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" window_place_harness <folder>
//
// Exit code 0 when every check holds, 1 when one fails, 2 when the scene
// could not be set up.
#include "platform/IniFile.h"
#include "tests/mainwindow/MainFormAccess.h"
#include "tests/mainwindow/harness/HarnessProgram.h"
#include "tests/mainwindow/harness/WindowInput.h"

#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

namespace {

bool writeScene()
{
    return WriteKjvScene({"<h4>1", "<p>1 In the beginning was the Word, and the Word was with God."}, 1);
}

// File, then Exit, chosen with the mouse as the operator chooses them; true
// once the window has gone from the screen.
bool exitFromMenu(TMainForm *form)
{
    QMenuBar *bar = Inside(form).MainMenu;
    QMenu *file = bar->findChild<QMenu *>(QStringLiteral("N1"));
    QAction *exit = form->FindMenuItem(QStringLiteral("N2"));
    if (!file || !exit || !WindowInput::click(bar, bar->actionGeometry(file->menuAction()).center()))
        return false;
    if (!ProcessMessagesUntil([file] { return file->isVisible(); }, 3000))
        return false;
    WindowInput::pause(100);
    return WindowInput::click(file, file->actionGeometry(exit).center()) &&
           ProcessMessagesUntil([form] { return !form->isVisible(); }, 10000);
}

QPoint storedPlace()
{
    TMemIniFile ini(DataFolder + QStringLiteral("Lumiscript.ini"));
    return {ini.ReadInteger(QStringLiteral("settings"), QStringLiteral("left"), -12345),
            ini.ReadInteger(QStringLiteral("settings"), QStringLiteral("top"), -12345)};
}

void storePlace(const QPoint &place)
{
    TMemIniFile ini(DataFolder + QStringLiteral("Lumiscript.ini"));
    ini.WriteInteger(QStringLiteral("settings"), QStringLiteral("left"), place.x());
    ini.WriteInteger(QStringLiteral("settings"), QStringLiteral("top"), place.y());
    ini.UpdateFile();
}

// The strip the operator takes the window by lies on the screen: its whole
// height and a good part of its width.
bool titleBarOnScreen(const TMainForm *form)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect frame = form->frameGeometry();
    const QRect bar(frame.left(), frame.top(), frame.width(), 30);
    std::printf("      the window's frame at %d,%d, %d x %d\n", frame.left(), frame.top(), frame.width(),
                frame.height());
    return bar.top() >= screen.top() && bar.bottom() <= screen.bottom() &&
           screen.intersected(bar).width() >= qMin(100, bar.width());
}

int run(THarnessProgram &program, const QString &folder)
{
    TMainForm *form = program.form.get();
    // The operator makes the window smaller and drags it elsewhere.
    form->resize(1100, 760);
    form->move(140, 90);
    WindowInput::pause(500);
    check(form->pos() == QPoint(140, 90), "the window stands where the operator put it");
    check(exitFromMenu(form), "File, Exit ends the program");
    program.Stop();
    const QPoint stored = storedPlace();
    std::printf("      stored left=%d top=%d\n", stored.x(), stored.y());
    check(stored == QPoint(140, 90), "the place stored is the one the window had on the screen");

    if (!program.Resume())
        return 2;
    form = program.form.get();
    check(form->pos() == QPoint(140, 90) && titleBarOnScreen(form), "the next start opens the window there");

    // Places the screen cannot show the title bar at: above the screen, and
    // on a screen to the right that is no longer there.
    for (const QPoint &wrong : {QPoint(-1, -20), QPoint(2400, 300), QPoint(-1050, 900)}) {
        program.Stop();
        storePlace(wrong);
        if (!program.Resume())
            return 2;
        form = program.form.get();
        WindowInput::pause(300);
        std::printf("      stored left=%d top=%d\n", wrong.x(), wrong.y());
        check(titleBarOnScreen(form), "a start puts the title bar on the screen");
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return HarnessMain(argc, argv, writeScene, run);
}
