/*
 * Shows a station's annual maximum series and its rejected periods, and applies edits straight to
 * that record. OnUpdate takes a station from the document's hints and takes a snapshot only when
 * the station changes. FillGrid then rebuilds the year-type and start-month statics, the gross
 * period, the non-flood counts, the values grid and the rejected-periods grid. Each edit command
 * first checks IsActive, then changes the record and sends an update hint. The echo of that hint
 * comes back through OnUpdate and refills the page. The handlers share m_station with the base
 * page, along with the clicked row m_valueRow, the period row m_periodRow and the selected block
 * m_valuesBlock.
 */
#include "siteui/DlgAMStationRecords.h"

#include "controls/DlgEditModeControl.h"
#include "controls/QtMessageService.h"
#include "controls/SpreadGrid.h"
#include "controls/UiHooks.h"
#include "project/DocTarnelQOV.h"
#include "project/FrameState.h"
#include "project/ViewHints.h"
#include "series/AnnualMaxima.h"
#include "series/StationGap.h"
#include "series/StationValue.h"
#include "stations/StringTable.h"
#include "siteui/DlgQOVRejected.h"
#include "siteui/DlgStationDetailsKey.h"
#include "siteui/InterfaceColours.h"
#include "siteui/RecordPageSupport.h"
#include "siteui/SiteDialogHelpers.h"
#include "stations/Station.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QLabel>
#include <QAction>
#include <QMenu>
#include <QVBoxLayout>

#include <fmt/printf.h>

#include <algorithm>

using namespace record_page;

namespace
{

// Row 0 of each grid holds the headings, so the value or period at index i sits on row i + 1.
constexpr int kColumnYear = 1;
constexpr int kColumnDate = 2;
constexpr int kColumnFlow = 3;
// Columns of the rejected-periods grid.
constexpr int kColumnStartYear = 1;
constexpr int kColumnEndYear = 2;

// The years a rejected period can name in a record without values or
// periods.
constexpr int kEarliestPeriodYear = 1000;
// Fallback limits for the rejected-periods grid. They cap both the integer cells and the years
// OnRejectedChange accepts when the record gives no water-year range.
constexpr int kLatestPeriodYear = 9998;
// The gross period of a record without values.
constexpr char kNoGrossPeriod[] = "None";

// The years the rejected-periods grid takes: the record's water years.
std::pair<int, int> PeriodYearRange(const CAnnualMaxima& record)
{
    int first = kEarliestPeriodYear;
    int last = kLatestPeriodYear;
    // When GetWaterYearRange fails, the fallback pair is returned whole, even if the call wrote
    // into first or last.
    if (!record.GetWaterYearRange(first, last))
        return {kEarliestPeriodYear, kLatestPeriodYear};
    return {first, last};
}

// The year starts the page recognises.
const CDate kWaterYearStart(1997, 10, 1, 9, 0, 0);
// FillGrid compares only month and day with these dates. ApplyYearType copies them as the record's
// year start.
const CDate kCalendarYearStart(1997, 1, 1);

// The cells from column 1 to lastColumn on one row, so a whole value row is formatted as one
// block.
CGridRange RowCells(int row, int lastColumn)
{
    return {1, row, lastColumn, row};
}

// The year start moved to year, one second before the next year start: the
// last second of that water year.
CDate EndOfWaterYear(const CDate& yearStart, int year)
{
    CDate end = yearStart;
    // With a 1 October 09:00 start and year 2000, this gives 1 October 2001 09:00, and one second
    // less is 1 October 2001 08:59:59.
    end.SetYear(year + 1);
    end.SubtractSecond();
    return end;
}

// Gives the row label of a statics group the control id it prints under.
void NameAmStaticsRowLabel(QGroupBox& box, const char* text, const char* id)
{
    // Only the first label in the box with that text and no object name gets the id. A box without
    // such a label is left unchanged.
    for (QLabel* label : box.findChildren<QLabel*>())
        if (label->text() == QString::fromUtf8(text) && label->objectName().isEmpty())
        {
            label->setObjectName(QString::fromUtf8(id));
            return;
        }
}

}  // namespace

