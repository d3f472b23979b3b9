// The HTML report's QMED section with its donor tables, and the appendix of
// chart images.

#include "HtmlReportTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "pooling/DonorGroup.h"
#include "pooling/QMEDCalc.h"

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

// The headings of the tables of the QMED section, in order.
std::vector<std::string> HtmlQmedTables(const pugi::xml_document& page)
{
    // Collects the thead text of each table that is a direct child of the section headed 'QMED
    // data and results', in document order. Tables nested deeper in that section are not matched.
    // The result is the list each method case compares against its expected headings.
    std::vector<std::string> headings;
    for (const pugi::xpath_node table : page.select_nodes("//section[h3='QMED data and results']/table"))
        headings.push_back(AllText(table.node().child("thead")));
    return headings;
}

// Flattens one row into the text of each cell, in Cells order, so callers can pick columns by
// position, e.g. texts[3] for "QMED obs" in the donor stations table.
std::vector<std::string> HtmlRowTexts(const pugi::xml_node& row)
{
    std::vector<std::string> texts;
    for (const pugi::xml_node cell : Cells(row))
        texts.push_back(AllText(cell));
    return texts;
}

// Donor candidates of the site: the site itself and stations 2001 to 2003
// at 0, 10 and 50 km, with URBEXT2000 0.04 apart from the site; the donors
// chosen as given (number, use de-urbanised).
void HtmlSetDonors(CPoolingGroup& group, const std::vector<std::pair<std::uint32_t, bool>>& chosen,
                   double donorUrbext = 0.04)
{
    // The 0.03f passed here is the limit that DonorTables reads back as "<0.030" in the donor
    // selection criteria.
    auto donors = std::make_unique<CDonorGroup>(group.GetSiteOfInterest(), 10, true, 0.03f, false);
    // Pairs of candidate number and distance in km. Station 1001 is the site itself, at distance
    // 0.
    const std::vector<std::pair<std::uint32_t, double>> candidates = {
        {1001, 0.0}, {2001, 0.0}, {2002, 10.0}, {2003, 50.0}};
    for (const auto& [number, distance] : candidates)
    {
        pooling_test::CatchmentValues values;
        // The easting is offset by the station number so each candidate has its own centroid X.
        // Station 2002 gets 402002, which DonorTables checks.
        values.centroidEasting = 400000 + number;
        values.centroidNorthing = 300000;
        // The site keeps URBEXT 0 while every other candidate gets donorUrbext, so tests can
        // change the donors' urbanisation without touching the site's.
        values.urbext2000 = number == 1001 ? 0.0 : donorUrbext;
        values.urbext2015 = values.urbext2000;
        std::unique_ptr<CStation> candidate = pooling_test::MakeStation(number, values);
        // All candidates share the same annual maxima, kFlowsB, so each has the same observed
        // QMED, 15.450 in the tests.
        pooling_test::AddAnnualMaxima(*candidate, report_test::kFlowsB);
        donors->AddCandidate(std::move(candidate));
    }
    // Distances are set after the stations have been moved into the group, by matching each stored
    // candidate's number, so this does not depend on the order the group keeps them in.
    for (int i = 0; i < donors->GetCandidateCount(); ++i)
        for (const auto& [number, distance] : candidates)
            if (donors->GetCandidateAt(i)->GetNumber() == number)
                donors->GetCandidateAt(i)->SetDistance(distance);
    // Every chosen donor must be accepted. EXPECT_TRUE reports a rejection but lets the test go
    // on.
    for (const auto& [number, deurbanised] : chosen)
        EXPECT_TRUE(donors->AddDonor(number, deurbanised));
    // Ownership passes to the pooling group; donors is empty after this line.
    group.SetDonorGroup(std::move(donors));
}

