#include "series/lmom/RegionalTest.h"

#include "series/lmom/LgmRandom.h"

#include "lmom/CascadesRegion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace {

using lmom::RegionalTest;
using lmom::RegionalTestInput;
using lmom::RegionalTestResult;
using lmom::RegionalTestStatus;

// Hosking's North Cascades example as the pooling group passes it.
class CascadesRegionalTest : public ::testing::Test {
protected:
    CascadesRegionalTest()
    {
        input.recordLengths = lengths;
        input.siteRows = rows;
        input.seed = 619145091.0;
        input.simulations = 500;
    }

    std::vector<int> lengths = lmomtest::CascadesLengths();
    std::vector<double> rows = lmomtest::CascadesRows();
    RegionalTestInput input;
};

TEST_F(CascadesRegionalTest, PublishedExample)
{
    const RegionalTestResult r = RegionalTest(input);
    ASSERT_EQ(r.status, RegionalTestStatus::Ok);

    // Regional weighted means (printed 0.1103, 0.0279, 0.1366; these are the
    // record-length-weighted averages of the rows to six places).
    EXPECT_EQ(r.regional[0], 1.0);
    EXPECT_NEAR(r.regional[1], 0.110298, 1e-6);
    EXPECT_NEAR(r.regional[2], 0.027859, 1e-6);
    EXPECT_NEAR(r.regional[3], 0.136613, 1e-6);

    // Kappa the regions are simulated from (printed 0.9542, 0.1533, 0.1236, -0.2955).
    EXPECT_EQ(r.kappaStatus, lmom::Kappa4FitStatus::Ok);
    EXPECT_FALSE(r.simulatedFromGlo);
    EXPECT_NEAR(r.kappa.location, 0.95416, 1e-5);
    EXPECT_NEAR(r.kappa.scale, 0.15327, 1e-5);
    EXPECT_NEAR(r.kappa.shape, 0.12359, 1e-5);
    EXPECT_NEAR(r.kappa.h, -0.29549, 1e-5);

    // Discordancy, recomputed to three decimals from the published rows.
    const double d[] = {0.597, 1.018, 0.379, 0.228, 0.931, 2.634, 2.120, 0.451, 0.111, 1.615,
                        2.078, 1.521, 0.314, 1.297, 1.577, 0.285, 1.039, 0.428, 0.376};
    ASSERT_EQ(r.discordancy.size(), 19u);
    for (std::size_t i = 0; i < 19; ++i)
        EXPECT_NEAR(r.discordancy[i], d[i], 0.001) << "site " << i + 1;

    // Heterogeneity. Observed V from the rows to six places (printed 0.0104,
    // 0.0339, 0.0405); simulated means and deviations as printed to four
    // places; H printed 0.62, -1.49, -2.37, an independent transcription of
    // the procedure with this generator and draw order gives 0.61654,
    // -1.49150, -2.36750.
    const double vObserved[] = {0.010438, 0.033923, 0.040468};
    const double vMean[] = {0.0095, 0.0447, 0.0578};
    const double vSd[] = {0.0016, 0.0072, 0.0073};
    const double h[] = {0.61654, -1.49150, -2.36750};
    for (int m = 0; m < 3; ++m) {
        EXPECT_NEAR(r.vObserved[m], vObserved[m], 1e-6) << "V" << m + 1;
        EXPECT_NEAR(r.vMean[m], vMean[m], 0.00005) << "V" << m + 1;
        EXPECT_NEAR(r.vSd[m], vSd[m], 0.00005) << "V" << m + 1;
        EXPECT_NEAR(r.h[m], h[m], 0.01) << "H" << m + 1;
    }

    // Goodness of fit. t4 of the fitted GLO, GEV, GNO, PE3, GPA (printed
    // 0.167, 0.111, 0.123, 0.123, 0.006; exact from the fitted parameters
    // 0.167313, 0.110998, 0.123212, 0.122831, 0.006313). Z with the exact
    // t4 3.460, -2.912, -1.530, -1.573, -14.756 (printed with the polynomial
    // approximations of t4: 3.46, -2.94, -1.51, -1.60, -14.75).
    const double tau4[] = {0.167313, 0.110998, 0.123212, 0.122831, 0.006313};
    const double z[] = {3.460, -2.912, -1.530, -1.573, -14.756};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(r.candidateStatus[c], lmom::Status::Ok) << c;
        EXPECT_NEAR(r.candidateTau4[c], tau4[c], 1e-6) << c;
        EXPECT_NEAR(r.z[c], z[c], 0.005) << c;
    }
    // Z is (t4 candidate - t4 regional + B4) / sigma4 for every candidate.
    for (int c = 0; c < lmom::kCandidateCount; ++c)
        EXPECT_NEAR(r.z[c], (r.candidateTau4[c] - r.regional[3] + r.tau4Bias) / r.tau4Sd, 1e-12);

    // Regional GNO (0.994, 0.195, -0.057) and PE3 (1.000, 0.196, 0.171), as printed.
    const double* gno = &r.candidateParameters[2 * lmom::kCandidateParameterPlaces];
    const double* pe3 = &r.candidateParameters[3 * lmom::kCandidateParameterPlaces];
    EXPECT_NEAR(gno[0], 0.994, 0.0005);
    EXPECT_NEAR(gno[1], 0.195, 0.0005);
    EXPECT_NEAR(gno[2], -0.057, 0.0005);
    EXPECT_NEAR(pe3[0], 1.000, 0.0005);
    EXPECT_NEAR(pe3[1], 0.196, 0.0005);
    EXPECT_NEAR(pe3[2], 0.171, 0.0005);
    // KAP3 carries its fixed second shape.
    EXPECT_EQ(r.candidateParameters[5 * lmom::kCandidateParameterPlaces + 3], lmom::kKappa3SecondShape);
}

