// The main window's commands beyond the File and Help menus: update rules,
// view activation, the view table, rename, pooled analysis, import, the
// dataset loop, the session's end, the help key and the editing keys.

#include "ProjectWindowTestSupport.h"

#include "controls/DlgPrintAllPages.h"
#include "controls/SpreadGrid.h"
#include "controls/ViewTab.h"
#include "project/IHost.h"
#include "project/ViewHints.h"
#include "shell/GroupRenameRunner.h"
#include "shell/QmedDialogRunners.h"
#include "shell/DlgPeakFlowsRegistry.h"
#include "shell/ExtTreeCtrl.h"
#include "stations/CatchmentDescriptors.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>

namespace
{

using namespace window_test;
namespace TC = TarnelCommand;

// These empty classes matter only through their class names and Q_OBJECT meta data, under which
// CScopedTemplates registers them. The .moc include at the file's end is what their Q_OBJECT
// needs.
class CViewStationDetails : public CTarnelView
{
    Q_OBJECT
};
class CFrmStationDetails : public CFrmTarnelBase
{
    Q_OBJECT
};
class CViewTabSiteSummary : public CTarnelView
{
    Q_OBJECT
};
class CFrmSiteSummary : public CFrmTarnelBase
{
    Q_OBJECT
};
class CViewGroupDashboard : public CTarnelView
{
    Q_OBJECT
};
class CViewNewStation : public CTarnelView
{
    Q_OBJECT
};
class CViewTabGroupGraphs : public CTarnelView
{
    Q_OBJECT
};
class CViewTabGroupRFGraphs : public CTarnelView
{
    Q_OBJECT
};
class CViewTabSiteGraphs : public CTarnelView
{
    Q_OBJECT
};
class CFVChartSiteFrequency : public CTarnelView
{
    Q_OBJECT
};
class CFVChartGroupGrowth : public CTarnelView
{
    Q_OBJECT
};
class CFVGroupGoodness : public CTarnelView
{
    Q_OBJECT
};
class CFVGroupHeterogeneity : public CTarnelView
{
    Q_OBJECT
};
class CFVGroupFittings : public CTarnelView
{
    Q_OBJECT
};
class CFVStatFittings : public CTarnelView
{
    Q_OBJECT
};
// A view that copies: the editing keys reach it through the main window.
class CCopyingView : public CTarnelView
{
    Q_OBJECT
public:
    CCopyingView()
    {
        // Ctrl+C and Ctrl+Insert both come here through the main window, so
        // EditingKeysReachTheActiveView expects copies to reach 2.
        m_commands.Add(TC::kCopy, [this] { ++copies; });
        // Reached by both Ctrl+X and Shift+Delete.
        m_commands.Add(TC::kCut, [this] { ++cuts; });
    }
    int copies = 0;
    int cuts = 0;
};

// The main window as the document's host, except for the pooling-group
// dialog, which answers from the test: OK with the name given.
class CGroupDialogHost : public CIHost
{
public:
    explicit CGroupDialogHost(CFrmTarnelQOV& frame) : m_frame(frame) {}
    std::vector<CExtString> PromptForFiles(const CFileDialogRequest& request) override
    {
        return m_frame.PromptForFiles(request);
    }
    CExtString GetLastSaveDirectory() const override { return m_frame.GetLastSaveDirectory(); }
    void SetLastSaveDirectory(const CExtString& folder) override { m_frame.SetLastSaveDirectory(folder); }
    // Counts the call, then hands it to the main window, so the real supplementary dialog still
    // runs through the test's dialog hooks.
    bool ChooseSupplementaryFolder(bool& useFolder, CExtString& folder) override
    {
        ++supplementaryRuns;
        return m_frame.ChooseSupplementaryFolder(useFolder, folder);
    }
    // Shows no dialog. An empty name answers Cancel; otherwise the result group takes the name and
    // the answer is Ok.
    HostDialogResult RunPoolingGroupDialog(CDocTarnelQOV&, CPoolingGroup*, CStation*, int,
                                           CPoolingGroup& result) override
    {
        ++groupDialogRuns;
        if (name.empty())
            return HostDialogResult::Cancel;
        result.SetName(name);
        return HostDialogResult::Ok;
    }
    void AddPoolingGroupToTree(CPoolingGroup* group) override { m_frame.AddPoolingGroupToTree(group); }
    void UpdateProjectTree(unsigned hint, CObject* object) override { m_frame.UpdateProjectTree(hint, object); }
    void OnPooledDashboard(CPoolingGroup* group) override { m_frame.OnPooledDashboard(group); }
    void CloseDashboards() override { m_frame.CloseDashboards(); }

