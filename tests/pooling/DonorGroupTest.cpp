/*
 * Exercises CDonorGroup, which picks QMED donor candidates for a site from a pool of CStationScale
 * records. It covers eligibility, keeping the nearest records under the size cap, loading stations
 * from files or copying them from the project document, widening the search radius, default donors
 * and copies. RecordEast places a record a given distance due east of the site, and WriteStationOf
 * writes its station file; a record left without a file stands for a station that cannot be read.
 * The last test checks that CPoolingGroup keeps its donor group until a setting it depends on
 * changes.
 */
#include "pooling/DonorGroup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "PoolingGroupTestSupport.h"
#include "pooling/PoolingGroup.h"
#include "pooling/StationScale.h"
#include "project/SyntheticDataset.h"
#include "project/TestFolders.h"
#include "stations/AllocationCountdown.h"

namespace
{

using alloc_test::CAllocationCountdown;
using pooling_test::MakeStation;
using pooling_test::ProjectScope;

// The site's centroid (metres, British grid).
constexpr std::uint32_t kSiteEasting = 400000;
constexpr std::uint32_t kSiteNorthing = 400000;

// A pool record km east of the site, suitable for QMED, rural, with a file
// path that does not exist unless written.
CStationScale RecordEast(std::uint32_t number, double km, const std::string& folder = "/nonexistent")
{
    // Only the easting is offset, rounded to whole metres, so the distance to the site is exactly
    // km. The flags are set so that the record is eligible unless a test changes one of them.
    CStationScale record;
    record.number = number;
    record.filePath = folder + "/" + std::to_string(number) + ".xml";
    record.centroid = CGridReference(CGridReference::kKindLongNamed,
                                     kSiteEasting + static_cast<std::uint32_t>(std::lround(km * 1000.0)),
                                     kSiteNorthing, false);
    record.suitableForQmed = 1;
    record.suitableForPooling = 1;
    record.hasUrbext = 1;
    record.hasAmFile = true;
    return record;
}

// Writes the station file of a record (with an AM file) at its centroid.
void WriteStationOf(const CStationScale& record, const std::string& folder)
{
    SyntheticStation station;
    station.number = record.number;
    station.name = "Donor Brook";
    station.location = "Weir";
    station.area = 50.0;
    station.saar = 900;
    station.saar9120 = 920;
    station.centroidEasting = record.centroid.GetEasting();
    station.centroidNorthing = record.centroid.GetNorthing();
    // Five annual maxima, which the memory test expects back as a count of 5 for each candidate
    // loaded from a file.
    station.annualMaxima = {12.0, 15.0, 9.0, 20.0, 14.0};
    std::string error;
    // An ASSERT inside a void helper returns only from the helper, so the calling test goes on
    // after a failed write.
    ASSERT_TRUE(WriteSyntheticStation(folder, station, true, false, std::string(), &error)) << error;
}

std::vector<std::uint32_t> CandidateNumbers(const CDonorGroup& group)
{
    std::vector<std::uint32_t> numbers;
    for (const CStation* station : group.GetCandidateArray())
        numbers.push_back(station->GetNumber());
    return numbers;
}

std::vector<std::uint32_t> DonorNumbers(const CDonorGroup& group)
{
    std::vector<std::uint32_t> numbers;
    for (const auto& donor : group.GetDonorList())
        numbers.push_back(donor->GetStation()->GetNumber());
    return numbers;
}

TEST(DonorGroupTest, Eligibility)
{
    struct Case
    {
        const char* what;
        int methodYear;
        bool suitableOnly;
        float limit;
        CStationScale record;
        bool eligible;
    };
    // Takes the record by value, so each case edits its own copy and base stays unchanged.
    auto with = [](CStationScale record, auto change) {
        change(record);
        return record;
    };
    // 50 km east and eligible under the default settings; each case varies this record by one
    // field.
    const CStationScale base = RecordEast(2001, 50.0);
    // Distance is compared in whole km up to 100, so 100.9 passes and 101 fails. The URBEXT limit
    // is strict, so a value at the limit fails. The method year picks URBEXT2000 for 2008 and
    // URBEXT2015 for 2025. A negative limit drops the URBEXT test even for a record with no
    // URBEXT.
    const Case cases[] = {
        {"nearby", 2008, true, 0.03f, base, true},
        {"100.9 km counts as 100", 2008, true, 0.03f, RecordEast(2001, 100.9), true},
        {"101 km", 2008, true, 0.03f, RecordEast(2001, 101.0), false},
        {"the site itself", 2008, true, 0.03f, RecordEast(1, 0.5), false},
        {"no centroid", 2008, true, 0.03f,
         with(base, [](CStationScale& r) { r.centroid = CGridReference(); }), false},
        {"Irish grid", 2008, true, 0.03f,
         with(base, [](CStationScale& r) {
             // Same grid numbers but flagged as Irish grid, so the record is refused although only
             // 5 km away.
             r.centroid = CGridReference(CGridReference::kKindLongNamed, kSiteEasting, kSiteNorthing + 5000, true);
         }),
         false},
        {"not suitable for QMED", 2008, true, 0.03f,
         with(base, [](CStationScale& r) { r.suitableForQmed = 0; }), false},
        {"not suitable, not asked", 2008, false, 0.03f,
         with(base, [](CStationScale& r) { r.suitableForQmed = 0; }), true},
        {"URBEXT2000 at the limit", 2008, true, 0.03f,
         with(base, [](CStationScale& r) { r.urbext2000 = 0.03f; }), false},
        {"URBEXT2000 below the limit", 2008, true, 0.03f,
         with(base, [](CStationScale& r) { r.urbext2000 = 0.0299f; }), true},
        {"2008 ignores URBEXT2015", 2008, true, 0.03f,
         with(base, [](CStationScale& r) { r.urbext2015 = 0.5f; }), true},
        {"URBEXT2015 at the limit", 2025, true, 0.03f,
         with(base, [](CStationScale& r) { r.urbext2015 = 0.03f; }), false},
        {"2025 ignores URBEXT2000", 2025, true, 0.03f,
         with(base, [](CStationScale& r) { r.urbext2000 = 0.5f; }), true},
        {"no URBEXT", 2008, true, 0.03f, with(base, [](CStationScale& r) { r.hasUrbext = 0; }), false},
        {"no limit", 2008, true, -1.0f,
         with(base, [](CStationScale& r) {
             r.hasUrbext = 0;
             r.urbext2000 = 0.9f;
         }),
         true},
    };
    for (const Case& c : cases)
    {
        // The method year is set per case because it selects which URBEXT field the limit applies
        // to.
        ProjectScope project(c.methodYear);
        auto site = MakeStation(1);
        // Arguments are site, maximum donors, QMED-suitable only, URBEXT limit and small-catchment
        // flag, as the getters checked in the copy test show.
        const CDonorGroup group(site.get(), 6, c.suitableOnly, c.limit, false);
        EXPECT_EQ(group.IsEligible(c.record), c.eligible) << c.what;
    }
}

TEST(DonorGroupTest, GridDistance)
{
    const CGridReference a(CGridReference::kKindLongNamed, 400000, 400000, false);
    const CGridReference b(CGridReference::kKindLongNamed, 403000, 404000, false);
    // Grid references are in metres and the result is in km, so 3000 m and 4000 m give 5 km.
    EXPECT_DOUBLE_EQ(CDonorGroup::CalcGridDistance(a, b), 5.0);  // a 3-4-5 triangle
    EXPECT_DOUBLE_EQ(CDonorGroup::CalcGridDistance(b, a), 5.0);
}

TEST(DonorGroupTest, CapKeepsTheNearestWholeKm)
{
    tarnel_test::TempFolder folder;
    ProjectScope project;
    auto site = MakeStation(1);
    // Met in this order: 10 .. 60 km, then 60.4 km (60 >= 60 whole km:
    // refused), a nearer one that cannot be loaded (the farthest stays) and a
    // nearer one that loads (it replaces the farthest).
    std::vector<CStationScale> pool;
    const double kms[] = {10.0, 20.0, 30.0, 40.0, 50.0, 60.0, 60.4};
    for (std::uint32_t i = 0; i < 7; ++i)
    {
        pool.push_back(RecordEast(2001 + i, kms[i], folder.Path().string()));
        WriteStationOf(pool.back(), folder.Path().string());
    }
    pool.push_back(RecordEast(2008, 5.0));  // no file
    pool.push_back(RecordEast(2009, 15.0, folder.Path().string()));
    WriteStationOf(pool.back(), folder.Path().string());

    CDonorGroup group(site.get(), 6, true, 0.03f, false);
    // The returned 9 counts all nine eligible records met, not just the six kept.
    EXPECT_EQ(group.FindCandidates(pool), 9);
    // Sorted by distance: 2009 at 15 km pushed out 2006 at 60 km, while 2007 and the fileless 2008
    // never enter.
    EXPECT_EQ(CandidateNumbers(group), (std::vector<std::uint32_t>{2001, 2009, 2002, 2003, 2004, 2005}));
    // A candidate keeps its exact distance, not the whole km used for comparing.
    EXPECT_NEAR(group.GetCandidateAt(1)->GetDistance(), 15.0, 1e-9);
    EXPECT_TRUE(group.IsCandidate(2005));
    EXPECT_FALSE(group.IsCandidate(2006));
    // An index past the end yields nullptr.
    EXPECT_EQ(group.GetCandidateAt(6), nullptr);
}

TEST(DonorGroupTest, FailedLoadDoesNotCostACandidate)
{
    tarnel_test::TempFolder folder;
    ProjectScope project;
    auto site = MakeStation(1);
    std::vector<CStationScale> pool = {RecordEast(2001, 10.0, folder.Path().string()),
                                       RecordEast(2002, 20.0, folder.Path().string()),
                                       RecordEast(2003, 5.0)};  // nearer, but no file
    WriteStationOf(pool[0], folder.Path().string());
    WriteStationOf(pool[1], folder.Path().string());
    // With a cap of two, the unreadable nearer record is passed over and both farther records
    // still fit.
    CDonorGroup group(site.get(), 2, true, 0.03f, false);
    group.FindCandidates(pool);
    EXPECT_EQ(CandidateNumbers(group), (std::vector<std::uint32_t>{2001, 2002}));
}

// Memory running out while the candidates are read from their files or
// copied from the project (operator new refused at each allocation in
// turn): the search fails with std::bad_alloc, or finds every candidate
// with its whole record; never a shorter list.
TEST(DonorGroupTest, AStationReadShortOfMemoryFailsTheSearch)
{
    tarnel_test::TempFolder folder;
    ProjectScope project;
    auto site = MakeStation(1);
    std::vector<CStationScale> pool;
    const double kms[] = {10.0, 20.0, 30.0};
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        pool.push_back(RecordEast(2001 + i, kms[i], folder.Path().string()));
        WriteStationOf(pool.back(), folder.Path().string());
    }
    // A project station is copied, not read from its file.
    pooling_test::CatchmentValues values;
    values.centroidEasting = kSiteEasting + 40000;
    auto projectStation = MakeStation(2004, values);
    ASSERT_EQ(project.document.AddStation(projectStation, false), 1);
    pool.push_back(RecordEast(2004, 40.0));
    const auto describe = [](const CDonorGroup& group) {
        std::string text;
        for (const CStation* station : group.GetCandidateArray())
            text += std::to_string(station->GetNumber()) + " " +
                    std::to_string(station->GetAnnualMaxima()->GetValues().GetCount()) + "; ";
        return text;
    };

