#pragma once

// The conversions of the flood statistics calculator between a peak flow and
// its return period on the pooled curve of a pooling group, for one
// distribution code 0 to 7. Once the group's flood frequency curve is derived
// the curve gives flows (QMED, times the urban adjustment factor when
// selected, times the growth factor); before, a computed flow is the growth
// factor itself while a typed flow is still divided by QMED (and the factor).

#include <string>

class CDocTarnelQOV;
class CPoolingGroup;
struct ParameterSet;

// What a conversion gives: the value to show, or a message for the red line,
// or neither (the conversion ends silently).
struct CFloodStatOutcome
{
    bool computed = false;
    double value = 0.0;
    std::string message;
};

class CPooledFloodStatCalc
{
public:
    static constexpr double kNoFlow = -99999.0;
    static constexpr double kShortestReturnPeriod = 1.00001;
    static constexpr double kLongestReturnPeriod = 1000000.0;
    static constexpr const char* kMessageBelowOneYear =
        "This has a return period of less than one year and is not presented.";
    static constexpr const char* kMessageAboveMillion =
        "This has a return period greater than 1,000,000 and is not presented.";
    static constexpr const char* kMessageNoFlow = "Unable to calculate peak flow.";
    static constexpr const char* kMessageNoReturnPeriod = "Failed to calculate return period.";

    // Neither is owned; the group may be null (nothing is computed).
    CPooledFloodStatCalc(const CDocTarnelQOV* document, CPoolingGroup* group);

    // The curve's flow at T years (T raised to 1.00001 when smaller);
    // kNoFlow when the code is not selected, there is no curve, the quantile
    // is not a finite number, or flows are due and QMED is not above 0.
    double GetFlowAtReturnPeriod(int code, double returnPeriod) const;
    // Return period typed: the flow, or a message.
    CFloodStatOutcome CalcPeakFlow(int code, double returnPeriod) const;
    // Flow typed: the return period, a message, or nothing.
    CFloodStatOutcome CalcReturnPeriod(int code, double flow) const;

private:
    // The flow of the fitted curve at T years (raised to 1.00001), with the
    // same refusals as GetFlowAtReturnPeriod.
    double FlowOnCurve(int code, const ParameterSet& parameters, double returnPeriod) const;

    const CDocTarnelQOV* m_document;
    CPoolingGroup* m_group;
};
