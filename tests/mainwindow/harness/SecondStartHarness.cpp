// The program started twice on one data folder, as an operator double-clicks
// its icon twice, on a real display (run it under xvfb-run). The program
// itself runs here, in processes of its own, each a copy in a portable folder
// of the harness; the operator's keys reach them through the X server
// (xdotool's XTest input). With a verse shown on the projector, a second
// start on the same folder tells that the program is already running and
// ends when the operator answers; it opens no window but that box, writes
// nothing into the folder, leaves the projector's picture as it was and
// brings the first program's window to the front. A start on another folder
// comes up as always.
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" second_start_harness <folder>
//
// Exit code 0 when every check holds, 1 when one fails, 2 when the scene
// could not be set up.
#include "tests/mainwindow/harness/HarnessProgram.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QScreen>

#include <optional>

namespace {

using BibleQtSamples::bookLines;
using BibleQtSamples::textBytes;
using BibleQtSamples::writeBytes;

// Where the settings put the live window (a corner of the screen the main
// window, 1000 x 680 at the top left, and the box leave free) and where the
// harness covers the main window.
const QRect LiveRect(1050, 700, 480, 270);
const QRect CoverRect(100, 100, 500, 300);

// A portable program folder: the program beside its settings file (which
// marks the mode), one Bible and the sample template.
bool writeProgramFolder(const QString &folder)
{
    if (!QDir().mkpath(folder))
        return false;
    const QString program = folder + QStringLiteral("/lumiscript");
    QFile::remove(program);
    if (!QFile::copy(QStringLiteral(LUMI_PROGRAM), program) ||
        !QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return false;
    DataFolder = folder + QLatin1Char('/');
    QStringList ini = {"BibleName = King James", "BibleShortName = KJV", "ChapterSign = <h4>", "VerseSign = <p>",
                       "Bible = Y", "NewTestament = Y", "BookQty = 1"};
    ini += bookLines("jn.htm", "John", "Jn", 1);
    QStringList settings = {"[settings]", "left=0", "top=0", "width=1000", "height=680", "ShowCommonBackGr=0",
                            "[Bible]", "defmoduletabindex=0", "[BiblePath]", "0=\"Modules/KJV/\"|1"};
    settings += LiveWindowSettings(LiveRect);
    return InstallSampleTemplate() && writeBytes(DataFolder + "Modules/KJV/bibleqt.ini", textBytes(ini)) &&
           writeBytes(DataFolder + "Modules/KJV/jn.htm",
                      textBytes({"<h4>1", "<p>1 In the beginning was the Word, and the Word was with God."})) &&
           writeBytes(folder + QStringLiteral("/lumiscript.ini"), textBytes(settings));
}

// xdotool's answer (its output), "" when it failed.
QString xdotool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(LUMI_XDOTOOL), arguments);
    if (!tool.waitForFinished(20000)) {
        tool.kill();
        tool.waitForFinished(2000);
        return QString();
    }
    return tool.exitCode() == 0 ? QString::fromUtf8(tool.readAllStandardOutput()) : QString();
}

// The windows a process shows on the display, with their places.
QList<QPair<QString, QRect>> shownWindows(qint64 pid)
{
    QList<QPair<QString, QRect>> windows;
    const QStringList ids =
        xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), QString::number(pid)})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &id : ids) {
        QRect place;
        for (const QString &line : xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id})
                                       .split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const int value = line.section(QLatin1Char('='), 1).toInt();
            if (line.startsWith(QLatin1String("X=")))
                place.moveLeft(value);
            else if (line.startsWith(QLatin1String("Y=")))
                place.moveTop(value);
            else if (line.startsWith(QLatin1String("WIDTH=")))
                place.setWidth(value);
            else if (line.startsWith(QLatin1String("HEIGHT=")))
                place.setHeight(value);
        }
        windows.append({id, place});
    }
    return windows;
}

// The process's main window (the widest it shows, once it is wider than
// 900 pixels), waited for.
QString mainWindowOf(const QProcess &process, int ms)
{
    QString found;
    ProcessMessagesUntil(
        [&] {
            for (const auto &[id, place] : shownWindows(process.processId()))
                if (place.width() > 900)
                    found = id;
            return !found.isEmpty() || process.state() == QProcess::NotRunning;
        },
        ms);
    return found;
}

// The process whose window the screen shows at the point.
qint64 ownerAt(const QPoint &point)
{
    xdotool({QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())});
    QString window;
    for (const QString &line : xdotool({QStringLiteral("getmouselocation"), QStringLiteral("--shell")})
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (line.startsWith(QLatin1String("WINDOW=")))
            window = line.mid(7);
    return window.isEmpty() ? -1 : xdotool({QStringLiteral("getwindowpid"), window}).trimmed().toLongLong();
}

QImage liveArea()
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, LiveRect.x(), LiveRect.y(), LiveRect.width(), LiveRect.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Every file of the folder with its size and the time it was last written.
QStringList folderState(const QString &folder)
{
    QStringList state;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo file(it.next());
        state.append(QStringLiteral("%1 %2 %3")
                         .arg(file.filePath())
                         .arg(file.size())
                         .arg(file.lastModified().toMSecsSinceEpoch()));
    }
    state.sort();
    return state;
}

