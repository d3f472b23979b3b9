// The computations behind the single-site result views on a 100-year
// annual-maximum record: the station fittings table with every offered
// fitting (goal 20 ms), one refresh of the single fitting view with its
// bootstrap intervals (goals: Gumbel by L-moments 30 ms at 999 resamples and
// 150 ms at 4999; GEV by maximum likelihood 150 ms and 700 ms), and both
// conversions of the flood statistics calculator for every offered fitting
// (goal 5 ms for all of them together).

#include "project/DocTarnelQOV.h"
#include "project/SingleFittingTable.h"
#include "project/SiteFittingsTable.h"
#include "series/AnnualMaxima.h"
#include "series/FittingCodes.h"
#include "series/StationValue.h"
#include "stations/Station.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <tuple>
#include <vector>

namespace
{

constexpr int kYears = 100;
constexpr int kFirstYear = 1900;
// The selection set of every method the single-site routine fits for the
// code (all four skew options for Pearson Type III by moments).
int OfferedSet(int code)
{
    int set = 0;
    if (IsFitSupported(code, kMethodLMOM))
        set |= CDlgSelectFittings::kSetLMoments;
    if (IsFitSupported(code, kMethodLMED))
        set |= CDlgSelectFittings::kSetLMedian;
    if (IsFitSupported(code, kMethodMOM))
        set |= code == kDistributionP3 ? CDlgSelectFittings::kSetSkewOptions : CDlgSelectFittings::kSetMoments;
    if (IsFitSupported(code, kMethodMLE))
        set |= CDlgSelectFittings::kSetMaximumLikelihood;
    return set;
}

// Quantiles of a generalised logistic (100, 20, -0.1) at the Gringorten
// plotting positions in a scrambled year order: a flood-like series without
// ties.
struct CBenchProject
{
    CDocTarnelQOV document;
    CDocTarnelQOV* previous = nullptr;
    CStation* station = nullptr;

    explicit CBenchProject(int resamples)
    {
        previous = SetProjectDocument(&document);
        document.SetSeedUseTime(0);
        document.SetRandomSeed(1);
        document.SetResamplingCount(resamples);
        document.SetSiteStandardisation(CDocTarnelQOV::kNotStandardised);
        document.SetReturnPeriods(CDocTarnelQOV::GetBuiltInReturnPeriods());
        for (int code = 0; code <= kDistributionKAP3; ++code)
            document.SetSelectedFittingOption(code, OfferedSet(code));
        auto owned = std::make_unique<CStation>();
        station = owned.get();
        for (int i = 0; i < kYears; ++i)
        {
            const int rank = (i * 37) % kYears + 1;
            const double f = (rank - 0.44) / (kYears + 0.12);
            const double k = -0.1;
            const float flow = static_cast<float>(100.0 + 20.0 * (1.0 - std::pow((1.0 - f) / f, k)) / k);
            auto value = std::make_unique<CStationValue>(CDate(kFirstYear + i + 1, 1, 15, 9, 0, 0), flow);
            station->GetAnnualMaxima()->AddValue(value);
        }
        document.AddStation(owned, false);
        document.SetCurrentStation(station);
    }
    ~CBenchProject() { SetProjectDocument(previous); }
};

// Every fitting the single-site routine offers: (code, method, skew).
std::vector<std::tuple<int, int, int>> OfferedFittings()
{
    std::vector<std::tuple<int, int, int>> fittings;
    for (int code = 0; code <= kDistributionKAP3; ++code)
        for (const int method : {kMethodLMOM, kMethodLMED, kMethodMOM, kMethodMLE})
        {
            if (!IsFitSupported(code, method))
                continue;
            if (code == kDistributionP3 && method == kMethodMOM)
                for (int skew = 1; skew <= kSkewCorrectionCount; ++skew)
                    fittings.emplace_back(code, method, skew);
            else
                fittings.emplace_back(code, method, 0);
        }
    return fittings;
}

void BM_SiteFittingsTable(benchmark::State& state)
{
    CBenchProject project(199);
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildSiteFittingsTable(project.document, *project.station, 1.0f));
    const CSiteFittingsTable table = BuildSiteFittingsTable(project.document, *project.station, 1.0f);
    state.counters["rows"] = static_cast<double>(table.rows.size());
}
BENCHMARK(BM_SiteFittingsTable)->Unit(benchmark::kMillisecond);

// Argument 0: 0 Gumbel by L-moments, 1 GEV by maximum likelihood; argument
// 1: resamples. The confidence settings match the fitting, so every run
// includes the bootstrap.
void BM_SingleFittingResults(benchmark::State& state)
{
    CBenchProject project(static_cast<int>(state.range(1)));
    const bool gev = state.range(0) == 1;
    const int code = gev ? kDistributionGEV : kDistributionG;
    const int method = gev ? kMethodMLE : kMethodLMOM;
    project.document.SetSiteCISettings(code, method, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(CalcSingleFittingResults(project.document, *project.station, code, method, 0));
}
BENCHMARK(BM_SingleFittingResults)
    ->Args({0, 999})
    ->Args({0, 4999})
    ->Args({1, 999})
    ->Args({1, 4999})
    ->Unit(benchmark::kMillisecond);

void BM_FloodStatisticsCalculator(benchmark::State& state)
{
    CBenchProject project(199);
    const std::vector<std::tuple<int, int, int>> fittings = OfferedFittings();
    for (auto _ : state)
        for (const auto& [code, method, skew] : fittings)
        {
            const std::string flow = CalcPeakFlowText(project.document, *project.station, code, method, skew, 100.0);
            const double value = flow == "Error" ? 0.0 : std::stod(flow);
            benchmark::DoNotOptimize(
                CalcReturnPeriodText(project.document, *project.station, code, method, skew, value));
        }
    state.counters["fittings"] = static_cast<double>(fittings.size());
}
BENCHMARK(BM_FloodStatisticsCalculator)->Unit(benchmark::kMillisecond);

}  // namespace
