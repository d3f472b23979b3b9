// The QMED estimation sheet, its donor page and the donor grids on the
// shared pooled project.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include <fmt/format.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

#include "PooledFixture.h"
#include "controls/EditFloat.h"
#include "controls/SpreadGrid.h"
#include "controls/gridmodel/GridSheetModel.h"
#include "pooledui/DlgBaseQmedDonorTab.h"
#include "pooledui/DlgQmedDonors.h"
#include "pooledui/DlgQmedFlow.h"
#include "pooledui/DlgQmedRural.h"
#include "pooledui/PSQmedRural.h"
#include "pooledui/QmedDonorsTabCtrl.h"
#include "pooling/DonorGroup.h"
#include "pooling/PoolingGroup.h"
#include "pooling/QMEDCalc.h"
#include "project/DocTarnelQOV.h"
#include "project/FrameState.h"
#include "project/PeakFlowsDataset.h"
#include "project/ProjectDocumentScope.h"
#include "project/QmedEstimationFigures.h"
#include "project/ViewHints.h"
#include "qtsupport/UiHooksTestScope.h"
#include "shell/QmedDialogRunners.h"
#include "stations/Station.h"

namespace
{

class QmedEstimationSheetTest : public pooledui_test::PooledFixture, public ::testing::WithParamInterface<int>
{
protected:
    QmedEstimationSheetTest() { m_previousRunner = SetQmedDialogRunner(QmedDialog::Estimation, {}); }
    ~QmedEstimationSheetTest() override
    {
        SetQmedDialogRunner(QmedDialog::Estimation, std::move(m_previousRunner));
    }

    void OpenProject(bool atSite)
    {
        OpenPooledProject(GetParam());
        m_group.SetURBEXTYear(m_document.IsMethodYear2025() ? 2015 : 2000);
        m_group.SetUseAtSiteQMED(atSite);
        m_group.SetDonorURBEXTMax(0.0f);
        m_document.SetActivePoolingGroup(&m_group);
        RegisterQmedEstimationSheet();
    }

    // Runs the sheet through the program's runner; script works on it
    // while it is open.
    HostDialogResult RunSheet(const std::function<int(CPSQmedRural&)>& script)
    {
        m_hooks.ExpectDialog([&](QDialog& dialog) {
            auto* sheet = dynamic_cast<CPSQmedRural*>(&dialog);
            EXPECT_NE(sheet, nullptr);
            return sheet != nullptr ? script(*sheet) : QDialog::Rejected;
        });
        return RunQmedDialog(QmedDialog::Estimation, m_document, m_group, nullptr);
    }

    template <class Widget>
    static Widget* Control(QWidget& page, const char* id)
    {
        auto* widget = page.findChild<Widget*>(QString::fromLatin1(id));
        EXPECT_NE(widget, nullptr) << id;
        return widget;
    }
    static std::string Text(QWidget& page, const char* id)
    {
        if (auto* edit = page.findChild<QLineEdit*>(QString::fromLatin1(id)))
            return edit->text().toStdString();
        if (auto* label = page.findChild<QLabel*>(QString::fromLatin1(id)))
            return label->text().toStdString();
        ADD_FAILURE() << id;
        return {};
    }

