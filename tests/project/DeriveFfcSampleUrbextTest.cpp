// The Derive FFC wizard on the sample project with an URBEXT the user types:
// the UAF, the QMED and the urbanised growth curve all use that one URBEXT,
// in the session, on every road that shows it, and after the project is
// saved and opened again.

#include "pooling/PoolingGroup.h"
#include "pooling/UrbanAdjustmentStrategy.h"
#include "project/DeriveFfcModel.h"
#include "project/DocTarnelQOV.h"
#include "project/FrameState.h"
#include "project/PeakFlowsDataset.h"
#include "project/PeakFlowsRegistry.h"
#include "project/PooledFittingsTable.h"
#include "project/ProjectDocumentScope.h"
#include "project/TestFolders.h"
#include "ScriptedShell.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/Station.h"
#include "stations/URBEXTValues.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

const fs::path kSampleRoot = fs::path(TARNEL_SOURCE_DIR) / "samples";

// --- Hand working -------------------------------------------------------------
//
// Sources: the 2008 urban adjustment of pooled L-moments, as published with
// the version 3 methods (Tovrand 2009, the wizard's last page names it):
//   URBAN = 1.567 URBEXT2000 (taken in single precision),
//   L-CV urban    = L-CV rural x 0.68654^URBAN,
//   L-skew urban  = (L-skew rural + 1) x 1.096017^URBAN - 1.
// The UAF of the 2008 method (same source, PRimp 70 and factor 0.3):
//   UAF = (1 + 0.3 URBAN)^1.25 (1 + 0.3 URBAN (70 / (69.366 - 65.686 BFIHOST19) - 1))^1.33.
// The growth curves: the distributions fitted to (1, L-CV, L-skew) by
// L-moments and divided by their median (Hosking and Wallis 1997, Regional
// Frequency Analysis, appendix A):
//   GL:   k = -t3, a = t2 sin(k pi) / (k pi), x(F) = xi + a/k (1 - ((1 - F) / F)^k);
//   GEV:  t3 = 2 (1 - 3^-k) / (1 - 2^-k) - 3 solved for k,
//         a = t2 k / ((1 - 2^-k) G(1 + k)), x(F) = xi + a/k (1 - (-ln F)^k);
//   KAP3: the kappa distribution with h = -0.4, with
//         g_r = r G(1 + k) G(-k - r/h) / ((-h)^(1 + k) G(1 - r/h)),
//         t3 = (-g1 + 3 g2 - 2 g3) / (g1 - g2) solved for k,
//         a = t2 k / (g1 - g2), x(F) = xi + a/k (1 - ((1 - F^h) / h)^k).
// The location xi drops out of x(F) / x(0.5) once l1 = 1 fixes it:
//   GL xi = 1 - a (1/k - pi / sin(k pi)); GEV xi = 1 - a (1 - G(1 + k)) / k;
//   KAP3 xi = 1 - a (1 - g1) / k.
// The flows are growth factor x QMED (rural, from the descriptors) x UAF.

float HandURBAN(double urbext)
{
    return static_cast<float>(1.567 * urbext);
}

double HandUrbanLcv(double lcv, float urban)
{
    return lcv * std::pow(0.68654, static_cast<double>(urban));
}

double HandUrbanLSkew(double lskew, float urban)
{
    return (lskew + 1.0) * std::pow(1.096017, static_cast<double>(urban)) - 1.0;
}

double HandUAF2008(double urbext, double bfihost19)
{
    const double fu = 0.3 * HandURBAN(urbext);
    return std::pow(1.0 + fu, 1.25) * std::pow(1.0 + fu * (70.0 / (69.366 - 65.686 * bfihost19) - 1.0), 1.33);
}

