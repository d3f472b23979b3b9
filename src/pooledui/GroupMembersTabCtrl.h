#pragma once

// The pooling-group member pages under one tab strip: "AM Data",
// "AM Data - Non-flood years" (method year 2025 only), "Suitability" and
// "Catchment Descriptors". It keeps the selected row (from 1; 0 when nothing
// is selected) that every page highlights, and passes "Reject Station",
// "Add Station", a new row or a new group to every page in tab order. A
// selected member stays selected wherever the group's changes move its row;
// "Reject Station" acts only on the member the user selected, and after it
// nothing is selected until a row is chosen again. It asks for the room
// that shows the widest page's grid whole; a new group's pages start at
// their first row and column.

#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class CDlgGroupAMTab;
class CDlgGroupAMNFYTab;
class CDlgGroupCDTab;
class CDlgGroupSuitabilityTab;
class CDocTarnelQOV;
class CGroupMemberTab;
class CPoolingGroup;
class CStation;
class CTabCtrlExt;

class CGroupMembersTabCtrl : public QWidget
{
    Q_OBJECT

public:
    CGroupMembersTabCtrl(CDocTarnelQOV* document, CPoolingGroup* group, QWidget* parent = nullptr);
    ~CGroupMembersTabCtrl() override;

    // "Reject Station" on the selected member's row, then the group update.
    // Once the member is rejected nothing is selected, so that a second
    // press (the second click of a double click) finds no target; with no
    // member selected it does nothing. A rejection the user declines keeps
    // the selection.
    void RemoveSelectedStation();
    // "Add Station", then the group update; a selected member stays
    // selected in its new row.
    void AddStation();
    // A row below 1 is ignored; otherwise every page refills with it.
    void SetSelectedRow(int row);
    // Every page refills with the group; for another group than before,
    // each page's grid shows its first row and column, and row 1 is
    // selected as in a new control. For the same group a selected member
    // stays selected in its row, and a member that left takes the
    // selection with it.
    void SetGroup(CPoolingGroup* group);
    // The selected row, 0 when nothing is selected.
    int GetSelectedRow() const { return m_selectedRow; }
    // The members' station-years counted by the AM page's sheet.
    int GetTotalYears() const;

    CTabCtrlExt& GetTabs() const { return *m_tabs; }
    const std::vector<CGroupMemberTab*>& GetPages() const { return m_pages; }
    CDlgGroupAMTab* GetAMPage() const { return m_amPage; }
    CDlgGroupAMNFYTab* GetNonFloodYearsPage() const { return m_nfyPage; }
    CDlgGroupSuitabilityTab* GetSuitabilityPage() const { return m_suitabilityPage; }
    CDlgGroupCDTab* GetDescriptorPage() const { return m_cdPage; }
    CPoolingGroup* GetGroup() const { return m_group; }

    void SelectTab(int index);

    // The tab strip above the widest page, each page as large as its grid
    // asks (every column shown).
    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect DisplayArea() const;
    // The pages in the order "Reject Station" and "Add Station" run them.
    std::vector<CGroupMemberTab*> ChangeOrder() const;
    void SendGroupUpdate();
    // The member in the selected row, or null.
    const CStation* SelectedMember() const;
    // Keeps the selected member's station number, so that the selection
    // can follow it when the group changes.
    void RememberSelectedMember();
    // The selection after the group changed: the selected member's row now,
    // a row below the members while it still is one, else nothing.
    void FollowSelection();
    // Every page refills, so that the highlight follows the selected row.
    void RefillPages();
    // No cell of any page's grid stays marked by an earlier click.
    void ClearGridSelections();

    CDocTarnelQOV* m_document;
    CPoolingGroup* m_group;
    int m_selectedRow = 1;
    // The number of the member selected, when a member's row is.
    std::optional<std::uint32_t> m_selectedNumber;
    int m_current = 0;
    CTabCtrlExt* m_tabs = nullptr;
    std::vector<CGroupMemberTab*> m_pages;  // children, in tab order
    CDlgGroupAMTab* m_amPage = nullptr;
    CDlgGroupAMNFYTab* m_nfyPage = nullptr;
    CDlgGroupSuitabilityTab* m_suitabilityPage = nullptr;
    CDlgGroupCDTab* m_cdPage = nullptr;
};
