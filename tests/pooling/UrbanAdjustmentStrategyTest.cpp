/*
 * Tests the urban adjustment strategy that a pooling group builds for its subject site. The method
 * year of the enclosing ProjectScope picks the strategy kind and the URBEXT year it reads, and the
 * selected flag decides whether the urbanise calls act. Cases check urbanise and de-urbanise
 * results against hand-calculated values, the pass-through when a user-defined urbanisation is
 * invalid, and how ScaleValues multiplies values by QMED.
 */
#include "pooling/UrbanAdjustmentStrategy.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "PoolingGroupTestSupport.h"
#include "pooling/PoolingGroup.h"
#include "stations/URBEXTValues.h"

namespace
{

using pooling_test::CatchmentValues;
using pooling_test::MakeStation;
using pooling_test::ProjectScope;

// A group on a site with URBEXT2000 and URBEXT2015 of urbext, and its
// strategy of the project's method year.
struct UrbanGroup
{
    // The site member is declared before the group, so it is destroyed after it; the group is
    // given only site.get().
    UrbanGroup(double urbext, bool selected)
    {
        CatchmentValues values;
        values.urbext2000 = urbext;
        values.urbext2015 = urbext;
        site = MakeStation(1, values);
        group.SetSubjectStation(site.get());
        // Made last, once the method year and subject station are in place, since the strategy
        // kind and its URBEXT year follow from them.
        group.SetUrbanStrategy(selected);
    }
    const CUrbanAdjustmentStrategy& Strategy() const { return *group.GetUrbanStrategy(); }

