#include "series/lmom/LikelihoodFits.h"

#include "series/lmom/Distributions.h"
#include "series/lmom/SampleLMoments.h"

#include <boost/math/tools/minima.hpp>
#include <boost/math/tools/toms748_solve.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <vector>

namespace lmom {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// ---- Gumbel ---------------------------------------------------------------

// Bits of accuracy asked of the TOMS 748 root of the Gumbel likelihood equation.
constexpr int kGumbelRootBits = 50;
constexpr std::uintmax_t kGumbelRootMaxIterations = 200;
// The lower end of the bracket starts at this fraction of (mean - minimum)
// and is divided by it again until the equation's left side is negative.
constexpr double kGumbelBracketFactor = 1e-3;
constexpr int kGumbelBracketTries = 10;

// sum of (x - xmin) e^(-(x - xmin)/alpha) and sum of e^(-(x - xmin)/alpha).
struct GumbelSums {
    double weightedExcess = 0.0;
    double weights = 0.0;
};

GumbelSums SumGumbelWeights(std::span<const float> x, double xmin, double alpha)
{
    GumbelSums s;
    for (float v : x) {
        const double excess = v - xmin;
        const double w = std::exp(-excess / alpha);
        s.weightedExcess += excess * w;
        s.weights += w;
    }
    return s;
}

// ---- GEV ------------------------------------------------------------------

// Longest step allowed in one iteration: xi and alpha relative to alpha, k absolute.
constexpr double kGevMaxStepLocation = 0.5;
constexpr double kGevMaxStepScale = 0.25;
constexpr double kGevMaxStepShape = 0.2;
// Convergence: a Newton step no longer than these (xi, alpha relative to alpha).
constexpr double kGevTolerance = 1e-8;
// A Newton step within this (as in AS 215) that no longer raises the
// likelihood at working precision also ends the iteration.
constexpr double kGevFlatTolerance = 1e-5;
constexpr int kGevMaxIterations = 100;
constexpr int kGevMaxHalvings = 40;
// Beyond this shape the likelihood is not regular (Smith, 1985, Biometrika 72);
// beyond kGevShapeNoMaximum it has no maximum.
constexpr double kGevShapeRegularLimit = 0.5;
constexpr double kGevShapeNoMaximum = 1.0;
// |k (x - xi)/alpha| below which the k-derivatives are summed as power series
// (kGevSeriesTerms terms reach double precision there).
constexpr double kGevSeriesLimit = 1e-2;
constexpr int kGevSeriesTerms = 9;

using Vector3 = std::array<double, 3>;
using Matrix3 = std::array<Vector3, 3>;

enum { kXi = 0, kAlpha = 1, kShape = 2 };

struct GevPoint {
    Vector3 theta{};  // xi, alpha, k
    double logLikelihood = -kInfinity;
};

bool GevFeasible(double xmin, double xmax, const Vector3& t)
{
    const double xi = t[kXi], alpha = t[kAlpha], k = t[kShape];
    if (!(alpha > 0.0) || !std::isfinite(xi) || !std::isfinite(alpha) || !std::isfinite(k))
        return false;
    // 1 - k (x - xi)/alpha > 0 holds for all x when it holds at both extremes.
    return 1.0 - k * (xmin - xi) / alpha > 0.0 && 1.0 - k * (xmax - xi) / alpha > 0.0;
}

// Reduced variate y = -log(1 - k u)/k and its first and second k-derivatives
// at fixed u = (x - xi)/alpha.
struct ReducedVariate {
    double y;
    double dk;
    double dkk;
};

ReducedVariate GevReducedVariate(double u, double k)
{
    const double eps = k * u;
    if (std::fabs(eps) < kGevSeriesLimit) {
        // y = u sum eps^j/(j+1), y_k = u^2 sum (j+1)/(j+2) eps^j,
        // y_kk = u^3 sum (j+1)(j+2)/(j+3) eps^j.
        double y = 0.0, yk = 0.0, ykk = 0.0, p = 1.0;
        for (int j = 0; j < kGevSeriesTerms; ++j) {
            y += p / (j + 1);
            yk += p * (j + 1) / (j + 2);
            ykk += p * (j + 1) * (j + 2) / (j + 3);
            p *= eps;
        }
        return {u * y, u * u * yk, u * u * u * ykk};
    }
    const double h = 1.0 / (1.0 - eps);
    const double y = -std::log1p(-eps) / k;
    const double yk = (u * h - y) / k;
    const double ykk = 2.0 * (y - u * h) / (k * k) + u * u * h * h / k;
    return {y, yk, ykk};
}

double GevLogLikelihood(std::span<const float> x, const Vector3& t)
{
    const double xi = t[kXi], alpha = t[kAlpha], k = t[kShape];
    double sum = -static_cast<double>(x.size()) * std::log(alpha);
    for (float v : x) {
        const double y = GevReducedVariate((v - xi) / alpha, k).y;
        sum -= (1.0 - k) * y + std::exp(-y);
    }
    return sum;
}

// Gradient and Hessian of the log-likelihood
//   l_i = -log alpha - (1 - k) y - e^(-y),
// with A = e^(-y) - (1 - k):
//   dl/dt = A y_t (+ y for t = k, - 1/alpha for t = alpha),
//   d2l/dt ds = -e^(-y) y_t y_s + A y_ts + [t = k] y_s + [s = k] y_t
//               (+ 1/alpha^2 for t = s = alpha),
// and, with u = (x - xi)/alpha and h = 1/(1 - k u),
//   y_xi = -h/alpha, y_alpha = -u h/alpha,
//   y_xi,xi = k h^2/alpha^2, y_xi,alpha = h (1 + k u h)/alpha^2,
//   y_alpha,alpha = u h (2 + k u h)/alpha^2, y_xi,k = -u h^2/alpha,
//   y_alpha,k = -u^2 h^2/alpha.
void GevDerivatives(std::span<const float> x, const Vector3& t, Vector3& grad, Matrix3& hess)
{
    const double xi = t[kXi], alpha = t[kAlpha], k = t[kShape];
    const double n = static_cast<double>(x.size());
    grad = {0.0, -n / alpha, 0.0};
    hess = {};
    hess[kAlpha][kAlpha] = n / (alpha * alpha);
    for (float v : x) {
        const double u = (v - xi) / alpha;
        const ReducedVariate r = GevReducedVariate(u, k);
        const double h = 1.0 / (1.0 - k * u);
        const double e = std::exp(-r.y);
        const double a = e - (1.0 - k);
        const Vector3 d1{-h / alpha, -u * h / alpha, r.dk};
        const double a2 = alpha * alpha;
        const Matrix3 d2{{{k * h * h / a2, h * (1.0 + k * u * h) / a2, -u * h * h / alpha},
                          {h * (1.0 + k * u * h) / a2, u * h * (2.0 + k * u * h) / a2, -u * u * h * h / alpha},
                          {-u * h * h / alpha, -u * u * h * h / alpha, r.dkk}}};
        for (int i = 0; i < 3; ++i) {
            grad[i] += a * d1[i];
            for (int j = 0; j < 3; ++j)
                hess[i][j] += -e * d1[i] * d1[j] + a * d2[i][j];
        }
        grad[kShape] += r.y;
        for (int i = 0; i < 3; ++i) {
            hess[kShape][i] += d1[i];
            hess[i][kShape] += d1[i];
        }
    }
}

// Solves m d = b for a symmetric positive definite m by Cholesky; false when
// m is not positive definite.
bool SolvePositiveDefinite(const Matrix3& m, const Vector3& b, Vector3& d)
{
    Matrix3 l{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j <= i; ++j) {
            double s = m[i][j];
            for (int p = 0; p < j; ++p)
                s -= l[i][p] * l[j][p];
            if (i == j) {
                if (!(s > 0.0))
                    return false;
                l[i][i] = std::sqrt(s);
            } else {
                l[i][j] = s / l[j][j];
            }
        }
    }
    Vector3 z{};
    for (int i = 0; i < 3; ++i) {
        double s = b[i];
        for (int p = 0; p < i; ++p)
            s -= l[i][p] * z[p];
        z[i] = s / l[i][i];
    }
    for (int i = 2; i >= 0; --i) {
        double s = z[i];
        for (int p = i + 1; p < 3; ++p)
            s -= l[p][i] * d[p];
        d[i] = s / l[i][i];
    }
    return std::isfinite(d[0]) && std::isfinite(d[1]) && std::isfinite(d[2]);
}

