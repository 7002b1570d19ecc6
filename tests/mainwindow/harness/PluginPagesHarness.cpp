// A plug-in page of the main window on a real display (run it under
// xvfb-run): a recording frame registered before start, its page with the
// module bar of its flags, its journal and plan rows drawn by the frame, then
// the Bible page again. Screenshots of the window go into the folder given.
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" plugin_pages_harness <folder>
//
// Exit code 0 when every check holds, 1 when one fails, 2 when the scene
// could not be set up.
#include "mainwindow/lists/CoolTabSet.h"
#include "mainwindow/panels/JournalPanelUnit.h"
#include "mainwindow/panels/SearchPanelUnit.h"
#include "mainwindow/lists/VerseListUnit.h"
#include "tests/mainwindow/RecordingFrame.h"
#include "tests/mainwindow/WindowTestSupport.h"
#include "tests/mainwindow/harness/HarnessProgram.h"
#include "tests/mainwindow/JournalPanelProbe.h"

#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

TRecordingFrame *Frame = nullptr;

bool writeScene()
{
    const QStringList john = {"<h4>1", "<p>1 In the beginning was the Word, and the Word was with God.",
                              "<p>2 The same was in the beginning with God."};
    if (!WriteKjvScene(john, 1))
        return false;
    Frame = RegisterRecordingFrame();
    Frame->FPageFlags = ppModuleBar | ppModuleTabs | ppSearch;
    Frame->journal = {QStringLiteral("Часть 1"), QStringLiteral("Часть 2"), QStringLiteral("Часть 3")};
    Frame->plan = {QStringLiteral("Часть 4"), QStringLiteral("Часть 5")};
    Frame->planIndex = 1;
    auto *label = new QLabel(QStringLiteral("Сборник песен"), Frame->PluginPanel);
    (new QVBoxLayout(Frame->PluginPanel))->addWidget(label, 0, Qt::AlignCenter);
    return true;
}

TAreaShot shoot(const QString &folder, const QString &name, const QWidget *widget)
{
    return shootArea(folder, QStringLiteral("plugin-") + name, QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
}

int run(THarnessProgram &program, const QString &folder)
{
    TMainForm *form = program.form.get();
    check(Inside(form).MainPageControl->count() == 3 && Inside(form).MainPageControl->tabText(2) == QStringLiteral("Songs"),
          "the frame has its page, captioned with its hint");
    form->ShowPluginPage(Frame);
    ProcessMessagesUntil([] { return false; }, 300);
    check(Frame->isVisible(), "the frame shows on its page");
    check(Inside(form).PanelModulesSel->isVisible() && Inside(form).SearchPanel->isVisible() && !Inside(form).PFastInput->isVisible(),
          "the module tabs and the search box show, the quick input does not");
    check(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryPlug()->isVisible() && JournalPanelProbe(Inside(form).JournalPanel).LBHistoryPlug()->Count() == 3 && JournalPanelProbe(Inside(form).JournalPanel).LBPlanPlug()->Count() == 2,
          "the frame's journal and plan rows are listed");
    check(Frame->drawn.contains(QStringLiteral("tail 0 2 x42")), "the frame draws the rows");
    const TAreaShot page = shoot(folder, QStringLiteral("page"), form);
    check(page.ink > 0.2, "the window is drawn");

    form->ShowPage(0);
    ProcessMessagesUntil([] { return false; }, 300);
    check(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible()->isVisible() && !JournalPanelProbe(Inside(form).JournalPanel).LBHistoryPlug()->isVisible() && Inside(form).PFastInput->isVisible(),
          "back on the Bible page its lists and the whole module bar show");
    shoot(folder, QStringLiteral("bible"), form);
    program.CloseWithPluginPages();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return HarnessMain(argc, argv, writeScene, run);
}
