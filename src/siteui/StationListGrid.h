#pragma once

// Writing the station lists of the station manager and of the site picker
// into their read-only grids: the header row and column widths, and one row
// of texts and marks. Shared by both windows.

#include <functional>

class CGridSheetModel;
class CSpreadGrid;
struct CStationListRow;

// Column count, headers and widths (0: the grid's default) of a list; the
// grid becomes read-only without row labels, and a click or a key chooses one
// whole row.
void SetupStationListGrid(CSpreadGrid& grid, int columnCount, const std::function<const char*(int)>& header,
                          const std::function<double(int)>& width);

// What a command on the chosen row says when no row is shown as chosen.
inline constexpr const char* kChooseStationFirstText =
    "Choose a station first: click its row in the list, or move to it with the arrow keys.";

// The row (from 1) the grid shows as chosen: its current row while that row
// is selected, by mouse or keys; 0 when no row is shown as chosen.
int GetChosenStationRow(const CSpreadGrid& grid);
// Shows the row as chosen (current, selected and scrolled into view); a row
// outside the grid (0) leaves no row chosen and no current row.
void ShowChosenStationRow(CSpreadGrid& grid, int row);

// Clears the cells of rows 1 to the row count (empty text, ordinary edit
// cell, not bold, white background, black text).
void ClearStationListRows(CGridSheetModel& sheet);

// Writes the row's texts (all columns but the last), bold and text colour.
void WriteStationListRow(CGridSheetModel& sheet, int row, const CStationListRow& texts);
