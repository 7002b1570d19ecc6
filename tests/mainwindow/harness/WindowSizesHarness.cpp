// The main window's panel sizes across restarts on a real display (run it
// under xvfb-run): the translation tabs after the window was closed
// maximised and started again (also from a search panel width an older run
// stored too wide), and the plan column at the window's least size and as
// the window grows again. What the screen shows is read back from the X
// display. There is no window manager under Xvfb: a maximise is made as one
// makes it, the window taking the screen once it has come up.
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" window_sizes_harness <folder>
//
// Exit code 0 when every check holds, 1 when one fails, 2 when the scene
// could not be set up.
#include "mainwindow/panels/JournalPanelUnit.h"
#include "mainwindow/panels/SearchPanelUnit.h"
#include "platform/IniFile.h"
#include "mainwindow/lists/CoolTabSet.h"
#include "mainwindow/window/WindowShellUnit.h"
#include "tests/mainwindow/WindowTestSupport.h"
#include "tests/mainwindow/harness/HarnessProgram.h"
#include "tests/mainwindow/JournalPanelProbe.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>

namespace {

using BibleQtSamples::bookLines;
using BibleQtSamples::textBytes;
using BibleQtSamples::writeBytes;

// Three translations of John 1, as the operator's СП, KJV and RV1909.
bool writeScene()
{
    QStringList settings = {"[settings]",         "left=0",           "top=0",          "width=1000",
                            "height=700",         "ShowCommonBackGr=0", "PlanWidth=0,2", "[OutScreen]",
                            "monitor=0",          "CustomLeft=1100",  "CustomTop=740",  "CustomWidth=480",
                            "CustomHeight=270",   "[Bible]",          "defmoduletabindex=0", "[BiblePath]"};
    const std::tuple<const char *, const char *, const char *> modules[] = {
        {"SP", "Синодальный перевод", "СП"}, {"KJV", "King James", "KJV"}, {"RV", "Reina-Valera 1909", "RV1909"}};
    int n = 0;
    for (const auto &[folder, name, shortName] : modules) {
        QStringList ini = {QStringLiteral("BibleName = %1").arg(QString::fromUtf8(name)),
                           QStringLiteral("BibleShortName = %1").arg(QString::fromUtf8(shortName)),
                           "ChapterSign = <h4>", "VerseSign = <p>", "Bible = Y", "NewTestament = Y", "BookQty = 1"};
        ini += bookLines("jn.htm", "John", "Jn", 1);
        const QString path = DataFolder + QStringLiteral("Modules/%1/").arg(QString::fromUtf8(folder));
        if (!writeBytes(path + QStringLiteral("bibleqt.ini"), textBytes(ini)) ||
            !writeBytes(path + QStringLiteral("jn.htm"),
                        textBytes({"<h4>1", "<p>1 In the beginning was the Word, and the Word was with God."})))
            return false;
        settings.append(QStringLiteral("%1=\"Modules/%2/\"|1").arg(n++).arg(QString::fromUtf8(folder)));
    }
    return InstallSampleTemplate() && writeBytes(DataFolder + QStringLiteral("Lumiscript.ini"), textBytes(settings));
}

// The share of the screen's pixels in the widget's area within `tolerance`
// of `color` on each channel; the desktop is saved as <folder>/sizes-<name>.png.
double colorShare(const QString &folder, const QString &name, const QWidget *widget, const QColor &color,
                  int tolerance)
{
    return ScreenColorShare(folder + QStringLiteral("/sizes-") + name + QStringLiteral(".png"), name,
                            QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()), color, tolerance);
}

// The translation tabs are drawn with their captions: the chosen one in
// blue, the others in maroon (two scroll arrows alone have neither).
bool tabsPainted(const QString &folder, const QString &name, TMainForm *form)
{
    const bool blue = colorShare(folder, name, Inside(form).CTSBooks, QColor(0, 0, 255), 90) > 0.002;
    const bool maroon = colorShare(folder, name, Inside(form).CTSBooks, QColor(128, 0, 0), 60) > 0.002;
    return blue && maroon && Inside(form).CTSBooks->width() >= 150;
}

// The plan column shows its caption and toolbar (dark ink) at a width they
// can be read at.
// At the least size the fixed preview and style panels leave the plan and
// history some 40 pixels: the plan takes them all, the history gives way.
bool planPainted(const QString &folder, const QString &name, TMainForm *form)
{
    const int whole = JournalPanelProbe(Inside(form).JournalPanel).SplitterPlanHist()->width() - JournalPanelProbe(Inside(form).JournalPanel).SplitterPlanHist()->handleWidth();
    std::printf("      the plan %d of %d pixels\n", JournalPanelProbe(Inside(form).JournalPanel).PPlan()->width(), whole);
    const double ink = colorShare(folder, name, JournalPanelProbe(Inside(form).JournalPanel).PPlan(), QColor(30, 30, 30), 60);
    return JournalPanelProbe(Inside(form).JournalPanel).PPlan()->width() >= qMin(PlanReadableWidth, whole) && ink > 0.0005;
}

