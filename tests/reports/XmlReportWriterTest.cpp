// The XML report: its skeleton, the method years, the site and settings
// sections with their notes, escaping, the QMED results and saving.

#include "XmlReportTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <new>
#include <string>
#include <tuple>
#include <vector>

#include <fmt/format.h>

#include "pooling/DonorGroup.h"
#include "pooling/GoodnessOfFitResult.h"
#include "pooling/HeterogeneityResult.h"
#include "pooling/QMEDCalc.h"
#include "project/ProgramVersion.h"
#include "project/TestFolders.h"
#include "files/TextStream.h"
#include "stations/CatchmentDescriptors.h"

namespace
{
namespace fs = std::filesystem;
using report_test::ReportTest;

// Each byte is handled on its own. Only &, ", ', < and > become entities, and an & that already
// begins an entity is escaped again, so a text must pass through EscapeText only once. Multi-byte
// characters, control bytes and 0xFF pass unchanged, and empty text stays empty.
TEST(XmlReportTextTest, EscapeTextReplacesTheFiveMarkupCharactersOnly)
{
    const struct
    {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"Mill & Weir", "Mill &amp; Weir"},
        {"\"quoted\"", "&quot;quoted&quot;"},
        {"Ford's Bridge", "Ford&apos;s Bridge"},
        {"a<b>c", "a&lt;b&gt;c"},
        {"&amp;", "&amp;amp;"},
        // Multi-byte characters and other bytes pass whole.
        {"Afon Dyfrdwy \xC5\xB5 \xC2\xA3 \xE2\x82\xAC", "Afon Dyfrdwy \xC5\xB5 \xC2\xA3 \xE2\x82\xAC"},
        {"\t\x01\xFF", "\t\x01\xFF"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CXmlReportWriter::EscapeText(c.text), c.escaped) << c.text;
}

// The method numbers 0 to 7 each have a code. A number outside that range, here 8 or -1, gives an
// empty code.
TEST(XmlReportTextTest, QmedMethodCodes)
{
    const std::vector<std::pair<int, const char*>> cases = {
        {0, "QMED_None"}, {1, "QMED_DonorGroup"}, {2, "QMED_AM"}, {3, "QMED_POT"}, {4, "QMED_Descriptors"},
        {5, "QMED_UserDefined"}, {6, "QMED_CC"}, {7, "QMED_Q5"}, {8, ""}, {-1, ""}};
    for (const auto& [method, code] : cases)
        EXPECT_EQ(CXmlReportWriter::GetQmedMethodCode(method), code) << method;
}

TEST(XmlReportTextTest, DonorWeightsAndCriticalDiscordancy)
{
    // 2008: 0.4598 exp(-0.02 d) + 0.5402 exp(-0.4785 d); 2025: 0.4814
    // exp(-0.0333 d) + 0.5186 exp(-0.461 d); by python3: 2008 0 -> 1.0,
    // 10 -> 0.38097, 50 -> 0.16916, 100 -> 0.06223; 2025 10 -> 0.35021,
    // 50 -> 0.09108, 100 -> 0.01723.
    const std::vector<std::tuple<int, double, const char*>> weights = {
        {2008, 0.0, "1.000"}, {2008, 10.0, "0.381"}, {2008, 50.0, "0.169"}, {2008, 100.0, "0.062"},
        {2025, 0.0, "1.000"}, {2025, 10.0, "0.350"}, {2025, 50.0, "0.091"}, {2025, 100.0, "0.017"}};
    // Worked for 2008 at 10 km: 0.4598 x exp(-0.2) = 0.37645, and 0.5402 x exp(-4.785) = 0.00451.
    // The sum, 0.38097, is written 0.381. At 0 km each year gives the sum of its two coefficients,
    // exactly 1.
    for (const auto& [year, distance, weight] : weights)
        EXPECT_EQ(fmt::format("{:.3f}", CXmlReportWriter::GetDonorWeight(year, distance)), weight)
            << year << " " << distance;

    // The critical values by the number of discordancy values.
    const std::vector<std::pair<int, double>> critical = {
        {1, 1.333}, {4, 1.333},  {5, 1.333},  {6, 1.648},  {7, 1.917},  {8, 2.140},  {9, 2.329}, {10, 2.491},
        {11, 2.632}, {12, 2.757}, {13, 2.869}, {14, 2.971}, {15, 3.000}, {40, 3.000}};
    // EXPECT_DOUBLE_EQ allows only a few units in the last place, so the function must return
    // these table values themselves. Up to 5 values the result is 1.333, and from 15 on it stays
    // at 3.000, as the case 40 shows.
    for (const auto& [n, value] : critical)
        EXPECT_DOUBLE_EQ(CXmlReportWriter::GetDiscordancyCriticalValue(n), value) << n;
}

TEST(XmlReportTextTest, GoodnessOfFitAndHeterogeneitySections)
{
    CGoodnessOfFitResult result;
    // The six z values stand for GL (0), GEV (1), P3 (3), GP (4) and KAP3 (5); entry 2's 99.0 must
    // not appear. A fit is acceptable only for |z| below 1.645: -1.6449 passes, while -1.645 and
    // 1.7 fail.
    result.z = {-1.6449, 0.5, 99.0, -1.645, 1.7, 0.04};
    CGoodnessOfFitResult nonFlood;
    // Only the first z of the non-flood result is read, and only with the 2025 method, where it
    // becomes the extra GL NFY row.
    nonFlood.z = {-0.25, 0, 0, 0, 0, 0};
    for (const bool method2025 : {false, true})
    {
        pugi::xml_document document;
        // The section goes directly under the node passed in, which is why document.child finds it
        // at the top.
        CXmlReportWriter::WriteGoodnessOfFit(document, result, nonFlood, method2025);
        std::vector<std::string> rows;
        for (const pugi::xml_node entry : document.child("GoodnessOfFit").children("Distribution"))
            rows.push_back(fmt::format("{} {} {}", entry.attribute("Name").value(),
                                       entry.attribute("acceptableFit").value(), entry.text().get()));
        // Entry 2 (LN3) is never written.
        std::vector<std::string> expected = {"GL true -1.6449", "GEV true 0.5000", "P3 false -1.6450",
                                             "GP false 1.7000", "KAP3 true 0.0400"};
        if (method2025)
            expected.push_back("GL NFY true -0.2500");
        EXPECT_EQ(rows, expected) << method2025;
    }

    // Only the middle of the three H values is written, as H2, at four decimals with a trailing
    // space. The bands are below 1, from 1 up to 2, from 2 up to 4, and 4 or above. So 1.9999 and
    // 3.99 stay in the lower bands, any negative H2 counts as homogeneous, and a NaN is written as
    // empty text with the last band's verdict.
    const struct
    {
        double h2;
        const char* text;
        const char* verdict;
    } heterogeneity[] = {
        {0.5, "0.5000 ", "acceptably homogeneous"},
        {1.0, "1.0000 ", "possibly heterogeneous and a review of the pooling group is optional"},
        {1.9999, "1.9999 ", "possibly heterogeneous and a review of the pooling group is optional"},
        {2.0, "2.0000 ", "is heterogeneous and a review of the pooling group is desirable"},
        {3.99, "3.9900 ", "is heterogeneous and a review of the pooling group is desirable"},
        {4.0, "4.0000 ", "strongly heterogeneous and a review of the pooling group is essential"},
        {-12.5, "-12.5000 ", "acceptably homogeneous"},
        {NAN, "", "strongly heterogeneous and a review of the pooling group is essential"},
    };
    for (const auto& c : heterogeneity)
    {
        CHeterogeneityResult h;
        h.h = {7.0, c.h2, 9.0};
        pugi::xml_document document;
        // The section name is an argument, so the caller chooses the element this writes.
        CXmlReportWriter::WriteHeterogeneity(document, "Heterogeneity", h);
        EXPECT_EQ(std::string(document.child("Heterogeneity").child("H2").text().get()), c.text) << c.h2;
        // The note is checked only for containing the verdict; the sentence around the verdict can
        // change.
        EXPECT_NE(std::string(document.child("Heterogeneity").child("Note").text().get()).find(c.verdict),
                  std::string::npos)
            << c.h2;
    }
}

TEST(XmlReportTextTest, FittedParameters)
{
    const struct
    {
        int code;
        // The four numbers are location, scale, shape and h, in that order. For P3 they are mean,
        // standard deviation and skewness instead, and the fourth is ignored.
        std::vector<double> fit;
        // Location, Scale, Shape, H, Bound; "-" for an element not written.
        std::vector<std::string> expected;
    } cases[] = {
        // P3 of mean 1, sd 0.3, skewness 0.5: 1 - 2 0.3 / 0.5 = -0.2, 0.5 0.3 / 2 = 0.075,
        // (2 / 0.5)^2 = 16; the bound is the mean - 2 sd / skew = the location. Never H.
        {4, {1.0, 0.3, 0.5, 0.7}, {"-0.200", "0.075", "16.000", "-", "-0.200"}},
        // GL: bound location + scale / shape = 1 + 0.2 / -0.1 = -1; no H for h = 0.
        {0, {1.0, 0.2, -0.1, 0.0}, {"1.000", "0.200", "-0.100", "-", "-1.000"}},
        // KAP3 with h -0.4: bound 0.9 + 0.25 / 0.2 = 2.15.
        {6, {0.9, 0.25, 0.2, -0.4}, {"0.900", "0.250", "0.200", "-0.400", "2.150"}},
        // Gumbel has no bound.
        {1, {0.8, 0.3, 0.0, 0.0}, {"0.800", "0.300", "0.000", "-", "-"}},
        // GP with shape <= 0: its lower end, the location.
        {5, {0.6, 0.4, -0.2, 0.0}, {"0.600", "0.400", "-0.200", "-", "0.600"}},
    };
    for (const auto& c : cases)
    {
        pugi::xml_document document;
        CXmlReportWriter::WriteDistribution(document, c.code, c.fit);
        const pugi::xml_node d = document.child("Distribution");
        std::vector<std::string> written;
        for (const char* name : {"Location", "Scale", "Shape", "H", "Bound"})
            written.push_back(d.child(name) ? d.child(name).text().get() : "-");
        EXPECT_EQ(written, c.expected) << c.code;
    }
}

// For both method years, builds the usual project with at-site growth curve, small catchment and
// one rejected station. Checks the declaration, the Meta block, and the children of each section
// by name and order.
TEST_F(ReportTest, SkeletonAndMethodYears)
{
    // Both years share this list of analysis sections; they differ only inside the sections.
    const std::vector<std::string> analysis2008 = {
        "Notes", "PeakFlowsDataset", "Method", "SupplementaryDataUsed", "SiteOfInterest", "AnalysisSettings",
        "GrowthCurveResults", "StandardisedGrowthCurves", "FloodFrequenceCurve", "QmedResults"};
    const struct
    {
        int year;
        std::vector<std::string> siteDescriptors;
        std::vector<std::string> urbanisation;
        std::vector<std::string> growthCurveSettings;
        std::vector<std::string> growthCurveResults;
    } cases[] = {
        {2008,
         {"Area", "SAAR6190", "BFIHOST19", "FPEXT", "FARL", "URBEXT2000"},
         {"UrbanArea", "PRimp", "ImperviousFactor", "UAF"},
         {"DistanceMeasureMethod", "PoolingGroupURBEXTThreshold", "DeurbanisePoolingGroupLMoments", "UseAtSiteData",
          "DeurbaniseAtSiteLMoments"},
         {"PoolingGroup", "PoolingGroupRejected", "GrowthCurveLmoments", "FittedParameters", "GoodnessOfFit",
          "Heterogeneity"}},
        {2025,
         {"Area", "SAAR9120", "BFIHOST19Scaled", "FPEXT", "FARL2015", "URBEXT2015"},
         {"URBEXT", "UAF"},
         {"PoolingGroupURBEXTThreshold", "DeurbanisePoolingGroupLMoments", "UseAtSiteData", "DeurbaniseAtSiteLMoments"},
         {"PoolingGroup", "PoolingGroupRejected", "GrowthCurveLmoments", "GrowthCurveLmomentsNFY", "FittedParameters",
          "GoodnessOfFit", "Heterogeneity", "HeterogeneityNFY"}},
    };
    for (const auto& c : cases)
    {
        // Each case makes a fresh document the open project. The previous document stays alive in
        // m_documents until TearDown.
        CDocTarnelQOV& document = NewDocument(c.year);
        CPoolingGroup* group = MakeProject(document);
        group->SetUseAtSiteGrowthCurve(true);
        group->SetSmallCatchment(1);
        group->AddRejectedStation(AddStation(document, 1009, report_test::kFlowsB));
        const pugi::xml_document report = Build(*group);

        const pugi::xml_node declaration = report.first_child();
        EXPECT_EQ(declaration.type(), pugi::node_declaration);
        EXPECT_STREQ(declaration.attribute("version").value(), "1.0");
        EXPECT_STREQ(declaration.attribute("encoding").value(), "UTF-8");
        EXPECT_STREQ(declaration.attribute("standalone").value(), "yes");
        const pugi::xml_node root = report.child("TARNEL");
        EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"Meta", "PooledEstimationAnalysis"}));
        EXPECT_EQ(Text(root, "Meta/Title"), "UK Design Flood Estimation");
        EXPECT_EQ(Text(root, "Meta/ProductVersion"), "TARNEL " + GetVersionString());
        EXPECT_EQ(Text(root, "Meta/Created"), report_test::kFixedCreated);

        const pugi::xml_node analysis = root.child("PooledEstimationAnalysis");
        EXPECT_EQ(ChildNames(analysis), analysis2008) << c.year;
        EXPECT_EQ(Text(analysis, "Notes/Title"),
                  "Summary of ESS/Pooled Estimation Analysis using the QOV Statistical Method");
        EXPECT_EQ(Text(analysis, "Method"), std::to_string(c.year));
        EXPECT_EQ(Text(analysis, "SupplementaryDataUsed"), "false");
        EXPECT_EQ(ChildNames(analysis.child("SiteOfInterest")),
                  (std::vector<std::string>{"Number", "Name", "Location", "CatchmentArea", "CatchmentDescriptors"}));
        EXPECT_EQ(ChildNames(analysis.child("SiteOfInterest").child("CatchmentDescriptors")), c.siteDescriptors);
        EXPECT_EQ(ChildNames(analysis.child("AnalysisSettings")),
                  (std::vector<std::string>{"AtSiteData", "Urbanisation", "GrowthCurveSettings", "QmedSettings"}));
        EXPECT_EQ(ChildNames(analysis.child("AnalysisSettings").child("Urbanisation")), c.urbanisation) << c.year;
        EXPECT_EQ(ChildNames(analysis.child("AnalysisSettings").child("GrowthCurveSettings")), c.growthCurveSettings);
        EXPECT_EQ(ChildNames(analysis.child("GrowthCurveResults")), c.growthCurveResults) << c.year;
        EXPECT_EQ(Text(analysis, "AnalysisSettings/GrowthCurveSettings/UseAtSiteData"), "true");
        // The member form of the descriptors: no units, BFIHOST last.
        std::vector<std::string> memberForm = c.siteDescriptors;
        // Moving the third descriptor to the end turns the site order (Area, SAAR, BFIHOST, FPEXT,
        // FARL, URBEXT) into the member order (Area, SAAR, FPEXT, FARL, URBEXT, BFIHOST).
        std::rotate(memberForm.begin() + 2, memberForm.begin() + 3, memberForm.end());
        EXPECT_EQ(ChildNames(analysis.child("GrowthCurveResults").child("PoolingGroup").child("Station").child(
                      "CatchmentDescriptors")),
                  memberForm);
        if (c.year == 2008)
        {
            // SetSmallCatchment(1) shows here as "Small catchment"; 2025 writes no
            // DistanceMeasureMethod at all.
            EXPECT_EQ(Text(analysis, "AnalysisSettings/GrowthCurveSettings/DistanceMeasureMethod"), "Small catchment");
            // Not user defined: the default PRimp and impervious factor.
            EXPECT_EQ(Text(analysis, "AnalysisSettings/Urbanisation/PRimp"), "70.00");
            EXPECT_EQ(Text(analysis, "AnalysisSettings/Urbanisation/PRimp/@units"), "%");
            EXPECT_EQ(Text(analysis, "AnalysisSettings/Urbanisation/ImperviousFactor"), "0.300");
            EXPECT_EQ(Text(analysis, "AnalysisSettings/Urbanisation/UrbanArea/@units"), "km2");
        }
        // UAF has five decimals, so AddGroup's 1.25 becomes 1.25000.
        EXPECT_EQ(Text(analysis, "AnalysisSettings/Urbanisation/UAF"), "1.25000");
        // NewDocument's default pooled selection fits three distributions: GL, GEV and KAP3, with
        // KAP3 last.
        EXPECT_EQ(Count(analysis, "GrowthCurveResults/FittedParameters/Rural/Distribution"), 3u);
        EXPECT_EQ(Text(analysis, "GrowthCurveResults/FittedParameters/Urban/Distribution[3]/@Name"), "KAP3");
        // Three return periods times three distributions give 9 values.
        EXPECT_EQ(Count(analysis, "FloodFrequenceCurve/Urban/ReturnPeriod/Value"), 9u);
        // The 2025 method adds the GL NFY row to the five distributions.
        EXPECT_EQ(Count(analysis, "GrowthCurveResults/GoodnessOfFit/Distribution"), c.year == 2025 ? 6u : 5u);
        // In 2025 each of the three members carries its own LCVObservedNFY.
        EXPECT_EQ(Count(analysis, "GrowthCurveResults/PoolingGroup/Station/LCVObservedNFY"), c.year == 2025 ? 3u : 0u);
        // The substring test counts every element under GrowthCurveResults with NFY in its name;
        // in 2008 there must be none.
        EXPECT_EQ(Count(analysis, "GrowthCurveResults//*[contains(name(), 'NFY')]"), c.year == 2025 ? 14u : 0u);
    }
}

