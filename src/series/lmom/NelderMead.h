#pragma once

// Unconstrained minimisation by the Nelder-Mead simplex method.
//
// Algorithm AS 47: R. O'Neill, "Function minimization using a simplex
// procedure", Applied Statistics 20 (1971), 338-345, after J. A. Nelder and
// R. Mead, Computer Journal 7 (1965), 308-313. The argument list is the
// published one.

#include <functional>
#include <span>

namespace lmom {

// The function to minimise, called with the n coordinates of a point.
using SimplexObjective = std::function<double(std::span<const double>)>;

// Fault indicators of NelderMead.
inline constexpr int kSimplexOk = 0;
inline constexpr int kSimplexBadInput = 1;         // reqmin <= 0, n < 1 or konvge < 1
inline constexpr int kSimplexEvaluationLimit = 2;  // more than kcount evaluations

// Coefficients of the simplex moves.
inline constexpr double kSimplexReflection = 1.0;
inline constexpr double kSimplexExpansion = 2.0;
inline constexpr double kSimplexContraction = 0.5;
// The restart check moves each coordinate by this fraction of its step; a
// restart builds its simplex with the steps scaled by the same factor.
inline constexpr double kSimplexRestartFactor = 0.001;

// Minimises fn over n coordinates.
//   fn      the objective;
//   n       the number of coordinates (at least 1);
//   start   n values: the start point; on return the point of the last
//           restart (unchanged when there was none);
//   xmin    n values: receives the best point found;
//   ynewlo  receives the value at xmin;
//   reqmin  the convergence criterion: the search stops when the sum of the
//           squared deviations of the n + 1 simplex values from their mean
//           is not greater than reqmin * n (tested every konvge iterations);
//   step    n values: the size of the initial simplex along each coordinate;
//   konvge  iterations between convergence tests;
//   kcount  the evaluation limit;
//   icount  receives the number of evaluations;
//   numres  receives the number of restarts;
//   ifault  receives kSimplexOk, kSimplexBadInput (nothing evaluated, the
//           other outputs except ifault untouched) or kSimplexEvaluationLimit
//           (xmin and ynewlo hold the best vertex of the last simplex).
// The initial simplex is the start point and, for each coordinate j, the
// start point with step[j] added. Moves: reflection through the centroid of
// the other vertices, expansion, contraction on either side, shrinking of the
// whole simplex towards its best vertex. At the end each coordinate of the
// best point is moved by +-kSimplexRestartFactor * step[j]; when either move
// lowers the value the search restarts there with the steps scaled by that
// factor. The comparisons of the algorithm do not order values that are not
// numbers (such a vertex may stay in the simplex for good): an objective that
// can produce them should map them to a large penalty first.
void NelderMead(const SimplexObjective& fn, int n, double* start, double* xmin, double& ynewlo,
                double reqmin, const double* step, int konvge, int kcount, int& icount, int& numres,
                int& ifault);

}  // namespace lmom
