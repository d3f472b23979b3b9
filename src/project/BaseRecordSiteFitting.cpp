// Distribution fits and quantiles of a flow series. They read the open
// project (the site standardisation) and the station's QMED estimate, so they
// are defined here with the project document rather than in the series
// library, which does not link the project and pooling libraries.

#include "series/BaseRecord.h"

#include "pooling/StationQMED.h"
#include "project/DocTarnelQOV.h"
#include "series/Fitting.h"
#include "series/FittingCodes.h"
#include "series/Quantiles.h"
#include "stations/Station.h"

namespace
{

int IncludeRejected(bool keepRejected)
{
    return keepRejected ? 1 : 0;
}

using Evaluation = std::vector<double> (*)(int, const ParameterSet&, std::span<const double>);

// The evaluation at the points of the parameters fit() gives; empty without
// points (then nothing is fitted) or when the fit fails.
template <typename Fit>
std::vector<double> EvaluateFitted(Evaluation evaluate, int code, std::span<const double> points, Fit&& fit)
{
    if (points.data() == nullptr)
        return {};
    const ParameterSet parameters = fit();
    if (!parameters.IsFitted())
        return {};
    return evaluate(code, parameters, points);
}

}  // namespace

ParameterSet CBaseRecord::FitDistribution(int code, int method, int skewCode, float divisor,
                                          bool keepRejected) const
{
    int standardisation = kFitNotStandardised;
    if (method == kMethodLMED)
    {
        // Without an open project there is no QMED to match: median 1.
        const CDocTarnelQOV* document = GetProjectDocument();
        standardisation = document ? document->GetSiteStandardisation() : CDocTarnelQOV::kStandardiseByMean;
    }
    return FitDistributionScaled(code, method, skewCode, standardisation, divisor, keepRejected);
}

ParameterSet CBaseRecord::FitDistributionScaled(int code, int method, int skewCode, int standardisation,
                                                float divisor, bool keepRejected) const
{
    std::vector<float> sample = GetValueArray(divisor, IncludeRejected(keepRejected));
    if (sample.empty())
        return ParameterSet{};
    float qmed = 1.0f;
    if (method == kMethodLMED && standardisation == kFitNotStandardised)
    {
        const CDocTarnelQOV* document = GetProjectDocument();
        const int preferPot = document ? document->GetUsePotQmed() : 0;
        qmed = GetStationQMED(GetOwnerStation(*this), preferPot, IncludeRejected(keepRejected), 0);
    }
    return ::FitDistribution(code, method, skewCode, sample, standardisation, qmed);
}

std::vector<double> CBaseRecord::CalcQuantiles(int code, int method, int skewCode, std::span<const double> F,
                                               float divisor, bool keepRejected) const
{
    return EvaluateFitted(::CalcQuantiles, code, F,
                          [&] { return FitDistribution(code, method, skewCode, divisor, keepRejected); });
}

std::vector<double> CBaseRecord::CalcCdf(int code, int method, int skewCode, std::span<const double> x,
                                         float divisor, bool keepRejected) const
{
    return EvaluateFitted(::CalcCdf, code, x,
                          [&] { return FitDistribution(code, method, skewCode, divisor, keepRejected); });
}

std::vector<double> CBaseRecord::CalcScaledQuantiles(int code, int method, int skewCode, std::span<const double> F,
                                                     int standardisation, float scale, bool keepRejected) const
{
    return EvaluateFitted(::CalcQuantiles, code, F, [&] {
        return FitDistributionScaled(code, method, skewCode, standardisation, scale, keepRejected);
    });
}
