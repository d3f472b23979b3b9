#pragma once

// Helpers of the sample L-moment and fitting tests.

#include "lmom/FitTestSupport.h"

#include <gtest/gtest.h>

namespace fitting_test
{

// The six L-moment outputs and the result, preset to values no routine gives.
struct SixLMoments
{
    double l1 = -1, l2 = -1, t3 = -1, t4 = -1, lcv = -1, t5 = -1;
    int result = -1;
};

// The sample L-moments of the sample station's 30 annual maxima: issue values,
// from the U-statistic definition (the float inputs move them by about 1e-8
// relative).
inline void ExpectSampleStationLMoments(const SixLMoments& m)
{
    using lmomtest::NearRelative;
    EXPECT_EQ(m.result, 1);
    EXPECT_TRUE(NearRelative(m.l1, 102.960067, 1e-6));
    EXPECT_TRUE(NearRelative(m.l2, 20.173382, 1e-6));
    EXPECT_TRUE(NearRelative(m.t3, 0.0922261, 1e-5));
    EXPECT_TRUE(NearRelative(m.t4, 0.1739130, 1e-5));
    EXPECT_TRUE(NearRelative(m.t5, 0.0376072, 1e-5));
    EXPECT_TRUE(NearRelative(m.lcv, 0.1959340, 1e-6));
}

}  // namespace fitting_test
