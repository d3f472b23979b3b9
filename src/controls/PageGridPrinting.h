#pragma once

// Grids printed by the tab pages through the section pagination: one grid
// row a line, read through the grid's sheet model (display texts, row 0 the
// column headers).

#include <vector>

class CGridSheetModel;
class CPrintHelper;
struct CPrintLine;

// The printed width of each column from firstColumn to the grid's last: the
// widest display text of the column over all rows, the header row included,
// measured with two blanks appended, plus 2. Empty without a surface.
std::vector<int> CalcPrintColumnWidths(const CPrintHelper& helper, const CGridSheetModel& grid, int firstColumn);

// Prints rowCount grid rows from firstRow (row 0 the headers), each through
// CPrintHelper::PrintRow with the columns from firstColumn in the widths
// given; rows beyond the grid's last are not printed.
void PrintPageGridRows(CPrintHelper& helper, const CGridSheetModel& grid, int firstColumn,
                       const std::vector<int>& widths, int firstRow, int rowCount, CPrintLine& line);
