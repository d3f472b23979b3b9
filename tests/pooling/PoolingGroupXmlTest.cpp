/*
 * Tests how a pooling group is written to and read from its XML element. SaveXml must produce the
 * exact layout, and the child order and urbanisation children that depend on the method year.
 * LoadXml must fall back to defaults and report problems through load bits, load messages, load
 * notes and the project's message service. The fixture opens a project over a synthetic dataset
 * with the site 1000 and stations 1001 to 1006, and keeps a supplementary 2001 in its own folder.
 * Each test builds a group and writes it into a pugixml document, or reads hand-made element text,
 * then checks the text, the nodes or the getters. The round trip reads the written text in a
 * second project on the same dataset and must write the same text again.
 */
#include "pooling/PoolingGroup.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "pooling/DonorGroup.h"
#include "pooling/PoolingDatasetSupport.h"
#include "project/DocTarnelQOV.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/Station.h"

namespace
{

using pooling_test::MakeDatasetStation;

// Saves with a two-space indent and no XML declaration, so the text starts at the PoolingGroup
// element and can be compared with hand-written raw strings that end in a newline.
std::string Print(const pugi::xml_document& document)
{
    std::ostringstream out;
    document.save(out, "  ", pugi::format_indent | pugi::format_no_declaration);
    return out.str();
}

// Uses a fresh document on every call, so one save never adds to another and each comparison sees
// only this group's element.
std::string SaveText(const CPoolingGroup& group)
{
    pugi::xml_document document;
    group.SaveXml(document);
    return Print(document);
}

// Collects the names of all child nodes in document order, so tests can compare element order as a
// whole. A text child has an empty name in pugixml, so stray text would make the comparison fail.
std::vector<std::string> ChildNames(const pugi::xml_node& node)
{
    std::vector<std::string> names;
    for (const pugi::xml_node child : node.children())
        names.emplace_back(child.name());
    return names;
}

// Lists are compared by station number rather than by pointer. The round trip reads into a second
// project whose station objects differ from the first one's, but the numbers and their order must
// match.
std::vector<std::uint32_t> MemberNumbers(const std::vector<CStation*>& stations)
{
    std::vector<std::uint32_t> numbers;
    for (const CStation* station : stations)
        numbers.push_back(station->GetNumber());
    return numbers;
}

// Stations 1001 to 1006 in the dataset, 1000 the site of interest; station
// 2001 in a supplementary folder.
class PoolingGroupXmlTest : public pooling_test::PoolingDatasetTest
{
protected:
    // The six dataset stations differ only in their second argument. The site 1000 comes from the
    // base fixture. ASSERT_TRUE inside this helper ends only Open on failure, and the calling test
    // carries on.
    void Open(int methodYear = CDocTarnelQOV::kMethodYear2008)
    {
        PoolingDatasetTest::Open({MakeDatasetStation(1001, 1.1, 20), MakeDatasetStation(1002, 1.2, 20),
                                  MakeDatasetStation(1003, 1.3, 20), MakeDatasetStation(1004, 1.4, 20),
                                  MakeDatasetStation(1005, 1.5, 20), MakeDatasetStation(1006, 1.6, 20)},
                                 methodYear);
        // The folder is created before the writer is asked to put 2001.xml in it;
        // create_directories does nothing when the folder already exists.
        std::filesystem::create_directories(SupplementaryFolder());
        std::string error;
        ASSERT_TRUE(WriteSyntheticStation(SupplementaryFolder(), MakeDatasetStation(2001, 2.0, 15), true, false,
                                          std::string(), &error))
            << error;
    }

    // The path is turned into a string, so callers append "/2001.xml" by plain concatenation.
    std::string SupplementaryFolder() const { return m_folder / "supplementary"; }

    // Loads a new copy of 2001 each time, marks it supplementary and hands it to the project. The
    // pointer returned belongs to the project.
    CStation* AddSupplementaryStation()
    {
        std::unique_ptr<CStation> station = LoadStation(SupplementaryFolder() + "/2001.xml");
        station->SetSupplementary(1);
        return AddToProject(std::move(station));
    }

    // Reads the element text into the group.
    static int Load(CPoolingGroup& group, const std::string& text)
    {
        // A malformed text fails this expectation, but LoadXml still runs; it then gets the empty
        // node that child() returns for a missing element.
        pugi::xml_document document;
        EXPECT_TRUE(document.load_string(text.c_str()));
        return group.LoadXml(document.child("PoolingGroup"));
    }

    // The fixture's own group, used by tests that read into m_group and then inspect the fixture's
    // project.
    int Load(const std::string& text) { return Load(m_group, text); }

    static CStation* AddTo(CDocTarnelQOV& document, std::unique_ptr<CStation> station)
    {
        // The raw pointer is taken before the unique_ptr is passed to the document, which owns the
        // station from then on.
        CStation* raw = station.get();
        document.AddStation(station, false);
        return raw;
    }
};

// Sets nearly every field the 2008 element carries and compares the whole text. Fields left unset
// show the constructor's defaults: ReturnPeriod 800, DateValidation, OnlySitesSuitableForPooling
// and DeurbaniseGroupLMoments true, BCW 0 and Q5, Q10, BFI -1.
TEST_F(PoolingGroupXmlTest, ElementOfA2008Group)
{
    Open();
    m_group.SetName("Test at Reference");
    // The site is a member here, but it shows up only as includeInGroup on SiteOfInterest and
    // never as a Station entry under NRFA.
    m_group.AddStation(m_site);
    m_group.AddStation(AddProjectStation(1001));
    m_group.AddRejectedStation(AddProjectStation(1002));
    m_group.SetUrbextLimit(0.05f);
    m_group.SetUseAtSiteQMED(true);
    m_group.SetUseAtSiteGrowthCurve(true);
    m_group.SetUrbanStrategy(true);
    m_group.SetUrbanUserDefined(1);
    m_group.SetUserPrimp(12.5);
    m_group.SetUserImperviousFactor(0.3);
    m_group.SetUserUrbanArea(2.25);
    m_group.SetQMEDMethod(5);
    m_group.SetUserDefinedValue(42.125);
    m_group.SetURBEXTYear(2000);
    // A donor comment is kept and written under Donors even though the group has no donor group
    // and 1003 is not a donor.
    m_group.SetDonorComment(1003, "near");
    m_group.SetStationComment(1001, "ok");
    // Set after 1001, yet written first: suitability comments come out in ascending station
    // number. Number 7 is in neither list and is still written.
    m_group.SetStationComment(7, "first");

    // Written by hand from the element's layout: reals with six decimals
    // (the float limits 0.05 and 0.03 widened first), the site as attributes
    // only, unedited dataset stations in the short form, comments by number.
    // The user QMED value switched the at-site QMED option off.
    const std::string expected = R"(<PoolingGroup name="Test at Reference">
  <SiteOfInterest number="1000" includeInGroup="true" />
  <URBEXTMax>0.050000</URBEXTMax>
  <SmallCatchmentMethod>false</SmallCatchmentMethod>
  <OnlySitesSuitableForPooling>true</OnlySitesSuitableForPooling>
  <UseAtSiteDataQMED>false</UseAtSiteDataQMED>
  <UseAtSiteDataGrowthCurve>true</UseAtSiteDataGrowthCurve>
  <DeurbaniseSiteLMoments>false</DeurbaniseSiteLMoments>
  <DeurbaniseGroupLMoments>true</DeurbaniseGroupLMoments>
  <Urbanisation>
    <Strategy>URBANSTRATEGY</Strategy>
    <AdjustmentSelected>true</AdjustmentSelected>
    <UserDefined>true</UserDefined>
    <Primp>12.500000</Primp>
    <ImperviousFactor>0.300000</ImperviousFactor>
    <UrbanArea>2.250000</UrbanArea>
  </Urbanisation>
  <QMED>
    <EstimationMethod>5</EstimationMethod>
    <UserDefinedValue>42.125000</UserDefinedValue>
    <BCW>0.000000</BCW>
    <Q5>-1.000000</Q5>
    <Q10>-1.000000</Q10>
    <BFI>-1.000000</BFI>
  </QMED>
  <DateValidation>true</DateValidation>
  <ReturnPeriod>800</ReturnPeriod>
  <URBEXTYear>2000</URBEXTYear>
  <DonorURBEXTMax>0.030000</DonorURBEXTMax>
  <DonorQMEDSuitableOnly>true</DonorQMEDSuitableOnly>
  <Donors>
    <DonorComments>
      <Comment stationNumber="1003">near</Comment>
    </DonorComments>
  </Donors>
  <Stations>
    <NRFA>
      <Station number="1001" modified="false" />
    </NRFA>
    <Supplementary />
  </Stations>
  <RejectedStations>
    <NRFA>
      <Station number="1002" modified="false" />
    </NRFA>
    <Supplementary />
  </RejectedStations>
  <SuitabilityComments>
    <Comment stationNumber="7">first</Comment>
    <Comment stationNumber="1001">ok</Comment>
  </SuitabilityComments>
</PoolingGroup>
)";
    // The empty Supplementary elements and the DonorComments under Donors show that these
    // containers are written even when they hold little or nothing.
    EXPECT_EQ(SaveText(m_group), expected);
}

