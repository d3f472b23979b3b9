/*
 * Checks that a palette index maps to a colour packed with red in the high byte, green in the
 * middle and blue in the low byte, that indices -1 and 18 outside the table give black, and that a
 * value with red in its low byte is repacked that way.
 */
#include "controls/gridmodel/GridColour.h"

#include <gtest/gtest.h>

namespace
{

TEST(GridColourTest, TableEntriesAreRedGreenBlue)
{
    // The 16 standard window colours (VGA palette) and the two extra entries,
    // written here as (red, green, blue) triples.
    struct Case
    {
        int index;
        int red, green, blue;
    };
    const Case cases[] = {
        {0, 0, 0, 0},       {1, 0, 0, 128},       {4, 128, 0, 0},     {7, 192, 192, 192},
        {8, 128, 128, 128}, {9, 0, 0, 255},       {10, 0, 255, 0},    {11, 0, 255, 255},
        {12, 255, 0, 0},    {14, 255, 255, 0},    {15, 255, 255, 255}, {16, 255, 95, 95},
        {17, 194, 211, 238}, {-1, 0, 0, 0},       {18, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        const std::uint32_t rgb = GridColour(c.index);
        // Red is read with no mask, so the test also requires every bit above the red byte to be
        // zero.
        EXPECT_EQ(static_cast<int>(rgb >> 16), c.red) << "index " << c.index;
        EXPECT_EQ(static_cast<int>((rgb >> 8) & 0xFF), c.green) << "index " << c.index;
        EXPECT_EQ(static_cast<int>(rgb & 0xFF), c.blue) << "index " << c.index;
    }
}

TEST(GridColourTest, RedLowByteValuesSwapRedAndBlue)
{
    // Red and blue trade places and green stays, as the third case with zero red and blue shows.
    EXPECT_EQ(GridColourFromRedLowByte(0x5F5FFF), 0xFF5F5Fu);
    EXPECT_EQ(GridColourFromRedLowByte(0xEED3C2), 0xC2D3EEu);
    EXPECT_EQ(GridColourFromRedLowByte(0x00FF00), 0x00FF00u);
}

} // namespace
