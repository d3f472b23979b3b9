/*
 * Puts station-page buttons into one grid column and maps a clicked row to a station, with one
 * click operation for each kind of grid. Setup records the column, and every click operation
 * compares against it first. A click in the column returns true even when no station is found, so
 * the owner treats it as handled.
 */
#include "controls/GridLinkColumn.h"

#include "controls/HelpPages.h"
#include "controls/SpreadGrid.h"
#include "controls/gridmodel/GridSheetModel.h"
#include "pooling/DonorGroup.h"
#include "pooling/PoolingGroup.h"
#include "pooling/StationScale.h"
#include "stations/Station.h"

#include <utility>

CGridLinkColumn::CGridLinkColumn(std::string caption) : m_caption(std::move(caption))
{
}

void CGridLinkColumn::Setup(int lastRow, int firstRow, int column, CGridSheetModel& grid)
{
    m_lastRow = lastRow;
    m_firstRow = firstRow;
    m_column = column;
    // SetCellType takes no range here, so it acts on the cells selected just before; EndBlock then
    // closes that selection.
    grid.SelectBlock({column, firstRow, column, lastRow});
    grid.SetCellType(CGridCellType::ButtonWithCaption(m_caption));
    grid.EndBlock();
}

void CGridLinkColumn::Setup(int lastRow, int firstRow, int column, CSpreadGrid& grid)
{
    Setup(lastRow, firstRow, column, grid.GetSheet());
}

bool CGridLinkColumn::OnClickDonor(int column, int row, const CDonorGroup* donorGroup) const
{
    if (column != m_column)
        return false;
    // Rows 0 and 1 hold no candidates: row 2 opens candidate 0, and row 5 opens candidate 3.
    if (donorGroup && row >= 2)
        if (const CStation* station = donorGroup->GetCandidateAt(row - 2))
            OpenStationInfoPage(station->GetNumber());
    return true;
}

bool CGridLinkColumn::OnClickMember(int column, int row, const CPoolingGroup* poolingGroup) const
{
    if (column != m_column)
        return false;
    // Row 1 is member 0. With 4 members, rows 1 to 4 open members 0 to 3, and row 5 does nothing.
    if (poolingGroup && row >= 1 && row <= poolingGroup->GetStationCount())
        if (const CStation* station = poolingGroup->GetMemberAt(row - 1))
            OpenStationInfoPage(station->GetNumber());
    return true;
}

bool CGridLinkColumn::OnClickRecord(int column, int, const CStationScale* record) const
{
    if (column != m_column)
        return false;
    if (record)
        OpenStationInfoPage(record->number);
    return true;
}

bool CGridLinkColumn::OnClickStation(int column, int row, const CStationScale* record) const
{
    if (column != m_column)
        return false;
    // IsStationRow accepts rows from the first row up to the first row plus the stored last-row
    // number. With a first row of 2 and a last-row number of 10, rows 2 to 11 qualify.
    if (record && IsStationRow(row))
        OpenStationInfoPage(record->number);
    return true;
}

bool CGridLinkColumn::OnClickStation(int column, int row, const CStation* station) const
{
    if (column != m_column)
        return false;
    if (station && IsStationRow(row))
        OpenStationInfoPage(station->GetNumber());
    return true;
}
