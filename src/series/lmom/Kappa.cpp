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
#include <boost/math/tools/toms748_solve.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace lmom {

namespace {

using namespace detail;

// |h| at or below which the kappa is taken as the GEV (h = 0): the
// difference is of order h.
constexpr double kZeroSecondShape = 1e-12;
// |k| below which (times min(1, a)) the log-gamma differences use their
// Taylor series in k to k^4: there the series' error (about 0.2 k^4 relative)
// and the cancellation in the direct form (about 1e-16 / k) balance near
// 2e-13.
constexpr double kSeriesShapeLimit = 5e-4;
// |h| below which the derivatives of the ratios in h are not taken in closed
// form: there d(ln g_r)/dh is the small remainder of two terms of order k/h
// that cancel, and the digamma difference in it carries a rounding error of
// about 1e-16 r ln(r/|h|) / h^2.
constexpr double kDerivativeSecondShapeLimit = 1e-3;
// KAP3 shape search: width of the final bracket (absolute and relative),
// most evaluations, and the first step from the starting value when
// bracketing the root.
constexpr double kShapeAbsoluteTolerance = 1e-12;
constexpr double kShapeRelativeTolerance = 4e-16;
constexpr std::uintmax_t kMaxSolverEvaluations = 100;
constexpr double kBracketStep = 0.02;

// Starting value of the KAP3 shape: a degree-9 polynomial in t3 fitted to
// the exact relation at Chebyshev points of (-1, 1) (error below 0.01),
// highest power first.
constexpr double kKap3StartCoefficients[] = {
    -0.6082888374102123, 0.6757589087486741,  0.7642116136650606,  -0.8340452715135218,
    -0.41958567838647076, 0.48572963481863934, -0.1144547161042537, 0.28294162071307793,
    -1.3637781952862489, 0.13094704779877767};

// zeta(2)/2, zeta(3)/3, zeta(4)/4: Taylor coefficients of ln Gamma(1+k).
constexpr double kHalfZeta2 = 0.82246703342411321824;
constexpr double kThirdZeta3 = 0.40068563438653142847;
constexpr double kQuarterZeta4 = 0.27058080842778454788;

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
    if (!std::isfinite(h))
        return kNaN;
    // From the reduced variate y = -ln((1 - F^h) / h): F^h = 1 - h e^-y.
    return GeneralisedCdf(xi, alpha, k, x, [h](double y) {
        const double w = std::exp(-y);
        if (h == 0.0)
            return std::exp(-w);
        const double arg = -h * w;
        if (arg <= -1.0)
            return 0.0;  // below the lower bound of h > 0
        return std::exp(std::log1p(arg) / h);
    });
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
        GevScaledWeights(k, nmom, d);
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
            const double c4 = kQuarterZeta4 - sigma * boost::math::polygamma(3, a, Policy()) / 24.0;
            lnOverK = c1 + k * (c2 + k * (c3 + k * c4));
        } else {
            const double ratio = boost::math::tgamma_delta_ratio(a, sigma * k, Policy());
            lnOverK = (lnGamma1k - k * lnAbsH + sigma * std::log(ratio)) / k;
        }
        const double lng = k * lnOverK;
        d[r - 1] = lng == 0.0 ? lnOverK : lnOverK * (std::expm1(lng) / lng);
    }
}

}  // namespace

