#include "series/lmom/BootstrapRandom.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

TEST(BootstrapRandom, SequencesOfKnownSeeds)
{
    struct Case {
        std::uint32_t seed;
        std::vector<int> draws;
    };
    const Case cases[] = {
        // The stated sequence of seed 1.
        {1u, {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464}},
        // Hand calculation: 2 * 214013 + 2531011 = 2959037, >> 16 = 45.
        {2u, {45}},
        // Hand calculation modulo 2^32: (2^32 - 1) * 214013 + 2531011
        // = 2531011 - 214013 = 2316998, >> 16 = 35.
        {0xFFFFFFFFu, {35}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        lmom::BootstrapRandom rng(c.seed);
        for (int expected : c.draws)
            EXPECT_EQ(rng.Next(), expected);
    }
}

TEST(BootstrapRandom, ReseedingRepeatsTheSequence)
{
    lmom::BootstrapRandom rng(12345u);
    std::vector<int> first;
    for (int i = 0; i < 100; ++i) {
        first.push_back(rng.Next());
        EXPECT_GE(first.back(), 0);
        EXPECT_LE(first.back(), lmom::kBootstrapMaxDraw);
    }
    rng.Seed(12345u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(rng.Next(), first[i]);
}

TEST(BootstrapRandom, ShuffleIndexIsSinglePrecision)
{
    struct Case {
        int draw;
        std::size_t pool;
        std::size_t index;
    };
    const Case cases[] = {
        {0, 10, 0},
        {32767, 10, 9},        // the last position is reachable
        {16384, 11, 5},        // 5.00015
        {16383, 11, 4},        // 4.99985
        // Pools of 999 and 4999 resamples of 60 values: in double precision
        // these give 16123 and 16197; single precision rounds the other way.
        {8814, 59940, 16122},  // exactly 16123.00015
        {8855, 59940, 16198},  // exactly 16197.99936
        {0, 1, 0},
        {32767, 1, 0},
        {5, 0, 0},             // empty pool
        // (float)(2^25 - 1) rounds up to 2^25: clamped to the last position.
        {32767, std::size_t{1} << 25, (std::size_t{1} << 25) - 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lmom::BootstrapShuffleIndex(c.draw, c.pool), c.index)
            << "draw " << c.draw << " pool " << c.pool;
}

TEST(BootstrapRandom, ShuffleOfASmallPoolByHand)
{
    // Seed 1 draws 41, 18467, 6334, 26500; with N = 4 the indices are
    // int(r / 32767 * 3) = 0, 1, 0, 2, so the swaps (0,0), (1,1), (2,0), (3,2)
    // turn 10 20 30 40 into 30 20 40 10.
    std::vector<float> pool{10.0f, 20.0f, 30.0f, 40.0f};
    lmom::BootstrapRandom rng(1u);
    lmom::ShuffleBootstrapPool(pool, rng);
    EXPECT_EQ(pool, (std::vector<float>{30.0f, 20.0f, 40.0f, 10.0f}));
    EXPECT_EQ(rng.Next(), 19169);  // one draw per position was used
}

} // namespace
