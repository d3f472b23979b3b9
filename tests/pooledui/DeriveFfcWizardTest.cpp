#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QWizard>

#include <fmt/format.h>

#include "PooledFixture.h"
#include "controls/EditFloat.h"
#include "pooledui/PSConstructFFC.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "qtsupport/UiHooksTestScope.h"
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

// The site of interest with URBEXT2000 and URBEXT2015 0.1 (AREA 100,
// SAAR 1000, FARL 1, BFIHOST19 0.5), its group the project's active group;
// the wizard runs through the derive-FFC command's runner.
class DeriveFfcWizardTest : public pooledui_test::PooledFixture
{
protected:
    void OpenFfcGroup(int methodYear)
    {
        OpenPooledProject(methodYear);
        CCatchmentDescriptors& descriptors = *m_site->GetDescriptors();
        descriptors.SetURBEXT(0.1, 2000);
        descriptors.SetURBEXT(0.1, 2015);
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
    const double uaf = DeriveFfcWizardUAF2008(1.567 * 0.3, 0.5);
    m_hooks.ExpectDialog([&](QDialog& dialog) {
        auto& wizard = static_cast<QWizard&>(dialog);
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
        EXPECT_EQ(m_group.GetURBEXTMethod(), 2);
        EXPECT_EQ(PageText(wizard, 193, "1381"), "29.750");
        EXPECT_EQ(PageText(wizard, 193, "1383"), "NA");
        EXPECT_TRUE(PageChild<QRadioButton>(wizard, 193, "1195")->isEnabled());  // AM values
        PageChild<QRadioButton>(wizard, 193, "1208")->click();
        wizard.next();
        EXPECT_EQ(wizard.currentId(), 195);
        EXPECT_EQ(m_group.GetQMEDMethod(), 4);
        EXPECT_EQ(PageText(wizard, 195, "1290"), "The unadjusted QMED value is 29.750.");
        EXPECT_NE(PageText(wizard, 195, "1289").indexOf("heavily urbanised"), -1);
        EXPECT_EQ(PageText(wizard, 195, "1472").toStdString(),
                  fmt::format("The Urban Adjustment Factor (UAF) is {:.3f}, calculated using methods in Tovrand "
                              "(2009).",
                              uaf));
        EXPECT_EQ(PageText(wizard, 195, "1473"),
                  "QMED is calculated from catchment descriptors, and so will be adjusted for urbanisation.");
        EXPECT_FALSE(PageChild<QRadioButton>(wizard, 195, "1463")->isEnabled());
        PageChild<QRadioButton>(wizard, 195, "1255")->click();
        EXPECT_TRUE(PageChild<QRadioButton>(wizard, 195, "1374")->isChecked());
        EXPECT_TRUE(PageChild<QRadioButton>(wizard, 195, "1390")->isEnabled());
        wizard.button(QWizard::FinishButton)->click();
        return dialog.result();
    });
    EXPECT_EQ(RunWizard(), HostDialogResult::Ok);
    EXPECT_EQ(m_site->GetDescriptors()->GetURBEXTBasis(2000), CURBEXTValues::kBasisUser);
    EXPECT_DOUBLE_EQ(m_site->GetDescriptors()->GetURBEXTUser(2000), 0.3);
    EXPECT_TRUE(m_group.GetUrbanAdjustment());
    EXPECT_NEAR(m_document.GetGroupUAF(), uaf, 1e-5);
    EXPECT_NEAR(m_document.GetGroupFfcQmed(), 29.750, 5e-4);
    EXPECT_EQ(m_document.IsGroupFfcDerived(), 1);
    EXPECT_EQ(m_view.hints, (std::vector<int>{0xFFE80, 0x1}));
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
        EXPECT_EQ(PageText(wizard, 195, "1473"), "QMED is a user-defined value, and will not be adjusted.");
        PageChild<QRadioButton>(wizard, 195, "1256")->click();
        EXPECT_FALSE(PageChild<QRadioButton>(wizard, 195, "1374")->isEnabled());
        EXPECT_FALSE(PageChild<QRadioButton>(wizard, 195, "1390")->isEnabled());
        wizard.button(QWizard::FinishButton)->click();
        return dialog.result();
    });
    EXPECT_EQ(RunWizard(), HostDialogResult::Ok);
    EXPECT_FALSE(m_group.GetUrbanAdjustment());
    EXPECT_DOUBLE_EQ(m_document.GetGroupUAF(), 1.0);
    EXPECT_EQ(m_group.GetQMEDMethod(), 5);
    m_group.RecalculateQMED();
    EXPECT_EQ(fmt::format("{:.3f}", m_group.GetQmed()), "50.000");
    EXPECT_EQ(m_document.IsGroupFfcDerived(), 1);
}

