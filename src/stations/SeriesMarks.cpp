#include "stations/SeriesMarks.h"

#include "series/BaseRecord.h"
#include "series/PeakOverThreshold.h"
#include "series/StationGap.h"
#include "series/StationValue.h"

namespace
{
template <typename List>
std::vector<int> TakeMarks(const List& list)
{
    std::vector<int> marks;
    marks.reserve(static_cast<std::size_t>(list.GetCount()));
    for (const auto& item : list)
        marks.push_back(item->IsModified());
    return marks;
}

// The list owns its items; its const view still gives the items themselves.
template <typename List>
void PutMarks(const List& list, const std::vector<int>& marks)
{
    std::size_t i = 0;
    for (const auto& item : list)
    {
        if (i >= marks.size())
            break;
        item->SetModified(marks[i++]);
    }
}

template <typename List>
void ClearMarks(const List& list)
{
    for (const auto& item : list)
        item->SetModified(0);
}

// The period of record is a member of the series, reachable only as const;
// the series itself is not const here.
CStationGap& RecordPeriodOf(CPeakOverThreshold& series)
{
    return const_cast<CStationGap&>(series.GetRecordPeriodGap());
}
}  // namespace

CSeriesMarks::CSeriesMarks(const CBaseRecord& series)
    : m_modified(series.IsModified()),
      m_values(TakeMarks(series.GetValues())),
      m_rejectedPeriods(TakeMarks(series.GetRejectedPeriods()))
{
    if (const auto* pot = dynamic_cast<const CPeakOverThreshold*>(&series))
    {
        m_gaps = TakeMarks(pot->GetGaps());
        m_recordPeriod = pot->GetRecordPeriodGap().IsModified();
    }
}

void CSeriesMarks::Restore(CBaseRecord& series) const
{
    PutMarks(series.GetValues(), m_values);
    PutMarks(series.GetRejectedPeriods(), m_rejectedPeriods);
    if (auto* pot = dynamic_cast<CPeakOverThreshold*>(&series))
    {
        PutMarks(pot->GetGaps(), m_gaps);
        RecordPeriodOf(*pot).SetModified(m_recordPeriod);
    }
    // The series' own flag: set again when the marks above do not already
    // make the series modified.
    if (m_modified && !series.IsModified())
        series.SetModified(1);
}

void CSeriesMarks::Clear(CBaseRecord& series)
{
    series.SetModified(0);
    ClearMarks(series.GetValues());
    ClearMarks(series.GetRejectedPeriods());
    if (auto* pot = dynamic_cast<CPeakOverThreshold*>(&series))
    {
        ClearMarks(pot->GetGaps());
        RecordPeriodOf(*pot).SetModified(0);
    }
}
