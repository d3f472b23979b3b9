/*
 * Tests the lmom distribution layer: fitting each distribution from L-moments, computing
 * theoretical L-moments from parameters, and the quantile and distribution functions, including
 * how each treats invalid input. Fits are checked against stated values for a 30-value station
 * sample and for the North Cascades regional L-moments, and L-moments against closed forms and
 * high-precision quadrature. Round trips then go from parameters to L-moments and back, and from
 * quantile to distribution function, over shape grids that include values just either side of
 * zero. Failing fits and L-moment calls must return a status and zero their outputs, while the
 * quantile and distribution functions signal bad input with NaN.
 */
#include "series/lmom/Distributions.h"
#include "series/lmom/SampleLMoments.h"

#include "lmom/StationAnnualMaxima.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using lmom::Distribution;
using lmom::LMoments;
using lmom::Parameters;
using lmom::Status;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kPi = std::acos(-1.0);

// Gives SCOPED_TRACE a readable label, so a failing case names its distribution; the final return
// covers a code outside the listed enumerators.
const char* Name(Distribution d)
{
    switch (d) {
    case Distribution::GLO: return "GLO";
    case Distribution::Gumbel: return "Gumbel";
    case Distribution::GEV: return "GEV";
    case Distribution::GNO: return "GNO";
    case Distribution::PE3: return "PE3";
    case Distribution::GPA: return "GPA";
    case Distribution::KAP3: return "KAP3";
    case Distribution::Kappa4: return "Kappa4";
    }
    return "?";
}

// Lists each distribution that FitFromLMoments fits; Kappa4 is left out because fitting it returns
// NotSupported (see UnknownAndUnofferedCodes).
const Distribution kFitted[] = {Distribution::GLO, Distribution::Gumbel, Distribution::GEV,
                                Distribution::GNO, Distribution::PE3,    Distribution::GPA,
                                Distribution::KAP3};

