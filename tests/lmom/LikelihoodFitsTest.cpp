#include "series/lmom/LikelihoodFits.h"

#include "lmom/FitTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using lmomtest::NearRelative;
using lmomtest::StationSampleDescending;

// Reference values have six significant digits.
constexpr double kRel = 1e-5;

TEST(LikelihoodFits, GumbelOfStationSample)
{
    // Reference fit (86.2316, 30.9448).
    const std::vector<float> x = StationSampleDescending();
    const lmom::LocationScaleFit fit = lmom::FitGumbelLikelihood(x);
    ASSERT_EQ(fit.status, 0);
    EXPECT_TRUE(NearRelative(fit.location, 86.2316, kRel));
    EXPECT_TRUE(NearRelative(fit.scale, 30.9448, kRel));
}

TEST(LikelihoodFits, GevOfStationSample)
{
    // Reference fit (88.5996, 31.7348, 0.141139), negative log-likelihood 148.59570.
    const std::vector<float> x = StationSampleDescending();
    const lmom::GevLikelihoodFit fit = lmom::FitGevLikelihood(x);
    ASSERT_EQ(fit.status, lmom::kGevConverged);
    EXPECT_TRUE(NearRelative(fit.location, 88.5996, kRel));
    EXPECT_TRUE(NearRelative(fit.scale, 31.7348, kRel));
    EXPECT_TRUE(NearRelative(fit.shape, 0.141139, kRel));
    EXPECT_NEAR(fit.negLogLikelihood, 148.59570, 1e-5);
}

TEST(LikelihoodFits, GevFirstStageGivesTheLMomentEstimates)
{
    // Reference GEV fit by L-moments of the station sample: (87.9198, 32.2563, 0.124734).
    const lmom::GevLikelihoodFit start = lmom::StartGevLikelihood(StationSampleDescending());
    ASSERT_EQ(start.status, lmom::kGevConverged);
    EXPECT_TRUE(NearRelative(start.location, 87.9198, 1e-4));
    EXPECT_TRUE(NearRelative(start.scale, 32.2563, 1e-4));
    EXPECT_TRUE(NearRelative(start.shape, 0.124734, 1e-4));
}

TEST(LikelihoodFits, GevNegLogLikelihoodByHand)
{
    // Hand calculation for two points, xi = 0, alpha = 1, k = 0.5:
    // x = 0: y = 0, term (1 - k) 0 + e^0 = 1;
    // x = 1: y = -2 ln 0.5 = 1.386294, term 0.5 y + e^(-y) = 0.693147 + 0.25.
    const std::vector<float> x{1.0f, 0.0f};
    EXPECT_NEAR(lmom::GevNegLogLikelihood(x, 0.0, 1.0, 0.5), 1.0 + 0.6931472 + 0.25, 1e-7);
    // Outside the range (upper bound xi + alpha/k = 2 < 3) and invalid scale.
    const std::vector<float> beyond{3.0f, 0.0f};
    EXPECT_EQ(lmom::GevNegLogLikelihood(beyond, 0.0, 1.0, 0.5), std::numeric_limits<double>::infinity());
    EXPECT_EQ(lmom::GevNegLogLikelihood(x, 0.0, 0.0, 0.5), std::numeric_limits<double>::infinity());
    // At k = 0 the Gumbel: x = 1 gives 1 + e^(-1).
    EXPECT_NEAR(lmom::GevNegLogLikelihood(x, 0.0, 1.0, 0.0), 1.0 + 1.0 + std::exp(-1.0), 1e-12);
}

TEST(LikelihoodFits, GevSecondStageReachesTheSameMaximumFromPoorStarts)
{
    // Starts far from the maximum, one outside the data's range (upper bound
    // 100 + 10/0.4 = 125 below the largest value): each must end at the reference fit.
    struct Start {
        double location, scale, shape;
    };
    const Start starts[] = {{100.0, 10.0, 0.4}, {50.0, 80.0, -0.3}, {86.2316, 30.9448, 0.0}};
    const std::vector<float> x = StationSampleDescending();
    for (const Start& s : starts) {
        SCOPED_TRACE(s.location);
        const lmom::GevLikelihoodFit fit = lmom::RefineGevLikelihood(x, s.location, s.scale, s.shape);
        ASSERT_EQ(fit.status, lmom::kGevConverged);
        EXPECT_TRUE(NearRelative(fit.location, 88.5996, kRel));
        EXPECT_TRUE(NearRelative(fit.scale, 31.7348, kRel));
        EXPECT_TRUE(NearRelative(fit.shape, 0.141139, kRel));
    }
}

TEST(LikelihoodFits, GevLikelihoodIsAtLeastTheGumbelOne)
{
    // The Gumbel is the GEV with k = 0, so the GEV maximum cannot be lower.
    const std::vector<float> x = lmomtest::StationSampleReflected();
    const lmom::GevLikelihoodFit gev = lmom::FitGevLikelihood(x);
    const lmom::LocationScaleFit gumbel = lmom::FitGumbelLikelihood(x);
    ASSERT_EQ(gev.status, lmom::kGevConverged);
    ASSERT_EQ(gumbel.status, 0);
    EXPECT_LE(gev.negLogLikelihood, lmom::GevNegLogLikelihood(x, gumbel.location, gumbel.scale, 0.0));
}

