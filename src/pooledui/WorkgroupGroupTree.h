#pragma once

// The program's pooling-group tree: the member items of the main window's
// project tree bar. Changes go to the bar of the main window that exists at
// the time of the call; without a main window nothing happens.

#include "pooledui/GroupTree.h"

class CWorkgroupGroupTree : public CIGroupTree
{
public:
    void AddGroupStation(CPoolingGroup& group, CStation& station, CStation* after, bool first) override;
    void RemoveGroupStation(CPoolingGroup& group, CStation& station) override;
};

// Installs the program's tree (SetGroupTree); called once at start.
void InstallWorkgroupGroupTree();