// Descriptors with more digits than the report keeps. The site form puts units on Area and SAAR;
// the member form has no units and puts BFIHOST19 last.
TEST_F(ReportTest, SiteAndMemberDescriptorForms)
{
    CDocTarnelQOV& document = NewDocument(CDocTarnelQOV::kMethodYear2008);
    pooling_test::CatchmentValues values;
    values.area = 123.4567;
    values.saar = 1234;
    values.bfihost19 = 0.4567;
    values.fpext = 0.0456;
    values.farl = 0.9876;
    values.urbext2000 = 0.04567;
    values.centroidEasting = 451234;
    values.centroidNorthing = 251234;
    CStation* site = AddStation(document, 1001, report_test::kFlowsA, values);
    CPoolingGroup* group = AddGroup(document, site, {site});
    const pugi::xml_document report = Build(*group);
    const pugi::xml_node analysis = report.child("TARNEL").child("PooledEstimationAnalysis");

    std::vector<std::string> siteForm;
    for (const pugi::xml_node d : analysis.child("SiteOfInterest").child("CatchmentDescriptors").children())
        siteForm.push_back(fmt::format("{}={}{}", d.name(), d.text().get(),
                                       d.attribute("units") ? std::string(" ") + d.attribute("units").value() : ""));
    // Roundings: 123.4567 to three decimals is 123.457, 0.4567 is 0.457, 0.0456 is 0.046, 0.9876
    // is 0.988. URBEXT2000 0.04567 keeps four decimals: 0.0457.
    EXPECT_EQ(siteForm, (std::vector<std::string>{"Area=123.457 km2", "SAAR6190=1234 mm", "BFIHOST19=0.457",
                                                  "FPEXT=0.046", "FARL=0.988", "URBEXT2000=0.0457"}));
    // CatchmentArea rounds the same AREA to two decimals: 123.46.
    EXPECT_EQ(Text(analysis, "SiteOfInterest/CatchmentArea"), "123.46");

    std::vector<std::string> memberForm;
    for (const pugi::xml_node d :
         analysis.child("GrowthCurveResults").child("PoolingGroup").child("Station").child("CatchmentDescriptors").children())
        memberForm.push_back(fmt::format("{}={}{}", d.name(), d.text().get(), d.first_attribute() ? " units" : ""));
    EXPECT_EQ(memberForm, (std::vector<std::string>{"Area=123.457", "SAAR6190=1234", "FPEXT=0.046", "FARL=0.988",
                                                    "URBEXT2000=0.0457", "BFIHOST19=0.457"}));
}

