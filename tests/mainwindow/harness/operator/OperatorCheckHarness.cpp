// The randomized operator check on a real display (run it under xvfb-run):
// the program started on the scene of OperatorScene, then a long sequence of
// the operator's actions from a seed, each one followed by the check of what
// the live window shows (see OperatorCheck.h).
//
//     xvfb-run -a -s "-screen 0 2400x1200x24" operator_check_harness [options] <folder>
//
//     --seed N          a run from seed N (several: one run each, on a new scene)
//     --steps N         actions per run (default 200)
//     --replay FILE     the actions of FILE instead (several: one run each)
//     --sample-modules DIR   the sample data's KJV and RV1909 modules from DIR
//     --songbook FILE   the sample songbook
//     --keep-going      go on after a finding (from what the window then shows)
//     --verbose         every action with what the live window shows after it
//     --shots           the live window and the screen kept after every action
//     --shorten FILE    the actions of FILE left out in chunks while the
//                       run still brings its finding (--finding TEXT: one
//                       with a line holding TEXT); the shortest list found is
//                       written to <folder>/operator-shortened-<name>
//     --first-look PROGRAM-FOLDER   (used by the check itself) the program
//                       started on the folders another run left, as a new
//                       process of its own: what its live window shows after
//                       the start is printed; it ends at a line on its input
//
// Each run writes its actions to <folder>/operator-<seed>.actions as they are
// done. On a finding it prints the seed, the step, what was wrong and how to
// replay the run: from the seed, or exactly from that file. Exit code 0
// when every run ended without a finding, 1 on a finding, 2 when the
// program could not be started.
#include "platform/ApplicationUnit.h"
#include "tests/mainwindow/harness/operator/OperatorCheck.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

struct TRun
{
    quint64 Seed = 1;
    QString ReplayFile;
};

QList<TOperatorAction> readActions(const QString &file)
{
    QList<TOperatorAction> actions;
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly | QIODevice::Text))
        return actions;
    QTextStream lines(&input);
    while (!lines.atEnd())
        if (const auto action = TOperatorAction::Parse(lines.readLine()))
            actions.append(*action);
    return actions;
}

// A seed written in a replay file's head ("# seed 12"), else 0.
quint64 seedOf(const QString &file)
{
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    QTextStream lines(&input);
    while (!lines.atEnd()) {
        const QString line = lines.readLine().trimmed();
        if (line.startsWith(QLatin1String("# seed ")))
            return line.mid(7).toULongLong();
        if (!line.startsWith(QLatin1Char('#')))
            break;
    }
    return 0;
}

void print(const QString &text)
{
    std::printf("%s\n", qPrintable(text));
    std::fflush(stdout);
}

// One run; 0 without a finding, 1 with one, 2 when the program did not start.
int runOnce(const TRun &run, int steps, const TOperatorCheck::Options &base, bool keepGoing)
{
    TOperatorCheck::Options options = base;
    options.Seed = run.ReplayFile.isEmpty() ? run.Seed : seedOf(run.ReplayFile);
    const QList<TOperatorAction> replay = run.ReplayFile.isEmpty() ? QList<TOperatorAction>()
                                                                   : readActions(run.ReplayFile);
    if (!run.ReplayFile.isEmpty() && replay.isEmpty()) {
        print(QStringLiteral("no actions in %1").arg(run.ReplayFile));
        return 2;
    }
    const QString name = run.ReplayFile.isEmpty() ? QStringLiteral("seed %1").arg(options.Seed)
                                                  : QFileInfo(run.ReplayFile).fileName();
    const QString actionsFile =
        options.Folder + (run.ReplayFile.isEmpty()
                              ? QStringLiteral("/operator-%1.actions").arg(options.Seed)
                              : QStringLiteral("/operator-replay-%1").arg(QFileInfo(run.ReplayFile).fileName()));
    QFile written(actionsFile);
    if (!written.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        print(QStringLiteral("%1 cannot be written").arg(actionsFile));
        return 2;
    }
    QTextStream out(&written);
    out << "# seed " << options.Seed << "\n";
    out.flush();

    QElapsedTimer clock;
    clock.start();
    TOperatorCheck check(options);
    if (!check.Start()) {
        print(QStringLiteral("%1: the program did not come up").arg(name));
        return 2;
    }
    const int count = replay.isEmpty() ? steps : int(replay.size());
    int findings = 0;
    int done = 0;
    for (int step = 1; step <= count; ++step) {
        ++done;
        const TOperatorAction action = replay.isEmpty() ? check.Generate() : replay[step - 1];
        out << action.Text() << "\n";
        out.flush();
        const QStringList found = check.Perform(action);
        if (options.Verbose || !found.isEmpty()) {
            print(QStringLiteral("%1 step %2: %3").arg(name).arg(step).arg(action.Text()));
            for (const QString &note : check.Notes())
                print(QStringLiteral("      ") + note);
        }
        if (found.isEmpty())
            continue;
        ++findings;
        print(QStringLiteral("FINDING in %1 at step %2 (%3):").arg(name).arg(step).arg(action.Text()));
        for (const QString &line : found)
            print(QStringLiteral("    ") + line);
        if (run.ReplayFile.isEmpty())
            print(QStringLiteral("  replay: make monkey SEED=%1 STEPS=%2   or exactly: make monkey REPLAY=%3")
                      .arg(options.Seed)
                      .arg(step)
                      .arg(QFileInfo(actionsFile).absoluteFilePath()));
        else
            print(QStringLiteral("  replay: make monkey REPLAY=%1").arg(QFileInfo(run.ReplayFile).absoluteFilePath()));
        if (!keepGoing)
            break;
    }
    print(QStringLiteral("%1: %2 of %3 action(s) ran in %4 s, %5 finding(s)")
              .arg(name)
              .arg(done)
              .arg(count)
              .arg(clock.elapsed() / 1000.0, 0, 'f', 1)
              .arg(findings));
    return findings == 0 ? 0 : 1;
}

