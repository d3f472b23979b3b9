// The pooled result views' computations. Goals: the 0x600 refresh of the
// heterogeneity and goodness views (one heterogeneity and two goodness-of-fit
// tests, 500 simulations, 20 members of 40 years, with the read-out texts)
// under 100 ms; both fittings tables (codes 0 to 7, two user-defined
// distributions, 12 return periods, 30 members) under 5 ms; both calculator
// conversions for each of the 8 codes under 2 ms.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "BenchPoolingStations.h"
#include "pooling/DlgUserFitting.h"
#include "pooling/GoodnessOfFitResult.h"
#include "pooling/HeterogeneityResult.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "project/PooledFittingsTable.h"
#include "project/PooledFloodStatCalc.h"
#include "project/PooledRegionalTestTexts.h"

namespace
{

// members stations of years annual maxima with a few low years
// (MakeBenchPoolingStation); the group is the document's active one.
class PooledResultsBenchGroup
{
public:
    // Makes `members` stations of `years` annual maxima each, seeded 3000 plus the index, then
    // registers the group with the document and gives it a fixed QMED, twelve return periods and
    // two user fittings.
    PooledResultsBenchGroup(int members, int years)
    {
        for (int m = 0; m < members; ++m)
            stations.push_back(MakeBenchPoolingStation(static_cast<std::uint32_t>(3000 + m), m, years, true));
        // The subject is also added again as a member by the loop below, so it counts among the
        // `members`.
        group.SetSubjectStation(stations.front().get());
        for (const auto& station : stations)
            group.AddStation(station.get());
        group.SetQmed(42.0);
        group.SetQMEDCalculated(1);
        // The document only points at the group; the destructor sets this back to null before the
        // group member is destroyed.
        document.SetActivePoolingGroup(&group);
        document.GetPooledFittingsRecord().SetSelection(0xff);
        document.SetReturnPeriods({2, 5, 10, 20, 25, 50, 75, 100, 200, 500, 1000, 10000});
        CDlgUserFitting users;
        // Both user fittings are marked included; with codes 0 to 7 they make the ten columns
        // checked in BM_PooledFittingsTables.
        users.SetList({{CExtString("User GEV"), 2, 0.9, 0.2, -0.1, 0.0, tag_user_parameters::kIncluded},
                       {CExtString("User GL"), 0, 1.0, 0.18, -0.12, 0.0, tag_user_parameters::kIncluded}});
        group.SetFittingSettings(users);
    }
    ~PooledResultsBenchGroup() { document.SetActivePoolingGroup(nullptr); }

    // Declared first, so it is destroyed last, after the group and document that hold raw pointers
    // into it.
    std::vector<std::unique_ptr<CStation>> stations;
    CPoolingGroup group;
    CDocTarnelQOV document;
};

void BM_PooledRegionalTestsRefresh(benchmark::State& state)
{
    PooledResultsBenchGroup g(20, 40);
    for (auto _ : state)
    {
        // Each pass recomputes every test from scratch; the results are owned here and freed at
        // the end of the pass.
        const std::unique_ptr<CHeterogeneityResult> heterogeneity = g.group.GetHeterogeneity(false);
        const std::unique_ptr<CGoodnessOfFitResult> standard = g.group.GetGoodnessOfFit(false);
        // The goodness-of-fit test runs twice, with the flag false and true, and both results feed
        // one read-out.
        const std::unique_ptr<CGoodnessOfFitResult> nfy = g.group.GetGoodnessOfFit(true);
        if (!heterogeneity || !standard || !nfy)
            state.SkipWithError("a regional test failed");
        const CHeterogeneityReadout readout = MakeHeterogeneityReadout(heterogeneity.get());
        const CGoodnessReadout goodness = MakeGoodnessReadout(standard.get(), nfy.get());
        benchmark::DoNotOptimize(readout.classification.data());
        benchmark::DoNotOptimize(goodness.values.data());
    }
}

// Reported in wall-clock time rather than the main thread's CPU time, matching the 100 ms goal.
BENCHMARK(BM_PooledRegionalTestsRefresh)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PooledFittingsTables(benchmark::State& state)
{
    PooledResultsBenchGroup g(30, 40);
    for (auto _ : state)
    {
        const CPooledFittingsTable growth = BuildPooledFittingsTable(g.document, false);
        const CPooledFittingsTable flows = BuildPooledFittingsTable(g.document, true);
        // Ten columns are expected per table, eight codes plus the two user fittings.
        if (growth.columns.size() != 10 || flows.columns.size() != 10)
            state.SkipWithError("columns missing");
        benchmark::DoNotOptimize(growth.columns.data());
        benchmark::DoNotOptimize(flows.columns.data());
    }
}

BENCHMARK(BM_PooledFittingsTables)->Unit(benchmark::kMillisecond);

void BM_PooledFloodStatCalc(benchmark::State& state)
{
    PooledResultsBenchGroup g(30, 40);
    // Built once outside the loop, so only the conversions themselves are timed.
    const CPooledFloodStatCalc calculator(&g.document, &g.group);
    for (auto _ : state)
    {
        // Sixteen calls per pass, two per code, all inside the 2 ms goal.
        for (int code = 0; code < 8; ++code)
        {
            const CFloodStatOutcome flow = calculator.CalcPeakFlow(code, 100.0);
            // The return period is computed for the flow just found at 100 years; when that flow
            // was not computed, 100.0 is passed instead so the call still runs.
            const CFloodStatOutcome period = calculator.CalcReturnPeriod(code, flow.computed ? flow.value : 100.0);
            benchmark::DoNotOptimize(flow.value);
            benchmark::DoNotOptimize(period.value);
        }
    }
}

// Microseconds, since the goal for a pass is only 2 ms.
BENCHMARK(BM_PooledFloodStatCalc)->Unit(benchmark::kMicrosecond);

}  // namespace
