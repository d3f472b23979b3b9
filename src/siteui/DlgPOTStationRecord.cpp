/*
 * The peaks-over-threshold page of a station record, built on the record page base that supplies
 * the values and rejected-period grids, RunEdit, SendHint and the edit-mode panel. This page adds
 * a gaps grid, the period-of-record and threshold statics, and a "Has merged gaps" label. OnUpdate
 * calls FillGrid when the station changes or the hint asks for a refill, and FillGrid fills all
 * three grids from the station's record. Grid events and menu commands change the record and then
 * send a hint. Right-clicks first store a zero-based row in m_valueRow or m_periodRow, and the
 * commands use that row. The snapshot is keyed by station number, so the page can give a station
 * its record back as it was.
 */
#include "siteui/DlgPOTStationRecord.h"

#include "controls/DlgEditModeControl.h"
#include "controls/QtMessageService.h"
#include "controls/SpreadGrid.h"
#include "controls/UiHooks.h"
#include "project/DocTarnelQOV.h"
#include "project/FrameState.h"
#include "project/ViewHints.h"
#include "series/PeakOverThreshold.h"
#include "series/StationGap.h"
#include "series/StationValue.h"
#include "stations/StringTable.h"
#include "siteui/DlgStationDetailsKey.h"
#include "siteui/InterfaceColours.h"
#include "siteui/RecordPageSupport.h"
#include "siteui/SiteDialogHelpers.h"
#include "stations/Station.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include <fmt/printf.h>

#include <algorithm>

using namespace record_page;

namespace
{

// Grid columns are numbered from 1; row 0 holds the headers. The values grid uses Date and Cumecs.
// The gaps and rejected grids share the start and end columns, and only the gaps grid has the
// merged column.
constexpr int kPotColumnDate = 1;
constexpr int kPotColumnFlow = 2;
constexpr int kColumnStart = 1;
constexpr int kColumnEnd = 2;
constexpr int kColumnMerged = 3;
// Smallest row count of the gaps grid, even when the record has fewer gaps.
constexpr int kMinimumGapRows = 4;

CGridRange PotRowCells(int row, int lastColumn)
{
    // A one-row block running from column 1 to lastColumn.
    return {1, row, lastColumn, row};
}

std::string DateCellText(const CDate& date)
{
    // The day's date number, zero-padded to at least eight digits; a number of 123 would show as
    // "00000123". ReadTypedDate reads this text back as a long.
    return fmt::sprintf("%8.8ld", static_cast<long>(date.GetDateNumber(1)));
}

// A period's end is shown as the calendar day on which the hydrological day
// holding it starts.
std::string EndCellText(const CDate& end)
{
    CDate shown = end;
    shown.SetToDayStart0900();
    return DateCellText(shown);
}

// The hydrological day that starts at 09:00 of date's calendar day.
CStationGap TypedDay(const CDate& date)
{
    CDate start = date;
    start.SetTime(9, 0, 0);
    CDate end = start;
    // The end is the close of the hydrological day that starts at 09:00.
    end.SetToDayEnd0900();
    return CStationGap(start, end);
}

// The hydrological day holding date.
CStationGap HoldingDay(const CDate& date)
{
    CDate start = date;
    start.SetToDayStart0900();
    CDate end = date;
    end.SetToDayEnd0900();
    return CStationGap(start, end);
}

// A period with its start (column 1) or end (column 2) taken from a typed
// date: the start at 09:00 of that day, the end at the last second of the
// hydrological day starting then, so that the typed date shows again.
CStationGap WithTypedEdge(const CStationGap& period, int column, const CDate& typed)
{
    // Only the edge being typed is changed; the other edge is kept from the period.
    const CStationGap day = TypedDay(typed);
    if (column == kColumnStart)
        return CStationGap(day.GetStart(), period.GetEnd());
    return CStationGap(period.GetStart(), day.GetEnd());
}

// A date cell that takes the days of the record's period of record (any
// date of the grids when it has none).
CGridCellType RecordDateCell(const CPeakOverThreshold& record)
{
    // Without a period of record, any date the grids take is accepted.
    if (!record.HasRecordPeriod())
        return CGridCellType::Date(kGridEarliestDate, kGridLatestDate);
    CDate start;
    CDate end;
    record.GetRecordPeriod(start, end);
    // The period's packed dates, turned into the grid's stored dates as the two bounds.
    return CGridCellType::Date(GridStoredDateFromKey(start.GetPackedDate()),
                               GridStoredDateFromKey(end.GetPackedDate()));
}

}  // namespace