// Builds a one-station group for each urbanisation setting and compares every child of
// Urbanisation, name and text, in order.
TEST_F(ReportTest, Urbanisation)
{
    const struct
    {
        const char* name;
        int year;
        bool userDefined;
        int valueType;
        std::vector<std::string> expected;  // name=text of each child
    } cases[] = {
        // URBAN = 1.567 x URBEXT2000 0.05 = 0.07835 on AREA 101: 7.91 km2.
        {"2008 default", 2008, false, 0,
         {"UrbanArea=7.91", "PRimp=70.00", "ImperviousFactor=0.300", "UAF=1.25000"}},
        {"2008 user", 2008, true, 0, {"UrbanArea=3.25", "PRimp=45.50", "ImperviousFactor=0.250", "UAF=1.25000"}},
        {"2025 default", 2025, false, 0, {"URBEXT=0.06000", "UAF=1.25000"}},
        {"2025 URBEXT", 2025, true, 0, {"URBEXT=0.12000", "UAF=1.25000"}},
        // URBEXT from URBAN: 0.12 x 0.7806 = 0.093672; from built-up
        // extents: 0.12 x 0.6469 = 0.077628.
        {"2025 URBAN", 2025, true, 1, {"URBEXT=0.09367", "URBAN=0.12000", "UAF=1.25000"}},
        {"2025 built-up", 2025, true, 2, {"URBEXT=0.07763", "OSOpenBuiltUpExtentProportion=0.12000", "UAF=1.25000"}},
    };
    for (const auto& c : cases)
    {
        CDocTarnelQOV& document = NewDocument(c.year);
        pooling_test::CatchmentValues values;
        values.urbext2000 = 0.05;
        values.urbext2015 = 0.06;
        CStation* site = AddStation(document, 1001, report_test::kFlowsA, values);
        CPoolingGroup* group = AddGroup(document, site, {site});
        // The URBEXT year follows the method year: 2015 for 2025. So the default 2025 URBEXT is
        // URBEXT2015 0.06, written 0.06000.
        group->SetURBEXTYear(c.year == 2025 ? 2015 : 2000);
        // The user values below are set in every case; when userDefined is off they must not
        // appear, as the default rows show.
        group->SetUrbanUserDefined(c.userDefined ? 1 : 0);
        group->SetUserUrbanArea(3.25);
        group->SetUserPrimp(45.5);
        group->SetUserImperviousFactor(0.25);
        group->SetUrbanUserValue(0.12);
        // In 2025 the value kind decides how the user value 0.12 is read: 0 as URBEXT itself, 1 as
        // URBAN, 2 as a built-up proportion. Kinds 1 and 2 write the user value beside the URBEXT
        // converted from it.
        group->SetUrbanValueKind(c.valueType);
        const pugi::xml_document report = Build(*group);
        const pugi::xml_node urbanisation = report.select_node("//AnalysisSettings/Urbanisation").node();
        EXPECT_EQ(Text(urbanisation, "@userDefined"), c.userDefined ? "true" : "false") << c.name;
        std::vector<std::string> children;
        for (const pugi::xml_node child : urbanisation.children())
            children.push_back(fmt::format("{}={}", child.name(), child.text().get()));
        EXPECT_EQ(children, c.expected) << c.name;
    }
}

