/*
 * Tests the percentile bootstrap that puts confidence bounds on fitted quantile curves.
 * ResampleQuantileCurves fits one curve per resample and counts successes and likelihood fits that
 * fell back to L-moments. BootstrapSelectionRank turns the success count and level into a rank k,
 * and SelectPercentileRows finds the k-th smallest and k-th largest rows. PercentileBounds
 * reflects those rows about the whole-sample curve. RunPercentileBootstrap drives all of this into
 * a CBootstrapStore, and reuses stored bounds when the key matches and the caller says the
 * settings are unchanged; only then does it skip the central-curve callable.
 */
#include "series/BootstrapConfidence.h"
#include "series/BootstrapStore.h"
#include "series/FittingCodes.h"
#include "series/IRecordOwner.h"

#include "TestRecordOwner.h"
#include "lmom/FitTestSupport.h"
#include "stations/AllocationCountdown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

namespace
{

using lmomtest::StationSampleValues;

// The return periods of a new project (years).
const std::vector<double> kReturnPeriods = {2, 5, 10, 20, 25, 30, 50, 75, 100, 200, 500, 1000};

// Turns each return period T into a non-exceedance probability 1 - 1/T, so T = 2 gives 0.5 and T =
// 100 gives 0.99. The 12 entries keep the order of kReturnPeriods, so store point counts and
// column indices can be checked against kReturnPeriods.size().
std::vector<double> Probabilities()
{
    std::vector<double> F;
    for (double T : kReturnPeriods)
        F.push_back(1.0 - 1.0 / T);
    return F;
}

// Keys hold this sorted copy, so the "other data" case that bumps back() changes the largest
// value.
std::vector<float> AscendingStationSample()
{
    std::vector<float> x = StationSampleValues();
    std::sort(x.begin(), x.end());
    return x;
}

// The fixed seed 1 makes repeated runs draw the same resamples. The defaults of 199 resamples at
// 95% give k = 5 by the rank rule (200 / 100 * 2.5).
BootstrapSettings Settings(int fitting, int technique, int resamples = 199, int level = 95)
{
    BootstrapSettings s;
    s.resampleCount = resamples;
    s.seed = 1;
    s.fitting = fitting;
    s.technique = technique;
    s.confidenceLevel = level;
    s.probabilities = Probabilities();
    return s;
}

// The station defaults to null and the scale to 1 for tests that never compare station identity or
// scale.
BootstrapKey Key(const BootstrapSettings& settings, const CIRecordOwner* station = nullptr, float scale = 1.0f)
{
    BootstrapKey key;
    key.station = station;
    key.scale = scale;
    key.sample = AscendingStationSample();
    key.settings = settings;
    return key;
}

// A whole-sample curve that no fit gives: 100 + 10 per return period.
std::vector<double> FixedCentral()
{
    // For example, entry 0 is 100 and entry 11 is 210. A known central curve lets the reflected
    // bounds be computed by hand.
    std::vector<double> c;
    for (std::size_t p = 0; p < kReturnPeriods.size(); ++p)
        c.push_back(100.0 + 10.0 * static_cast<double>(p));
    return c;
}

// The k-th smallest and k-th largest present value of column p, by sorting.
void SortedSelection(const std::vector<std::vector<double>>& curves, std::size_t p, int k, double& lowest,
                     double& highest)
{
    // Only present curves join the column, which matches how SelectPercentileRows skips absent
    // ones.
    std::vector<double> column;
    for (const std::vector<double>& curve : curves)
    {
        if (!curve.empty())
            column.push_back(curve[p]);
    }
    std::sort(column.begin(), column.end());
    // Requires 1 <= k <= column size. The k-th smallest is at index k-1 and the k-th largest at
    // size-k; with k = 5 and 199 values that is indices 4 and 194.
    lowest = column[static_cast<std::size_t>(k - 1)];
    highest = column[column.size() - static_cast<std::size_t>(k)];
}

TEST(BootstrapConfidenceTest, SelectionRank)
{
    struct Case
    {
        int successes;
        int level;
        int k;
    };
    // k = int((k_ok + 1) / 100 * (100 - L) / 2) by hand.
    const Case cases[] = {
        {199, 95, 5},  {999, 95, 25}, {4999, 95, 125}, {190, 90, 9},  // 1.91 * 5 = 9.55
        {198, 95, 4},                                               // 1.99 * 2.5 = 4.975
        {38, 95, 0},                                                // 0.39 * 2.5: too few
        {4999, 100, 0},                                             // L = 100
        {0, 95, 0},
    };
    // The rank truncates toward zero. So 190 at 90% gives 9.55 and becomes 9, and 38 at 95% gives
    // 0.975 and becomes 0. A rank of 0 is what later makes a run fail.
    for (const Case& c : cases)
        EXPECT_EQ(BootstrapSelectionRank(c.successes, c.level), c.k) << c.successes << " at " << c.level;
}

TEST(BootstrapConfidenceTest, SelectionPassesSkipAbsentCurves)
{
    // Two columns in different orders, two absent curves, k = 2. Column 0
    // present values 5 3 9 1 7 4: 2nd smallest 3, 2nd largest 7. Column 1
    // 10 60 20 50 30 40: 2nd smallest 20, 2nd largest 50.
    std::vector<std::vector<double>> curves = {{5, 10}, {}, {3, 60}, {9, 20}, {1, 50}, {7, 30}, {}, {4, 40}};
    // The present curves are at indices 0, 2, 3, 4, 5 and 7. The second from each end is 2 and 5.
    const PercentileRows rows = SelectPercentileRows(curves, 2);
    ASSERT_TRUE(rows.IsValid());
    // The second present curve from the start and from the end.
    EXPECT_EQ(rows.lower, 2);
    EXPECT_EQ(rows.upper, 5);
    // The selection moves values between present curves column by column. Row 2 held {3, 60} and
    // row 5 held {7, 30}; after selection each holds the k-th order statistic of both columns.
    EXPECT_EQ(curves[2], (std::vector<double>{3, 20}));
    EXPECT_EQ(curves[5], (std::vector<double>{7, 50}));
    EXPECT_TRUE(curves[1].empty());
    EXPECT_TRUE(curves[6].empty());

    // No rank or no curves: no rows.
    EXPECT_FALSE(SelectPercentileRows(curves, 0).IsValid());
    // With every curve absent there is nothing to rank, even at k = 1.
    std::vector<std::vector<double>> absent(5);
    EXPECT_FALSE(SelectPercentileRows(absent, 1).IsValid());
}

TEST(BootstrapConfidenceTest, BoundsReflectTheSelectedRowsAboutTheCentralCurve)
{
    // central^2 / upperRow and central^2 / lowerRow by hand.
    const std::vector<double> central = {10.0, 20.0};
    const std::vector<double> lowerRow = {8.0, 16.0};
    const std::vector<double> upperRow = {12.5, 25.0};
    std::vector<double> lower;
    std::vector<double> upper;
    // The lower bound comes from the upper row and the upper bound from the lower row: each is
    // central squared divided by the row.
    PercentileBounds(central, lowerRow, upperRow, lower, upper);
    EXPECT_EQ(lower, (std::vector<double>{8.0, 16.0}));    // 100 / 12.5, 400 / 25
    EXPECT_EQ(upper, (std::vector<double>{12.5, 25.0}));   // 100 / 8, 400 / 16
    const std::vector<double> skewedUpper = {20.0, 40.0};
    // Only the lower bound follows the larger upper row: 100 / 20 = 5 and 400 / 40 = 10. The upper
    // bound is still 100 / 8 and 400 / 16.
    PercentileBounds(central, lowerRow, skewedUpper, lower, upper);
    EXPECT_EQ(lower, (std::vector<double>{5.0, 10.0}));

    // Without a central curve the rows themselves.
    PercentileBounds({}, lowerRow, skewedUpper, lower, upper);
    EXPECT_EQ(lower, lowerRow);
    EXPECT_EQ(upper, skewedUpper);
}

TEST(BootstrapConfidenceTest, StoredBoundsAreTheKthQuantilesReflectedAboutTheCentralCurve)
{
    struct Case
    {
        const char* name;
        int resamples;
        int level;
        int k;  // the rank rule by hand, every resample fitted
        bool withCentral;
    };
    const Case cases[] = {
        {"199 at 95%", 199, 95, 5, true},
        {"999 at 90%", 999, 90, 50, true},
        {"199 at 95%, no central fit", 199, 95, 5, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const BootstrapSettings settings = Settings(kDistributionGEV, kMethodLMOM, c.resamples, c.level);
        const BootstrapCurves curves = ResampleQuantileCurves(AscendingStationSample(), settings);
        // GEV by L-moments fits every resample of this sample, so k follows the rule from the full
        // count. For 999 at 90%, that is 1000 / 100 * 5 = 50.
        ASSERT_EQ(curves.successCount, c.resamples);
        EXPECT_EQ(curves.fallbackCount, 0);

        CBootstrapStore store;
        // The callable captures this by reference. When it is empty, the stored bounds must be the
        // raw k-th order statistics.
        const std::vector<double> central = c.withCentral ? FixedCentral() : std::vector<double>{};
        ASSERT_EQ(RunPercentileBootstrap(store, Key(settings), true, [&] { return central; }),
                  BootstrapOutcome::Computed);
        ASSERT_EQ(store.GetPointCount(), static_cast<int>(kReturnPeriods.size()));
        EXPECT_EQ(store.GetSuccessCount(), c.resamples);
        for (std::size_t p = 0; p < kReturnPeriods.size(); ++p)
        {
            double lowest = 0.0;
            double highest = 0.0;
            SortedSelection(curves.curves, p, c.k, lowest, highest);
            // A column with distinct k-th values makes sure the lower and upper checks below test
            // different numbers.
            ASSERT_LT(lowest, highest);
            if (c.withCentral)
            {
                // The stored lower bound divides by the highest k-th value, the reverse of the
                // rows, because of the reflection.
                EXPECT_DOUBLE_EQ(store.GetLower()[p], central[p] * central[p] / highest);
                EXPECT_DOUBLE_EQ(store.GetUpper()[p], central[p] * central[p] / lowest);
            }
            else
            {
                EXPECT_EQ(store.GetLower()[p], lowest);
                EXPECT_EQ(store.GetUpper()[p], highest);
            }
        }
    }
}

TEST(BootstrapConfidenceTest, AFixedSeedRepeatsTheBounds)
{
    const BootstrapSettings settings = Settings(kDistributionGL, kMethodLMOM);
    CBootstrapStore first;
    CBootstrapStore second;
    // Both stores take the same key and seed, so the resamples are the same and the bounds are
    // identical down to the last bit.
    ASSERT_EQ(RunPercentileBootstrap(first, Key(settings), true, FixedCentral), BootstrapOutcome::Computed);
    ASSERT_EQ(RunPercentileBootstrap(second, Key(settings), true, FixedCentral), BootstrapOutcome::Computed);
    EXPECT_EQ(first.GetLower(), second.GetLower());
    EXPECT_EQ(first.GetUpper(), second.GetUpper());

    // Another seed draws other resamples.
    BootstrapSettings reseeded = settings;
    reseeded.seed = 2;
    CBootstrapStore third;
    ASSERT_EQ(RunPercentileBootstrap(third, Key(reseeded), true, FixedCentral), BootstrapOutcome::Computed);
    // Only the seed differs here, so the changed upper bounds come from a different draw.
    EXPECT_NE(first.GetUpper(), third.GetUpper());
}

TEST(BootstrapConfidenceTest, StoredBoundsStandForTheSameKeyWhileSettingsAreUnchanged)
{
    series_test::TestRecordOwner station;
    series_test::TestRecordOwner otherStation;
    const BootstrapSettings settings = Settings(kDistributionGEV, kMethodLMOM);
    const BootstrapKey key = Key(settings, &station, 2.5f);

    struct Case
    {
        const char* name;
        BootstrapKey key;
        bool settingsChanged;
        bool reused;
    };
    BootstrapKey otherStationKey = key;
    otherStationKey.station = &otherStation;
    BootstrapKey nearScale = key;
    // The scale is one float step away, and that alone forces a recompute, so scales are compared
    // exactly with no tolerance.
    nearScale.scale = std::nextafter(2.5f, 3.0f);
    BootstrapKey otherData = key;
    otherData.sample.back() += 1.0f;
    BootstrapKey otherCount = key;
    otherCount.settings.resampleCount = 999;
    BootstrapKey otherSeed = key;
    otherSeed.settings.seed = 7;
    BootstrapKey otherTechnique = key;
    otherTechnique.settings.technique = kMethodLMED;
    const Case cases[] = {
        {"same key", key, false, true},
        {"settings changed", key, true, false},
        {"another station", otherStationKey, false, false},
        {"factor one step away", nearScale, false, false},
        {"other data", otherData, false, false},
        {"other resample count", otherCount, false, false},
        {"other seed", otherSeed, false, false},
        {"other technique", otherTechnique, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CBootstrapStore store;
        ASSERT_EQ(RunPercentileBootstrap(store, key, true, FixedCentral), BootstrapOutcome::Computed);
        const std::vector<double> lower = store.GetLower();
        // A sentinel: a reused store keeps -1, and any run that resamples writes its own count.
        store.SetSuccessCount(-1);  // a run that resamples overwrites it
        bool refitted = false;
        // The flag records whether the central fit was asked for. Reuse must never call it.
        const BootstrapOutcome outcome = RunPercentileBootstrap(store, c.key, c.settingsChanged, [&] {
            refitted = true;
            return FixedCentral();
        });
        EXPECT_EQ(outcome, c.reused ? BootstrapOutcome::Reused : BootstrapOutcome::Computed);
        EXPECT_EQ(refitted, !c.reused);
        EXPECT_EQ(store.GetSuccessCount() == -1, c.reused);
        if (c.reused)
        {
            EXPECT_EQ(store.GetLower(), lower);
        }
        // Whether reused or computed, the store ends up holding the station and scale of the
        // latest key.
        EXPECT_EQ(store.GetStation(), c.key.station);
        EXPECT_EQ(store.GetScale(), c.key.scale);
    }

    // A seed from the clock is no part of the key.
    BootstrapKey clock = key;
    clock.seedFromClock = true;
    BootstrapKey clockLater = clock;
    // The seed moves by 60 but seedFromClock keeps it out of the comparison. With settingsChanged
    // false, the run is reused.
    clockLater.settings.seed += 60;
    CBootstrapStore store;
    ASSERT_EQ(RunPercentileBootstrap(store, clock, true, FixedCentral), BootstrapOutcome::Computed);
    EXPECT_EQ(RunPercentileBootstrap(store, clockLater, false, FixedCentral), BootstrapOutcome::Reused);
}

TEST(BootstrapConfidenceTest, FailedRunsLeaveNoBounds)
{
    series_test::TestRecordOwner station;
    struct Case
    {
        const char* name;
        std::vector<float> sample;
        BootstrapSettings settings;
        int successCount;  // stored by the failed run; -1: the earlier run's kept
    };
    BootstrapSettings noReturnPeriods = Settings(kDistributionGEV, kMethodLMOM);
    // An empty probability list leaves no quantile to bound, so the run fails before resampling.
    noReturnPeriods.probabilities.clear();
    const Case cases[] = {
        // Five distinct values: no resampling.
        {"five distinct values", {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 5, 5}, Settings(kDistributionGEV, kMethodLMOM), -1},
        {"no return periods", AscendingStationSample(), noReturnPeriods, -1},
        // k = 0: every resample fitted but L = 100, or no resample fitted
        // (a user-defined fitting, GL NFY).
        {"L = 100", AscendingStationSample(), Settings(kDistributionGEV, kMethodLMOM, 199, 100), 199},
        {"user fitting", AscendingStationSample(), Settings(kDistributionCount, kMethodLMOM), 0},
        {"GL NFY", AscendingStationSample(), Settings(kDistributionGLNFY, kMethodLMOM), 0},
        // Resample counts no setting offers refuse at once, before any memory
        // is asked for.
        {"10^9 resamples", AscendingStationSample(), Settings(kDistributionGEV, kMethodLMOM, 1000000000), -1},
        {"5000 resamples", AscendingStationSample(), Settings(kDistributionGEV, kMethodLMOM, 5000), -1},
        {"no resamples", AscendingStationSample(), Settings(kDistributionGEV, kMethodLMOM, 0), -1},
        {"negative count", AscendingStationSample(), Settings(kDistributionGEV, kMethodLMOM, -1), -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CBootstrapStore store;
        BootstrapKey good = Key(Settings(kDistributionGEV, kMethodLMOM), &station, 2.0f);
        // Each case starts from a store filled by a good run, to show that a failure wipes the
        // earlier bounds.
        ASSERT_EQ(RunPercentileBootstrap(store, good, true, FixedCentral), BootstrapOutcome::Computed);
        ASSERT_EQ(store.GetSuccessCount(), 199);
        BootstrapKey key = Key(c.settings, &station, 2.0f);
        key.sample = c.sample;
        EXPECT_EQ(RunPercentileBootstrap(store, key, true, FixedCentral), BootstrapOutcome::Failed);
        EXPECT_EQ(store.GetPointCount(), 0);
        EXPECT_TRUE(store.GetLower().empty());
        EXPECT_TRUE(store.GetUpper().empty());
        EXPECT_EQ(store.GetStation(), nullptr);
        EXPECT_EQ(store.GetScale(), 0.0f);
        EXPECT_EQ(store.GetFallbackCount(), 0);
        // A run that fails before resampling keeps the earlier 199. A run that resampled but got k
        // = 0 stores its own count: 199 at L = 100, and 0 when no resample fitted.
        EXPECT_EQ(store.GetSuccessCount(), c.successCount < 0 ? 199 : c.successCount);
    }
}

// Memory running out during a run (operator new refused at each allocation
// in turn, densely at first, then with a stride): the run throws
// std::bad_alloc, or stores the bounds of the run without faults; never
// bounds from fewer resamples, nor fits taken for failed.
TEST(BootstrapConfidenceTest, ARunShortOfMemoryThrowsOrGivesTheWholeBounds)
{
    struct Case
    {
        const char* name;
        BootstrapSettings settings;
    };
    // The lognormal by likelihood also meets the refits by L-moments.
    const Case cases[] = {
        {"GEV by L-moments", Settings(kDistributionGEV, kMethodLMOM, 99)},
        {"LN3 by likelihood", Settings(kDistributionLN3, kMethodMLE, 99)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CBootstrapStore whole;
        std::uint64_t allocations = 0;
        {
            // A countdown of 0 lets the run finish, since it must return Computed. It also yields
            // the allocation count that bounds the refusal loop below.
            const alloc_test::CAllocationCountdown counting(0);
            ASSERT_EQ(RunPercentileBootstrap(whole, Key(c.settings), true, FixedCentral), BootstrapOutcome::Computed);
            allocations = counting.GetAllocationCount();
        }
        ASSERT_GT(allocations, 0u);
        ASSERT_EQ(whole.GetSuccessCount(), 99);
        int threw = 0;
        // Every one of the first 300 allocations is refused in turn, then every 11th: 300, 311,
        // 322, and so on up to the counted total.
        for (std::uint64_t n = 1; n <= allocations; n += n < 300 ? 1 : 11)
        {
            SCOPED_TRACE(n);
            CBootstrapStore store;
            BootstrapOutcome outcome = BootstrapOutcome::Failed;
            bool thrown = false;
            {
                const alloc_test::CAllocationCountdown refuse(n);
                try
                {
                    outcome = RunPercentileBootstrap(store, Key(c.settings), true, FixedCentral);
                }
                catch (const std::bad_alloc&)
                {
                    thrown = true;
                }
            }
            if (thrown)
            {
                ++threw;
                // A run that throws must leave no partial bounds behind.
                EXPECT_TRUE(store.GetLower().empty());
                continue;
            }
            // A run that returns despite the refusal must match the uninterrupted run exactly:
            // same counts, same bounds.
            EXPECT_EQ(outcome, BootstrapOutcome::Computed);
            EXPECT_EQ(store.GetSuccessCount(), whole.GetSuccessCount());
            EXPECT_EQ(store.GetFallbackCount(), whole.GetFallbackCount());
            EXPECT_EQ(store.GetLower(), whole.GetLower());
            EXPECT_EQ(store.GetUpper(), whole.GetUpper());
        }
        // At least one refusal has to reach the caller as std::bad_alloc.
        EXPECT_GT(threw, 0);
    }
}

TEST(BootstrapConfidenceTest, FailedLikelihoodFitsFallBackToLMoments)
{
    // The Pearson type III has no likelihood fit: every resample is refitted
    // by L-moments, so the bounds are those of the L-moment run.
    CBootstrapStore byLikelihood;
    CBootstrapStore byLMoments;
    // P3 by likelihood falls back to L-moments on every resample, so both runs must give equal
    // bounds.
    ASSERT_EQ(RunPercentileBootstrap(byLikelihood, Key(Settings(kDistributionP3, kMethodMLE)), true, FixedCentral),
              BootstrapOutcome::Computed);
    ASSERT_EQ(RunPercentileBootstrap(byLMoments, Key(Settings(kDistributionP3, kMethodLMOM)), true, FixedCentral),
              BootstrapOutcome::Computed);
    EXPECT_EQ(byLikelihood.GetSuccessCount(), 199);
    EXPECT_EQ(byLikelihood.GetFallbackCount(), 199);
    EXPECT_EQ(byLMoments.GetFallbackCount(), 0);
    EXPECT_EQ(byLikelihood.GetLower(), byLMoments.GetLower());
    EXPECT_EQ(byLikelihood.GetUpper(), byLMoments.GetUpper());

    // The lognormal likelihood has no interior maximum on some resamples:
    // those, and only those, take the L-moment curve.
    const BootstrapCurves curves =
        ResampleQuantileCurves(AscendingStationSample(), Settings(kDistributionLN3, kMethodMLE));
    EXPECT_EQ(curves.successCount, 199);
    EXPECT_GT(curves.fallbackCount, 0);
    EXPECT_LT(curves.fallbackCount, 199);
}

TEST(BootstrapConfidenceTest, ResampleCurvesOfAnEmptySampleAreAbsent)
{
    // An empty sample still gets one slot per resample, each absent, with no successes.
    const BootstrapCurves curves = ResampleQuantileCurves({}, Settings(kDistributionGEV, kMethodLMOM));
    ASSERT_EQ(curves.curves.size(), 199u);
    for (const std::vector<double>& curve : curves.curves)
        EXPECT_TRUE(curve.empty());
    EXPECT_EQ(curves.successCount, 0);
}

TEST(BootstrapConfidenceTest, ResampleCurvesOnlyForCountsTheSettingsOffer)
{
    // Unlike an empty sample, these counts give no slots at all. 5000 is refused even though 4999
    // is a valid input to the rank rule.
    for (const int count : {-1, 0, 5000, 1000000000})
    {
        const BootstrapCurves curves =
            ResampleQuantileCurves(AscendingStationSample(), Settings(kDistributionGEV, kMethodLMOM, count));
        EXPECT_TRUE(curves.curves.empty()) << count;
        EXPECT_EQ(curves.successCount, 0) << count;
    }
    const BootstrapCurves one =
        ResampleQuantileCurves(AscendingStationSample(), Settings(kDistributionGEV, kMethodLMOM, 1));
    EXPECT_EQ(one.curves.size(), 1u);
}

}  // namespace
