// A pooling group removed with its windows open: every window that shows the
// group closes (the dashboard, the fittings views with the flood statistics
// calculator's window, the curve charts, the graph tab views and the
// regional-test views), a window of another group or of the site stays.

#include "shell/ProjectWindowTestSupport.h"

#include "controls/FrmTarnelBase.h"
#include "controls/SpreadGrid.h"
#include "pooledui/FVChartGroupGrowth.h"
#include "pooledui/FVGroupExploritory.h"
#include "pooledui/FVGroupFittings.h"
#include "pooledui/ViewGroupDashboard.h"
#include "pooledui/ViewTabGroupGraphs.h"
#include "shell/ExtTreeCtrl.h"
#include "siteui/FrmSiteSummary.h"
#include "siteui/ViewTabSiteSummary.h"
#include "qtsupport/UiHooksTestScope.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <string>
#include <vector>

namespace
{

using window_test::CScopedTemplates;

// The program's windows of a pooling group and the site summary.
void AddGroupWindowTemplates(CScopedTemplates& templates)
{
    templates.Add<CFrmTarnelBase, CViewGroupDashboard>("CViewGroupDashboard", "CFrmTarnelBase");
    templates.Add<CFrmNonResizing, CFVGroupFittings>("CFVGroupFittings", "CFrmNonResizing");
    templates.Add<CFrmNonResizing, CFVGroupFFCFittings>("CFVGroupFFCFittings", "CFrmNonResizing");
    templates.Add<CFrmTarnelBase, CFVChartGroupGrowth>("CFVChartGroupGrowth", "CFrmTarnelBase");
    templates.Add<CFrmTarnelBase, CFVChartGroupFFC>("CFVChartGroupFFC", "CFrmTarnelBase");
    templates.Add<CFrmTarnelBase, CViewTabGroupGraphs>("CViewTabGroupGraphs", "CFrmTarnelBase");
    templates.Add<CFrmTarnelBase, CViewTabGroupRFGraphs>("CViewTabGroupRFGraphs", "CFrmTarnelBase");
    templates.Add<CFrmNonResizing, CFVGroupHeterogeneity>("CFVGroupHeterogeneity", "CFrmNonResizing");
    templates.Add<CFrmNonResizing, CFVGroupGoodness>("CFVGroupGoodness", "CFrmNonResizing");
    templates.Add<CFrmSiteSummary, CViewTabSiteSummary>("CViewTabSiteSummary", "CFrmSiteSummary");
}

struct COpenedWindow
{
    std::string name;
    QPointer<QMdiSubWindow> frame;
};

// Opens every window of the active group, as the dashboard's buttons do.
std::vector<COpenedWindow> OpenGroupWindows(CFrmTarnelQOV& frame)
{
    std::vector<COpenedWindow> opened = {
        {"dashboard", frame.OnPooledDashboard()},
        {"growth curve fittings", frame.OnGroupFittings()},
        {"flood frequency curve fittings", frame.OnGroupFFCFittings()},
        {"growth curve graph", frame.OnGrowthCurveGraph()},
        {"flood frequency curve graph", frame.OnGroupFFCGraph()},
        {"station record parameters", frame.OnStationRecordParameters()},
        {"catchment descriptor graphs", frame.OnGroupCatchmentDescriptors()},
        {"heterogeneity", frame.OnHeterogeneity()},
        {"goodness of fit", frame.OnGoodnessOfFit()},
    };
    QCoreApplication::processEvents();
    for (const COpenedWindow& window : opened)
        EXPECT_NE(window.frame, nullptr) << window.name;
    return opened;
}

// Runs the queued closes and the deletions they lead to.
void RunQueuedCloses()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

bool GridHolds(const CSpreadGrid& grid, const std::string& text)
{
    const CGridSheetModel& sheet = grid.GetSheet();
    for (int row = 0; row <= sheet.GetRowCount(); ++row)
        for (int column = 0; column <= sheet.GetColumnCount(); ++column)
            if (sheet.GetText(column, row) == text)
                return true;
    return false;
}

class GroupRemovalWindowsTest : public app_test::ShellAppTest
{
protected:
    void TearDown() override
    {
        if (CDocTarnelQOV* project = Frame().GetProject())
        {
            (void)project;
            Frame().CloseAllChildren();
        }
        QCoreApplication::processEvents();
    }
};

// The sample project's one group removed through the project tree with all
// its windows open: each of them closes, so that no calculator is left on
// the removed group's design flows; the site's summary window stays.
TEST_F(GroupRemovalWindowsTest, RemovingTheSampleGroupClosesEveryWindowOfIt)
{
    CScopedTemplates templates;
    AddGroupWindowTemplates(templates);
    PrepareSettings();
    // A copy: the program keeps a note beside the project it has open.
    const std::filesystem::path sampleCopy = m_home.Path() / "sample.txml";
    std::filesystem::copy_file(app_test::kSamples / "project" / "sample.txml", sampleCopy);
    ASSERT_TRUE(Start({QString::fromStdString(sampleCopy.string())}));
    CDocTarnelQOV* project = Frame().GetProject();
    ASSERT_NE(project, nullptr);
    ASSERT_EQ(project->GetPoolingGroupList().size(), 1u);
    CPoolingGroup* group = project->GetPoolingGroupList().front().get();
    CWorkgroupDlgBar& bar = *Frame().GetWorkgroupBar();
    bar.GetTreeCtrl()->setCurrentItem(bar.FindGroupItem(group));
    ASSERT_EQ(project->GetActivePoolingGroup(), group);
    Frame().resize(1400, 900);
    Frame().show();

    const std::vector<COpenedWindow> opened = OpenGroupWindows(Frame());
    auto* fittings = opened[2].frame ? opened[2].frame->findChild<CFVGroupFFCFittings*>() : nullptr;
    ASSERT_NE(fittings, nullptr);
    // The sample group's 100-year flow of the generalised logistic, as a
    // tester read it from the window.
    EXPECT_TRUE(GridHolds(fittings->GetReturnPeriodGrid(), "46.769"));
    project->SetCurrentStation(project->GetSiteOfInterest());
    QPointer<QMdiSubWindow> summary = Frame().OnSummaryInformation();
    ASSERT_NE(summary, nullptr);
    RunQueuedCloses();

    m_ui.messageBoxes.clear();
    m_ui.ExpectMessageBox(QMessageBox::Yes);
    bar.GetTreeCtrl()->setCurrentItem(bar.FindGroupItem(group));
    bar.RemoveSelectedItem();
    ASSERT_TRUE(project->GetPoolingGroupList().empty());
    RunQueuedCloses();
    for (const COpenedWindow& window : opened)
        EXPECT_TRUE(window.frame.isNull()) << window.name << " still open";
    EXPECT_FALSE(summary.isNull());
    EXPECT_EQ(Frame().GetMdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(project->GetActivePoolingGroup(), nullptr);
    // Only the question was asked.
    EXPECT_EQ(m_ui.messageBoxes.size(), 1u);
}

// The sample project with a second group (the sample group without its last
// member): the windows of the group removed through the project tree close
// although another group is left, and none of them is handed the other
// group. The windows then opened for the other group stay when the first
// group goes, with the same figures.
TEST_F(GroupRemovalWindowsTest, RemovingOneOfTwoGroupsClosesItsWindowsOnly)
{
    CScopedTemplates templates;
    AddGroupWindowTemplates(templates);
    PrepareSettings();
    // A copy: the program keeps a note beside the project it has open.
    const std::filesystem::path sampleCopy = m_home.Path() / "sample.txml";
    std::filesystem::copy_file(app_test::kSamples / "project" / "sample.txml", sampleCopy);
    ASSERT_TRUE(Start({QString::fromStdString(sampleCopy.string())}));
    CDocTarnelQOV* project = Frame().GetProject();
    ASSERT_NE(project, nullptr);
    ASSERT_EQ(project->GetPoolingGroupList().size(), 1u);
    CPoolingGroup* sample = project->GetPoolingGroupList().front().get();
    auto copy = std::make_unique<CPoolingGroup>(*sample);
    copy->SetName("Second");
    ASSERT_TRUE(copy->RemoveStation(copy->GetMemberAt(copy->GetStationCount() - 1)));
    CPoolingGroup* second = copy.get();
    ASSERT_TRUE(project->AppendPoolingGroup(copy));
    Frame().AddPoolingGroupToTree(second);
    CWorkgroupDlgBar& bar = *Frame().GetWorkgroupBar();
    Frame().resize(1400, 900);
    Frame().show();

    // The sample group's windows; its 100-year generalised logistic flow as a
    // tester read it from the window.
    bar.GetTreeCtrl()->setCurrentItem(bar.FindGroupItem(sample));
    ASSERT_EQ(project->GetActivePoolingGroup(), sample);
    const std::vector<COpenedWindow> opened = OpenGroupWindows(Frame());
    auto* fittings = opened[2].frame ? opened[2].frame->findChild<CFVGroupFFCFittings*>() : nullptr;
    ASSERT_NE(fittings, nullptr);
    EXPECT_TRUE(GridHolds(fittings->GetReturnPeriodGrid(), "46.769"));
    project->SetCurrentStation(project->GetSiteOfInterest());
    QPointer<QMdiSubWindow> summary = Frame().OnSummaryInformation();
    ASSERT_NE(summary, nullptr);
    RunQueuedCloses();

    m_ui.messageBoxes.clear();
    m_ui.ExpectMessageBox(QMessageBox::Yes);
    bar.GetTreeCtrl()->setCurrentItem(bar.FindGroupItem(sample));
    bar.RemoveSelectedItem();
    ASSERT_EQ(project->GetPoolingGroupList().size(), 1u);
    RunQueuedCloses();
    for (const COpenedWindow& window : opened)
        EXPECT_TRUE(window.frame.isNull()) << window.name << " still open";
    EXPECT_FALSE(summary.isNull());
    EXPECT_EQ(project->GetActivePoolingGroup(), second);
    EXPECT_EQ(m_ui.messageBoxes.size(), 1u);

    // The second group's windows stay, unchanged, when a group they do not
    // show goes.
    auto again = std::make_unique<CPoolingGroup>(*second);
    again->SetName("Third");
    CPoolingGroup* third = again.get();
    ASSERT_TRUE(project->AppendPoolingGroup(again));
    Frame().AddPoolingGroupToTree(third);
    bar.GetTreeCtrl()->setCurrentItem(bar.FindGroupItem(second));
    ASSERT_EQ(project->GetActivePoolingGroup(), second);
    const std::vector<COpenedWindow> kept = OpenGroupWindows(Frame());
    auto* secondFittings = kept[2].frame ? kept[2].frame->findChild<CFVGroupFFCFittings*>() : nullptr;
    ASSERT_NE(secondFittings, nullptr);
    const CGridSheetModel& sheet = secondFittings->GetReturnPeriodGrid().GetSheet();
    std::vector<std::string> before;
    for (int row = 0; row <= sheet.GetRowCount(); ++row)
        for (int column = 0; column <= sheet.GetColumnCount(); ++column)
            before.push_back(sheet.GetText(column, row));
    EXPECT_FALSE(GridHolds(secondFittings->GetReturnPeriodGrid(), "46.769"));
    RunQueuedCloses();

    Frame().RemovePoolingGroupFromTree(third);
    ASSERT_EQ(project->RemovePoolingGroup(third), 1);
    RunQueuedCloses();
    for (const COpenedWindow& window : kept)
        EXPECT_FALSE(window.frame.isNull()) << window.name << " closed";
    std::vector<std::string> after;
    for (int row = 0; row <= sheet.GetRowCount(); ++row)
        for (int column = 0; column <= sheet.GetColumnCount(); ++column)
            after.push_back(sheet.GetText(column, row));
    EXPECT_EQ(after, before);
    EXPECT_EQ(project->GetActivePoolingGroup(), second);
}

using GroupRemovalOfTwoWindowsTest = window_test::ProjectWindowTest;

// Of two groups, the windows show Beta: removing Alpha leaves them open;
// deleting every group closes them.
TEST_F(GroupRemovalOfTwoWindowsTest, OnlyTheWindowsOfTheRemovedGroupClose)
{
    CScopedTemplates templates;
    AddGroupWindowTemplates(templates);
    Frame().resize(1400, 900);
    Frame().show();
    Bar().GetTreeCtrl()->setCurrentItem(Bar().FindGroupItem(m_beta));
    ASSERT_EQ(m_project->GetActivePoolingGroup(), m_beta);
    const std::vector<COpenedWindow> opened = {
        {"dashboard", Frame().OnPooledDashboard()},
        {"growth curve fittings", Frame().OnGroupFittings()},
        {"flood frequency curve fittings", Frame().OnGroupFFCFittings()},
        {"growth curve graph", Frame().OnGrowthCurveGraph()},
        {"station record parameters", Frame().OnStationRecordParameters()},
    };
    RunQueuedCloses();
    for (const COpenedWindow& window : opened)
        ASSERT_NE(window.frame, nullptr) << window.name;

    // As the tree's remove command does: the item first, then the group.
    Frame().RemovePoolingGroupFromTree(m_alpha);
    ASSERT_EQ(m_project->RemovePoolingGroup(m_alpha), 1);
    m_alpha = nullptr;
    RunQueuedCloses();
    for (const COpenedWindow& window : opened)
        EXPECT_FALSE(window.frame.isNull()) << window.name << " closed";
    EXPECT_EQ(m_project->GetActivePoolingGroup(), m_beta);

    m_project->DeleteAllPoolingGroups();
    m_beta = nullptr;
    RunQueuedCloses();
    for (const COpenedWindow& window : opened)
        EXPECT_TRUE(window.frame.isNull()) << window.name << " still open";
}

}  // namespace
