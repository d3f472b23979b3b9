#include "pooling/PoolingGroupBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "pooling/DonorGroup.h"
#include "pooling/PoolingDatasetSupport.h"
#include "pooling/PoolingGroup.h"
#include "pooling/PoolingTestSupport.h"
#include "pooling/StationPool.h"
#include "pooling/StationScale.h"
#include "pooling/UrbanAdjustmentStrategy.h"
#include "project/DocTarnelQOV.h"
#include "project/TestFolders.h"
#include "project/ViewHints.h"
#include "stations/AllocationCountdown.h"
#include "stations/Station.h"

namespace
{

using alloc_test::CAllocationCountdown;
using pooling_test::MakeDatasetStation;
using pooling_test::WriteDataset;

// Records the stations the builder takes off the project tree.
class CTreeHost : public tarnel_test::CScriptedHost
{
public:
    void RemoveStationFromTree(CStation* station) override { removed.push_back(station->GetNumber()); }
    std::vector<std::uint32_t> removed;
};

std::vector<std::uint32_t> Numbers(const std::vector<CStation*>& stations)
{
    std::vector<std::uint32_t> numbers;
    for (const CStation* station : stations)
        numbers.push_back(station->GetNumber());
    return numbers;
}

std::vector<std::uint32_t> Numbers(const std::vector<std::unique_ptr<CStation>>& stations)
{
    std::vector<std::uint32_t> numbers;
    for (const auto& station : stations)
        numbers.push_back(station->GetNumber());
    return numbers;
}

// The site of interest is station 1000 (20 annual maxima). Every other station differs from it only in AREA (by the factor
// of MakeDatasetStation), so the pool ranks them by |ln factor|, whatever the
// method year.
class PoolingGroupBuilderTest : public pooling_test::PoolingDatasetTest
{
protected:
    void Open(std::vector<SyntheticStation> stations, int methodYear = CDocTarnelQOV::kMethodYear2008,
              int siteYears = 20)
    {
        m_document.SetHost(&m_host);
        m_pool.SetContext(&m_document);
        PoolingDatasetTest::Open(std::move(stations), methodYear, siteYears);
    }

    CPoolingGroupBuilder Builder(CPoolingGroup& group)
    {
        CPoolingGroupBuilder builder(group, m_loaded, m_document.GetStationList());
        builder.SetStationPool(&m_pool);
        return builder;
    }

    // The pool record of a station, to be changed by a test.
    CStationScale Record(std::uint32_t number)
    {
        const std::vector<CStationScale>* pool = m_pool.GetStationPool();
        EXPECT_NE(pool, nullptr);
        for (const CStationScale& r : *pool)
        {
            if (r.number == number)
                return r;
        }
        ADD_FAILURE() << "no record " << number;
        return CStationScale();
    }

    int PoolAnnouncements() const
    {
        return static_cast<int>(std::count(m_view.hints.begin(), m_view.hints.end(),
                                           static_cast<int>(ViewHint::kStationPool)));
    }

    CTreeHost m_host;
    CStationPool m_pool;
    std::vector<std::unique_ptr<CStation>> m_loaded;
};

std::vector<SyntheticStation> FourStations(int years = 20)
{
    return {MakeDatasetStation(1001, 1.1, years), MakeDatasetStation(1002, 1.2, years),
            MakeDatasetStation(1003, 1.3, years), MakeDatasetStation(1004, 1.4, years)};
}

TEST_F(PoolingGroupBuilderTest, MembersAreTakenInRankOrderUntilTheTargetIsReached)
{
    Open(FourStations());
    // Each station has 20 annual maxima; the site's record never counts.
    struct Case
    {
        int target;
        bool atSite;
        std::vector<std::uint32_t> members;
    };
    const Case cases[] = {
        {0, false, {}},                              // nothing tried
        {0, true, {1000}},                           // the site is still tried
        {20, false, {1001}},                         // 20 reaches 20
        {21, false, {1001, 1002}},                   // 40 after the second
        {45, false, {1001, 1002, 1003}},             // 60: the last one goes over
        {45, true, {1000, 1001, 1002, 1003}},        // the site first, not counted
        {1000, false, {1001, 1002, 1003, 1004}},     // the pool runs out
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "target " << c.target << " at-site " << c.atSite);
        CPoolingGroup group;
        group.SetSubjectStation(m_site);
        group.SetTargetYears(c.target);
        group.SetUseAtSiteGrowthCurve(c.atSite);
        Builder(group).ChooseMembers(false, 0.0f, false);
        EXPECT_EQ(Numbers(group.GetMembers()), c.members);
        group.RemoveAllStations();
        m_loaded.clear();
    }
}

