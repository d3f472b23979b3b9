#include "series/Quantiles.h"

#include "series/FittingCodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{

const std::vector<double> kProbabilities = {0.001, 0.01, 0.1, 0.5, 0.9, 0.99, 0.999};

TEST(QuantilesTest, QuantilesFromTheFormulas)
{
    // Each expected value is the distribution's quantile formula written out
    // here (Hosking and Wallis, 1997, Appendix).
    struct Case
    {
        int code;
        ParameterSet p;
        double (*formula)(const ParameterSet&, double);
    };
    const Case cases[] = {
        {kDistributionGL, {100, 20, -0.1, 0, 0},
         [](const ParameterSet& p, double F) {
             return p.p1 + p.p2 * (1 - std::pow((1 - F) / F, p.p3)) / p.p3;
         }},
        {kDistributionG, {86, 29, 0, 0, 0},
         [](const ParameterSet& p, double F) { return p.p1 - p.p2 * std::log(-std::log(F)); }},
        {kDistributionGEV, {88, 32, 0.12, 0, 0},
         [](const ParameterSet& p, double F) {
             return p.p1 + p.p2 * (1 - std::pow(-std::log(F), p.p3)) / p.p3;
         }},
        {kDistributionGP, {49, 89, 0.66, 0, 0},
         [](const ParameterSet& p, double F) { return p.p1 + p.p2 * (1 - std::pow(1 - F, p.p3)) / p.p3; }},
        // KAP3 takes its second shape h from the fourth parameter.
        {kDistributionKAP3, {94, 25, 0.007, -0.4, 0},
         [](const ParameterSet& p, double F) {
             return p.p1 + p.p2 * (1 - std::pow((1 - std::pow(F, p.p4)) / p.p4, p.p3)) / p.p3;
         }},
        {kDistributionKAP3, {94, 25, 0.1, -0.2, 0},
         [](const ParameterSet& p, double F) {
             return p.p1 + p.p2 * (1 - std::pow((1 - std::pow(F, p.p4)) / p.p4, p.p3)) / p.p3;
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(GetDistributionShortName(c.code));
        const std::vector<double> q = CalcQuantiles(c.code, c.p, kProbabilities);
        ASSERT_EQ(q.size(), kProbabilities.size());
        for (std::size_t i = 0; i < q.size(); ++i)
            EXPECT_NEAR(q[i], c.formula(c.p, kProbabilities[i]), 1e-9 * std::fabs(q[i])) << kProbabilities[i];
    }
}

TEST(QuantilesTest, DistributionFunctionFromTheFormulas)
{
    // Gumbel F(x) = exp(-exp(-(x - xi)/alpha)); GL F(x) = 1 / (1 + exp(-y)),
    // y = -ln(1 - k (x - xi)/alpha) / k.
    const ParameterSet gumbel{86, 29, 0, 0, 0};
    const ParameterSet gl{100, 20, -0.1, 0, 0};
    const std::vector<double> x = {40, 86, 100, 150, 300};
    const std::vector<double> fg = CalcCdf(kDistributionG, gumbel, x);
    const std::vector<double> fl = CalcCdf(kDistributionGL, gl, x);
    ASSERT_EQ(fg.size(), x.size());
    ASSERT_EQ(fl.size(), x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        EXPECT_NEAR(fg[i], std::exp(-std::exp(-(x[i] - 86) / 29)), 1e-12);
        const double y = -std::log(1 + 0.1 * (x[i] - 100) / 20) / -0.1;
        EXPECT_NEAR(fl[i], 1 / (1 + std::exp(-y)), 1e-12);
    }
}

TEST(QuantilesTest, FloodYearLogisticEvaluatesAsTheLogistic)
{
    const ParameterSet p{1.0, 0.2, -0.15, 0, 0};
    const std::vector<double> x = {0.5, 1.0, 2.0, 4.0};
    EXPECT_EQ(CalcQuantiles(kDistributionGLNFY, p, kProbabilities), CalcQuantiles(kDistributionGL, p, kProbabilities));
    EXPECT_EQ(CalcCdf(kDistributionGLNFY, p, x), CalcCdf(kDistributionGL, p, x));
    EXPECT_FALSE(CalcCdf(kDistributionGL, p, x).empty());
}

TEST(QuantilesTest, NoResultRatherThanAPartialArray)
{
    const ParameterSet gumbel{86, 29, 0, 0, 0};
    const ParameterSet gl{100, 20, -0.1, 0, 0};
    // Codes outside 0 to 7.
    EXPECT_TRUE(CalcQuantiles(8, gl, kProbabilities).empty());
    EXPECT_TRUE(CalcQuantiles(-1, gl, kProbabilities).empty());
    EXPECT_TRUE(CalcCdf(8, gl, kProbabilities).empty());
    // Null input.
    EXPECT_TRUE(CalcQuantiles(kDistributionGL, gl, std::span<const double>()).empty());
    EXPECT_TRUE(CalcCdf(kDistributionGL, gl, std::span<const double>()).empty());
    // F = 0 of a distribution unbounded below, as the last point.
    const std::vector<double> toZero = {0.5, 0.1, 0.0};
    EXPECT_TRUE(CalcQuantiles(kDistributionG, gumbel, toZero).empty());
    // F = 1 of a distribution unbounded above; F outside [0, 1].
    EXPECT_TRUE(CalcQuantiles(kDistributionGL, gl, std::vector<double>{0.5, 1.0}).empty());
    EXPECT_TRUE(CalcQuantiles(kDistributionGL, gl, std::vector<double>{1.5}).empty());
    // Invalid parameters (scale 0).
    EXPECT_TRUE(CalcQuantiles(kDistributionGEV, ParameterSet{88, 0, 0.1, 0, 0}, kProbabilities).empty());
    EXPECT_TRUE(CalcCdf(kDistributionGEV, ParameterSet{88, 0, 0.1, 0, 0}, kProbabilities).empty());
    // A bounded distribution gives its finite bound at F = 0: GEV k < 0 is
    // bounded below by xi + alpha / k.
    const std::vector<double> bound = CalcQuantiles(kDistributionGEV, ParameterSet{88, 32, -0.2, 0, 0},
                                                    std::vector<double>{0.0});
    ASSERT_EQ(bound.size(), 1u);
    EXPECT_NEAR(bound[0], 88 + 32 / -0.2, 1e-9);

    // The in-place form fills NaN on failure.
    std::vector<double> out(3, 7.0);
    EXPECT_FALSE(CalcQuantilesInto(kDistributionG, gumbel, toZero, out));
    for (double v : out)
        EXPECT_TRUE(std::isnan(v));
    EXPECT_TRUE(CalcQuantilesInto(kDistributionG, gumbel, std::vector<double>{0.5, 0.9, 0.99}, out));
    EXPECT_NEAR(out[2], 86 - 29 * std::log(-std::log(0.99)), 1e-9);
}

TEST(QuantilesTest, QuantileOfAReturnPeriod)
{
    const ParameterSet gl{100, 20, -0.1, 0, 0};
    const ParameterSet gumbel{86, 29, 0, 0, 0};
    // T = 2 is the median: the GL location; Gumbel xi - alpha ln ln 2.
    EXPECT_NEAR(GetQuantile(kDistributionGL, gl, 2), 100.0, 1e-12);
    EXPECT_NEAR(GetQuantile(kDistributionG, gumbel, 2), 86 - 29 * std::log(std::log(2.0)), 1e-12);
    // T = 100: F = 0.99; GL: ((1 - F)/F)^k = 99^0.1.
    EXPECT_NEAR(GetQuantileForReturnPeriod(kDistributionGL, gl, 100.0),
                100 + 20 * (1 - std::pow(1.0 / 99.0, -0.1)) / -0.1, 1e-9);
    EXPECT_EQ(GetQuantileForReturnPeriod(kDistributionGL, gl, 50.0), GetQuantile(kDistributionGL, gl, 50));
    // No result: NaN.
    EXPECT_TRUE(std::isnan(GetQuantile(8, gl, 2)));
    EXPECT_TRUE(std::isnan(GetQuantile(kDistributionG, gumbel, 1)));  // F = 0
}

}  // namespace
