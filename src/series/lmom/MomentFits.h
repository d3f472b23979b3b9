#pragma once

// Distribution fits by conventional (product) moments.
//
// Every routine takes the sample as floats, in the order the fitting routine
// hands it over (sorted descending); no result depends on that order. Sums
// are formed in double precision with the mean taken out first. Each result
// carries a status: 0 success, anything else means the parameters are not
// usable and are left at 0.
//
// Conventions shared with the likelihood fits (LikelihoodFits.h):
// - Gumbel: location xi and scale alpha of F(x) = exp(-exp(-(x - xi)/alpha)).
// - Three-parameter lognormal (LN3): log(x - zeta) is normal with mean mu and
//   standard deviation sigma; the fit returns mu ("log-mean"), sigma
//   ("log-sd") and the lower bound zeta. The generalised normal form used by
//   the quantile functions is location zeta + e^mu, scale sigma e^mu and
//   shape -sigma.
// - Pearson type III: mean, standard deviation and skewness (Hosking's PE3
//   parameters mu, sigma, gamma).
//
// Sample statistics used here (n values, mean m):
// - s  = sqrt(sum (x - m)^2 / (n - 1)), the standard deviation with divisor n - 1;
// - g  = m3 / m2^(3/2) with m_r = sum (x - m)^r / n (divisor n moments);
// - G  = g sqrt(n (n - 1)) / (n - 2), the skewness with the small-sample
//   correction of the U.S. Water Resources Council (Bulletin 17B).

#include <span>

namespace lmom {

// Conventional moments of a float sample, in double precision.
struct ProductMoments {
    int count = 0;          // n
    double mean = 0.0;      // m
    double sd = 0.0;        // s, divisor n - 1 (0 when n < 2)
    double skewness = 0.0;  // g, divisor n moments (0 when m2 = 0)
    double minimum = 0.0;
    double maximum = 0.0;
    bool finite = false;    // n > 0 and every value finite
};

// Mean, standard deviation, skewness g, minimum and maximum of x (two passes:
// the deviations from the mean are summed, not the raw powers).
ProductMoments ComputeProductMoments(std::span<const float> x);

// True when the sample has at least minCount values, all finite and not all equal.
bool IsUsableSample(const ProductMoments& moments, int minCount);

// The skewness G = g sqrt(n (n - 1)) / (n - 2); 0 when n < 3.
double WrcSkewness(const ProductMoments& moments);

// Location and scale of a two-parameter fit.
struct LocationScaleFit {
    double location = 0.0;
    double scale = 0.0;
    int status = 1;
};

// Three-parameter lognormal: mean and standard deviation of log(x - lowerBound).
struct LogNormal3Fit {
    double logMean = 0.0;
    double logSd = 0.0;
    double lowerBound = 0.0;
    int status = 1;
};

// Pearson type III by moments.
struct Pearson3MomentFit {
    double mean = 0.0;
    double sd = 0.0;
    double skewness = 0.0;
    int status = 1;
};

// Skewness corrections of the Pearson type III fit by moments (codes 1 to 4).
enum SkewCorrection : int {
    kSkewNone = 1,        // g = m3 / m2^(3/2)
    kSkewWrc = 2,         // G = g sqrt(n (n - 1)) / (n - 2)
    kSkewHazen = 3,       // G (1 + 8.5 / n)
    kSkewBobeeRobitaille = 4  // g [(1 + 6.51/n + 20.2/n^2) + (1.48/n + 6.77/n^2) g^2]
};

// Gumbel by moments.
//   alpha = s sqrt(6) / pi, xi = m - gamma_E alpha (gamma_E: Euler's constant).
// Status: 1 fewer than two values, a non-finite value, or no spread (s = 0).
LocationScaleFit FitGumbelMoments(std::span<const float> x);

// Three-parameter lognormal by moments.
//   w = e^(sigma^2) solves G = (w + 2) sqrt(w - 1), taken in closed form as
//   w = B^(2/3) + B^(-2/3) - 1 with B = (G + sqrt(G^2 + 4)) / 2;
//   e^mu = s / sqrt(w (w - 1)); zeta = m - e^mu sqrt(w).
// Status: 1 when G <= 0 (a lognormal bounded below cannot have that
// skewness), fewer than three values, a non-finite value or no spread;
// all parameters 0 then.
LogNormal3Fit FitLogNormal3Moments(std::span<const float> x);

// Pearson type III by moments: mean m, standard deviation s (divisor n - 1)
// and the skewness by the correction code (SkewCorrection):
//   1 "None"    g
//   2 "WRC"     G = g sqrt(n (n - 1)) / (n - 2)
//   3 "1+8.5/n" G (1 + 8.5 / n)  (Hazen's factor applied to G)
//   4 "B. & R." g [(1 + 6.51/n + 20.2/n^2) + (1.48/n + 6.77/n^2) g^2]
//               (Bobee and Robitaille, 1975, J. Hydrol. 26)
// Status: 1 fewer than three values, a non-finite value or no spread;
// 2 a correction code outside 1 to 4.
Pearson3MomentFit FitPearson3Moments(std::span<const float> x, int skewCode);

} // namespace lmom
