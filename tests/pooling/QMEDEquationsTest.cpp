#include "pooling/QMEDEquations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

// Expected values are hand calculations in Python (double precision, with the
// float roundings of t and of the result where the equations take them).

struct DescriptorCase
{
    const char* name;
    double area;
    int saar;
    double farl;
    double bfihost;
    float expected2008;
    float expected2025;
};

TEST(QMEDEquationsTest, DescriptorEquations)
{
    const DescriptorCase cases[] = {
        {"reference catchment", 100.0, 1000, 1.0, 0.5, 29.7497f, 25.7590f},
        {"drier, smaller FARL", 250.0, 700, 0.95, 0.4, 32.1402f, 31.2229f},
        {"no area", 0.0, 1000, 1.0, 0.5, -9999.0f, -9999.0f},
        // 1000 / 0 is infinite: the SAAR term and the estimate become 0.
        {"no SAAR", 100.0, 0, 1.0, 0.5, 0.0f, 0.0f},
    };
    for (const DescriptorCase& c : cases)
    {
        EXPECT_NEAR(CalcQmedDescriptors2008(c.area, c.saar, c.farl, c.bfihost), c.expected2008, 5e-4) << c.name;
        EXPECT_NEAR(CalcQmedDescriptors2025(c.area, c.saar, c.farl, c.bfihost), c.expected2025, 5e-4) << c.name;
    }
}

TEST(QMEDEquationsTest, ChannelWidthEquation)
{
    EXPECT_NEAR(CalcQmedChannelWidth(100.0, 1000, 1.0, 0.5, 10.0f), 24.4695f, 5e-4);
    EXPECT_EQ(CalcQmedChannelWidth(100.0, 1000, 1.0, 0.5, 0.0f), -9999.0f);
    EXPECT_EQ(CalcQmedChannelWidth(0.0, 1000, 1.0, 0.5, 10.0f), -9999.0f);
}

struct FlowCase
{
    const char* name;
    float q5;
    float q10;
    float bfi;
    float expected;
};

TEST(QMEDEquationsTest, FlowVariabilityEquation)
{
    const FlowCase cases[] = {
        {"slope -0.2655", 10.0f, 8.0f, 0.5f, 38.938f},
        // Q10 = Q5: slope 0, factor (1 + s)^-0.775 = 1.
        {"equal flows", 10.0f, 10.0f, 0.5f, 30.656f},
        // Slope -1/0.365 limited at -0.85: factor 0.15^-0.775 = 4.3504.
        {"slope limited", 10.0f, 1.0f, 0.5f, 133.37f},
        {"BFI 0", 10.0f, 8.0f, 0.0f, -9999.99f},
        {"BFI 1", 10.0f, 8.0f, 1.0f, -9999.99f},
        {"Q10 above Q5", 8.0f, 10.0f, 0.5f, -9999.99f},
        {"Q5 0", 0.0f, 0.0f, 0.5f, -9999.99f},
        {"Q10 negative", 10.0f, -1.0f, 0.5f, -9999.99f},
    };
    for (const FlowCase& c : cases)
        EXPECT_NEAR(CalcQmedFlowVariability(100.0, c.q5, c.q10, c.bfi), c.expected, 0.005) << c.name;
    // The limited factor alone: the equal-flow estimate times 0.15^-0.775.
    EXPECT_NEAR(CalcQmedFlowVariability(100.0, 10.0f, 1.0f, 0.5f) / CalcQmedFlowVariability(100.0, 10.0f, 10.0f, 0.5f),
                4.3504, 1e-4);
}

TEST(QMEDEquationsTest, UrbanAdjustmentFactors)
{
    // URBAN = 1.567 x URBEXT2000 0.1, f 0.3, p 70, BFIHOST19 0.5.
    EXPECT_NEAR(CalcUrbanAdjustmentFactor2008(static_cast<float>(0.1 * 1.567), 0.3, 70.0, 0.5), 1.12023, 1e-5);
    EXPECT_NEAR(CalcUrbanAdjustmentFactor2025(0.1, 0.5), 1.17212, 1e-5);
    EXPECT_NEAR(CalcUrbanAdjustmentFactor2025(1.0, 0.9), 67.94, 0.01);
    EXPECT_DOUBLE_EQ(CalcUrbanAdjustmentFactor2008(0.0, 0.3, 70.0, 0.5), 1.0);
    EXPECT_DOUBLE_EQ(CalcUrbanAdjustmentFactor2025(0.0, 0.5), 1.0);
}

struct PotCase
{
    int years;
    int c;  // first rank with F >= 0.5
    float weight;
};

