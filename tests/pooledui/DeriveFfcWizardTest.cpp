#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QWizard>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "PooledFixture.h"
#include "controls/EditDate.h"
#include "controls/EditFloat.h"
#include "controls/SpreadGrid.h"
#include "pooling/DonorGroup.h"
#include "pooledui/PSConstructFFC.h"
#include "pooling/PoolingGroup.h"
#include "pooling/UrbanAdjustmentStrategy.h"
#include "project/DeriveFfcModel.h"
#include "project/DocTarnelQOV.h"
#include "qtsupport/AnswerEveryBox.h"
#include "qtsupport/UiHooksTestScope.h"
#include "qtsupport/UnwoundQtLeaksIgnored.h"
#include "stations/AllocationCountdown.h"
#include "shell/QmedDialogRunners.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/Station.h"
#include "stations/URBEXTValues.h"

namespace
{

// The published 2008 UAF for URBAN u and BFIHOST b, written out here.
double DeriveFfcWizardUAF2008(double urban, double bfihost)
{
    const double fu = 0.3 * urban;
    return std::pow(1.0 + fu, 1.25) * std::pow(1.0 + fu * (70.0 / (69.366 - 65.686 * bfihost) - 1.0), 1.33);
}

// The published 2025 UAF for URBEXT x and BFIHOST19scaled b, written out here.
double DeriveFfcWizardUAF2025(double urbext, double bfihostScaled)
{
    const double a = 0.3 * urbext;
    return std::pow(1.0 + a, 1.8838) * std::pow(1.0 + a * (70.0 / (67.0674 - 63.82 * bfihostScaled) - 1.0), 3.52);
}

// The site of interest with URBEXT2000 and URBEXT2015 0.1 (AREA 100,
// SAAR 1000, FARL 1, BFIHOST19 0.5), its group the project's active group;
// the wizard runs through the derive-FFC command's runner.
class DeriveFfcWizardTest : public pooledui_test::PooledFixture
{
protected:
    void OpenFfcGroup(int methodYear, std::vector<SyntheticStation> extra = {})
    {
        OpenPooledProject(methodYear, 12, std::move(extra));
        CCatchmentDescriptors& descriptors = *m_site->GetDescriptors();
        descriptors.SetURBEXT(0.1, 2000);
        descriptors.SetURBEXT(0.1, 2015);
        // The site's values as its file gives them: nothing edited yet.
        m_site->ClearModified();
        m_group.SetURBEXTYear(methodYear == CDocTarnelQOV::kMethodYear2025 ? 2015 : 2000);
        m_document.SetActivePoolingGroup(&m_group);
        m_group.SetModified(0);
        m_view.hints.clear();
        m_view.objects.clear();
        RegisterDeriveFfcWizard();
    }
    void TearDown() override
    {
        SetQmedDialogRunner(QmedDialog::DeriveFFC, {});
        pooledui_test::PooledFixture::TearDown();
    }
    // Two donor candidates: 3010, 10 km east, whose annual maxima have the
    // median 40 and whose 2008 descriptor QMED is 30, and 3020, 20 km east,
    // not suitable for QMED; the group's donor group lists them.
    void OpenDonorGroup()
    {
        const double siteQmed = 29.750;  // the reference catchment's, 2008
        SyntheticStation donor = pooling_test::MakeDatasetStation(3010, std::pow(30.0 / siteQmed, 1.0 / 0.851), 0);
        donor.annualMaxima = {38.0, 40.0, 42.0, 39.0, 41.0};
        SyntheticStation unsuitable = pooling_test::MakeDatasetStation(3020, 1.1, 12);
        unsuitable.suitableForQmed = false;
        OpenFfcGroup(CDocTarnelQOV::kMethodYear2008, {donor, unsuitable});
        auto donors = std::make_unique<CDonorGroup>(m_site, m_document.GetMaxDonorGroupSize(),
                                                    m_group.GetDonorQMEDSuitableOnly(), m_group.GetDonorURBEXTMax(),
                                                    false);
        donors->AddCandidate(LoadStation(StationPath(3010)));
        donors->AddCandidate(LoadStation(StationPath(3020)));
        donors->SelectDefaultDonors();
        m_group.SetDonorGroup(std::move(donors));
    }
    HostDialogResult RunWizard() { return RunQmedDialog(QmedDialog::DeriveFFC, m_document, m_group, nullptr); }

    template <typename Widget>
    static Widget* PageChild(QWizard& wizard, int page, const char* id)
    {
        auto* widget = wizard.page(page)->findChild<Widget*>(QString::fromLatin1(id));
        EXPECT_NE(widget, nullptr) << page << " " << id;
        return widget;
    }
    static QString PageText(QWizard& wizard, int page, const char* id)
    {
        return PageChild<QLabel>(wizard, page, id)->text();
    }
    static QWidget* MethodPage(QWizard& wizard) { return PageChild<QWidget>(wizard, 187, "188"); }
    static QRadioButton* MethodRadio(QWizard& wizard, const char* id)
    {
        return MethodPage(wizard)->findChild<QRadioButton*>(QString::fromLatin1(id));
    }