// Saves one group under each method year by switching the document's year between saves. The
// top-level order is the same for both years, while the Urbanisation children and the strategy
// name change.
TEST_F(PoolingGroupXmlTest, UrbanisationFollowsTheMethodYear)
{
    Open();
    m_group.SetUrbanUserValue(0.25);
    m_group.SetUrbanValueKind(2);
    // Only the site is placed in the rejected list, which leaves the RejectedStations element
    // without any Station node.
    m_group.AddRejectedStation(m_site);
    struct Case
    {
        int methodYear;
        std::vector<std::string> urbanisation;
        const char* strategy;
    };
    const Case cases[] = {
        {2008, {"Strategy", "AdjustmentSelected", "UserDefined", "Primp", "ImperviousFactor", "UrbanArea"},
         "URBANSTRATEGY"},
        {2025, {"Strategy", "AdjustmentSelected", "UserDefined", "UserValue", "UserValueType"}, "URBANSTRATEGY2025"},
    };
    const std::vector<std::string> order = {
        "SiteOfInterest", "URBEXTMax", "SmallCatchmentMethod", "OnlySitesSuitableForPooling", "UseAtSiteDataQMED",
        "UseAtSiteDataGrowthCurve", "DeurbaniseSiteLMoments", "DeurbaniseGroupLMoments", "Urbanisation", "QMED",
        "DateValidation", "ReturnPeriod", "URBEXTYear", "DonorURBEXTMax", "DonorQMEDSuitableOnly", "Donors",
        "Stations", "RejectedStations", "SuitabilityComments"};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.methodYear);
        // The group reads the method year when it saves, so changing the document alone changes
        // what the next SaveXml writes.
        ASSERT_TRUE(m_document.SetMethodYear(c.methodYear));
        pugi::xml_document document;
        m_group.SaveXml(document);
        const pugi::xml_node group = document.child("PoolingGroup");
        // The document holds the PoolingGroup element and nothing else, so no other top-level
        // nodes are written.
        EXPECT_EQ(ChildNames(document), std::vector<std::string>{"PoolingGroup"});
        EXPECT_EQ(ChildNames(group), order);
        EXPECT_EQ(ChildNames(group.child("Urbanisation")), c.urbanisation);
        EXPECT_STREQ(group.child("Urbanisation").child_value("Strategy"), c.strategy);
        // The site in the rejected list: an attribute, no Station entry.
        EXPECT_STREQ(group.child("SiteOfInterest").attribute("rejectedFromGroup").value(), "true");
        EXPECT_FALSE(group.child("SiteOfInterest").attribute("includeInGroup"));
        // find_node searches every descendant depth first, so a Station under either NRFA or
        // Supplementary would fail this check.
        EXPECT_FALSE(group.child("RejectedStations").find_node([](pugi::xml_node n) {
            return std::string_view(n.name()) == "Station";
        }));
    }
    // The loop leaves the document on 2025. The user value set earlier is written with six
    // decimals and its kind as an integer, so both survive from before the year was switched.
    pugi::xml_document document;
    m_group.SaveXml(document);
    EXPECT_STREQ(document.child("PoolingGroup").child("Urbanisation").child_value("UserValue"), "0.250000");
    EXPECT_STREQ(document.child("PoolingGroup").child("Urbanisation").child_value("UserValueType"), "2");
}

