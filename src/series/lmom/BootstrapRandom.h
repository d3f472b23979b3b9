#pragma once

// Random draws and pool shuffle of the bootstrap confidence intervals.
//
// The generator is the classic linear congruential one with a 32-bit state:
//   state = state * 214013 + 2531011 (mod 2^32), draw = (state >> 16) & 32767,
// so draws lie in 0 to kBootstrapMaxDraw; seeding sets the state to the seed.
// It is written out here (not std::rand) so that a stored seed gives the same
// resamples, and so the same intervals, on every platform. Seed 1 gives
// 41, 18467, 6334, 26500, 19169, ...
//
// The state lives in the object: there is no process-wide generator.

#include <cstddef>
#include <cstdint>
#include <span>

namespace lmom {

inline constexpr int kBootstrapMaxDraw = 32767;

class BootstrapRandom {
public:
    explicit BootstrapRandom(std::uint32_t seed) : m_state(seed) {}

    // Sets the state to the seed.
    void Seed(std::uint32_t seed) { m_state = seed; }

    // The next draw, 0 to kBootstrapMaxDraw.
    int Next()
    {
        m_state = m_state * kMultiplier + kIncrement;
        return static_cast<int>((m_state >> 16) & kDrawMask);
    }

    std::uint32_t State() const { return m_state; }

private:
    static constexpr std::uint32_t kMultiplier = 214013u;
    static constexpr std::uint32_t kIncrement = 2531011u;
    static constexpr std::uint32_t kDrawMask = 32767u;

    std::uint32_t m_state;
};

// Index that a draw r selects in a pool of poolSize values, in single
// precision as the stored intervals were made:
//   t = integer part of (float)r / 32767.0f * (float)(poolSize - 1).
// The result is clamped to 0 .. poolSize - 1 (single-precision rounding of
// poolSize - 1 could otherwise reach past the pool for pools above 2^24
// values); 0 for an empty pool.
std::size_t BootstrapShuffleIndex(int draw, std::size_t poolSize);

// Shuffles the pool in place: for j = 0 to N - 1, swap pool[j] with
// pool[BootstrapShuffleIndex(rng.Next(), N)].
void ShuffleBootstrapPool(std::span<float> pool, BootstrapRandom& rng);

} // namespace lmom
