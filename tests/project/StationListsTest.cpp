// The station manager's rows, the site picker's list and the new-site form,
// without windows.

#include "pooling/PoolingGroup.h"
#include "pooling/PoolingGroupTestSupport.h"
#include "pooling/PoolingTestSupport.h"
#include "pooling/StationScale.h"
#include "project/DocTarnelQOV.h"
#include "project/NewSiteForm.h"
#include "project/PeakFlowsDataset.h"
#include "project/PeakFlowsManifest.h"
#include "project/ProjectDocumentScope.h"
#include "project/SitePickerList.h"
#include "project/StationManagerList.h"
#include "project/TestFolders.h"
#include "stations/StringTable.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/Station.h"
#include "stations/Suitability.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Every descriptor equals the site's (AREA 100, SAAR and SAAR9120 1000, FARL 1, FPEXT 0.05,
// BFIHOST19scaled 0.5), so a test that changes one field gets a distance from that field alone;
// the log fields are set alongside their values because the distances read the logs.
CStationScale Record(std::uint32_t number, const char* name, int supplementary = 0)
{
    CStationScale r(supplementary);
    r.number = number;
    r.name = name;
    r.label = std::to_string(number) + " " + name;
    r.filePath = "/nowhere/" + std::to_string(number) + ".xml";
    r.area = 100.0f;
    r.lnArea = std::log(100.0f);
    r.saar = 1000.0f;
    r.lnSaar = std::log(1000.0f);
    r.saar9120 = 1000.0f;
    r.lnSaar9120 = std::log(1000.0f);
    r.farl = r.farl2015 = 1.0f;
    r.fpext = 0.05f;
    r.bfihost19 = r.bfihost19Scaled = 0.5f;
    r.suitableForPooling = 1;
    r.suitableForQmed = 1;
    return r;
}

// Keeps the rows' order so that a comparison also checks the sort.
std::vector<std::uint32_t> Numbers(const std::vector<CStationScale>& rows)
{
    std::vector<std::uint32_t> numbers;
    for (const CStationScale& r : rows)
        numbers.push_back(r.number);
    return numbers;
}

// A project whose dataset lists 1001 to 1004 and whose site of interest is
// station 1002.
class StationListsTest : public ::testing::Test
{
protected:
    // The manifest lists 1001 to 1004 only, so 2001 can reach the lists only through its
    // supplementary flag; station 1002 is both a dataset entry and the site of interest, which
    // lets the filters tell the two roles apart.
    void SetUp() override
    {
        CPeakFlowsDataset dataset;
        for (std::uint32_t number : {1001u, 1002u, 1003u, 1004u})
            dataset.GetManifest().AddEntry(CPeakFlowsManifestEntry(number));
        m_doc.SetPeakFlowsDataset(dataset);
        auto site = std::make_unique<CStation>();
        site->SetNumber(1002);
        tarnel_test::SetStationDescriptors(*site, tarnel_test::StationDescriptors());
        m_site = site.get();
        m_doc.AddStation(site, false);
        m_doc.SetSiteOfInterest(m_site);
        // The pool is out of number order and "abbey" is lower case, so the sort tests can show
        // both number order and case-blind name order.
        m_pool = {Record(1003, "Cray"), Record(1001, "abbey"), Record(1002, "Brook"), Record(1004, "Dee"),
                  Record(2001, "Esk", 1)};
    }

    CDocTarnelQOV m_doc;
    // Declared after m_doc, so it is built after the document and destroyed before it, and the
    // document stays open for exactly the life of the fixture.
    CProjectDocumentScope m_scope{&m_doc};
    CStation* m_site = nullptr;
    std::vector<CStationScale> m_pool;
};