// Each case pins down when a member gets the short entry (number and modified only) and when it
// gets the full one. Only an unedited, unchanged dataset station is short. Supplementary stations
// are always full. The edited flag forces the full form, but "modified" follows whether the
// contents differ from the file: an edited station with matching checksums still says false.
TEST_F(PoolingGroupXmlTest, ShortAndFullStationForms)
{
    Open();
    enum class Change
    {
        None,
        EditedAndChanged,
        EditedOnly,
        ChangedOnly,
    };
    struct Case
    {
        const char* what;
        bool supplementary;
        Change change;
        const char* list;      // where the entry goes
        bool full;
        const char* modified;  // its "modified"
    };
    const Case cases[] = {
        {"unedited dataset station", false, Change::None, "NRFA", false, "false"},
        {"edited and changed", false, Change::EditedAndChanged, "NRFA", true, "true"},
        {"marked edited, checksums agree", false, Change::EditedOnly, "NRFA", true, "false"},
        {"changed, not marked", false, Change::ChangedOnly, "NRFA", true, "true"},
        {"supplementary station", true, Change::None, "Supplementary", true, "false"},
        {"changed supplementary station", true, Change::ChangedOnly, "Supplementary", true, "true"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh copy is loaded for each case, so a name changed in one case never carries into
        // the next.
        std::unique_ptr<CStation> station =
            LoadStation(c.supplementary ? SupplementaryFolder() + "/2001.xml" : StationPath(1001));
        if (c.change == Change::EditedAndChanged || c.change == Change::ChangedOnly)
            station->SetName("Changed Water");
        if (c.change == Change::EditedAndChanged || c.change == Change::EditedOnly)
            station->SetEdited(1);
        // The group is declared after the station it points to, so it is destroyed first and never
        // outlives that station. The project does not own this station.
        CPoolingGroup group;
        group.SetSubjectStation(m_site);
        // The site is both subject and member, which is why the expected count of Station nodes
        // below is one and not two.
        group.AddStation(m_site);
        group.AddStation(station.get());

        pugi::xml_document document;
        group.SaveXml(document);
        const pugi::xml_node stations = document.child("PoolingGroup").child("Stations");
        const pugi::xml_node entry = stations.child(c.list).child("Station");
        ASSERT_TRUE(entry);
        // One entry in all: never one for the site.
        EXPECT_EQ(stations.select_nodes(".//Station").size(), 1u);
        EXPECT_STREQ(entry.attribute("number").value(), c.supplementary ? "2001" : "1001");
        EXPECT_STREQ(entry.attribute("modified").value(), c.modified);
        EXPECT_EQ(static_cast<bool>(entry.child("QOVDescriptors")), c.full);
        if (!c.full)
        {
            // Two attributes, number and modified, make up the whole short entry.
            EXPECT_EQ(std::distance(entry.attributes_begin(), entry.attributes_end()), 2);
        }
    }
}

// Donor candidates are passed in as owned stations, and the donor group keeps them. The bool given
// to AddDonor comes out as deurbanisedQMED. A candidate that is not selected is written with no
// deurbanisedQMED attribute at all. Each Donor entry holds a single Station child in the same
// short or full form as members.
TEST_F(PoolingGroupXmlTest, DonorEntries)
{
    Open();
    auto donors = std::make_unique<CDonorGroup>(m_site, 10, true, 0.03f, false);
    donors->AddCandidate(LoadStation(StationPath(1001)));
    std::unique_ptr<CStation> changed = LoadStation(StationPath(1002));
    changed->SetName("Changed Water");
    // Only the name differs from the dataset file, so this candidate is written in full with
    // modified="true" even though it was never marked edited.
    donors->AddCandidate(std::move(changed));
    std::unique_ptr<CStation> supplementary = LoadStation(SupplementaryFolder() + "/2001.xml");
    supplementary->SetSupplementary(1);
    donors->AddCandidate(std::move(supplementary));
    // AddDonor takes station numbers, so both donors must already be candidates. The ASSERTs stop
    // the test if selection fails.
    ASSERT_TRUE(donors->AddDonor(1001, true));
    ASSERT_TRUE(donors->AddDonor(2001, false));
    m_group.SetDonorGroup(std::move(donors));

    pugi::xml_document document;
    m_group.SaveXml(document);
    const pugi::xml_node donorsNode = document.child("PoolingGroup").child("Donors");
    struct Expected
    {
        const char* station;
        const char* supplementary;
        const char* selected;
        const char* deurbanised;  // null: no attribute
        bool full;
        const char* modified;
    };
    // Candidate order: by centroid distance to the site, 1 km for 1001 and
    // 2001, 2 km for 1002 (equal distances keep the order of adding).
    const Expected expected[] = {
        {"1001", "false", "true", "true", false, "false"},
        {"2001", "true", "true", "false", true, "false"},
        {"1002", "false", "false", nullptr, true, "true"},
    };
    std::vector<pugi::xml_node> entries;
    // Iterates only Donor children; the DonorComments element under Donors is left out by its
    // name.
    for (const pugi::xml_node donor : donorsNode.children("Donor"))
        entries.push_back(donor);
    // Checked before indexing, so a missing entry ends the test instead of reading past the end of
    // expected.
    ASSERT_EQ(entries.size(), std::size(expected));
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        SCOPED_TRACE(i);
        const pugi::xml_node donor = entries[i];
        const Expected& e = expected[i];
        EXPECT_STREQ(donor.attribute("station").value(), e.station);
        EXPECT_STREQ(donor.attribute("supplementaryStation").value(), e.supplementary);
        EXPECT_STREQ(donor.attribute("selected").value(), e.selected);
        if (e.deurbanised)
            EXPECT_STREQ(donor.attribute("deurbanisedQMED").value(), e.deurbanised);
        else
            EXPECT_FALSE(donor.attribute("deurbanisedQMED"));
        const pugi::xml_node station = donor.child("Station");
        EXPECT_EQ(ChildNames(donor), std::vector<std::string>{"Station"});
        EXPECT_EQ(static_cast<bool>(station.child("QOVDescriptors")), e.full);
        EXPECT_STREQ(station.attribute("modified").value(), e.modified);
    }
    // DonorComments comes last under Donors even though this group set no donor comments.
    EXPECT_EQ(ChildNames(donorsNode).back(), "DonorComments");
}

// An empty element must leave every field at its fallback. Booleans are false even where a fresh
// group defaults to true, as ElementOfA2008Group shows for DateValidation,
// OnlySitesSuitableForPooling, DeurbaniseGroupLMoments and DonorQMEDSuitableOnly. The bits 0x8 and
// 0x10 go with the ReturnPeriod and URBEXTYear fallbacks seen in ValuesAsRead.
TEST_F(PoolingGroupXmlTest, MissingElementsGiveTheDefaults)
{
    Open();
    // LoadXml returns 0 here even though several fallbacks were used; the load bits report them
    // instead.
    EXPECT_EQ(Load("<PoolingGroup/>"), 0);
    EXPECT_EQ(m_group.GetLoadBits(), 0x1 | 0x8 | 0x10);
    EXPECT_EQ(m_group.GetName(), "");
    EXPECT_EQ(m_group.GetTargetYears(), 800);
    EXPECT_EQ(m_group.GetURBEXTYear(), 2015);
    EXPECT_FLOAT_EQ(m_group.GetUrbextLimit(), 0.0f);
    EXPECT_FLOAT_EQ(m_group.GetDonorURBEXTMax(), 0.03f);
    EXPECT_EQ(m_group.GetQMEDMethod(), 0);
    EXPECT_EQ(m_group.GetChannelWidth(), 0.0);
    EXPECT_EQ(m_group.GetQ5(), -1.0);
    EXPECT_EQ(m_group.GetQ10(), -1.0);
    EXPECT_EQ(m_group.GetBFI(), -1.0);
    EXPECT_EQ(m_group.GetUserDefinedValue(), -1.0);
    // Every boolean false, whatever the constructor's default.
    EXPECT_EQ(m_group.GetDateValidation(), 0);
    EXPECT_EQ(m_group.GetOnlySuitableForPooling(), 0);
    EXPECT_EQ(m_group.GetSmallCatchment(), 0);
    EXPECT_FALSE(m_group.GetDonorQMEDSuitableOnly());
    EXPECT_FALSE(m_group.GetDeurbaniseGroupLMoments());
    EXPECT_FALSE(m_group.GetDeurbaniseSiteLMoments());
    EXPECT_FALSE(m_group.GetUseAtSiteQMED());
    EXPECT_FALSE(m_group.GetUseAtSiteGrowthCurve());
    EXPECT_FALSE(m_group.GetUrbanAdjustment());
    EXPECT_EQ(m_group.IsUrbanUserDefined(), 0);
    EXPECT_EQ(m_group.GetUrbanStrategy(), nullptr);
    EXPECT_EQ(m_group.GetCurrentDonorGroup(), nullptr);
    EXPECT_EQ(m_group.GetStationCount(), 0);
    EXPECT_EQ(m_group.GetRejectedStationCount(), 0);
    EXPECT_TRUE(m_group.GetStationComments().empty());
    EXPECT_TRUE(m_group.GetDonorComments().empty());
    // Reading never marks a group modified, even when values fell back.
    EXPECT_EQ(m_group.IsModified(), 0);
    // QMED by method 0 is -1; a rural site's UAF is (1 + 0)^x = 1.
    EXPECT_EQ(m_group.GetQmed(), -1.0);
    EXPECT_DOUBLE_EQ(m_group.GetUrbanAdjustmentFactor(), 1.0);
}