// A site with no annual maxima that is not a member of its own group, with both at-site options
// on.
TEST_F(ReportTest, UngaugedSite)
{
    CDocTarnelQOV& document = NewDocument(CDocTarnelQOV::kMethodYear2025);
    CStation* site = AddStation(document, 1001, {});
    CStation* member = AddStation(document, 1002, report_test::kFlowsB);
    CPoolingGroup* group = AddGroup(document, site, {member});
    group->SetUseAtSiteGrowthCurve(true);
    group->SetUseAtSiteQMED(true);
    site->GetSuitability()->SetSuitableForPooling(false, true);
    site->GetSuitability()->SetSuitableForQmed(false, true);
    const pugi::xml_document report = Build(*group);
    const pugi::xml_node settings = report.select_node("//AnalysisSettings").node();

    // With no at-site record, AtSiteData says present=false and has no children, and
    // GrowthCurveSettings loses its two at-site elements. The QMED setting keeps the user's
    // choice.
    EXPECT_EQ(Text(settings, "AtSiteData/@present"), "false");
    EXPECT_EQ(ChildNames(settings.child("AtSiteData")), std::vector<std::string>{});
    EXPECT_EQ(ChildNames(settings.child("GrowthCurveSettings")),
              (std::vector<std::string>{"PoolingGroupURBEXTThreshold", "DeurbanisePoolingGroupLMoments"}));
    EXPECT_EQ(Text(settings, "QmedSettings/UseAtSiteData"), "true");
    // No note at all, although the site is marked unsuitable for pooling and for QMED. A gauged
    // non-member still gets the QMED note, as a later test shows.
    EXPECT_EQ(Count(report, "//Notes/Note"), 0u);
}

// Each case sets the record, the two suitabilities and the site's de-urbanisation, then compares
// the notes as one list. Their order therefore counts: pooling, short record, de-urbanisation,
// QMED.
TEST_F(ReportTest, NotesInTheirOrder)
{
    const struct
    {
        const char* name;
        std::vector<float> flows;
        bool suitablePooling;
        bool suitableQmed;
        bool deurbaniseSite;
        std::vector<std::string> notes;
    } cases[] = {
        {"4 years", {10.0f, 20.0f, 15.0f, 12.0f}, true, true, true, {"Short record length (4yrs)."}},
        {"5 years", {10.0f, 20.0f, 15.0f, 12.0f, 30.0f}, true, true, true, {}},
        {"all four",
         {10.0f, 20.0f, 15.0f},
         false,
         false,
         false,
         {"Note the station is designated as 'not suitable for pooling'.", "Short record length (3yrs).",
          "The application of deurbanisation of L-moments is inconsistent.\nPlease see guidance.",
          "Note the station is designated as 'not suitable for QMED'."}},
    };
    // The short-record note needs fewer than 5 years (4 gives it, 5 does not), a different limit
    // from the 8 years of the shortRecord attribute.
    for (const auto& c : cases)
    {
        CDocTarnelQOV& document = NewDocument(CDocTarnelQOV::kMethodYear2008);
        pooling_test::CatchmentValues values;
        values.urbext2000 = 0.2;
        CStation* site = AddStation(document, 1001, c.flows, values);
        site->GetSuitability()->SetSuitableForPooling(c.suitablePooling, true);
        site->GetSuitability()->SetSuitableForQmed(c.suitableQmed, true);
        CPoolingGroup* group = AddGroup(document, site, {site, AddStation(document, 1002, report_test::kFlowsB)});
        group->SetURBEXTYear(2000);
        group->SetUrbextLimit(0.1f);
        group->SetUseAtSiteGrowthCurve(true);
        group->SetUseAtSiteQMED(true);
        // The group's L-moments are always de-urbanised here while the site's follow the case.
        // Only the case with the site's turned off gets the inconsistency note.
        group->SetDeurbaniseGroupLMoments(true);
        group->SetDeurbaniseSiteLMoments(c.deurbaniseSite);
        const pugi::xml_document report = Build(*group);
        std::vector<std::string> notes;
        for (const pugi::xpath_node note : report.select_nodes("//Notes/Note"))
            notes.emplace_back(note.node().text().get());
        EXPECT_EQ(notes, c.notes) << c.name;
    }
}

