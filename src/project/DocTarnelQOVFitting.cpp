/*
 * The document's fitting members pass each call unchanged to the free function of the same name
 * from the series headers. They keep no state and add no checks, so results and failures are those
 * of the free functions. The quantile and CDF calls take a distribution code with a ParameterSet,
 * which is the kind of value FitDistribution returns for a code.
 */
#include "project/DocTarnelQOV.h"

#include "series/Fitting.h"
#include "series/Quantiles.h"

int CDocTarnelQOV::CountDistinctValues(std::span<const float> x)
{
    // The leading :: picks the free function: unqualified, the member's own name is found first
    // and the call would recurse.
    return ::CountDistinctValues(x);
}

int CDocTarnelQOV::CalcSampleLMoments(double& l1, double& l2, double& t3, double& t4, double& lcv, double& t5,
                                      std::span<float> x, bool nonFloodAdjust, int fullCount)
{
    return ::CalcSampleLMoments(l1, l2, t3, t4, lcv, t5, x, nonFloodAdjust, fullCount);
}

ParameterSet CDocTarnelQOV::FitDistribution(int code, int method, int skewCode, std::span<float> x,
                                            int standardisation, float qmed)
{
    return ::FitDistribution(code, method, skewCode, x, standardisation, qmed);
}

std::vector<double> CDocTarnelQOV::CalcQuantiles(int code, const ParameterSet& parameters,
                                                 std::span<const double> F)
{
    return ::CalcQuantiles(code, parameters, F);
}

std::vector<double> CDocTarnelQOV::CalcCdf(int code, const ParameterSet& parameters, std::span<const double> x)
{
    return ::CalcCdf(code, parameters, x);
}

// The return period is a double here; GetQuantile below takes an int.
double CDocTarnelQOV::GetQuantileForReturnPeriod(int code, const ParameterSet& parameters, double returnPeriod)
{
    return ::GetQuantileForReturnPeriod(code, parameters, returnPeriod);
}

double CDocTarnelQOV::GetQuantile(int code, const ParameterSet& parameters, int returnPeriod)
{
    return ::GetQuantile(code, parameters, returnPeriod);
}