CDlgPOTStationRecord::CDlgPOTStationRecord()
    : CDlgStationRecordPageBase({kTemplateId, "Peaks Over Threshold", "Edit POT", 4, kHintRecordChanged, 0})
{
    // The snapshot holds a copy of this page's record type under the page's own element name.
    m_snapshot = std::make_unique<record_page::CRecordSnapshot<CPeakOverThreshold>>(kSnapshotElement);
    QWidget* content = GetContent();

    CGridSheetModel& values = m_values->GetSheet();
    // The values grid has two columns: date and flow.
    values.SetColumnCount(2);
    values.SetText(kPotColumnDate, 0, "Date");
    values.SetText(kPotColumnFlow, 0, "Cumecs");
    values.SetColumnWidth(kPotColumnDate, 12.75);
    values.SetColumnWidth(kPotColumnFlow, 12.25);

    m_gaps = new CSpreadGrid(content);
    m_gaps->setObjectName(QStringLiteral("1057"));
    CGridSheetModel& gaps = m_gaps->GetSheet();
    gaps.SetColumnCount(3);
    // The gaps grid starts with the minimum row count; FillGaps keeps at least that many rows.
    gaps.SetRowCount(kMinimumGapRows);
    gaps.SetText(kColumnStart, 0, "Start Date");
    gaps.SetText(kColumnEnd, 0, "End Date");
    gaps.SetText(kColumnMerged, 0, "Merged");
    // Wide enough for a whole date in this font (narrower widths cut the
    // year off).
    gaps.SetColumnWidth(kColumnStart, 12.12);
    gaps.SetColumnWidth(kColumnEnd, 12.37);
    gaps.SetVisibleRows(6);

    // The rejected grid is created by the base class; here it only gets its headers and widths.
    CGridSheetModel& rejected = m_rejected->GetSheet();
    rejected.SetText(kColumnStart, 0, "Start Date");
    rejected.SetText(kColumnEnd, 0, "End Date");
    rejected.SetColumnWidth(kColumnStart, 12.12);
    rejected.SetColumnWidth(kColumnEnd, 12.37);

    m_recordStart = MakeValueStatic("1006", content);
    m_recordEnd = MakeValueStatic("1007", content);
    m_threshold = MakeValueStatic("1058", content);
    m_merged = new QLabel(QStringLiteral("Has merged gaps"), content);
    m_merged->setObjectName(QStringLiteral("1304"));
    m_merged->hide();

    auto* threshold = new QWidget(content);
    auto* thresholdLayout = new QHBoxLayout(threshold);
    thresholdLayout->setContentsMargins(0, 0, 0, 0);
    thresholdLayout->addWidget(new QLabel(QStringLiteral("Threshold:"), threshold));
    // The threshold static was created as a child of content and is moved into its own row, next
    // to its label.
    m_threshold->setParent(threshold);
    thresholdLayout->addWidget(m_threshold);
    thresholdLayout->addStretch(1);
    QGroupBox* gross = MakeStaticsGroup("Gross period of record", nullptr,
                                        {{"Start:", m_recordStart}, {"End:", m_recordEnd}}, content);
    auto* gapsBox = new QGroupBox(QStringLiteral("Gaps in record"), content);
    gapsBox->setObjectName(QStringLiteral("1115"));
    auto* gapsLayout = new QVBoxLayout(gapsBox);
    gapsLayout->addWidget(m_gaps);
    gapsLayout->addWidget(m_merged);

    // The statics, the gaps and the edit-mode panel; the rejected periods
    // and the key.
    PlacePanels(threshold, gross, gapsBox);

    // Each edit handler runs inside RunEdit, and the lambda's references stay valid because
    // RunEdit runs it at once.
    connect(m_gaps, &CSpreadGrid::RightClick, this, [this](int type, int column, int row, int x, int y) {
        RunEdit([&] { OnGapsRightClick(type, column, row, x, y); });
    });
    connect(m_gaps, &CSpreadGrid::BlockSelected, this, &CDlgPOTStationRecord::OnGapsBlockSelected);
    connect(m_gaps, &CSpreadGrid::Change, this,
            [this](int column, int row) { RunEdit([&] { OnGapsChange(column, row); }); });
    // The handler clears key by reference to swallow a Delete it has dealt with. The direct
    // connection makes that change reach the grid before the grid acts on the key.
    connect(
        m_gaps, &CSpreadGrid::KeyDown, this,
        [this](int& key, Qt::KeyboardModifiers modifiers) { RunEdit([&] { OnGapsKeyDown(key, modifiers); }); },
        Qt::DirectConnection);
}