    // Set by the test before the command runs; it is the name the new group gets.
    std::string name;
    int groupDialogRuns = 0;
    int supplementaryRuns = 0;

private:
    // Held by reference, so the host must not outlive the frame; the tests restore the frame as
    // host before they return.
    CFrmTarnelQOV& m_frame;
};

using MainFrameCommandsTest = ProjectWindowTest;

TEST_F(MainFrameCommandsTest, UpdateRulesOfTheProjectCommands)
{
    CCommandTable& commands = Frame().GetCommands();
    const auto enabled = [&commands](int id) { return commands.GetState(id).enabled; };
    // The site of interest is set: Import Site is off, also from Ctrl+I.
    EXPECT_FALSE(enabled(TC::kImportSite));
    Frame().show();
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    Frame().RefreshCommands();
    QTest::keyClick(&Frame(), Qt::Key_I, Qt::ControlModifier);
    // No file dialog shows that the shortcut kept to the disabled state.
    EXPECT_TRUE(m_ui.fileDialogs.empty());

    // No current station: the station commands are off.
    m_project->UpdateAllViewsEx(nullptr, 0x7f, nullptr);
    for (int id : {TC::kPooledAnalysis, TC::kSingleSiteAnalysis, TC::kHistoricalData, TC::kSummaryInformation,
                   TC::kRemoveSiteOfInterest})
        EXPECT_FALSE(enabled(id)) << id;
    // The site current: all on (it has AM values and the three descriptors).
    m_project->UpdateAllViewsEx(nullptr, 0x7f, m_site);
    for (int id : {TC::kPooledAnalysis, TC::kSingleSiteAnalysis, TC::kHistoricalData, TC::kSummaryInformation,
                   TC::kRemoveSiteOfInterest})
        EXPECT_TRUE(enabled(id)) << id;
    // A station without descriptors or AM values.
    CStation* bare = m_project->CreateStation();
    m_project->UpdateAllViewsEx(nullptr, 0x7f, bare);
    EXPECT_FALSE(enabled(TC::kPooledAnalysis));
    EXPECT_FALSE(enabled(TC::kHistoricalData));
    EXPECT_TRUE(enabled(TC::kSingleSiteAnalysis));

    // The tree toggle: checked while shown.
    EXPECT_TRUE(commands.GetState(TC::kViewProject).checked);
    EXPECT_TRUE(Frame().ExecuteCommand(TC::kViewProject));
    EXPECT_FALSE(Bar().isVisible());
    EXPECT_FALSE(commands.GetState(TC::kViewProject).checked);
    EXPECT_TRUE(Frame().ExecuteCommand(TC::kViewProject));
    EXPECT_TRUE(Bar().isVisible());

    // The status bar: hidden and shown, checked while shown.
    EXPECT_TRUE(commands.GetState(TC::kStatusBar).checked);
    EXPECT_TRUE(Frame().ExecuteCommand(TC::kStatusBar));
    EXPECT_TRUE(Frame().statusBar()->isHidden());
    EXPECT_FALSE(commands.GetState(TC::kStatusBar).checked);
    EXPECT_TRUE(Frame().ExecuteCommand(TC::kStatusBar));
    EXPECT_FALSE(Frame().statusBar()->isHidden());

    // Without a project: the tree toggle is off, Import Site on.
    Frame().CloseProject();
    // The pointer is dropped with the closed project, so nothing later in the test uses it.
    m_project = nullptr;
    EXPECT_FALSE(enabled(TC::kViewProject));
    EXPECT_TRUE(enabled(TC::kImportSite));
    for (int id : {TC::kPooledAnalysis, TC::kSingleSiteAnalysis, TC::kRemoveSiteOfInterest, TC::kRemoveSelectedItem})
        EXPECT_FALSE(enabled(id)) << id;
    // Every handler but the always-allowed ones does nothing: no dialog, no
    // window, no message (an unexpected one fails the test).
    for (int id : {TC::kImportSite, TC::kReturnPeriods, TC::kProjectOptions, TC::kUserOptions, TC::kPeakFlowDatasets,
                   TC::kStationManager, TC::kPooledDashboard, TC::kRenamePoolingGroup, TC::kGrowthCurveGraph})
        Frame().ExecuteCommand(id);
    EXPECT_TRUE(Frame().GetMdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(m_ui.dialogs.empty());
}

TEST_F(MainFrameCommandsTest, ACommandStoppedByAnExceptionIsToldInOneBox)
{
    // Whatever a menu command throws ends the command, not the program: one
    // warning box over the main window says why, the project stays open and
    // the next command runs.
    constexpr int kCommand = 0x7f00;  // an id no menu uses
    QAction action(QStringLiteral("Throwing"), &Frame());
    CCommandTable& commands = Frame().GetCommands();
    // Binding ties the action to the id, so triggering it goes through the frame's command
    // dispatch and its exception handling.
    commands.Bind(kCommand, &action);
    // The expected text is taken from the object's what(), since the standard library composes
    // that message.
    const std::system_error noThread(std::make_error_code(std::errc::resource_unavailable_try_again), "thread");
    struct Case
    {
        const char* what;
        std::function<void()> work;
        std::string text;
    };
    // Only bad_alloc gets a fixed sentence; the other exceptions show their own what() text.
    const Case cases[] = {
        {"out of memory", [] { throw std::bad_alloc(); }, "There was not enough memory to finish the command."},
        {"no thread", [&noThread] { throw noThread; }, noThread.what()},
        {"a reason of its own", [] { throw std::runtime_error("The folder went away."); }, "The folder went away."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Add replaces whatever handler the id had, so each case runs only its own thrower.
        commands.Add(kCommand, c.work);
        m_ui.messageBoxes.clear();
        m_ui.ExpectMessageBox(QMessageBox::Ok);
        action.trigger();
        ASSERT_EQ(m_ui.messageBoxes.size(), 1u);
        EXPECT_EQ(m_ui.messageBoxes[0].text.toStdString(), c.text);
        EXPECT_EQ(m_ui.messageBoxes[0].icon, QMessageBox::Warning);
        // The project survives each exception unchanged.
        EXPECT_EQ(Frame().GetProject(), m_project);
    }
    int ran = 0;
    commands.Add(kCommand, [&ran] { ++ran; });
    EXPECT_TRUE(Frame().ExecuteCommand(kCommand));
    EXPECT_EQ(ran, 1);
    // Replaces the handler with an empty function, so nothing left in the table refers to the
    // local ran.
    commands.Add(kCommand, {});
}

TEST_F(MainFrameCommandsTest, CheckMarksFollowTheOpenViews)
{
    // The templates are registered only for this scope.
    CScopedTemplates templates;
    templates.Add<CFrmStationDetails, CViewStationDetails>("CViewStationDetails", "CFrmStationDetails");
    templates.Add<CFrmSiteSummary, CViewTabSiteSummary>("CViewTabSiteSummary", "CFrmSiteSummary");
    m_project->UpdateAllViewsEx(nullptr, 0x7f, m_site);
    CCommandTable& commands = Frame().GetCommands();
    EXPECT_FALSE(commands.GetState(TC::kSingleSiteAnalysis).checked);
    EXPECT_FALSE(commands.GetState(TC::kSummaryInformation).checked);
    ASSERT_TRUE(Frame().ExecuteCommand(TC::kSingleSiteAnalysis));
    EXPECT_TRUE(commands.GetState(TC::kSingleSiteAnalysis).checked);
    EXPECT_FALSE(commands.GetState(TC::kSummaryInformation).checked);
    ASSERT_TRUE(Frame().ExecuteCommand(TC::kSummaryInformation));
    EXPECT_TRUE(commands.GetState(TC::kSummaryInformation).checked);
    // Closing every child clears the check marks with the views.
    Frame().CloseAllChildren();
    EXPECT_FALSE(commands.GetState(TC::kSingleSiteAnalysis).checked);
}

TEST_F(MainFrameCommandsTest, ActivateViewReusesTheOneFrameOfAKind)
{
    CScopedTemplates templates;
    templates.Add<CFrmTarnelBase, CViewGroupDashboard>("CViewGroupDashboard", "CFrmTarnelBase");
    templates.Add<CFrmStationDetails, CViewStationDetails>("CViewStationDetails", "CFrmStationDetails");
    Frame().show();
    m_alpha->SetName("Alpha");
    // The hint used for the current pooling group; the dashboard caption takes its name from it.
    m_project->UpdateAllViewsEx(nullptr, 0xffe80, m_alpha);
    QMdiSubWindow* first = Frame().OnPooledDashboard();
    ASSERT_NE(first, nullptr);
    // The caption joins the group name, its rural or urban adjustment and the method year.
    EXPECT_EQ(first->windowTitle(), "Pooled & QMED analysis dashboard  Alpha - rural. Method: 2008");
    first->resize(300, 200);
    // Moved and shrunk away from its opening geometry, so the reuse below can be seen restoring
    // it.
    first->move(0, 40);

    Record();
    m_project->UpdateAllViewsEx(nullptr, 0xffe80, m_beta);
    // Hints from changing the group are dropped, so only what OnPooledDashboard itself sends is
    // checked.
    Hints().clear();
    QMdiSubWindow* second = Frame().OnPooledDashboard();
    EXPECT_EQ(second, first);
    EXPECT_EQ(Frame().GetMdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(second->windowTitle(), "Pooled & QMED analysis dashboard  Beta - rural. Method: 2008");
    // Its opening size (940 x 710) is given back as far as the MDI area
    // allows, and it stays where it lies, moving up only as far as that
    // size needs to show whole inside the area.
    const QRect room = Frame().GetMdiArea()->viewport()->rect();
    EXPECT_EQ(second->x(), 0);
    // For example, with a 710-high frame in an 800-high viewport it stays at y = min(40, 90) = 40;
    // with a 600-high viewport it is cut to 600 high and y = max(0, min(40, 0)) = 0.
    EXPECT_EQ(second->y(), std::max(0, std::min(40, room.height() - second->height())));
    EXPECT_GE(second->width(), std::min(940, room.width()));
    EXPECT_GE(second->height(), std::min(710, room.height()));
    EXPECT_TRUE(room.contains(second->geometry())) << room.width() << "x" << room.height();
    // Bringing the existing frame forward sends no hints.
    EXPECT_TRUE(Hints().empty());
    // The caption names the group's urban adjustment from the start.
    m_beta->SetUrbanAdjustment(true);
    EXPECT_EQ(Frame().OnPooledDashboard()->windowTitle(),
              "Pooled & QMED analysis dashboard  Beta - urban. Method: 2008");
    // Put back so the later captions read rural again.
    m_beta->SetUrbanAdjustment(false);

    // A second Single Site Analysis brings the details forward and sends
    // 0x1 with the current station again.
    m_project->UpdateAllViewsEx(nullptr, 0x7f, m_site);
    QMdiSubWindow* details = Frame().OnSingleSiteAnalysis();
    ASSERT_NE(details, nullptr);
    // The dashboard is made active, so the second call must bring the details forward.
    Frame().GetMdiArea()->setActiveSubWindow(first);
    CStation* member = m_beta->GetMemberAt(0);
    m_project->UpdateAllViewsEx(nullptr, 0x7f, member);
    Hints().clear();
    EXPECT_EQ(Frame().OnSingleSiteAnalysis(), details);
    EXPECT_EQ(Frame().GetMdiArea()->activeSubWindow(), details);
    // Exactly one hint: the one for the current station, carrying the new station.
    EXPECT_EQ(Hints(), (std::vector<CHint>{{0x1, member}}));
    tarnel_test::SaveScreenshot(Frame(), QStringLiteral("main-frame-two-children"));
}

TEST_F(MainFrameCommandsTest, ViewTableCaptionsSizesAndHints)
{
    CScopedTemplates templates;
    templates.Add<CFrmTarnelBase, CViewNewStation>("CViewNewStation", "CFrmTarnelBase");
    templates.Add<CFrmTarnelBase, CViewTabGroupGraphs>("CViewTabGroupGraphs", "CFrmTarnelBase");
    templates.Add<CFrmTarnelBase, CViewTabGroupRFGraphs>("CViewTabGroupRFGraphs", "CFrmTarnelBase");
    templates.Add<CFrmTarnelBase, CViewTabSiteGraphs>("CViewTabSiteGraphs", "CFrmTarnelBase");
    templates.Add<CFrmTarnelBase, CFVChartSiteFrequency>("CFVChartSiteFrequency", "CFrmTarnelBase");
    templates.Add<CFrmTarnelBase, CFVChartGroupGrowth>("CFVChartGroupGrowth", "CFrmTarnelBase");
    templates.Add<CFrmNonResizing, CFVGroupGoodness>("CFVGroupGoodness", "CFrmNonResizing");
    templates.Add<CFrmNonResizing, CFVGroupHeterogeneity>("CFVGroupHeterogeneity", "CFrmNonResizing");
    templates.Add<CFrmNonResizing, CFVGroupFittings>("CFVGroupFittings", "CFrmNonResizing");
    templates.Add<CFrmTarnelBase, CFVStatFittings>("CFVStatFittings", "CFrmTarnelBase");
    m_project->UpdateAllViewsEx(nullptr, 0x7f, m_site);
    m_project->UpdateAllViewsEx(nullptr, 0xffe80, m_beta);
    // The 2025 method year shows in the two captions that name a method.
    m_project->SetMethodYear(CDocTarnelQOV::kMethodYear2025);
    Frame().show();

    using Handler = QMdiSubWindow* (CFrmTarnelQOV::*)();
    // An invalid size skips the size check, and an empty caption skips the caption check (as for
    // the group fittings).
    const struct
    {
        Handler handler;
        QString caption;
        QSize size;
        std::vector<CHint> hints;
    } rows[] = {
        {&CFrmTarnelQOV::ShowNewSiteView, "New site", QSize(600, 810), {}},
        {&CFrmTarnelQOV::OnStationRecordParameters, "Station Record Parameters. Method: 2025", {},
         {{0x20bf000, m_beta}}},
        {&CFrmTarnelQOV::OnGroupCatchmentDescriptors, "Catchment Descriptors", {}, {{0x2040000, m_beta}}},
        {&CFrmTarnelQOV::OnSiteTimeSeriesGraphs, "Single Site time series graphs", {}, {{0x2000070, m_site}}},
        {&CFrmTarnelQOV::OnFrequencyGraph, "Frequency graph", {}, {{0x2000040, m_site}}},
        {&CFrmTarnelQOV::OnGrowthCurveGraph, "Growth Curve graph. Method: 2025", {}, {{0x2002000, m_beta}}},
        {&CFrmTarnelQOV::OnGoodnessOfFit, "Goodness of fit details", {}, {{0x400, m_beta}}},
        {&CFrmTarnelQOV::OnHeterogeneity, "Heterogeneity measures", {}, {{0x200, m_beta}}},
        {&CFrmTarnelQOV::OnGroupFittings, QString(), {}, {{0x800, m_beta}}},
        {&CFrmTarnelQOV::OnFittings, "Individual fittings", {}, {{0x4, m_site}}},
    };
    // The tree shows the row's object already: its selection adds no hint.
    m_beta->SetQMEDCalculated(1);
    for (const auto& row : rows)
    {
        if (!row.hints.empty())
            Bar().GetTreeCtrl()->setCurrentItem(row.hints.front().object == m_site ? SiteItem()
                                                                                   : Bar().FindGroupItem(m_beta));
        Record();
        // Calls the row's handler on the frame through the pointer to member.
        QMdiSubWindow* frame = (Frame().*row.handler)();
        ASSERT_NE(frame, nullptr) << row.caption.toStdString();
        if (!row.caption.isEmpty())
        {
            EXPECT_EQ(frame->windowTitle(), row.caption);
        }
        if (row.size.isValid())
        {
            // The row's size, as far as the MDI area's viewport holds it
            // once its scroll bars have followed the frame.
            QCoreApplication::processEvents();
            // For example, 600 x 810 in a 900 x 700 viewport is expected as 600 x 700.
            EXPECT_EQ(frame->size(), row.size.boundedTo(Frame().GetMdiArea()->viewport()->size()));
        }
        EXPECT_EQ(Hints(), row.hints) << row.caption.toStdString();
    }

    // Preconditions: nothing opens and nothing is said.
    Frame().CloseAllChildren();
    Record();
    m_project->UpdateAllViewsEx(nullptr, 0x7f, nullptr);
    // Without a current station or group, every handler below has nothing to show.
    m_project->UpdateAllViewsEx(nullptr, 0xffe80, nullptr);
    Hints().clear();
    for (Handler handler : {&CFrmTarnelQOV::OnFittings, &CFrmTarnelQOV::OnFrequencyGraph,
                            &CFrmTarnelQOV::OnGrowthCurveGraph, &CFrmTarnelQOV::OnGoodnessOfFit,
                            &CFrmTarnelQOV::OnPooledDashboard})
        EXPECT_EQ((Frame().*handler)(), nullptr);
    EXPECT_TRUE(Frame().GetMdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(Hints().empty());
    // No template: nothing either.
    EXPECT_EQ(Frame().OnStationManager(), nullptr);
}

TEST_F(MainFrameCommandsTest, RenameRebuildsTheItemWhateverTheDialogSays)
{
    // The name changes in both cases (a cancelled dialog may have renamed
    // the group before, as the project file or another window may): the
    // item shows it either way, at its new place.
    for (const bool accept : {false, true})
    {
        const char* name = accept ? "Zeta" : "Aaron";
        // The rename runner is swapped for one that renames the group and gives the set answer;
        // the old runner is kept to restore.
        const GroupRenameRunner previous =
            SetGroupRenameRunner([accept, name](CDocTarnelQOV&, CPoolingGroup& group, QWidget*) {
                group.SetName(name);
                return accept ? HostDialogResult::Ok : HostDialogResult::Cancel;
            });
        m_project->UpdateAllViewsEx(nullptr, 0xffe80, m_alpha);
        Record();
        EXPECT_TRUE(Frame().ExecuteCommand(TC::kRenamePoolingGroup));
        // Restored before the assertions, so a failing ASSERT cannot leave the swapped runner in
        // place.
        SetGroupRenameRunner(previous);
        QTreeWidgetItem* item = Bar().FindGroupItem(m_alpha);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(0), name);
        // The header holds this group and Beta: "Aaron" sorts before Beta (index 0) and "Zeta"
        // after it (index 1).
        EXPECT_EQ(Bar().GetPooledHeader()->indexOfChild(item), accept ? 1 : 0);
        EXPECT_EQ(Tree().currentItem(), item);
        ASSERT_FALSE(Hints().empty());
        // The last hint carries the renamed group.
        EXPECT_EQ(Hints().back(), (CHint{0x2000080, m_alpha}));
    }
}

// The flood-frequency-curve command runs the wizard's runner on the active
// pooling group, and is disabled (runs nothing) without one.
TEST_F(MainFrameCommandsTest, DeriveFFCRunsTheWizardOnTheActiveGroup)
{
    std::vector<CPoolingGroup*> runs;
    // The wizard runner is replaced by one that only records the group it was given.
    const QmedDialogRunner previous =
        SetQmedDialogRunner(QmedDialog::DeriveFFC, [&runs](CDocTarnelQOV&, CPoolingGroup& group, QWidget*) {
            runs.push_back(&group);
            return HostDialogResult::Ok;
        });
    m_project->SetActivePoolingGroup(nullptr);
    EXPECT_FALSE(Frame().GetCommands().GetState(TC::kDeriveFFC).enabled);
    // Without an active group the command is disabled, ExecuteCommand returns false and the runner
    // never runs.
    EXPECT_FALSE(Frame().ExecuteCommand(TC::kDeriveFFC));
    EXPECT_TRUE(runs.empty());
    m_project->SetActivePoolingGroup(m_alpha);
    EXPECT_TRUE(Frame().GetCommands().GetState(TC::kDeriveFFC).enabled);
    EXPECT_TRUE(Frame().ExecuteCommand(TC::kDeriveFFC));
    EXPECT_EQ(runs, std::vector<CPoolingGroup*>{m_alpha});
    // Puts the real wizard runner back.
    SetQmedDialogRunner(QmedDialog::DeriveFFC, previous);
}

TEST_F(MainFrameCommandsTest, PrintAllPagesOpensItsOneView)
{
    CScopedTemplates templates;
    templates.Add<CFrmNonResizing, CDlgPrintAllPages>("CDlgPrintAllPages", "CFrmNonResizing");
    templates.Add<CFrmStationDetails, CViewStationDetails>("CViewStationDetails", "CFrmStationDetails");
    Frame().show();
    EXPECT_TRUE(Frame().GetCommands().GetState(TC::kPrintAllPages).enabled);
    ASSERT_TRUE(Frame().ExecuteCommand(TC::kPrintAllPages));
    const QList<QMdiSubWindow*> windows = Frame().GetMdiArea()->subWindowList();
    ASSERT_EQ(windows.size(), 1);
    // The view opens in a non-resizing frame, so the cast must succeed.
    auto* frame = qobject_cast<CFrmNonResizing*>(windows.front());
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->IsResizable());
    EXPECT_EQ(frame->windowTitle(), "Print All Pages");
    auto* view = frame->findChild<CDlgPrintAllPages*>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Frame().GetMdiArea()->activeSubWindow(), frame);
    // No result window is open: every box is off.
    for (QCheckBox* box : view->findChildren<QCheckBox*>())
        EXPECT_FALSE(box->isEnabled()) << box->text().toStdString();

    // A second use brings the open one forward.
    m_project->UpdateAllViewsEx(nullptr, 0x7f, m_site);
    QMdiSubWindow* other = Frame().OnSingleSiteAnalysis();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(Frame().GetMdiArea()->activeSubWindow(), other);
    // The command finds the open Print All Pages frame and activates it, so there are two
    // children, not three.
    ASSERT_TRUE(Frame().ExecuteCommand(TC::kPrintAllPages));
    EXPECT_EQ(Frame().GetMdiArea()->activeSubWindow(), frame);
    EXPECT_EQ(Frame().GetMdiArea()->subWindowList().size(), 2);
}

TEST_F(MainFrameCommandsTest, NewGroupIsSelectedActiveAndGetsItsDashboard)
{
    CScopedTemplates templates;
    templates.Add<CFrmTarnelBase, CViewGroupDashboard>("CViewGroupDashboard", "CFrmTarnelBase");
    CGroupDialogHost host(Frame());
    host.name = "Gamma";
    // The test host answers the pooling-group dialog; the frame becomes host again before the
    // assertions.
    m_project->SetHost(&host);
    m_project->UpdateAllViewsEx(nullptr, 0x7f, m_site);
    // A supplementary folder without station files is asked for first; the
    // group follows whatever was chosen there.
    const std::filesystem::path empty = m_home.Path() / "empty";
    std::filesystem::create_directories(empty);
    // The folder exists but holds no station files, so the command first asks for a folder again.
    m_project->SetSupplementaryData(true, empty.string());
    // The supplementary dialog is rejected; the group is still created.
    m_ui.ExpectDialog(QDialog::Rejected);
    Record();
    EXPECT_TRUE(Frame().ExecuteCommand(TC::kPooledAnalysis));
    m_project->SetHost(&Frame());
    EXPECT_EQ(host.supplementaryRuns, 1);
    // One supplementary question, then one group dialog.
    EXPECT_EQ(host.groupDialogRuns, 1);
    // Alpha, Beta and the new Gamma.
    ASSERT_EQ(m_project->GetPoolingGroupCount(), 3);
    CPoolingGroup* gamma = m_project->FindPoolingGroupByName("Gamma");
    ASSERT_NE(gamma, nullptr);
    EXPECT_EQ(Tree().currentItem(), Bar().FindGroupItem(gamma));
    EXPECT_EQ(m_project->GetActivePoolingGroup(), gamma);
    ASSERT_NE(Frame().GetMdiArea()->activeSubWindow(), nullptr);
    EXPECT_EQ(Frame().GetMdiArea()->activeSubWindow()->windowTitle(),
              "Pooled & QMED analysis dashboard  Gamma - rural. Method: 2008");
    ASSERT_FALSE(Hints().empty());
    // The group's own bit: no single-site view takes it for a saved station.
    EXPECT_EQ(Hints().back(), (CHint{ViewHint::kGroupCreated, gamma}));
}

TEST_F(MainFrameCommandsTest, ImportSiteUsesTheLastPeakFlowFolderAndRemembersTheNewOne)
{
    Frame().CloseProject();
    // New Project gives a project with no site of interest, so Import Site is enabled.
    ASSERT_TRUE(Frame().ExecuteCommand(TC::kNewProject));
    m_project = Frame().GetProject();
    const std::filesystem::path folder = kSamples / "dataset";
    // Set through the returned reference, so the file dialog should start there.
    Frame().GetLastPeakFlowDirectory() = "/tmp/peaks";
    m_ui.ExpectFileDialog(CUiFileDialogResult{true, {QString::fromStdString(SampleStation(90005))}, {}});
    EXPECT_TRUE(Frame().ExecuteCommand(TC::kImportSite));
    ASSERT_EQ(m_ui.fileDialogs.size(), 1u);
    EXPECT_EQ(m_ui.fileDialogs[0].directory, "/tmp/peaks");
    EXPECT_EQ(m_ui.fileDialogs[0].mode, CUiFileDialogCall::Mode::OpenFile);
    EXPECT_EQ(m_ui.fileDialogs[0].nameFilters, QStringList{"XML (*.xml)"});
    ASSERT_NE(m_project->GetSiteOfInterest(), nullptr);
    EXPECT_EQ(m_project->GetSiteOfInterest()->GetNumber(), 90005u);
    // The remembered folder becomes the folder of the chosen file, not the one the dialog started
    // in.
    EXPECT_EQ(std::string(Frame().GetLastPeakFlowDirectory()), folder.string());
    EXPECT_TRUE(m_project->IsModified());
    // The project now has a site of interest, so Import Site switches off.
    EXPECT_FALSE(Frame().GetCommands().GetState(TC::kImportSite).enabled);
}

TEST_F(MainFrameCommandsTest, ACancelledOrRefusedImportSiteChangesNothing)
{
    Frame().CloseProject();
    ASSERT_TRUE(Frame().ExecuteCommand(TC::kNewProject));
    m_project = Frame().GetProject();
    ASSERT_FALSE(m_project->IsModified());
    const int methodYear = m_project->GetMethodYear();
    const bool locked = m_project->IsMethodYearLocked();

    // Cancelled, then a project file and a missing file chosen.
    const std::string wrong[] = {"", (kSamples / "project" / "sample.txml").string(),
                                 (kSamples / "dataset" / "missing.xml").string()};
    // An empty path means the dialog is cancelled; the other paths are a project file and a file
    // that does not exist.
    for (const std::string& path : wrong)
    {
        m_ui.messageBoxes.clear();
        if (path.empty())
        {
            // A default result is a cancelled dialog, so no message follows.
            m_ui.ExpectFileDialog(CUiFileDialogResult{});
        }
        else
        {
            m_ui.ExpectFileDialog(CUiFileDialogResult{true, {QString::fromStdString(path)}, {}});
            // Each refused file is told in one message box answered with OK.
            m_ui.ExpectMessageBox(QMessageBox::Ok);
        }
        Frame().ExecuteCommand(TC::kImportSite);
        EXPECT_EQ(m_ui.messageBoxes.size(), path.empty() ? 0u : 1u) << path;
        EXPECT_EQ(m_project->GetSiteOfInterest(), nullptr) << path;
        EXPECT_EQ(m_project->GetStationCount(), 0) << path;
        EXPECT_EQ(m_project->GetMethodYear(), methodYear) << path;
        EXPECT_EQ(m_project->IsMethodYearLocked(), locked) << path;
        // Nothing to save: Exit would not ask.
        EXPECT_FALSE(m_project->IsModified()) << path;
        // Import Site stays available after each refusal.
        EXPECT_TRUE(Frame().GetCommands().GetState(TC::kImportSite).enabled) << path;
    }
}

TEST_F(MainFrameCommandsTest, FileDialogsTellTheExtensionOfTheFilterTheyClosedOn)
{
    struct Case
    {
        CUiFileDialogResult result;
        std::vector<CExtString> files;
        const char* extension;
    };
    // The extension comes from the filter the dialog closed on, not from the file name: report.txt
    // under the HTML filter gives "html". A cancelled dialog still reports its filter, and an
    // empty filter writes an empty extension.
    const Case cases[] = {
        {{true, {"/r/report.txt"}, "HTML (*.html)"}, {"/r/report.txt"}, "html"},
        {{true, {"/r/report.pdf"}, "XML (*.xml)"}, {"/r/report.pdf"}, "xml"},
        {{false, {}, "PDF (*.pdf)"}, {}, "pdf"},
        {{true, {"/r/report.txt"}, ""}, {"/r/report.txt"}, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.extension);
        m_ui.ExpectFileDialog(c.result);
        // Starts non-empty, so the empty-filter case shows the extension was written, not left
        // alone.
        CExtString extension = "unset";
        CFileDialogRequest request;
        request.open = false;
        request.typeMask = FileTypeMask::kPdf | FileTypeMask::kHtml | FileTypeMask::kXml | FileTypeMask::kNoAllFiles;
        request.selectedExtension = &extension;
        EXPECT_EQ(Frame().PromptForFiles(request), c.files);
        EXPECT_EQ(extension, c.extension);
    }
}

TEST_F(MainFrameCommandsTest, PeakFlowDatasetsAsksToCloseWithoutADefault)
{
    // No default dataset: Cancel in the question runs the dialog again, OK
    // closes the window.
    Frame().GetPeakFlowsRegistry() = CPeakFlowsRegistry();
    Frame().show();
    m_project->SetModifiedFlag(false);
    // The answers are used in order: the dialog, Cancel to the question so the dialog runs again,
    // then OK to closing.
    m_ui.ExpectDialog(QDialog::Rejected);
    m_ui.ExpectMessageBox(QMessageBox::Cancel);
    m_ui.ExpectDialog(QDialog::Rejected);
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    EXPECT_TRUE(Frame().ExecuteCommand(TC::kPeakFlowDatasets));
    EXPECT_EQ(m_ui.dialogs.size(), 2u);
    EXPECT_EQ(m_ui.messageBoxes.back().text, "A default Peak Flow Dataset must be set, TARNEL will now close.");
    // The window closes once the command is done, asking about the project
    // as any close does.
    m_ui.ExpectMessageBox(QMessageBox::No);
    // The close runs from the event loop after the command returns, so events are processed before
    // checking.
    QCoreApplication::processEvents();
    EXPECT_FALSE(Frame().isVisible());
}

// The only dataset removed in Options > Peak Flow Datasets, the dialog left
// without a default, OK to closing, then Cancel at the save question: the
// program stays open, so the registry it shows and the one it uses (and
// keeps in the settings) agree again: it is put back, and said so. New
// Project then makes a project on that dataset.
TEST_F(MainFrameCommandsTest, ARefusedCloseForWantOfADatasetPutsTheRegistryBack)
{
    Frame().show();
    const CPeakFlowsDataset* registered = Frame().GetPeakFlowsRegistry().GetDefaultDataset();
    ASSERT_NE(registered, nullptr);
    ASSERT_EQ(Frame().GetPeakFlowsRegistry().GetDatasets().size(), 1u);
    const std::string name = registered->GetName();
    ASSERT_EQ(std::string(m_project->GetPeakFlowsDataset().GetName()), name);
    // Marked modified, so the close asks the save question that the test refuses.
    m_project->SetModifiedFlag(true);
    m_ui.ExpectMessageBox(QMessageBox::Yes);  // remove the dataset
    m_ui.ExpectDialog([](QDialog& dialog) {
        dialog.show();
        CSpreadGrid& grid = dynamic_cast<CDlgPeakFlowsRegistry&>(dialog).GetGrid();
        // Clicks the middle of the first cell to select the only dataset before Remove.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(0, 0)).center());
        dialog.findChild<QPushButton*>(QStringLiteral("remove"))->click();
        return static_cast<int>(QDialog::Rejected);
    });
    m_ui.ExpectMessageBox(QMessageBox::Ok);      // the program will close
    m_ui.ExpectMessageBox(QMessageBox::Cancel);  // the save question
    m_ui.ExpectMessageBox(QMessageBox::Ok);      // the registry put back
    EXPECT_TRUE(Frame().ExecuteCommand(TC::kPeakFlowDatasets));
    // Right after the command the registry is empty; it is put back only when the close is
    // refused, after the events below.
    EXPECT_TRUE(Frame().GetPeakFlowsRegistry().GetDatasets().empty());
    QCoreApplication::processEvents();
    // The removal question, the closing notice, the save question and the put-back notice.
    ASSERT_EQ(m_ui.messageBoxes.size(), 4u);
    EXPECT_EQ(m_ui.messageBoxes[1].text, "A default Peak Flow Dataset must be set, TARNEL will now close.");
    EXPECT_TRUE(m_ui.messageBoxes[2].text.startsWith("Your Project has been modified"));
    EXPECT_EQ(m_ui.messageBoxes[3].text.toStdString(),
              "TARNEL stays open, so the Peak Flow Dataset registry is put back as it was before Options > Peak "
              "Flow Datasets: '" + name + "' is the default dataset again.");
    EXPECT_TRUE(Frame().isVisible());
    EXPECT_EQ(Frame().GetProject(), m_project);
    const CPeakFlowsDataset* back = Frame().GetPeakFlowsRegistry().GetDefaultDataset();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::string(back->GetName()), name);
    EXPECT_EQ(Frame().GetPeakFlowsRegistry().GetDatasets().size(), 1u);
    EXPECT_EQ(std::string(m_project->GetPeakFlowsDataset().GetName()), name);

    // The project is still modified, so New Project asks first; No discards it.
    m_ui.ExpectMessageBox(QMessageBox::No);  // the save question
    EXPECT_TRUE(Frame().ExecuteCommand(TC::kNewProject));
    ASSERT_NE(Frame().GetProject(), nullptr);
    EXPECT_EQ(std::string(Frame().GetProject()->GetPeakFlowsDataset().GetName()), name);
    m_project = Frame().GetProject();
}

// With no default dataset New Project says what to do and makes nothing:
// the open project stays, unasked.
TEST_F(MainFrameCommandsTest, NewProjectWithoutADefaultDatasetSaysWhatToDo)
{
    Frame().GetPeakFlowsRegistry() = CPeakFlowsRegistry();
    m_project->SetModifiedFlag(true);
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    EXPECT_TRUE(Frame().ExecuteCommand(TC::kNewProject));
    ASSERT_EQ(m_ui.messageBoxes.size(), 1u);
    EXPECT_EQ(m_ui.messageBoxes[0].text,
              "A new project needs a default Peak Flow Dataset, and none is registered as the default.\n\nRegister "
              "the NRFA Peak Flow Dataset and make it the default under Options > Peak Flow Datasets, then choose "
              "New Project again.");
    EXPECT_EQ(Frame().GetProject(), m_project);
    // The project is neither replaced nor saved; it keeps its changes.
    EXPECT_TRUE(m_project->IsModifiedDeep());
    // Cleared so nothing later asks the save question.
    m_project->SetModifiedFlag(false);
}

TEST_F(MainFrameCommandsTest, SessionEndFollowsTheSaveQuestion)
{
    const QString question = "Your Project has been modified, would you like to save the changes?";
    // Cancel and No refuse; the project stays modified.
    for (const auto answer : {QMessageBox::Cancel, QMessageBox::No})
    {
        m_project->SetModifiedFlag(true);
        m_ui.ExpectMessageBox(answer);
        // False refuses the end of the session.
        EXPECT_FALSE(Frame().OnQueryEndSession());
        EXPECT_EQ(m_ui.messageBoxes.back().text, question);
        EXPECT_TRUE(m_project->IsModifiedDeep());
    }
    // Yes with a successful save allows it.
    const std::filesystem::path file = m_home.Path() / "session.txml";
    m_ui.ExpectMessageBox(QMessageBox::Yes);
    // Yes leads to a save dialog, answered with a file in the test's home folder.
    m_ui.ExpectFileDialog(CUiFileDialogResult{true, {QString::fromStdString(file.string())}, {}});
    EXPECT_TRUE(Frame().OnQueryEndSession());
    EXPECT_TRUE(std::filesystem::exists(file));
    // No project: allowed without a question.
    Frame().CloseProject();
    m_project = nullptr;
    // Any question asked below would raise this count.
    const std::size_t asked = m_ui.messageBoxes.size();
    EXPECT_TRUE(Frame().OnQueryEndSession());
    EXPECT_EQ(m_ui.messageBoxes.size(), asked);
}

TEST_F(MainFrameCommandsTest, HelpKeyOpensTheHomeFromAnyWindowAndTermsItsAddress)
{
    Frame().show();
    // A top-level edit outside the main window: F1 there must also open the help.
    QLineEdit edit;
    edit.show();
    QTest::keyClick(&edit, Qt::Key_F1);
    QTest::keyClick(Bar().GetTree(), Qt::Key_F1);
    ASSERT_EQ(m_ui.urls.size(), 2);
    // Both keys open the same address.
    EXPECT_EQ(m_ui.urls[0], m_ui.urls[1]);
    EXPECT_TRUE(m_ui.urls[0].startsWith("https://docs.tarnel.example.org")) << m_ui.urls[0].toStdString();
    // The terms command opens its own address, recorded as the last one.
    EXPECT_TRUE(Frame().ExecuteCommand(TC::kTermsAndConditions));
    EXPECT_EQ(m_ui.urls.back(), "https://www.brenmoor.example.com/tarnel/terms-and-conditions");
}

TEST_F(MainFrameCommandsTest, EditingKeysReachTheActiveView)
{
    Frame().show();
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    auto* view = new CCopyingView;
    auto* frame = new CFrmTarnelBase;
    // Create puts the view into the frame as its child.
    frame->Create({view});
    Frame().GetMdiArea()->setActiveSubWindow(frame);
    view->setFocus();
    // Focus and activation settle before the command states are refreshed, so copy and cut are
    // enabled.
    QCoreApplication::processEvents();
    Frame().RefreshCommands();
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)})
        QTest::keySequence(QApplication::focusWidget(), keys);
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete)})
        QTest::keySequence(QApplication::focusWidget(), keys);
    EXPECT_EQ(view->copies, 2);
    EXPECT_EQ(view->cuts, 2);
    // Nobody handles paste or undo: disabled.
    EXPECT_FALSE(Frame().GetCommands().GetState(TC::kPaste).enabled);
    EXPECT_FALSE(Frame().GetCommands().GetState(TC::kUndo).enabled);
}

}  // namespace

#include "MainFrameCommandsTest.moc"
