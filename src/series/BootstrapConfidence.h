#pragma once

// Bootstrap confidence intervals of a single-site fit.
//
// The station's sample is copied W times into one pool, the pool is shuffled
// by the bootstrap generator (series/lmom/BootstrapRandom.h: the seed gives
// the same resamples on every platform), and each run of n values is one
// resample. Every resample is refitted (FitDistribution, series/Fitting.h)
// and gives one quantile curve at the project's return periods; a resample
// whose maximum-likelihood fit fails is refitted by L-moments and counts as
// a fallback.
//
// Percentile bounds at confidence level L: with k_ok curves,
//   k = integer part of ((k_ok + 1) / 100) (100 - L) / 2      (in double)
// and per return period the k-th smallest and the k-th largest quantile of
// the curves (the lower and upper rows). The bounds are reflected about the
// whole-sample fit ("central") in the logarithm:
//   lower = central^2 / upperRow,   upper = central^2 / lowerRow,
// or are the selected rows themselves when the whole sample has no fit.
// k = 0 (too few curves, or L = 100) gives no bounds.
//
// The results of the last run are kept in the process-wide store
// (series/BootstrapStore.h); CBaseRecord::CalcConfidenceIntervals reads the
// project's settings and runs these routines on a record.

#include "series/Fitting.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

class CBaseRecord;
class CBootstrapStore;
class CIRecordOwner;

// A sample needs more distinct values than this for bounds.
inline constexpr int kMinimumDistinctForBootstrap = 5;
// The largest resample count a run takes (the largest the settings offer).
inline constexpr int kMaximumResampleCount = 4999;

// Settings of one bootstrap run.
struct BootstrapSettings
{
    int resampleCount = 0;        // W
    std::uint32_t seed = 0;       // of the bootstrap generator
    int fitting = 0;              // distribution code (series/FittingCodes.h)
    int technique = 0;            // fitting-method bit
    int skewCode = 0;             // skewness correction of the P3 moment fit
    int confidenceLevel = 95;     // L, percent
    int standardisation = kFitNotStandardised;  // FitDistribution's standardisation argument
    float qmed = 1.0f;                          // and its QMED (the L-median fits' median)
    std::vector<double> probabilities;  // F of the m return periods

    bool operator==(const BootstrapSettings&) const = default;
};

// One quantile curve per resample and the counts of a run.
struct BootstrapCurves
{
    // W curves of m quantiles; an empty curve: the resample gave none.
    std::vector<std::vector<double>> curves;
    int successCount = 0;   // resamples with a curve
    int fallbackCount = 0;  // of them, maximum-likelihood resamples refitted by L-moments
};

// Resamples the sample (any order; it is copied) settings.resampleCount
// times and refits each resample by the settings' fitting, technique and
// skewness code; a resample whose fit or quantiles fail gives an empty
// curve, except that with technique MLE it is refitted by LMOM, and a curve
// from that fit counts as a success and a fallback. An empty sample gives W
// empty curves. A count outside 1 to kMaximumResampleCount gives no curves at
// all and no successes; a run that cannot get its memory throws
// std::bad_alloc.
BootstrapCurves ResampleQuantileCurves(std::span<const float> sample, const BootstrapSettings& settings);

// The rank k of the percentile bounds (formula above); 0 or less: no bounds.
int BootstrapSelectionRank(int successCount, int confidenceLevel);

// Rows of the curves that hold the selected quantiles; -1 when none.
struct PercentileRows
{
    int lower = -1;
    int upper = -1;

    bool IsValid() const { return lower >= 0 && upper >= 0; }
};

// Selects in place, column by column, over the non-empty curves:
// - lower pass: from the first curve on, for each of the first k non-empty
//   curves i, the smallest value of the later non-empty curves is swapped
//   into curve i; the last of them is the lower row;
// - upper pass: from the last curve down, for each of k non-empty curves i,
//   every non-empty curve j from i - 1 down to index k is compared and
//   swapped when its value is greater; the last of them is the upper row.
// With every curve present the lower row holds the k-th smallest and the
// upper row the k-th largest quantile of each column. Both rows -1 when k
// is not positive or no curve is present.
PercentileRows SelectPercentileRows(std::vector<std::vector<double>>& curves, int k);

// The bounds of one run: central^2 / upperRow and central^2 / lowerRow per
// return period, or the rows themselves when central is empty. The rows
// (and central, when given) hold the same number of points.
void PercentileBounds(std::span<const double> central, std::span<const double> lowerRow,
                      std::span<const double> upperRow, std::vector<double>& lower, std::vector<double>& upper);

// What a run of the stored bounds keys on: the station and the exact
// standardisation factor, and also the record, its sample and the settings,
// so that stored bounds are never handed out for data or settings they were
// not made from. A seed taken from the clock is left out (it changes every
// second, and the stored bounds of that run stand).
struct BootstrapKey
{
    const CIRecordOwner* station = nullptr;
    float scale = 0.0f;
    const CBaseRecord* record = nullptr;
    std::vector<float> sample;  // the record's scaled counted values, ascending
    BootstrapSettings settings;
    bool seedFromClock = false;
};

bool IsSameBootstrapKey(const BootstrapKey& a, const BootstrapKey& b);

enum class BootstrapOutcome : int
{
    Reused,    // the stored bounds were made from the same key: nothing ran
    Computed,  // new bounds are stored
    Failed     // no bounds: the store holds none (the success count is kept)
};

// The percentile bootstrap into the store:
// 1. unless settingsChanged, bounds stored under the same key stand (Reused);
// 2. a sample with kMinimumDistinctForBootstrap or fewer distinct values, no
//    return periods, or a resample count outside 1 to kMaximumResampleCount
//    fails (at once); a run that cannot get its memory throws std::bad_alloc;
// 3. ResampleQuantileCurves; the success count is stored;
// 4. k = BootstrapSelectionRank; k <= 0 fails;
// 5. SelectPercentileRows, then PercentileBounds with central() (the
//    quantiles of the whole-sample fit, empty when it has none, asked for
//    only here) are stored with the key and the fallback count.
// A failure clears the stored bounds, station, scale and fallback count.
BootstrapOutcome RunPercentileBootstrap(CBootstrapStore& store, BootstrapKey key, bool settingsChanged,
                                        const std::function<std::vector<double>()>& central);
