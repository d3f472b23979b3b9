#include "series/lmom/LgmRandom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using lmom::LgmRandom;

TEST(LgmRandom, PublishedSequenceFromSeedOne)
{
    // Park & Miller (1988, Comm. ACM 31, 1192-1201), "minimal standard"
    // generator from seed 1: the first ten states, and state 10000 =
    // 1043618065 (their check value, also required of minstd_rand0 by the
    // C++ standard).
    const std::uint32_t first[] = {16807,      282475249,  1622650073, 984943658,
                                   1144108930, 470211272,  101027544,  1457850878,
                                   1458777923, 2007237709};
    LgmRandom gen(1.0);
    for (std::uint32_t expected : first)
        EXPECT_EQ(gen.NextState(), expected);
    for (int i = 10; i < 10000; ++i)
        gen.NextState();
    EXPECT_EQ(gen.State(), 1043618065.0);
}

TEST(LgmRandom, UniformIsStateOverModulus)
{
    // Hosking's routine holds the seed in a double: seed = mod(seed * 16807,
    // 2147483647), u = seed / 2147483647. From the default seed 619145091:
    // 619145091 * 16807 = 10405971544437 = 4845 * 2147483647 + 1413274722.
    LgmRandom gen(619145091.0);
    EXPECT_EQ(gen.Next(), 1413274722.0 / 2147483647.0);
    EXPECT_EQ(gen.State(), 1413274722.0);
}

TEST(LgmRandom, SkipAndFillMatchOneByOne)
{
    const double seed = 619145091.0;
    for (std::uint64_t count : {0ull, 1ull, 3ull, 4ull, 5ull, 7ull, 98ull, 1370ull, 685000ull}) {
        LgmRandom oneByOne(seed);
        std::vector<std::uint32_t> expected(count);
        for (auto& s : expected)
            s = oneByOne.NextState();

        LgmRandom skipped(seed);
        skipped.Skip(count);
        EXPECT_EQ(skipped.State(), oneByOne.State()) << count;

        LgmRandom filled(seed);
        std::vector<std::uint32_t> got(count);
        filled.Fill(got.data(), got.size());
        EXPECT_EQ(got, expected) << count;
        EXPECT_EQ(filled.State(), oneByOne.State()) << count;
    }
}

TEST(LgmRandom, ValidSeeds)
{
    struct Case {
        double seed;
        bool valid;
    };
    const Case cases[] = {{619145091.0, true}, {1.0, true},          {2147483646.0, true},
                          {0.0, false},        {2147483647.0, false}, {-5.0, false},
                          {1.5, false},        {1e300, false}};
    for (const Case& c : cases)
        EXPECT_EQ(LgmRandom::IsValidSeed(c.seed), c.valid) << c.seed;
}

}  // namespace