// |actual - expected| <= tol * max(1, |expected|).
::testing::AssertionResult Close(double actual, double expected, double tol)
{
    // The tolerance is absolute below magnitude 1 and relative above it: with tol 1e-11, an
    // expected 0.5 allows 1e-11 and an expected 100 allows 1e-9.
    if (std::fabs(actual - expected) <= tol * std::fmax(1.0, std::fabs(expected)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actual << " differs from " << expected << " by " << actual - expected;
}

::testing::AssertionResult CloseRelative(double actual, double expected, double rel)
{
    // Purely relative, so an expected value of exactly zero admits only an exact match; the
    // callers use it only for nonzero parameters.
    if (std::fabs(actual - expected) <= rel * std::fabs(expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actual << " differs from " << expected << " by relative "
           << (actual - expected) / expected;
}

LMoments StationLMoments()
{
    // The values are sorted ascending before estimation, since sample L-moments are built from
    // order statistics; EXPECT_EQ is used instead of ASSERT_EQ because gtest's ASSERT macros need
    // a void-returning function.
    std::vector<double> x = lmomtest::ReadStationAnnualMaxima();
    std::sort(x.begin(), x.end());
    LMoments lm;
    EXPECT_EQ(lmom::SampleLMoments(x.data(), int(x.size()), lm), Status::Ok);
    return lm;
}

// ---------------------------------------------------------------------------
// Fits of the sample station's 30 annual maxima. Expected parameters: the
// values stated for this sample (computed independently), to their 6 digits.

TEST(FitFromLMoments, SampleStationFits)
{
    struct Case {
        Distribution d;
        Parameters expected;
    };
    const Case cases[] = {
        {Distribution::GLO, {99.9125, 19.8923, -0.0922261, 0}},
        {Distribution::Gumbel, {86.1608, 29.1040, 0, 0}},
        {Distribution::GEV, {87.9198, 32.2563, 0.124734, 0}},
        {Distribution::GPA, {49.2536, 89.2734, 0.662245, 0}},
        {Distribution::GNO, {99.5988, 35.2273, -0.189130, 0}},
        {Distribution::PE3, {102.9601, 36.1136, 0.564075, 0}},
        {Distribution::KAP3, {93.9726, 25.2267, 0.006921, -0.4}},
    };
    const LMoments lm = StationLMoments();
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.d));
        Parameters p;
        ASSERT_EQ(lmom::FitFromLMoments(c.d, lm, p), Status::Ok);
        EXPECT_TRUE(CloseRelative(p.location, c.expected.location, 1e-5));
        EXPECT_TRUE(CloseRelative(p.scale, c.expected.scale, 1e-5));
        // KAP3's shape is stated to fewer digits, so it gets an absolute tolerance; the Gumbel has
        // no shape and must report exactly 0.
        if (c.d == Distribution::KAP3)
            EXPECT_NEAR(p.shape, c.expected.shape, 5e-7);  // stated to 4 digits
        else if (c.d == Distribution::Gumbel)
            EXPECT_EQ(p.shape, 0.0);
        else
            EXPECT_TRUE(CloseRelative(p.shape, c.expected.shape, 1e-5));
        // h is compared exactly: it must be 0 for every fit except KAP3, which must write its
        // fixed -0.4.
        EXPECT_EQ(p.h, c.expected.h);
    }
}

TEST(FitFromLMoments, ThreeParameterKappa)
{
    // Reference: the kappa L-moment relations (Hosking, 1994) with h = -0.4,
    // solved and evaluated independently at 40 digits (mpmath).
    struct Case {
        LMoments lm;
        Parameters expected;
        double tau4;
    };
    // The first case uses the station sample's L-moments and must reproduce the KAP3 row of
    // SampleStationFits to full precision.
    const Case cases[] = {
        {{102.960067, 20.173382, 0.0922261, 0, 0},
         {93.97257378009788, 25.22667454902475, 0.006921189643921428, -0.4},
         0.1541961725185149},
        {{1.0, 0.2, 0.1, 0, 0},
         {0.9085847722474120, 0.2485986439603694, -0.003203708393884853, -0.4},
         0.1558961093926590},
    };
    for (const Case& c : cases) {
        Parameters p;
        ASSERT_EQ(lmom::FitKap3(c.lm, p), Status::Ok);
        EXPECT_TRUE(CloseRelative(p.location, c.expected.location, 1e-10));
        EXPECT_TRUE(CloseRelative(p.scale, c.expected.scale, 1e-10));
        EXPECT_NEAR(p.shape, c.expected.shape, 1e-11);
        EXPECT_EQ(p.h, lmom::kKappa3SecondShape);
        LMoments back;
        // Mapping the fit back through LMomentsKap3 checks the t4 that the fixed h = -0.4 implies
        // for this t3, a value the fit itself is never given.
        ASSERT_EQ(lmom::LMomentsKap3(p, back), Status::Ok);
        EXPECT_NEAR(back.t4, c.tau4, 1e-11);
    }
}

// Hosking & Wallis (1997), the North Cascades example: regional L-moments
// l1 = 1, l2 = 0.1103, t3 = 0.0279; published parameters, quantiles and
// t4 of the fitted distributions (3 decimals).
TEST(FitFromLMoments, NorthCascadesPublishedValues)
{
    // With l1 = 1 every fitted quantile is a multiple of the regional mean; the fits must succeed
    // with t4 and t5 left at zero.
    const LMoments regional{1.0, 0.1103, 0.0279, 0, 0};
    const double F[] = {0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 0.9, 0.95, 0.99, 0.999};
    struct Case {
        Distribution d;
        Parameters expected;
        double quantiles[10];
    };
    const Case cases[] = {
        {Distribution::GNO,
         {0.994, 0.195, -0.057, 0},
         {0.569, 0.616, 0.688, 0.753, 0.834, 0.994, 1.254, 1.331, 1.480, 1.654}},
        {Distribution::PE3,
         {1.000, 0.196, 0.171, 0},
         {0.570, 0.616, 0.688, 0.753, 0.834, 0.994, 1.254, 1.331, 1.480, 1.653}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.d));
        Parameters p;
        ASSERT_EQ(lmom::FitFromLMoments(c.d, regional, p), Status::Ok);
        EXPECT_NEAR(p.location, c.expected.location, 1e-3);
        EXPECT_NEAR(p.scale, c.expected.scale, 1e-3);
        EXPECT_NEAR(p.shape, c.expected.shape, 1e-3);
        for (int i = 0; i < 10; ++i)
            EXPECT_NEAR(lmom::Quantile(c.d, p, F[i]), c.quantiles[i], 1e-3) << "F = " << F[i];
    }

    struct Tau4 {
        Distribution d;
        double t4;
    };
    // Gumbel and KAP3 are absent here. Each t4 comes from fitting the regional l1, l2 and t3 and
    // mapping the parameters back, so it is the t4 that the distribution implies for t3 = 0.0279.
    const Tau4 tau4s[] = {{Distribution::GLO, 0.167}, {Distribution::GEV, 0.111},
                          {Distribution::GNO, 0.123}, {Distribution::PE3, 0.123},
                          {Distribution::GPA, 0.006}};
    for (const Tau4& c : tau4s) {
        SCOPED_TRACE(Name(c.d));
        Parameters p;
        LMoments lm;
        ASSERT_EQ(lmom::FitFromLMoments(c.d, regional, p), Status::Ok);
        ASSERT_EQ(lmom::LMomentsFromParameters(c.d, p, lm), Status::Ok);
        EXPECT_NEAR(lm.t4, c.t4, 1e-3);
    }

    // With the unrounded regional t3 = 0.0278592 (the same source).
    const LMoments unrounded{1.0, 0.1103, 0.0278592, 0, 0};
    Parameters gno, pe3;
    ASSERT_EQ(lmom::FitGno(unrounded, gno), Status::Ok);
    EXPECT_NEAR(gno.location, 0.99443, 1e-5);
    EXPECT_NEAR(gno.scale, 0.19523, 1e-5);
    EXPECT_NEAR(gno.shape, -0.057028, 1e-6);
    ASSERT_EQ(lmom::FitPe3(unrounded, pe3), Status::Ok);
    EXPECT_NEAR(pe3.scale, 0.195680, 1e-6);
    EXPECT_NEAR(pe3.shape, 0.170991, 1e-6);
}

TEST(FitFromLMoments, GeneralisedNormalShapeFromExactSkewness)
{
    // t3 of the GNO at known k by quadrature of the quantile function
    // (mpmath, 30 digits): the fit must recover k well beyond the 3e-6
    // accuracy of the rational approximation alone.
    struct Case {
        double t3;
        double k;
    };
    const Case cases[] = {{0.462464356842362, -1.0},
                          {0.790910226424, -2.0},
                          {-0.240939907419548, 0.5},
                          {0.946540272227409, -3.0},
                          {0.027858990264, -0.057028}};
    for (const Case& c : cases) {
        Parameters p;
        // Location and scale play no part here: with l1 = 0 and l2 = 1 only t3 fixes the shape,
        // which must agree with k to 1e-10.
        ASSERT_EQ(lmom::FitGno({0.0, 1.0, c.t3, 0, 0}, p), Status::Ok);
        EXPECT_NEAR(p.shape, c.k, 1e-10) << "t3 = " << c.t3;
    }
}