    // The first pass, under a countdown of 0, records how many allocations a complete search
    // makes; that count bounds the loop below.
    std::uint64_t allocations = 0;
    std::string whole;
    {
        CDonorGroup group(site.get(), 6, true, 0.03f, false);
        {
            const CAllocationCountdown counting(0);
            group.FindCandidates(pool);
            allocations = counting.GetAllocationCount();
        }
        whole = describe(group);
    }
    // The files' five annual maxima each; the project station's own record.
    ASSERT_EQ(whole, "2001 5; 2002 5; 2003 5; 2004 " +
                         std::to_string(project.document.FindStation(2004)->GetAnnualMaxima()->GetValues().GetCount()) +
                         "; ");
    ASSERT_GT(allocations, 0u);
    int failures = 0;
    // Every allocation up to the 400th is refused in turn, then every seventh, which keeps the run
    // short while still reaching the end of the search.
    for (std::uint64_t n = 1; n <= allocations; n += n < 400 ? 1 : 7)
    {
        SCOPED_TRACE(n);
        // A fresh group each time, so a partial list from an earlier refusal cannot leak into the
        // comparison.
        CDonorGroup group(site.get(), 6, true, 0.03f, false);
        bool threw = false;
        {
            const CAllocationCountdown refuse(n);
            try
            {
                group.FindCandidates(pool);
            }
            catch (const std::bad_alloc&)
            {
                threw = true;
            }
        }
        // A search that survives must match the full result exactly, with every candidate and
        // every annual maximum.
        if (threw)
            ++failures;
        else
            EXPECT_EQ(describe(group), whole);
    }
    // At least one refusal must have reached the search, or the loop would have tested nothing.
    EXPECT_GT(failures, 0);
}

