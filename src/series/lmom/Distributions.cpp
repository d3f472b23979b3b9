/*
 * Forwards each generic call (fit, quantile, distribution function, theoretical L-moments) to the
 * routine a constant table holds for the distribution code. Each call finds its entry by a linear
 * scan. An unknown code gives NotSupported with a zeroed result for fits and L-moments, and NaN
 * for Quantile and Cdf.
 */
#include "series/lmom/Distributions.h"

#include <cmath>
#include <limits>

namespace lmom {

namespace {

struct DistributionRoutines {
    Distribution code;
    Status (*fit)(const LMoments&, Parameters&);
    double (*quantile)(const Parameters&, double);
    double (*cdf)(const Parameters&, double);
    Status (*lmoments)(const Parameters&, LMoments&);
};

// Kappa4 has quantile, Cdf and L-moment routines but no fit, so this entry fills its fit slot and
// reports NotSupported with all-zero parameters.
Status FitKappa4NotOffered(const LMoments&, Parameters& out)
{
    out = Parameters{};
    return Status::NotSupported;
}

// The one dispatch table: every generic function goes through it.
constexpr DistributionRoutines kRoutines[] = {
    {Distribution::GLO, FitGlo, QuantileGlo, CdfGlo, LMomentsGlo},
    {Distribution::Gumbel, FitGumbel, QuantileGumbel, CdfGumbel, LMomentsGumbel},
    {Distribution::GEV, FitGev, QuantileGev, CdfGev, LMomentsGev},
    {Distribution::GNO, FitGno, QuantileGno, CdfGno, LMomentsGno},
    {Distribution::PE3, FitPe3, QuantilePe3, CdfPe3, LMomentsPe3},
    {Distribution::GPA, FitGpa, QuantileGpa, CdfGpa, LMomentsGpa},
    {Distribution::KAP3, FitKap3, QuantileKap3, CdfKap3, LMomentsKap3},
    {Distribution::Kappa4, FitKappa4NotOffered, QuantileKappa4, CdfKappa4, LMomentsKappa4},
};

// A scan rather than an index by code, because the codes are not contiguous (Kappa4 is 10).
const DistributionRoutines* Find(Distribution d)
{
    for (const auto& r : kRoutines) {
        if (r.code == d)
            return &r;
    }
    return nullptr;
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

bool ValidParameters(Distribution d, const Parameters& p)
{
    // Scale must be strictly positive; a zero scale is rejected along with non-finite values.
    if (!IsKnownDistribution(d) || !std::isfinite(p.location) || !std::isfinite(p.scale) ||
        !(p.scale > 0.0))
        return false;
    switch (d) {
    case Distribution::Gumbel:
        return true;  // no shape
    case Distribution::Kappa4:
        return std::isfinite(p.shape) && std::isfinite(p.h);
    default:
        // The KAP3 routines use kKappa3SecondShape in place of p.h, so p.h is not checked here.
        return std::isfinite(p.shape);  // KAP3: h is fixed, the stored one is not used
    }
}

bool IsKnownDistribution(Distribution d)
{
    return Find(d) != nullptr;
}

Status FitFromLMoments(Distribution d, const LMoments& lm, Parameters& out)
{
    const DistributionRoutines* r = Find(d);
    // Zeroing keeps the documented all-zero output on failure.
    if (!r) {
        out = Parameters{};
        return Status::NotSupported;
    }
    return r->fit(lm, out);
}

double Quantile(Distribution d, const Parameters& p, double F)
{
    const DistributionRoutines* r = Find(d);
    return r ? r->quantile(p, F) : kNaN;
}

double Cdf(Distribution d, const Parameters& p, double x)
{
    const DistributionRoutines* r = Find(d);
    return r ? r->cdf(p, x) : kNaN;
}

Status LMomentsFromParameters(Distribution d, const Parameters& p, LMoments& out)
{
    const DistributionRoutines* r = Find(d);
    if (!r) {
        out = LMoments{};
        return Status::NotSupported;
    }
    return r->lmoments(p, out);
}

}  // namespace lmom