TEST_F(StationListsTest, ManagerFiltersSelectBySource)
{
    struct Case
    {
        bool dataset, supplementary, site;
        std::vector<std::uint32_t> expected;
    };
    // Station 1002 shows only under the site filter, never under the dataset filter, even though
    // the manifest lists it.
    const Case cases[] = {
        {true, true, true, {1001, 1002, 1003, 1004, 2001}},
        {false, false, false, {}},
        {true, false, false, {1001, 1003, 1004}},
        {false, true, false, {2001}},
        {false, false, true, {1002}},
    };
    for (const Case& c : cases)
    {
        CStationManagerList list;
        list.showDataset = c.dataset;
        list.showSupplementary = c.supplementary;
        list.showSiteOfInterest = c.site;
        // A new list per case keeps earlier filter settings from carrying over.
        list.Refresh(m_pool, &m_doc);
        EXPECT_EQ(Numbers(list.GetRows()), c.expected) << c.dataset << c.supplementary << c.site;
    }
}

TEST_F(StationListsTest, ManagerSupplementarySiteOfInterestPassesEitherFilter)
{
    // With 1002 marked supplementary, the cases turn on either the supplementary filter alone or
    // the site filter alone, and each must still list it as the site of interest.
    m_pool[2].supplementary = 1;  // 1002, the site
    for (const bool supplementaryOn : {true, false})
    {
        CStationManagerList list;
        list.showDataset = false;
        list.showSupplementary = supplementaryOn;
        list.showSiteOfInterest = !supplementaryOn;
        list.Refresh(m_pool, &m_doc);
        // The index here is 1-based: the dataset filter is off, so with the supplementary filter
        // on, 1002 still comes ahead of 2001, and with the site filter on it is the only row.
        const CStationScale* record = list.GetRecord(1);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->number, 1002u);
        EXPECT_STREQ(list.GetSourceText(*record), "Site of Interest");
        EXPECT_EQ(list.FormatRow(*record, m_doc).boldColumns, 14);
    }
}

TEST_F(StationListsTest, ManagerSortsByNameIgnoringCaseOrByNumber)
{
    CStationManagerList list;
    // Without a sort order, Refresh gives number order even though the pool is unordered.
    list.Refresh(m_pool, &m_doc);
    EXPECT_EQ(Numbers(list.GetRows()), (std::vector<std::uint32_t>{1001, 1002, 1003, 1004, 2001}));
    list.SetSortOrder(CStationManagerList::kOrderByName);
    list.Sort();
    // "abbey" sorts by its letters among the capitalised names.
    EXPECT_EQ(Numbers(list.GetRows()), (std::vector<std::uint32_t>{1001, 1002, 1003, 1004, 2001}));
    m_pool[1].name = "Fal";
    // Renaming 1001 to "Fal" and refreshing moves it to the end, so the name order chosen earlier
    // survives Refresh.
    list.Refresh(m_pool, &m_doc);
    EXPECT_EQ(Numbers(list.GetRows()), (std::vector<std::uint32_t>{1002, 1003, 1004, 2001, 1001}));
}

