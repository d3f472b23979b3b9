// The HTML report's growth-curve data tables and pooled sections: members,
// suitability, discordancy, footnotes, fitted parameters, goodness of fit,
// heterogeneity, the curve tables, a failed fit and one group worked end to
// end.

#include "HtmlReportTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "pooling/GoodnessOfFitResult.h"
#include "pooling/HeterogeneityResult.h"
#include "pooling/QMEDCalc.h"
#include "reports/ReportValues.h"
#include "series/FittingCodes.h"
#include "series/NonStationarity.h"

namespace
{
using html_test::AllText;
using html_test::Cells;
using html_test::Columns;
using html_test::HtmlReportTest;
using html_test::Rows;
using html_test::RowStarting;
using html_test::Table;
using html_test::Value;

// The first n of a fixed list of flows.
std::vector<float> HtmlCurveFlows(std::size_t n)
{
    // A fixed list of sixteen annual maxima; callers take between 7 and 16 of them.
    const std::vector<float> all = {22.1f, 35.4f, 18.9f, 41.7f, 27.3f, 30.8f, 24.6f, 55.2f,
                                    29.9f, 33.1f, 19.8f, 46.5f, 26.4f, 38.2f, 23.7f, 31.5f};
    // Takes the leading n values; for example, n = 7 gives 22.1 through 24.6.
    return std::vector<float>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n));
}

// n - 1 flows of 9.5 + 0.5 i and one flood of 1000: an L-skewness of about
// 0.97, beyond the lognormal's range.
std::vector<float> HtmlSkewedFlows(int n)
{
    std::vector<float> flows;
    // i + 1 < n yields n - 1 ordinary flows. For n = 12 these are 9.5, 10.0, ... 14.5, followed by
    // the flood.
    for (int i = 0; i + 1 < n; ++i)
        flows.push_back(9.5f + 0.5f * static_cast<float>(i));
    flows.push_back(1000.0f);
    return flows;
}

// The attribute's value of every cell of the row ("" without it); for a
// bold cell that of its strong element.
std::vector<std::string> HtmlCellClasses(const pugi::xml_node& row)
{
    std::vector<std::string> classes;
    // Visits every child of the row, th and td alike, so the index matches the cell's column.
    for (const pugi::xml_node cell : row.children())
        classes.emplace_back(cell.attribute("class").value());
    return classes;
}

std::vector<bool> HtmlBoldCells(const pugi::xml_node& row)
{
    std::vector<bool> bold;
    // A cell counts as bold when it holds a strong child.
    for (const pugi::xml_node cell : row.children())
        bold.push_back(static_cast<bool>(cell.child("strong")));
    return bold;
}

// The members' URBEXT in the descriptor tables of both reports: four
// decimals, as the dashboard, the site details and the Station Manager show
// it, rounded from the figure as read (0.0065 showed 0.006 here and 0.007 in
// the Station Manager; 0.00115, whose double lies below the half, shows
// 0.0012 as a hand rounding does).
TEST_F(HtmlReportTest, DescriptorTablesShowTheURBEXTAsEveryWindowDoes)
{
    CDocTarnelQOV& document = NewDocument(CDocTarnelQOV::kMethodYear2008);
    CPoolingGroup* group = MakeProject(document);
    // These three values test the four-decimal rounding: 0.03 pads to 0.0300, 0.0065 is kept, and
    // 0.00115 rounds up to 0.0012.
    const std::pair<std::uint32_t, double> urbext[] = {{1001, 0.03}, {1002, 0.0065}, {1003, 0.00115}};
    for (const auto& [number, value] : urbext)
        document.FindStation(number)->GetDescriptors()->SetURBEXT(value, 2000);
    const pugi::xml_document page = html_test::BuildPage(*group);
    std::vector<std::string> shown;
    // Column 5 (Station, Area, SAAR, FPEXT, FARL, URBEXT) holds the URBEXT, and the rows follow
    // the member order.
    for (const std::vector<std::string>& row : Rows(Table(page, "Pooling group catchment descriptors")))
        shown.push_back(row.at(5));
    EXPECT_EQ(shown, (std::vector<std::string>{"0.0300", "0.0065", "0.0012"}));
    // The single value labelled URBEXT2000 on the page shows the first station's 0.03 with four
    // decimals.
    EXPECT_EQ(Value(page, "URBEXT2000"), "0.0300");

    // The XML report must write each member's URBEXT2000 as one of the same three texts.
    const pugi::xml_document xml = Build(*group);
    std::vector<std::string> written;
    for (const pugi::xpath_node node : xml.select_nodes("//PoolingGroup//Station/CatchmentDescriptors/URBEXT2000"))
        written.emplace_back(node.node().text().get());
    EXPECT_FALSE(written.empty());
    for (const std::string& text : written)
        EXPECT_TRUE(text == "0.0300" || text == "0.0065" || text == "0.0012") << text;
}

