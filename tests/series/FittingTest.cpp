#include "series/Fitting.h"

#include "series/FittingCodes.h"
#include "series/Quantiles.h"

#include "FittingTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace
{

using fitting_test::SixLMoments;
using lmomtest::NearRelative;
using lmomtest::StationSampleValues;

SixLMoments SampleLMomentsOf(std::vector<float> x)
{
    SixLMoments m;
    m.result = CalcSampleLMoments(m.l1, m.l2, m.t3, m.t4, m.lcv, m.t5, x, false, static_cast<int>(x.size()));
    return m;
}

ParameterSet Fit(int code, int method, std::vector<float> x, int standardisation = kFitNotStandardised,
                 float qmed = 1.0f)
{
    return FitDistribution(code, method, 0, x, standardisation, qmed);
}

TEST(FittingTest, SampleLMomentsOfFloatSamples)
{
    // 1..10: l1 = 5.5, l2 = 11/6 and every higher ratio 0 (U-statistics).
    SixLMoments a = SampleLMomentsOf({3, 1, 2, 10, 9, 8, 7, 6, 5, 4});
    EXPECT_EQ(a.result, 1);
    EXPECT_NEAR(a.l1, 5.5, 1e-12);
    EXPECT_NEAR(a.l2, 11.0 / 6.0, 1e-12);
    EXPECT_NEAR(a.t3, 0.0, 1e-12);
    EXPECT_NEAR(a.t4, 0.0, 1e-12);
    EXPECT_NEAR(a.t5, 0.0, 1e-12);
    EXPECT_NEAR(a.lcv, (11.0 / 6.0) / 5.5, 1e-12);

    fitting_test::ExpectSampleStationLMoments(SampleLMomentsOf(StationSampleValues()));
}

TEST(FittingTest, DistinctValuesCountRunsOfTheArrayAsPassed)
{
    const std::vector<float> runs = {1, 2, 1, 2, 1};
    const std::vector<float> sorted = {1, 1, 1, 2, 2};
    EXPECT_EQ(CountDistinctValues(runs), 5);
    EXPECT_EQ(CountDistinctValues(sorted), 2);
    EXPECT_EQ(CountDistinctValues({}), 0);

    // Five runs pass the test although only two values occur.
    SixLMoments passes = SampleLMomentsOf(runs);
    EXPECT_EQ(passes.result, 1);
    EXPECT_NEAR(passes.l1, 1.4, 1e-12);  // 7 / 5
    EXPECT_NEAR(passes.l2, 0.3, 1e-12);  // mean |xi - xj| / 2 = (6 / 10) / 2

    // Two runs, or four values or fewer: all six outputs 0, result 0, and every
    // L-moment fit fails.
    for (const std::vector<float>& few :
         {sorted, std::vector<float>{1, 2, 3, 4}, std::vector<float>{5}})
    {
        SixLMoments m = SampleLMomentsOf(few);
        EXPECT_EQ(m.result, 0);
        for (double v : {m.l1, m.l2, m.t3, m.t4, m.lcv, m.t5})
            EXPECT_EQ(v, 0.0);
        for (int code = 0; code <= 6; ++code)
        {
            EXPECT_EQ(Fit(code, kMethodLMED, few).status, 1) << code;
            if (code != kDistributionKAP3)
                EXPECT_EQ(Fit(code, kMethodLMOM, few).status, 1) << code;
        }
    }
}

TEST(FittingTest, NonFloodYearAdjustmentOfSampleLMoments)
{
    // The 28 flood years of the sample station (the two values below half the
    // median, 34.517 and 49.543, left out) of 30 counted years. Expected L-CV
    // and t3 of all years: the adjustment formulas evaluated in 30-digit
    // arithmetic with a root finder (mpmath), independently of this code.
    std::vector<float> flood;
    for (float v : StationSampleValues())
    {
        if (v >= 50.0f)
            flood.push_back(v);
    }
    ASSERT_EQ(flood.size(), 28u);
    SixLMoments m;
    m.result = CalcSampleLMoments(m.l1, m.l2, m.t3, m.t4, m.lcv, m.t5, flood, true, 30);
    EXPECT_EQ(m.result, 1);
    EXPECT_TRUE(NearRelative(m.l1, 107.312215, 1e-6));   // unchanged flood-year mean
    EXPECT_TRUE(NearRelative(m.l2, 18.3598043, 1e-6));   // unchanged
    EXPECT_TRUE(NearRelative(m.t4, 0.153437299, 1e-5));  // unchanged
    EXPECT_TRUE(NearRelative(m.lcv, 0.178867724, 1e-5));
    EXPECT_TRUE(NearRelative(m.t3, 0.151159752, 1e-5));

    // An adjustment that cannot be made (no counted years) is no result, not
    // the flood-year values passed off as those of all years.
    std::vector<float> again = flood;
    m.result = CalcSampleLMoments(m.l1, m.l2, m.t3, m.t4, m.lcv, m.t5, again, true, 0);
    EXPECT_EQ(m.result, 0);
    EXPECT_EQ(m.l1, 0.0);
    EXPECT_EQ(m.lcv, 0.0);
}

TEST(FittingTest, LMomentFitsOfTheSampleStation)
{
    // Issue values for the 30 annual maxima, 1e-4 relative; parameters are
    // rounded through float. KAP3 is fitted only by L-median (below).
    struct Case
    {
        int code;
        double p1, p2, p3;
    };
    const Case cases[] = {
        {kDistributionGL, 99.9125, 19.8923, -0.0922261},
        {kDistributionG, 86.1608, 29.1040, 0.0},
        {kDistributionGEV, 87.9198, 32.2563, 0.124734},
        {kDistributionLN3, 99.5988, 35.2273, -0.189130},
        {kDistributionP3, 102.9601, 36.1136, 0.564075},
        {kDistributionGP, 49.2536, 89.2734, 0.662245},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(GetDistributionShortName(c.code));
        const ParameterSet p = Fit(c.code, kMethodLMOM, StationSampleValues());
        ASSERT_EQ(p.status, 0);
        EXPECT_TRUE(NearRelative(p.p1, c.p1, 1e-4));
        EXPECT_TRUE(NearRelative(p.p2, c.p2, 1e-4));
        if (c.code == kDistributionG)
            EXPECT_EQ(p.p3, 0.0);
        else
            EXPECT_TRUE(NearRelative(p.p3, c.p3, 1e-4));
        EXPECT_EQ(p.p4, 0.0);
        // Rounded through float: each parameter is a float widened to double.
        for (double v : {p.p1, p.p2, p.p3})
            EXPECT_EQ(v, static_cast<double>(static_cast<float>(v)));
    }
}

TEST(FittingTest, FitSortsTheCallersSampleInPlace)
{
    std::vector<float> x = StationSampleValues();
    ASSERT_FALSE(std::is_sorted(x.begin(), x.end()));
    EXPECT_EQ(FitDistribution(kDistributionGEV, kMethodLMOM, 0, x, kFitNotStandardised, 1.0f).status, 0);
    EXPECT_TRUE(std::is_sorted(x.begin(), x.end()));
}

TEST(FittingTest, UnsupportedPairsAndEmptySamplesFail)
{
    const std::vector<float> x = StationSampleValues();
    // Every pair outside the L-moment methods' support, whatever the method
    // value, and codes 7 (GL NFY, fitted only by the pooled curve) and 8 (a
    // user-defined set).
    for (int code = -1; code <= 8; ++code)
    {
        for (int method : {0, 1, 2, 3, 4, 8, 16})
        {
            if (IsFitSupported(code, method))
                continue;
            const ParameterSet p = Fit(code, method, x);
            EXPECT_EQ(p.status, 1) << code << " " << method;
            EXPECT_EQ(p.p1, 0.0);
            EXPECT_EQ(p.p2, 0.0);
        }
    }
    EXPECT_EQ(Fit(kDistributionKAP3, kMethodLMOM, x).status, 1);
    EXPECT_EQ(Fit(kDistributionP3, kMethodMLE, x).status, 1);
    // Null and empty samples.
    EXPECT_EQ(FitDistribution(kDistributionGL, kMethodLMOM, 0, std::span<float>(), 3, 1.0f).status, 1);
    std::vector<float> one = {5.0f};
    EXPECT_EQ(FitDistribution(kDistributionGL, kMethodLMOM, 0, std::span<float>(one.data(), 0), 3, 1.0f).status,
              1);
}

TEST(FittingTest, LMomentsOutsideADistributionsRangeFail)
{
    // Sample L-skewness 0.981818 (= 54/55, by the U-statistics): beyond the
    // generalised normal's range (|t3| < 0.95), inside the logistic's.
    const std::vector<float> skewed = {1, 2, 3, 4, 5, 6, 7, 8, 9, 1000};
    SixLMoments m = SampleLMomentsOf(skewed);
    ASSERT_EQ(m.result, 1);
    EXPECT_NEAR(m.t3, 54.0 / 55.0, 1e-9);
    const ParameterSet gno = Fit(kDistributionLN3, kMethodLMOM, skewed);
    EXPECT_EQ(gno.status, 1);
    EXPECT_EQ(gno.p1, 0.0);
    EXPECT_EQ(Fit(kDistributionLN3, kMethodLMED, skewed).status, 1);
    const ParameterSet glo = Fit(kDistributionGL, kMethodLMOM, skewed);
    EXPECT_EQ(glo.status, 0);
    EXPECT_NEAR(glo.p3, -54.0 / 55.0, 1e-6);  // k = -t3
}

// Median x(0.5) of each distribution from its quantile formula (GL, LN3:
// the location; P3 has no closed form and is checked through the quantile
// function only).
double HandMedian(int code, const ParameterSet& p)
{
    const double ln2 = std::log(2.0);
    switch (code)
    {
    case kDistributionGL:
    case kDistributionLN3:
        return p.p1;
    case kDistributionG:
        return p.p1 - p.p2 * std::log(ln2);
    case kDistributionGEV:
        return p.p1 + p.p2 * (1.0 - std::pow(ln2, p.p3)) / p.p3;
    case kDistributionGP:
        return p.p1 + p.p2 * (1.0 - std::pow(0.5, p.p3)) / p.p3;
    case kDistributionKAP3:
        return p.p1 + p.p2 * (1.0 - std::pow((1.0 - std::pow(0.5, p.p4)) / p.p4, p.p3)) / p.p3;
    default:
        return std::nan("");
    }
}

TEST(FittingTest, LMedianFitsHaveTheRequiredMedian)
{
    struct Case
    {
        int standardisation;
        float qmed;
        double median;
    };
    const Case cases[] = {
        {kFitNotStandardised, 1.0f, 1.0},
        {kFitNotStandardised, 102.5f, 102.5},  // unstandardised flows: the QMED
        {kFitNotStandardised, 0.0f, 1.0},      // a QMED of 0 is read as 1
        {0, 102.5f, 1.0},                      // standardised: always 1
        {1, 102.5f, 1.0},
        {2, -9999.0f, 1.0},                    // the QMED plays no part
    };
    for (int code = 0; code <= 6; ++code)
    {
        const ParameterSet lmom = Fit(code, code == kDistributionKAP3 ? kMethodLMED : kMethodLMOM,
                                      StationSampleValues());
        for (const Case& c : cases)
        {
            SCOPED_TRACE(::testing::Message() << GetDistributionShortName(code) << " standardisation "
                                              << c.standardisation << " qmed " << c.qmed);
            const ParameterSet p = Fit(code, kMethodLMED, StationSampleValues(), c.standardisation, c.qmed);
            ASSERT_EQ(p.status, 0);
            EXPECT_TRUE(NearRelative(GetQuantile(code, p, 2), c.median, 1e-6));
            if (code != kDistributionP3)
                EXPECT_TRUE(NearRelative(HandMedian(code, p), c.median, 1e-6));
            // Only location and scale change, in proportion.
            EXPECT_EQ(p.p3, lmom.p3);
            EXPECT_EQ(p.p4, lmom.p4);
            if (code != kDistributionKAP3)
                EXPECT_TRUE(NearRelative(p.p2 / p.p1, lmom.p2 / lmom.p1, 1e-6));
        }
    }
}

TEST(FittingTest, KappaThreeByLMedian)
{
    // Issue values of the KAP3 L-moment fit of the 30 values:
    // (93.9726, 25.2267, 0.006921, -0.4); the L-median fit divides location and
    // scale by that fit's median.
    const ParameterSet unscaled{93.9726, 25.2267, 0.006921, -0.4, 0};
    const double median = HandMedian(kDistributionKAP3, unscaled);
    EXPECT_NEAR(median, 99.636, 1e-3);  // by hand: 93.9726 + 25.2267 * 0.224515
    const ParameterSet p = Fit(kDistributionKAP3, kMethodLMED, StationSampleValues());
    ASSERT_EQ(p.status, 0);
    EXPECT_TRUE(NearRelative(p.p1, 93.9726 / median, 2e-4));
    EXPECT_TRUE(NearRelative(p.p2, 25.2267 / median, 2e-4));
    EXPECT_TRUE(NearRelative(p.p3, 0.006921, 2e-4));
    EXPECT_EQ(p.p4, static_cast<double>(-0.4f));
}

TEST(FittingTest, LMedianWithAFailedQmedFails)
{
    // A QMED that failed (-9999, -9999.99) cannot be matched by the median of
    // unstandardised flows.
    for (float qmed : {-9999.0f, -9999.99f, std::nanf("")})
    {
        const ParameterSet p = Fit(kDistributionGEV, kMethodLMED, StationSampleValues(), kFitNotStandardised, qmed);
        EXPECT_EQ(p.status, 1) << qmed;
        EXPECT_EQ(p.p1, 0.0);
        EXPECT_EQ(p.p2, 0.0);
    }
}

TEST(FittingTest, LMedianNeedsAPositiveMedian)
{
    // Flows around zero: the GL median (its location) is 0 and negative after
    // a shift; neither can be rescaled to a median of 1.
    const std::vector<float> centred = {-3, -2, -1, 0, 1, 2, 3};
    EXPECT_EQ(Fit(kDistributionGL, kMethodLMOM, centred).status, 0);
    EXPECT_EQ(Fit(kDistributionGL, kMethodLMED, centred).status, 1);
    const std::vector<float> negative = {-13, -12, -11, -10, -9, -8, -7};
    EXPECT_EQ(Fit(kDistributionGL, kMethodLMED, negative).status, 1);
}

}  // namespace