// The root of f on [low, high] by bisection (f changes sign there).
double Bisect(const std::function<double(double)>& f, double low, double high)
{
    double fLow = f(low);
    for (int i = 0; i < 200; ++i)
    {
        const double middle = 0.5 * (low + high);
        const double fMiddle = f(middle);
        if ((fMiddle < 0.0) == (fLow < 0.0))
            low = middle, fLow = fMiddle;
        else
            high = middle;
    }
    return 0.5 * (low + high);
}

double HandGLGrowth(double t2, double t3, double F)
{
    const double k = -t3;
    const double pi = std::numbers::pi;
    const double a = t2 * std::sin(k * pi) / (k * pi);
    const double xi = 1.0 - a * (1.0 / k - pi / std::sin(k * pi));
    const auto x = [&](double p) { return xi + a / k * (1.0 - std::pow((1.0 - p) / p, k)); };
    return x(F) / x(0.5);
}

double HandGEVGrowth(double t2, double t3, double F)
{
    const double k = Bisect([t3](double g) { return 2.0 * (1.0 - std::pow(3.0, -g)) / (1.0 - std::pow(2.0, -g)) -
                                                    3.0 - t3; },
                            -0.9, 0.9);
    const double a = t2 * k / ((1.0 - std::pow(2.0, -k)) * std::tgamma(1.0 + k));
    const double xi = 1.0 - a * (1.0 - std::tgamma(1.0 + k)) / k;
    const auto x = [&](double p) { return xi + a / k * (1.0 - std::pow(-std::log(p), k)); };
    return x(F) / x(0.5);
}

double HandKappaG(double k, double h, int r)
{
    return r * std::tgamma(1.0 + k) * std::tgamma(-k - r / h) / (std::pow(-h, 1.0 + k) * std::tgamma(1.0 - r / h));
}

double HandKAP3Growth(double t2, double t3, double F)
{
    const double h = -0.4;
    const auto tau3 = [h](double k) {
        const double g1 = HandKappaG(k, h, 1), g2 = HandKappaG(k, h, 2), g3 = HandKappaG(k, h, 3);
        return (-g1 + 3.0 * g2 - 2.0 * g3) / (g1 - g2);
    };
    const double k = Bisect([&](double g) { return tau3(g) - t3; }, -0.5, 0.9);
    const double g1 = HandKappaG(k, h, 1), g2 = HandKappaG(k, h, 2);
    const double a = t2 * k / (g1 - g2);
    const double xi = 1.0 - a * (1.0 - g1) / k;
    const auto x = [&](double p) { return xi + a / k * (1.0 - std::pow((1.0 - std::pow(p, h)) / h, k)); };
    return x(F) / x(0.5);
}

// --- The project ------------------------------------------------------------------

// The sample project on the sample dataset, registered as the default.
class DeriveFfcSampleUrbextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previousFrame = SetFrameState(&m_frame);
        m_frame.SetHost(&m_shell);
        m_frame.SetMessageService(&m_shell);
        CPeakFlowsDataset dataset;
        dataset.SetFolder((kSampleRoot / "dataset").string());
        ASSERT_TRUE(dataset.ReadManifest());
        dataset.SetDefault(true);
        m_frame.GetPeakFlowsRegistry().AddDataset(dataset);
    }
    void TearDown() override { SetFrameState(m_previousFrame); }

    // The 1000-year flow of each selected distribution of the flood
    // frequency curve, by heading.
    static std::map<std::string, std::string> ThousandYearFlows(CDocTarnelQOV& document)
    {
        std::map<std::string, std::string> flows;
        const CPooledFittingsTable table = BuildPooledFittingsTable(document, true);
        std::size_t row = 0;
        while (row < table.returnPeriodLabels.size() && table.returnPeriodLabels[row] != "1000")
            ++row;
        for (const CPooledFittingColumn& column : table.columns)
            if (row < column.cells.size())
                flows[column.heading] = column.cells[row];
        return flows;
    }

    CFrameState m_frame;
    CFrameState* m_previousFrame = nullptr;
    tarnel_test::CScriptedShell m_shell;
    tarnel_test::TempFolder m_folder;
};

