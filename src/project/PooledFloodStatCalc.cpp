/*
 * Converts between a peak flow and its return period on a pooling group's fitted growth curve for
 * one distribution code. Both conversions fit the curve through FitCalculatorCurve into a
 * ParameterSet and share FlowOnCurve, which reads the quantile at T years, checks QMED when flows
 * are due and passes the value through the group's urban strategy. CalcPeakFlow checks the typed
 * period's range before fitting. CalcReturnPeriod fits once, rejects flows below the one-year
 * flow, then inverts the curve through its CDF of the flow divided by QMED (times the urban
 * factor). Results travel as CFloodStatOutcome built by the two small helpers.
 */
#include "project/PooledFloodStatCalc.h"

#include "pooling/PoolingGroup.h"
#include "pooling/UrbanAdjustmentStrategy.h"
#include "project/DocTarnelQOV.h"
#include "series/ParameterSet.h"

#include <cmath>
#include <span>
#include <vector>

namespace
{

// Copies the first four curve values into p1 to p4 and marks the set fitted; a curve with fewer
// than four values counts as no fit and leaves the parameters untouched.
bool FitCalculatorCurve(CPoolingGroup& group, int code, ParameterSet& parameters)
{
    const std::vector<double> curve = group.FitGrowthCurve(code);
    if (curve.size() < 4)
        return false;
    parameters.p1 = curve[0];
    parameters.p2 = curve[1];
    parameters.p3 = curve[2];
    parameters.p4 = curve[3];
    parameters.status = ParameterSet::kFitted;
    return true;
}

// A message outcome keeps computed false, so callers show the text instead of a value.
CFloodStatOutcome CalculatorMessage(const char* text)
{
    CFloodStatOutcome outcome;
    outcome.message = text;
    return outcome;
}

// A value outcome carries no message.
CFloodStatOutcome CalculatorValue(double value)
{
    CFloodStatOutcome outcome;
    outcome.computed = true;
    outcome.value = value;
    return outcome;
}

}  // namespace

CPooledFloodStatCalc::CPooledFloodStatCalc(const CDocTarnelQOV* document, CPoolingGroup* group)
    : m_document(document), m_group(group)
{
}

double CPooledFloodStatCalc::GetFlowAtReturnPeriod(int code, double returnPeriod) const
{
    // The checks run left to right, so the group is only used after both pointers and the code's
    // selection have been checked.
    ParameterSet parameters;
    if (!m_document || !m_group || !m_document->IsGroupDistributionSelected(code) ||
        !FitCalculatorCurve(*m_group, code, parameters))
        return kNoFlow;
    return FlowOnCurve(code, parameters, returnPeriod);
}

double CPooledFloodStatCalc::FlowOnCurve(int code, const ParameterSet& parameters, double returnPeriod) const
{
    // A NaN period fails this comparison and passes on, but then fails the check below, so it also
    // ends as kNoFlow.
    if (returnPeriod < kShortestReturnPeriod)
        returnPeriod = kShortestReturnPeriod;
    if (!(returnPeriod > 0.0))
        return kNoFlow;
    double value = CDocTarnelQOV::GetQuantileForReturnPeriod(code, parameters, returnPeriod);
    if (!std::isfinite(value))
        return kNoFlow;
    // Only the check on QMED happens here; the value itself is changed only by the group's urban
    // strategy, when one exists, and a non-finite result becomes kNoFlow.
    if (m_group->IsQMEDCalculated() != 0)
    {
        // Flows are due: without a QMED the product would be no flow at all.
        const double qmed = m_group->GetQmed();
        if (!(std::isfinite(qmed) && qmed > 0.0))
            return kNoFlow;
    }
    if (CUrbanAdjustmentStrategy* strategy = m_group->GetUrbanStrategy())
        strategy->ScaleValues(&value, 1, 0.0, false);
    return std::isfinite(value) ? value : kNoFlow;
}

CFloodStatOutcome CPooledFloodStatCalc::CalcPeakFlow(int code, double returnPeriod) const
{
    // Both limits are checked on the typed period before any fit; exactly 1 passes and is then
    // read at 1.00001.
    if (returnPeriod < 1.0)
        return CalculatorMessage(kMessageBelowOneYear);
    if (returnPeriod > kLongestReturnPeriod)
        return CalculatorMessage(kMessageAboveMillion);
    const double flow = GetFlowAtReturnPeriod(code, returnPeriod);
    // Any result at or below -99999 counts as a failed flow.
    if (flow <= kNoFlow)
        return CalculatorMessage(kMessageNoFlow);
    return CalculatorValue(flow);
}

CFloodStatOutcome CPooledFloodStatCalc::CalcReturnPeriod(int code, double flow) const
{
    // One fit serves the check at one year and the conversion.
    ParameterSet parameters;
    const bool fitted = m_document && m_group && m_document->IsGroupDistributionSelected(code) &&
                        FitCalculatorCurve(*m_group, code, parameters);
    // Without a fit the comparison is against kNoFlow, so an ordinary typed flow goes on to the
    // silent end below.
    if ((fitted ? FlowOnCurve(code, parameters, 1.0) : kNoFlow) > flow)
        return CalculatorMessage(kMessageBelowOneYear);
    if (!fitted || !(flow > 0.0))
        return {};
    const double qmed = m_group->GetQmed();
    // For example QMED 50 with urban factor 1.2 gives a divisor of 60, so a typed flow of 90 is
    // read on the curve at 1.5.
    const double divisor = m_group->GetUrbanAdjustment() ? qmed * m_group->GetUrbanAdjustmentFactor() : qmed;
    if (!(std::isfinite(divisor) && divisor > 0.0))
        return CalculatorMessage(kMessageNoReturnPeriod);
    const double x = flow / divisor;
    const std::vector<double> cdf = CDocTarnelQOV::CalcCdf(code, parameters, std::span(&x, 1));
    // A CDF of 1 or more would give a division by zero or a negative period, so it is refused
    // here.
    if (cdf.empty() || !std::isfinite(cdf[0]) || cdf[0] < 0.0 || cdf[0] >= 1.0)
        return CalculatorMessage(kMessageNoReturnPeriod);
    // For example a CDF of 0.99 gives 1 / 0.01 = 100 years.
    const double returnPeriod = 1.0 / (1.0 - cdf[0]);
    if (returnPeriod < 1.0)
        return CalculatorMessage(kMessageBelowOneYear);
    if (returnPeriod > kLongestReturnPeriod)
        return CalculatorMessage(kMessageAboveMillion);
    return CalculatorValue(returnPeriod);
}
