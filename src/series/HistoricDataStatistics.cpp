// The combined sample and plotting positions of the historical analysis.

#include "series/HistoricData.h"

#include "series/AnnualMaxima.h"
#include "series/IRecordOwner.h"

#include <algorithm>
#include <cmath>

namespace
{

// Gringorten plotting position F = (i - a) / (n + b).
constexpr double kGringortenA = 0.44;
// Example with n = 10: the smallest of ten values gets F = (1 - 0.44) / (10 + 0.12) = 0.0553.
constexpr double kGringortenB = 0.12;

} // namespace

// A NaN sorts after every number. Two NaNs, or two equal numbers, are ordered by origin, so a
// systematic value comes before an equal historical one and the ordering stays strict and weak.
bool operator<(const CHistoricData::SampleValue& a, const CHistoricData::SampleValue& b)
{
    const bool aNan = std::isnan(a.value);
    const bool bNan = std::isnan(b.value);
    if (aNan != bNan)
        return bNan;
    if (!aNan && a.value != b.value)
        return a.value < b.value;
    return a.origin < b.origin;
}

CHistoricData::CombinedSample CHistoricData::GetCombinedSample(int method, float scale, int includeRejected)
{
    CombinedSample sample;
    // Without an owner the sample holds only historical flows, and for methods 0 and 2 it is
    // empty.
    if (m_owner)
    {
        for (float value : m_owner->GetAnnualMaxima()->GetScaledValues(scale, includeRejected, 0))
            sample.push_back({value, kOriginSystematic});
    }
    if (method == kMethodWithFlow)
    {
        // Flows not greater than 0, events and NaN among them, are dropped here; they reach the
        // analysis only through the counts.
        for (float value : GetScaledValues(scale, includeRejected, 0))
            if (value > 0.0f)
                sample.push_back({value, kOriginHistorical});
    }
    std::sort(sample.begin(), sample.end());
    return sample;
}

int CHistoricData::GetWithFlowCount() const
{
    return GetHistoricCount() - GetEventOnlyCount();
}

std::vector<float> CHistoricData::GetPlottingPositions(int method, int gumbel, const CombinedSample& sample,
                                                       float scale, int includeRejected) const
{
    if (gumbel == 1)
        return {};
    if (scale == 0.0f)
        scale = 1.0f;

    // s is the owner's count of used annual maxima, 0 without an owner. For the historical methods
    // n = s + m, the total number of years.
    const int s = m_owner ? m_owner->GetAnnualMaxima()->GetValueCount(kCountUsed, includeRejected, 0) : 0;
    const double m = m_periodYears;
    const double n = method == kMethodSystematic ? s : s + m;
    const float threshold = m_perceptionThreshold / scale;

    int above = 0;  // sample values above the perception threshold
    for (const auto& point : sample)
        if (point.value > threshold)
            ++above;

    const int length = method == kMethodSystematic ? s : static_cast<int>(sample.size());
    int k = above;
    int e = 0;
    if (method == kMethodWithFlow)
        e = GetWithFlowCount();
    else if (method == kMethodEventOnly)
        e = GetHistoricCount();
    if (method == kMethodEventOnly)
        k += e;
    const int count = method == kMethodEventOnly ? length - k : length;

    // Sizing by max(count, 0) makes the result empty when more values lie above the threshold,
    // events included, than the sample holds.
    std::vector<float> positions(static_cast<std::size_t>(std::max(count, 0)));
    int a = above;
    int b = length - above;
    // The sample is ascending, so values below the threshold come first, with b counting down from
    // the number below. Values above get a counting down from above. Within each group the
    // smallest value gets the largest exceedance.
    for (int i = 0; i < length; ++i)
    {
        double f = 0.0;
        bool stored = true;
        if (method == kMethodSystematic)
        {
            f = (i + 1 - kGringortenA) / (length + kGringortenB);
        }
        else if (sample[static_cast<std::size_t>(i)].value > threshold)
        {
            // Example, method 1 with s = 30, m = 100 and 8 values above the threshold: the
            // smallest of them gets F = (8 - 0.44) / 8.12 * 8 / 130 = 0.0573, stored as ln(0.9427
            // / 0.0573) = 2.80.
            f = (a - kGringortenA) / (k + kGringortenB) * k / n;
            --a;
            stored = method != kMethodEventOnly;
        }
        else
        {
            f = k / n + (n - k) / n * (b - kGringortenA) / (n - m - (k - e) + kGringortenB);
            --b;
        }
        // For kMethodEventOnly, positions are indexed by i, so only the first count values, the
        // ones below the threshold, are stored.
        if (!stored || i >= count)
            continue;
        // Method 0's F is a non-exceedance probability and the other methods' F an exceedance
        // probability, so both formulas give a variate that grows with the value.
        const double y = method == kMethodSystematic ? std::log(f / (1.0 - f)) : std::log((1.0 - f) / f);
        positions[static_cast<std::size_t>(i)] = static_cast<float>(y);
    }
    return positions;
}

int CHistoricData::FindNearestIndex(const std::vector<double>& grid, double x)
{
    if (grid.empty() || std::isnan(x))
        return -1;
    const auto it = std::lower_bound(grid.begin(), grid.end(), x);
    if (it == grid.begin())
        return 0;
    if (it == grid.end())
        return static_cast<int>(grid.size()) - 1;
    const int upper = static_cast<int>(it - grid.begin());
    if (*it == x)
        return upper;
    const double below = x - grid[static_cast<std::size_t>(upper - 1)];
    const double aboveDistance = *it - x;
    // With grid {1, 2, 4}: x = 3 lies 1 from both neighbours and returns 1, x = 3.5 returns 2, x =
    // 0 returns 0 and x = 9 returns 2.
    return aboveDistance < below ? upper : upper - 1;
}
