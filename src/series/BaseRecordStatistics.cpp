// Descriptive statistics of a flow series: median and mean with their
// flood-year variants, counts by kind, sorted and scaled value arrays,
// extremes, first and last dates, plotting positions and flood seasonality.

#include "series/BaseRecord.h"

#include "series/Date.h"
#include "text/ExtString.h"
#include "series/PeakOverThreshold.h"
#include "series/StationGap.h"
#include "series/StationValue.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>

namespace
{

// Gringorten plotting position F = (i - a) / (n + b) of the i-th smallest of n.
constexpr double kGringortenA = 0.44;
constexpr double kGringortenB = 0.12;

// Start values of the extremes: a flow above every real one as the minimum,
// below every real one as the maximum.
constexpr float kMaxStart = -1.0f;
constexpr float kMinStart = 100000000.0f;

// Reference date of the flood seasonality: the mean day is counted from
// 1 January of this (non-leap) year.
constexpr int kSeasonalityYear = 1998;
constexpr double kDegreesPerCircle = 360.0;
constexpr double kDaysPerSeasonalityYear = 365.0;

// Membership of dates in the rejected periods of a series, as whole seconds,
// so that the walks over all values stay cheap. Inactive (nothing is
// rejected) when the periods are included.
class RejectedPeriods
{
public:
    RejectedPeriods(const CBaseRecord& record, bool active)
    {
        if (!active)
            return;
        for (const auto& period : record.GetRejectedPeriods())
        {
            const CDateTime& start = period->GetStart().GetOleDateTime();
            const CDateTime& end = period->GetEnd().GetOleDateTime();
            // A period with an unreadable date contains nothing.
            if (start.IsValid() && end.IsValid())
                m_periods.emplace_back(start.GetSeconds(), end.GetSeconds());
        }
    }

    // Some period holds the date, start and end included.
    bool Contains(const CDate& date) const
    {
        if (m_periods.empty())
            return false;
        const CDateTime& when = date.GetOleDateTime();
        if (!when.IsValid())
            return false;
        const std::int64_t seconds = when.GetSeconds();
        for (const auto& [start, end] : m_periods)
            if (start <= seconds && seconds <= end)
                return true;
        return false;
    }

private:
    std::vector<std::pair<std::int64_t, std::int64_t>> m_periods;
};

// The periods that exclude values unless includeRejected is 1.
RejectedPeriods Excluding(const CBaseRecord& record, int includeRejected)
{
    return RejectedPeriods(record, includeRejected != 1);
}

// A value takes part in the statistics when it is valid and lies in no
// excluding period.
bool IsCounted(const CStationValue& value, const RejectedPeriods& excluded)
{
    return value.GetStatus() == CStationValue::kStatusValid && !excluded.Contains(value.GetDate());
}

// The flows of the counted values in list (date) order.
std::vector<float> CountedFlows(const CBaseRecord& record, int includeRejected)
{
    const RejectedPeriods excluded = Excluding(record, includeRejected);
    std::vector<float> flows;
    flows.reserve(static_cast<std::size_t>(record.GetValues().GetCount()));
    for (const auto& value : record.GetValues())
        if (IsCounted(*value, excluded))
            flows.push_back(value->GetValue());
    return flows;
}

// The median of the values (reordered): the middle one of an odd count, the
// mean in float of the two middle ones of an even count; 0 for none.
float MedianOf(std::vector<float>& values)
{
    const std::size_t n = values.size();
    if (n == 0)
        return 0.0f;
    SortFloatsDescending(values.data(), static_cast<int>(n));
    if (n % 2 == 1)
        return values[n / 2];
    return (values[n / 2 - 1] + values[n / 2]) / 2.0f;
}

// The flows at or above the threshold.
std::vector<float> FloodYearFlows(const std::vector<float>& flows, float threshold)
{
    std::vector<float> upper;
    upper.reserve(flows.size());
    for (float flow : flows)
        if (flow >= threshold)
            upper.push_back(flow);
    return upper;
}

// Fills the cached arrays of the scaled counted flows (all) and, for annual
// maxima, of the scaled flood-year flows (upper), in ascending or descending
// order.
void BuildScaledArrays(const CBaseRecord& record, float scale, int includeRejected, float threshold,
                       bool descending, std::vector<float>& all, std::vector<float>& upper)
{
    all.clear();
    upper.clear();
    const bool annualMaxima = record.GetValues().IsAnnualMaxima();
    const RejectedPeriods excluded = Excluding(record, includeRejected);
    for (const auto& value : record.GetValues())
    {
        if (!IsCounted(*value, excluded))
            continue;
        const float flow = value->GetValue();
        all.push_back(flow / scale);
        if (annualMaxima && flow >= threshold)
            upper.push_back(flow / scale);
    }
    const auto sort = descending ? SortFloatsDescending : SortFloatsAscending;
    sort(all.data(), static_cast<int>(all.size()));
    sort(upper.data(), static_cast<int>(upper.size()));
}

// The counted flow that beats every earlier one (so the first of equal
// ones), starting from start; false, with flow = start and date untouched,
// when none does.
template <typename Better>
bool FindExtreme(const CBaseRecord& record, int includeRejected, float start, Better better, float& flow,
                 CDate& date)
{
    flow = start;
    bool found = false;
    const RejectedPeriods excluded = Excluding(record, includeRejected);
    for (const auto& value : record.GetValues())
    {
        if (IsCounted(*value, excluded) && better(value->GetValue(), flow))
        {
            flow = value->GetValue();
            date = value->GetDate();
            found = true;
        }
    }
    return found;
}

} // namespace

