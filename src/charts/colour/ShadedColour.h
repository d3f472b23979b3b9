#pragma once

// Palette colours varied by a shade, so that the curves that different
// fitting methods draw for one distribution are told apart. No GUI toolkit.

// The second argument of GetShadedColour: the bit index of the fitting
// method whose curve is drawn.
enum ChartShadeKind : int
{
    ChartShadeHueBack = 0, // L-moments: hue turned by -25 degrees in OKLCh
    ChartShadeNone = 1,    // LMED: the palette colour itself
    ChartShadeHueOn = 2,   // moments: hue turned by +25 degrees in OKLCh
    ChartShadeDarker = 3,  // maximum likelihood: OKLab lightness lowered by 0.2
};

// The degrees by which the shades turn the hue, and the OKLab lightness the
// darker shade takes away (not below 0).
inline constexpr double kShadeHueTurn = 25.0;
inline constexpr double kShadeDarkening = 0.2;

// Palette entry `paletteIndex` (0 to 31) changed by `shadeKind` and brought
// into the sRGB gamut, as an opaque 0xRRGGBB. Any other kind leaves the
// colour unchanged, like ChartShadeNone; an index outside the palette reads
// the palette's terminator, whose colour bytes are white.
int GetShadedColour(int paletteIndex, int shadeKind);
