// The project tree bar's width on the small laptop screen (1366 x 768, set
// by the layout area's test environment).

#include "shell/AppTestSupport.h"

#include "project/DocTarnelQOV.h"
#include "shell/WorkgroupDlgBar.h"
#include "stations/Station.h"

#include <QCoreApplication>
#include <QScreen>
#include <QTreeWidget>

#include <memory>

namespace tree_bar_width_test
{

using namespace app_test;
using TreeBarWidthTest = ShellAppTest;

// A new project's tree bar opens narrow; the site imported into it widens it
// so that the site's name shows whole, within a quarter of the screen, as a
// project opened from its file gets.
TEST_F(TreeBarWidthTest, ASiteAddedToANewProjectWidensTheTreeBar)
{
    PrepareSettings();
    ASSERT_TRUE(Start());
    ASSERT_EQ(Frame().screen()->geometry().width(), 1366) << "run through ctest (the screen's configuration)";
    CDocTarnelQOV* project = Frame().GetProject();
    ASSERT_NE(project, nullptr);
    CWorkgroupDlgBar* bar = Frame().GetWorkgroupBar();
    QCoreApplication::processEvents();
    ASSERT_TRUE(bar->isVisible());
    const int before = bar->width();
    EXPECT_LE(before, CWorkgroupDlgBar::kDefaultWidth);
    auto site = std::make_unique<CStation>();
    site->SetNumber(90040);
    site->SetName("Synthetic Water 90040 below the confluence with the Long Burn");
    project->AddStation(site, true);
    QCoreApplication::processEvents();
    const int most = Frame().screen()->availableGeometry().width() / CWorkgroupDlgBar::kMostScreenShare;
    EXPECT_GT(bar->width(), before);
    EXPECT_LE(bar->width(), most);
    // The label shows whole unless the bar stopped at its widest.
    const QTreeWidget* tree = bar->GetTree();
    if (bar->width() < most)
        EXPECT_LE(tree->columnWidth(0), tree->viewport()->width());
}

}  // namespace tree_bar_width_test