TEST(DonorGroupTest, SecondSearchWidensTheRadius)
{
    tarnel_test::TempFolder folder;
    ProjectScope project;
    auto site = MakeStation(1);
    std::vector<CStationScale> pool;
    const double kms[] = {250.0, 50.0, 350.0, 150.0};
    for (std::uint32_t i = 0; i < 4; ++i)
    {
        pool.push_back(RecordEast(2001 + i, kms[i], folder.Path().string()));
        WriteStationOf(pool.back(), folder.Path().string());
    }
    CDonorGroup enough(site.get(), 1, true, 0.03f, false);
    enough.SelectDonors(pool);
    // One donor is wanted and 2002 at 50 km lies within 100 km, so the radius stays at 100.
    EXPECT_EQ(enough.GetSearchRadius(), 100);
    EXPECT_EQ(CandidateNumbers(enough), std::vector<std::uint32_t>{2002});

    CDonorGroup group(site.get(), 3, true, 0.03f, false);
    group.SelectDonors(pool);
    // Three are wanted but only one lies within 100 km. 300 km reaches 2004 at 150 and 2001 at
    // 250, but not 2003 at 350.
    EXPECT_EQ(group.GetSearchRadius(), 300);
    EXPECT_EQ(CandidateNumbers(group), (std::vector<std::uint32_t>{2002, 2004, 2001}));
}