// For each method year this checks the data tables of the growth-curve section in order: each
// heading with its colspan, then the column names of each table.
TEST_F(HtmlReportTest, GrowthCurveDataTablesByMethodYear)
{
    const struct
    {
        int year;
        std::vector<std::pair<std::string, std::string>> tables;  // heading, colspan
        std::vector<std::string> descriptorColumns;
    } cases[] = {
        {2008,
         {{"Pooling group AM data", "8"},
          {"Pooling group suitability", "10"},
          {"Pooling group catchment descriptors", "7"},
          {"Pooling Group Rejected Stations", "9"}},
         {"Station", "Area", "SAAR6190", "FPEXT", "FARL", "URBEXT2000", "BFIHOST19"}},
        {2025,
         {{"Pooling group AM data", "8"},
          {"Pooling group AM data - Non-flood Years", "7"},
          {"Pooling group suitability", "10"},
          {"Pooling group catchment descriptors", "7"},
          {"Pooling Group Rejected Stations", "9"}},
         {"Station", "Area", "SAAR9120", "FPEXT", "FARL2015", "URBEXT2015", "BFIHOST19scaled"}},
    };
    for (const auto& c : cases)
    {
        CDocTarnelQOV& document = NewDocument(c.year);
        CPoolingGroup* group = MakeProject(document);
        const pugi::xml_document page = html_test::BuildPage(*group);
        const pugi::xml_node section = page.select_node("//section[h3='Growth curve data and results']").node();
        std::vector<std::pair<std::string, std::string>> tables;
        // Each table's whole head text is paired with the colspan of its first header cell.
        for (const pugi::xml_node table : section.children("table"))
            tables.emplace_back(AllText(table.child("thead")),
                                table.child("thead").child("tr").child("th").attribute("colspan").value());
        EXPECT_EQ(tables, c.tables) << c.year;
        // Every data table has as many column headings as its span.
        for (const pugi::xml_node table : section.children("table"))
            EXPECT_EQ(std::to_string(Columns(table).size()),
                      table.child("thead").child("tr").child("th").attribute("colspan").value());
        EXPECT_EQ(Columns(Table(page, "Pooling group AM data")),
                  (std::vector<std::string>{"Station", "Distance", "Years of data", "QMED AM", "L-CV Observed",
                                            "L-CV Deurbanised", "L-SKEW Observed", "L-SKEW Deurbanised"}));
        EXPECT_EQ(Columns(Table(page, "Pooling group suitability")),
                  (std::vector<std::string>{"Station", "Suitability for QMED", "Suitability for pooling", "Years",
                                            "Non-flood years", "Percentage non-flood years", "Mann Kendall (MK)",
                                            "MK significance (%)", "Discordancy", "Comments"}));
        EXPECT_EQ(Columns(Table(page, "Pooling group catchment descriptors")), c.descriptorColumns);
        EXPECT_EQ(Columns(Table(page, "Pooling Group Rejected Stations")),
                  (std::vector<std::string>{"Station", "Distance", "Years of data", "QMED AM", "L-CV Observed",
                                            "L-CV Deurbanised", "L-SKEW Observed", "L-SKEW Deurbanised", "Comments"}));
        // The non-flood-years table exists only under the 2025 method.
        if (c.year == 2025)
        {
            EXPECT_EQ(
                Columns(Table(page, "Pooling group AM data - Non-flood Years")),
                (std::vector<std::string>{"Station", "Distance", "Years of data", "L-CV Observed NFY",
                                          "L-CV Deurbanised NFY", "L-SKEW Observed NFY", "L-SKEW Deurbanised NFY"}));
        }
        // No rejected station: the table keeps its two header rows.
        const pugi::xml_node rejected = Table(page, "Pooling Group Rejected Stations");
        EXPECT_TRUE(Rows(rejected).empty());
        // The union counts head and body rows together; with no body row, only the two head rows
        // are counted.
        EXPECT_EQ(rejected.select_nodes("thead/tr | tbody/tr").size(), 2u);
    }
}

