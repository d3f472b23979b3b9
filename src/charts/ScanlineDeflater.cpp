#include "charts/ScanlineDeflater.h"

#include <libdeflate.h>

#include <algorithm>
#include <bit>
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

// A code's bits are the Huffman code reversed, since deflate packs codes
// from their top bit into a stream filled from the low bit.
using Code = CScanlineDeflater::Code;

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

const FixedCodes codes;

// Bits into bytes, low bit first, eight bytes written at a time and the
// whole ones kept: at most 56 bits a code, and 8 bytes of room to spare.
struct BitSink
{
    std::uint64_t bits;
    unsigned count;
    unsigned char* at;

    void Put(Code code)
    {
        bits |= static_cast<std::uint64_t>(code.bits) << count;
        count += code.count;
        std::uint64_t little = bits;
        if constexpr (std::endian::native == std::endian::big)
            little = __builtin_bswap64(little);
        std::memcpy(at, &little, 8);
        at += count / 8;
        bits = count >= 64 ? 0 : bits >> (count & ~7u);
        count &= 7;
    }
};

// A match's code and its distance's, one after the other.
Code Joined(Code first, Code second)
{
    return {first.bits | (second.bits << first.count), first.count + second.count};
}

// Adler-32's modulus.
constexpr std::uint64_t kAdlerBase = 65521;

}  // namespace

CScanlineDeflater::CScanlineDeflater(std::size_t width, std::size_t pixelBytes, std::vector<unsigned char>& out)
    : m_out(out), m_size(out.size()), m_width(width), m_pixelBytes(pixelBytes), m_stride(1 + width * pixelBytes),
      m_upReachable(m_stride <= kMaxDistance), m_upCode(m_upReachable ? DistanceCode(m_stride) : Code{}),
      m_leftCode(pixelBytes >= 1 && pixelBytes <= kMaxDistance ? DistanceCode(pixelBytes) : Code{})
{
    // zlib's header: deflate with a 32 KB window, no dictionary, a check
    // that makes the pair a multiple of 31.
    unsigned char* header = Room(4096);
    header[0] = 0x78;
    header[1] = 0x01;
    m_size += 2;
    Put({0b011, 3});  // the last block, fixed codes
}

void CScanlineDeflater::Put(Code code)
{
    BitSink sink{m_bits, m_count, Room(8)};
    sink.Put(code);
    m_size = static_cast<std::size_t>(sink.at - m_out.data());
    m_bits = sink.bits;
    m_count = sink.count;
}

unsigned char* CScanlineDeflater::Room(std::size_t bytes)
{
    if (m_out.size() - m_size < bytes + 8)
        m_out.resize(std::max(m_size + bytes + 8, 2 * m_out.size()));
    return m_out.data() + m_size;
}

void CScanlineDeflater::Literals(const unsigned char* bytes, std::size_t length)
{
    Close();
    // At most 9 bits a byte, four at a time.
    BitSink sink{m_bits, m_count, Room(length * 9 / 8 + 1)};
    const auto& literals = codes.literals;
    std::size_t i = 0;
    for (; i + 4 <= length; i += 4)
    {
        const Code a = literals[bytes[i]];
        const Code b = literals[bytes[i + 1]];
        const Code c = literals[bytes[i + 2]];
        const Code d = literals[bytes[i + 3]];
        sink.Put(Joined(a, b));
        sink.Put(Joined(c, d));
    }
    for (; i < length; ++i)
        sink.Put(literals[bytes[i]]);
    m_size = static_cast<std::size_t>(sink.at - m_out.data());
    m_bits = sink.bits;
    m_count = sink.count;
}

void CScanlineDeflater::Match(const unsigned char* bytes, std::size_t length, std::size_t distance)
{
    if (m_length == 0 || m_distance != distance)
    {
        Close();
        m_distance = distance;
        m_at = m_rowAt + static_cast<std::size_t>(bytes - m_row);
    }
    // The first bytes, for a match too short to be one.
    for (std::size_t i = 0; m_length + i < 2 && i < length; ++i)
        m_head[m_length + i] = bytes[i];
    m_length += length;
    if (m_distance == m_stride && m_length >= kMaxMatch + kMinMatch)
        WriteWholeLengths();
}

