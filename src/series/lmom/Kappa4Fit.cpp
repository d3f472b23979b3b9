#include "series/lmom/Kappa4Fit.h"

#include "series/lmom/NumericSupport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace lmom {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Newton-Raphson settings (iteration limits and start as Hosking's routine).
constexpr int kMaxIterations = 50;
constexpr int kMaxStepHalvings = 10;
constexpr double kStartH = 1.001;          // avoids the Pareto point h = 1 exactly
constexpr double kZWeightOfH = 0.725;      // k + 0.725 h > -1 keeps the iteration sane
constexpr double kBoundaryFraction = 0.8;  // share of the way to a bound a step may go
constexpr double kJacobianStep = 1e-5;     // central-difference step in k and h near k = 0, h = 0

// L-moments of the kappa with location 0, scale 1 and shapes (k, h):
// l1 = -(g_1 - 1)/k, l2, t3, t4. False outside the region where Hosking's
// iteration searches (k > -1, h > -1, k h > -1 for h < 0).
bool KappaShapeRatios(double k, double h, LMoments& out)
{
    if (!(k > -1.0) || !(h > -1.0) || !std::isfinite(k) || !std::isfinite(h))
        return false;
    return LMomentsKappa4(Parameters{0.0, 1.0, k, h}, out) == Status::Ok;
}

// d(t3, t4)/d(k, h) by central differences, one-sided next to a bound.
bool DifferencedRatioJacobian(double k, double h, const LMoments& at, std::array<double, 4>& jac)
{
    auto column = [&](double dk, double dh, double& d3, double& d4) {
        LMoments up, down;
        const bool hasUp = KappaShapeRatios(k + dk, h + dh, up);
        const bool hasDown = KappaShapeRatios(k - dk, h - dh, down);
        const double step = std::max(dk, dh);
        if (hasUp && hasDown) {
            d3 = (up.t3 - down.t3) / (2.0 * step);
            d4 = (up.t4 - down.t4) / (2.0 * step);
        } else if (hasUp) {
            d3 = (up.t3 - at.t3) / step;
            d4 = (up.t4 - at.t4) / step;
        } else if (hasDown) {
            d3 = (at.t3 - down.t3) / step;
            d4 = (at.t4 - down.t4) / step;
        } else {
            return false;
        }
        return true;
    };
    // jac = {dt3/dk, dt3/dh, dt4/dk, dt4/dh}
    return column(kJacobianStep, 0.0, jac[0], jac[2]) && column(0.0, kJacobianStep, jac[1], jac[3]);
}

// d(t3, t4)/d(k, h) in closed form; differenced only close to k = 0 or
// h = 0, where the closed form cancels.
bool RatioJacobian(double k, double h, const LMoments& at, std::array<double, 4>& jac)
{
    return detail::KappaRatioDerivatives(k, h, jac) || DifferencedRatioJacobian(k, h, at, jac);
}

}  // namespace

Kappa4FitStatus FitKappa4(const LMoments& lm, Parameters& out)
{
    out = Parameters{};
    const double t3 = lm.t3;
    const double t4 = lm.t4;
    if (!std::isfinite(lm.l1) || !(lm.l2 > 0.0) || !std::isfinite(lm.l2) || !(std::abs(t3) < 1.0)
        || !(std::abs(t4) < 1.0))
        return Kappa4FitStatus::InvalidLMoments;
    if (t4 <= (5.0 * t3 * t3 - 1.0) / 4.0)
        return Kappa4FitStatus::BelowFeasible;
    if (t4 >= (1.0 + 5.0 * t3 * t3) / 6.0)
        return Kappa4FitStatus::AboveGloLine;

    double k = (1.0 - 3.0 * t3) / (1.0 + t3);
    double h = kStartH;
    double prevK = k;
    double prevH = h;
    double prevDist = kInf;
    double stepK = 0.0;
    double stepH = 0.0;
    LMoments ratios;
    bool converged = false;
    for (int it = 0; it < kMaxIterations && !converged; ++it) {
        // Halve the step until the ratios come nearer the targets than before.
        double dist = kInf;
        for (int halving = 0;; ++halving) {
            if (KappaShapeRatios(k, h, ratios))
                dist = std::max(std::abs(ratios.t3 - t3), std::abs(ratios.t4 - t4));
            if (dist < prevDist)
                break;
            if (halving == kMaxStepHalvings)
                return Kappa4FitStatus::NoConvergence;
            stepK *= 0.5;
            stepH *= 0.5;
            k = prevK - stepK;
            h = prevH - stepH;
        }
        if (dist < kKappa4FitTolerance) {
            converged = true;
            break;
        }
        prevK = k;
        prevH = h;
        prevDist = dist;

        std::array<double, 4> jac{};
        if (!RatioJacobian(k, h, ratios, jac))
            return Kappa4FitStatus::NoConvergence;
        const double det = jac[0] * jac[3] - jac[1] * jac[2];
        if (!std::isfinite(det) || det == 0.0)
            return Kappa4FitStatus::NoConvergence;
        const double e3 = ratios.t3 - t3;
        const double e4 = ratios.t4 - t4;
        stepK = (jac[3] * e3 - jac[1] * e4) / det;
        stepH = (-jac[2] * e3 + jac[0] * e4) / det;
        k = prevK - stepK;
        h = prevH - stepH;

        // Shorten the step so that it stays inside the parameter space.
        double factor = 1.0;
        const double prevZ = prevK + kZWeightOfH * prevH;
        const double z = k + kZWeightOfH * h;
        if (k <= -1.0)
            factor = kBoundaryFraction * (prevK + 1.0) / stepK;
        if (h <= -1.0)
            factor = std::min(factor, kBoundaryFraction * (prevH + 1.0) / stepH);
        if (z <= -1.0)
            factor = std::min(factor, kBoundaryFraction * (prevZ + 1.0) / (prevZ - z));
        if (h <= 0.0 && k * h <= -1.0)
            factor = std::min(factor, kBoundaryFraction * (prevK * prevH + 1.0)
                                          / (prevK * prevH - k * h));
        if (factor != 1.0) {
            stepK *= factor;
            stepH *= factor;
            k = prevK - stepK;
            h = prevH - stepH;
        }
    }
    if (!converged)
        return Kappa4FitStatus::NoConvergence;

    const double alpha = lm.l2 / ratios.l2;
    const double xi = lm.l1 - alpha * ratios.l1;
    if (!std::isfinite(alpha) || !std::isfinite(xi))
        return Kappa4FitStatus::NoConvergence;
    out = Parameters{xi, alpha, k, h};
    return Kappa4FitStatus::Ok;
}

}  // namespace lmom
