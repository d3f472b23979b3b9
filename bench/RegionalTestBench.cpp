// Regional heterogeneity and goodness-of-fit test on the North Cascades
// example (19 sites, 1370 values per simulated region).
// Targets: 500 simulations under 20 ms and 5000 under 200 ms on one core
// (threads = 1); threads = 0 uses every core, as the program does.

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
    ->Args({500, 0})
    ->Args({5000, 1})
    ->Args({5000, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