CDlgAMStationRecords::CDlgAMStationRecords()
    : CDlgStationRecordPageBase({kTemplateId, "Annual Maxima", "Edit AM", 3, kHintRecordChanged, kHintStationSaved})
{
    // The snapshot of the record that Cancel restores, kept under kSnapshotElement.
    m_snapshot = std::make_unique<record_page::CRecordSnapshot<CAnnualMaxima>>(kSnapshotElement);
    QWidget* content = GetContent();

    // The year and flow headings set here are replaced by SetColumnHeaders with the year-type text
    // and the station's units.
    CGridSheetModel& values = m_values->GetSheet();
    values.SetColumnCount(3);
    values.SetText(kColumnYear, 0, "Water year");
    values.SetText(kColumnDate, 0, "Date");
    values.SetText(kColumnFlow, 0, "Cumecs");
    values.SetColumnWidth(kColumnYear, 11.37);
    values.SetColumnWidth(kColumnDate, 12.75);
    values.SetColumnWidth(kColumnFlow, 12.5);

    CGridSheetModel& rejected = m_rejected->GetSheet();
    rejected.SetText(kColumnStartYear, 0, "Start Year");
    rejected.SetText(kColumnEndYear, 0, "End Year");
    rejected.SetColumnWidth(kColumnStartYear, 10.0);
    rejected.SetColumnWidth(kColumnEndYear, 10.0);

    // PrintSectionHeading reads 1050, 1006 and 1007 back by these ids.
    m_grossStart = MakeValueStatic("1006", content);
    m_grossEnd = MakeValueStatic("1007", content);
    m_startMonth = MakeValueStatic("1050", content);
    m_yearType = MakeValueStatic("1072", content);
    m_totalYears = MakeValueStatic("1008", content);
    m_nonFloodYears = MakeValueStatic("1009", content);
    m_nonFloodPercent = MakeValueStatic("1010", content);
    // Text shown until a station is filled in.
    m_yearType->setText(QStringLiteral("Water year"));

    QGroupBox* dates = MakeStaticsGroup("Date details", nullptr,
                                        {{"Year type:", m_yearType}, {"Start month:", m_startMonth}}, content);
    QGroupBox* gross =
        MakeStaticsGroup("Gross period of record", "1122", {{"Start:", m_grossStart}, {"End:", m_grossEnd}}, content);
    QGroupBox* nonFlood = MakeStaticsGroup("Non-flood years", nullptr,
                                           {{"Total years:", m_totalYears},
                                            {"Non-flood years:", m_nonFloodYears},
                                            {"Non-flood years %:", m_nonFloodPercent}},
                                           content);
    // These ids, with 1122 on the gross group, are the captions PrintSectionHeading asks for.
    NameAmStaticsRowLabel(*dates, "Start month:", "1125");
    NameAmStaticsRowLabel(*gross, "Start:", "1123");
    NameAmStaticsRowLabel(*gross, "End:", "1124");
    PlacePanels(dates, gross, nonFlood);
}

CDlgAMStationRecords::~CDlgAMStationRecords() = default;

CAnnualMaxima& CDlgAMStationRecords::Record() const
{
    // The station's annual maxima record is dereferenced without a check, so m_station must be set
    // and must have that record.
    return *m_station->GetAnnualMaxima();
}

CBaseRecord& CDlgAMStationRecords::GetRecord() const
{
    return Record();
}

void CDlgAMStationRecords::ShowWarning(int stringId)
{
    record_page::ShowWarning(this, stringId);
}

void CDlgAMStationRecords::ShowPlain(int stringId)
{
    record_page::ShowPlain(this, stringId);
}

// --- Update and fill

void CDlgAMStationRecords::OnUpdate(CIDocView*, unsigned hint, CObject* object)
{
    // Objects other than stations are ignored, and so are hints that carry neither the AM-data bit
    // nor the station-details bit.
    auto* station = dynamic_cast<CStation*>(object);
    if (station == nullptr || (hint & kHintRecordChanged) == 0)
        return;
    // When the base page declines the switch, the update is dropped and the current station and
    // grids stay as they are.
    if (!SettleEditForOtherStation(station, hint))
        return;
    // A snapshot is taken only for a new station. The page's own edit echoes therefore refill the
    // grids without replacing the state Cancel restores.
    const bool changed = station != m_station;
    m_station = station;
    if (changed)
        TakeSnapshot();
    FillGrid();
}