// A site that is not a member of its group (an urban site leaves it at the
// end of the flood-frequency-curve wizard) while the group keeps its at-site
// options: as in the HTML report, none of the notes on at-site data the
// growth curve does not use; the options and the QMED note stay.
TEST_F(ReportTest, NotesOfASiteThatIsNotAMember)
{
    const struct
    {
        bool member;
        std::vector<std::string> notes;
    } cases[] = {
        {true,
         {"Note the station is designated as 'not suitable for pooling'.", "Short record length (3yrs).",
          "The application of deurbanisation of L-moments is inconsistent.\nPlease see guidance.",
          "Note the station is designated as 'not suitable for QMED'."}},
        {false, {"Note the station is designated as 'not suitable for QMED'."}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.member ? "member" : "not a member");
        CDocTarnelQOV& document = NewDocument(CDocTarnelQOV::kMethodYear2008);
        pooling_test::CatchmentValues values;
        values.urbext2000 = 0.2;
        CStation* site = AddStation(document, 1001, {10.0f, 20.0f, 15.0f}, values);
        site->GetSuitability()->SetSuitableForPooling(false, true);
        site->GetSuitability()->SetSuitableForQmed(false, true);
        CPoolingGroup* group = AddGroup(document, site, {site, AddStation(document, 1002, report_test::kFlowsB)});
        group->SetURBEXTYear(2000);
        group->SetUrbextLimit(0.1f);
        group->SetUseAtSiteGrowthCurve(true);
        group->SetUseAtSiteQMED(true);
        group->SetDeurbaniseGroupLMoments(true);
        group->SetDeurbaniseSiteLMoments(false);
        if (!c.member)
        {
            // RemoveStation must report the site as removed. The group then keeps its at-site
            // options with a site it no longer pools.
            ASSERT_TRUE(group->RemoveStation(site));
        }
        const pugi::xml_document report = Build(*group);
        std::vector<std::string> notes;
        for (const pugi::xpath_node note : report.select_nodes("//Notes/Note"))
            notes.emplace_back(note.node().text().get());
        EXPECT_EQ(notes, c.notes);
        const pugi::xml_node settings = report.select_node("//AnalysisSettings").node();
        // The settings still show the user's choices for a site outside the group.
        EXPECT_EQ(Text(settings, "GrowthCurveSettings/UseAtSiteData"), "true");
        EXPECT_EQ(Text(settings, "GrowthCurveSettings/DeurbaniseAtSiteLMoments"), "false");
        EXPECT_EQ(Text(settings, "AtSiteData/SuitablePooling"), "false");
    }
}

