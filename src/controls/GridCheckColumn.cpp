/*
 * Makes a grid column into check boxes and toggles a clicked cell by writing its stored text as
 * "1" or "0". Setup must run first so that clicks can be matched to the column.
 */
#include "controls/GridCheckColumn.h"

#include "controls/SpreadGrid.h"
#include "controls/gridmodel/GridSheetModel.h"

#include <string>

void CGridCheckColumn::Setup(int lastRow, int firstRow, int column, CSpreadGrid& grid)
{
    m_lastRow = lastRow;
    m_firstRow = firstRow;
    m_column = column;
    // An empty range still keeps the numbers, so clicks are still matched to the column, but no
    // cell is formatted.
    if (lastRow < firstRow)
        return;
    CGridSheetModel& sheet = grid.GetSheet();
    const CGridRange block{column, firstRow, column, lastRow};
    sheet.SetCellType(block, CGridCellType::CheckBox());
    sheet.SetAlignment(block, EGridAlign::Centre);
}

bool CGridCheckColumn::IsChecked(CSpreadGrid& grid, int row) const
{
    const CExtString text = GetGridCellText(grid, row, m_column);
    // Only the exact text "1" counts as ticked: "0", an empty text or "11" read as unticked.
    return text.size() == 1 && text.front() == '1';
}

bool CGridCheckColumn::OnClick(int column, int row, CSpreadGrid& grid) const
{
    if (column != m_column)
        return false;
    SetCell(grid, row, IsChecked(grid, row));
    return true;
}

void CGridCheckColumn::SetCell(CSpreadGrid& grid, int row, bool wasTicked) const
{
    grid.GetSheet().SetText(m_column, row, wasTicked ? "0" : "1");
}
