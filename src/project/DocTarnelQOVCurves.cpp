// The project document's return periods on their scales and the curve grid
// of the growth and frequency charts.

#include "project/DocTarnelQOV.h"

#include "series/ReducedVariate.h"

#include <cmath>

namespace
{

// The grid starts at minus these reduced variates.
constexpr int kLogisticCurveStart = 5;
constexpr int kGumbelCurveStart = 2;
// The return period whose reduced variate GetReducedVariateAtT2 gives.
constexpr double kTwoYears = 2.0;

// Non-exceedance probability of a reduced variate on the scale.
double ProbabilityOf(double variate, int kind)
{
    // This is Gumbel's distribution function, and any other kind takes the logistic one. At a
    // variate of 0 they give about 0.368 and 0.5.
    if (kind == kReducedVariateGumbel)
        return std::exp(-std::exp(-variate));
    return 1.0 / (1.0 + std::exp(-variate));
}

} // namespace

std::vector<double> CDocTarnelQOV::GetReturnPeriods(int scale) const
{
    return m_returnPeriods.GetPlotValues(scale, m_reducedVariate);
}

int CDocTarnelQOV::GetCurveStart() const
{
    return m_reducedVariate == kReducedVariateGumbel ? kGumbelCurveStart : kLogisticCurveStart;
}

double CDocTarnelQOV::GetReducedVariateAtT2() const
{
    return CalcReducedVariate(kTwoYears, m_reducedVariate);
}

void CDocTarnelQOV::SetCurvePointCount(int count)
{
    // Counts outside the limits, or equal to the current one, leave the grid alone; any other
    // count rebuilds it on the current scale.
    if (count < kMinCurvePointCount || count > kMaxCurvePointCount || count == m_curvePointCount)
        return;
    m_curvePointCount = count;
    BuildCurvePositions(m_reducedVariate);
}

void CDocTarnelQOV::BuildCurvePositions(int kind)
{
    // An unknown kind changes nothing, not even the kept scale.
    if (kind != kReducedVariateLogistic && kind != kReducedVariateGumbel)
        return;
    m_reducedVariate = kind;
    const int start = GetCurveStart();
    const int largest = GetLargestReturnPeriod();
    // The n points run evenly from minus the start up to the variate of the largest return period.
    const double top = CalcReducedVariateClamped(largest, kind);
    const int n = m_curvePointCount;
    // The step in single precision, as the charts have always drawn it.
    const float step = static_cast<float>(top + start) / static_cast<float>(n - 1);
    m_curvePositions.resize(static_cast<std::size_t>(n));
    m_curveProbabilities.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        const double x = i * static_cast<double>(step) - start;
        m_curvePositions[static_cast<std::size_t>(i)] = x;
        m_curveProbabilities[static_cast<std::size_t>(i)] = ProbabilityOf(x, kind);
    }
    // Kept so that RefreshCurvePositions can tell when the grid is stale.
    m_gridLargestReturnPeriod = largest;
}

void CDocTarnelQOV::RefreshCurvePositions()
{
    if (m_gridLargestReturnPeriod != GetLargestReturnPeriod())
        BuildCurvePositions(m_reducedVariate);
}

std::vector<double> CDocTarnelQOV::GetCurvePositions()
{
    RefreshCurvePositions();
    return m_curvePositions;
}

std::vector<double> CDocTarnelQOV::GetCurveProbabilities()
{
    RefreshCurvePositions();
    return m_curveProbabilities;
}

int CDocTarnelQOV::GetMaxReducedVariate()
{
    // Without a project document this returns 0 and leaves the grid untouched.
    if (!GetProjectDocument())
        return 0;
    const int largest = m_returnPeriods.GetMaxReducedVariate(m_reducedVariate);
    // A changed maximum rebuilds the grid; an unchanged one still rebuilds it if the largest
    // return period has moved.
    if (largest != m_maxReducedVariate)
    {
        m_maxReducedVariate = largest;
        BuildCurvePositions(m_reducedVariate);
    }
    else
    {
        RefreshCurvePositions();
    }
    return largest;
}
