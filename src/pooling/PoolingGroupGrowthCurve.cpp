// The pooled growth curve of a pooling group: a distribution fitted to the
// group's weighted L-moments with mean 1, then rescaled so that its median is
// 1. Multiplied by QMED it gives the site's design flows.

#include "pooling/PoolingGroup.h"

#include <array>
#include <cmath>

#include "pooling/UrbanAdjustmentStrategy.h"
#include "series/FittingCodes.h"
#include "series/FloatGuard.h"
#include "series/ParameterSet.h"
#include "series/Quantiles.h"
#include "series/lmom/Distributions.h"

namespace
{

// The library distribution fitted for each code 0 to 7 (GL NFY is the
// generalised logistic of the non-flood-years L-moments).
constexpr std::array<lmom::Distribution, kDistributionCount> kGrowthCurveDistribution = {
    lmom::Distribution::GLO, lmom::Distribution::Gumbel, lmom::Distribution::GEV,  lmom::Distribution::GNO,
    lmom::Distribution::PE3, lmom::Distribution::GPA,    lmom::Distribution::KAP3, lmom::Distribution::GLO};

// Values of a fitted curve: location, scale, shape, h, and two places that
// stay 0.
constexpr std::size_t kCurveValueCount = 6;

constexpr double kMedianProbability = 0.5;

bool HasGrowthCurve(int code)
{
    return code >= kDistributionGL && code <= kDistributionGLNFY;
}

}  // namespace

std::vector<double> CPoolingGroup::FitGrowthCurve(int code)
{
    if (!HasGrowthCurve(code))
        return {};
    double lskew = 0.0;
    double lcv = 0.0;
    if (!CalcWeightedLMoments(code == kDistributionGLNFY, lskew, lcv))
        return {};
    return FitGrowthCurve(code, lskew, lcv);
}

std::vector<double> CPoolingGroup::FitGrowthCurve(int code, double lskew, double lcv) const
{
    if (!HasGrowthCurve(code))
        return {};
    const CUrbanAdjustmentStrategy* strategy = m_urbanStrategy.get();
    lmom::LMoments lm;
    lm.l1 = 1.0;
    lm.l2 = strategy != nullptr ? strategy->UrbaniseLCV(lcv) : lcv;
    lm.t3 = strategy != nullptr ? strategy->UrbaniseLSkew(lskew) : lskew;

    return GuardedCall(
        [&] {
            lmom::Parameters fit;
            ThrowOnFault(lmom::FitFromLMoments(kGrowthCurveDistribution[static_cast<std::size_t>(code)], lm, fit));
            std::vector<double> curve(kCurveValueCount, 0.0);
            curve[0] = CheckedValue(fit.location);
            curve[1] = CheckedValue(fit.scale);
            curve[2] = CheckedValue(fit.shape);
            curve[3] = CheckedValue(fit.h);
            const std::vector<double> median =
                ::CalcQuantiles(code, ParameterSet::Fitted(curve), std::span(&kMedianProbability, 1));
            if (!median.empty() && median[0] != 0.0)
            {
                curve[0] /= median[0];
                curve[1] /= median[0];
            }
            return curve;
        },
        std::vector<double>{});
}

double CPoolingGroup::GetGrowthFactor(int code, int returnPeriod)
{
    const std::vector<double> curve = FitGrowthCurve(code);
    if (curve.empty())
        return 0.0;
    const double factor = ::GetQuantile(code, ParameterSet::Fitted(curve), returnPeriod);
    return std::isfinite(factor) ? factor : 0.0;
}

std::vector<double> CPoolingGroup::EvaluateGrowthCurve(int code, std::span<const double> probabilities)
{
    if (probabilities.empty())
        return {};
    const std::vector<double> curve = FitGrowthCurve(code);
    if (curve.empty())
        return {};
    return ::CalcQuantiles(code, ParameterSet::Fitted(curve), probabilities);
}
