#pragma once

// The interface colour settings of the main window as the site pages use
// them: the colour index of the program's frame state, or the default index
// when no frame state exists.

#include <cstdint>

enum class EInterfaceColour
{
    Max,
    Min,
    Missing,
    Ignore,
    Invalid,
};

int GetInterfaceColourIndex(EInterfaceColour colour);
// 0xRRGGBB of the setting.
std::uint32_t GetInterfaceColour(EInterfaceColour colour);