// For both years, puts the five markup characters, a multi-byte name and other special texts into
// the project. Checks the saved bytes for single escaping and the parsed file for the original
// texts.
TEST_F(ReportTest, ProjectTextsAreEscapedOnceInTheSavedFile)
{
    tarnel_test::TempFolder folder;
    for (const int year : {2008, 2025})
    {
        CDocTarnelQOV& document = NewDocument(year);
        CPoolingGroup* group = MakeProject(document);
        CStation* site = group->GetSiteOfInterest();
        // The location contains &, ", <, ' and >, and each must become an entity exactly once.
        site->SetLocation("Mill & Weir \"Upper\" <Ford's>");
        site->SetName("Afon \xC5\xB5y");
        site->GetDescriptors()->SetGridReference(452100, 251900, "GB");
        document.SetSupplementaryData(true, "/data/R&D <extra>");
        group->SetStationComment(1002, "Check <gauge> & 'weir'");
        group->SetQMEDMethod(QMEDDonorStations);
        // The donor URBEXT limit is written with a leading "<", which also needs escaping in the
        // file.
        group->SetDonorURBEXTMax(0.03f);
        const std::string path = (folder.Path() / fmt::format("report{}.xml", year)).string();
        // CreateXmlReport writes the file and returns whether it succeeded; its failures are
        // tested further down.
        ASSERT_TRUE(document.CreateXmlReport(*group, path));

        const std::string bytes = tarnel_test::ReadBytes(path);
        // The grid reference appears as Easting and Northing attributes on Location.
        EXPECT_NE(bytes.find("<Location Easting=\"452100\" Northing=\"251900\">Mill &amp; Weir &quot;Upper&quot; "
                             "&lt;Ford&apos;s&gt;</Location>"),
                  std::string::npos);
        const char* limitElement = year == 2025 ? "URBEXT2015" : "URBEXT2000";
        EXPECT_NE(bytes.find(fmt::format("<{0}>&lt;0.030</{0}>", limitElement)), std::string::npos);
        // "&amp;lt;" would be a "<" escaped twice.
        EXPECT_EQ(bytes.find("&amp;lt;"), std::string::npos);
        // The file starts with the declaration, a newline and tab-indented elements.
        EXPECT_TRUE(bytes.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<TARNEL>\n\t<Meta>"));

        pugi::xml_document parsed;
        ASSERT_TRUE(parsed.load_file(path.c_str())) << year;
        EXPECT_EQ(Text(parsed, "//SiteOfInterest/Location"), "Mill & Weir \"Upper\" <Ford's>");
        EXPECT_EQ(Text(parsed, "//SiteOfInterest/Name"), "Afon \xC5\xB5y");
        EXPECT_EQ(Text(parsed, "//SupplementaryDataFolder"), "/data/R&D <extra>");
        EXPECT_EQ(Text(parsed, fmt::format("//DonorSelectionCriteria/{}", limitElement).c_str()), "<0.030");
        EXPECT_EQ(Text(parsed, "//PoolingGroup/Station[2]/Suitability/Comments"), "Check <gauge> & 'weir'");
        // A member's name joins its number, the station name and the location AddStation sets,
        // Upper Reach.
        EXPECT_EQ(Text(parsed, "//PoolingGroup/Station[2]/Name"), "1002 (Test Brook @ Upper Reach)");
    }
}

// For each QMED method, checks the children of QmedResults and the type of the second QMED value.
// The values are 40 rural and 40 x 1.25 = 50 from AddGroup in every case.
TEST_F(ReportTest, QmedResultsByMethod)
{
    const struct
    {
        int method;
        bool atSite;
        std::vector<std::string> children;
        const char* secondType;
    } cases[] = {
        {QMEDChannelDimension, false, {"ChannelDimension", "Qmed"}, "Urban"},
        // An estimate from descriptors is urbanised, not observed, also with
        // the at-site option on.
        {QMEDChannelDimension, true, {"ChannelDimension", "Qmed"}, "Urban"},
        {QMEDFlowVariability, false, {"FlowVariability", "Qmed"}, "Urban"},
        {QMEDDonorStations, false, {"DonorSelectionCriteria", "DonorStations", "UnusedDonorStations", "Qmed"}, "Urban"},
        {QMEDAnnualMaxima, true, {"Qmed"}, "Observed"},
        {11, false, {"Qmed"}, "Urban"},
    };
    for (const auto& c : cases)
    {
        CDocTarnelQOV& document = NewDocument(CDocTarnelQOV::kMethodYear2008);
        CPoolingGroup* group = MakeProject(document);
        group->SetQMEDMethod(c.method);
        group->SetUseAtSiteQMED(c.atSite);
        group->SetChannelWidth(12.345);
        group->SetQ5(3.21);
        group->SetQ10(2.5);
        group->SetBFI(0.456);
        const pugi::xml_document report = Build(*group);
        const pugi::xml_node results = report.select_node("//QmedResults").node();
        EXPECT_EQ(ChildNames(results), c.children) << c.method;
        // The method attribute must equal what GetQmedMethodCode returns for the same number,
        // including 11, which is not among the named methods.
        EXPECT_EQ(Text(results, "@method"), CXmlReportWriter::GetQmedMethodCode(c.method));
        EXPECT_EQ(Text(results, "Qmed/@units"), "m3/s");
        EXPECT_EQ(Text(results, "Qmed/Value[1]/@type"), "Rural");
        EXPECT_EQ(Text(results, "Qmed/Value[1]"), "40.000");
        // The second value is "Observed" only when QMED comes from annual maxima with at-site
        // data. Channel dimensions, flow variability and donors give "Urban".
        EXPECT_EQ(Text(results, "Qmed/Value[2]/@type"), c.secondType);
        EXPECT_EQ(Text(results, "Qmed/Value[2]"), "50.000");  // 40 x 1.25
    }
    CDocTarnelQOV& document = NewDocument(CDocTarnelQOV::kMethodYear2008);
    CPoolingGroup* group = MakeProject(document);
    group->SetChannelWidth(12.345);
    group->SetQMEDMethod(QMEDChannelDimension);
    pugi::xml_document report = Build(*group);
    // The channel width 12.345 is written to two decimals, with the unit both in the text and in
    // the units attribute.
    EXPECT_EQ(Text(report, "//ChannelDimension/BankChannelWidth"), "12.35 m");
    EXPECT_EQ(Text(report, "//ChannelDimension/BankChannelWidth/@units"), "m");
    group->SetQMEDMethod(QMEDFlowVariability);
    group->SetQ5(3.21);
    group->SetQ10(2.5);
    group->SetBFI(0.456);
    // Built again with flow variability; the assignment replaces the first report.
    report = Build(*group);
    EXPECT_EQ(ChildNames(report.select_node("//FlowVariability").node()),
              (std::vector<std::string>{"Q5Flow", "Q10Flow", "BaseFlowIndex"}));
    // Q5 3.21 is written to three decimals; base flow index 0.456 keeps its three.
    EXPECT_EQ(Text(report, "//FlowVariability/Q5Flow"), "3.210");
    EXPECT_EQ(Text(report, "//FlowVariability/Q10Flow/@units"), "m3/s");
    EXPECT_EQ(Text(report, "//FlowVariability/BaseFlowIndex"), "0.456");
}

// A donor group of four candidates with one chosen donor. Checks the donor's figures and the
// entries of the unused candidates.
TEST_F(ReportTest, DonorsAndUnusedDonors)
{
    CDocTarnelQOV& document = NewDocument(CDocTarnelQOV::kMethodYear2008);
    CPoolingGroup* group = MakeProject(document);
    CStation* site = group->GetSiteOfInterest();
    group->SetQMEDMethod(QMEDDonorStations);
    auto donors = std::make_unique<CDonorGroup>(site, 10, true, 0.03f, false);
    // Candidates: the site itself, and stations at 0, 10 and 50 km.
    const std::vector<std::pair<std::uint32_t, double>> candidates = {{1001, 0.0}, {2001, 0.0}, {2002, 10.0}, {2003, 50.0}};
    for (const auto& [number, distance] : candidates)
    {
        pooling_test::CatchmentValues values;
        // Each easting is 400000 plus the station number, so CentroidX reads 401001, 402001 and
        // 402003 below.
        values.centroidEasting = 400000 + number;
        values.centroidNorthing = 300000;
        values.urbext2000 = 0.02;  // below the urban threshold
        std::unique_ptr<CStation> candidate = pooling_test::MakeStation(number, values);
        pooling_test::AddAnnualMaxima(*candidate, report_test::kFlowsB);
        candidate->ClearModified();  // as read from the dataset: no "*"
        donors->AddCandidate(std::move(candidate));
    }
    // The distances the report reads, set after the search placed them.
    for (int i = 0; i < donors->GetCandidateCount(); ++i)
        for (const auto& [number, distance] : candidates)
            if (donors->GetCandidateAt(i)->GetNumber() == number)
                donors->GetCandidateAt(i)->SetDistance(distance);
    // Only 2002, at 10 km, is made a donor, and the call must succeed.
    ASSERT_TRUE(donors->AddDonor(2002, false));
    group->SetDonorGroup(std::move(donors));
    group->SetDonorComment(2002, "Donor <A>");
    const pugi::xml_document report = Build(*group);
    const pugi::xml_node results = report.select_node("//QmedResults").node();

    // NoDonors holds the number of chosen donors: one here.
    EXPECT_EQ(Text(results, "DonorSelectionCriteria/NoDonors"), "1");
    EXPECT_EQ(Text(results, "DonorSelectionCriteria/OnlySuitableQmed"), "true");
    const pugi::xml_node donor = results.child("DonorStations").child("Station");
    EXPECT_EQ(ChildNames(donor), (std::vector<std::string>{"Name", "Distance", "UseQmedObsDeurbanised", "QmedObs",
                                                          "QmedDeurbanised", "QmedCDsUrban", "QmedCDsRural",
                                                          "QmedRatio", "Suitability", "CatchmentDescriptors"}));
    // Donor distance is written to two decimals, unlike the three used for pooling distances.
    EXPECT_EQ(Text(donor, "Distance"), "10.00");
    EXPECT_EQ(Text(donor, "UseQmedObsDeurbanised"), "false");
    // The median of kFlowsB (by hand: (14.1 + 16.8) / 2 = 15.45).
    EXPECT_EQ(Text(donor, "QmedObs"), "15.450");
    // In the tree the text stands escaped, as the file will carry it.
    EXPECT_EQ(Text(donor, "Suitability/Comments"), "Donor &lt;A&gt;");
    // The ratio is recomputed from the two written values, so the tolerance of 0.002 covers their
    // rounding.
    const double ratio = std::stod(Text(donor, "QmedObs")) / std::stod(Text(donor, "QmedCDsRural"));
    EXPECT_NEAR(std::stod(Text(donor, "QmedRatio")), ratio, 0.002);
    // QmedCDsUrban is urbanised below the urban threshold too, as the QMED
    // sheet's "QMED CDs Urban": URBEXT2000 0.02, BFIHOST19 0.5 give the 2008
    // UAF 1.02338 (URBAN 0.03134, by the published equation).
    EXPECT_NEAR(std::stod(Text(donor, "QmedCDsUrban")), std::stod(Text(donor, "QmedCDsRural")) * 1.02338, 0.0015);

    // The unused candidates in candidate order; the site carries neither its
    // QMED figures nor YearsOfData and Weight.
    std::vector<std::string> unused;
    for (const pugi::xml_node station : results.child("UnusedDonorStations").children("Station"))
        unused.push_back(fmt::format("{}|{}|{}|{}|{}", station.child("Name").text().get(),
                                     station.child("CentroidX").text().get(), station.child("CentroidY").text().get(),
                                     station.child("YearsOfData") ? station.child("YearsOfData").text().get() : "-",
                                     station.child("Weight") ? station.child("Weight").text().get() : "-"));
    // Unused candidates come in the order added. The site has no years or weight; 2001 at 0 km has
    // weight 1.000 and 2003 at 50 km has 0.169, the 2008 weights of the donor weight test.
    // YearsOfData is kFlowsB's 10 years.
    EXPECT_EQ(unused, (std::vector<std::string>{"1001 (Test Brook @ Location)|401001|300000|-|-",
                                                "2001 (Test Brook @ Location)|402001|300000|10|1.000",
                                                "2003 (Test Brook @ Location)|402003|300000|10|0.169"}));
    // The site's entry holds only name, suitability, descriptors and centroid.
    const pugi::xml_node siteEntry = results.child("UnusedDonorStations").child("Station");
    EXPECT_EQ(ChildNames(siteEntry),
              (std::vector<std::string>{"Name", "Suitability", "CatchmentDescriptors", "CentroidX", "CentroidY"}));
}

TEST_F(ReportTest, UnusedDonorWeightFollowsMethodYear)
{
    // An unused candidate 10 km from the site, by python3: rho(10) = 0.38097
    // (2008) and 0.35021 (2025); the site gets no weight in either year.
    const std::vector<std::pair<int, const char*>> cases = {{CDocTarnelQOV::kMethodYear2008, "0.381"},
                                                            {CDocTarnelQOV::kMethodYear2025, "0.350"}};
    for (const auto& [year, weight] : cases)
    {
        CDocTarnelQOV& document = NewDocument(year);
        CPoolingGroup* group = MakeProject(document);
        group->SetQMEDMethod(QMEDDonorStations);
        auto donors = std::make_unique<CDonorGroup>(group->GetSiteOfInterest(), 10, false, -1.0f, false);
        // The site itself (1001) and station 2002.
        for (const std::uint32_t number : {1001u, 2002u})
        {
            pooling_test::CatchmentValues values;
            values.centroidEasting = 400000 + number;
            std::unique_ptr<CStation> candidate = pooling_test::MakeStation(number, values);
            pooling_test::AddAnnualMaxima(*candidate, report_test::kFlowsB);
            donors->AddCandidate(std::move(candidate));
        }
        for (int i = 0; i < donors->GetCandidateCount(); ++i)
            donors->GetCandidateAt(i)->SetDistance(donors->GetCandidateAt(i)->GetNumber() == 2002 ? 10.0 : 0.0);
        group->SetDonorGroup(std::move(donors));
        const pugi::xml_document report = Build(*group);
        std::vector<std::string> weights;
        for (const pugi::xml_node station :
             report.select_node("//QmedResults/UnusedDonorStations").node().children("Station"))
            weights.push_back(fmt::format("{}|{}", std::string(station.child("Name").text().get()).substr(0, 4),
                                          station.child("Weight") ? station.child("Weight").text().get() : "-"));
        // Sorted because only the pairing of number and weight is checked here. substr keeps the
        // four-digit number.
        std::sort(weights.begin(), weights.end());
        EXPECT_EQ(weights, (std::vector<std::string>{"1001|-", fmt::format("2002|{}", weight)})) << year;
    }
}

// Two failures, then a success. First a folder that does not exist, then a file-size limit with an
// existing report in place. Each failure gives one warning box and changes nothing on disk.
TEST_F(ReportTest, FailedSavesLeaveNothingAndKeepTheOldReport)
{
    tarnel_test::TempFolder folder;
    CDocTarnelQOV& document = NewDocument();
    CPoolingGroup* group = MakeProject(document);

    const std::string missing = (folder.Path() / "no-such-folder" / "report.xml").string();
    // The save fails without creating the folder, and the message names the missing folder.
    EXPECT_FALSE(document.CreateXmlReport(*group, missing));
    ASSERT_EQ(m_shell.messages.size(), 1u);
    // The message gives the reason.
    EXPECT_EQ(m_shell.messages[0].text, "Unable to save report file " + missing + ". The folder '" +
                                            (folder.Path() / "no-such-folder").string() + "' does not exist");
    EXPECT_EQ(m_shell.messages[0].icon, CIMessageService::Icon::Warning);
    EXPECT_EQ(m_shell.messages[0].buttons, CIMessageService::Buttons::Ok);
    EXPECT_FALSE(fs::exists(folder.Path() / "no-such-folder"));

    // A report that cannot be written in full over an existing one.
    const fs::path existing = folder.Path() / "report.xml";
    tarnel_test::WriteBytes(existing, "old report");
    {
        // The 64-byte limit makes the write fail with "File too large".
        const tarnel_test::FileSizeLimit limit(64);
        EXPECT_FALSE(document.CreateXmlReport(*group, existing.string()));
    }
    // The old file keeps its content, so the report is never written over it in place.
    EXPECT_EQ(tarnel_test::ReadBytes(existing), "old report");
    ASSERT_EQ(m_shell.messages.size(), 2u);
    EXPECT_EQ(m_shell.messages[1].text,
              "Unable to save report file " + existing.string() + ". Cannot write '" + existing.string() +
                  "': File too large");
    std::vector<fs::path> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path()))
        left.push_back(entry.path().filename());
    // Only report.xml remains; the failed write leaves no other file behind.
    EXPECT_EQ(left, std::vector<fs::path>{"report.xml"});

    // Without the limit the same call succeeds, and the file parses with the fixed creation time.
    EXPECT_TRUE(document.CreateXmlReport(*group, existing.string()));
    pugi::xml_document parsed;
    ASSERT_TRUE(parsed.load_file(existing.c_str()));
    EXPECT_EQ(Text(parsed, "/TARNEL/Meta/Created"), report_test::kFixedCreated);
}

