// Speed of the likelihood fits as the bootstrap uses them: 4999 resamples of
// a 60-value series, each refitted.

#include "series/lmom/BootstrapRandom.h"
#include "series/lmom/LikelihoodFits.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

namespace {

constexpr int kSeriesLength = 60;
constexpr int kResamples = 4999;
constexpr unsigned kSeed = 1;

// Quantiles of a generalised logistic (100, 20, -0.1) at the Gringorten
// plotting positions: a flood-like series without ties.
std::vector<float> SeriesValues()
{
    std::vector<float> x;
    // Counts down, so the values come out largest first: i = 60 gives f = 59.56 / 60.12 ≈ 0.991,
    // the top quantile.
    for (int i = kSeriesLength; i >= 1; --i) {
        const double f = (i - 0.44) / (kSeriesLength + 0.12);
        const double k = -0.1;
        x.push_back(static_cast<float>(100.0 + 20.0 * (1.0 - std::pow((1.0 - f) / f, k)) / k));
    }
    return x;
}

// 4999 copies of the 60 values, 299,940 in all, shuffled once with seed 1. Each consecutive
// 60-value slice then serves as one resample.
std::vector<float> ShuffledPool()
{
    const std::vector<float> x = SeriesValues();
    std::vector<float> pool;
    for (int r = 0; r < kResamples; ++r)
        pool.insert(pool.end(), x.begin(), x.end());
    lmom::BootstrapRandom rng(kSeed);
    lmom::ShuffleBootstrapPool(pool, rng);
    return pool;
}

template <typename Fit>
void FitEveryResample(benchmark::State& state, Fit fit)
{
    // The pool is built and shuffled outside the timed loop, so only the fits are measured.
    const std::vector<float> pool = ShuffledPool();
    for (auto _ : state) {
        int failures = 0;
        for (int r = 0; r < kResamples; ++r) {
            // Resample r is the slice from 60·r to 60·r + 60. It is copied into its own row, so
            // each fit gets a fresh 60-value series.
            std::vector<float> row(pool.begin() + std::ptrdiff_t{r} * kSeriesLength,
                                   pool.begin() + std::ptrdiff_t{r + 1} * kSeriesLength);
            // Any non-zero status counts as a failure. The count is only kept from being optimised
            // away, not reported.
            if (fit(std::span<const float>(row)) != 0)
                ++failures;
        }
        benchmark::DoNotOptimize(failures);
    }
}

void BM_GevLikelihood4999Resamples(benchmark::State& state)
{
    FitEveryResample(state, [](std::span<const float> x) { return lmom::FitGevLikelihood(x).status; });
}

void BM_Ln3Likelihood4999Resamples(benchmark::State& state)
{
    FitEveryResample(state, [](std::span<const float> x) { return lmom::FitLogNormal3Likelihood(x).status; });
}

void BM_GumbelLikelihood4999Resamples(benchmark::State& state)
{
    FitEveryResample(state, [](std::span<const float> x) { return lmom::FitGumbelLikelihood(x).status; });
}

void BM_ShuffleBootstrapPool(benchmark::State& state)
{
    const std::vector<float> x = SeriesValues();
    std::vector<float> pool;
    for (int r = 0; r < kResamples; ++r)
        pool.insert(pool.end(), x.begin(), x.end());
    // The generator is rebuilt with the same seed each iteration, but the pool is not reset, so
    // every pass shuffles the order the previous pass left.
    for (auto _ : state) {
        lmom::BootstrapRandom rng(kSeed);
        lmom::ShuffleBootstrapPool(pool, rng);
        benchmark::DoNotOptimize(pool.data());
    }
}

} // namespace

BENCHMARK(BM_GevLikelihood4999Resamples)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ln3Likelihood4999Resamples)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GumbelLikelihood4999Resamples)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShuffleBootstrapPool)->Unit(benchmark::kMillisecond);
