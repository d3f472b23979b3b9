#pragma once

// Evaluation of a fitted distribution: its quantile function at a list of
// non-exceedance probabilities, its distribution function at a list of
// flows, and the flow of one return period.
//
// Distribution codes 0 to 7 (series/FittingCodes.h); GL NFY (7) evaluates as
// the generalised logistic (0), KAP3 (6) as the kappa distribution with the
// set's fourth parameter as its second shape h. The parameter set's status is
// not looked at: the caller decides which sets to evaluate.
//
// The array results hold one value per input point, or are empty for "no
// result", never partial: input array null, a code outside 0 to 7, or a
// floating-point fault at any point (invalid parameters, or a quantile that
// is not finite, such as F = 0 of a distribution unbounded below).

#include "series/ParameterSet.h"

#include <span>
#include <vector>

// Quantiles x(F) of the distribution at each probability F.
std::vector<double> CalcQuantiles(int code, const ParameterSet& parameters, std::span<const double> F);

// Non-exceedance probabilities F(x) of each flow x.
std::vector<double> CalcCdf(int code, const ParameterSet& parameters, std::span<const double> x);

// CalcQuantiles into the caller's storage (out.size() must be at least
// F.size()), for loops that evaluate many parameter sets. False on any of the
// failures above; out[0..F.size()-1] are then NaN.
bool CalcQuantilesInto(int code, const ParameterSet& parameters, std::span<const double> F,
                       std::span<double> out);

// The quantile at F = 1 - 1/T through a one-point CalcQuantiles; NaN when
// that gives no result (test with std::isfinite before formatting).
double GetQuantileForReturnPeriod(int code, const ParameterSet& parameters, double returnPeriod);

// The same with the return period in whole years; T = 2 is the median.
double GetQuantile(int code, const ParameterSet& parameters, int returnPeriod);
