// Pooled growth curves of a group whose only member (the site) has L-CV 0.2
// and L-skewness 0.15, so the pooled ratios are exactly those.

#include "pooling/PoolingGroup.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "LMomentSeries.h"
#include "PoolingGroupTestSupport.h"
#include "series/ParameterSet.h"
#include "series/Quantiles.h"

namespace
{

using lmoment_series::SampleWithLMoments;
using pooling_test::AddAnnualMaxima;
using pooling_test::CatchmentValues;
using pooling_test::MakeStation;
using pooling_test::ProjectScope;

class GrowthCurveGroup
{
public:
    // t4 0 gives a sample without non-flood years (its least value, 56.2,
    // lies above half its median, 47.6); t4 0.15 one with (least 43.9).
    GrowthCurveGroup(int methodYear, double t4 = 0.0, double urbext = 0.0) : scope(methodYear)
    {
        CatchmentValues values;
        values.urbext2000 = urbext;
        values.urbext2015 = urbext;
        site = MakeStation(1, values);
        AddAnnualMaxima(*site, SampleWithLMoments(30, 100.0, 0.2, 0.15, t4, 0.0));
        group.SetSubjectStation(site.get());
        group.AddStation(site.get());
    }

    ProjectScope scope;
    std::unique_ptr<CStation> site;
    CPoolingGroup group;
};

struct GrowthCase
{
    const char* name;
    int methodYear;
    bool urbanAdjustment;
    double factor10, factor100, factor1000;
};

// Generalised logistic growth factors x(1 - 1/T) / x(0.5) by hand from
// Hosking's GL fit to (1, t2, t3): k = -t3, alpha = t2 sin(k pi) / (k pi),
// xi = 1 + (t2 - alpha) / k. Stated values: rural (t2 0.2, t3 0.15) and the
// 2025 strategy with URBEXT2015 0.1 (t2 0.2 x 0.5269^0.1 = 0.187587); the
// 2008 strategy with URBEXT2000 0.1 (U = 1.567 x 0.1): t2 0.2 x 0.68654^U =
// 0.188554 and t3 1.15 x 1.096017^U - 1 = 0.166641.
const GrowthCase kGrowthCases[] = {
    {"rural", 2008, false, 1.527195, 2.339979, 3.455038},
    {"2025 urban", 2025, true, 1.492906, 2.252824, 3.295357},
    {"2008 urban", 2008, true, 1.503436, 2.310001, 3.460648},
};

TEST(PoolingGroupGrowthCurveTest, GeneralisedLogisticGrowthFactors)
{
    for (const GrowthCase& c : kGrowthCases)
    {
        SCOPED_TRACE(c.name);
        GrowthCurveGroup g(c.methodYear, 0.0, 0.1);
        g.group.SetUrbanStrategy(c.urbanAdjustment);
        EXPECT_NEAR(g.group.GetGrowthFactor(0, 10), c.factor10, 2e-6);
        EXPECT_NEAR(g.group.GetGrowthFactor(0, 100), c.factor100, 2e-6);
        EXPECT_NEAR(g.group.GetGrowthFactor(0, 1000), c.factor1000, 5e-6);
        const std::array<double, 3> f = {0.9, 0.99, 0.999};
        const std::vector<double> x = g.group.EvaluateGrowthCurve(0, f);
        ASSERT_EQ(x.size(), 3u);
        EXPECT_NEAR(x[0], c.factor10, 2e-6);
        EXPECT_NEAR(x[2], c.factor1000, 5e-6);
    }
}

TEST(PoolingGroupGrowthCurveTest, MedianIsOneForEveryCode)
{
    GrowthCurveGroup g(2008);
    const std::array<double, 1> half = {0.5};
    for (int code = 0; code <= 7; ++code)
    {
        SCOPED_TRACE(code);
        const std::vector<double> curve = g.group.FitGrowthCurve(code);
        ASSERT_EQ(curve.size(), 6u);
        EXPECT_EQ(curve[4], 0.0);
        EXPECT_EQ(curve[5], 0.0);
        const std::vector<double> median = g.group.EvaluateGrowthCurve(code, half);
        ASSERT_EQ(median.size(), 1u);
        EXPECT_NEAR(median[0], 1.0, 1e-9);
        EXPECT_NEAR(g.group.GetGrowthFactor(code, 2), 1.0, 1e-9);
    }
    // The Gumbel has no shape; KAP3 carries its fixed second shape; P3 keeps
    // its skewness (for t3 0.15, 0.9124 by Hosking's rational approximation).
    EXPECT_EQ(g.group.FitGrowthCurve(1)[2], 0.0);
    EXPECT_EQ(g.group.FitGrowthCurve(6)[3], -0.4);
    EXPECT_NEAR(g.group.FitGrowthCurve(4)[2], 0.9124, 5e-4);
}

TEST(PoolingGroupGrowthCurveTest, NonFloodYearsCurve)
{
    // Without non-flood years GL NFY is the GL curve (up to the rounding of
    // the flood-year adjustment); with them it differs.
    GrowthCurveGroup without(2008, 0.0);
    EXPECT_NEAR(without.group.GetGrowthFactor(7, 100), without.group.GetGrowthFactor(0, 100), 1e-6);
    GrowthCurveGroup with(2008, 0.15);
    ASSERT_GT(with.site->GetAnnualMaxima()->GetValueCount(CBaseRecord::kCountNonFloodYears, 0, 1), 0);
    EXPECT_GT(std::fabs(with.group.GetGrowthFactor(7, 100) - with.group.GetGrowthFactor(0, 100)), 1e-3);
}

TEST(PoolingGroupGrowthCurveTest, CurveFittedToGivenLMoments)
{
    // A group without members has no pooled L-moments of its own; fitted to
    // the rural case's (t2 0.2, t3 0.15) it gives that case's GL growth
    // factors (the hand values above) and stores nothing on the group.
    CPoolingGroup empty;
    empty.SetWeightedLMomentResults({9, 9, 9, 9, 9, 9});
    const std::vector<double> curve = empty.FitGrowthCurve(0, 0.15, 0.2);
    ASSERT_EQ(curve.size(), 6u);
    ParameterSet parameters;
    parameters.p1 = curve[0], parameters.p2 = curve[1], parameters.p3 = curve[2], parameters.p4 = curve[3];
    parameters.status = ParameterSet::kFitted;
    EXPECT_NEAR(GetQuantile(0, parameters, 10), 1.527195, 2e-6);
    EXPECT_NEAR(GetQuantile(0, parameters, 1000), 3.455038, 5e-6);
    EXPECT_EQ(empty.GetWeightedLMomentResults()[0], 9.0f);
    EXPECT_TRUE(empty.FitGrowthCurve(8, 0.15, 0.2).empty());

    // Fitted to the group's own pooled L-moments it is the group's curve,
    // for every code (the non-flood-years code with its own L-moments).
    GrowthCurveGroup g(2008, 0.15);
    for (int code = 0; code <= 7; ++code)
    {
        SCOPED_TRACE(code);
        double lskew = 0.0;
        double lcv = 0.0;
        ASSERT_TRUE(g.group.CalcWeightedLMoments(code == 7, lskew, lcv));
        EXPECT_EQ(g.group.FitGrowthCurve(code, lskew, lcv), g.group.FitGrowthCurve(code));
    }
}

TEST(PoolingGroupGrowthCurveTest, NoCurve)
{
    GrowthCurveGroup g(2008);
    EXPECT_TRUE(g.group.FitGrowthCurve(8).empty());
    EXPECT_EQ(g.group.GetGrowthFactor(8, 100), 0.0);
    EXPECT_TRUE(g.group.FitGrowthCurve(-1).empty());
    EXPECT_TRUE(g.group.EvaluateGrowthCurve(8, std::array<double, 1>{0.9}).empty());

    // No probabilities: nothing is fitted, so the weighted results stay.
    g.group.SetWeightedLMomentResults({9, 9, 9, 9, 9, 9});
    EXPECT_TRUE(g.group.EvaluateGrowthCurve(0, std::span<const double>()).empty());
    EXPECT_EQ(g.group.GetWeightedLMomentResults()[0], 9.0f);

    // No member with L-moments.
    CPoolingGroup empty;
    EXPECT_TRUE(empty.FitGrowthCurve(0).empty());
    EXPECT_EQ(empty.GetGrowthFactor(0, 100), 0.0);
}

}  // namespace
