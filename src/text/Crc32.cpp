/*
 * Computes the reflected CRC-32 with eight lookup tables built at compile time. Update carries the
 * running state in m_state between calls, folding eight bytes per step and then any tail byte by
 * byte. ComputeCrc32 is one Update over a fresh state.
 */
#include "text/Crc32.h"

#include <array>

namespace
{

constexpr std::uint32_t kReflectedPolynomial = 0xEDB88320u;
constexpr int kSlices = 8;

// Table k gives the CRC of a byte followed by k zero bytes, so that eight
// bytes are folded in with eight look-ups and no dependence between them
// ("slicing-by-8").
using Tables = std::array<std::array<std::uint32_t, 256>, kSlices>;

constexpr Tables MakeTables()
{
    Tables tables{};
    for (std::uint32_t byte = 0; byte < 256; ++byte)
    {
        std::uint32_t crc = byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1u) != 0 ? (crc >> 1) ^ kReflectedPolynomial : crc >> 1;
        tables[0][byte] = crc;
    }
    for (std::size_t byte = 0; byte < 256; ++byte)
    {
        for (std::size_t slice = 1; slice < kSlices; ++slice)
        {
            const std::uint32_t previous = tables[slice - 1][byte];
            // Each further table pushes one more zero byte through the byte-wise step, so table k
            // gives the CRC of the byte followed by k zeros.
            tables[slice][byte] = (previous >> 8) ^ tables[0][previous & 0xFFu];
        }
    }
    return tables;
}

constexpr Tables kTables = MakeTables();

std::uint32_t LoadLittleEndian(const unsigned char* bytes)
{
    return std::uint32_t(bytes[0]) | (std::uint32_t(bytes[1]) << 8) | (std::uint32_t(bytes[2]) << 16) |
           (std::uint32_t(bytes[3]) << 24);
}

}  // namespace

void CCrc32::Update(std::string_view bytes)
{
    const auto* next = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t left = bytes.size();
    std::uint32_t crc = m_state;
    const auto& t = kTables;
    while (left >= kSlices)
    {
        // Bytes are assembled explicitly in little-endian order, so any host's byte order gives
        // the same result. The oldest byte, in the low bits of low, has seven bytes after it and
        // therefore uses table 7.
        const std::uint32_t low = LoadLittleEndian(next) ^ crc;
        const std::uint32_t high = LoadLittleEndian(next + 4);
        crc = t[7][low & 0xFFu] ^ t[6][(low >> 8) & 0xFFu] ^ t[5][(low >> 16) & 0xFFu] ^ t[4][low >> 24] ^
              t[3][high & 0xFFu] ^ t[2][(high >> 8) & 0xFFu] ^ t[1][(high >> 16) & 0xFFu] ^ t[0][high >> 24];
        next += kSlices;
        left -= kSlices;
    }
    // The remaining zero to seven bytes are folded in one at a time with table 0.
    while (left-- > 0)
        crc = (crc >> 8) ^ t[0][(crc ^ *next++) & 0xFFu];
    m_state = crc;
}

std::uint32_t ComputeCrc32(std::string_view bytes)
{
    CCrc32 crc;
    crc.Update(bytes);
    return crc.Value();
}
