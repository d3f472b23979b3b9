/*
 * Holds the return-period list and turns each period into years, a probability or a reduced
 * variate for the charts. Defaults are loaded up to a capacity, and a longer list set later can
 * raise that capacity. Setters compare with the stored list and mark the record modified only when
 * it changes. ResetPeriods always marks it.
 */
#include "project/DlgReturnPeriods.h"

#include "project/FrameState.h"
#include "series/ReducedVariate.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{

// Scale codes of GetPlotValues; any other value, 0 included, gives years.
constexpr int kScaleProbability = 1;
constexpr int kScaleReducedVariate = 2;

// Kinds other than Gumbel, unknown ones included, are treated as logistic.
int UsableKind(int kind)
{
    return kind == kReducedVariateGumbel ? kReducedVariateGumbel : kReducedVariateLogistic;
}

} // namespace

const std::vector<int>& CDlgReturnPeriods::GetBuiltInList()
{
    static const std::vector<int> periods = {2, 5, 10, 20, 25, 30, 50, 75, 100, 200, 500, 1000};
    return periods;
}

std::vector<int> CDlgReturnPeriods::GetReturnPeriodList()
{
    const CFrameState* frame = GetFrameState();
    if (frame && !frame->GetReturnPeriods().empty())
        return frame->GetReturnPeriods();
    return GetBuiltInList();
}

CDlgReturnPeriods::CDlgReturnPeriods() : CDlgReturnPeriods(GetReturnPeriodList())
{
}

CDlgReturnPeriods::CDlgReturnPeriods(const std::vector<int>& defaults)
{
    LoadDefaults(defaults);
}

void CDlgReturnPeriods::LoadDefaults(const std::vector<int>& defaults)
{
    const std::vector<int>& source = defaults.empty() ? GetBuiltInList() : defaults;
    // Truncates to the capacity: a 25-entry settings list keeps its first 20 entries while the
    // capacity is 20.
    const std::size_t count = std::min(source.size(), static_cast<std::size_t>(m_capacity));
    m_values.assign(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(count));
}

void CDlgReturnPeriods::ResetPeriods()
{
    m_capacity = kCapacity;
    LoadDefaults(GetReturnPeriodList());
    m_modified = true;
}

void CDlgReturnPeriods::SetReturnPeriods(const std::vector<int>& values)
{
    if (values.empty() || values == m_values)
        return;
    m_capacity = std::max(m_capacity, static_cast<int>(values.size()));
    m_values = values;
    m_modified = true;
}

void CDlgReturnPeriods::CommitEditedList(const std::vector<int>& rows)
{
    std::vector<int> values;
    for (int value : rows)
        if (value != 0)
            values.push_back(value);
    // The capacity follows the row count with zero rows included, so an editor showing 25 rows
    // raises it to 25 even when only 12 are filled.
    m_capacity = std::max(m_capacity, static_cast<int>(rows.size()));
    if (values == m_values)
        return;
    m_values = std::move(values);
    m_modified = true;
}

int CDlgReturnPeriods::GetLargestReturnPeriod() const
{
    return m_values.empty() ? 0 : m_values.back();
}

std::vector<double> CDlgReturnPeriods::GetPlotValues(int scale, int reducedVariateKind) const
{
    const int kind = UsableKind(reducedVariateKind);
    std::vector<double> values;
    values.reserve(m_values.size());
    for (int period : m_values)
    {
        // Periods of 1 or less, 0 and negatives included, are raised to the minimum before
        // conversion, so T = 1 becomes 1.00001.
        const double t = period > kMinimumReturnPeriod ? static_cast<double>(period) : kMinimumReturnPeriod;
        if (scale == kScaleProbability)
            values.push_back(NonExceedanceFromReturnPeriod(t));
        else if (scale == kScaleReducedVariate)
            values.push_back(CalcReducedVariate(t, kind));
        else
            values.push_back(t);
    }
    return values;
}

int CDlgReturnPeriods::GetMaxReducedVariate(int reducedVariateKind) const
{
    // An empty list passes period 0 to the clamped calculation; the result is rounded up, so 4.6
    // becomes 5.
    const double variate = CalcReducedVariateClamped(GetLargestReturnPeriod(), UsableKind(reducedVariateKind));
    return static_cast<int>(std::ceil(variate));
}
