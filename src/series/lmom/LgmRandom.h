#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace lmom {

namespace lgm_detail {

inline constexpr std::uint64_t kModulus = 2147483647;  // 2^31 - 1, prime
inline constexpr std::uint64_t kMultiplier = 16807;    // 7^5

// (a * b) mod (2^31 - 1) for a, b < 2^31: the product fits in 62 bits,
// and 2^31 = 1 modulo the modulus folds the high part onto the low part.
constexpr std::uint64_t MulMod(std::uint64_t a, std::uint64_t b)
{
    const std::uint64_t p = a * b;
    std::uint64_t r = (p & kModulus) + (p >> 31);
    r = (r & kModulus) + (r >> 31);
    return r >= kModulus ? r - kModulus : r;
}

// 16807^count mod (2^31 - 1), by repeated squaring.
constexpr std::uint64_t MultiplierPower(std::uint64_t count)
{
    std::uint64_t result = 1;
    std::uint64_t base = kMultiplier;
    while (count > 0) {
        if (count & 1u)
            result = MulMod(result, base);
        base = MulMod(base, base);
        count >>= 1;
    }
    return result;
}

}  // namespace lgm_detail

// Multiplicative congruential generator of Lewis, Goodman & Miller (1969,
// IBM Systems Journal 8, 136-146):
//   state' = (16807 * state) mod (2^31 - 1),   uniform = state' / (2^31 - 1).
// It is the generator of Hosking's regional test routine, which holds the
// state in a double; a whole-number double seed gives exactly the same
// sequence here. Uniforms lie strictly inside (0, 1).
//
// The state is an explicit value owned by the caller: no hidden state.
// Skip-ahead (state * 16807^k mod (2^31 - 1)) lets independent workers start
// at any point of one sequence, so that a divided run draws exactly what the
// sequential run draws.
class LgmRandom {
public:
    static constexpr std::uint64_t kModulus = lgm_detail::kModulus;
    static constexpr std::uint64_t kMultiplier = lgm_detail::kMultiplier;

    // 16807^count mod (2^31 - 1).
    static constexpr std::uint64_t MultiplierPower(std::uint64_t count)
    {
        return lgm_detail::MultiplierPower(count);
    }

    // True when the seed is a whole number in 1 .. kModulus - 1.
    static bool IsValidSeed(double seed)
    {
        return std::isfinite(seed) && seed >= 1.0 && seed < static_cast<double>(kModulus)
               && std::floor(seed) == seed;
    }

    // The state must satisfy IsValidSeed (not checked here).
    explicit LgmRandom(double seed) : m_state(static_cast<std::uint64_t>(seed)) {}

    // Advances the state and returns the next uniform.
    double Next() { return ToUniform(NextState()); }

    // Advances the state and returns it (1 .. kModulus - 1).
    std::uint32_t NextState()
    {
        m_state = lgm_detail::MulMod(m_state, kMultiplier);
        return static_cast<std::uint32_t>(m_state);
    }

    // The uniform of a state.
    static double ToUniform(std::uint32_t state)
    {
        return static_cast<double>(state) / static_cast<double>(kModulus);
    }

    // Writes the next n states to out[0..n-1], exactly as n calls of
    // NextState would, running four interleaved steps of the sequence at
    // once (each lane moves on by 16807^4) so that they overlap in time.
    void Fill(std::uint32_t* out, std::size_t n)
    {
        constexpr std::size_t kLanes = 4;
        constexpr std::uint64_t kLaneMultiplier = lgm_detail::MultiplierPower(kLanes);
        std::size_t j = 0;
        if (n >= kLanes) {
            std::uint64_t s[kLanes];
            s[0] = lgm_detail::MulMod(m_state, kMultiplier);
            for (std::size_t l = 1; l < kLanes; ++l)
                s[l] = lgm_detail::MulMod(s[l - 1], kMultiplier);
            for (;;) {
                for (std::size_t l = 0; l < kLanes; ++l)
                    out[j + l] = static_cast<std::uint32_t>(s[l]);
                j += kLanes;
                if (j + kLanes > n)
                    break;
                for (std::size_t l = 0; l < kLanes; ++l)
                    s[l] = lgm_detail::MulMod(s[l], kLaneMultiplier);
            }
            m_state = s[kLanes - 1];
        }
        for (; j < n; ++j)
            out[j] = NextState();
    }

    // Advances the state by `count` draws without producing them.
    void Skip(std::uint64_t count) { m_state = lgm_detail::MulMod(m_state, MultiplierPower(count)); }

    // The current state, as the seed that continues the sequence.
    double State() const { return static_cast<double>(m_state); }

private:
    std::uint64_t m_state;
};

}  // namespace lmom
