// Regional heterogeneity and goodness-of-fit test on the North Cascades
// example (19 sites, 1370 values per simulated region).
// Targets: 500 simulations under 12 ms on one thread, and on 8 threads at
// least 3.5 times as fast as on one; threads = 0 uses every core, as the
// program does. The CPU column is the whole process's CPU time (all
// threads): against the wall time it shows how many cores the run really
// had, which on a loaded machine is fewer than the threads asked for.

#include "series/lmom/RegionalTest.h"

#include "../tests/lmom/CascadesRegion.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void BM_RegionalTest(benchmark::State& state)
{
    const std::vector<int> lengths = lmomtest::CascadesLengths();
    const std::vector<double> rows = lmomtest::CascadesRows();
    lmom::RegionalTestInput input;
    input.recordLengths = lengths;
    input.siteRows = rows;
    input.simulations = static_cast<int>(state.range(0));
    input.maxThreads = static_cast<int>(state.range(1));
    for (auto _ : state) {
        lmom::RegionalTestResult r = lmom::RegionalTest(input);
        benchmark::DoNotOptimize(r.h);
    }
}

BENCHMARK(BM_RegionalTest)
    ->ArgNames({"simulations", "threads"})
    ->Args({500, 1})
    ->Args({500, 2})
    ->Args({500, 4})
    ->Args({500, 8})
    ->Args({500, 0})
    ->Args({5000, 1})
    ->Args({5000, 8})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
