#include "project/DeriveFfcModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include <pugixml.hpp>

#include "pooling/DonorGroup.h"
#include "pooling/PoolingDatasetSupport.h"
#include "pooling/PoolingGroup.h"
#include "pooling/QMEDCalc.h"
#include "project/EstimateQmedGridRows.h"
#include "stations/AllocationCountdown.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/URBEXTValues.h"

namespace
{

// 2008 rural QMED from catchment descriptors and the 2008 UAF, written out
// from the published equations.
double DeriveFfcTestRuralQmed2008(double area, double saar, double farl, double bfihost)
{
    return 8.3062 * std::pow(area, 0.8510) * std::pow(0.1536, 1000.0 / saar) * std::pow(farl, 3.4451) *
           std::pow(0.0460, bfihost * bfihost);
}

// The published 2025 rural QMED from catchment descriptors (SAAR9120,
// FARL2015, BFIHOST19scaled).
double DeriveFfcTestRuralQmed2025(double area, double saar9120, double farl2015, double bfihostScaled)
{
    return 6.8247 * std::pow(area, 0.8499) * std::pow(0.178, 1000.0 / saar9120) * std::pow(farl2015, 3.045) *
           std::pow(0.0321, bfihostScaled * bfihostScaled);
}

// The published correlation of a donor's QMED error with the site's at d km.
double DeriveFfcTestRho(int methodYear, double d)
{
    if (methodYear == CDocTarnelQOV::kMethodYear2025)
        return 0.4814 * std::exp(-0.0333 * d) + 0.5186 * std::exp(-0.461 * d);
    return 0.4598 * std::exp(-0.02 * d) + 0.5402 * std::exp(-0.4785 * d);
}

double DeriveFfcTestUAF2008(double urban, double bfihost)
{
    const double fu = 0.3 * urban;
    return std::pow(1.0 + fu, 1.25) * std::pow(1.0 + fu * (70.0 / (69.366 - 65.686 * bfihost) - 1.0), 1.33);
}

// The site of interest: the reference catchment (AREA 100, SAAR 1000,
// FARL 1, BFIHOST19 0.5) with URBEXT2000 and URBEXT2015 0.1, 20 years of
// annual maxima; the group is the project's active group.
class DeriveFfcModelTest : public pooling_test::PoolingDatasetTest
{
protected:
    void OpenUrbanSite(int methodYear)
    {
        Open({pooling_test::MakeDatasetStation(2001, 1.2, 15)}, methodYear);
        CCatchmentDescriptors& descriptors = *m_site->GetDescriptors();
        descriptors.SetURBEXT(0.1, 2000);
        descriptors.SetURBEXT(0.1, 2015);
        m_group.SetURBEXTYear(methodYear == CDocTarnelQOV::kMethodYear2025 ? 2015 : 2000);
        m_document.SetActivePoolingGroup(&m_group);
    }

    // The site with a donor 10 km east (station 2010) whose annual maxima
    // have the median 40 and whose descriptor QMED is 30 in the method year,
    // and a candidate 20 km east (2020) not suitable for QMED; both are the
    // candidates of the group's donor group, nearest first.
    void OpenDonorSite(int methodYear)
    {
        const double siteQmed = methodYear == CDocTarnelQOV::kMethodYear2025
                                    ? DeriveFfcTestRuralQmed2025(100.0, 1000.0, 1.0, 0.5)
                                    : DeriveFfcTestRuralQmed2008(100.0, 1000.0, 1.0, 0.5);
        const double areaExponent = methodYear == CDocTarnelQOV::kMethodYear2025 ? 0.8499 : 0.851;
        SyntheticStation donor =
            pooling_test::MakeDatasetStation(2010, std::pow(30.0 / siteQmed, 1.0 / areaExponent), 0);
        donor.annualMaxima = {38.0, 40.0, 42.0, 39.0, 41.0};
        SyntheticStation unsuitable = pooling_test::MakeDatasetStation(2020, 1.1, 12);
        unsuitable.suitableForQmed = false;
        Open({donor, unsuitable}, methodYear);
        m_group.SetURBEXTYear(methodYear == CDocTarnelQOV::kMethodYear2025 ? 2015 : 2000);
        m_document.SetActivePoolingGroup(&m_group);
        auto donors = std::make_unique<CDonorGroup>(m_site, m_document.GetMaxDonorGroupSize(),
                                                    m_group.GetDonorQMEDSuitableOnly(), m_group.GetDonorURBEXTMax(),
                                                    false);
        donors->AddCandidate(LoadStation(StationPath(2020)));
        donors->AddCandidate(LoadStation(StationPath(2010)));
        donors->SelectDefaultDonors();
        m_group.SetDonorGroup(std::move(donors));
    }

