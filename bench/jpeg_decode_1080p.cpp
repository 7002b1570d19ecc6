// Decoding a full-HD JPEG background into a 32-bit picture, as every change of
// slide background does. Goal: under 20 ms.
#include "core/JpegUnit.h"
#include "bench/BenchMain.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A photo-like picture: smooth gradients with fine detail and some noise, so
// that the file is about as large as a real background of that size.
QByteArray makeBackground(int width, int height, int quality)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(1195);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double wave = 40 * std::sin(x * 0.05) * std::cos(y * 0.03);
            const int noise = int(random.bounded(24));
            line[x] = qRgb(qBound(0, int(x * 255 / width + wave) + noise, 255),
                           qBound(0, int(y * 255 / height - wave) + noise, 255),
                           qBound(0, 128 + int(wave) + noise, 255));
        }
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", quality);
    return data;
}

void BM_DecodeJpeg1920x1080(benchmark::State &state)
{
    static const QByteArray jpeg = makeBackground(1920, 1080, 90);
    if (jpeg.isEmpty()) {
        state.SkipWithError("no JPEG writer to make the test picture");
        return;
    }
    for (auto _ : state) {
        TImage32 picture = DecodeJpeg(jpeg);
        benchmark::DoNotOptimize(picture.Bits());
    }
    state.counters["file_kB"] = double(jpeg.size()) / 1024.0;
}
BENCHMARK(BM_DecodeJpeg1920x1080)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks<QCoreApplication>(argc, argv);
}
