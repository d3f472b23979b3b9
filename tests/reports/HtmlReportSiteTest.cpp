// The HTML report's summary, site and analysis settings sections, with the
// warnings of the settings.

#include "HtmlReportTestSupport.h"
#include "NrfaReportProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "project/DeriveFfcModel.h"
#include "project/ProgramVersion.h"
#include "reports/XmlReportWriter.h"
#include "series/Date.h"
#include "series/PeakOverThreshold.h"
#include "series/StationValue.h"
#include "stations/CatchmentDescriptors.h"

namespace
{
using html_test::HtmlReportTest;
using html_test::Value;

// n annual maxima of a fixed rising pattern.
std::vector<float> HtmlSiteFlows(int n)
{
    std::vector<float> flows;
    // The offsets cycle through 0 to 10 because 7 and 11 share no factor, so any 11 consecutive
    // years take each flow from 20 to 30 once. For example, i = 0, 1, 2, 3 give 20, 27, 23 and 30.
    for (int i = 0; i < n; ++i)
        flows.push_back(20.0f + static_cast<float>((i * 7) % 11));
    return flows;
}

// The footnote paragraphs of a section, each as its text nodes joined by
// "|".
std::vector<std::string> HtmlFootnotes(const pugi::xml_node& section)
{
    // Each entry reads "class: text", so a footnote of the text nodes "*", " " and a note comes
    // out as "warning table-footnote: *| |note".
    std::vector<std::string> notes;
    for (const pugi::xml_node p : section.children("p"))
    {
        // The "|" goes in only once the text so far is not empty. A leading empty node therefore
        // adds no separator, and neither does the node after it.
        std::string text;
        for (const pugi::xml_node child : p.children())
            text += (text.empty() ? "" : "|") + std::string(child.value());
        notes.push_back(std::string(p.attribute("class").value()) + ": " + text);
    }
    return notes;
}

// Finds the section whose h3 matches the heading. When none matches, the node is empty, and
// next_sibling on it is also empty.
pugi::xml_node HtmlSection(const pugi::xml_document& page, const char* heading)
{
    return page.select_node(html_test::SectionPath("h3", heading).c_str()).node();
}

// Both method years are checked against one set of descriptor values. Each case gives the
// descriptor labels that follow the six fixed site rows, with their expected text. Values are
// rounded as shown: BFIHOST19 0.4567 becomes "0.457", URBEXT2000 0.04567 becomes "0.0457" and SAAR
// 1234 becomes "1234 mm".
TEST_F(HtmlReportTest, SummaryAndSiteDetailsByMethodYear)
{
    // The version text of 5.0.0.0.
    EXPECT_EQ("TARNEL " + FormatVersionString({5, 0, 0, 0}), "TARNEL Version: 5.0.0000 (0000)");
    const struct
    {
        int year;
        std::vector<std::string> labels;
        std::vector<std::string> values;
    } cases[] = {
        {2008,
         {"SAAR6190", "BFIHOST19", "FPEXT", "FARL", "URBEXT2000"},
         {"1234 mm", "0.457", "0.046", "0.988", "0.0457"}},
        {2025,
         {"SAAR9120", "BFIHOST19scaled", "FPEXT", "FARL2015", "URBEXT2015"},
         {"1111 mm", "0.432", "0.046", "0.977", "0.0612"}},
    };
    for (const auto& c : cases)
    {
        // The method year picks which descriptors the site details list, so each case starts from
        // a new document.
        CDocTarnelQOV& document = NewDocument(c.year);
        pooling_test::CatchmentValues values;
        values.area = 123.4567;
        values.saar = 1234;
        values.saar9120 = 1111;
        values.bfihost19 = 0.4567;
        values.bfihost19Scaled = 0.4321;
        values.fpext = 0.0456;
        values.farl = 0.9876;
        values.farl2015 = 0.9765;
        values.urbext2000 = 0.04567;
        values.urbext2015 = 0.06123;
        // With 38 annual maxima, the record length table below must read 38 years.
        CStation* site = AddStation(document, 1001, HtmlSiteFlows(38), values);
        site->SetName("Avon at Bath");
        // The site is the only member of its own group.
        CPoolingGroup* group = AddGroup(document, site, {site});
        const pugi::xml_document page = html_test::BuildPage(*group);

        // The creation date is a fixed constant, so the page is the same on every run.
        EXPECT_EQ(Value(page, "Date of creation"), report_test::kFixedCreated);
        EXPECT_EQ(Value(page, "Software"), "TARNEL " + GetVersionString());
        EXPECT_EQ(Value(page, "Method"), std::to_string(c.year));
        EXPECT_EQ(Value(page, "Supplementary data used"), "No");
        EXPECT_EQ(Value(page, "Supplementary data Folder"), "<none>");
        EXPECT_EQ(Value(page, "Site number"), "1001");
        EXPECT_EQ(Value(page, "Site name"), "Avon at Bath");
        EXPECT_EQ(Value(page, "Site location"), "Upper Reach");
        // Easting and area are compared with what the station reports rather than with literals.
        // The area is formatted to two decimals and followed by the "&sup2;" entity as written.
        EXPECT_EQ(Value(page, "Easting"), std::to_string(site->GetGridReference().GetEasting()));
        EXPECT_EQ(Value(page, "Catchment area"), fmt::format("{:.2f} km&sup2;", site->GetArea()));
        // The site details in order.
        std::vector<std::string> labels;
        // Takes the first cell of each body row of the site details table, so both the labels and
        // their order are checked.
        for (const pugi::xpath_node td : page.select_nodes("//section[h3='Site details']/table/tbody/tr/td[1]"))
            labels.push_back(html_test::AllText(td.node()));
        std::vector<std::string> expected = {"Site number", "Site name", "Site location",
                                             "Easting",     "Northing",  "Catchment area"};
        // The method's descriptor rows follow directly after the six fixed rows.
        expected.insert(expected.end(), c.labels.begin(), c.labels.end());
        EXPECT_EQ(labels, expected) << c.year;
        for (std::size_t i = 0; i < c.labels.size(); ++i)
            EXPECT_EQ(Value(page, c.labels[i]), c.values[i]) << c.labels[i];
        // The summary table has no heading and is large.
        const pugi::xml_node summary = page.select_node("//body/section[1]/table").node();
        // The summary is the table of the body's first section. It has no thead, and its class
        // marks it as large name-value text.
        EXPECT_FALSE(summary.child("thead"));
        EXPECT_EQ(std::string(summary.attribute("class").value()), "txt-lg name-value");

        // A gauged site with annual maxima alone.
        EXPECT_EQ(Value(page, "At-site data present"), "Yes");
        EXPECT_EQ(Value(page, "Suitable for pooling"), "Yes");
        std::vector<std::string> record;
        // AllText of a whole row joins its cells, so the label "AM" and the value "38 yrs" read
        // "AM38 yrs".
        for (const pugi::xml_node row : html_test::Table(page, "Record length").child("tbody").children("tr"))
            record.push_back(html_test::AllText(row));
        EXPECT_EQ(record, std::vector<std::string>{"AM38 yrs"});
    }
}

TEST_F(HtmlReportTest, AnUngaugedSite)
{
    CDocTarnelQOV& document = NewDocument(CDocTarnelQOV::kMethodYear2008);
    CStation* site = AddStation(document, 1001, {});
    CStation* member = AddStation(document, 1002, report_test::kFlowsB);
    CPoolingGroup* group = AddGroup(document, site, {member});
    group->SetUseAtSiteGrowthCurve(true);
    const pugi::xml_document page = html_test::BuildPage(*group, true, true);

    EXPECT_EQ(Value(page, "At-site data present"), "No");
    EXPECT_EQ(Value(page, "Suitable for pooling"), "<none>");
    EXPECT_FALSE(html_test::Table(page, "Record length"));
    EXPECT_FALSE(page.select_node("//img[@src='growth_curve.svg']"));
    EXPECT_EQ(Value(page, "Use at-site data", "Growth curve settings"), "<none>");
    EXPECT_EQ(Value(page, "Deurbanise at-site L-moments", "Growth curve settings"), "<none>");
    EXPECT_EQ(Value(page, "Use at-site data", "QMED settings"), "No");
}

TEST_F(HtmlReportTest, SiteChartsFollowTheAnnualMaxima)
{
    // Each case gives the flows, the chart flag passed as both BuildPage flags, and the expected
    // images of the chart section.
    const struct
    {
        std::vector<float> flows;
        bool charts;
        std::vector<std::string> images;  // of the site charts section; "-" for none
    } cases[] = {
        {HtmlSiteFlows(10), true, {"AM_time_series.svg", "ffc.svg", "growth_curve.svg"}},
        {HtmlSiteFlows(10), false, {"-"}},
        {{}, true, {"-"}},
    };
    // The three cases cover ten years with charts, ten years without them, and no flows with
    // charts asked for. Only the first gives the chart section, with its three images in the order
    // written.
    for (const auto& c : cases)
    {
        CDocTarnelQOV& document = NewDocument();
        CStation* site = AddStation(document, 1001, c.flows);
        CPoolingGroup* group = AddGroup(document, site, {AddStation(document, 1002, report_test::kFlowsB)});
        const pugi::xml_document page = html_test::BuildPage(*group, c.charts, c.charts);
        // The site charts section is the one after "Site data".
        const pugi::xml_node next = HtmlSection(page, "Site data").next_sibling("section");
        std::vector<std::string> images;
        // If the next section has a heading, it is some other titled section, so the case records
        // "-" for no chart section.
        if (html_test::SectionHeading(next))
            images.emplace_back("-");
        else
            for (const pugi::xml_node image : next.children("img"))
                images.emplace_back(image.attribute("src").value());
        // The failure message carries the number of flows and the chart flag to identify the case.
        EXPECT_EQ(images, c.images) << c.flows.size() << c.charts;
    }
}

// A site with only peaks over threshold: its record length comes from the POT record period, and
// no AM charts may appear.
TEST_F(HtmlReportTest, ASiteWithPeaksOverThresholdAlone)
{
    CDocTarnelQOV& document = NewDocument();
    CStation* site = AddStation(document, 1001, {});
    // Peaks of the ten water years from October 1990.
    site->GetPeakOverThreshold()->SetRecordPeriod(CDate(1990, 10, 1, 9, 0, 0), CDate(2000, 9, 30, 9, 0, 0));
    for (int year = 1991; year <= 2000; ++year)
    {
        // One peak each 3 February from 1991 to 2000. Flows vary by year % 7: for 1991 the
        // remainder is 3, so the flow is 8.
        auto peak = std::make_unique<CStationValue>(CDate(year, 2, 3, 12, 0, 0), 5.0f + static_cast<float>(year % 7));
        // AddValue must accept each peak, otherwise the record would be shorter than the period
        // suggests.
        ASSERT_TRUE(site->GetPeakOverThreshold()->AddValue(peak));
    }
    CPoolingGroup* group = AddGroup(document, site, {AddStation(document, 1002, report_test::kFlowsB)});
    const pugi::xml_document page = html_test::BuildPage(*group, true, true);

    EXPECT_EQ(Value(page, "At-site data present"), "Yes");
    std::vector<std::string> record;
    // Row text is written as first cell "=" second cell, so the single POT row reads "POT=10 yrs".
    for (const pugi::xml_node row : html_test::Table(page, "Record length").child("tbody").children("tr"))
        record.push_back(html_test::AllText(row.child("td")) + "=" +
                         html_test::AllText(row.child("td").next_sibling()));
    EXPECT_EQ(record, std::vector<std::string>{"POT=10 yrs"});
    // The chart writer draws the site's charts from its annual maxima: no
    // site charts section refers to images that are never written.
    EXPECT_TRUE(html_test::SectionHeading(HtmlSection(page, "Site data").next_sibling("section")));
    // No image of the three AM chart names may appear anywhere on the page.
    for (const char* name : {"ffc.svg", "growth_curve.svg", "AM_time_series.svg"})
        EXPECT_FALSE(page.select_node(fmt::format("//img[@src='{}']", name).c_str())) << name;
}

// The urbanisation table depends on the method year, the user-defined flag and, in 2025, the kind
// of the user value. Each case lists the expected rows as label=value.
TEST_F(HtmlReportTest, UrbanisationSettings)
{
    const struct
    {
        const char* name;
        int year;
        bool userDefined;
        int valueType;
        std::vector<std::string> rows;  // label=value
    } cases[] = {
        // URBAN = 1.567 x URBEXT2000 0.05 = 0.07835 on AREA 101: 7.91 km2.
        {"2008 default",
         2008,
         false,
         0,
         {"User defined=No", "Urban area=7.91 km&sup2;", "PRimp=70.00%", "Impervious Factor=0.300", "UAF=1.25000"}},
        {"2008 user",
         2008,
         true,
         0,
         {"User defined=Yes", "Urban area=3.25 km&sup2;", "PRimp=45.50%", "Impervious Factor=0.250", "UAF=1.25000"}},
        {"2025 default", 2025, false, 0, {"User defined=No", "URBEXT=0.06000", "UAF=1.25000"}},
        // URBEXT from URBAN: 0.12 x 0.7806 = 0.093672.
        {"2025 URBAN",
         2025,
         true,
         1,
         {"User defined=Yes", "URBEXT=0.09367", "URBAN proportion=0.12000", "UAF=1.25000"}},
        {"2025 built-up",
         2025,
         true,
         2,
         {"User defined=Yes", "URBEXT=0.07763", "OS Open Built Up Extents proportion=0.12000", "UAF=1.25000"}},
        {"2025 other", 2025, true, 3, {"User defined=Yes", "URBEXT=", "UAF=1.25000"}},
    };
    // Every case sets the same user area, PRimp, impervious factor and value. Only the
    // user-defined cases show them: 2008 default shows the descriptor-based 7.91 km², not the
    // user's 3.25.
    for (const auto& c : cases)
    {
        CDocTarnelQOV& document = NewDocument(c.year);
        pooling_test::CatchmentValues values;
        values.urbext2000 = 0.05;
        values.urbext2015 = 0.06;
        // URBEXT2000 0.05 feeds the 2008 default rows, and URBEXT2015 0.06 feeds the 2025 default
        // "URBEXT=0.06000".
        CStation* site = AddStation(document, 1001, report_test::kFlowsA, values);
        CPoolingGroup* group = AddGroup(document, site, {site});
        // The URBEXT year follows the method: 2015 for 2025 and 2000 otherwise.
        group->SetURBEXTYear(c.year == 2025 ? 2015 : 2000);
        group->SetUrbanUserDefined(c.userDefined ? 1 : 0);
        group->SetUserUrbanArea(3.25);
        group->SetUserPrimp(45.5);
        group->SetUserImperviousFactor(0.25);
        // The 0.12 user value is shown as the proportion for kinds 1 and 2. Kind 1 turns it into
        // URBEXT 0.09367.
        group->SetUrbanUserValue(0.12);
        group->SetUrbanValueKind(c.valueType);
        const pugi::xml_document page = html_test::BuildPage(*group);
        std::vector<std::string> rows;
        // Each row is read as its first td "=" the next td.
        for (const pugi::xml_node row : html_test::Table(page, "Urbanisation settings").child("tbody").children("tr"))
            rows.push_back(html_test::AllText(row.child("td")) + "=" +
                           html_test::AllText(row.child("td").next_sibling("td")));
        // Kind 3 has no fixed expected URBEXT. The row count is checked first, so rows[1] exists
        // before its value is blanked for the comparison.
        if (c.valueType == 3)
        {
            // Only the three rows; the URBEXT is the group's own.
            ASSERT_EQ(rows.size(), 3u) << c.name;
            rows[1] = "URBEXT=";
        }
        EXPECT_EQ(rows, c.rows) << c.name;
    }
}

// Warnings on the growth curve settings cells and the footnotes that explain them. Marks are
// numbered "*", "**" within each settings table.
TEST_F(HtmlReportTest, SettingsWarningsAndTheirFootnotes)
{
    const std::string pooling = "Note the station is designated as 'not suitable for pooling'.";
    const std::string qmed = "Note the station is designated as 'not suitable for QMED'.";
    const std::string deurbanise =
        "The application of deurbanisation of L-moments is inconsistent.\nPlease see guidance.";
    // Each case gives the record length, the two suitability flags, the URBEXT limit, the expected
    // cells and the footnote texts in order.
    const struct
    {
        const char* name;
        int years;
        bool suitablePooling;
        bool suitableQmed;
        float limit;
        std::string useCell;         // "Use at-site data" of the growth curve settings
        std::string deurbaniseCell;  // "Deurbanise at-site L-moments"
        std::vector<std::string> footnotes;
    } cases[] = {
        {"4 years, not for pooling",
         4,
         false,
         true,
         0.1f,
         "Yes * **",
         "Yes",
         {"warning table-footnote: *| |" + pooling, "warning table-footnote: **| |Short record length (4yrs)."}},
        {"5 years, not for pooling", 5, false, true, 0.1f, "Yes *", "Yes", {"warning table-footnote: *| |" + pooling}},
        {"5 years, suitable", 5, true, true, 0.1f, "Yes", "Yes", {}},
        // The QMED warning after those of the growth curve starts again.
        {"3 years, not for QMED",
         3,
         true,
         false,
         0.1f,
         "Yes *",
         "Yes",
         {"warning table-footnote: *| |Short record length (3yrs).", "warning table-footnote: *| |" + qmed}},
    };
    // Four years gives both the not-for-pooling mark and a short-record mark, while five years
    // gives only the first. The short-record note therefore starts below five years here. In the
    // three-year case, the QMED note starts again at "*" after the growth curve's.
    for (const auto& c : cases)
    {
        CDocTarnelQOV& document = NewDocument(CDocTarnelQOV::kMethodYear2008);
        CStation* site = AddStation(document, 1001, HtmlSiteFlows(c.years));
        site->GetSuitability()->SetSuitableForPooling(c.suitablePooling, true);
        site->GetSuitability()->SetSuitableForQmed(c.suitableQmed, true);
        // The site is itself a member, next to station 1002, so its own data reach the growth
        // curve.
        CPoolingGroup* group = AddGroup(document, site, {site, AddStation(document, 1002, report_test::kFlowsB)});
        group->SetUrbextLimit(c.limit);
        group->SetUseAtSiteGrowthCurve(true);
        group->SetUseAtSiteQMED(true);
        // Both deurbanise flags are true. They agree, so the deurbanise cell shows "Yes" with no
        // mark.
        group->SetDeurbaniseSiteLMoments(true);
        group->SetDeurbaniseGroupLMoments(true);
        // The page as built: the marks' blanks are text nodes of their own.
        const pugi::xml_document page = html_test::BuildDom(*group);
        EXPECT_EQ(Value(page, "Use at-site data", "Growth curve settings"), c.useCell) << c.name;
        EXPECT_EQ(Value(page, "Deurbanise at-site L-moments", "Growth curve settings"), c.deurbaniseCell) << c.name;
        EXPECT_EQ(HtmlFootnotes(HtmlSection(page, "Analysis settings")), c.footnotes) << c.name;
    }

    // The de-urbanisation warning: the site at or above a limit above 0, the
    // at-site data used and the two flags apart.
    const struct
    {
        float limit;
        double urbext;
        bool warned;
    } limits[] = {{0.1f, 0.2, true}, {0.2f, 0.25, true}, {0.3f, 0.2, false}, {0.0f, 0.2, false}, {0.0f, 0.0, false}};
    // Warned cases: limit 0.1 with URBEXT 0.2, and 0.2 with 0.25. Not warned: limit 0.3 with 0.2
    // (below the limit), and limit 0 with either URBEXT.
    for (const auto& l : limits)
    {
        CDocTarnelQOV& document = NewDocument(CDocTarnelQOV::kMethodYear2008);
        pooling_test::CatchmentValues values;
        values.urbext2000 = l.urbext;
        CStation* site = AddStation(document, 1001, HtmlSiteFlows(20), values);
        CPoolingGroup* group = AddGroup(document, site, {site, AddStation(document, 1002, report_test::kFlowsB)});
        group->SetURBEXTYear(2000);
        // The site deurbanise flag is false and the group flag is true, so the two differ, as the
        // warning needs.
        group->SetUrbextLimit(l.limit);
        group->SetUseAtSiteGrowthCurve(true);
        group->SetDeurbaniseGroupLMoments(true);
        group->SetDeurbaniseSiteLMoments(false);
        const pugi::xml_document page = html_test::BuildDom(*group);
        // The threshold is printed to three decimals: 0.1f reads "0.100".
        EXPECT_EQ(Value(page, "Pooling group URBEXT Threshold"), fmt::format("{:.3f}", l.limit));
        // The mark sits on the at-site deurbanise cell, which reads "No" because that flag is
        // false.
        EXPECT_EQ(Value(page, "Deurbanise at-site L-moments", "Growth curve settings"), l.warned ? "No *" : "No")
            << l.limit << " " << l.urbext;
        EXPECT_EQ(HtmlFootnotes(HtmlSection(page, "Analysis settings")),
                  l.warned ? std::vector<std::string>{"warning table-footnote: *| |" + deurbanise}
                           : std::vector<std::string>{})
            << l.limit;
    }
}

// A site that is not a member of its group (an urban site leaves it at the
// end of the flood-frequency-curve wizard) while the group keeps its at-site
// options: the growth curve settings say so, with none of the warnings on
// data the curve does not use; the QMED settings keep theirs.
TEST_F(HtmlReportTest, GrowthCurveSettingsOfASiteThatIsNotAMember)
{
    const std::string notMember = "No: the site is not a member of the pooling group";
    // The member case repeats the four-year not-for-pooling setup, so it expects "Yes * **" and
    // two footnotes. The other case expects the same text in both cells and no footnotes.
    const struct
    {
        bool member;
        std::string useCell;
        std::string deurbaniseCell;
        std::size_t footnotes;
    } cases[] = {{true, "Yes * **", "Yes", 2}, {false, notMember, notMember, 0}};
    for (const auto& c : cases)
    {
        CDocTarnelQOV& document = NewDocument(CDocTarnelQOV::kMethodYear2008);
        CStation* site = AddStation(document, 1001, HtmlSiteFlows(4));
        site->GetSuitability()->SetSuitableForPooling(false, true);
        CPoolingGroup* group = AddGroup(document, site, {site, AddStation(document, 1002, report_test::kFlowsB)});
        group->SetUseAtSiteGrowthCurve(true);
        group->SetUseAtSiteQMED(true);
        group->SetDeurbaniseSiteLMoments(true);
        // RemoveStation must report success, or the non-member case would test a member.
        if (!c.member)
        {
            ASSERT_TRUE(group->RemoveStation(site));
        }
        const pugi::xml_document page = html_test::BuildDom(*group);
        EXPECT_EQ(Value(page, "Use at-site data", "Growth curve settings"), c.useCell) << c.member;
        EXPECT_EQ(Value(page, "Deurbanise at-site L-moments", "Growth curve settings"), c.deurbaniseCell) << c.member;
        // The QMED settings still read "Yes" in both cases.
        EXPECT_EQ(Value(page, "Use at-site data", "QMED settings"), "Yes") << c.member;
        EXPECT_EQ(HtmlFootnotes(HtmlSection(page, "Analysis settings")).size(), c.footnotes) << c.member;
    }
}

// The archive's urban gauge 28039 (URBEXT2015 0.4611, 57 years) in a group
// with 17 archive stations, 2025 method, through the wizard's steps with
// the AM QMED and "No" at the end: the QMED figures and what they are, the
// as-rural QMED that "No" gives, the site leaving the group with the
// message that says so, and the report's settings.
TEST_F(HtmlReportTest, ArchiveUrbanSiteThroughTheFloodFrequencyCurveSteps)
{
    // The test is skipped, not failed, when the archive files cannot be read.
    const std::optional<report_test::NrfaStation> archiveSite = report_test::ReadNrfaSubsetStation(28039);
    const std::vector<report_test::NrfaStation> archive = report_test::ReadNrfaGroupStations(17);
    if (!archiveSite || archive.empty())
        GTEST_SKIP() << "the archive's data are absent";
    CDocTarnelQOV& document = NewDocument(CDocTarnelQOV::kMethodYear2025);
    std::unique_ptr<CStation> owned = report_test::MakeNrfaStation(*archiveSite);
    CStation* site = owned.get();
    // The raw pointer is taken before the unique_ptr is handed to the document, so the test can
    // still use the site.
    document.AddStation(owned, false);
    std::vector<CStation*> members = {site};
    int memberYears = 0;
    for (const report_test::NrfaStation& from : archive)
    {
        std::unique_ptr<CStation> station = report_test::MakeNrfaStation(from);
        members.push_back(station.get());
        // Water years from 1 October 09:00: a flood dated 1 October at
        // midnight closes the year before, which may hold a flood already.
        std::set<int> waterYears;
        for (const auto& [date, flow] : from.maxima)
            waterYears.insert(date.GetYear() - (date.GetMonth() < 10 || (date.GetMonth() == 10 && date.GetDay() == 1)));
        // memberYears sums the member stations only, not the site. The removal message must quote
        // this total.
        memberYears += static_cast<int>(waterYears.size());
        document.AddStation(station, false);
    }
    CPoolingGroup* group = AddGroup(document, site, members);
    group->SetName("Urban gauge group");
    group->SetURBEXTYear(2015);
    group->SetUseAtSiteGrowthCurve(true);
    group->SetUseAtSiteQMED(true);
    group->SetDeurbaniseSiteLMoments(true);
    group->SetDeurbaniseGroupLMoments(true);
    // The wizard model works on the document's active group.
    document.SetActivePoolingGroup(group);

    // By hand: the median of the 57 annual maxima, and the 2025 UAF of
    // URBEXT2015 x and BFIHOST19scaled b.
    std::vector<double> flows;
    for (const auto& [date, flow] : archiveSite->maxima)
        flows.push_back(flow);
    ASSERT_EQ(flows.size(), 57u);
    std::sort(flows.begin(), flows.end());
    // With 57 sorted values, index 28 is the middle one, with 28 values on each side.
    const double median = flows[28];
    // a is 0.3 × 0.4611 = 0.13833, the term that enters both factors of the UAF.
    const double a = 0.3 * 0.4611;
    const double b = archiveSite->values.bfihost19Scaled;
    const double uaf = std::pow(1.0 + a, 1.8838) * std::pow(1.0 + a * (70.0 / (67.0674 - 63.82 * b) - 1.0), 3.52);

    CDeriveFfcModel model(document, *group);
    // The URBEXT step keeps the descriptor unadjusted, so the figures follow from URBEXT2015
    // 0.4611.
    model.ApplyUrbextStep(false, CDeriveFfcModel::kUrbextUnadjusted, 2015, 0.0, 0.0);
    const CDeriveFfcModel::QmedFigures figures = model.CalcQmedFigures();
    EXPECT_EQ(fmt::format("{:.3f}", figures.am), fmt::format("{:.3f}", median));
    // The literal ties the computed median to the archive's value 31.924.
    EXPECT_EQ(fmt::format("{:.3f}", figures.am), "31.924");
    // The descriptor QMED as the run measured it.
    EXPECT_EQ(fmt::format("{:.3f}", figures.descriptors), "10.628");
    EXPECT_EQ(model.GetQmedKindText(CDeriveFfcModel::kQmedAM, figures), "observed (urban)");
    // No peaks over threshold: nothing beside their "NA".
    EXPECT_EQ(model.GetQmedKindText(CDeriveFfcModel::kQmedPOT, figures), "");
    // Only the descriptor QMED text quotes the urbanised value, which is the rural figure times
    // the hand-computed UAF.
    EXPECT_EQ(model.GetQmedKindText(CDeriveFfcModel::kQmedDescriptors, figures),
              fmt::format("rural; urbanised {:.3f} (x UAF {:.3f})", figures.descriptors * uaf, uaf));
    EXPECT_EQ(model.GetQmedKindText(CDeriveFfcModel::kQmedDonor, figures), "rural");
    EXPECT_EQ(model.GetQmedKindText(CDeriveFfcModel::kQmedUser, figures), "taken as rural");

    // The AM QMED is chosen before the adjust question, so the answer texts quote the observed
    // median.
    ASSERT_TRUE(model.ApplyQmedStep(CDeriveFfcModel::kQmedAM, 0.0, nullptr));
    EXPECT_EQ(model.GetAdjustAnswerText(false),
              fmt::format("No: the growth curve stays rural and the flows are its growth factors times {:.3f}, the "
                          "observed QMED divided by the UAF {:.3f}: an as-rural curve, as if the catchment had no "
                          "urban area.",
                          median / uaf, uaf));
    // Pins the as-rural QMED to 15.664, the median 31.924 divided by the UAF.
    EXPECT_NE(model.GetAdjustAnswerText(false).find("times 15.664,"), std::string::npos);
    EXPECT_EQ(model.GetAdjustAnswerText(true),
              fmt::format("Yes: the growth curve is urbanised and the flows are its growth factors times {:.3f}, "
                          "the observed QMED (the de-urbanised QMED {:.3f} times the UAF {:.3f}).",
                          median, median / uaf, uaf));

    CStation* removed = nullptr;
    // Answering "No" makes Finish take the site out of the group and return it through the out
    // parameter.
    model.Finish(false, &removed);
    EXPECT_EQ(removed, site);
    EXPECT_FALSE(group->IsMember(site));
    EXPECT_EQ(group->GetStationCount(), 17);
    // The group QMED becomes the as-rural median / UAF, not the observed median.
    EXPECT_EQ(fmt::format("{:.3f}", group->GetQmed()), fmt::format("{:.3f}", median / uaf));
    // The message quotes the site's URBEXT2015 and the 17 stations with the water-year total
    // counted above.
    EXPECT_EQ(model.FormatRemovedSiteText(*site),
              fmt::format("Station 28039 (Gauge 28039 @ Archive catchment) is no longer a member of the pooling "
                          "group \"Urban gauge group\".\n\nIts catchment is very heavily urbanised (URBEXT2015 "
                          "0.4611), and the growth curve of an urbanised site is pooled from other stations only, "
                          "without the site's own annual maxima. The group now has 17 stations with {} "
                          "station-years. The site's own data still give its QMED.",
                          memberYears));

    const std::string notMember = "No: the site is not a member of the pooling group";
    // After the wizard, the page reports the non-member growth curve settings, while the QMED
    // settings keep "Yes".
    const pugi::xml_document page = html_test::BuildPage(*group);
    EXPECT_EQ(Value(page, "Use at-site data", "Growth curve settings"), notMember);
    EXPECT_EQ(Value(page, "Deurbanise at-site L-moments", "Growth curve settings"), notMember);
    EXPECT_EQ(Value(page, "Use at-site data", "QMED settings"), "Yes");
}

// The Derive FFC wizard's first step, "Yes" with a typed URBEXT2000 of 0.3
// or "No", then the descriptor QMED and the urban adjustment: the site
// details of the HTML and the XML report show the URBEXT2000 the group's
// UAF and urbanised growth curve use, and the UAF beside it is the one of
// that URBEXT by the published 2008 equation (URBAN = 1.567 URBEXT2000,
// taken in single precision; BFIHOST19 0.4567):
//   UAF = (1 + 0.3 URBAN)^1.25 (1 + 0.3 URBAN (70 / (69.366 - 65.686 BFIHOST19) - 1))^1.33.
TEST_F(HtmlReportTest, ReportsShowTheURBEXTTheWizardsCurveUses)
{
    // A value in use other than the descriptor is named for what it is,
    // after the descriptor as read that the station tables give.
    const struct
    {
        const char* name;
        bool adjust;
        double urbext;      // in use
        const char* shown;  // four decimals
        const char* label;  // its name
        const char* read;   // the descriptor as read beside it, if shown
    } cases[] = {{"typed 0.3", true, 0.3, "0.3000", "URBEXT2000 (user value)", "0.0457"},
                 {"the descriptor's", false, 0.04567, "0.0457", "URBEXT2000", nullptr}};
    // With "Yes", the typed 0.3 is in use and the page shows it under its own label, with the
    // descriptor 0.0457 as a separate row. With "No", the descriptor's 0.04567 is shown as
    // "0.0457" under the plain label.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CDocTarnelQOV& document = NewDocument(CDocTarnelQOV::kMethodYear2008);
        pooling_test::CatchmentValues values;
        values.bfihost19 = 0.4567;
        values.urbext2000 = 0.04567;
        CStation* site = AddStation(document, 1001, HtmlSiteFlows(38), values);
        CStation* member = AddStation(document, 1002, HtmlSiteFlows(30));
        CPoolingGroup* group = AddGroup(document, site, {site, member});
        group->SetURBEXTYear(2000);
        document.SetActivePoolingGroup(group);

        CDeriveFfcModel model(document, *group);
        // The typed 0.3 is passed in both cases, but it is in use only when the answer is "Yes".
        model.ApplyUrbextStep(c.adjust, CDeriveFfcModel::kUrbextUserValue, 2000, 0.3, 0.0);
        ASSERT_TRUE(model.ApplyQmedStep(CDeriveFfcModel::kQmedDescriptors, 0.0, nullptr));
        // Finish(true) takes the urban adjustment, so the group has a UAF to report.
        model.Finish(true);

        // URBAN is rounded to float first, as the group computes it. For the typed value, 1.567 ×
        // 0.3 = 0.4701.
        const double urban = static_cast<float>(1.567 * c.urbext);
        const double uaf = std::pow(1.0 + 0.3 * urban, 1.25) *
                           std::pow(1.0 + 0.3 * urban * (70.0 / (69.366 - 65.686 * 0.4567) - 1.0), 1.33);
        const std::string uafText = fmt::format("{:.5f}", uaf);
        const pugi::xml_document page = html_test::BuildPage(*group);
        EXPECT_EQ(Value(page, c.label), c.shown);
        if (c.read != nullptr)
        {
            EXPECT_EQ(Value(page, "URBEXT2000"), c.read);
        }
        // Five decimals, matching the hand-computed UAF of the URBEXT in use.
        EXPECT_EQ(Value(page, "UAF"), uafText);
        CXmlReportWriter writer;
        const pugi::xml_document report = writer.BuildReport(*group);
        // The element keeps the value in use; an adjusted one says so.
        const pugi::xml_node urbext = report.select_node("//SiteOfInterest/CatchmentDescriptors/URBEXT2000").node();
        EXPECT_EQ(std::string(urbext.text().get()), c.shown);
        EXPECT_EQ(std::string(urbext.attribute("label").value()), c.read != nullptr ? c.label : "");
        EXPECT_EQ(std::string(urbext.attribute("descriptorValue").value()), c.read != nullptr ? c.read : "");
        EXPECT_EQ(std::string(report.select_node("//Urbanisation/UAF").node().text().get()), uafText);
    }
}

}  // namespace