    tarnel_test::CUiHooksTestScope m_hooks;
};

// 2008: URBEXT2000 raised to a user value of 0.3, QMED from catchment
// descriptors, the urban adjustment applied: every step reaches the model
// and Finish the group, the site and the project.
TEST_F(DeriveFfcWizardTest, AdjustedUrbextDescriptorQmedAndAdjustmentReachTheGroup)
{
    OpenFfcGroup(CDocTarnelQOV::kMethodYear2008);
    AddMembers({kSiteNumber, Number(0)});
    m_view.hints.clear();
    pooledui_test::CRecordingTree tree;
    CIGroupTree* previousTree = SetGroupTree(&tree);
    const double uaf = DeriveFfcWizardUAF2008(1.567 * 0.3, 0.5);
    const int urbextMethod = m_group.GetURBEXTMethod();
    const int qmedMethod = m_group.GetQMEDMethod();
    ASSERT_NE(urbextMethod, 2);
    ASSERT_NE(qmedMethod, 4);
    m_hooks.ExpectDialog([&](QDialog& dialog) {
        auto& wizard = static_cast<QWizard&>(dialog);
        const CDeriveFfcModel& model = static_cast<CPSConstructFFC&>(wizard).GetModel();
        EXPECT_EQ(wizard.windowTitle(), "Derive FFC");
        EXPECT_EQ(wizard.currentId(), 187);
        EXPECT_EQ(wizard.currentPage()->title(), "Adjust URBEXT2000?");
        EXPECT_FALSE(wizard.button(QWizard::BackButton)->isVisible());
        EXPECT_TRUE(PageChild<QRadioButton>(wizard, 187, "1237")->isChecked());  // "No"
        EXPECT_FALSE(MethodPage(wizard)->isVisible());
        PageChild<QRadioButton>(wizard, 187, "1236")->click();
        EXPECT_TRUE(MethodPage(wizard)->isVisible());
        // "XXXX" becomes the year; the unadjusted value is the first choice.
        EXPECT_EQ(MethodRadio(wizard, "1237")->text(), "User supplied value of URBEXT2000");
        EXPECT_TRUE(MethodRadio(wizard, "1270")->isChecked());
        auto* user = MethodPage(wizard)->findChild<CEditFloat*>("1242");
        EXPECT_FALSE(user->isEnabled());
        MethodRadio(wizard, "1237")->click();
        EXPECT_TRUE(user->isEnabled());
        EXPECT_FALSE(MethodPage(wizard)->findChild<QWidget*>("1240")->isEnabled());
        user->setText("0.3");
        wizard.next();
        EXPECT_EQ(wizard.currentId(), 193);
        // The steps' choices wait for Finish: the group is as it was.
        EXPECT_EQ(model.GetURBEXTMethod(), 2);
        EXPECT_EQ(m_group.GetURBEXTMethod(), urbextMethod);
        EXPECT_EQ(PageText(wizard, 193, "1381"), "29.750");
        EXPECT_EQ(PageText(wizard, 193, "1383"), "NA");
        // What each figure is: the descriptor QMED rural, and urbanised by
        // the UAF of the URBEXT just chosen.
        EXPECT_EQ(PageText(wizard, 193, "qmedKindAM"), "observed (urban)");
        EXPECT_EQ(PageText(wizard, 193, "qmedKindDescriptors").toStdString(),
                  fmt::format("rural; urbanised {:.3f} (x UAF {:.3f})", 29.750 * uaf, uaf));
        EXPECT_EQ(PageText(wizard, 193, "qmedKindUser"), "taken as rural");
        EXPECT_EQ(PageText(wizard, 193, "qmedKindDonor"), "rural");
        EXPECT_TRUE(PageChild<QRadioButton>(wizard, 193, "1195")->isEnabled());  // AM values
        PageChild<QRadioButton>(wizard, 193, "1208")->click();
        wizard.next();
        EXPECT_EQ(wizard.currentId(), 195);
        EXPECT_EQ(model.GetQMEDMethod(), 4);
        EXPECT_EQ(m_group.GetQMEDMethod(), qmedMethod);
        EXPECT_EQ(PageText(wizard, 195, "1290"), "The unadjusted QMED value is 29.750.");
        EXPECT_NE(PageText(wizard, 195, "1289").indexOf("heavily urbanised"), -1);
        EXPECT_EQ(PageText(wizard, 195, "1472").toStdString(),
                  fmt::format("The Urban Adjustment Factor (UAF) is {:.3f}, calculated using methods in Tovrand "
                              "(2009).",
                              uaf));
        EXPECT_EQ(PageText(wizard, 195, "1473"), "QMED is calculated from catchment descriptors: a rural estimate.");
        EXPECT_EQ(PageText(wizard, 195, "answerYes").toStdString(),
                  fmt::format("Yes: the growth curve is urbanised and the flows are its growth factors times {:.3f}, "
                              "the rural QMED 29.750 times the UAF {:.3f}.",
                              29.750 * uaf, uaf));
        EXPECT_EQ(PageText(wizard, 195, "answerNo"),
                  "No: the growth curve stays rural and the flows are its growth factors times 29.750, the rural "
                  "QMED as it is: the curve of the catchment as if it had no urban area.");
        EXPECT_FALSE(PageChild<QRadioButton>(wizard, 195, "1463")->isEnabled());
        PageChild<QRadioButton>(wizard, 195, "1255")->click();
        EXPECT_TRUE(PageChild<QRadioButton>(wizard, 195, "1374")->isChecked());
        EXPECT_TRUE(PageChild<QRadioButton>(wizard, 195, "1390")->isEnabled());
        // Before Finish, the step says that the urban site leaves the group.
        EXPECT_TRUE(PageChild<QLabel>(wizard, 195, "siteLeavesGroup")->isVisible());
        EXPECT_EQ(PageText(wizard, 195, "siteLeavesGroup").toStdString(),
                  fmt::format("Finish takes station 1000 (Test Water 1000 @ Gauge 1000) out of the pooling group "
                              "\"{}\": its catchment is heavily urbanised (URBEXT2000 0.3000), and the growth curve "
                              "of an urbanised site is pooled from the other stations only, without the site's own "
                              "annual maxima.",
                              m_group.GetName()));
        wizard.button(QWizard::FinishButton)->click();
        return dialog.result();
    });
    EXPECT_EQ(RunWizard(), HostDialogResult::Ok);
    SetGroupTree(previousTree);
    // The urban site left the members, and its item the group in the tree;
    // one message says which station left and why.
    EXPECT_FALSE(m_group.IsMember(m_site));
    EXPECT_TRUE(m_group.IsMember(Station(Number(0))));
    EXPECT_EQ(tree.calls, std::vector<std::string>{"remove 1000"});
    ASSERT_EQ(m_ask.shown.size(), 1u);
    // The station by its name, without the mark of an edited station (its
    // descriptors now hold the typed URBEXT).
    ASSERT_TRUE(m_site->IsEditedInProject());
    EXPECT_EQ(m_ask.shown[0].text,
              fmt::format("Station 1000 (Test Water 1000 @ Gauge 1000) is no longer a member of the pooling group "
                          "\"{}\".\n\nIts catchment is heavily urbanised (URBEXT2000 0.3000), and the growth curve of "
                          "an urbanised site is pooled from other stations only, without the site's own annual "
                          "maxima. The group now has 1 station with 7 station-years.",
                          m_group.GetName()));
    EXPECT_EQ(m_ask.shown[0].icon, CIMessageService::Icon::Information);
    EXPECT_EQ(m_site->GetDescriptors()->GetURBEXTBasis(2000), CURBEXTValues::kBasisUser);
    EXPECT_DOUBLE_EQ(m_site->GetDescriptors()->GetURBEXTUser(2000), 0.3);
    EXPECT_TRUE(m_group.GetUrbanAdjustment());
    EXPECT_NEAR(m_document.GetGroupUAF(), uaf, 1e-5);
    EXPECT_NEAR(m_document.GetGroupFfcQmed(), 29.750, 5e-4);
    EXPECT_EQ(m_document.IsGroupFfcDerived(), 1);
    EXPECT_EQ(m_group.GetURBEXTMethod(), 2);
    EXPECT_EQ(m_group.GetQMEDMethod(), 4);
    EXPECT_EQ(m_group.IsModified(), 1);
    // The station pool read for the donor candidates, then Finish's two updates.
    EXPECT_EQ(m_view.hints, (std::vector<int>{0x100, 0xFFE80, 0x1}));
}

// The donor grid of the QMED step: the filter, the colours, the read-out of
// a clicked row, the refusal without a donor; the chosen donor becomes the
// group's only donor, so that the group's recomputed QMED is its estimate.
TEST_F(DeriveFfcWizardTest, DonorChosenInTheGridIsTheGroupsOnlyDonor)
{
    OpenDonorGroup();
    // QMEDcds(site) (40 / 30)^rho(10 km), with the published 2008 rho.
    const double rho = 0.4598 * std::exp(-0.02 * 10.0) + 0.5402 * std::exp(-0.4785 * 10.0);
    const std::string expected = fmt::format("{:.3f}", 29.750 * std::pow(40.0 / 30.0, rho));
    EXPECT_EQ(expected, "33.196");
    m_hooks.ExpectDialog([&](QDialog& dialog) {
        auto& wizard = static_cast<QWizard&>(dialog);
        wizard.next();
        auto* donorRadio = PageChild<QRadioButton>(wizard, 193, "1374");
        auto* grid = PageChild<CSpreadGrid>(wizard, 193, "1375");
        auto* show = PageChild<QGroupBox>(wizard, 193, "1476");
        EXPECT_TRUE(donorRadio->isEnabled());
        EXPECT_FALSE(grid->isVisible());
        EXPECT_FALSE(show->isVisible());
        donorRadio->click();
        EXPECT_TRUE(grid->isVisible());
        EXPECT_TRUE(show->isVisible());
        EXPECT_TRUE(PageChild<QLabel>(wizard, 193, "1477")->isVisible());
        // The wizard grows to hold the donor options beside the methods:
        // every choice stays whole (the read-outs beside them too, where
        // the screen is wide enough: the test screen is narrower).
        QApplication::processEvents();
        for (const QAbstractButton* radio : wizard.page(193)->findChildren<QRadioButton*>())
            EXPECT_GE(radio->width(), radio->sizeHint().width()) << radio->text().toStdString();
        // The project's donor option (on by default) lists the candidates
        // suitable for QMED first.
        const CGridSheetModel& sheet = grid->GetSheet();
        EXPECT_TRUE(PageChild<QRadioButton>(wizard, 193, "1295")->isChecked());
        EXPECT_EQ(sheet.GetRowCount(), 2);
        PageChild<QRadioButton>(wizard, 193, "1474")->click();  // all sites
        EXPECT_EQ(sheet.GetColumnCount(), 16);
        EXPECT_EQ(sheet.GetText(5, 0), "Centroid distance (km)");
        EXPECT_EQ(sheet.GetRowCount(), 3);
        EXPECT_EQ(sheet.GetText(1, 1), "1000 (Test Water 1000 @ Gauge 1000)");
        EXPECT_EQ(sheet.GetText(2, 1), "");
        EXPECT_EQ(sheet.GetText(1, 2), "3010 (Test Water 3010 @ Gauge 3010)");
        EXPECT_EQ(sheet.GetText(2, 2), expected);
        EXPECT_EQ(sheet.GetText(15, 3), "No");
        const auto rowColours = [&sheet](int row) {
            std::vector<std::uint32_t> colours;
            for (int column = 1; column <= 16; ++column)
                colours.push_back(sheet.GetBackColour(column, row));
            return colours;
        };
        const std::vector<std::uint32_t> white(16, 0xFFFFFF);
        const std::vector<std::uint32_t> site(16, 0x00FFFF);
        const std::vector<std::uint32_t> donor(16, 0xC2D3EE);
        EXPECT_EQ(rowColours(1), site);
        EXPECT_EQ(rowColours(2), white);

        // Next before a row is chosen.
        m_ask.shown.clear();
        wizard.next();
        EXPECT_EQ(wizard.currentId(), 193);
        EXPECT_EQ(m_ask.shown.size(), 1u);
        if (!m_ask.shown.empty())
        {
            EXPECT_EQ(m_ask.shown[0].text, "You have not selected a donor group station");
            EXPECT_EQ(m_ask.shown[0].caption, "No Donor Group");
        }

        // A click refills: only the newly chosen row has the donor colour.
        emit grid->Click(1, 3);
        EXPECT_EQ(rowColours(3), donor);
        emit grid->Click(1, 2);
        EXPECT_EQ(PageText(wizard, 193, "1383").toStdString(), expected);
        EXPECT_EQ(rowColours(2), donor);
        EXPECT_EQ(rowColours(3), white);
        EXPECT_EQ(rowColours(1), site);
        emit grid->Click(3, 1);
        EXPECT_EQ(PageText(wizard, 193, "1383"), "NA");
        EXPECT_EQ(rowColours(2), white);

        // Only the candidates suitable for QMED; the donor group keeps both.
        emit grid->Click(1, 2);
        PageChild<QRadioButton>(wizard, 193, "1295")->click();
        EXPECT_EQ(sheet.GetRowCount(), 2);
        EXPECT_EQ(rowColours(2), donor);
        EXPECT_EQ(m_group.GetCurrentDonorGroup()->GetCandidateCount(), 2);
        // Back to the first step and on again: the donor stays chosen.
        wizard.back();
        wizard.next();
        EXPECT_EQ(PageText(wizard, 193, "1383").toStdString(), expected);
        EXPECT_EQ(rowColours(2), donor);
        wizard.next();
        EXPECT_EQ(wizard.currentId(), 195);
        EXPECT_EQ(PageText(wizard, 195, "1290").toStdString(), "The unadjusted QMED value is " + expected + ".");
        EXPECT_EQ(PageText(wizard, 195, "1473"), "QMED is calculated using a donor method: a rural estimate.");
        wizard.button(QWizard::FinishButton)->click();
        return dialog.result();
    });
    EXPECT_EQ(RunWizard(), HostDialogResult::Ok);
    EXPECT_EQ(m_group.GetQMEDMethod(), 1);
    const CDonorStationList& donors = m_group.GetCurrentDonorGroup()->GetDonorList();
    ASSERT_EQ(donors.size(), 1u);
    EXPECT_EQ(donors[0]->GetStation()->GetNumber(), 3010u);
    // What the dashboard recomputes on Finish's update.
    m_group.RecalculateQMED();
    EXPECT_EQ(fmt::format("{:.3f}", m_group.GetQmed()), expected);
    EXPECT_EQ(fmt::format("{:.3f}", m_document.GetGroupFfcQmed()), expected);
}

// 2025: URBEXT2015 typed as 0.3 (the descriptors hold no URBEXT2015 inputs).
// The last step shows the UAF of 0.3, which the group keeps as its
// user-defined URBEXT; the wizard run again starts from that value and its
// last step shows the same UAF.
TEST_F(DeriveFfcWizardTest, AnURBEXT2015TypedInTheFirstStepIsTheOneTheGroupUses)
{
    OpenFfcGroup(CDocTarnelQOV::kMethodYear2025);
    const double uaf = DeriveFfcWizardUAF2025(0.3, 0.5);
    EXPECT_NEAR(uaf, 1.5890, 1e-4);  // 1.09^1.8838 (1 + 0.09 (70 / 35.1574 - 1))^3.52
    const std::string uafText =
        fmt::format("The Urban Adjustment Factor (UAF) is {:.3f}, calculated using methods in Tovrand (2009).", uaf);
    m_hooks.ExpectDialog([&](QDialog& dialog) {
        auto& wizard = static_cast<QWizard&>(dialog);
        PageChild<QRadioButton>(wizard, 187, "1236")->click();
        MethodRadio(wizard, "1237")->click();
        MethodPage(wizard)->findChild<CEditFloat*>("1242")->setText("0.3");
        wizard.next();
        PageChild<QRadioButton>(wizard, 193, "1208")->click();
        wizard.next();
        EXPECT_EQ(PageText(wizard, 195, "1472").toStdString(), uafText);
        PageChild<QRadioButton>(wizard, 195, "1255")->click();
        wizard.button(QWizard::FinishButton)->click();
        return dialog.result();
    });
    EXPECT_EQ(RunWizard(), HostDialogResult::Ok);
    EXPECT_NEAR(m_group.GetUrbanAdjustmentFactor(), uaf, 1e-6);
    EXPECT_EQ(m_group.IsUrbanUserDefined(), 1);
    EXPECT_EQ(m_group.GetUserValueType(), CPoolingGroup::kUserValueURBEXT);
    EXPECT_DOUBLE_EQ(m_group.GetUrbanUserValue(), 0.3);
    EXPECT_EQ(m_group.IsModified(), 1);
    EXPECT_FALSE(m_site->IsEditedInProject());

    m_hooks.ExpectDialog([&](QDialog& dialog) {
        auto& wizard = static_cast<QWizard&>(dialog);
        EXPECT_EQ(PageChild<QPlainTextEdit>(wizard, 187, "1274")->toPlainText(),
                  "The current URBEXT value is a user-supplied value of 0.3000.");
        EXPECT_TRUE(PageChild<QRadioButton>(wizard, 187, "1237")->isChecked());  // "No"
        EXPECT_TRUE(MethodRadio(wizard, "1237")->isChecked());
        EXPECT_EQ(MethodPage(wizard)->findChild<CEditFloat*>("1242")->text(), "0.3000");
        wizard.next();
        wizard.next();
        EXPECT_EQ(PageText(wizard, 195, "1472").toStdString(), uafText);
        wizard.button(QWizard::CancelButton)->click();
        return dialog.result();
    });
    EXPECT_EQ(RunWizard(), HostDialogResult::Cancel);
}

// 2008: a typed URBEXT above 1 is held to 1, the largest the site's
// descriptors take, so that the UAF the last step shows is the group's.
TEST_F(DeriveFfcWizardTest, ATypedURBEXTIsHeldToWhatTheDescriptorsTake)
{
    OpenFfcGroup(CDocTarnelQOV::kMethodYear2008);
    const double uaf = DeriveFfcWizardUAF2008(1.567, 0.5);
    m_hooks.ExpectDialog([&](QDialog& dialog) {
        auto& wizard = static_cast<QWizard&>(dialog);
        PageChild<QRadioButton>(wizard, 187, "1236")->click();
        MethodRadio(wizard, "1237")->click();
        auto* user = MethodPage(wizard)->findChild<CEditFloat*>("1242");
        user->setText("1.5");
        wizard.next();
        EXPECT_EQ(user->text(), "1.0000");
        PageChild<QRadioButton>(wizard, 193, "1208")->click();
        wizard.next();
        EXPECT_EQ(PageText(wizard, 195, "1472").toStdString(),
                  fmt::format("The Urban Adjustment Factor (UAF) is {:.3f}, calculated using methods in Tovrand "
                              "(2009).",
                              uaf));
        PageChild<QRadioButton>(wizard, 195, "1255")->click();
        wizard.button(QWizard::FinishButton)->click();
        return dialog.result();
    });
    EXPECT_EQ(RunWizard(), HostDialogResult::Ok);
    EXPECT_DOUBLE_EQ(m_site->GetDescriptors()->GetURBEXTUser(2000), 1.0);
    EXPECT_NEAR(m_group.GetUrbanAdjustmentFactor(), uaf, 1e-5);
}

// "Yes" with a typed URBEXT2000 of 0.3, Next, Back, then "No": the later
// steps, Finish and the next opening of the wizard see the site's URBEXT2000
// 0.1 and the group's URBEXT method as they were; nothing of the "Yes" is
// left in the site, the group or the urbanised growth curve.
TEST_F(DeriveFfcWizardTest, NoAfterYesAndBackLeavesTheSitesURBEXT)
{
    OpenFfcGroup(CDocTarnelQOV::kMethodYear2008);
    const int urbextMethod = m_group.GetURBEXTMethod();
    const double typedUaf = DeriveFfcWizardUAF2008(static_cast<float>(1.567 * 0.3), 0.5);
    const double siteUaf = DeriveFfcWizardUAF2008(static_cast<float>(1.567 * 0.1), 0.5);
    // The UAF the descriptor QMED's read-out names.
    const auto kindText = [](double uaf) { return fmt::format("(x UAF {:.3f})", uaf); };
    ASSERT_NE(kindText(typedUaf), kindText(siteUaf));
    m_hooks.ExpectDialog([&](QDialog& dialog) {
        auto& wizard = static_cast<QWizard&>(dialog);
        PageChild<QRadioButton>(wizard, 187, "1236")->click();
        MethodRadio(wizard, "1237")->click();
        MethodPage(wizard)->findChild<CEditFloat*>("1242")->setText("0.3");
        wizard.next();
        EXPECT_TRUE(PageText(wizard, 193, "qmedKindDescriptors").toStdString().ends_with(kindText(typedUaf)));
        wizard.back();
        EXPECT_EQ(wizard.currentId(), 187);
        PageChild<QRadioButton>(wizard, 187, "1237")->click();  // "No"
        wizard.next();
        EXPECT_TRUE(PageText(wizard, 193, "qmedKindDescriptors").toStdString().ends_with(kindText(siteUaf)))
            << PageText(wizard, 193, "qmedKindDescriptors").toStdString();
        PageChild<QRadioButton>(wizard, 193, "1208")->click();
        wizard.next();
        EXPECT_EQ(PageText(wizard, 195, "1472").toStdString(),
                  fmt::format("The Urban Adjustment Factor (UAF) is {:.3f}, calculated using methods in Tovrand "
                              "(2009).",
                              siteUaf));
        EXPECT_EQ(PageText(wizard, 195, "1289").indexOf("heavily"), -1);
        PageChild<QRadioButton>(wizard, 195, "1255")->click();
        wizard.button(QWizard::FinishButton)->click();
        return dialog.result();
    });
    EXPECT_EQ(RunWizard(), HostDialogResult::Ok);
    EXPECT_EQ(m_site->GetDescriptors()->GetURBEXTBasis(2000), CURBEXTValues::kBasisDescriptor);
    EXPECT_FALSE(m_site->IsEditedInProject());
    EXPECT_EQ(m_group.GetURBEXTMethod(), urbextMethod);
    EXPECT_NEAR(m_group.GetUrbanAdjustmentFactor(), siteUaf, 1e-5);
    EXPECT_DOUBLE_EQ(m_group.GetSiteURBEXT(), 0.1);
    // The curve is urbanised with the site's URBAN 0.1567.
    ASSERT_NE(m_group.GetUrbanStrategy(), nullptr);
    EXPECT_NEAR(m_group.GetUrbanStrategy()->UrbaniseLCV(0.2), 0.2 * std::pow(0.68654, static_cast<float>(0.1567)),
                1e-12);

    // The wizard opened again starts from the site's URBEXT and "No".
    m_hooks.ExpectDialog([&](QDialog& dialog) {
        auto& wizard = static_cast<QWizard&>(dialog);
        EXPECT_TRUE(PageChild<QRadioButton>(wizard, 187, "1237")->isChecked());
        EXPECT_TRUE(MethodRadio(wizard, "1270")->isChecked());
        wizard.button(QWizard::CancelButton)->click();
        return dialog.result();
    });
    EXPECT_EQ(RunWizard(), HostDialogResult::Cancel);
}

// Without donor candidates "Donor station" cannot be chosen and the grid
// holds the site's row only.
TEST_F(DeriveFfcWizardTest, NoDonorCandidatesDisableTheDonorChoice)
{
    OpenFfcGroup(CDocTarnelQOV::kMethodYear2008);
    m_group.SetDonorGroup(std::make_unique<CDonorGroup>(m_site, m_document.GetMaxDonorGroupSize(),
                                                        m_group.GetDonorQMEDSuitableOnly(),
                                                        m_group.GetDonorURBEXTMax(), false));
    m_hooks.ExpectDialog([](QDialog& dialog) {
        auto& wizard = static_cast<QWizard&>(dialog);
        wizard.next();
        EXPECT_FALSE(PageChild<QRadioButton>(wizard, 193, "1374")->isEnabled());
        EXPECT_EQ(PageChild<CSpreadGrid>(wizard, 193, "1375")->GetSheet().GetRowCount(), 1);
        EXPECT_EQ(PageText(wizard, 193, "1383"), "NA");
        wizard.button(QWizard::CancelButton)->click();
        return dialog.result();
    });
    EXPECT_EQ(RunWizard(), HostDialogResult::Cancel);
}

// A Northern Ireland site of a group read from an old project's element
// (URBEXT1990): the first step opens on "Yes" with the method controls
// hidden until "Yes" is clicked.
TEST_F(DeriveFfcWizardTest, NorthernIrelandSiteOfAn1990GroupOpensOnYes)
{
    OpenFfcGroup(CDocTarnelQOV::kMethodYear2008, {pooling_test::MakeDatasetStation(203010, 1.0, 10)});
    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_string("<PoolingGroup name=\"old\"><URBEXTYear>1990</URBEXTYear></PoolingGroup>"));
    CPoolingGroup group;
    group.LoadXml(xml.child("PoolingGroup"));
    group.SetSubjectStation(Station(203010));
    ASSERT_EQ(group.GetURBEXTYear(), 1990);
    m_hooks.ExpectDialog([](QDialog& dialog) {
        auto& wizard = static_cast<QWizard&>(dialog);
        EXPECT_EQ(wizard.currentPage()->title(), "Adjust URBEXT1990?");
        EXPECT_TRUE(PageChild<QRadioButton>(wizard, 187, "1236")->isChecked());
        EXPECT_FALSE(MethodPage(wizard)->isVisible());
        EXPECT_EQ(MethodRadio(wizard, "1270")->text(), "Use URBEXT1990 unadjusted value");
        PageChild<QRadioButton>(wizard, 187, "1236")->click();
        EXPECT_TRUE(MethodPage(wizard)->isVisible());
        wizard.button(QWizard::CancelButton)->click();
        return dialog.result();
    });
    EXPECT_EQ(RunQmedDialog(QmedDialog::DeriveFFC, m_document, group, nullptr), HostDialogResult::Cancel);
}