CDlgPOTStationRecord::~CDlgPOTStationRecord() = default;

void CDlgPOTStationRecord::OnInitDialog()
{
    // The row labels are sized for three digits before the minimum width is taken from the full
    // grid width.
    SetRowLabelDigits(*m_gaps, 3);
    m_gaps->setMinimumWidth(FullGridWidth(*m_gaps));
    CDlgStationRecordPageBase::OnInitDialog();
}

CPeakOverThreshold& CDlgPOTStationRecord::Record() const
{
    // Dereferences the station's record without a check. It holds only once FillGrid has set
    // m_station.
    return *m_station->GetPeakOverThreshold();
}

CBaseRecord& CDlgPOTStationRecord::GetRecord() const
{
    return Record();
}

void CDlgPOTStationRecord::SetGridsReadOnly(bool readOnly)
{
    CDlgStationRecordPageBase::SetGridsReadOnly(readOnly);
    m_gaps->SetReadOnly(readOnly);
}

void CDlgPOTStationRecord::ShowMergedStatic()
{
    // Without a station the label is hidden.
    m_merged->setVisible(m_station && m_station->PotHasFlaggedEntries());
}

// --- Update and fill

void CDlgPOTStationRecord::OnUpdate(CIDocView*, unsigned hint, CObject* object)
{
    // Hints about anything other than a station are ignored.
    auto* station = dynamic_cast<CStation*>(object);
    if (station == nullptr)
        return;
    if (!SettleEditForOtherStation(station, hint))
        return;
    // A different station is always refilled, so that the grids, the
    // commands and the snapshot never name two stations.
    const bool changed = station != m_station;
    // The same station is refilled only when the hint carries one of the refill bits.
    if (changed || (hint & kRefillBits) != 0)
        FillGrid(station, true);
    // A new snapshot is taken only when the page moves to another station.
    if (changed)
        TakeSnapshot();
}

void CDlgPOTStationRecord::FillGrid(CStation* station, bool repaint)
{
    if (!station)
        return;
    m_station = station;
    // Hidden first; FillGaps shows the label again if any gap is merged.
    m_merged->hide();
    // Updates stay off until the repaint branch below switches them back on.
    setUpdatesEnabled(false);
    CPeakOverThreshold& record = Record();

    // A station without a peaks-over-threshold record has no period to show.
    if (record.HasRecordPeriod())
    {
        CDate start;
        CDate end;
        record.GetRecordPeriod(start, end);
        m_recordStart->setText(ToQString(start.Format(CDate::kStyleDayMonthYear)));
        m_recordEnd->setText(ToQString(end.Format(CDate::kStyleDayMonthYear)));
    }
    else
    {
        m_recordStart->clear();
        m_recordEnd->clear();
    }
    // The threshold is shown with three decimals, the same format used in the peak-value warning.
    m_threshold->setText(QString::fromStdString(fmt::sprintf("%.3f", record.GetThreshold())));

    // The page's own document, otherwise the project document. Without either, the maximum and
    // minimum are found with a use-rejected setting of 0.
    CDocTarnelQOV* document = GetDocument() ? GetDocument() : GetProjectDocument();
    const int useRejected = document ? document->GetUseRejectedPeriods() : 0;
    FillValues(record, useRejected);
    FillGaps(record);
    FillRejected(record);
    // Painting back on with the repaint flag; a fill for printing leaves
    // each grid's painting off once, for the printing to switch back on.
    if (repaint)
    {
        for (CSpreadGrid* grid : {m_values, m_gaps, m_rejected})
            grid->GetSheet().SetRedraw(true);
        setUpdatesEnabled(true);
        update();
    }
}