// Memory running out while the members' files are read (operator new
// refused at each allocation in turn): the choice fails with
// std::bad_alloc, or takes every member with the whole record its files
// hold; never a shorter list, nor a member without its annual maxima.
TEST_F(PoolingGroupBuilderTest, AStationReadShortOfMemoryFailsTheChoice)
{
    Open(FourStations());
    ASSERT_NE(m_pool.GetStationPool(), nullptr);
    const auto describe = [](const CPoolingGroup& group) {
        std::string text;
        for (const CStation* member : group.GetMembers())
            text += std::to_string(member->GetNumber()) + " " +
                    std::to_string(member->GetAnnualMaxima()->GetValues().GetCount()) + "; ";
        return text;
    };
    const auto choose = [this](CPoolingGroup& group) {
        group.SetSubjectStation(m_site);
        group.SetTargetYears(1000);
        Builder(group).ChooseMembers(false, 0.0f, false);
    };
    std::uint64_t allocations = 0;
    {
        CPoolingGroup group;
        {
            const CAllocationCountdown counting(0);
            choose(group);
            allocations = counting.GetAllocationCount();
        }
        // The pool runs out: the four stations, 20 years each.
        ASSERT_EQ(describe(group), "1001 20; 1002 20; 1003 20; 1004 20; ");
        group.RemoveAllStations();
        m_loaded.clear();
    }
    ASSERT_GT(allocations, 0u);
    int failures = 0;
    for (std::uint64_t n = 1; n <= allocations; n += n < 400 ? 1 : 7)
    {
        SCOPED_TRACE(n);
        CPoolingGroup group;
        bool threw = false;
        {
            const CAllocationCountdown refuse(n);
            try
            {
                choose(group);
            }
            catch (const std::bad_alloc&)
            {
                threw = true;
            }
        }
        if (threw)
            ++failures;
        else
            EXPECT_EQ(describe(group), "1001 20; 1002 20; 1003 20; 1004 20; ");
        group.RemoveAllStations();
        m_loaded.clear();
    }
    EXPECT_GT(failures, 0);
}

TEST_F(PoolingGroupBuilderTest, CandidatesAfterTheTargetAreNeverLoaded)
{
    Open(FourStations());
    m_group.SetTargetYears(45);
    Builder(m_group).ChooseMembers(false, 0.0f, false);
    EXPECT_EQ(Numbers(m_group.GetMembers()), (std::vector<std::uint32_t>{1001, 1002, 1003}));
    EXPECT_EQ(Numbers(m_loaded), (std::vector<std::uint32_t>{1001, 1002, 1003}));
}

TEST_F(PoolingGroupBuilderTest, ProjectAndLoadedStationsAreReused)
{
    Open(FourStations());
    CStation* projectStation = AddProjectStation(1002);
    m_group.SetTargetYears(45);
    Builder(m_group).ChooseMembers(false, 0.0f, false);
    ASSERT_EQ(m_group.GetStationCount(), 3);
    EXPECT_EQ(m_group.GetMemberAt(1), projectStation);
    EXPECT_EQ(Numbers(m_loaded), (std::vector<std::uint32_t>{1001, 1003}));

    // A second build with the same list loads nothing again.
    const CStation* loaded1001 = m_loaded[0].get();
    Builder(m_group).ChooseMembers(false, 0.0f, false);
    EXPECT_EQ(Numbers(m_loaded), (std::vector<std::uint32_t>{1001, 1003}));
    EXPECT_EQ(m_group.GetMemberAt(0), loaded1001);
}

