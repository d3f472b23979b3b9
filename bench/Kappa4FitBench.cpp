// Speed of the four-parameter kappa fit on feasible L-moments, as the
// regional test runs it once per call. Target: 8 us a fit.
// Argument: which L-moments (0 the North Cascades regional ratios,
// 1 a heavier-tailed region with h < 0, 2 a region with h > 1).

#include "series/lmom/Kappa4Fit.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr lmom::LMoments kRegions[] = {
    {1.0, 0.110298, 0.027859, 0.136613, 0.0},  // fits k 0.124, h -0.295
    {1.0, 0.25, 0.2, 0.18, 0.0},
    {1.0, 0.2, 0.3, 0.12, 0.0},
};

void BM_FitKappa4(benchmark::State& state)
{
    const lmom::LMoments& lm = kRegions[state.range(0)];
    lmom::Parameters p;
    for (auto _ : state) {
        lmom::Kappa4FitStatus s = lmom::FitKappa4(lm, p);
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(p);
    }
    state.SetLabel("k " + std::to_string(p.shape).substr(0, 6) + ", h " + std::to_string(p.h).substr(0, 6));
}

BENCHMARK(BM_FitKappa4)->DenseRange(0, 2)->ArgName("region")->Unit(benchmark::kMicrosecond);

}  // namespace
