#include "series/Crc32.h"

#include <gtest/gtest.h>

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

}  // namespace