TEST_F(CascadesRegionalTest, DrawsContinueOneSequence)
{
    // 500 regions of sum n_i values each: the next seed is
    // 619145091 * 16807^(500 sum n_i) mod (2^31 - 1), here taken step by step.
    int perRegion = 0;
    for (int n : lengths)
        perRegion += n;
    std::uint64_t state = 619145091;
    for (int i = 0; i < 500 * perRegion; ++i)
        state = state * 16807 % 2147483647;
    const RegionalTestResult r = RegionalTest(input);
    EXPECT_EQ(r.nextSeed, static_cast<double>(state));
}

TEST_F(CascadesRegionalTest, SameResultOnAnyNumberOfThreads)
{
    // 37 regions do not divide evenly into the blocks the workers take.
    for (int simulations : {500, 37}) {
        input.simulations = simulations;
        input.maxThreads = 1;
        const RegionalTestResult one = RegionalTest(input);
        for (int threads : {2, 3, 7, 16}) {
            SCOPED_TRACE(::testing::Message() << simulations << " regions, " << threads << " threads");
            input.maxThreads = threads;
            const RegionalTestResult r = RegionalTest(input);
            EXPECT_EQ(r.vMean, one.vMean);
            EXPECT_EQ(r.vSd, one.vSd);
            EXPECT_EQ(r.h, one.h);
            EXPECT_EQ(r.z, one.z);
            EXPECT_EQ(r.tau4Sd, one.tau4Sd);
            EXPECT_EQ(r.nextSeed, one.nextSeed);
        }
    }
}

TEST_F(CascadesRegionalTest, QuantilesOfTheCandidates)
{
    // Regional GNO quantiles published with the example (F = 0.01, 0.5, 0.99, 0.999).
    const std::vector<double> probabilities = {0.01, 0.5, 0.99, 0.999};
    const double gno[] = {0.569, 0.994, 1.480, 1.654};
    input.probabilities = probabilities;
    input.simulations = 2;
    const RegionalTestResult r = RegionalTest(input);
    ASSERT_EQ(r.candidateQuantiles.size(), lmom::kCandidateCount * probabilities.size());
    for (std::size_t q = 0; q < probabilities.size(); ++q)
        EXPECT_NEAR(r.candidateQuantiles[2 * probabilities.size() + q], gno[q], 0.0005) << q;
}