// Cancel on the first step changes nothing; Cancel after the QMED step keeps
// what its Next wrote and nothing of Finish.
TEST_F(DeriveFfcWizardTest, CancelKeepsOnlyWhatNextWrote)
{
    OpenFfcGroup(CDocTarnelQOV::kMethodYear2008);
    const int urbextMethod = m_group.GetURBEXTMethod();
    const int qmedMethod = m_group.GetQMEDMethod();
    const double uaf = m_document.GetGroupUAF();
    m_hooks.ExpectDialog([](QDialog& dialog) {
        auto& wizard = static_cast<QWizard&>(dialog);
        PageChild<QRadioButton>(wizard, 187, "1236")->click();
        MethodRadio(wizard, "1272")->click();
        wizard.button(QWizard::CancelButton)->click();
        return dialog.result();
    });
    EXPECT_EQ(RunWizard(), HostDialogResult::Cancel);
    EXPECT_EQ(m_group.GetURBEXTMethod(), urbextMethod);
    EXPECT_EQ(m_group.GetQMEDMethod(), qmedMethod);
    EXPECT_EQ(m_group.IsModified(), 0);
    EXPECT_DOUBLE_EQ(m_document.GetGroupUAF(), uaf);
    EXPECT_EQ(m_document.IsGroupFfcDerived(), 0);
    EXPECT_EQ(m_site->GetDescriptors()->GetURBEXTBasis(2000), CURBEXTValues::kBasisDescriptor);
    EXPECT_TRUE(m_view.hints.empty());

    m_hooks.ExpectDialog([](QDialog& dialog) {
        auto& wizard = static_cast<QWizard&>(dialog);
        wizard.next();
        PageChild<QRadioButton>(wizard, 193, "1209")->click();
        PageChild<CEditFloat>(wizard, 193, "1254")->setText("42");
        wizard.next();
        wizard.back();
        EXPECT_EQ(wizard.currentId(), 193);
        wizard.button(QWizard::CancelButton)->click();
        return dialog.result();
    });
    EXPECT_EQ(RunWizard(), HostDialogResult::Cancel);
    EXPECT_EQ(m_group.GetQMEDMethod(), 5);
    EXPECT_DOUBLE_EQ(m_group.GetUserDefinedValue(), 42.0);
    EXPECT_EQ(m_document.IsGroupFfcDerived(), 0);
    EXPECT_DOUBLE_EQ(m_document.GetGroupUAF(), uaf);
    EXPECT_FALSE(m_group.GetUrbanAdjustment());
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
    OpenFfcGroup(CDocTarnelQOV::kMethodYear2008);
    CPSConstructFFC wizard(m_document, m_group);
    wizard.show();
    PageChild<QRadioButton>(wizard, 187, "1236")->click();
    tarnel_test::SaveScreenshot(wizard, "derive-ffc-1-adjust-urbext");
    wizard.next();
    tarnel_test::SaveScreenshot(wizard, "derive-ffc-2-estimate-qmed");
    wizard.next();
    tarnel_test::SaveScreenshot(wizard, "derive-ffc-3-urban-adjustment");
}

}  // namespace