TEST_F(HtmlReportTest, MemberRowsSuitabilityAndDiscordancy)
{
    // Four and five members are both tried because the discordancy figures are shown only for the
    // larger group.
    for (const int memberCount : {4, 5})
    {
        CDocTarnelQOV& document = NewDocument(CDocTarnelQOV::kMethodYear2008);
        // Record lengths are 7 for the site, 8, 10 (kFlowsB), 12 and, in the five-member case, 16.
        CStation* site = AddStation(document, 1001, HtmlCurveFlows(7));
        CStation* eight = AddStation(document, 1002, HtmlCurveFlows(8));
        CStation* unsuitable = AddStation(document, 1003, report_test::kFlowsB);
        // 1003 is unsuitable for both uses and carries an MK trend of -1.234 at 95%, shown as
        // "-1.23" and "95".
        unsuitable->GetSuitability()->SetSuitableForPooling(false, true);
        unsuitable->GetSuitability()->SetSuitableForQmed(false, true);
        unsuitable->GetTrend()->SetType("MK");
        unsuitable->GetTrend()->SetValue(-1.234);
        unsuitable->GetTrend()->SetSignificance(95);
        std::vector<CStation*> members = {site, eight, unsuitable, AddStation(document, 1004, HtmlCurveFlows(12))};
        if (memberCount == 5)
            members.push_back(AddStation(document, 1005, HtmlCurveFlows(16)));
        CPoolingGroup* group = AddGroup(document, site, members);
        // The site's L-moments de-urbanised, the others' observed.
        group->SetDeurbaniseSiteLMoments(true);
        group->SetDeurbaniseGroupLMoments(false);
        // The comment must appear in the last cell of 1004's suitability row.
        group->SetStationComment(1004, "Weir rebuilt");
        const pugi::xml_document page = html_test::BuildPage(*group);

        const pugi::xml_node data = Table(page, "Pooling group AM data");
        const std::vector<double> distances = group->GetMemberDistances();
        for (int i = 0; i < memberCount; ++i)
        {
            const CStation* member = group->GetMemberAt(i);
            const pugi::xml_node row = RowStarting(data, std::to_string(member->GetNumber()));
            ASSERT_TRUE(row) << i;
            const std::vector<pugi::xml_node> cells = Cells(row);
            ASSERT_EQ(cells.size(), 8u);
            EXPECT_TRUE(cells[0].attribute("nowrap"));
            EXPECT_EQ(AllText(cells[1]),
                      member == site ? "" : fmt::format("{:.3f}", distances[static_cast<std::size_t>(i)]));
            EXPECT_EQ(AllText(cells[2]), std::to_string(member->GetRecordLength(0)));
            const bool deurbanised = member == site;
            // The bold L-moment cells follow the flags set above. The site's de-urbanised L-CV and
            // L-SKEW (columns 5 and 7) are bold, and the others' observed ones (columns 4 and 6).
            EXPECT_EQ(HtmlBoldCells(row), (std::vector<bool>{false, false, false, false, !deurbanised, deurbanised,
                                                             !deurbanised, deurbanised}))
                << i;
        }
        // Total years: 7 + 8 + 10 + 12 (+ 16), bold.
        const pugi::xml_node total = data.child("tfoot").child("tr");
        // The total row opens with a th cell, which Cells still counts among its eight cells.
        EXPECT_EQ(std::string(total.first_child().name()), "th");
        EXPECT_EQ(Cells(total).size(), 8u);
        // The second td holds the bold total: 7 + 8 + 10 + 12 = 37, or 53 with the 16-year member.
        EXPECT_EQ(AllText(total.child("td").next_sibling("td").child("strong")), memberCount == 5 ? "53" : "37");
        // No modified or supplementary member: no footnote.
        EXPECT_FALSE(page.select_node("//section[h3='Growth curve data and results']/p"));

        const pugi::xml_node suitability = Table(page, "Pooling group suitability");
        int discordancyCount = 0;
        // The returned values are indexed like the members; count is filled as an output.
        const std::vector<double> discordancy = group->CalcDiscordancy(discordancyCount);
        // The critical value of groups of up to five.
        const double critical = 1.333;
        for (int i = 0; i < memberCount; ++i)
        {
            const CStation* member = group->GetMemberAt(i);
            const pugi::xml_node row = RowStarting(suitability, std::to_string(member->GetNumber()));
            const std::vector<pugi::xml_node> cells = Cells(row);
            ASSERT_EQ(cells.size(), 10u);
            const double d = discordancy[static_cast<std::size_t>(i)];
            // With four members the text is empty, but the class check below still runs for both
            // sizes. A value with |d| of at least 1.333 is marked discordant even when it is not
            // shown.
            EXPECT_EQ(AllText(cells[8]), memberCount == 4 ? "" : fmt::format("{:.3f}", d)) << i;
            EXPECT_EQ(std::string(cells[8].attribute("class").value()), std::fabs(d) >= critical ? "discordant" : "")
                << memberCount << " " << i << " " << d;
            const int years = member->GetRecordLength(0);
            // Records shorter than eight years get the short-record class: the site's 7 does, and
            // 1002's 8 does not.
            EXPECT_EQ(std::string(cells[3].attribute("class").value()), years < 8 ? "short-record" : "") << years;
            // Every member here shows 0 non-flood years and a percentage of 0.00.
            EXPECT_EQ(AllText(cells[4]), "0");
            EXPECT_EQ(AllText(cells[5]), "0.00");
        }
        EXPECT_EQ(std::string(Cells(RowStarting(suitability, "1001"))[3].attribute("class").value()), "short-record");
        EXPECT_EQ(std::string(Cells(RowStarting(suitability, "1002"))[3].attribute("class").value()), "");
        const pugi::xml_node unsuitableRow = RowStarting(suitability, "1003");
        // The third body row is 1003's, and it keeps all ten cells although the station is
        // unsuitable.
        EXPECT_EQ(Rows(suitability)[2].size(), 10u);
        std::vector<std::string> texts;
        for (const pugi::xml_node cell : Cells(unsuitableRow))
            texts.push_back(AllText(cell));
        // Cells 1 to 7 of 1003's row hold: QMED No, pooling No, 10 years, 0 non-flood years,
        // 0.00%, MK -1.23 and significance 95.
        EXPECT_EQ(std::vector<std::string>(texts.begin() + 1, texts.begin() + 8),
                  (std::vector<std::string>{"No", "No", "10", "0", "0.00", "-1.23", "95"}));
        const std::vector<std::string> classes = HtmlCellClasses(unsuitableRow);
        // Being unsuitable for both uses gives both suitability cells the same class.
        EXPECT_EQ(classes[1], "no-pooling-no-qmed");
        EXPECT_EQ(classes[2], "no-pooling-no-qmed");
        EXPECT_EQ(AllText(Cells(RowStarting(suitability, "1004"))[9]), "Weir rebuilt");
        // No trend test: both cells empty.
        EXPECT_EQ(AllText(Cells(RowStarting(suitability, "1004"))[6]), "");
    }

    // A group of ten with one member far from the others' L-moments: its
    // measure reaches the critical value of ten, 2.491.
    CDocTarnelQOV& document = NewDocument(CDocTarnelQOV::kMethodYear2008);
    CStation* site = AddStation(document, 1001, HtmlCurveFlows(16));
    std::vector<CStation*> members = {site};
    // Members 1002 to 1009 get 9 to 16 flows, and 1010 gets the skewed series of 12.
    for (int i = 1; i < 9; ++i)
        members.push_back(AddStation(document, static_cast<std::uint32_t>(1001 + i),
                                     HtmlCurveFlows(8 + static_cast<std::size_t>(i))));
    members.push_back(AddStation(document, 1010, HtmlSkewedFlows(12)));
    CPoolingGroup* group = AddGroup(document, site, members);
    int count = 0;
    const std::vector<double> d = group->CalcDiscordancy(count);
    ASSERT_EQ(d.size(), 10u);
    const pugi::xml_document page = html_test::BuildPage(*group);
    const pugi::xml_node suitability = Table(page, "Pooling group suitability");
    int discordant = 0;
    for (int i = 0; i < 10; ++i)
    {
        const pugi::xml_node cell = Cells(RowStarting(suitability, std::to_string(1001 + i)))[8];
        const double value = d[static_cast<std::size_t>(i)];
        EXPECT_EQ(AllText(cell), fmt::format("{:.3f}", value));
        // Each value is compared with the critical value of a ten-member group, and the test
        // requires at least one member to reach it.
        const bool expected = std::fabs(value) >= 2.491;
        discordant += expected ? 1 : 0;
        EXPECT_EQ(std::string(cell.attribute("class").value()), expected ? "discordant" : "") << i;
    }
    EXPECT_GE(discordant, 1);
}