TEST(FitFromLMoments, InvalidLMomentsGiveStatusAndZeros)
{
    struct Case {
        const char* name;
        LMoments lm;
    };
    // Each row breaks one rule: l2 must be positive, |t3| must be strictly below 1, and l1, l2 and
    // t3 must be finite.
    const Case cases[] = {
        {"l2 zero", {1, 0, 0.1, 0, 0}},
        {"l2 negative", {1, -0.2, 0.1, 0, 0}},
        {"t3 one", {1, 0.2, 1.0, 0, 0}},
        {"t3 minus one", {1, 0.2, -1.0, 0, 0}},
        {"t3 beyond one", {1, 0.2, 1.5, 0, 0}},
        {"l1 not a number", {kNaN, 0.2, 0.1, 0, 0}},
        {"l2 infinite", {1, kInf, 0.1, 0, 0}},
        {"t3 not a number", {1, 0.2, kNaN, 0, 0}},
    };
    for (Distribution d : kFitted) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(Name(d)) + ": " + c.name);
            // Pre-filling with 9 proves that a failed fit writes zero into every field, h
            // included.
            Parameters p{9, 9, 9, 9};
            EXPECT_EQ(lmom::FitFromLMoments(d, c.lm, p), Status::InvalidLMoments);
            EXPECT_EQ(p.location, 0.0);
            EXPECT_EQ(p.scale, 0.0);
            EXPECT_EQ(p.shape, 0.0);
            EXPECT_EQ(p.h, 0.0);
        }
    }
    // The generalised normal is fitted only for |t3| < 0.95.
    Parameters p;
    EXPECT_EQ(lmom::FitGno({1, 0.2, 0.95, 0, 0}, p), Status::InvalidLMoments);
    EXPECT_EQ(lmom::FitGno({1, 0.2, -0.97, 0, 0}, p), Status::InvalidLMoments);
    // The GNO bound is exclusive: 0.95 and -0.97 fail, while 0.949 fits.
    EXPECT_EQ(lmom::FitGno({1, 0.2, 0.949, 0, 0}, p), Status::Ok);
    // Extreme but valid skewness still gives a usable GEV, PE3 and KAP3.
    for (Distribution d : {Distribution::GEV, Distribution::PE3, Distribution::KAP3}) {
        for (double t3 : {-0.99, 0.99}) {
            SCOPED_TRACE(Name(d));
            // Near |t3| = 1 the fit must still invert: mapping the parameters back must reproduce
            // t3 to 1e-9, so a fit that merely returned Ok would not pass.
            ASSERT_EQ(lmom::FitFromLMoments(d, {1, 0.2, t3, 0, 0}, p), Status::Ok);
            LMoments back;
            ASSERT_EQ(lmom::LMomentsFromParameters(d, p, back), Status::Ok);
            EXPECT_NEAR(back.t3, t3, 1e-9);
        }
    }
}

TEST(FitFromLMoments, UnknownAndUnofferedCodes)
{
    const LMoments lm{1, 0.2, 0.1, 0.15, 0};
    Parameters p{9, 9, 9, 9};
    // Kappa4 has quantile and distribution functions but no fit from L-moments; the refused call
    // still zeroes the output.
    EXPECT_EQ(lmom::FitFromLMoments(Distribution::Kappa4, lm, p), Status::NotSupported);
    EXPECT_EQ(p.scale, 0.0);
    // A code that IsKnownDistribution rejects must give NotSupported from the fit and from
    // LMomentsFromParameters, and NaN from Quantile and Cdf.
    const Distribution unknown = static_cast<Distribution>(7);
    EXPECT_FALSE(lmom::IsKnownDistribution(unknown));
    EXPECT_EQ(lmom::FitFromLMoments(unknown, lm, p), Status::NotSupported);
    EXPECT_TRUE(std::isnan(lmom::Quantile(unknown, {0, 1, 0, 0}, 0.5)));
    EXPECT_TRUE(std::isnan(lmom::Cdf(unknown, {0, 1, 0, 0}, 0.5)));
    LMoments out;
    EXPECT_EQ(lmom::LMomentsFromParameters(unknown, {0, 1, 0, 0}, out), Status::NotSupported);
}

// ---------------------------------------------------------------------------
// Theoretical L-moments against closed forms and independent quadrature.

struct TheoryCase {
    const char* name;
    Distribution d;
    Parameters p;
    LMoments expected;
};

