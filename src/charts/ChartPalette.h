// The chart palette and the constants every chart shares. Header-only and free
// of any GUI toolkit, so that the colour library and its tests can read it
// without linking Qt.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// 32 series colours (0xRRGGBB, transparency byte 0: opaque) and a terminator.
// Entries 0 to 7 belong to the distribution codes 0 to 7 (GL, G, GEV, LN3, P3,
// GP, KAP3, GL NFY); the rest are spare.
inline constexpr std::array<std::uint32_t, 33> ChartPalette = {
    0xFF3333, 0x33FF33, 0x6666FF, 0xFFFF00, 0xFF66FF, 0x99FFFF, 0xFFCC33, 0xCCCCCC,
    0xCC9999, 0x339966, 0x999900, 0xCC3300, 0x669999, 0x993333, 0x006600, 0x990099,
    0xFF9966, 0x99FF99, 0x9999FF, 0xCC6600, 0x33CC33, 0xCC99FF, 0xFF6666, 0x99CC66,
    0x009999, 0xCC3333, 0x9933FF, 0xFF0000, 0x0000FF, 0x00FF00, 0xFFCC99, 0x999999,
    0xFFFFFFFF};

inline constexpr int kPaletteColourCount = 32;

// The colour of palette entry `index`; any index outside 0-31 (negative ones
// too) gives the terminator 0xFFFFFFFF.
constexpr int GetPaletteColour(int index) noexcept
{
    if (index < 0 || index >= kPaletteColourCount)
        return static_cast<int>(ChartPalette[kPaletteColourCount]);
    return static_cast<int>(ChartPalette[static_cast<std::size_t>(index)]);
}

namespace ChartConstants {
inline constexpr std::string_view ChartLabelFont = "Arial";
inline constexpr std::string_view ChartAxisTitleFont = "Arial Bold";
inline constexpr std::string_view ChartMarkFont = "Arial Bold";
inline constexpr std::string_view ChartLegendFont = "Arial";
inline constexpr std::string_view ChartTitleFont = "Arial Bold";
inline constexpr std::string_view ChartMessageFont = "Arial";
// The built-in return-period list (years), in this order.
inline constexpr std::array<int, 12> DefaultReturnPeriods = {2, 5, 10, 20, 25, 30, 50, 75, 100, 200, 500, 1000};
// The return periods a reader looks for first, the most sought first: the
// 100-year flood, the median annual flood's 2 years, the 1000-year flood,
// then the rest of the 1-2-5 series. Where return-period labels crowd each
// other, these keep theirs before 25, 30, 75 and any other period.
inline constexpr std::array<int, 9> SoughtReturnPeriods = {100, 2, 1000, 10, 50, 200, 20, 5, 500};
} // namespace ChartConstants

// The label priority of a return period (years): from 9 for 100 years down
// to 1 for 500 years along SoughtReturnPeriods, 0 for any other period.
constexpr int ReturnPeriodLabelPriority(double years) noexcept
{
    const auto count = static_cast<int>(ChartConstants::SoughtReturnPeriods.size());
    for (int i = 0; i < count; ++i)
        if (years == ChartConstants::SoughtReturnPeriods[static_cast<std::size_t>(i)])
            return count - i;
    return 0;
}
