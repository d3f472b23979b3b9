#pragma once

// The operations through which the member tab control drives each of its
// grid pages.

class CPoolingGroup;

class CIDescriptorTab
{
public:
    virtual ~CIDescriptorTab() = default;

    // "Reject Station" for the grid row.
    virtual void RemoveStation(int row) = 0;
    // "Add Station".
    virtual void AddStation() = 0;
    // The selected row changed; the page refills.
    virtual void SelectRow(int row) = 0;
    // A (possibly new) group is to be shown.
    virtual void SetGroup(CPoolingGroup* group) = 0;
    virtual void OnGroupChanged() = 0;
    // Fills the grid completely.
    virtual void FillGrid() = 0;
    // Clears the grid and sets its base colours and alignment.
    virtual void SetupGrid() = 0;
    // Gives one row the selection colour.
    virtual void HighlightRow(int row) = 0;
};