TEST_F(StationListsTest, ManagerRowTextsFollowTheMethodYear)
{
    CStationScale r = Record(1003, "Cray");
    r.area = 12.3456f;
    r.saar = 987.6f;
    r.saar9120 = 1011.4f;
    r.farl = 0.9876f;
    r.farl2015 = 0.95f;
    r.fpext = 0.1234f;
    // URBEXT with the four decimals of every other window and report,
    // rounded as read: 0.0065 (not 0.007), and 0.00125 up to 0.0013 though
    // the float nearest 0.00125 lies below it.
    r.urbext2000 = 0.0065f;
    // The float nearest 0.00125 lies just below it, so this value checks that the displayed text
    // rounds up to 0.0013.
    r.urbext2015 = 0.00125f;
    r.bfihost19 = 0.4321f;
    r.bfihost19Scaled = 0.4444f;
    r.suitableForQmed = 0;
    CStationManagerList list;
    list.Refresh({r}, &m_doc);

    ASSERT_TRUE(m_doc.SetMethodYear(CDocTarnelQOV::kMethodYear2008));
    // Area takes three decimals (12.3456 to 12.346), SAAR is rounded to a whole number (987.6 to
    // 988), FARL and BFIHOST take three decimals, and the 2025-only columns stay empty under 2008.
    const std::vector<std::string> texts2008 = {"1003 Cray", "Peak Flow Dataset", "12.346", "988", "", "0.988", "",
                                                "0.123", "0.0065", "", "0.432", "", "Yes", "No", ""};
    EXPECT_EQ(list.FormatRow(r, m_doc).texts, texts2008);
    ASSERT_TRUE(m_doc.SetMethodYear(CDocTarnelQOV::kMethodYear2025));
    const std::vector<std::string> texts2025 = {"1003 Cray", "Peak Flow Dataset", "12.346", "988", "1011", "0.988",
                                                "0.950", "0.123", "0.0065", "0.0013", "0.432", "0.444", "Yes", "No",
                                                ""};
    EXPECT_EQ(list.FormatRow(r, m_doc).texts, texts2025);

    for (int column = 1; column <= 15; ++column)
    {
        // Columns are 1-based here: the 2008 columns 4, 6, 9 and 11 pair with the 2025 columns 5,
        // 7, 10 and 12, and each method year hides the other year's partner.
        const bool partner2008 = column == 4 || column == 6 || column == 9 || column == 11;
        const bool partner2025 = column == 5 || column == 7 || column == 10 || column == 12;
        EXPECT_EQ(CStationManagerList::IsColumnHidden(column, false), partner2025) << column;
        EXPECT_EQ(CStationManagerList::IsColumnHidden(column, true), partner2008) << column;
    }
    EXPECT_STREQ(CStationManagerList::GetColumnHeader(12), "BFIHOST19scaled");
}

TEST_F(StationListsTest, ManagerMarksColoursAndLinks)
{
    CStationManagerList list;
    list.Refresh(m_pool, &m_doc);
    CStationScale edited = Record(1003, "Cray");
    edited.editedInProject = 1;
    CStationScale editedSupplementary = Record(2001, "Esk", 1);
    editedSupplementary.editedInProject = 1;
    const CStationListRow plain = list.FormatRow(Record(1004, "Dee"), m_doc);
    const CStationListRow editedRow = list.FormatRow(edited, m_doc);
    // The station is both edited and supplementary; the expectation is the supplementary colour 9,
    // not the edited colour 13.
    const CStationListRow supplementaryRow = list.FormatRow(editedSupplementary, m_doc);
    EXPECT_EQ(plain.textColour, -1);
    EXPECT_EQ(plain.boldColumns, 0);
    EXPECT_TRUE(plain.linkButton);
    EXPECT_EQ(editedRow.textColour, 13);
    EXPECT_EQ(editedRow.colourColumns, 14);
    EXPECT_EQ(supplementaryRow.textColour, 9);
    EXPECT_FALSE(supplementaryRow.linkButton);  // not a dataset station
    // The site of interest is bold across all 14 columns, just as the edited row is coloured
    // across 14.
    EXPECT_EQ(list.FormatRow(Record(1002, "Brook"), m_doc).boldColumns, 14);
    EXPECT_EQ(CStationManagerList::GetSupplementaryFolderText(m_doc), "n/a");
}

TEST_F(StationListsTest, ManagerWithoutSiteOfInterestHasNoSiteRow)
{
    // With no site of interest, 1002 loses its special row and is listed only as a dataset
    // station.
    m_doc.SetSiteOfInterest(nullptr);
    CStationManagerList list;
    list.showDataset = false;
    list.showSupplementary = false;
    list.Refresh(m_pool, &m_doc);
    // The supplementary and site filters are both off here (the site filter stays at its default),
    // so with no site there is nothing to list.
    EXPECT_TRUE(list.GetRows().empty());
    list.showDataset = true;
    list.Refresh(m_pool, &m_doc);
    // With the dataset filter on, all four manifest stations, 1002 included, appear as plain
    // dataset rows.
    ASSERT_EQ(list.GetRowCount(), 4);
    for (const CStationScale& r : list.GetRows())
    {
        EXPECT_EQ(list.FormatRow(r, m_doc).boldColumns, 0);
        EXPECT_STREQ(list.GetSourceText(r), "Peak Flow Dataset");
    }
}

// --- Site picker

