#include "controls/GridLinkColumn.h"

#include "controls/HelpPages.h"
#include "controls/SpreadButtons.h"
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
    if (const CStation* station = DonorGridStation(donorGroup, row))
        OpenStationInfoPage(station->GetNumber());
    return true;
}

bool CGridLinkColumn::OnClickMember(int column, int row, const CPoolingGroup* poolingGroup) const
{
    if (column != m_column)
        return false;
    if (const CStation* station = MemberGridStation(poolingGroup, row))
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
    return OnClickStationRow(column, row, record ? std::optional<std::uint32_t>(record->number) : std::nullopt);
}

bool CGridLinkColumn::OnClickStation(int column, int row, const CStation* station) const
{
    return OnClickStationRow(column, row, station ? std::optional<std::uint32_t>(station->GetNumber()) : std::nullopt);
}

bool CGridLinkColumn::OnClickStationRow(int column, int row, std::optional<std::uint32_t> number) const
{
    if (column != m_column)
        return false;
    if (number && row >= m_firstRow && row < m_firstRow + m_lastRow)
        OpenStationInfoPage(*number);
    return true;
}
