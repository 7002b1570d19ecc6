// One tick of the live window's animation timer on a 1920x1080 surface, and
// the frame the window then paints: a quotation fading in and two pictures
// moving in from the edges over a full-size background while the text fade
// runs; and a change of page that crossfades under the fading frozen picture
// of the last slide. The goal is under 8 ms per tick.
#include "bench/AnimationScene.h"
#include "bench/BenchMain.h"

#include <QGuiApplication>

namespace {

// Argument 1: with the painting of the frame (what the goal is about); 0:
// the surface's own steps alone.
void BM_EntryTick1080p(benchmark::State &state)
{
    runTicks(state, &Scene::startEntry, state.range(0) != 0);
}
BENCHMARK(BM_EntryTick1080p)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_CrossfadeTick1080p(benchmark::State &state)
{
    runTicks(state, &Scene::startChange, true);
}
BENCHMARK(BM_CrossfadeTick1080p)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks<QGuiApplication>(argc, argv);
}
