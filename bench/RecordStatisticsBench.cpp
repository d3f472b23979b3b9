// Statistics of a 150-year annual-maximum series with 10 rejected periods,
// from the cache and computed afresh. Goal: every uncached call under 20 us.

#include "series/AnnualMaxima.h"
#include "series/StationGap.h"
#include "series/StationValue.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

constexpr int kYears = 150;
constexpr int kFirstYear = 1850;
constexpr int kRejectedPeriods = 10;

// Flows spread over 20-220 m3/s in a scrambled order; every 15th water year
// rejected.
void Fill(CAnnualMaxima& series)
{
    for (int i = 0; i < kYears; ++i)
    {
        const float flow = 20.0f + static_cast<float>((i * 37) % kYears) * (200.0f / kYears);
        auto value = std::make_unique<CStationValue>(CDate(kFirstYear + i + 1, 1, 15, 9, 0, 0), flow);
        series.AddValue(value);
    }
    for (int p = 0; p < kRejectedPeriods; ++p)
    {
        const int year = kFirstYear + 7 + p * (kYears / kRejectedPeriods);
        auto period = std::make_unique<CStationGap>(CDate(year, 10, 1, 9, 0, 0), CDate(year + 1, 10, 1, 8, 59, 59));
        series.AddRejectedPeriod(period);
    }
}

void BM_MedianCached(benchmark::State& state)
{
    CAnnualMaxima series;
    Fill(series);
    for (auto _ : state)
        benchmark::DoNotOptimize(series.GetMedianValue(0, 0));
}
BENCHMARK(BM_MedianCached);

void BM_MedianUncached(benchmark::State& state)
{
    CAnnualMaxima series;
    Fill(series);
    for (auto _ : state)
    {
        series.InvalidateStatistics();
        benchmark::DoNotOptimize(series.GetMedianValue(0, 0));
    }
}
BENCHMARK(BM_MedianUncached);

void BM_ScaledValuesCached(benchmark::State& state)
{
    CAnnualMaxima series;
    Fill(series);
    for (auto _ : state)
        benchmark::DoNotOptimize(series.GetScaledValues(2.0f, 0, 0));
}
BENCHMARK(BM_ScaledValuesCached);

void BM_ScaledValuesUncached(benchmark::State& state)
{
    CAnnualMaxima series;
    Fill(series);
    for (auto _ : state)
    {
        series.InvalidateStatistics();
        benchmark::DoNotOptimize(series.GetScaledValues(2.0f, 0, 1));
    }
}
BENCHMARK(BM_ScaledValuesUncached);

// Counts are never cached; with the non-flood option the threshold comes from
// the cached median or is computed.
void BM_ValueCountMedianCached(benchmark::State& state)
{
    CAnnualMaxima series;
    Fill(series);
    series.GetMedianValue(0, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(series.GetValueCount(CBaseRecord::kCountUsed, 0, 1));
}
BENCHMARK(BM_ValueCountMedianCached);

void BM_ValueCountUncached(benchmark::State& state)
{
    CAnnualMaxima series;
    Fill(series);
    for (auto _ : state)
    {
        series.InvalidateStatistics();
        benchmark::DoNotOptimize(series.GetValueCount(CBaseRecord::kCountUsed, 0, 1));
    }
}
BENCHMARK(BM_ValueCountUncached);

} // namespace
