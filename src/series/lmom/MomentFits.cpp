/*
 * Computes the product moments of a float sample in two passes and fits the Gumbel,
 * three-parameter lognormal and Pearson type III distributions from them. Each fit calls
 * ComputeProductMoments, then IsUsableSample with its own minimum count (two for Gumbel, three
 * otherwise). On any rejection a fit returns its default-constructed result, with status 1 and
 * zero parameters; status 0 is set only once every parameter has been computed.
 */
#include "series/lmom/MomentFits.h"

#include <cmath>
#include <numbers>

namespace lmom {

namespace {

// Hazen's skewness factor 1 + kHazenCoefficient / n.
constexpr double kHazenCoefficient = 8.5;

// Bobee and Robitaille (1975) skewness correction
// g [(1 + a1/n + a2/n^2) + (b1/n + b2/n^2) g^2].
constexpr double kBobeeA1 = 6.51;
constexpr double kBobeeA2 = 20.2;
constexpr double kBobeeB1 = 1.48;
constexpr double kBobeeB2 = 6.77;

} // namespace

ProductMoments ComputeProductMoments(std::span<const float> x)
{
    ProductMoments r;
    // An empty sample keeps the defaults, so finite stays false and IsUsableSample rejects it.
    if (x.empty())
        return r;
    r.count = static_cast<int>(x.size());
    r.minimum = x[0];
    r.maximum = x[0];
    double sum = 0.0;
    for (float v : x) {
        // A non-finite value discards the partial count and extremes as well, returning a fresh
        // default.
        if (!std::isfinite(v))
            return ProductMoments{};
        sum += v;
        if (v < r.minimum)
            r.minimum = v;
        if (v > r.maximum)
            r.maximum = v;
    }
    const double n = static_cast<double>(x.size());
    r.mean = sum / n;
    double s2 = 0.0;
    double s3 = 0.0;
    for (float v : x) {
        const double d = v - r.mean;
        s2 += d * d;
        s3 += d * d * d;
    }
    // With one value the divisor n - 1 would be zero, so sd is 0 instead.
    r.sd = r.count > 1 ? std::sqrt(s2 / (n - 1.0)) : 0.0;
    const double m2 = s2 / n;
    const double m3 = s3 / n;
    // Worked example: for {1, 2, 6} the mean is 3, s2 = 14 and s3 = 18, so m2 = 14/3, m3 = 6, g ≈
    // 0.595, and sd = sqrt(7) ≈ 2.646.
    r.skewness = m2 > 0.0 ? m3 / std::pow(m2, 1.5) : 0.0;
    r.finite = true;
    return r;
}

bool IsUsableSample(const ProductMoments& moments, int minCount)
{
    // The range test and sd > 0 both detect equal values; the isfinite check rejects an sd whose
    // sum of squares overflowed.
    return moments.finite && moments.count >= minCount && moments.maximum > moments.minimum
           && moments.sd > 0.0 && std::isfinite(moments.sd);
}

double WrcSkewness(const ProductMoments& moments)
{
    if (moments.count < 3)
        return 0.0;
    const double n = moments.count;
    // For the sample above, n = 3 gives G = 0.595 sqrt(6) / 1 ≈ 1.46.
    return moments.skewness * std::sqrt(n * (n - 1.0)) / (n - 2.0);
}

LocationScaleFit FitGumbelMoments(std::span<const float> x)
{
    LocationScaleFit fit;
    const ProductMoments m = ComputeProductMoments(x);
    if (!IsUsableSample(m, 2))
        return fit;
    fit.scale = m.sd * std::sqrt(6.0) / std::numbers::pi;
    fit.location = m.mean - std::numbers::egamma * fit.scale;
    fit.status = 0;
    return fit;
}

LogNormal3Fit FitLogNormal3Moments(std::span<const float> x)
{
    LogNormal3Fit fit;
    const ProductMoments m = ComputeProductMoments(x);
    if (!IsUsableSample(m, 3))
        return fit;
    const double g = WrcSkewness(m);
    // The negated test also rejects a NaN skewness.
    if (!(g > 0.0))
        return fit;
    // With v = sqrt(w - 1), (w + 2) sqrt(w - 1) = G is the cubic v^3 + 3v = G,
    // whose one real root is v = B^(1/3) - B^(-1/3) (Cardano); one Newton step
    // restores the digits lost in that difference when G is small. Then
    // w = 1 + v^2, e^mu = s / (v sqrt(w)) and zeta = m - e^mu sqrt(w) = m - s / v.
    const double b = 0.5 * (g + std::sqrt(g * g + 4.0));
    const double cb = std::cbrt(b);
    double v = cb - 1.0 / cb;
    // The derivative 3v^2 + 3 is never below 3, so this step cannot divide by zero.
    v -= (v * v * v + 3.0 * v - g) / (3.0 * v * v + 3.0);
    if (!(v > 0.0))
        return fit;
    const double w = 1.0 + v * v;
    const double em = m.sd / (v * std::sqrt(w));
    // log1p(v^2) is log w = sigma^2, and stays accurate when v is small.
    const LogNormal3Fit result{std::log(em), std::sqrt(std::log1p(v * v)), m.mean - m.sd / v, 0};
    if (!std::isfinite(result.logMean) || !std::isfinite(result.logSd) || !std::isfinite(result.lowerBound))
        return fit;
    return result;
}

Pearson3MomentFit FitPearson3Moments(std::span<const float> x, int skewCode)
{
    Pearson3MomentFit fit;
    const ProductMoments m = ComputeProductMoments(x);
    if (!IsUsableSample(m, 3))
        return fit;
    const double n = m.count;
    const double g = m.skewness;
    double skew = 0.0;
    switch (skewCode) {
    case kSkewNone:
        skew = g;
        break;
    case kSkewWrc:
        skew = WrcSkewness(m);
        break;
    case kSkewHazen:
        // Hazen's factor scales the corrected G, whereas the Bobee and Robitaille case below
        // starts from the uncorrected g.
        skew = WrcSkewness(m) * (1.0 + kHazenCoefficient / n);
        break;
    case kSkewBobeeRobitaille:
        skew = g * ((1.0 + kBobeeA1 / n + kBobeeA2 / (n * n))
                    + (kBobeeB1 / n + kBobeeB2 / (n * n)) * g * g);
        break;
    default:
        fit.status = 2;
        return fit;
    }
    return {m.mean, m.sd, skew, 0};
}

} // namespace lmom
