// Sample L-moments and distribution fits of a flow series: the members that
// do not consult the open project. Those that do (the fits, which read the
// site standardisation and the station's QMED) are defined with the project
// document in project/BaseRecordSiteFitting.cpp.

#include "series/BaseRecord.h"

#include "series/Fitting.h"
#include "series/FittingCodes.h"
#include "series/Quantiles.h"

namespace
{

int IncludeRejected(bool keepRejected)
{
    return keepRejected ? 1 : 0;
}

}  // namespace

int CBaseRecord::CalcLMoments(double& l1, double& l2, double& t3, double& t4, double& lcv, double& t5,
                              float divisor, bool keepRejected, bool nonFloodYears)
{
    const int include = IncludeRejected(keepRejected);
    std::vector<float> sample = GetScaledValues(divisor, include, nonFloodYears ? 1 : 0);
    if (sample.empty())
    {
        l1 = l2 = t3 = t4 = lcv = t5 = 0.0;
        return 0;
    }
    const int fullCount = GetValueCount(kCountUsed, include, 0);
    return CalcSampleLMoments(l1, l2, t3, t4, lcv, t5, sample, nonFloodYears, fullCount);
}

std::vector<double> CBaseRecord::CalcQuantilesForParameters(const ParameterSet& parameters,
                                                            std::span<const double> F) const
{
    if (F.data() == nullptr || !parameters.IsFitted())
        return {};
    return ::CalcQuantiles(kDistributionGL, parameters, F);
}
