// The pooled dashboard opened from the main window as a new group's is
// opened: no group hint follows the opening, so its caption is the one the
// window opens with.

#include "shell/ProjectWindowTestSupport.h"

#include "controls/FrmTarnelBase.h"
#include "pooledui/ViewGroupDashboard.h"
#include "pooling/PoolingGroup.h"

#include <QMdiSubWindow>

#include <string>
#include <utility>

namespace
{

using DashboardOpeningTest = window_test::ProjectWindowTest;

TEST_F(DashboardOpeningTest, CaptionNamesTheGroupsUrbanAdjustmentFromTheStart)
{
    window_test::CScopedTemplates templates;
    templates.Add<CFrmTarnelBase, CViewGroupDashboard>("CViewGroupDashboard", "CFrmTarnelBase");
    Frame().resize(1366, 768);
    Frame().show();
    const std::pair<bool, const char*> cases[] = {
        {false, "Pooled & QMED analysis dashboard  Beta - rural. Method: 2008"},
        {true, "Pooled & QMED analysis dashboard  Beta - urban. Method: 2008"},
    };
    for (const auto& [urban, caption] : cases)
    {
        m_beta->SetUrbanAdjustment(urban);
        m_project->SetActivePoolingGroup(m_beta);
        Record();
        QMdiSubWindow* frame = Frame().OnPooledDashboard();
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(frame->findChild<CViewGroupDashboard*>(), nullptr);
        EXPECT_TRUE(Hints().empty()) << urban;
        EXPECT_EQ(frame->windowTitle().toStdString(), caption);
        frame->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace
