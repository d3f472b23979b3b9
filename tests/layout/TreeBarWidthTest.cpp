// The project tree bar's width on the small laptop screen (1366 x 768, set
// by the layout area's test environment).

#include "shell/AppTestSupport.h"

#include "project/DocTarnelQOV.h"
#include "shell/WorkgroupDlgBar.h"
#include "stations/Station.h"

#include <QCoreApplication>
#include <QScreen>
#include <QTreeWidget>

#include <filesystem>
#include <functional>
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
    {
        EXPECT_LE(tree->columnWidth(0), tree->viewport()->width());
    }
}

// Each opening of a project (New, Open, an Open in place of an open
// project) fits the label column once, after the tree and the names are in
// place (a fit measures every label: some ms for a project of many
// groups); naming the shown project anew (a save under a longer name) fits
// it again, the same name shown again does not. After each, the labels show
// whole unless the bar stopped at its widest.
TEST_F(TreeBarWidthTest, EachOpeningFitsTheLabelsOnceAndTheyShowWhole)
{
    PrepareSettings();
    ASSERT_TRUE(Start());
    CWorkgroupDlgBar* bar = Frame().GetWorkgroupBar();
    const fs::path sample = kSamples / "project" / "sample.txml";
    const fs::path first = m_home.Path() / "first.txml";
    const fs::path second = m_home.Path() / "Catchments of the upper valley below the weir.txml";
    fs::copy_file(sample, first);
    fs::copy_file(sample, second);
    const fs::path renamed = m_home.Path() / "Catchments of the upper valley below the weir, reviewed.txml";
    struct Step
    {
        const char* name;
        std::function<bool()> run;
        int fits;
    };
    const Step steps[] = {
        {"Open", [&] { Frame().CloseProject(); return Frame().OpenProjectInstead(first.string()); }, 1},
        {"Open in place of an open project", [&] { return Frame().OpenProjectInstead(second.string()); }, 1},
        {"the same name shown again", [&] {
             bar->SetProjectName(QString::fromStdString(Frame().GetProject()->GetProjectStem()));
             return true;
         }, 0},
        {"a save under a new name", [&] { return Frame().GetProject()->SaveProject(renamed.string()); }, 1},
        {"New", [&] { return Frame().ReplaceWithNewProject(); }, 1},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        const int before = bar->GetFitCount();
        ASSERT_TRUE(step.run());
        EXPECT_EQ(bar->GetFitCount() - before, step.fits);
        QCoreApplication::processEvents();
        const int most = Frame().screen()->availableGeometry().width() / CWorkgroupDlgBar::kMostScreenShare;
        const QTreeWidget* tree = bar->GetTree();
        ASSERT_TRUE(bar->isVisible());
        if (bar->width() < most)
        {
            EXPECT_LE(tree->columnWidth(0), tree->viewport()->width());
        }
    }
}

}  // namespace tree_bar_width_test
