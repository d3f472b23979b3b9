/*
 * Widens one grid column, in character units, to fit its widest text.
 */
#include "siteui/GridColumnFit.h"

#include "controls/SpreadGrid.h"

#include <QFontMetrics>

#include <algorithm>

void FitGridColumnToTexts(CSpreadGrid& grid, int column, double minimumCharacters)
{
    CGridSheetModel& sheet = grid.GetSheet();
    // Columns count from 1; a column out of range is left as it is.
    if (column < 1 || column > sheet.GetColumnCount())
        return;
    const QFontMetrics metrics = grid.fontMetrics();
    int widest = 0;
    for (int row = 0; row <= sheet.GetRowCount(); ++row)
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(sheet.GetText(column, row)).trimmed()));
    // The width of '0' is the character unit, at least 1 so the division cannot divide by zero: 70
    // pixels of text at 7 per digit give 11.5 characters.
    const int digit = std::max(1, metrics.horizontalAdvance(QLatin1Char('0')));
    // One character of room beside the text.
    sheet.SetColumnWidth(column, std::max(minimumCharacters, static_cast<double>(widest) / digit + 1.5));
}