TEST_F(HtmlReportTest, MemberFootnotesAndMembersWithoutYears)
{
    const struct
    {
        bool modified;
        bool supplementary;
        std::vector<std::string> footnotes;  // after the AM table and after the NFY table
    } cases[] = {
        {false, false, {}},
        {true, false, {"*modified station", "*modified station"}},
        {false, true, {"+loaded from supplementary data folder", "+loaded from supplementary data folder"}},
        {true,
         true,
         {"*modified station, +loaded from supplementary data folder",
          "*modified station, +loaded from supplementary data folder"}},
    };
    for (const auto& c : cases)
    {
        CDocTarnelQOV& document = NewDocument(CDocTarnelQOV::kMethodYear2025);
        CPoolingGroup* group = MakeProject(document);
        // Station 1004 has no flows, so it has no counted years.
        CStation* empty = AddStation(document, 1004, {});
        group->AddStation(empty);
        // Member 1 is marked modified and member 2 supplementary. When both are set, the two notes
        // are joined in one line.
        if (c.modified)
            group->GetMemberAt(1)->SetModified(1);
        if (c.supplementary)
            group->GetMemberAt(2)->SetSupplementary(1);
        const pugi::xml_document page = html_test::BuildPage(*group);
        const pugi::xml_node section = page.select_node("//section[h3='Growth curve data and results']").node();
        std::vector<std::string> footnotes;
        // Each p in the section must be a footnote placed right after one of the two L-moment
        // tables. That gives two lines when a flag is set and none otherwise.
        for (const pugi::xml_node p : section.children("p"))
        {
            EXPECT_EQ(std::string(p.attribute("class").value()), "table-footnote");
            // Right after one of the two L-moment tables.
            const std::string before = AllText(p.previous_sibling().child("thead"));
            EXPECT_TRUE(before.starts_with("Pooling group AM data")) << before;
            footnotes.push_back(AllText(p));
        }
        EXPECT_EQ(footnotes, c.footnotes) << c.modified << c.supplementary;

        // A member without counted years: four empty L-moment cells in both
        // tables, and an empty percentage of non-flood years.
        for (const char* heading : {"Pooling group AM data", "Pooling group AM data - Non-flood Years"})
        {
            std::vector<std::string> cells;
            for (const pugi::xml_node cell : Cells(RowStarting(Table(page, heading), "1004")))
                cells.push_back(AllText(cell));
            // The last four cells are empty and the years cell reads "0", in both tables.
            EXPECT_EQ(std::vector<std::string>(cells.end() - 4, cells.end()), std::vector<std::string>(4, ""));
            EXPECT_EQ(cells[2], "0");
        }
        // With no years the percentage cell is empty rather than 0.00.
        EXPECT_EQ(AllText(Cells(RowStarting(Table(page, "Pooling group suitability"), "1004"))[5]), "");
    }
}

