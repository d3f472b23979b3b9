#include "series/Fitting.h"

#include "series/ExcludedYearsAdjustment.h"
#include "text/ExtString.h"
#include "series/FittingCodes.h"
#include "series/FloatGuard.h"
#include "series/Quantiles.h"
#include "series/lmom/Distributions.h"
#include "series/lmom/SampleLMoments.h"

#include <array>
#include <cmath>
#include <vector>

namespace
{

// The library's distribution of each program code that the L-moment methods fit.
constexpr std::array<lmom::Distribution, kDistributionKAP3 + 1> kLibraryDistribution = {
    lmom::Distribution::GLO,  lmom::Distribution::Gumbel, lmom::Distribution::GEV,
    lmom::Distribution::GNO,  lmom::Distribution::PE3,    lmom::Distribution::GPA,
    lmom::Distribution::KAP3};

// The return period whose quantile is the median.
constexpr int kMedianReturnPeriod = 2;

struct SampleLMomentValues
{
    double l1 = 0.0;
    double l2 = 0.0;
    double t3 = 0.0;
    double t4 = 0.0;
    double t5 = 0.0;
    double lcv = 0.0;
};

// The sample L-moments of x (sorted ascending in place) without the
// non-flood-years adjustment; false on too few distinct values or a fault.
bool ComputeSampleLMoments(std::span<float> x, SampleLMomentValues& out)
{
    out = SampleLMomentValues{};
    if (CountDistinctValues(x) <= kMinimumDistinctForLMoments)
        return false;
    const int n = static_cast<int>(x.size());
    SortFloatsAscending(x.data(), n);
    const std::vector<double> sorted(x.begin(), x.end());
    lmom::LMoments lm;
    const bool ok = GuardedCall(
        [&] {
            ThrowOnFault(lmom::SampleLMoments(sorted.data(), n, lm, lmom::kMaxSampleMoments));
            for (double value : {lm.l1, lm.l2, lm.t3, lm.t4, lm.t5})
                CheckedValue(value);
            return true;
        },
        false);
    if (!ok)
        return false;
    out.l1 = lm.l1;
    out.l2 = lm.l2;
    out.t3 = lm.t3;
    out.t4 = lm.t4;
    out.t5 = lm.t5;
    out.lcv = lm.l1 != 0.0 ? lm.l2 / lm.l1 : 0.0;
    return true;
}

// The parameters of the code from the sample L-moments, rounded through float.
ParameterSet FitByLMoments(int code, std::span<float> x)
{
    SampleLMomentValues sample;
    if (!ComputeSampleLMoments(x, sample))
        return ParameterSet{};
    const lmom::LMoments lm{sample.l1, sample.l2, sample.t3, sample.t4, sample.t5};
    return GuardedCall(
        [&] {
            lmom::Parameters p;
            ThrowOnFault(lmom::FitFromLMoments(kLibraryDistribution[static_cast<std::size_t>(code)], lm, p));
            ParameterSet fit;
            fit.p1 = CheckedValue(static_cast<float>(p.location));
            fit.p2 = CheckedValue(static_cast<float>(p.scale));
            fit.p3 = code == kDistributionG ? 0.0 : CheckedValue(static_cast<float>(p.shape));
            fit.p4 = code == kDistributionKAP3 ? CheckedValue(static_cast<float>(p.h)) : 0.0;
            fit.status = ParameterSet::kFitted;
            return fit;
        },
        ParameterSet{});
}

// Location and scale divided by the fitted median, itself divided by qmed
// when the flows are not standardised, so that the median becomes 1 or qmed.
ParameterSet RescaleToMedian(int code, const ParameterSet& fit, int standardisation, float qmed)
{
    double divisor = 1.0;
    if (standardisation == kFitNotStandardised)
    {
        // A failed QMED estimate is negative: no median to match.
        if (!std::isfinite(qmed) || qmed < 0.0f)
            return ParameterSet{};
        divisor = qmed == 0.0f ? 1.0 : static_cast<double>(qmed);
    }
    const double median = GetQuantile(code, fit, kMedianReturnPeriod) / divisor;
    if (!std::isfinite(median) || !(median > 0.0))
        return ParameterSet{};
    ParameterSet scaled = fit;
    scaled.p1 = static_cast<float>(static_cast<float>(fit.p1) / median);
    scaled.p2 = static_cast<float>(static_cast<float>(fit.p2) / median);
    if (!std::isfinite(scaled.p1) || !std::isfinite(scaled.p2) || !(scaled.p2 > 0.0))
        return ParameterSet{};
    return scaled;
}

}  // namespace

int CountDistinctValues(std::span<const float> x)
{
    if (x.empty())
        return 0;
    int count = 1;
    for (std::size_t i = 1; i < x.size(); ++i)
    {
        // Every dropped value equals the kept one, so compare with the
        // neighbour.
        if (!(x[i] == x[i - 1]))
            ++count;
    }
    return count;
}

int CalcSampleLMoments(double& l1, double& l2, double& t3, double& t4, double& lcv, double& t5,
                       std::span<float> x, bool nonFloodAdjust, int fullCount)
{
    SampleLMomentValues sample;
    bool ok = ComputeSampleLMoments(x, sample);
    if (ok && nonFloodAdjust)
    {
        const int n = static_cast<int>(x.size());
        ok = AdjustLMomentsForExcludedYears(sample.lcv, sample.t3, fullCount, fullCount - n);
    }
    if (!ok)
        sample = SampleLMomentValues{};
    l1 = sample.l1;
    l2 = sample.l2;
    t3 = sample.t3;
    t4 = sample.t4;
    t5 = sample.t5;
    lcv = sample.lcv;
    return ok ? 1 : 0;
}

ParameterSet FitDistribution(int code, int method, int skewCode, std::span<float> x, int standardisation,
                             float qmed)
{
    if (x.data() == nullptr || x.empty() || !IsFitSupported(code, method))
        return ParameterSet{};
    ParameterSet fit;
    switch (method)
    {
    case kMethodLMOM:
    case kMethodLMED:
        fit = FitByLMoments(code, x);
        break;
    case kMethodMOM:
        fit = FitDistributionByMoments(code, skewCode, x);
        break;
    case kMethodMLE:
        fit = FitDistributionByLikelihood(code, x);
        break;
    default:
        break;
    }
    if (fit.IsFitted() && method == kMethodLMED)
        fit = RescaleToMedian(code, fit, standardisation, qmed);
    if (!fit.IsFitted())
        return ParameterSet{};
    return fit;
}
