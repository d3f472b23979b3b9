#pragma once

// The common part of the pooling-group member pages: a tab page holding one
// read-only grid with its column headers, the group and project it shows
// (neither owned) and the tab control that keeps the selected row. A click
// on the grid first goes to the page's button columns, then selects the row
// on every page.

#include <array>
#include <cstdint>
#include <span>

#include "controls/TabDialog.h"
#include "pooledui/DescriptorTab.h"

class CDocTarnelQOV;
class CGridSheetModel;
class CGroupMembersTabCtrl;
class CPoolingGroup;
class CSpreadGrid;
class CStation;

// The member-row selection colour.
inline constexpr std::uint32_t kGroupSelectionColour = 0xC2D3EE;  // (194, 211, 238)

class CGroupMemberTab : public CTabDialog, public CIDescriptorTab
{
    Q_OBJECT

public:
    CGroupMemberTab(unsigned templateId, const char* caption, CGroupMembersTabCtrl* tabs, CPoolingGroup* group,
                    CDocTarnelQOV* document);
    ~CGroupMemberTab() override;

    CSpreadGrid& GetGrid() const { return *m_grid; }
    CGridSheetModel& GetSheet() const;
    CPoolingGroup* GetGroup() const { return m_group; }
    CDocTarnelQOV* GetPageDocument() const { return m_document; }

    void SelectRow(int row) override;
    void OnGroupChanged() override {}
    void HighlightRow(int row) override;

protected:
    void OnInitDialog() override;
    // Column headers (column 1 onwards) and their widths in characters.
    void SetColumns(std::span<const char* const> headers, std::span<const double> widths);
    // The page's button columns see the click first; false when none took it.
    virtual void OnButtonColumns(int column, int row);
    int SelectedRow() const;

    // The suitability and descriptor layout: member i in row i + 1, then,
    // with rejected stations, "Rejected Stations" in row n + 2 and rejected
    // station j in row n + 3 + j. Sizes the grid to n + m + 3 rows, runs
    // SetupGrid, fills
    // each station row through fillRow and greys columns 1 to greyColumns
    // from row n + 1 on.
    using StationRowFiller = void (*)(CGroupMemberTab& page, CStation& station, int index, int row, bool rejected);
    void FillStationRows(int greyColumns, StationRowFiller fillRow);
    // Empties the whole grid, white with black text; columns 2 onwards
    // centred.
    void ClearCentredGrid();

    CGroupMembersTabCtrl* m_tabs;
    CPoolingGroup* m_group;
    CDocTarnelQOV* m_document;

private:
    void OnGridClick(int column, int row);
    // The arrow keys, Page Up and Down, Home and End choose a row as a
    // click does, so that "Reject Station" acts on the row the user moved to.
    void OnGridLeaveCell(int column, int row, int newColumn, int newRow);

    CSpreadGrid* m_grid = nullptr;
};