// For each QMED method, checks the sequence of tables in the QMED section, the section's class,
// and the labelled values that the method shows.
TEST_F(HtmlReportTest, QmedSectionByMethod)
{
    // Each case holds the method, whether at-site QMED is used, the expected table headings in
    // order, and the label of the QMED row that must read 50.000.
    const struct
    {
        int method;
        bool atSite;
        std::vector<std::string> tables;
        const char* second;
    } cases[] = {
        {QMEDChannelDimension, false, {"Channel dimension", "QMED"}, "Urban"},
        {QMEDFlowVariability, false, {"Flow variability", "QMED"}, "Urban"},
        {QMEDCatchmentDescriptors, false, {"QMED"}, "Urban"},
        {QMEDAnnualMaxima, true, {"QMED"}, "Observed"},
        // Every candidate chosen: no table of unused donors.
        {QMEDDonorStations,
         false,
         {"Donor selection criteria", "Donor stations", "Donor suitability", "Donor catchment descriptors", "QMED"},
         "Urban"},
    };
    // Each case builds a new document and project, so settings from an earlier method cannot carry
    // over.
    for (const auto& c : cases)
    {
        CDocTarnelQOV& document = NewDocument(CDocTarnelQOV::kMethodYear2008);
        CPoolingGroup* group = MakeProject(document);
        group->SetQMEDMethod(c.method);
        group->SetUseAtSiteQMED(c.atSite);
        // Channel width, Q5, Q10 and BFI are set in every case. Only the method decides whether
        // their tables appear, which the tables list checks.
        group->SetChannelWidth(12.345);
        group->SetQ5(3.21);
        group->SetQ10(2.5);
        group->SetBFI(0.456);
        // Only the donor method gets a donor group, with all four candidates chosen. This matches
        // an expected table list that has no "Unused Donor stations" table.
        if (c.method == QMEDDonorStations)
            HtmlSetDonors(*group, {{1001, false}, {2001, false}, {2002, false}, {2003, false}});
        const pugi::xml_document page = html_test::BuildPage(*group);
        // Streaming c.method names the failing case in the message.
        EXPECT_EQ(HtmlQmedTables(page), c.tables) << c.method;
        const pugi::xml_node section = page.select_node("//section[h3='QMED data and results']").node();
        EXPECT_EQ(std::string(section.attribute("class").value()), "br-before");
        // Rural 40; urban or observed 40 x 1.25.
        EXPECT_EQ(Value(page, "Rural", "QMED"), "40.000 m&sup3;/s");
        EXPECT_EQ(Value(page, c.second, "QMED"), "50.000 m&sup3;/s") << c.method;
        EXPECT_EQ(std::string(Table(page, "QMED").attribute("class").value()), "name-value");
        if (c.method == QMEDChannelDimension)
        {
            // 12.345 is shown with two decimals, as 12.35.
            EXPECT_EQ(Value(page, "Bank channel width"), "12.35 m");
        }
        if (c.method == QMEDFlowVariability)
        {
            // Flows are shown with three decimals and the base flow index as given.
            EXPECT_EQ(Value(page, "Q5 Flow"), "3.210 m&sup3;/s");
            EXPECT_EQ(Value(page, "Q10 Flow"), "2.500 m&sup3;/s");
            EXPECT_EQ(Value(page, "Base Flow Index"), "0.456");
        }
    }
}

