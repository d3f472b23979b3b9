#include "series/Fitting.h"
#include "series/FittingCodes.h"

#include "FittingTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace
{

using lmomtest::NearRelative;
using lmomtest::StationSampleValues;

// The tolerance of the reference fits.
constexpr double kRel = 1e-3;

struct ReferenceFit
{
    const char* name;
    int code;
    int method;
    int skewCode;
    double p1, p2, p3;
};

// Reference fits of the sample station's 30 annual maxima (issue values):
// Gumbel by moments alpha = s sqrt(6) / pi, xi = mean - gamma alpha; the
// likelihood maxima; LN3 as generalised normal (zeta + e^mu, sigma e^mu,
// -sigma) of the moment fit (sigma 0.175785, mu 5.288751, zeta -98.2201) and
// of the likelihood's local maximum (sigma 0.171829, mu 5.29594, zeta
// -99.532); P3 mean 102.96007, sd 35.63941 and the skewness by each
// correction.
const ReferenceFit kReferenceFits[] = {
    {"Gumbel moments", kDistributionG, kMethodMOM, 0, 86.9204, 27.7879, 0.0},
    {"Gumbel likelihood", kDistributionG, kMethodMLE, 0, 86.2316, 30.9448, 0.0},
    {"GEV likelihood", kDistributionGEV, kMethodMLE, 0, 88.5996, 31.7348, 0.141139},
    {"LN3 moments", kDistributionLN3, kMethodMOM, 0, 99.8757, 34.8223, -0.175785},
    {"LN3 likelihood", kDistributionLN3, kMethodMLE, 0, 99.9931, 34.2842, -0.171829},
    {"P3 None", kDistributionP3, kMethodMOM, 1, 102.96007, 35.63941, 0.509782},
    {"P3 WRC", kDistributionP3, kMethodMOM, 2, 102.96007, 35.63941, 0.537015},
    {"P3 1+8.5/n", kDistributionP3, kMethodMOM, 3, 102.96007, 35.63941, 0.689169},
    {"P3 B. & R.", kDistributionP3, kMethodMOM, 4, 102.96007, 35.63941, 0.639379},
};

TEST(MomentLikelihoodFittingTest, ReferenceFitsOfTheSampleStation)
{
    for (const ReferenceFit& c : kReferenceFits)
    {
        SCOPED_TRACE(c.name);
        std::vector<float> x = StationSampleValues();
        const ParameterSet p = FitDistribution(c.code, c.method, c.skewCode, x, kFitNotStandardised, 1.0f);
        ASSERT_EQ(p.status, 0);
        EXPECT_TRUE(NearRelative(p.p1, c.p1, kRel));
        EXPECT_TRUE(NearRelative(p.p2, c.p2, kRel));
        if (c.p3 == 0.0)
        {
            EXPECT_EQ(p.p3, 0.0);
        }
        else
        {
            EXPECT_TRUE(NearRelative(p.p3, c.p3, kRel));
        }
        EXPECT_EQ(p.p4, 0.0);
        // The fit hands the library the sample sorted descending, in place.
        EXPECT_TRUE(std::is_sorted(x.begin(), x.end(), std::greater<float>()));
    }
}

TEST(MomentLikelihoodFittingTest, FailedFitsGiveStatusAndZeros)
{
    struct Case
    {
        const char* name;
        int code;
        int method;
        int skewCode;
        std::vector<float> x;
    };
    const Case cases[] = {
        // Negative skewness: no lognormal bounded below has it.
        {"LN3 moments, negative skew", kDistributionLN3, kMethodMOM, 0, lmomtest::StationSampleReflected()},
        // No maximum likelihood fit of the Pearson type III.
        {"P3 likelihood", kDistributionP3, kMethodMLE, 0, StationSampleValues()},
        // A skewness correction outside 1 to 4.
        {"P3 moments, no correction code", kDistributionP3, kMethodMOM, 0, StationSampleValues()},
        // No spread: nothing to fit.
        {"Gumbel likelihood, equal values", kDistributionG, kMethodMLE, 0, std::vector<float>(10, 3.0f)},
        {"GEV likelihood, equal values", kDistributionGEV, kMethodMLE, 0, std::vector<float>(10, 3.0f)},
        {"GEV moments (not offered)", kDistributionGEV, kMethodMOM, 0, StationSampleValues()},
        {"GL likelihood (not offered)", kDistributionGL, kMethodMLE, 0, StationSampleValues()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<float> x = c.x;
        const ParameterSet p = FitDistribution(c.code, c.method, c.skewCode, x, kFitNotStandardised, 1.0f);
        EXPECT_NE(p.status, 0);
        EXPECT_EQ(p.p1, 0.0);
        EXPECT_EQ(p.p2, 0.0);
        EXPECT_EQ(p.p3, 0.0);
    }
}

TEST(MomentLikelihoodFittingTest, MomentFitsIgnoreTheMedianArguments)
{
    // Only the L-median method rescales to a median: the Gumbel moment
    // fit of the sample divided by 100 is the reference fit divided by 100
    // (the estimators are scale-equivariant), whatever qmed says.
    std::vector<float> x = StationSampleValues();
    for (float& v : x)
        v /= 100.0f;
    const ParameterSet p = FitDistribution(kDistributionG, kMethodMOM, 0, x, kFitNotStandardised, 7.0f);
    ASSERT_EQ(p.status, 0);
    EXPECT_TRUE(NearRelative(p.p1, 0.869204, kRel));
    EXPECT_TRUE(NearRelative(p.p2, 0.277879, kRel));
}

}  // namespace