// Most cases use location 0 and scale 1, so l1 and l2 are those of the standard form; the lambdas
// build the reference L-moments from closed forms for a given shape.
std::vector<TheoryCase> TheoryCases()
{
    const double ln2 = std::log(2.0), ln3 = std::log(3.0), ln4 = std::log(4.0),
                 ln5 = std::log(5.0);
    const double euler = 0.57721566490153286061;
    const double normalTau4 = 30.0 / kPi * std::atan(std::sqrt(2.0)) - 9.0;  // 0.122602
    // GLO: l2 = alpha k pi / sin(k pi), t3 = -k, t4 = (1 + 5k^2)/6,
    // t5 = -k (5 + 7k^2)/12 (integrals of the quantile function).
    const auto glo = [&](double k) {
        // With xi = 0 and alpha = 1, l1 = (1 - s)/k; for example k = 0.3 gives s = 0.9425/0.8090 =
        // 1.165 and l1 = -0.55.
        const double s = k * kPi / std::sin(k * kPi);
        return LMoments{(1.0 - s) / k, s, -k, (1.0 + 5.0 * k * k) / 6.0,
                        -k * (5.0 + 7.0 * k * k) / 12.0};
    };
    // GPA: l1 = 1/(1+k), l2 = 1/((1+k)(2+k)), t3 = (1-k)/(3+k),
    // t4 = (1-k)(2-k)/((3+k)(4+k)), t5 = t4 (3-k)/(5+k).
    const auto gpa = [](double k) {
        // t4 is chained from t3 by the factor (2 - k)/(4 + k), as t5 is from t4; for example k =
        // 0.5 gives t3 = 1/7 and t4 = 1/7 * 1.5/4.5 = 1/21.
        const double t3 = (1 - k) / (3 + k), t4 = t3 * (2 - k) / (4 + k);
        return LMoments{1 / (1 + k), 1 / ((1 + k) * (2 + k)), t3, t4, t4 * (3 - k) / (5 + k)};
    };
    // GEV (Hosking & Wallis, 1997, Appendix): l1 = (1 - G)/k, l2 = (1 - 2^-k) G / k,
    // t3 = 2(1 - 3^-k)/(1 - 2^-k) - 3,
    // t4 = [5(1 - 4^-k) - 10(1 - 3^-k) + 6(1 - 2^-k)] / (1 - 2^-k), G = Gamma(1+k);
    // t5 from the PWMs b_r = (1 - (r+1)^-k G) / (k (r+1)).
    const auto gev = [](double k) {
        // Here e(j) = 1 - j^-k, and l5 is the fifth L-moment from the PWM combination, divided by
        // l2 to give t5. At k = 0.4, G = Gamma(1.4) = 0.8873 and l1 = (1 - 0.8873)/0.4 = 0.282.
        const double G = std::tgamma(1 + k);
        const auto e = [&](double j) { return 1 - std::pow(j, -k); };
        const double l2 = e(2) * G / k;
        const double l5 = G / k * (-10 * e(2) + 30 * e(3) - 35 * e(4) + 14 * e(5));
        return LMoments{(1 - G) / k, l2, 2 * e(3) / e(2) - 3,
                        (5 * e(4) - 10 * e(3) + 6 * e(2)) / e(2), l5 / l2};
    };
    // The PE3 location is the mean, so l1 is 0 in every PE3 case. Gamma = 2 with sd 1 is the unit
    // exponential shifted to mean 0, and gamma = -1 mirrors gamma = 1, so only t3 and t5 change
    // sign. The KAP3 row stores h = 0 yet must match the kappa row with h = -0.4. With k = h = 1
    // the kappa quantile reduces to x(F) = F.
    return {
        // Gumbel: l1 = Euler's constant, l2 = ln 2, t3 = ln(9/8)/ln 2 = 0.169925,
        // t4 = 16 - 10 ln 3/ln 2 = 0.150375, t5 from the PWMs.
        {"Gumbel", Distribution::Gumbel, {0, 1, 0, 0},
         {euler, ln2, std::log(9.0 / 8.0) / ln2, 16.0 - 10.0 * ln3 / ln2,
          (-10 * ln2 + 30 * ln3 - 35 * ln4 + 14 * ln5) / ln2}},
        {"GEV k = 0 is Gumbel", Distribution::GEV, {0, 1, 0, 0},
         {euler, ln2, 0.169925001442312, 0.150374992788438, 0.0558683500577583}},
        {"GEV k = -0.2", Distribution::GEV, {0, 1, -0.2, 0}, gev(-0.2)},
        {"GEV k = 0.4", Distribution::GEV, {0, 1, 0.4, 0}, gev(0.4)},
        // Near k = 0, where the closed form above cancels: the same relations
        // at 50 digits (mpmath).
        {"GEV k = 1e-7", Distribution::GEV, {0, 1, 1e-7, 0},
         {0.5772155659959424, 0.69314711652776234, 0.1699249371776148, 0.15037496753834771,
          0.055868322809570102}},
        {"logistic", Distribution::GLO, {0, 1, 0, 0}, {0, 1, 0, 1.0 / 6.0, 0}},
        {"GLO k = 0.3", Distribution::GLO, {0, 1, 0.3, 0}, glo(0.3)},
        {"GLO k = -0.6", Distribution::GLO, {0, 1, -0.6, 0}, glo(-0.6)},
        {"exponential as GPA", Distribution::GPA, {0, 1, 0, 0},
         {1, 0.5, 1.0 / 3.0, 1.0 / 6.0, 0.1}},
        {"GPA k = 0.5", Distribution::GPA, {0, 1, 0.5, 0}, gpa(0.5)},
        {"GPA k = -0.4", Distribution::GPA, {0, 1, -0.4, 0}, gpa(-0.4)},
        // Normal: l2 = sigma / sqrt(pi), t4 = 30 arctan(sqrt 2)/pi - 9.
        {"normal as GNO", Distribution::GNO, {0, 1, 0, 0},
         {0, 1 / std::sqrt(kPi), 0, normalTau4, 0}},
        {"normal as PE3", Distribution::PE3, {0, 1, 0, 0},
         {0, 1 / std::sqrt(kPi), 0, normalTau4, 0}},
        // Exponential (gamma shape 1): l2 = beta/2 = 1/2, t3 = 1/3, t4 = 1/6, t5 = 1/10.
        {"exponential as PE3", Distribution::PE3, {0, 1, 2, 0}, {0, 0.5, 1.0 / 3.0, 1.0 / 6.0, 0.1}},
        // GNO k = -1: l1 = e^(1/2) - 1; the rest by quadrature of the quantile
        // function against the shifted Legendre polynomials (mpmath, 30 digits).
        {"GNO k = -1", Distribution::GNO, {0, 1, -1, 0},
         {std::exp(0.5) - 1, 0.858159219947, 0.462464356842, 0.293115654584, 0.197318649521}},
        {"GNO k = 0.5", Distribution::GNO, {0, 1, 0.5, 0},
         {(1 - std::exp(0.125)) / 0.5, 0.626237643121, -0.24093990742, 0.168384461707,
          -0.0830055640492}},
        // PE3: the order-statistic integrals of the gamma density (mpmath, 30 digits).
        {"PE3 gamma = 0.5", Distribution::PE3, {0, 1, 0.5, 0},
         {0, 0.559799736365676, 0.0816844866502151, 0.124606741778364, 0.0256536503447905}},
        {"PE3 gamma = 1", Distribution::PE3, {0, 1, 1, 0},
         {0, 0.546875, 0.164659858761368, 0.131252174666213, 0.0511901487967802}},
        {"PE3 gamma = -1", Distribution::PE3, {0, 1, -1, 0},
         {0, 0.546875, -0.164659858761368, 0.131252174666213, -0.0511901487967802}},
        {"PE3 gamma = 3", Distribution::PE3, {0, 1, 3, 0},
         {0, 0.439635178237028, 0.488865818154321, 0.242066940343648, 0.148034220917951}},
        {"PE3 gamma = 0.01", Distribution::PE3, {0, 1, 0.01, 0},
         {0, 0.5641878204580626, 0.001628677113194404, 0.1226025010735892, 0.0005131496016662239}},
        // Kappa: quadrature of the quantile function (mpmath, 40 digits).
        {"kappa k = 0.3, h = -0.4", Distribution::Kappa4, {1, 1, 0.3, -0.4},
         {1.069345169893936, 0.7319197325155462, -0.1210013218246250, 0.1465945623272846,
          -0.04853838769661351}},
        {"kappa k = -0.3, h = 0.7", Distribution::Kappa4, {1, 1, -0.3, 0.7},
         {2.303398069129852, 0.8841656013345049, 0.4515609931644710, 0.2876320413128442,
          0.1987878286962341}},
        {"KAP3 k = 0.3 uses h = -0.4", Distribution::KAP3, {1, 1, 0.3, 0},
         {1.069345169893936, 0.7319197325155462, -0.1210013218246250, 0.1465945623272846,
          -0.04853838769661351}},
        // Kappa special cases: h = 1, k = 1 uniform on (0, 1); h = -1 GLO;
        // h = 1 GPA; h = 0 GEV.
        {"kappa uniform", Distribution::Kappa4, {0, 1, 1, 1}, {0.5, 1.0 / 6.0, 0, 0, 0}},
        {"kappa h = -1 is GLO", Distribution::Kappa4, {0, 1, 0.3, -1}, glo(0.3)},
        {"kappa h = 1 is GPA", Distribution::Kappa4, {0, 1, 0.5, 1}, gpa(0.5)},
        {"kappa h = 0 is GEV", Distribution::Kappa4, {0, 1, -0.2, 0}, gev(-0.2)},
        // Near the GEV and logistic limits: the kappa relations at 50 digits
        // (mpmath), and the GLO series l1 = -pi^2 k / 6 at k = 1e-9.
        {"kappa h = 1e-9 near GEV", Distribution::Kappa4, {0, 1, -0.2, 1e-9},
         {0.82114856909220875, 0.86559521614988587, 0.30509291282891768, 0.21802721149821922,
          0.1236262627650715}},
        {"kappa k = 1e-9, h = -1 near logistic", Distribution::Kappa4, {0, 1, 1e-9, -1},
         {-kPi * kPi / 6 * 1e-9, 1, -1e-9, 1.0 / 6.0, -5e-9 / 12}},
    };
}