    void CheckDonorGrid(int methodYear, const char* published);
};

TEST_F(DeriveFfcModelTest, FirstStepTextsAndDefaultAnswer)
{
    OpenUrbanSite(CDocTarnelQOV::kMethodYear2025);
    CDeriveFfcModel model(m_document, m_group);
    EXPECT_EQ(model.GetAdjustTitle(), "Adjust URBEXT2015?");
    EXPECT_FALSE(model.GetDefaultAdjustAnswer());
    EXPECT_EQ(model.GetDescriptionText(),
              "The URBEXT2015 value, read from the catchment descriptor file, based on landcover in c. 2015 is 0.1000.");
    EXPECT_EQ(model.GetBasisText(), "The URBEXT value for the catchment applied within urban adjustment procedures "
                                    "is the unadjusted URBEXT2015 value 0.1000.");
    EXPECT_EQ(model.ReplaceYearInCaption("Estimate URBEXTXXXX by providing a value of URBAN50k"),
              "Estimate URBEXT2015 by providing a value of URBAN50k");
    EXPECT_FALSE(model.IsURBEXTStepDone());
}

// "Yes" first only for a Northern Ireland site of a group that uses
// URBEXT1990, which only a group read from an old project's element has.
TEST_F(DeriveFfcModelTest, NorthernIrelandSiteOfAn1990GroupDefaultsToYes)
{
    Open({pooling_test::MakeDatasetStation(203010, 1.0, 10)});
    CStation* northernIreland = AddProjectStation(203010);
    ASSERT_TRUE(northernIreland->IsNorthernIreland());
    struct Case
    {
        CStation* site;
        int urbextYear;
        bool yes;
    };
    const Case cases[] = {
        {northernIreland, 1990, true},
        {northernIreland, 2000, false},
        {northernIreland, 2015, false},
        {m_site, 1990, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.urbextYear);
        const std::string element =
            fmt::format("<PoolingGroup name=\"old\"><URBEXTYear>{}</URBEXTYear></PoolingGroup>", c.urbextYear);
        pugi::xml_document xml;
        ASSERT_TRUE(xml.load_string(element.c_str()));
        CPoolingGroup group;
        group.LoadXml(xml.child("PoolingGroup"));
        group.SetSubjectStation(c.site);
        ASSERT_EQ(group.GetURBEXTYear(), c.urbextYear);
        const CDeriveFfcModel model(m_document, group);
        EXPECT_EQ(model.GetDefaultAdjustAnswer(), c.yes);
        EXPECT_EQ(model.GetAdjustTitle(), fmt::format("Adjust URBEXT{}?", c.urbextYear));
    }
}

TEST_F(DeriveFfcModelTest, UrbextMethodTables)
{
    OpenUrbanSite(CDocTarnelQOV::kMethodYear2008);
    // The first choice by the group's URBEXT method (0 by the record's basis).
    const std::pair<int, CDeriveFfcModel::UrbextChoice> initial[] = {
        {0, CDeriveFfcModel::kUrbextUnadjusted},     {1, CDeriveFfcModel::kUrbextNationalAverage},
        {2, CDeriveFfcModel::kUrbextUserValue},      {3, CDeriveFfcModel::kUrbextUnadjusted},
        {4, CDeriveFfcModel::kUrbextUrban50k},       {7, CDeriveFfcModel::kUrbextUrban50k},
    };
    for (const auto& [method, choice] : initial)
    {
        m_group.SetURBEXTMethod(method);
        EXPECT_EQ(CDeriveFfcModel(m_document, m_group).GetInitialUrbextChoice(), choice) << method;
    }
    m_site->GetDescriptors()->SetURBEXTBasis(CURBEXTValues::kBasisUser, 2000);
    m_group.SetURBEXTMethod(0);
    EXPECT_EQ(CDeriveFfcModel(m_document, m_group).GetInitialUrbextChoice(), CDeriveFfcModel::kUrbextUserValue);
    m_site->GetDescriptors()->SetURBEXTBasis(CURBEXTValues::kBasisDescriptor, 2000);

    // Next with "Yes": the record's basis and inputs, and the method the
    // group gets at Finish; the group keeps its own until then.
    const std::pair<CDeriveFfcModel::UrbextChoice, int> applied[] = {
        {CDeriveFfcModel::kUrbextUnadjusted, 3},
        {CDeriveFfcModel::kUrbextNationalAverage, 1},
        {CDeriveFfcModel::kUrbextUserValue, 2},
        {CDeriveFfcModel::kUrbextUrban50k, 4},
    };
    for (const auto& [choice, method] : applied)
    {
        CDeriveFfcModel model(m_document, m_group);
        model.ApplyUrbextStep(true, choice, 2020, 0.3, 0.2);
        EXPECT_TRUE(model.IsURBEXTStepDone());
        EXPECT_EQ(model.GetURBEXTMethod(), method);
        EXPECT_EQ(m_group.GetURBEXTMethod(), 0);
        const CURBEXTValues& adjusted = model.GetAdjustedURBEXTValues();
        EXPECT_EQ(adjusted.GetBasis(), static_cast<int>(choice));
        EXPECT_EQ(adjusted.GetExpansionYear(), 2020);
        EXPECT_DOUBLE_EQ(adjusted.GetUserValue(), 0.3);
        EXPECT_DOUBLE_EQ(adjusted.GetURBAN50K(), 0.2);
        EXPECT_EQ(model.GetSiteURBEXTValues().GetBasis(), CURBEXTValues::kBasisDescriptor);
    }
    // "No" after "Yes" marks the step with the site's record and the
    // group's own method.
    m_group.SetURBEXTMethod(1);
    CDeriveFfcModel model(m_document, m_group);
    model.ApplyUrbextStep(true, CDeriveFfcModel::kUrbextUserValue, 2020, 0.3, 0.2);
    model.ApplyUrbextStep(false, CDeriveFfcModel::kUrbextUserValue, 2020, 0.3, 0.2);
    EXPECT_TRUE(model.IsURBEXTStepDone());
    EXPECT_EQ(model.GetURBEXTMethod(), 1);
    EXPECT_EQ(model.GetAdjustedURBEXTValues().GetBasis(), CURBEXTValues::kBasisDescriptor);
    // Finish gives the group the method of the last Next.
    CDeriveFfcModel yes(m_document, m_group);
    yes.ApplyUrbextStep(true, CDeriveFfcModel::kUrbextUserValue, 2020, 0.3, 0.2);
    ASSERT_TRUE(yes.ApplyQmedStep(CDeriveFfcModel::kQmedAM, 0.0, nullptr));
    EXPECT_EQ(m_group.GetURBEXTMethod(), 1);
    yes.Finish(false);
    EXPECT_EQ(m_group.GetURBEXTMethod(), 2);
}

TEST_F(DeriveFfcModelTest, QmedStepTable)
{
    OpenUrbanSite(CDocTarnelQOV::kMethodYear2008);
    CDeriveFfcModel model(m_document, m_group);
    const CDeriveFfcModel::QmedFigures figures = model.CalcQmedFigures();
    const double rural = DeriveFfcTestRuralQmed2008(100.0, 1000.0, 1.0, 0.5);
    EXPECT_NEAR(figures.descriptors, rural, 1e-3);
    EXPECT_EQ(fmt::format("{:.3f}", figures.descriptors), "29.750");
    // The annual maxima 10, 11, 12, 10, ...: median 11.
    EXPECT_NEAR(figures.am, 11.0, 1e-6);
    EXPECT_TRUE(model.HasAMValues());

    struct Case
    {
        CDeriveFfcModel::QmedChoice choice;
        double qmed;
        int source;
        int method;
    };
    const Case cases[] = {
        {CDeriveFfcModel::kQmedAM, figures.am, 2, 2},
        {CDeriveFfcModel::kQmedPOT, figures.pot, 3, 3},
        {CDeriveFfcModel::kQmedDescriptors, figures.descriptors, 1, 4},
        {CDeriveFfcModel::kQmedUser, 50.0, 4, 5},
    };
    const double uaf = DeriveFfcTestUAF2008(0.1567, 0.5);
    std::unique_ptr<CDeriveFfcModel> last;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.source);
        const int before = m_group.GetQMEDMethod();
        last = std::make_unique<CDeriveFfcModel>(m_document, m_group);
        ASSERT_TRUE(last->ApplyQmedStep(c.choice, 50.0, nullptr));
        EXPECT_NEAR(last->GetQMED(), c.qmed, 1e-4);
        EXPECT_NEAR(last->GetUAF(), uaf, 1e-5);
        EXPECT_EQ(last->GetQMEDSource(), c.source);
        EXPECT_EQ(last->GetQMEDMethod(), c.method);
        // The group's method changes at Finish.
        EXPECT_EQ(m_group.GetQMEDMethod(), before);
        last->Finish(false);
        EXPECT_EQ(m_group.GetQMEDMethod(), c.method);
        EXPECT_EQ(CDeriveFfcModel(m_document, m_group).GetInitialQmedChoice(), c.choice);
    }
    // The typed QMED is the group's own user value: its recomputation keeps it.
    m_group.RecalculateQMED();
    EXPECT_DOUBLE_EQ(m_group.GetQmed(), 50.0);

    // A donor needs a positive donor QMED: nothing is kept without one.
    EXPECT_DOUBLE_EQ(model.CalcDonorQMED(m_site), -1.0);
    EXPECT_FALSE(last->ApplyQmedStep(CDeriveFfcModel::kQmedDonor, 0.0, nullptr));
    EXPECT_FALSE(last->ApplyQmedStep(CDeriveFfcModel::kQmedDonor, 0.0, m_site));
    EXPECT_EQ(last->GetQMEDMethod(), 5);
    EXPECT_EQ(last->GetQMEDSource(), 4);
}