void CDlgAMStationRecords::FillGrid()
{
    if (!m_station)
        return;
    // Repaints are held back for the whole fill and released together at the end.
    setUpdatesEnabled(false);
    CAnnualMaxima& record = Record();
    const CDate yearStart = record.GetStartMonth();

    // The year type comes from the record's own year start, which the fill
    // never changes.
    if (yearStart.CompareMonthDay(kWaterYearStart) == 0)
        ApplyYearType(1, false);
    else if (yearStart.CompareMonthDay(kCalendarYearStart) == 0)
        ApplyYearType(0, false);
    else
    {
        // The text is read before ApplyYearType(2, false) stores "User defined year" as the
        // record's type, so the label shows the record's previous type. The start month is then
        // overwritten with the record's own month instead of 1 February.
        const CExtString text = record.GetYearType() + " year";
        ApplyYearType(2, false);
        m_yearType->setText(ToQString(text));
        m_startMonth->setText(ToQString(yearStart.Format(CDate::kStyleMonth)));
    }
    SetColumnHeaders();

    // Gross period: from the start of the first water year to the last day
    // of the last one; none without values.
    if (record.GetValues().GetCount() == 0)
    {
        m_grossStart->setText(QString::fromLatin1(kNoGrossPeriod));
        m_grossEnd->setText(QString::fromLatin1(kNoGrossPeriod));
    }
    else
        ShowGrossPeriod(record, yearStart);

    // Without any document, rejected periods are counted with flag 0.
    CDocTarnelQOV* document = GetDocument() ? GetDocument() : GetProjectDocument();
    const int useRejected = document ? document->GetUseRejectedPeriods() : 0;
    const int total = record.GetValueCount(CBaseRecord::kCountAll, useRejected, 0);
    const int nonFlood = record.GetValueCount(CBaseRecord::kCountNonFloodYears, useRejected, 1);
    // For example, 40 years with 3 non-flood years give 7.50. With no years the percentage is 0.00
    // instead of a division by zero.
    const float percent = total > 0 ? static_cast<float>(nonFlood) / static_cast<float>(total) * 100.0f : 0.0f;
    m_totalYears->setText(QString::fromStdString(fmt::sprintf("%i", total)));
    m_nonFloodYears->setText(QString::fromStdString(fmt::sprintf("%i", nonFlood)));
    m_nonFloodPercent->setText(QString::fromStdString(fmt::sprintf("%0.2f", percent)));

    FillValues(record, yearStart, useRejected);
    FillRejected(record, yearStart);

    setUpdatesEnabled(true);
    update();
}

void CDlgAMStationRecords::ShowGrossPeriod(const CAnnualMaxima& record, const CDate& yearStart)
{
    // The start is the year start placed in the first value's year, moved back a year when that
    // falls after the first value. With a 1 October 09:00 start and a first value on 15 March
    // 1980, 1 October 1980 is later, so 1 October 1979 is shown.
    const CDate first = record.GetFirstDate(1);
    CDate start = yearStart;
    start.SetYear(first.GetYear());
    if (start > first)
        start.SetYear(first.GetYear() - 1);
    m_grossStart->setText(ToQString(start.Format(CDate::kStyleYear)));
    // The end is one day before the year start in the last value's year, moved on a year unless it
    // is already after the last value. For a last value on 20 November 1990 this gives 30
    // September 1990, then 30 September 1991.
    const CDate last = record.GetLastDate(1);
    CDate end = yearStart;
    end.SetYear(last.GetYear());
    end = CDate(end.GetOleDateTime().AddSeconds(-86400));
    if (!(end > last))
        end.SetYear(end.GetYear() + 1);
    m_grossEnd->setText(ToQString(end.Format(CDate::kStyleDayMonthYear)));
}

