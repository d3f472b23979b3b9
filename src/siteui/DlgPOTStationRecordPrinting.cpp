// The printed form of the peaks-over-threshold page: the threshold and the
// period of record, then the gaps, the rejected periods and the peaks as
// grids. A page printed before it was ever shown is first filled for the
// document's current station; its redrawing, left off by that fill, is
// switched back on when the printing clears the page.

#include "controls/PageGridPrinting.h"
#include "controls/SpreadGrid.h"
#include "controls/WindowHelpers.h"
#include "project/DocTarnelQOV.h"
#include "series/PeakOverThreshold.h"
#include "siteui/DlgPOTStationRecord.h"
#include "stations/Station.h"

#include <QLabel>
#include <QString>

#include <fmt/printf.h>

#include <charconv>
#include <string>

namespace
{

// The threshold as shown, read as a number (0 when the text is none).
double PotPrintedThreshold(const QString& text)
{
    const std::string digits = text.trimmed().toStdString();
    double value = 0.0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

}  // namespace

int CDlgPOTStationRecord::SetupPage(CPrintSurface& surface)
{
    if (!m_station)
    {
        CDocTarnelQOV* document = GetDocument() ? GetDocument() : GetProjectDocument();
        if (CStation* station = document ? document->GetCurrentStation() : nullptr)
        {
            FillGrid(station, false);
            // The snapshot a later Cancel goes back to, as when a station is
            // first shown.
            TakeSnapshot();
            m_filledForPrinting = true;
        }
    }
    const int lines = CDlgStationRecordPageBase::SetupPage(surface);
    m_printGapWidths = CalcPrintColumnWidths(*this, m_gaps->GetSheet(), 1);
    return lines;
}

void CDlgPOTStationRecord::Clear()
{
    m_printGapWidths.clear();
    if (m_filledForPrinting)
    {
        m_filledForPrinting = false;
        for (CSpreadGrid* grid : {m_values, m_gaps, m_rejected})
            grid->GetSheet().SetRedraw(true);
        setUpdatesEnabled(true);
        update();
    }
    CDlgStationRecordPageBase::Clear();
}

bool CDlgPOTStationRecord::HasPrintedSeries() const
{
    if (!m_station)
        return false;
    const CPeakOverThreshold& record = Record();
    return record.GetValues().GetCount() > 0 || record.GetGapCount() > 0 || record.GetRejectedPeriodCount() > 0;
}

int CDlgPOTStationRecord::GetSectionHeadingLines(int section) const
{
    switch (section)
    {
    case 0:
        return 7;
    case 1:
    case 2:
    case 3:
        return 4;
    default:
        return 0;
    }
}

int CDlgPOTStationRecord::GetSectionRowCount(int section) const
{
    if (section < 1 || section > 3)
        return 0;
    if (!HasPrintedSeries())
        return -1;
    const CPeakOverThreshold& record = Record();
    switch (section)
    {
    case 1:
        return record.GetGapCount() + 1;
    case 2:
        return record.GetRejectedPeriodCount() + 1;
    default:
        return record.GetValues().GetCount() + 1;
    }
}

void CDlgPOTStationRecord::PrintSectionHeading(int section, CPrintLine& line)
{
    switch (section)
    {
    case 0:
        PrintText(windowTitle(), line);
        PrintRule(line);
        NextLine(line);
        PrintText(QString::fromStdString(fmt::sprintf("Threshold: %5.3f", PotPrintedThreshold(m_threshold->text()))),
                  line);
        PrintRule(line);
        NextLine(line);
        // A station without a peaks-over-threshold record has no period.
        if (!m_station || !Record().HasRecordPeriod())
            PrintText(QStringLiteral("Period of record: none"), line);
        else
            PrintText(QStringLiteral("Period of record, Start: %1, Finish: %2")
                          .arg(GetDlgItemTextString(this, 1006), GetDlgItemTextString(this, 1007)),
                      line);
        break;
    case 1:
        PrintGridHeading(GetPrintCaption(1115), line);
        break;
    case 2:
        PrintGridHeading(GetPrintCaption(1114), line);
        break;
    case 3:
        PrintGridHeading(windowTitle(), line);
        break;
    default:
        break;
    }
}

void CDlgPOTStationRecord::PrintSectionRows(int section, int firstRow, int rowCount, CPrintLine& line)
{
    switch (section)
    {
    case 1:
        PrintPageGridRows(*this, m_gaps->GetSheet(), 1, m_printGapWidths, firstRow, rowCount, line);
        break;
    case 2:
        PrintPageGridRows(*this, m_rejected->GetSheet(), 1, m_printRejectedWidths, firstRow, rowCount, line);
        break;
    case 3:
        PrintPageGridRows(*this, m_values->GetSheet(), 1, m_printValueWidths, firstRow, rowCount, line);
        break;
    default:
        break;
    }
}
