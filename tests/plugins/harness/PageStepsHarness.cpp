// Page steps given while a shown slide still fades in, on a real display (run
// it under xvfb-run), by the operator's keys as the window system hands them
// over: F5 and Right (or Left) in one burst, or Right a moment after F5, in
// the verse list and in the song part list. Every step reaches the projector
// in its turn: what the live window shows once all has settled is the verse
// or part the operator stepped to, as it looks when shown on its own. A hide
// given before a step still wins. Screenshots go into the folder given.
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" page_steps_harness <folder>
//
// Exit code 0 when every check holds, 1 when one fails, 2 when a scene could
// not be set up.
#include "mainwindow/lists/VerseListUnit.h"
#include "plugins/SongsPlugUnit.h"
#include "tests/mainwindow/MainFormAccess.h"
#include "tests/mainwindow/harness/HarnessProgram.h"
#include "tests/mainwindow/harness/WindowInput.h"
#include "tests/modules/BibleQtSamples.h"

#include <QGuiApplication>
#include <QImage>
#include <QListWidget>
#include <QScreen>
#include <QTabWidget>

#include <map>

namespace {

using BibleQtSamples::bookLines;
using BibleQtSamples::textBytes;
using BibleQtSamples::writeBytes;

const QRect LiveRect(960, 600, 640, 360);

// Fades of a second: a step given up to a second after F5 meets the show
// still fading in.
QStringList settingsWith(const QStringList &more)
{
    return QStringList{"[settings]", "left=0", "top=0", "width=940", "height=900", "ShowCommonBackGr=0"} +
           LiveWindowSettings(LiveRect) + QStringList{"HideSlideTime=1000", "CrossfadeTime=300"} + more;
}

// Genesis 1 of eight short verses, a page each.
bool writeBibleScene(const QStringList &settings)
{
    QStringList ini = {"BibleName = King James", "BibleShortName = KJV", "ChapterSign = <h4>", "VerseSign = <p>",
                       "Bible = Y", "NewTestament = N", "BookQty = 1"};
    ini += bookLines("gen.htm", "Genesis", "Gen", 1);
    QStringList genesis = {QStringLiteral("<h4>1")};
    const char *const words[] = {"light", "firmament", "waters", "evening", "morning", "grass", "seed", "stars"};
    for (int v = 1; v <= 8; ++v)
        genesis.append(QStringLiteral("<p>%1 The %2 of day %1").arg(v).arg(QString::fromLatin1(words[v - 1])));
    const QString path = DataFolder + QStringLiteral("Modules/KJV/");
    return InstallSampleTemplate() && writeBytes(path + QStringLiteral("bibleqt.ini"), textBytes(ini)) &&
           writeBytes(path + QStringLiteral("gen.htm"), textBytes(genesis)) &&
           writeBytes(DataFolder + QStringLiteral("Lumiscript.ini"), textBytes(settings));
}

// "Песни": one song of five parts of one line each.
bool writeSongbook(const QString &path)
{
    return WriteSongbook(path, {QStringLiteral("Song")},
                         {{"Verse 1", "Morning light\r\n"},
                          {"Chorus", "Glory forever\r\n"},
                          {"Verse 2", "Evening rest\r\n"},
                          {"Bridge", "Quiet waters\r\n"},
                          {"Verse 3", "Stars above us\r\n"}});
}

QImage liveShot(const QString &folder, const QString &name)
{
    return DesktopPart(folder, QStringLiteral("steps-") + name, LiveRect);
}

// A list page of the window: its rows clicked, F5 and the arrow keys given
// with the list holding the keyboard.
struct ListPage
{
    QString folder;
    TMainForm *form = nullptr;
    TSlideForm *live = nullptr;
    QListWidget *list = nullptr;
    // Each row's picture on the projector when it is shown on its own.
    std::map<int, QImage> alone;

