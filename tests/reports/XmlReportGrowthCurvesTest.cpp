// The XML report's growth-curve results and curve sections, a fit that
// fails, and a report that leaves the group as it was.

#include "XmlReportTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "series/FittingCodes.h"

namespace
{
using report_test::ReportTest;

// n flows: 9.5 + 0.5 i for the first n - 1 and one flood of 1000, whose
// L-skewness is about 0.97 (python3 for n = 20: 0.96555).
std::vector<float> SkewedFlows(int n)
{
    std::vector<float> flows;
    for (int i = 0; i + 1 < n; ++i)
        flows.push_back(9.5f + 0.5f * static_cast<float>(i));
    // The flood goes last, so it falls in the final year of the record. A steady ramp alone has
    // L-skewness 0; the single flood is what lifts the series' L-skewness close to 1.
    flows.push_back(1000.0f);
    return flows;
}

// The first n flows of a fixed list.
std::vector<float> Flows(std::size_t n)
{
    // The list holds 16 flows, so n must not exceed 16; the callers ask for 7 to 16. A new vector
    // is returned on each call, so a caller may change it freely.
    const std::vector<float> all = {22.1f, 35.4f, 18.9f, 41.7f, 27.3f, 30.8f, 24.6f, 55.2f,
                                    29.9f, 33.1f, 19.8f, 46.5f, 26.4f, 38.2f, 23.7f, 31.5f};
    // The cast turns the count into the iterator's signed difference type. For example, n = 7
    // copies 22.1 through 24.6.
    return std::vector<float>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n));
}

// std::stod throws std::invalid_argument on empty text, which ends the test with an error. Callers
// therefore parse only values that must be filled, as the discordancy is after its empty check.
double Number(const std::string& text)
{
    return std::stod(text);
}

