// Pearson type III distribution (PE3).
//
// Parameters: location = mean mu, scale = standard deviation sigma > 0,
// shape = skewness gamma. For gamma != 0 it is a gamma distribution with
// shape a = 4/gamma^2 and scale beta = sigma |gamma| / 2, shifted to start at
// mu - 2 sigma / gamma (bounded below for gamma > 0, above for gamma < 0);
// gamma = 0 is the normal distribution.
// Source: Hosking & Wallis (1997), Regional Frequency Analysis, Appendix.

#include "series/lmom/Distributions.h"

#include "series/lmom/IncompleteGamma.h"
#include "series/lmom/NumericSupport.h"

#include <boost/math/special_functions/beta.hpp>
#include <boost/math/special_functions/gamma.hpp>

#include <cmath>

namespace lmom {

namespace {

using namespace detail;

// Below this |gamma| (fit: |t3|) the normal distribution is used.
constexpr double kNormalLimit = 1e-6;
// Boost's incomplete beta function loses accuracy for shapes above about 1e7:
// the exact relation for t3 is used up to this gamma shape (|gamma| >= 0.0063).
// Beyond it the fit keeps the rational approximation (relative error below
// 1e-8 there) and the theoretical t3 comes from the quadrature.
constexpr double kLargestBetaShape = 1e5;
// Refinement of the gamma shape: residual in t3 at which it stops (the
// incomplete beta function's own noise is about 1e-14), most steps.
constexpr double kSkewnessTolerance = 3e-14;
constexpr int kMaxRefinements = 12;
// Trapezoidal rule for t4 and t5 in u = sqrt(a) ln(y/a): the step (at most
// kMaxStep; the integrand is analytic for |Im u| < pi sqrt(a) / 2, so a step
// of 0.15 sqrt(a) keeps the discretisation error near exp(-65)), -ln of the
// relative size of the neglected lower tail, the normal-tail half-width and
// the neglected upper-tail probability.
constexpr double kMaxStep = 0.25;
constexpr double kStepPerRootShape = 0.15;
constexpr double kTailLogTolerance = 41.5;
constexpr double kNormalTailWidth = 9.5;
constexpr double kTailProbability = 1e-18;

// Normal distribution: t4 = 30 arctan(sqrt 2) / pi - 9.
constexpr double kNormalTau4 = 0.12260171954089094;

// Hosking's rational approximations of the gamma shape a as a function of
// t = |t3| (Hosking & Wallis, 1997, Appendix): relative error about 3e-5.
constexpr double kC1 = 0.2906;
constexpr double kC2 = 0.1882;
constexpr double kC3 = 0.0442;
constexpr double kD1 = 0.36067;
constexpr double kD2 = -0.59567;
constexpr double kD3 = 0.25361;
constexpr double kD4 = -2.78861;
constexpr double kD5 = 2.56096;
constexpr double kD6 = -0.77045;

double ApproximateGammaShape(double t)
{
    if (t < 1.0 / 3.0) {
        const double z = 3.0 * kPi * t * t;
        return (1.0 + kC1 * z) / (z * (1.0 + z * (kC2 + z * kC3)));
    }
    const double z = 1.0 - t;
    return z * (kD1 + z * (kD2 + z * kD3)) / (1.0 + z * (kD4 + z * (kD5 + z * kD6)));
}

// Exact L-skewness of the gamma distribution with shape a:
// t3 = 6 I_{1/3}(a, 2a) - 3 (I the regularised incomplete beta function).
double GammaSkewness(double a)
{
    return 6.0 * boost::math::ibeta(a, 2.0 * a, 1.0 / 3.0, Policy()) - 3.0;
}

}  // namespace

// a from |t3| by Hosking's rational approximation, refined on the exact
// relation t3 = 6 I_{1/3}(a, 2a) - 3 by defect correction;
// sigma = sqrt(pi a) l2 Gamma(a) / Gamma(a + 1/2), gamma = sign(t3) 2/sqrt(a),
// mu = l1; the normal limit (l1, l2 sqrt(pi), 0) for |t3| <= 1e-6.
// InvalidLMoments: l2 <= 0, |t3| >= 1, a value not finite.
Status FitPe3(const LMoments& lm, Parameters& out)
{
    out = Parameters{};
    if (!AllFinite(lm.l1, lm.l2, lm.t3) || !(lm.l2 > 0.0) || !(std::fabs(lm.t3) < 1.0))
        return Status::InvalidLMoments;
    const double t = std::fabs(lm.t3);
    if (t <= kNormalLimit) {
        out = Parameters{lm.l1, lm.l2 * kSqrtPi, 0.0, 0.0};
        return Status::Ok;
    }

    // Defect correction: the approximation's argument is shifted by the
    // residual of the exact relation until the residual vanishes.
    double shifted = t;
    double a = ApproximateGammaShape(shifted);
    double bestA = a;
    double bestResidual = kInf;
    for (int it = 0; it < kMaxRefinements && a <= kLargestBetaShape; ++it) {
        const double residual = GammaSkewness(a) - t;
        if (!std::isfinite(residual) || !(std::fabs(residual) < bestResidual))
            break;  // no further progress
        bestResidual = std::fabs(residual);
        bestA = a;
        if (bestResidual <= kSkewnessTolerance)
            break;
        shifted = std::fmin(std::fmax(shifted - residual, 0.5 * shifted), 0.5 * (1.0 + shifted));
        a = ApproximateGammaShape(shifted);
    }
    a = bestA;

    const double sigma = std::sqrt(kPi * a) * lm.l2 * boost::math::tgamma_delta_ratio(a, 0.5, Policy());
    const double gamma = std::copysign(2.0 / std::sqrt(a), lm.t3);
    if (!AllFinite(a, sigma, gamma) || !(a > 0.0) || !(sigma > 0.0))
        return Status::InvalidLMoments;
    out = Parameters{lm.l1, sigma, gamma, 0.0};
    return Status::Ok;
}

double QuantilePe3(const Parameters& p, double F)
{
    if (!ValidParameters(Distribution::PE3, p) || !(F >= 0.0 && F <= 1.0))
        return kNaN;
    const double g = p.shape;
    if (std::fabs(g) <= kNormalLimit)
        return p.location + p.scale * NormalQuantile(F);
    const double a = 4.0 / (g * g);
    const double halfScale = 0.5 * p.scale * g;  // signed gamma scale
    // Upper tail of the gamma variable for a negative skewness.
    const double Fg = g > 0.0 ? F : 1.0 - F;
    if (Fg == 0.0)
        return p.location - halfScale * a;
    if (Fg == 1.0)
        return g > 0.0 ? kInf : -kInf;
    const double y = g > 0.0 ? GammaPInv(a, F) : GammaQInv(a, F);
    return p.location + halfScale * (y - a);
}

double CdfPe3(const Parameters& p, double x)
{
    if (!ValidParameters(Distribution::PE3, p) || std::isnan(x))
        return kNaN;
    const double g = p.shape;
    if (std::fabs(g) <= kNormalLimit)
        return NormalCdf((x - p.location) / p.scale);
    const double a = 4.0 / (g * g);
    const double y = a + (x - p.location) / (0.5 * p.scale * g);
    if (g > 0.0)
        return GammaP(a, y);
    return GammaQ(a, y);
}

// l1 = mu, l2 = sigma Gamma(a + 1/2) / (sqrt(pi a) Gamma(a)),
// t3 = sign(gamma) (6 I_{1/3}(a, 2a) - 3) for a <= 1e5. l4, l5 (and l3 for
// larger a) of the gamma variable Y (shape a, unit scale) by parts as
// -integral of Q_r(P(a, y)) dy over y > 0, Q_r(F) the integral of P*_{r-1}
// from 0 to F. With y = a exp(u / sqrt a) the integrand is analytic in u and
// decays exponentially at both ends, so the trapezoidal rule in u converges
// geometrically.
Status LMomentsPe3(const Parameters& p, LMoments& out)
{
    out = LMoments{};
    if (!ValidParameters(Distribution::PE3, p))
        return Status::InvalidParameters;
    const double g = p.shape;
    double lam[kMaxOrder] = {};
    if (std::fabs(g) <= kNormalLimit) {
        lam[1] = p.scale / kSqrtPi;
        lam[3] = kNormalTau4 * lam[1];
        return FinishLMoments(p.location, lam, out);
    }

    const double a = 4.0 / (g * g);
    const double sign = g > 0.0 ? 1.0 : -1.0;
    lam[1] = p.scale / (std::sqrt(kPi * a) * boost::math::tgamma_delta_ratio(a, 0.5, Policy()));

    const double rootA = std::sqrt(a);
    // Lower end: the integrand behaves like y^(a+1), i.e. exp((a+1) u / sqrt a),
    // and for large a like a normal tail. Upper end: where 1 - P is negligible.
    const double powerTail = kTailLogTolerance * rootA / (a + 1.0);
    const double uLow = -(a < 1.0 ? powerTail : std::fmax(powerTail, kNormalTailWidth));
    const double yHigh = GammaQInv(a, kTailProbability);
    const double uHigh = rootA * std::log(yHigh / a);
    const double step = std::fmin(kMaxStep, kStepPerRootShape * rootA);
    if (!AllFinite(uLow, uHigh, step))
        return Status::InvalidParameters;
    const int steps = int(std::ceil((uHigh - uLow) / step));
    double sums[kMaxOrder] = {};
    for (int i = 0; i <= steps; ++i) {
        const double y = a * std::exp((uLow + i * step) / rootA);
        const double F = GammaP(a, y);
        for (int r = 3; r <= kMaxOrder; ++r) {
            const double* c = kShiftedLegendre[r - 1];
            double q = 0.0;
            for (int j = r - 1; j >= 0; --j)
                q = q * F + c[j] / (j + 1);
            sums[r - 1] += q * F * y;
        }
    }
    // dy = y du / sqrt(a); l_r(X) = beta l_r(Y), beta = sigma / sqrt(a);
    // odd orders change sign with the skewness.
    const double factor = -p.scale / a * step;
    lam[2] = a <= kLargestBetaShape ? GammaSkewness(a) * lam[1] : factor * sums[2];
    lam[2] *= sign;
    lam[3] = factor * sums[3];
    lam[4] = factor * sums[4] * sign;
    return FinishLMoments(p.location, lam, out);
}

}  // namespace lmom