namespace detail {

// d(ln g_r)/dk = psi(1+k) - ln|h| - psi(a + sigma k) and
// d(ln g_r)/dh = -k/h - r/h^2 (psi(a) - psi(a + sigma k)), with a and sigma
// as in KappaScaledWeights (da/dh = -sigma r/h^2 on both sides of h = 0);
// then d(d_r)/dk = (g_r d(ln g_r)/dk - d_r)/k and d(d_r)/dh = g_r d(ln g_r)/dh / k,
// and the ratios t = lambda/lambda_2 differentiate as (dlambda - t dlambda_2)/lambda_2.
bool KappaRatioDerivatives(double k, double h, std::array<double, 4>& jac)
{
    if (!std::isfinite(k) || !std::isfinite(h) || !KappaLMomentsExist(k, h)
        || std::fabs(h) < kDerivativeSecondShapeLimit)
        return false;
    constexpr int kOrders = 4;
    const double sigma = h > 0.0 ? 1.0 : -1.0;
    const double lnAbsH = std::log(std::fabs(h));
    const double lnGamma1k = std::log1p(boost::math::tgamma1pm1(k, Policy()));
    const double psi1k = boost::math::digamma(1.0 + k, Policy());
    double d[kOrders], dk[kOrders], dh[kOrders];
    for (int r = 1; r <= kOrders; ++r) {
        const double a = h > 0.0 ? 1.0 + r / h : -r / h;
        if (std::fabs(k) < kSeriesShapeLimit * std::fmin(1.0, a))
            return false;
        const double ratio = boost::math::tgamma_delta_ratio(a, sigma * k, Policy());
        const double lng = lnGamma1k - k * lnAbsH + sigma * std::log(ratio);
        const double g = std::exp(lng);
        const double psiA = boost::math::digamma(a, Policy());
        const double psiAk = boost::math::digamma(a + sigma * k, Policy());
        d[r - 1] = std::expm1(lng) / k;
        dk[r - 1] = (g * (psi1k - lnAbsH - psiAk) - d[r - 1]) / k;
        dh[r - 1] = g * (-k / h - r / (h * h) * (psiA - psiAk)) / k;
    }
    // lambda_{r+1} / (-alpha) for r = 1..3 of a vector of weights.
    auto lambdas = [](const double* w, double* lam) {
        for (int r = 1; r < kOrders; ++r) {
            double sum = 0.0;
            for (int j = 0; j <= r; ++j)
                sum += kShiftedLegendre[r][j] * w[j] / (j + 1);
            lam[r - 1] = sum;
        }
    };
    double lam[3], lamK[3], lamH[3];
    lambdas(d, lam);
    lambdas(dk, lamK);
    lambdas(dh, lamH);
    if (lam[0] == 0.0)
        return false;
    const double t3 = lam[1] / lam[0];
    const double t4 = lam[2] / lam[0];
    jac = {(lamK[1] - t3 * lamK[0]) / lam[0], (lamH[1] - t3 * lamH[0]) / lam[0],
           (lamK[2] - t4 * lamK[0]) / lam[0], (lamH[2] - t4 * lamH[0]) / lam[0]};
    return std::all_of(jac.begin(), jac.end(), [](double v) { return std::isfinite(v); });
}

}  // namespace detail

namespace {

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
// -1 < k < -1/h (where the L-moments exist; t3 falls from 1 to -1 along it):
// a bracket is stepped out from a polynomial starting value and narrowed by
// TOMS 748; alpha = l2 / (d1 - d2), xi = l1 + alpha d1.
// InvalidLMoments: l2 <= 0, |t3| >= 1, a value not finite;
// NoConvergence: the search did not narrow the bracket.
Status FitKap3(const LMoments& lm, Parameters& out)
{
    out = Parameters{};
    if (!AllFinite(lm.l1, lm.l2, lm.t3) || !(lm.l2 > 0.0) || !(std::fabs(lm.t3) < 1.0))
        return Status::InvalidLMoments;
    constexpr double h = kKappa3SecondShape;
    constexpr double lowest = -1.0;
    constexpr double highest = -1.0 / h;
    // f falls from 1 - t3 at k = -1 to -1 - t3 at k = -1/h.
    const auto f = [&](double k) {
        if (k <= lowest)
            return 1.0 - lm.t3;
        if (k >= highest)
            return -1.0 - lm.t3;
        return KappaSkewness(k, h) - lm.t3;
    };

    double start = 0.0;
    for (double c : kKap3StartCoefficients)
        start = start * lm.t3 + c;
    start = std::fmin(std::fmax(start, lowest + kBracketStep), highest - kBracketStep);
    double lo = start, flo = f(start);
    double hi = start, fhi = flo;
    // Step out, doubling, towards the root until the sign changes.
    for (double step = kBracketStep; flo > 0.0 ? fhi > 0.0 : flo < 0.0; step *= 2.0) {
        if (fhi > 0.0) {
            lo = hi;
            flo = fhi;
            hi = std::fmin(hi + step, highest);
            fhi = f(hi);
        } else {
            hi = lo;
            fhi = flo;
            lo = std::fmax(lo - step, lowest);
            flo = f(lo);
        }
    }
    double k = lo;
    if (flo != 0.0 && fhi != 0.0) {
        std::uintmax_t evaluations = kMaxSolverEvaluations;
        const auto narrow = [](double a, double b) {
            return std::fabs(b - a) <=
                   kShapeAbsoluteTolerance + kShapeRelativeTolerance * std::fmax(std::fabs(a), std::fabs(b));
        };
        const auto [left, right] =
            boost::math::tools::toms748_solve(f, lo, hi, flo, fhi, narrow, evaluations, Policy());
        k = 0.5 * (left + right);
        if (!narrow(left, right))
            return Status::NoConvergence;
    } else if (flo != 0.0) {
        k = hi;
    }
    if (!(k > lowest && k < highest))
        return Status::InvalidLMoments;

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
