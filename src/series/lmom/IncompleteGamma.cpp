#include "series/lmom/IncompleteGamma.h"

#include "series/lmom/NumericSupport.h"

#include <boost/math/special_functions/detail/igamma_large.hpp>
#include <boost/math/special_functions/gamma.hpp>

#include <cmath>
#include <type_traits>

namespace lmom::detail {

namespace {

// Below x = a * kTemmeLowerRatio the series Boost chooses is fast and exact.
constexpr double kTemmeLowerRatio = 0.5;
// Halley iteration: relative step at which it stops, and the most steps.
constexpr double kInverseTolerance = 1e-15;
constexpr int kMaxInverseSteps = 30;

bool UseTemme(double a, double x)
{
    return a > kLargeGammaShape && x > kTemmeLowerRatio * a;
}

// Temme's expansion: the smaller tail, P for x < a and Q for x >= a.
double TemmeSmallerTail(double a, double x)
{
    using Precision = std::integral_constant<int, 53>;
    return boost::math::detail::igamma_temme_large(a, x, Policy(),
                                                   static_cast<const Precision*>(nullptr));
}

// Wilson-Hilferty approximation of the gamma quantile at standard normal z.
double WilsonHilferty(double a, double z)
{
    const double c = 1.0 - 1.0 / (9.0 * a) + z / (3.0 * std::sqrt(a));
    return a * c * c * c;
}

// x with (upper ? Q : P)(a, x) = prob, prob <= 1/2, for a > kLargeGammaShape.
double LargeShapeInverse(double a, double prob, bool upper)
{
    if (prob == 0.0)
        return upper ? kInf : 0.0;
    const double z = NormalQuantile(prob);
    double x = WilsonHilferty(a, upper ? -z : z);
    if (!(x > 0.0))
        x = a * std::exp(z / std::sqrt(a));
    for (int it = 0; it < kMaxInverseSteps; ++it) {
        // g(x) increases with x; its derivative is the gamma density.
        const double g = upper ? prob - GammaQ(a, x) : GammaP(a, x) - prob;
        const double density = boost::math::gamma_p_derivative(a, x, Policy());
        if (!(density > 0.0) || !std::isfinite(g))
            break;
        const double t = g / density;
        double next = x - t / (1.0 - 0.5 * t * ((a - 1.0) / x - 1.0));
        if (!(next > 0.0))
            next = 0.5 * x;
        const bool done = std::fabs(next - x) <= kInverseTolerance * x;
        x = next;
        if (done)
            break;
    }
    return x;
}

}  // namespace

double GammaP(double a, double x)
{
    if (!(a > 0.0) || std::isnan(x))
        return kNaN;
    if (x <= 0.0)
        return 0.0;
    if (x == kInf)
        return 1.0;
    if (UseTemme(a, x)) {
        const double tail = TemmeSmallerTail(a, x);
        return x < a ? tail : 1.0 - tail;
    }
    return boost::math::gamma_p(a, x, Policy());
}

double GammaQ(double a, double x)
{
    if (!(a > 0.0) || std::isnan(x))
        return kNaN;
    if (x <= 0.0)
        return 1.0;
    if (x == kInf)
        return 0.0;
    if (UseTemme(a, x)) {
        const double tail = TemmeSmallerTail(a, x);
        return x < a ? 1.0 - tail : tail;
    }
    return boost::math::gamma_q(a, x, Policy());
}

namespace {

// x with P(a, x) = prob (upper: Q(a, x) = prob).
double GammaInverse(double a, double prob, bool upper)
{
    if (!(a > 0.0) || !(prob >= 0.0 && prob <= 1.0))
        return kNaN;
    if (prob == 1.0)
        return upper ? 0.0 : kInf;
    if (a > kLargeGammaShape) {
        // Iterate on the smaller tail.
        return prob <= 0.5 ? LargeShapeInverse(a, prob, upper)
                           : LargeShapeInverse(a, 1.0 - prob, !upper);
    }
    if (prob == 0.0)
        return upper ? kInf : 0.0;
    return upper ? boost::math::gamma_q_inv(a, prob, Policy())
                 : boost::math::gamma_p_inv(a, prob, Policy());
}

}  // namespace

double GammaPInv(double a, double p)
{
    return GammaInverse(a, p, false);
}

double GammaQInv(double a, double q)
{
    return GammaInverse(a, q, true);
}

}  // namespace lmom::detail
