// Four-parameter kappa distribution, and the three-parameter kappa (KAP3)
// whose second shape h is fixed at kKappa3SecondShape.
//
// Parameters: location xi, scale alpha > 0, shape k, second shape h.
//   x(F) = xi + alpha (1 - ((1 - F^h) / h)^k) / k
// with the limits -ln F for h = 0 and -ln(...) for k = 0. Bounds: above by
// xi + alpha/k when k > 0; below by xi + alpha (1 - h^-k)/k when h > 0, by
// xi + alpha/k when h <= 0 and k < 0. Special cases: h = -1 GLO, h = 0 GEV,
// h = 1 GPA.
// Source: J. R. M. Hosking (1994), "The four-parameter kappa distribution",
// IBM J. Res. Develop. 38, 251-258; Hosking & Wallis (1997), Appendix.

#include "series/lmom/Distributions.h"

#include "series/lmom/NumericSupport.h"

#include <boost/math/special_functions/digamma.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <boost/math/special_functions/polygamma.hpp>
#include <boost/math/special_functions/trigamma.hpp>
#include <boost/math/special_functions/zeta.hpp>
#include <boost/math/tools/toms748_solve.hpp>

#include <cmath>
#include <cstdint>

namespace lmom {

namespace {

using namespace detail;

// |h| at or below which the kappa is taken as the GEV (h = 0): the
// difference is of order h.
constexpr double kZeroSecondShape = 1e-12;
// |k| below which (times min(1, a)) the log-gamma differences use their
// Taylor series in k (error of order k^3 relative).
constexpr double kSeriesShapeLimit = 1e-3;
// KAP3 shape search: bits of accuracy and most evaluations.
constexpr int kSolverBits = 50;
constexpr std::uintmax_t kMaxSolverEvaluations = 100;

// zeta(2)/2 and zeta(3)/3: Taylor coefficients of ln Gamma(1+k).
constexpr double kHalfZeta2 = 0.82246703342411321824;
constexpr double kThirdZeta3 = 0.40068563438653142847;

bool ValidKappa(double xi, double alpha, double k, double h)
{
    return AllFinite(xi, alpha, k, h) && alpha > 0.0;
}

// True when the kappa L-moments exist: k > -1, and h k > -1 when h < 0.
bool KappaLMomentsExist(double k, double h)
{
    return k > -1.0 && (h >= 0.0 || h * k > -1.0);
}

double KappaQuantile(double xi, double alpha, double k, double h, double F)
{
    if (!ValidKappa(xi, alpha, k, h) || !(F >= 0.0 && F <= 1.0))
        return kNaN;
    if (F == 1.0)
        return k > 0.0 ? xi + alpha / k : kInf;
    if (F == 0.0) {
        if (h > 0.0)
            return xi + alpha * GeneralisedTransform(k, std::log(h));
        return k < 0.0 ? xi + alpha / k : -kInf;
    }
    const double lnF = std::log(F);
    const double y = h == 0.0 ? -lnF : -std::expm1(h * lnF) / h;  // (1 - F^h) / h
    return xi + alpha * GeneralisedTransform(k, -std::log(y));
}

double KappaCdf(double xi, double alpha, double k, double h, double x)
{
    if (!ValidKappa(xi, alpha, k, h) || std::isnan(x))
        return kNaN;
    double y = 0.0;
    switch (ReducedVariate(k, (x - xi) / alpha, y)) {
    case Side::BelowSupport: return 0.0;
    case Side::AboveSupport: return 1.0;
    case Side::Inside: break;
    }
    const double w = std::exp(-y);  // (1 - F^h) / h
    if (h == 0.0)
        return std::exp(-w);
    const double arg = -h * w;
    if (arg <= -1.0)
        return 0.0;
    return std::exp(std::log1p(arg) / h);
}

// d_r = (g_r - 1)/k, r = 1..nmom, for LMomentsFromScaledWeights, where
//   g_r = r * integral of ((1 - F^h)/h)^k F^(r-1) dF
//       = Gamma(1+k) |h|^-k Gamma(a) / Gamma(a + k)   (h > 0, a = 1 + r/h)
//       = Gamma(1+k) |h|^-k Gamma(a - k) / Gamma(a)   (h < 0, a = -r/h)
// (Hosking, 1994). ln g_r is formed from Boost's Gamma(1+k) - 1 and
// Gamma(a)/Gamma(a+delta), and from its Taylor series in k near k = 0.
void KappaScaledWeights(double k, double h, int nmom, double* d)
{
    if (std::fabs(h) <= kZeroSecondShape) {
        // GEV: g_r = Gamma(1+k) r^-k.
        const double gk = k == 0.0 ? -kEulerGamma : boost::math::tgamma1pm1(k, Policy()) / k;
        for (int r = 1; r <= nmom; ++r) {
            const double ek = -GeneralisedTransform(k, std::log(double(r)));
            d[r - 1] = gk + ek + gk * k * ek;
        }
        return;
    }
    const double sigma = h > 0.0 ? 1.0 : -1.0;
    const double lnAbsH = std::log(std::fabs(h));
    const double lnGamma1k = std::log1p(boost::math::tgamma1pm1(k, Policy()));
    for (int r = 1; r <= nmom; ++r) {
        const double a = h > 0.0 ? 1.0 + r / h : -r / h;
        double lnOverK;  // ln(g_r) / k
        if (std::fabs(k) < kSeriesShapeLimit * std::fmin(1.0, a)) {
            const double c1 = -kEulerGamma - lnAbsH - boost::math::digamma(a, Policy());
            const double c2 = kHalfZeta2 - 0.5 * sigma * boost::math::trigamma(a, Policy());
            const double c3 = -kThirdZeta3 - boost::math::polygamma(2, a, Policy()) / 6.0;
            lnOverK = c1 + k * (c2 + k * c3);
        } else {
            const double ratio = boost::math::tgamma_delta_ratio(a, sigma * k, Policy());
            lnOverK = (lnGamma1k - k * lnAbsH + sigma * std::log(ratio)) / k;
        }
        const double lng = k * lnOverK;
        d[r - 1] = lng == 0.0 ? lnOverK : lnOverK * (std::expm1(lng) / lng);
    }
}

Status KappaLMoments(const Parameters& p, double h, LMoments& out)
{
    out = LMoments{};
    if (!ValidKappa(p.location, p.scale, p.shape, h) || !KappaLMomentsExist(p.shape, h))
        return Status::InvalidParameters;
    double d[kMaxOrder];
    KappaScaledWeights(p.shape, h, kMaxOrder, d);
    return LMomentsFromScaledWeights(p.location, p.scale, d, out);
}

// L-skewness of the kappa with shapes k, h: -(d1 - 3 d2 + 2 d3) / (d1 - d2).
double KappaSkewness(double k, double h)
{
    double d[3];
    KappaScaledWeights(k, h, 3, d);
    return -(d[0] - 3.0 * d[1] + 2.0 * d[2]) / (d[0] - d[1]);
}

}  // namespace

// k solves t3 = KappaSkewness(k, h) with h = kKappa3SecondShape on
// -1 < k < -1/h (where the L-moments exist; t3 falls from 1 to -1 along it),
// by TOMS 748 bracketing; alpha = l2 / (d1 - d2), xi = l1 + alpha d1.
// InvalidLMoments: l2 <= 0, |t3| >= 1, a value not finite;
// NoConvergence: the search did not narrow the bracket.
Status FitKap3(const LMoments& lm, Parameters& out)
{
    out = Parameters{};
    if (!AllFinite(lm.l1, lm.l2, lm.t3) || !(lm.l2 > 0.0) || !(std::fabs(lm.t3) < 1.0))
        return Status::InvalidLMoments;
    constexpr double h = kKappa3SecondShape;
    const double lo = -1.0;
    const double hi = -1.0 / h;
    const auto f = [&](double k) {
        if (k <= lo)
            return 1.0 - lm.t3;
        if (k >= hi)
            return -1.0 - lm.t3;
        return KappaSkewness(k, h) - lm.t3;
    };
    std::uintmax_t evaluations = kMaxSolverEvaluations;
    const auto [left, right] = boost::math::tools::toms748_solve(
        f, lo, hi, 1.0 - lm.t3, -1.0 - lm.t3,
        boost::math::tools::eps_tolerance<double>(kSolverBits), evaluations, Policy());
    const double k = 0.5 * (left + right);
    if (!(right - left <= 1e-12 * std::fmax(1.0, std::fabs(k))) || !(k > lo && k < hi))
        return Status::NoConvergence;

    double d[2];
    KappaScaledWeights(k, h, 2, d);
    const double alpha = lm.l2 / (d[0] - d[1]);
    const double xi = lm.l1 + alpha * d[0];
    if (!AllFinite(xi, alpha) || !(alpha > 0.0))
        return Status::InvalidLMoments;
    out = Parameters{xi, alpha, k, h};
    return Status::Ok;
}

double QuantileKap3(const Parameters& p, double F)
{
    return KappaQuantile(p.location, p.scale, p.shape, kKappa3SecondShape, F);
}

double CdfKap3(const Parameters& p, double x)
{
    return KappaCdf(p.location, p.scale, p.shape, kKappa3SecondShape, x);
}

Status LMomentsKap3(const Parameters& p, LMoments& out)
{
    return KappaLMoments(p, kKappa3SecondShape, out);
}

double QuantileKappa4(const Parameters& p, double F)
{
    return KappaQuantile(p.location, p.scale, p.shape, p.h, F);
}

double CdfKappa4(const Parameters& p, double x)
{
    return KappaCdf(p.location, p.scale, p.shape, p.h, x);
}

// Exist for k > -1 and, when h < 0, h k > -1 (Hosking, 1994).
Status LMomentsKappa4(const Parameters& p, LMoments& out)
{
    return KappaLMoments(p, p.h, out);
}

}  // namespace lmom