void CDlgPOTStationRecord::FillValues(CPeakOverThreshold& record, int useRejected)
{
    CGridSheetModel& sheet = m_values->GetSheet();
    sheet.SetRedraw(false);
    // The flow column's header shows the station's units.
    sheet.SetText(kPotColumnFlow, 0, m_station->GetUnits());
    const int count = record.GetValues().GetCount();
    sheet.SetRowCount(GridRowCount(count));
    sheet.ClearTexts(CGridRange::All());
    m_values->ClearSelection();
    // A peak lies within the period of record: a date typed outside it is
    // refused, as the cell's rule says.
    sheet.SetCellType(CGridRange::Columns(kPotColumnDate, kPotColumnDate), RecordDateCell(record));
    // Flows are typed with three decimals between 0 and 9999.999.
    sheet.SetCellType(CGridRange::Columns(kPotColumnFlow, kPotColumnFlow), CGridCellType::Real(3, 0.0, 9999.999));
    sheet.SetAlignment(CGridRange::All(), EGridAlign::Centre);

    const std::uint32_t white = CGridSheetModel::kDefaultBackColour;
    const std::uint32_t black = CGridSheetModel::kDefaultTextColour;
    const std::uint32_t ignoreColour = GetInterfaceColour(EInterfaceColour::Ignore);
    const std::uint32_t maxColour = GetInterfaceColour(EInterfaceColour::Max);
    const std::uint32_t minColour = GetInterfaceColour(EInterfaceColour::Min);
    float maxFlow = 0.0f;
    float minFlow = 0.0f;
    CDate extremeDate;
    // The maximum and minimum follow the document's rejected-period setting. Both calls write the
    // same date, and that date is not used.
    const bool hasMax = record.GetMaxValue(maxFlow, extremeDate, useRejected);
    const bool hasMin = record.GetMinValue(minFlow, extremeDate, useRejected);

    // Periods and values are both in date order: one pass over the periods
    // serves every row.
    const CGapList& periods = record.GetRejectedPeriods();
    auto period = periods.begin();
    int row = 1;
    for (const auto& value : record.GetValues())
    {
        const CDate& date = value->GetDate();
        // The iterator only moves forward, past periods that end before this value's date. The
        // whole loop therefore walks the periods once.
        while (period != periods.end() && (*period)->GetEnd() < date)
            ++period;
        // A value is inside a period when CompareDate gives 0 for its date.
        const bool inside = period != periods.end() && (*period)->CompareDate(date) == 0;
        sheet.SetText(kPotColumnDate, row, DateCellText(date));
        sheet.SetText(kPotColumnFlow, row, fmt::sprintf("%f", value->GetValue()));
        std::uint32_t back = white;
        std::uint32_t fore = black;
        // An ignored value gets the ignore colour for its text and never an extreme background. A
        // value inside a rejected period is shown bold and gets no extreme colour.
        if (value->GetStatus() == CStationValue::kStatusIgnored)
            fore = ignoreColour;
        else if (!inside)
        {
            // The maximum colour wins when both hold.
            if (hasMax && value->GetValue() >= maxFlow)
                back = maxColour;
            else if (hasMin && value->GetValue() <= minFlow)
                back = minColour;
        }
        // Each row's cells are unlocked and formatted as one block, from the date column to the
        // flow column.
        sheet.SelectBlock(PotRowCells(row, kPotColumnFlow));
        sheet.SetLocked(false);
        sheet.SetBold(inside);
        sheet.SetTextColour(fore);
        sheet.SetBackColour(back);
        sheet.EndBlock();
        ++row;
    }
    // The row after the last value is formatted as well.
    FormatSpareValueRow(count, kPotColumnFlow);
}

void CDlgPOTStationRecord::FillGaps(CPeakOverThreshold& record)
{
    CGridSheetModel& sheet = m_gaps->GetSheet();
    sheet.SetRedraw(false);
    const int count = record.GetGapCount();
    // The grid has at least kMinimumGapRows rows, so an empty record still shows rows in which a
    // gap can be typed.
    sheet.SetRowCount(GridRowCount(count, kMinimumGapRows));
    sheet.ClearTexts(CGridRange::All());
    m_gaps->ClearSelection();
    // A gap lies within the period of record: a date typed outside it is
    // refused, as the cell's rule says.
    sheet.SetCellType(CGridRange::Columns(kColumnStart, kColumnEnd), RecordDateCell(record));
    sheet.SetCellType(CGridRange::Columns(kColumnMerged, kColumnMerged), CGridCellType::StaticText());
    sheet.SetAlignment(CGridRange::All(), EGridAlign::Centre);
    sheet.SetText(kColumnMerged, 0, "Merged");
    bool anyMerged = false;
    int row = 1;
    for (const auto& gap : record.GetGaps())
    {
        sheet.SetText(kColumnStart, row, DateCellText(gap->GetStart()));
        sheet.SetText(kColumnEnd, row, EndCellText(gap->GetEnd()));
        // A gap with a nonzero flag is shown as merged.
        const bool merged = gap->GetFlag() != 0;
        sheet.SetText(kColumnMerged, row, merged ? "Merged" : "");
        anyMerged = anyMerged || merged;
        ++row;
    }
    // The label is shown only when at least one gap is merged.
    m_merged->setVisible(anyMerged);
}