TEST(DonorGroupTest, ProjectStationsAreCopied)
{
    ProjectScope project;
    auto site = MakeStation(1);
    pooling_test::CatchmentValues values;
    values.centroidEasting = kSiteEasting + 30000;
    auto projectStation = MakeStation(2001, values);
    CStation* inProject = projectStation.get();
    ASSERT_EQ(project.document.AddStation(projectStation, false), 1);

    CDonorGroup group(site.get(), 6, true, 0.03f, false);
    // Its file path points nowhere, yet it becomes a candidate because the project already holds
    // station 2001.
    group.FindCandidates({RecordEast(2001, 30.0)});  // its file does not exist
    ASSERT_EQ(group.GetCandidateCount(), 1);
    // A separate object, so the group owns a copy rather than the project's station.
    EXPECT_NE(group.GetCandidateAt(0), inProject);
    EXPECT_EQ(group.GetCandidateAt(0)->GetNumber(), 2001u);
    EXPECT_NEAR(group.GetCandidateAt(0)->GetDistance(), 30.0, 1e-9);
}

TEST(DonorGroupTest, DefaultDonors)
{
    tarnel_test::TempFolder folder;
    std::vector<CStationScale> pool;
    for (std::uint32_t i = 0; i < 9; ++i)
    {
        // Nine records at 5, 15, ... 85 km, all within the first 100 km search and under the cap
        // of ten.
        pool.push_back(RecordEast(2001 + i, 5.0 + 10.0 * i, folder.Path().string()));
        WriteStationOf(pool.back(), folder.Path().string());
    }
    struct Case
    {
        int methodYear;
        bool smallCatchment;
        int donors;
    };
    for (const Case& c : {Case{2008, false, 6}, Case{2008, true, 1}, Case{2025, false, 8}, Case{2025, true, 8}})
    {
        ProjectScope project(c.methodYear);
        auto site = MakeStation(1);
        CDonorGroup group(site.get(), 10, true, 0.03f, c.smallCatchment);
        group.SelectDonors(pool);
        ASSERT_EQ(group.GetCandidateCount(), 9);
        // The default count depends on method and catchment: 2008 gives 6, or 1 for a small
        // catchment, and 2025 gives 8 either way. Nine candidates are available in each case.
        EXPECT_EQ(group.SelectDefaultDonors(), c.donors);
        ASSERT_EQ(group.GetDonorList().GetCount(), c.donors);
        for (int i = 0; i < c.donors; ++i)
        {
            // The defaults are the nearest candidates in order, each with the deurbanised flag
            // set.
            EXPECT_EQ(group.GetDonorList().GetAt(i)->GetStation(), group.GetCandidateAt(i));
            EXPECT_TRUE(group.GetDonorList().GetAt(i)->GetUseDeurbanised());
        }
        EXPECT_EQ(group.GetDonorList().GetAt(c.donors), nullptr);
    }
}