TEST(RegionalTest, SmallGroups)
{
    // Rows of three sites with different ratios; each group uses the first n.
    const std::vector<int> lengths = {30, 45, 25};
    const std::vector<double> rows = {100.0, 0.20, 0.15, 0.16, 0.02,  //
                                      80.0,  0.25, 0.10, 0.14, 0.01,  //
                                      120.0, 0.18, 0.20, 0.19, 0.03};
    for (std::size_t n = 1; n <= 3; ++n) {
        RegionalTestInput in;
        in.recordLengths = std::span(lengths).first(n);
        in.siteRows = std::span(rows).first(n * lmom::kSiteRowSize);
        in.simulations = 50;
        const RegionalTestResult r = RegionalTest(in);
        for (double d : r.discordancy)
            EXPECT_EQ(d, 1.0) << n << " sites";
        for (int c = 0; c < lmom::kCandidateCount; ++c)
            EXPECT_TRUE(std::isfinite(r.z[c])) << n << " sites";
        if (n == 1) {
            // One site has no between-site dispersion to measure.
            EXPECT_EQ(r.status, RegionalTestStatus::SingleSite);
            for (int m = 0; m < 3; ++m)
                EXPECT_TRUE(std::isnan(r.h[m]));
        } else {
            EXPECT_EQ(r.status, RegionalTestStatus::Ok) << n << " sites";
            for (int m = 0; m < 3; ++m)
                EXPECT_TRUE(std::isfinite(r.h[m])) << n << " sites";
        }
    }
}

TEST(RegionalTest, AboveTheGloLineSimulatesTheGlo)
{
    // Regional t3 = 0.1, t4 = 0.25 > (1 + 5 t3^2)/6 = 0.175: no kappa. The
    // GLO fitted to (1, t, t3) (Hosking & Wallis, 1997, Appendix A.7):
    // k = -t3, alpha = t sin(k pi)/(k pi), xi = 1 - alpha (1/k - pi/sin(k pi)).
    const std::vector<int> lengths = {40, 40, 40, 40};
    const std::vector<double> rows = {10.0, 0.20, 0.08, 0.24, 0.0,  //
                                      12.0, 0.22, 0.12, 0.26, 0.0,  //
                                      9.0,  0.18, 0.09, 0.25, 0.0,  //
                                      11.0, 0.20, 0.11, 0.25, 0.0};
    RegionalTestInput in;
    in.recordLengths = lengths;
    in.siteRows = rows;
    in.simulations = 100;
    const RegionalTestResult r = RegionalTest(in);
    ASSERT_EQ(r.status, RegionalTestStatus::Ok);
    EXPECT_EQ(r.kappaStatus, lmom::Kappa4FitStatus::AboveGloLine);
    EXPECT_TRUE(r.simulatedFromGlo);
    const double k = -0.1;
    const double s = std::sin(k * std::numbers::pi);
    const double alpha = 0.2 * s / (k * std::numbers::pi);
    EXPECT_NEAR(r.kappa.shape, k, 1e-12);
    EXPECT_NEAR(r.kappa.scale, alpha, 1e-12);
    EXPECT_NEAR(r.kappa.location, 1.0 - alpha * (1.0 / k - std::numbers::pi / s), 1e-12);
    EXPECT_EQ(r.kappa.h, -1.0);
}

TEST_F(CascadesRegionalTest, InvalidInput)
{
    struct Case {
        const char* name;
        void (*change)(RegionalTestInput&, std::vector<int>&, std::vector<double>&);
        RegionalTestStatus status;
    };
    const Case cases[] = {
        {"one simulation", [](auto& in, auto&, auto&) { in.simulations = 1; },
         RegionalTestStatus::InvalidInput},
        {"record of three", [](auto&, auto& n, auto&) { n[4] = 3; }, RegionalTestStatus::InvalidInput},
        {"rows do not match", [](auto& in, auto&, auto& rows) {
             in.siteRows = std::span(rows).first(rows.size() - 1); },
         RegionalTestStatus::InvalidInput},
        {"no sites", [](auto& in, auto&, auto&) { in.recordLengths = {}; in.siteRows = {}; },
         RegionalTestStatus::InvalidInput},
        {"t4 not a number", [](auto&, auto&, auto& rows) { rows[8] = std::nan(""); },
         RegionalTestStatus::InvalidInput},
        {"plotting position a >= b", [](auto& in, auto&, auto&) { in.a = 0.5; in.b = 0.1; },
         RegionalTestStatus::InvalidInput},
        {"seed zero", [](auto& in, auto&, auto&) { in.seed = 0.0; }, RegionalTestStatus::InvalidSeed},
        {"fractional seed", [](auto& in, auto&, auto&) { in.seed = 12.5; },
         RegionalTestStatus::InvalidSeed},
    };
    for (const Case& c : cases) {
        std::vector<int> n = lengths;
        std::vector<double> r = rows;
        RegionalTestInput in = input;
        in.recordLengths = n;
        in.siteRows = r;
        c.change(in, n, r);
        EXPECT_EQ(RegionalTest(in).status, c.status) << c.name;
    }
}

}  // namespace