void CDlgAMStationRecords::FillValues(CAnnualMaxima& record, const CDate& yearStart, int useRejected)
{
    CGridSheetModel& sheet = m_values->GetSheet();
    sheet.SetRedraw(false);
    const int count = record.GetValues().GetCount();
    sheet.SetRowCount(GridRowCount(count));
    // All texts and the selection are cleared before refilling, so rows from an earlier station or
    // an earlier fill do not survive.
    sheet.ClearTexts(CGridRange::All());
    m_values->ClearSelection();
    sheet.SetCellType(CGridRange::Columns(kColumnYear, kColumnYear), CGridCellType::StaticText());
    sheet.SetCellType(CGridRange::Columns(kColumnDate, kColumnDate),
                      CGridCellType::Date(kGridEarliestDate, kGridLatestDate)
                          .WithAllowedInputText("Enter the date of the annual maximum as day, month and four-digit "
                                                "year (for example 15 12 1998), in the years 1000 to 2199."));
    sheet.SetCellType(CGridRange::Columns(kColumnFlow, kColumnFlow), CGridCellType::Real(3, 0.0, 9999.999));
    sheet.SetAlignment(CGridRange::All(), EGridAlign::Centre);

    const std::uint32_t white = CGridSheetModel::kDefaultBackColour;
    const std::uint32_t black = CGridSheetModel::kDefaultTextColour;
    const std::uint32_t missingColour = GetInterfaceColour(EInterfaceColour::Missing);
    const std::uint32_t ignoreColour = GetInterfaceColour(EInterfaceColour::Ignore);
    const std::uint32_t maxColour = GetInterfaceColour(EInterfaceColour::Max);
    const std::uint32_t minColour = GetInterfaceColour(EInterfaceColour::Min);
    float maxFlow = 0.0f;
    float minFlow = 0.0f;
    CDate extremeDate;
    // Only the two flows are used. extremeDate is overwritten by the second call and not read.
    const bool hasMax = record.GetMaxValue(maxFlow, extremeDate, useRejected);
    const bool hasMin = record.GetMinValue(minFlow, extremeDate, useRejected);

    const CGapList& periods = record.GetRejectedPeriods();
    CStationValue value;
    for (int index = 0; index < count; ++index)
    {
        const int row = index + 1;
        std::uint32_t back = white;
        std::uint32_t fore = black;
        bool inside = false;
        bool locked = false;
        // When the value can't be read, the row stays blank, white and unlocked.
        if (record.GetValue(index, value))
        {
            const CDate& date = value.GetDate();
            sheet.SetText(kColumnYear, row, fmt::sprintf("%ld", static_cast<long>(date.GetWaterYear(yearStart))));
            // A value counts as inside when any rejected period contains its date. Inside values
            // are shown bold and never get max or min shading.
            inside = std::any_of(periods.begin(), periods.end(),
                                 [&](const auto& period) { return period->CompareDate(date) == 0; });
            // Rejected values show only their water year, with no date or flow, and are locked
            // against typing.
            if (value.GetStatus() == CStationValue::kStatusRejected)
            {
                back = missingColour;
                locked = true;
            }
            else
            {
                // The date is written as a number zero-padded to eight digits. OnValuesChange
                // parses the same number back with SetDateNumber(number, 1).
                sheet.SetText(kColumnDate, row, fmt::sprintf("%8.8ld", static_cast<long>(date.GetDateNumber(1))));
                sheet.SetText(kColumnFlow, row, fmt::sprintf("%f", value.GetValue()));
                // Ignored values change only the text colour and are left out of max and min
                // shading.
                if (value.GetStatus() == CStationValue::kStatusIgnored)
                    fore = ignoreColour;
                else if (!inside)
                {
                    if (hasMax && value.GetValue() >= maxFlow)
                        back = maxColour;
                    // Min is tested after max, so a value that is both, such as the only value of
                    // a record, ends up with the min colour.
                    if (hasMin && minFlow >= value.GetValue())
                        back = minColour;
                }
            }
        }
        // The lock, bold, text colour and back colour apply to the block selected here until
        // EndBlock.
        sheet.SelectBlock(RowCells(row, kColumnFlow));
        sheet.SetLocked(locked);
        sheet.SetBold(inside);
        sheet.SetTextColour(fore);
        sheet.SetBackColour(back);
        sheet.EndBlock();
    }
    FormatSpareValueRow(count, kColumnFlow);
    sheet.SetRedraw(true);
}