// Runs once with four members and once with five. Four members give an empty Discordancy; five
// give a number, judged against the critical value 1.333 that the discordancy table holds for five
// values. Both runs also check the rejected stations' section.
TEST_F(ReportTest, MembersAndRejectedStations)
{
    for (const int memberCount : {4, 5})
    {
        CDocTarnelQOV& document = NewDocument(CDocTarnelQOV::kMethodYear2008);
        // The site (7 years), a member with 8 years, kFlowsB with URBEXT2000
        // 0.05, and one or two more.
        CStation* site = AddStation(document, 1001, Flows(7));
        CStation* eight = AddStation(document, 1002, Flows(8));
        pooling_test::CatchmentValues urban;
        urban.urbext2000 = 0.05;
        // URBEXT2000 0.05 makes station 1003's de-urbanised L-moments differ from its observed
        // ones, which the checks on station 1003 below rely on.
        CStation* b = AddStation(document, 1003, report_test::kFlowsB, urban);
        std::vector<CStation*> members = {site, eight, b, AddStation(document, 1004, Flows(12))};
        // The fifth member's 16 years raise the total from 37 to 53 and bring a discordancy value
        // into each member's entry.
        if (memberCount == 5)
            members.push_back(AddStation(document, 1005, Flows(16)));
        CPoolingGroup* group = AddGroup(document, site, members);
        // Year 2000 makes the group's urban figures come from URBEXT2000, the descriptor set on
        // station 1003.
        group->SetURBEXTYear(2000);
        // Rejected: one like the site (distance 0) and one further away.
        pooling_test::CatchmentValues likeSite;
        // AREA 101 is the same AREA AddStation gives the site (100 + 1001 % 100 = 101). Station
        // 1102 keeps the default and gets 100 + 2 = 102.
        likeSite.area = 101.0;
        CStation* rejectedNear = AddStation(document, 1101, Flows(9), likeSite);
        CStation* rejectedFar = AddStation(document, 1102, Flows(10));
        // The near station is added first, and the checks below expect it as the first rejected
        // Station.
        group->AddRejectedStation(rejectedNear);
        group->AddRejectedStation(rejectedFar);

        const pugi::xml_document report = Build(*group);
        const pugi::xml_node pooled = report.select_node("//GrowthCurveResults/PoolingGroup").node();
        // 7 + 8 + 10 + 12 (+ 16).
        EXPECT_EQ(Text(pooled, "@totalYearsOfData"), memberCount == 5 ? "53" : "37");
        // Distances come from the group in member order. The index below pairs each Station
        // element with the member and distance at the same position. A non-site member's Distance
        // must be that value formatted by fmt to three decimals.
        const std::vector<double> distances = group->GetMemberDistances();
        int index = 0;
        // Station elements are walked in document order, so the report must list members in the
        // group's own order for GetMemberAt(index) to match.
        for (const pugi::xml_node station : pooled.children("Station"))
        {
            const CStation* member = group->GetMemberAt(index);
            // Comparing the names as one vector checks the attributes' count and order, not only
            // their presence.
            const std::vector<std::string> attributes = {"modified", "fromSupplementaryDataFolder", "qmedSuitability",
                                                         "poolingSuitability", "shortRecord", "discordant"};
            std::vector<std::string> names;
            for (const pugi::xml_attribute attribute : station.attributes())
                names.emplace_back(attribute.name());
            EXPECT_EQ(names, attributes);
            const int years = std::stoi(Text(station, "YearsOfData"));
            EXPECT_EQ(years, member->GetRecordLength(0));
            // A short record means fewer than 8 years: the site's 7 gives true, while the members
            // with 8, 10, 12 and 16 years give false.
            EXPECT_EQ(Text(station, "@shortRecord"), years < 8 ? "true" : "false") << years;
            // Distance only for a member other than the site.
            if (member == site)
                EXPECT_FALSE(station.child("Distance")) << index;
            else
                EXPECT_EQ(Text(station, "Distance"), fmt::format("{:.3f}", distances[static_cast<std::size_t>(index)]));
            const std::string discordancy = Text(station, "Suitability/Discordancy");
            // Discordancy must be the last child of Suitability in both runs, even when its text
            // is empty.
            EXPECT_EQ(station.child("Suitability").last_child().name(), std::string("Discordancy"));
            if (memberCount == 4)
            {
                EXPECT_EQ(discordancy, "");
            }
            else
            {
                ASSERT_FALSE(discordancy.empty());
                // The discordant flag must follow |D| >= 1.333. For example, D = 1.2 must give
                // false and D = -1.5 must give true.
                EXPECT_EQ(Text(station, "@discordant"), std::fabs(Number(discordancy)) >= 1.333 ? "true" : "false");
            }
            ++index;
        }
        // Each member appears once, and no other station does.
        EXPECT_EQ(index, memberCount);
        EXPECT_EQ(Text(pooled, "Station[1]/@shortRecord"), "true");   // 7 years
        EXPECT_EQ(Text(pooled, "Station[2]/@shortRecord"), "false");  // 8 years

        // kFlowsB by python3 (unbiased probability-weighted moments): L-CV
        // 0.22074, L-skewness 0.26706; de-urbanised for URBAN 1.567 x 0.05:
        // 0.22074 / 0.68654^U = 0.22734 and (0.26706 + 1) / 1.096017^U - 1 = 0.25799.
        const pugi::xml_node bStation = pooled.find_child([](const pugi::xml_node& n) {
            // Finds station 1003 by the start of its Name. The trailing space stops a longer
            // number that begins with 1003 from matching.
            return std::string(n.child("Name").text().get()).starts_with("1003 ");
        });
        ASSERT_TRUE(bStation);
        // The reference values rounded to three decimals: 0.22074 gives 0.221, 0.26706 gives
        // 0.267, 0.22734 gives 0.227 and 0.25799 gives 0.258.
        EXPECT_EQ(Text(bStation, "LCVObserved"), "0.221");
        EXPECT_EQ(Text(bStation, "LSKEWObserved"), "0.267");
        EXPECT_EQ(Text(bStation, "LCVDeurbanised"), "0.227");
        EXPECT_EQ(Text(bStation, "LSKEWDeurbanised"), "0.258");
        // The median of kFlowsB: (14.1 + 16.8) / 2.
        EXPECT_EQ(Text(bStation, "QmedAM"), "15.450");
        // Station 1003 is not the site, so its Distance element is present, right after Name.
        EXPECT_EQ(ChildNames(bStation),
                  (std::vector<std::string>{"Name", "Distance", "YearsOfData", "QmedAM", "LCVObserved", "LCVDeurbanised",
                                            "LSKEWObserved", "LSKEWDeurbanised", "Suitability", "CatchmentDescriptors"}));

        const pugi::xml_node rejected = report.select_node("//GrowthCurveResults/PoolingGroupRejected").node();
        // Both rejected stations appear, kept apart from the members.
        ASSERT_EQ(Count(rejected, "Station"), 2u);
        const pugi::xml_node near = rejected.first_child();
        // A rejected station carries the same figures as a member, but no Suitability and no
        // CatchmentDescriptors.
        EXPECT_EQ(ChildNames(near), (std::vector<std::string>{"Name", "Distance", "YearsOfData", "QmedAM", "LCVObserved",
                                                              "LCVDeurbanised", "LSKEWObserved", "LSKEWDeurbanised"}));
        // Unlike a member, a rejected station has no discordant attribute.
        EXPECT_FALSE(near.attribute("discordant"));
        EXPECT_EQ(Text(near, "Distance"), "");
        EXPECT_EQ(Text(near, "YearsOfData"), "9");
        // The far station's distance is entry 1 of the group's rejected-distance list, in the
        // order the stations were added. It must be written, not empty, at three decimals.
        EXPECT_EQ(Text(rejected, "Station[2]/Distance"),
                  fmt::format("{:.3f}", group->GetRejectedStationDistances()[1]));
        EXPECT_NE(Text(rejected, "Station[2]/Distance"), "");
    }
}