// Runs for method years 2008 and 2025. Each year pairs with URBEXT year 2000 or 2015, so the
// criteria label and the descriptor column names switch with it.
TEST_F(HtmlReportTest, DonorTables)
{
    for (const int year : {2008, 2025})
    {
        CDocTarnelQOV& document = NewDocument(year);
        CPoolingGroup* group = MakeProject(document);
        group->SetQMEDMethod(QMEDDonorStations);
        group->SetURBEXTYear(year == 2025 ? 2015 : 2000);
        // Station 2002 is used de-urbanised and 2003 as observed. The site 1001 and station 2001
        // stay unused candidates.
        HtmlSetDonors(*group, {{2002, true}, {2003, false}});
        // The comments contain <, > and &, which must appear escaped in the page: "Donor
        // &lt;A&gt;" and "Near &amp; far".
        group->SetDonorComment(2003, "Donor <A>");
        group->SetDonorComment(2001, "Near & far");
        // An edited site is named without the member table's mark: no note
        // explains one here.
        group->GetSiteOfInterest()->SetEdited(1);
        // BuildDom keeps entity text as it is, so cells read "&lt;0.030". BuildPage parses the
        // written text back, giving "<0.030".
        const pugi::xml_document page = html_test::BuildDom(*group);
        const bool y2025 = year == 2025;
        // When TARNEL_SCREENSHOT_DIR is set, the page text is also written there, one file per
        // year. The checks below do not depend on it.
        if (const char* folder = std::getenv("TARNEL_SCREENSHOT_DIR"))
            std::ofstream(std::filesystem::path(folder) / fmt::format("html_report_donors_{}.html", year))
                << html_test::BuildPageText(*group);

        EXPECT_EQ(Value(page, "Only sites suitable for QMED"), "Yes");
        // The limit 0.03 with its escaped "<" (as the file carries it).
        EXPECT_EQ(Value(page, y2025 ? "URBEXT2015" : "URBEXT2000", "Donor selection criteria"), "&lt;0.030");
        EXPECT_EQ(Value(page, "No. of donors"), "2");
        // Read back from the file's text: "<0.030".
        EXPECT_EQ(Value(html_test::BuildPage(*group), y2025 ? "URBEXT2015" : "URBEXT2000", "Donor selection criteria"),
                  "<0.030");
        EXPECT_NE(Value(page, "Donor adjusted FSE"), "<none>");

        // Donor QMED rows: the de-urbanised value in bold for 2002, the
        // observed one for 2003, and the ratio of the value in use.
        const pugi::xml_node donors = Table(page, "Donor stations");
        EXPECT_EQ(Columns(donors),
                  (std::vector<std::string>{"Station", "Distance", "Use QMED obs deurbanised", "QMED obs",
                                            "QMED deurbanised", "QMED CDs urban", "QMED CDs rural", "QMED ratio"}));
        for (const auto& [number, deurbanised] :
             std::vector<std::pair<const char*, bool>>{{"2002", true}, {"2003", false}})
        {
            const pugi::xml_node row = RowStarting(donors, number);
            const std::vector<std::string> texts = HtmlRowTexts(row);
            // ASSERT_EQ returns from the whole test body, so a short row also skips the remaining
            // year.
            ASSERT_EQ(texts.size(), 8u);
            EXPECT_EQ(texts[1], deurbanised ? "10.00" : "50.00");
            EXPECT_EQ(texts[2], deurbanised ? "Yes" : "No");
            // Bold marks the QMED in use: column 3 (observed) when not de-urbanised, column 4
            // (de-urbanised) otherwise.
            EXPECT_EQ(static_cast<bool>(Cells(row)[3].child("strong")), !deurbanised);
            EXPECT_EQ(static_cast<bool>(Cells(row)[4].child("strong")), deurbanised);
            // The median of kFlowsB: (14.1 + 16.8) / 2.
            EXPECT_EQ(texts[3], "15.450");
            // URBEXT 0.04 lowers the de-urbanised QMED below the observed.
            EXPECT_LT(std::stod(texts[4]), 15.45) << number;
            const double used = std::stod(deurbanised ? texts[4] : texts[3]);
            // The ratio is the QMED in use divided by "QMED CDs rural" in column 6. The 0.002
            // tolerance absorbs the rounding of the displayed cells.
            EXPECT_NEAR(std::stod(texts[7]), used / std::stod(texts[6]), 0.002) << number;
        }

        const pugi::xml_node suitability = Table(page, "Donor suitability");
        // The suitability table has nine columns, with the Mann Kendall column at index 6.
        EXPECT_EQ(Columns(suitability).size(), 9u);
        EXPECT_EQ(Columns(suitability)[6], "Mann Kendall (MKZ)");
        const std::vector<std::string> suitable = HtmlRowTexts(RowStarting(suitability, "2003"));
        // suitable[0] is compared with itself, so the station cell's full text is left unchecked.
        // The comment in the last column must be escaped.
        EXPECT_EQ(suitable,
                  (std::vector<std::string>{suitable[0], "No", "No", "10", "0", "0.00", "", "", "Donor &lt;A&gt;"}));
        // The station cell carries nowrap, and the second cell carries the class checked below.
        EXPECT_TRUE(Cells(RowStarting(suitability, "2003"))[0].attribute("nowrap"));
        EXPECT_EQ(std::string(Cells(RowStarting(suitability, "2003"))[1].attribute("class").value()),
                  "no-pooling-no-qmed");

        // Descriptors: the site first, nothing in bold.
        const pugi::xml_node descriptors = Table(page, "Donor catchment descriptors");
        // Descriptor column names follow the year: the 2025 variant of SAAR, FARL, URBEXT and
        // BFIHOST19 replaces the 2008 one.
        EXPECT_EQ(
            Columns(descriptors),
            (std::vector<std::string>{"Station", "Area", "Centroid X", "Centroid Y", y2025 ? "SAAR9120" : "SAAR6190",
                                      "FPEXT", y2025 ? "FARL2015" : "FARL", y2025 ? "URBEXT2015" : "URBEXT2000",
                                      y2025 ? "BFIHOST19Scaled" : "BFIHOST19"}));
        const auto rows = Rows(descriptors);
        // Three rows: the site and the two chosen donors. Unused station 2001 is not listed.
        ASSERT_EQ(rows.size(), 3u);
        // The site's cell begins with its number followed by " (", so the rest of the text is left
        // unchecked.
        EXPECT_TRUE(rows[0][0].starts_with("1001 ("));
        // Row 1 is donor 2002, whose centroid was set to 400000 + 2002 by 300000.
        EXPECT_EQ(rows[1][2], "402002");
        EXPECT_EQ(rows[1][3], "300000");
        EXPECT_FALSE(descriptors.select_node(".//strong"));

        // Unused candidates in candidate order; the site's row without QMED
        // figures, years or comment; the rest always "Yes".
        const pugi::xml_node unused = Table(page, "Unused Donor stations");
        const std::vector<std::string> columns = Columns(unused);
        // The unused table has 17 columns, with URBEXT at index 2 and comments last.
        ASSERT_EQ(columns.size(), 17u);
        EXPECT_EQ(columns[2], y2025 ? "URBEXT2015" : "URBEXT");
        EXPECT_EQ(columns[16], "Comments");
        const auto unusedRows = Rows(unused);
        // The unused rows are the site 1001 and station 2001, in candidate order.
        ASSERT_EQ(unusedRows.size(), 2u);
        EXPECT_TRUE(unusedRows[0][0].starts_with("1001 ("));
        // Columns 1 to 8 of the site's row are empty except URBEXT at index 2, shown with four
        // decimals.
        EXPECT_EQ(std::vector<std::string>(unusedRows[0].begin() + 1, unusedRows[0].begin() + 9),
                  (std::vector<std::string>{"", "0.0000", "", "", "", "", "", ""}));
        // The site's last two cells, at indexes 15 and 16, are empty as well.
        EXPECT_EQ(std::vector<std::string>(unusedRows[0].end() - 2, unusedRows[0].end()),
                  (std::vector<std::string>{"", ""}));
        EXPECT_TRUE(unusedRows[1][0].starts_with("2001"));
        // For station 2001: URBEXT 0.04, "Yes" in column 3, centroid X 402001 in column 9, "10" in
        // column 15, and the escaped comment in column 16.
        EXPECT_EQ(unusedRows[1][2], "0.0400");
        EXPECT_EQ(unusedRows[1][3], "Yes");
        EXPECT_EQ(unusedRows[1][9], "402001");
        EXPECT_EQ(unusedRows[1][15], "10");
        EXPECT_EQ(unusedRows[1][16], "Near &amp; far");
    }
}