class SitePickerListTest : public StationListsTest
{
protected:
    void SetUp() override
    {
        StationListsTest::SetUp();
        // The site of interest is the group's subject, so picker distances are measured from it.
        m_group.SetSubjectStation(m_site);
    }
    CPoolingGroup m_group;
};

TEST_F(SitePickerListTest, UrbanisationTestUsesTheLimitOrTheRecordsUrbanTest)
{
    struct Case
    {
        int year;
        float limit;
        float urbext2000, urbext2015;
        int urbextYear;
        bool passes;
    };
    // A limit of 0 switches to the record's own urban threshold of 0.03; a positive limit is a
    // strict upper bound, and 2025 reads URBEXT2015 where 2008 reads URBEXT2000.
    const Case cases[] = {
        {2008, 0.2f, 0.2f, 0.0f, 2000, false},    // at the limit
        {2008, 0.2f, 0.19f, 0.9f, 2000, true},    // just below; 2015 not read
        {2025, 0.2f, 0.0f, 0.2f, 2000, false},    // 2025 reads URBEXT2015
        {2025, 0.2f, 0.9f, 0.199f, 2000, true},
        {2008, 0.0f, 0.031f, 0.0f, 2000, false},  // urban by 2000 threshold 0.03
        {2008, 0.0f, 0.029f, 0.0f, 2000, true},
        {2008, 0.0f, 0.029f, 0.0f, 2015, true},   // 2015 also tests URBEXT2000 at 0.03
    };
    for (const Case& c : cases)
    {
        CStationScale r = Record(1003, "Cray");
        r.urbext2000 = c.urbext2000;
        r.urbext2015 = c.urbext2015;
        m_group.SetUrbextLimit(c.limit);
        m_group.SetURBEXTYear(c.urbextYear);
        EXPECT_EQ(CSitePickerList::PassesUrbanTest(r, m_group, c.year == 2025), c.passes)
            << c.year << " " << c.limit << " " << c.urbext2000 << " " << c.urbext2015;
    }
}

TEST_F(SitePickerListTest, ModesSkipUnsuitableAndMembersAndMarkRejected)
{
    ASSERT_TRUE(m_doc.SetMethodYear(CDocTarnelQOV::kMethodYear2008));
    // With this flag cleared, 1003 drops out of the suitable mode and returns in the all mode.
    m_pool[0].suitableForPooling = 0;  // 1003
    auto member = std::make_unique<CStation>();
    member->SetNumber(1004);
    CStation* memberRaw = member.get();
    m_doc.AddStation(member, false);
    // A group member is counted as an entry but not written as a row; a rejected station stays
    // listed and is coloured instead.
    ASSERT_TRUE(m_group.AddStation(memberRaw));
    auto rejected = std::make_unique<CStation>();
    rejected->SetNumber(1001);
    CStation* rejectedRaw = rejected.get();
    m_doc.AddStation(rejected, false);
    ASSERT_TRUE(m_group.AddRejectedStation(rejectedRaw));

    CSitePickerList list;
    // Entries are 1001, 1002, 1004 and 2001; rows are written for all but member 1004, so
    // positions 1 to 3 are 1001, 1002 and 2001, and position 4 has no record.
    list.Build(CSitePickerList::kModeSuitable, false, &m_pool, m_group, m_doc);
    // 1003 unsuitable; 1004 a member: listed but not written.
    EXPECT_EQ(list.GetEntryCount(), 4);
    ASSERT_EQ(list.GetWrittenCount(), 3);
    EXPECT_EQ(list.GetNumberAt(1), 1001u);
    EXPECT_EQ(list.GetNumberAt(2), 1002u);
    EXPECT_EQ(list.GetNumberAt(3), 2001u);
    EXPECT_EQ(list.GetRecordAt(4), nullptr);
    // The last argument is the colour for rejected stations, and 1001 takes it across 12 columns.
    const CStationListRow rejectedRow = list.FormatRow(1, m_group, m_doc, 8);
    EXPECT_EQ(rejectedRow.textColour, 8);
    EXPECT_EQ(rejectedRow.colourColumns, 12);
    EXPECT_EQ(list.FormatRow(3, m_group, m_doc, 8).textColour, 9);  // supplementary

    list.Build(CSitePickerList::kModeAll, false, &m_pool, m_group, m_doc);
    ASSERT_EQ(list.GetWrittenCount(), 4);
    EXPECT_EQ(list.GetNumberAt(3), 1003u);
    // The text at index 10 is the pooling suitability, "No" for 1003 whose flag was cleared.
    EXPECT_EQ(list.FormatRow(3, m_group, m_doc, 8).texts[10], "No");
    EXPECT_EQ(list.FormatRow(2, m_group, m_doc, 8).texts[10], "Yes");
}

