// The book, chapter and verse boxes under the lists on a real display (run it
// under xvfb-run): texts that lead nowhere are typed into each, reached by
// its key (F7, F8, F9), and Enter or the show key pressed; the box turns red
// with the balloon, the lists stay, and the live window, on its black common
// background, shows nothing. Then texts that lead somewhere are typed and
// shown. Screenshots go into the folder given.
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" quick_input_boxes_harness <folder>
//
// Exit code 0 when every check holds, 1 when one fails, 2 when the scene
// could not be set up.
#include "mainwindow/lists/BalloonHintUnit.h"
#include "tests/mainwindow/MainFormAccess.h"
#include "tests/mainwindow/harness/HarnessProgram.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

namespace {

using BibleQtSamples::textBytes;
using BibleQtSamples::writeBytes;

const QRect LiveRect(960, 600, 640, 360);

// John of two chapters; the live window on its rectangle over its black
// common background.
bool writeScene()
{
    const QStringList john = {"<h4>1",
                              "<p>1 In the beginning was the Word.",
                              "<p>2 The same was in the beginning with God.",
                              "<p>3 All things were made by him.",
                              "<h4>2",
                              "<p>1 And the third day there was a marriage in Cana of Galilee.",
                              "<p>2 And both Jesus was called, and his disciples, to the marriage."};
    const QStringList settings =
        QStringList{"[settings]", "left=0", "top=0", "width=940", "height=720", "ShowCommonBackGr=1"} +
        LiveWindowSettings(LiveRect) +
        QStringList{"HideSlideTime=300", "[Bible]", "defmoduletabindex=0", "[BiblePath]", "0=\"Modules/KJV/\"|1"};
    return WriteKjvScene(john, 2) && writeBytes(DataFolder + QStringLiteral("Lumiscript.ini"), textBytes(settings));
}

// Bright pixels in an area of the desktop, which is saved as boxes-<name>.png.
int brightIn(const QString &folder, const QString &name, const QRect &area)
{
    return BrightPixelsIn(folder, QStringLiteral("boxes-") + name, area);
}

// Red pixels of the text in a box, as the screen shows it.
int redIn(const QLineEdit *box)
{
    const QImage shot = QGuiApplication::primaryScreen()
                            ->grabWindow(0, box->mapToGlobal(QPoint(0, 0)).x(), box->mapToGlobal(QPoint(0, 0)).y(),
                                         box->width(), box->height())
                            .toImage();
    int red = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            red += c.red() > 180 && c.green() < 90 && c.blue() < 90;
        }
    return red;
}

struct TRows
{
    int book, chapter, verse;
    bool operator==(const TRows &) const = default;
};

TRows rowsOf(const TMainForm &form)
{
    return {Inside(form).LBBook->currentRow(), Inside(form).LBChapter->currentRow(), Inside(form).LBVerse->currentRow()};
}

int run(THarnessProgram &program, const QString &folder)
{
    TSlideForm &live = *program.live;
    TMainForm &form = *program.form;
    ProcessMessagesUntil([&] { return live.isVisible(); }, 5000);
    waitUntilIdle(live);
    const QRect liveArea(live.mapToGlobal(QPoint(0, 0)), live.size());
    check(brightIn(folder, QStringLiteral("start"), liveArea) == 0, "the live window shows nothing at first");
    const TRows start = rowsOf(form);
    const QString previewed = Inside(form).PreviewForm->FQuote;

    const struct
    {
        int focusKey;
        QLineEdit *(*box)(TMainForm &);
        const char *typed;
        int key;
        const char *name;
    } cases[] = {
        {Qt::Key_F9, [](TMainForm &f) { return Inside(f).EVersFastInput; }, "John 3:16", Qt::Key_Return, "verse-words"},
        {Qt::Key_F9, [](TMainForm &f) { return Inside(f).EVersFastInput; }, "9", Qt::Key_F5, "verse-number"},
        {Qt::Key_F8, [](TMainForm &f) { return Inside(f).EChaptFastInput; }, "7", Qt::Key_F5, "chapter"},
        {Qt::Key_F7, [](TMainForm &f) { return Inside(f).EBookFastInput; }, "Xq", Qt::Key_F5, "book"},
    };
    for (const auto &c : cases) {
        QLineEdit *box = c.box(form);
        std::printf("    \"%s\" into %s, then %s\n", c.typed, qPrintable(box->objectName()),
                    c.key == Qt::Key_F5 ? "the show key" : "Enter");
        typeKey(c.focusKey);
        check(QApplication::focusWidget() == box, "the key puts the focus into the box");
        box->selectAll();
        typeText(QString::fromUtf8(c.typed));
        ProcessMessagesUntil([] { return false; }, 200);
        const int red = redIn(box);
        std::printf("      the box: %d red pixel(s)\n", red);
        QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QStringLiteral("/boxes-typed-") +
                                                              QString::fromLatin1(c.name) + QStringLiteral(".png"));
        check(red > 10 && Inside(form).BalloonHint->Active(), "the box turns red and the balloon says so");
        check(rowsOf(form) == start && Inside(form).PreviewForm->FQuote == previewed, "the lists and the preview stay");
        typeKey(c.key);
        waitUntilIdle(live);
        check(brightIn(folder, QString::fromLatin1(c.name), liveArea) == 0 && live.FQuote.isEmpty(),
              "nothing goes live from it");
        check(QApplication::focusWidget() == box, "the box keeps the focus");
    }

    // What the boxes reach they take; Enter in the verse box shows it.
    typeKey(Qt::Key_F8);
    Inside(form).EChaptFastInput->selectAll();
    typeText(QStringLiteral("2"));
    typeKey(Qt::Key_F9);
    Inside(form).EVersFastInput->selectAll();
    typeText(QStringLiteral("both"));
    check(redIn(Inside(form).EVersFastInput) == 0 && rowsOf(form) == TRows{0, 1, 1},
          "words a verse holds lead to it, in the chapter typed");
    typeKey(Qt::Key_Return);
    waitUntilIdle(live);
    check(brightIn(folder, QStringLiteral("shown"), liveArea) > 0 && live.FQuote.contains(QStringLiteral("disciples")),
          "Enter shows that verse");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return HarnessMain(argc, argv, writeScene, run);
}
