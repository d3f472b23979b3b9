/*
 * Computes percentile bootstrap confidence bounds for fitted flow quantiles.
 * RunPercentileBootstrap drives the run: it reuses bounds the CBootstrapStore holds for a matching
 * key, or else resamples the sample and fits each resample's quantile curve. It then selects the
 * k-th lowest and k-th highest row per probability column and reflects them through the central
 * quantiles. The outcome goes back to the store, either as stored bounds with success and fallback
 * counts or as cleared bounds.
 */
#include "series/BootstrapConfidence.h"

#include "series/BootstrapStore.h"
#include "series/Fitting.h"
#include "series/FittingCodes.h"
#include "series/Quantiles.h"
#include "series/lmom/BootstrapRandom.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <utility>

namespace
{

// Percent of a full confidence range.
constexpr double kFullRangePercent = 100.0;
// Resamples per percent of the success count in the rank.
constexpr double kResamplesPerPercent = 100.0;

// Fits the distribution to one resample (sorted in place) and evaluates its
// quantiles into curve; false, with curve emptied, when either fails.
bool FitResample(const BootstrapSettings& settings, int technique, std::span<float> row, std::vector<double>& curve)
{
    // The technique is a parameter rather than settings.technique, so that a failed MLE fit can be
    // retried with L-moments on the same row.
    const ParameterSet fit = FitDistribution(settings.fitting, technique, settings.skewCode, row,
                                             settings.standardisation, settings.qmed);
    if (fit.IsFitted())
    {
        // Sized to the probabilities before the fill, so that CalcQuantilesInto writes one value
        // per probability.
        curve.resize(settings.probabilities.size());
        if (CalcQuantilesInto(settings.fitting, fit, settings.probabilities, curve))
            return true;
    }
    // An empty curve marks a failed resample; IsPresent and the row selection skip it.
    curve.clear();
    return false;
}

// ResampleQuantileCurves for a count it takes.
BootstrapCurves ResampleWithinLimits(std::span<const float> sample, const BootstrapSettings& settings);

bool IsPresent(const std::vector<double>& curve)
{
    return !curve.empty();
}

// Swaps into `into`, column by column, the values of `from` that are smaller
// (keepSmaller) or greater.
void SwapColumnsInto(std::vector<double>& into, std::vector<double>& from, bool keepSmaller)
{
    // Stopping at the shorter curve keeps indexing in range if two curves differ in length.
    const std::size_t m = std::min(into.size(), from.size());
    for (std::size_t p = 0; p < m; ++p)
    {
        // With keepSmaller, into 5 and from 3 swap, leaving 3 in into; otherwise into keeps the
        // larger value.
        const bool swap = keepSmaller ? into[p] > from[p] : from[p] > into[p];
        if (swap)
            std::swap(into[p], from[p]);
    }
}

}  // namespace

BootstrapCurves ResampleQuantileCurves(std::span<const float> sample, const BootstrapSettings& settings)
{
    // An out-of-range count returns no curves and a zero success count.
    if (settings.resampleCount < 1 || settings.resampleCount > kMaximumResampleCount)
        return {};
    // A run that cannot get its memory throws std::bad_alloc on: bounds
    // drawn without it would pass for bounds that could not be found.
    return ResampleWithinLimits(sample, settings);
}

namespace
{
BootstrapCurves ResampleWithinLimits(std::span<const float> sample, const BootstrapSettings& settings)
{
    BootstrapCurves result;
    const std::size_t resamples = static_cast<std::size_t>(settings.resampleCount);
    // There is one curve slot per resample, failures included, so curve r always belongs to pool
    // row r.
    result.curves.resize(resamples);
    const std::size_t n = sample.size();
    // An empty sample leaves every curve empty, so successCount stays 0.
    if (n == 0)
        return result;

    // W copies of the sample one after another, shuffled across the copies;
    // row r (positions r n to r n + n - 1) is resample r.
    std::vector<float> pool;
    // The pool holds resamples × n floats, so memory grows with both.
    pool.reserve(resamples * n);
    for (std::size_t r = 0; r < resamples; ++r)
        pool.insert(pool.end(), sample.begin(), sample.end());
    lmom::BootstrapRandom rng(settings.seed);
    // Shuffling across the copies lets one row repeat some sample values and lack others.
    lmom::ShuffleBootstrapPool(pool, rng);

    for (std::size_t r = 0; r < resamples; ++r)
    {
        // The row is a view into the pool; the fit sorts it in place, which is harmless because no
        // row is read again.
        const std::span<float> row(pool.data() + r * n, n);
        std::vector<double>& curve = result.curves[r];
        bool ok = FitResample(settings, settings.technique, row, curve);
        // A failed MLE fit retried successfully with L-moments counts both as a success and as a
        // fallback.
        if (!ok && settings.technique == kMethodMLE)
        {
            ok = FitResample(settings, kMethodLMOM, row, curve);
            if (ok)
                ++result.fallbackCount;
        }
        if (ok)
            ++result.successCount;
    }
    return result;
}
}  // namespace

