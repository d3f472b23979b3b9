#pragma once

// The program's one colour-index table. The interface colour settings and the
// station-list colours are indices into it; every grid user speaks 0xRRGGBB.

#include <cstdint>

inline constexpr int kGridColourCount = 18;
inline constexpr int kGridColourBlack = 0;
inline constexpr int kGridColourWhite = 15;

// 0xRRGGBB of a colour index: 0 black, 1 navy, 2 green, 3 teal, 4 maroon,
// 5 purple, 6 olive, 7 silver, 8 grey, 9 blue, 10 lime, 11 aqua, 12 red,
// 13 fuchsia, 14 yellow, 15 white, 16 light red (255,95,95), 17 pale blue
// (194,211,238). An index outside the table gives black.
std::uint32_t GridColour(int index);

// 0xRRGGBB of a colour value that carries red in the low byte (0x00BBGGRR),
// the form in which stored settings and older colour constants come.
constexpr std::uint32_t GridColourFromRedLowByte(std::uint32_t value)
{
    return ((value & 0xFFu) << 16) | (value & 0xFF00u) | ((value >> 16) & 0xFFu);
}
