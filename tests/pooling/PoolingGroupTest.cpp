/*
 * Exercises a pooling group as a list of stations kept in order of distance from its site, with
 * links held on both sides. Each member station lists the groups it belongs to, and adding,
 * removing, copying, assigning or destroying either side updates the other. Distances come from
 * catchment descriptors, so most tests build stations that differ from the site in one descriptor
 * and check the order or value by hand. Other tests cover settings and when they mark the group
 * modified, names, comments, year start and type, target years, default site options,
 * standardisation and copied fitting settings. ProjectScope provides the document whose method
 * year, standardisation mode and active group the tested calls follow.
 */
#include "pooling/PoolingGroup.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>
#include <memory>
#include <vector>

#include "PoolingGroupTestSupport.h"
#include "pooling/DonorGroup.h"
#include "pooling/UrbanAdjustmentStrategy.h"
#include "stations/Suitability.h"

namespace
{

using pooling_test::AddAnnualMaxima;
using pooling_test::CatchmentValues;
using pooling_test::MakeStation;
using pooling_test::ProjectScope;

// A station whose AREA differs from the site's (100 km2) by the factor given;
// every other 2008 descriptor equal, so its distance is
// sqrt(3.2) |ln factor| / 1.28.
std::unique_ptr<CStation> StationWithAreaFactor(std::uint32_t number, double factor)
{
    // Only AREA changes from the defaults, so a factor of 2 gives sqrt(3.2) x 0.6931 / 1.28 =
    // 0.9687 and a factor of 1 gives 0.
    CatchmentValues values;
    values.area = 100.0 * factor;
    return MakeStation(number, values);
}

// Gives the members' station numbers in group order, so a whole ordering is checked in one
// comparison.
std::vector<std::uint32_t> MemberNumbers(const CPoolingGroup& group)
{
    std::vector<std::uint32_t> numbers;
    for (const CStation* station : group.GetMembers())
        numbers.push_back(station->GetNumber());
    return numbers;
}

// A group made without a project or site. Its unset flow inputs read -1 while channel width reads
// 0, and a new group already counts as modified.
TEST(PoolingGroupTest, Defaults)
{
    const CPoolingGroup group;
    EXPECT_EQ(group.GetSiteOfInterest(), nullptr);
    EXPECT_EQ(group.GetTargetYears(), 800);
    EXPECT_EQ(group.GetYearStart().FormatIso(), "1997-10-01 09:00:00Z");
    EXPECT_EQ(group.GetYearType(), "Water year");
    EXPECT_EQ(group.GetURBEXTYear(), 2015);
    EXPECT_FLOAT_EQ(group.GetDonorURBEXTMax(), 0.03f);
    EXPECT_EQ(group.GetHeterogeneitySeed(), 619145091.0);
    EXPECT_EQ(group.GetQ5(), -1.0);
    EXPECT_EQ(group.GetQ10(), -1.0);
    EXPECT_EQ(group.GetBFI(), -1.0);
    EXPECT_EQ(group.GetUserDefinedValue(), -1.0);
    EXPECT_EQ(group.GetChannelWidth(), 0.0);
    EXPECT_EQ(group.GetDateValidation(), 1);
    EXPECT_EQ(group.GetOnlySuitableForPooling(), 1);
    EXPECT_TRUE(group.GetDeurbaniseGroupLMoments());
    EXPECT_FALSE(group.GetDeurbaniseSiteLMoments());
    EXPECT_TRUE(group.GetDonorQMEDSuitableOnly());
    EXPECT_EQ(group.IsModified(), 1);
    EXPECT_EQ(group.GetQMEDMethod(), 0);
    EXPECT_EQ(group.GetQMEDMethodName(), "None");
    EXPECT_EQ(group.GetUrbanisationText(), "Default");
    EXPECT_EQ(group.GetCurrentDonorGroup(), nullptr);
    EXPECT_EQ(group.GetUrbanStrategy(), nullptr);

    // Method codes 0 to 7 and their names; a code outside this map has an empty name, as
    // SetQMEDMethod(9) shows further on.
    const std::map<int, CExtString> names = {
        {0, "None"},
        {1, "Donor Station(s)"},
        {2, "Annual Maxima"},
        {3, "Peaks Over Threshold"},
        {4, "Catchment Descriptors"},
        {5, "User Defined"},
        {6, "Catchment Descriptors and Channel Dimension"},
        {7, "Catchment Descriptors and Flow Variability"},
    };
    EXPECT_EQ(group.GetQMEDMethodNames(), names);
}

TEST(PoolingGroupTest, MembersOrderedByDistanceWithTheSiteFirst)
{
    ProjectScope project;
    auto site = MakeStation(1000);
    auto near = StationWithAreaFactor(1001, 1.0);   // distance 0, like the site
    auto same = StationWithAreaFactor(1002, 1.0);   // the same distance again
    auto far = StationWithAreaFactor(1003, 4.0);
    auto middle = StationWithAreaFactor(1004, 0.5);

    CPoolingGroup group;
    group.SetSubjectStation(site.get());
    // Distances are 0 for 1001 and 1002, 0.9687 for 1004 (factor 0.5) and sqrt(3.2) x 1.3863 /
    // 1.28 = 1.9374 for 1003 (factor 4), so the order in which stations are added does not decide
    // the final order.
    ASSERT_TRUE(group.AddStation(far.get()));
    ASSERT_TRUE(group.AddStation(near.get()));
    ASSERT_TRUE(group.AddStation(same.get()));  // equal distance: after the existing member
    ASSERT_TRUE(group.AddStation(middle.get()));
    // The site goes first even though two members lie at its own distance 0.
    ASSERT_TRUE(group.AddStation(site.get()));
    EXPECT_EQ(MemberNumbers(group), (std::vector<std::uint32_t>{1000, 1001, 1002, 1004, 1003}));

    // A second add changes nothing.
    group.SetModified(0);
    // An existing member and null both return false, leave the modified flag at 0 and add no
    // second back-link to the station.
    EXPECT_FALSE(group.AddStation(middle.get()));
    EXPECT_FALSE(group.AddStation(nullptr));
    EXPECT_EQ(group.GetStationCount(), 5);
    EXPECT_EQ(middle->GetPoolingGroups(), std::vector<CStationGroupLink*>{&group});
    EXPECT_EQ(group.IsModified(), 0);

    // Appending at the end marks the group modified too.
    auto farthest = StationWithAreaFactor(1005, 100.0);
    // Factor 100 gives a distance of about 6.44, beyond every member, so the station lands at
    // index 5.
    ASSERT_TRUE(group.AddStation(farthest.get()));
    EXPECT_EQ(group.GetMemberAt(5), farthest.get());
    EXPECT_EQ(group.IsModified(), 1);

    EXPECT_EQ(group.GetNextMember(middle.get()), far.get());
    // The last member has no next member.
    EXPECT_EQ(group.GetNextMember(farthest.get()), nullptr);
    EXPECT_EQ(group.FindMember(far.get()), 4);
    EXPECT_TRUE(group.IsMemberNumber(1004));
    EXPECT_FALSE(group.IsMemberNumber(1006));
    // Asking for three members from index 4 runs past the last member, and the result is padded
    // with nullptr.
    EXPECT_EQ(group.GetMembersFrom(4, 3), (std::vector<CStation*>{far.get(), farthest.get(), nullptr}));
    // Indexes outside 0 to count - 1 give nullptr rather than failing.
    EXPECT_EQ(group.GetMemberAt(6), nullptr);
    EXPECT_EQ(group.GetMemberAt(-1), nullptr);
}

TEST(PoolingGroupTest, InsertAtAndRemove)
{
    ProjectScope project;
    auto site = MakeStation(1000);
    auto a = StationWithAreaFactor(1001, 2.0);
    auto b = StationWithAreaFactor(1002, 3.0);

    CPoolingGroup group;
    group.SetSubjectStation(site.get());
    ASSERT_TRUE(group.InsertStationAt(0, b.get()));  // past the end: sorted add
    ASSERT_TRUE(group.InsertStationAt(0, site.get()));
    // An explicit index places the station there: the site at 0, then a at 1, between the site and
    // b.
    ASSERT_TRUE(group.InsertStationAt(1, a.get()));
    // Inserting a station that is already a member fails whatever the index.
    EXPECT_FALSE(group.InsertStationAt(0, a.get()));
    EXPECT_EQ(MemberNumbers(group), (std::vector<std::uint32_t>{1000, 1001, 1002}));

    // Load bits are set before the removals to show which bits a removal touches.
    group.SetLoadBits(CPoolingGroup::kLoadStationMissing | CPoolingGroup::kLoadTargetUnreadable);
    group.SetModified(0);
    EXPECT_FALSE(group.RemoveStation(nullptr));
    // Removing a member returns true once, unlinks the station from the group and marks the group
    // modified. It leaves the load bits alone while members remain.
    ASSERT_TRUE(group.RemoveStation(a.get()));
    EXPECT_FALSE(group.RemoveStation(a.get()));
    EXPECT_TRUE(a->GetPoolingGroups().empty());
    EXPECT_EQ(group.IsModified(), 1);
    EXPECT_EQ(group.GetLoadBits(), CPoolingGroup::kLoadStationMissing | CPoolingGroup::kLoadTargetUnreadable);
    ASSERT_TRUE(group.RemoveStation(site.get()));
    ASSERT_TRUE(group.RemoveStation(b.get()));
    // The last member gone: load bit 2 is cleared, the others stay.
    EXPECT_EQ(group.GetLoadBits(), CPoolingGroup::kLoadTargetUnreadable);
}

TEST(PoolingGroupTest, StationAndGroupUnlinkEachOther)
{
    ProjectScope project;
    auto site = MakeStation(1000);
    auto member = StationWithAreaFactor(1001, 2.0);
    auto other = StationWithAreaFactor(1002, 3.0);
    CPoolingGroup group;
    group.SetSubjectStation(site.get());
    group.AddStation(member.get());
    group.AddStation(other.get());

    // The station's own list: no group twice; IsInList asks for a group
    // other than the one given.
    EXPECT_FALSE(member->AddPoolingGroup(&group));
    EXPECT_FALSE(member->IsInList(&group));
    CPoolingGroup second;
    // member is in group, which differs from second, so the answer is yes.
    EXPECT_TRUE(member->IsInList(&second));
    second.SetSubjectStation(site.get());
    second.AddStation(member.get());
    // Now member is in second too, so when asked with group it finds second.
    EXPECT_TRUE(member->IsInList(&group));
    EXPECT_EQ(member->GetPoolingGroups(), (std::vector<CStationGroupLink*>{&group, &second}));
    // Clears the station's list and removes the station from both groups' member lists.
    member->RemoveFromPoolingGroups();
    EXPECT_TRUE(member->GetPoolingGroups().empty());
    EXPECT_FALSE(group.IsMember(member.get()));
    EXPECT_FALSE(second.IsMember(member.get()));
    // Rejoins group so that the station-side removal below has something to remove.
    group.AddStation(member.get());

    // The station's side leaves the group's list too.
    EXPECT_TRUE(member->RemovePoolingGroup(&group));
    EXPECT_FALSE(group.IsMember(member.get()));
    EXPECT_FALSE(member->RemovePoolingGroup(&group));

    // A destroyed station leaves the group.
    other.reset();
    // member was removed above, so other was the only member, and destroying it leaves zero.
    EXPECT_EQ(group.GetStationCount(), 0);

    // A destroyed group leaves its stations.
    {
        CPoolingGroup shortLived;
        shortLived.SetSubjectStation(site.get());
        shortLived.AddStation(member.get());
        EXPECT_EQ(member->GetPoolingGroups().size(), 1u);
    }
    EXPECT_TRUE(member->GetPoolingGroups().empty());
}

TEST(PoolingGroupTest, CopyListsTheSameMembersAndBothGroupsOnEachMember)
{
    ProjectScope project;
    auto site = MakeStation(1000);
    auto a = StationWithAreaFactor(1001, 2.0);
    auto b = StationWithAreaFactor(1002, 3.0);
    auto rejected = StationWithAreaFactor(1003, 5.0);

    CPoolingGroup group;
    group.SetSubjectStation(site.get());
    group.SetName("Group A");
    group.AddStation(site.get());
    group.AddStation(b.get());
    group.AddStation(a.get());
    group.AddRejectedStation(rejected.get());
    group.SetUserDefinedValue(42.5);
    group.SetYearType("User defined year");
    group.SetStationComment(1001, "short record");
    group.SetDonorComment(1002, "near");
    group.SetModified(0);

    {
        // The copy lists the same members and registers itself on each member after the source
        // group. Rejected stations are copied as a list but get no back-link.
        const CPoolingGroup copy(group);
        EXPECT_EQ(MemberNumbers(copy), MemberNumbers(group));
        EXPECT_EQ(copy.GetRejectedStations(), group.GetRejectedStations());
        EXPECT_EQ(copy.GetName(), "Group A");
        EXPECT_EQ(copy.GetUserDefinedValue(), 42.5);
        EXPECT_EQ(copy.GetYearType(), "User defined year");
        EXPECT_EQ(copy.GetComment(1001), "short record");
        EXPECT_EQ(copy.GetDonorComment(1002), "near");
        // A copy counts as modified although its source was reset to 0.
        EXPECT_EQ(copy.IsModified(), 1);
        // Without a donor group or strategy in the source, none in the copy.
        EXPECT_EQ(copy.GetCurrentDonorGroup(), nullptr);
        EXPECT_EQ(copy.GetUrbanStrategy(), nullptr);
        for (const CStation* station : {site.get(), a.get(), b.get()})
            EXPECT_EQ(station->GetPoolingGroups(), (std::vector<CStationGroupLink*>{&group, const_cast<CPoolingGroup*>(&copy)}));
        EXPECT_TRUE(rejected->GetPoolingGroups().empty());
    }
    // Deleting the copy leaves the first group's back-links.
    for (const CStation* station : {site.get(), a.get(), b.get()})
        EXPECT_EQ(station->GetPoolingGroups(), std::vector<CStationGroupLink*>{&group});
    EXPECT_EQ(group.GetStationCount(), 3);

    // Assignment replaces the members and carries the strategy's kind.
    CPoolingGroup assigned;
    assigned.SetSubjectStation(site.get());
    // A member that the source group lacks; the assignment must unlink it.
    assigned.AddStation(rejected.get());
    group.SetUrbanStrategy(true);
    assigned = group;
    EXPECT_EQ(MemberNumbers(assigned), (std::vector<std::uint32_t>{1000, 1001, 1002}));
    EXPECT_TRUE(rejected->GetPoolingGroups().empty());
    ASSERT_NE(assigned.GetUrbanStrategy(), nullptr);
    // The assigned group builds its own strategy object of the same urban kind rather than sharing
    // the source's pointer.
    EXPECT_NE(assigned.GetUrbanStrategy(), group.GetUrbanStrategy());
    EXPECT_TRUE(assigned.GetUrbanAdjustment());
}

TEST(PoolingGroupTest, DistanceArrays)
{
    ProjectScope project;
    auto site = MakeStation(1000);
    auto half = StationWithAreaFactor(1001, 0.5);
    CPoolingGroup group;

    // Without a site there is no distance.
    group.AddRejectedStation(half.get());
    // Without a site, each rejected station's distance reads -1.
    EXPECT_EQ(group.GetRejectedStationDistances(), std::vector<double>{-1.0});

    group.SetSubjectStation(site.get());
    group.AddStation(site.get());
    group.AddStation(half.get());
    const std::vector<double> distances = group.GetMemberDistances();
    ASSERT_EQ(distances.size(), 2u);
    // The site is member 0 at distance 0, and distances come back in member order.
    EXPECT_EQ(distances[0], 0.0);
    // sqrt(3.2) ln 2 / 1.28 = 0.968703 (hand calculation), in single precision.
    EXPECT_NEAR(distances[1], 0.968703, 1e-6);
    EXPECT_EQ(group.GetRejectedStationDistances().size(), 1u);

    // The small-catchment form uses AREA and SAAR only: ln 2 / 1.264.
    group.SetSmallCatchment(1);
    // ln 2 / 1.264 = 0.5484, against 0.9687 from the full form for the same station.
    EXPECT_NEAR(group.GetDistanceToSite(half.get()), std::log(2.0) / 1.264, 1e-6);
}

TEST(PoolingGroupTest, DistanceToSiteFollowsTheMethodYear)
{
    ProjectScope project(CDocTarnelQOV::kMethodYear2025);
    auto site = MakeStation(1000);
    CatchmentValues values;
    values.bfihost19Scaled = 0.25;  // site 0.5
    auto station = MakeStation(1001, values);
    CPoolingGroup group;
    // Here 1/0.5 - 1/0.25 = -2, so the distance is 0.9055 x 2 / 0.661 = 2.740; the sign drops out.
    group.SetSubjectStation(site.get());
    // 2025 form, only BFIHOST19scaled differs: sqrt(0.82) (1/0.5 - 1/0.25) / 0.661.
    EXPECT_NEAR(group.GetDistanceToSite(station.get()), std::sqrt(0.82) * 2.0 / 0.661, 1e-5);
}

TEST(PoolingGroupTest, ComparesStationsByDistanceToTheActiveGroupsSite)
{
    ProjectScope project;
    auto site = MakeStation(1000);
    auto near = StationWithAreaFactor(1001, 1.5);
    auto far = StationWithAreaFactor(1002, 3.0);
    EXPECT_EQ(CompareStationsByGroupDistance(near.get(), far.get()), 0);  // no active group

    CPoolingGroup group;
    group.SetSubjectStation(site.get());
    project.document.SetActivePoolingGroup(&group);
    // With the group active, 1001 (factor 1.5, distance 0.5667) sorts before 1002 (factor 3,
    // distance 1.5354). The comparison gives -1 one way, 1 the other way and 0 for the same
    // station.
    EXPECT_EQ(CompareStationsByGroupDistance(near.get(), far.get()), -1);
    EXPECT_EQ(CompareStationsByGroupDistance(far.get(), near.get()), 1);
    EXPECT_EQ(CompareStationsByGroupDistance(far.get(), far.get()), 0);
    // Cleared before the group leaves scope, so the document is not left pointing at it.
    project.document.SetActivePoolingGroup(nullptr);
}

TEST(PoolingGroupTest, TargetYears)
{
    ProjectScope project;
    auto site = MakeStation(1000);
    // The site has 30 years and the member 20, for 50 in all.
    AddAnnualMaxima(*site, std::vector<float>(30, 10.0f));
    auto member = StationWithAreaFactor(1001, 2.0);
    AddAnnualMaxima(*member, std::vector<float>(20, 5.0f));

    CPoolingGroup group;
    group.SetSubjectStation(site.get());
    group.AddStation(site.get());
    // Only the site, left out: nothing counts, below any positive target.
    for (const int target : {1, 800})
    {
        group.SetTargetYears(target);
        EXPECT_TRUE(group.IsBelowTargetYears(nullptr, true)) << target;
    }
    group.AddStation(member.get());
    group.SetTargetYears(50);
    EXPECT_FALSE(group.IsBelowTargetYears(nullptr, false));       // 30 + 20
    EXPECT_TRUE(group.IsBelowTargetYears(nullptr, true));         // 20
    EXPECT_TRUE(group.IsBelowTargetYears(member.get(), false));   // 30
    group.SetTargetYears(20);
    // 20 years against a target of 20 is not below it: the comparison is strict.
    EXPECT_FALSE(group.IsBelowTargetYears(nullptr, true));
    group.SetTargetYears(0);
    // With both the site and the member left out nothing counts, and 0 is not below a target of 0.
    EXPECT_FALSE(group.IsBelowTargetYears(member.get(), true));
}

TEST(PoolingGroupTest, YearStartAndType)
{
    ProjectScope project;
    auto site = MakeStation(1000);
    AddAnnualMaxima(*site, {10.0f, 12.0f});

    CPoolingGroup group;
    group.SetSubjectStation(site.get());
    group.AddStation(site.get());
    const CDate january(2000, 1, 1, 9, 0, 0);
    // Date validation on, one member, a site with annual maxima: refused.
    EXPECT_FALSE(group.SetYearStart(january));
    // A refused start leaves the default start in place.
    EXPECT_EQ(group.GetYearStart().FormatIso(), "1997-10-01 09:00:00Z");
    group.SetDateValidation(0);
    EXPECT_TRUE(group.SetYearStart(january));
    EXPECT_EQ(group.GetYearType(), "Water year");  // a type was set: kept
}

TEST(PoolingGroupTest, EmptyYearTypeFollowsTheYearStart)
{
    struct Case
    {
        int month, day;
        const char* type;
    };
    // Only the day and month matter here. With no stored type, 1 January gives "Calender year", 1
    // October gives "Water year" and any other day gives "User defined year".
    const Case cases[] = {
        {1, 1, "Calender year"},
        {10, 1, "Water year"},
        {4, 6, "User defined year"},
    };
    for (const Case& c : cases)
    {
        // A site whose AM series was read without a year type.
        CStation site;
        pugi::xml_document document;
        // An empty AnnualMaxima element loads a series with no year type, so the group takes an
        // empty type from its site.
        document.append_child("AnnualMaxima");
        site.GetAnnualMaxima()->LoadXml(document.first_child());
        ASSERT_TRUE(site.GetAnnualMaxima()->GetYearType().empty());

        CPoolingGroup group;
        group.SetSubjectStation(&site);
        ASSERT_TRUE(group.GetYearType().empty());
        EXPECT_TRUE(group.SetYearStart(CDate(2001, c.month, c.day, 9, 0, 0)));
        EXPECT_EQ(group.GetYearType(), c.type) << c.month << "-" << c.day;
    }
}

TEST(PoolingGroupTest, SetSubjectStationTakesTheYearOfItsAnnualMaxima)
{
    CStation site;
    site.GetAnnualMaxima()->SetYearType(CExtString("Calender year"));
    site.GetAnnualMaxima()->SetYearStart(CDate(1997, 1, 1, 9, 0, 0));
    CPoolingGroup group;
    group.SetModified(0);
    // A null site changes nothing, not even the modified flag.
    group.SetSubjectStation(nullptr);
    EXPECT_EQ(group.IsModified(), 0);
    // A real site passes its annual maxima's year type and start to the group and marks the group
    // modified.
    group.SetSubjectStation(&site);
    EXPECT_EQ(group.GetSiteOfInterest(), &site);
    EXPECT_EQ(group.GetYearType(), "Calender year");
    EXPECT_EQ(group.GetYearStart().FormatIso(), "1997-01-01 09:00:00Z");
    EXPECT_EQ(group.IsModified(), 1);
}

// A name is one line of at most 50 characters without blanks at its ends,
// whichever dialog gives it.
TEST(PoolingGroupTest, NamesAreKeptToOneLineWithinTheLimit)
{
    const std::string fifty(50, 'n');
    struct Case
    {
        const char* name;
        std::string given;
        std::string stored;
    };
    // Each control character, and each CR LF pair, becomes one blank, and the ends are trimmed.
    // The cut counts UTF-8 characters and trims a blank it exposes, and a name made only of
    // controls leaves the old name.
    const Case cases[] = {
        {"a pasted line break", "North\nSouth", "North South"},
        {"a tab", "North\tSouth", "North South"},
        {"a Windows line break is one blank", "North\r\nSouth", "North South"},
        {"the line separator and a C1 control", "A\u2028B\u0085C", "A B C"},
        {"a line break at the end", "North\n", "North"},
        {"blanks at the ends", "  North  ", "North"},
        {"blanks inside are the user's", "North  South", "North  South"},
        {"nothing but controls keeps the name", "\r\n\t", "Old"},
        {"fifty characters", fifty, fifty},
        {"cut after fifty", fifty + "xyz", fifty},
        // 49 + "é" is 50 characters in 51 bytes; the cut is after it.
        {"characters, not bytes", std::string(49, 'n') + "\u00e9xyz", std::string(49, 'n') + "\u00e9"},
        {"no blank left at the cut", std::string(49, 'n') + " xyz", std::string(49, 'n')},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CPoolingGroup group;
        // Each case starts from "Old" so that a rejected name can be seen to keep it.
        group.SetName("Old");
        group.SetName(CExtString(c.given));
        EXPECT_EQ(group.GetName(), c.stored);
    }
}

TEST(PoolingGroupTest, NameAndSettingsMarkTheGroupModified)
{
    CPoolingGroup group;
    group.SetLoadBits(CPoolingGroup::kLoadNameMissing | CPoolingGroup::kLoadURBEXTYearUnread);
    group.SetModified(0);
    // An empty name leaves the group unmodified.
    group.SetName("");
    EXPECT_EQ(group.IsModified(), 0);
    // A real name marks the group modified and clears kLoadNameMissing, leaving the other load bit
    // set.
    group.SetName("North");
    EXPECT_EQ(group.GetName(), "North");
    EXPECT_EQ(group.IsModified(), 1);
    EXPECT_EQ(group.GetLoadBits(), CPoolingGroup::kLoadURBEXTYearUnread);

    group.SetModified(0);
    group.SetTargetYears(800);  // unchanged
    // As shown, these three setters and an unchanged target leave the flag at 0; only a changed
    // target sets it.
    group.SetOnlySuitableForPooling(0);
    group.SetDonorURBEXTMax(0.05f);
    group.SetQ5(3.0);
    EXPECT_EQ(group.IsModified(), 0);
    group.SetTargetYears(500);
    EXPECT_EQ(group.IsModified(), 1);

    group.SetModified(0);
    group.SetURBEXTYear(1990);  // only 2000 and 2015
    EXPECT_EQ(group.GetURBEXTYear(), 2015);
    EXPECT_EQ(group.IsModified(), 0);
    group.SetURBEXTYear(2000);
    EXPECT_EQ(group.GetURBEXTYear(), 2000);
    EXPECT_EQ(group.IsModified(), 1);

    group.SetQMEDMethod(4);
    EXPECT_EQ(group.GetQMEDMethodName(), "Catchment Descriptors");
    // A code outside 0 to 7 has an empty name.
    group.SetQMEDMethod(9);
    EXPECT_EQ(group.GetQMEDMethodName(), "");
    group.SetUrbanUserDefined(1);
    EXPECT_EQ(group.GetUrbanisationText(), "User Defined");
}

TEST(PoolingGroupTest, Comments)
{
    ProjectScope project;
    auto site = MakeStation(1000);
    auto member = StationWithAreaFactor(1001, 2.0);
    auto rejected = StationWithAreaFactor(1002, 3.0);
    CPoolingGroup group;
    group.SetSubjectStation(site.get());
    group.AddStation(member.get());
    group.AddRejectedStation(rejected.get());

    group.SetStationComment(1001, "first");
    group.SetStationComment(1001, "replaced");
    group.SetStationComment(1002, "rejected one");
    // 1003 is neither a member nor rejected, so its station comment is the one that pruning
    // removes.
    group.SetStationComment(1003, "gone");
    group.SetDonorComment(1003, "donor note");
    EXPECT_EQ(group.GetComment(1001), "replaced");
    EXPECT_EQ(group.GetComment(4242), "");
    EXPECT_EQ(group.GetDonorComment(4242), "");
    group.PruneStationComments();
    // The comments for 1001 (member) and 1002 (rejected) stay.
    EXPECT_EQ(group.GetStationComments().size(), 2u);
    EXPECT_EQ(group.GetComment(1003), "");
    EXPECT_EQ(group.GetDonorComment(1003), "donor note");  // donor comments are not pruned
}

// A comment is what the save writes for the station: storing another text
// (or a first one, even empty) marks the group modified so that closing
// asks; storing the text it holds does not.
TEST(PoolingGroupTest, CommentsMarkTheGroupModifiedWhenTheyChange)
{
    using Setter = void (CPoolingGroup::*)(std::uint32_t, const CExtString&);
    struct Case
    {
        const char* name;
        Setter set;
        const char* held;  // null: no comment for the station
        const char* stored;
        bool modified;
    };
    const Case cases[] = {
        {"member, first comment", &CPoolingGroup::SetStationComment, nullptr, "Weir rebuilt", true},
        {"member, first comment empty", &CPoolingGroup::SetStationComment, nullptr, "", true},
        {"member, another text", &CPoolingGroup::SetStationComment, "Weir", "Weir rebuilt", true},
        {"member, the same text", &CPoolingGroup::SetStationComment, "Weir", "Weir", false},
        {"donor, first comment", &CPoolingGroup::SetDonorComment, nullptr, "Gauge moved", true},
        {"donor, another text", &CPoolingGroup::SetDonorComment, "Gauge", "Gauge moved", true},
        {"donor, the same text", &CPoolingGroup::SetDonorComment, "Gauge", "Gauge", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CPoolingGroup group;
        // Seeds the held comment through the same setter, then resets the flag so that only the
        // second call is measured.
        if (c.held != nullptr)
            (group.*c.set)(1001, c.held);
        group.SetModified(0);
        (group.*c.set)(1001, c.stored);
        EXPECT_EQ(group.IsModified(), c.modified ? 1 : 0);
    }
}

TEST(PoolingGroupTest, DefaultSiteOptionsFollowTheSitesSuitability)
{
    ProjectScope project;
    struct Case
    {
        bool gauged, pooling, qmed;
        bool atSiteQmed, atSiteCurve;
    };
    // atSiteQmed holds when the site is gauged and suitable for QMED; atSiteCurve holds when it is
    // gauged and suitable for pooling. For example, the third row is gauged and suitable for
    // pooling but not for QMED, so only the curve is used.
    const Case cases[] = {
        {false, true, true, false, false},
        {true, false, false, false, false},
        {true, true, false, false, true},
        {true, false, true, true, false},
        {true, true, true, true, true},
    };
    for (const Case& c : cases)
    {
        auto site = MakeStation(1000);
        // One annual maximum is enough to make the site gauged.
        if (c.gauged)
            AddAnnualMaxima(*site, {10.0f});
        site->GetSuitability()->SetSuitableForPooling(c.pooling, true);
        site->GetSuitability()->SetSuitableForQmed(c.qmed, true);
        CPoolingGroup group;
        group.SetSubjectStation(site.get());
        // The group flag starts false so the check below shows SetDefaultSiteOptions turning it
        // on.
        group.SetDeurbaniseGroupLMoments(false);
        // Starts true so the rows expecting false show the option being switched off.
        group.SetUseAtSiteQMED(true);
        group.SetDefaultSiteOptions();
        EXPECT_EQ(group.GetUseAtSiteQMED(), c.atSiteQmed);
        EXPECT_EQ(group.GetUseAtSiteGrowthCurve(), c.atSiteCurve);
        EXPECT_EQ(group.GetDeurbaniseSiteLMoments(), c.atSiteCurve);
        EXPECT_TRUE(group.GetDeurbaniseGroupLMoments());
        EXPECT_EQ(group.IsSiteGauged(), c.gauged);
    }
}

TEST(PoolingGroupTest, StandardisationValueIsNeverZero)
{
    ProjectScope project;
    CPoolingGroup group;
    // Without a station the value is 1.
    EXPECT_EQ(group.GetStandardisationValue(nullptr), 1.0);

    // Station 1001 gets no flows.
    auto empty = MakeStation(1001);
    auto station = MakeStation(1002);
    AddAnnualMaxima(*station, {10.0f, 30.0f, 20.0f, 60.0f});
    // By median (the project default): QMED = median of 10, 20, 30, 60 = 25.
    project.document.SetUsePotQmed(0);
    ASSERT_EQ(project.document.GetPooledStandardisation(), CDocTarnelQOV::kStandardiseByMedian);
    EXPECT_DOUBLE_EQ(group.GetStandardisationValue(station.get()), 25.0);
    // A station without annual maxima gives 1 in both modes.
    EXPECT_EQ(group.GetStandardisationValue(empty.get()), 1.0);
    // By mean: (10 + 30 + 20 + 60) / 4 = 30.
    project.document.SetPooledStandardiseMode(CDocTarnelQOV::kStandardiseByMean);
    EXPECT_DOUBLE_EQ(group.GetStandardisationValue(station.get()), 30.0);
    EXPECT_EQ(group.GetStandardisationValue(empty.get()), 1.0);
}

TEST(PoolingGroupTest, FittingSettingsAreCopied)
{
    // One user distribution, with the settings' modified flag reset so the copy can be checked to
    // keep 0.
    CDlgUserFitting settings;
    tag_user_parameters gumbel;
    gumbel.name = "Local Gumbel";
    gumbel.code = 1;
    gumbel.location = 10.0;
    gumbel.scale = 3.0;
    settings.SetList({gumbel});
    settings.SetModified(0);

    CPoolingGroup group;
    EXPECT_FALSE(group.HasUserFittingDistributions());
    group.SetFittingSettings(settings);
    // Copying the group carries the fitting settings with it.
    const CPoolingGroup copy(group);
    const CDlgUserFitting copied = copy.GetFittingSettings();
    EXPECT_TRUE(copy.HasUserFittingDistributions());
    EXPECT_EQ(copied.GetUserParameters(0).name, "Local Gumbel");
    EXPECT_EQ(copied.GetUserParameters(0).scale, 3.0);
    EXPECT_EQ(copied.IsModified(), 0);
    // Past the end: an empty name, excluded.
    EXPECT_TRUE(copied.GetUserParameters(1).name.empty());
    // Index -1 gives the same excluded entry.
    EXPECT_NE(copied.GetUserParameters(-1).excluded, 0);
}

}  // namespace
