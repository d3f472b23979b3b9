#pragma once

// Regularised incomplete gamma functions and their inverses for the
// Pearson type III routines. Internal to the L-moment library.
//
// Boost.Math 1.81 evaluates P(a, x) and Q(a, x) for a > 1000 and x near a
// through an asymptotic series in 1/x that converges slowly there (and stops
// inaccurate after its iteration limit). These wrappers send that zone to
// Temme's uniform asymptotic expansion (N. M. Temme, 1979, SIAM J. Math.
// Anal. 10, 757-766), which is accurate for large a, and invert with Halley
// steps from the Wilson-Hilferty approximation. Everywhere else they are
// Boost's own functions. NaN for invalid arguments.

namespace lmom::detail {

// Shape above which the Temme expansion and the own inversion are used.
inline constexpr double kLargeGammaShape = 1000.0;

double GammaP(double a, double x);
double GammaQ(double a, double x);

// x with P(a, x) = p, and x with Q(a, x) = q, for 0 <= p, q <= 1.
double GammaPInv(double a, double p);
double GammaQInv(double a, double q);

}  // namespace lmom::detail
