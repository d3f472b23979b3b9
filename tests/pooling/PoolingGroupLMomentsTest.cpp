// Pooled L-CV and L-skewness of a pooling group on the worked weighting case:
// the site (n 30, d 0, L-CV 0.20, L-skew 0.10) and two members (n 40, d 0.5,
// 0.25, 0.15) and (n 25, d 1.0, 0.18, 0.05). Expected values are those stated
// with the case, or recomputed by hand from the weighting formulas.

#include "pooling/PoolingGroup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "LMomentSeries.h"
#include "PoolingGroupTestSupport.h"
#include "pooling/UrbanAdjustmentStrategy.h"

namespace
{

using lmoment_series::SampleWithLMoments;
using pooling_test::AddAnnualMaxima;
using pooling_test::CatchmentValues;
using pooling_test::MakeStation;
using pooling_test::ProjectScope;

// AREA of a station whose similarity distance to a site of AREA 100 is d when
// every other descriptor is equal: 2008 d = sqrt(3.2) |ln ratio| / 1.28,
// 2025 d = sqrt(1.74) |ln ratio| / 1.3207.
double AreaAtDistance(double d, int methodYear)
{
    const double lnRatio = methodYear == 2025 ? d * 1.3207 / std::sqrt(1.74) : d * 1.28 / std::sqrt(3.2);
    return 100.0 * std::exp(lnRatio);
}

struct MemberValues
{
    std::uint32_t number;
    double distance;
    int n;
    double lcv;
    double lskew;
    double urbext;  // URBEXT2000 and URBEXT2015
};

class WeightedGroup
{
public:
    explicit WeightedGroup(int methodYear) : scope(methodYear) {}

    CStation* Add(const MemberValues& m, bool member = true)
    {
        CatchmentValues values;
        values.area = AreaAtDistance(m.distance, scope.document.GetMethodYear());
        values.urbext2000 = m.urbext;
        values.urbext2015 = m.urbext;
        stations.push_back(MakeStation(m.number, values));
        CStation* station = stations.back().get();
        if (m.n > 0)
        {
            const std::vector<float> flows = SampleWithLMoments(m.n, 100.0, m.lcv, m.lskew, 0.12, 0.0);
            EXPECT_EQ(static_cast<int>(flows.size()), m.n);
            AddAnnualMaxima(*station, flows);
        }
        if (stations.size() == 1)
            group.SetSubjectStation(station);
        if (member)
            group.AddStation(station);
        return station;
    }

    // The worked case; the site is a member unless siteMember is false.
    void AddWorkedCase(double siteUrbext = 0.0, double memberUrbext = 0.0, bool siteMember = true)
    {
        Add({1, 0.0, 30, 0.20, 0.10, siteUrbext}, siteMember);
        Add({2, 0.5, 40, 0.25, 0.15, memberUrbext});
        Add({3, 1.0, 25, 0.18, 0.05, memberUrbext});
    }

