#include "siteui/StationListGrid.h"

#include "controls/SpreadGrid.h"
#include "controls/gridmodel/GridColour.h"
#include "controls/gridmodel/GridSheetModel.h"
#include "project/StationListRow.h"

void SetupStationListGrid(CSpreadGrid& grid, int columnCount, const std::function<const char*(int)>& header,
                          const std::function<double(int)>& width)
{
    CGridSheetModel& sheet = grid.GetSheet();
    sheet.SetRedraw(false);
    sheet.SetColumnCount(columnCount);
    sheet.SetRowCount(1);
    sheet.SetRowLabelsShown(false);
    for (int column = 1; column <= columnCount; ++column)
    {
        sheet.SetText(column, 0, header(column));
        if (width(column) > 0.0)
            sheet.SetColumnWidth(column, width(column));
    }
    sheet.SetRedraw(true);
    grid.SetReadOnly(true);
}

void ClearStationListRows(CGridSheetModel& sheet)
{
    if (sheet.GetRowCount() > 0 && sheet.GetColumnCount() > 0)
        sheet.ClearAll({1, 1, sheet.GetColumnCount(), sheet.GetRowCount()});
}

void WriteStationListRow(CGridSheetModel& sheet, int row, const CStationListRow& texts)
{
    const int columns = static_cast<int>(texts.texts.size());
    for (int column = 1; column < columns; ++column)
        sheet.SetText(column, row, texts.texts[column - 1]);
    if (texts.boldColumns > 0)
        sheet.SetBold({1, row, texts.boldColumns, row}, true);
    if (texts.textColour >= 0 && texts.colourColumns > 0)
        sheet.SetTextColour({1, row, texts.colourColumns, row}, GridColour(texts.textColour));
}