void CDlgPOTStationRecord::FillRejected(CPeakOverThreshold& record)
{
    CGridSheetModel& sheet = m_rejected->GetSheet();
    sheet.SetRedraw(false);
    const int count = record.GetRejectedPeriodCount();
    // The rejected grid keeps at least two rows.
    sheet.SetRowCount(GridRowCount(count, 2));
    sheet.ClearTexts(CGridRange::All());
    m_rejected->ClearSelection();
    // So does a rejected period.
    sheet.SetCellType(CGridRange::All(), RecordDateCell(record));
    sheet.SetAlignment(CGridRange::All(), EGridAlign::Centre);
    int row = 1;
    for (const auto& period : record.GetRejectedPeriods())
    {
        sheet.SetText(kColumnStart, row, DateCellText(period->GetStart()));
        sheet.SetText(kColumnEnd, row, EndCellText(period->GetEnd()));
        ++row;
    }
}

// --- Snapshot and editing

bool CDlgPOTStationRecord::TakeSnapshot()
{
    // Take, IsTakenFor and Restore are all given the station number; without a station each of the
    // three methods returns false.
    return m_station && m_snapshot->Take(Record(), static_cast<int>(m_station->GetNumber()));
}

bool CDlgPOTStationRecord::HasSnapshot() const
{
    return m_station && m_snapshot->IsTakenFor(static_cast<int>(m_station->GetNumber()));
}

bool CDlgPOTStationRecord::RestoreSnapshot()
{
    return m_station && m_snapshot->Restore(Record(), static_cast<int>(m_station->GetNumber()));
}

bool CDlgPOTStationRecord::SnapshotWasModified() const
{
    // Reports the snapshot's own state and does not depend on the current station.
    return m_snapshot->WasModified();
}

void CDlgPOTStationRecord::Refill()
{
    FillGrid(m_station, true);
}

// --- Selections

std::vector<CDate> CDlgPOTStationRecord::SelectedValueDates() const
{
    return record_page::SelectedValueDates(Record(), *m_values, m_valuesBlock, m_valueRow, false);
}

bool CDlgPOTStationRecord::ReadTypedDate(const CSpreadGrid& grid, int column, int row, CDate& date) const
{
    long number = 0;
    // The const_cast is needed because GetGridCellText takes a non-const grid.
    CExtString text = GetGridCellText(const_cast<CSpreadGrid&>(grid), row, column);
    // Fails when the text is not a whole number or is not accepted as a date number of form 1. The
    // callers then leave the record as it was.
    return text.GetLong(number) && date.SetDateNumber(static_cast<int>(number), 1);
}

// --- Commands

void CDlgPOTStationRecord::OnExcludeWithinProject()
{
    if (!IsActive())
        return;
    CPeakOverThreshold& record = Record();
    bool failed = false;
    CStationValue value;
    // Each selected date is looked up again in the record, and a date with no value is skipped.
    for (const CDate& date : SelectedValueDates())
    {
        const int index = FindValueIndex(record, date);
        if (index < 0 || !record.GetValue(index, value))
            continue;
        // The command toggles: an ignored value becomes valid and a value of any other status
        // becomes ignored.
        const int status =
            value.GetStatus() == CStationValue::kStatusIgnored ? CStationValue::kStatusValid : CStationValue::kStatusIgnored;
        if (!record.SetValueStatus(index, status))
            failed = true;
    }
    if (failed)
        ShowWarning(this, StringId::kUnableToModifyValues);
    // The hint is sent even when some values could not be changed.
    SendHint(ViewHint::kPotData);
}

void CDlgPOTStationRecord::OnInsertValue()
{
    if (!IsActive())
        return;
    CPeakOverThreshold& record = Record();
    CStationValue value;
    CDate date;
    // m_valueRow comes from the last right-click. The new value goes on the next recorded day
    // after that row's value. When the row holds no value, it goes on the next recorded day from a
    // default date, at noon.
    if (record.GetValue(m_valueRow, value))
        date = record.NextRecordedDay(value.GetDate());
    else
    {
        date = record.NextRecordedDay(CDate());
        date.SetTimeToNoon();
    }
    // A new peak starts at the threshold flow.
    auto added = std::make_unique<CStationValue>(date, record.GetThreshold());
    if (!record.AddValue(added))
    {
        ShowWarning(this, StringId::kUnableToAddValue);
        return;
    }
    SendHint(kHintRecordChanged);
}

