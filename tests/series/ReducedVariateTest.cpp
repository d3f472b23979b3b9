/*
 * Checks the reduced-variate functions against hand-worked values: CalcReducedVariate for scale 0
 * (logistic) and 1 (Gumbel), with 0 expected for scales 2 and -1. It also checks that
 * CalcReducedVariateClamped raises return periods of 1 and below to 1.00001, and that
 * NonExceedanceFromReturnPeriod gives 1 - 1/T.
 */
#include "series/ReducedVariate.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

struct ReducedVariateCase
{
    const char* name;
    double returnPeriod;
    // Selects the formula: 0 is logistic, 1 is Gumbel.
    int scale;
    double expected;
};

// Expected values by hand: logistic ln(T - 1), Gumbel -ln(-ln(1 - 1/T)).
const ReducedVariateCase kReducedVariateCases[] = {
    {"logistic T=100 is ln 99", 100.0, 0, 4.595119850134590},
    {"Gumbel T=100 is -ln(-ln 0.99)", 100.0, 1, 4.600149226776},
    {"logistic T=2 is 0", 2.0, 0, 0.0},
    {"Gumbel T=2 is -ln(ln 2)", 2.0, 1, 0.366512920581664},
    {"scale 2 gives 0", 100.0, 2, 0.0},
    {"negative scale gives 0", 100.0, -1, 0.0},
};

TEST(ReducedVariateTest, MatchesHandValues)
{
    // The case name is streamed into the failure message, so a failing row names itself.
    for (const auto& c : kReducedVariateCases)
        EXPECT_NEAR(CalcReducedVariate(c.returnPeriod, c.scale), c.expected, 1e-9) << c.name;
}

TEST(ReducedVariateTest, ClampedRaisesSmallPeriods)
{
    // T = 1 and below are read as 1.00001: ln(0.00001) = -11.512925 (logistic);
    // Gumbel -ln(-ln(1 - 1/1.00001)) = -ln(-ln(9.9999e-6)) = -2.44171.
    EXPECT_NEAR(CalcReducedVariateClamped(1, 0), std::log(0.00001), 1e-9);
    EXPECT_NEAR(CalcReducedVariateClamped(1, 0), -11.512925, 1e-6);
    // T = 0 is raised too, giving the same ln(0.00001) as T = 1.
    EXPECT_NEAR(CalcReducedVariateClamped(0, 0), std::log(0.00001), 1e-9);
    EXPECT_NEAR(CalcReducedVariateClamped(1, 1), -std::log(-std::log(1.0 - 1.0 / 1.00001)), 1e-9);
    // Larger periods pass unchanged.
    EXPECT_NEAR(CalcReducedVariateClamped(1000, 0), std::log(999.0), 1e-12);
}

TEST(ReducedVariateTest, NonExceedanceIsOneMinusReciprocal)
{
    // Example: T = 4 gives 1 - 1/4 = 0.75.
    EXPECT_DOUBLE_EQ(NonExceedanceFromReturnPeriod(4.0), 0.75);
    EXPECT_DOUBLE_EQ(NonExceedanceFromReturnPeriod(100.0), 0.99);
    // No check of T.
    EXPECT_DOUBLE_EQ(NonExceedanceFromReturnPeriod(0.5), -1.0);
}

} // namespace
