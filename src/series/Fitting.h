#pragma once

// Sample L-moments of a flow sample and the single-site distribution fit.
//
// The sample is a caller-owned array of float flows; CalcSampleLMoments and
// FitDistribution sort it in place (the bootstrap hands rows of its resample
// pool straight in). Every call into the numerical library is guarded
// (series/FloatGuard.h): a floating-point fault never escapes, it becomes
// result 0 (L-moments) or status 1 (fits).

#include "series/ParameterSet.h"

#include <span>

// The standardisation choice under which an L-median fit takes its median
// from the QMED argument (flows not standardised; the project document's
// CDocTarnelQOV::kNotStandardised).
inline constexpr int kFitNotStandardised = 3;

// Fewest runs of equal values (CountDistinctValues) a sample needs for its
// L-moments: more than this.
inline constexpr int kMinimumDistinctForLMoments = 4;

// The number of values left after dropping every value equal to the one kept
// just before it: the number of distinct values of a sorted sample, the
// number of runs of an unsorted one. 0 for an empty sample.
int CountDistinctValues(std::span<const float> x);

// Sample L-moments l1 (mean), l2, t3 (L-skewness), t4 (L-kurtosis), t5 and
// L-CV = l2 / l1 (0 when l1 is 0) of x, by the unbiased estimators.
// - Fewer than 5 runs of equal values in x as passed (CountDistinctValues
//   <= kMinimumDistinctForLMoments): all six outputs 0, result 0.
// - Otherwise x is sorted ascending in place and the L-moments computed; a
//   floating-point fault gives all six outputs 0 and result 0.
// - nonFloodAdjust: x holds the flood years of fullCount counted years; the
//   L-CV and t3 are turned into those of all years
//   (AdjustLMomentsForExcludedYears with n = fullCount, m = fullCount - x.size()).
//   When that adjustment fails, all six outputs are 0 and the result 0.
// Returns 1 on success, 0 otherwise.
int CalcSampleLMoments(double& l1, double& l2, double& t3, double& t4, double& lcv, double& t5,
                       std::span<float> x, bool nonFloodAdjust, int fullCount);

// Fits distribution code 0 to 6 by a method bit to the sample x (sorted in
// place: ascending for the L-moment methods, descending for the others).
// - LMOM (1), LMED (2): parameters from the sample L-moments (as
//   CalcSampleLMoments, without adjustment), rounded through float: location
//   and scale for the Gumbel (shape 0), location, scale and shape for GL,
//   GEV, LN3 (generalised normal form), P3 (mean, standard deviation,
//   skewness) and GP, and the second shape h for KAP3 (LMED only).
// - MOM (4), MLE (8) where IsFitSupported allows them:
//   FitDistributionByMoments, FitDistributionByLikelihood.
// - LMED then rescales location and scale so that the fitted median (the
//   quantile at T = 2) becomes 1, or, with standardisation
//   kFitNotStandardised, becomes qmed (a qmed of 0 is read as 1). A negative
//   or non-finite qmed under kFitNotStandardised, or a fitted median that is
//   not a positive finite number, leaves the fit at status 1.
// Status 1 for an empty or null sample, a pair IsFitSupported refuses (GL NFY
// and user codes among them), too few distinct values, L-moments outside the
// distribution's range, or a floating-point fault. On any status other than
// 0 the four parameters are 0.
ParameterSet FitDistribution(int code, int method, int skewCode, std::span<float> x, int standardisation,
                             float qmed);

// The fits by conventional moments (Gumbel, LN3, P3 with the skewness
// correction skewCode 1 to 4) and by maximum likelihood (Gumbel, GEV in two
// stages, LN3), reached only for the pairs IsFitSupported allows; x is
// sorted descending in place (series/lmom/MomentFits.h and LikelihoodFits.h
// hold the estimators and their conventions).
// - LN3 results (log-mean m, log-sd s, lower bound z) become the generalised
//   normal location z + e^m, scale s e^m and shape -s, e^m in single
//   precision, unless the library's status is 1.
// - GEV: the second stage runs only after a first stage with status 0.
// - Parameters are rounded through float; the library's status is kept
//   (nonzero: no fit), a floating-point fault gives status 1. Any other
//   code gives status 1.
ParameterSet FitDistributionByMoments(int code, int skewCode, std::span<float> x);
ParameterSet FitDistributionByLikelihood(int code, std::span<float> x);
