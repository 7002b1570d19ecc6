// The Text page and the plan toolbar on a real display (run it under
// xvfb-run): a header and three lines typed into the page reach the preview,
// the text is added to the Text plan, whose row is current with the
// toolbar's delete button enabled; then the plan column made narrow puts the
// toolbar on a line of its own. Screenshots of the window go into the folder given.
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" text_page_harness <folder>
//
// Exit code 0 when every check holds, 1 when one fails, 2 when the scene
// could not be set up.
#include "mainwindow/panels/JournalPanelUnit.h"
#include "mainwindow/panels/PreviewAreaUnit.h"
#include "mainwindow/panels/TextPageUnit.h"
#include "tests/mainwindow/WindowTestSupport.h"
#include "tests/mainwindow/harness/HarnessProgram.h"
#include "tests/mainwindow/JournalPanelProbe.h"
#include "tests/mainwindow/PreviewAreaProbe.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>

namespace {

using BibleQtSamples::bookLines;
using BibleQtSamples::textBytes;
using BibleQtSamples::writeBytes;

const QStringList Settings = {"[settings]", "left=0", "top=0", "width=1590", "height=960", "ShowCommonBackGr=0",
                              "[OutScreen]", "monitor=0", "CustomLeft=1000", "CustomTop=740", "CustomWidth=480",
                              "CustomHeight=270", "[Bible]", "defmoduletabindex=0", "[BiblePath]",
                              "0=\"Modules/KJV/\"|1"};

// One verse of an English Bible (the window starts on a module), and the settings.
bool writeScene()
{
    QStringList ini = {"BibleName = King James", "BibleShortName = KJV", "ChapterSign = <h4>", "VerseSign = <p>",
                       "Bible = Y", "NewTestament = Y", "BookQty = 1"};
    ini += bookLines("jn.htm", "John", "Jn", 1);
    const QString path = DataFolder + QStringLiteral("Modules/KJV/");
    return InstallSampleTemplate() && writeBytes(path + QStringLiteral("bibleqt.ini"), textBytes(ini)) &&
           writeBytes(path + QStringLiteral("jn.htm"),
                      textBytes({"<h4>1", "<p>1 In the beginning was the Word, and the Word was with God."})) &&
           writeBytes(DataFolder + QStringLiteral("Lumiscript.ini"), textBytes(Settings));
}

TAreaShot shoot(const QString &folder, const QString &name, const QWidget *widget)
{
    return shootWidget(folder, QStringLiteral("text-page-") + name, widget);
}

int run(THarnessProgram &program, const QString &folder)
{
    TMainForm *form = program.form.get();
    form->ShowPage(1);
    ProcessMessagesUntil([] { return false; }, 200);
    const TAreaShot empty = shoot(folder, QStringLiteral("empty-preview"), PreviewAreaProbe(Inside(form).PreviewArea).PreviewPanel());

    Inside(form).TSText->ETextHeader->setText(QStringLiteral("Объявления"));
    Inside(form).TSText->MText->setFocus();
    Inside(form).TSText->MText->insertPlainText(QStringLiteral("В среду молитвенное собрание\n  в 19:00  \nПриглашаются все"));
    ProcessMessagesUntil([] { return false; }, 300);
    check(Inside(form).PreviewForm->FQuote ==
              QStringLiteral("В среду молитвенное собрание | в 19:00 | Приглашаются все"),
          "the body's lines reach the preview trimmed and joined with bars");
    const TAreaShot typed = shoot(folder, QStringLiteral("preview"), PreviewAreaProbe(Inside(form).PreviewArea).PreviewPanel());
    check(typed.ink > empty.ink, "the preview shows the typed text");

    Inside(form).TSText->SBAddTextToPlan->click();
    QListWidget *plan = JournalPanelProbe(Inside(form).JournalPanel).LBPlanText();
    check(plan->count() == 1, "the text is added to the Text plan");
    const QRect row = plan->visualItemRect(plan->item(0));
    const QPoint at = row.center();
    QMouseEvent down(QEvent::MouseButtonPress, at, plan->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(plan->viewport(), &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, plan->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QCoreApplication::sendEvent(plan->viewport(), &up);
    ProcessMessagesUntil([] { return false; }, 300);
    check(JournalPanelProbe(Inside(form).JournalPanel).TBPlanDel()->isEnabled() && !JournalPanelProbe(Inside(form).JournalPanel).TBPlanUp()->isEnabled() && !JournalPanelProbe(Inside(form).JournalPanel).TBPlanDown()->isEnabled(),
          "the only row clicked: delete enabled, up and down not");
    shoot(folder, QStringLiteral("window"), form);
    check(JournalPanelProbe(Inside(form).JournalPanel).TBPlan()->pos() == QPoint(34, 6), "the toolbar sits beside the caption");

    const int total = Inside(form).JournalPanel->width(), handle = JournalPanelProbe(Inside(form).JournalPanel).SplitterPlanHist()->handleWidth();
    JournalPanelProbe(Inside(form).JournalPanel).SplitterPlanHist()->setSizes({100, total - handle - 100});
    ProcessMessagesUntil([] { return false; }, 300);
    check(JournalPanelProbe(Inside(form).JournalPanel).TBPlan()->pos() == QPoint(0, 24), "a narrow plan column puts the toolbar on a line of its own");
    shoot(folder, QStringLiteral("narrow-plan"), Inside(form).JournalPanel);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return HarnessMain(argc, argv, writeScene, run);
}