    std::unique_ptr<CStation> site;
    CPoolingGroup group;
};

TEST(UrbanAdjustmentStrategyTest, KindFollowsTheMethodYear)
{
    {
        ProjectScope project(2008);
        const UrbanGroup urban(0.1, true);
        // 2008 gives the V4 kind, reading URBEXT2000, and selected true turns the group's urban
        // adjustment on.
        EXPECT_NE(dynamic_cast<const CUrbanAdjustmentStrategyV4*>(&urban.Strategy()), nullptr);
        EXPECT_EQ(urban.Strategy().GetSiteURBEXTValues().GetYear(), 2000);
        EXPECT_TRUE(urban.group.GetUrbanAdjustment());
    }
    {
        ProjectScope project(2025);
        const UrbanGroup urban(0.1, false);
        EXPECT_NE(dynamic_cast<const CUrbanAdjustmentStrategy2025*>(&urban.Strategy()), nullptr);
        EXPECT_EQ(urban.Strategy().GetSiteURBEXTValues().GetYear(), 2015);
        EXPECT_FALSE(urban.group.GetUrbanAdjustment());
    }
}

TEST(UrbanAdjustmentStrategyTest, LMomentAdjustments)
{
    struct Case
    {
        int methodYear;
        double urbext;
        bool selected;
        double lcv, lskew;                 // urbanised 0.2 and 0.1
        double siteLcv, siteLskew;         // de-urbanised 0.2 and 0.1 by the site
        double memberLcv, memberLskew;     // de-urbanised 0.2 and 0.1 by u = 0.1
    };
    // Hand calculations with U = 1.567 x 0.1 = 0.1567 in single precision:
    // 0.2 x 0.68654^U = 0.188554, 1.1 x 1.096017^U - 1 = 0.115917,
    // 0.2 / 0.68654^U = 0.212141, 1.1 / 1.096017^U - 1 = 0.084310;
    // 2025: 0.2 x 0.5269^0.1 = 0.187587, 0.2 / 0.5269^0.1 = 0.213234.
    const Case cases[] = {
        {2008, 0.1, true, 0.188554, 0.115917, 0.212141, 0.084310, 0.212141, 0.084310},
        {2008, 0.1, false, 0.2, 0.1, 0.212141, 0.084310, 0.212141, 0.084310},
        {2008, 0.0, true, 0.2, 0.1, 0.2, 0.1, 0.212141, 0.084310},
        {2025, 0.1, true, 0.187587, 0.1, 0.213234, 0.1, 0.213234, 0.1},
        {2025, 0.1, false, 0.2, 0.1, 0.213234, 0.1, 0.213234, 0.1},
        {2025, 0.0, true, 0.2, 0.1, 0.2, 0.1, 0.213234, 0.1},
    };
    // With selected false the urbanise calls return their inputs while both de-urbanise calls
    // still act; with URBEXT 0 only the member call changes its input; in 2025 L-skew stays 0.1 in
    // every call.
    for (const Case& c : cases)
    {
        ProjectScope project(c.methodYear);
        const UrbanGroup urban(c.urbext, c.selected);
        const CUrbanAdjustmentStrategy& s = urban.Strategy();
        const auto where = testing::Message() << c.methodYear << " URBEXT " << c.urbext << " selected " << c.selected;
        EXPECT_NEAR(s.UrbaniseLCV(0.2), c.lcv, 1e-6) << where;
        EXPECT_NEAR(s.UrbaniseLSkew(0.1), c.lskew, 1e-6) << where;
        EXPECT_NEAR(s.DeurbaniseSiteLCV(0.2), c.siteLcv, 1e-6) << where;
        EXPECT_NEAR(s.DeurbaniseSiteLSkew(0.1), c.siteLskew, 1e-6) << where;
        EXPECT_NEAR(s.DeurbaniseLCV(0.2, 0.1), c.memberLcv, 1e-6) << where;
        EXPECT_NEAR(s.DeurbaniseLSkew(0.1, 0.1), c.memberLskew, 1e-6) << where;
        // A member with URBEXT 0 comes back unchanged in both method years.
        EXPECT_EQ(s.DeurbaniseLCV(0.2, 0.0), 0.2) << where;
    }
}

TEST(UrbanAdjustmentStrategyTest, InvalidUserUrbanisationAdjustsNothing)
{
    // 2008: a user-defined site without AREA has URBAN -1.
    {
        ProjectScope project(2008);
        CatchmentValues values;
        values.area = 0.0;
        auto site = MakeStation(1, values);
        CPoolingGroup group;
        group.SetSubjectStation(site.get());
        group.SetUrbanUserDefined(1);
        group.SetUserUrbanArea(5.0);
        group.SetUrbanStrategy(true);
        const auto* v4 = dynamic_cast<const CUrbanAdjustmentStrategyV4*>(group.GetUrbanStrategy());
        ASSERT_NE(v4, nullptr);
        // URBAN -1 marks the value as unusable, so every call below returns its input, a member
        // URBEXT of -1 included.
        EXPECT_EQ(v4->GetURBAN(), -1.0f);
        EXPECT_EQ(v4->UrbaniseLCV(0.2), 0.2);
        EXPECT_EQ(v4->UrbaniseLSkew(0.1), 0.1);
        EXPECT_EQ(v4->DeurbaniseSiteLCV(0.2), 0.2);
        EXPECT_EQ(v4->DeurbaniseSiteLSkew(0.1), 0.1);
        EXPECT_EQ(v4->DeurbaniseLCV(0.2, -1.0), 0.2);
    }
    // 2025: an unknown user value type gives URBEXT -1.
    {
        ProjectScope project(2025);
        auto site = MakeStation(1);
        CPoolingGroup group;
        group.SetSubjectStation(site.get());
        group.SetUrbanUserDefined(1);
        // Kind 9 is not a known user value kind, so URBEXT is -1 and both calls return 0.2.
        group.SetUrbanValueKind(9);
        group.SetUrbanUserValue(0.5);
        group.SetUrbanStrategy(true);
        const CUrbanAdjustmentStrategy& s = *group.GetUrbanStrategy();
        EXPECT_EQ(s.UrbaniseLCV(0.2), 0.2);
        EXPECT_EQ(s.DeurbaniseSiteLCV(0.2), 0.2);
    }
}

TEST(UrbanAdjustmentStrategyTest, UserDefinedUrbanisation)
{
    // 2008: URBAN = urban area / AREA = 15.67 / 100 = 0.1567, the same as
    // URBEXT2000 0.1.
    {
        ProjectScope project(2008);
        auto site = MakeStation(1);
        CPoolingGroup group;
        group.SetSubjectStation(site.get());
        group.SetUrbanUserDefined(1);
        // 15.67 over the site's area of 100 gives URBAN 0.1567, the 2008 U for URBEXT2000 0.1,
        // hence the same 0.188554 as the L-moment cases.
        group.SetUserUrbanArea(15.67);
        group.SetUrbanStrategy(true);
        EXPECT_NEAR(group.GetUrbanStrategy()->UrbaniseLCV(0.2), 0.188554, 1e-6);
    }
    // 2025: user URBAN proportion 0.1 / 0.7806 gives URBEXT 0.1.
    {
        ProjectScope project(2025);
        auto site = MakeStation(1);
        CPoolingGroup group;
        group.SetSubjectStation(site.get());
        group.SetUrbanUserDefined(1);
        group.SetUrbanValueKind(CPoolingGroup::kUserValueURBAN);
        // The user URBAN of 0.1 / 0.7806 converts back to URBEXT 0.1, giving the 2025 case's
        // 0.187587.
        group.SetUrbanUserValue(0.1 / 0.7806);
        group.SetUrbanStrategy(true);
        EXPECT_NEAR(group.GetUrbanStrategy()->UrbaniseLCV(0.2), 0.187587, 1e-6);
    }
}

TEST(UrbanAdjustmentStrategyTest, ScaleValues)
{
    ProjectScope project(2008);
    for (const bool selected : {false, true})
    {
        UrbanGroup urban(0.1, selected);
        urban.group.SetQmed(20.0);
        urban.group.SetUrbanAdjustmentFactor(1.5);
        CUrbanAdjustmentStrategy& s = *urban.group.GetUrbanStrategy();

        std::vector<double> values = {1.0, 2.0, 3.0};
        // Before the first QMED estimate nothing is scaled.
        EXPECT_EQ(s.ScaleValues(values.data(), 3, 0.0, false), 0);
        EXPECT_EQ(values, (std::vector<double>{1.0, 2.0, 3.0}));

        urban.group.SetQMEDCalculated(1);
        // With QMED calculated and the last argument true, 1 is returned and the values stay as
        // they were.
        EXPECT_EQ(s.ScaleValues(values.data(), 3, 0.0, true), 1);
        EXPECT_EQ(values, (std::vector<double>{1.0, 2.0, 3.0}));

        // All three values are scaled and 3 is returned, e.g. 1.0 becomes 30.0 when selected (20 x
        // 1.5) or 20.0 when not.
        EXPECT_EQ(s.ScaleValues(values.data(), 3, 99.0, false), 3);
        const double factor = selected ? 30.0 : 20.0;  // QMED, times the UAF when selected
        EXPECT_EQ(values, (std::vector<double>{factor, 2.0 * factor, 3.0 * factor}));
    }
}

}  // namespace
