#pragma once

// The "Catchment Descriptors" page of the pooling-group members: per member
// and rejected station its similarity distance and descriptors (the method
// year's twin of each paired descriptor shown, the other hidden) and, for
// stations of the project's dataset, a button to the archive's station page.

#include <memory>
#include <vector>

#include "pooledui/GroupMemberTab.h"

class CGridLinkColumn;

class CDlgGroupCDTab : public CGroupMemberTab
{
    Q_OBJECT

public:
    static constexpr unsigned kTemplate = 307;
    static constexpr int kLinkColumn = 13;

    CDlgGroupCDTab(CGroupMembersTabCtrl* tabs, CPoolingGroup* group, CDocTarnelQOV* document);
    ~CDlgGroupCDTab() override;

    void RemoveStation(int row) override;
    void AddStation() override;
    void SetGroup(CPoolingGroup* group) override;
    void FillGrid() override;
    void SetupGrid() override;

protected:
    void OnButtonColumns(int column, int row) override;

private:
    static void FillRow(CGroupMemberTab& page, CStation& station, int index, int row, bool rejected);

    std::unique_ptr<CGridLinkColumn> m_linkColumn;
    std::vector<double> m_memberDistances;    // of the fill under way
    std::vector<double> m_rejectedDistances;
    bool m_method2025 = false;
};
