// Confidence bounds of a 60-year annual-maximum series with 4999 resamples,
// as the single-site fitting view asks for them (mode 1, every run computed
// afresh). Goals: GEV and GL by L-moments or L-median under 0.5 s a run, GEV
// by maximum likelihood under 3 s.

#include "project/DocTarnelQOV.h"
#include "series/AnnualMaxima.h"
#include "series/FittingCodes.h"
#include "series/StationValue.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace
{

constexpr int kYears = 60;
constexpr int kFirstYear = 1950;
constexpr int kResamples = 4999;
constexpr int kSeed = 1;

// Quantiles of a generalised logistic (100, 20, -0.1) at the Gringorten
// plotting positions, in a scrambled year order: a flood-like series
// without ties.
void Fill(CAnnualMaxima& series)
{
    for (int i = 0; i < kYears; ++i)
    {
        const int rank = (i * 37) % kYears + 1;
        const double f = (rank - 0.44) / (kYears + 0.12);
        const double k = -0.1;
        const float flow = static_cast<float>(100.0 + 20.0 * (1.0 - std::pow((1.0 - f) / f, k)) / k);
        auto value = std::make_unique<CStationValue>(CDate(kFirstYear + i + 1, 1, 15, 9, 0, 0), flow);
        series.AddValue(value);
    }
}

void RunBounds(benchmark::State& state, int fitting, int technique)
{
    CDocTarnelQOV document;
    CDocTarnelQOV* previous = SetProjectDocument(&document);
    document.SetResamplingCount(kResamples);
    document.SetSeedUseTime(0);
    document.SetRandomSeed(kSeed);
    document.SetSiteCISettings(fitting, technique, 0);
    CAnnualMaxima series;
    Fill(series);
    for (auto _ : state)
    {
        int curveCount = 0;
        int curveLength = 0;
        benchmark::DoNotOptimize(series.CalcConfidenceIntervals(CBaseRecord::kConfidenceBounds, curveCount, curveLength));
    }
    int successCount = 0;
    int fallbackCount = 0;
    CBaseRecord::GetResampleInfo(successCount, fallbackCount);
    state.counters["successes"] = successCount;
    state.counters["fallbacks"] = fallbackCount;
    SetProjectDocument(previous);
}

void BM_BoundsGevLMoments4999(benchmark::State& state)
{
    RunBounds(state, kDistributionGEV, kMethodLMOM);
}
BENCHMARK(BM_BoundsGevLMoments4999)->Unit(benchmark::kMillisecond);

void BM_BoundsGlLMedian4999(benchmark::State& state)
{
    RunBounds(state, kDistributionGL, kMethodLMED);
}
BENCHMARK(BM_BoundsGlLMedian4999)->Unit(benchmark::kMillisecond);

void BM_BoundsGevLikelihood4999(benchmark::State& state)
{
    RunBounds(state, kDistributionGEV, kMethodMLE);
}
BENCHMARK(BM_BoundsGevLikelihood4999)->Unit(benchmark::kMillisecond);

}  // namespace
