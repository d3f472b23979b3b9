#include "series/ExcludedYearsAdjustment.h"

#include <boost/math/tools/minima.hpp>

#include <cmath>
#include <exception>
#include <new>
#include <numbers>

namespace
{

// Search interval of the all-years shape and the bits of precision asked of
// the minimiser (it uses at most half the bits of a double).
constexpr double kShapeLow = -5.0;
constexpr double kShapeHigh = 5.0;
constexpr int kMinimiserBits = 53;

// Below this |x| the series of (x - sin x) / x^2 replaces the direct form,
// which loses digits to cancellation there.
constexpr double kSineSeriesLimit = 0.1;

const double kLn9 = std::log(9.0);
const double kLn49 = std::log(49.0);

// expm1(x) / x, 1 at x = 0.
double ExpRatio(double x)
{
    return x == 0.0 ? 1.0 : std::expm1(x) / x;
}

// sin(x) / x, 1 at x = 0.
double Sinc(double x)
{
    return x == 0.0 ? 1.0 : std::sin(x) / x;
}

// (x - sin x) / x^2 = (1 - sin(x)/x) / x, 0 at x = 0.
double SineDeficit(double x)
{
    if (std::fabs(x) >= kSineSeriesLimit)
        return (x - std::sin(x)) / (x * x);
    // x/3! - x^3/5! + x^5/7! - x^7/9! + x^9/11!; the next term is below 1e-20.
    const double x2 = x * x;
    return x * (1.0 / 6.0 - x2 * (1.0 / 120.0 - x2 * (1.0 / 5040.0 - x2 * (1.0 / 362880.0 - x2 / 39916800.0))));
}

// (1 - b^-k) / (1 - c^-k) for bases b, c > 1 given by their logarithms:
// ln b / ln c at k = 0.
double GrowthRatio(double logB, double logC, double k)
{
    return (logB * ExpRatio(-k * logB)) / (logC * ExpRatio(-k * logC));
}

// GLO growth-curve scale (median 1) from the L-CV t2 and the shape k:
// t2 k sin(pi k) / (pi k (k + t2) - t2 sin(pi k)).
double GrowthScaleFromLcv(double t2, double k)
{
    const double x = std::numbers::pi * k;
    return t2 * Sinc(x) / (1.0 + t2 * std::numbers::pi * SineDeficit(x));
}

// The inverse: the L-CV from the growth-curve scale beta and the shape k,
// k^2 beta pi / ((beta + k) sin(pi k) - beta k pi).
double LcvFromGrowthScale(double beta, double k)
{
    const double x = std::numbers::pi * k;
    return beta / (Sinc(x) - beta * std::numbers::pi * SineDeficit(x));
}

} // namespace

bool AdjustLMomentsForExcludedYears(double& lcv, double& lskew, int n, int m)
{
    if (n <= 0)
        return false;
    const double t2 = lcv;
    const double s = -lskew;
    const double d = static_cast<double>(n - m) / static_cast<double>(n);
    if (!(d > 0.5))
        return false;

    const double log2 = std::log(2.0 * d - 1.0);    // ln(2d - 1)
    const double log10 = std::log(10.0 * d - 1.0);  // ln(10d - 1)
    const double log50 = std::log(50.0 * d - 1.0);  // ln(50d - 1)
    const double logR10 = log10 - log2;
    const double logR50 = log50 - log2;

    // Step 4: the all-years shape.
    const double target = GrowthRatio(logR10, logR50, s);
    if (!std::isfinite(target))
        return false;
    double k = 0.0;
    try
    {
        const auto mismatch = [target](double shape) {
            return std::fabs(GrowthRatio(kLn9, kLn49, shape) - target);
        };
        k = boost::math::tools::brent_find_minima(mismatch, kShapeLow, kShapeHigh, kMinimiserBits).first;
    }
    catch (const std::bad_alloc&)
    {
        throw;  // no failure of the search: whoever asked fails
    }
    catch (const std::exception&)
    {
        // The minimiser's own failures (an evaluation it could not make).
        return false;
    }

    // Steps 5 to 7, with k g = s A / (ln 9 expm1ratio(-k ln 9)) and
    // 1 - h = s B, so that s cancels.
    const double betaS = GrowthScaleFromLcv(t2, s);
    const double a = std::exp(-s * log2) * logR10 * ExpRatio(-s * logR10);
    const double b = log2 * ExpRatio(-s * log2);
    const double beta = betaS * a / (kLn9 * ExpRatio(-k * kLn9) * (b * betaS + 1.0));

    // Steps 8 and 9.
    const double newLcv = LcvFromGrowthScale(beta, k);
    const double newLskew = -k;
    if (!std::isfinite(newLcv) || !std::isfinite(newLskew))
        return false;
    lcv = newLcv;
    lskew = newLskew;
    return true;
}
