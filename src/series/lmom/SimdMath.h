#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

// Natural logarithm and exponential of four doubles at a time, for the inner
// loops of the simulations.
//
// Written with GCC vector types: the compiler emits SSE2 pairs for the base
// instruction set and whole 256-bit operations in functions built for AVX2.
// Every lane goes through the same IEEE operations (no fused multiply-add),
// so the results are the same bit for bit on every instruction set.
//
// Method: the argument reductions and minimax polynomials of the freely
// distributable fdlibm (Sun Microsystems, 1993) e_log.c and e_exp.c, which
// are within one unit in the last place of the exact result.
//
// Domains (not checked; callers test their arguments with the InRange
// functions and take another path for lanes outside them):
//   Log4: positive normal numbers;  Exp4: |x| <= kExp4Limit.

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"  // 256-bit vectors passed by value inline only

namespace lmom::simd {

using Double4 = double __attribute__((vector_size(32)));
using Int4 = std::int64_t __attribute__((vector_size(32)));

// Largest |x| for Exp4: the result and 2^k stay normal and finite.
inline constexpr double kExp4Limit = 700.0;
// 1.5 * 2^52: a double of this size has unit spacing, so adding and
// subtracting it rounds to the nearest integer, and the integer sits in the
// low bits of the sum's representation. Used in place of vector
// integer-double conversions, which AVX2 lacks.
inline constexpr double kRoundShift = 6755399441055744.0;

// Smallest positive normal and largest finite double.
inline constexpr double kSmallestNormal = 2.2250738585072014e-308;
inline constexpr double kLargestFinite = 1.7976931348623157e308;

[[gnu::always_inline]] inline Double4 Load4(const double* p)
{
    Double4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

[[gnu::always_inline]] inline void Store4(double* p, Double4 v)
{
    std::memcpy(p, &v, sizeof v);
}

[[gnu::always_inline]] inline Int4 Bits(Double4 v)
{
    Int4 b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

[[gnu::always_inline]] inline Double4 FromBits(Int4 b)
{
    Double4 v;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

// True when every lane of a comparison result is true (all bits set).
[[gnu::always_inline]] inline bool AllTrue(Int4 mask)
{
    return (mask[0] & mask[1] & mask[2] & mask[3]) == -1;
}

// True when every lane is a positive normal number (NaN is not).
[[gnu::always_inline]] inline bool LogInRange(Double4 x)
{
    return AllTrue((x >= kSmallestNormal) & (x <= kLargestFinite));
}

// True when every lane lies within +-kExp4Limit (NaN does not).
[[gnu::always_inline]] inline bool ExpInRange(Double4 x)
{
    return AllTrue((x >= -kExp4Limit) & (x <= kExp4Limit));
}

// ln x = k ln 2 + ln(1 + f), 1 + f in [sqrt(2)/2, sqrt(2)), with
// ln(1 + f) = f - f^2/2 + s (f^2/2 + R(s^2)), s = f / (2 + f).
[[gnu::always_inline]] inline Double4 Log4(Double4 x)
{
    constexpr double kLg1 = 6.666666666666735130e-01;
    constexpr double kLg2 = 3.999999999940941908e-01;
    constexpr double kLg3 = 2.857142874366239149e-01;
    constexpr double kLg4 = 2.222219843214978396e-01;
    constexpr double kLg5 = 1.818357216161805012e-01;
    constexpr double kLg6 = 1.531383769920937332e-01;
    constexpr double kLg7 = 1.479819860511658591e-01;
    constexpr double kLn2Hi = 6.93147180369123816490e-01;
    constexpr double kLn2Lo = 1.90821492927058770002e-10;
    // High word of sqrt(2)/2 and of 1.0.
    constexpr std::int64_t kHighSqrtHalf = 0x3fe6a09e;
    constexpr std::int64_t kHighOne = 0x3ff00000;

    const Int4 bits = Bits(x);
    Int4 high = (bits >> 32) + (kHighOne - kHighSqrtHalf);
    const Int4 k = (high >> 20) - 0x3ff;
    high = (high & 0x000fffff) + kHighSqrtHalf;
    const Double4 m = FromBits((high << 32) | (bits & 0xffffffff));

    const Double4 f = m - 1.0;
    const Double4 hfsq = 0.5 * f * f;
    const Double4 s = f / (2.0 + f);
    const Double4 z = s * s;
    const Double4 w = z * z;
    const Double4 t1 = w * (kLg2 + w * (kLg4 + w * kLg6));
    const Double4 t2 = z * (kLg1 + w * (kLg3 + w * (kLg5 + w * kLg7)));
    const Double4 dk = FromBits(k + Bits(Double4{} + kRoundShift)) - kRoundShift;
    return dk * kLn2Hi - ((hfsq - (s * (hfsq + t1 + t2) + dk * kLn2Lo)) - f);
}

// e^x = 2^k e^r, r = x - k ln 2 in [-ln2/2, ln2/2], with
// e^r = 1 + r + r c / (2 - c), c = r - r^2 P(r^2).
[[gnu::always_inline]] inline Double4 Exp4(Double4 x)
{
    constexpr double kP1 = 1.66666666666666019037e-01;
    constexpr double kP2 = -2.77777777770155933842e-03;
    constexpr double kP3 = 6.61375632143793436117e-05;
    constexpr double kP4 = -1.65339022054652515390e-06;
    constexpr double kP5 = 4.13813679705723846039e-08;
    constexpr double kLn2Hi = 6.93147180369123816490e-01;
    constexpr double kLn2Lo = 1.90821492927058770002e-10;
    constexpr double kInvLn2 = 1.44269504088896338700e+00;
    const Double4 shifted = x * kInvLn2 + kRoundShift;
    const Double4 kd = shifted - kRoundShift;
    const Double4 hi = x - kd * kLn2Hi;
    const Double4 lo = kd * kLn2Lo;
    const Double4 r = hi - lo;
    const Double4 t = r * r;
    const Double4 c = r - t * (kP1 + t * (kP2 + t * (kP3 + t * (kP4 + t * kP5))));
    const Double4 y = 1.0 - ((lo - (r * c) / (2.0 - c)) - hi);
    // k sits in the low bits of `shifted`; shifting them into the exponent
    // field (the bits above wrap away) multiplies y by 2^k.
    return FromBits(Bits(y) + (Bits(shifted) << 52));
}

}  // namespace lmom::simd

#pragma GCC diagnostic pop
