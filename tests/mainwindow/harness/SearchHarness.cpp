// The search panel of the main window on a real display (run it under
// xvfb-run): a module's word index built at the first start, a word typed
// into the search box, the results docked under the verse list with their
// underlined labels and highlighted words, one previewed by a click on its
// text. Screenshots of the window go into the folder given.
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" search_harness <folder>
//
// Exit code 0 when every check holds, 1 when one fails, 2 when the scene
// could not be set up.
#include "tests/mainwindow/SearchPanelProbe.h"
#include "mainwindow/lists/VerseListUnit.h"
#include "tests/mainwindow/WindowTestSupport.h"
#include "tests/mainwindow/harness/HarnessProgram.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

using BibleQtSamples::bookLines;
using BibleQtSamples::textBytes;
using BibleQtSamples::writeBytes;

// John 1 and 3 of an English Bible, and the settings.
bool writeScene()
{
    const QStringList john = {
        "<h4>1",
        "<p>1 In the beginning was the Word, and the Word was with God, and the Word was God.",
        "<p>2 The same was in the beginning with God.",
        "<p>3 All things were made by him; and without him was not any thing made that was made.",
        "<p>4 In him was life; and the life was the light of men.",
        "<p>5 And the light shineth in darkness; and the darkness comprehended it not.",
        "<p>6 There was a man sent from God, whose name was John.",
        "<p>7 The same came for a witness, to bear witness of the Light, that all men through him might believe.",
        "<h4>2",
        "<p>1 And the third day there was a marriage in Cana of Galilee; and the mother of Jesus was there:",
        "<p>2 And both Jesus was called, and his disciples, to the marriage.",
        "<h4>3",
        "<p>16 For God so loved the world, that he gave his only begotten Son, that whosoever believeth in him "
        "should not perish, but have everlasting life.",
        "<p>17 For God sent not his Son into the world to condemn the world; but that the world through him might "
        "be saved."};
    QStringList ini = {"BibleName = King James", "BibleShortName = KJV", "ChapterSign = <h4>", "VerseSign = <p>",
                       "Bible = Y", "NewTestament = Y", "BookQty = 1"};
    ini += bookLines("jn.htm", "John", "Jn", 3);
    const QString path = DataFolder + QStringLiteral("Modules/KJV/");
    return InstallSampleTemplate() && writeBytes(path + QStringLiteral("bibleqt.ini"), textBytes(ini)) &&
           writeBytes(path + QStringLiteral("jn.htm"), textBytes(john)) &&
           writeBytes(DataFolder + QStringLiteral("Lumiscript.ini"), textBytes(KjvHarnessSettings));
}

TAreaShot shoot(const QString &folder, const QString &name, const QWidget *widget)
{
    return shootWidget(folder, QStringLiteral("search-") + name, widget);
}

int run(THarnessProgram &program, const QString &folder)
{
    TMainForm *form = program.form.get();
    TModuleItem *module = Inside(form).BibleModules.isEmpty() ? nullptr : Inside(form).BibleModules[0];
    if (!module || !ProcessMessagesUntil([module] { return module->Searchable && !module->NeedsIndex; }, 20000)) {
        std::printf("the module's word index was not built\n");
        return 2;
    }
    ProcessMessagesUntil([] { return false; }, 200);
    check(Inside(form).SearchPanel->isVisible() && Inside(form).SearchPanel->SearchBox()->isVisible(),
          "the search box is shown once the index is");

    Inside(form).SearchPanel->SearchBox()->setFocus();
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("the"));
    QCoreApplication::sendEvent(Inside(form).SearchPanel->SearchBox(), &typed);
    ProcessMessagesUntil(
        [form] { return Inside(form).SearchPanel->ResultList()->isEnabled() && Inside(form).SearchPanel->ResultCount() > 0; },
        5000);
    ProcessMessagesUntil([] { return false; }, 300);
    check(SearchPanelProbe(Inside(form).SearchPanel).results()->isVisible() && Inside(form).SearchPanel->ResultCount() == 10 &&
              SearchPanelProbe(Inside(form).SearchPanel).results()->LSearchResCount->text() == QStringLiteral("(10 совпадений)"),
          "\"the\" lists the 10 verses that hold a word beginning with it");
    check(SearchPanelProbe(Inside(form).SearchPanel).results()->SearchHits.value(0).Extra > 20, "the rows are drawn, their labels measured");
    const TAreaShot results = shoot(folder, QStringLiteral("results"), Inside(form).Panel9);
    check(results.ink > 0.3, "the verse column shows the list");

    // The text of the third row: a preview of John 1:4.
    TVirtualListBox *list = Inside(form).SearchPanel->ResultList();
    const QRect row = list->visualRect(list->model()->index(2, 0));
    sendClick(list->viewport(), QPoint(row.right() - 40, row.center().y()));
    ProcessMessagesUntil([] { return false; }, 300);
    check(Inside(form).PreviewForm->FQuote.startsWith(QStringLiteral("4")), "a click on its text previews the verse");
    shoot(folder, QStringLiteral("previewed"), form);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return HarnessMain(argc, argv, writeScene, run);
}