    ProjectScope scope;
    std::vector<std::unique_ptr<CStation>> stations;
    CPoolingGroup group;
};

struct PooledCase
{
    const char* name;
    int methodYear;
    bool atSiteGrowthCurve;
    double lcv;
    double lskew;
};

const PooledCase kPooledCases[] = {
    {"2008 gauged", 2008, true, 0.203633, 0.102332},
    {"2008 ungauged", 2008, false, 0.208276, 0.102332},
    {"2025 gauged", 2025, true, 0.213656, 0.103894},
    {"2025 ungauged", 2025, false, 0.213656, 0.103894},
};

TEST(PoolingGroupLMomentsTest, WorkedCase)
{
    for (const PooledCase& c : kPooledCases)
    {
        SCOPED_TRACE(c.name);
        WeightedGroup g(c.methodYear);
        g.AddWorkedCase();
        g.group.SetUseAtSiteGrowthCurve(c.atSiteGrowthCurve);
        double lskew = -1.0, lcv = -1.0;
        ASSERT_TRUE(g.group.CalcWeightedLMoments(false, lskew, lcv));
        EXPECT_NEAR(lcv, c.lcv, 2e-6);
        EXPECT_NEAR(lskew, c.lskew, 2e-6);

        // The six-value form hands (1, L-CV, L-skew, 0, L-CV, 0) and keeps it.
        double l1 = 0, l2 = 0, t3 = 0, t4 = -1, lcv6 = 0, t5 = -1;
        ASSERT_TRUE(g.group.CalcWeightedLMoments(l1, l2, t3, t4, lcv6, t5, false));
        EXPECT_EQ(l1, 1.0);
        EXPECT_NEAR(l2, c.lcv, 2e-6);
        EXPECT_NEAR(t3, c.lskew, 2e-6);
        EXPECT_EQ(t4, 0.0);
        EXPECT_NEAR(lcv6, c.lcv, 2e-6);
        EXPECT_EQ(t5, 0.0);
        const std::array<float, 6>& kept = g.group.GetWeightedLMomentResults();
        EXPECT_EQ(kept[0], 1.0f);
        EXPECT_NEAR(kept[2], c.lskew, 2e-6);
        EXPECT_NEAR(kept[4], c.lcv, 2e-6);
    }
}

TEST(PoolingGroupLMomentsTest, MemberWithoutLMomentsTakesNoWeight)
{
    // A member between the site and the others with too few values (two:
    // infinite c L-skew, and no L-moments) and one with four distinct values
    // leave the weights of the worked case unchanged.
    WeightedGroup g(2008);
    g.AddWorkedCase();
    AddAnnualMaxima(*g.Add({4, 0.2, 0, 0, 0, 0}), {10.0f, 12.0f});
    AddAnnualMaxima(*g.Add({5, 0.3, 0, 0, 0, 0}), {10.0f, 11.0f, 12.0f, 13.0f, 13.0f, 12.0f});
    ASSERT_EQ(g.group.GetStationCount(), 5);
    ASSERT_EQ(g.group.GetMemberAt(1)->GetNumber(), 4u);
    g.group.SetUseAtSiteGrowthCurve(true);
    double lskew = 0.0, lcv = 0.0;
    ASSERT_TRUE(g.group.CalcWeightedLMoments(false, lskew, lcv));
    EXPECT_NEAR(lcv, 0.203633, 2e-6);
    EXPECT_NEAR(lskew, 0.102332, 2e-6);
}

TEST(PoolingGroupLMomentsTest, SiteWithoutLMomentsIsWeightedAsUngauged)
{
    // The site is a member but has only four values: the two others are
    // weighted by their own terms (2008 ungauged over n 40, d 0.5 and n 25,
    // d 1.0, by hand: L-CV 0.220200, L-skew 0.105853), not by gauged weights
    // that would sum to c1 / (c1 + b1).
    WeightedGroup g(2008);
    CStation* site = g.Add({1, 0.0, 0, 0, 0, 0});
    AddAnnualMaxima(*site, {10.0f, 20.0f, 30.0f, 40.0f});
    g.Add({2, 0.5, 40, 0.25, 0.15, 0});
    g.Add({3, 1.0, 25, 0.18, 0.05, 0});
    g.group.SetUseAtSiteGrowthCurve(true);
    double lskew = 0.0, lcv = 0.0;
    ASSERT_TRUE(g.group.CalcWeightedLMoments(false, lskew, lcv));
    EXPECT_NEAR(lcv, 0.220200, 2e-6);
    EXPECT_NEAR(lskew, 0.105853, 2e-6);
}

TEST(PoolingGroupLMomentsTest, NoMemberWithLMoments)
{
    WeightedGroup g(2008);
    AddAnnualMaxima(*g.Add({1, 0.0, 0, 0, 0, 0}), {10.0f, 20.0f});
    g.group.SetWeightedLMomentResults({1, 2, 3, 4, 5, 6});
    double lskew = -1.0, lcv = -1.0;
    EXPECT_FALSE(g.group.CalcWeightedLMoments(false, lskew, lcv));
    EXPECT_EQ(lskew, 0.0);
    EXPECT_EQ(lcv, 0.0);
    EXPECT_EQ(g.group.GetWeightedLMomentResults(), (std::array<float, 6>{}));

    const CPoolingGroup empty;
    CPoolingGroup copy(empty);
    EXPECT_FALSE(copy.CalcWeightedLMoments(false, lskew, lcv));
}

struct DeurbaniseCase
{
    const char* name;
    int methodYear;
    bool group;
    bool site;
    bool siteMember;
    double lcv;
    double lskew;
};

// Site URBEXT 0.1, members 0.2; gauged weights of the worked case. By hand:
// 2025 L-CV / 0.5269^URBEXT, L-skew unchanged; 2008 (group URBEXT year 2000)
// L-CV / 0.68654^U and (L-skew + 1) / 1.096017^U - 1 with U = 1.567 URBEXT.
// When the site is not a member its option changes nothing: the two members
// keep their own ratios with 2025 ungauged weights, by hand 1 / (c + b) with
// c = 0.05932/39, 0.05932/24 and b = 0.021 (1 - e^(-d/9.6966)) for L-CV,
// c = 0.3844/38, 0.3844/23 and b = 0.02311 (1 - e^(-d/0.3693)) for L-skew.
const DeurbaniseCase kDeurbaniseCases[] = {
    {"neither", 2025, false, false, true, 0.213656, 0.103894},
    {"group only", 2025, true, false, true, 0.230690, 0.103894},
    {"site only", 2025, false, true, true, 0.219549, 0.103894},
    {"both", 2025, true, true, true, 0.236584, 0.103894},
    {"both 2008", 2008, true, true, true, 0.218544, 0.080414},
    {"site option, site not a member", 2025, false, true, false, 0.224620, 0.108410},
    {"no option, site not a member", 2025, false, false, false, 0.224620, 0.108410},
};

TEST(PoolingGroupLMomentsTest, Deurbanisation)
{
    for (const DeurbaniseCase& c : kDeurbaniseCases)
    {
        SCOPED_TRACE(c.name);
        WeightedGroup g(c.methodYear);
        g.AddWorkedCase(0.1, 0.2, c.siteMember);
        if (c.methodYear == 2008)
            g.group.SetURBEXTYear(2000);
        g.group.SetUrbanStrategy(false);
        g.group.SetUseAtSiteGrowthCurve(true);
        g.group.SetDeurbaniseGroupLMoments(c.group);
        g.group.SetDeurbaniseSiteLMoments(c.site);
        double lskew = 0.0, lcv = 0.0;
        ASSERT_TRUE(g.group.CalcWeightedLMoments(false, lskew, lcv));
        EXPECT_NEAR(lcv, c.lcv, 2e-6);
        EXPECT_NEAR(lskew, c.lskew, 2e-6);
    }
}

TEST(PoolingGroupLMomentsTest, CanAddStation)
{
    WeightedGroup g(2008);
    CStation* member = g.Add({1, 0.0, 30, 0.2, 0.1, 0});
    CStation* five = g.Add({2, 0.5, 0, 0, 0, 0}, false);
    AddAnnualMaxima(*five, {1, 2, 3, 4, 5});
    CStation* six = g.Add({3, 0.5, 0, 0, 0, 0}, false);
    AddAnnualMaxima(*six, {1, 2, 3, 4, 5, 6});
    EXPECT_FALSE(g.group.CanAddStation(member));
    EXPECT_FALSE(g.group.CanAddStation(five));
    EXPECT_TRUE(g.group.CanAddStation(six));
    EXPECT_FALSE(g.group.CanAddStation(nullptr));
}

}  // namespace