TEST_F(PoolingGroupBuilderTest, ShortSiteRecordTurnsTheAtSiteOptionsOff)
{
    Open(FourStations(), CDocTarnelQOV::kMethodYear2008, 4);
    m_group.SetTargetYears(20);
    m_group.SetUseAtSiteGrowthCurve(true);
    m_group.SetDeurbaniseSiteLMoments(true);
    Builder(m_group).ChooseMembers(false, 0.0f, false);
    EXPECT_EQ(Numbers(m_group.GetMembers()), std::vector<std::uint32_t>{1001});
    EXPECT_FALSE(m_group.GetUseAtSiteGrowthCurve());
    EXPECT_FALSE(m_group.GetDeurbaniseSiteLMoments());
}

TEST_F(PoolingGroupBuilderTest, CandidateFilters)
{
    Open(FourStations(), CDocTarnelQOV::kMethodYear2008);
    struct Case
    {
        const char* what;
        int methodYear;
        bool onlySuitable;
        float limit;
        std::function<void(CStationScale&)> change;
        bool added;
    };
    const auto nothing = [](CStationScale&) {};
    const Case cases[] = {
        {"plain", 2008, true, 0.0f, nothing, true},
        {"not QMED, only suitable", 2008, true, 0.0f, [](CStationScale& r) { r.suitableForQmed = 0; }, false},
        {"not QMED, all", 2008, false, 0.0f, [](CStationScale& r) { r.suitableForQmed = 0; }, true},
        {"not pooling, only suitable", 2008, true, 0.0f, [](CStationScale& r) { r.suitableForPooling = 0; }, false},
        {"not pooling, all", 2008, false, 0.0f, [](CStationScale& r) { r.suitableForPooling = 0; }, true},
        // Pool limit 0.05: strictly below passes (URBEXT2000 under 2008).
        {"2000 at limit", 2008, true, 0.05f, [](CStationScale& r) { r.urbext2000 = 0.05f; }, false},
        {"2000 below limit", 2008, true, 0.05f, [](CStationScale& r) { r.urbext2000 = 0.0499f; }, true},
        {"2015 ignored in 2008", 2008, true, 0.05f, [](CStationScale& r) { r.urbext2015 = 0.5f; }, true},
        // URBEXT2015 under 2025.
        {"2015 at limit", 2025, true, 0.05f, [](CStationScale& r) { r.urbext2015 = 0.05f; }, false},
        {"2015 below limit", 2025, true, 0.05f, [](CStationScale& r) { r.urbext2015 = 0.0499f; }, true},
        // Without a limit the built-in test: urban from 0.03.
        {"urban", 2008, true, 0.0f, [](CStationScale& r) { r.urbext2000 = 0.03f; }, false},
        {"just rural", 2008, true, 0.0f, [](CStationScale& r) { r.urbext2000 = 0.0299f; }, true},
        // Descriptor presence.
        {"no AREA", 2008, true, 0.0f, [](CStationScale& r) { r.hasArea = 0; }, false},
        {"no SAAR", 2008, true, 0.0f, [](CStationScale& r) { r.hasSaar = 0; }, false},
        {"no BFIHOST19", 2008, true, 0.0f, [](CStationScale& r) { r.hasBfihost19 = 0; }, false},
        {"no SAAR9120 in 2008", 2008, true, 0.0f, [](CStationScale& r) { r.hasSaar9120 = 0; }, true},
        {"no SAAR9120 in 2025", 2025, true, 0.0f, [](CStationScale& r) { r.hasSaar9120 = 0; }, false},
        {"no BFIHOST19scaled in 2025", 2025, true, 0.0f, [](CStationScale& r) { r.hasBfihost19Scaled = 0; },
         false},
    };
    // The pool record of each method year (the 2025 one carries the 2015
    // descriptors).
    const CStationScale base2008 = Record(1001);
    ASSERT_TRUE(m_document.SetMethodYear(CDocTarnelQOV::kMethodYear2025));
    m_pool.ClearStationPool();
    const CStationScale base2025 = Record(1001);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(m_document.SetMethodYear(c.methodYear));
        CStationScale record = c.methodYear == CDocTarnelQOV::kMethodYear2025 ? base2025 : base2008;
        c.change(record);
        CPoolingGroup group;
        group.SetSubjectStation(m_site);
        EXPECT_EQ(Builder(group).TryAddCandidate(record, c.onlySuitable, c.limit), c.added);
        EXPECT_EQ(group.IsMemberNumber(1001), c.added);
    }
    EXPECT_TRUE(m_messages.texts.empty());
}

