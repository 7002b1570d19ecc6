// Renders ten lines of Cyrillic text at 1920x1080 (font height 70 px) with
// outline, drop shadow and blur through the text element, and reports the time
// of each pass besides the whole rendering.
#include "output/cDIBSImage.h"
#include "bench/BenchMain.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

// The family name given to SetName in setUp must be the one this file provides, so change the two
// together.
const char *const FontFile = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

// Both variants hold the same ten lines, and true only reverses their order. The string changes
// from one call to the other while the set of characters, and so of glyphs to draw, stays the
// same.
QString tenLines(bool variant)
{
    const QStringList lines = {
        QString::fromUtf8("В начале было Слово, и Слово было у Бога,"),
        QString::fromUtf8("и Слово было Бог. Оно было в начале у Бога."),
        QString::fromUtf8("Все чрез Него начало быть, и без Него ничто"),
        QString::fromUtf8("не начало быть, что начало быть. В Нем была"),
        QString::fromUtf8("жизнь, и жизнь была свет человеков. И свет"),
        QString::fromUtf8("во тьме светит, и тьма не объяла его. Был"),
        QString::fromUtf8("человек, посланный от Бога; имя ему Иоанн."),
        QString::fromUtf8("Он пришел для свидетельства, чтобы свидетель-"),
        QString::fromUtf8("ствовать о Свете, дабы все уверовали чрез"),
        QString::fromUtf8("него. Он не был свет, но был послан (Ин 1:8)"),
    };
    QStringList shown = lines;
    if (variant)
        std::reverse(shown.begin(), shown.end());
    // The separator goes between lines only: nine breaks for ten lines, with no empty eleventh
    // line at the end.
    return shown.join(QLatin1String("\r\n"));
}

void setUp(TDIBImagesText &text)
{
    text.BeginUpdateParameters();
    text.SetBounds(0, 0, 1920, 1080);
    text.SetSyncDIBSizes(true);
    text.SetAlignment(taCenter);
    text.SetLayout(tlCenter);
    TAggFont &font = text.AggFont();
    font.SetName(QStringLiteral("Liberation Sans"));
    font.SetHeight(-70);
    font.SetOutlineWidth(2.1f);
    font.SetShadowOffset(4);
    font.SetShadowBlur(6);
    font.SetShadowOpacity(160);
    text.SetCaption(tenLines(false));
    text.EndUpdateParameters();
}

// Steady state: the element's glyph caches are warm, as on a live slide.
void BM_RenderTenLines1080p(benchmark::State &state)
{
    // Registered before setUp, which asks for the font by its family name.
    TAggFontEngine::AddFontFile(QString::fromLatin1(FontFile));
    TDIBImagesText text;
    setUp(text);

    TTextRenderTimes sum;
    // setUp has already shown the false order, so the loop starts with true and then alternates:
    // true, false, true. No iteration sets the caption the element already has.
    bool variant = true;
    for (auto _ : state) {
        text.SetCaption(tenLines(variant));
        variant = !variant;
        const TTextRenderTimes &t = text.LastRenderTimes();
        sum.prepare += t.prepare;
        sum.outline += t.outline;
        sum.glyphs += t.glyphs;
        sum.shadow += t.shadow;
        sum.blur += t.blur;
        sum.composite += t.composite;
        benchmark::DoNotOptimize(text.OutputImage().Bits());
    }
    // kAvgIterations divides each sum by the number of iterations: 50 ms summed over 10 iterations
    // is reported as 5. The sums grow only inside the loop, so setUp adds nothing to them.
    const auto avg = benchmark::Counter::kAvgIterations;
    state.counters["prepare_ms"] = benchmark::Counter(sum.prepare, avg);
    state.counters["outline_ms"] = benchmark::Counter(sum.outline, avg);
    state.counters["glyphs_ms"] = benchmark::Counter(sum.glyphs, avg);
    state.counters["shadow_ms"] = benchmark::Counter(sum.shadow, avg);
    state.counters["blur_ms"] = benchmark::Counter(sum.blur, avg);
    state.counters["composite_ms"] = benchmark::Counter(sum.composite, avg);
}
BENCHMARK(BM_RenderTenLines1080p)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A new element each time: glyphs are rasterised and outlines stroked afresh.
void BM_FirstRenderTenLines1080p(benchmark::State &state)
{
    // Stays outside the loop so that registering the font is not timed.
    TAggFontEngine::AddFontFile(QString::fromLatin1(FontFile));
    for (auto _ : state) {
        // Declared inside the loop, so the time of an iteration also covers constructing the
        // element, setting it up and destroying it.
        TDIBImagesText text;
        setUp(text);
        benchmark::DoNotOptimize(text.OutputImage().Bits());
    }
}
BENCHMARK(BM_FirstRenderTenLines1080p)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks<QGuiApplication>(argc, argv);
}