int BootstrapSelectionRank(int successCount, int confidenceLevel)
{
    // For example, 999 successes at 95% give (1000 / 100) × (5 / 2) = 25.
    const double rank = ((successCount + 1) / kResamplesPerPercent) *
                        ((kFullRangePercent - confidenceLevel) / 2.0);
    // A rank of 0 makes SelectPercentileRows return no rows, and the run fails.
    return rank > 0.0 ? static_cast<int>(rank) : 0;
}

PercentileRows SelectPercentileRows(std::vector<std::vector<double>>& curves, int k)
{
    PercentileRows rows;
    if (k <= 0)
        return rows;
    const int count = static_cast<int>(curves.size());

    int processed = 0;
    // This is a column-wise partial selection sort over present curves: after the p-th present
    // row, each column there holds the p-th smallest value, and rows.lower ends on the k-th.
    for (int i = 0; i < count && processed < k; ++i)
    {
        if (!IsPresent(curves[static_cast<std::size_t>(i)]))
            continue;
        for (int j = i + 1; j < count; ++j)
        {
            if (IsPresent(curves[static_cast<std::size_t>(j)]))
                SwapColumnsInto(curves[static_cast<std::size_t>(i)], curves[static_cast<std::size_t>(j)], true);
        }
        ++processed;
        rows.lower = i;
    }

    processed = 0;
    // The same selection runs from the end, moving larger values back, so rows.upper ends on the
    // row holding the k-th largest per column; the inner loop goes down only to index k.
    for (int i = count - 1; i >= 0 && processed < k; --i)
    {
        if (!IsPresent(curves[static_cast<std::size_t>(i)]))
            continue;
        for (int j = i - 1; j >= k; --j)
        {
            if (IsPresent(curves[static_cast<std::size_t>(j)]))
                SwapColumnsInto(curves[static_cast<std::size_t>(i)], curves[static_cast<std::size_t>(j)], false);
        }
        ++processed;
        rows.upper = i;
    }
    if (!rows.IsValid())
        return PercentileRows{};
    return rows;
}

void PercentileBounds(std::span<const double> central, std::span<const double> lowerRow,
                      std::span<const double> upperRow, std::vector<double>& lower, std::vector<double>& upper)
{
    lower.assign(lowerRow.begin(), lowerRow.end());
    upper.assign(upperRow.begin(), upperRow.end());
    // Without central quantiles, the bounds are the raw percentile rows.
    if (central.empty())
        return;
    for (std::size_t p = 0; p < lower.size(); ++p)
    {
        // The rows are reflected through the central value: central 100 with rows 80 and 125 gives
        // lower 10000 / 125 = 80 and upper 10000 / 80 = 125.
        const double square = central[p] * central[p];
        lower[p] = square / upperRow[p];
        upper[p] = square / lowerRow[p];
    }
}

bool IsSameBootstrapKey(const BootstrapKey& a, const BootstrapKey& b)
{
    if (a.station != b.station || a.scale != b.scale || a.record != b.record || a.sample != b.sample ||
        a.seedFromClock != b.seedFromClock)
        return false;
    // Clock-seeded keys compare settings with the seed ignored, so a fresh clock seed alone does
    // not force a rerun.
    if (a.seedFromClock)
    {
        BootstrapSettings sa = a.settings;
        sa.seed = b.settings.seed;
        return sa == b.settings;
    }
    return a.settings == b.settings;
}

BootstrapOutcome RunPercentileBootstrap(CBootstrapStore& store, BootstrapKey key, bool settingsChanged,
                                        const std::function<std::vector<double>()>& central)
{
    if (!settingsChanged && store.HoldsBoundsFor(key))
        return BootstrapOutcome::Reused;

    const BootstrapSettings& settings = key.settings;
    // Too few distinct values, no probabilities or a count out of range clears any stored bounds.
    if (CountDistinctValues(key.sample) <= kMinimumDistinctForBootstrap || settings.probabilities.empty() ||
        settings.resampleCount < 1 || settings.resampleCount > kMaximumResampleCount)
    {
        store.ClearBounds();
        return BootstrapOutcome::Failed;
    }

    BootstrapCurves curves = ResampleQuantileCurves(key.sample, settings);
    // The success count is stored even when the later row selection fails.
    store.SetSuccessCount(curves.successCount);

    const int k = BootstrapSelectionRank(curves.successCount, settings.confidenceLevel);
    const PercentileRows rows = SelectPercentileRows(curves.curves, k);
    if (!rows.IsValid())
    {
        store.ClearBounds();
        return BootstrapOutcome::Failed;
    }

    std::vector<double> centralQuantiles = central ? central() : std::vector<double>{};
    // Central quantiles of the wrong length are dropped, giving unreflected bounds.
    if (centralQuantiles.size() != settings.probabilities.size())
        centralQuantiles.clear();
    std::vector<double> lower;
    std::vector<double> upper;
    PercentileBounds(centralQuantiles, curves.curves[static_cast<std::size_t>(rows.lower)],
                     curves.curves[static_cast<std::size_t>(rows.upper)], lower, upper);
    const int fallbackCount = curves.fallbackCount;
    store.StoreBounds(std::move(key), std::move(lower), std::move(upper), fallbackCount);
    return BootstrapOutcome::Computed;
}
