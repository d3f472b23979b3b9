// The likelihood, start values, Hessian, curve grid and delta-method bounds
// of the historical analysis, and the matrix inverse they use.

#include "series/HistoricLikelihood.h"
#include "series/InvertMatrix.h"

#include <boost/numeric/ublas/matrix.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <span>
#include <vector>

namespace
{

namespace ublas = boost::numeric::ublas;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

const std::vector<double> kSmallSample = {1.0, 1.5, 2.0, 2.5, 3.0, 4.0};

HistoricLikelihoodSettings Settings(int method, int periodYears = 0, float threshold = 0.0f, int historic = 0,
                                    int withFlow = 0)
{
    HistoricLikelihoodSettings s;
    s.method = method;
    s.periodYears = periodYears;
    s.threshold = threshold;
    s.historicCount = historic;
    s.withFlowCount = withFlow;
    s.scale = 1.0f;
    return s;
}

// The 30 annual maxima of the sample station 99001 (samples/station-99001),
// as the fit sees them: floats widened to double.
std::vector<double> StationSample()
{
    const float values[] = {119.355f, 72.391f, 101.333f, 197.359f, 79.287f, 167.481f, 85.257f, 34.517f,
                            96.042f,  82.353f, 153.649f, 123.106f, 144.516f, 98.676f, 127.278f, 132.031f,
                            112.716f, 75.996f, 104.038f, 137.624f, 109.697f, 90.752f, 63.588f, 106.816f,
                            57.698f,  49.543f, 115.917f, 93.409f, 68.333f, 88.044f};
    return std::vector<double>(std::begin(values), std::end(values));
}

TEST(HistoricLikelihood, NegativeLogLikelihoodValues)
{
    // Expected values: the formulas evaluated in 30-digit arithmetic (mpmath).
    struct Case
    {
        const char* name;
        HistoricLikelihoodSettings settings;
        HistoricParameters theta;
        std::vector<double> values;
        double expected;
    };
    std::vector<double> withFlow = kSmallSample;
    withFlow.push_back(6.0);
    const Case cases[] = {
        {"systematic", Settings(0), {2.0, 0.8, 0.1}, kSmallSample, 9.209110070184487},
        {"systematic, shape 0", Settings(0), {2.0, 0.8, 0.0}, kSmallSample, 9.177731560307298},
        // |k| < 1e-5 uses the logistic reduced variates y = (x - 2) / 0.8 with
        // sum 2.5: the shape-0 value less k * 2.5 from the factor (1 - k).
        {"systematic, shape 1e-6", Settings(0), {2.0, 0.8, 1e-6}, kSmallSample, 9.177731560307298 - 2.5e-6},
        {"systematic ignores threshold and period", Settings(0, -1, -1.0f, 3, 3), {2.0, 0.8, 0.1}, kSmallSample,
         9.209110070184487},
        {"event only, M 50, c 5, h 2", Settings(2, 50, 5.0f, 2), {2.0, 0.8, 0.1}, kSmallSample, 11.951178385171011},
        {"event only without events", Settings(2, 50, 5.0f, 0), {2.0, 0.8, 0.1}, kSmallSample, 9.661801923235128},
        {"with flow, M 50, c 5, r 1", Settings(1, 50, 5.0f, 2, 1), {2.0, 0.8, 0.1}, withFlow, 11.757858326417378},
        // C(5000, 3) itself is about 2e10; larger M would overflow it long
        // before its logarithm.
        {"with flow, M 5000, r 3", Settings(1, 5000, 5.0f, 3, 3), {2.0, 0.8, 0.1},
         {1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 6.0, 5.5, 7.0}, 50.27494295616204},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(HistoricNegLogLikelihood(c.settings, c.theta, c.values), c.expected, 1e-9) << c.name;
}

TEST(HistoricLikelihood, PenaltyAndRefusedCounts)
{
    struct Case
    {
        const char* name;
        HistoricLikelihoodSettings settings;
        HistoricParameters theta;
        double expected;
    };
    const Case cases[] = {
        {"scale zero", Settings(0), {2.0, 0.0, 0.1}, kHistoricPenalty},
        {"scale negative", Settings(0), {2.0, -0.8, 0.1}, kHistoricPenalty},
        {"scale not a number", Settings(0), {2.0, std::nan(""), 0.1}, kHistoricPenalty},
        // Upper bound xi + alpha / k = 2 + 0.8 / 0.5 = 3.6 < 4.
        {"value above the upper bound", Settings(0), {2.0, 0.8, 0.5}, kHistoricPenalty},
        // Upper bound 4 exactly: u = 0 for the value 4.
        {"value on the bound", Settings(0), {2.0, 0.8, 0.4}, kHistoricPenalty},
        // Bound 2 + 0.8 / 0.2 = 6 holds the values but not the threshold 7.
        {"event-only threshold outside", Settings(2, 50, 7.0f, 1), {2.0, 0.8, 0.2}, kHistoricPenalty},
        {"more flows than years", Settings(1, 2, 5.0f, 3, 3), {2.0, 0.8, 0.1}, kInfinity},
        {"more events than years", Settings(2, 2, 5.0f, 3), {2.0, 0.8, 0.1}, kInfinity},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HistoricNegLogLikelihood(c.settings, c.theta, kSmallSample), c.expected) << c.name;

    // Without events, and in the with-flow method, the threshold is not
    // checked: outside the support its reduced variate is not a number.
    EXPECT_TRUE(std::isnan(HistoricNegLogLikelihood(Settings(2, 50, 7.0f, 0), {2.0, 0.8, 0.2}, kSmallSample)));
    EXPECT_TRUE(std::isnan(HistoricNegLogLikelihood(Settings(1, 50, 7.0f, 1, 0), {2.0, 0.8, 0.2}, kSmallSample)));
}

TEST(HistoricLikelihood, ThresholdIsScaled)
{
    // Values and threshold (5 / 2) divided by 2: the same reduced variates as the
    // unscaled case with xi and alpha halved, so the likelihood drops by
    // N ln 2 (N = 6).
    HistoricLikelihoodSettings scaled = Settings(2, 50, 5.0f, 2);
    scaled.scale = 2.0f;
    EXPECT_NEAR(HistoricNegLogLikelihood(scaled, {1.0, 0.4, 0.1}, std::vector<double>{0.5, 0.75, 1.0, 1.25, 1.5, 2.0}),
                11.951178385171011 - 6.0 * std::log(2.0), 1e-9);
    // A scale of 0 counts as 1.
    HistoricLikelihoodSettings zero = Settings(2, 50, 5.0f, 2);
    zero.scale = 0.0f;
    EXPECT_NEAR(HistoricNegLogLikelihood(zero, {2.0, 0.8, 0.1}, kSmallSample), 11.951178385171011, 1e-9);
}

TEST(HistoricLikelihood, StartValuesOfTheSampleStation)
{
    // alpha0 = sqrt(6 s^2) / 3.141593 = 27.78793, xi0 = 86.92032 and the
    // objective there 153.37157 (values stated with the analysis).
    const std::vector<double> x = StationSample();
    const HistoricParameters start = HistoricStartValues(x);
    EXPECT_NEAR(start[0], 86.92032, 1e-5);
    EXPECT_NEAR(start[1], 27.78793, 1e-5);
    EXPECT_EQ(start[2], 0.1);
    EXPECT_NEAR(HistoricNegLogLikelihood(Settings(0), start, x), 153.37157, 1e-5);

    EXPECT_FALSE(std::isfinite(HistoricStartValues(std::vector<double>{5.0})[1]));
    EXPECT_FALSE(std::isfinite(HistoricStartValues(std::vector<double>{})[0]));
}

TEST(HistoricLikelihood, HessianOfAQuadratic)
{
    // f = theta' A theta / 2 has the Hessian A everywhere.
    const double a[3][3] = {{4.0, 1.0, -2.0}, {1.0, 3.0, 0.5}, {-2.0, 0.5, 6.0}};
    int evaluations = 0;
    const auto quadratic = [&](std::span<const double> t) {
        ++evaluations;
        double sum = 0.0;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                sum += 0.5 * t[i] * a[i][j] * t[j];
        return sum;
    };
    const HistoricMatrix3 h = CentralDifferenceHessian(quadratic, {1.5, -2.0, 0.25}, 1e-5);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(h[i][j], a[i][j], 1e-4) << i << "," << j;
    EXPECT_EQ(evaluations, 28);
}

TEST(HistoricLikelihood, HessianFillOrder)
{
    // f = x y^2 + y z^3 at (1, 2, 3): the exact second derivatives are
    // f_xx 0, f_xy 2y = 4, f_xz 0, f_yy 2x = 2, f_yz 3z^2 = 27, f_zz 6yz = 36.
    const auto f = [](std::span<const double> t) { return t[0] * t[1] * t[1] + t[1] * t[2] * t[2] * t[2]; };
    const HistoricMatrix3 h = CentralDifferenceHessian(f, {1.0, 2.0, 3.0}, 1e-5);
    const double exact[3][3] = {{0.0, 4.0, 0.0}, {4.0, 2.0, 27.0}, {0.0, 27.0, 36.0}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(h[i][j], exact[i][j], 1e-3) << i << "," << j;
    // The third row copies the third column.
    EXPECT_EQ(h[2][0], h[0][2]);
    EXPECT_EQ(h[2][1], h[1][2]);
}

TEST(HistoricLikelihood, CurveGrid)
{
    const std::vector<double> grid = HistoricCurveExceedanceGrid();
    ASSERT_EQ(grid.size(), 150u);
    EXPECT_NEAR(grid[0], 0.995, 1e-12);
    EXPECT_NEAR(grid[49], 0.01, 1e-12);
    EXPECT_NEAR(grid[50], 0.009, 1e-12);
    EXPECT_NEAR(grid[149], 0.001, 1e-12);
    for (std::size_t i = 1; i < grid.size(); ++i)
        EXPECT_LT(grid[i], grid[i - 1]) << i;
}

TEST(HistoricLikelihood, InverseOfAKnownMatrix)
{
    // A = [[4, 7, 2], [3, 6, 1], [2, 5, 3]] has determinant 9 and the inverse
    // [[13, -11, -5], [-7, 8, 2], [3, -6, 3]] / 9 (cofactors by hand).
    ublas::matrix<double> a(3, 3);
    const double values[3][3] = {{4, 7, 2}, {3, 6, 1}, {2, 5, 3}};
    const double inverse[3][3] = {{13, -11, -5}, {-7, 8, 2}, {3, -6, 3}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            a(i, j) = values[i][j];
    ublas::matrix<double> out;
    ASSERT_TRUE(InvertMatrix(a, out));
    ASSERT_EQ(out.size1(), 3u);
    ASSERT_EQ(out.size2(), 3u);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(out(i, j), inverse[i][j] / 9.0, 1e-12);
}

TEST(HistoricLikelihood, InverseOfAnIllConditionedMatrix)
{
    // The third row is the sum of the others but for 1e-9 in its last entry
    // (determinant about -3e-9, condition about 1e11): invertible, whatever
    // the build type, with A X = I up to the rounding that the condition
    // allows.
    const double values[3][3] = {{1, 2, 3}, {4, 5, 6}, {5, 7, 9 + 1e-9}};
    ublas::matrix<double> a(3, 3);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            a(i, j) = values[i][j];
    ublas::matrix<double> out;
    ASSERT_TRUE(InvertMatrix(a, out));
    const ublas::matrix<double> product = ublas::prod(a, out);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(product(i, j), i == j ? 1.0 : 0.0, 1e-4) << i << "," << j;
}

TEST(HistoricLikelihood, MatricesWithoutInverse)
{
    struct Case
    {
        const char* name;
        std::size_t rows;
        std::size_t columns;
        std::vector<double> values;
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {"dependent rows", 3, 3, {1, 2, 3, 2, 4, 6, 1, 1, 1}},
        {"zero", 2, 2, {0, 0, 0, 0}},
        {"not square", 2, 3, {1, 0, 0, 0, 1, 0}},
        {"not a number", 2, 2, {1, nan, 0, 1}},
    };
    for (const Case& c : cases)
    {
        ublas::matrix<double> a(c.rows, c.columns);
        for (std::size_t i = 0; i < c.rows; ++i)
            for (std::size_t j = 0; j < c.columns; ++j)
                a(i, j) = c.values[i * c.columns + j];
        ublas::matrix<double> out(1, 1);
        out(0, 0) = 42.0;
        EXPECT_FALSE(InvertMatrix(a, out)) << c.name;
        ASSERT_EQ(out.size1(), 1u) << c.name;
        EXPECT_EQ(out(0, 0), 42.0) << c.name;
    }
}

// The bounds at the optimum of the sample station's systematic fit: the
// covariance is the inverse of the exact Hessian stated with the analysis.
TEST(HistoricLikelihood, DeltaMethodRowsAtTheSampleStationOptimum)
{
    const double hessian[3][3] = {{0.027924, -0.014531, -0.425511},
                                  {-0.014531, 0.120434, 0.793589},
                                  {-0.425511, 0.793589, 84.430300}};
    ublas::matrix<double> h(3, 3);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            h(i, j) = hessian[i][j];
    ublas::matrix<double> inverse;
    ASSERT_TRUE(InvertMatrix(h, inverse));
    HistoricMatrix3 covariance{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            covariance[i][j] = inverse(i, j);

    // Return periods 2, 10, 100: estimates 99.880, 148.014, 215.141 and
    // standard deviations 6.350, 12.469, 40.423 (stated with the analysis;
    // confirmed in 30-digit arithmetic).
    const std::vector<double> p = {0.5, 0.1, 0.01};
    const double estimate[] = {99.8796, 148.014034, 215.141509};
    const double sd[] = {6.350292, 12.469465, 40.422832};
    std::vector<HistoricCurvePoint> out(3);
    EXPECT_EQ(GloQuantileBounds(p, {99.87960, 19.44293, -0.106532}, covariance, out, false), 0);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(out[i].estimate, estimate[i], 1e-5) << i;
        EXPECT_NEAR(out[i].upper - out[i].estimate, 1.96 * sd[i], 1e-4 * sd[i]) << i;
        EXPECT_NEAR(out[i].estimate - out[i].lower, 1.96 * sd[i], 1e-4 * sd[i]) << i;
    }
}

TEST(HistoricLikelihood, ShapeGradientAndItsLimit)
{
    // With the covariance diag(0, 0, 1) the half-width is 1.96 |dQ/dk|.
    // dQ/dk at alpha 2, p 0.01: -11.724280358 at k 0.2, -20.922072846 at
    // k 0.003 (numerical differentiation in 30-digit arithmetic); at k 0 its
    // limit -alpha (ln z)^2 / 2 with z = 0.01 / 0.99, and near 0 the series
    // -alpha (ln z)^2 (1/2 + k ln z / 3 + ...).
    HistoricMatrix3 covariance{};
    covariance[2][2] = 1.0;
    const double logZ = std::log(0.01 / 0.99);
    struct Case
    {
        double shape;
        double derivative;
    };
    const Case cases[] = {
        {0.2, -11.7242803581777}, {0.003, -20.9220728459688}, {0.0, -logZ * logZ},
        {1e-7, -2.0 * logZ * logZ * (0.5 + 1e-7 * logZ / 3.0)}};
    for (const Case& c : cases)
    {
        std::vector<HistoricCurvePoint> out(1);
        GloQuantileBounds(std::vector<double>{0.01}, {0.0, 2.0, c.shape}, covariance, out, false);
        EXPECT_NEAR(out[0].upper - out[0].estimate, 1.96 * std::fabs(c.derivative), 1e-6) << c.shape;
    }
}

TEST(HistoricLikelihood, QuantileFlags)
{
    HistoricMatrix3 identity{};
    for (int i = 0; i < 3; ++i)
        identity[i][i] = 1.0;
    const std::vector<double> grid = HistoricCurveExceedanceGrid();
    std::vector<HistoricCurvePoint> out(grid.size());

    // p = 0.5 gives xi whatever the shape; a shape of exactly 0.05 is not
    // bounded, any greater one is.
    struct Case
    {
        double shape;
        int flags;
    };
    const Case cases[] = {{-0.3, 0}, {0.0, 0}, {0.05, 0}, {0.0501, kHistoricBounded}, {0.4, kHistoricBounded}};
    for (const Case& c : cases)
    {
        std::vector<HistoricCurvePoint> median(1);
        EXPECT_EQ(GloQuantileBounds(std::vector<double>{0.5}, {3.25, 1.5, c.shape}, identity, median, false),
                  c.flags)
            << c.shape;
        EXPECT_EQ(median[0].estimate, 3.25) << c.shape;
    }

    // A zero covariance (what a singular Hessian leaves) gives no variance:
    // bounds equal to the estimates, and in curve mode flag 1.
    const HistoricMatrix3 zero{};
    EXPECT_EQ(GloQuantileBounds(grid, {3.0, 1.0, -0.1}, zero, out, true), kHistoricUnstable);
    EXPECT_EQ(out[10].upper, out[10].estimate);
    EXPECT_EQ(out[10].lower, out[10].estimate);
    EXPECT_EQ(GloQuantileBounds(grid, {3.0, 1.0, -0.1}, zero, out, false), 0);

    // With covariances in location and scale only, var = C00 + 2 C01 g + C11 g^2
    // for g = (1 - z^k) / k, which grows from about -4.1 to 10 along this
    // curve (k = -0.1) and from about 6.7 over its last 49 points.
    struct Variance
    {
        const char* name;
        double c00;
        double c01;
        int curveFlags;
    };
    const Variance variances[] = {
        {"constant", 1.0, 0.0, 0},
        // (g - 20)^2 falls all along the curve.
        {"falling in the tail", 400.0, -20.0, kHistoricUnstable},
        // (g - 2)^2 + 1 falls until g = 2, then grows through the tail.
        {"falling before the tail only", 5.0, -2.0, 0},
    };
    for (const Variance& v : variances)
    {
        HistoricMatrix3 c{};
        c[0][0] = v.c00;
        c[0][1] = c[1][0] = v.c01;
        c[1][1] = v.c00 == 1.0 ? 0.0 : 1.0;
        EXPECT_EQ(GloQuantileBounds(grid, {3.0, 1.0, -0.1}, c, out, true), v.curveFlags) << v.name;
        EXPECT_EQ(GloQuantileBounds(grid, {3.0, 1.0, -0.1}, c, out, false), 0) << v.name;
    }
}

TEST(HistoricLikelihood, CoverageCheck)
{
    // Curve points at -1, 0, 1 with the band (0, 2) at each.
    const std::vector<double> abscissae = {-1.0, 0.0, 1.0};
    const std::vector<double> lower = {0.0, 0.0, 0.0};
    const std::vector<double> upper = {2.0, 2.0, 2.0};
    const auto sample = [](std::vector<float> values) {
        CHistoricData::CombinedSample out;
        for (float v : values)
            out.push_back({v, CHistoricData::kOriginSystematic});
        return out;
    };
    const float nan = std::nanf("");
    struct Case
    {
        const char* name;
        CHistoricData::CombinedSample sample;
        std::vector<float> positions;
        int flags;
    };
    std::vector<float> twenty(20, 1.0f);
    std::vector<float> twentyPositions(20, 0.4f);
    std::vector<float> nineteenInside = twenty;
    nineteenInside[3] = 2.0f;  // on the upper bound: outside; 19 of 20 is 95 %
    std::vector<float> eighteenInside = nineteenInside;
    eighteenInside[7] = 0.0f;  // on the lower bound: 18 of 20 is 90 %
    const Case cases[] = {
        {"empty sample", {}, {}, 0},
        {"no positions", sample({1.0f}), {}, kHistoricUnknownError},
        {"position not a number", sample({1.0f, 1.0f}), {0.0f, nan}, kHistoricUnknownError},
        {"all inside, positions beyond the ends", sample({1.0f, 1.5f}), {-7.0f, 7.0f}, 0},
        {"95 % inside", sample(nineteenInside), twentyPositions, 0},
        {"90 % inside", sample(eighteenInside), twentyPositions, kHistoricPoorFit},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HistoricCoverageFlags(c.sample, c.positions, abscissae, lower, upper), c.flags) << c.name;

    // The nearest point decides: at 0.6 the point at 1, whose band is
    // narrower here.
    const std::vector<double> narrowLower = {0.0, 0.0, 0.9};
    const std::vector<double> narrowUpper = {2.0, 2.0, 1.1};
    EXPECT_EQ(HistoricCoverageFlags(sample({1.5f}), {0.6f}, abscissae, narrowLower, narrowUpper), kHistoricPoorFit);
    EXPECT_EQ(HistoricCoverageFlags(sample({1.5f}), {0.4f}, abscissae, narrowLower, narrowUpper), 0);
}

} // namespace