// Runs with and without a calculated QMED. Checks the rows of all four curves, that each flood
// frequency curve is its growth curve times QMED (40 rural, 50 urban) or times 1 without one, and
// the form of P3's parameters.
TEST_F(ReportTest, CurvesAtTheReturnPeriods)
{
    for (const bool qmedCalculated : {true, false})
    {
        CDocTarnelQOV& document = NewDocument(CDocTarnelQOV::kMethodYear2008);
        // Every code is set, which replaces NewDocument's default selection. Codes 0, 2, 4 and 6
        // give the columns GL, GEV, P3 and KAP3, in that order.
        for (int code = 0; code <= 8; ++code)
            document.SetGroupDistributionSelected(code, code == 0 || code == 2 || code == 4 || code == 6);
        pooling_test::CatchmentValues urban;
        urban.urbext2000 = 0.2;
        // URBEXT2000 0.2 on the site makes the urban growth curve differ from the rural one, which
        // the check at T = 10 needs.
        CStation* site = AddStation(document, 1001, report_test::kFlowsA, urban);
        CPoolingGroup* group = AddGroup(document, site,
                                        {site, AddStation(document, 1002, report_test::kFlowsB),
                                         AddStation(document, 1003, report_test::kFlowsC)});
        group->SetURBEXTYear(2000);
        group->SetUrbanStrategy(false);
        group->SetModified(0);
        group->SetQMEDCalculated(qmedCalculated ? 1 : 0);
        // Without a calculated QMED the flows scale by 1 and must equal the growth factors. With
        // one, rural uses AddGroup's QMED 40 and urban uses 40 x 1.25 = 50 from AddGroup's UAF.
        const double rural = qmedCalculated ? 40.0 : 1.0;
        const double urbanFactor = qmedCalculated ? 40.0 * 1.25 : 1.0;

        const pugi::xml_document report = Build(*group);
        const pugi::xml_node analysis = report.select_node("//PooledEstimationAnalysis").node();
        const char* children[] = {"StandardisedGrowthCurves/Rural", "StandardisedGrowthCurves/Urban",
                                  "FloodFrequenceCurve/Rural", "FloodFrequenceCurve/Urban"};
        for (const char* child : children)
        {
            std::vector<std::string> rows;
            // A row is the year followed by distribution=element name. A missing distribution, an
            // extra one, or an element other than Value changes the row.
            for (const pugi::xpath_node period : analysis.select_nodes(fmt::format("{}/ReturnPeriod", child).c_str()))
            {
                std::string row = period.node().attribute("year").value();
                for (const pugi::xml_node value : period.node().children())
                    row += fmt::format(" {}={}", value.attribute("distribution").value(), value.name());
                rows.push_back(row);
            }
            EXPECT_EQ(rows, (std::vector<std::string>{"2 GL=Value GEV=Value P3=Value KAP3=Value",
                                                      "5 GL=Value GEV=Value P3=Value KAP3=Value",
                                                      "10 GL=Value GEV=Value P3=Value KAP3=Value"}))
                << child;
        }
        // i picks the return period (2, 5, 10) and d the distribution column, by XPath positions
        // that start at 1.
        for (int i = 1; i <= 3; ++i)
            for (int d = 1; d <= 4; ++d)
            {
                const std::string at = fmt::format("ReturnPeriod[{}]/Value[{}]", i, d);
                // Number throws on empty text, so all 48 values (3 periods x 4 distributions x 4
                // curves) must be filled.
                const double growthRural = Number(Text(analysis, ("StandardisedGrowthCurves/Rural/" + at).c_str()));
                const double growthUrban = Number(Text(analysis, ("StandardisedGrowthCurves/Urban/" + at).c_str()));
                const double flowRural = Number(Text(analysis, ("FloodFrequenceCurve/Rural/" + at).c_str()));
                const double flowUrban = Number(Text(analysis, ("FloodFrequenceCurve/Urban/" + at).c_str()));
                // Every curve has median 1: the growth factor of T = 2 is 1.
                if (i == 1)
                {
                    EXPECT_NEAR(growthRural, 1.0, 1e-9) << at;
                    EXPECT_NEAR(growthUrban, 1.0, 1e-9) << at;
                }
                // The tolerance allows rounding on both sides: 0.0005 x 40 + 0.0005 = 0.0205 for
                // QMED 40, 0.0255 for 50, and 0.001 for the scale 1.
                EXPECT_NEAR(flowRural, growthRural * rural, 0.0005 * rural + 0.0005) << at;
                EXPECT_NEAR(flowUrban, growthUrban * urbanFactor, 0.0005 * urbanFactor + 0.0005) << at;
                // Urbanisation lowers the L-CV: the urban curve is flatter.
                if (i == 3)
                {
                    // Checked only at T = 10, where the curves are furthest from their shared
                    // value 1 at T = 2.
                    EXPECT_LT(growthUrban, growthRural) << at;
                }
            }
        // P3 is written in its gamma form: its bound is its location.
        EXPECT_EQ(Text(analysis, "GrowthCurveResults/FittedParameters/Rural/Distribution[@Name='P3']/Location"),
                  Text(analysis, "GrowthCurveResults/FittedParameters/Rural/Distribution[@Name='P3']/Bound"));
        // The * covers both Rural and Urban, so neither curve writes an H for P3.
        EXPECT_EQ(Count(analysis, "GrowthCurveResults/FittedParameters/*/Distribution[@Name='P3']/H"), 0u);
        // The urban curve also fits all four selected distributions.
        EXPECT_EQ(Count(analysis, "GrowthCurveResults/FittedParameters/Urban/Distribution"), 4u);
    }
}