TEST_F(ReportTest, AReportWhoseTextCannotBeMadeWholeIsNotSaved)
{
    // The report's text stops growing one byte short, as a stream does that
    // finds no more memory: the text is refused, the old report stays and
    // the box says why; a report of a package save hands the failure on.
    tarnel_test::TempFolder folder;
    CDocTarnelQOV& document = NewDocument();
    CPoolingGroup* group = MakeProject(document);
    // whole is the full report text; its size sets the two limits below.
    const std::string whole = CXmlReportWriter().BuildReportText(*group);
    const fs::path existing = folder.Path() / "report.xml";
    tarnel_test::WriteBytes(existing, "old report");
    const std::string temp = (folder.Path() / ".tn-package-00000000000000aa_0.xml").string();
    {
        // One byte short of the text, BuildReportText throws std::bad_alloc. CreateXmlReport
        // catches it and shows one box; CreatePackageXmlReport passes it on to its caller.
        const CTextStream::CFailureScope cut(whole.size() - 1);
        EXPECT_THROW(CXmlReportWriter().BuildReportText(*group), std::bad_alloc);
        EXPECT_FALSE(document.CreateXmlReport(*group, existing.string()));
        std::string reason;
        EXPECT_THROW(document.CreatePackageXmlReport(*group, temp, reason), std::bad_alloc);
    }
    EXPECT_EQ(tarnel_test::ReadBytes(existing), "old report");
    EXPECT_FALSE(fs::exists(temp));
    // Only one box appears: the package call adds none.
    ASSERT_EQ(m_shell.messages.size(), 1u);
    EXPECT_EQ(m_shell.messages[0].text,
              "Unable to save report file " + existing.string() + ". There was not enough memory to make the report.");

    // A text of exactly the room there is is whole.
    {
        // A limit equal to the text's size is enough, so the limit counts bytes up to and
        // including the last.
        const CTextStream::CFailureScope room(whole.size());
        EXPECT_TRUE(document.CreateXmlReport(*group, existing.string()));
    }
    EXPECT_EQ(tarnel_test::ReadBytes(existing), whole);
}

