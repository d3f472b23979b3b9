#pragma once

#include <cstdint>
#include <string_view>

// CRC-32 as used by zlib and IEEE 802.3: polynomial 0x04C11DB7 processed
// bit-reversed, initial value 0xFFFFFFFF, final XOR 0xFFFFFFFF. The check value
// of the nine bytes "123456789" is 0xCBF43926.
std::uint32_t ComputeCrc32(std::string_view bytes);