// The donor grid's rows and the chosen donor in a method year: the
// single-donor QMED of column 2 is QMEDcds(site) (QMEDobs /
// QMEDcds(donor))^rho(10 km), published as the figure given.
void DeriveFfcModelTest::CheckDonorGrid(int methodYear, const char* published)
{
    OpenDonorSite(methodYear);
    const double siteQmed = methodYear == CDocTarnelQOV::kMethodYear2025
                                ? DeriveFfcTestRuralQmed2025(100.0, 1000.0, 1.0, 0.5)
                                : DeriveFfcTestRuralQmed2008(100.0, 1000.0, 1.0, 0.5);
    const double expected = siteQmed * std::pow(40.0 / 30.0, DeriveFfcTestRho(methodYear, 10.0));
    EXPECT_NEAR(expected, std::stod(published), 1e-3);

    CDeriveFfcModel model(m_document, m_group);
    ASSERT_TRUE(model.HasDonorCandidates());
    const std::vector<CStation*> all = CEstimateQmedGridRows::ListCandidates(model.GetDonorGroup(), false);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->GetNumber(), 2010u);
    EXPECT_EQ(all[1]->GetNumber(), 2020u);
    const std::vector<CStation*> suitable = CEstimateQmedGridRows::ListCandidates(model.GetDonorGroup(), true);
    ASSERT_EQ(suitable.size(), 1u);
    EXPECT_EQ(suitable[0], all[0]);
    EXPECT_TRUE(CEstimateQmedGridRows::ListCandidates(nullptr, false).empty());

    const CEstimateQmedGridRows rows(&m_document, m_site);
    const CEstimateQmedRow donorRow = rows.Row(*all[0]);
    EXPECT_NEAR(std::stod(donorRow.cells[1]), expected, 1e-3);
    EXPECT_NEAR(model.CalcDonorQMED(all[0]), expected, 1e-3);
    EXPECT_EQ(donorRow.cells[0], "2010 (Test Water 2010 @ Gauge 2010)");
    // The centroid 10 km east of the reference catchment's.
    EXPECT_EQ(donorRow.cells[2], "460000");
    EXPECT_EQ(donorRow.cells[3], "250000");
    EXPECT_EQ(donorRow.cells[4], "10.00");
    EXPECT_EQ(donorRow.cells[6], "1000");   // SAAR
    EXPECT_EQ(donorRow.cells[7], "0.500");  // BFIHOST19
    EXPECT_EQ(donorRow.cells[8], "1.000");  // FARL
    EXPECT_EQ(donorRow.cells[10], "5");     // years of data
    EXPECT_EQ(donorRow.cells[11], "40.000");
    // A rural donor's QMED cds is its descriptor QMED, 30.
    EXPECT_NEAR(std::stod(donorRow.cells[12]), 30.0, 2e-3);
    EXPECT_EQ(donorRow.cells[13], "Yes");
    EXPECT_EQ(donorRow.cells[14], "Yes");
    EXPECT_EQ(rows.Row(*all[1]).cells[14], "No");

    // The site's row: its own descriptors, no donor figures.
    const CEstimateQmedRow siteRow = rows.Row(*m_site);
    for (const int column : kEstimateQmedSiteBlankColumns)
        EXPECT_EQ(siteRow.cells[static_cast<std::size_t>(column - 1)], "") << column;
    EXPECT_EQ(siteRow.cells[5], "100.000");
    EXPECT_EQ(siteRow.cells[9], "0.0000");  // URBEXT2000 under both method years, as every window shows it
    EXPECT_EQ(fmt::format("{:.3f}", siteQmed),
              methodYear == CDocTarnelQOV::kMethodYear2025 ? "25.759" : "29.750");

    // Next with the donor, then Finish: the group's only donor, and its
    // recomputed QMED is that single-donor estimate. Before Finish the
    // group keeps its donors.
    const std::size_t donorsBefore = m_group.GetCurrentDonorGroup()->GetDonorList().size();
    ASSERT_TRUE(model.ApplyQmedStep(CDeriveFfcModel::kQmedDonor, 0.0, all[0]));
    EXPECT_EQ(model.GetQMEDSource(), CDeriveFfcModel::kSourceDonor);
    EXPECT_EQ(model.GetQMEDMethod(), 1);
    EXPECT_EQ(m_group.GetCurrentDonorGroup()->GetDonorList().size(), donorsBefore);
    model.Finish(false);
    EXPECT_EQ(m_group.GetQMEDMethod(), 1);
    const CDonorStationList& donors = m_group.GetCurrentDonorGroup()->GetDonorList();
    ASSERT_EQ(donors.size(), 1u);
    EXPECT_EQ(donors[0]->GetStation()->GetNumber(), 2010u);
    EXPECT_FALSE(donors[0]->GetUseDeurbanised());
    m_group.RecalculateQMED();
    EXPECT_EQ(fmt::format("{:.3f}", m_group.GetQmed()), published);
}

