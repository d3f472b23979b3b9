#pragma once

// Return periods on the plotting scales of the frequency charts.
//
// A return period T (years) has the non-exceedance probability F = 1 - 1/T.
// The charts plot against a reduced variate of F:
//   logistic (scale 0): y = ln(F / (1 - F)) = ln(T - 1)
//   Gumbel   (scale 1): y = -ln(-ln F)      = -ln(-ln(1 - 1/T))

// Reduced-variate scales.
inline constexpr int kReducedVariateLogistic = 0;
inline constexpr int kReducedVariateGumbel = 1;

// The smallest return period the clamped form and the return-period lists use:
// T = 1 has no reduced variate on either scale.
inline constexpr double kMinimumReturnPeriod = 1.00001;

// 1 - 1/T, without any check of T (T = 0 gives -infinity).
double NonExceedanceFromReturnPeriod(double returnPeriod);

// The reduced variate of T on the scale: 0 logistic, 1 Gumbel, any other scale
// 0. T is not checked: T <= 1 gives a non-finite result.
double CalcReducedVariate(double returnPeriod, int scale);

// As CalcReducedVariate with T first raised to kMinimumReturnPeriod when it is
// not greater than that (T = 1 gives ln(0.00001) on the logistic scale).
double CalcReducedVariateClamped(int returnPeriod, int scale);
