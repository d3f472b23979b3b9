#include "charts/colour/ShadedColour.h"

#include "charts/ChartPalette.h"

#include <gtest/gtest.h>

namespace
{

TEST(ShadedColourTest, UnchangedKindsGiveThePaletteEntry)
{
    for (int kind : {static_cast<int>(ChartShadeNone), 4, 5, -1, 1000})
    {
        for (int index = 0; index < kPaletteColourCount; ++index)
        {
            EXPECT_EQ(GetShadedColour(index, kind), GetPaletteColour(index))
                << "index " << index << ", kind " << kind;
        }
    }
    EXPECT_EQ(GetShadedColour(14, ChartShadeNone), 0x006600);
    EXPECT_EQ(GetShadedColour(28, ChartShadeNone), 0x0000FF);
}

TEST(ShadedColourTest, ShadesOfPaletteColours)
{
    // Worked by a separate script of the OKLab and OKLCh formulas, the hue
    // turned by -25 / +25 degrees and the lightness lowered by 0.2, mapped
    // into gamut by bisection towards the grey of the same lightness; each
    // rounded channel lies at least 0.03 from a rounding boundary.
    struct Case
    {
        int index;
        int hueBack, hueOn, darker;
    };
    const Case cases[] = {
        {7, 0xCCCCCC, 0xCCCCCC, 0x8E8E8E}, // grey: turning the hue changes nothing
        {0, 0xF82F84, 0xDB6B00, 0xA2000F},
        {2, 0x0080E7, 0x9B51EA, 0x381CB9},
        {6, 0xFFC692, 0xD3DE4E, 0xB68E00},
        {14, 0x4F5A00, 0x006349, 0x002900},
        {28, 0x005C88, 0x5E00D7, 0x001067},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(GetShadedColour(c.index, ChartShadeHueBack), c.hueBack) << "index " << c.index;
        EXPECT_EQ(GetShadedColour(c.index, ChartShadeHueOn), c.hueOn) << "index " << c.index;
        EXPECT_EQ(GetShadedColour(c.index, ChartShadeDarker), c.darker) << "index " << c.index;
    }
}

TEST(ShadedColourTest, EveryShadeIsAnOpaqueColour)
{
    for (int kind = 0; kind < 4; ++kind)
    {
        for (int index = 0; index < kPaletteColourCount; ++index)
        {
            const int colour = GetShadedColour(index, kind);
            EXPECT_GE(colour, 0);
            EXPECT_LE(colour, 0xFFFFFF);
        }
    }
    // Outside the palette: the terminator's colour bytes, white.
    EXPECT_EQ(GetShadedColour(32, ChartShadeNone), 0xFFFFFF);
    EXPECT_EQ(GetShadedColour(-1, ChartShadeDarker), 0xBEBEBE); // white at OKLab lightness 0.8 (script)
}

} // namespace