void CDlgAMStationRecords::FillRejected(CAnnualMaxima& record, const CDate& yearStart)
{
    CGridSheetModel& sheet = m_rejected->GetSheet();
    sheet.SetRedraw(false);
    const int count = record.GetRejectedPeriodCount();
    sheet.SetRowCount(GridRowCount(count, 2));
    sheet.ClearTexts(CGridRange::All());
    m_rejected->ClearSelection();
    // The integer cells accept only the record's water-year range, or 1000 to 9998 without one.
    const auto [firstYear, lastYear] = PeriodYearRange(record);
    sheet.SetCellType(CGridRange::All(), CGridCellType::Integer(firstYear, lastYear));
    sheet.SetAlignment(CGridRange::All(), EGridAlign::Centre);
    CStationGap period;
    for (int index = 0; index < count; ++index)
    {
        // A period that can't be read leaves its row blank.
        if (!record.GetRejectedPeriod(index, period))
            continue;
        // The end is the last second of the period's last year.
        sheet.SetText(kColumnStartYear, index + 1, fmt::sprintf("%d", period.GetStart().GetYear()));
        sheet.SetText(kColumnEndYear, index + 1, fmt::sprintf("%d", period.GetEnd().GetWaterYear(yearStart)));
    }
    sheet.SetRedraw(true);
}

void CDlgAMStationRecords::SetYearType(int type)
{
    ApplyYearType(type, true);
}

void CDlgAMStationRecords::ApplyYearType(int type, bool offerYearStart)
{
    // Type 0 and any value other than 1 or 2 fall through to the calendar year.
    CDate start = kCalendarYearStart;
    const char* text = "Calender year";
    if (type == 1)
    {
        start = kWaterYearStart;
        text = "Water year";
    }
    else if (type == 2)
    {
        // The user-defined year starts on 1 February at 09:00.
        start = CDate(1997, 2, 1, 9, 0, 0);
        text = "User defined year";
    }
    m_yearType->setText(QString::fromUtf8(text));
    m_startMonth->setText(ToQString(start.Format(CDate::kStyleMonth)));
    if (m_station)
    {
        // The year start is written only through SetYearType. A fill passes false, but the type
        // text is still stored whenever a station is shown.
        if (offerYearStart)
            Record().SetYearStart(start);
        Record().SetYearType(CExtString(std::string(text)));
    }
    SetColumnHeaders();
}

void CDlgAMStationRecords::SetColumnHeaders()
{
    CGridSheetModel& sheet = m_values->GetSheet();
    // The year column takes whatever the year-type label now says, including a user-defined type
    // set by FillGrid.
    sheet.SetText(kColumnYear, 0, m_yearType->text().toStdString());
    if (m_station)
        sheet.SetText(kColumnFlow, 0, m_station->GetUnits());
}

// --- Snapshot and editing

bool CDlgAMStationRecords::TakeSnapshot()
{
    // Snapshots are keyed by station number. Without a station nothing is taken and the result is
    // false.
    return m_station && m_snapshot->Take(Record(), static_cast<int>(m_station->GetNumber()));
}

bool CDlgAMStationRecords::HasSnapshot() const
{
    return m_station && m_snapshot->IsTakenFor(static_cast<int>(m_station->GetNumber()));
}

bool CDlgAMStationRecords::RestoreSnapshot()
{
    return m_station && m_snapshot->Restore(Record(), static_cast<int>(m_station->GetNumber()));
}

bool CDlgAMStationRecords::SnapshotWasModified() const
{
    // m_snapshot is created in the constructor, so it is never null here.
    return m_snapshot->WasModified();
}

void CDlgAMStationRecords::Refill()
{
    FillGrid();
}

// --- Selections

std::vector<CDate> CDlgAMStationRecords::SelectedValueDates(bool forMissing) const
{
    return record_page::SelectedValueDates(Record(), *m_values, m_valuesBlock, m_valueRow, forMissing);
}

int CDlgAMStationRecords::FindValueIndex(const CDate& date) const
{
    return record_page::FindValueIndex(Record(), date);
}

// --- Commands