TEST_F(DeriveFfcModelTest, DonorGridRowsAndTheChosenDonor2008)
{
    CheckDonorGrid(CDocTarnelQOV::kMethodYear2008, "33.196");
}

TEST_F(DeriveFfcModelTest, DonorGridRowsAndTheChosenDonor2025)
{
    CheckDonorGrid(CDocTarnelQOV::kMethodYear2025, "28.490");
}

// Which donor a clicked grid row chooses.
TEST_F(DeriveFfcModelTest, DonorOfAGridRow)
{
    OpenDonorSite(CDocTarnelQOV::kMethodYear2008);
    CStation* candidate = m_group.GetCurrentDonorGroup()->GetCandidateAt(0);
    using Choice = CEstimateQmedDonorChoice;
    struct Case
    {
        int row;
        std::vector<CStation*> listed;
        Choice::Kind kind;
        CStation* donor;
    };
    const Case cases[] = {
        {0, {candidate}, Choice::kNone, nullptr},  // no row chosen yet
        {1, {candidate}, Choice::kNone, nullptr},  // the site's row
        {2, {candidate}, Choice::kChoose, candidate},
        {3, {candidate}, Choice::kNone, nullptr},  // past the list
        {2, {m_site}, Choice::kKeep, nullptr},     // the site among the candidates
        {2, {}, Choice::kNone, nullptr},
    };
    for (const Case& c : cases)
    {
        const Choice choice = CEstimateQmedGridRows::ChooseDonorRow(c.row, c.listed, m_site);
        EXPECT_EQ(choice.kind, c.kind) << c.row;
        EXPECT_EQ(choice.donor, c.donor) << c.row;
    }
}