// A typed QMED with "No": the typed value survives the group's recomputation
// and the UAF stored is 1; the versions follow the answer.
TEST_F(DeriveFfcWizardTest, UserQmedWithoutAdjustment)
{
    OpenFfcGroup(CDocTarnelQOV::kMethodYear2025);
    m_hooks.ExpectDialog([&](QDialog& dialog) {
        auto& wizard = static_cast<QWizard&>(dialog);
        EXPECT_EQ(PageChild<QPlainTextEdit>(wizard, 187, "1273")->toPlainText(),
                  "The URBEXT2015 value, read from the catchment descriptor file, based on landcover in c. 2015 is "
                  "0.1000.");
        EXPECT_EQ(PageChild<QPlainTextEdit>(wizard, 187, "1274")->toPlainText(),
                  "The URBEXT value for the catchment applied within urban adjustment procedures is the unadjusted "
                  "URBEXT2015 value 0.1000.");
        wizard.next();
        EXPECT_EQ(PageText(wizard, 193, "1381"), "25.759");
        auto* user = PageChild<CEditFloat>(wizard, 193, "1254");
        EXPECT_FALSE(user->isEnabled());
        PageChild<QRadioButton>(wizard, 193, "1209")->click();
        EXPECT_TRUE(user->isEnabled());
        user->setText("50");
        wizard.next();
        EXPECT_EQ(wizard.currentId(), 195);
        EXPECT_EQ(PageText(wizard, 195, "1290"), "The unadjusted QMED value is 50.000.");
        EXPECT_EQ(PageText(wizard, 195, "1473"), "QMED is a user-defined value, taken as rural.");
        EXPECT_EQ(PageText(wizard, 195, "answerNo"),
                  "No: the growth curve stays rural and the flows are its growth factors times 50.000, the user "
                  "value as it is: the curve of the catchment as if it had no urban area.");
        PageChild<QRadioButton>(wizard, 195, "1256")->click();
        EXPECT_FALSE(PageChild<QRadioButton>(wizard, 195, "1374")->isEnabled());
        EXPECT_FALSE(PageChild<QRadioButton>(wizard, 195, "1390")->isEnabled());
        wizard.button(QWizard::FinishButton)->click();
        return dialog.result();
    });
    EXPECT_EQ(RunWizard(), HostDialogResult::Ok);
    EXPECT_FALSE(m_group.GetUrbanAdjustment());
    // The group keeps the UAF of its URBEXT2015 of 0.1 (BFIHOST19scaled 0.5),
    // as every later recomputation gives it; without the urban adjustment
    // the flows leave it out, and a user QMED is never divided by it:
    // (1 + 0.03)^1.8838 (1 + 0.03 (70 / (67.0674 - 31.91) - 1))^3.52.
    EXPECT_EQ(fmt::format("{:.3f}", m_document.GetGroupUAF()), "1.172");
    EXPECT_EQ(m_group.GetQMEDMethod(), 5);
    EXPECT_EQ(fmt::format("{:.3f}", m_group.GetQmed()), "50.000");
    m_group.RecalculateQMED();
    EXPECT_EQ(fmt::format("{:.3f}", m_group.GetQmed()), "50.000");
    EXPECT_EQ(m_document.IsGroupFfcDerived(), 1);
}

