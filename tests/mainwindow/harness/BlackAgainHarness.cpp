// The black screen taken away and given again at once, with nothing shown
// under it, on a real display (run it under xvfb-run): John 3:16 shown and
// hidden, black on, then F12 twice in one go (as a double press hands them
// over). The live window stays on the screen and black, also after F5 shows
// the verse under the black, and black off then shows the verse whole, as it
// looked when it was shown first. Screenshots go into the folder given.
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" black_again_harness <folder>
//
// Exit code 0 when every check holds, 1 when one fails, 2 when the scene
// could not be set up.
#include "core/FoldersUnit.h"
#include "output/OutScreenUnit.h"
#include "output/SlideFormUnit.h"
#include "tests/mainwindow/harness/HarnessProgram.h"
#include "tests/mainwindow/harness/WindowInput.h"
#include "tests/modules/BibleQtSamples.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>

namespace {

using BibleQtSamples::textBytes;
using BibleQtSamples::writeBytes;

const QRect LiveRect(960, 600, 640, 360);

// John of three chapters, 3:16 among them; the live window on its rectangle,
// no common background, fades of 300 ms.
bool writeScene()
{
    const QStringList john =
        JohnOfThreeChapters(QStringLiteral("For God so loved the world, that he gave his only begotten Son"));
    const QStringList settings = SmallWindowSettings(LiveRect);
    return WriteKjvScene(john, 3) && writeBytes(DataFolder + QStringLiteral("Lumiscript.ini"), textBytes(settings));
}

QImage liveShot(const QString &folder, const QString &name)
{
    return DesktopPart(folder, QStringLiteral("black-") + name, LiveRect);
}

// The share of a picture's pixels that are black.
double blackShare(const QImage &picture)
{
    qint64 black = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            black += qGray(picture.pixel(x, y)) < 8;
    return double(black) / qMax(1.0, double(picture.width()) * picture.height());
}

struct Scene : TLiveScene
{
    // The live window's picture, and whether it is on the screen, black.
    bool black(const QString &name)
    {
        const double share = blackShare(liveShot(folder, name));
        std::printf("      %s: live window %s, %.2f%% black\n", qPrintable(name),
                    live->isVisible() ? "shown" : "hidden", 100 * share);
        return live->isVisible() && live->WindowVisible() && share > 0.999;
    }
};

int run(THarnessProgram &program, const QString &folder)
{
    Scene s{{folder, program.form.get(), program.live.get()}};

    // John 3:16 typed and shown: the picture the operator chose.
    s.focusMain();
    WindowInput::key(Qt::Key_F4);
    WindowInput::type(QStringLiteral("Jn 3:16"));
    WindowInput::pause(50);
    WindowInput::key(Qt::Key_F5);
    s.settle();
    const QImage verse = liveShot(folder, QStringLiteral("verse"));
    check(s.live->FQuote.contains(QStringLiteral("loved the world")) && blackShare(verse) < 0.99,
          "John 3:16 is live");

    // Hidden, black on (while the verse fades out, and once it has gone),
    // then black off and on again in one go.
    for (const bool blackDuringFade : {true, false}) {
        const QString at = blackDuringFade ? QStringLiteral("during-fade") : QStringLiteral("after-fade");
        std::printf("    black given %s\n", qPrintable(at));
        s.focusMain();
        WindowInput::key(Qt::Key_Escape);
        if (!blackDuringFade)
            s.settle();
        WindowInput::key(Qt::Key_F12);
        s.settle();
        check(s.black(at + QStringLiteral("-on")), "black on: the live window is black");

        WindowInput::key(Qt::Key_F12);
        WindowInput::key(Qt::Key_F12);
        // The next key the operator's hand gives (a modifier) lets the
        // second press take its turn at once, as the window system's next
        // event does.
        WindowInput::key(Qt::Key_Shift);
        s.settle();
        check(s.black(at + QStringLiteral("-twice")), "black off and on at once: the live window stays black");

        WindowInput::key(Qt::Key_F5);
        s.settle();
        check(s.black(at + QStringLiteral("-f5")), "F5 then shows the verse under the black");

        WindowInput::key(Qt::Key_F12);
        s.settle();
        const QImage off = liveShot(folder, at + QStringLiteral("-off"));
        const int diff = DifferingPixels(off, verse);
        std::printf("      black off: %d pixel(s) differ from the verse as it was shown\n", diff);
        check(s.live->isVisible() && diff == 0, "black off shows the verse whole");
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return HarnessMain(argc, argv, writeScene, run);
}