TEST_F(SitePickerListTest, DistancesAndTheirOrder)
{
    // Site: AREA 100, SAAR 1000, FARL 1, FPEXT 0.05, BFIHOST19scaled 0.5.
    m_pool = {Record(1001, "A"), Record(1003, "C"), Record(1004, "D")};
    // Worked values for 2008: 1004 differs only in FPEXT (0.04 / 0.04 times sqrt(0.2) = 0.447),
    // 1003 has twice the area (0.969) and 1001 four times (1.937), so the distance order is 1004,
    // 1003, 1001.
    m_pool[0].area = 400.0f;
    m_pool[0].lnArea = std::log(400.0f);
    m_pool[1].area = 200.0f;
    m_pool[1].lnArea = std::log(200.0f);
    m_pool[2].fpext = 0.09f;
    m_pool[2].saar9120 = 1250.0f;
    m_pool[2].lnSaar9120 = std::log(1250.0f);
    ASSERT_TRUE(m_doc.SetMethodYear(CDocTarnelQOV::kMethodYear2008));
    CSitePickerList list;
    list.Build(CSitePickerList::kModeAll, true, &m_pool, m_group, m_doc);
    ASSERT_EQ(list.GetWrittenCount(), 3);
    // Independent values: sqrt(3.2) ln(2)/1.28, sqrt(3.2) ln(4)/1.28 and
    // sqrt(0.2) 0.04/0.04.
    EXPECT_EQ(list.GetNumberAt(1), 1004u);
    EXPECT_EQ(list.FormatRow(1, m_group, m_doc, 8).texts[1], "0.447");
    EXPECT_EQ(list.FormatRow(2, m_group, m_doc, 8).texts[1], "0.969");
    EXPECT_EQ(list.FormatRow(3, m_group, m_doc, 8).texts[1], "1.937");

    // 1004 differs from the site only in FPEXT and SAAR9120, so its 0.000 shows that neither
    // enters this form; 1003's 0.6931 / 1.264 gives 0.548.
    m_group.SetSmallCatchment(1);  // the two-descriptor form: ln(2)/1.264
    list.Build(CSitePickerList::kModeAll, true, &m_pool, m_group, m_doc);
    EXPECT_EQ(list.FormatRow(1, m_group, m_doc, 8).texts[1], "0.000");
    EXPECT_EQ(list.FormatRow(2, m_group, m_doc, 8).texts[1], "0.548");
    // Clearing the flag keeps the small-catchment form out of the 2025 checks below.
    m_group.SetSmallCatchment(0);

    ASSERT_TRUE(m_doc.SetMethodYear(CDocTarnelQOV::kMethodYear2025));
    // In 2025, the SAAR9120 and FPEXT terms give 1004 a larger distance than 1003's area term, so
    // 1003 moves to the first row; 1001 at ln(4) comes last.
    list.Build(CSitePickerList::kModeAll, true, &m_pool, m_group, m_doc);
    // 1004: sqrt(1.63 ((1000/1000 - 1000/1250)/0.3566)^2 + 0.55 (0.04/0.0439)^2)
    // = 0.985; 1003: sqrt(1.74) ln(2)/1.3207 = 0.692.
    EXPECT_EQ(list.GetNumberAt(1), 1003u);
    EXPECT_EQ(list.FormatRow(1, m_group, m_doc, 8).texts[1], "0.692");
    EXPECT_EQ(list.FormatRow(2, m_group, m_doc, 8).texts[1], "0.985");

    // With the distance order off, the rows return to 1001 first and 1004 last.
    list.Build(CSitePickerList::kModeAll, false, &m_pool, m_group, m_doc);
    EXPECT_EQ(list.GetNumberAt(1), 1001u);
    EXPECT_EQ(list.GetNumberAt(3), 1004u);
}