// Cancel on the first step and Cancel after both steps' Next change
// nothing: the group's URBEXT and QMED methods, user QMED and modified mark,
// the project's UAF and derived flag and the site's URBEXT stay as they were,
// and no view is told of a change.
TEST_F(DeriveFfcWizardTest, CancelLeavesTheGroupAsItWas)
{
    OpenFfcGroup(CDocTarnelQOV::kMethodYear2008);
    const int urbextMethod = m_group.GetURBEXTMethod();
    const int qmedMethod = m_group.GetQMEDMethod();
    const double userQmed = m_group.GetUserDefinedValue();
    const double uaf = m_document.GetGroupUAF();
    ASSERT_NE(qmedMethod, 5);
    const std::function<void(QWizard&)> cases[] = {
        [](QWizard& wizard) {
            PageChild<QRadioButton>(wizard, 187, "1236")->click();
            MethodRadio(wizard, "1272")->click();
        },
        [](QWizard& wizard) {
            PageChild<QRadioButton>(wizard, 187, "1236")->click();
            MethodRadio(wizard, "1237")->click();
            MethodPage(wizard)->findChild<CEditFloat*>("1242")->setText("0.3");
            wizard.next();
            PageChild<QRadioButton>(wizard, 193, "1209")->click();
            PageChild<CEditFloat>(wizard, 193, "1254")->setText("42");
            wizard.next();
            wizard.back();
            EXPECT_EQ(wizard.currentId(), 193);
            wizard.next();
            EXPECT_EQ(wizard.currentId(), 195);
        },
    };
    for (const auto& steps : cases)
    {
        m_hooks.ExpectDialog([&steps](QDialog& dialog) {
            auto& wizard = static_cast<QWizard&>(dialog);
            steps(wizard);
            wizard.button(QWizard::CancelButton)->click();
            return dialog.result();
        });
        EXPECT_EQ(RunWizard(), HostDialogResult::Cancel);
        EXPECT_EQ(m_group.GetURBEXTMethod(), urbextMethod);
        EXPECT_EQ(m_group.GetQMEDMethod(), qmedMethod);
        EXPECT_DOUBLE_EQ(m_group.GetUserDefinedValue(), userQmed);
        EXPECT_EQ(m_group.IsModified(), 0);
        EXPECT_FALSE(m_group.GetUrbanAdjustment());
        EXPECT_DOUBLE_EQ(m_document.GetGroupUAF(), uaf);
        EXPECT_EQ(m_document.IsGroupFfcDerived(), 0);
        EXPECT_EQ(m_site->GetDescriptors()->GetURBEXTBasis(2000), CURBEXTValues::kBasisDescriptor);
        EXPECT_FALSE(m_site->IsEditedInProject());
        // Nothing of Finish's updates (the station pool, read for the donor
        // candidates, may tell its own).
        EXPECT_EQ(std::ranges::find(m_view.hints, 0xFFE80), m_view.hints.end());
    }
}