void LimitGevStep(Vector3& d, double alpha)
{
    const double ratio = std::max({std::fabs(d[kXi]) / (kGevMaxStepLocation * alpha),
                                   std::fabs(d[kAlpha]) / (kGevMaxStepScale * alpha),
                                   std::fabs(d[kShape]) / kGevMaxStepShape});
    if (ratio > 1.0)
        for (double& v : d)
            v /= ratio;
}

// Halves d until current + d is feasible and raises the likelihood; true and
// the new point when that happens within kGevMaxHalvings halvings.
bool GevLineSearch(std::span<const float> x, double xmin, double xmax, const GevPoint& current,
                   Vector3 d, GevPoint& next)
{
    for (int i = 0; i <= kGevMaxHalvings; ++i) {
        const Vector3 t{current.theta[0] + d[0], current.theta[1] + d[1], current.theta[2] + d[2]};
        if (GevFeasible(xmin, xmax, t)) {
            const double ll = GevLogLikelihood(x, t);
            if (ll > current.logLikelihood) {
                next = {t, ll};
                return true;
            }
        }
        for (double& v : d)
            v *= 0.5;
    }
    return false;
}

GevLikelihoodFit GevResult(const GevPoint& p, int status)
{
    if (status != kGevConverged)
        return GevLikelihoodFit{0.0, 0.0, 0.0, 0.0, status};
    return {p.theta[kXi], p.theta[kAlpha], p.theta[kShape], -p.logLikelihood, kGevConverged};
}

