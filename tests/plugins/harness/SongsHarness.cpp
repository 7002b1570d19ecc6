// The songs page on a real display (run it under xvfb-run) with the sample
// songbook of `make run`: the page with its groups, songs and parts, a part
// clicked into the preview and shown on the live window, and Down in the part
// list stepping into the next part. Screenshots go into the folder given.
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" songs_harness <folder>
//
// Exit code 0 when every check holds, 1 when one fails, 2 when the scene
// could not be set up.
#include "mainwindow/CoolTabSet.h"
#include "mainwindow/VerseListUnit.h"
#include "plugins/SongsPlugUnit.h"
#include "tests/mainwindow/NavigationFixture.h"
#include "tests/mainwindow/WindowTestSupport.h"
#include "tests/mainwindow/harness/HarnessProgram.h"

#include <QFile>
#include <QTabWidget>

using namespace BibleQtSamples;

namespace {

bool writeScene()
{
    const QStringList john = {"<h4>1", "<p>1 In the beginning was the Word, and the Word was with God."};
    QStringList ini = {"BibleName = King James", "BibleShortName = KJV", "ChapterSign = <h4>", "VerseSign = <p>",
                       "Bible = Y", "NewTestament = Y", "BookQty = 1"};
    ini += bookLines("jn.htm", "John", "Jn", 1);
    const QString path = DataFolder + QStringLiteral("Modules/KJV/");
    QStringList settings = KjvHarnessSettings;
    settings.append(QStringLiteral("1=\"Modules/Songs.lmm\"|1"));
    if (!InstallSampleTemplate() || !writeBytes(path + QStringLiteral("bibleqt.ini"), textBytes(ini)) ||
        !writeBytes(path + QStringLiteral("jn.htm"), textBytes(john)) ||
        !QFile::copy(QStringLiteral(LUMI_SAMPLE_SONGBOOK), DataFolder + QStringLiteral("Modules/Songs.lmm")) ||
        !writeBytes(DataFolder + QStringLiteral("Lumiscript.ini"), textBytes(settings)))
        return false;
    RegisterSongsPlugin();
    return true;
}

TAreaShot shoot(const QString &folder, const QString &name, const QWidget *widget)
{
    return shootArea(folder, QStringLiteral("songs-") + name, QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
}

QStringList rows(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts.append(list->item(row)->text());
    return texts;
}

int run(const QString &folder)
{
    THarnessProgram program;
    if (const int failed = program.Start(folder, writeScene))
        return failed;
    TMainForm *form = program.form.get();
    auto *songs = static_cast<TSongsPluginFrame *>(form->FindPluginFrame(QStringLiteral("Songs")));
    check(songs && form->MainPageControl->tabText(2) == QStringLiteral("&Песни"), "the songs page is installed");
    if (!songs)
        return 0;
    pressKey(form, Qt::Key_3, Qt::ControlModifier);
    ProcessMessagesUntil([] { return false; }, 300);
    check(form->MainPageControl->currentIndex() == 2 && songs->isVisible(), "Ctrl+3 shows the songs page");
    const QStringList groups = rows(songs->LBGroup);
    check(groups.size() == 3 && groups[0] == QStringLiteral("Все песни"), "row 0 all songs, then the two groups");
    check(rows(songs->LBName).value(0) == QStringLiteral("1. Коль славен наш Господь в Сионе"),
          "songs are listed as \"n. Title\"");
    check(rows(songs->LBText).value(1).startsWith(QStringLiteral("Припев - Везде, Господь, везде Ты славен, | ")),
          "parts are listed as \"Name - line | line\"");
    shoot(folder, QStringLiteral("page"), form);

    clickRow(songs->LBName, 3);
    clickRow(songs->LBText, 1);
    ProcessMessagesUntil([] { return false; }, 300);
    check(form->PreviewForm->FReferCommon == QStringLiteral("Refrain") &&
              form->PreviewForm->FQuote.startsWith(QStringLiteral("This is my story")),
          "a clicked part is in the preview with its name as reference");
    form->ShowSlide();
    check(waitUntilIdle(*program.live), "the live window settles");
    check(program.live->FQuote == form->PreviewForm->FQuote, "the show puts the part on the live window");
    shoot(folder, QStringLiteral("part-shown"), form);
    shootArea(folder, QStringLiteral("songs-live"), program.live->geometry());

    songs->LBText->setFocus();
    pressKey(songs->LBText, Qt::Key_Down);
    pressKey(songs->LBText, Qt::Key_Down);
    ProcessMessagesUntil([] { return false; }, 300);
    check(songs->LBText->currentRow() == 3 && form->PreviewForm->FQuote.endsWith(QStringLiteral(" | ***")),
          "Down past the last page goes on to the next part; the song's last part ends with ***");
    shoot(folder, QStringLiteral("last-part"), form);
    program.form.reset();
    ReleasePluginFrameList();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return HarnessMain(argc, argv, run);
}
