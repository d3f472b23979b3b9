// Pooling-group statistics. Goals: the heterogeneity and goodness-of-fit
// test of 30 members of 50 years with 500 simulations under 50 ms on one
// core (threads = 1; the program uses every core); the pooled growth curve
// of each distribution code 0 to 7 under 1 ms.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "BenchPoolingStations.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "project/ProjectDocumentScope.h"

namespace
{

constexpr int kMembers = 30;
constexpr int kYears = 50;
constexpr int kSimulations = 500;

// A group of kMembers stations with kYears annual maxima each: generalised
// logistic flows at Gringorten positions with L-CV and L-skewness that vary
// from member to member, catchments of growing AREA (so growing distance to
// the site, the first member).
class BenchGroup
{
public:
    BenchGroup()
    {
        for (int m = 0; m < kMembers; ++m)
            stations.push_back(MakeBenchPoolingStation(static_cast<std::uint32_t>(1000 + m), m, kYears));
        group.SetSubjectStation(stations.front().get());
        for (const auto& station : stations)
            group.AddStation(station.get());
    }

    std::vector<std::unique_ptr<CStation>> stations;
    CPoolingGroup group;
};

void BM_CalcHeterogeneity(benchmark::State& state)
{
    BenchGroup g;
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        const int ok = g.group.CalcHeterogeneity(false, threads);
        if (ok != 1 || g.group.GetRegionalTests().simulations != kSimulations)
            state.SkipWithError("the test failed");
        benchmark::DoNotOptimize(g.group.GetRegionalTests().h);
    }
}

BENCHMARK(BM_CalcHeterogeneity)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FitGrowthCurve(benchmark::State& state)
{
    // The growth curve follows the open project's method: an open project
    // of the 2008 method, as the program has while a group's curve is shown.
    CDocTarnelQOV document;
    document.SetMethodYear(CDocTarnelQOV::kMethodYear2008);
    const CProjectDocumentScope open(&document);
    BenchGroup g;
    const int code = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        const std::vector<double> curve = g.group.FitGrowthCurve(code);
        if (curve.empty())
            state.SkipWithError("no curve");
        benchmark::DoNotOptimize(curve.data());
    }
}

BENCHMARK(BM_FitGrowthCurve)->ArgName("code")->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);

}  // namespace