// Memory running out at any allocation of a press of Next (the step's
// check, the next step's filling, Qt's page turn) is told in one box, and
// the wizard shows a whole step with its buttons: the step it came from, or
// the next one filled whole. Next then goes on, and the steps show what
// they show without the failures.
TEST_F(DeriveFfcWizardTest, NextThatRunsOutOfMemoryKeepsTheWizardWhole)
{
    OpenDonorGroup();
    m_hooks.ExpectDialog([&](QDialog& dialog) {
        auto& wizard = static_cast<QWizard&>(dialog);
        const auto wholeStep = [&wizard] {
            const int id = wizard.currentId();
            bool whole = wizard.currentPage()->isVisible() &&
                         wizard.button(QWizard::BackButton)->isVisible() == (id != 187) &&
                         wizard.button(QWizard::NextButton)->isVisible() == (id != 195) &&
                         wizard.button(QWizard::FinishButton)->isVisible() == (id == 195) &&
                         wizard.button(QWizard::CancelButton)->isVisible();
            for (const int other : wizard.pageIds())
                whole = whole && (other == id || !wizard.page(other)->isVisible());
            return whole;
        };
        for (const int from : {187, 193})
        {
            SCOPED_TRACE(from);
            if (from == 193)
                PageChild<QRadioButton>(wizard, 193, "1208")->click();  // descriptors
            int failures = 0;
            for (std::uint64_t refused = 1; wizard.currentId() == from; ++refused)
            {
                tarnel_test::CAnswerEveryBox boxes;
                {
                    // A failure inside Qt's page turn passes Qt's code,
                    // which frees nothing on the way.
                    const tarnel_test::CUnwoundQtLeaksIgnored unwoundQt;
                    const alloc_test::CAllocationCountdown countdown(refused);
                    wizard.button(QWizard::NextButton)->click();
                }
                if (boxes.texts.empty())
                    continue;
                ++failures;
                EXPECT_EQ(boxes.texts, std::vector<std::string>{"There was not enough memory to finish the command."})
                    << refused;
                if (!wholeStep())
                {
                    ADD_FAILURE() << "allocation " << refused << " refused: step " << wizard.currentId()
                                  << " is not shown whole with its buttons";
                    break;
                }
            }
            EXPECT_GT(failures, 0);
            EXPECT_EQ(wizard.currentId(), from == 187 ? 193 : 195);
            EXPECT_TRUE(wholeStep());
        }
        // Both steps as without the failures.
        EXPECT_EQ(PageText(wizard, 193, "1381"), "29.750");
        EXPECT_EQ(PageText(wizard, 193, "1383"), "NA");
        EXPECT_EQ(PageText(wizard, 195, "1290"), "The unadjusted QMED value is 29.750.");
        EXPECT_EQ(PageText(wizard, 195, "1473"), "QMED is calculated from catchment descriptors: a rural estimate.");
        // Back and Next turn one step each.
        wizard.button(QWizard::BackButton)->click();
        EXPECT_EQ(wizard.currentId(), 193);
        EXPECT_TRUE(wholeStep());
        wizard.button(QWizard::NextButton)->click();
        EXPECT_EQ(wizard.currentId(), 195);
        EXPECT_TRUE(wholeStep());
        wizard.button(QWizard::CancelButton)->click();
        return dialog.result();
    });
    EXPECT_EQ(RunWizard(), HostDialogResult::Cancel);
}