TEST(HtmlReportValuesTest, ShownParameters)
{
    const struct
    {
        int code;
        std::vector<double> fit;
        // location, scale, shape, H ("-" none), bound ("-" none)
        std::vector<std::string> expected;
    } cases[] = {
        // P3 of mean 1, sd 0.3, skewness 0.5: 1 - 2 x 0.3 / 0.5 = -0.2,
        // 0.5 x 0.3 / 2 = 0.075, (2 / 0.5)^2 = 16; bounded below at -0.2.
        {kDistributionP3, {1.0, 0.3, 0.5, 0.7}, {"-0.200", "0.075", "16.000", "-", "-0.200"}},
        // KAP3 shows its fourth parameter.
        {kDistributionKAP3, {1.0, 0.2, -0.1, -0.4}, {"1.000", "0.200", "-0.100", "-0.400", "*"}},
        // GL: H of 0 is not shown; bounded below at 1 + 0.2 / (-0.1) = -1.
        {kDistributionGL, {1.0, 0.2, -0.1, 0.0}, {"1.000", "0.200", "-0.100", "-", "-1.000"}},
    };
    for (const auto& c : cases)
    {
        const auto shown = ReportValues::GetShownParameters(c.code, c.fit);
        ASSERT_TRUE(shown);
        // Each part is formatted to three decimals; an absent H or bound shows as "-".
        const std::vector<std::string> got = {fmt::format("{:.3f}", shown->location),
                                              fmt::format("{:.3f}", shown->scale), fmt::format("{:.3f}", shown->shape),
                                              shown->h ? fmt::format("{:.3f}", *shown->h) : "-",
                                              shown->bound ? fmt::format("{:.3f}", *shown->bound) : "-"};
        for (std::size_t i = 0; i < 5; ++i)
            if (c.expected[i] != "*")
            {
                EXPECT_EQ(got[i], c.expected[i]) << c.code << " " << i;
            }
    }
    // Two values are too few for a GL fit, and nothing is returned.
    EXPECT_FALSE(ReportValues::GetShownParameters(kDistributionGL, std::vector<double>{1.0, 0.2}));
}

TEST(HtmlReportValuesTest, GoodnessOfFitAndHeterogeneityParts)
{
    CGoodnessOfFitResult result;
    // The Z values are for GL, GEV, LN3, P3, GP and KAP3. A star marks |Z| < 1.645, so -1.6449
    // gets one and 1.645 does not.
    result.z = {-1.6449, 0.5, 99.0, 1.645, NAN, 0.04};
    CGoodnessOfFitResult nonFlood;
    nonFlood.z = {-0.25, 0, 0, 0, 0, 0};
    // Only the first non-flood Z is used, as the GL NFY row, and that row appears only under the
    // 2025 method.
    for (const bool method2025 : {false, true})
    {
        pugi::xml_document document;
        pugi::xml_node section = document.append_child("section");
        CHtmlReportWriter::AddGoodnessOfFit(section, result, nonFlood, method2025);
        std::vector<std::string> rows;
        for (const pugi::xml_node row : section.child("table").child("tbody").children("tr"))
            rows.push_back(AllText(row.child("td")) + "=" + AllText(row.child("td").next_sibling("td")));
        // LN3 (entry 2) is not shown; a Z that is not a number is empty.
        std::vector<std::string> expected = {"GL=-1.6449 *", "GEV=0.5000 *", "P3=1.6450 ", "GP=", "KAP3=0.0400 *"};
        if (method2025)
            expected.push_back("GL NFY=-0.2500 *");
        EXPECT_EQ(rows, expected);
        EXPECT_EQ(AllText(section.child("table").child("thead")), "Goodness of fit");
        EXPECT_EQ(std::string(section.child("table").attribute("class").value()), "name-value");
        EXPECT_EQ(AllText(section.child("p")), "* Distribution gives an acceptable fit (absolute Z value &lt; 1.645)");
    }

    // Each H2 on a band boundary takes the band above it: 1.0 is "possibly", 2.0 is "is
    // heterogeneous" and 4.0 is "strongly". A NaN shows no value and takes the strongest verdict.
    const struct
    {
        double h2;
        const char* value;
        const char* verdict;
    } cases[] = {
        {0.5, "0.5000 ", "acceptably homogeneous and a review of the pooling group is not required"},
        {1.0, "1.0000 ", "possibly heterogeneous and a review of the pooling group is optional"},
        {2.0, "2.0000 ", "is heterogeneous and a review of the pooling group is desirable"},
        {4.0, "4.0000 ", "strongly heterogeneous and a review of the pooling group is essential"},
        {NAN, "", "strongly heterogeneous and a review of the pooling group is essential"},
    };
    for (const auto& c : cases)
    {
        CHeterogeneityResult h;
        // Only the middle entry is H2; the 7 and 9 around it must not show.
        h.h = {7.0, c.h2, 9.0};
        pugi::xml_document document;
        pugi::xml_node section = document.append_child("section");
        CHtmlReportWriter::AddHeterogeneity(section, "Heterogeneity NFY", h);
        // The value is looked up under the heading passed to AddHeterogeneity.
        EXPECT_EQ(Value(document, "Standardised test value H2", "Heterogeneity NFY"), c.value) << c.h2;
        EXPECT_NE(AllText(section.child("p")).find(c.verdict), std::string::npos) << c.h2;
        EXPECT_EQ(std::string(section.child("p").attribute("class").value()), "table-footnote");
    }
}

