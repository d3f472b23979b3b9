#include "pooling/WeightingStrategy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "pooling/StationWeight.h"

namespace
{

struct TermsCase
{
    const char* name;
    int methodYear;
    int n;
    double d;
    double cLcv, cLSkew, bLcv, bLSkew;
};

// 2008, n 21, d 0: the stated case (0.02609/20, 0.2743/19, 0.00115, 0).
// The others by hand from the formulas: 2008 n 41, d 0.236:
// 0.02609/40, 0.2743/39, 0.0047 sqrt(0.236) + 0.00115, 0.0219 (1 - e^-1);
// 2025 n 31, d 9.6966: 0.05932/30, 0.3844/29, 0.021 (1 - e^-1),
// 0.02311 (1 - e^-26.257); 2025 n 21, d 0: 0.05932/20, 0.3844/19, 0, 0.
const TermsCase kTermsCases[] = {
    {"2008 n 21 d 0", 2008, 21, 0.0, 0.0013045, 0.0144368, 0.00115, 0.0},
    {"2008 n 41 d 0.236", 2008, 41, 0.236, 0.00065225, 0.00703333, 0.00343325, 0.01384344},
    {"2025 n 31 d 9.6966", 2025, 31, 9.6966, 0.00197733, 0.01325517, 0.01327453, 0.02311},
    {"2025 n 21 d 0", 2025, 21, 0.0, 0.002966, 0.02023158, 0.0, 0.0},
};

TEST(StationWeightTest, TermsOfBothMethodYears)
{
    for (const TermsCase& c : kTermsCases)
    {
        SCOPED_TRACE(c.name);
        const CStationWeight w(1u, c.n, c.d, c.methodYear);
        EXPECT_NEAR(w.GetCLCV(), c.cLcv, 5e-8);
        EXPECT_NEAR(w.GetCLSkew(), c.cLSkew, 5e-8);
        EXPECT_NEAR(w.GetBLCV(), c.bLcv, 5e-8);
        EXPECT_NEAR(w.GetBLSkew(), c.bLSkew, 5e-8);
        EXPECT_NEAR(w.GetWeightLCV(), 1.0 / (c.cLcv + c.bLcv), 1e-4 / (c.cLcv + c.bLcv));
        EXPECT_NEAR(w.GetWeightLSkewSquared(), std::pow(1.0 / (c.cLSkew + c.bLSkew), 2),
                    1e-4 * std::pow(1.0 / (c.cLSkew + c.bLSkew), 2));
        EXPECT_TRUE(w.HasUsableTerms());
    }
}

TEST(StationWeightTest, RecordsThatCannotBeWeighted)
{
    // n - 2 = 0 makes c L-skew infinite, n - 1 < 0 makes c L-CV negative, and
    // a distance that could not be computed leaves b undefined.
    EXPECT_FALSE(CStationWeight(1u, 2, 0.5, 2008).HasUsableTerms());
    EXPECT_FALSE(CStationWeight(1u, 0, 0.5, 2025).HasUsableTerms());
    EXPECT_FALSE(CStationWeight(1u, 30, std::nan(""), 2008).HasUsableTerms());
    EXPECT_TRUE(CStationWeight(1u, 3, 0.5, 2008).HasUsableTerms());
}

// The worked case: the site (number 1, n 30, d 0) and two members (n 40,
// d 0.5) and (n 25, d 1.0).
std::vector<CStationWeight> WorkedRecords(int methodYear)
{
    return {CStationWeight(1u, 30, 0.0, methodYear), CStationWeight(2u, 40, 0.5, methodYear),
            CStationWeight(3u, 25, 1.0, methodYear)};
}

struct StrategyCase
{
    const char* name;
    int methodYear;
    bool gauged;
    double lcv[3];
    double lskew[3];
};

// The weights stated with the worked case (also recomputed by hand from the
// formulas). With the 2025 constants b1 = 0 at d = 0, so the gauged and
// ungauged weights agree; with 2008 only the L-skew ones do (b L-skew = 0).
const StrategyCase kStrategyCases[] = {
    {"2008 gauged", 2008, true, {0.820172, 0.103273, 0.076555}, {0.601607, 0.222516, 0.175877}},
    {"2008 ungauged", 2008, false, {0.590303, 0.235284, 0.174413}, {0.601607, 0.222516, 0.175877}},
    {"2025 gauged", 2025, true, {0.445328, 0.353560, 0.201112}, {0.536980, 0.270450, 0.192570}},
    {"2025 ungauged", 2025, false, {0.445328, 0.353560, 0.201112}, {0.536980, 0.270450, 0.192570}},
};

TEST(WeightingStrategyTest, WorkedCase)
{
    for (const StrategyCase& c : kStrategyCases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<CStationWeight> records = WorkedRecords(c.methodYear);
        CGaugedWeightingStrategy gauged;
        CUnGaugedWeightingStrategy ungauged;
        CWeightingStrategy& strategy = c.gauged ? static_cast<CWeightingStrategy&>(gauged) : ungauged;
        strategy.Compute(3, records, records[0]);
        ASSERT_EQ(strategy.GetLCVWeights().size(), 3u);
        ASSERT_EQ(strategy.GetLSkewWeights().size(), 3u);
        for (std::size_t i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(strategy.GetLCVWeights()[i], c.lcv[i], 1e-6) << i;
            EXPECT_NEAR(strategy.GetLSkewWeights()[i], c.lskew[i], 1e-6) << i;
        }
    }
}

TEST(WeightingStrategyTest, FewerWeightsThanRecordsKeepTheSumsOverAll)
{
    // Weights for the first two records only; S still runs over all three,
    // so they equal the first two of the full set.
    const std::vector<CStationWeight> records = WorkedRecords(2008);
    CUnGaugedWeightingStrategy strategy;
    strategy.Compute(2, records, records[0]);
    ASSERT_EQ(strategy.GetLCVWeights().size(), 2u);
    EXPECT_NEAR(strategy.GetLCVWeights()[0], 0.590303, 1e-6);
    EXPECT_NEAR(strategy.GetLCVWeights()[1], 0.235284, 1e-6);
}

TEST(WeightingStrategyTest, SiteAloneAndIdenticalMembers)
{
    const std::vector<CStationWeight> site = {CStationWeight(7u, 30, 0.0, 2008)};
    CGaugedWeightingStrategy gauged;
    gauged.Compute(1, site, site[0]);
    EXPECT_NEAR(gauged.GetLCVWeights()[0], 1.0, 1e-12);
    EXPECT_NEAR(gauged.GetLSkewWeights()[0], 1.0, 1e-12);

    const std::vector<CStationWeight> twins = {CStationWeight(2u, 35, 0.7, 2025), CStationWeight(3u, 35, 0.7, 2025)};
    CUnGaugedWeightingStrategy ungauged;
    ungauged.Compute(2, twins, CStationWeight(7u, 0, 0.0, 2025));
    for (std::size_t i = 0; i < 2; ++i)
    {
        EXPECT_NEAR(ungauged.GetLCVWeights()[i], 0.5, 1e-12);
        EXPECT_NEAR(ungauged.GetLSkewWeights()[i], 0.5, 1e-12);
    }
}

}  // namespace
