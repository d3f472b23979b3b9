#pragma once

// Distribution fits by maximum likelihood.
//
// As for the moment fits (MomentFits.h, which also defines the result types
// and the parameter conventions), every routine takes the sample as floats in
// the order the fitting routine hands it over (sorted descending), works in
// double precision, does not depend on the order, and returns a status:
// 0 success, anything else "no usable fit".

#include "series/lmom/MomentFits.h"

#include <span>

namespace lmom {

// GEV by maximum likelihood: location xi, scale alpha, shape k of
// F(x) = exp(-(1 - k (x - xi)/alpha)^(1/k)), k > 0 bounded above (Hosking's
// convention), and the negative log-likelihood
//   -log L = n log alpha + sum [(1 - k) y_i + exp(-y_i)],
//   y_i = -log(1 - k (x_i - xi)/alpha) / k   (y_i = (x_i - xi)/alpha at k = 0).
struct GevLikelihoodFit {
    double location = 0.0;
    double scale = 0.0;
    double shape = 0.0;
    double negLogLikelihood = 0.0;
    int status = 1;
};

// Statuses of the GEV likelihood fit.
enum GevLikelihoodStatus : int {
    kGevConverged = 0,
    kGevBadSample = 1,        // fewer than three values, a non-finite value, no spread,
                              // or (second stage) unusable start values
    kGevIterationLimit = 2,   // no convergence within the iteration limit
    kGevNoAscent = 3,         // neither a Newton nor a steepest-ascent step, however
                              // shortened, increases the likelihood
    kGevIrregularShape = 4    // k reached the region k >= 1/2 where the likelihood is
                              // not regular (k >= 1: it has no maximum at all)
};

// Gumbel by maximum likelihood: alpha solves
//   alpha = m - sum x e^(-x/alpha) / sum e^(-x/alpha)
// (its left side minus its right side increases strictly with alpha, so the
// root is unique and is bracketed and found by TOMS 748), then
//   xi = -alpha log(sum e^(-x/alpha) / n).
// The exponentials are taken relative to the smallest value, so they never
// overflow.
// Status: 1 fewer than two values, a non-finite value or no spread;
// 2 the root was not found.
LocationScaleFit FitGumbelLikelihood(std::span<const float> x);

// GEV by likelihood, first stage: start values for the second stage, the
// parameters from the unbiased sample L-moments (Hosking, Wallis and Wood,
// 1985, Technometrics 27), or the Gumbel moment fit (shape 0) when those do
// not exist. negLogLikelihood is left 0.
// Status: kGevBadSample for an unusable sample, otherwise kGevConverged.
GevLikelihoodFit StartGevLikelihood(std::span<const float> x);

// GEV by likelihood, second stage: Newton-Raphson on the log-likelihood from
// the given start, after Hosking's Algorithm AS 215 (Applied Statistics 34,
// 1985, 301-310):
// - a start outside the data's range is replaced by shape 0 (the Gumbel
//   covers every value);
// - each iteration takes the Newton step when the negated Hessian is positive
//   definite, otherwise a steepest-ascent step scaled by (alpha^2, alpha^2, 1);
//   a step is shortened to at most 0.5 alpha in xi, 0.25 alpha in alpha and
//   0.2 in k, and then halved until the parameters are feasible (every
//   1 - k (x_i - xi)/alpha > 0, alpha > 0) and the likelihood increases; a
//   Newton step that cannot be made to increase it is replaced by a
//   steepest-ascent step;
// - convergence: a Newton step with |dxi|, |dalpha| <= 1e-8 alpha and
//   |dk| <= 1e-8, or a Newton step within 1e-5 (AS 215's accuracy) whose
//   rise of the likelihood is lost in rounding;
// - the shape must end below 1/2, where the likelihood is regular (Smith,
//   1985, Biometrika 72); the iteration stops as soon as k reaches 1.
// The derivatives are analytic; near k = 0 the k-derivatives use their power
// series, so k = 0 needs no special treatment.
// On any status other than kGevConverged the parameters are 0.
GevLikelihoodFit RefineGevLikelihood(std::span<const float> x, double location, double scale,
                                     double shape);

// Both stages: StartGevLikelihood, then, when it succeeds, RefineGevLikelihood.
GevLikelihoodFit FitGevLikelihood(std::span<const float> x);

// Negative GEV log-likelihood (formula above) of the sample; +infinity when a
// value lies outside the distribution's range or the parameters are invalid.
double GevNegLogLikelihood(std::span<const float> x, double location, double scale,
                           double shape);

// Three-parameter lognormal by maximum likelihood. For a lower bound
// zeta < min x the likelihood is largest at mu = mean of log(x - zeta) and
// sigma^2 = sum (log(x - zeta) - mu)^2 / n, which leaves the profile
//   P(zeta) = -sum log(x_i - zeta) - n log sigma(zeta)   (+ a constant).
// P grows without bound as zeta approaches min x, so the estimate is the
// interior local maximum of P: P is scanned on a logarithmic grid of
// d = min x - zeta from 1e-6 to 1e4 times the sample range (4 points a
// decade), the highest grid point above both neighbours is refined by
// Brent's minimiser over its two neighbouring intervals.
// Returns logMean mu, logSd sigma (divisor n) and lowerBound zeta.
// Status: 1 (all parameters 0) when no interior maximum is found (typically
// samples with negative or nearly no skewness), or fewer than three values,
// a non-finite value or no spread.
LogNormal3Fit FitLogNormal3Likelihood(std::span<const float> x);

} // namespace lmom