void CDlgPOTStationRecord::OnDeleteValue()
{
    if (!IsActive())
        return;
    CPeakOverThreshold& record = Record();
    bool failed = false;
    // A selected block deletes every value whose date is selected; otherwise only the
    // right-clicked row is deleted.
    if (m_values->IsBlockSelected())
        failed = !DeleteValuesByDate(record, SelectedValueDates(), this);
    else
    {
        // Without a block a value inside a rejected period is left alone.
        CStationValue value;
        if (record.GetValue(m_valueRow, value) && record.FindRejectedPeriod(value.GetDate()) < 0)
            failed = !record.RemoveValue(m_valueRow);
    }
    if (failed)
        ShowWarning(this, StringId::kUnableToRemoveValues);
    SendHint(kHintRecordChanged);
}

void CDlgPOTStationRecord::OnInsertGap()
{
    if (!IsActive())
        return;
    CPeakOverThreshold& record = Record();
    // The day after the gap at the row, or after the last gap; without gaps
    // the day holding the end of the period of record.
    CStationGap gap;
    CDate base;
    // base is the gap's end plus 1. HoldingDay then widens it to the whole hydrological day
    // holding that date.
    if (record.GetGap(m_periodRow, gap))
        base = gap.GetEnd() + 1;
    else if (const CStationGap* last = record.GetLastGap())
        base = last->GetEnd() + 1;
    else
    {
        CDate start;
        // The start is not used; base takes the end of the period of record.
        record.GetRecordPeriod(start, base);
    }
    auto added = std::make_unique<CStationGap>(HoldingDay(base));
    if (!record.AddGap(added))
    {
        ShowWarning(this, StringId::kUnableToAddGap);
        return;
    }
    SendHint(kHintRecordChanged);
}

void CDlgPOTStationRecord::OnDeleteGap()
{
    if (!IsActive())
        return;
    CPeakOverThreshold& record = Record();
    int first = 0;
    int last = -1;
    bool failed = false;
    // Gaps are removed from the last index to the first, so the indices still to be removed do not
    // move.
    if (SelectedPeriodRange(*m_gaps, m_gapsBlock, record.GetGapCount(), first, last))
        for (int index = last; index >= first; --index)
            if (!record.RemoveGap(index))
                failed = true;
    if (failed)
        ShowWarning(this, StringId::kUnableToRemoveValues);
    SendHint(kHintRecordChanged);
    // The selection is cleared and the merged label recomputed, since the removed gaps may have
    // been the merged ones.
    m_gaps->ClearSelection();
    ShowMergedStatic();
}

void CDlgPOTStationRecord::OnIncreaseByOneYear()
{
    if (!IsActive())
        return;
    CPeakOverThreshold& record = Record();
    CStationGap period;
    CDate start;
    CDate end;
    // A period on the right-clicked row is extended: it keeps its start and its end moves one year
    // later. Without such a row, a one-year period is started after the last period, or at the end
    // of the period of record when there are none.
    if (record.GetRejectedPeriod(m_periodRow, period))
    {
        start = period.GetStart();
        end = period.GetEnd();
        end.AddYears(1);
    }
    else
    {
        if (const CStationGap* lastPeriod = record.GetLastRejectedPeriod())
            start = lastPeriod->GetEnd() + 1;
        else
        {
            CDate recordStart;
            record.GetRecordPeriod(recordStart, start);
        }
        end = start;
        end.AddYears(1);
    }
    // Both edges are widened to whole hydrological days before the period is added.
    start.SetToDayStart0900();
    end.SetToDayEnd0900();
    auto added = std::make_unique<CStationGap>(start, end);
    if (!record.AddRejectedPeriod(added))
    {
        ShowWarning(this, StringId::kUnableToAddGap);
        return;
    }
    SendHint(kHintRecordChanged);
}

// --- Context menus

void CDlgPOTStationRecord::OnValuesRightClick(int, int, int row, int x, int y)
{
    if (!IsActive())
        return;
    // The grid row becomes a zero-based index; a click on the header row gives -1.
    m_valueRow = row - 1;
    QMenu menu(this);
    menu.setTitle(QStringLiteral("POT Record menu"));
    QAction* exclude = AddMenuCommand(menu, "&Exclude within project", &CDlgPOTStationRecord::OnExcludeWithinProject);
    exclude->setCheckable(true);
    AddMenuCommand(menu, "Insert value", &CDlgPOTStationRecord::OnInsertValue);
    QAction* remove = AddMenuCommand(menu, "Delete value", &CDlgPOTStationRecord::OnDeleteValue);

    const CPeakOverThreshold& record = Record();
    // The checks below apply only when the menu is for one row; with a larger block every command
    // stays enabled.
    if (IsSingleRowMenu(*m_values, m_valuesBlock, record.GetValues().GetCount()))
    {
        CStationValue value;
        if (row <= 0 || !record.GetValue(m_valueRow, value))
        {
            remove->setEnabled(false);
            exclude->setEnabled(false);
        }
        else if (value.GetStatus() == CStationValue::kStatusIgnored)
            exclude->setChecked(true);
        else if (value.GetStatus() == CStationValue::kStatusRejected)
            exclude->setEnabled(false);
    }
    CUiHooks::RunPopupMenu(menu, m_values->mapToGlobal(QPoint(x, y)));
}

