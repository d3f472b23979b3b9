// Speed of fitting by L-moments as the single-site analysis and its bootstrap
// do it: sort a copy of the sample, sample L-moments, parameters; and of
// evaluating a fitted distribution at 12 return periods.
// Arguments: distribution code (0 GLO .. 6 KAP3) and sample size.

#include "series/lmom/Distributions.h"
#include "series/lmom/SampleLMoments.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The 30 annual maxima of the sample station 99001 (samples/station-99001/99001.AM).
const std::vector<double> kStationValues = {
    119.355, 72.391,  101.333, 197.359, 79.287,  167.481, 85.257,  34.517,  96.042,  82.353,
    153.649, 123.106, 144.516, 98.676,  127.278, 132.031, 112.716, 75.996,  104.038, 137.624,
    109.697, 90.752,  63.588,  106.816, 57.698,  49.543,  115.917, 93.409,  68.333,  88.044};

// 100 values: quantiles of a generalised logistic (100, 20, -0.1) at the
// Gringorten plotting positions, interleaved so that the sort has work to do.
std::vector<double> HundredValues()
{
    constexpr int n = 100;
    std::vector<double> x;
    for (int i = 0; i < n; ++i) {
        const int rank = (i * 37) % n + 1;
        const double f = (rank - 0.44) / (n + 0.12);
        x.push_back(100.0 + 20.0 * (1.0 - std::pow((1.0 - f) / f, -0.1)) / -0.1);
    }
    return x;
}

std::vector<double> Sample(int n)
{
    return n == 30 ? kStationValues : HundredValues();
}

lmom::Parameters Fit(lmom::Distribution d, std::vector<double>& work)
{
    std::sort(work.begin(), work.end());
    lmom::LMoments lm;
    lmom::Parameters p;
    if (lmom::SampleLMoments(work.data(), int(work.size()), lm) == lmom::Status::Ok)
        lmom::FitFromLMoments(d, lm, p);
    return p;
}

void BM_FitByLMoments(benchmark::State& state)
{
    const auto d = static_cast<lmom::Distribution>(state.range(0));
    const std::vector<double> x = Sample(int(state.range(1)));
    std::vector<double> work(x.size());
    for (auto _ : state) {
        work = x;
        benchmark::DoNotOptimize(Fit(d, work));
    }
}
BENCHMARK(BM_FitByLMoments)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {30, 100}})
    ->ArgNames({"code", "n"});

// Non-exceedance probabilities of the return periods of the results tables.
const double kReturnPeriods[12] = {1.5, 2, 5, 10, 20, 25, 50, 75, 100, 200, 500, 1000};

void BM_QuantilesAtTwelveReturnPeriods(benchmark::State& state)
{
    const auto d = static_cast<lmom::Distribution>(state.range(0));
    std::vector<double> work = kStationValues;
    const lmom::Parameters p = Fit(d, work);
    double F[12];
    for (int i = 0; i < 12; ++i)
        F[i] = 1.0 - 1.0 / kReturnPeriods[i];
    double x[12];
    for (auto _ : state) {
        for (int i = 0; i < 12; ++i)
            x[i] = lmom::Quantile(d, p, F[i]);
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_QuantilesAtTwelveReturnPeriods)->DenseRange(0, 6)->ArgName("code");

}  // namespace
