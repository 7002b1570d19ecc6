// The crossfade tick of bench_animation_tick_1080p (a change of page under the
// fading frozen picture of the last slide, 1920x1080, with the painting of the
// frame) on two cores, as on a small presentation computer. The program
// limits itself to the first two processors it may run on before anything
// starts a thread, which is the same as starting it under `taskset -c 0,1`;
// every thread pool then sees two cores. Goal: 5 ms per tick.
#include "bench/AnimationScene.h"
#include "bench/BenchMain.h"

#include <QGuiApplication>

#include <sched.h>

namespace {

bool limitToTwoCores()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return false;
    cpu_set_t two;
    CPU_ZERO(&two);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &two);
            ++taken;
        }
    return sched_setaffinity(0, sizeof two, &two) == 0;
}

void BM_CrossfadeTick1080pTwoCores(benchmark::State &state)
{
    runTicks(state, &Scene::startChange, true);
    cpu_set_t set;
    CPU_ZERO(&set);
    sched_getaffinity(0, sizeof set, &set);
    state.counters["cores"] = CPU_COUNT(&set);
}
BENCHMARK(BM_CrossfadeTick1080pTwoCores)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    if (!limitToTwoCores())
        return 1;
    return RunBenchmarks<QGuiApplication>(argc, argv);
}
