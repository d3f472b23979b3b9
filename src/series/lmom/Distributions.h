#pragma once

// Frequency distributions of the L-moment library.
//
// One shape for every distribution: a parameter value type (location, scale,
// shape, h) and the same four free functions over it (fit from L-moments,
// quantile, distribution function, theoretical L-moments), dispatched once
// through a table indexed by the distribution code.
//
// Parameter conventions are those of Hosking's L-moment routines
// (J. R. M. Hosking and J. R. Wallis, "Regional Frequency Analysis",
// Cambridge University Press, 1997, Appendix):
//   GLO    x(F) = xi + alpha (1 - ((1-F)/F)^k) / k
//   Gumbel x(F) = xi - alpha ln(-ln F)                 (shape 0)
//   GEV    x(F) = xi + alpha (1 - (-ln F)^k) / k
//   GNO    x(F) = xi + alpha (1 - exp(-k z)) / k,  z = Phi^-1(F)
//          (the three-parameter lognormal in Hosking's generalised normal form)
//   PE3    location = mean mu, scale = standard deviation sigma,
//          shape = skewness gamma (gamma shape 4/gamma^2)
//   GPA    x(F) = xi + alpha (1 - (1-F)^k) / k
//   Kappa  x(F) = xi + alpha (1 - ((1 - F^h)/h)^k) / k
//   KAP3   the kappa distribution with h fixed at kKappa3SecondShape.
// For every shape k > 0 bounds the distribution above; k = 0 (and h = 0 for
// the kappa) are the continuous limits.
//
// Error policy at the library's edge: fits and theoretical L-moments return a
// Status that the caller must test; quantile and distribution functions
// return NaN for invalid parameters or arguments (test with std::isfinite)
// and the support bound (possibly +-infinity) at F = 0 or F = 1.
// No routine keeps hidden state; every routine is safe to call concurrently.

namespace lmom {

// Distribution codes. Codes 0 to 6 are those of the program's frequency
// analysis; the four-parameter kappa has a code of its own outside that range
// so that a program code can never be taken for it by mistake.
enum class Distribution : int {
    GLO = 0,     // generalised logistic
    Gumbel = 1,  // Gumbel (extreme value type I)
    GEV = 2,     // generalised extreme value
    GNO = 3,     // generalised normal (three-parameter lognormal)
    PE3 = 4,     // Pearson type III
    GPA = 5,     // generalised Pareto
    KAP3 = 6,    // kappa with h fixed at kKappa3SecondShape
    Kappa4 = 10  // four-parameter kappa
};

// The second shape h of the three-parameter kappa (KAP3): fixed, because the
// fit uses l1, l2 and t3 only.
inline constexpr double kKappa3SecondShape = -0.4;

// Outcome of a fit or of a theoretical L-moment computation. Ok is 0; every
// other value means "no usable result".
enum class Status : int {
    Ok = 0,
    InvalidLMoments = 1,    // l2 <= 0, |t3| >= 1, or outside the distribution's range
    InvalidParameters = 2,  // scale <= 0, shape outside the range where the result exists
    InvalidArgument = 3,    // null array, too few values, number of moments out of range
    NoConvergence = 4,      // an iterative solution did not converge
    NotSupported = 5        // the operation is not offered for this distribution
};

// A parameter set. Unused fields are 0 (Gumbel shape, h of all but the kappa).
struct Parameters {
    double location = 0.0;  // xi (PE3: mean)
    double scale = 0.0;     // alpha (PE3: standard deviation)
    double shape = 0.0;     // k (PE3: skewness gamma)
    double h = 0.0;         // second shape of the kappa
};

// L-moments: l1 (mean), l2 and the L-moment ratios t3 = l3/l2, t4, t5.
struct LMoments {
    double l1 = 0.0;
    double l2 = 0.0;
    double t3 = 0.0;
    double t4 = 0.0;
    double t5 = 0.0;
};

// Parameters from L-moments (l1, l2, t3; t4 and t5 are not used).
// Not offered for the four-parameter kappa here (NotSupported).
// On any status other than Ok, `out` is left all zeros.
Status FitFromLMoments(Distribution d, const LMoments& lm, Parameters& out);

// Quantile x(F) for 0 <= F <= 1. NaN for invalid parameters or F outside
// [0, 1]; the lower/upper support bound (possibly -inf/+inf) at F = 0/1.
double Quantile(Distribution d, const Parameters& p, double F);

// Distribution function F(x). NaN for invalid parameters or NaN x; 0 or 1
// outside the support.
double Cdf(Distribution d, const Parameters& p, double x);

// Theoretical L-moments l1, l2, t3, t4, t5 of the distribution.
// InvalidParameters when the parameters are invalid or the L-moments do not
// exist (e.g. GEV/GPA/GLO k <= -1); `out` is then left all zeros.
Status LMomentsFromParameters(Distribution d, const Parameters& p, LMoments& out);

// True when the parameters describe a valid distribution of that code
// (scale > 0, shapes inside their range, all finite).
bool ValidParameters(Distribution d, const Parameters& p);

// True for the codes the library knows.
bool IsKnownDistribution(Distribution d);

// --- The per-distribution routines the table dispatches to -----------------
// Same contracts as the generic functions above. Call them directly in inner
// loops (the regional simulation draws through QuantileKappa4).

Status FitGlo(const LMoments& lm, Parameters& out);
Status FitGumbel(const LMoments& lm, Parameters& out);
Status FitGev(const LMoments& lm, Parameters& out);
Status FitGno(const LMoments& lm, Parameters& out);
Status FitPe3(const LMoments& lm, Parameters& out);
Status FitGpa(const LMoments& lm, Parameters& out);
Status FitKap3(const LMoments& lm, Parameters& out);

double QuantileGlo(const Parameters& p, double F);
double QuantileGumbel(const Parameters& p, double F);
double QuantileGev(const Parameters& p, double F);
double QuantileGno(const Parameters& p, double F);
double QuantilePe3(const Parameters& p, double F);
double QuantileGpa(const Parameters& p, double F);
double QuantileKap3(const Parameters& p, double F);    // h taken as kKappa3SecondShape
double QuantileKappa4(const Parameters& p, double F);

double CdfGlo(const Parameters& p, double x);
double CdfGumbel(const Parameters& p, double x);
double CdfGev(const Parameters& p, double x);
double CdfGno(const Parameters& p, double x);
double CdfPe3(const Parameters& p, double x);
double CdfGpa(const Parameters& p, double x);
double CdfKap3(const Parameters& p, double x);         // h taken as kKappa3SecondShape
double CdfKappa4(const Parameters& p, double x);

Status LMomentsGlo(const Parameters& p, LMoments& out);
Status LMomentsGumbel(const Parameters& p, LMoments& out);
Status LMomentsGev(const Parameters& p, LMoments& out);
Status LMomentsGno(const Parameters& p, LMoments& out);
Status LMomentsPe3(const Parameters& p, LMoments& out);
Status LMomentsGpa(const Parameters& p, LMoments& out);
Status LMomentsKap3(const Parameters& p, LMoments& out);  // h taken as kKappa3SecondShape
Status LMomentsKappa4(const Parameters& p, LMoments& out);

}  // namespace lmom