float CBaseRecord::GetNonFloodThreshold(int includeRejected) const
{
    float median = 0.0f;
    if ((m_cacheBits & kCacheMedian) && m_medianOption == includeRejected)
    {
        median = m_median;
    }
    else
    {
        std::vector<float> flows = CountedFlows(*this, includeRejected);
        median = MedianOf(flows);
    }
    return median / 2.0f;
}

float CBaseRecord::GetMedianValue(int includeRejected, int floodYear)
{
    if ((m_cacheBits & kCacheMedian) && m_medianOption == includeRejected)
        return floodYear ? m_upperMedian : m_median;

    std::vector<float> flows = CountedFlows(*this, includeRejected);
    if (flows.empty())
        return 0.0f;
    std::vector<float> sorted = flows;
    const float median = MedianOf(sorted);
    float upperMedian = 0.0f;
    if (m_values.IsAnnualMaxima())
    {
        std::vector<float> upper = FloodYearFlows(flows, median / 2.0f);
        upperMedian = MedianOf(upper);
    }
    m_median = median;
    m_upperMedian = upperMedian;
    m_medianOption = includeRejected;
    m_cacheBits |= kCacheMedian;
    return floodYear ? m_upperMedian : m_median;
}

float CBaseRecord::GetMean(int includeRejected, int floodYear)
{
    if ((m_cacheBits & kCacheMean) && m_meanOption == includeRejected)
        return floodYear ? m_upperMean : m_mean;

    const float threshold = GetNonFloodThreshold(includeRejected);
    const bool annualMaxima = m_values.IsAnnualMaxima();
    const RejectedPeriods excluded = Excluding(*this, includeRejected);
    float sum = 0.0f;
    int count = 0;
    float upperSum = 0.0f;
    int upperCount = 0;
    for (const auto& value : m_values)
    {
        if (!IsCounted(*value, excluded))
            continue;
        const float flow = value->GetValue();
        sum += flow;
        ++count;
        if (annualMaxima && flow >= threshold)
        {
            upperSum += flow;
            ++upperCount;
        }
    }
    if (sum == 0.0f)
        return 0.0f;
    m_mean = sum / static_cast<float>(count);
    m_upperMean = upperSum == 0.0f ? 0.0f : upperSum / static_cast<float>(upperCount);
    m_meanOption = includeRejected;
    m_cacheBits |= kCacheMean;
    return floodYear ? m_upperMean : m_mean;
}

int CBaseRecord::GetValueCount(int kind, int includeRejected, int nonFloodOption) const
{
    if (m_values.IsEmpty())
        return 0;
    if (kind == kCountAll && includeRejected == 1 && nonFloodOption == 0)
        return m_values.GetCount();

    const bool countNonFlood = nonFloodOption == 1;
    const float threshold = countNonFlood ? GetNonFloodThreshold(includeRejected) : 0.0f;
    const RejectedPeriods excluded = Excluding(*this, includeRejected);
    int inRejectedPeriods = 0;
    int rejected = 0;
    int notValid = 0;
    int ignored = 0;
    int historic = 0;
    int nonFlood = 0;
    for (const auto& value : m_values)
    {
        if (excluded.Contains(value->GetDate()))
        {
            ++inRejectedPeriods;
            continue;
        }
        const int status = value->GetStatus();
        if (status == CStationValue::kStatusRejected)
            ++rejected;
        if (status != CStationValue::kStatusValid)
            ++notValid;
        if (status == CStationValue::kStatusIgnored)
            ++ignored;
        if (value->IsHistoric())
            ++historic;
        if (countNonFlood && status == CStationValue::kStatusValid && value->GetValue() < threshold)
            ++nonFlood;
    }
    switch (kind)
    {
    case kCountRejected:
        return rejected;
    case kCountNotValid:
        return notValid;
    case kCountIgnored:
        return ignored;
    case kCountHistoric:
        return historic;
    case kCountNonFloodYears:
        return nonFlood;
    default:
        return m_values.GetCount() - notValid - inRejectedPeriods - nonFlood;
    }
}