TEST_F(SitePickerListTest, ProjectModeListsStationsTheGroupCanTake)
{
    // The site (1002) has no record: the group cannot take it. A station
    // with six annual maxima can join.
    auto station = std::make_unique<CStation>();
    station->SetNumber(1003);
    tarnel_test::SetStationDescriptors(*station, tarnel_test::StationDescriptors());
    pooling_test::AddAnnualMaxima(*station, {10, 11, 12, 13, 14, 15});
    CStation* raw = station.get();
    m_doc.AddStation(station, false);
    CSitePickerList list;
    // Project mode reads stations from the document, so the pool may be null; the site and 1003
    // are entries, and only 1003 is written.
    list.Build(CSitePickerList::kModeProject, true, nullptr, m_group, m_doc);
    EXPECT_EQ(list.GetEntryCount(), 2);
    ASSERT_EQ(list.GetWrittenCount(), 1);
    EXPECT_EQ(list.GetStationAt(1), raw);
    // A project row carries a station pointer and no pool record.
    EXPECT_EQ(list.GetRecordAt(1), nullptr);
    const CStationListRow row = list.FormatRow(1, m_group, m_doc, 8);
    // Station 1003 takes the same test descriptors as the site, so its distance is 0.000.
    EXPECT_EQ(row.texts[1], "0.000");
    EXPECT_EQ(row.texts[3], "1000");
    EXPECT_TRUE(row.linkButton);
}

// --- New site

TEST(NewSiteFormTest, SiteNumberFromNameIsFnv1a)
{
    // The expected values assume the 32-bit FNV-1a hash; an empty name folds in no bytes and
    // leaves the offset basis 0x811C9DC5.
    EXPECT_EQ(SiteNumberFromName("a"), 3826002220u);
    EXPECT_EQ(SiteNumberFromName("Test"), 805092869u);
    EXPECT_EQ(SiteNumberFromName(""), 0x811C9DC5u);
    EXPECT_EQ(ReadSiteNumber("3826002220"), 3826002220u);
    // The reader accepts surrounding spaces and values up to 2^32 - 1, and rejects 2^32, an empty
    // string, a sign and trailing letters.
    EXPECT_EQ(ReadSiteNumber(" 4294967295 "), 4294967295u);
    EXPECT_FALSE(ReadSiteNumber("4294967296"));
    EXPECT_FALSE(ReadSiteNumber(""));
    EXPECT_FALSE(ReadSiteNumber("-1"));
    EXPECT_FALSE(ReadSiteNumber("12a"));
}

// The number is generated from the name, so it lies above 2^31 and checks the unsigned range;
// fields not set here must already pass at their defaults, since the unchanged form validates.
CNewSiteForm ValidForm()
{
    CNewSiteForm form;
    form.name = "a";
    form.number = std::to_string(SiteNumberFromName("a"));
    form.area = "12.5";
    form.areaValue = 12.5f;
    form.bfihost19 = form.bfihost19Scaled = 0.5f;
    form.saar6190 = form.saar9120 = 900;
    return form;
}

