#pragma once

// L-CV and L-skewness of all years from those of the flood years alone.
//
// When the sample L-moments of an annual-maximum series are taken over its
// flood years only (the values at or above half the median), the L-CV t2 and
// L-skewness t3 describe the flood years. AdjustLMomentsForExcludedYears turns
// them into those of a generalised logistic (GLO) growth curve over all years:
//   1. s = -t3, the GLO shape of the flood-year curve (shape > 0: bounded
//      above);
//   2. d = (n - m) / n, the fraction of years that carry a flood;
//   3. the flood-year curve on the annual scale has the ratios
//      r10 = (10 d - 1) / (2 d - 1) and r50 = (50 d - 1) / (2 d - 1);
//   4. the all-years shape k minimises, over [-5, 5] by Brent's method,
//      |(1 - 9^-k) / (1 - 49^-k) - (1 - r10^-s) / (1 - r50^-s)|, that is it
//      gives the same ratio (x10 - x2) / (x50 - x2) of growth above the 2-year
//      flood;
//   5. beta_s = t2 s sin(pi s) / (pi s (s + t2) - t2 sin(pi s)), the scale of
//      the flood-year growth curve with median 1;
//   6. h = (2d - 1)^-s, g = ((2d - 1)^-s - (10d - 1)^-s) / (1 - 9^-k);
//   7. beta = beta_s k g / ((1 - h) beta_s + s), the all-years scale that
//      matches the flood-year curve, divided by its 2-year value, at 10 years;
//   8. t2' = k^2 beta pi / ((beta + k) sin(pi k) - beta k pi), the inverse of
//      step 5 for shape k;
//   9. t3' = -k.
// The expressions of steps 4 to 8 are 0/0 at s = 0 or k = 0. They are
// evaluated here in an equivalent form with expm1(x)/x and (x - sin x)/x^2,
// which is exact at those points and takes the continuous limits there
// (beta_s -> t2 as s -> 0, t2' -> beta as k -> 0, the ratios of step 4 ->
// ln 9 / ln 49 and ln r10 / ln r50).
//
// Inputs: lcv (t2) and lskew (t3), replaced on success; n the number of all
// valid values and m the number left out of the sample. With m = 0 the
// results equal the inputs within the precision of the minimiser.
// Returns false, leaving lcv and lskew unchanged, when n <= 0, when d <= 1/2
// (half or more of the values left out: the bases 2d - 1 are not positive) or
// when any result is not finite.

bool AdjustLMomentsForExcludedYears(double& lcv, double& lskew, int n, int m);