bool GevStepWithin(const Vector3& d, double alpha, double tolerance)
{
    return std::fabs(d[kXi]) <= tolerance * alpha && std::fabs(d[kAlpha]) <= tolerance * alpha
           && std::fabs(d[kShape]) <= tolerance;
}

// Converged at `current` with a last Newton step d: takes the step when it
// does not lower the likelihood, then checks the shape's region.
GevLikelihoodFit FinishGev(double xmin, double xmax, std::span<const float> x, GevPoint current,
                           const Vector3& d)
{
    const Vector3 t{current.theta[0] + d[0], current.theta[1] + d[1], current.theta[2] + d[2]};
    if (GevFeasible(xmin, xmax, t)) {
        const double ll = GevLogLikelihood(x, t);
        if (ll >= current.logLikelihood)
            current = {t, ll};
    }
    if (current.theta[kShape] >= kGevShapeRegularLimit)
        return GevResult(current, kGevIrregularShape);
    return GevResult(current, kGevConverged);
}

// ---- Three-parameter lognormal ---------------------------------------------

// Grid of d = min x - zeta, relative to the sample range.
constexpr double kLn3GridLowest = 1e-6;
constexpr double kLn3GridHighest = 1e4;
constexpr int kLn3GridPointsPerDecade = 4;
constexpr int kLn3BrentMaxIterations = 200;

// Profile log-likelihood at zeta = xmin - d, with log(x - zeta) taken as
// log d + log1p((x - xmin)/d) so that the spread of the logarithms keeps its
// digits when d is large. Also gives mu and sigma.
struct Ln3Profile {
    double value = -kInfinity;
    double mu = 0.0;
    double sigma = 0.0;
};

Ln3Profile EvaluateLn3Profile(std::span<const float> x, double xmin, double d)
{
    // One pass (Welford's updates) over the logarithms.
    double mean = 0.0;
    double ss = 0.0;
    double count = 0.0;
    for (float v : x) {
        const double l = std::log1p((v - xmin) / d);
        count += 1.0;
        const double delta = l - mean;
        mean += delta / count;
        ss += delta * (l - mean);
    }
    Ln3Profile p;
    const double var = ss / count;
    if (!(var > 0.0) || !std::isfinite(var))
        return p;
    p.mu = std::log(d) + mean;
    p.sigma = std::sqrt(var);
    p.value = -count * p.mu - 0.5 * count * std::log(var);
    return p;
}

} // namespace

