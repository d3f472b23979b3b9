#include "series/ExcludedYearsAdjustment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

struct AdjustmentCase
{
    const char* name;
    double t2;
    double t3;
    int n;
    int m;
    double expectedT2;
    double expectedT3;
    double tolerance;
};

// Expected values from an independent double-precision evaluation of the
// published steps (golden-section search for the shape, the formulas as
// written); for t3 = 0 the mean of the evaluations at t3 = +-1e-5, where the
// formulas are still finite.
const AdjustmentCase kAdjustmentCases[] = {
    {"four of forty left out", 0.25, 0.15, 40, 4, 0.274319, 0.133040, 1e-5},
    {"ten of fifty, negative skew", 0.2, -0.1, 50, 10, 0.2924105, -0.1573119, 1e-5},
    {"zero skew takes the limit", 0.2, 0.0, 40, 4, 0.2263943, -0.0209816, 1e-5},
    // Nothing left out: the inputs come back.
    {"none left out", 0.25, 0.15, 40, 0, 0.25, 0.15, 1e-6},
    {"none left out, negative skew", 0.3, -0.2, 30, 0, 0.3, -0.2, 1e-6},
    {"none left out, zero skew", 0.18, 0.0, 25, 0, 0.18, 0.0, 1e-6},
};

TEST(ExcludedYearsAdjustmentTest, MatchesIndependentEvaluation)
{
    for (const auto& c : kAdjustmentCases)
    {
        double t2 = c.t2;
        double t3 = c.t3;
        ASSERT_TRUE(AdjustLMomentsForExcludedYears(t2, t3, c.n, c.m)) << c.name;
        EXPECT_NEAR(t2, c.expectedT2, c.tolerance) << c.name;
        EXPECT_NEAR(t3, c.expectedT3, c.tolerance) << c.name;
    }
}

TEST(ExcludedYearsAdjustmentTest, RefusesWhenHalfOrMoreAreLeftOut)
{
    struct Refused
    {
        const char* name;
        double t2;
        double t3;
        int n;
        int m;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Refused cases[] = {
        {"half left out", 0.25, 0.15, 40, 20},
        {"more than half left out", 0.25, 0.15, 40, 30},
        {"all left out", 0.25, 0.15, 40, 40},
        {"no values", 0.25, 0.15, 0, 0},
        {"L-CV not a number", nan, 0.15, 40, 4},
    };
    for (const auto& c : cases)
    {
        double t2 = c.t2;
        double t3 = c.t3;
        EXPECT_FALSE(AdjustLMomentsForExcludedYears(t2, t3, c.n, c.m)) << c.name;
        // Untouched (NaN compares through its bits).
        EXPECT_EQ(std::isnan(t2), std::isnan(c.t2)) << c.name;
        if (!std::isnan(c.t2))
        {
            EXPECT_EQ(t2, c.t2) << c.name;
        }
        EXPECT_EQ(t3, c.t3) << c.name;
    }
}

} // namespace