// Each case reads a short element into a fresh group and checks the bits and values. ReturnPeriod
// "x" or "-5" falls back to 800 and sets 0x8. URBEXTYear 2000 and 1990 are taken, as is " 2000 "
// with spaces. 1991, and even a literal 2015, give 2015 with 0x10. A number that cannot be read
// leaves the field at its default: DonorURBEXTMax stays 0.03 and Q10 stays -1.
TEST_F(PoolingGroupXmlTest, ValuesAsRead)
{
    Open();
    struct Case
    {
        const char* element;  // the children of PoolingGroup name="g"
        int bits;
        std::function<void(const CPoolingGroup&)> check;
    };
    const Case cases[] = {
        {"<ReturnPeriod>500</ReturnPeriod><URBEXTYear>2000</URBEXTYear>", 0,
         [](const CPoolingGroup& g) { EXPECT_EQ(g.GetTargetYears(), 500); }},
        {"<ReturnPeriod>x</ReturnPeriod><URBEXTYear>2000</URBEXTYear>", 0x8,
         [](const CPoolingGroup& g) { EXPECT_EQ(g.GetTargetYears(), 800); }},
        {"<ReturnPeriod>-5</ReturnPeriod><URBEXTYear>2000</URBEXTYear>", 0x8,
         [](const CPoolingGroup& g) { EXPECT_EQ(g.GetTargetYears(), 800); }},
        {"<ReturnPeriod>500</ReturnPeriod><URBEXTYear>1990</URBEXTYear>", 0,
         [](const CPoolingGroup& g) { EXPECT_EQ(g.GetURBEXTYear(), 1990); }},
        {"<ReturnPeriod>500</ReturnPeriod><URBEXTYear>2015</URBEXTYear>", 0x10,
         [](const CPoolingGroup& g) { EXPECT_EQ(g.GetURBEXTYear(), 2015); }},
        {"<ReturnPeriod>500</ReturnPeriod><URBEXTYear>1991</URBEXTYear>", 0x10,
         [](const CPoolingGroup& g) { EXPECT_EQ(g.GetURBEXTYear(), 2015); }},
        {"<ReturnPeriod>500</ReturnPeriod><URBEXTYear> 2000 </URBEXTYear>", 0,
         [](const CPoolingGroup& g) { EXPECT_EQ(g.GetURBEXTYear(), 2000); }},
        // Booleans are true only for exactly "true".
        {"<ReturnPeriod>1</ReturnPeriod><URBEXTYear>2000</URBEXTYear>"
         "<OnlySitesSuitableForPooling>True</OnlySitesSuitableForPooling><DateValidation>true</DateValidation>",
         0,
         [](const CPoolingGroup& g) {
             // "True" with a capital is not exactly "true", so the option stays off while
             // DateValidation is on.
             EXPECT_EQ(g.GetOnlySuitableForPooling(), 0);
             EXPECT_EQ(g.GetDateValidation(), 1);
         }},
        // The site attributes: "includeInGroup" exactly "true", but
        // "rejectedFromGroup" any XML yes.
        {"<SiteOfInterest number=\"1000\" includeInGroup=\"True\" rejectedFromGroup=\"yes\"/>"
         "<ReturnPeriod>1</ReturnPeriod><URBEXTYear>2000</URBEXTYear>",
         0,
         [](const CPoolingGroup& g) {
             // includeInGroup="True" fails the exact test, while "yes" passes as a pugixml
             // boolean, so the site goes only to the rejected list.
             EXPECT_EQ(g.GetStationCount(), 0);
             EXPECT_EQ(g.GetRejectedStationCount(), 1);
         }},
        {"<SiteOfInterest number=\"1000\" includeInGroup=\"true\" rejectedFromGroup=\"no\"/>"
         "<ReturnPeriod>1</ReturnPeriod><URBEXTYear>2000</URBEXTYear>",
         0,
         [](const CPoolingGroup& g) {
             // Here "no" reads as false and includeInGroup is exactly "true", so the site is a
             // member and not rejected.
             EXPECT_EQ(g.GetStationCount(), 1);
             EXPECT_EQ(g.GetRejectedStationCount(), 0);
         }},
        // MemberNumbers: reals and floats, an unreadable one keeps the field.
        {"<URBEXTMax>0.05</URBEXTMax><DonorURBEXTMax>abc</DonorURBEXTMax><ReturnPeriod>1</ReturnPeriod>"
         "<URBEXTYear>2000</URBEXTYear><QMED><EstimationMethod>5</EstimationMethod>"
         "<UserDefinedValue>42.5</UserDefinedValue><BCW>7.25</BCW><Q5>1.5</Q5><Q10>x</Q10></QMED>",
         0,
         [](const CPoolingGroup& g) {
             EXPECT_FLOAT_EQ(g.GetUrbextLimit(), 0.05f);
             EXPECT_FLOAT_EQ(g.GetDonorURBEXTMax(), 0.03f);
             EXPECT_EQ(g.GetQMEDMethod(), 5);
             EXPECT_EQ(g.GetChannelWidth(), 7.25);
             EXPECT_EQ(g.GetQ5(), 1.5);
             EXPECT_EQ(g.GetQ10(), -1.0);
             // Recalculated after reading: method 5 is the user's value.
             EXPECT_EQ(g.GetQmed(), 42.5);
         }},
        {"<ReturnPeriod>1</ReturnPeriod><URBEXTYear>2000</URBEXTYear><Urbanisation><Strategy>x</Strategy>"
         "<AdjustmentSelected>true</AdjustmentSelected><UserDefined>true</UserDefined><Primp>10</Primp>"
         "<ImperviousFactor>0.3</ImperviousFactor><UrbanArea>2</UrbanArea><UserValue>0.5</UserValue>"
         "</Urbanisation>",
         0,
         [](const CPoolingGroup& g) {
             // A Strategy text of "x" still yields a strategy object. In 2008 the Primp,
             // ImperviousFactor and UrbanArea inputs are read, while UserValue is skipped.
             ASSERT_NE(g.GetUrbanStrategy(), nullptr);
             EXPECT_TRUE(g.GetUrbanAdjustment());
             EXPECT_EQ(g.IsUrbanUserDefined(), 1);
             EXPECT_EQ(g.GetPRimp(), 10.0);
             EXPECT_EQ(g.GetImperviousFactor(), 0.3);
             EXPECT_EQ(g.GetUrbanArea(), 2.0);
             EXPECT_EQ(g.GetUrbanUserValue(), 0.0);  // a 2025 value, not read in 2008
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.element);
        CPoolingGroup group;
        // The site is set before reading, since some cases check figures such as QMED that the
        // group works out again after loading.
        group.SetSubjectStation(m_site);
        EXPECT_EQ(Load(group, std::string("<PoolingGroup name=\"g\">") + c.element + "</PoolingGroup>"), 0);
        EXPECT_EQ(group.GetLoadBits(), c.bits);
        EXPECT_EQ(group.GetName(), "g");
        EXPECT_EQ(group.IsModified(), 0);
        c.check(group);
    }
}

// The 2025 UAF written out from its published equation (not the
// program's) for BFIHOST19 (scaled) 0.5, the reference site's.
double HandUAF2025(double urbext)
{
    const double a = 0.3 * urbext;
    return std::pow(1.0 + a, 1.8838) * std::pow(1.0 + a * (70.0 / (67.0674 - 63.82 * 0.5) - 1.0), 3.52);
}

// A 2025 group's user urbanisation inputs: a proportion from 0 to 1 and one
// of the three kinds of value are taken; anything else refuses both with a
// load note, and the group uses the site's URBEXT2015 (0.1) as if the user
// had defined none, also when the group is written back.
TEST_F(PoolingGroupXmlTest, UserUrbanisation2025OutsideItsRangeIsRefusedWithANote)
{
    Open(CDocTarnelQOV::kMethodYear2025);
    CCatchmentDescriptors& descriptors = *m_site->GetDescriptors();
    descriptors.SetURBEXT(0.1, 2015);
    // The hand equation assumes this value, so the test stops here if the site's descriptors
    // differ.
    ASSERT_DOUBLE_EQ(descriptors.GetBFIHOST19Scaled(), 0.5);
    struct Case
    {
        const char* value;
        const char* kind;
        double uaf;           // the published equation's
        const char* refusal;  // null when taken
    };
    // 0 and 1 are both taken as bounds, while 1.000001 is refused. A proportion of 0 gives a UAF
    // of exactly 1. A refused case always uses the site's 0.1, which gives UAF ≈ 1.172 whatever
    // the input was. When both inputs fail, the two reasons are joined with "; ", value first.
    const Case cases[] = {
        {"0.2", "0", HandUAF2025(0.2), nullptr},
        {"1", "0", HandUAF2025(1.0), nullptr},
        {"0", "0", 1.0, nullptr},
        // Built-up extents: URBEXT = 0.6469 x the proportion.
        {"0.5", "2", HandUAF2025(0.5 * 0.6469), nullptr},
        {"-0.3", "0", HandUAF2025(0.1), "UserValue '-0.3' is outside 0 to 1"},
        {"5", "0", HandUAF2025(0.1), "UserValue '5' is outside 0 to 1"},
        {"-5", "1", HandUAF2025(0.1), "UserValue '-5' is outside 0 to 1"},
        {"1.000001", "0", HandUAF2025(0.1), "UserValue '1.000001' is outside 0 to 1"},
        {"nan", "0", HandUAF2025(0.1), "UserValue 'nan' is no number"},
        {"abc", "0", HandUAF2025(0.1), "UserValue 'abc' is no number"},
        {"0.2", "7", HandUAF2025(0.1), "UserValueType '7' is not a kind of value"},
        {"5", "-1", HandUAF2025(0.1),
         "UserValue '5' is outside 0 to 1; UserValueType '-1' is not a kind of value"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(fmt::format("{} of kind {}", c.value, c.kind));
        CPoolingGroup group;
        group.SetSubjectStation(m_site);
        EXPECT_EQ(Load(group, fmt::format("<PoolingGroup name=\"g\"><ReturnPeriod>1</ReturnPeriod>"
                                          "<URBEXTYear>2015</URBEXTYear><Urbanisation>"
                                          "<AdjustmentSelected>true</AdjustmentSelected><UserDefined>true</UserDefined>"
                                          "<UserValue>{}</UserValue><UserValueType>{}</UserValueType>"
                                          "</Urbanisation></PoolingGroup>",
                                          c.value, c.kind)),
                  0);
        // 1e-5 allows for rounding differences between the program's evaluation and the hand
        // equation.
        EXPECT_NEAR(group.GetUrbanAdjustmentFactor(), c.uaf, 1e-5);
        EXPECT_EQ(group.IsUrbanUserDefined(), c.refusal ? 0 : 1);
        // The note quotes the input as read and gives the site's URBEXT with four decimals.
        const std::vector<CExtString> notes =
            c.refusal ? std::vector<CExtString>{fmt::format("Pooling group 'g': the user urbanisation inputs are "
                                                            "refused ({}), so the site's URBEXT 0.1000 is used.",
                                                            c.refusal)}
                      : std::vector<CExtString>{};
        EXPECT_EQ(group.GetLoadNotes(), notes);
        // A refusal changes what is used and written, yet the group still counts as unmodified
        // after reading.
        EXPECT_EQ(group.IsModified(), 0);
        pugi::xml_document written;
        group.SaveXml(written);
        // A refused input is written back as UserDefined false, so a saved file no longer claims a
        // user value.
        EXPECT_STREQ(written.child("PoolingGroup").child("Urbanisation").child_value("UserDefined"),
                     c.refusal ? "false" : "true");
    }
}

// A 2025 group that does not use a user urbanisation value (UserDefined
// false) keeps a stray value outside 0 to 1 as read, without a note, and
// writes it back as it was read; the group uses the site's URBEXT2015 (0.1)
// throughout. What cannot be kept at all (no number, no kind of value) is
// still told. The same values with UserDefined true are refused (above).
TEST_F(PoolingGroupXmlTest, AStrayUserUrbanisationValueOfAGroupThatDoesNotUseItIsKeptAsRead)
{
    // Only the UserDefined flag differs from the test above, and that flag decides whether an
    // out-of-range value is refused or kept.
    Open(CDocTarnelQOV::kMethodYear2025);
    m_site->GetDescriptors()->SetURBEXT(0.1, 2015);
    struct Case
    {
        const char* value;
        const char* kind;
        const char* written;  // UserValue written back
        const char* refusal;  // null when kept
    };
    // Kept values are written with six decimals whatever their range. A value that is no number is
    // written as 0.000000, and a kind that cannot be kept also drops the value to 0.000000.
    const Case cases[] = {
        {"5", "0", "5.000000", nullptr},
        {"-0.3", "1", "-0.300000", nullptr},
        {"1.000001", "2", "1.000001", nullptr},
        {"0.2", "0", "0.200000", nullptr},
        {"abc", "0", "0.000000", "UserValue 'abc' is no number"},
        {"0.2", "7", "0.000000", "UserValueType '7' is not a kind of value"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(fmt::format("{} of kind {}", c.value, c.kind));
        CPoolingGroup group;
        group.SetSubjectStation(m_site);
        EXPECT_EQ(Load(group, fmt::format("<PoolingGroup name=\"g\"><ReturnPeriod>1</ReturnPeriod>"
                                          "<URBEXTYear>2015</URBEXTYear><Urbanisation>"
                                          "<AdjustmentSelected>true</AdjustmentSelected><UserDefined>false</UserDefined>"
                                          "<UserValue>{}</UserValue><UserValueType>{}</UserValueType>"
                                          "</Urbanisation></PoolingGroup>",
                                          c.value, c.kind)),
                  0);
        EXPECT_EQ(group.IsUrbanUserDefined(), 0);
        // Since UserDefined is false, the stray value never enters the figure, which stays at the
        // site's 0.1 (UAF ≈ 1.172).
        EXPECT_NEAR(group.GetUrbanAdjustmentFactor(), HandUAF2025(0.1), 1e-5);
        const std::vector<CExtString> notes =
            c.refusal ? std::vector<CExtString>{fmt::format("Pooling group 'g': the user urbanisation inputs are "
                                                            "refused ({}), so the site's URBEXT 0.1000 is used.",
                                                            c.refusal)}
                      : std::vector<CExtString>{};
        EXPECT_EQ(group.GetLoadNotes(), notes);
        EXPECT_EQ(group.IsModified(), 0);
        pugi::xml_document written;
        group.SaveXml(written);
        const pugi::xml_node urbanisation = written.child("PoolingGroup").child("Urbanisation");
        EXPECT_STREQ(urbanisation.child_value("UserDefined"), "false");
        EXPECT_STREQ(urbanisation.child_value("UserValue"), c.written);
        // The kind is compared only when kept, since a refused kind is not written back as read.
        if (!c.refusal)
            EXPECT_STREQ(urbanisation.child_value("UserValueType"), c.kind);
    }
}

// A file may pair a QMED method with the other setting of the at-site QMED
// option (as earlier versions wrote them): the option follows the method, the
// UAF is computed before the QMED it de-urbanises, and only an observed QMED
// is divided by it. The site: AREA 100, SAAR 1000, FARL 1, BFIHOST19 0.5,
// URBEXT2000 0.1, twenty annual maxima with the median 11.
TEST_F(PoolingGroupXmlTest, TheOptionFollowsTheMethodAndTheUafComesFirst)
{
    Open();
    m_site->GetDescriptors()->SetURBEXT(0.1, 2000);
    // fu = 0.3 × 1.567 × 0.1 = 0.04701. With the bracket factor 70 / (69.366 - 32.843) - 1 ≈
    // 0.917, uaf ≈ 1.0591 × 1.0577 ≈ 1.120, so method 2 gives QMED ≈ 11 / 1.120 ≈ 9.82.
    const double fu = 0.3 * 1.567 * 0.1;
    const double uaf = std::pow(1.0 + fu, 1.25) * std::pow(1.0 + fu * (70.0 / (69.366 - 65.686 * 0.5) - 1.0), 1.33);
    // 100^0.851 ≈ 50.35 and 0.046^0.25 ≈ 0.4631, so this is ≈ 8.3062 × 50.35 × 0.1536 × 0.4631 ≈
    // 29.75. No UAF division applies to methods 4 and 5.
    const double descriptorQmed = 8.3062 * std::pow(100.0, 0.851) * 0.1536 * std::pow(0.046, 0.25);
    struct Case
    {
        int method;
        bool optionInFile;
        bool option;
        double qmed;
    };
    const Case cases[] = {
        {2, false, true, 11.0 / uaf}, {2, true, true, 11.0 / uaf},
        {4, true, false, descriptorQmed}, {4, false, false, descriptorQmed},
        {5, true, false, 42.5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(fmt::format("method {} option {}", c.method, c.optionInFile));
        CPoolingGroup group;
        group.SetSubjectStation(m_site);
        const std::string element = fmt::format(
            "<PoolingGroup name=\"g\"><ReturnPeriod>500</ReturnPeriod><URBEXTYear>2000</URBEXTYear>"
            "<UseAtSiteDataQMED>{}</UseAtSiteDataQMED><QMED><EstimationMethod>{}</EstimationMethod>"
            "<UserDefinedValue>42.5</UserDefinedValue></QMED></PoolingGroup>",
            c.optionInFile ? "true" : "false", c.method);
        // The QMED tolerance of 1e-3 absorbs rounding in the descriptor equation. Reading again
        // leaves the group unmodified.
        EXPECT_EQ(Load(group, element), 0);
        EXPECT_EQ(group.GetQMEDMethod(), c.method);
        EXPECT_EQ(group.GetUseAtSiteQMED(), c.option);
        EXPECT_NEAR(group.GetUrbanAdjustmentFactor(), uaf, 1e-5);
        EXPECT_NEAR(group.GetQmed(), c.qmed, 1e-3);
        EXPECT_EQ(group.IsModified(), 0);
    }
}

// Members come from three places: stations the project already holds, stations loaded from the
// dataset, and full station elements in the text. Any entry not obtained is skipped, and the rest
// are still read. Short entries for numbers found nowhere, or refused by the station reader, end
// up as bare numbers in the load messages. The members are then put in order of distance from the
// site.
TEST_F(PoolingGroupXmlTest, MembersFromTheProjectTheDatasetAndTheElement)
{
    Open();
    CStation* project1001 = AddProjectStation(1001);
    CStation* supplementaryNumber = AddProjectStation(1003);
    project1001->SetSupplementary(1);
    // Both flags are set on purpose, so the checks below can show that reading an unmodified short
    // entry clears them on the project's station.
    project1001->SetModified(1);

    // A full station element of 1004 and of the supplementary 2001.
    pugi::xml_document full1004;
    LoadStation(StationPath(1004))->WriteXml(full1004);
    full1004.child("Station").append_attribute("modified") = "true";
    // With a value whose date cannot be read: left out and reported.
    pugi::xml_node damaged = full1004.child("Station").child("AnnualMaxima").child("AMValues").append_child("AMValue");
    damaged.append_attribute("date") = "1993-02-30 09:00:00";
    damaged.append_attribute("flow") = "900";
    pugi::xml_document full2001;
    std::unique_ptr<CStation> s2001 = LoadStation(SupplementaryFolder() + "/2001.xml");
    // The renumbering gives the project two stations numbered 1003: its own and the supplementary
    // one read from the element.
    s2001->SetNumber(1003);  // the project already has a 1003
    s2001->WriteXml(full2001);
    full2001.child("Station").append_attribute("modified") = "false";
    std::ostringstream fullText;
    // format_raw prints the station on one line without indentation, so it can be spliced into the
    // element text.
    full1004.child("Station").print(fullText, "", pugi::format_raw);
    std::ostringstream supplementaryText;
    full2001.child("Station").print(supplementaryText, "", pugi::format_raw);

    // Counted before reading, so the check below counts only the stations the reading adds to the
    // project.
    const int stationsBefore = m_document.GetStationCount();
    EXPECT_EQ(Load("<PoolingGroup name=\"g\"><ReturnPeriod>1</ReturnPeriod><URBEXTYear>2000</URBEXTYear>"
                   "<Stations><NRFA>"
                   "<Station number=\"1001\" modified=\"false\"/>"  // the project's
                   "<Station number=\"1002\" modified=\"false\"/>"  // from the dataset
                   "<Station number=\"9999\" modified=\"false\"/>"  // nowhere
                   + fullText.str() +                               // edited
                   "<Station number=\"1005\" modified=\"true\"/>"   // refused by the station reader
                   "</NRFA><Supplementary>" +
                   supplementaryText.str() +
                   "</Supplementary></Stations>"
                   "<RejectedStations><NRFA><Station number=\"9998\" modified=\"false\"/>"
                   "<Station number=\"1006\" modified=\"false\"/></NRFA></RejectedStations>"
                   "</PoolingGroup>"),
              0);

    // In order of distance: the supplementary station's AREA is twice the
    // site's.
    EXPECT_EQ(MemberNumbers(m_group.GetMembers()), (std::vector<std::uint32_t>{1001, 1002, 1004, 1003}));
    // The short 1001 entry resolves to the project's existing object rather than to a new load.
    EXPECT_EQ(m_group.GetMemberAt(0), project1001);
    EXPECT_EQ(project1001->IsSupplementary(), 0);
    EXPECT_EQ(project1001->GetModifiedFlag(), 0);
    // The edited station is the project's and marked edited.
    CStation* edited = m_group.GetMemberAt(2);
    EXPECT_EQ(edited->IsModified(), 1);
    // The supplementary station joins the project beside the project's
    // station of the same number.
    CStation* supplementary = m_group.GetMemberAt(3);
    EXPECT_NE(supplementary, supplementaryNumber);
    EXPECT_EQ(supplementary->IsSupplementary(), 1);
    // 1002 and 1006 loaded from the dataset, 1004 and the supplementary
    // station read from the element: all four owned by the project.
    EXPECT_EQ(m_document.GetStationCount(), stationsBefore + 4);
    // Every member must be a pointer the project holds, so no member is left owned by the group or
    // by nobody.
    for (const CStation* member : m_group.GetMembers())
    {
        bool owned = false;
        for (const auto& station : m_document.GetStationList())
            owned = owned || station.get() == member;
        EXPECT_TRUE(owned) << member->GetNumber();
    }
    // 9998 is dropped from the rejected list with no load message of its own; only the dataset
    // loader reports it.
    EXPECT_EQ(MemberNumbers(m_group.GetRejectedStations()), std::vector<std::uint32_t>{1006});
    // Members not obtained: 9999 and the refused 1005; the rejected list
    // records nothing for 9998. The edited station's damaged value is named.
    EXPECT_EQ(m_group.GetLoadMessages(),
              (std::vector<CExtString>{"9999",
                                       "Station 1004, element AnnualMaxima: 1 entry could not be read: "
                                       "date=\"1993-02-30 09:00:00\" flow=\"900\", kept but not used in any figure.",
                                       "1005"}));
    EXPECT_EQ(edited->GetAnnualMaxima()->GetRefusedValues().GetCount(), 1);
    // 0x2 is set here, where some listed stations were not obtained. The damaged value alone would
    // not leave the member out.
    EXPECT_EQ(m_group.GetLoadBits(), 0x2);
    // For the project's load note: the damaged value, and the refused 1005
    // by name (9999 is the dataset loader's to tell).
    EXPECT_EQ(m_group.GetLoadNotes(),
              (std::vector<CExtString>{"Station 1004, element AnnualMaxima: 1 entry could not be read: "
                                       "date=\"1993-02-30 09:00:00\" flow=\"900\", kept but not used in any figure.",
                                       "Failed to load station 1005 into pooling group 'g'."}));
    // The dataset loader warned about 9999 and 9998.
    EXPECT_EQ(m_messages.texts,
              (std::vector<std::string>{"Failed to load NRFA station number 9999 from Peak Flow Dataset.",
                                        "Failed to load NRFA station number 9998 from Peak Flow Dataset."}));
}

// Donors are read in order, and reading stops at the first station that cannot be obtained: 1002
// comes after 9999 and is never read, although the dataset has it. The donor comment with the
// number "x" is dropped without a message. DonorQMEDSuitableOnly and DonorURBEXTMax are handed to
// the donor group that reading creates.
TEST_F(PoolingGroupXmlTest, DonorReadingStopsAtTheFirstStationNotObtained)
{
    Open();
    EXPECT_EQ(Load("<PoolingGroup name=\"g\"><ReturnPeriod>1</ReturnPeriod><URBEXTYear>2000</URBEXTYear>"
                   "<DonorQMEDSuitableOnly>true</DonorQMEDSuitableOnly><DonorURBEXTMax>0.05</DonorURBEXTMax>"
                   "<Donors>"
                   "<Donor station=\"1001\" supplementaryStation=\"false\" selected=\"true\" "
                   "deurbanisedQMED=\"true\"><Station number=\"1001\" modified=\"false\"/></Donor>"
                   "<Donor station=\"9999\" supplementaryStation=\"false\" selected=\"false\">"
                   "<Station number=\"9999\" modified=\"false\"/></Donor>"
                   "<Donor station=\"1002\" supplementaryStation=\"false\" selected=\"true\" "
                   "deurbanisedQMED=\"false\"><Station number=\"1002\" modified=\"false\"/></Donor>"
                   "<DonorComments><Comment stationNumber=\"1001\">close by</Comment>"
                   "<Comment stationNumber=\"x\">dropped</Comment></DonorComments>"
                   "</Donors></PoolingGroup>"),
              0);
    const CDonorGroup* donors = m_group.GetCurrentDonorGroup();
    ASSERT_NE(donors, nullptr);
    EXPECT_EQ(donors->GetCandidateCount(), 1);
    EXPECT_TRUE(donors->IsCandidate(1001));
    ASSERT_EQ(donors->GetDonorList().GetCount(), 1);
    // The deurbanisedQMED attribute of a selected donor becomes its use-deurbanised setting.
    EXPECT_TRUE(donors->GetDonorList().GetAt(0)->GetUseDeurbanised());
    EXPECT_TRUE(donors->GetSuitableOnly());
    EXPECT_FLOAT_EQ(donors->GetURBEXTMax(), 0.05f);
    EXPECT_EQ(m_group.GetLoadMessages(), std::vector<CExtString>{"Failed to load station 9999 into donor group"});
    EXPECT_EQ(m_group.GetLoadBits(), 0x2);
    EXPECT_EQ(m_group.GetDonorComments(), (std::map<std::uint32_t, CExtString>{{1001, "close by"}}));
    // Donor stations belong to the donor group, not to the project.
    EXPECT_FALSE(m_document.HasStation(1001));
}

// A short entry marked modified="true" carries no data of its own, so the station reader refuses
// it and the donors stop there. 1003 is not read, and since 1001 was not selected the donor list
// stays empty.
TEST_F(PoolingGroupXmlTest, RefusedDonorStationEndsTheDonors)
{
    Open();
    // The second donor's station element has no descriptors: the station
    // reader refuses it, and it counts as not obtained.
    EXPECT_EQ(Load("<PoolingGroup name=\"g\"><ReturnPeriod>1</ReturnPeriod><URBEXTYear>2000</URBEXTYear><Donors>"
                   "<Donor station=\"1001\" supplementaryStation=\"false\" selected=\"false\">"
                   "<Station number=\"1001\" modified=\"false\"/></Donor>"
                   "<Donor station=\"1002\" supplementaryStation=\"false\" selected=\"true\">"
                   "<Station number=\"1002\" modified=\"true\"/></Donor>"
                   "<Donor station=\"1003\" supplementaryStation=\"false\" selected=\"false\">"
                   "<Station number=\"1003\" modified=\"false\"/></Donor>"
                   "</Donors></PoolingGroup>"),
              0);
    const CDonorGroup* donors = m_group.GetCurrentDonorGroup();
    ASSERT_NE(donors, nullptr);
    EXPECT_EQ(donors->GetCandidateCount(), 1);
    EXPECT_TRUE(donors->IsCandidate(1001));
    EXPECT_EQ(donors->GetDonorList().GetCount(), 0);
    EXPECT_EQ(m_group.GetLoadMessages(), std::vector<CExtString>{"Failed to load station 1002 into donor group"});
    EXPECT_EQ(m_group.GetLoadBits(), 0x2);
}

// A group of each method year with every kind of entry, written, read into a
// fresh group of a fresh project on the same dataset and written again.
TEST_F(PoolingGroupXmlTest, RoundTrip)
{
    // One set of project stations serves both method years. Each year builds its own group, writes
    // it and reads it in a second project, so nothing read back can come from the first project's
    // objects.
    Open();
    CStation* member = AddProjectStation(1001);
    CStation* edited = AddProjectStation(1002);
    edited->SetName("Edited Water");
    edited->SetEdited(1);
    CStation* supplementary = AddSupplementaryStation();
    CStation* rejected1003 = AddProjectStation(1003);
    CStation* rejected1004 = AddProjectStation(1004);
    // Each pass switches the fixture's project year first, since the group writes the urbanisation
    // children of the year current at save time.
    for (const int methodYear : {CDocTarnelQOV::kMethodYear2008, CDocTarnelQOV::kMethodYear2025})
    {
        SCOPED_TRACE(methodYear);
        ASSERT_TRUE(m_document.SetMethodYear(methodYear));
        CPoolingGroup group;
        group.SetSubjectStation(m_site);
        group.SetName("Round trip");
        group.AddStation(m_site);
        group.AddStation(member);
        group.AddStation(edited);
        group.AddStation(supplementary);
        group.AddRejectedStation(rejected1003);
        group.AddRejectedStation(rejected1004);
        // 1005 and 1006 become donor candidates only, owned by the donor group; 1005 is selected
        // with the deurbanised QMED.
        auto donors = std::make_unique<CDonorGroup>(m_site, 10, true, 0.03f, false);
        donors->AddCandidate(LoadStation(StationPath(1005)));
        donors->AddCandidate(LoadStation(StationPath(1006)));
        ASSERT_TRUE(donors->AddDonor(1005, true));
        group.SetDonorGroup(std::move(donors));
        group.SetDonorComment(1005, "donor note");
        group.SetStationComment(1001, "member note");
        group.SetStationComment(1003, "rejected note");
        group.SetURBEXTYear(2000);
        group.SetTargetYears(150);
        group.SetQMEDMethod(1);
        group.SetQ5(3.5);
        group.SetUrbanStrategy(true);
        // Both the 2008 inputs (Primp) and the 2025 user value and kind are set, so either year's
        // Urbanisation element has something user-defined to round-trip.
        group.SetUrbanUserDefined(1);
        group.SetUserPrimp(20.0);
        group.SetUrbanUserValue(0.125);
        group.SetUrbanValueKind(1);
        const std::string written = SaveText(group);
        // Every form is there: short and full (edited) entries under NRFA, a
        // full supplementary entry, short rejected entries and donors.
        pugi::xml_document parsed;
        ASSERT_TRUE(parsed.load_string(written.c_str()));
        const pugi::xml_node element = parsed.child("PoolingGroup");
        // Exactly one short NRFA member: 1001. The site has no entry, and the edited 1002 is
        // written in full with modified true.
        EXPECT_EQ(element.select_nodes("Stations/NRFA/Station[@modified='false'][not(QOVDescriptors)]").size(), 1u);
        EXPECT_EQ(element.select_nodes("Stations/NRFA/Station[@modified='true'][QOVDescriptors]").size(), 1u);
        EXPECT_EQ(element.select_nodes("Stations/Supplementary/Station[QOVDescriptors]").size(), 1u);
        EXPECT_EQ(element.select_nodes("RejectedStations/NRFA/Station[not(QOVDescriptors)]").size(), 2u);
        EXPECT_EQ(element.select_nodes("Donors/Donor[@selected='true'][@deurbanisedQMED='true']").size(), 1u);
        EXPECT_EQ(element.select_nodes("Donors/Donor").size(), 2u);

        // A fresh project on the same dataset with the same site.
        CDocTarnelQOV second;
        // The second project shares the dataset and message service, so short entries resolve to
        // the same files and any warning would reach m_messages.
        second.SetPeakFlowsDataset(m_dataset);
        ASSERT_TRUE(second.SetMethodYear(methodYear));
        second.SetMessageService(&m_messages);
        CStation* site = AddTo(second, LoadStation(StationPath(1000)));
        second.SetSiteOfInterest(site);
        // secondScope makes second the open project for the rest of the iteration and restores the
        // fixture's when it goes. It is declared after second, so it is destroyed first.
        CProjectDocumentScope secondScope(&second);
        CPoolingGroup read;
        read.SetSubjectStation(site);
        EXPECT_EQ(Load(read, written), 0);
        EXPECT_EQ(read.GetLoadBits(), 0);
        EXPECT_TRUE(read.GetLoadMessages().empty());
        EXPECT_EQ(read.GetMemberAt(0), site);
        EXPECT_EQ(MemberNumbers(read.GetMembers()), MemberNumbers(group.GetMembers()));
        EXPECT_EQ(MemberNumbers(read.GetRejectedStations()), MemberNumbers(group.GetRejectedStations()));
        // The decisive check: after reading, writing the group again gives the same text byte for
        // byte, comments, donors and user inputs included.
        EXPECT_EQ(SaveText(read), written);
        EXPECT_TRUE(m_messages.texts.empty());
    }
}

// The readable numbers 0, 2, 5 and 7 are taken, including " 2 " with spaces. 8, 99, -1, "abc" and
// an empty text fall back to method 0. Each refusal sends one message, quoting the text as read,
// both to the group's load messages and to the message service.
TEST_F(PoolingGroupXmlTest, UnknownQmedMethodIsRefusedWithAMessage)
{
    Open();
    struct Case
    {
        const char* text;
        int method;     // the group's method after reading
        bool refused;   // with a message naming the text
    };
    const Case cases[] = {
        {"5", 5, false}, {"7", 7, false}, {" 2 ", 2, false}, {"0", 0, false},
        {"99", 0, true}, {"8", 0, true},  {"-1", 0, true},   {"abc", 0, true}, {"", 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The fixture's message service collects across cases, so it is emptied before each read.
        m_messages.texts.clear();
        CPoolingGroup group;
        group.SetSubjectStation(m_site);
        EXPECT_EQ(Load(group, std::string("<PoolingGroup name=\"g\"><ReturnPeriod>1</ReturnPeriod>"
                                          "<URBEXTYear>2000</URBEXTYear><QMED><EstimationMethod>") +
                                  c.text + "</EstimationMethod><UserDefinedValue>42.5</UserDefinedValue></QMED>"
                                           "</PoolingGroup>"),
                  0);
        EXPECT_EQ(group.GetQMEDMethod(), c.method);
        const std::string message = fmt::format(
            "Unknown QMED estimation method '{}' in pooling group 'g'; the default method is used.", c.text);
        EXPECT_EQ(group.GetLoadMessages(), c.refused ? std::vector<CExtString>{message} : std::vector<CExtString>{});
        EXPECT_EQ(m_messages.texts, c.refused ? std::vector<std::string>{message} : std::vector<std::string>{});
        // Written back as the method the group uses, never as read.
        pugi::xml_document written;
        group.SaveXml(written);
        // The method written back is always the one in use, so an unknown text is replaced by 0 in
        // the saved file.
        EXPECT_EQ(std::string(written.child("PoolingGroup").child("QMED").child_value("EstimationMethod")),
                  std::to_string(c.method));
    }
}

// Station numbers that are not plain numbers are told by the dataset loader with the attribute
// text exactly as written, or "(none)" when it is missing. Cases include a negative number, one
// too large for 32 bits and one with a space. Each bad entry produces exactly one message, and the
// readable 1002 before it is still read, in both the member and rejected lists.
TEST_F(PoolingGroupXmlTest, UnreadableMemberNumbersAreToldAsWritten)
{
    Open();
    struct Case
    {
        const char* attribute;  // the number attribute as written; null: none
        const char* told;       // the number in the message
    };
    const Case cases[] = {
        {"../../etc/passwd", "../../etc/passwd"},
        {"-90009", "-90009"},
        {"12345678901234567890", "12345678901234567890"},
        {"10 02", "10 02"},
        {nullptr, "(none)"},
    };
    for (const bool members : {true, false})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.told);
            m_messages.texts.clear();
            const std::string entry =
                c.attribute ? fmt::format("<Station number=\"{}\" modified=\"false\"/>", c.attribute)
                            : std::string("<Station modified=\"false\"/>");
            // {0} is used for both the opening and the closing tag, so one template builds both
            // Stations and RejectedStations; 1002 comes first, before the bad entry.
            const std::string list = fmt::format("<{0}><NRFA><Station number=\"1002\" modified=\"false\"/>{1}"
                                                 "</NRFA></{0}>",
                                                 members ? "Stations" : "RejectedStations", entry);
            CPoolingGroup group;
            group.SetSubjectStation(m_site);
            EXPECT_EQ(Load(group, "<PoolingGroup name=\"g\"><ReturnPeriod>1</ReturnPeriod><URBEXTYear>2000"
                                  "</URBEXTYear>" + list + "</PoolingGroup>"),
                      0);
            // Exactly one message is expected, so the readable 1002 must load without a warning.
            EXPECT_EQ(m_messages.texts,
                      std::vector<std::string>{fmt::format(
                          "Failed to load NRFA station number {} from Peak Flow Dataset.", c.told)});
            // The readable entry is read.
            EXPECT_EQ(MemberNumbers(members ? group.GetMembers() : group.GetRejectedStations()),
                      std::vector<std::uint32_t>{1002});
        }
    }
}

}  // namespace
