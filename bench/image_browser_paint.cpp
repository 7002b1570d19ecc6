// One paint of the image browser's repaint thread: the background and the 24
// cells that show in a window of the first size (651 x 305, six columns, four
// rows while scrolled half a row), thumbnails as the folder caches make them
// (landscape and portrait, 128 pixels on the longer side), one of them
// hovered and drawn at twice its size with its shadow. The goal is under
// 5 ms per paint.
#include "bench/BenchMain.h"
#include "mainwindow/lists/DIBFlowImagesUnit.h"
#include "mainwindow/lists/cDIBSFlowImages.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <atomic>
#include <vector>

namespace {

TImage32 thumbnail(int w, int h, int shade)
{
    TImage32 picture(w, h);
    for (int y = 0; y < h; ++y) {
        quint32 *row = picture.ScanLine(y);
        for (int x = 0; x < w; ++x)
            row[x] = Argb::make(x * 255 / w, y * 255 / h, shade, 255);
    }
    return picture;
}

void BM_ImageBrowserPaint_24Cells_Hovered(benchmark::State &state)
{
    std::vector<TImage32> pictures;
    for (int i = 0; i < 60; ++i)
        pictures.push_back(i % 3 == 2 ? thumbnail(96, 128, i * 4) : thumbnail(128, 96, i * 4));
    std::atomic<int> requests{0};

    TDIBFlowImages browser;
    browser.SetOnGetImage([&](TDIBFlowImages *, const QString &, int index, bool, std::shared_ptr<const TImage32> &dib) {
        ++requests;
        // The pictures stay the benchmark's.
        dib = std::shared_ptr<const TImage32>(std::shared_ptr<const TImage32>(), &pictures[size_t(index)]);
    });
    {
        std::lock_guard lock(browser.Lock());
        for (int i = 0; i < 60; ++i)
            browser.Items().AddNew(QStringLiteral("Picture%1").arg(i))->FileName =
                QStringLiteral("/pictures/Picture%1.jpg").arg(i);
    }
    TDIBFlowImagesForm &form = *browser.Form();
    browser.Refresh();
    form.SetScrollPosition(48);
    form.SelectItem(-1);
    form.PaintItems(true);
    // The centre of the third picture of the second row, fully enlarged.
    form.PEMouseMove(2 * 96 + 48, 96 + 48 - 48);
    if (form.ClientWidth() != 651 || form.ClientHeight() != 305 || form.HoverIndex() != 6 + 2 ||
        form.ZoomProgress() != 1) {
        state.SkipWithError("the scene is not as described");
        return;
    }

    requests = 0;
    for (auto _ : state) {
        form.PaintItems(true);
        benchmark::DoNotOptimize(form.BackBuffer().Pixel(0, 0));
    }
    state.counters["cells"] = double(requests) / double(state.iterations());
}
BENCHMARK(BM_ImageBrowserPaint_24Cells_Hovered)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks<QApplication>(argc, argv);
}
