#include "series/lmom/MomentFits.h"

#include "lmom/FitTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using lmomtest::NearRelative;
using lmomtest::StationSampleDescending;

// Published values have six significant digits.
constexpr double kMomentRel = 1e-5;

// Expected values for the station sample: mean 102.96007 and sd 35.63941
// (n - 1 divisor) as stated for the reference fits; the fitted values are
// those of the reference fits, confirmed by hand calculation (Gumbel:
// alpha = s sqrt 6 / pi, xi = mean - 0.5772157 alpha).
TEST(MomentFits, GumbelOfStationSample)
{
    const std::vector<float> x = StationSampleDescending();
    const lmom::LocationScaleFit fit = lmom::FitGumbelMoments(x);
    ASSERT_EQ(fit.status, 0);
    EXPECT_TRUE(NearRelative(fit.location, 86.9204, kMomentRel));
    EXPECT_TRUE(NearRelative(fit.scale, 27.7879, kMomentRel));
}

TEST(MomentFits, Pearson3OfStationSampleForEachSkewCorrection)
{
    // Reference skewness values: g = m3/m2^1.5 = 0.509782 and the corrections
    // G = g sqrt(n(n-1))/(n-2), G (1 + 8.5/n) and Bobee & Robitaille's factor.
    struct Case {
        int code;
        const char* name;
        double skewness;
    };
    const Case cases[] = {
        {lmom::kSkewNone, "None", 0.509782},
        {lmom::kSkewWrc, "WRC", 0.537015},
        {lmom::kSkewHazen, "1+8.5/n", 0.689169},
        {lmom::kSkewBobeeRobitaille, "B. & R.", 0.639379},
    };
    const std::vector<float> x = StationSampleDescending();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const lmom::Pearson3MomentFit fit = lmom::FitPearson3Moments(x, c.code);
        ASSERT_EQ(fit.status, 0);
        EXPECT_TRUE(NearRelative(fit.mean, 102.96007, 1e-7));
        EXPECT_TRUE(NearRelative(fit.sd, 35.63941, 1e-6));
        EXPECT_TRUE(NearRelative(fit.skewness, c.skewness, kMomentRel));
    }
}

TEST(MomentFits, Pearson3RejectsUnknownSkewCorrection)
{
    const std::vector<float> x = StationSampleDescending();
    for (int code : {0, 5, -1}) {
        const lmom::Pearson3MomentFit fit = lmom::FitPearson3Moments(x, code);
        EXPECT_EQ(fit.status, 2) << "code " << code;
        EXPECT_EQ(fit.mean, 0.0);
    }
}

TEST(MomentFits, LogNormal3OfStationSample)
{
    // Reference: sigma = 0.175785, mu = 5.288751, zeta = -98.2201, whose
    // generalised normal form (zeta + e^mu, sigma e^mu, -sigma) is
    // (99.8757, 34.8223, -0.175785).
    const std::vector<float> x = StationSampleDescending();
    const lmom::LogNormal3Fit fit = lmom::FitLogNormal3Moments(x);
    ASSERT_EQ(fit.status, 0);
    EXPECT_TRUE(NearRelative(fit.logSd, 0.175785, kMomentRel));
    EXPECT_TRUE(NearRelative(fit.logMean, 5.288751, 1e-6));
    EXPECT_TRUE(NearRelative(fit.lowerBound, -98.2201, kMomentRel));
    const double em = std::exp(fit.logMean);
    EXPECT_TRUE(NearRelative(fit.lowerBound + em, 99.8757, kMomentRel));
    EXPECT_TRUE(NearRelative(fit.logSd * em, 34.8223, kMomentRel));
}

TEST(MomentFits, LogNormal3SatisfiesItsMomentEquations)
{
    // The fit must reproduce the sample's moments: with w = e^(sigma^2),
    // G = (w + 2) sqrt(w - 1), s^2 = e^(2 mu) w (w - 1) and m = zeta + e^mu sqrt(w).
    // Checked on a strongly skewed sample and on a nearly symmetric one
    // (small G, where w - 1 is easily lost to rounding).
    const std::vector<std::vector<float>> samples{
        {2100.5f, 150.25f, 120.0f, 111.0f, 104.5f, 101.0f, 100.0f, 96.5f, 90.0f},
        {10.001f, 9.0f, 8.0f, 7.0f, 6.0f, 5.0f, 4.0f, 3.0f, 2.0f, 1.0f},
    };
    for (const std::vector<float>& x : samples) {
        const lmom::ProductMoments m = lmom::ComputeProductMoments(x);
        const double g = lmom::WrcSkewness(m);
        SCOPED_TRACE(g);
        const lmom::LogNormal3Fit fit = lmom::FitLogNormal3Moments(x);
        ASSERT_EQ(fit.status, 0);
        const double wMinus1 = std::expm1(fit.logSd * fit.logSd);
        const double w = 1.0 + wMinus1;
        EXPECT_TRUE(NearRelative((w + 2.0) * std::sqrt(wMinus1), g, 1e-9));
        EXPECT_TRUE(NearRelative(std::exp(2.0 * fit.logMean) * w * wMinus1, m.sd * m.sd, 1e-9));
        EXPECT_TRUE(NearRelative(fit.lowerBound + std::exp(fit.logMean) * std::sqrt(w), m.mean, 1e-9));
    }
}

TEST(MomentFits, LogNormal3FailsOnNegativeSkewness)
{
    const lmom::LogNormal3Fit fit = lmom::FitLogNormal3Moments(lmomtest::StationSampleReflected());
    EXPECT_EQ(fit.status, 1);
    EXPECT_EQ(fit.logMean, 0.0);
    EXPECT_EQ(fit.logSd, 0.0);
    EXPECT_EQ(fit.lowerBound, 0.0);
}

TEST(MomentFits, UnusableSamplesGiveStatusAndZeros)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<float> x;
        bool gumbelFits;  // two values are enough for the Gumbel
    };
    const Case cases[] = {
        {"empty", {}, false},
        {"one value", {5.0f}, false},
        {"two values", {6.0f, 5.0f}, true},
        {"all equal", {5.0f, 5.0f, 5.0f, 5.0f}, false},
        {"not a number", {9.0f, nan, 5.0f, 4.0f}, false},
        {"infinite", {std::numeric_limits<float>::infinity(), 5.0f, 4.0f, 1.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const lmom::LocationScaleFit g = lmom::FitGumbelMoments(c.x);
        EXPECT_EQ(g.status == 0, c.gumbelFits);
        const lmom::LogNormal3Fit ln3 = lmom::FitLogNormal3Moments(c.x);
        EXPECT_EQ(ln3.status, 1);
        EXPECT_EQ(ln3.lowerBound, 0.0);
        const lmom::Pearson3MomentFit p3 = lmom::FitPearson3Moments(c.x, lmom::kSkewWrc);
        EXPECT_NE(p3.status, 0);
        EXPECT_EQ(p3.sd, 0.0);
    }
}

TEST(MomentFits, ResultsDoNotDependOnTheOrder)
{
    std::vector<float> descending = StationSampleDescending();
    std::vector<float> fileOrder = lmomtest::StationSampleValues();
    const auto a = lmom::FitLogNormal3Moments(descending);
    const auto b = lmom::FitLogNormal3Moments(fileOrder);
    EXPECT_NEAR(a.lowerBound, b.lowerBound, 1e-9);
    EXPECT_NEAR(lmom::FitPearson3Moments(descending, lmom::kSkewNone).skewness,
                lmom::FitPearson3Moments(fileOrder, lmom::kSkewNone).skewness, 1e-12);
}

} // namespace
