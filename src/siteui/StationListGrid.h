#pragma once

// Writing the station lists of the station manager and of the site picker
// into their read-only grids: the header row and column widths, and one row
// of texts and marks. Shared by both windows.

#include <functional>

class CGridSheetModel;
class CSpreadGrid;
struct CStationListRow;

// Column count, headers and widths (0: the grid's default) of a list; the
// grid becomes read-only without row labels.
void SetupStationListGrid(CSpreadGrid& grid, int columnCount, const std::function<const char*(int)>& header,
                          const std::function<double(int)>& width);

// Clears the cells of rows 1 to the row count (empty text, ordinary edit
// cell, not bold, white background, black text).
void ClearStationListRows(CGridSheetModel& sheet);

// Writes the row's texts (all columns but the last), bold and text colour.
void WriteStationListRow(CGridSheetModel& sheet, int row, const CStationListRow& texts);
