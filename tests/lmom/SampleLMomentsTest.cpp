#include "series/lmom/SampleLMoments.h"

#include "lmom/StationAnnualMaxima.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using lmom::LMoments;
using lmom::SampleLMoments;
using lmom::Status;

struct SampleCase {
    const char* name;
    std::vector<double> x;
    LMoments expected;
    double tolerance;
};

// Expected values follow from the definition of the L-moments as U-statistics
// (averages over all subsamples of size r of the r-th difference of order
// statistics), worked out independently of the code.
const SampleCase kSampleCases[] = {
    // 1..10: l1 = 5.5, l2 = (n+1)/6 = 11/6, a symmetric evenly spaced sample
    // has t3 = t5 = 0 and t4 = 0.
    {"one_to_ten", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {5.5, 11.0 / 6.0, 0.0, 0.0, 0.0}, 1e-13},
    {"ten_flows",
     {12.5, 17.3, 21.0, 9.8, 30.2, 15.1, 25.7, 11.4, 19.9, 42.6},
     {20.55, 5.701111, 0.299065, 0.183047, 0.152504},
     1e-6},
};

TEST(SampleLMoments, UnbiasedEstimatesMatchTheDefinition)
{
    for (const SampleCase& c : kSampleCases) {
        SCOPED_TRACE(c.name);
        std::vector<double> x = c.x;
        std::sort(x.begin(), x.end());
        LMoments lm;
        ASSERT_EQ(SampleLMoments(x.data(), int(x.size()), lm), Status::Ok);
        EXPECT_NEAR(lm.l1, c.expected.l1, c.tolerance);
        EXPECT_NEAR(lm.l2, c.expected.l2, c.tolerance);
        EXPECT_NEAR(lm.t3, c.expected.t3, c.tolerance);
        EXPECT_NEAR(lm.t4, c.expected.t4, c.tolerance);
        EXPECT_NEAR(lm.t5, c.expected.t5, c.tolerance);
    }
}

TEST(SampleLMoments, SampleStationAnnualMaxima)
{
    std::vector<double> x = lmomtest::ReadStationAnnualMaxima();
    ASSERT_EQ(x.size(), 30u);
    std::sort(x.begin(), x.end());
    double xmom[5];
    ASSERT_EQ(SampleLMoments(x.data(), int(x.size()), xmom, 5), Status::Ok);
    // Values stated for the station's 30 annual maxima (independent computation).
    EXPECT_NEAR(xmom[0], 102.960067, 1e-6);
    EXPECT_NEAR(xmom[1], 20.173382, 1e-6);
    EXPECT_NEAR(xmom[2], 0.0922261, 1e-7);
    EXPECT_NEAR(xmom[3], 0.1739130, 1e-7);
    EXPECT_NEAR(xmom[4], 0.0376072, 1e-7);
    EXPECT_NEAR(xmom[1] / xmom[0], 0.1959340, 1e-7);  // L-CV
}

TEST(SampleLMoments, LargeOffsetDoesNotDisturbHigherMoments)
{
    // Shifting the data leaves l2..l5 unchanged; the 1..10 sample moved by 1e8.
    std::vector<double> x;
    for (int i = 1; i <= 10; ++i)
        x.push_back(1e8 + i);
    LMoments lm;
    ASSERT_EQ(SampleLMoments(x.data(), int(x.size()), lm), Status::Ok);
    EXPECT_DOUBLE_EQ(lm.l1, 1e8 + 5.5);
    EXPECT_NEAR(lm.l2, 11.0 / 6.0, 1e-12);
    EXPECT_NEAR(lm.t3, 0.0, 1e-13);
    EXPECT_NEAR(lm.t4, 0.0, 1e-13);
}

TEST(SampleLMoments, PlottingPositionEstimator)
{
    // x = 1, 2, 3, 4 with p_j = (j - 0.35) / 4 (a = -0.35, b = 0), by hand:
    // b0 = 2.5, b1 = (0.65*1 + 1.65*2 + 2.65*3 + 3.65*4) / 16 = 1.65625,
    // l2 = 2 b1 - b0 = 0.8125.
    const double x[] = {1, 2, 3, 4};
    double xmom[2];
    ASSERT_EQ(SampleLMoments(x, 4, xmom, 2, -0.35, 0.0), Status::Ok);
    EXPECT_DOUBLE_EQ(xmom[0], 2.5);
    EXPECT_NEAR(xmom[1], 0.8125, 1e-15);
}

TEST(SampleLMoments, InvalidInputsGiveAStatusAndZeros)
{
    const double x[] = {1, 2, 3, 4};
    const double equal[] = {7, 7, 7, 7, 7, 7};
    struct Case {
        const char* name;
        const double* x;
        int n;
        int nmom;
        double a, b;
        Status expected;
    };
    const Case cases[] = {
        {"fewer values than moments", x, 4, 5, 0, 0, Status::InvalidArgument},
        {"no values", x, 0, 1, 0, 0, Status::InvalidArgument},
        {"null sample", nullptr, 4, 2, 0, 0, Status::InvalidArgument},
        {"too many moments", x, 4, 6, 0, 0, Status::InvalidArgument},
        {"no moments", x, 4, 0, 0, 0, Status::InvalidArgument},
        {"plotting position a >= b", x, 4, 2, 0.5, 0.5, Status::InvalidArgument},
        {"plotting position a <= -1", x, 4, 2, -1.0, 0.0, Status::InvalidArgument},
        {"all values equal", equal, 6, 5, 0, 0, Status::InvalidLMoments},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double xmom[6] = {9, 9, 9, 9, 9, 9};
        EXPECT_EQ(SampleLMoments(c.x, c.n, xmom, c.nmom, c.a, c.b), c.expected);
        // An output of unknown length (nmom out of range) is left alone.
        const int cleared = (c.nmom >= 1 && c.nmom <= 5) ? c.nmom : 0;
        for (int r = 0; r < 6; ++r)
            EXPECT_EQ(xmom[r], r < cleared ? 0.0 : 9.0);
    }
}

}  // namespace