TEST_F(HtmlReportTest, PooledSectionsByMethodYearAndSelection)
{
    const struct
    {
        int year;
        std::vector<int> selected;
        // Columns follow distribution code order, not the order of the selection list. The 2025
        // list {6, 4, 0} gives GL (0), P3 (4), KAP3 (6).
        std::vector<std::string> names;
    } cases[] = {
        {2008, {2, 0}, {"GL", "GEV"}},
        {2025, {6, 4, 0}, {"GL", "P3", "KAP3"}},
    };
    for (const auto& c : cases)
    {
        CDocTarnelQOV& document = NewDocument(c.year);
        // Every code from 0 to 8 is set, so only the listed ones are selected.
        for (int code = 0; code <= 8; ++code)
            document.SetGroupDistributionSelected(code, std::find(c.selected.begin(), c.selected.end(), code) !=
                                                            c.selected.end());
        CPoolingGroup* group = MakeProject(document);
        const pugi::xml_document page = html_test::BuildPage(*group);
        // The span is one column per selected distribution plus the return period column.
        const std::string span = std::to_string(c.names.size() + 1);

        for (const char* heading : {"Rural", "Urban", "Rural Flood Frequency Curve", "Urban Flood Frequency Curve"})
        {
            const pugi::xml_node table = Table(page, heading);
            ASSERT_TRUE(table) << heading;
            EXPECT_EQ(std::string(table.child("thead").child("tr").child("th").attribute("colspan").value()), span);
            std::vector<std::string> expected = {"Return period"};
            // Tables whose heading ends in "Curve" hold flows, so their column names carry units.
            const bool flows = std::string(heading).ends_with("Curve");
            for (const std::string& name : c.names)
                expected.push_back(flows ? name + " (m&sup3;/s)" : name);
            EXPECT_EQ(Columns(table), expected) << heading;
            std::vector<std::string> periods;
            for (const auto& row : Rows(table))
            {
                periods.push_back(row[0]);
                EXPECT_EQ(row.size(), c.names.size() + 1);
                for (std::size_t i = 1; i < row.size(); ++i)
                    EXPECT_FALSE(row[i].empty()) << heading;
            }
            // Every table has the return periods 2, 5 and 10.
            EXPECT_EQ(periods, (std::vector<std::string>{"2", "5", "10"})) << heading;
        }

        // The parameter tables: a row per selected distribution.
        for (const char* heading : {"Rural fitted parameters", "Urban fitted parameters"})
        {
            const pugi::xml_node table = Table(page, heading);
            EXPECT_EQ(Columns(table),
                      (std::vector<std::string>{"Distribution", "Location", "Scale", "Shape", "H", "Bound"}));
            std::vector<std::string> names;
            for (const auto& row : Rows(table))
            {
                names.push_back(row[0]);
                // P3 has no H, and its bound equals its location, as in the worked P3 case above.
                if (row[0] == "P3")
                {
                    EXPECT_EQ(row[4], "");
                    EXPECT_EQ(row[5], row[1]);
                }
                if (row[0] == "KAP3")
                {
                    EXPECT_FALSE(row[4].empty());
                }
            }
            EXPECT_EQ(names, c.names) << heading;
        }

        // Pooled L-moments: the right table holds the non-flood-years rows in
        // 2025 only.
        const pugi::xml_node colwrap = page.select_node("//section[h6='Growth curve L-moments']/div").node();
        std::vector<std::string> labels;
        for (const pugi::xpath_node td : colwrap.select_nodes("div/table/tbody/tr/td[1]"))
            labels.push_back(AllText(td.node()));
        std::vector<std::string> expected = {"Rural L-CV", "Rural L-Skewness", "Urban L-CV", "Urban L-Skewness"};
        if (c.year == 2025)
            for (const char* l : {"Rural L-CV NFY", "Rural L-Skewness NFY", "Urban L-CV NFY", "Urban L-Skewness NFY"})
                expected.emplace_back(l);
        EXPECT_EQ(labels, expected);
        // The pooled L-moments are split across two name-value tables in col divs.
        EXPECT_EQ(colwrap.select_nodes("div[@class='col']/table[@class='name-value']").size(), 2u);
        EXPECT_EQ(Value(page, "GL NFY", "Goodness of fit") != "<none>", c.year == 2025);
        EXPECT_EQ(static_cast<bool>(Table(page, "Heterogeneity NFY")), c.year == 2025);
        EXPECT_TRUE(Table(page, "Heterogeneity"));

        // The order: verdicts, then the growth-factor tables, then the
        // images' place; the flood frequency tables after the QMED section.
        const pugi::xml_node pooled = page.select_node("//section[h6='Growth curve L-moments']").node();
        // Lists the section's children by element name, with each table tagged by its heading, so
        // their order can be checked.
        std::vector<std::string> order;
        for (const pugi::xml_node child : pooled.children())
            order.push_back(std::string(child.name()) +
                            (child.name() == std::string("table") ? ":" + AllText(child.child("thead")) : ""));
        // Gives the position of the first match, or the list's size when the item is missing.
        const auto at = [&order](const std::string& item) {
            return std::find(order.begin(), order.end(), item) - order.begin();
        };
        // Heterogeneity comes before the h4. A div follows the h4 and another div closes the
        // section.
        EXPECT_LT(at("table:Heterogeneity"), at("h4"));
        EXPECT_EQ(order.back(), "div");
        EXPECT_EQ(order[static_cast<std::size_t>(at("h4")) + 1], "div");
        EXPECT_TRUE(page.select_node("//section[h6='Growth curve L-moments']//table[thead/tr/th='Rural']"));
        EXPECT_FALSE(page.select_node(
            "//section[h6='Growth curve L-moments']//table[thead/tr/th='Rural Flood Frequency Curve']"));
        const pugi::xml_node ffc = page.select_node("//section[h4='Flood Frequency Curve']").node();
        EXPECT_TRUE(ffc.select_node(".//table[thead/tr/th='Rural Flood Frequency Curve']"));
        // The flood frequency section comes right after the one headed "QMED data and results".
        EXPECT_EQ(std::string(ffc.previous_sibling().child("h3").text().get()), "QMED data and results");
    }
}