// "QMED CDs urban" of the donor tables holds the descriptor QMED times the
// station's UAF whatever its URBEXT, as the QMED sheet's column of that
// name: for a donor below the urban threshold too (URBEXT2000 0.02, BFIHOST19
// 0.5: URBAN 0.03134, UAF by the published 2008 equation 1.02338).
TEST_F(HtmlReportTest, DonorCDsUrbanColumnIsUrbanisedBelowTheUrbanThreshold)
{
    // URBAN is 1.567 × URBEXT, rounded through float to match the stored value: 0.02 gives
    // 0.03134.
    const double urban = static_cast<float>(1.567 * 0.02);
    // With fu ≈ 0.009402, the terms are 1.009402^1.25 ≈ 1.011766 and (1 + fu × (70 / 36.523 − 1))
    // = 1.008618, raised to 1.33 ≈ 1.011478. Their product is 1.02338.
    const double fu = 0.3 * urban;
    const double uaf = std::pow(1.0 + fu, 1.25) * std::pow(1.0 + fu * (70.0 / (69.366 - 65.686 * 0.5) - 1.0), 1.33);
    // Checks the local UAF against the stated value before the table cells are compared with it.
    EXPECT_NEAR(uaf, 1.02338, 1e-5);
    CDocTarnelQOV& document = NewDocument(CDocTarnelQOV::kMethodYear2008);
    CPoolingGroup* group = MakeProject(document);
    group->SetQMEDMethod(QMEDDonorStations);
    group->SetURBEXTYear(2000);
    // Only 2002 is chosen, with donor URBEXT 0.02, so 2001 stays among the unused candidates and
    // is checked there.
    HtmlSetDonors(*group, {{2002, false}}, 0.02);
    const pugi::xml_document page = html_test::BuildDom(*group);
    for (const char* table : {"Donor stations", "Unused Donor stations"})
    {
        SCOPED_TRACE(table);
        const pugi::xml_node rows = Table(page, table);
        const std::vector<std::string> columns = Columns(rows);
        // The column is found by name because its index differs between the two tables. If it is
        // missing, find gives columns.size(), and the ASSERT_LT below stops the test.
        const std::size_t urbanColumn = std::find(columns.begin(), columns.end(), "QMED CDs urban") - columns.begin();
        ASSERT_LT(urbanColumn + 1, columns.size());
        ASSERT_EQ(columns[urbanColumn + 1], "QMED CDs rural");
        const char* station = std::string_view(table) == "Donor stations" ? "2002" : "2001";
        const std::vector<std::string> texts = HtmlRowTexts(RowStarting(rows, station));
        ASSERT_EQ(texts.size(), columns.size());
        const double rural = std::stod(texts[urbanColumn + 1]);
        EXPECT_GT(rural, 0.0);
        // Urban must equal rural × UAF, within 0.0015 to allow for the three-decimal cells.
        EXPECT_NEAR(std::stod(texts[urbanColumn]), rural * uaf, 0.0015);
        // The uplift of about 2.3% must show as a different displayed value, not the rural one
        // repeated.
        EXPECT_NE(texts[urbanColumn], texts[urbanColumn + 1]);
    }
}

