#include "text/ExtString.h"
#include "series/Fitting.h"
#include "series/FittingCodes.h"
#include "series/FloatGuard.h"
#include "series/lmom/LikelihoodFits.h"
#include "series/lmom/MomentFits.h"

#include <cmath>

// The fits by conventional moments and by maximum likelihood. Each hands the
// sample, sorted descending in place, to the library routine and turns its
// result into a parameter set held in single precision:
// - Gumbel: location, scale (shape 0);
// - GEV by likelihood: the first stage gives start values (the L-moment
//   estimates), and only when it succeeds the second stage (Newton-Raphson
//   after AS 215) refines location, scale and shape and sets the status;
// - LN3: the library gives the mean m and standard deviation s of
//   log(x - z) and the lower bound z; unless its status is 1 they become the
//   generalised normal location z + e^m, scale s e^m and shape -s, with e^m
//   taken in single precision;
// - P3 by moments: mean, standard deviation (divisor n - 1) and the skewness
//   of the correction code (1 "None", 2 "WRC", 3 "1+8.5/n", 4 "B. & R.").
// A library status other than 0 is kept (FitDistribution then reports no
// fit); a floating-point fault gives status 1.

namespace
{

// The status of a fit whose library call faulted.
constexpr int kFaultStatus = ParameterSet::kNotFitted;

// The status at which the lognormal results are not converted.
constexpr int kLogNormalFailed = 1;

ParameterSet FromLocationScale(const lmom::LocationScaleFit& fit)
{
    ParameterSet p;
    p.status = fit.status;
    if (fit.status == 0)
    {
        p.p1 = CheckedValue(static_cast<float>(fit.location));
        p.p2 = CheckedValue(static_cast<float>(fit.scale));
    }
    return p;
}

ParameterSet FromLogNormal3(const lmom::LogNormal3Fit& fit)
{
    ParameterSet p;
    p.status = fit.status;
    if (fit.status != kLogNormalFailed)
    {
        const float expMean = static_cast<float>(std::exp(fit.logMean));
        p.p1 = CheckedValue(static_cast<float>(fit.lowerBound + expMean));
        p.p2 = CheckedValue(static_cast<float>(fit.logSd * expMean));
        p.p3 = CheckedValue(static_cast<float>(-fit.logSd));
    }
    return p;
}

ParameterSet FromPearson3(const lmom::Pearson3MomentFit& fit)
{
    ParameterSet p;
    p.status = fit.status;
    if (fit.status == 0)
    {
        p.p1 = CheckedValue(static_cast<float>(fit.mean));
        p.p2 = CheckedValue(static_cast<float>(fit.sd));
        p.p3 = CheckedValue(static_cast<float>(fit.skewness));
    }
    return p;
}

ParameterSet FromGev(const lmom::GevLikelihoodFit& fit)
{
    ParameterSet p;
    p.status = fit.status;
    if (fit.status == lmom::kGevConverged)
    {
        p.p1 = CheckedValue(static_cast<float>(fit.location));
        p.p2 = CheckedValue(static_cast<float>(fit.scale));
        p.p3 = CheckedValue(static_cast<float>(fit.shape));
    }
    return p;
}

ParameterSet FitGevInTwoStages(std::span<const float> x)
{
    const lmom::GevLikelihoodFit start = lmom::StartGevLikelihood(x);
    if (start.status != lmom::kGevConverged)
        return FromGev(start);
    return FromGev(lmom::RefineGevLikelihood(x, start.location, start.scale, start.shape));
}

// A no-fit result for the pairs that have no routine here.
ParameterSet NoFit()
{
    return ParameterSet{};
}

ParameterSet FailedByFault()
{
    ParameterSet p;
    p.status = kFaultStatus;
    return p;
}

// Sorts x descending in place and runs fit under the floating-point guard.
template <typename Fit>
ParameterSet GuardedDescendingFit(std::span<float> x, Fit&& fit)
{
    SortFloatsDescending(x.data(), static_cast<int>(x.size()));
    const std::span<const float> sample(x.data(), x.size());
    return GuardedCall([&] { return fit(sample); }, FailedByFault());
}

}  // namespace

ParameterSet FitDistributionByMoments(int code, int skewCode, std::span<float> x)
{
    if (x.data() == nullptr || x.empty())
        return NoFit();
    switch (code)
    {
    case kDistributionG:
        return GuardedDescendingFit(x, [](std::span<const float> s) { return FromLocationScale(lmom::FitGumbelMoments(s)); });
    case kDistributionLN3:
        return GuardedDescendingFit(x, [](std::span<const float> s) { return FromLogNormal3(lmom::FitLogNormal3Moments(s)); });
    case kDistributionP3:
        return GuardedDescendingFit(
            x, [skewCode](std::span<const float> s) { return FromPearson3(lmom::FitPearson3Moments(s, skewCode)); });
    default:
        return NoFit();
    }
}

ParameterSet FitDistributionByLikelihood(int code, std::span<float> x)
{
    if (x.data() == nullptr || x.empty())
        return NoFit();
    switch (code)
    {
    case kDistributionG:
        return GuardedDescendingFit(x, [](std::span<const float> s) { return FromLocationScale(lmom::FitGumbelLikelihood(s)); });
    case kDistributionGEV:
        return GuardedDescendingFit(x, FitGevInTwoStages);
    case kDistributionLN3:
        return GuardedDescendingFit(x, [](std::span<const float> s) { return FromLogNormal3(lmom::FitLogNormal3Likelihood(s)); });
    default:
        return NoFit();
    }
}
