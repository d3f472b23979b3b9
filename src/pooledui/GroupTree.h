#pragma once

// What the pooled-analysis windows tell the project tree when a pooling
// group gains or loses a member. The program installs the tree bar's
// implementation; tests pass a recorder. Without one nothing is told.

class CPoolingGroup;
class CStation;

class CIGroupTree
{
public:
    virtual ~CIGroupTree() = default;
    // Puts the station's item under the group's item: after the item of
    // after, or first when first is set (after is then ignored).
    virtual void AddGroupStation(CPoolingGroup& group, CStation& station, CStation* after, bool first) = 0;
    // Deletes the station's item under the group's item.
    virtual void RemoveGroupStation(CPoolingGroup& group, CStation& station) = 0;
};

// The program's tree (not owned), null until the tree bar installs itself.
CIGroupTree* GetGroupTree();
// Installs the program's tree (null: none) and returns the one it replaces.
CIGroupTree* SetGroupTree(CIGroupTree* tree);
