#pragma once

#include "series/lmom/Distributions.h"

namespace lmom {

// Most sample L-moments computed (l1, l2, t3, t4, t5).
inline constexpr int kMaxSampleMoments = 5;

// Sample L-moments of x[0..n-1], which must be sorted ascending.
//
// Outputs: xmom[0] = l1, xmom[1] = l2, xmom[2..nmom-1] = t3, t4, t5
// (L-moment ratios), for 1 <= nmom <= kMaxSampleMoments.
// a = b = 0 (the default) gives the unbiased estimators through the
// probability-weighted moments b_r (Hosking, 1990, J. R. Statist. Soc. B 52,
// 105-124; Hosking & Wallis, 1997, eq. 2.50-2.52). Other values give the
// plotting-position estimators with p_j = (j + a) / (n + b), -1 < a < b.
//
// Statuses: InvalidArgument when x or xmom is null, nmom is outside
// 1..kMaxSampleMoments, n < nmom, or (a, b) is not a valid plotting position;
// InvalidLMoments when nmom >= 2 and l2 <= 0 (all values equal).
// On failure xmom[0..nmom-1] are set to 0 (when nmom itself is valid).
Status SampleLMoments(const double* x, int n, double* xmom, int nmom, double a = 0.0,
                      double b = 0.0);

// The same into the value type: up to nmom moments, the others left 0.
Status SampleLMoments(const double* x, int n, LMoments& out,
                      int nmom = kMaxSampleMoments);

}  // namespace lmom