void CDlgAMStationRecords::OnMissing()
{
    if (!IsActive())
        return;
    CAnnualMaxima& record = Record();
    bool failed = false;
    CStationValue value;
    {
        // The hold lasts for the whole loop and ends before the warning and the hint are sent.
        const CBaseRecord::CRevivalHold hold(record);
        for (const CDate& date : SelectedValueDates(true))
        {
            const int index = FindValueIndex(date);
            if (index < 0 || !record.GetValue(index, value))
                continue;
            // Rejected values become valid. Valid and ignored values both become rejected.
            const int status = value.GetStatus() == CStationValue::kStatusRejected ? CStationValue::kStatusValid
                                                                                   : CStationValue::kStatusRejected;
            if (!record.SetValueStatus(index, status))
                failed = true;
        }
    }
    // A failure doesn't stop the loop: the other dates are still changed and one warning covers
    // them all.
    if (failed)
        ShowWarning(StringId::kUnableToModifyValues);
    SendHint(kHintRecordChanged);
}

void CDlgAMStationRecords::OnExcludeWithinProject()
{
    if (!IsActive())
        return;
    CAnnualMaxima& record = Record();
    bool failed = false;
    CStationValue value;
    for (const CDate& date : SelectedValueDates(false))
    {
        const int index = FindValueIndex(date);
        // Rejected values are skipped, matching the menu, which disables this command for them.
        if (index < 0 || !record.GetValue(index, value) || value.GetStatus() == CStationValue::kStatusRejected)
            continue;
        // The status toggles between ignored and valid. The record is marked modified only when a
        // value becomes ignored.
        int status = CStationValue::kStatusValid;
        if (value.GetStatus() != CStationValue::kStatusIgnored)
        {
            status = CStationValue::kStatusIgnored;
            record.SetModified(1);
        }
        if (!record.SetValueStatus(index, status))
            failed = true;
    }
    if (failed)
        ShowWarning(StringId::kUnableToModifyValues);
    // Only the AM-data hint is sent here, without the station-details bit.
    SendHint(ViewHint::kAmData);
}

void CDlgAMStationRecords::OnAddValue()
{
    if (!IsActive())
        return;
    CAnnualMaxima& record = Record();
    const CDate yearStart = record.GetStartMonth();
    CDate date = yearStart;
    // The new value goes at the year start in the year after the last value's water year, at noon
    // with flow 0. A last water year of 1995 gives the year start set to 1996.
    date.SetYear(record.GetLastDate(1).GetWaterYear(yearStart) + 1);
    date.SetTimeToNoon();
    auto value = std::make_unique<CStationValue>(date, 0.0f);
    if (!record.AddValue(value))
    {
        ShowWarning(StringId::kUnableToAddValue);
        return;
    }
    SendHint(kHintRecordChanged);
}

bool CDlgAMStationRecords::DeleteValuesByDate(const std::vector<CDate>& dates)
{
    return record_page::DeleteValuesByDate(Record(), dates, this);
}

void CDlgAMStationRecords::OnDeleteValue()
{
    if (!IsActive())
        return;
    CAnnualMaxima& record = Record();
    // A selected block removes its rows by date. Otherwise only the right-clicked row m_valueRow
    // is removed.
    if (m_values->IsBlockSelected())
    {
        if (!DeleteValuesByDate(SelectedValueDates(false)))
            ShowWarning(StringId::kUnableToRemoveValues);
    }
    else if (!record.RemoveValue(m_valueRow))
        ShowWarning(StringId::kUnableToRemoveValues);
    // Missing years are trimmed and the hint is sent even when a removal failed.
    record.TrimMissingYears();
    SendHint(kHintRecordChanged);
}

void CDlgAMStationRecords::OnIncreaseByOneYear()
{
    if (!IsActive())
        return;
    CAnnualMaxima& record = Record();
    CStationGap period;
    CDate start;
    // The new period starts at the end of the clicked period, else at the end of the last period,
    // else at the last value's date.
    if (record.GetRejectedPeriod(m_periodRow, period))
        start = period.GetEnd();
    else if (const CStationGap* lastPeriod = record.GetLastRejectedPeriod())
        start = lastPeriod->GetEnd();
    else
        start = record.GetLastDate(1);
    CDate end = start;
    end.SetYear(start.GetYear() + 1);
    // The period spans one year less one second. A start of 30 September 1990 08:59:59 ends at 30
    // September 1991 08:59:58.
    end.SubtractSecond();
    auto added = std::make_unique<CStationGap>(start, end);
    if (!record.AddRejectedPeriod(added))
    {
        ShowWarning(StringId::kUnableToAddGap);
        return;
    }
    SendHint(kHintRecordChanged);
}

