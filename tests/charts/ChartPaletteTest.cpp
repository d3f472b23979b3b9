/*
 * Checks three kinds of chart colour data. Palette lookups by index, including indices out of
 * range, are compared against the table and its terminator. The default return periods are
 * compared against the document's built-in list. The handles a ChartColourTable makes for dashes
 * and zones must not clash with the special Chart colours, and Info must read each one back to
 * what it was made from.
 */
#include "charts/ChartPalette.h"
#include "charts/ChartColour.h"
#include "project/DocTarnelQOV.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

TEST(ChartPalette, EntriesOfTheTableAndTheTerminator)
{
    struct Case
    {
        int index;
        std::uint32_t colour;
    };
    // The table of the chart palette; any index outside 0-31 reads the
    // terminator.
    const Case cases[] = {{0, 0xFF3333},  {2, 0x6666FF},      {7, 0xCCCCCC},      {16, 0xFF9966},
                          {28, 0x0000FF}, {31, 0x999999},     {32, 0xFFFFFFFF},   {-1, 0xFFFFFFFF},
                          {33, 0xFFFFFFFF}, {1000, 0xFFFFFFFF}, {-1000, 0xFFFFFFFF}};
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<std::uint32_t>(GetPaletteColour(c.index)), c.colour) << "index " << c.index;
    // The table holds a 33rd entry, the terminator, which out-of-range lookups return.
    EXPECT_EQ(ChartPalette[32], 0xFFFFFFFFu);
}

TEST(ChartPalette, DefaultReturnPeriodsAreTheBuiltInList)
{
    const std::vector<int> expected = {2, 5, 10, 20, 25, 30, 50, 75, 100, 200, 500, 1000};
    const std::vector<int> constants(ChartConstants::DefaultReturnPeriods.begin(),
                                     ChartConstants::DefaultReturnPeriods.end());
    EXPECT_EQ(constants, expected);
    // Both lists are checked, so changing one without the other fails.
    EXPECT_EQ(constants, CDocTarnelQOV::GetBuiltInReturnPeriods());
}

TEST(ChartColours, MadeColoursAreInvisibleHandlesThatSayWhatTheyStandFor)
{
    ChartColourTable table;
    const ChartColour visible = 0x8051B3FA;
    const ChartColour dash = table.AddDash(visible, Chart::DashPattern);
    const ChartColour zone = table.AddZone(2.5, 0xFF3333, dash);
    for (ChartColour handle : {dash, zone})
    {
        // By the alpha check below, a top byte of 0x80 gives alpha 0x7F (0xFF minus 0x80), so a
        // handle's top byte of 0xFF would draw fully transparent if read as a plain colour.
        EXPECT_EQ(handle >> 24, 0xFFu);
        EXPECT_NE(handle, Chart::Transparent);
        EXPECT_NE(handle, Chart::TextColour);
        EXPECT_NE(handle, Chart::KeyOwnColour);
        EXPECT_NE(handle, Chart::AutoColour);
    }
    const ChartColourInfo dashInfo = table.Info(dash);
    EXPECT_EQ(dashInfo.kind, ChartColourInfo::Kind::Dash);
    EXPECT_EQ(dashInfo.base, visible);
    EXPECT_EQ(dashInfo.pattern, 0x0505);
    const ChartColourInfo zoneInfo = table.Info(zone);
    EXPECT_EQ(zoneInfo.kind, ChartColourInfo::Kind::Zone);
    EXPECT_EQ(zoneInfo.boundary, 2.5);
    EXPECT_EQ(zoneInfo.below, 0xFF3333u);
    // A zone's colour above the boundary may itself be a made handle, here the dash.
    EXPECT_EQ(zoneInfo.above, dash);
    // A visible colour is itself, whatever its transparency.
    EXPECT_EQ(table.Info(visible).kind, ChartColourInfo::Kind::Plain);
    EXPECT_EQ(table.ToQColor(visible).alpha(), 0x7F);
    EXPECT_EQ(table.ToQColor(Chart::TextColour), QColor(0, 0, 0));
    EXPECT_EQ(table.ToQColor(Chart::Transparent).alpha(), 0);
}

}  // namespace
