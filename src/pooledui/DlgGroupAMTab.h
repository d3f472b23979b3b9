#pragma once

// The "AM Data" page of the pooling-group members and its non-flood-years
// twin (method year 2025): each shows the grid of a fresh member sheet on
// every fill, rejected stations first, then the member rows.

#include <memory>

#include "pooledui/GroupMemberTab.h"

class CPoolingGroupSheet;

class CDlgGroupAMTab : public CGroupMemberTab
{
    Q_OBJECT

public:
    static constexpr unsigned kTemplate = 306;

    CDlgGroupAMTab(CGroupMembersTabCtrl* tabs, CPoolingGroup* group, CDocTarnelQOV* document);
    ~CDlgGroupAMTab() override;

    // The current sheet; null before the first fill.
    CPoolingGroupSheet* GetGroupSheet() const { return m_groupSheet.get(); }
    int GetTotalYears() const;

    void RemoveStation(int row) override;
    void AddStation() override;
    void SetGroup(CPoolingGroup* group) override;
    void FillGrid() override;
    void SetupGrid() override;

protected:
    CDlgGroupAMTab(unsigned templateId, const char* caption, bool nonFloodYears, CGroupMembersTabCtrl* tabs,
                   CPoolingGroup* group, CDocTarnelQOV* document);

private:
    bool m_nonFloodYears;
    std::unique_ptr<CPoolingGroupSheet> m_groupSheet;
};

class CDlgGroupAMNFYTab : public CDlgGroupAMTab
{
    Q_OBJECT

public:
    static constexpr unsigned kTemplate = 467;

    CDlgGroupAMNFYTab(CGroupMembersTabCtrl* tabs, CPoolingGroup* group, CDocTarnelQOV* document);

    // The non-flood-years page follows the AM page's change.
    void RemoveStation(int row) override;
    void AddStation() override;
};

// Builds the main window's station pool when it is not built yet.
void EnsureStationPool();
