/*
 * Tests the 2008 and 2025 similarity distances between a site and a station, and the ordering
 * predicate used to rank stations by distance. The helpers take raw descriptors and pass the
 * logarithms each function expects. Checks cover hand-computed values, zero distance to itself,
 * symmetry, FARL and FPEXT having no effect under the small-catchment flag, and non-finite
 * distances sorting after every finite one.
 */
#include "pooling/SimilarityDistance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{

struct Catchment
{
    double area;
    double saar;
    double farl;
    double fpext;
    double bfihost19Scaled;
};

// Under 2008, both AREA and SAAR enter as natural logarithms, while FARL and FPEXT enter as they
// are.
double Distance2008(const Catchment& s, const Catchment& i, bool small)
{
    return CalcSimilarityDistance2008(std::log(s.area), std::log(s.saar), s.farl, s.fpext, std::log(i.area),
                                      std::log(i.saar), i.farl, i.fpext, small);
}

// Under 2025, only AREA is logged. SAAR goes in raw, which is why a zero SAAR below gives a
// non-finite distance.
double Distance2025(const Catchment& s, const Catchment& i)
{
    return CalcSimilarityDistance2025(std::log(s.area), s.saar, s.farl, s.fpext, s.bfihost19Scaled,
                                      std::log(i.area), i.saar, i.farl, i.fpext, i.bfihost19Scaled);
}

// Expected values: hand calculations in Python of the published formulas,
// rounded to float.
TEST(SimilarityDistanceTest, PublishedFormulas)
{
    const Catchment site{100, 1000, 0.95, 0.05, 0.5};
    const Catchment station{200, 800, 0.9, 0.08, 0.4};
    EXPECT_NEAR(Distance2008(site, station, false), 1.154445, 1e-6);
    EXPECT_NEAR(Distance2008(site, station, true), 0.842332, 1e-6);
    EXPECT_NEAR(Distance2025(site, station), 1.496661, 1e-6);
    // Only BFIHOST19scaled differs, 0.5 against 0.25: sqrt(0.82) 2 / 0.661.
    const Catchment drier{100, 1000, 0.95, 0.05, 0.25};
    EXPECT_NEAR(Distance2025(site, drier), 2.73990, 1e-5);
    // The results are float values.
    const double d = Distance2008(site, station, false);
    // A float round trip leaves the value unchanged, so the result carries only float precision.
    EXPECT_EQ(d, static_cast<double>(static_cast<float>(d)));
}

TEST(SimilarityDistanceTest, SelfSymmetryAndSmallCatchments)
{
    const Catchment a{12.5, 650, 0.8, 0.02, 0.3};
    const Catchment b{480, 1400, 0.99, 0.11, 0.7};
    for (bool small : {false, true})
    {
        EXPECT_EQ(Distance2008(a, a, small), 0.0);
        EXPECT_EQ(Distance2008(a, b, small), Distance2008(b, a, small));
    }
    EXPECT_EQ(Distance2025(a, a), 0.0);
    EXPECT_EQ(Distance2025(a, b), Distance2025(b, a));
    // Under the small-catchment flag FARL and FPEXT have no effect.
    const Catchment bOther{480, 1400, 0.5, 0.4, 0.7};
    EXPECT_EQ(Distance2008(a, b, true), Distance2008(a, bOther, true));
    EXPECT_NE(Distance2008(a, b, false), Distance2008(a, bOther, false));
}

TEST(SimilarityDistanceTest, NonFiniteDistancesRankLast)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A zero SAAR9120 of the station divides by zero.
    const Catchment site{100, 1000, 0.95, 0.05, 0.5};
    const Catchment bad{100, 0, 0.95, 0.05, 0.5};
    EXPECT_FALSE(std::isfinite(Distance2025(site, bad)));

    // NaN, +inf and −inf all count as non-finite. After the stable sort the three finite values
    // come first in ascending order, and −inf is placed among the last even though it is the
    // smallest.
    std::vector<double> distances{nan, 2.0, inf, 0.5, nan, 1.0, -inf};
    std::stable_sort(distances.begin(), distances.end(), IsDistanceBefore);
    EXPECT_EQ(distances[0], 0.5);
    EXPECT_EQ(distances[1], 1.0);
    EXPECT_EQ(distances[2], 2.0);
    for (std::size_t i = 3; i < distances.size(); ++i)
        EXPECT_FALSE(std::isfinite(distances[i]));
    // The predicate is a strict order: two non-finite values are equivalent, and any finite value
    // comes before any non-finite one.
    EXPECT_FALSE(IsDistanceBefore(nan, nan));
    EXPECT_FALSE(IsDistanceBefore(inf, 1.0));
    EXPECT_TRUE(IsDistanceBefore(1.0, nan));
}

}  // namespace
