#pragma once

// The colour lists of the station grids: item 0 is "no colour", items 1 to
// 16 the 16 colours of a palette (standard, light or grey). A stored colour
// index c is shown as item c + 1 for 0 to 15, item 0 for 16 and item c - 15
// above 16; MapComboSelection turns a chosen item back into the index.

#include <array>

namespace ColourPalette
{
inline constexpr int kStandard = 0;
inline constexpr int kLight = 1;
inline constexpr int kGrey = 2;
inline constexpr int kColourCount = 16;
}  // namespace ColourPalette

// The 16 colours of the palette mode (1 light, 2 grey, any other standard)
// as colour values with red in the low byte.
const std::array<int, ColourPalette::kColourCount>& GetPaletteColours(int paletteMode);

// The list item showing the stored colour index.
int MapColourToComboItem(int colourIndex);
// The colour index of a chosen list item.
int MapComboSelection(int item);