// Three identical skewed records give a pooled L-skewness outside LN3's range, so LN3 has no fit.
// The report must drop LN3 from the fitted parameters and from every curve, while GL, GEV and KAP3
// stay whole.
TEST_F(ReportTest, AFailedFitLeavesTheOtherDistributionsWhole)
{
    CDocTarnelQOV& document = NewDocument(CDocTarnelQOV::kMethodYear2008);
    for (int code = 0; code <= 8; ++code)
        document.SetGroupDistributionSelected(code, code == 0 || code == 2 || code == 3 || code == 6);
    // The pooled L-skewness of about 0.97 is beyond the lognormal's (LN3)
    // range (below 0.95); GL, GEV and KAP3 fit it.
    CStation* site = AddStation(document, 1001, SkewedFlows(20));
    CPoolingGroup* group = AddGroup(document, site,
                                    {site, AddStation(document, 1002, SkewedFlows(20)),
                                     AddStation(document, 1003, SkewedFlows(20))});
    // An empty result marks a failed fit. Asserting it first makes sure the case under test really
    // happens.
    ASSERT_TRUE(group->FitGrowthCurve(kDistributionLN3).empty());
    const pugi::xml_document report = Build(*group);
    const pugi::xml_node analysis = report.select_node("//PooledEstimationAnalysis").node();

    for (const char* fitted : {"GrowthCurveResults/FittedParameters/Rural", "GrowthCurveResults/FittedParameters/Urban"})
    {
        std::vector<std::string> names;
        // The names are compared in order: LN3 must leave no empty entry in either list.
        for (const pugi::xml_node d : analysis.select_node(fitted).node().children("Distribution"))
            names.emplace_back(d.attribute("Name").value());
        EXPECT_EQ(names, (std::vector<std::string>{"GL", "GEV", "KAP3"})) << fitted;
    }
    for (const char* child : {"StandardisedGrowthCurves/Rural", "StandardisedGrowthCurves/Urban",
                              "FloodFrequenceCurve/Rural", "FloodFrequenceCurve/Urban"})
    {
        std::vector<std::string> rows;
        for (const pugi::xpath_node period : analysis.select_nodes(fmt::format("{}/ReturnPeriod", child).c_str()))
        {
            std::string row = period.node().attribute("year").value();
            for (const pugi::xml_node value : period.node().children("Value"))
                row += std::string(" ") + value.attribute("distribution").value() + (value.text().empty() ? "?" : "");
            rows.push_back(row);
        }
        EXPECT_EQ(rows, (std::vector<std::string>{"2 GL GEV KAP3", "5 GL GEV KAP3", "10 GL GEV KAP3"})) << child;
    }
}

// Eight combinations of method year, urban adjustment and modified flag. After each build, both
// flags must read back as they were set.
TEST_F(ReportTest, AReportLeavesTheGroupsFlagsAsTheyWere)
{
    for (const int year : {2008, 2025})
        for (const bool urban : {false, true})
            for (const int modified : {0, 1})
            {
                CDocTarnelQOV& document = NewDocument(year);
                CPoolingGroup* group = MakeProject(document);
                group->SetUrbanAdjustment(urban);
                group->SetModified(modified);
                const pugi::xml_document report = Build(*group);
                // The root must exist, so the flags are checked after a report that was really
                // built.
                ASSERT_TRUE(report.child("TARNEL"));
                // The streamed values name the failing combination, since the loop runs eight
                // times in one test.
                EXPECT_EQ(group->GetUrbanAdjustment(), urban) << year << urban << modified;
                EXPECT_EQ(group->IsModified(), modified) << year << urban << modified;
            }
}

}  // namespace
