// A pooling group built, weighted and fitted with no project document: its
// settings come from a small test context, handed to the group or made the
// default one. The pooled L-moments are those of the worked weighting case
// (the site n 30, d 0, L-CV 0.20, L-skew 0.10; members n 40, d 0.5, 0.25,
// 0.15 and n 25, d 1.0, 0.18, 0.05) as stated with it for each method year,
// so the group can only match them by reading the context's method year.

#include "pooling/IPoolingContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "LMomentSeries.h"
#include "PoolingGroupTestSupport.h"
#include "TestPoolingContext.h"
#include "pooling/PoolingGroup.h"

namespace
{

// AREA of a station at similarity distance d from a site of AREA 100 when
// every other descriptor is equal: 2008 d = sqrt(3.2) |ln ratio| / 1.28,
// 2025 d = sqrt(1.74) |ln ratio| / 1.3207.
double ContextCaseArea(double d, int methodYear)
{
    const double lnRatio = methodYear == 2025 ? d * 1.3207 / std::sqrt(1.74) : d * 1.28 / std::sqrt(3.2);
    return 100.0 * std::exp(lnRatio);
}

// The generalised logistic growth factor x(1 - 1/T) / x(0.5) of the L-moments
// (1, t2, t3), by hand: k = -t3, alpha = t2 sin(k pi) / (k pi),
// xi = 1 + (t2 - alpha) / k, x = xi + alpha / k (1 - (T - 1)^-k).
double ContextCaseGrowthFactor(double t2, double t3, double returnPeriod)
{
    const double k = -t3;
    const double alpha = t2 * std::sin(k * std::numbers::pi) / (k * std::numbers::pi);
    const double xi = 1.0 + (t2 - alpha) / k;
    return (xi + alpha / k * (1.0 - std::pow(returnPeriod - 1.0, -k))) / xi;
}

struct ContextCase
{
    const char* name;
    int methodYear;
    bool groupOwnsContext;  // else the context is the default one
    double lcv;
    double lskew;
};

const ContextCase kContextCases[] = {
    {"2008, the group's own context", 2008, true, 0.203633, 0.102332},
    {"2025, the group's own context", 2025, true, 0.213656, 0.103894},
    {"2025, the default context", 2025, false, 0.213656, 0.103894},
};

TEST(PoolingContextTest, GroupBuiltWeightedAndFittedWithoutProjectDocument)
{
    ASSERT_EQ(GetPoolingContext(), nullptr) << "no project may be open";
    for (const ContextCase& c : kContextCases)
    {
        SCOPED_TRACE(c.name);
        pooling_test::TestPoolingContext context;
        context.methodYear = c.methodYear;
        std::unique_ptr<pooling_test::DefaultPoolingContextScope> defaultScope;
        CPoolingGroup group;
        if (c.groupOwnsContext)
            group.SetContext(&context);
        else
            defaultScope = std::make_unique<pooling_test::DefaultPoolingContextScope>(&context);
        ASSERT_EQ(group.GetContext(), &context);

        struct Member
        {
            std::uint32_t number;
            double distance;
            int n;
            double lcv, lskew;
        };
        const Member members[] = {{1, 0.0, 30, 0.20, 0.10}, {2, 0.5, 40, 0.25, 0.15}, {3, 1.0, 25, 0.18, 0.05}};
        for (const Member& m : members)
        {
            pooling_test::CatchmentValues values;
            values.area = ContextCaseArea(m.distance, c.methodYear);
            values.urbext2000 = 0.0;
            values.urbext2015 = 0.0;
            std::unique_ptr<CStation> station = pooling_test::MakeStation(m.number, values);
            pooling_test::AddAnnualMaxima(*station, lmoment_series::SampleWithLMoments(m.n, 100.0, m.lcv, m.lskew,
                                                                                       0.12, 0.0));
            CStation* added = station.get();
            context.AddStation(station, false);
            if (m.number == 1)
                group.SetSubjectStation(added);
            ASSERT_TRUE(group.AddStation(added));
        }
        ASSERT_EQ(group.GetStationCount(), 3);
        EXPECT_NEAR(group.GetDistanceToSite(context.FindStation(3)), 1.0, 1e-6);

        group.SetUseAtSiteGrowthCurve(true);
        group.SetUrbanStrategy(false);
        double lskew = -1.0, lcv = -1.0;
        ASSERT_TRUE(group.CalcWeightedLMoments(false, lskew, lcv));
        EXPECT_NEAR(lcv, c.lcv, 2e-6);
        EXPECT_NEAR(lskew, c.lskew, 2e-6);

        EXPECT_NEAR(group.GetGrowthFactor(0, 100), ContextCaseGrowthFactor(c.lcv, c.lskew, 100.0), 1e-4);
        EXPECT_NEAR(group.GetGrowthFactor(0, 2), 1.0, 1e-9);
    }
    EXPECT_EQ(GetPoolingContext(), nullptr);
}

}  // namespace
