/*
 * Builds the standard, light and grey palettes of 16 colours at compile time and returns one of
 * them by palette mode. Each colour is written as 0xRRGGBB and stored with red in the low byte.
 * Any unknown mode gets the standard palette. The two mappings convert between a stored colour
 * index and a list item, with item 0 standing for index 16.
 */
#include "shell/ColourPalettes.h"

namespace
{

// Red, green and blue as written (0xRRGGBB) to a value with red in the low
// byte.
constexpr int FromRgb(unsigned rgb)
{
    // Swaps the outer bytes and keeps green in place, so 0x123456 becomes 0x563412.
    return static_cast<int>(((rgb >> 16) & 0xffu) | (rgb & 0xff00u) | ((rgb & 0xffu) << 16));
}

template <class... Rgb>
constexpr std::array<int, ColourPalette::kColourCount> Palette(Rgb... rgb)
{
    // Fewer than 16 arguments would leave the last entries zero, and more would not compile.
    return {FromRgb(rgb)...};
}

constexpr auto kStandardPalette = Palette(0x000000u, 0x000080u, 0x008000u, 0x008080u, 0x800000u, 0x800080u,
                                          0x808000u, 0xC0C0C0u, 0x808080u, 0x0000FFu, 0x00FF00u, 0x00FFFFu,
                                          0xFF0000u, 0xFF00FFu, 0xFFFF00u, 0xFFFFFFu);
constexpr auto kLightPalette = Palette(0x3F3F3Fu, 0x3F3F80u, 0x3F803Fu, 0x3F8080u, 0x803F3Fu, 0x803F80u, 0x80803Fu,
                                       0xC0C0C0u, 0x808080u, 0x7F7FFFu, 0x7FFF7Fu, 0x7FFFFFu, 0xFF7F7Fu, 0xFF7FFFu,
                                       0xFFFF7Fu, 0xFFFFFFu);
constexpr auto kGreyPalette = Palette(0x0F0F0Fu, 0x1F1F1Fu, 0x2F2F2Fu, 0x3F3F3Fu, 0x4F4F4Fu, 0x5F5F5Fu, 0x6F6F6Fu,
                                      0x7F7F7Fu, 0x8F8F8Fu, 0x9F9F9Fu, 0xAFAFAFu, 0xBFBFBFu, 0xCFCFCFu, 0xDFDFDFu,
                                      0xEFEFEFu, 0xFFFFFFu);

}  // namespace

const std::array<int, ColourPalette::kColourCount>& GetPaletteColours(int paletteMode)
{
    switch (paletteMode)
    {
    case ColourPalette::kLight:
        return kLightPalette;
    case ColourPalette::kGrey:
        return kGreyPalette;
    default:
        // Any mode other than light or grey, including negative or unknown values, falls here.
        return kStandardPalette;
    }
}

int MapColourToComboItem(int colourIndex)
{
    if (colourIndex >= 0 && colourIndex < ColourPalette::kColourCount)
        return colourIndex + 1;
    if (colourIndex == ColourPalette::kColourCount)
        return 0;
    // Negative indices and indices above 16 land here: 32 gives item 17, and MapComboSelection
    // turns item 17 back into 32.
    return colourIndex - 15;
}

int MapComboSelection(int item)
{
    if (item == 0)
        return ColourPalette::kColourCount;
    if (item <= ColourPalette::kColourCount)
        return item - 1;
    return item + 15;
}
