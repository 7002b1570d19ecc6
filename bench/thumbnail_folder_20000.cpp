// A picture folder of 20,000 photographs (hard links to 16 pictures of 480 x
// 320, so that the folder costs no disk), named in lower case (0) or as
// cameras name them, in capitals (1), behind the background pickers'
// thumbnail cache at the size the program makes them (192 x 192):
// - the picker opened before the background pass has come by: the first
//   page of 30 thumbnails asked for, until all are there (the goal: under
//   0.4 s);
// - the background pass over the folder, until it ends: its time, the peak
//   of resident memory above what was resident before (and the process's
//   whole peak: run each case in a process of its own for it), and what stays
//   resident once it has ended (the goal: the thumbnails' two budgets of 64
//   MB and little more, whatever the folder holds);
// - a page of 30 pictures from the start of the folder asked for again once
//   the pass has ended, until all are there.
#include "bench/BenchMain.h"
#include "bench/BenchMemory.h"
#include "core/JpegUnit.h"
#include "core/Thumbs.h"
#include "platform/ThreadUnit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <unistd.h>

namespace {

constexpr int FolderSize = 20000;
constexpr int PageSize = 30;

// A photograph-like picture: gradients under fine noise.
QByteArray photo(int seed)
{
    QImage image(480, 320, QImage::Format_RGB32);
    quint32 noise = quint32(seed) * 2654435761u + 1;
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int grain = int(noise >> 28) - 8;
            row[x] = qRgb(qBound(0, (x + seed * 40) % 256 + grain, 255), qBound(0, y * 255 / 320 + grain, 255),
                          qBound(0, (seed * 16 + 64) % 256 + grain, 255));
        }
    }
    return EncodeJpeg(image, 90);
}

QString pictureName(int i, bool camera)
{
    return (camera ? QStringLiteral("IMG_%1.JPG") : QStringLiteral("photo %1.jpg")).arg(i, 5, 10, QLatin1Char('0'));
}

// Waits (serving the calls the pass hands to the GUI thread) until done()
// holds; the seconds it took, or -1 after ten minutes.
template <class Done>
double secondsUntil(Done done)
{
    const auto start = std::chrono::steady_clock::now();
    if (!ProcessMessagesUntil(done, 600'000))
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Asks for the pictures first .. first + PageSize - 1, as the picker asks,
// until all are there.
double pageSeconds(TThumbnail &cache, int first, bool camera)
{
    const auto all = [&] {
        int ready = 0;
        for (int i = first; i < first + PageSize; ++i)
            ready += cache.GetDIBImg(pictureName(i, camera)) != nullptr;
        return ready == PageSize;
    };
    return secondsUntil(all);
}

void BM_ThumbnailCache_FolderOf20000Pictures(benchmark::State &state)
{
    const bool camera = state.range(0) != 0;
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/Photos/");
    QDir().mkpath(folder);
    for (int i = 0; i < 16; ++i) {
        QFile file(folder + pictureName(i, camera));
        if (!file.open(QIODevice::WriteOnly) || file.write(photo(i)) < 0) {
            state.SkipWithError("the pictures could not be written");
            return;
        }
    }
    for (int i = 16; i < FolderSize; ++i)
        if (::link(QFile::encodeName(folder + pictureName(i % 16, camera)).constData(),
                   QFile::encodeName(folder + pictureName(i, camera)).constData()) != 0) {
            state.SkipWithError("the folder could not be filled");
            return;
        }

    for (auto _ : state) {
        const double before = BenchMemory::ResidentMb();
        BenchMemory::ResetPeak();
        std::atomic<bool> ended{false};
        auto cache = std::make_unique<TThumbnail>();
        cache->OnNotifyEndingRefresh = [&](TRefreshTumbsThread *, const QString &) { ended = true; };
        cache->SetSuspended(true);
        cache->SetWidth(192);
        cache->SetHeight(192);
        cache->SetExts({QStringLiteral(".png"), QStringLiteral(".jpg")});
        cache->SetPath(folder);

        // The picker opens on the folder's middle before the pass has begun.
        const double open = pageSeconds(*cache, FolderSize / 2, camera);
        cache->SetSuspended(false);
        const double pass = secondsUntil([&] { return ended.load(); });
        const double peak = BenchMemory::PeakMb() - before;
        const double after = BenchMemory::ResidentMb() - before;
        const double again = pageSeconds(*cache, 0, camera);
        if (open < 0 || pass < 0 || again < 0) {
            state.SkipWithError("the thumbnails did not come");
            return;
        }
        state.SetIterationTime(pass);
        state.counters["open_page_s"] = open;
        state.counters["pass_s"] = pass;
        state.counters["peak_rss_above_mb"] = peak;
        state.counters["peak_rss_mb"] = BenchMemory::PeakMb();
        state.counters["rss_after_pass_above_mb"] = after;
        state.counters["first_page_again_s"] = again;
        state.counters["decoded_mb"] = double(TThumbStore::Instance().DecodedBytes()) / (1024 * 1024);
        state.counters["jpeg_mb"] = double(TThumbStore::Instance().PackedBytes()) / (1024 * 1024);
        cache.reset();
    }
}
BENCHMARK(BM_ThumbnailCache_FolderOf20000Pictures)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks<QApplication>(argc, argv);
}
