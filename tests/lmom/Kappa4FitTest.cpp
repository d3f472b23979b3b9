#include "series/lmom/Kappa4Fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using lmom::FitKappa4;
using lmom::Kappa4FitStatus;
using lmom::LMoments;
using lmom::Parameters;

constexpr double kEulerGamma = 0.57721566490153286061;

struct Known {
    const char* name;
    LMoments lm;
    Parameters expected;
    double tolerance;
};

// GEV (h = 0) with shape k, location 0, scale 1 (Hosking & Wallis, 1997,
// Appendix A.4): t3 = 2(1 - 3^-k)/(1 - 2^-k) - 3,
// t4 = [5(1 - 4^-k) - 10(1 - 3^-k) + 6(1 - 2^-k)]/(1 - 2^-k),
// l2 = (1 - 2^-k) G(1+k)/k, l1 = (1 - G(1+k))/k.
Known Gev(double k)
{
    const double g2 = 1.0 - std::pow(2.0, -k);
    const double g3 = 1.0 - std::pow(3.0, -k);
    const double g4 = 1.0 - std::pow(4.0, -k);
    const double gamma = std::tgamma(1.0 + k);
    return {"GEV", {(1.0 - gamma) / k, g2 * gamma / k, 2.0 * g3 / g2 - 3.0,
                    (5.0 * g4 - 10.0 * g3 + 6.0 * g2) / g2, 0.0},
            {0.0, 1.0, k, 0.0}, 1e-7};
}

// Generalised Pareto (h = 1) with shape k, location 0, scale 1 (Appendix
// A.5): l1 = 1/(1+k), l2 = 1/((1+k)(2+k)), t3 = (1-k)/(3+k),
// t4 = (1-k)(2-k)/((3+k)(4+k)).
Known Gpa(double k)
{
    return {"GPA", {1.0 / (1.0 + k), 1.0 / ((1.0 + k) * (2.0 + k)), (1.0 - k) / (3.0 + k),
                    (1.0 - k) * (2.0 - k) / ((3.0 + k) * (4.0 + k)), 0.0},
            {0.0, 1.0, k, 1.0}, 1e-7};
}

TEST(Kappa4Fit, KnownDistributions)
{
    const double ln2 = std::log(2.0);
    const Known cases[] = {
        // Hosking's regional test of the North Cascades example: regional
        // (1, 0.110298, 0.027859, 0.136613) -> printed kappa
        // (0.9542, 0.1533, 0.1236, -0.2955); to five decimals (0.95416,
        // 0.15327, 0.12359, -0.29549).
        {"North Cascades", {1.0, 0.110298, 0.027859, 0.136613, 0.0},
         {0.95416, 0.15327, 0.12359, -0.29549}, 1e-5},
        Gev(0.1),
        Gev(-0.2),
        Gev(0.5),
        Gpa(0.2),
        Gpa(-0.3),
        // Gumbel (k = 0, h = 0): t3 = ln(9/8)/ln 2, t4 = (16 ln 2 - 10 ln 3)/ln 2;
        // alpha = l2/ln 2, xi = l1 - gamma alpha.
        {"Gumbel", {10.0, 2.0, std::log(9.0 / 8.0) / ln2, (16.0 * ln2 - 10.0 * std::log(3.0)) / ln2},
         {10.0 - kEulerGamma * 2.0 / ln2, 2.0 / ln2, 0.0, 0.0}, 1e-7},
        // Exponential (k = 0, h = 1): t3 = 1/3, t4 = 1/6; alpha = 2 l2, xi = l1 - alpha.
        // The start of the iteration is k = 0 exactly here.
        {"exponential", {3.0, 1.0, 1.0 / 3.0, 1.0 / 6.0}, {1.0, 2.0, 0.0, 1.0}, 1e-7},
    };
    for (const Known& c : cases) {
        Parameters p;
        ASSERT_EQ(FitKappa4(c.lm, p), Kappa4FitStatus::Ok) << c.name;
        EXPECT_NEAR(p.location, c.expected.location, c.tolerance) << c.name;
        EXPECT_NEAR(p.scale, c.expected.scale, c.tolerance) << c.name;
        EXPECT_NEAR(p.shape, c.expected.shape, c.tolerance) << c.name;
        EXPECT_NEAR(p.h, c.expected.h, c.tolerance) << c.name;
    }
}

TEST(Kappa4Fit, RoundTripThroughTheoreticalLMoments)
{
    // Shapes where the first four L-moments determine a single kappa.
    for (double k : {-0.4, -0.1, 0.0, 0.15, 0.4, 0.9}) {
        for (double h : {-0.6, -0.25, 0.0, 0.3, 0.7}) {
            const Parameters truth{5.0, 2.0, k, h};
            LMoments lm;
            ASSERT_EQ(lmom::LMomentsKappa4(truth, lm), lmom::Status::Ok) << k << " " << h;
            Parameters p;
            ASSERT_EQ(FitKappa4(lm, p), Kappa4FitStatus::Ok) << k << " " << h;
            EXPECT_NEAR(p.shape, k, 1e-7) << k << " " << h;
            EXPECT_NEAR(p.h, h, 1e-7) << k << " " << h;
            EXPECT_NEAR(p.scale, 2.0, 1e-6) << k << " " << h;
            EXPECT_NEAR(p.location, 5.0, 1e-6) << k << " " << h;
        }
    }
}

TEST(Kappa4Fit, RatiosOutsideTheKappaRegion)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        LMoments lm;
        Kappa4FitStatus status;
    };
    // GLO line t4 = (1 + 5 t3^2)/6; lower bound of all distributions
    // t4 = (5 t3^2 - 1)/4 (Hosking & Wallis, 1997, section 2.3).
    const Case cases[] = {
        {"on the GLO line", {1.0, 0.1, 0.2, (1.0 + 5.0 * 0.04) / 6.0}, Kappa4FitStatus::AboveGloLine},
        {"above the GLO line", {1.0, 0.1, 0.0, 0.3}, Kappa4FitStatus::AboveGloLine},
        {"below every distribution", {1.0, 0.1, 0.0, -0.26}, Kappa4FitStatus::BelowFeasible},
        {"l2 zero", {1.0, 0.0, 0.1, 0.15}, Kappa4FitStatus::InvalidLMoments},
        {"t3 one", {1.0, 0.1, 1.0, 0.15}, Kappa4FitStatus::InvalidLMoments},
        {"t4 not a number", {1.0, 0.1, 0.1, kNaN}, Kappa4FitStatus::InvalidLMoments},
    };
    for (const Case& c : cases) {
        Parameters p{1.0, 1.0, 1.0, 1.0};
        EXPECT_EQ(FitKappa4(c.lm, p), c.status) << c.name;
        EXPECT_EQ(p.location, 0.0) << c.name;
        EXPECT_EQ(p.scale, 0.0) << c.name;
        EXPECT_EQ(p.shape, 0.0) << c.name;
        EXPECT_EQ(p.h, 0.0) << c.name;
    }
}

}  // namespace