void CDlgPOTStationRecord::OnGapsRightClick(int, int, int row, int x, int y)
{
    if (!IsActive())
        return;
    m_periodRow = row - 1;
    QMenu menu(this);
    menu.setTitle(QStringLiteral("POT Gap menu"));
    AddMenuCommand(menu, "Insert gap", &CDlgPOTStationRecord::OnInsertGap);
    QAction* remove = AddMenuCommand(menu, "Delete gap", &CDlgPOTStationRecord::OnDeleteGap);
    // Delete is enabled only when the row holds an existing gap.
    remove->setEnabled(m_periodRow >= 0 && m_periodRow < Record().GetGapCount());
    CUiHooks::RunPopupMenu(menu, m_gaps->mapToGlobal(QPoint(x, y)));
}

// --- Grid events

void CDlgPOTStationRecord::OnGapsBlockSelected(int firstColumn, int firstRow, int lastColumn, int lastRow)
{
    // The block is kept for the later Delete key and menu commands, which read it instead of
    // asking the grid again.
    m_gapsBlock = {firstColumn, firstRow, lastColumn, lastRow};
}

void CDlgPOTStationRecord::OnValuesKeyDown(int& key, Qt::KeyboardModifiers)
{
    // Only a Delete key with whole rows selected, up to the last column, deletes values; any other
    // key goes on to the grid.
    if (!IsActive() || !IsDeleteKey(key) || !m_values->IsBlockSelected() || !IsRowBlock(m_valuesBlock, kPotColumnFlow))
        return;
    // Clearing the key stops the grid from also deleting the cells' text.
    key = 0;
    if (!DeleteValuesByDate(Record(), SelectedValueDates(), this))
        ShowWarning(this, StringId::kUnableToRemoveValues);
    SendHint(kHintRecordChanged);
    m_values->ClearSelection();
}

void CDlgPOTStationRecord::OnGapsKeyDown(int& key, Qt::KeyboardModifiers)
{
    if (!IsActive() || !IsDeleteKey(key) || !m_gaps->IsBlockSelected() || !IsRowBlock(m_gapsBlock, kColumnEnd))
        return;
    key = 0;
    CPeakOverThreshold& record = Record();
    int first = 0;
    int last = -1;
    bool failed = false;
    // The block may reach the spare rows past the last gap, so the top index is capped at the last
    // gap.
    if (BlockIndexRange(m_gapsBlock, record.GetGapCount(), false, first, last))
        for (int index = std::min(last, record.GetGapCount() - 1); index >= first; --index)
            if (!record.RemoveGap(index))
                failed = true;
    if (failed)
        ShowWarning(this, StringId::kUnableToRemoveValues);
    SendHint(kHintRecordChanged);
    m_gaps->ClearSelection();
}

void CDlgPOTStationRecord::ApplyTypedPeriodDate(const CSpreadGrid& grid, int column, int row, bool gap)
{
    CPeakOverThreshold& record = Record();
    CDate typed;
    if (!ReadTypedDate(grid, column, row, typed))
        return;
    // The grid row is one-based and the record's index zero-based.
    const int index = row - 1;
    CStationGap period;
    // A row that holds a period has the typed edge replaced. A spare row gets a new period of the
    // one hydrological day that was typed.
    if (gap ? record.GetGap(index, period) : record.GetRejectedPeriod(index, period))
    {
        // A changed gap is no longer a merged one.
        CStationGap changed = WithTypedEdge(period, column, typed);
        changed.SetFlag(0);
        if (!(gap ? record.ReplaceGap(index, changed) : record.ReplaceRejectedPeriod(index, changed)))
            ShowPlain(this, StringId::kUnableToModifyGap);
        return;
    }
    auto added = std::make_unique<CStationGap>(TypedDay(typed));
    if (!(gap ? record.AddGap(added) : record.AddRejectedPeriod(added)))
        ShowPlain(this, StringId::kUnableToAddGap);
}

