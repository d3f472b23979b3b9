#pragma once

#include <cstdint>
#include <string_view>

// CRC-32 as used by zlib and IEEE 802.3: polynomial 0x04C11DB7 processed
// bit-reversed, initial value 0xFFFFFFFF, final XOR 0xFFFFFFFF. The check value
// of the nine bytes "123456789" is 0xCBF43926.
std::uint32_t ComputeCrc32(std::string_view bytes);

// The same CRC-32 over bytes given in pieces: ComputeCrc32(a + b) equals
// CCrc32 c; c.Update(a); c.Update(b); c.Value().
class CCrc32
{
public:
    void Update(std::string_view bytes);
    std::uint32_t Value() const { return m_state ^ 0xFFFFFFFFu; }

private:
    std::uint32_t m_state = 0xFFFFFFFFu;
};
