// The program's pooling-group tree: what the pooled windows tell it reaches
// the main window's tree bar.

#include "shell/ProjectWindowTestSupport.h"

#include "pooledui/WorkgroupGroupTree.h"
#include "shell/ExtTreeCtrl.h"

namespace
{

using namespace window_test;

using WorkgroupGroupTreeTest = ProjectWindowTest;

TEST_F(WorkgroupGroupTreeTest, MembersReachTheTreeBar)
{
    CIGroupTree* previous = GetGroupTree();
    InstallWorkgroupGroupTree();
    CIGroupTree* tree = GetGroupTree();
    ASSERT_NE(tree, nullptr);
    QTreeWidgetItem* beta = Bar().FindGroupItem(m_beta);
    ASSERT_NE(beta, nullptr);
    CStation* first = m_beta->GetMemberAt(0);
    CStation* added = m_project->AddStationFromFile(SampleStation(90008), false);
    CStation* front = m_project->AddStationFromFile(SampleStation(90009), false);
    ASSERT_NE(added, nullptr);
    ASSERT_NE(front, nullptr);

    // The last argument picks the side of the anchor station `first`: false puts `added` right
    // after it, and true puts `front` right before it. That gives the order front, first, added,
    // followed by the group's other member.
    tree->AddGroupStation(*m_beta, *added, first, false);
    tree->AddGroupStation(*m_beta, *front, first, true);
    // Four items: the group's two members plus the two stations added here.
    ASSERT_EQ(beta->childCount(), 4);
    EXPECT_EQ(CExtTreeCtrl::GetItemData(beta->child(0)), front);
    EXPECT_EQ(CExtTreeCtrl::GetItemData(beta->child(1)), first);
    EXPECT_EQ(CExtTreeCtrl::GetItemData(beta->child(2)), added);
    EXPECT_EQ(beta->child(2)->text(0).toStdString(), m_project->FormatStationLabel(added));

    // Removal drops only the tree item, so the count goes from 4 to 3.
    tree->RemoveGroupStation(*m_beta, *added);
    EXPECT_EQ(beta->childCount(), 3);
    // The objects are the dialogs' business: the group is unchanged.
    EXPECT_EQ(m_beta->GetStationCount(), 2);
    SetGroupTree(previous);
}

}  // namespace