TEST(NewSiteFormTest, ValidationOrderMessagesAndFocus)
{
    namespace C = NewSiteControl;
    struct Case
    {
        const char* what;
        void (*change)(CNewSiteForm&);
        const char* message;  // empty: passes
        int focus;
    };
    // The cases show the bounds: BFIHOST fields in (0, 1], SAAR fields in (0, 10000], and FPEXT,
    // FARL and URBEXT fields in [0, 1]; -1 stands for an empty field and fails its check.
    const Case cases[] = {
        {"valid, generated number above 2^31", [](CNewSiteForm&) {}, "", 0},
        {"blank name", [](CNewSiteForm& f) { f.name = "  "; }, "Site name is required", C::kName},
        {"no number", [](CNewSiteForm& f) { f.number = ""; }, "Site number is required", C::kNumber},
        {"number too large", [](CNewSiteForm& f) { f.number = "4294967296"; }, "Site number is required",
         C::kNumber},
        {"empty area", [](CNewSiteForm& f) { f.areaValue = -1; }, "Catchment area must be >0", C::kArea},
        {"BFIHOST19 0", [](CNewSiteForm& f) { f.bfihost19 = 0; }, "BFIHOST19 must be >0 and <=1", C::kBfihost19},
        {"BFIHOST19 1", [](CNewSiteForm& f) { f.bfihost19 = 1; }, "", 0},
        {"BFIHOST19scaled 0", [](CNewSiteForm& f) { f.bfihost19Scaled = 0; }, "BFIHOST19scaled must be >0 and <=1",
         C::kBfihost19Scaled},
        {"BFIHOST19scaled 1", [](CNewSiteForm& f) { f.bfihost19Scaled = 1; }, "", 0},
        {"SAAR 0", [](CNewSiteForm& f) { f.saar6190 = 0; }, "SAAR must be between 0 and 10,000", C::kSaar6190},
        {"SAAR 10000", [](CNewSiteForm& f) { f.saar6190 = 10000; }, "", 0},
        {"SAAR 10001", [](CNewSiteForm& f) { f.saar6190 = 10001; }, "SAAR must be between 0 and 10,000",
         C::kSaar6190},
        {"SAAR9120 10001", [](CNewSiteForm& f) { f.saar9120 = 10001; }, "SAAR9120 must be between 0 and 10,000",
         C::kSaar9120},
        {"SAAR9120 10000", [](CNewSiteForm& f) { f.saar9120 = 10000; }, "", 0},
        {"FPEXT 1.01", [](CNewSiteForm& f) { f.fpext = 1.01f; }, "FPEXT must be between 0 and 1", C::kFpext},
        {"FPEXT empty", [](CNewSiteForm& f) { f.fpext = -1; }, "FPEXT must be between 0 and 1", C::kFpext},
        {"edges 0", [](CNewSiteForm& f) { f.fpext = f.farl = f.farl2015 = f.urbext2000 = f.urbext2015 = 0; }, "",
         0},
        {"edges 1", [](CNewSiteForm& f) { f.fpext = f.farl = f.farl2015 = f.urbext2000 = f.urbext2015 = 1; }, "",
         0},
        {"FARL", [](CNewSiteForm& f) { f.farl = 1.5f; }, "FARL must be between 0 and 1", C::kFarl},
        {"FARL2015", [](CNewSiteForm& f) { f.farl2015 = -0.1f; }, "FARL2015 must be between 0 and 1", C::kFarl2015},
        {"URBEXT2000", [](CNewSiteForm& f) { f.urbext2000 = 2; }, "URBEXT2000 must be between 0 and 1",
         C::kUrbext2000},
        {"URBEXT2015", [](CNewSiteForm& f) { f.urbext2015 = 2; }, "URBEXT2015 must be between 0 and 1",
         C::kUrbext2015},
        {"first failure wins", [](CNewSiteForm& f) { f.areaValue = -1; f.saar6190 = 0; },
         "Catchment area must be >0", C::kArea},
    };
    for (const Case& c : cases)
    {
        CNewSiteForm form = ValidForm();
        // Each case starts from a fresh valid form, so exactly the fields the case changes can
        // fail.
        c.change(form);
        const CNewSiteCheck check = form.Validate();
        // An empty expected message means the form must pass; on failure the message comes from
        // the string table by id, and the focus names the control to select.
        EXPECT_EQ(check.ok, *c.message == '\0') << c.what;
        if (!check.ok)
        {
            EXPECT_EQ(LoadStringTableText(check.messageId), c.message) << c.what;
            EXPECT_EQ(check.focusId, c.focus) << c.what;
        }
    }
    // A fresh form with only a name and a number.
    CNewSiteForm fresh;
    fresh.name = "Test";
    fresh.number = "805092869";
    // A default form fails first at the area, so the area is checked before any other descriptor.
    EXPECT_EQ(LoadStringTableText(fresh.Validate().messageId), "Catchment area must be >0");
}