// "Yes", the national average model of urban growth, the expansion year
// typed and Return, which presses Next without the focus leaving the year:
// the step takes the year typed; a year that reads as none gives its box
// and the step stays.
TEST_F(DeriveFfcWizardTest, ReturnInTheExpansionYearGivesNextTheYearTyped)
{
    OpenFfcGroup(CDocTarnelQOV::kMethodYear2008);
    m_hooks.ExpectDialog([this](QDialog& dialog) {
        auto& wizard = static_cast<CPSConstructFFC&>(dialog);
        PageChild<QRadioButton>(wizard, 187, "1236")->click();
        MethodRadio(wizard, "1272")->click();
        auto* year = MethodPage(wizard)->findChild<CEditDate*>("1240");
        const auto typeAndReturn = [year](const char* typed) {
            year->setFocus(Qt::TabFocusReason);
            year->selectAll();
            QTest::keyClicks(year, QString::fromLatin1(typed));
            QTest::keyClick(year, Qt::Key_Return);
        };
        year->SetDate(2000, 1, 1, 0);
        typeAndReturn("2005");
        EXPECT_EQ(wizard.currentId(), 193);
        EXPECT_EQ(wizard.GetModel().GetAdjustedURBEXTValues().GetExpansionYear(), 2005);

        wizard.back();
        m_hooks.ExpectMessageBox(QMessageBox::Ok);
        typeAndReturn("7");
        QCoreApplication::processEvents();
        EXPECT_EQ(wizard.currentId(), 187);
        EXPECT_EQ(year->text(), "2005");
        EXPECT_EQ(m_hooks.messageBoxes.size(), 1u);
        if (!m_hooks.messageBoxes.empty())
            EXPECT_EQ(m_hooks.messageBoxes.back().text.toStdString(),
                      "\"7\" is not accepted here. Enter a year from 1000 to 2099. The field now holds 2005.");
        wizard.button(QWizard::CancelButton)->click();
        return dialog.result();
    });
    EXPECT_EQ(RunWizard(), HostDialogResult::Cancel);
}