void CDlgPOTStationRecord::OnGapsChange(int column, int row)
{
    // Edits in the merged column are ignored.
    if (!IsActive() || (column != kColumnStart && column != kColumnEnd))
        return;
    ApplyTypedPeriodDate(*m_gaps, column, row, true);
    // The hint is sent even when the typed date was refused.
    SendHint(kHintRecordChanged);
    ShowMergedStatic();
}

void CDlgPOTStationRecord::OnRejectedChange(int column, int row)
{
    if (!IsActive() || (column != kColumnStart && column != kColumnEnd))
        return;
    // The same rule for the rejected grid, without a merged label to update.
    ApplyTypedPeriodDate(*m_rejected, column, row, false);
    SendHint(kHintRecordChanged);
}

void CDlgPOTStationRecord::OnValuesChange(int column, int row)
{
    if (!IsActive() || (column != kPotColumnDate && column != kPotColumnFlow))
        return;
    CPeakOverThreshold& record = Record();
    const int index = row - 1;
    CStationValue value;
    // When the row holds no value, value stays default-built and oldDate is its date.
    const bool hasValue = record.GetValue(index, value);
    // The edited value is found again by its date after any question, since
    // an answer may remove values and so move the indices.
    const CDate oldDate = value.GetDate();
    auto addValue = [&](const CDate& date, float flow, int failure) {
        auto added = std::make_unique<CStationValue>(date, flow);
        if (!record.AddValue(added))
            ShowWarning(this, failure);
    };

    if (column == kPotColumnDate)
    {
        CDate date;
        if (ReadTypedDate(*m_values, column, row, date))
        {
            if (hasValue)
            {
                int hour = 0, minute = 0, second = 0;
                oldDate.GetTime(hour, minute, second);
                // A new date keeps the old value's time of day.
                date.SetTime(hour, minute, second);
                const int period = record.FindRejectedPeriod(date);
                // An unchanged date does nothing. A date inside a rejected period needs the user's
                // agreement first.
                if (date != oldDate && (period < 0 || AskAddingIntoPeriod(record, period, -1, this)))
                {
                    // The value is looked up again by its old date, since the answer may have
                    // removed values.
                    const int now = FindValueIndex(record, oldDate);
                    if (now >= 0)
                    {
                        if (!record.ChangeValueDate(now, date))
                            ShowWarning(this, StringId::kUnableToModifyValues);
                    }
                    else
                    {
                        // The value went away with its period, so a copy is added on the new date.
                        auto copy = std::make_unique<CStationValue>(value);
                        copy->SetDate(date);
                        if (!record.AddValue(copy))
                            ShowWarning(this, StringId::kUnableToModifyValues);
                    }
                }
            }
            else
            {
                // A date typed on a spare row adds a peak at noon, at the threshold flow.
                date.SetTimeToNoon();
                const int period = record.FindRejectedPeriod(date);
                if (period < 0 || AskAddingIntoPeriod(record, period, -1, this))
                    addValue(date, record.GetThreshold(), StringId::kUnableToAddValue);
            }
        }
    }
    else
    {
        float flow = 0.0f;
        CExtString text = GetGridCellText(*m_values, row, column);
        // A flow at or below the threshold is refused and the record keeps its value.
        if (text.GetFloat(flow) && flow <= record.GetThreshold())
        {
            // Said plainly, naming the threshold; the record keeps its value.
            CQtMessageService(this).ShowMessage(
                fmt::format("A peak over threshold must be greater than the threshold of {:.3f} m\u00b3/s. "
                            "The value is kept as it was.",
                            record.GetThreshold()),
                CIMessageService::Icon::Warning, CIMessageService::Buttons::Ok);
        }
        else if (text.GetFloat(flow))
        {
            if (hasValue)
            {
                const int period = record.FindRejectedPeriod(oldDate);
                // A flow equal to the current one changes nothing.
                if ((period < 0 || AskAddingIntoPeriod(record, period, 0, this)) && flow != value.GetValue())
                {
                    const int now = FindValueIndex(record, oldDate);
                    if (now < 0)
                    {
                        // Removed with its period: a copy with the new flow.
                        auto copy = std::make_unique<CStationValue>(value);
                        copy->SetValue(flow);
                        if (!record.AddValue(copy))
                            ShowWarning(this, StringId::kUnableToModifyValues);
                    }
                    else if (!record.SetValue(now, flow))
                        ShowWarning(this, StringId::kUnableToModifyValues);
                }
            }
            else
                addValue(record.NextRecordedDay(record.GetLastDate(1)), flow, StringId::kUnableToAddValue);
        }
    }
    // The hint is sent after every date or flow edit, whether it was refused, unchanged or stored.
    SendHint(kHintRecordChanged);
}