// A donor whose descriptor QMED fails, and a group whose own QMED fails, must leave blank cells
// and no invalid numbers anywhere in the page.
TEST_F(HtmlReportTest, FailedQmedEstimatesAreNeverShownAsFlows)
{
    CDocTarnelQOV& document = NewDocument(CDocTarnelQOV::kMethodYear2008);
    CPoolingGroup* group = MakeProject(document);
    group->SetQMEDMethod(QMEDDonorStations);
    // A donor group built by hand here, with a single candidate 2001 whose catchment values are
    // the defaults except AREA.
    auto donors = std::make_unique<CDonorGroup>(group->GetSiteOfInterest(), 10, true, 0.03f, false);
    pooling_test::CatchmentValues values;
    values.area = 0.0;
    std::unique_ptr<CStation> candidate = pooling_test::MakeStation(2001, values);
    pooling_test::AddAnnualMaxima(*candidate, report_test::kFlowsB);
    donors->AddCandidate(std::move(candidate));
    ASSERT_TRUE(donors->AddDonor(2001, false));
    group->SetDonorGroup(std::move(donors));
    const pugi::xml_document page = html_test::BuildPage(*group);
    const std::vector<std::string> texts = HtmlRowTexts(RowStarting(Table(page, "Donor stations"), "2001"));
    ASSERT_EQ(texts.size(), 8u);
    // The observed QMED still comes from the annual maxima.
    EXPECT_EQ(texts[3], "15.450");
    // AREA 0 gives no descriptor QMED (the equations' failure value): empty
    // descriptor QMED cells and no ratio, never "nan", "inf" or the failure
    // value as a flow.
    EXPECT_EQ(texts[5], "");
    EXPECT_EQ(texts[6], "");
    EXPECT_EQ(texts[7], "");
    // Any occurrence of these substrings in the whole page text fails, not only occurrences inside
    // cells.
    const std::string text = html_test::BuildPageText(*group);
    for (const char* bad : {"nan", "inf", "-9999"})
        EXPECT_EQ(text.find(bad), std::string::npos) << bad;

    // A group whose QMED estimate failed: no QMED and no flows, the growth
    // factors still shown.
    group->SetQmed(-9999.0);
    const pugi::xml_document failed = html_test::BuildPage(*group);
    EXPECT_EQ(Value(failed, "Rural", "QMED"), "");
    EXPECT_EQ(Value(failed, "Urban", "QMED"), "");
    // Every cell after the first column of the flood frequency curve is blank.
    for (const auto& row : Rows(Table(failed, "Rural Flood Frequency Curve")))
        for (std::size_t i = 1; i < row.size(); ++i)
            EXPECT_EQ(row[i], "");
    // Only the second cell of each row of the "Rural" table is required to be non-empty.
    for (const auto& row : Rows(Table(failed, "Rural")))
        EXPECT_FALSE(row[1].empty());
}