// Next pressed by its mnemonic (Alt+N) while the focus is still in the
// expansion year: the step takes the year typed, not the one before it.
TEST_F(DeriveFfcWizardTest, NextByItsMnemonicTakesTheYearStillInTheField)
{
    OpenFfcGroup(CDocTarnelQOV::kMethodYear2008);
    m_hooks.ExpectDialog([this](QDialog& dialog) {
        auto& wizard = static_cast<CPSConstructFFC&>(dialog);
        QApplication::setActiveWindow(&wizard);
        PageChild<QRadioButton>(wizard, 187, "1236")->click();
        MethodRadio(wizard, "1272")->click();
        auto* year = MethodPage(wizard)->findChild<CEditDate*>("1240");
        year->SetDate(2000, 1, 1, 0);
        year->setFocus(Qt::TabFocusReason);
        year->selectAll();
        QTest::keyClicks(year, QStringLiteral("2005"));
        EXPECT_TRUE(year->hasFocus());
        QTest::keyClick(year, Qt::Key_N, Qt::AltModifier);
        // The mnemonic presses the button a moment later.
        for (int wait = 0; wait < 40 && wizard.currentId() == 187; ++wait)
            QTest::qWait(25);
        EXPECT_EQ(wizard.currentId(), 193);
        EXPECT_EQ(wizard.GetModel().GetAdjustedURBEXTValues().GetExpansionYear(), 2005);
        wizard.button(QWizard::CancelButton)->click();
        return dialog.result();
    });
    EXPECT_EQ(RunWizard(), HostDialogResult::Cancel);
}

// Cancel clicked while the expansion year holds a text it refuses ("7"):
// the wizard closes at once, as a dialog's Cancel does, without the box of
// the refused text (the value is not used).
TEST_F(DeriveFfcWizardTest, CancelClickedAfterARefusedYearClosesAtOnce)
{
    OpenFfcGroup(CDocTarnelQOV::kMethodYear2008);
    bool closedByTheClick = false;
    m_hooks.ExpectDialog([&closedByTheClick](QDialog& dialog) {
        auto& wizard = static_cast<CPSConstructFFC&>(dialog);
        QApplication::setActiveWindow(&wizard);
        PageChild<QRadioButton>(wizard, 187, "1236")->click();
        MethodRadio(wizard, "1272")->click();
        auto* year = MethodPage(wizard)->findChild<CEditDate*>("1240");
        year->setFocus(Qt::TabFocusReason);
        year->selectAll();
        QTest::keyClicks(year, QStringLiteral("7"));
        QTest::mouseClick(wizard.button(QWizard::CancelButton), Qt::LeftButton);
        QTest::qWait(50);
        closedByTheClick = !wizard.isVisible();
        if (!closedByTheClick)
            wizard.button(QWizard::CancelButton)->click();
        return dialog.result();
    });
    EXPECT_EQ(RunWizard(), HostDialogResult::Cancel);
    EXPECT_TRUE(closedByTheClick);
    QTest::qWait(50);
    EXPECT_TRUE(m_hooks.messageBoxes.empty()) << m_hooks.messageBoxes.front().text.toStdString();
}

// Finish with a donor chosen on the QMED step, the group's QMED already a
// donor QMED and nothing else changed: the group's donors become that donor
// alone (the project then marked modified), unless they are that donor
// alone already.
// The first step shows what URBEXT the expansion year typed gives by the
// national average model of urban growth (0.1 x (0.7851 + 0.2124 atan((Y -
// 1967.5) / 20.32)), worked by hand), and Next takes that figure.
TEST_F(DeriveFfcWizardTest, TheExpansionYearShowsTheURBEXTItGives)
{
    OpenFfcGroup(CDocTarnelQOV::kMethodYear2008);
    AddMembers({Number(0)});
    m_hooks.ExpectDialog([&](QDialog& dialog) {
        auto& wizard = static_cast<QWizard&>(dialog);
        PageChild<QRadioButton>(wizard, 187, "1236")->click();
        MethodRadio(wizard, "1272")->click();
        auto* year = MethodPage(wizard)->findChild<QLineEdit*>("1240");
        auto* shown = MethodPage(wizard)->findChild<QLabel*>("expandedURBEXT");
        EXPECT_TRUE(shown->isVisible());
        EXPECT_TRUE(shown->isEnabled());
        // The descriptors hold no expansion year: the URBEXT year itself.
        EXPECT_EQ(year->text(), "2000");
        EXPECT_EQ(shown->text(), "gives URBEXT2000 0.1000");
        const std::pair<const char*, const char*> cases[] = {
            {"2026", "gives URBEXT2000 0.1048"},
            {"1967", "gives URBEXT2000 0.0780"},
            {"20", "Enter a year from 1000 to 2099."},
            {"", "Enter a year from 1000 to 2099."},
            {"2026", "gives URBEXT2000 0.1048"},
        };
        for (const auto& [typed, text] : cases)
        {
            year->setText(QString::fromLatin1(typed));
            EXPECT_EQ(shown->text().toStdString(), text) << typed;
        }
        MethodRadio(wizard, "1237")->click();
        EXPECT_FALSE(shown->isEnabled());
        MethodRadio(wizard, "1272")->click();
        wizard.next();
        EXPECT_EQ(wizard.currentId(), 193);
        CDeriveFfcModel& model = static_cast<CPSConstructFFC&>(wizard).GetModel();
        EXPECT_EQ(FormatURBEXT(model.GetAdjustedURBEXTValues().GetValue()), "0.1048");
        return QDialog::Rejected;
    });
    EXPECT_EQ(RunWizard(), HostDialogResult::Cancel);
}

// The QMED step starts with the group's one donor chosen (its row coloured,
// its QMED read out, Next taking it); with several donors none is chosen.
TEST_F(DeriveFfcWizardTest, TheGroupsOneDonorStartsChosen)
{
    struct Case
    {
        std::vector<std::uint32_t> donors;
        const char* readOut;
        bool nextTakesIt;
    };
    const Case cases[] = {{{3010}, "33.196", true}, {{3010, 3020}, "NA", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.donors.size());
        OpenDonorGroup();
        CDonorGroup& donors = *m_group.GetCurrentDonorGroup();
        donors.ClearDonors();
        for (const std::uint32_t number : c.donors)
            ASSERT_TRUE(donors.AddDonor(number, false));
        m_group.SetQMEDMethod(1);
        m_group.RecalculateUAFAndQMED();
        m_ask.shown.clear();
        m_hooks.ExpectDialog([&](QDialog& dialog) {
            auto& wizard = static_cast<QWizard&>(dialog);
            wizard.next();
            EXPECT_TRUE(PageChild<QRadioButton>(wizard, 193, "1374")->isChecked());
            EXPECT_EQ(PageText(wizard, 193, "1383").toStdString(), c.readOut);
            const CGridSheetModel& sheet = PageChild<CSpreadGrid>(wizard, 193, "1375")->GetSheet();
            EXPECT_EQ(sheet.GetText(1, 2), "3010 (Test Water 3010 @ Gauge 3010)");
            EXPECT_EQ(sheet.GetBackColour(1, 2), c.nextTakesIt ? 0xC2D3EEu : 0xFFFFFFu);
            wizard.next();
            EXPECT_EQ(wizard.currentId(), c.nextTakesIt ? 195 : 193);
            EXPECT_EQ(m_ask.shown.size(), c.nextTakesIt ? 0u : 1u);
            return QDialog::Rejected;
        });
        EXPECT_EQ(RunWizard(), HostDialogResult::Cancel);
    }
}

