/*
 * Lays grid-model text out for print. CalcPrintColumnWidths measures every cell of each column on
 * the helper's surface, and PrintPageGridRows hands rows of display texts to
 * CPrintHelper::PrintRow, so the widths must come from the same grid and firstColumn.
 */
#include "controls/PageGridPrinting.h"

#include "controls/PrintHelper.h"
#include "controls/gridmodel/GridSheetModel.h"

#include <QString>

#include <algorithm>

namespace
{

QString PageGridCellText(const CGridSheetModel& grid, int column, int row)
{
    return QString::fromStdString(grid.GetDisplayText(column, row));
}

}  // namespace

std::vector<int> CalcPrintColumnWidths(const CPrintHelper& helper, const CGridSheetModel& grid, int firstColumn)
{
    std::vector<int> widths;
    if (!helper.GetSurface())
        return widths;
    for (int column = std::max(0, firstColumn); column <= grid.GetColumnCount(); ++column)
    {
        int widest = 0;
        for (int row = 0; row <= grid.GetRowCount(); ++row)
            widest = std::max(widest, helper.GetTextWidth(PageGridCellText(grid, column, row) + QStringLiteral("  ")));
        widths.push_back(widest + 2);
    }
    return widths;
}

void PrintPageGridRows(CPrintHelper& helper, const CGridSheetModel& grid, int firstColumn,
                       const std::vector<int>& widths, int firstRow, int rowCount, CPrintLine& line)
{
    // Clamped to the grid's last row: with firstRow 40 and rowCount 20 on a grid whose GetRowCount
    // is 50, 40+20-1=59 is cut to 50.
    const int lastRow = std::min(grid.GetRowCount(), firstRow + rowCount - 1);
    std::vector<QString> cells(widths.size());
    for (int row = std::max(0, firstRow); row <= lastRow; ++row)
    {
        for (std::size_t i = 0; i < cells.size(); ++i)
            cells[i] = PageGridCellText(grid, firstColumn + static_cast<int>(i), row);
        helper.PrintRow(cells, widths, line);
    }
}
