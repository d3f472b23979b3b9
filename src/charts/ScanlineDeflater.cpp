#include "charts/ScanlineDeflater.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace
{

// Deflate's limits: a match is 3 to 258 bytes long and reaches at most
// 32,768 bytes back.
constexpr std::size_t kMinMatch = 3;
constexpr std::size_t kMaxMatch = 258;
constexpr std::size_t kMaxDistance = 32768;
constexpr unsigned kEndOfBlock = 256;

// A code as written: its bits in the order they go out (the Huffman code
// reversed, since deflate packs codes from their top bit into a stream
// filled from the low bit) and their number, extra bits included.
struct Code
{
    std::uint32_t bits = 0;
    unsigned count = 0;
};

std::uint32_t Reversed(std::uint32_t code, unsigned length)
{
    std::uint32_t reversed = 0;
    for (unsigned i = 0; i < length; ++i, code >>= 1)
        reversed = (reversed << 1) | (code & 1u);
    return reversed;
}

// The fixed literal/length code of a symbol (RFC 1951, 3.2.6).
Code FixedSymbol(unsigned symbol)
{
    if (symbol < 144)
        return {Reversed(0x30 + symbol, 8), 8};
    if (symbol < 256)
        return {Reversed(0x190 + symbol - 144, 9), 9};
    if (symbol < 280)
        return {Reversed(symbol - 256, 7), 7};
    return {Reversed(0xC0 + symbol - 280, 8), 8};
}

// Every literal's code and every match length's code with its extra bits.
struct FixedCodes
{
    std::array<Code, 256> literals;
    Code endOfBlock;
    std::array<Code, kMaxMatch + 1> lengths;

    FixedCodes()
    {
        for (unsigned byte = 0; byte < 256; ++byte)
            literals[byte] = FixedSymbol(byte);
        endOfBlock = FixedSymbol(kEndOfBlock);
        // Length codes 257..284: base lengths and extra bits; 285 is 258.
        constexpr std::array<unsigned, 28> base{3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23,
                                                27, 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227};
        constexpr std::array<unsigned, 28> extra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2,
                                                 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5};
        for (unsigned length = kMinMatch; length < kMaxMatch; ++length)
        {
            unsigned k = base.size() - 1;
            while (base[k] > length)
                --k;
            const Code symbol = FixedSymbol(257 + k);
            lengths[length] = {symbol.bits | ((length - base[k]) << symbol.count), symbol.count + extra[k]};
        }
        lengths[kMaxMatch] = FixedSymbol(285);
    }
};

// The fixed code of a distance (1 .. 32,768) with its extra bits.
Code DistanceCode(std::size_t distance)
{
    constexpr std::array<unsigned, 30> base{1,   2,   3,   4,   5,   7,    9,    13,   17,   25,
                                            33,  49,  65,  97,  129, 193,  257,  385,  513,  769,
                                            1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    unsigned k = base.size() - 1;
    while (base[k] > distance)
        --k;
    const unsigned extra = k < 4 ? 0 : (k - 2) / 2;
    return {Reversed(k, 5) | (static_cast<std::uint32_t>(distance - base[k]) << 5), 5 + extra};
}

// Bits into bytes, low bit first.
class BitWriter
{
public:
    explicit BitWriter(std::vector<unsigned char>& out) : m_out(out) {}

    void Put(Code code)
    {
        m_bits |= static_cast<std::uint64_t>(code.bits) << m_count;
        m_count += code.count;
        if (m_count >= 32)
        {
            const std::array<unsigned char, 4> bytes{
                static_cast<unsigned char>(m_bits), static_cast<unsigned char>(m_bits >> 8),
                static_cast<unsigned char>(m_bits >> 16), static_cast<unsigned char>(m_bits >> 24)};
            m_out.insert(m_out.end(), bytes.begin(), bytes.end());
            m_bits >>= 32;
            m_count -= 32;
        }
    }
    // The last bits, padded to a whole byte.
    void Flush()
    {
        while (m_count > 0)
        {
            m_out.push_back(static_cast<unsigned char>(m_bits));
            m_bits >>= 8;
            m_count = m_count > 8 ? m_count - 8 : 0;
        }
    }

private:
    std::vector<unsigned char>& m_out;
    std::uint64_t m_bits = 0;
    unsigned m_count = 0;
};

// How many bytes from a equal those from b, at most limit.
std::size_t MatchLength(const unsigned char* a, const unsigned char* b, std::size_t limit)
{
    std::size_t length = 0;
    for (; length + 8 <= limit; length += 8)
    {
        std::uint64_t x = 0;
        std::uint64_t y = 0;
        std::memcpy(&x, a + length, 8);
        std::memcpy(&y, b + length, 8);
        if (x != y)
            return length + static_cast<std::size_t>(__builtin_ctzll(x ^ y) >> 3);
    }
    while (length < limit && a[length] == b[length])
        ++length;
    return length;
}

}  // namespace

void DeflateScanlines(const unsigned char* rows, std::size_t size, std::size_t pixelBytes, std::size_t stride,
                      std::vector<unsigned char>& out)
{
    static const FixedCodes codes;
    out.reserve(out.size() + size / 8 + 64);
    // zlib's header: deflate with a 32 KB window, no dictionary, a check
    // that makes the pair a multiple of 31.
    out.push_back(0x78);
    out.push_back(0x01);
    BitWriter writer(out);
    writer.Put({0b011, 3});  // the last block, fixed codes

    // The pixel to the left and the pixel above, when deflate can reach them.
    const std::size_t left = pixelBytes > 0 && pixelBytes <= kMaxDistance ? pixelBytes : 0;
    const std::size_t up = stride > 0 && stride <= kMaxDistance ? stride : 0;
    const Code leftCode = left > 0 ? DistanceCode(left) : Code{};
    const Code upCode = up > 0 ? DistanceCode(up) : Code{};
    for (std::size_t at = 0; at < size;)
    {
        const std::size_t limit = std::min(kMaxMatch, size - at);
        const std::size_t leftLength = left > 0 && at >= left ? MatchLength(rows + at, rows + at - left, limit) : 0;
        const std::size_t upLength = up > 0 && at >= up ? MatchLength(rows + at, rows + at - up, limit) : 0;
        const std::size_t length = std::max(leftLength, upLength);
        if (length < kMinMatch)
        {
            writer.Put(codes.literals[rows[at]]);
            ++at;
            continue;
        }
        writer.Put(codes.lengths[length]);
        writer.Put(leftLength >= upLength ? leftCode : upCode);
        at += length;
    }
    writer.Put(codes.endOfBlock);
    writer.Flush();

    const std::uint32_t adler = libdeflate_adler32(1, rows, size);
    for (const int shift : {24, 16, 8, 0})
        out.push_back(static_cast<unsigned char>(adler >> shift));
}
