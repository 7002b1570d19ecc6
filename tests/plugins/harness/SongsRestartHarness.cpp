// The songs page across restarts on a real display (run it under xvfb-run):
// the parts are painted after a start in either view (the block view ☰ and
// the line view —), and entering edit mode keeps the chosen song in view.
// What the screen shows is read back from the X display, not from the
// widgets, which an offscreen grab would paint anew. Screenshots go into the
// folder given.
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" songs_restart_harness <folder>
//
// Exit code 0 when every check holds, 1 when one fails, 2 when the scene
// could not be set up.
#include "core/CaptionUnit.h"
#include "plugins/SongEditNameUnit.h"
#include "plugins/SongsPlugUnit.h"
#include "tests/mainwindow/NavigationFixture.h"
#include "tests/mainwindow/WindowTestSupport.h"
#include "tests/mainwindow/harness/HarnessProgram.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QTimer>
#include <QListWidget>
#include <QScreen>
#include <QToolButton>

namespace {

using BibleQtSamples::textBytes;
using BibleQtSamples::writeBytes;

// The part colour legend of the settings: verses light blue, refrains green.
const QColor VerseColor(0x80, 0xC6, 0xFF);
const QColor ChorusColor(0x00, 0xFF, 0x40);

// "Песни" (ПС): 150 songs of a verse, a refrain and a second verse each.
bool writeSongbook(const QString &path)
{
    QStringList titles;
    for (int n = 1; n <= 150; ++n)
        titles.append(QStringLiteral("Песня %1").arg(n));
    return WriteSongbook(path, titles,
                         {{"Куплет 1", "Свет утра над землёй\r\nи над морем\r\n"},
                          {"Припев", "Слава, слава\r\nво веки веков\r\n"},
                          {"Куплет 2", "Вечер тихий\r\nнад рекой\r\n"}});
}

bool writeScene()
{
    const QStringList john = {"<h4>1", "<p>1 In the beginning was the Word, and the Word was with God."};
    QStringList settings = KjvHarnessSettings;
    settings.append(QStringLiteral("1=\"Modules/Songs.lmm\"|1"));
    settings += {QStringLiteral("[SongChunksColors]"),
                 QStringLiteral("Verse=%1,Куплет").arg(VerseColor.blue() << 16 | VerseColor.green() << 8 | VerseColor.red()),
                 QStringLiteral("Chorus=%1,Припев").arg(ChorusColor.blue() << 16 | ChorusColor.green() << 8 |
                                                        ChorusColor.red())};
    if (!WriteKjvScene(john, 1) || !writeSongbook(DataFolder + QStringLiteral("Modules/Songs.lmm")) ||
        !writeBytes(DataFolder + QStringLiteral("Lumiscript.ini"), textBytes(settings)))
        return false;
    RegisterSongsPlugin();
    return true;
}

// The share of the screen's pixels in `area` (global coordinates) that lie
// within `tolerance` of `color` on each channel; the desktop is saved as
// <folder>/<name>.png.
double colorShare(const QString &folder, const QString &name, const QRect &area, const QColor &color,
                  int tolerance = 40)
{
    return ScreenColorShare(folder + QStringLiteral("/songs-restart-") + name + QStringLiteral(".png"), name, area,
                            color, tolerance);
}

QRect onScreen(const QWidget *widget, const QRect &rect)
{
    return QRect(widget->mapToGlobal(rect.topLeft()), rect.size());
}

TSongsPluginFrame *songsPage(TMainForm *form)
{
    auto *songs = static_cast<TSongsPluginFrame *>(form->FindPluginFrame(QStringLiteral("Songs")));
    if (!songs)
        return nullptr;
    pressKey(form, Qt::Key_3, Qt::ControlModifier);
    ProcessMessagesUntil([] { return false; }, 500);
    return Inside(form).MainPageControl->currentIndex() == 2 && songs->isVisible() ? songs : nullptr;
}

// The header band of the refrain's card (the second part) shows its green.
bool cardsPainted(const QString &folder, const QString &name, TSongsPluginFrame *songs)
{
    QListWidget *parts = songs->LBText;
    if (parts->count() < 2)
        return false;
    const QRect card = parts->visualItemRect(parts->item(1));
    const int header = ListItemHeight(parts->font(), parts->logicalDpiY());
    const QRect band(card.left() + 40, card.top() + 2, card.width() / 2, header - 4);
    return colorShare(folder, name, onScreen(parts->viewport(), band), ChorusColor, 60) > 0.5;
}

// In the line view the part names are red: every row shows some.
bool linesPainted(const QString &folder, const QString &name, TSongsPluginFrame *songs)
{
    QListWidget *parts = songs->LBText;
    if (parts->count() < 3)
        return false;
    const QRect rows = parts->visualItemRect(parts->item(0)).united(parts->visualItemRect(parts->item(2)));
    return colorShare(folder, name, onScreen(parts->viewport(), rows), QColor(255, 0, 0), 70) > 0.001;
}

bool restart(THarnessProgram &program)
{
    return program.Restart([] {
        ReleasePluginFrameList();
        RegisterSongsPlugin();
    });
}

int run(const QString &folder)
{
    // The program's name, which the window system adds to every title.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Lumiscript V2.3"));
    THarnessProgram program;
    if (const int failed = program.Start(folder, writeScene))
        return failed;
    TSongsPluginFrame *songs = songsPage(program.form.get());
    check(songs && songs->LBText->count() == 3, "Ctrl+3 shows the songs page with the first song's parts");
    if (!songs)
        return 0;
    check(linesPainted(folder, QStringLiteral("1-lines"), songs), "the parts are painted in the line view");
    songs->PngSBmanyLines->click();
    ProcessMessagesUntil([] { return false; }, 500);
    check(cardsPainted(folder, QStringLiteral("1-cards"), songs), "the block view paints the parts as cards");

    // Closed with the block view on and started again.
    check(restart(program), "the program starts again");
    songs = songsPage(program.form.get());
    check(songs && songs->ManyLines(), "the songs page comes back in the block view");
    if (!songs)
        return 0;
    check(cardsPainted(folder, QStringLiteral("2-cards"), songs), "after the start the block view paints its cards");
    songs->PngSBOneLine->click();
    ProcessMessagesUntil([] { return false; }, 300);
    check(linesPainted(folder, QStringLiteral("2-lines"), songs), "switched to the line view the parts are painted");
    songs->PngSBmanyLines->click();
    ProcessMessagesUntil([] { return false; }, 300);
    check(cardsPainted(folder, QStringLiteral("2-cards-again"), songs), "and back in the block view too");

    // A song far down the list chosen (the list scrolled to it, the song at
    // its foot), then edit mode: its bars take rows from the lists' tops,
    // and the song stays in view.
    QListWidget *names = songs->LBName;
    const int lowest = 120;
    check(names->visualItemRect(names->item(lowest)).top() > names->viewport()->height(),
          "the song lies below the list's first screen");
    clickRow(names, lowest);
    ProcessMessagesUntil([] { return false; }, 300);
    const QColor highlight = names->palette().color(QPalette::Active, QPalette::Highlight);
    check(colorShare(folder, QStringLiteral("2-song-chosen"), onScreen(names->viewport(), names->viewport()->rect()),
                     highlight, 12) > 0.005,
          "the chosen song is highlighted at the foot of the list");
    songs->TBEditMode->click();
    ProcessMessagesUntil([] { return false; }, 500);
    check(songs->CBNameEdit->isVisible(), "edit mode shows the song bar");
    const QRect row = names->visualItemRect(names->currentItem());
    check(names->currentRow() == lowest && row.top() >= 0 && row.bottom() < names->viewport()->height(),
          "in edit mode the chosen song is still in the list's view");
    check(colorShare(folder, QStringLiteral("2-edit-mode"), onScreen(names->viewport(), names->viewport()->rect()),
                     highlight, 12) > 0.005,
          "in edit mode the chosen song is still highlighted on screen");

    // The songbook's attributes dialog is as wide as its title bar needs for
    // the whole title (the window system adds the program's name to it).
    int width = 0, needed = -1;
    QTimer::singleShot(300, [&] {
        auto *dialog = qobject_cast<TSongEditNameForm *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        ProcessMessagesUntil([] { return false; }, 200);
        width = dialog->width();
        needed = CaptionWidth(dialog->windowTitle());
        shootArea(folder, QStringLiteral("songs-restart-attributes"), dialog->frameGeometry());
        dialog->BBCancel->click();
    });
    songs->TBParamEdit->click();
    check(width >= needed && needed > 385, "the songbook's attributes dialog is wide enough for its title");

    songs->TBViewMode->click();
    songs->PngSBOneLine->click();
    ProcessMessagesUntil([] { return false; }, 300);

    // Closed with the line view on and started again.
    check(restart(program), "the program starts a third time");
    songs = songsPage(program.form.get());
    check(songs && !songs->ManyLines(), "the songs page comes back in the line view");
    if (!songs)
        return 0;
    check(linesPainted(folder, QStringLiteral("3-lines"), songs), "after the start the line view paints its parts");
    program.CloseWithPluginPages();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return HarnessMain(argc, argv, run);
}
