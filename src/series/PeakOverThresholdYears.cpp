// Water years of record, peaks per year and the next recorded day of a
// peaks-over-threshold series.

#include "series/PeakOverThreshold.h"

#include "series/Date.h"
#include "series/StationGap.h"
#include "series/StationValue.h"

#include <set>

namespace
{

// The water year of a period's date by month and day alone (the time of day
// plays no part): the year before when the year start's month and day come
// after the date's.
int PeriodWaterYear(const CDate& date, const CDate& yearStart)
{
    return yearStart.CompareMonthDay(date) > 0 ? date.GetYear() - 1 : date.GetYear();
}

// Removes every water year that a period of the list touches.
void RemoveTouchedYears(std::set<int>& years, const CGapList& periods, const CDate& yearStart)
{
    for (const auto& period : periods)
    {
        const int first = PeriodWaterYear(period->GetStart(), yearStart);
        const int last = PeriodWaterYear(period->GetEnd(), yearStart);
        years.erase(years.lower_bound(first), years.upper_bound(last));
    }
}

} // namespace

std::vector<int> CPeakOverThreshold::GetYearsOfRecord(const CDate& yearStart, int includeRejected) const
{
    std::set<int> years;
    const int first = PeriodWaterYear(m_recordPeriod.GetStart(), yearStart);
    const int last = PeriodWaterYear(m_recordPeriod.GetEnd(), yearStart);
    for (int year = first; year <= last; ++year)
        years.insert(year);

    RemoveTouchedYears(years, m_gaps, yearStart);
    if (includeRejected != 1)
        RemoveTouchedYears(years, m_rejectedPeriods, yearStart);

    for (const auto& value : m_values)
        if (includeRejected == 1 || FindRejectedPeriod(value->GetDate()) == -1)
            years.insert(value->GetDate().GetWaterYear(yearStart));

    return std::vector<int>(years.begin(), years.end());
}

int CPeakOverThreshold::GetYearCount(const CDate& yearStart, int includeRejected) const
{
    return static_cast<int>(GetYearsOfRecord(yearStart, includeRejected).size());
}

float CPeakOverThreshold::GetPeaksPerYear(const CDate& yearStart, int includeRejected) const
{
    const std::vector<int> years = GetYearsOfRecord(yearStart, includeRejected);
    if (years.empty())
        return 0.0f;
    std::size_t position = 0;
    int count = 0;
    for (const auto& value : m_values)
    {
        const int waterYear = value->GetDate().GetWaterYear(yearStart);
        while (position + 1 < years.size() && years[position] < waterYear)
            ++position;
        if (years[position] == waterYear)
            ++count;
    }
    return static_cast<float>(count) / static_cast<float>(years.size());
}

CDate CPeakOverThreshold::NextRecordedDay(const CDate& date) const
{
    // Each step moves the day past the end of the period that holds it; the
    // day never moves back, so every period can hold it at most once.
    CDate day = date + 1;
    for (;;)
    {
        const CStationGap* holder = nullptr;
        const int gap = m_gaps.FindGap(day);
        if (gap != -1)
            holder = m_gaps.GetAt(gap);
        else if (const int rejected = FindRejectedPeriod(day); rejected != -1)
            holder = m_rejectedPeriods.GetAt(rejected);
        if (!holder)
            return day;
        const CDate next = holder->GetEnd() + 1;
        if (!(next > day))
            return day;  // no later day exists
        day = next;
    }
}
