// Pages a 150-word quotation for a 1920x1080 output at the largest font that
// fits (halving search over whole pixel heights, words measured with the
// slide's face), with the default style: 10 to 15 % of the height, outline,
// bold. The goal is under 10 ms for the pagination.
#include "output/OutScreenSurfaceUnit.h"
#include "bench/BenchMain.h"
#include "tests/output/QuoteTexts.h"
#include "tests/output/SurfaceTestSupport.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

// A surface of the output's size with one quotation object over 94 % x 80 %
// in the style a display kind starts with, with a soft shadow.
void setUp(TOutScreenSurface &s, bool pageSplit)
{
    loadTestFonts();
    setUpStyle(s);
    s.Style.FontParam.ShadowOffset = 3;
    s.Style.FontParam.ShadowBlur = 2;
    s.Style.FontParam.ShadowOpacity = 160;
    s.FPageSubDivide = pageSplit;
    addObject(s, {sotQuote1, 3, 3, 94, 80});
    layOut(s, 1920, 1080);
}

// Pagination alone, with the page split on (the 150 words need more than one
// page at the largest size) and off (one page, found by the search alone).
void BM_Paginate150Words1080p(benchmark::State &state)
{
    TOutScreenSurface s;
    setUp(s, state.range(0) != 0);
    s.FQuote = makeQuotation(150);
    int pages = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(pages = s.PaginateQuote());
    state.counters["pages"] = pages;
    state.counters["px"] = -s.QuotePages().MeasureHeight[0];
}
BENCHMARK(BM_Paginate150Words1080p)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A new surface each time: the glyphs of every trial size are made afresh.
void BM_Paginate150WordsFirstTime1080p(benchmark::State &state)
{
    const QString text = makeQuotation(150);
    for (auto _ : state) {
        state.PauseTiming();
        auto s = std::make_unique<TOutScreenSurface>();
        setUp(*s, true);
        s->FQuote = text;
        state.ResumeTiming();
        benchmark::DoNotOptimize(s->PaginateQuote());
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Paginate150WordsFirstTime1080p)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// What the operator waits for: pagination and the first page drawn.
void BM_ShowQuote150Words1080p(benchmark::State &state)
{
    TOutScreenSurface s;
    setUp(s, true);
    const QString text = makeQuotation(150);
    for (auto _ : state)
        s.ShowQuote(text, 0);
}
BENCHMARK(BM_ShowQuote150Words1080p)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks<QGuiApplication>(argc, argv);
}
