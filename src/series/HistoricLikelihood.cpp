/*
 * Fits a generalised logistic distribution to systematic and historical flood data and derives a
 * growth curve with confidence bounds from the fit. HistoricStartValues gives a starting point for
 * minimising HistoricNegLogLikelihood, and CentralDifferenceHessian numerically differentiates any
 * such objective at a parameter set. GloQuantileBounds turns parameters and a covariance matrix
 * into bounded quantiles over exceedance probabilities such as those of
 * HistoricCurveExceedanceGrid. HistoricCoverageFlags then checks the sample against those bounds.
 * The functions share no state, so the order of these steps rests with the caller.
 */
#include "series/HistoricLikelihood.h"

#include <cmath>
#include <cstddef>
#include <limits>

namespace
{

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The rounded constants of the start values.
constexpr double kStartPi = 3.141593;
constexpr double kStartEulerGamma = 0.57722;
constexpr double kStartShape = 0.1;

// The exceedance grid: 50 points from p = 0.005 to 0.99, then 100 points
// from 0.991 to 0.999 (p is the non-exceedance probability).
constexpr double kGridFirstStart = 0.005;
constexpr double kGridFirstEnd = 0.99;
constexpr int kGridFirstPoints = 50;
constexpr double kGridSecondStart = 0.991;
constexpr double kGridSecondEnd = 0.999;
constexpr int kGridSecondPoints = 100;

// Below this |t| = |k ln z| the k-derivative of the quantile uses its series.
constexpr double kShapeSeriesLimit = 1e-2;

// ln(1 + e^x) without overflow.
double Softplus(double x)
{
    // For x > 0 the e^x factor is taken out, since ln(1 + e^x) = x + ln(1 + e^-x), so exp never
    // sees a large positive argument; x = 800 gives 800 instead of overflowing.
    return x > 0.0 ? x + std::log1p(std::exp(-x)) : std::log1p(std::exp(x));
}

// ln C(M, r) for 0 <= r <= M.
double LogBinomial(int m, int r)
{
    // lgamma keeps the coefficient finite where the factorials would overflow; M = 3, r = 1 gives
    // ln 3.
    return std::lgamma(m + 1.0) - std::lgamma(r + 1.0) - std::lgamma(m - r + 1.0);
}

// The GLO reduced variate of x, given u = 1 - k (x - xi) / alpha.
double ReducedVariate(double x, double u, const HistoricParameters& theta)
{
    const double k = theta[2];
    // Near k = 0, -ln(u)/k divides a vanishing logarithm by a vanishing k, so the logistic limit
    // is used instead and u is ignored.
    if (std::fabs(k) < kHistoricLogisticShape)
        return (x - theta[0]) / theta[1];
    return -std::log(u) / k;
}

// (t e^t - (e^t - 1)) / t^2, which tends to 1/2 as t -> 0.
double ShapeDerivativeRatio(double t)
{
    if (std::fabs(t) < kShapeSeriesLimit)
        return 0.5 + t * (1.0 / 3.0 + t * (1.0 / 8.0 + t * (1.0 / 30.0 + t / 144.0)));
    return (t * std::exp(t) - std::expm1(t)) / (t * t);
}

} // namespace

