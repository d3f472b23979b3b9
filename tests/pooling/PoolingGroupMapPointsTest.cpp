/*
 * Checks how a pooling group turns its stations into map points and how it titles its series.
 * Points follow the group's member order. A station numbered 200000 to 299999 with a nonzero
 * easting has its centroid converted; other stations, and such a station without an easting, keep
 * their stored values. The series title cuts the group name to 52 characters and adds a rural or
 * urban suffix, which the group-level call takes from the group's urban adjustment flag.
 */
#include "pooling/PoolingGroupMapPoints.h"
#include "pooling/PoolingGroupSeriesTitle.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pooling/PoolingGroup.h"
#include "pooling/PoolingGroupTestSupport.h"

namespace
{

std::unique_ptr<CStation> MakeMapPointStation(std::uint32_t number, std::uint32_t easting, std::uint32_t northing)
{
    std::unique_ptr<CStation> station = pooling_test::MakeStation(number);
    // Numbers from 200000 to 299999 get their centroid in the "IR" grid and all others in "GB";
    // only stations in that range are converted by the code under test.
    station->GetDescriptors()->SetCentroid(easting, northing, number >= 200000 && number <= 299999 ? "IR" : "GB");
    return station;
}

TEST(PoolingGroupMapPointsTest, SiteFirstThenMembersWithNorthernIrelandConverted)
{
    pooling_test::ProjectScope project(CDocTarnelQOV::kMethodYear2025);
    // Worked by hand: e = 3300, n = 3700 hm, r = 4957.82, t = atan(n/e) -
    // 0.08674 = 0.755326; (r cos t - 2186 + 0.5) x 100 and (r sin t + 1862 +
    // 0.5) x 100, truncated.
    const CStationMapPoint irishSite{142262, 526270};
    struct Case
    {
        const char* name;
        bool withSite;
        std::vector<int> memberIndexes;  // into the stations below
        std::vector<CStationMapPoint> expected;
    };
    std::vector<std::unique_ptr<CStation>> stations;
    stations.push_back(MakeMapPointStation(201001, 330000, 370000));  // 0: site
    stations.push_back(MakeMapPointStation(27001, 450000, 250000));   // 1
    stations.push_back(MakeMapPointStation(201002, 0, 370000));       // 2: no easting
    stations.push_back(MakeMapPointStation(39001, 500000, 180000));   // 3
    // The site is also inserted as member 0, so its converted point heads the list. With a site
    // but no members the list is empty, so points come from the members alone.
    const std::vector<Case> cases = {
        {"site and members", true, {0, 1, 2, 3}, {irishSite, {450000, 250000}, {0, 370000}, {500000, 180000}}},
        {"site only", true, {0}, {irishSite}},
        {"no site", false, {1, 3}, {{450000, 250000}, {500000, 180000}}},
        {"no members", true, {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CPoolingGroup group;
        if (c.withSite)
            group.SetSubjectStation(stations[0].get());
        for (const int index : c.memberIndexes)
            ASSERT_TRUE(group.InsertStationAt(group.GetStationCount(), stations[static_cast<std::size_t>(index)].get()));
        EXPECT_EQ(GetPoolingGroupStationPoints(group), c.expected);
        // Empties the group so the stations shared by all cases carry no link into the next case.
        group.RemoveAllStations();
    }
}

TEST(PoolingGroupMapPointsTest, SiteWithoutCentroidIsNotConverted)
{
    const std::unique_ptr<CStation> site = MakeMapPointStation(201003, 0, 0);
    EXPECT_EQ(GetStationMapPoint(*site), (CStationMapPoint{0, 0}));
    // The range includes 299999 and ends before 300000.
    EXPECT_TRUE(IsNorthernIrelandMapNumber(299999));
    EXPECT_FALSE(IsNorthernIrelandMapNumber(2001));
    EXPECT_FALSE(IsNorthernIrelandMapNumber(300000));
}

TEST(PoolingGroupSeriesTitleTest, NameCutAtFiftyTwoThenUrbanOrRural)
{
    const std::string sixty(60, 'x');
    struct Case
    {
        std::string name;
        bool urban;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"Test", false, "Test - rural"},
        {"Test", true, "Test - urban"},
        {std::string(52, 'y'), false, std::string(52, 'y') + " - rural"},
        {sixty, true, std::string(52, 'x') + " - urban"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatPoolingGroupSeriesTitle(c.name, c.urban), c.expected) << c.name;

    CPoolingGroup group;
    group.SetName("Test");
    group.SetUrbanAdjustment(true);
    EXPECT_EQ(GetPoolingGroupSeriesTitle(group), "Test - urban");
}

}  // namespace