void CScanlineDeflater::WriteWholeLengths()
{
    BitSink sink{m_bits, m_count, Room(4 * (m_length / kMaxMatch))};
    const Code up = Joined(codes.lengths[kMaxMatch], m_upCode);
    const Code left = Joined(codes.lengths[kMaxMatch], m_leftCode);
    const std::size_t rowEnd = m_rowAt + m_stride;
    // At least a shortest match left for the rest.
    for (; m_length >= kMaxMatch + kMinMatch; m_at += kMaxMatch, m_length -= kMaxMatch)
    {
        const bool inRow = m_at >= m_rowAt + m_pixelBytes && m_at + kMaxMatch <= rowEnd;
        const unsigned char* bytes = m_row + (m_at - m_rowAt);
        const bool run = inRow && m_pixelBytes <= kMaxDistance &&
                         std::memcmp(bytes, bytes - m_pixelBytes, kMaxMatch) == 0;
        sink.Put(run ? left : up);
    }
    m_size = static_cast<std::size_t>(sink.at - m_out.data());
    m_bits = sink.bits;
    m_count = sink.count;
}

void CScanlineDeflater::Close()
{
    std::size_t length = m_length;
    m_length = 0;
    if (length == 0)
        return;
    if (length < kMinMatch)
    {
        const unsigned char head[2] = {m_head[0], m_head[1]};
        Literals(head, length);
        return;
    }
    const Code distance = m_distance == m_stride ? m_upCode : m_leftCode;
    // Lengths of at most 258 bytes, none shorter than 3: at most 31 bits,
    // 4 bytes, each.
    BitSink sink{m_bits, m_count, Room(4 * (length / kMaxMatch + 2))};
    const Code longest = Joined(codes.lengths[kMaxMatch], distance);
    for (; length > kMaxMatch; length -= kMaxMatch)
    {
        if (length - kMaxMatch < kMinMatch)
        {
            // 259 or 260 bytes: 256 or 257, then 3.
            sink.Put(Joined(codes.lengths[length - kMinMatch], distance));
            length = kMinMatch;
            break;
        }
        sink.Put(longest);
    }
    sink.Put(Joined(codes.lengths[length], distance));
    m_size = static_cast<std::size_t>(sink.at - m_out.data());
    m_bits = sink.bits;
    m_count = sink.count;
}

void CScanlineDeflater::AddToChecksum(std::uint32_t sums)
{
    // The row's sum of bytes, and its sum of each byte times the number of
    // bytes from it to the row's end, its own included.
    const std::uint64_t low = sums & 0xFFFFu;
    const std::uint64_t high = sums >> 16;
    m_adlerHigh = static_cast<std::uint32_t>((m_adlerHigh + (m_stride % kAdlerBase) * m_adlerLow + high) % kAdlerBase);
    m_adlerLow = static_cast<std::uint32_t>((m_adlerLow + low) % kAdlerBase);
}

void CScanlineDeflater::AddRow(const unsigned char* row, const ScanlineSpan* spans, std::size_t spanCount)
{
    m_row = row;
    m_rowAt = m_rows * m_stride;
    // The filter byte (none) is the one above it: a copy that reached the
    // end of the row above goes on.
    const bool up = m_rows > 0 && m_upReachable;
    if (up)
        Match(row, 1, m_stride);
    else
        Literals(row, 1);
    const unsigned char* at = row + 1;
    std::size_t next = 0;
    for (std::size_t x = 0; x < m_width;)
    {
        const ScanlineSpan span =
            next < spanCount ? spans[next++] : ScanlineSpan{static_cast<std::uint32_t>(m_width - x)};
        const std::size_t pixels = std::min<std::size_t>(span.pixels, m_width - x);
        const std::size_t length = pixels * m_pixelBytes;
        if (span.kind == ScanlineSpanKind::Up && up)
            Match(at, length, m_stride);
        else if (span.kind == ScanlineSpanKind::Left && x > 0 && m_pixelBytes <= kMaxDistance)
            Match(at, length, m_pixelBytes);
        else
            Literals(at, length);
        x += pixels;
        at += length;
    }
    m_lastRowSums = libdeflate_adler32(0, row, m_stride);
    AddToChecksum(m_lastRowSums);
    ++m_rows;
}

void CScanlineDeflater::RepeatRow(const unsigned char* row)
{
    m_row = row;
    m_rowAt = m_rows * m_stride;
    if (m_upReachable && m_rows > 0)
        Match(row, m_stride, m_stride);
    else
        Literals(row, m_stride);
    if (m_rows == 0)
        m_lastRowSums = libdeflate_adler32(0, row, m_stride);
    AddToChecksum(m_lastRowSums);
    ++m_rows;
}

void CScanlineDeflater::Finish()
{
    Close();
    Put(codes.endOfBlock);
    m_out.resize(m_size);
    // The last bits, padded to a whole byte.
    if (m_count > 0)
        m_out.push_back(static_cast<unsigned char>(m_bits));
    const std::uint32_t adler = (m_adlerHigh << 16) | m_adlerLow;
    for (const int shift : {24, 16, 8, 0})
        m_out.push_back(static_cast<unsigned char>(adler >> shift));
}
