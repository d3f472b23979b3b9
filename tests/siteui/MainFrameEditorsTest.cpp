// The settings editors run from the main window: its settings-editor table
// and the program's default return periods written when it closes.

#include "shell/AppTestSupport.h"

#include "controls/SpreadGrid.h"

#include "project/DocTarnelQOV.h"
#include "project/ReturnPeriodSettings.h"
#include "shell/DistributionMethodMask.h"
#include "shell/SettingsEditors.h"
#include "siteui/ReturnPeriodsDialog.h"
#include "siteui/SiteSettingsEditors.h"

#include <QAbstractButton>

namespace
{

class MainFrameEditorsTest : public app_test::ShellAppTest
{
};

TEST_F(MainFrameEditorsTest, RunnersAndTheDefaultReturnPeriods)
{
    PrepareSettings();
    ASSERT_TRUE(Start());
    Frame().NewProject();
    CDocTarnelQOV* project = Frame().GetProject();
    ASSERT_NE(project, nullptr);

    // Without a runner the frame answers Cancel; a scripted runner is used.
    const SettingsEditorRunner saved = SetSettingsEditorRunner(HostSettingsEditor::ReturnPeriods, {});
    EXPECT_EQ(Frame().RunSettingsEditor(HostSettingsEditor::ReturnPeriods, *project, nullptr),
              HostDialogResult::Cancel);
    int calls = 0;
    SetSettingsEditorRunner(HostSettingsEditor::ReturnPeriods, [&](CDocTarnelQOV& document, CPoolingGroup*, QWidget* parent) {
        ++calls;
        EXPECT_EQ(&document, project);
        EXPECT_EQ(parent, &Frame());
        return HostDialogResult::Ok;
    });
    EXPECT_TRUE(project->RunReturnPeriodsDialog());
    EXPECT_EQ(calls, 1);
    // The group editors stay with the pooled dialogs.
    RegisterSiteSettingsEditors();
    EXPECT_EQ(Frame().RunSettingsEditor(HostSettingsEditor::GroupSiteDistribution, *project, nullptr),
              HostDialogResult::Cancel);

    // The real editor: "Set Default" makes the list the program's at once.
    m_ui.ExpectDialog([](QDialog& d) {
        auto& dialog = dynamic_cast<CReturnPeriodsDialog&>(d);
        dialog.GetGrid().CommitUserText(1, 20, "3");
        d.findChild<QAbstractButton*>(QStringLiteral("1616"))->click();
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(project->RunReturnPeriodsDialog());
    const std::vector<int> expected{2, 3, 5, 10, 20, 25, 30, 50, 75, 100, 200, 500, 1000};
    EXPECT_EQ(Frame().GetReturnPeriods(), expected);
    Frame().CloseProject();
    EXPECT_TRUE(Frame().close());
    EXPECT_NE(ReadSetting("Return Periods", "ReturnPeriods"), "<absent>");
    EXPECT_EQ(ReadReturnPeriods(SettingsPath()), expected);
    SetSettingsEditorRunner(HostSettingsEditor::ReturnPeriods, saved);
}

}  // namespace