    tarnel_test::CUiHooksTestScope m_hooks;
    QmedDialogRunner m_previousRunner;
};

TEST_P(QmedEstimationSheetTest, AtSiteGroupGetsTheMethodPageAlone)
{
    OpenProject(true);
    m_group.SetQMEDMethod(0);
    const HostDialogResult result = RunSheet([&](CPSQmedRural& sheet) {
        EXPECT_EQ(sheet.windowTitle().toStdString(),
                  "QMED rural estimation. " + std::string(m_document.GetMethodText()));
        EXPECT_EQ(sheet.GetPageCount(), 1);
        EXPECT_EQ(sheet.GetDonorPage(), nullptr);
        CDlgQmedRural& page = *sheet.GetMethodPage();
        // The site has 20 annual maxima; POT follows the calculator's
        // period test.
        const bool potValid = CQmedSiteFigures(m_site, &m_document).IsPOTPeriodValid();
        const std::vector<std::pair<const char*, bool>> enabled = {
            {"1504", true},  {"1505", potValid}, {"1509", true}, {"1506", false},
            {"1507", false}, {"1508", false}, {"1510", false}};
        for (const auto& [id, on] : enabled)
            EXPECT_EQ(Control<QRadioButton>(page, id)->isEnabled(), on) << id;
        // Code 0 with AM values at-site: AM.
        EXPECT_EQ(page.GetRadioIndex(), kQmedRadioAM);
        EXPECT_TRUE(Control<QRadioButton>(page, "1504")->isChecked());
        // AM median of 10, 11, 12, ... (20 years): 11; URBEXT 0 so no UAF.
        EXPECT_EQ(Text(page, "1379"), "11.000");
        // Beside it, where the figure comes from; the POT figure likewise
        // when there is one.
        EXPECT_EQ(Text(page, "amQmedNote"), "(gauged QMED ÷ UAF)");
        EXPECT_EQ(Text(page, "potQmedNote"), Text(page, "1380") == "NA" ? "" : "(gauged QMED ÷ UAF)");
        EXPECT_EQ(Text(page, "1381"), GetParam() == 2008 ? "29.750" : "25.759");
        // No donors: the donor preview is the descriptor QMED.
        EXPECT_EQ(Text(page, "1383"), Text(page, "1381"));
        EXPECT_FALSE(Control<QPushButton>(page, "1500")->isEnabled());
        // Neither button leaves the only page.
        Control<QPushButton>(page, "1500")->click();
        Control<QPushButton>(page, "1501")->click();
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        EXPECT_FALSE(sheet.SetActivePage(2));
        return QDialog::Rejected;
    });
    EXPECT_EQ(result, HostDialogResult::Cancel);
}

TEST_P(QmedEstimationSheetTest, UserValueIsCheckedAndApplied)
{
    OpenProject(false);
    m_group.SetQMEDMethod(4);
    RunSheet([&](CPSQmedRural& sheet) {
        EXPECT_EQ(sheet.GetPageCount(), 3);
        const std::vector<std::string> titles = {"Method", "Donor Adjustment", "Flow Variability"};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(sheet.GetTabBar()->tabText(i).toStdString(), titles[static_cast<std::size_t>(i)]);
        // Pages are built when first shown.
        EXPECT_FALSE(sheet.GetDonorPage()->IsInitialised());
        CDlgQmedRural& page = *sheet.GetMethodPage();
        EXPECT_EQ(page.GetRadioIndex(), kQmedRadioCDs);
        EXPECT_EQ(Text(page, "1379"), "NA");
        EXPECT_EQ(Text(page, "amQmedNote"), "");
        EXPECT_EQ(Text(page, "potQmedNote"), "");
        EXPECT_FALSE(Control<QLineEdit>(page, "1254")->isEnabled());

        page.ClickRadio(kQmedRadioUser);
        EXPECT_TRUE(Control<QLineEdit>(page, "1254")->isEnabled());
        EXPECT_FALSE(Control<QLineEdit>(page, "1520")->isEnabled());
        // An empty value keeps the page, and Apply writes nothing.
        EXPECT_FALSE(sheet.SetActivePage(2));
        EXPECT_FALSE(sheet.OnApply());
        // A value typed is said to be too small, not missing.
        QLineEdit& user = *Control<QLineEdit>(page, "1254");
        user.setText("-5");
        EXPECT_FALSE(sheet.OnApply());
        // No number put into the empty field (a paste, a drop, an input
        // method) leaves it empty, and its box says a number is needed. (A
        // field emptied by the user's own edit would fall back to the value
        // it held before: here the field is empty before the paste.)
        user.setText(QString());
        user.insert("22,5");
        user.setModified(true);
        m_hooks.ExpectMessageBox(QMessageBox::Ok);
        EXPECT_FALSE(sheet.OnApply());
        EXPECT_EQ(user.text().toStdString(), "");
        QCoreApplication::processEvents();
        EXPECT_EQ(m_hooks.messageBoxes.size(), 1u);
        if (!m_hooks.messageBoxes.empty())
            EXPECT_EQ(m_hooks.messageBoxes[0].text.toStdString(),
                      "\"22,5\" is not accepted here. Enter a number. The field is left empty.");
        EXPECT_EQ(m_ask.Texts(), (std::vector<std::string>{"You must enter a value for User Defined QMED",
                                                           "You must enter a value for User Defined QMED",
                                                           "User Defined QMED must be above 0",
                                                           "You must enter a value for User Defined QMED"}));
        EXPECT_EQ(m_group.GetQMEDMethod(), 4);

        Control<QLineEdit>(page, "1254")->setText("12.5");
        m_view.hints.clear();
        EXPECT_TRUE(sheet.OnApply());
        // Apply keeps the sheet open.
        EXPECT_EQ(sheet.result(), 0);
        EXPECT_EQ(m_group.GetQMEDMethod(), 5);
        EXPECT_DOUBLE_EQ(m_group.GetQmed(), 12.5);
        EXPECT_FALSE(m_view.hints.empty());
        if (!m_view.hints.empty())
        {
            EXPECT_EQ(m_view.hints.back(), static_cast<int>(ViewHint::kGroupBits));
            EXPECT_EQ(m_view.objects.back(), pooledui_test::AsObject(&m_group));
        }
        // The donor and flow pages were never shown: still not built.
        EXPECT_FALSE(sheet.GetDonorPage()->IsInitialised());
        EXPECT_FALSE(sheet.GetFlowPage()->IsInitialised());
        return QDialog::Rejected;
    });

    // A stored method 5 opens on the user value with three decimals.
    RunSheet([&](CPSQmedRural& sheet) {
        EXPECT_EQ(sheet.GetMethodPage()->GetRadioIndex(), kQmedRadioUser);
        EXPECT_EQ(Text(*sheet.GetMethodPage(), "1254"), "12.500");
        return QDialog::Rejected;
    });
}

// The AM figure of the method page is the QMED the group holds with the
// method: divided by the UAF in force, the user-defined one when the user
// set the urbanisation, as the dashboard's rural read-out.
TEST_P(QmedEstimationSheetTest, AnnualMaximaFigureUsesTheUafInForce)
{
    OpenProject(true);
    m_group.SetQMEDMethod(QMEDAnnualMaxima);
    struct Case
    {
        const char* what;
        bool userDefined;
    };
    const Case cases[] = {{"default urbanisation", false}, {"user-defined urbanisation", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_group.SetUrbanUserDefined(c.userDefined ? 1 : 0);
        // 2008: 10 km2 urban, PRimp 50 %, factor 0.5; 2025: URBEXT 0.3.
        m_group.SetUserUrbanArea(10.0);
        m_group.SetUserPrimp(50.0);
        m_group.SetUserImperviousFactor(0.5);
        m_group.SetUrbanValueKind(0);
        m_group.SetUrbanUserValue(0.3);
        m_group.RecalculateUAFAndQMED();
        const double uaf = m_group.GetUrbanAdjustmentFactor();
        // The site's URBEXT is 0: the default UAF is 1, the user's above it.
        if (c.userDefined)
            EXPECT_GT(uaf, 1.01);
        else
            EXPECT_NEAR(uaf, 1.0, 1e-9);
        // AM median of 10, 11, 12, ... (20 years): 11.
        const std::string hand = fmt::format("{:.3f}", 11.0 / uaf);
        const std::string dashboard = fmt::format("{:.3f}", m_group.GetQmed());
        EXPECT_EQ(dashboard, hand);
        RunSheet([&](CPSQmedRural& sheet) {
            EXPECT_EQ(Text(*sheet.GetMethodPage(), "1379"), hand);
            return QDialog::Rejected;
        });
    }
}

// The user value is taken exactly as typed, or refused with a box that keeps
// the page: a value no QMED has, or one a float would change, never reaches
// the group.
TEST_P(QmedEstimationSheetTest, UserValueIsTakenAsTypedOrRefused)
{
    OpenProject(false);
    m_group.SetQMEDMethod(QMEDCatchmentDescriptors);
    struct Case
    {
        const char* text;
        double taken;   // 0: refused
        bool noNumber;  // told by the field's own box first
    };
    const Case cases[] = {
        {"99999999999999999999", 0.0, false},
        {"100000.5", 0.0, false},
        {"1e30", 0.0, true},
        {"22,5", 0.0, true},
        {"abc", 0.0, true},
        {"-5", 0.0, false},
        {"0", 0.0, false},
        {"55.5", 55.5, false},
        {"12345.678", 12345.678, false},  // a float holds 12345.677734
        {"100000", 100000.0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        m_group.SetQMEDMethod(QMEDCatchmentDescriptors);
        m_group.SetUserDefinedValue(-1.0);
        RunSheet([&](CPSQmedRural& sheet) {
            CDlgQmedRural& page = *sheet.GetMethodPage();
            page.ClickRadio(kQmedRadioUser);
            QLineEdit& user = *Control<QLineEdit>(page, "1254");
            user.setText(QString());
            user.insert(QString::fromLatin1(c.text));
            user.setModified(true);
            m_hooks.messageBoxes.clear();
            const std::size_t told = m_ask.Texts().size();
            if (c.noNumber)
                m_hooks.ExpectMessageBox(QMessageBox::Ok);
            EXPECT_EQ(sheet.OnApply(), c.taken != 0.0);
            QCoreApplication::processEvents();
            const std::size_t boxes = m_hooks.messageBoxes.size() + (m_ask.Texts().size() - told);
            if (c.taken == 0.0)
            {
                EXPECT_GE(boxes, 1u);
                EXPECT_EQ(m_group.GetQMEDMethod(), QMEDCatchmentDescriptors);
            }
            else
            {
                EXPECT_EQ(boxes, 0u);
                EXPECT_EQ(m_group.GetQMEDMethod(), QMEDUserDefined);
                EXPECT_EQ(m_group.GetUserDefinedValue(), c.taken);
                EXPECT_EQ(m_group.GetQmed(), c.taken);
            }
            return QDialog::Rejected;
        });
    }
    // The box of a value past the limit names the range.
    const std::vector<std::string> texts = m_ask.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "User Defined QMED must be above 0 and not above 100000 m³/s"),
              texts.end());
}

TEST_P(QmedEstimationSheetTest, FlowPageChecksInOrder)
{
    OpenProject(false);
    m_group.SetQMEDMethod(4);
    RunSheet([&](CPSQmedRural& sheet) {
        CDlgQmedRural& method = *sheet.GetMethodPage();
        // No flow result yet: the flow radio goes straight to the flow page.
        method.ClickRadio(kQmedRadioFlowVariability);
        EXPECT_EQ(sheet.GetActiveIndex(), CPSQmedRural::kFlowPage);
        CDlgQmedFlow& flow = *sheet.GetFlowPage();
        EXPECT_TRUE(flow.GetQ5Edit()->isEnabled());
        EXPECT_EQ(flow.GetResultEdit()->text().toStdString(), "-");

        struct Step
        {
            const char* q5;
            const char* q10;
            const char* bfi;
            const char* message;
        };
        const std::vector<Step> steps = {
            {"", "1", "0.5", "You must enter a value for Q5"},
            {"2", "", "0.5", "You must enter a value for Q10"},
            {"2", "3", "0.5", "Q10 value must be less than Q5"},
            {"2", "2", "0.099", "You must enter a value for Base Flow Index between 0.1-0.99"},
            {"2", "1", "0.991", "You must enter a value for Base Flow Index between 0.1-0.99"},
        };
        for (const Step& step : steps)
        {
            m_ask.shown.clear();
            flow.GetQ5Edit()->setText(step.q5);
            flow.GetQ10Edit()->setText(step.q10);
            flow.GetBFIEdit()->setText(step.bfi);
            EXPECT_FALSE(sheet.SetActivePage(0)) << step.message;
            EXPECT_EQ(m_ask.Texts(), std::vector<std::string>{step.message});
        }
        // Q10 = Q5 and BFI 0.99 pass; the result is computed.
        m_ask.shown.clear();
        flow.GetQ5Edit()->setText("2");
        flow.GetQ10Edit()->setText("2");
        flow.GetBFIEdit()->setText("0.99");
        EXPECT_NE(flow.GetResultEdit()->text().toStdString(), "-");
        EXPECT_TRUE(sheet.OnApply());
        EXPECT_TRUE(m_ask.shown.empty());
        EXPECT_EQ(m_group.GetQMEDMethod(), 7);
        EXPECT_DOUBLE_EQ(m_group.GetQ5(), 2.0);
        EXPECT_DOUBLE_EQ(m_group.GetQ10(), 2.0);
        EXPECT_NEAR(m_group.GetBFI(), 0.99, 1e-6);
        EXPECT_NEAR(m_group.GetQmed(), std::stod(flow.GetResultEdit()->text().toStdString()), 1e-3);

        // Another method: no flow check at all.
        flow.GetQ5Edit()->setText("");
        sheet.Values().method = 4;
        EXPECT_TRUE(sheet.SetActivePage(0));
        return QDialog::Rejected;
    });
}

TEST_P(QmedEstimationSheetTest, DonorPageTicksInEveryTabAndCommitsDonorAdjustment)
{
    OpenProject(false);
    m_group.SetQMEDMethod(4);
    RunSheet([&](CPSQmedRural& sheet) {
        if (!sheet.SetActivePage(CPSQmedRural::kDonorPage))
        {
            ADD_FAILURE() << "donor page";
            return QDialog::Rejected;
        }
        CDlgQmedDonors& page = *sheet.GetDonorPage();
        // A group without a limit gets 0.03 at once.
        EXPECT_FLOAT_EQ(m_group.GetDonorURBEXTMax(), 0.03f);
        EXPECT_EQ(Text(page, "1514"), "0.0300");
        EXPECT_EQ(Text(page, "1703"), GetParam() == 2008 ? "URBEXT2000 <" : "URBEXT2015 <");
        EXPECT_FALSE(page.GetLimitApplyButton()->isEnabled());
        EXPECT_EQ(Text(page, "1515"), GetParam() == 2008 ? "29.750" : "25.759");

        CQmedDonorsTabCtrl& tabs = *page.GetTabs();
        const int candidates = tabs.GetDonorGroup() != nullptr ? tabs.GetDonorGroup()->GetCandidateCount() : 0;
        if (candidates < 3)
        {
            ADD_FAILURE() << candidates << " candidates";
            return QDialog::Rejected;
        }
        // The default donors are the sheet's at the start.
        const int defaults = std::min(candidates, GetParam() == 2008 ? 6 : 8);
        EXPECT_EQ(sheet.GetDonorCount(), defaults);
        EXPECT_EQ(Text(page, "1518"), std::to_string(defaults));

        std::vector<CDlgBaseQmedDonorTab*> grids = {tabs.GetQmedTab(), tabs.GetSuitabilityTab(), tabs.GetCDTab()};
        for (CDlgBaseQmedDonorTab* tab : grids)
        {
            CGridSheetModel& grid = tab->GetGrid().GetSheet();
            EXPECT_EQ(grid.GetRowCount(), candidates + 1);
            EXPECT_EQ(grid.GetBackColour(grid.GetColumnCount(), 1), kDonorSiteRowColour);
            EXPECT_EQ(grid.GetText(1, 2), "1");
            EXPECT_EQ(grid.GetBackColour(2, 2), kDonorTickedRowColour);
        }

        // Untick the nearest donor in the descriptor tab: every tab follows,
        // and the read-outs change; clicks on the header and site rows do
        // nothing.
        const std::string before = Text(page, "1516");
        tabs.GetCDTab()->OnGridClick(1, 0);
        tabs.GetCDTab()->OnGridClick(1, 1);
        tabs.GetCDTab()->OnGridClick(1, candidates + 2);
        EXPECT_EQ(sheet.GetDonorCount(), defaults);
        emit tabs.GetCDTab()->GetGrid().Click(1, 2);
        EXPECT_EQ(sheet.GetDonorCount(), defaults - 1);
        EXPECT_EQ(Text(page, "1518"), std::to_string(defaults - 1));
        EXPECT_NE(Text(page, "1516"), before);
        for (CDlgBaseQmedDonorTab* tab : grids)
        {
            CGridSheetModel& grid = tab->GetGrid().GetSheet();
            EXPECT_EQ(grid.GetText(1, 2), "0");
            EXPECT_NE(grid.GetBackColour(2, 2), kDonorTickedRowColour);
        }
        // The read-outs agree with the core's figures for the list.
        const CDonorFigures figures =
            CalcDonorFigures(CQmedSiteFigures(m_group.GetSiteOfInterest(), &m_document), sheet.GetDonorList());
        EXPECT_EQ(Text(page, "1516"), FormatQmedFigure(figures.donorQmed, "-"));
        EXPECT_EQ(Text(page, "1592"), FormatQmedFigure(figures.factorialStandardError, "-"));

        // Untick "Use QMED Obs Deurbanised" of the unticked candidate, then
        // tick it: it comes back without the flag.
        CDlgBaseQmedDonorTab& qmedTab = *tabs.GetQmedTab();
        emit qmedTab.GetGrid().Click(CDlgDonorQmedTab::kDeurbanisedColumn, 2);
        EXPECT_EQ(sheet.GetDonorCount(), defaults - 1);
        emit qmedTab.GetGrid().Click(1, 2);
        EXPECT_EQ(sheet.GetDonorCount(), defaults);
        const CStation* nearest = tabs.GetDonorGroup()->GetCandidateAt(0);
        bool flag = true;
        for (const auto& donor : sheet.GetDonorList())
            if (donor->GetStation()->GetNumber() == nearest->GetNumber())
                flag = donor->GetUseDeurbanised();
        EXPECT_FALSE(flag);
        EXPECT_TRUE(qmedTab.GetGrid().GetSheet().IsBold(5, 2));
        EXPECT_FALSE(qmedTab.GetGrid().GetSheet().IsBold(6, 2));

        // The copy holds the list as it stands.
        page.OnCopy();
        const std::string copied = QGuiApplication::clipboard()->text().toStdString();
        EXPECT_EQ(copied, page.GetDonorTableText());
        EXPECT_NE(copied.find(",No,"), std::string::npos);

        // A refused limit keeps the old one.
        m_ask.shown.clear();
        Control<QLineEdit>(page, "1514")->setText("0.5");
        EXPECT_TRUE(page.GetLimitApplyButton()->isEnabled());
        Control<QLineEdit>(page, "1514")->setText("");
        EXPECT_FALSE(page.GetLimitApplyButton()->isEnabled());

        // OK: the donor page forces donor adjustment with the sheet's list.
        std::vector<std::uint32_t> chosen;
        for (const auto& donor : sheet.GetDonorList())
            chosen.push_back(donor->GetStation()->GetNumber());
        sheet.OnOK();
        EXPECT_EQ(sheet.result(), QDialog::Accepted);
        EXPECT_EQ(m_group.GetQMEDMethod(), 1);
        const CDonorGroup* stored = m_group.GetCurrentDonorGroup();
        std::vector<std::uint32_t> storedNumbers;
        for (const auto& donor : stored->GetDonorList())
            storedNumbers.push_back(donor->GetStation()->GetNumber());
        EXPECT_EQ(storedNumbers, chosen);
        const CDonorFigures committed =
            CalcDonorFigures(CQmedSiteFigures(m_group.GetSiteOfInterest(), &m_document), sheet.GetDonorList());
        EXPECT_NEAR(m_group.GetQmed(), committed.donorQmed, 1e-3);
        return QDialog::Accepted;
    });
}

INSTANTIATE_TEST_SUITE_P(MethodYears, QmedEstimationSheetTest, ::testing::Values(2008, 2025));

// Pictures of the sheet's pages and the donor grids on the sample dataset,
// for a person to look at; only when TARNEL_SCREENSHOT_DIR names a folder.
TEST(QmedSheetScreenshots, PagesAndDonorTabsOnTheSampleDataset)
{
    if (qEnvironmentVariableIsEmpty("TARNEL_SCREENSHOT_DIR"))
        GTEST_SKIP() << "TARNEL_SCREENSHOT_DIR is not set";
    {
        pooledui_test::CSampleSiteProject sample;
        CStation* site = sample.Site();
        ASSERT_NE(site, nullptr);
        CDocTarnelQOV& document = sample.Document();
        tarnel_test::CUiHooksTestScope hooks;
        CPoolingGroup group;
        group.SetSubjectStation(site);
        group.SetUseAtSiteQMED(false);
        group.SetQMEDMethod(1);
        document.SetActivePoolingGroup(&group);
        hooks.ExpectDialog([&](QDialog& dialog) {
            auto& sheet = dynamic_cast<CPSQmedRural&>(dialog);
            sheet.show();
            tarnel_test::SaveScreenshot(sheet, "qmed-sheet-method");
            sheet.SetActivePage(CPSQmedRural::kDonorPage);
            sheet.resize(sheet.size().expandedTo(QSize(1150, 640)));
            CQmedDonorsTabCtrl& tabs = *sheet.GetDonorPage()->GetTabs();
            const char* names[] = {"qmed-donor-tab-qmed", "qmed-donor-tab-suitability", "qmed-donor-tab-cd"};
            for (int i = 0; i < tabs.count(); ++i)
            {
                tabs.setCurrentIndex(i);
                tarnel_test::SaveScreenshot(sheet, names[i]);
            }
            sheet.GetMethodPage()->ClickRadio(kQmedRadioFlowVariability);
            sheet.SetActivePage(CPSQmedRural::kFlowPage);
            tarnel_test::SaveScreenshot(sheet, "qmed-sheet-flow");
            return QDialog::Rejected;
        });
        RunQmedEstimationSheet(document, group, nullptr);
    }
}

}  // namespace
