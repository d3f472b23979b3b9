#include "charts/colour/ShadedColour.h"

#include "charts/ChartPalette.h"
#include "charts/colour/ColorTypes.h"

#include <charconv>
#include <cstdint>
#include <string>

int GetShadedColour(int paletteIndex, int shadeKind)
{
    // The palette entry as "#rrggbb", read by the colour parser.
    const auto entry = static_cast<std::uint32_t>(GetPaletteColour(paletteIndex)) & 0xFFFFFFu;
    char text[8] = {'#'};
    constexpr char kDigits[] = "0123456789abcdef";
    for (int i = 0; i < 6; ++i)
        text[1 + i] = kDigits[(entry >> (20 - 4 * i)) & 0xFu];
    colorm::Rgb colour(text);

    switch (shadeKind)
    {
    case ChartShadeHueBack:
        colour = colour.rotateHue(-kShadeHueTurn);
        break;
    case ChartShadeHueOn:
        colour = colour.rotateHue(kShadeHueTurn);
        break;
    case ChartShadeDarker:
        colour = colour.darken(kShadeDarkening);
        break;
    default:
        break;
    }

    // "#rrggbb" (the alpha stays 1, so no alpha digits) read as base 16.
    const std::string hex = colour.toHex();
    int value = 0;
    std::from_chars(hex.data() + 1, hex.data() + hex.size(), value, 16);
    return value;
}