TEST_F(HtmlReportTest, AFailedFitLeavesItsOwnCellsEmptyAndTheOthersWhole)
{
    CDocTarnelQOV& document = NewDocument(CDocTarnelQOV::kMethodYear2008);
    for (int code = 0; code <= 8; ++code)
        document.SetGroupDistributionSelected(code, code == 0 || code == 2 || code == 3 || code == 6);
    CStation* site = AddStation(document, 1001, HtmlSkewedFlows(20));
    CPoolingGroup* group = AddGroup(
        document, site,
        {site, AddStation(document, 1002, HtmlSkewedFlows(20)), AddStation(document, 1003, HtmlSkewedFlows(20))});
    // The skewed flows' L-skewness of about 0.97 is beyond LN3's range, so its fit comes back
    // empty.
    ASSERT_TRUE(group->FitGrowthCurve(kDistributionLN3).empty());
    const pugi::xml_document page = html_test::BuildPage(*group);

    for (const char* heading : {"Rural fitted parameters", "Urban fitted parameters"})
    {
        std::vector<std::string> names;
        for (const auto& row : Rows(Table(page, heading)))
            names.push_back(row[0]);
        // The failed LN3 drops out of the parameter tables.
        EXPECT_EQ(names, (std::vector<std::string>{"GL", "GEV", "KAP3"})) << heading;
    }
    for (const char* heading : {"Rural", "Urban", "Rural Flood Frequency Curve", "Urban Flood Frequency Curve"})
    {
        const pugi::xml_node table = Table(page, heading);
        // LN3 keeps its column in the value tables, so there are four distributions plus the
        // return period.
        EXPECT_EQ(Columns(table).size(), 5u);
        const auto rows = Rows(table);
        ASSERT_EQ(rows.size(), 3u) << heading;
        for (const auto& row : rows)
        {
            // GL, GEV and KAP3 filled; LN3 (the fourth column) empty.
            EXPECT_FALSE(row[1].empty());
            EXPECT_FALSE(row[2].empty());
            EXPECT_EQ(row[3], "") << heading;
            EXPECT_FALSE(row[4].empty());
        }
    }
}