// --- Context menus

void CDlgAMStationRecords::OnValuesRightClick(int, int, int row, int x, int y)
{
    if (!IsActive())
        return;
    // The grid row becomes a value index, so the heading row gives -1.
    m_valueRow = row - 1;
    QMenu menu(this);
    menu.setTitle(QStringLiteral("AM Record menu"));
    QAction* missing = AddMenuCommand(menu, "&Missing", &CDlgAMStationRecords::OnMissing);
    missing->setCheckable(true);
    QAction* exclude = AddMenuCommand(menu, "&Exclude within project", &CDlgAMStationRecords::OnExcludeWithinProject);
    exclude->setCheckable(true);
    AddMenuCommand(menu, "&Add value", &CDlgAMStationRecords::OnAddValue);
    QAction* remove = AddMenuCommand(menu, "&Delete value", &CDlgAMStationRecords::OnDeleteValue);

    const CAnnualMaxima& record = Record();
    // Checks and disabling apply only when the menu is for a single row. A block keeps every
    // command enabled.
    if (IsSingleRowMenu(*m_values, m_valuesBlock, record.GetValues().GetCount()))
    {
        CStationValue value;
        // The heading row, or a row without a readable value such as the spare row, disables the
        // commands that need a value.
        if (row <= 0 || !record.GetValue(m_valueRow, value))
        {
            remove->setEnabled(false);
            exclude->setEnabled(false);
            missing->setEnabled(false);
        }
        else if (value.GetStatus() == CStationValue::kStatusRejected)
        {
            // Rejected values show Missing checked and can't be excluded.
            missing->setChecked(true);
            exclude->setEnabled(false);
        }
        else if (value.GetStatus() == CStationValue::kStatusIgnored)
            exclude->setChecked(true);
    }
    CUiHooks::RunPopupMenu(menu, m_values->mapToGlobal(QPoint(x, y)));
}

// --- Grid events

void CDlgAMStationRecords::OnValuesKeyDown(int& key, Qt::KeyboardModifiers)
{
    // Only the Delete key acts, and only on a selected block of whole value rows up to the flow
    // column.
    if (!IsActive() || !IsDeleteKey(key) || !m_values->IsBlockSelected() || !IsRowBlock(m_valuesBlock, kColumnFlow))
        return;
    CAnnualMaxima& record = Record();
    if (!DeleteValuesByDate(SelectedValueDates(false)))
        ShowWarning(StringId::kUnableToRemoveValues);
    record.TrimMissingYears();
    // The record is marked modified and the AM-data hint is sent even when a removal failed. The
    // selection is cleared after the refill.
    record.SetModified(1);
    SendHint(ViewHint::kAmData);
    m_values->ClearSelection();
}

bool CDlgAMStationRecords::AskAddingIntoPeriod(int period, int initialChoice)
{
    return record_page::AskAddingIntoPeriod(Record(), period, initialChoice, this);
}

