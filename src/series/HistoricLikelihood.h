#pragma once

// The numerical core of the historical flood analysis: the negative
// log-likelihood of a generalised logistic (GLO) distribution fitted to
// systematic annual maxima together with historical flood information, the
// start values of its minimisation, the numerical Hessian at the optimum, and
// the growth curve with delta-method confidence bounds.
//
// Parameter convention (Hosking): location xi, scale alpha, shape k,
//   x(F) = xi + alpha (1 - ((1 - F) / F)^k) / k,   k > 0 bounded above;
// reduced variate y = -ln(1 - k (x - xi) / alpha) / k, density
//   f(x) = alpha^-1 e^(-(1 - k) y) / (1 + e^(-y))^2.
// The historical terms follow the censored-likelihood treatment of
// historical floods above a perception threshold (for instance Stedinger and
// Cohn, Water Resources Research 22 (1986), 785-793): the M years of the
// historical period either exceeded the threshold (with or without a known
// flow) or did not.

#include "series/HistoricData.h"
#include "series/lmom/NelderMead.h"

#include <array>
#include <span>
#include <vector>

// The value of the objective outside the domain of the parameters.
inline constexpr double kHistoricPenalty = 1e6;
// Below this |k| the reduced variates are the logistic ones (x - xi) / alpha.
inline constexpr double kHistoricLogisticShape = 1e-5;

// True for the historical methods 0, 1 and 2.
inline bool IsHistoricMethod(int method)
{
    return method >= CHistoricData::kMethodSystematic && method < CHistoricData::kMethodCount;
}

// What the likelihood needs of the historical record.
struct HistoricLikelihoodSettings
{
    int method = CHistoricData::kMethodSystematic;  // 0 systematic, 1 with flow, 2 event only
    int periodYears = 0;     // M: years of the historical period
    float threshold = 0.0f;  // c: perception threshold, in the units of the flows before scaling
    int historicCount = 0;   // h: historical values, with or without a flow
    int withFlowCount = 0;   // r: historical values with a flow
    float scale = 1.0f;      // divisor already applied to the values; 0 counts as 1
};

using HistoricParameters = std::array<double, 3>;  // xi, alpha, k
using HistoricMatrix3 = std::array<std::array<double, 3>, 3>;

// Negative log-likelihood of the GLO with parameters theta for the method.
//   values  the sample as doubles: the systematic values and, for the
//           with-flow method, the historical flows after them.
// With u_i = 1 - k (x_i - xi) / alpha and T = c / s (single precision):
//   L = N ln alpha + (1 - k) sum y_i + 2 sum ln(1 + e^(-y_i)),
//   F_T = 1 / (1 + e^(-y_T)),
//   method 0: L
//   method 1: L - ln C(M, r) - (M - r) ln F_T
//   method 2: L - ln C(M, h) - (M - h) ln F_T - h ln(1 - F_T).
// ln C(M, r) is taken through lgamma, so it stays finite for large M.
// Returns kHistoricPenalty when alpha <= 0 or any u_i is not positive (for
// method 2 with h > 0 the threshold T is checked as well); +infinity when
// r > M (method 1) or h > M (method 2); a value that is not a number when the
// threshold lies outside the support in method 1, or for another method.
double HistoricNegLogLikelihood(const HistoricLikelihoodSettings& settings, const HistoricParameters& theta,
                                std::span<const double> values);

// Start values of the minimisation from the systematic values: with the mean
// m and the sample variance s^2 (n - 1 divisor),
//   alpha0 = sqrt(6 s^2) / 3.141593, xi0 = m - 0.57722 alpha0, k0 = 0.1
// (the method of moments for the Gumbel distribution, with the constants
// rounded as the analysis has always used them). Not finite with fewer than
// two values.
HistoricParameters HistoricStartValues(std::span<const double> systematic);

// Hessian of f at theta by nested central differences with the absolute step
// h: D_j(t) = (f(t + h e_j) - f(t - h e_j)) / 2h and
// H(i, j) = (D_j(theta + h e_i) - D_j(theta - h e_i)) / 2h, for (i, j) =
// (0,0), (0,1), (0,2), (1,0), (1,1), (1,2), (2,2); (2,0) and (2,1) are copies
// of (0,2) and (1,2). 28 evaluations of f.
HistoricMatrix3 CentralDifferenceHessian(const lmom::SimplexObjective& f, const HistoricParameters& theta,
                                         double h);

// The 150 exceedance probabilities of the historical growth curve: p from
// 0.005 in 49 equal additions up to 0.99, then from 0.991 in 99 additions up
// to 0.999, each giving 1 - p (so from 0.995 down to 0.001). The increments
// are added one after the other.
std::vector<double> HistoricCurveExceedanceGrid();

// Warning flags of the growth curve (an int bit set).
inline constexpr int kHistoricUnstable = 1;        // bounds not available: a variance not positive or falling in the tail
inline constexpr int kHistoricBounded = 2;         // shape k > 0.05
inline constexpr int kHistoricPoorFit = 4;         // under 95 % of the values inside the bounds
inline constexpr int kHistoricNoConvergence = 8;   // the fit reached its evaluation limit
inline constexpr int kHistoricUnknownError = 16;   // any other failure

// Shape above which the fitted distribution is reported as bounded.
inline constexpr double kHistoricBoundedShape = 0.05;
// Standard normal quantile of the two-sided 95 % bounds.
inline constexpr double kHistoricBoundFactor = 1.96;
// Points at the upper end of a curve over which the variance must not fall.
inline constexpr int kHistoricTailPoints = 49;

// GLO quantiles at the exceedance probabilities p with delta-method bounds.
// For each p: Q = xi + alpha (1 - ((1 - p) / p)^-k) / k (k = 0: xi + alpha
// ln((1 - p) / p)), gradient g = (1, (1 - z^k) / k, -alpha k^-2 (1 - z^k) -
// alpha k^-1 z^k ln z) with z = p / (1 - p) (its limits (1, -ln z,
// -alpha (ln z)^2 / 2) at k = 0, reached continuously), var = g' C g,
// bounds Q -+ 1.96 sqrt(var). A variance that is not positive gives bounds
// equal to Q. out receives one point per p with key 0. Flags: 2 when
// k > 0.05; in curve mode also 1 when any variance is not positive or when
// the variance falls from one point to the next within the last 49 points.
int GloQuantileBounds(std::span<const double> exceedance, const HistoricParameters& theta,
                      const HistoricMatrix3& covariance, std::span<HistoricCurvePoint> out, bool curveMode);

// Share of the observed values that a growth curve's band holds: 95 %.
inline constexpr double kHistoricCoveragePercent = 95.0;

// The coverage check of a growth curve. For each plotting position x_j (as
// reduced variates on the curve's scale, belonging to the sample value v_j in
// sample order) the curve point nearest to x_j (CHistoricData::
// FindNearestIndex over the ascending abscissae) is found, and v_j counts
// when lower < v_j < upper there (a value on a bound is outside). Returns 0
// for an empty sample; kHistoricUnknownError when the sample has no
// positions or a position cannot be placed (not a number); kHistoricPoorFit
// when under 95 % of the positions count; else 0.
int HistoricCoverageFlags(const CHistoricData::CombinedSample& sample, const std::vector<float>& positions,
                          const std::vector<double>& abscissae, const std::vector<double>& lower,
                          const std::vector<double>& upper);
