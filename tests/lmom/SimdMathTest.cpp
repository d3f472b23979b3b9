#include "series/lmom/SimdMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#pragma GCC diagnostic ignored "-Wpsabi"  // 256-bit vectors passed by value inline only

namespace {

using lmom::simd::Double4;

// Distance in units in the last place between two finite doubles of one sign.
double UlpDistance(double a, double b)
{
    std::int64_t ia, ib;
    std::memcpy(&ia, &a, sizeof ia);
    std::memcpy(&ib, &b, sizeof ib);
    return std::abs(static_cast<double>(ia - ib));
}

// The system library's log and exp are correctly rounded to within about
// half a unit; the fdlibm methods are within one unit of the exact value,
// so the two may differ by at most one unit.
constexpr double kMaxUlps = 1.0;

TEST(SimdMath, LogMatchesLibraryAcrossTheRange)
{
    struct Range {
        double from, to;
    };
    // Uniforms of the simulations, the (1 - F^h)/h values, and the extremes.
    const Range ranges[] = {{4.6e-10, 1.0}, {0.5, 2.0}, {1e-300, 1e300}, {0.999999, 1.000001}};
    for (const Range& r : ranges) {
        constexpr int kPoints = 4000;
        const double ratio = std::exp((std::log(r.to) - std::log(r.from)) / (kPoints - 1));
        double x = r.from;
        for (int i = 0; i < kPoints; i += 4) {
            Double4 v;
            for (int l = 0; l < 4; ++l, x *= ratio)
                v[l] = x;
            ASSERT_TRUE(lmom::simd::LogInRange(v));
            const Double4 got = lmom::simd::Log4(v);
            for (int l = 0; l < 4; ++l) {
                const double expected = std::log(v[l]);
                if (expected == 0.0)
                    EXPECT_EQ(got[l], 0.0);
                else
                    EXPECT_LE(UlpDistance(got[l], expected), kMaxUlps) << "log " << v[l];
            }
        }
    }
}

TEST(SimdMath, ExpMatchesLibraryAcrossTheRange)
{
    constexpr int kPoints = 40000;
    const double from = -lmom::simd::kExp4Limit;
    const double step = 2.0 * lmom::simd::kExp4Limit / (kPoints - 1);
    for (int i = 0; i < kPoints; i += 4) {
        Double4 v;
        for (int l = 0; l < 4; ++l)
            v[l] = from + (i + l) * step;
        ASSERT_TRUE(lmom::simd::ExpInRange(v));
        const Double4 got = lmom::simd::Exp4(v);
        for (int l = 0; l < 4; ++l)
            EXPECT_LE(UlpDistance(got[l], std::exp(v[l])), kMaxUlps) << "exp " << v[l];
    }
    const Double4 exact = lmom::simd::Exp4(Double4{0.0, 1.0, -1.0, 0.6931471805599453});
    EXPECT_EQ(exact[0], 1.0);
    EXPECT_LE(UlpDistance(exact[1], 2.718281828459045), kMaxUlps);
    EXPECT_LE(UlpDistance(exact[2], 0.36787944117144233), kMaxUlps);
    EXPECT_LE(UlpDistance(exact[3], 2.0), kMaxUlps);
}

TEST(SimdMath, RangeChecksRejectWhatTheFunctionsCannotTake)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const Double4 rejectedByLog[] = {{1.0, 0.0, 1.0, 1.0}, {1.0, 1.0, -2.0, 1.0},
                                     {1.0, 1.0, 1.0, kNaN}, {kInf, 1.0, 1.0, 1.0},
                                     {1e-310, 1.0, 1.0, 1.0}};
    for (const Double4& v : rejectedByLog)
        EXPECT_FALSE(lmom::simd::LogInRange(v));
    const Double4 rejectedByExp[] = {{0.0, 701.0, 0.0, 0.0}, {-701.0, 0.0, 0.0, 0.0},
                                     {0.0, 0.0, kNaN, 0.0}};
    for (const Double4& v : rejectedByExp)
        EXPECT_FALSE(lmom::simd::ExpInRange(v));
}

}  // namespace