TEST_F(DeriveFfcModelTest, LastStepTexts)
{
    OpenUrbanSite(CDocTarnelQOV::kMethodYear2008);
    CDeriveFfcModel model(m_document, m_group);
    ASSERT_TRUE(model.ApplyQmedStep(CDeriveFfcModel::kQmedDescriptors, 0.0, nullptr));
    EXPECT_TRUE(model.IsSiteUrban());
    EXPECT_EQ(model.GetCatchmentText(), "The catchment is moderately urbanised; an urban adjustment to the Flood "
                                        "Frequency curve is essential.");
    EXPECT_EQ(model.GetQmedText(), "The unadjusted QMED value is 29.750.");
    EXPECT_EQ(model.GetUAFText(),
              "The Urban Adjustment Factor (UAF) is 1.120, calculated using methods in Tovrand (2009).");
    EXPECT_EQ(model.GetQmedMethodText(), "QMED is calculated from catchment descriptors: a rural estimate.");
    const std::pair<int, const char*> methods[] = {
        {2, "QMED is calculated from Ann Max data for this station: an observed value, which carries the "
            "catchment's urbanisation."},
        {3, "QMED is calculated from POT data for this station: an observed value, which carries the catchment's "
            "urbanisation."},
        {1, "QMED is calculated using a donor method: a rural estimate."},
        {5, "QMED is a user-defined value, taken as rural."},
        {0, "QMED is a user-defined value, taken as rural."},
    };
    for (const auto& [method, text] : methods)
        EXPECT_EQ(CDeriveFfcModel::FormatQMEDMethodText(method), text) << method;
}