TEST(LMomentsFromParameters, ClosedFormsAndQuadrature)
{
    // Close holds values below magnitude 1 to an absolute 1e-11, so the small t5 references get no
    // relative slack.
    for (const TheoryCase& c : TheoryCases()) {
        SCOPED_TRACE(c.name);
        LMoments lm;
        ASSERT_EQ(lmom::LMomentsFromParameters(c.d, c.p, lm), Status::Ok);
        // The quadrature references are given to 12 digits.
        EXPECT_TRUE(Close(lm.l1, c.expected.l1, 1e-11));
        EXPECT_TRUE(Close(lm.l2, c.expected.l2, 1e-11));
        EXPECT_TRUE(Close(lm.t3, c.expected.t3, 1e-11));
        EXPECT_TRUE(Close(lm.t4, c.expected.t4, 1e-11));
        EXPECT_TRUE(Close(lm.t5, c.expected.t5, 1e-11));
    }
}

TEST(LMomentsFromParameters, WhereTheyDoNotExist)
{
    struct Case {
        const char* name;
        Distribution d;
        Parameters p;
    };
    // GLO fails at k = ±1, GEV and kappa at k = -1, and GPA at k = -1.5. Kappa also fails when h k
    // = -1, as with 2.5 * -0.4, and KAP3 at k = 2.5 fails for the same product because its h is
    // fixed at -0.4.
    const Case cases[] = {
        {"GLO k = 1", Distribution::GLO, {0, 1, 1, 0}},
        {"GLO k = -1", Distribution::GLO, {0, 1, -1, 0}},
        {"GEV k = -1", Distribution::GEV, {0, 1, -1, 0}},
        {"GPA k = -1.5", Distribution::GPA, {0, 1, -1.5, 0}},
        {"kappa k = -1", Distribution::Kappa4, {0, 1, -1, 0.5}},
        {"kappa h k = -1", Distribution::Kappa4, {0, 1, 2.5, -0.4}},
        {"KAP3 k = 2.5", Distribution::KAP3, {0, 1, 2.5, 0}},
        {"zero scale", Distribution::GNO, {0, 0, 0.1, 0}},
        {"negative scale", Distribution::PE3, {0, -1, 0.1, 0}},
        {"shape not a number", Distribution::GEV, {0, 1, kNaN, 0}},
        {"kappa h not a number", Distribution::Kappa4, {0, 1, 0.1, kNaN}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only l1, l2 and t4 are checked for being zeroed.
        LMoments lm{9, 9, 9, 9, 9};
        EXPECT_EQ(lmom::LMomentsFromParameters(c.d, c.p, lm), Status::InvalidParameters);
        EXPECT_EQ(lm.l1, 0.0);
        EXPECT_EQ(lm.l2, 0.0);
        EXPECT_EQ(lm.t4, 0.0);
    }
}

// ---------------------------------------------------------------------------
// Round trips over shape grids inside each distribution's range.

struct ShapeGrid {
    Distribution d;
    std::vector<double> shapes;
};

// Each grid brackets zero with tiny shapes (1e-7 to 1e-4), so a fit must stay accurate on both
// sides of the zero-shape limit. KAP3 stops at 2.4 because at 2.5 the product h k reaches -1 and
// the L-moments fail (see WhereTheyDoNotExist), and 0.006921 is the station sample's KAP3 shape.
const ShapeGrid kGrids[] = {
    {Distribution::GLO, {-0.9, -0.5, -0.1, -1e-5, 0, 1e-5, 0.1, 0.5, 0.9}},
    {Distribution::Gumbel, {0}},
    {Distribution::GEV, {-0.9, -0.5, -0.1, -1e-7, 0, 1e-7, 0.1, 0.5, 1, 3, 10}},
    {Distribution::GNO, {-2.9, -2, -1, -0.3, -1e-4, 0, 1e-4, 0.3, 1, 2, 2.9}},
    {Distribution::PE3, {-5, -2, -0.5, -0.01, -1e-4, 0, 1e-4, 0.01, 0.17, 0.5, 2, 5, 10}},
    {Distribution::GPA, {-0.9, -0.5, -1e-6, 0, 1e-6, 0.5, 1, 5}},
    {Distribution::KAP3, {-0.9, -0.5, -1e-4, 0, 1e-4, 0.006921, 0.5, 1, 2, 2.4}},
};

TEST(RoundTrip, ParametersToLMomentsAndBack)
{
    for (const ShapeGrid& grid : kGrids) {
        for (double k : grid.shapes) {
            SCOPED_TRACE(std::string(Name(grid.d)) + " shape " + std::to_string(k));
            // h is -0.4 only for KAP3, matching what its fit writes. Location 10 and scale 2 are
            // why the tolerances below are 1e-6 times 10 and 2, a relative 1e-6.
            const Parameters p{10.0, 2.0, k, grid.d == Distribution::KAP3 ? -0.4 : 0.0};
            LMoments lm;
            ASSERT_EQ(lmom::LMomentsFromParameters(grid.d, p, lm), Status::Ok);
            Parameters back;
            ASSERT_EQ(lmom::FitFromLMoments(grid.d, lm, back), Status::Ok);
            EXPECT_NEAR(back.location, p.location, 1e-6 * 10.0);
            EXPECT_NEAR(back.scale, p.scale, 1e-6 * 2.0);
            EXPECT_NEAR(back.shape, p.shape, 1e-6 * std::fmax(1.0, std::fabs(k)));
        }
    }
}

TEST(RoundTrip, DistributionFunctionInvertsQuantile)
{
    // Shapes for which x(F) over 0.001..0.999 stays resolvable in double
    // precision (a GEV with k = 10, a GPA with k = 5 or a PE3 with |gamma| = 5
    // packs a tail within 1e-16 of its bound).
    const ShapeGrid grids[] = {
        {Distribution::GLO, {-0.9, -0.5, -1e-5, 0, 1e-5, 0.5, 0.9}},
        {Distribution::Gumbel, {0}},
        {Distribution::GEV, {-0.9, -0.5, -1e-7, 0, 1e-7, 0.5, 1}},
        {Distribution::GNO, {-2.9, -1, -1e-4, 0, 1e-4, 1, 2.9}},
        {Distribution::PE3, {-2, -0.5, -0.01, -1e-4, 0, 1e-4, 0.01, 0.17, 0.5, 2}},
        {Distribution::GPA, {-0.9, -0.5, -1e-6, 0, 1e-6, 0.5, 1}},
        {Distribution::KAP3, {-2, -0.9, -1e-4, 0, 1e-4, 0.5, 1, 2}},
    };
    // Quantiles must rise strictly across these probabilities, and the distribution function must
    // return each F to 1e-12 absolute, so the tails of the grids above must stay distinguishable
    // in double precision.
    const double F[] = {0.001, 0.002, 0.01, 0.05, 0.1, 0.3, 0.5, 0.7, 0.9, 0.95, 0.99, 0.998, 0.999};
    for (const ShapeGrid& grid : grids) {
        for (double k : grid.shapes) {
            SCOPED_TRACE(std::string(Name(grid.d)) + " shape " + std::to_string(k));
            // h = 0 is passed even for KAP3, whose quantile uses -0.4 whatever is stored (see
            // KappaSpecialCasesMatchClosedForms).
            const Parameters p{10.0, 2.0, k, 0.0};
            double previous = -kInf;
            for (double f : F) {
                const double x = lmom::Quantile(grid.d, p, f);
                ASSERT_TRUE(std::isfinite(x)) << "F = " << f;
                EXPECT_GT(x, previous) << "F = " << f;
                previous = x;
                EXPECT_NEAR(lmom::Cdf(grid.d, p, x), f, 1e-12) << "F = " << f;
            }
        }
    }
}

TEST(RoundTrip, FourParameterKappa)
{
    const double F[] = {0.001, 0.01, 0.1, 0.5, 0.9, 0.99, 0.999};
    // The pairs include h = 0 (GEV), k = h = 1 (uniform), k = h = 0 and k = h = 1e-12, so
    // QuantileKappa4 and CdfKappa4 must agree at and right beside their limiting forms.
    const Parameters cases[] = {{0, 1, -0.5, -0.8}, {0, 1, 0.2, -0.4}, {0, 1, 0.3, 0},
                                {0, 1, 0.5, 0.5},   {0, 1, -0.3, 1.2}, {0, 1, 0, -2},
                                {0, 1, 1, 1},       {0, 1, 0, 0},      {0, 1, 1e-12, 1e-12}};
    for (const Parameters& p : cases) {
        SCOPED_TRACE("k " + std::to_string(p.shape) + " h " + std::to_string(p.h));
        double previous = -kInf;
        for (double f : F) {
            const double x = lmom::QuantileKappa4(p, f);
            ASSERT_TRUE(std::isfinite(x));
            EXPECT_GT(x, previous);
            previous = x;
            EXPECT_NEAR(lmom::CdfKappa4(p, x), f, 1e-12);
        }
    }
}

// ---------------------------------------------------------------------------
// Quantile and distribution functions: special cases, bounds, invalid input.

TEST(Quantile, KappaSpecialCasesMatchClosedForms)
{
    // h = -1: GLO; h = 0: GEV; h = 1: GPA (Hosking, 1994), written out here.
    for (double F : {0.001, 0.1, 0.5, 0.9, 0.999}) {
        // With location 5, scale 2 and k = 0.2 these are the GLO, GEV and GPA quantiles written
        // out; for example the GPA at F = 0.5 is 5 + 10 (1 - 0.5^0.2) = 5 + 10 * 0.1294 = 6.294.
        const double k = 0.2;
        const double glo = 5 + 2 * (1 - std::pow((1 - F) / F, k)) / k;
        const double gev = 5 + 2 * (1 - std::pow(-std::log(F), k)) / k;
        const double gpa = 5 + 2 * (1 - std::pow(1 - F, k)) / k;
        EXPECT_NEAR(lmom::QuantileKappa4({5, 2, k, -1}, F), glo, 1e-12);
        EXPECT_NEAR(lmom::QuantileKappa4({5, 2, k, 0}, F), gev, 1e-12);
        EXPECT_NEAR(lmom::QuantileKappa4({5, 2, k, 1}, F), gpa, 1e-12);
        EXPECT_NEAR(lmom::QuantileGlo({5, 2, k, 0}, F), glo, 1e-12);
        EXPECT_NEAR(lmom::QuantileGev({5, 2, k, 0}, F), gev, 1e-12);
        EXPECT_NEAR(lmom::QuantileGpa({5, 2, k, 0}, F), gpa, 1e-12);
        EXPECT_NEAR(lmom::QuantileGumbel({5, 2, 0, 0}, F), 5 - 2 * std::log(-std::log(F)), 1e-12);
        // KAP3 always uses h = -0.4, whatever the stored second shape.
        EXPECT_EQ(lmom::QuantileKap3({5, 2, k, 0}, F), lmom::QuantileKappa4({5, 2, k, -0.4}, F));
    }
}

TEST(Quantile, PearsonType3SmallSkewness)
{
    // Standardised PE3 quantiles (mean 0, sd 1) from the gamma distribution
    // function by quadrature and root finding (mpmath, 40 digits). Gamma shapes
    // 4e4 and 4e8 lie where a careless incomplete gamma goes astray.
    struct Case {
        double gamma, F, x;
    };
    // Gamma = -0.01 mirrors +0.01, since x(F; -gamma) = -x(1 - F; gamma), as the 0.999/0.001 and
    // 0.5 pairs show; the gamma shapes 4e4 and 4e8 follow from 4/gamma^2 at gamma 0.01 and 1e-4.
    const Case cases[] = {
        {0.01, 0.5, -0.001666664197508328},  {0.01, 0.99, 2.333698448919402},
        {0.01, 0.999, 3.104486953709038},    {-0.01, 0.001, -3.104486953709038},
        {-0.01, 0.5, 0.001666664197508328},  {1e-4, 0.5, -1.666666666419753e-5},
        {1e-4, 0.99, 2.326421405358114},     {1e-4, 0.999, 3.090374798976661},
    };
    for (const Case& c : cases) {
        const Parameters p{0, 1, c.gamma, 0};
        const double x = lmom::QuantilePe3(p, c.F);
        EXPECT_NEAR(x, c.x, 1e-10) << "gamma " << c.gamma << " F " << c.F;
        EXPECT_NEAR(lmom::CdfPe3(p, c.x), c.F, 1e-12) << "gamma " << c.gamma << " F " << c.F;
    }
    // Below |gamma| = 1e-6 the normal distribution: x(0.975) = 1.959964.
    EXPECT_NEAR(lmom::QuantilePe3({0, 1, 1e-7, 0}, 0.975), 1.959963984540054, 1e-12);
}

TEST(Quantile, SupportBoundsAtZeroAndOne)
{
    struct Case {
        const char* name;
        Distribution d;
        Parameters p;
        double atZero, atOne;
    };
    // GLO k = 0.2 tops out at 10 + 2/0.2 = 20; GEV k = ±0.25 ends at 10 ± 8, GNO k = ∓0.5 at 10 ±
    // 4, and PE3 gamma = ±0.5 at 10 ∓ 2*2/0.5 = 10 ∓ 8. GPA k = 0.5 tops out at 10 + 2/0.5 = 14,
    // and KAP3 with k = 0.5 uses h = -0.4, so its lower end is unbounded.
    const Case cases[] = {
        {"GLO k > 0", Distribution::GLO, {10, 2, 0.2, 0}, -kInf, 20},
        {"GLO k < 0", Distribution::GLO, {10, 2, -0.2, 0}, 0, kInf},
        {"Gumbel", Distribution::Gumbel, {10, 2, 0, 0}, -kInf, kInf},
        {"GEV k > 0", Distribution::GEV, {10, 2, 0.25, 0}, -kInf, 18},
        {"GEV k < 0", Distribution::GEV, {10, 2, -0.25, 0}, 2, kInf},
        {"GNO k < 0", Distribution::GNO, {10, 2, -0.5, 0}, 6, kInf},
        {"GNO k > 0", Distribution::GNO, {10, 2, 0.5, 0}, -kInf, 14},
        {"PE3 gamma > 0", Distribution::PE3, {10, 2, 0.5, 0}, 2, kInf},
        {"PE3 gamma < 0", Distribution::PE3, {10, 2, -0.5, 0}, -kInf, 18},
        {"PE3 normal", Distribution::PE3, {10, 2, 0, 0}, -kInf, kInf},
        {"GPA k > 0", Distribution::GPA, {10, 2, 0.5, 0}, 10, 14},
        {"GPA k < 0", Distribution::GPA, {10, 2, -0.5, 0}, 10, kInf},
        // Lower bound xi + alpha (1 - h^-k)/k = 10 + 4 (1 - 2) = 6.
        {"kappa h > 0", Distribution::Kappa4, {10, 2, 0.5, 0.25}, 6, 14},
        {"kappa h < 0, k < 0", Distribution::Kappa4, {10, 2, -0.5, -0.4}, 6, kInf},
        {"KAP3 k > 0", Distribution::KAP3, {10, 2, 0.5, 0}, -kInf, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(lmom::Quantile(c.d, c.p, 0.0), c.atZero);
        EXPECT_DOUBLE_EQ(lmom::Quantile(c.d, c.p, 1.0), c.atOne);
        // Outside the support the distribution function is 0 or 1.
        if (std::isfinite(c.atZero)) {
            EXPECT_EQ(lmom::Cdf(c.d, c.p, c.atZero - 1.0), 0.0);
        }
        if (std::isfinite(c.atOne)) {
            EXPECT_EQ(lmom::Cdf(c.d, c.p, c.atOne + 1.0), 1.0);
        }
        // Infinite arguments must give exactly 0 and 1 in every case, whether or not the support
        // is bounded.
        EXPECT_EQ(lmom::Cdf(c.d, c.p, -kInf), 0.0);
        EXPECT_EQ(lmom::Cdf(c.d, c.p, kInf), 1.0);
    }
}

TEST(Quantile, InvalidParametersOrArgumentsGiveNaN)
{
    const Distribution all[] = {Distribution::GLO, Distribution::Gumbel, Distribution::GEV,
                                Distribution::GNO, Distribution::PE3,    Distribution::GPA,
                                Distribution::KAP3, Distribution::Kappa4};
    for (Distribution d : all) {
        SCOPED_TRACE(Name(d));
        // This good set is valid for all eight codes, Kappa4 included with h = -0.3. F outside [0,
        // 1] or NaN gives NaN, while 0 and 1 themselves are allowed (see
        // SupportBoundsAtZeroAndOne).
        const Parameters good{10, 2, 0.1, -0.3};
        for (double F : {-0.1, 1.1, kNaN})
            EXPECT_TRUE(std::isnan(lmom::Quantile(d, good, F))) << F;
        EXPECT_TRUE(std::isnan(lmom::Cdf(d, good, kNaN)));
        // ValidParameters must reject a zero, negative or infinite scale and a NaN location for
        // every distribution, and both functions must then return NaN.
        for (const Parameters& bad : {Parameters{10, 0, 0.1, 0}, Parameters{10, -2, 0.1, 0},
                                      Parameters{kNaN, 2, 0.1, 0}, Parameters{10, kInf, 0.1, 0}}) {
            EXPECT_FALSE(lmom::ValidParameters(d, bad));
            EXPECT_TRUE(std::isnan(lmom::Quantile(d, bad, 0.5)));
            EXPECT_TRUE(std::isnan(lmom::Cdf(d, bad, 10.0)));
        }
        EXPECT_TRUE(lmom::ValidParameters(d, good));
    }
    // A NaN second shape makes Kappa4 invalid.
    EXPECT_FALSE(lmom::ValidParameters(Distribution::Kappa4, {10, 2, 0.1, kNaN}));
    EXPECT_TRUE(lmom::ValidParameters(Distribution::KAP3, {10, 2, 0.1, kNaN}));  // h not used
}

}  // namespace