double HistoricNegLogLikelihood(const HistoricLikelihoodSettings& settings, const HistoricParameters& theta,
                                std::span<const double> values)
{
    const int method = settings.method;
    // An unknown method gives NaN rather than the penalty.
    if (!IsHistoricMethod(method))
        return kNaN;

    const double xi = theta[0];
    const double alpha = theta[1];
    const double k = theta[2];
    // The negated test also rejects an alpha that is NaN.
    if (!(alpha > 0.0))
        return kHistoricPenalty;

    const float scale = settings.scale == 0.0f ? 1.0f : settings.scale;
    // The threshold is divided by the scale in single precision, to match values that were already
    // scaled.
    const float threshold = settings.threshold / scale;

    // Domain: every value, and for the event-only method with historical
    // floods the threshold too.
    if (method == CHistoricData::kMethodEventOnly && settings.historicCount > 0)
    {
        // Only the event-only method takes ln(1 - F_T), so only there must the threshold lie
        // inside the support.
        if (!(1.0 - k * (threshold - xi) / alpha > 0.0))
            return kHistoricPenalty;
    }
    double sumY = 0.0;
    double sumSoftplus = 0.0;
    for (double x : values)
    {
        const double u = 1.0 - k * (x - xi) / alpha;
        // Any value outside the support, or a NaN u, makes the whole set of parameters infeasible.
        if (!(u > 0.0))
            return kHistoricPenalty;
        const double y = ReducedVariate(x, u, theta);
        sumY += y;
        sumSoftplus += Softplus(-y);
    }
    const double n = static_cast<double>(values.size());
    // Each value adds -ln f(x) = ln alpha + (1 - k) y + 2 ln(1 + e^-y), and Softplus(-y) is the
    // last logarithm.
    const double likelihood = n * std::log(alpha) + (1.0 - k) * sumY + 2.0 * sumSoftplus;
    if (method == CHistoricData::kMethodSystematic)
        return likelihood;

    const double yT = ReducedVariate(threshold, 1.0 - k * (threshold - xi) / alpha, theta);
    // ln F_T = -ln(1 + e^-y_T) and ln(1 - F_T) = -ln(1 + e^y_T).
    const double logBelow = -Softplus(-yT);
    const int m = settings.periodYears;
    if (method == CHistoricData::kMethodWithFlow)
    {
        const int r = settings.withFlowCount;
        if (r > m || r < 0)
            return kInfinity;
        // The M - r years without a recorded flood each lay below the threshold and contribute ln
        // F_T.
        return likelihood - LogBinomial(m, r) - (m - r) * logBelow;
    }
    const int h = settings.historicCount;
    if (h > m || h < 0)
        return kInfinity;
    const double logAbove = -Softplus(yT);
    // The h years above the threshold have no flows and each contribute only ln(1 - F_T).
    return likelihood - LogBinomial(m, h) - (m - h) * logBelow - h * logAbove;
}

HistoricParameters HistoricStartValues(std::span<const double> systematic)
{
    const double n = static_cast<double>(systematic.size());
    double mean = 0.0;
    for (double x : systematic)
        mean += x;
    mean /= n;
    double squares = 0.0;
    for (double x : systematic)
        squares += (x - mean) * (x - mean);
    const double populationVariance = squares / n;
    // For the values 1 and 3, the mean is 2 and the sample variance is 2, so alpha0 ≈ 1.1027 and
    // xi0 ≈ 1.3635.
    const double sampleVariance = populationVariance * n / (n - 1.0);
    const double alpha = std::sqrt(6.0 * sampleVariance) / kStartPi;
    return {mean - kStartEulerGamma * alpha, alpha, kStartShape};
}

HistoricMatrix3 CentralDifferenceHessian(const lmom::SimplexObjective& f, const HistoricParameters& theta,
                                         double h)
{
    // D_j at theta + offset e_i.
    const auto firstDerivative = [&](std::size_t j, std::size_t i, double offset) {
        // Each evaluation works on a copy of theta, so theta itself is never changed.
        HistoricParameters t = theta;
        t[i] += offset;
        HistoricParameters up = t;
        HistoricParameters down = t;
        up[j] += h;
        down[j] -= h;
        return (f(up) - f(down)) / (2.0 * h);
    };
    const auto second = [&](std::size_t i, std::size_t j) {
        // Each entry takes four evaluations of f at theta ± h e_i ± h e_j.
        return (firstDerivative(j, i, h) - firstDerivative(j, i, -h)) / (2.0 * h);
    };

    HistoricMatrix3 out{};
    out[0][0] = second(0, 0);
    out[0][1] = second(0, 1);
    out[0][2] = second(0, 2);
    out[1][0] = second(1, 0);
    out[1][1] = second(1, 1);
    out[1][2] = second(1, 2);
    // The lower-left entries assume the Hessian is symmetric, while (1,0) is still computed on its
    // own.
    out[2][0] = out[0][2];
    out[2][1] = out[1][2];
    out[2][2] = second(2, 2);
    return out;
}