// What each answer of the last step gives, by hand: an observed QMED q
// divided by the UAF u without the adjustment and q itself with it; a rural
// estimate or a typed value r as it is without and r u with.
TEST_F(DeriveFfcModelTest, WhatEachAnswerGives)
{
    const std::string yes = "Yes: the growth curve is urbanised and the flows are its growth factors times ";
    const std::string no = "No: the growth curve stays rural and the flows are its growth factors times ";
    const struct
    {
        int method;
        bool adjust;
        double qmed;
        double uaf;
        std::string text;
    } cases[] = {
        {2, false, 31.924, 2.038,
         no + "15.664, the observed QMED divided by the UAF 2.038: an as-rural curve, as if the catchment had no "
              "urban area."},
        {2, true, 31.924, 2.038,
         yes + "31.924, the observed QMED (the de-urbanised QMED 15.664 times the UAF 2.038)."},
        {3, false, 20.0, 1.25,
         no + "16.000, the observed QMED divided by the UAF 1.250: an as-rural curve, as if the catchment had no "
              "urban area."},
        {4, true, 10.628, 2.038, yes + "21.660, the rural QMED 10.628 times the UAF 2.038."},
        {4, false, 10.628, 2.038,
         no + "10.628, the rural QMED as it is: the curve of the catchment as if it had no urban area."},
        {1, true, 12.0, 1.5, yes + "18.000, the rural QMED 12.000 times the UAF 1.500."},
        {5, true, 50.0, 1.172, yes + "58.600, the user value 50.000 times the UAF 1.172."},
        {5, false, 50.0, 1.172,
         no + "50.000, the user value as it is: the curve of the catchment as if it had no urban area."},
        // Invalid urbanisation inputs give no UAF; no QMED gives no flows.
        {2, true, 31.924, -1.0,
         "Yes: the urbanisation inputs give no valid UAF; change them before applying the urban adjustment."},
        {2, false, 31.924, -1.0, no + "QMED 31.924."},
        {4, true, -1.0, 2.0, "Yes: there is no QMED to turn the growth curve into flows."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CDeriveFfcModel::FormatAdjustAnswerText(c.adjust, c.method, c.qmed, c.uaf), c.text)
            << c.method << " " << c.adjust << " " << c.uaf;
}

// URBEXT2000 raised to a user value of 0.3 with "Yes" at the end: the UAF the
// last step shows is the one every later recomputation of the group gives.
TEST_F(DeriveFfcModelTest, FinishWithAnAdjustedURBEXTSurvivesTheGroupsUpdate)
{
    OpenUrbanSite(CDocTarnelQOV::kMethodYear2008);
    m_group.AddStation(m_site);
    ASSERT_TRUE(m_group.IsMember(m_site));
    CDeriveFfcModel model(m_document, m_group);
    model.ApplyUrbextStep(true, CDeriveFfcModel::kUrbextUserValue, 2000, 0.3, 0.0);
    ASSERT_TRUE(model.ApplyQmedStep(CDeriveFfcModel::kQmedDescriptors, 0.0, nullptr));
    const double uaf = DeriveFfcTestUAF2008(1.567 * 0.3, 0.5);
    EXPECT_NEAR(model.GetUAF(), uaf, 1e-5);
    EXPECT_EQ(model.GetUAFText(), fmt::format("The Urban Adjustment Factor (UAF) is {:.3f}, calculated using methods "
                                              "in Tovrand (2009).",
                                              uaf));
    EXPECT_NE(model.GetCatchmentText().find("heavily urbanised"), std::string::npos) << model.GetCatchmentText();
    m_view.hints.clear();
    m_view.objects.clear();
    CStation* removed = nullptr;
    model.Finish(true, &removed);
    EXPECT_EQ(removed, m_site);
    EXPECT_FALSE(m_group.IsMember(m_site));
    EXPECT_EQ(m_site->GetDescriptors()->GetURBEXTBasis(2000), CURBEXTValues::kBasisUser);
    EXPECT_DOUBLE_EQ(m_site->GetDescriptors()->GetURBEXTUser(2000), 0.3);
    EXPECT_TRUE(m_group.GetUrbanAdjustment());
    EXPECT_NEAR(m_group.GetUrbanAdjustmentFactor(), uaf, 1e-5);
    EXPECT_EQ(m_document.IsGroupFfcDerived(), 1);
    EXPECT_EQ(m_view.hints, (std::vector<int>{0xFFE80, 0x1}));
    ASSERT_EQ(m_view.objects.size(), 2u);
    EXPECT_EQ(m_view.objects[0], static_cast<CObject*>(&m_group));

    // What the dashboard recomputes on that hint.
    m_group.RecalculateQMED();
    m_group.CalcUAF();
    EXPECT_NEAR(m_group.GetUrbanAdjustmentFactor(), uaf, 1e-5);
    EXPECT_EQ(m_group.GetQMEDMethod(), 4);
}

// A site whose URBEXT record Finish leaves as it was (the first step
// answered "No", or "Yes" with the descriptor value as it is) is not marked
// modified, though its descriptors hold no basis, expansion year, user value
// or URBAN50K; a value the user types does mark it.
TEST_F(DeriveFfcModelTest, FinishMarksTheSiteModifiedOnlyWhenItsURBEXTRecordChanges)
{
    struct Case
    {
        bool adjust;
        CDeriveFfcModel::UrbextChoice choice;
        double userValue;
        bool modified;
    };
    const Case cases[] = {
        {false, CDeriveFfcModel::kUrbextUnadjusted, 0.02, false},
        {false, CDeriveFfcModel::kUrbextUserValue, 0.02, false},
        {true, CDeriveFfcModel::kUrbextUnadjusted, 0.0, false},
        {true, CDeriveFfcModel::kUrbextUserValue, 0.02, true},
    };
    for (const Case& c : cases)
    {
        Open({}, CDocTarnelQOV::kMethodYear2008);
        m_group.SetURBEXTYear(2000);
        m_document.SetActivePoolingGroup(&m_group);
        m_site->ClearModified();
        ASSERT_FALSE(m_site->IsEditedInProject());
        CDeriveFfcModel model(m_document, m_group);
        model.ApplyUrbextStep(c.adjust, c.choice, 2000, c.userValue, 0.0);
        ASSERT_TRUE(model.ApplyQmedStep(CDeriveFfcModel::kQmedAM, 0.0, nullptr));
        model.Finish(false);
        EXPECT_EQ(m_site->IsEditedInProject(), c.modified) << c.adjust << " " << c.choice;
        EXPECT_EQ(m_site->GetDescriptors()->GetURBEXTBasis(2000),
                  c.modified ? CURBEXTValues::kBasisUser : CURBEXTValues::kBasisDescriptor);
        EXPECT_EQ(m_document.IsGroupFfcDerived(), 1);
    }
}

// What Finish may change, as text: the group's saved element, its results,
// marks and members, and the site's URBEXT inputs with its modified mark.
std::string DeriveFfcFinishState(CPoolingGroup& group, CStation& site, int year)
{
    pugi::xml_document xml;
    group.SaveXml(xml);
    std::ostringstream text;
    xml.save(text);
    const CCatchmentDescriptors& descriptors = *site.GetDescriptors();
    text << fmt::format("\nmodified {} member {} adjust {} uaf {} qmed {} capped {} derived {} atSite {}\n",
                        group.IsModified(), group.IsMember(&site), group.GetUrbanAdjustment(),
                        group.GetUrbanAdjustmentFactor(), group.GetQmed(), group.GetDashboardFlag(),
                        group.IsQMEDCalculated(), group.GetUseAtSiteQMED());
    text << fmt::format("site edited {} basis {} year {} user {} urban50k {}\n", site.IsEditedInProject(),
                        descriptors.GetURBEXTBasis(year), descriptors.GetURBEXTExpansionYear(year),
                        descriptors.GetURBEXTUser(year), descriptors.GetURBAN50K(year));
    return text.str();
}

// Memory running out at each allocation of Finish: Finish throws with the
// group and the site as they were (their marks included), or the project
// holds the choices whole, as Finish without a failure leaves it (a failure
// in the views' update after the store). Cases: an URBEXT typed into the
// site's descriptors with the site leaving the members; a donor replacing
// the group's donors; a 2025 URBEXT made the group's user value.
TEST_F(DeriveFfcModelTest, FinishThatRunsOutOfMemoryHappensWholeOrNotAtAll)
{
    struct Case
    {
        const char* name;
        std::function<void()> open;
        std::function<void(CDeriveFfcModel&)> steps;
        int year;
    };
    const Case cases[] = {
        {"URBEXT2000 typed, the site leaves",
         [this] {
             OpenUrbanSite(CDocTarnelQOV::kMethodYear2008);
             m_group.AddStation(m_site);
         },
         [](CDeriveFfcModel& model) {
             model.ApplyUrbextStep(true, CDeriveFfcModel::kUrbextUserValue, 2000, 0.3, 0.0);
             ASSERT_TRUE(model.ApplyQmedStep(CDeriveFfcModel::kQmedUser, 55.0, nullptr));
         },
         2000},
        {"a donor replaces the group's donors",
         [this] { OpenDonorSite(CDocTarnelQOV::kMethodYear2008); },
         [this](CDeriveFfcModel& model) {
             model.ApplyUrbextStep(false, CDeriveFfcModel::kUrbextUnadjusted, 2000, 0.0, 0.0);
             CStation* nearest = m_group.GetCurrentDonorGroup()->GetCandidateAt(0);
             ASSERT_EQ(nearest->GetNumber(), 2010u);
             ASSERT_TRUE(model.ApplyQmedStep(CDeriveFfcModel::kQmedDonor, 0.0, nearest));
         },
         2000},
        {"URBEXT2015 typed, the group's user value",
         [this] { OpenUrbanSite(CDocTarnelQOV::kMethodYear2025); },
         [](CDeriveFfcModel& model) {
             model.ApplyUrbextStep(true, CDeriveFfcModel::kUrbextUserValue, 2015, 0.3, 0.0);
             ASSERT_TRUE(model.ApplyQmedStep(CDeriveFfcModel::kQmedDescriptors, 0.0, nullptr));
         },
         2015},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.open();
        m_group.SetModified(0);
        m_site->ClearModified();
        const std::string before = DeriveFfcFinishState(m_group, *m_site, c.year);
        int failures = 0;
        for (std::uint64_t n = 1;; ++n)
        {
            CDeriveFfcModel model(m_document, m_group);
            c.steps(model);
            bool threw = false;
            bool refused = false;
            {
                const alloc_test::CAllocationCountdown countdown(n);
                try
                {
                    model.Finish(true);
                }
                catch (const std::bad_alloc&)
                {
                    threw = true;
                }
                refused = countdown.HasRefused();
            }
            const std::string after = DeriveFfcFinishState(m_group, *m_site, c.year);
            if (!refused || model.IsFinished())
            {
                EXPECT_EQ(threw, refused) << n;
                EXPECT_NE(after, before);
                // Whole: Finish once more, without a failure, changes nothing.
                model.Finish(true);
                EXPECT_EQ(DeriveFfcFinishState(m_group, *m_site, c.year), after) << n;
                failures += refused ? 1 : 0;
                break;
            }
            ++failures;
            EXPECT_TRUE(threw) << n;
            ASSERT_EQ(after, before) << "allocation " << n << " refused";
        }
        EXPECT_GT(failures, 0);
    }
}

// Without the urban adjustment the group keeps the UAF of its inputs (the
// one every later recomputation gives); the strategy leaves flows rural and
// a user QMED is never divided.
TEST_F(DeriveFfcModelTest, FinishWithoutTheAdjustmentKeepsTheSitesUAFAndTheUserQmed)
{
    OpenUrbanSite(CDocTarnelQOV::kMethodYear2008);
    CDeriveFfcModel model(m_document, m_group);
    model.ApplyUrbextStep(false, CDeriveFfcModel::kUrbextUnadjusted, 2000, 0.0, 0.0);
    ASSERT_TRUE(model.ApplyQmedStep(CDeriveFfcModel::kQmedUser, 50.0, nullptr));
    model.Finish(false);
    EXPECT_FALSE(m_group.GetUrbanAdjustment());
    EXPECT_NEAR(m_document.GetGroupUAF(), DeriveFfcTestUAF2008(0.1567, 0.5), 1e-5);
    EXPECT_EQ(fmt::format("{:.3f}", m_group.GetQmed()), "50.000");
    EXPECT_EQ(m_document.IsGroupFfcDerived(), 1);
    m_group.RecalculateQMED();
    EXPECT_EQ(fmt::format("{:.3f}", m_group.GetQmed()), "50.000");
    EXPECT_FALSE(m_group.GetUrbanAdjustment());
}

}  // namespace