// The window takes the screen as a window manager's maximise does.
void maximise(TMainForm *form)
{
    form->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    ProcessMessagesUntil([] { return false; }, 300);
    form->setWindowState(form->windowState() | Qt::WindowMaximized);
    ProcessMessagesUntil([] { return false; }, 300);
}

void place(TMainForm *form, const QRect &normal)
{
    form->setWindowState(form->windowState() & ~Qt::WindowMaximized);
    form->setGeometry(normal);
    ProcessMessagesUntil([] { return false; }, 500);
}

int storedSearchWidth()
{
    TMemIniFile ini(DataFolder + QStringLiteral("Lumiscript.ini"));
    return ini.ReadInteger(QStringLiteral("settings"), QStringLiteral("searchpanelwidth"), -1);
}

int run(THarnessProgram &program, const QString &folder)
{
    TMainForm *form = program.form.get();
    check(Inside(form).CTSBooks->Tabs()->Count() == 3, "three translations");
    check(tabsPainted(folder, QStringLiteral("1-normal"), form), "the tabs are painted in the normal window");
    const int normalSearch = Inside(form).SearchPanel->width();
    maximise(form);
    check(tabsPainted(folder, QStringLiteral("1-maximised"), form), "maximised, the tabs are painted");
    const int maximisedSearch = Inside(form).SearchPanel->width();
    check(maximisedSearch > normalSearch, "maximised, the search panel takes the window's gain");

    // Closed maximised and started again three times: the window comes up
    // at its normal size and is then maximised.
    int stored = -1;
    for (int start = 2; start <= 4; ++start) {
        check(program.Restart(), "the program starts again");
        form = program.form.get();
        if (start == 2) {
            stored = storedSearchWidth();
            check(stored == normalSearch, "the stored search width is the normal window's");
        } else {
            check(storedSearchWidth() == stored, "the stored search width does not grow from start to start");
        }
        check(form->isMaximized(), "the window comes up maximised");
        maximise(form);
        check(tabsPainted(folder, QStringLiteral("%1-maximised").arg(start), form),
              "after the start the translation tabs are painted");
        check(Inside(form).SearchPanel->width() == maximisedSearch, "the search panel is as wide as before the restart");
    }

    // A width an older run stored, wider than any window: brought back.
    check(program.Restart([] {
        TMemIniFile ini(DataFolder + QStringLiteral("Lumiscript.ini"));
        ini.WriteInteger(QStringLiteral("settings"), QStringLiteral("searchpanelwidth"), 1651);
        ini.UpdateFile();
    }),
          "the program starts with a search width of 1651");
    form = program.form.get();
    maximise(form);
    check(tabsPainted(folder, QStringLiteral("5-maximised"), form), "the tabs are painted after all");
    place(form, QRect(0, 0, 1000, 700));
    check(tabsPainted(folder, QStringLiteral("5-normal"), form), "and in the normal window");

    // The plan column at the window's least size: readable, and its share
    // back in a wider window, at a restart too.
    place(form, QRect(0, 0, 640, 480));
    check(form->width() == 640, "the window at its least size");
    check(planPainted(folder, QStringLiteral("6-least"), form), "at the least size the plan column can be read");
    place(form, QRect(0, 0, 1400, 900));
    const int share = int(JournalPanelProbe(Inside(form).JournalPanel).SplitterPlanHist()->width() * 0.2f);
    check(qAbs(JournalPanelProbe(Inside(form).JournalPanel).PPlan()->width() - share) <= 2, "a wider window gives the plan its share back");
    check(planPainted(folder, QStringLiteral("6-wide"), form), "and the plan is painted there");
    place(form, QRect(0, 0, 640, 480));
    check(program.Restart(), "the program starts again at its least size");
    form = program.form.get();
    check(form->width() == 640, "the window at its least size after the start");
    check(planPainted(folder, QStringLiteral("7-least"), form), "after the start the plan column can be read");
    place(form, QRect(0, 0, 1400, 900));
    check(qAbs(JournalPanelProbe(Inside(form).JournalPanel).PPlan()->width() - int(JournalPanelProbe(Inside(form).JournalPanel).SplitterPlanHist()->width() * 0.2f)) <= 2,
          "widened after the start the plan has its share");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return HarnessMain(argc, argv, writeScene, run);
}