std::vector<double> HistoricCurveExceedanceGrid()
{
    std::vector<double> grid;
    grid.reserve(kGridFirstPoints + kGridSecondPoints);
    const auto addRun = [&grid](double first, double last, int points) {
        // The first run steps by 0.985/49 ≈ 0.0201 and the second by 0.008/99 ≈ 8.08e-5; because
        // the steps are summed, the last point can miss its end by rounding.
        const double increment = (last - first) / (points - 1);
        double p = first;
        for (int i = 0; i < points; ++i)
        {
            grid.push_back(1.0 - p);
            p += increment;
        }
    };
    addRun(kGridFirstStart, kGridFirstEnd, kGridFirstPoints);
    addRun(kGridSecondStart, kGridSecondEnd, kGridSecondPoints);
    return grid;
}

int GloQuantileBounds(std::span<const double> exceedance, const HistoricParameters& theta,
                      const HistoricMatrix3& covariance, std::span<HistoricCurvePoint> out, bool curveMode)
{
    const double xi = theta[0];
    const double alpha = theta[1];
    const double k = theta[2];
    // The bounded flag depends only on k and is set in every mode.
    int flags = k > kHistoricBoundedShape ? kHistoricBounded : 0;

    const std::size_t n = exceedance.size();
    double previousVariance = 0.0;
    for (std::size_t i = 0; i < n && i < out.size(); ++i)
    {
        const double p = exceedance[i];
        // At p = 0.5, logZ = 0, so the estimate is xi. At p = 0.01 with k = 0, logZ ≈ -4.595, so
        // the estimate is xi + 4.595 alpha.
        const double logZ = std::log(p / (1.0 - p));
        // (1 - z^k) / k, exactly -ln z at k = 0.
        const double growth = k == 0.0 ? -logZ : -std::expm1(k * logZ) / k;
        const double estimate = xi + alpha * growth;

        // The third component equals the k-derivative -alpha (ln z)² R(k ln z), which tends to
        // -alpha (ln z)²/2 as k goes to 0.
        const double g[3] = {1.0, growth, -alpha * logZ * logZ * ShapeDerivativeRatio(k * logZ)};
        double variance = 0.0;
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b)
                variance += g[a] * covariance[a][b] * g[b];

        // A zero or NaN variance gives a zero half-width, so both bounds equal the estimate.
        const double half = variance > 0.0 ? kHistoricBoundFactor * std::sqrt(variance) : 0.0;
        out[i] = {0.0, estimate, estimate + half, estimate - half};

        if (curveMode)
        {
            if (!(variance > 0.0))
                flags |= kHistoricUnstable;
            // With 150 points the tail is i = 101 to 149, and each of these is compared with the
            // point before it.
            const bool inTail = i + kHistoricTailPoints >= n && i > 0;
            if (inTail && previousVariance > variance)
                flags |= kHistoricUnstable;
        }
        // The previous variance is updated whether or not the curve mode is on.
        previousVariance = variance;
    }
    return flags;
}

int HistoricCoverageFlags(const CHistoricData::CombinedSample& sample, const std::vector<float>& positions,
                          const std::vector<double>& abscissae, const std::vector<double>& lower,
                          const std::vector<double>& upper)
{
    if (sample.empty())
        return 0;
    if (positions.empty())
        return kHistoricUnknownError;
    int inside = 0;
    // Only pairs present in both the positions and the sample are checked, but the share below is
    // taken over every position.
    for (std::size_t j = 0; j < positions.size() && j < sample.size(); ++j)
    {
        const int nearest = CHistoricData::FindNearestIndex(abscissae, positions[j]);
        if (nearest < 0 || static_cast<std::size_t>(nearest) >= lower.size() ||
            static_cast<std::size_t>(nearest) >= upper.size())
            return kHistoricUnknownError;
        const double v = sample[j].value;
        // A value counts only when it lies strictly between the bounds. For example, 19 of 20
        // values gives 95 %, which passes, while 18 of 20 is flagged as a poor fit.
        if (lower[static_cast<std::size_t>(nearest)] < v && v < upper[static_cast<std::size_t>(nearest)])
            ++inside;
    }
    const double percent = static_cast<double>(inside) / static_cast<double>(positions.size()) * 100.0;
    return percent < kHistoricCoveragePercent ? kHistoricPoorFit : 0;
}
