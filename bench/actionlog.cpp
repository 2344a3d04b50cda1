// The action log runs at the start of nearly every routine, drawing and key handling included:
// one call must stay in the low microseconds, also with several threads logging at once.
#include <benchmark/benchmark.h>

#include "engine/core/vnglobals.h"
#include "engine/platform/clock.h"

static void BM_VNLogAction(benchmark::State& state)
{
    static VNGlobals log;
    for (auto _ : state)
        log.logAction("SFDocWindow Method: LoadTheInstPlayer");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VNLogAction)->Threads(1)->Threads(4);

static void BM_SystemClock(benchmark::State& state)
{
    platform::SystemClock clock;
    for (auto _ : state)
        benchmark::DoNotOptimize(clock.now());
}
BENCHMARK(BM_SystemClock);
