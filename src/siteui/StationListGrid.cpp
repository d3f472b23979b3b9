/*
 * Shared grid routines for the station lists. SetupStationListGrid writes the header row and fixes
 * how the list behaves. GetChosenStationRow and ShowChosenStationRow read and set the chosen row,
 * and ClearStationListRows and WriteStationListRow fill the data rows. Sheet rows and columns
 * count from 1, with row 0 as the header, while the Qt view's model rows count from 0.
 */
#include "siteui/StationListGrid.h"

#include "controls/SpreadGrid.h"
#include "controls/gridmodel/GridColour.h"
#include "controls/gridmodel/GridSheetModel.h"
#include "project/StationListRow.h"

#include <QItemSelectionModel>

void SetupStationListGrid(CSpreadGrid& grid, int columnCount, const std::function<const char*(int)>& header,
                          const std::function<double(int)>& width)
{
    CGridSheetModel& sheet = grid.GetSheet();
    // Redraw stays off while the header and widths are written and is turned back on at the end,
    // so the grid repaints once.
    sheet.SetRedraw(false);
    sheet.SetColumnCount(columnCount);
    // The list starts with a single data row below the header.
    sheet.SetRowCount(1);
    sheet.SetRowLabelsShown(false);
    for (int column = 1; column <= columnCount; ++column)
    {
        sheet.SetText(column, 0, header(column));
        // A width of 0 or less leaves the grid's default width for that column.
        if (width(column) > 0.0)
            sheet.SetColumnWidth(column, width(column));
    }
    sheet.SetRedraw(true);
    grid.SetReadOnly(true);
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.setSelectionMode(QAbstractItemView::SingleSelection);
    // Home and End choose the first and the last row, as in any list (the
    // grid's own keys would move along the row).
    QObject::connect(
        &grid, &CSpreadGrid::KeyDown, &grid,
        [&grid](int& key, Qt::KeyboardModifiers modifiers) {
            // Shift with Home or End is left to the grid, as is every other key.
            if ((key != Qt::Key_Home && key != Qt::Key_End) || (modifiers & Qt::ShiftModifier))
                return;
            ShowChosenStationRow(grid, key == Qt::Key_Home ? 1 : grid.GetSheet().GetRowCount());
            // Zeroing the key through the reference keeps the grid from handling it too; the
            // direct connection runs this inside the emit, so the grid sees the change before it
            // goes on.
            key = 0;
        },
        Qt::DirectConnection);
}

int GetChosenStationRow(const CSpreadGrid& grid)
{
    const QModelIndex current = grid.currentIndex();
    // A current cell that is not selected does not count as chosen, for example after
    // ClearSelection.
    if (!current.isValid() || !grid.selectionModel()->isSelected(current))
        return 0;
    // Model rows count from 0 and sheet rows from 1: model row 2 is sheet row 3.
    return current.row() + 1;
}

void ShowChosenStationRow(CSpreadGrid& grid, int row)
{
    // The old selection goes first, so at most one row is selected afterwards.
    grid.ClearSelection();
    if (row < 1 || row > grid.GetSheet().GetRowCount())
    {
        // Without a current index, GetChosenStationRow returns 0 until a row is chosen again.
        grid.selectionModel()->clearCurrentIndex();
        return;
    }
    grid.SetActiveCell(1, row);
    grid.SelectBlock({-1, row, -1, row});
    // Scrolls to the current cell set just above, so the chosen row comes into view.
    grid.scrollTo(grid.currentIndex());
}

void ClearStationListRows(CGridSheetModel& sheet)
{
    // Skipped when there is no row or no column, so ClearAll never gets a range whose end lies
    // before its start.
    if (sheet.GetRowCount() > 0 && sheet.GetColumnCount() > 0)
        sheet.ClearAll({1, 1, sheet.GetColumnCount(), sheet.GetRowCount()});
}

void WriteStationListRow(CGridSheetModel& sheet, int row, const CStationListRow& texts)
{
    const int columns = static_cast<int>(texts.texts.size());
    // Text i goes to column i + 1, and the loop stops before the last text, so a row of five texts
    // fills columns 1 to 4.
    for (int column = 1; column < columns; ++column)
        sheet.SetText(column, row, texts.texts[column - 1]);
    // Bold and colour each cover columns 1 up to their own counts; a count of 0, or a negative
    // colour, leaves the row plain.
    if (texts.boldColumns > 0)
        sheet.SetBold({1, row, texts.boldColumns, row}, true);
    if (texts.textColour >= 0 && texts.colourColumns > 0)
        sheet.SetTextColour({1, row, texts.colourColumns, row}, GridColour(texts.textColour));
}