// For both method years, checks that every image in the page names a chart file the writer
// produces, and the layout of the descriptor grid and of the appendix.
TEST_F(HtmlReportTest, AppendixAndChartNames)
{
    // The names the chart writer gives its images, by method year.
    const std::vector<std::string> fixedNames = {"growth_curve",
                                                 "ffc",
                                                 "AM_time_series",
                                                 "POT_time_series",
                                                 "pooling_group_growth_curve_rural",
                                                 "pooling_group_growth_curve_urban",
                                                 "pooling_group_ffc_rural",
                                                 "pooling_group_ffc_urban",
                                                 "pooling_group_flood_seasonality",
                                                 "pooling_group_l_moments_2D",
                                                 "pooling_group_l_moments_3D",
                                                 "pooling_group_site_growth_curves",
                                                 "pooling_group_ukmap"};
    // Each year's descriptor histogram names, which become pooling_group_cd_<name>.svg.
    const struct
    {
        int year;
        std::vector<std::string> descriptors;
    } cases[] = {
        {2008, {"Area", "BFIHOST19", "FARL", "FPEXT", "PROPWET", "SAAR", "URBEXT"}},
        {2025, {"Area", "BFIHOST19SCALED", "FARL2015", "FPEXT", "PROPWET", "SAAR9120", "URBEXT2015"}},
    };
    for (const auto& c : cases)
    {
        // The set of files written for this year: the fixed chart names plus that year's
        // histograms, all as .svg.
        std::set<std::string> written;
        for (const std::string& name : fixedNames)
            written.insert(name + ".svg");
        std::set<std::string> histograms;
        for (const std::string& name : c.descriptors)
            histograms.insert(fmt::format("pooling_group_cd_{}.svg", name));
        written.insert(histograms.begin(), histograms.end());

        CDocTarnelQOV& document = NewDocument(c.year);
        CPoolingGroup* group = MakeProject(document);
        const pugi::xml_document page = html_test::BuildPage(*group, true, true);
        std::set<std::string> used;
        // Every img src must name a written file. The reverse check below covers the histograms
        // only, so a fixed chart may be absent from the page.
        for (const pugi::xpath_node image : page.select_nodes("//img"))
        {
            const std::string src = image.node().attribute("src").value();
            EXPECT_TRUE(written.contains(src)) << src;
            used.insert(src);
        }
        // Every histogram is shown.
        for (const std::string& name : histograms)
            EXPECT_TRUE(used.contains(name)) << name;

        // The descriptor grid: four tables of two cells, the last holding
        // FPEXT and an empty cell.
        const pugi::xml_node section =
            page.select_node(html_test::SectionPath("h4", "Catchment descriptors").c_str()).node();
        // Each table of the descriptor section becomes the alt text of each cell's image, or ""
        // for a cell with no image.
        std::vector<std::vector<std::string>> grid;
        for (const pugi::xpath_node found : section.select_nodes(".//table"))
        {
            const pugi::xml_node table = found.node();
            EXPECT_EQ(std::string(table.attribute("class").value()), "cd-charts");
            EXPECT_TRUE(table.child("thead"));
            std::vector<std::string> cells;
            for (const pugi::xml_node td : table.child("tbody").child("tr").children("td"))
                cells.emplace_back(td.child("img") ? td.child("img").attribute("alt").value() : "");
            grid.push_back(cells);
        }
        // Seven histograms in pairs fill four tables, leaving one cell empty. The last table must
        // hold FPEXT and that empty cell.
        ASSERT_EQ(grid.size(), 4u);
        for (const auto& cells : grid)
            EXPECT_EQ(cells.size(), 2u);
        EXPECT_EQ(grid[3], (std::vector<std::string>{"FPEXT", ""}));
        // Only the first image of the section is checked for its class.
        EXPECT_EQ(std::string(section.select_node(".//img").node().attribute("class").value()), "cd-chart mb-2");

        // The appendix sections in order with their images.
        std::vector<std::string> appendix;
        // Walks from the Appendix section through each following sibling section. The loop ends
        // when next_sibling returns a null node.
        for (pugi::xml_node s = page.select_node(html_test::SectionPath("h3", "Appendix").c_str()).node(); s;
             s = s.next_sibling("section"))
        {
            // An entry is the section's class followed by " src|alt" for each image, whether
            // placed directly in the section or inside a pdf-keep div. An empty class leaves the
            // entry starting with a space, as the third expected entry shows.
            std::string entry = s.attribute("class").value();
            for (const pugi::xpath_node found : s.select_nodes("img | div[@class='pdf-keep']/img"))
            {
                const pugi::xml_node image = found.node();
                entry += " " + std::string(image.attribute("src").value()) + "|" + image.attribute("alt").value();
            }
            appendix.push_back(entry);
        }
        // The last appendix section has class br-before and no image.
        EXPECT_EQ(
            appendix,
            (std::vector<std::string>{
                "br-after pooling_group_flood_seasonality.svg|Pooling group flood seasonality",
                "br-after pooling_group_ukmap.svg|UK map",
                " pooling_group_l_moments_2D.svg|Pooling group l-moments 2D pooling_group_l_moments_3D.svg|Pooling "
                "group l-moments 3D",
                "br-before pooling_group_site_growth_curves.svg|Pooling group site growth curves", "br-before"}));
    }
}

}  // namespace