TEST(LikelihoodFits, GevShapeOutsideTheRegularRegionFails)
{
    // Quantiles of a GEV (0, 1, 0.8) at the Gringorten positions of n = 40:
    // strongly bounded above, the likelihood's maximum lies at k >= 1/2.
    std::vector<float> x;
    const int n = 40;
    const double k = 0.8;
    for (int i = 1; i <= n; ++i) {
        const double f = (i - 0.44) / (n + 0.12);
        x.push_back(static_cast<float>((1.0 - std::pow(-std::log(f), k)) / k));
    }
    const lmom::GevLikelihoodFit fit = lmom::FitGevLikelihood(x);
    EXPECT_EQ(fit.status, lmom::kGevIrregularShape);
    EXPECT_EQ(fit.shape, 0.0);
    EXPECT_EQ(fit.location, 0.0);
}

TEST(LikelihoodFits, LogNormal3OfStationSample)
{
    // Reference: zeta = -99.532, mu = 5.29594, sigma = 0.171829, i.e. the
    // generalised normal (99.9931, 34.2842, -0.171829) (a local maximum of the
    // profile likelihood). The profile is flat near its maximum, so zeta is
    // held to the stated 1e-3.
    const std::vector<float> x = StationSampleDescending();
    const lmom::LogNormal3Fit fit = lmom::FitLogNormal3Likelihood(x);
    ASSERT_EQ(fit.status, 0);
    EXPECT_TRUE(NearRelative(fit.lowerBound, -99.532, 1e-4));
    EXPECT_TRUE(NearRelative(fit.logMean, 5.29594, kRel));
    EXPECT_TRUE(NearRelative(fit.logSd, 0.171829, kRel));
    const double em = std::exp(fit.logMean);
    EXPECT_TRUE(NearRelative(fit.lowerBound + em, 99.9931, kRel));
    EXPECT_TRUE(NearRelative(fit.logSd * em, 34.2842, kRel));
}

TEST(LikelihoodFits, LogNormal3WithoutInteriorMaximumFails)
{
    // Negatively skewed: the profile likelihood rises towards an unbounded
    // lower bound (the normal limit), so there is no interior maximum.
    const lmom::LogNormal3Fit fit = lmom::FitLogNormal3Likelihood(lmomtest::StationSampleReflected());
    EXPECT_EQ(fit.status, 1);
    EXPECT_EQ(fit.lowerBound, 0.0);
    EXPECT_EQ(fit.logMean, 0.0);
}

TEST(LikelihoodFits, UnusableSamplesGiveStatusAndZeros)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<std::vector<float>> samples{
        {}, {5.0f}, {6.0f, 5.0f}, {5.0f, 5.0f, 5.0f, 5.0f}, {9.0f, nan, 5.0f, 4.0f},
    };
    for (const std::vector<float>& x : samples) {
        SCOPED_TRACE(x.size());
        const lmom::GevLikelihoodFit gev = lmom::FitGevLikelihood(x);
        EXPECT_EQ(gev.status, lmom::kGevBadSample);
        EXPECT_EQ(gev.scale, 0.0);
        const lmom::LogNormal3Fit ln3 = lmom::FitLogNormal3Likelihood(x);
        EXPECT_EQ(ln3.status, 1);
        if (x.size() != 2) {  // two distinct values are enough for the Gumbel
            const lmom::LocationScaleFit g = lmom::FitGumbelLikelihood(x);
            EXPECT_EQ(g.status, 1);
            EXPECT_EQ(g.scale, 0.0);
        }
    }
    const std::vector<float> x = StationSampleDescending();
    EXPECT_EQ(lmom::RefineGevLikelihood(x, 90.0, 0.0, 0.1).status, lmom::kGevBadSample);
    EXPECT_EQ(lmom::RefineGevLikelihood(x, nan, 30.0, 0.1).status, lmom::kGevBadSample);
}

TEST(LikelihoodFits, GumbelOfTwoValuesByHand)
{
    // x = {2, 1}: the weighted mean is 1 + 1/(1 + e^(1/alpha)), so the
    // likelihood equation is alpha = 0.5 - 1/(1 + e^(1/alpha)), whose root
    // (bisection) is 0.41677828; xi = -alpha ln((e^(-1/alpha) + e^(-2/alpha))/2)
    // = 1.25267498.
    const std::vector<float> x{2.0f, 1.0f};
    const lmom::LocationScaleFit fit = lmom::FitGumbelLikelihood(x);
    ASSERT_EQ(fit.status, 0);
    EXPECT_NEAR(fit.scale, 0.41677828, 1e-8);
    EXPECT_NEAR(fit.location, 1.25267498, 1e-8);
}

} // namespace
