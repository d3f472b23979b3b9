// Generalised logistic distribution (GLO).
//
// Parameters: location xi, scale alpha > 0, shape k (k > 0: bounded above by
// xi + alpha/k; k < 0: bounded below by xi + alpha/k; k = 0: logistic).
//   x(F) = xi + alpha (1 - ((1-F)/F)^k) / k
// Source: Hosking & Wallis (1997), Regional Frequency Analysis, Appendix.

#include "series/lmom/Distributions.h"

#include "series/lmom/NumericSupport.h"

#include <cmath>

namespace lmom {

namespace {

using namespace detail;

// Below this |k| pi the series of k pi / sin(k pi) is used (error < 1e-16).
constexpr double kSeriesLimit = 1e-3;

// k pi / sin(k pi), which tends to 1 at k = 0.
double PiOverSinc(double k)
{
    const double u = k * kPi;
    if (std::fabs(u) < kSeriesLimit) {
        const double u2 = u * u;
        return 1.0 + u2 / 6.0 + 7.0 * u2 * u2 / 360.0;
    }
    return u / std::sin(u);
}

// (1/k - pi / sin(k pi)) = (1 - k pi / sin(k pi)) / k, which tends to 0.
double LocationOffset(double k)
{
    const double u = k * kPi;
    if (std::fabs(u) < kSeriesLimit) {
        const double u2 = u * u;
        return -kPi * u / 6.0 * (1.0 + 7.0 * u2 / 60.0);
    }
    return (1.0 - u / std::sin(u)) / k;
}

}  // namespace

// Parameters from L-moments: k = -t3, alpha = l2 sin(k pi) / (k pi),
// xi = l1 - alpha (1/k - pi / sin(k pi)).
// InvalidLMoments: l2 <= 0, |t3| >= 1, or a value not finite.
Status FitGlo(const LMoments& lm, Parameters& out)
{
    out = Parameters{};
    if (!AllFinite(lm.l1, lm.l2, lm.t3) || !(lm.l2 > 0.0) || !(std::fabs(lm.t3) < 1.0))
        return Status::InvalidLMoments;
    const double k = -lm.t3;
    const double alpha = lm.l2 / PiOverSinc(k);
    const double xi = lm.l1 - alpha * LocationOffset(k);
    if (!AllFinite(xi, alpha) || !(alpha > 0.0))
        return Status::InvalidLMoments;
    out = Parameters{xi, alpha, k, 0.0};
    return Status::Ok;
}

double QuantileGlo(const Parameters& p, double F)
{
    return GeneralisedQuantile(p.location, p.scale, p.shape, F,
                               [](double f) { return std::log(f) - std::log1p(-f); });
}

double CdfGlo(const Parameters& p, double x)
{
    return GeneralisedCdf(p.location, p.scale, p.shape, x,
                          [](double y) { return 1.0 / (1.0 + std::exp(-y)); });
}

// l1 = xi + alpha (1/k - pi/sin(k pi)), l2 = alpha k pi / sin(k pi), t3 = -k,
// t4 = (1 + 5k^2)/6, t5 = -k (5 + 7k^2)/12 (integrals of the quantile function
// against the shifted Legendre polynomials). Exist for |k| < 1.
Status LMomentsGlo(const Parameters& p, LMoments& out)
{
    out = LMoments{};
    const double k = p.shape;
    if (!ValidParameters(Distribution::GLO, p) || !(std::fabs(k) < 1.0))
        return Status::InvalidParameters;
    const double l2 = p.scale * PiOverSinc(k);
    const double lam[kMaxOrder] = {0.0, l2, -k * l2, (1.0 + 5.0 * k * k) / 6.0 * l2,
                                   -k * (5.0 + 7.0 * k * k) / 12.0 * l2};
    return FinishLMoments(p.location + p.scale * LocationOffset(k), lam, out);
}

}  // namespace lmom