TEST(DonorGroupTest, CopyKeepsCandidateOrderAndDropsStrangers)
{
    tarnel_test::TempFolder folder;
    ProjectScope project;
    auto site = MakeStation(1);
    std::vector<CStationScale> pool;
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        pool.push_back(RecordEast(2001 + i, 10.0 * (i + 1), folder.Path().string()));
        WriteStationOf(pool.back(), folder.Path().string());
    }
    auto stranger = MakeStation(3001);

    // Maximum 5, suitability not required, no URBEXT limit and a small catchment: all non-default,
    // so the copy's settings can be told apart.
    auto group = std::make_unique<CDonorGroup>(site.get(), 5, false, -1.0f, true);
    group->SelectDonors(pool);
    // AddDonor takes a candidate number and the deurbanised flag; the donors are added in the
    // order 2003, then 2001.
    ASSERT_TRUE(group->AddDonor(2003, false));
    ASSERT_TRUE(group->AddDonor(2001, true));
    // 2999 is not a candidate, so it is refused.
    EXPECT_FALSE(group->AddDonor(2999, true));
    // A station outside the candidate list can be added directly, but the copy drops it.
    group->AddDonorStation(stranger.get(), true);
    EXPECT_TRUE(group->GetDonorList().ContainsStation(stranger.get()));

    const CDonorGroup copy(*group);
    // Destroying the original shows that the copy's stations and donors do not depend on it.
    group.reset();  // the copy owns its own stations
    EXPECT_EQ(CandidateNumbers(copy), (std::vector<std::uint32_t>{2001, 2002, 2003}));
    EXPECT_NEAR(copy.GetCandidateAt(2)->GetDistance(), 30.0, 1e-9);
    // The copy lists donors in candidate order, not in the order they were added.
    EXPECT_EQ(DonorNumbers(copy), (std::vector<std::uint32_t>{2001, 2003}));
    EXPECT_TRUE(copy.GetDonorList().GetAt(0)->GetUseDeurbanised());
    EXPECT_FALSE(copy.GetDonorList().GetAt(1)->GetUseDeurbanised());
    // Copied donors point to the copy's own candidates.
    EXPECT_EQ(copy.GetDonorList().GetAt(0)->GetStation(), copy.GetCandidateAt(0));
    EXPECT_FALSE(copy.GetDonorList().ContainsStation(stranger.get()));
    EXPECT_EQ(copy.GetMaxDonors(), 5);
    EXPECT_FALSE(copy.GetSuitableOnly());
    EXPECT_EQ(copy.GetURBEXTMax(), -1.0f);
    EXPECT_TRUE(copy.GetSmallCatchment());
    EXPECT_EQ(copy.GetSite(), site.get());
}

TEST(DonorGroupTest, PoolingGroupRebuildsItsDonorGroupWhenTheSettingsChange)
{
    tarnel_test::TempFolder folder;
    ProjectScope project;
    // Document cap of two, which the pooling group reads when it builds its donor group.
    project.document.SetMaxDonorGroupSize(2);
    auto site = MakeStation(1);
    std::vector<CStationScale> pool;
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        pool.push_back(RecordEast(2001 + i, 10.0 * (i + 1), folder.Path().string()));
        pool.back().urbext2000 = 0.04f * static_cast<float>(i);  // 0, 0.04, 0.08
        WriteStationOf(pool.back(), folder.Path().string());
    }

    CPoolingGroup group;
    group.SetSubjectStation(site.get());
    CDonorGroup* first = group.GetDonorGroup(pool);
    ASSERT_NE(first, nullptr);
    // 2002 at 0.04 and 2003 at 0.08 exceed the default 0.03 limit.
    EXPECT_EQ(CandidateNumbers(*first), std::vector<std::uint32_t>{2001});  // limit 0.03
    // The same pointer comes back because, with settings unchanged, the donor group is not
    // rebuilt.
    EXPECT_EQ(group.GetDonorGroup(pool), first);                             // nothing changed

    group.SetDonorURBEXTMax(0.05f);
    CDonorGroup* second = group.GetDonorGroup(pool);
    // Raising the limit to 0.05 admits 2002, while 2003 at 0.08 stays out.
    EXPECT_EQ(CandidateNumbers(*second), (std::vector<std::uint32_t>{2001, 2002}));
    EXPECT_EQ(second->GetURBEXTMax(), 0.05f);

    project.document.SetMaxDonorGroupSize(1);
    // Lowering the document's cap also triggers a rebuild, now with a single candidate.
    EXPECT_EQ(CandidateNumbers(*group.GetDonorGroup(pool)), std::vector<std::uint32_t>{2001});
    EXPECT_EQ(group.GetCurrentDonorGroup()->GetMaxDonors(), 1);

    group.SetDonorQmedSuitableOnly(false);
    EXPECT_FALSE(group.GetDonorGroup(pool)->GetSuitableOnly());

    // A copy of the group carries a deep copy of its donor group.
    const CPoolingGroup copy(group);
    ASSERT_NE(copy.GetCurrentDonorGroup(), nullptr);
    // A different pointer with the same candidates, so the copy built its own donor group.
    EXPECT_NE(copy.GetCurrentDonorGroup(), group.GetCurrentDonorGroup());
    EXPECT_EQ(CandidateNumbers(*copy.GetCurrentDonorGroup()), std::vector<std::uint32_t>{2001});
}

}  // namespace
