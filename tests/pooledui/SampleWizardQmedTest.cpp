// The flood-frequency-curve wizard on an urban gauged site of the sample
// dataset (90007: AREA 20.36, SAAR 772, FARL 0.802, BFIHOST19 0.318,
// URBEXT2000 0.2932), through the real dialogs: the QMED the wizard shows
// is the QMED of the dashboard, of the flood-frequency fittings view and of
// the XML report, at once after Finish, and the urbanised read-out is that
// QMED times the UAF under the name of its method.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QWizard>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "PooledFixture.h"
#include "controls/FrmTarnelBase.h"
#include "controls/SpreadGrid.h"
#include "pooledui/FVGroupFittings.h"
#include "pooledui/PSConstructFFC.h"
#include "pooledui/ViewGroupDashboard.h"
#include "pooling/PoolingGroup.h"
#include "pooling/QMEDCalc.h"
#include "project/DocTarnelQOV.h"
#include "project/FrameState.h"
#include "project/PeakFlowsRegistry.h"
#include "project/ProjectDocumentScope.h"
#include "project/TestFolders.h"
#include "project/ViewHints.h"
#include "qtsupport/UiHooksTestScope.h"
#include "reports/XmlReportWriter.h"
#include "shell/QmedDialogRunners.h"

namespace
{

// The 2008 equations worked out for 90007: QMED = 8.3062 AREA^0.851
// 0.1536^(1000/SAAR) FARL^3.4451 0.046^(BFIHOST19^2) and the UAF of
// URBAN = 1.567 URBEXT2000: (1 + 0.3 U)^1.25 (1 + 0.3 U (70 / (69.366 -
// 65.686 BFIHOST19) - 1))^1.33.
constexpr const char* kWizardSiteQmed = "3.265";
constexpr const char* kWizardSiteUaf = "1.272";

QString WizardViewText(const QWidget& view, int id)
{
    auto* label = view.findChild<QLabel*>(QString::number(id));
    EXPECT_NE(label, nullptr) << id;
    return label != nullptr ? label->text() : QString();
}

template <typename Widget>
Widget* WizardPageChild(QWizard& wizard, int page, const char* id)
{
    auto* widget = wizard.page(page)->findChild<Widget*>(QString::fromLatin1(id));
    EXPECT_NE(widget, nullptr) << page << " " << id;
    return widget;
}

// The report's QMED results and flood frequency curve as text.
std::string WizardReportSections(CPoolingGroup& group)
{
    CXmlReportWriter writer;
    const pugi::xml_document report = writer.BuildReport(group);
    std::ostringstream text;
    for (const char* path : {"//QmedResults", "//FloodFrequenceCurve"})
    {
        const pugi::xml_node node = report.select_node(path).node();
        EXPECT_TRUE(node) << path;
        node.print(text);
    }
    return text.str();
}

TEST(SampleWizardQmedTest, DashboardFittingsAndReportShowTheWizardsQmed)
{
    const double hand = 8.3062 * std::pow(20.36, 0.851) * std::pow(0.1536, 1000.0 / 772.0) *
                        std::pow(0.802, 3.4451) * std::pow(0.046, 0.318 * 0.318);
    const double urban = 0.3 * 1.567 * 0.2932;
    const double handUaf =
        std::pow(1.0 + urban, 1.25) * std::pow(1.0 + urban * (70.0 / (69.366 - 65.686 * 0.318) - 1.0), 1.33);
    ASSERT_EQ(fmt::format("{:.3f}", hand), kWizardSiteQmed);
    ASSERT_EQ(fmt::format("{:.3f}", handUaf), kWizardSiteUaf);

    struct Case
    {
        const char* radio;  // page 193's choice
        bool donor;
        const char* urbanisedType;
    };
    const Case cases[] = {{"1208", false, "Urban (descriptors)"}, {"1374", true, "Urban (donor)"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.urbanisedType);
        pooledui_test::CSampleSiteProject sample(90007);
        ASSERT_NE(sample.Site(), nullptr);
        CDocTarnelQOV& document = sample.Document();
        document.SetDefaultFittings();
        tarnel_test::CUiHooksTestScope hooks;
        auto owned = std::make_unique<CPoolingGroup>();
        CPoolingGroup& group = *owned;
        ASSERT_TRUE(sample.BuildGroupWithDialog(group));
        document.AppendPoolingGroup(owned);
        document.SetActivePoolingGroup(&group);
        // The site's own data for QMED, as the group dialog chose for a gauged
        // site suitable for QMED.
        ASSERT_EQ(group.GetQMEDMethod(), QMEDAnnualMaxima);
        ASSERT_TRUE(group.GetUseAtSiteQMED());

        QMdiArea area;
        area.resize(1300, 1000);
        area.show();
        const auto open = [&](CTarnelView* view, unsigned hint) {
            auto* frame = new CFrmTarnelBase;
            frame->Create({view}, &area);
            QCoreApplication::processEvents();
            document.UpdateAllViewsEx(nullptr, hint, &group);
            QCoreApplication::processEvents();
        };
        auto* dashboard = new CViewGroupDashboard;
        open(dashboard, ViewHint::kGroupBits);
        auto* fittings = new CFVGroupFFCFittings;
        open(fittings, 0x800);

        RegisterDeriveFfcWizard();
        std::string wizardQmed;
        hooks.ExpectDialog([&](QDialog& dialog) {
            auto& wizard = static_cast<QWizard&>(dialog);
            WizardPageChild<QRadioButton>(wizard, 187, "1237")->click();  // keep URBEXT
            wizard.next();
            WizardPageChild<QRadioButton>(wizard, 193, c.radio)->click();
            if (c.donor)
            {
                // The first candidate under the site's own row.
                auto* grid = WizardPageChild<CSpreadGrid>(wizard, 193, "1375");
                EXPECT_GE(grid->GetSheet().GetRowCount(), 2);
                emit grid->Click(1, 2);
                wizardQmed = WizardPageChild<QLabel>(wizard, 193, "1383")->text().toStdString();
            }
            else
            {
                wizardQmed = WizardPageChild<QLabel>(wizard, 193, "1381")->text().toStdString();
            }
            wizard.next();
            EXPECT_EQ(wizard.currentId(), 195);
            WizardPageChild<QRadioButton>(wizard, 195, "1256")->click();  // no urban adjustment
            wizard.button(QWizard::FinishButton)->click();
            return dialog.result();
        });
        EXPECT_EQ(RunQmedDialog(QmedDialog::DeriveFFC, document, group, nullptr), HostDialogResult::Ok);
        SetQmedDialogRunner(QmedDialog::DeriveFFC, {});
        if (!c.donor)
            EXPECT_EQ(wizardQmed, kWizardSiteQmed);
        EXPECT_FALSE(wizardQmed.empty());
        EXPECT_FALSE(group.GetUseAtSiteQMED());

        // At once after Finish, with no other event: the dashboard, the
        // flood-frequency fittings (T = 2, where the median growth factor is
        // 1) and the report.
        EXPECT_EQ(WizardViewText(*dashboard, 1581).toStdString(), wizardQmed);
        EXPECT_EQ(WizardViewText(*dashboard, 1580), "Rural");
        EXPECT_EQ(WizardViewText(*dashboard, 1533).toStdString(), kWizardSiteUaf);
        EXPECT_FALSE(dashboard->findChild<QCheckBox*>("1576")->isChecked());
        const CSpreadGrid& flows = fittings->GetReturnPeriodGrid();
        EXPECT_EQ(flows.GetSheet().GetText(0, 1), "2");
        EXPECT_EQ(flows.GetSheet().GetText(1, 0), "GL");
        EXPECT_EQ(flows.GetSheet().GetText(1, 1), wizardQmed);
        CXmlReportWriter writer;
        const pugi::xml_document report = writer.BuildReport(group);
        const pugi::xml_node qmed = report.select_node("//QmedResults/Qmed").node();
        EXPECT_EQ(std::string(qmed.select_node("Value[@type='Rural']").node().text().get()), wizardQmed);
        const std::string urbanised = fmt::format("{:.3f}", group.GetQmed() * group.GetUrbanAdjustmentFactor());
        EXPECT_EQ(std::string(qmed.select_node("Value[@type='Urban']").node().text().get()), urbanised);

        // "Show urbanised results": QMED x UAF under the method's name.
        dashboard->findChild<QCheckBox*>("1512")->click();
        EXPECT_EQ(WizardViewText(*dashboard, 1581).toStdString(), urbanised);
        EXPECT_EQ(WizardViewText(*dashboard, 1580), c.urbanisedType);
        if (!c.donor)
            EXPECT_EQ(urbanised, fmt::format("{:.3f}", hand * handUaf));

        for (QMdiSubWindow* window : area.subWindowList())
            delete window;
        document.SetActivePoolingGroup(nullptr);

        // Saved and opened again: the report's QMED and flood frequency curve
        // are those of before, to the last digit written.
        const tarnel_test::TempFolder folder;
        const std::string project = (folder.Path() / "wizard.txml").string();
        ASSERT_TRUE(document.WriteProjectXml(project));
        const std::string before = WizardReportSections(group);
        GetFrameState()->GetPeakFlowsRegistry().AddDataset(document.GetPeakFlowsDataset());
        {
            CDocTarnelQOV reopened;
            CProjectDocumentScope scope(&reopened);
            ASSERT_EQ(reopened.OpenProject(project), 0);
            ASSERT_EQ(reopened.GetPoolingGroupCount(), 1);
            CPoolingGroup* read = reopened.GetPoolingGroupAt(0);
            reopened.SetActivePoolingGroup(read);
            EXPECT_EQ(WizardReportSections(*read), before);
            EXPECT_NE(before.find(wizardQmed), std::string::npos);
        }
    }
}

}  // namespace
