#include "text/Crc32.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

TEST(Crc32Test, PublishedAndReferenceValues)
{
    // 0xCBF43926: the published check value of CRC-32 (zlib / IEEE 802.3).
    EXPECT_EQ(ComputeCrc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(ComputeCrc32(""), 0u);
    // Python zlib.crc32(b"/data/54001.xml").
    EXPECT_EQ(ComputeCrc32("/data/54001.xml"), 2666226828u);
}

TEST(Crc32Test, EveryLengthAroundTheEightByteSteps)
{
    // Bytes (i * 131 + 7) mod 256; values from Python zlib.crc32 of the
    // leading n bytes.
    std::string bytes(1000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 131 + 7) % 256);
    const struct
    {
        std::size_t length;
        std::uint32_t crc;
    } cases[] = {{7, 4280314670u},  {8, 4153548102u},  {9, 3225588928u},   {15, 2759205142u},
                 {16, 3934149480u}, {17, 691854771u}, {1000, 517307321u}};
    for (const auto& c : cases)
    {
        const std::string_view leading = std::string_view(bytes).substr(0, c.length);
        EXPECT_EQ(ComputeCrc32(leading), c.crc) << c.length;
        // The same bytes in pieces of 5 (not a multiple of the 8-byte step).
        CCrc32 pieces;
        for (std::size_t at = 0; at < leading.size(); at += 5)
            pieces.Update(leading.substr(at, 5));
        EXPECT_EQ(pieces.Value(), c.crc) << c.length;
    }
}

}  // namespace