namespace
{

// 2025, a group whose urbanisation the user defined as an URBAN proportion
// of 0.4 (URBEXT 0.4 x 0.7806 = 0.31224, shown as 0.3122): "Yes" on the
// first step with that value kept leaves the user's kind of value, its
// figure and the group's UAF; a value the user changes becomes the group's
// user URBEXT.
TEST_F(DeriveFfcModelTest, KeptUserURBANOfA2025GroupStaysAnURBAN)
{
    struct Case
    {
        double typed;
        int kind;
        double value;
        bool changed;
    };
    const Case cases[] = {
        {0.31224, CPoolingGroup::kUserValueURBAN, 0.4, false},
        {0.3122, CPoolingGroup::kUserValueURBAN, 0.4, false},
        {0.35, CPoolingGroup::kUserValueURBEXT, 0.35, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        OpenUrbanSite(CDocTarnelQOV::kMethodYear2025);
        m_group.SetUrbanUserDefined(1);
        m_group.SetUrbanValueKind(CPoolingGroup::kUserValueURBAN);
        m_group.SetUrbanUserValue(0.4);
        m_group.CalcUAF();
        const double groupUaf = m_group.GetUrbanAdjustmentFactor();
        CDeriveFfcModel model(m_document, m_group);
        EXPECT_EQ(fmt::format("{:.4f}", model.GetSiteURBEXTValues().GetValue()), "0.3122");
        model.ApplyUrbextStep(true, CDeriveFfcModel::kUrbextUserValue, 2015, c.typed, 0.0);
        ASSERT_TRUE(model.ApplyQmedStep(CDeriveFfcModel::kQmedDescriptors, 0.0, nullptr));
        if (!c.changed)
            EXPECT_NEAR(model.GetUAF(), groupUaf, 1e-6);
        model.Finish(true);
        EXPECT_EQ(m_group.IsUrbanUserDefined(), 1);
        EXPECT_EQ(m_group.GetUserValueType(), c.kind);
        EXPECT_DOUBLE_EQ(m_group.GetUrbanUserValue(), c.value);
        if (!c.changed)
            EXPECT_NEAR(m_group.GetUrbanAdjustmentFactor(), groupUaf, 1e-9);
        else
            EXPECT_NEAR(m_group.GetUrbanAdjustmentFactor(), model.GetUAF(), 1e-6);
    }
}

}  // namespace