TEST(QMEDEquationsTest, PotInterpolationTable)
{
    // Dispersion 1.38: F_j = 1 - (1 + 0.38 (j - 0.5)/n)^(-1/0.38) and the
    // logistic interpolation weight, computed by hand in Python.
    const PotCase cases[] = {
        {1, 2, 0.6022f}, {2, 3, 0.8951f}, {5, 5, 0.5086f}, {10, 9, 0.5570f}, {13, 11, 0.1845f}, {20, 17, 0.6338f},
    };
    for (const PotCase& c : cases)
    {
        const PotQmedEntry entry = GetPotQmedEntry(c.years, kDefaultPotDispersion);
        EXPECT_EQ(entry.rankIndex, c.c - 1) << c.years;
        EXPECT_NEAR(entry.weight, c.weight, 1e-4) << c.years;
    }
    EXPECT_EQ(GetPotQmedEntry(0, kDefaultPotDispersion).rankIndex, -1);
    EXPECT_EQ(GetPotQmedEntry(21, kDefaultPotDispersion).rankIndex, -1);
}

TEST(QMEDEquationsTest, PotInterpolationBetweenRankedPeaks)
{
    std::vector<float> peaks;
    for (int i = 0; i < 30; ++i)
        peaks.push_back(static_cast<float>(300 - 10 * i));  // 300, 290, ... descending
    // n = 1: w 0.60215 between the largest (300) and the second (290).
    EXPECT_NEAR(InterpolatePotQmed(peaks.data(), 30, 1, 1.38), 0.6021504 * 300 + 0.3978496 * 290, 1e-3);
    // n = 10: c = 9, between the 8th (230) and the 9th (220) largest.
    EXPECT_NEAR(InterpolatePotQmed(peaks.data(), 30, 10, 1.38), 0.5569970 * 230 + 0.4430030 * 220, 1e-3);
    // n = 20: c = 17, between the 16th (150) and the 17th (140).
    EXPECT_NEAR(InterpolatePotQmed(peaks.data(), 30, 20, 1.38), 0.6338170 * 150 + 0.3661830 * 140, 1e-3);
    // Too few peaks for n = 20 (17 needed); record lengths outside 1..20.
    EXPECT_EQ(InterpolatePotQmed(peaks.data(), 16, 20, 1.38), -9999.99f);
    EXPECT_NEAR(InterpolatePotQmed(peaks.data(), 17, 20, 1.38), 146.338f, 1e-3);
    EXPECT_EQ(InterpolatePotQmed(peaks.data(), 30, 0, 1.38), -9999.99f);
    EXPECT_EQ(InterpolatePotQmed(peaks.data(), 30, 21, 1.38), -9999.99f);
}

TEST(QMEDEquationsTest, PotTablesFollowTheDispersion)
{
    // Dispersion 2: F_j = 1 - (1 + (j - 0.5)/n)^-1; n = 1: F_1 = 1/3, F_2 = 0.6,
    // w = L(0.6) / (L(0.6) - L(1/3)) = 0.405465 / (0.405465 + 0.693147).
    const PotQmedEntry two = GetPotQmedEntry(1, 2.0);
    EXPECT_EQ(two.rankIndex, 1);
    EXPECT_NEAR(two.weight, 0.405465 / (0.405465 + 0.693147), 1e-6);
    // Back to 1.38: the tables are rebuilt.
    EXPECT_NEAR(GetPotQmedEntry(1, 1.38).weight, 0.6022f, 1e-4);
}

TEST(QMEDEquationsTest, PotDispersionAtTheLimits)
{
    // Dispersion 1 is the exponential limit F_j = 1 - exp(-(j - 0.5)/n):
    // n = 1: F_1 = 0.393469, F_2 = 0.776870, w = 1.245 / (1.245 + 0.433).
    const PotQmedEntry one = GetPotQmedEntry(1, 1.0);
    EXPECT_EQ(one.rankIndex, 1);
    const double l2 = std::log(0.776870 / 0.223130);
    const double l1 = std::log(0.393469 / 0.606531);
    EXPECT_NEAR(one.weight, l2 / (l2 - l1), 1e-5);
    const float peaks[] = {100.0f, 50.0f};
    EXPECT_TRUE(std::isfinite(InterpolatePotQmed(peaks, 2, 1, 1.0)));

    // Dispersion 0.05, n = 1: F_1 = 1 - 0.525^(1/0.95) = 0.4927, rank 2 lies
    // beyond the upper bound (F = 1): all weight on the largest peak.
    const PotQmedEntry bounded = GetPotQmedEntry(1, 0.05);
    EXPECT_EQ(bounded.rankIndex, 1);
    EXPECT_FLOAT_EQ(bounded.weight, 1.0f);
    EXPECT_FLOAT_EQ(InterpolatePotQmed(peaks, 2, 1, 0.05), 100.0f);

    // Dispersion 4.9, n = 1: F_2 = 1 - 6.85^(-1/3.9) = 0.389 < 0.5, so no rank
    // reaches the median and there is no upper peak to interpolate from.
    EXPECT_EQ(GetPotQmedEntry(1, 4.9).rankIndex, 0);
    EXPECT_EQ(InterpolatePotQmed(peaks, 2, 1, 4.9), -9999.99f);
    GetPotQmedEntry(1, kDefaultPotDispersion);
}

}  // namespace