std::vector<float> CBaseRecord::GetScaledValues(float scale, int includeRejected, int floodYear)
{
    return ScaledValues({m_ascending, m_ascendingUpper, m_ascendingOption, kCacheAscending, false}, scale,
                        includeRejected, floodYear);
}

std::vector<float> CBaseRecord::GetScaledValuesDescending(float scale, int includeRejected, int floodYear)
{
    return ScaledValues({m_descending, m_descendingUpper, m_descendingOption, kCacheDescending, true}, scale,
                        includeRejected, floodYear);
}

std::vector<float> CBaseRecord::ScaledValues(const ScaledArrayCache& cache, float scale, int includeRejected,
                                             int floodYear)
{
    if (scale == 0.0f)
        scale = 1.0f;
    SetScale(scale);
    if (!(m_cacheBits & cache.bit) || cache.option != includeRejected)
    {
        const float threshold = GetNonFloodThreshold(includeRejected);
        BuildScaledArrays(*this, m_scale, includeRejected, threshold, cache.descending, cache.all, cache.upper);
        cache.option = includeRejected;
        m_cacheBits |= cache.bit;
    }
    return floodYear ? cache.upper : cache.all;
}

std::vector<float> CBaseRecord::GetValueArray(float divisor, int includeRejected) const
{
    if (divisor == 0.0f)
        divisor = 1.0f;
    std::vector<float> values = CountedFlows(*this, includeRejected);
    for (float& value : values)
        value /= divisor;
    return values;
}

bool CBaseRecord::GetMaxValue(float& flow, CDate& date, int includeRejected) const
{
    return FindExtreme(*this, includeRejected, kMaxStart, std::greater<float>(), flow, date);
}

bool CBaseRecord::GetMinValue(float& flow, CDate& date, int includeRejected) const
{
    return FindExtreme(*this, includeRejected, kMinStart, std::less<float>(), flow, date);
}

CDate CBaseRecord::GetFirstDate(int mode) const
{
    const RejectedPeriods excluded(*this, mode != 1);
    for (const auto& value : m_values)
        if (!excluded.Contains(value->GetDate()))
            return value->GetDate();
    return CDate();
}

CDate CBaseRecord::GetLastDate(int mode) const
{
    const RejectedPeriods excluded(*this, mode != 1);
    for (auto it = m_values.end(); it != m_values.begin();)
    {
        --it;
        if (!excluded.Contains((*it)->GetDate()))
            return (*it)->GetDate();
    }
    return CDate();
}

std::vector<float> CBaseRecord::GetPlottingPositions(int gumbel, int includeRejected) const
{
    const int n = GetValueCount(kCountUsed, includeRejected, 0);
    std::vector<float> positions;
    positions.reserve(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i)
    {
        const double f = (i - kGringortenA) / (n + kGringortenB);
        const double y = gumbel == 1 ? -std::log(-std::log(f)) : std::log(f / (1.0 - f));
        positions.push_back(static_cast<float>(y));
    }
    return positions;
}

void CBaseRecord::GetFloodSeasonality(CDate& date, float& concentration, float& meanAngle) const
{
    date = CDate();
    date.SetDate(kSeasonalityYear, 1, 1);
    concentration = -1.0f;
    meanAngle = -1.0f;
    if (m_values.IsEmpty())
        return;

    const auto* pot = dynamic_cast<const CPeakOverThreshold*>(this);
    const float threshold = pot ? pot->GetThreshold() : 0.0f;
    const double pi = std::acos(-1.0);
    double cosSum = 0.0;
    double sinSum = 0.0;
    int count = 0;
    for (const auto& value : m_values)
    {
        if (!(value->GetValue() >= threshold))
            continue;
        const CDate& when = value->GetDate();
        const int day = when.GetDayOfYearFrom(when.GetYear());
        const int leap = when.IsLeapYear() ? 1 : 0;
        const double theta = (day - 0.5) / (365 + leap) * kDegreesPerCircle;
        cosSum += std::cos(theta * pi / 180.0);
        sinSum += std::sin(theta * pi / 180.0);
        ++count;
    }
    if (count == 0)
    {
        date = CDate();
        return;
    }
    const double x = cosSum / count;
    const double y = sinSum / count;
    concentration = static_cast<float>(std::sqrt(x * x + y * y));
    double phi = std::atan2(y, x);
    if (phi < 0.0)
        phi += 2.0 * pi;
    meanAngle = static_cast<float>(phi * kDegreesPerCircle / (2.0 * pi));
    date += static_cast<int>(meanAngle / kDegreesPerCircle * kDaysPerSeasonalityYear);
}