// Runs the actions on a new scene: true when one of them brings a finding
// (with a line holding `text`, when it is not empty); *at is its step.
bool reproduces(const QList<TOperatorAction> &actions, const TOperatorCheck::Options &options, const QString &text,
                int *at)
{
    TOperatorCheck check(options);
    if (!check.Start())
        return false;
    for (int i = 0; i < actions.size(); ++i) {
        const QStringList found = check.Perform(actions[i]);
        if (!found.isEmpty() && (text.isEmpty() || !found.filter(text).isEmpty())) {
            *at = i + 1;
            return true;
        }
    }
    return false;
}

// The shortest list of the file's actions found (delta debugging: chunks of
// them left out while the finding still comes) written beside the runs' files.
int shorten(const QString &file, const QString &text, const TOperatorCheck::Options &base)
{
    TOperatorCheck::Options options = base;
    options.Seed = seedOf(file);
    QList<TOperatorAction> actions = readActions(file);
    QElapsedTimer clock;
    clock.start();
    int at = 0, runs = 1;
    if (actions.isEmpty() || !reproduces(actions, options, text, &at)) {
        print(QStringLiteral("%1 brings no such finding").arg(file));
        return 2;
    }
    actions = actions.mid(0, at);
    print(QStringLiteral("the finding comes at action %1").arg(at));
    int parts = 2;
    while (actions.size() >= 2) {
        const int chunk = int((actions.size() + parts - 1) / parts);
        bool shorter = false;
        for (int start = 0; start < actions.size() && !shorter; start += chunk) {
            QList<TOperatorAction> candidate = actions.mid(0, start) + actions.mid(start + chunk);
            ++runs;
            if (reproduces(candidate, options, text, &at)) {
                actions = candidate.mid(0, at);
                parts = std::max(parts - 1, 2);
                shorter = true;
                print(QStringLiteral("  %1 action(s) left").arg(actions.size()));
            }
        }
        if (!shorter) {
            if (parts >= actions.size())
                break;
            parts = std::min(int(actions.size()), 2 * parts);
        }
    }
    const QString target = options.Folder + QStringLiteral("/operator-shortened-") + QFileInfo(file).fileName();
    QFile written(target);
    if (!written.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return 2;
    QTextStream out(&written);
    out << "# seed " << options.Seed << "\n";
    out << "# shortened from " << QFileInfo(file).fileName() << (text.isEmpty() ? QString() : ": " + text) << "\n";
    for (const TOperatorAction &action : actions)
        out << action.Text() << "\n";
    print(QStringLiteral("%1 action(s) after %2 runs in %3 s: %4")
              .arg(actions.size())
              .arg(runs)
              .arg(clock.elapsed() / 1000.0, 0, 'f', 1)
              .arg(target));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    QList<TRun> runs;
    int steps = 200;
    bool keepGoing = false;
    TOperatorCheck::Options options;
    options.Scene.Songbook = QStringLiteral(LUMI_SAMPLE_SONGBOOK);
    QString folder, shortenFile, findingText;
    for (int i = 0; i < args.size(); ++i) {
        const QString arg = args[i];
        const QString value = args.value(i + 1);
        if (arg == QLatin1String("--seed")) {
            runs.append({value.toULongLong(), QString()});
            ++i;
        } else if (arg == QLatin1String("--steps")) {
            steps = value.toInt();
            ++i;
        } else if (arg == QLatin1String("--replay")) {
            runs.append({0, value});
            ++i;
        } else if (arg == QLatin1String("--shorten")) {
            shortenFile = value;
            ++i;
        } else if (arg == QLatin1String("--finding")) {
            findingText = value;
            ++i;
        } else if (arg == QLatin1String("--first-look")) {
            return TOperatorCheck::FirstLook(value, args.value(i + 2));
        } else if (arg == QLatin1String("--sample-modules")) {
            options.Scene.SampleModules = value;
            ++i;
        } else if (arg == QLatin1String("--songbook")) {
            options.Scene.Songbook = value;
            ++i;
        } else if (arg == QLatin1String("--keep-going")) {
            keepGoing = true;
        } else if (arg == QLatin1String("--verbose")) {
            options.Verbose = true;
        } else if (arg == QLatin1String("--shots")) {
            options.Shots = true;
        } else if (arg.startsWith(QLatin1String("--"))) {
            print(QStringLiteral("unknown option %1").arg(arg));
            return 2;
        } else {
            folder = arg;
        }
    }
    if (runs.isEmpty())
        runs.append({1, QString()});
    options.Folder = QDir(folder.isEmpty() ? QDir::currentPath() : folder).absolutePath();
    QDir().mkpath(options.Folder);
    if (!options.Scene.SampleModules.isEmpty() &&
        !(QFileInfo::exists(options.Scene.SampleModules + QStringLiteral("/KJV/bibleqt.ini")) &&
          QFileInfo::exists(options.Scene.SampleModules + QStringLiteral("/RV1909/bibleqt.ini")))) {
        print(QStringLiteral("no sample Bibles in %1: the small ones are used").arg(options.Scene.SampleModules));
        options.Scene.SampleModules.clear();
    }
    if (!shortenFile.isEmpty())
        return shorten(QFileInfo(shortenFile).absoluteFilePath(), findingText, options);
    int result = 0;
    for (const TRun &run : runs) {
        const int once = runOnce(run, steps, options, keepGoing);
        result = qMax(result, once);
        if (once == 2)
            break;
    }
    return result;
}