struct DeriveFfcDonorCase
{
    const char* name;
    std::vector<std::uint32_t> donors;  // the group's, in order
    bool replaced;
};

class DeriveFfcDonorFinishTest : public DeriveFfcWizardTest, public testing::WithParamInterface<DeriveFfcDonorCase>
{
};

TEST_P(DeriveFfcDonorFinishTest, FinishMakesTheChosenDonorTheGroupsOnlyDonorAndMarksTheProject)
{
    const DeriveFfcDonorCase& test = GetParam();
    OpenDonorGroup();
    CDonorGroup& group = *m_group.GetCurrentDonorGroup();
    group.ClearDonors();
    for (const std::uint32_t number : test.donors)
        ASSERT_TRUE(group.AddDonor(number, false));
    m_group.SetQMEDMethod(1);
    m_group.RecalculateUAFAndQMED();
    m_group.SetModified(0);
    ASSERT_FALSE(m_site->IsEditedInProject());
    m_hooks.ExpectDialog([](QDialog& dialog) {
        auto& wizard = static_cast<QWizard&>(dialog);
        wizard.next();
        EXPECT_TRUE(PageChild<QRadioButton>(wizard, 193, "1374")->isChecked());
        emit PageChild<CSpreadGrid>(wizard, 193, "1375")->Click(1, 2);  // 3010
        wizard.next();
        EXPECT_EQ(wizard.currentId(), 195);
        wizard.button(QWizard::FinishButton)->click();
        return dialog.result();
    });
    EXPECT_EQ(RunWizard(), HostDialogResult::Ok);
    const CDonorStationList& donors = m_group.GetCurrentDonorGroup()->GetDonorList();
    ASSERT_EQ(donors.size(), 1u);
    EXPECT_EQ(donors[0]->GetStation()->GetNumber(), 3010u);
    EXPECT_EQ(m_group.IsModified(), test.replaced ? 1 : 0);
    EXPECT_FALSE(m_site->IsEditedInProject());
}

INSTANTIATE_TEST_SUITE_P(Donors, DeriveFfcDonorFinishTest,
                         testing::Values(DeriveFfcDonorCase{"FirstOfTwo", {3010, 3020}, true},
                                         DeriveFfcDonorCase{"SecondOfTwo", {3020, 3010}, true},
                                         DeriveFfcDonorCase{"Alone", {3010}, false}),
                         [](const testing::TestParamInfo<DeriveFfcDonorCase>& info) { return info.param.name; });

// The two behaviours of QWizard that the wizard's recovery after a failed
// page turn rests on (CPSConstructFFC::ShowCurrentStepWhole, whose comment
// names the Qt version checked): the buttons sit on a body widget of their
// own, not on the wizard; and setFinalPage sets the current step's buttons
// anew, so that a hidden Next shows again.
TEST_F(DeriveFfcWizardTest, TheQtWizardInternalsTheRecoveryRestsOnHold)
{
    OpenFfcGroup(CDocTarnelQOV::kMethodYear2008);
    CPSConstructFFC wizard(m_document, m_group);
    wizard.show();
    QApplication::processEvents();
    QWidget* body = wizard.button(QWizard::CancelButton)->parentWidget();
    ASSERT_NE(body, nullptr);
    EXPECT_NE(body, &wizard) << "Qt " << qVersion() << " puts the wizard's buttons on the wizard itself";
    QAbstractButton* next = wizard.button(QWizard::NextButton);
    ASSERT_TRUE(next->isVisible());
    next->hide();
    ASSERT_FALSE(next->isVisible());
    wizard.currentPage()->setFinalPage(false);
    EXPECT_TRUE(next->isVisible()) << "Qt " << qVersion() << ": setFinalPage no longer sets the buttons anew";
}

// Next on the QMED step without a checked choice is refused with a message
// and keeps the step; nothing reaches the group.
TEST_F(DeriveFfcWizardTest, QmedStepRefusesNextWithoutAChoice)
{
    OpenFfcGroup(CDocTarnelQOV::kMethodYear2008);
    const int qmedMethod = m_group.GetQMEDMethod();
    m_hooks.ExpectDialog([this](QDialog& dialog) {
        auto& wizard = static_cast<QWizard&>(dialog);
        wizard.next();
        auto* am = PageChild<QRadioButton>(wizard, 193, "1195");
        EXPECT_TRUE(am->isChecked());
        am->setAutoExclusive(false);
        am->group()->setExclusive(false);
        am->setChecked(false);
        m_ask.shown.clear();
        wizard.next();
        EXPECT_EQ(wizard.currentId(), 193);
        EXPECT_EQ(m_ask.shown.size(), 1u);
        if (!m_ask.shown.empty())
            EXPECT_EQ(m_ask.shown[0].text,
                      "A valid selection has not been made!\nPlease make a selection and try again.");
        wizard.button(QWizard::CancelButton)->click();
        return dialog.result();
    });
    EXPECT_EQ(RunWizard(), HostDialogResult::Cancel);
    EXPECT_EQ(m_group.GetQMEDMethod(), qmedMethod);
}

// Pictures of the three steps, for a person to look at; only when
// TARNEL_SCREENSHOT_DIR names a folder.
TEST_F(DeriveFfcWizardTest, Screenshots)
{
    if (qEnvironmentVariableIsEmpty("TARNEL_SCREENSHOT_DIR"))
        GTEST_SKIP() << "TARNEL_SCREENSHOT_DIR is not set";
    OpenDonorGroup();
    CPSConstructFFC wizard(m_document, m_group);
    wizard.show();
    PageChild<QRadioButton>(wizard, 187, "1236")->click();
    tarnel_test::SaveScreenshot(wizard, "derive-ffc-1-adjust-urbext");
    wizard.next();
    tarnel_test::SaveScreenshot(wizard, "derive-ffc-2-estimate-qmed");
    PageChild<QRadioButton>(wizard, 193, "1374")->click();
    emit PageChild<CSpreadGrid>(wizard, 193, "1375")->Click(1, 2);
    tarnel_test::SaveScreenshot(wizard, "derive-ffc-2-donor-grid");
    // Wide enough for every column of the grid.
    const QSize size = wizard.size();
    wizard.resize(1700, size.height());
    tarnel_test::SaveScreenshot(wizard, "derive-ffc-2-donor-grid-wide");
    wizard.resize(size);
    wizard.next();
    tarnel_test::SaveScreenshot(wizard, "derive-ffc-3-urban-adjustment");
}

}  // namespace
