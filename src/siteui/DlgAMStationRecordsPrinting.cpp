// The printed form of the annual maxima page: the date details and the gross
// period of record, then the rejected periods and the values as grids.

#include "controls/PageGridPrinting.h"
#include "controls/SpreadGrid.h"
#include "controls/WindowHelpers.h"
#include "series/AnnualMaxima.h"
#include "siteui/DlgAMStationRecords.h"
#include "stations/Station.h"

#include <QString>

int CDlgAMStationRecords::GetSectionHeadingLines(int section) const
{
    // Section 0 takes seven heading lines for its three text lines, two rules and line breaks.
    // Each grid section takes four.
    switch (section)
    {
    case 0:
        return 7;
    case 1:
    case 2:
        return 4;
    default:
        return 0;
    }
}

int CDlgAMStationRecords::GetSectionRowCount(int section) const
{
    // Each grid's row count includes its heading row. Without a station or an annual maxima record
    // the count is -1.
    const CAnnualMaxima* am = m_station ? m_station->GetAnnualMaxima() : nullptr;
    switch (section)
    {
    case 1:
        return am ? am->GetRejectedPeriodCount() + 1 : -1;
    case 2:
        return am ? am->GetValues().GetCount() + 1 : -1;
    default:
        return 0;
    }
}

void CDlgAMStationRecords::PrintSectionHeading(int section, CPrintLine& line)
{
    switch (section)
    {
    case 0:
        PrintText(windowTitle(), line);
        PrintRule(line);
        NextLine(line);
        // The caption of the start-month label, then the start-month text read back by id 1050.
        PrintText(GetPrintCaption(1125) + QStringLiteral(": ") + GetDlgItemTextString(this, 1050), line);
        PrintRule(line);
        NextLine(line);
        // The gross period line: the group caption, then the start and end captions each followed
        // by its value.
        PrintText(QStringLiteral("%1, %2: %3 %4: %5")
                      .arg(GetPrintCaption(1122), GetPrintCaption(1123), GetDlgItemTextString(this, 1006),
                           GetPrintCaption(1124), GetDlgItemTextString(this, 1007)),
                  line);
        break;
    case 1:
        PrintGridHeading(GetPrintCaption(1114), line);
        break;
    case 2:
        PrintGridHeading(windowTitle(), line);
        break;
    default:
        break;
    }
}

void CDlgAMStationRecords::PrintSectionRows(int section, int firstRow, int rowCount, CPrintLine& line)
{
    // Both grids are printed from column 1 with the page's stored print widths.
    if (section == 1)
        PrintPageGridRows(*this, m_rejected->GetSheet(), 1, m_printRejectedWidths, firstRow, rowCount, line);
    else if (section == 2)
        PrintPageGridRows(*this, m_values->GetSheet(), 1, m_printValueWidths, firstRow, rowCount, line);
}
