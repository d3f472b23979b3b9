#pragma once

// Shared numerical pieces of the L-moment library. Internal: include it from
// the library's .cpp files only (it pulls in Boost.Math).

#include "series/lmom/Distributions.h"

#include <boost/math/policies/policy.hpp>
#include <boost/math/special_functions/erf.hpp>

#include <array>
#include <cmath>
#include <limits>

namespace lmom::detail {

// Boost.Math error policy of the whole library: special functions return NaN
// or +-infinity instead of throwing, and double arithmetic is not promoted to
// long double (speed; every result is still checked with std::isfinite).
using Policy = boost::math::policies::policy<
    boost::math::policies::domain_error<boost::math::policies::ignore_error>,
    boost::math::policies::pole_error<boost::math::policies::ignore_error>,
    boost::math::policies::overflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::underflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::denorm_error<boost::math::policies::ignore_error>,
    boost::math::policies::evaluation_error<boost::math::policies::ignore_error>,
    boost::math::policies::rounding_error<boost::math::policies::ignore_error>,
    boost::math::policies::indeterminate_result_error<boost::math::policies::ignore_error>,
    boost::math::policies::promote_float<false>,
    boost::math::policies::promote_double<false>>;

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kSqrtPi = 1.77245385090551602730;
inline constexpr double kSqrt2 = 1.41421356237309504880;
inline constexpr double kLn2 = 0.69314718055994530942;
inline constexpr double kLn3 = 1.09861228866810969140;
// Euler's constant.
inline constexpr double kEulerGamma = 0.57721566490153286061;

// Coefficients p*_{r,j} = (-1)^(r-j) C(r,j) C(r+j,j) of the shifted Legendre
// polynomials P*_r(F) = sum_j p*_{r,j} F^j, r = 0..4: lambda_{r+1} is the
// integral of x(F) P*_r(F) over (0, 1), and sum_j p*_{r,j} b_j for the
// probability-weighted moments b_j (Hosking & Wallis, 1997, eq. 2.6, 2.14).
inline constexpr int kMaxOrder = 5;
inline constexpr double kShiftedLegendre[kMaxOrder][kMaxOrder] = {
    {1, 0, 0, 0, 0},
    {-1, 2, 0, 0, 0},
    {1, -6, 6, 0, 0},
    {-1, 12, -30, 20, 0},
    {1, -20, 90, -140, 70},
};

inline bool AllFinite(double a)
{
    return std::isfinite(a);
}
template <class... Rest>
bool AllFinite(double a, Rest... rest)
{
    return std::isfinite(a) && AllFinite(rest...);
}

// Standard normal distribution function and its inverse.
inline double NormalCdf(double z)
{
    return 0.5 * boost::math::erfc(-z / kSqrt2, Policy());
}
inline double NormalQuantile(double F)
{
    if (F <= 0.0)
        return F == 0.0 ? -kInf : kNaN;
    if (F >= 1.0)
        return F == 1.0 ? kInf : kNaN;
    return -kSqrt2 * boost::math::erfc_inv(2.0 * F, Policy());
}

// (1 - exp(-k y)) / k, with its limit y at k = 0: the common transform of
// the generalised distributions, accurate for small k.
inline double GeneralisedTransform(double k, double y)
{
    return k == 0.0 ? y : -std::expm1(-k * y) / k;
}

// Position of a standardised value z = (x - xi) / alpha of the generalised
// distributions with shape k: beyond the bound xi + alpha/k (k z >= 1; the
// lower bound when k < 0, the upper when k > 0), or inside with the reduced
// variate y = -log(1 - k z) / k (limit z at k = 0), the inverse of
// GeneralisedTransform. z may be +-infinity.
enum class Side { BelowSupport, Inside, AboveSupport };

inline Side ReducedVariate(double k, double z, double& y)
{
    if (k == 0.0) {
        y = z;
        return Side::Inside;
    }
    if (k * z >= 1.0)
        return k < 0.0 ? Side::BelowSupport : Side::AboveSupport;
    y = -std::log1p(-k * z) / k;
    return Side::Inside;
}

// Quantile and distribution function of x = xi + alpha (1 - e^(-k y)) / k
// where y follows a base distribution on the whole line (logistic: GLO,
// Gumbel: GEV, normal: GNO) with quantile baseQuantile(F) and distribution
// function baseCdf(y). Bounds: xi + alpha/k below when k < 0, above when
// k > 0. NaN for invalid parameters (scale <= 0, a value not finite) or
// arguments (F outside [0, 1], x NaN).
template <class BaseQuantile>
double GeneralisedQuantile(double xi, double alpha, double k, double F, BaseQuantile baseQuantile)
{
    if (!AllFinite(xi, alpha, k) || !(alpha > 0.0) || !(F >= 0.0 && F <= 1.0))
        return kNaN;
    if (F == 0.0)
        return k < 0.0 ? xi + alpha / k : -kInf;
    if (F == 1.0)
        return k > 0.0 ? xi + alpha / k : kInf;
    return xi + alpha * GeneralisedTransform(k, baseQuantile(F));
}

template <class BaseCdf>
double GeneralisedCdf(double xi, double alpha, double k, double x, BaseCdf baseCdf)
{
    if (!AllFinite(xi, alpha, k) || !(alpha > 0.0) || std::isnan(x))
        return kNaN;
    double y = 0.0;
    switch (ReducedVariate(k, (x - xi) / alpha, y)) {
    case Side::BelowSupport: return 0.0;
    case Side::AboveSupport: return 1.0;
    case Side::Inside: break;
    }
    return baseCdf(y);
}

// Finishes theoretical L-moments from l1 and l2..l5: ratios t_r = l_r / l2.
// InvalidParameters when l2 <= 0 or anything is not finite; `out` is then
// all zeros.
Status FinishLMoments(double l1, const double lam[kMaxOrder], LMoments& out);

// L-moments of x(F) = xi + alpha (1 - g(F)) / k written through
// d_r = (r * integral of g(F) F^(r-1) dF - 1) / k, r = 1..5:
// l1 = xi - alpha d_1 and l_{r+1} = -alpha sum_j p*_{r,j} d_{j+1} / (j+1).
// This form stays accurate as k -> 0, where d_r tends to a finite limit.
Status LMomentsFromScaledWeights(double xi, double alpha, const double d[kMaxOrder],
                                 LMoments& out);

// d_r, r = 1..nmom, of LMomentsFromScaledWeights for the GEV with shape k
// (g_r = Gamma(1+k) r^-k).
void GevScaledWeights(double k, int nmom, double* d);

// Derivatives of the kappa L-moment ratios in the shapes (k, h):
// jac = {dt3/dk, dt3/dh, dt4/dk, dt4/dh}, in closed form through digamma.
// False where the L-moments do not exist, and within about 1e-3 of h = 0 or
// 5e-4 of k = 0, where the closed forms cancel (callers then difference).
bool KappaRatioDerivatives(double k, double h, std::array<double, 4>& jac);

}  // namespace lmom::detail