void CDlgAMStationRecords::OnValuesChange(int column, int row)
{
    // Typing in the water-year column is ignored, since those cells are static text.
    if (!IsActive() || (column != kColumnDate && column != kColumnFlow))
        return;
    CAnnualMaxima& record = Record();
    const int index = row - 1;
    CExtString text = GetGridCellText(*m_values, row, column);
    CStationValue value;
    // The spare row has no value. hasValue is then false and a new value is added instead.
    const bool hasValue = record.GetValue(index, value);
    // The edited value is found again by its date after any question, since
    // an answer may remove values and so move the indices.
    const CDate oldDate = value.GetDate();
    // When the old date is no longer found after the question, the edited copy is added as a new
    // value instead of being changed in place.
    auto applyToEdited = [&](auto change, std::unique_ptr<CStationValue> copy) {
        const int now = FindValueIndex(oldDate);
        if (now >= 0)
            change(now);
        else if (!record.AddValue(copy))
            ShowWarning(StringId::kUnableToAddValue);
    };

    if (column == kColumnDate)
    {
        long number = 0;
        CDate date;
        if (text.GetLong(number) && date.SetDateNumber(static_cast<int>(number), 1))
        {
            if (hasValue)
            {
                // A changed date keeps the old value's time of day.
                int hour = 0, minute = 0, second = 0;
                oldDate.GetTime(hour, minute, second);
                date.SetTime(hour, minute, second);
                const int period = record.FindRejectedPeriod(date);
                // Nothing happens when the date is unchanged or the question about a rejected
                // period is cancelled.
                if (date != oldDate && (period < 0 || AskAddingIntoPeriod(period, -1)))
                {
                    auto copy = std::make_unique<CStationValue>(value);
                    copy->SetDate(date);
                    applyToEdited(
                        [&](int now) {
                            // The record refuses the new date with the one-value-per-year warning.
                            if (!record.ChangeValueDate(now, date))
                                ShowWarning(StringId::kAmOneValuePerYear);
                        },
                        std::move(copy));
                }
            }
            else
            {
                // A date typed on the spare row makes a new value at noon with flow 0.
                date.SetTimeToNoon();
                const int period = record.FindRejectedPeriod(date);
                if (period < 0 || AskAddingIntoPeriod(period, -1))
                {
                    auto added = std::make_unique<CStationValue>(date, 0.0f);
                    if (!record.AddValue(added))
                        ShowWarning(StringId::kUnableToAddValue);
                }
            }
        }
    }
    else
    {
        float flow = 0.0f;
        if (text.GetFloat(flow))
        {
            if (hasValue)
            {
                const int period = record.FindRejectedPeriod(oldDate);
                if (period < 0 || AskAddingIntoPeriod(period, 0))
                {
                    auto copy = std::make_unique<CStationValue>(value);
                    copy->SetValue(flow);
                    applyToEdited(
                        [&](int now) {
                            // An unchanged flow leaves the record alone.
                            if (flow != value.GetValue() && !record.SetValue(now, flow))
                                ShowWarning(StringId::kUnableToModifyValues);
                        },
                        std::move(copy));
                }
            }
            else
            {
                // A flow typed on the spare row gets the year start in the year after the last
                // value's water year.
                const CDate yearStart = record.GetStartMonth();
                CDate date = yearStart;
                date.SetYear(record.GetLastDate(1).GetWaterYear(yearStart) + 1);
                auto added = std::make_unique<CStationValue>(date, flow);
                if (!record.AddValue(added))
                    ShowWarning(StringId::kUnableToAddValue);
            }
        }
    }
    // This runs even when the text didn't parse, so the refill from the echo puts the record's
    // value back into the cell.
    record.SetModified(1);
    SendHint(kHintRecordChanged);
}

void CDlgAMStationRecords::OnRejectedChange(int column, int row)
{
    if (!IsActive())
        return;
    CAnnualMaxima& record = Record();
    CExtString text = GetGridCellText(*m_rejected, row, column);
    long year = 0;
    const CDate yearStart = record.GetStartMonth();
    CDate start = yearStart;
    const auto [firstYear, lastYear] = PeriodYearRange(record);
    // The year must parse, lie in the grid's year range and be accepted by SetYear, or the record
    // is left unchanged.
    if (text.GetLong(year) && year >= firstYear && year <= lastYear && start.SetYear(static_cast<int>(year)))
    {
        CStationGap period;
        if (record.GetRejectedPeriod(row - 1, period))
        {
            CDate newStart = period.GetStart();
            CDate newEnd = period.GetEnd();
            // The start column moves the start to the year start of the typed year. The end column
            // moves the end to the last second of that water year.
            if (column == kColumnStartYear)
                newStart = start;
            else
                newEnd = EndOfWaterYear(yearStart, static_cast<int>(year));
            if (!record.ReplaceRejectedPeriod(row - 1, CStationGap(newStart, newEnd)))
                ShowPlain(StringId::kUnableToModifyGap);
        }
        else
        {
            // A year typed on a new row makes a one-year period. With a 1 October 09:00 start,
            // 1985 gives 1 October 1985 09:00 to 1 October 1986 08:59:58.
            auto added = std::make_unique<CStationGap>(start, EndOfWaterYear(yearStart, static_cast<int>(year)));
            if (!record.AddRejectedPeriod(added))
                ShowPlain(StringId::kUnableToAddGap);
        }
    }
    // The record is marked modified and the hint is sent even when nothing changed, so the refill
    // restores the typed cell.
    record.SetModified(1);
    SendHint(kHintRecordChanged);
}
