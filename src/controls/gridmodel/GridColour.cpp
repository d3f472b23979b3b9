#include "controls/gridmodel/GridColour.h"

#include <array>

namespace
{

// The 16 standard window colours and the program's two extra entries, written
// once as they are stored (red in the low byte) and converted at compile time.
constexpr std::array<std::uint32_t, kGridColourCount> kStoredTable = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
    0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF, 0x5F5FFF, 0xEED3C2,
};

constexpr std::array<std::uint32_t, kGridColourCount> ConvertTable()
{
    std::array<std::uint32_t, kGridColourCount> table{};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = GridColourFromRedLowByte(kStoredTable[i]);
    return table;
}

constexpr std::array<std::uint32_t, kGridColourCount> kTable = ConvertTable();

} // namespace

std::uint32_t GridColour(int index)
{
    if (index < 0 || index >= kGridColourCount)
        return kTable[kGridColourBlack];
    return kTable[static_cast<std::size_t>(index)];
}
