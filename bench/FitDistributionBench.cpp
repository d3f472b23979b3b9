// Speed of the single-site fit and quantile calls as the bootstrap makes them
// once per resample: the fit of a float sample handed over in place (sort,
// sample L-moments, parameters rounded through float, the guard around every
// library call), by L-moments (KAP3 by L-median, the only method it has), and
// the quantiles of a fitted parameter set at 12 return periods, into a new
// array and into the caller's storage. Also the record-level fit of a
// series, which first extracts its counted values.
// Arguments: distribution code (0 GL .. 6 KAP3) and sample size.

#include "series/AnnualMaxima.h"
#include "series/Date.h"
#include "series/Fitting.h"
#include "series/FittingCodes.h"
#include "series/Quantiles.h"
#include "series/StationValue.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

// The 30 annual maxima of the sample station 99001 (samples/station-99001/99001.AM).
const std::vector<float> kStationValues = {
    119.355f, 72.391f,  101.333f, 197.359f, 79.287f,  167.481f, 85.257f,  34.517f,  96.042f,  82.353f,
    153.649f, 123.106f, 144.516f, 98.676f,  127.278f, 132.031f, 112.716f, 75.996f,  104.038f, 137.624f,
    109.697f, 90.752f,  63.588f,  106.816f, 57.698f,  49.543f,  115.917f, 93.409f,  68.333f,  88.044f};

// 100 values: quantiles of a generalised logistic (100, 20, -0.1) at the
// Gringorten plotting positions, interleaved so that the sort has work to do.
std::vector<float> HundredValues()
{
    constexpr int n = 100;
    std::vector<float> x;
    for (int i = 0; i < n; ++i)
    {
        const int rank = (i * 37) % n + 1;
        const double f = (rank - 0.44) / (n + 0.12);
        x.push_back(static_cast<float>(100.0 + 20.0 * (1.0 - std::pow((1.0 - f) / f, -0.1)) / -0.1));
    }
    return x;
}

std::vector<float> Sample(int n)
{
    return n == 30 ? kStationValues : HundredValues();
}

int LMomentMethod(int code)
{
    return code == kDistributionKAP3 ? kMethodLMED : kMethodLMOM;
}

void BM_FitDistribution(benchmark::State& state)
{
    const int code = static_cast<int>(state.range(0));
    const std::vector<float> x = Sample(static_cast<int>(state.range(1)));
    std::vector<float> row(x.size());
    for (auto _ : state)
    {
        row = x;  // a fresh resample row: the fit sorts it in place
        benchmark::DoNotOptimize(FitDistribution(code, LMomentMethod(code), 0, row, kFitNotStandardised, 1.0f));
    }
}
BENCHMARK(BM_FitDistribution)->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {30, 100}})->ArgNames({"code", "n"});

// The record-level fit: counted values in date order from the series, then
// the same fit.
void BM_RecordFitDistribution(benchmark::State& state)
{
    const int code = static_cast<int>(state.range(0));
    const std::vector<float> x = Sample(static_cast<int>(state.range(1)));
    CAnnualMaxima record;
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        auto value = std::make_unique<CStationValue>(CDate(1900 + static_cast<int>(i), 1, 15, 9, 0, 0), x[i]);
        record.AddValue(value);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(record.FitDistribution(code, kMethodLMOM, 0, 1.0f, false));
}
BENCHMARK(BM_RecordFitDistribution)->ArgsProduct({{0, 3, 4}, {30, 100}})->ArgNames({"code", "n"});

// Non-exceedance probabilities of the return periods of the results tables.
std::vector<double> TwelveProbabilities()
{
    const double periods[12] = {1.5, 2, 5, 10, 20, 25, 50, 75, 100, 200, 500, 1000};
    std::vector<double> F;
    for (double T : periods)
        F.push_back(1.0 - 1.0 / T);
    return F;
}

ParameterSet StationFit(int code)
{
    std::vector<float> x = kStationValues;
    return FitDistribution(code, LMomentMethod(code), 0, x, kFitNotStandardised, 1.0f);
}

void BM_CalcQuantiles(benchmark::State& state)
{
    const int code = static_cast<int>(state.range(0));
    const ParameterSet p = StationFit(code);
    const std::vector<double> F = TwelveProbabilities();
    for (auto _ : state)
        benchmark::DoNotOptimize(CalcQuantiles(code, p, F));
}
BENCHMARK(BM_CalcQuantiles)->DenseRange(0, 6)->ArgName("code");

void BM_CalcQuantilesInto(benchmark::State& state)
{
    const int code = static_cast<int>(state.range(0));
    const ParameterSet p = StationFit(code);
    const std::vector<double> F = TwelveProbabilities();
    std::vector<double> out(F.size());
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(CalcQuantilesInto(code, p, F, out));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CalcQuantilesInto)->DenseRange(0, 6)->ArgName("code");

}  // namespace
