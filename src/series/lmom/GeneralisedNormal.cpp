// Generalised normal distribution (GNO), the form in which the program fits
// the three-parameter lognormal.
//
// Parameters: location xi, scale alpha > 0, shape k (k > 0: bounded above by
// xi + alpha/k; k < 0: bounded below by xi + alpha/k; k = 0: normal).
//   x(F) = xi + alpha (1 - exp(-k z)) / k,  z = Phi^-1(F)
// (the lognormal with log-mean m, log-sd s and lower bound z0 has k = -s,
// alpha = s e^m, xi = z0 + e^m).
// Source: Hosking & Wallis (1997), Regional Frequency Analysis, Appendix.

#include "series/lmom/Distributions.h"

#include "series/lmom/NumericSupport.h"

#include <boost/math/special_functions/erf.hpp>
#include <boost/math/special_functions/owens_t.hpp>

#include <cmath>

namespace lmom {

namespace {

using namespace detail;

// Fits are offered for |t3| below this (beyond it |k| > 3 and the
// approximation below no longer holds).
constexpr double kLargestAbsSkewness = 0.95;
// Below this |t3| the shape is 0 (normal distribution).
constexpr double kNormalLimit = 1e-8;
// From this |t3| the approximate shape is refined on the exact relation.
constexpr double kRefineLimit = 1e-3;
// Refinement: residual in t3 at which it stops, and the most steps.
constexpr double kSkewnessTolerance = 4e-16;
constexpr int kMaxRefinements = 8;

// Hosking's rational approximation of k as a function of t3, |t3| < 0.95
// (Hosking & Wallis, 1997, Appendix): absolute error about 3e-6 in k.
constexpr double kA0 = 2.0466534;
constexpr double kA1 = -3.6544371;
constexpr double kA2 = 1.8396733;
constexpr double kA3 = -0.20360244;
constexpr double kB1 = -2.0182173;
constexpr double kB2 = 1.2420401;
constexpr double kB3 = -0.21741801;

double ApproximateShape(double t3)
{
    const double tt = t3 * t3;
    return -t3 * (kA0 + tt * (kA1 + tt * (kA2 + tt * kA3))) /
           (1.0 + tt * (kB1 + tt * (kB2 + tt * kB3)));
}

// Exact L-skewness of the GNO with shape k != 0:
//   t3 = (12 T(k/sqrt 2, 1/sqrt 3) - 1) / erf(k/2),
// T Owen's function (the expectation of Phi(Z - k)^2 is a bivariate normal
// probability with correlation 1/2).
double ExactSkewness(double k)
{
    const double owen = boost::math::owens_t(k / kSqrt2, 1.0 / std::sqrt(3.0), Policy());
    return (12.0 * owen - 1.0) / boost::math::erf(0.5 * k, Policy());
}

// Trapezoidal rule for the L-moment integrals over z: step and half-width
// (in standard deviations) beyond the centres 0 and -k. The integrands are
// entire and decay like a normal density, so the rule converges
// geometrically: the discretisation error at this step is below 1e-25.
constexpr double kQuadratureStep = 0.125;
constexpr double kQuadratureHalfWidth = 13.0;

}  // namespace

// k from t3 by Hosking's rational approximation, refined on the exact
// relation (Owen's T) by defect correction; alpha = l2 k e^(-k^2/2) / erf(k/2),
// xi = l1 - alpha (1 - e^(k^2/2)) / k.
// InvalidLMoments: l2 <= 0, |t3| >= 0.95, or a value not finite.
Status FitGno(const LMoments& lm, Parameters& out)
{
    out = Parameters{};
    if (!AllFinite(lm.l1, lm.l2, lm.t3) || !(lm.l2 > 0.0) ||
        !(std::fabs(lm.t3) < kLargestAbsSkewness))
        return Status::InvalidLMoments;
    if (std::fabs(lm.t3) <= kNormalLimit) {
        out = Parameters{lm.l1, lm.l2 * kSqrtPi, 0.0, 0.0};
        return Status::Ok;
    }

    double k = ApproximateShape(lm.t3);
    if (std::fabs(lm.t3) >= kRefineLimit) {
        // Defect correction: solve approx(s) = k with exact(k) = t3 by
        // shifting the argument of the approximation by the residual.
        double shifted = lm.t3;
        double bestK = k;
        double bestResidual = kInf;
        for (int it = 0; it < kMaxRefinements; ++it) {
            const double residual = ExactSkewness(k) - lm.t3;
            if (!std::isfinite(residual) || !(std::fabs(residual) < bestResidual))
                break;  // no further progress
            bestResidual = std::fabs(residual);
            bestK = k;
            if (bestResidual <= kSkewnessTolerance)
                break;
            shifted -= residual;
            k = ApproximateShape(shifted);
        }
        k = bestK;
    }

    const double alpha = lm.l2 * k * std::exp(-0.5 * k * k) / boost::math::erf(0.5 * k, Policy());
    const double xi = lm.l1 + alpha * std::expm1(0.5 * k * k) / k;
    if (!AllFinite(k, alpha, xi) || !(alpha > 0.0))
        return Status::InvalidLMoments;
    out = Parameters{xi, alpha, k, 0.0};
    return Status::Ok;
}

double QuantileGno(const Parameters& p, double F)
{
    return GeneralisedQuantile(p.location, p.scale, p.shape, F, NormalQuantile);
}

double CdfGno(const Parameters& p, double x)
{
    return GeneralisedCdf(p.location, p.scale, p.shape, x, NormalCdf);
}

// l1 = xi + alpha (1 - e^(k^2/2)) / k, l2 = alpha e^(k^2/2) erf(k/2) / k;
// l3..l5 = alpha * integral of w(z) P*_{r-1}(Phi(z)) phi(z) dz with
// w(z) = (1 - e^(-k z))/k, by the trapezoidal rule (stable as k -> 0).
Status LMomentsGno(const Parameters& p, LMoments& out)
{
    out = LMoments{};
    if (!ValidParameters(Distribution::GNO, p))
        return Status::InvalidParameters;
    const double k = p.shape;
    const double halfk2 = 0.5 * k * k;

    double lam[kMaxOrder] = {};
    lam[1] = k == 0.0 ? p.scale / kSqrtPi
                      : p.scale * std::exp(halfk2) * boost::math::erf(0.5 * k, Policy()) / k;
    const double l1 = k == 0.0 ? p.location : p.location - p.scale * std::expm1(halfk2) / k;

    const double zlo = std::fmin(0.0, -k) - kQuadratureHalfWidth;
    const double zhi = std::fmax(0.0, -k) + kQuadratureHalfWidth;
    const int steps = int(std::ceil((zhi - zlo) / kQuadratureStep));
    double sums[kMaxOrder] = {};
    for (int i = 0; i <= steps; ++i) {
        const double z = zlo + i * kQuadratureStep;
        const double F = NormalCdf(z);
        const double weight = GeneralisedTransform(k, z) * std::exp(-0.5 * z * z);
        for (int r = 2; r < kMaxOrder; ++r) {
            double poly = 0.0;
            for (int j = r; j >= 0; --j)
                poly = poly * F + kShiftedLegendre[r][j];
            sums[r] += weight * poly;
        }
    }
    const double norm = kQuadratureStep / std::sqrt(2.0 * kPi);
    for (int r = 2; r < kMaxOrder; ++r)
        lam[r] = p.scale * sums[r] * norm;
    return FinishLMoments(l1, lam, out);
}

}  // namespace lmom