// Sample group, 2008 method: "Yes" with the user URBEXT2000 0.3 (the site's
// descriptor is 0.0015), QMED from the descriptors, "Yes" to the urban
// adjustment. Published by the issue that found the fault: URBAN 0.4701,
// urban pooled L-CV 0.16368 and L-skewness 0.14740, 1000-year flows
// 102.287 / 85.005 / 93.832 (GL / GEV / KAP3); the old URBEXT gave
// 102.163 / 83.424 / 92.720.
TEST_F(DeriveFfcSampleUrbextTest, OneUserURBEXTForUafQmedAndGrowthCurve)
{
    const fs::path project = m_folder.Path() / "sample.txml";
    fs::copy_file(kSampleRoot / "project" / "sample.txml", project);
    const std::map<std::string, std::string> published = {{"GL", "102.287"}, {"GEV", "85.005"}, {"KAP3", "93.832"}};
    const auto checkGroup = [&](CDocTarnelQOV& document, CPoolingGroup& group, const char* when) {
        SCOPED_TRACE(when);
        CStation* site = group.GetSiteOfInterest();
        ASSERT_NE(site, nullptr);
        const float urban = HandURBAN(0.3);
        EXPECT_EQ(fmt::format("{:.4f}", urban), "0.4701");
        EXPECT_EQ(fmt::format("{:.4f}", group.GetSiteURBEXT()), "0.3000");
        const double uaf = HandUAF2008(0.3, site->GetDescriptors()->GetBFIHOST19());
        EXPECT_EQ(fmt::format("{:.3f}", uaf), "1.603");
        EXPECT_NEAR(group.GetUrbanAdjustmentFactor(), uaf, 1e-6);
        ASSERT_TRUE(group.GetUrbanAdjustment());

        // The rural pooled L-moments, urbanised by hand and by the group.
        double lskew = 0.0, lcv = 0.0;
        ASSERT_TRUE(group.CalcWeightedLMoments(false, lskew, lcv));
        const double t2 = HandUrbanLcv(lcv, urban);
        const double t3 = HandUrbanLSkew(lskew, urban);
        EXPECT_EQ(fmt::format("{:.5f}", t2), "0.16368");
        EXPECT_EQ(fmt::format("{:.5f}", t3), "0.14740");
        const CUrbanAdjustmentStrategy* strategy = group.GetUrbanStrategy();
        ASSERT_NE(strategy, nullptr);
        EXPECT_NEAR(strategy->UrbaniseLCV(lcv), t2, 1e-12);
        EXPECT_NEAR(strategy->UrbaniseLSkew(lskew), t3, 1e-12);

        // The flows by hand, and as the FFC fittings window shows them.
        const double F = 1.0 - 1.0 / 1000.0;
        const double scale = group.GetQmed() * uaf;
        const std::map<std::string, double> hand = {{"GL", HandGLGrowth(t2, t3, F) * scale},
                                                    {"GEV", HandGEVGrowth(t2, t3, F) * scale},
                                                    {"KAP3", HandKAP3Growth(t2, t3, F) * scale}};
        const std::map<std::string, std::string> shown = ThousandYearFlows(document);
        for (const auto& [name, flow] : published)
        {
            EXPECT_EQ(fmt::format("{:.3f}", hand.at(name)), flow) << name;
            ASSERT_TRUE(shown.contains(name)) << name;
            EXPECT_EQ(shown.at(name), flow) << name;
        }
    };

    {
        CDocTarnelQOV document;
        CProjectDocumentScope scope(&document);
        ASSERT_EQ(document.OpenProject(project.string()), 0);
        ASSERT_EQ(document.GetMethodYear(), CDocTarnelQOV::kMethodYear2008);
        CPoolingGroup* group = document.GetPoolingGroupAt(0);
        ASSERT_NE(group, nullptr);
        ASSERT_EQ(group->GetName(), "Sample group");
        document.SetActivePoolingGroup(group);
        ASSERT_EQ(fmt::format("{:.4f}", group->GetSiteURBEXT()), "0.0015");

        CDeriveFfcModel model(document, *group);
        model.ApplyUrbextStep(true, CDeriveFfcModel::kUrbextUserValue, 2000, 0.3, 0.0);
        ASSERT_TRUE(model.ApplyQmedStep(CDeriveFfcModel::kQmedDescriptors, 0.0, nullptr));
        EXPECT_EQ(fmt::format("{:.3f}", model.GetUAF()), "1.603");
        model.Finish(true);
        checkGroup(document, *group, "in the session");
        ASSERT_TRUE(document.WriteProjectXml(project.string()));
    }
    CDocTarnelQOV document;
    CProjectDocumentScope scope(&document);
    ASSERT_EQ(document.OpenProject(project.string()), 0);
    CPoolingGroup* group = document.GetPoolingGroupAt(0);
    ASSERT_NE(group, nullptr);
    document.SetActivePoolingGroup(group);
    checkGroup(document, *group, "reopened");
}

}  // namespace

