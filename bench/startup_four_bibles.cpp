// Start-up of the program itself to an idle main window with four cached
// Bibles (66 books, 31,102 verses, about 4.5 MB of text each) and their word
// indexes, on the offscreen platform, in a portable data folder: the time
// from starting the process until it stops using the processor, and its
// resident memory then. The first, untimed start writes the caches and the
// indexes. Goal: 0.4 s and 80 MB.
//
// The program runs as a separate process, so the time is measured by hand:
// the start is over where its processor time stopped rising before a quiet
// spell of QuietMs (the process's clock ticks every 10 ms; the idle program's
// timers may add a tick now and then).
#include "tests/modules/BibleQtSamples.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr int Bibles = 4;
constexpr int QuietMs = 600;

using Clock = std::chrono::steady_clock;

struct DataFolder
{
    QTemporaryDir dir;
    QString program = dir.filePath(QStringLiteral("lumiscript"));

    DataFolder()
    {
        QFile::copy(QStringLiteral(LUMI_BINARY_DIR "/lumiscript"), program);
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir(dir.path()).mkpath(QStringLiteral("Templates"));
        QFile::copy(QStringLiteral(LUMI_SOURCE_DIR "/sample/Templates/Default.sch"),
                    dir.filePath(QStringLiteral("Templates/Default.sch")));
        QByteArray ini = "[settings]\nloadallbooks=1\n\n[BiblePath]\n";
        for (int i = 0; i < Bibles; ++i) {
            const QString name = QStringLiteral("Bible%1").arg(i + 1);
            const QString folder = dir.filePath(QStringLiteral("Modules/") + name);
            QDir().mkpath(folder);
            BibleQtSamples::writeWholeBible(folder, 4'500'000);
            // Each module by a name of its own.
            QFile file(folder + QStringLiteral("/bibleqt.ini"));
            file.open(QIODevice::ReadOnly);
            QByteArray text = file.readAll();
            file.close();
            text.replace("BibleShortName = ", "BibleShortName = " + name.toUtf8());
            file.open(QIODevice::WriteOnly | QIODevice::Truncate);
            file.write(text);
            file.close();
            ini += QByteArray::number(i) + "=\"Modules/" + name.toUtf8() + "/\"|1\n";
        }
        QFile settings(dir.filePath(QStringLiteral("Lumiscript.ini")));
        settings.open(QIODevice::WriteOnly);
        settings.write(ini);
    }
};

DataFolder &dataFolder()
{
    static DataFolder folder;
    return folder;
}

// utime + stime of the process in clock ticks; -1 once it is gone.
long cpuTicks(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return -1;
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            utime = std::stol(field);
        if (i == 15)
            stime = std::stol(field);
    }
    return utime + stime;
}

// A line of /proc/<pid>/status in kB.
double statusKb(pid_t pid, const std::string &key)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key + ":", 0) == 0)
            return std::stod(line.substr(key.size() + 1));
    return 0;
}

struct StartUp
{
    double seconds = 0;
    double rssMb = 0;
    double peakMb = 0;
};

// Starts the program, waits until it is quiet, and ends it.
StartUp startProgram(int quietMs)
{
    DataFolder &folder = dataFolder();
    const std::string program = folder.program.toStdString();
    char *const argv[] = {const_cast<char *>(program.c_str()), nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const Clock::time_point start = Clock::now();
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0)
        return {};
    posix_spawn_file_actions_destroy(&actions);

    // The processor time every few milliseconds; the start is over at the
    // first sample after which the program used at most a tenth of one
    // processor for QuietMs (an idle program still runs its timers).
    struct Sample
    {
        Clock::time_point at;
        long ticks;
    };
    std::vector<Sample> samples;
    const long quietTicks = std::max(1L, long(quietMs) / 100);
    StartUp result;
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const long ticks = cpuTicks(pid);
        const Clock::time_point now = Clock::now();
        if (ticks < 0)
            break;
        samples.push_back({now, ticks});
        // The earliest sample a full quiet spell ago.
        const auto spell = std::find_if(samples.begin(), samples.end(), [&](const Sample &s) {
            return now - s.at <= std::chrono::milliseconds(quietMs);
        });
        if (spell == samples.begin() || now - start < std::chrono::milliseconds(quietMs))
            continue;
        const Sample &from = *(spell - 1);
        if (ticks - from.ticks <= quietTicks) {
            // The spell began where the ticks last rose before it.
            auto last = samples.begin();
            for (auto it = samples.begin(); it != spell; ++it)
                if (it->ticks != from.ticks)
                    last = it + 1;
            result.seconds = std::chrono::duration<double>((last == samples.end() ? from : *last).at - start).count();
            break;
        }
    }
    result.rssMb = statusKb(pid, "VmRSS") / 1024;
    result.peakMb = statusKb(pid, "VmHWM") / 1024;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return result;
}

void BM_StartUpFourCachedBibles(benchmark::State &state)
{
    // The first start reads the folders, writes the caches and builds the indexes.
    startProgram(3000);
    StartUp last;
    double rss = 0, peak = 0;
    for (auto _ : state) {
        last = startProgram(QuietMs);
        state.SetIterationTime(last.seconds);
        rss = std::max(rss, last.rssMb);
        peak = std::max(peak, last.peakMb);
    }
    state.counters["rss_mb"] = rss;
    state.counters["peak_rss_mb"] = peak;
}
BENCHMARK(BM_StartUpFourCachedBibles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