TEST_F(HtmlReportTest, OneGroupWorkedEndToEnd)
{
    const std::vector<float> flows = WorkedFlows();
    CDocTarnelQOV& document = NewDocument(CDocTarnelQOV::kMethodYear2008);
    CPoolingGroup* group = AddWorkedGroup(document, "Thames at Kingston");
    // QMED, the median of the annual maxima; no urban adjustment.
    std::vector<double> sorted(flows.begin(), flows.end());
    std::sort(sorted.begin(), sorted.end());
    // With twelve sorted values the median is the mean of the sixth and seventh.
    const double median = (sorted[5] + sorted[6]) / 2.0;
    // Exact equality holds because QMED is this same median with no urban adjustment.
    ASSERT_EQ(group->GetQmed(), median);

    const std::string text = html_test::BuildPageText(*group);
    // When the screenshot variable is set, the whole page is also written there for inspection.
    if (const char* folder = std::getenv("TARNEL_SCREENSHOT_DIR"))
        std::ofstream(std::filesystem::path(folder) / "html_report_end_to_end.html") << text;
    const pugi::xml_document page = html_test::Parse(text);

    const auto [lcv, lskew] = html_test::SampleLMoments(std::vector<double>(flows.begin(), flows.end()));
    const std::string lcvText = fmt::format("{:.3f}", lcv);
    const std::string lskewText = fmt::format("{:.3f}", lskew);
    // Pins the worked figures: QMED 15.000, L-CV 0.218 and L-skewness 0.292.
    EXPECT_EQ(fmt::format("{:.3f} {:.3f} {:.3f}", median, lcv, lskew), "15.000 0.218 0.292");

    const pugi::xml_node data = Table(page, "Pooling group AM data");
    const auto rows = Rows(data);
    ASSERT_EQ(rows.size(), 1u);
    // Observed and de-urbanised L-moments match because URBEXT is 0. The distance is empty for the
    // site, and the record length is 12.
    EXPECT_EQ(
        std::vector<std::string>(rows[0].begin() + 1, rows[0].end()),
        (std::vector<std::string>{"", "12", fmt::format("{:.3f}", median), lcvText, lcvText, lskewText, lskewText}));
    // Here the observed L-CV and L-SKEW cells are the bold ones.
    EXPECT_EQ(HtmlBoldCells(RowStarting(data, "39001")),
              (std::vector<bool>{false, false, false, false, true, false, true, false}));
    // The footer's text runs "Total" and the year count together.
    EXPECT_EQ(AllText(data.child("tfoot")), "Total12");

    const auto suitability = Rows(Table(page, "Pooling group suitability"));
    EXPECT_EQ(suitability[0][4], "0");
    EXPECT_EQ(suitability[0][5], "0.00");
    // A one-member group shows no discordancy.
    EXPECT_EQ(suitability[0][8], "");

    // URBEXT 0: the urban L-moments are the rural ones.
    EXPECT_EQ(Value(page, "Rural L-CV"), lcvText);
    EXPECT_EQ(Value(page, "Rural L-Skewness"), lskewText);
    EXPECT_EQ(Value(page, "Urban L-CV"), lcvText);
    EXPECT_EQ(Value(page, "Urban L-Skewness"), lskewText);

    std::vector<std::string> growth;
    std::vector<std::string> flood;
    for (const double years : {2.0, 5.0, 10.0})
    {
        const double factor = html_test::GlGrowthFactor(lcv, lskew, years);
        growth.push_back(fmt::format("{:.3f}", factor));
        // Flows use the unrounded factor. The 5-year flow 20.382 comes from 15 × 1.35880, not from
        // 1.359 × 15 = 20.385. At 2 years the factor is 1, so the flow is QMED itself.
        flood.push_back(fmt::format("{:.3f}", factor * median));
    }
    EXPECT_EQ(growth, (std::vector<std::string>{"1.000", "1.359", "1.647"}));
    EXPECT_EQ(flood, (std::vector<std::string>{"15.000", "20.382", "24.702"}));
    for (const char* heading : {"Rural", "Urban", "Rural Flood Frequency Curve", "Urban Flood Frequency Curve"})
    {
        std::vector<std::string> column;
        for (const auto& row : Rows(Table(page, heading)))
            column.push_back(row[1]);
        // The first distribution column must hold GL's growth factors, or its flows in the "Curve"
        // tables.
        EXPECT_EQ(column, std::string(heading).ends_with("Curve") ? flood : growth) << heading;
    }

    EXPECT_EQ(Value(page, "Rural", "QMED"), "15.000 m&sup3;/s");
    EXPECT_EQ(Value(page, "Observed", "QMED"), "15.000 m&sup3;/s");
    // No urban QMED is shown, since there is no urban adjustment.
    EXPECT_EQ(Value(page, "Urban", "QMED"), "<none>");
}

}  // namespace