namespace
{

// The sample project's site with URBEXT inputs a hand or another program
// wrote wrongly: the project opens with one load note, the site keeps its
// descriptor URBEXT2000 0.0015 (UAF 1.00261 by the published 2008 equation
// with BFIHOST19 0.681: URBAN 0.00235), and the save writes none of them.
TEST_F(DeriveFfcSampleUrbextTest, RefusedURBEXTInputsKeepTheSitesURBEXT)
{
    std::ifstream in(kSampleRoot / "project" / "sample.txml", std::ios::binary);
    const std::string sample((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string anchor = "<urbext2015>0.0016</urbext2015>";
    ASSERT_NE(sample.find(anchor), std::string::npos);
    EXPECT_EQ(fmt::format("{:.5f}", HandUAF2008(0.0015, 0.681)), "1.00261");
    for (const char* inputs : {"<urbext2000_basis>2</urbext2000_basis><urbext2000_user>5</urbext2000_user>",
                               "<urbext2000_basis>3</urbext2000_basis><urbext2000_urban50k>abc</urbext2000_urban50k>"})
    {
        SCOPED_TRACE(inputs);
        std::string text = sample;
        text.insert(text.find(anchor) + anchor.size(), inputs);
        const fs::path project = m_folder.Path() / "refused.txml";
        std::ofstream(project, std::ios::binary | std::ios::trunc) << text;
        CDocTarnelQOV document;
        CProjectDocumentScope scope(&document);
        ASSERT_EQ(document.OpenProject(project.string()), 0);
        std::string notes;
        for (const CExtString& note : document.GetLoadErrors())
            notes += note + "\n";
        EXPECT_NE(notes.find("Station 90001, element CatchmentDescriptors: the URBEXT2000 inputs are refused ("),
                  std::string::npos)
            << notes;
        EXPECT_NE(notes.find("so the descriptor URBEXT2000 0.0015 is used."), std::string::npos) << notes;
        CPoolingGroup* group = document.GetPoolingGroupAt(0);
        ASSERT_NE(group, nullptr);
        document.SetActivePoolingGroup(group);
        EXPECT_EQ(fmt::format("{:.4f}", group->GetSiteURBEXT()), "0.0015");
        EXPECT_EQ(fmt::format("{:.5f}", group->GetUrbanAdjustmentFactor()), "1.00261");
        const fs::path saved = m_folder.Path() / "saved.txml";
        ASSERT_TRUE(document.WriteProjectXml(saved.string()));
        std::ifstream back(saved, std::ios::binary);
        const std::string written((std::istreambuf_iterator<char>(back)), std::istreambuf_iterator<char>());
        EXPECT_EQ(written.find("urbext2000_"), std::string::npos);
    }
}

}  // namespace