TEST_F(PoolingGroupBuilderTest, StationWithoutQmedIsReportedAndLeftOut)
{
    // Six annual maxima and a six-year POT record: the station's QMED comes
    // from its peaks, and a single peak gives none.
    SyntheticStation noQmed = MakeDatasetStation(1001, 1.1, 6);
    noQmed.potThreshold = 5.0;
    noQmed.potDayOffsets = {100};
    noQmed.potPeaks = {12.0};
    Open({noQmed, MakeDatasetStation(1002, 1.2, 20)});
    m_group.SetTargetYears(10);
    Builder(m_group).ChooseMembers(false, 0.0f, false);
    EXPECT_EQ(Numbers(m_group.GetMembers()), std::vector<std::uint32_t>{1002});
    EXPECT_EQ(m_messages.texts,
              std::vector<std::string>{"Station 1001 was excluded from the pooling group as it was not possible to "
                                       "calculate QMED from the available data."});
}

TEST_F(PoolingGroupBuilderTest, FormerMembersNoGroupHoldsLeaveTheTree)
{
    Open(FourStations());
    m_group.SetUseAtSiteGrowthCurve(true);
    m_group.SetTargetYears(1000);
    Builder(m_group).ChooseMembers(false, 0.0f, false);
    ASSERT_EQ(Numbers(m_group.GetMembers()), (std::vector<std::uint32_t>{1000, 1001, 1002, 1003, 1004}));
    EXPECT_TRUE(m_host.removed.empty());

    // Station 1003 also belongs to another group and stays.
    CPoolingGroup other;
    other.SetSubjectStation(m_site);
    other.AddStation(m_group.GetMemberAt(3));

    // Without the at-site option the site leaves the group but, being the
    // site, not the tree.
    m_group.SetTargetYears(20);
    m_group.SetUseAtSiteGrowthCurve(false);
    Builder(m_group).ChooseMembers(false, 0.0f, false);
    EXPECT_EQ(Numbers(m_group.GetMembers()), std::vector<std::uint32_t>{1001});
    EXPECT_EQ(m_host.removed, (std::vector<std::uint32_t>{1002, 1004}));
}

TEST_F(PoolingGroupBuilderTest, WholeBuildOfAFirstGroup)
{
    Open(FourStations());
    m_document.SetDonorDialogOption(0);
    m_group.SetDonorURBEXTMax(0.05f);
    m_group.SetTargetYears(45);
    ASSERT_NE(m_pool.GetStationPool(), nullptr);
    ASSERT_EQ(PoolAnnouncements(), 1);

    Builder(m_group).BuildEx(false, false, 0.0f);

    // The project had no group: the pool was read afresh and the
    // supplementary folder counts as read.
    EXPECT_EQ(PoolAnnouncements(), 2);
    EXPECT_TRUE(m_document.IsSupplementaryRead());
    // The site is gauged and suitable for pooling and QMED: every at-site
    // option on, so the site is a member too.
    EXPECT_TRUE(m_group.GetUseAtSiteGrowthCurve());
    EXPECT_TRUE(m_group.GetDeurbaniseSiteLMoments());
    EXPECT_TRUE(m_group.GetUseAtSiteQMED());
    EXPECT_EQ(Numbers(m_group.GetMembers()), (std::vector<std::uint32_t>{1000, 1001, 1002, 1003}));
    // Donor group with the project's size and option and the group's limit.
    const CDonorGroup* donors = m_group.GetCurrentDonorGroup();
    ASSERT_NE(donors, nullptr);
    EXPECT_EQ(donors->GetMaxDonors(), m_document.GetMaxDonorGroupSize());
    EXPECT_FALSE(donors->GetSuitableOnly());
    EXPECT_FLOAT_EQ(donors->GetURBEXTMax(), 0.05f);
    // Default QMED: the site's annual maxima (method 2), whose median is 11
    // (values 10, 11, 12 repeating, 20 years: seven 10s, seven 11s, six 12s).
    EXPECT_EQ(m_group.GetQMEDMethod(), 2);
    EXPECT_NEAR(m_group.GetQmed(), 11.0, 1e-9);
    // A rural site: UAF (1 + 0)^x = 1.
    EXPECT_DOUBLE_EQ(m_group.GetUrbanAdjustmentFactor(), 1.0);
    ASSERT_NE(m_group.GetUrbanStrategy(), nullptr);
    EXPECT_FALSE(m_group.GetUrbanAdjustment());
}