TEST(NewSiteFormTest, SavedTemplateReadsBackWithTheTypedValues)
{
    tarnel_test::TempFolder folder;
    CNewSiteForm form = ValidForm();
    form.location = "Bridge";
    // The country "NI" is what the saved grid reference reads back as Irish.
    form.country = "NI";
    form.gridX = "312345";
    form.gridY = "354321";
    form.centroidX = "310000";
    form.centroidY = "350000";
    form.fpext = 0.25f;
    form.farl = 0.9f;
    form.farl2015 = 0.8f;
    form.urbext2000 = 0.1f;
    form.urbext2015 = 0.2f;
    form.suitableForPooling = true;
    form.comment = "Typed by hand";
    ASSERT_TRUE(form.Validate().ok);

    CStation station;
    // The form writes into a station, and only the station's XML file is read back, so every
    // expectation below crosses a real save and load.
    form.SaveInto(station);
    const std::string path = (folder.Path() / "site.xml").string();
    ASSERT_TRUE(station.SaveStationXml(path));

    CStation read;
    ASSERT_TRUE(read.LoadFile(path, ""));
    EXPECT_EQ(read.GetName(), "a");
    EXPECT_EQ(read.GetNumber(), 3826002220u);
    EXPECT_EQ(read.GetLocation(), "Bridge");
    EXPECT_EQ(read.GetCreator(), "TARNEL");
    const CCatchmentDescriptors* d = read.GetDescriptors();
    ASSERT_NE(d, nullptr);
    EXPECT_NEAR(d->GetArea(), 12.5, 1e-6);
    EXPECT_NEAR(d->GetBFIHOST19(), 0.5, 1e-6);
    EXPECT_EQ(d->GetSAAR(), 900);
    EXPECT_EQ(d->GetSAAR9120(), 900);
    EXPECT_NEAR(d->GetFPEXT(), 0.25, 1e-6);
    EXPECT_NEAR(d->GetFARL(), 0.9, 1e-6);
    EXPECT_NEAR(d->GetFARL2015(), 0.8, 1e-6);
    EXPECT_NEAR(d->GetURBEXT(2000), 0.1, 1e-6);
    EXPECT_NEAR(d->GetURBEXT(2015), 0.2, 1e-6);
    const CGridReference ngr = read.GetIhdtmNgr();
    EXPECT_EQ(ngr.GetEasting(), 312345u);
    EXPECT_EQ(ngr.GetNorthing(), 354321u);
    EXPECT_TRUE(ngr.IsIreland());
    const CGridReference centroid = d->GetCentroidGridRef();
    EXPECT_EQ(centroid.GetEasting(), 310000u);
    EXPECT_EQ(centroid.GetNorthing(), 350000u);
    ASSERT_NE(read.GetSuitability(), nullptr);
    EXPECT_TRUE(read.GetSuitability()->IsSuitableForPooling());
    // QMED suitability was never set on the form, so it reads back false next to the pooling flag
    // that was set.
    EXPECT_FALSE(read.GetSuitability()->IsSuitableForQmed());
    // The typed comment is saved as the first comment under its own title.
    EXPECT_EQ(read.GetCommentTitle(0), "User comments");
    EXPECT_EQ(read.GetCommentText(0), "Typed by hand");
}

TEST(NewSiteFormTest, HalfTypedReferenceKeepsTheTemplates)
{
    CStation station;
    // The station already holds a full grid reference before the form is applied.
    station.GetDescriptors()->SetIhdtmNgr(123456, 654321, "GB");
    CNewSiteForm form = ValidForm();
    form.gridX = "200000";  // Y left empty
    // With only the easting typed, the whole stored reference is kept rather than half-replaced.
    form.SaveInto(station);
    EXPECT_EQ(station.GetIhdtmNgr().GetEasting(), 123456u);
    EXPECT_EQ(station.GetIhdtmNgr().GetNorthing(), 654321u);
}

}  // namespace