// ---------------------------------------------------------------------------

LocationScaleFit FitGumbelLikelihood(std::span<const float> x)
{
    LocationScaleFit fit;
    const ProductMoments m = ComputeProductMoments(x);
    if (!IsUsableSample(m, 2))
        return fit;
    const double xmin = m.minimum;
    const double spread = m.mean - xmin;
    // alpha - (m - weighted mean) with the weighted mean taken relative to xmin.
    auto equation = [&](double alpha) {
        const GumbelSums s = SumGumbelWeights(x, xmin, alpha);
        return alpha - spread + s.weightedExcess / s.weights;
    };
    double lo = spread * kGumbelBracketFactor;
    for (int i = 0; i < kGumbelBracketTries && equation(lo) >= 0.0; ++i)
        lo *= kGumbelBracketFactor;
    const double hi = spread;  // the equation is positive there
    double alpha = 0.0;
    try {
        std::uintmax_t iterations = kGumbelRootMaxIterations;
        const auto bracket = boost::math::tools::toms748_solve(
            equation, lo, hi, boost::math::tools::eps_tolerance<double>(kGumbelRootBits), iterations);
        if (iterations >= kGumbelRootMaxIterations) {
            fit.status = 2;
            return fit;
        }
        alpha = 0.5 * (bracket.first + bracket.second);
    } catch (const std::bad_alloc&) {
        throw;  // no failure of the fit: whoever asked fails
    } catch (...) {
        // The root finder's own failures (no bracket, an evaluation error).
        fit.status = 2;
        return fit;
    }
    const GumbelSums s = SumGumbelWeights(x, xmin, alpha);
    const double xi = xmin - alpha * std::log(s.weights / m.count);
    if (!(alpha > 0.0) || !std::isfinite(alpha) || !std::isfinite(xi)) {
        fit.status = 2;
        return fit;
    }
    return {xi, alpha, 0};
}

GevLikelihoodFit StartGevLikelihood(std::span<const float> x)
{
    GevLikelihoodFit start;
    start.status = kGevBadSample;
    const ProductMoments m = ComputeProductMoments(x);
    if (!IsUsableSample(m, 3))
        return start;
    std::vector<double> ascending(x.begin(), x.end());
    std::sort(ascending.begin(), ascending.end());
    LMoments lm;
    Parameters p;
    if (SampleLMoments(ascending.data(), static_cast<int>(ascending.size()), lm, 3) == Status::Ok
        && FitGev(lm, p) == Status::Ok && std::isfinite(p.location) && p.scale > 0.0
        && std::isfinite(p.scale) && std::isfinite(p.shape)) {
        return {p.location, p.scale, p.shape, 0.0, kGevConverged};
    }
    const LocationScaleFit gumbel = FitGumbelMoments(x);
    if (gumbel.status != 0)
        return start;
    return {gumbel.location, gumbel.scale, 0.0, 0.0, kGevConverged};
}

