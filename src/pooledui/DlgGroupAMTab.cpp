/*
 * Drives the AM data grids of a pooling group's member page. One class serves both the AM data
 * page and the non-flood-years page: a flag chooses the headers and the mode passed to FillGrids.
 * Each FillGrid clears the top rows and builds a new CPoolingGroupSheet over the grid's sheet,
 * which fills the rejected grid and the member grids. Removing or adding a station loads the
 * station pool, refills so the sheet object matches the group, applies the change and refills
 * again. The non-flood-years page only refreshes.
 */
#include "pooledui/DlgGroupAMTab.h"

#include "controls/gridmodel/GridColour.h"
#include "controls/gridmodel/GridSheetModel.h"
#include "pooledui/GroupTree.h"
#include "pooledui/PoolingGroupSheet.h"
#include "project/FrameState.h"

namespace
{
// Wide enough for the longer header of the two pages.
constexpr std::array<double, CPoolingGroupSheet::kColumnCount> kAMWidths = {40, 14, 13, 9, 17, 20, 19, 22};
// SetupGrid clears at most this many rows.
constexpr int kClearedRows = 100;
}  // namespace

// Asks the frame's station pool for its pool and discards the result; with no frame state it does
// nothing.
void EnsureStationPool()
{
    if (CFrameState* frame = GetFrameState())
        frame->GetStationPool().GetStationPool();
}

CDlgGroupAMTab::CDlgGroupAMTab(CGroupMembersTabCtrl* tabs, CPoolingGroup* group, CDocTarnelQOV* document)
    : CDlgGroupAMTab(kTemplate, "AM Data", false, tabs, group, document)
{
}

CDlgGroupAMTab::CDlgGroupAMTab(unsigned templateId, const char* caption, bool nonFloodYears,
                               CGroupMembersTabCtrl* tabs, CPoolingGroup* group, CDocTarnelQOV* document)
    : CGroupMemberTab(templateId, caption, tabs, group, document), m_nonFloodYears(nonFloodYears)
{
    SetColumns(nonFloodYears ? CPoolingGroupSheet::kNonFloodYearsHeaders : CPoolingGroupSheet::kAmDataHeaders,
               kAMWidths);
}

CDlgGroupAMTab::~CDlgGroupAMTab() = default;

int CDlgGroupAMTab::GetTotalYears() const
{
    return m_groupSheet ? m_groupSheet->GetTotalYears() : 0;
}

void CDlgGroupAMTab::RemoveStation(int row)
{
    // The fill before the change makes sure m_groupSheet exists and matches the current group
    // before a row is removed.
    EnsureStationPool();
    FillGrid();
    if (m_groupSheet)
        m_groupSheet->RemoveRow(row);
    FillGrid();
}

void CDlgGroupAMTab::AddStation()
{
    EnsureStationPool();
    FillGrid();
    if (m_groupSheet)
        m_groupSheet->AddSite();
    FillGrid();
}

void CDlgGroupAMTab::SetGroup(CPoolingGroup* group)
{
    m_group = group;
    if (group != nullptr)
        FillGrid();
}

void CDlgGroupAMTab::SetupGrid()
{
    CGridSheetModel& sheet = GetSheet();
    // Clears rows 1 to min(100, row count): a 30-row sheet clears rows 1 to 30, and an empty sheet
    // returns at once.
    const CGridRange block{1, 1, sheet.GetColumnCount(), std::min(kClearedRows, sheet.GetRowCount())};
    if (block.lastRow < 1)
        return;
    sheet.ClearAll(block);
    sheet.SetBackColour(block, GridColour(kGridColourWhite));
    sheet.SetTextColour(block, GridColour(kGridColourBlack));
}

void CDlgGroupAMTab::FillGrid()
{
    if (m_group == nullptr)
        return;
    CGridSheetModel& sheet = GetSheet();
    sheet.SetRedraw(false);
    SetupGrid();
    // A new group sheet is made on each fill, and the previous one is destroyed.
    m_groupSheet = std::make_unique<CPoolingGroupSheet>(m_document, m_group, &sheet, true, true, GetGroupTree());
    m_groupSheet->FillRejectedGrid();
    m_groupSheet->FillGrids(m_nonFloodYears);
    // The selected row is highlighted again after the rebuild has reset the colours.
    HighlightRow(SelectedRow());
    sheet.SetRedraw(true);
}

CDlgGroupAMNFYTab::CDlgGroupAMNFYTab(CGroupMembersTabCtrl* tabs, CPoolingGroup* group, CDocTarnelQOV* document)
    : CDlgGroupAMTab(kTemplate, "AM Data - Non-flood years", true, tabs, group, document)
{
}

// This page removes nothing; it only reloads the pool and refills.
void CDlgGroupAMNFYTab::RemoveStation(int)
{
    EnsureStationPool();
    FillGrid();
}

void CDlgGroupAMNFYTab::AddStation()
{
    EnsureStationPool();
    FillGrid();
}