TEST_F(PoolingGroupBuilderTest, LaterGroupKeepsThePool)
{
    Open(FourStations());
    auto first = std::make_unique<CPoolingGroup>();
    first->SetName("first");
    ASSERT_TRUE(m_document.AppendPoolingGroup(first));
    ASSERT_NE(m_pool.GetStationPool(), nullptr);
    m_group.SetTargetYears(20);
    Builder(m_group).BuildEx(false, false, 0.0f);
    EXPECT_EQ(PoolAnnouncements(), 1);
    EXPECT_FALSE(m_document.IsSupplementaryRead());
}

TEST_F(PoolingGroupBuilderTest, RejectedStationsLieInsideTheRadius)
{
    SyntheticStation notQmed = MakeDatasetStation(1002, 1.2, 20);
    notQmed.suitableForQmed = false;
    SyntheticStation urban = MakeDatasetStation(1004, 1.15, 20);
    urban.urbext2000 = 0.1;
    SyntheticStation notPooling = MakeDatasetStation(1007, 1.25, 20);
    notPooling.suitableForPooling = false;
    Open({MakeDatasetStation(1001, 1.1, 20), notQmed, MakeDatasetStation(1003, 1.3, 20), urban,
          MakeDatasetStation(1005, 1.3, 20),  // at the radius: as far as 1003
          MakeDatasetStation(1006, 1.6, 20), notPooling});
    m_group.SetTargetYears(35);
    Builder(m_group).ChooseMembers(true, 0.0f, false);
    ASSERT_EQ(Numbers(m_group.GetMembers()), (std::vector<std::uint32_t>{1001, 1003}));
    const int projectStations = m_document.GetStationCount();

    m_group.RebuildRejectedStations(m_pool);
    // Inside the radius (the distance of 1003) and neither member nor site:
    // only 1002; the urban 1004 and the unsuitable 1007 are not listed, 1005
    // lies at the radius and 1006 beyond it.
    EXPECT_EQ(Numbers(m_group.GetRejectedStations()), std::vector<std::uint32_t>{1002});
    // Loaded and handed to the project.
    EXPECT_EQ(m_document.GetStationCount(), projectStations + 1);
    EXPECT_EQ(m_group.GetRejectedStationAt(0), m_document.FindStation(1002));

    // A second rebuild reuses the project's station.
    m_group.RebuildRejectedStations(m_pool);
    EXPECT_EQ(m_document.GetStationCount(), projectStations + 1);
    EXPECT_EQ(m_group.GetRejectedStationAt(0), m_document.FindStation(1002));
}

TEST_F(PoolingGroupBuilderTest, RejectedListEndsAtAFileThatDoesNotLoad)
{
    Open({MakeDatasetStation(1001, 1.1, 20), MakeDatasetStation(1002, 1.2, 20), MakeDatasetStation(1003, 1.25, 20),
          MakeDatasetStation(1004, 1.3, 20)});
    m_group.AddStation(AddProjectStation(1001));
    m_group.AddStation(AddProjectStation(1004));
    ASSERT_NE(m_pool.GetStationPool(), nullptr);
    std::filesystem::remove(StationPath(1003));
    m_group.RebuildRejectedStations(m_pool);
    EXPECT_EQ(Numbers(m_group.GetRejectedStations()), std::vector<std::uint32_t>{1002});
    ASSERT_EQ(m_messages.texts.size(), 1u);
    EXPECT_EQ(m_messages.texts[0], "The file " + StationPath(1003) + " cannot be loaded.");
}

}  // namespace
