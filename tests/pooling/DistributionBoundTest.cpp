#include "pooling/DistributionBound.h"

#include <gtest/gtest.h>

#include "series/ParameterSet.h"

namespace
{

struct BoundCase
{
    const char* name;
    int code;
    double location, scale, shape;
    bool hasBound;
    double bound;
};

// By hand from each distribution's range: xi + alpha / k for the GL, GEV,
// LN3 (generalised normal form) and KAP3 (h = -0.4 < 0) families; the GP
// runs from xi to xi + alpha / k for k > 0 and from xi upwards for k <= 0;
// the P3 (mean, sd, skewness g) starts or ends at mean - 2 sd / g.
const BoundCase kCases[] = {
    {"GL upper", 0, 1.0, 0.2, 0.1, true, 3.0},
    {"GL lower", 0, 1.0, 0.2, -0.1, true, -1.0},
    {"GL unbounded", 0, 1.0, 0.2, 0.0, false, 0.0},
    {"Gumbel", 1, 1.0, 0.2, 0.0, false, 0.0},
    {"GEV lower", 2, 0.9, 0.25, -0.05, true, -4.1},
    {"LN3", 3, 1.0, 0.3, -0.2, true, -0.5},
    {"P3 positive skew", 4, 1.0, 0.25, 0.5, true, 0.0},
    {"P3 negative skew", 4, 1.0, 0.25, -1.0, true, 1.5},
    {"P3 normal", 4, 1.0, 0.25, 0.0, false, 0.0},
    {"GP upper", 5, 0.5, 0.6, 0.2, true, 3.5},
    {"GP negative shape", 5, 0.5, 0.6, -0.2, true, 0.5},
    {"GP exponential", 5, 0.5, 0.6, 0.0, true, 0.5},
    {"KAP3", 6, 0.8, 0.3, 0.25, true, 2.0},
    {"GL NFY", 7, 1.0, 0.2, -0.2, true, 0.0},
    {"user distribution", 8, 1.0, 0.2, 0.1, false, 0.0},
    {"negative code", -1, 1.0, 0.2, 0.1, false, 0.0},
};

TEST(DistributionBoundTest, Bounds)
{
    for (const BoundCase& c : kCases)
    {
        SCOPED_TRACE(c.name);
        double bound = -99.0;
        EXPECT_EQ(GetDistributionBound(c.code, c.location, c.scale, c.shape, bound), c.hasBound);
        EXPECT_NEAR(bound, c.bound, 1e-12);

        ParameterSet set;
        set.p1 = c.location;
        set.p2 = c.scale;
        set.p3 = c.shape;
        set.status = ParameterSet::kFitted;
        bound = -99.0;
        EXPECT_EQ(GetDistributionBound(c.code, set, bound), c.hasBound);
        EXPECT_NEAR(bound, c.bound, 1e-12);
    }
}

TEST(DistributionBoundTest, UnfittedSetHasNoBound)
{
    ParameterSet set;
    set.p1 = 1.0;
    set.p2 = 0.2;
    set.p3 = 0.1;
    set.status = ParameterSet::kNotFitted;
    double bound = -99.0;
    EXPECT_FALSE(GetDistributionBound(0, set, bound));
    EXPECT_EQ(bound, 0.0);
}

}  // namespace
