// Generalised Pareto distribution (GPA).
//
// Parameters: location xi (the lower bound), scale alpha > 0, shape k
// (k > 0: bounded above by xi + alpha/k; k = 0: exponential).
//   x(F) = xi + alpha (1 - (1-F)^k) / k
// Source: Hosking & Wallis (1997), Regional Frequency Analysis, Appendix.

#include "series/lmom/Distributions.h"

#include "series/lmom/NumericSupport.h"

#include <cmath>

namespace lmom {

using namespace detail;

// k = (1 - 3 t3) / (1 + t3), alpha = (1+k)(2+k) l2, xi = l1 - (2+k) l2.
// InvalidLMoments: l2 <= 0, |t3| >= 1 or a value not finite.
Status FitGpa(const LMoments& lm, Parameters& out)
{
    out = Parameters{};
    if (!AllFinite(lm.l1, lm.l2, lm.t3) || !(lm.l2 > 0.0) || !(std::fabs(lm.t3) < 1.0))
        return Status::InvalidLMoments;
    const double k = (1.0 - 3.0 * lm.t3) / (1.0 + lm.t3);
    const double alpha = (1.0 + k) * (2.0 + k) * lm.l2;
    const double xi = lm.l1 - (2.0 + k) * lm.l2;
    if (!AllFinite(k, alpha, xi) || !(alpha > 0.0))
        return Status::InvalidLMoments;
    out = Parameters{xi, alpha, k, 0.0};
    return Status::Ok;
}

double QuantileGpa(const Parameters& p, double F)
{
    if (!ValidParameters(Distribution::GPA, p) || !(F >= 0.0 && F <= 1.0))
        return kNaN;
    const double k = p.shape;
    if (F == 1.0)
        return k > 0.0 ? p.location + p.scale / k : kInf;
    return p.location + p.scale * GeneralisedTransform(k, -std::log1p(-F));
}

double CdfGpa(const Parameters& p, double x)
{
    if (!ValidParameters(Distribution::GPA, p) || std::isnan(x))
        return kNaN;
    const double z = (x - p.location) / p.scale;
    if (z <= 0.0)
        return 0.0;
    double y = 0.0;
    if (ReducedVariate(p.shape, z, y) == Side::AboveSupport)
        return 1.0;
    return -std::expm1(-y);
}

// l1 = xi + alpha/(1+k), l2 = alpha / ((1+k)(2+k)), and the ratios by the
// recurrence t_r = t_{r-1} (r-2-k) / (r+k) from t_2 = 1. Exist for k > -1.
Status LMomentsGpa(const Parameters& p, LMoments& out)
{
    out = LMoments{};
    const double k = p.shape;
    if (!ValidParameters(Distribution::GPA, p) || !(k > -1.0))
        return Status::InvalidParameters;
    double lam[kMaxOrder] = {};
    lam[1] = p.scale / ((1.0 + k) * (2.0 + k));
    for (int r = 3; r <= kMaxOrder; ++r)
        lam[r - 1] = lam[r - 2] * (r - 2 - k) / (r + k);
    return FinishLMoments(p.location + p.scale / (1.0 + k), lam, out);
}

}  // namespace lmom
