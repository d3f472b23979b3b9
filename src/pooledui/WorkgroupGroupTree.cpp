/*
 * Passes group-membership changes on to the main window's workgroup bar. Each call looks up the
 * frame and bar again, and does nothing when either is missing.
 */
#include "pooledui/WorkgroupGroupTree.h"

#include "shell/FrmTarnelQOV.h"
#include "shell/WorkgroupDlgBar.h"

void CWorkgroupGroupTree::AddGroupStation(CPoolingGroup& group, CStation& station, CStation* after, bool first)
{
    CFrmTarnelQOV* frame = GetMainFrame();
    if (CWorkgroupDlgBar* bar = frame ? frame->GetWorkgroupBar() : nullptr)
        bar->AddGroupStation(&group, &station, first ? nullptr : after, first);
}

void CWorkgroupGroupTree::RemoveGroupStation(CPoolingGroup& group, CStation& station)
{
    CFrmTarnelQOV* frame = GetMainFrame();
    if (CWorkgroupDlgBar* bar = frame ? frame->GetWorkgroupBar() : nullptr)
        bar->RemoveGroupStation(&group, &station);
}

void InstallWorkgroupGroupTree()
{
    // The static instance lives as long as the program, so the pointer SetGroupTree keeps stays
    // valid.
    static CWorkgroupGroupTree tree;
    SetGroupTree(&tree);
}