    void settle() { waitUntilIdle(*live); }
    void clickRow(int row)
    {
        list->scrollToItem(list->item(row));
        WindowInput::click(list->viewport(), list->visualItemRect(list->item(row)).center());
    }
    void hide()
    {
        form->activateWindow();
        ProcessMessagesUntil([this] { return form->isActiveWindow(); }, 2000);
        WindowInput::key(Qt::Key_Escape);
        settle();
    }
    void showAlone(int row)
    {
        hide();
        clickRow(row);
        WindowInput::pause(50);
        WindowInput::key(Qt::Key_F5);
        settle();
        alone[row] = liveShot(folder, QStringLiteral("alone-%1").arg(row + 1));
    }
    // The row clicked, F5, after `delay` ms the keys one by one (at once
    // when 0); the projector's picture once all has settled.
    QImage burst(int row, int delay, const QList<int> &keys, const QString &name)
    {
        hide();
        clickRow(row);
        WindowInput::pause(50);
        WindowInput::key(Qt::Key_F5);
        for (const int key : keys) {
            if (delay)
                WindowInput::pause(delay);
            WindowInput::key(key);
        }
        settle();
        return liveShot(folder, name);
    }
};

// F5 on `from`, then the keys after each delay: the projector ends on the
// row the keys lead to, as it looks shown alone, and the list's caret is there.
void checkBursts(ListPage &page, const char *what, int from, const QList<int> &keys, int to,
                 const QList<int> &delays)
{
    for (const int delay : delays) {
        QStringList names;
        for (const int key : keys)
            names.append(key == Qt::Key_Right ? QStringLiteral("right") : QStringLiteral("left"));
        const QString name = QStringLiteral("%1-%2-%3-%4").arg(QString::fromLatin1(what)).arg(from + 1)
                                 .arg(names.join(QLatin1Char('-'))).arg(delay);
        const QImage after = page.burst(from, delay, keys, name);
        const int diff = DifferingPixels(after, page.alone.at(to));
        std::printf("      %s: %d pixel(s) differ from row %d alone; the list is on row %d\n", qPrintable(name), diff,
                    to + 1, page.list->currentRow() + 1);
        const QByteArray text = QStringLiteral("%1: F5 on row %2 and %3 %4 ms apart put row %5 on the projector")
                                    .arg(QString::fromLatin1(what)).arg(from + 1).arg(names.join(QLatin1Char('+')))
                                    .arg(delay).arg(to + 1).toUtf8();
        check(diff == 0 && page.list->currentRow() == to, text.constData());
    }
}

void bibleScene(const QString &folder)
{
    THarnessProgram program;
    if (program.Start(folder, [] {
            return writeBibleScene(settingsWith({"[Bible]", "defmoduletabindex=0", "LinkPreviewAndSlide=0",
                                                 "[BiblePath]", "0=\"Modules/KJV/\"|1"}));
        }) != 0) {
        check(false, "the verse list scene is set up");
        return;
    }
    ListPage page{folder, program.form.get(), program.live.get(), Inside(program.form).LBVerse, {}};
    for (int row = 2; row <= 6; ++row)
        page.showAlone(row);
    check(DifferingPixels(page.alone[3], page.alone[4]) > 200, "verses 1:4 and 1:5 look apart on the projector");

    const QList<int> delays = {0, 150, 500, 800};
    checkBursts(page, "verses", 3, {Qt::Key_Right}, 4, delays);
    checkBursts(page, "verses", 3, {Qt::Key_Left}, 2, {0, 500});
    // Two steps: each reaches the projector once, in order.
    checkBursts(page, "verses", 3, {Qt::Key_Right, Qt::Key_Right}, 5, {0, 300});
    checkBursts(page, "verses", 4, {Qt::Key_Right, Qt::Key_Left}, 4, {0, 300});

    // A hide given before a step wins: the step changes only the preview.
    page.hide();
    page.clickRow(3);
    WindowInput::key(Qt::Key_F5);
    page.settle();
    WindowInput::key(Qt::Key_Escape);
    WindowInput::key(Qt::Key_Right);
    page.settle();
    const QImage hidden = liveShot(folder, QStringLiteral("verses-esc-right"));
    check((!page.live->isVisible() || BrightPixels(hidden, 160) == 0) && page.list->currentRow() == 4,
          "verses: Esc then Right leave the projector empty, the list on 1:5");
}

void songsScene(const QString &folder)
{
    THarnessProgram program;
    if (program.Start(folder, [] {
            if (!writeBibleScene(settingsWith({"[Bible]", "defmoduletabindex=0", "[BiblePath]",
                                               "0=\"Modules/KJV/\"|1", "1=\"Modules/Songs.lmm\"|1"})) ||
                !writeSongbook(DataFolder + QStringLiteral("Modules/Songs.lmm")))
                return false;
            RegisterSongsPlugin();
            return true;
        }) != 0) {
        check(false, "the song part scene is set up");
        return;
    }
    TMainForm &form = *program.form;
    auto *songs = static_cast<TSongsPluginFrame *>(form.FindPluginFrame(QStringLiteral("Songs")));
    if (!songs) {
        check(false, "the songs page is installed");
        return;
    }
    WindowInput::key(Qt::Key_3, Qt::ControlModifier);
    WindowInput::pause(300);
    check(Inside(form).MainPageControl->currentIndex() == 2, "Ctrl+3 shows the songs page");
    ListPage page{folder, &form, program.live.get(), songs->LBText, {}};
    for (int row = 0; row <= 3; ++row)
        page.showAlone(row);
    check(DifferingPixels(page.alone[1], page.alone[2]) > 200, "the chorus and verse 2 look apart on the projector");

    checkBursts(page, "parts", 1, {Qt::Key_Right}, 2, {0, 150, 500});
    checkBursts(page, "parts", 1, {Qt::Key_Left}, 0, {0, 500});
    checkBursts(page, "parts", 0, {Qt::Key_Right, Qt::Key_Right}, 2, {0, 300});
}

int run(const QString &folder)
{
    std::printf("-- the verse list\n");
    bibleScene(folder);
    // Last: the songs page stays registered for every later window.
    std::printf("-- the song part list\n");
    songsScene(folder);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return HarnessMain(argc, argv, run);
}