// The folder once the running program has stopped writing in it (it builds
// the word index of the Bible after its start).
QStringList settledState(const QString &folder)
{
    QStringList last = folderState(folder);
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 60000) {
        ProcessMessagesUntil([] { return false; }, 1500);
        const QStringList now = folderState(folder);
        if (now == last)
            break;
        last = now;
    }
    return last;
}

void stop(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

int run(const QString &shots)
{
    QDir().mkpath(shots);
    QTemporaryDir root;
    const QString first = root.filePath(QStringLiteral("first")), other = root.filePath(QStringLiteral("other"));
    if (!writeProgramFolder(first) || !writeProgramFolder(other)) {
        std::printf("the program folders could not be written\n");
        return 2;
    }

    QProcess running;
    running.setProcessChannelMode(QProcess::ForwardedChannels);
    running.start(first + QStringLiteral("/lumiscript"), {});
    const QString mainWindow = mainWindowOf(running, 120000);
    if (mainWindow.isEmpty()) {
        std::printf("the program did not come up\n");
        stop(running);
        return 2;
    }
    ProcessMessagesUntil([] { return false; }, 1500);
    // F5 puts the first verse on the projector.
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), mainWindow});
    xdotool({QStringLiteral("key"), QStringLiteral("F5")});
    ProcessMessagesUntil([] { return false; }, 3000);
    const QImage shown = liveArea();
    shown.save(shots + QStringLiteral("/1-live-before.png"));
    const bool verseShown = DifferingPixels(shown, QImage(shown.size(), QImage::Format_RGB32)) > 500;
    check(verseShown, "F5 shows the verse on the live window");

    // Another window over the program's, as another program the operator
    // worked in leaves it.
    QWidget cover;
    cover.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    cover.setGeometry(CoverRect);
    QPalette magenta = cover.palette();
    magenta.setColor(QPalette::Window, QColor(255, 0, 255));
    cover.setPalette(magenta);
    cover.setAutoFillBackground(true);
    cover.show();
    cover.raise();
    ProcessMessagesUntil([] { return false; }, 1000);
    const QPoint covered = CoverRect.center();
    check(ownerAt(covered) == QCoreApplication::applicationPid(), "another window covers the program's window");

    const QStringList before = settledState(first);

    // The second start on the same folder.
    QProcess second;
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(first + QStringLiteral("/lumiscript"), {});
    QList<QPair<QString, QRect>> windows;
    ProcessMessagesUntil(
        [&] {
            windows = shownWindows(second.processId());
            return !windows.isEmpty() || second.state() == QProcess::NotRunning;
        },
        60000);
    ProcessMessagesUntil([] { return false; }, 1000);
    windows = shownWindows(second.processId());
    QGuiApplication::primaryScreen()->grabWindow(0).save(shots + QStringLiteral("/2-second-start.png"));
    for (const auto &[id, place] : windows)
        std::printf("      the second start shows a window at %d,%d, %d x %d\n", place.x(), place.y(), place.width(),
                    place.height());
    const bool oneBox = windows.size() == 1 && windows[0].second.width() < 800 && windows[0].second.height() < 500;
    check(oneBox, "the second start shows one box, no main window and no live window");
    const QImage during = liveArea();
    during.save(shots + QStringLiteral("/3-live-during.png"));
    check(DifferingPixels(shown, during) == 0, "while it tells, the projector shows the verse as it was");
    const qint64 front = ownerAt(covered);
    check(front == running.processId(), "the running program's window has come to the front");

    // The operator answers the box.
    if (oneBox) {
        xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), windows[0].first});
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    }
    const bool ended = second.waitForFinished(20000);
    check(ended && second.exitStatus() == QProcess::NormalExit && second.exitCode() == 0,
          "after the answer the second start ends");
    stop(second);
    ProcessMessagesUntil([] { return false; }, 1000);
    const QImage after = liveArea();
    after.save(shots + QStringLiteral("/4-live-after.png"));
    check(DifferingPixels(shown, after) == 0, "the projector still shows the verse as it was");
    check(running.state() == QProcess::Running, "the first program runs on");
    const QStringList written = folderState(first);
    QStringList changed;
    for (const QString &line : written)
        if (!before.contains(line))
            changed.append(line);
    for (const QString &line : before)
        if (!written.contains(line))
            changed.append(QStringLiteral("(was) ") + line);
    for (const QString &line : changed)
        std::printf("      changed: %s\n", qPrintable(line));
    check(changed.isEmpty(), "the second start wrote nothing into the data folder");

    // A start on another folder, the first still running.
    QProcess elsewhere;
    elsewhere.setProcessChannelMode(QProcess::ForwardedChannels);
    elsewhere.start(other + QStringLiteral("/lumiscript"), {});
    const QString otherWindow = mainWindowOf(elsewhere, 120000);
    ProcessMessagesUntil([] { return false; }, 1000);
    QGuiApplication::primaryScreen()->grabWindow(0).save(shots + QStringLiteral("/5-other-folder.png"));
    check(!otherWindow.isEmpty() && elsewhere.state() == QProcess::Running,
          "a start on another data folder opens its main window");

    stop(elsewhere);
    stop(running);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return HarnessMain(argc, argv, run);
}
