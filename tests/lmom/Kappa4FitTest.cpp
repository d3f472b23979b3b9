#include "series/lmom/Kappa4Fit.h"

#include "series/lmom/NumericSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <utility>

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

namespace {

// Ratios and their derivatives in (k, h) of the kappa, from mpmath at 30
// digits: g_r = r * integral of ((1 - F^h)/h)^k F^(r-1) dF by quadrature,
// t3 = (-g1 + 3 g2 - 2 g3)/(g1 - g2), t4 = (g1 - 6 g2 + 10 g3 - 5 g4)/(g1 - g2),
// and the derivatives by mpmath.diff of those quadratures. The closed form
// loses a few digits to digamma differences as h nears 0 (2e-11 at h = 0.05).
struct RatioDerivatives {
    double k, h, t3, t4, dt3dk, dt3dh, dt4dk, dt4dh;
};

TEST(Kappa4Fit, RatioDerivativesMatchIndependentDifferences)
{
    const RatioDerivatives cases[] = {
        {0.3, 0.5, 0.11262907851173553, 0.083190564681415122, -0.44048999700460155,
         0.22035492288208666, -0.16029566541150673, -0.019175199143412287},
        {-0.2, 1.2, 0.45023050559347342, 0.25669717048491729, -0.4821962065533313,
         0.10515379139076076, -0.4742789238455436, 0.044496207588054114},
        {0.1, -0.4, 0.022037259665117798, 0.14334633531771568, -0.74171385350784058,
         0.21334072266293864, -0.071693917358397429, -0.045376735265193395},
        {0.8, 2.0, 0.23961930294931203, 0.026121696667205585, -0.20832611653791158,
         0.15034819493666154, -0.14517124735811254, 0.040165287977426915},
        {-0.5, 0.05, 0.53756349237434977, 0.39909995697111065, -0.81269853324190509,
         0.059024466121744748, -0.78554148572023063, 0.02623827969649534},
        {0.05, -0.8, -0.015545875107239984, 0.16160460494552453, -0.9129864146131253,
         0.17800590354377099, 0.008709665209389943, -0.035611643516739597},
    };
    for (const RatioDerivatives& c : cases) {
        SCOPED_TRACE(::testing::Message() << "k = " << c.k << ", h = " << c.h);
        LMoments lm;
        ASSERT_EQ(lmom::LMomentsKappa4(Parameters{0.0, 1.0, c.k, c.h}, lm), lmom::Status::Ok);
        EXPECT_NEAR(lm.t3, c.t3, 1e-13);
        EXPECT_NEAR(lm.t4, c.t4, 1e-13);
        std::array<double, 4> jac{};
        ASSERT_TRUE(lmom::detail::KappaRatioDerivatives(c.k, c.h, jac));
        EXPECT_NEAR(jac[0], c.dt3dk, 1e-10);
        EXPECT_NEAR(jac[1], c.dt3dh, 1e-10);
        EXPECT_NEAR(jac[2], c.dt4dk, 1e-10);
        EXPECT_NEAR(jac[3], c.dt4dh, 1e-10);
    }
}

// Next to k = 0 and h = 0 the closed form declines (the fit then differences);
// outside the region where the L-moments exist there are no derivatives.
TEST(Kappa4Fit, RatioDerivativesDeclineWhereTheyCancelOrDoNotExist)
{
    const std::pair<double, double> shapes[] = {{1e-5, 0.5}, {0.2, 1e-4}, {0.2, -1e-4},
                                                {-1.0, 0.5}, {2.0, -0.6}};
    for (const auto& [k, h] : shapes) {
        std::array<double, 4> jac{};
        EXPECT_FALSE(lmom::detail::KappaRatioDerivatives(k, h, jac)) << k << ", " << h;
    }
}

}  // namespace
