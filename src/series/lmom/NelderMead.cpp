/*
 * Minimises a function of n variables by a simplex search. The n + 1 vertices sit in one flat
 * array, and each iteration replaces the highest vertex by a reflected, expanded or contracted
 * point, or shrinks the simplex towards the best vertex. Every evaluation increments icount, which
 * kcount bounds. Every konvge iterations the spread of the vertex values is compared with reqmin.
 * After convergence each coordinate of the best point is probed a small step either side; a lower
 * value restarts the search there with a smaller simplex, counted in numres.
 */
#include "series/lmom/NelderMead.h"

#include <cstddef>
#include <vector>

namespace lmom {

void NelderMead(const SimplexObjective& fn, int n, double* start, double* xmin, double& ynewlo,
                double reqmin, const double* step, int konvge, int kcount, int& icount, int& numres,
                int& ifault)
{
    // Rejects a nonpositive or NaN reqmin, an empty dimension or a nonpositive test interval,
    // setting only ifault.
    if (!(reqmin > 0.0) || n < 1 || konvge < 1) {
        ifault = kSimplexBadInput;
        return;
    }

    const std::size_t un = static_cast<std::size_t>(n);
    const std::size_t nn = un + 1;
    const double dn = static_cast<double>(n);
    const double dnn = static_cast<double>(nn);
    // The threshold grows with n: for n = 2 and reqmin = 1e-8, the sum of squared deviations of
    // the three vertex values must fall to 2e-8.
    const double rq = reqmin * dn;

    // Vertex j occupies p[j * n .. j * n + n - 1]; y[j] is its value.
    std::vector<double> p(nn * un);
    std::vector<double> y(nn);
    std::vector<double> pbar(un);
    std::vector<double> pstar(un);
    std::vector<double> p2star(un);
    const auto vertex = [&](std::size_t j) { return p.data() + j * un; };
    const auto evaluate = [&](const double* x) {
        ++icount;
        return fn(std::span<const double>(x, un));
    };
    const auto replace = [&](std::size_t j, const std::vector<double>& x, double value) {
        for (std::size_t i = 0; i < un; ++i)
            vertex(j)[i] = x[i];
        y[j] = value;
    };

    icount = 0;
    numres = 0;
    int jcount = konvge;
    double del = 1.0;

    for (;;) {
        // Initial simplex: the start point last, then one vertex per coordinate.
        for (std::size_t i = 0; i < un; ++i)
            vertex(un)[i] = start[i];
        y[un] = evaluate(start);
        for (std::size_t j = 0; j < un; ++j) {
            const double saved = start[j];
            // start is perturbed in place to build vertex j and restored right after, so it again
            // holds the starting point when the loop ends.
            start[j] = saved + step[j] * del;
            for (std::size_t i = 0; i < un; ++i)
                vertex(j)[i] = start[i];
            y[j] = evaluate(start);
            start[j] = saved;
        }

        double ylo = y[0];
        std::size_t ilo = 0;
        for (std::size_t j = 1; j < nn; ++j) {
            if (y[j] < ylo) {
                ylo = y[j];
                ilo = j;
            }
        }

        while (icount < kcount) {
            // The highest vertex is the one to replace.
            ynewlo = y[0];
            std::size_t ihi = 0;
            for (std::size_t j = 1; j < nn; ++j) {
                if (ynewlo < y[j]) {
                    ynewlo = y[j];
                    ihi = j;
                }
            }

            // Centroid of the other vertices.
            for (std::size_t i = 0; i < un; ++i) {
                double z = 0.0;
                for (std::size_t j = 0; j < nn; ++j)
                    z += vertex(j)[i];
                z -= vertex(ihi)[i];
                // Summing all vertices and subtracting the highest gives the sum of the other n,
                // hence the division by dn.
                pbar[i] = z / dn;
            }

            // Reflection through the centroid.
            for (std::size_t i = 0; i < un; ++i)
                pstar[i] = pbar[i] + kSimplexReflection * (pbar[i] - vertex(ihi)[i]);
            const double ystar = evaluate(pstar.data());

            if (ystar < ylo) {
                // Better than the best: try expanding further.
                for (std::size_t i = 0; i < un; ++i)
                    p2star[i] = pbar[i] + kSimplexExpansion * (pstar[i] - pbar[i]);
                const double y2star = evaluate(p2star.data());
                // The expanded point is kept unless it is worse than the reflection itself.
                if (ystar < y2star)
                    replace(ihi, pstar, ystar);
                else
                    replace(ihi, p2star, y2star);
            } else {
                // How many vertices the reflected point beats.
                int beaten = 0;
                // Since ystar is not below ylo here, beating exactly one vertex means beating the
                // highest; beating two or more lets the reflection stand as it is.
                for (std::size_t j = 0; j < nn; ++j)
                    if (ystar < y[j])
                        ++beaten;

                if (beaten > 1) {
                    replace(ihi, pstar, ystar);
                } else if (beaten == 0) {
                    // Worse than every vertex: contract towards the highest one.
                    for (std::size_t i = 0; i < un; ++i)
                        p2star[i] = pbar[i] + kSimplexContraction * (vertex(ihi)[i] - pbar[i]);
                    const double y2star = evaluate(p2star.data());
                    // y[ihi] is still the highest value, so a contraction that is worse still
                    // triggers the shrink.
                    if (y[ihi] < y2star) {
                        // No improvement: shrink the whole simplex towards the best vertex.
                        for (std::size_t j = 0; j < nn; ++j) {
                            for (std::size_t i = 0; i < un; ++i) {
                                // Averaging the best vertex with itself leaves it unchanged,
                                // though it is evaluated again; xmin serves as the buffer for each
                                // new vertex.
                                vertex(j)[i] = (vertex(j)[i] + vertex(ilo)[i]) * 0.5;
                                xmin[i] = vertex(j)[i];
                            }
                            y[j] = evaluate(xmin);
                        }
                        ylo = y[0];
                        ilo = 0;
                        for (std::size_t j = 1; j < nn; ++j) {
                            if (y[j] < ylo) {
                                ylo = y[j];
                                ilo = j;
                            }
                        }
                        // The shrink skips the ilo update and the convergence counter and goes
                        // straight to the next iteration.
                        continue;
                    }
                    replace(ihi, p2star, y2star);
                } else {
                    // Beats only the highest vertex: contract on the reflected side.
                    for (std::size_t i = 0; i < un; ++i)
                        p2star[i] = pbar[i] + kSimplexContraction * (pstar[i] - pbar[i]);
                    const double y2star = evaluate(p2star.data());
                    if (y2star <= ystar)
                        replace(ihi, p2star, y2star);
                    else
                        replace(ihi, pstar, ystar);
                }
            }

            // Only the replaced vertex changed, so comparing it alone keeps ilo current.
            if (y[ihi] < ylo) {
                ylo = y[ihi];
                ilo = ihi;
            }

            // Convergence test every konvge iterations.
            if (--jcount > 0)
                continue;
            // Once the evaluation limit is passed the while condition ends the loop, so the spread
            // is tested only within the limit.
            if (icount <= kcount) {
                jcount = konvge;
                double mean = 0.0;
                for (std::size_t j = 0; j < nn; ++j)
                    mean += y[j];
                mean /= dnn;
                double spread = 0.0;
                for (std::size_t j = 0; j < nn; ++j)
                    spread += (y[j] - mean) * (y[j] - mean);
                if (spread <= rq)
                    break;
            }
        }

        // The best vertex, then a check that it is a local minimum.
        for (std::size_t i = 0; i < un; ++i)
            xmin[i] = vertex(ilo)[i];
        ynewlo = y[ilo];
        // Over the limit the best vertex is returned without the local probe.
        if (icount > kcount) {
            ifault = kSimplexEvaluationLimit;
            return;
        }

        ifault = kSimplexOk;
        bool lower = false;
        for (std::size_t i = 0; i < un && !lower; ++i) {
            const double move = step[i] * kSimplexRestartFactor;
            // The coordinate moves to +move, then to -move, then back; the first lower value stops
            // the probe with xmin left at that point.
            xmin[i] += move;
            if (evaluate(xmin) < ynewlo) {
                lower = true;
                break;
            }
            xmin[i] -= move + move;
            if (evaluate(xmin) < ynewlo) {
                lower = true;
                break;
            }
            xmin[i] += move;
        }
        if (!lower)
            return;

        // Restart from the lower point with a small simplex.
        for (std::size_t i = 0; i < un; ++i)
            start[i] = xmin[i];
        // The restart rebuilds the simplex around the lower point with steps scaled by
        // kSimplexRestartFactor; the next pass recomputes ynewlo.
        del = kSimplexRestartFactor;
        ++numres;
    }
}

}  // namespace lmom