GevLikelihoodFit RefineGevLikelihood(std::span<const float> x, double location, double scale,
                                     double shape)
{
    const ProductMoments m = ComputeProductMoments(x);
    if (!IsUsableSample(m, 3) || !(scale > 0.0)
        || !std::isfinite(location) || !std::isfinite(scale) || !std::isfinite(shape))
        return GevResult({}, kGevBadSample);
    const double xmin = m.minimum, xmax = m.maximum;

    GevPoint current{{location, scale, shape}};
    if (!GevFeasible(xmin, xmax, current.theta))
        current.theta[kShape] = 0.0;
    current.logLikelihood = GevLogLikelihood(x, current.theta);
    if (!std::isfinite(current.logLikelihood))
        return GevResult({}, kGevBadSample);

    for (int iteration = 0; iteration < kGevMaxIterations; ++iteration) {
        Vector3 grad;
        Matrix3 hess;
        GevDerivatives(x, current.theta, grad, hess);
        const double alpha = current.theta[kAlpha];

        Matrix3 information;  // minus the Hessian
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                information[i][j] = -hess[i][j];
        Vector3 newton{};
        const bool haveNewton = SolvePositiveDefinite(information, grad, newton);
        if (haveNewton && GevStepWithin(newton, alpha, kGevTolerance))
            return FinishGev(xmin, xmax, x, current, newton);

        GevPoint next;
        bool moved = false;
        if (haveNewton) {
            LimitGevStep(newton, alpha);
            moved = GevLineSearch(x, xmin, xmax, current, newton, next);
            // Close to the maximum the rise of a Newton step can fall below the
            // rounding of the log-likelihood; a step that small is convergence.
            if (!moved && GevStepWithin(newton, alpha, kGevFlatTolerance))
                return FinishGev(xmin, xmax, x, current, newton);
        }
        if (!moved) {
            // Steepest ascent, scaled so that it does not depend on the data's units.
            Vector3 ascent{grad[kXi] * alpha * alpha, grad[kAlpha] * alpha * alpha, grad[kShape]};
            LimitGevStep(ascent, alpha);
            moved = GevLineSearch(x, xmin, xmax, current, ascent, next);
        }
        if (!moved)
            return GevResult(current, kGevNoAscent);
        current = next;
        if (current.theta[kShape] >= kGevShapeNoMaximum)
            return GevResult(current, kGevIrregularShape);
    }
    // Slow progress far out in k is the likelihood's irregularity, not a lack of iterations.
    if (current.theta[kShape] >= kGevShapeRegularLimit)
        return GevResult(current, kGevIrregularShape);
    return GevResult(current, kGevIterationLimit);
}

GevLikelihoodFit FitGevLikelihood(std::span<const float> x)
{
    const GevLikelihoodFit start = StartGevLikelihood(x);
    if (start.status != kGevConverged)
        return start;
    return RefineGevLikelihood(x, start.location, start.scale, start.shape);
}

double GevNegLogLikelihood(std::span<const float> x, double location, double scale, double shape)
{
    const ProductMoments m = ComputeProductMoments(x);
    const Vector3 t{location, scale, shape};
    if (!m.finite || !GevFeasible(m.minimum, m.maximum, t))
        return kInfinity;
    return -GevLogLikelihood(x, t);
}

LogNormal3Fit FitLogNormal3Likelihood(std::span<const float> x)
{
    LogNormal3Fit fit;
    const ProductMoments m = ComputeProductMoments(x);
    if (!IsUsableSample(m, 3))
        return fit;
    const double xmin = m.minimum;
    const double range = m.maximum - m.minimum;

    // Scan t = log d.
    const double step = std::log(10.0) / kLn3GridPointsPerDecade;
    const double tLow = std::log(kLn3GridLowest * range);
    const int points =
        static_cast<int>(std::lround(std::log10(kLn3GridHighest / kLn3GridLowest) * kLn3GridPointsPerDecade))
        + 1;
    std::vector<double> profile(points);
    for (int i = 0; i < points; ++i)
        profile[i] = EvaluateLn3Profile(x, xmin, std::exp(tLow + i * step)).value;

    int best = -1;
    for (int i = 1; i + 1 < points; ++i) {
        if (profile[i] > profile[i - 1] && profile[i] >= profile[i + 1]
            && (best < 0 || profile[i] > profile[best]))
            best = i;
    }
    if (best < 0)
        return fit;

    auto negProfile = [&](double t) { return -EvaluateLn3Profile(x, xmin, std::exp(t)).value; };
    std::uintmax_t iterations = kLn3BrentMaxIterations;
    const auto minimum = boost::math::tools::brent_find_minima(
        negProfile, tLow + (best - 1) * step, tLow + (best + 1) * step,
        std::numeric_limits<double>::digits / 2, iterations);
    const double d = std::exp(minimum.first);
    const Ln3Profile p = EvaluateLn3Profile(x, xmin, d);
    if (!std::isfinite(p.value) || !(p.sigma > 0.0))
        return fit;
    return {p.mu, p.sigma, xmin - d, 0};
}

} // namespace lmom
