// Generalised extreme value (GEV) and Gumbel distributions.
//
// GEV parameters: location xi, scale alpha > 0, shape k (k > 0: bounded above
// by xi + alpha/k; k < 0: bounded below by xi + alpha/k; k = 0: Gumbel).
//   x(F) = xi + alpha (1 - (-ln F)^k) / k
// Gumbel: x(F) = xi - alpha ln(-ln F), shape 0.
// Source: Hosking & Wallis (1997), Regional Frequency Analysis, Appendix.

#include "series/lmom/Distributions.h"

#include "series/lmom/NumericSupport.h"

#include <boost/math/special_functions/gamma.hpp>

#include <cmath>

namespace lmom {

namespace {

using namespace detail;

// Newton iteration for the GEV shape: relative step at which it stops, the
// most steps, the largest shape searched, and the |k| below which the
// derivative uses its series.
constexpr double kShapeTolerance = 1e-14;
constexpr int kMaxIterations = 100;
constexpr double kLargestShape = 1024.0;
constexpr double kDerivativeSeriesLimit = 1e-4;

// e_j(k) = (1 - j^-k) / k, limit ln j at k = 0; its derivative in k.
double ExpFactor(double k, double lnj)
{
    return GeneralisedTransform(k, lnj);
}
double ExpFactorDerivative(double k, double lnj)
{
    if (std::fabs(k) < kDerivativeSeriesLimit)
        return lnj * lnj * (-0.5 + k * lnj / 3.0);
    const double u = -k * lnj;
    return (std::expm1(u) - u * std::exp(u)) / (k * k);
}

// Gamma(1+k) - 1 divided by k, limit -Euler's constant at k = 0.
double GammaOnePlusMinusOneOverK(double k)
{
    return k == 0.0 ? -kEulerGamma : boost::math::tgamma1pm1(k, Policy()) / k;
}

// The Gumbel reduced variate y(F) = -ln(-ln F) and its distribution function.
double GumbelVariate(double F)
{
    return -std::log(-std::log(F));
}
double GumbelCdf(double y)
{
    return std::exp(-std::exp(-y));
}

}  // namespace

// ---------------------------------------------------------------- Gumbel ----

// alpha = l2 / ln 2, xi = l1 - gamma alpha (gamma: Euler's constant); t3 is
// not used, but L-moments with |t3| >= 1 are rejected as elsewhere.
// InvalidLMoments: l2 <= 0, |t3| >= 1 or a value not finite.
Status FitGumbel(const LMoments& lm, Parameters& out)
{
    out = Parameters{};
    if (!AllFinite(lm.l1, lm.l2, lm.t3) || !(lm.l2 > 0.0) || !(std::fabs(lm.t3) < 1.0))
        return Status::InvalidLMoments;
    const double alpha = lm.l2 / kLn2;
    out = Parameters{lm.l1 - kEulerGamma * alpha, alpha, 0.0, 0.0};
    return Status::Ok;
}

double QuantileGumbel(const Parameters& p, double F)
{
    return GeneralisedQuantile(p.location, p.scale, 0.0, F, GumbelVariate);
}

double CdfGumbel(const Parameters& p, double x)
{
    return GeneralisedCdf(p.location, p.scale, 0.0, x, GumbelCdf);
}

// l1 = xi + gamma alpha, l2 = alpha ln 2, t3 = ln(9/8)/ln 2, t4 = 16 - 10 ln 3/ln 2.
Status LMomentsGumbel(const Parameters& p, LMoments& out)
{
    out = LMoments{};
    if (!ValidParameters(Distribution::Gumbel, p))
        return Status::InvalidParameters;
    double d[kMaxOrder];
    GevScaledWeights(0.0, kMaxOrder, d);
    return LMomentsFromScaledWeights(p.location, p.scale, d, out);
}

// ------------------------------------------------------------------- GEV ----

namespace detail {

// g_r = Gamma(1+k) r^-k: d_r = (Gamma(1+k) - 1)/k + (r^-k - 1)/k
// + (Gamma(1+k) - 1)(r^-k - 1)/k, each part accurate as k -> 0.
void GevScaledWeights(double k, int nmom, double* d)
{
    const double gk = GammaOnePlusMinusOneOverK(k);  // (Gamma(1+k) - 1) / k
    const double g = gk * k;                          // Gamma(1+k) - 1
    for (int r = 1; r <= nmom; ++r) {
        const double ek = -ExpFactor(k, std::log(double(r)));  // (r^-k - 1) / k
        d[r - 1] = gk + ek + g * ek;
    }
}

}  // namespace detail

// k solves t3 = 2 (1 - 3^-k) / (1 - 2^-k) - 3 (Newton, safeguarded by
// bisection on -1 < k < kLargestShape, started from Hosking, Wallis & Wood's
// approximation k = 7.8590 c + 2.9554 c^2, c = 2/(3 + t3) - ln 2/ln 3);
// alpha = l2 k / ((1 - 2^-k) Gamma(1+k)); xi = l1 - alpha (1 - Gamma(1+k)) / k.
// InvalidLMoments: l2 <= 0, |t3| >= 1, a value not finite, or no shape found.
Status FitGev(const LMoments& lm, Parameters& out)
{
    out = Parameters{};
    if (!AllFinite(lm.l1, lm.l2, lm.t3) || !(lm.l2 > 0.0) || !(std::fabs(lm.t3) < 1.0))
        return Status::InvalidLMoments;

    // f(k) = e3(k)/e2(k) - (t3 + 3)/2 falls from (1 - t3)/2 at k = -1 towards
    // -(1 + t3)/2 as k grows; bracket its root.
    const double target = 0.5 * (lm.t3 + 3.0);
    const auto f = [&](double k) { return ExpFactor(k, kLn3) / ExpFactor(k, kLn2) - target; };

    double lo = -1.0;
    double hi = 1.0;
    while (f(hi) > 0.0) {
        lo = hi;
        hi *= 2.0;
        if (hi > kLargestShape)
            return Status::InvalidLMoments;
    }

    const double c = 2.0 / (3.0 + lm.t3) - kLn2 / kLn3;
    double k = 7.8590 * c + 2.9554 * c * c;
    if (!(k > lo && k < hi))
        k = 0.5 * (lo + hi);
    bool converged = false;
    for (int it = 0; it < kMaxIterations && !converged; ++it) {
        const double e2 = ExpFactor(k, kLn2);
        const double e3 = ExpFactor(k, kLn3);
        const double fk = e3 / e2 - target;
        if (fk == 0.0)
            break;
        if (fk > 0.0)
            lo = k;
        else
            hi = k;
        const double deriv =
            (ExpFactorDerivative(k, kLn3) * e2 - e3 * ExpFactorDerivative(k, kLn2)) / (e2 * e2);
        double next = k - fk / deriv;
        if (!(deriv < 0.0) || !(next > lo && next < hi))
            next = 0.5 * (lo + hi);
        converged = std::fabs(next - k) <= kShapeTolerance * std::fmax(1.0, std::fabs(k));
        k = next;
    }
    if (!std::isfinite(k))
        return Status::NoConvergence;

    const double gamma1 = boost::math::tgamma(1.0 + k, Policy());
    const double alpha = lm.l2 / (ExpFactor(k, kLn2) * gamma1);
    const double xi = lm.l1 + alpha * GammaOnePlusMinusOneOverK(k);
    if (!AllFinite(xi, alpha) || !(alpha > 0.0))
        return Status::InvalidLMoments;
    out = Parameters{xi, alpha, k, 0.0};
    return Status::Ok;
}

double QuantileGev(const Parameters& p, double F)
{
    return GeneralisedQuantile(p.location, p.scale, p.shape, F, GumbelVariate);
}

double CdfGev(const Parameters& p, double x)
{
    return GeneralisedCdf(p.location, p.scale, p.shape, x, GumbelCdf);
}

// PWMs b_r = [xi + alpha (1 - (r+1)^-k Gamma(1+k)) / k] / (r+1); exist for k > -1.
Status LMomentsGev(const Parameters& p, LMoments& out)
{
    out = LMoments{};
    if (!ValidParameters(Distribution::GEV, p) || !(p.shape > -1.0))
        return Status::InvalidParameters;
    double d[kMaxOrder];
    GevScaledWeights(p.shape, kMaxOrder, d);
    return LMomentsFromScaledWeights(p.location, p.scale, d, out);
}

}  // namespace lmom
