#pragma once

#include "series/lmom/Distributions.h"

namespace lmom {

// Outcome of the four-parameter kappa fit.
enum class Kappa4FitStatus : int {
    Ok = 0,
    InvalidLMoments = 1,  // l2 <= 0, |t3| >= 1, |t4| >= 1 or a non-finite value
    BelowFeasible = 2,    // t4 <= (5 t3^2 - 1) / 4: no distribution has these ratios
    AboveGloLine = 3,     // t4 >= (1 + 5 t3^2) / 6: no kappa with h > -1
    NoConvergence = 4     // the iteration failed or left the parameter space
};

// Parameters of the four-parameter kappa distribution from its first four
// L-moments.
//
// Inputs:  lm.l1, lm.l2, lm.t3, lm.t4 (t5 is not used).
// Outputs: out = (xi, alpha, k, h) with x(F) = xi + alpha/k (1 - ((1 - F^h)/h)^k)
//          (k > 0 bounds the distribution above; h = 1 is the generalised
//          Pareto, h = 0 the GEV, h = -1 the generalised logistic).
//
// Method (Hosking, 1994, "The four-parameter kappa distribution", IBM J. Res.
// Develop. 38, 251-258): Newton-Raphson iteration in (k, h) on the relation
// between (t3, t4) and (k, h), started from the generalised Pareto k for t3
// and h = 1.001, with step halving while the distance to the target ratios
// grows and step shortening that keeps k > -1, h > -1, k + 0.725 h > -1 and
// k h > -1. Where the first four L-moments admit several kappa distributions
// this returns the one with the largest h. The ratios of a trial (k, h) come
// from LMomentsKappa4, for which k = 0 and h = 0 are ordinary points; the
// Jacobian is taken in closed form (digamma differences), by central
// differences within 1e-3 of h = 0 or 5e-4 of k = 0.
// Converged when both ratios are within kKappa4FitTolerance of the targets.
//
// Statuses as listed in Kappa4FitStatus; on any status other than Ok `out`
// is all zeros.
inline constexpr double kKappa4FitTolerance = 1e-9;

Kappa4FitStatus FitKappa4(const LMoments& lm, Parameters& out);

}  // namespace lmom