TEST_F(ReportTest, APackageReportIsMadeOnlyUnderAFreeNameAndShowsNothing)
{
    // A package save writes each report under a temporary name of its set
    // and tells the user of every failure itself, by the final names: the
    // report is created exclusively, never over another file, and a failure
    // is handed back.
    tarnel_test::TempFolder folder;
    CDocTarnelQOV& document = NewDocument();
    CPoolingGroup* group = MakeProject(document);
    const std::string temp = (folder.Path() / ".tn-package-00000000000000aa_0.xml").string();
    std::string reason;
    {
        // Under the 64-byte limit the reason is handed back with no box, and the folder stays
        // empty, so no partial file remains.
        const tarnel_test::FileSizeLimit limit(64);
        EXPECT_FALSE(document.CreatePackageXmlReport(*group, temp, reason));
    }
    EXPECT_EQ(reason, "Cannot write '" + temp + "': File too large");
    EXPECT_TRUE(fs::is_empty(folder.Path()));

    // A file already at the temporary name is left as it was, and the create fails with "File
    // exists".
    tarnel_test::WriteBytes(temp, "another save's report");
    reason.clear();
    EXPECT_FALSE(document.CreatePackageXmlReport(*group, temp, reason));
    EXPECT_EQ(reason, "Cannot create '" + temp + "': File exists");
    EXPECT_EQ(tarnel_test::ReadBytes(temp), "another save's report");
    // Once the name is free again, the same call succeeds.
    fs::remove(temp);

    // Written, the report is at the path given, whole.
    EXPECT_TRUE(document.CreatePackageXmlReport(*group, temp, reason));
    pugi::xml_document parsed;
    EXPECT_TRUE(parsed.load_file(temp.c_str()));
    EXPECT_TRUE(m_shell.messages.empty());
}

TEST_F(ReportTest, NoFailureValueIsWrittenAsAFlow)
{
    // Method "None": the group's QMED is the failure value -1; neither it,
    // nor it times the UAF, nor the flows scaled from it are flows.
    struct Case
    {
        int method;
        double qmed;
    };
    // Two methods with the failure value -1 and one with QMED 40. The UAF 1.003 makes the urban
    // value 40 x 1.003 = 40.120, or -1.003 from -1.
    const Case cases[] = {{QMEDNone, -1.0}, {QMEDFlowVariability, -1.0}, {QMEDUserDefined, 40.0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.method);
        CDocTarnelQOV& document = NewDocument(CDocTarnelQOV::kMethodYear2008);
        CPoolingGroup* group = MakeProject(document);
        group->SetQMEDMethod(c.method);
        group->SetQmed(c.qmed);
        group->SetUrbanAdjustmentFactor(1.003);
        const pugi::xml_document report = Build(*group);
        const bool failed = c.qmed < 0.0;
        // A failed QMED leaves both Value elements present but empty.
        EXPECT_EQ(Text(report, "//QmedResults/Qmed/Value[1]"), failed ? "" : "40.000");
        EXPECT_EQ(Text(report, "//QmedResults/Qmed/Value[2]"), failed ? "" : "40.120");
        if (c.method == QMEDFlowVariability)
        {
            // Q5 and Q10 not given (-1).
            EXPECT_EQ(Text(report, "//FlowVariability/Q5Flow"), "");
            EXPECT_EQ(Text(report, "//FlowVariability/Q10Flow"), "");
        }
        // The growth factors are there; the flood frequency curve's flows
        // only with a QMED.
        std::size_t factors = 0;
        // Growth factors do not depend on QMED, so some must be filled in every case.
        for (const pugi::xpath_node value : report.select_nodes("//StandardisedGrowthCurves//Value"))
            factors += std::string(value.node().text().get()).empty() ? 0 : 1;
        EXPECT_GT(factors, 0u);
        std::size_t flows = 0;
        for (const pugi::xpath_node value : report.select_nodes("//FloodFrequenceCurve//Value"))
        {
            const std::string text = value.node().text().get();
            EXPECT_FALSE(text.starts_with("-")) << text;
            flows += text.empty() ? 0 : 1;
        }
        // Flows are written exactly when QMED is valid: none for -1, some for 40.
        EXPECT_EQ(flows == 0, failed);
        // No text of the report is a negative flow of three decimals.
        const std::string text = CXmlReportWriter().BuildReportText(*group);
        // The raw text is searched too, for -1 and -1 x 1.003 written as element text.
        EXPECT_EQ(text.find(">-1.000<"), std::string::npos);
        EXPECT_EQ(text.find(">-1.003<"), std::string::npos);
    }
}

}  // namespace
