#include "project/MD5.h"

#include "files/ReadOnlyFile.h"

#include <bit>
#include <cstring>
#include <memory>
#include <ostream>

namespace
{

// Per-round shift amounts (RFC 1321, section 3.4).
constexpr unsigned S11 = 7, S12 = 12, S13 = 17, S14 = 22;
constexpr unsigned S21 = 5, S22 = 9, S23 = 14, S24 = 20;
constexpr unsigned S31 = 4, S32 = 11, S33 = 16, S34 = 23;
constexpr unsigned S41 = 6, S42 = 10, S43 = 15, S44 = 21;

// Initial chaining words A, B, C, D (RFC 1321, section 3.3).
constexpr std::uint32_t kInitialState[4] = {0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u};

// First byte of the padding; the rest of the padding is zero.
constexpr unsigned char kPadStart = 0x80;

// Length of the message in bytes before the 8-byte length field, modulo 64.
constexpr std::size_t kLengthFieldOffset = 56;

// Size of one read of ComputeFileMd5; each read goes straight from the
// system into this block.
constexpr std::size_t kFileBlockSize = 256 * 1024;

// F and G in the forms with one operation fewer: x selects y or z
// (z ^ (x & (y ^ z)) equals (x & y) | (~x & z) bit by bit), and likewise z
// selects x or y.
inline std::uint32_t F(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return z ^ (x & (y ^ z)); }
inline std::uint32_t G(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return y ^ (z & (x ^ y)); }
inline std::uint32_t H(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return x ^ y ^ z; }
inline std::uint32_t I(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return y ^ (x | ~z); }

inline std::uint32_t rotate_left(std::uint32_t x, unsigned n) { return (x << n) | (x >> (32 - n)); }

inline void FF(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x, unsigned s, std::uint32_t ac)
{
    a = rotate_left(a + F(b, c, d) + x + ac, s) + b;
}
inline void GG(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x, unsigned s, std::uint32_t ac)
{
    a = rotate_left(a + G(b, c, d) + x + ac, s) + b;
}
inline void HH(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x, unsigned s, std::uint32_t ac)
{
    a = rotate_left(a + H(b, c, d) + x + ac, s) + b;
}
inline void II(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x, unsigned s, std::uint32_t ac)
{
    a = rotate_left(a + I(b, c, d) + x + ac, s) + b;
}

// Little-endian packing of bytes into words and back (RFC 1321, section 2).
void decode(std::uint32_t* output, const unsigned char* input, std::size_t length)
{
    if constexpr (std::endian::native == std::endian::little)
    {
        std::memcpy(output, input, length);
        return;
    }
    for (std::size_t i = 0, j = 0; j < length; ++i, j += 4)
        output[i] = std::uint32_t(input[j]) | (std::uint32_t(input[j + 1]) << 8) |
                    (std::uint32_t(input[j + 2]) << 16) | (std::uint32_t(input[j + 3]) << 24);
}

void encode(unsigned char* output, const std::uint32_t* input, std::size_t length)
{
    for (std::size_t i = 0, j = 0; j < length; ++i, j += 4)
    {
        output[j] = static_cast<unsigned char>(input[i] & 0xff);
        output[j + 1] = static_cast<unsigned char>((input[i] >> 8) & 0xff);
        output[j + 2] = static_cast<unsigned char>((input[i] >> 16) & 0xff);
        output[j + 3] = static_cast<unsigned char>((input[i] >> 24) & 0xff);
    }
}

} // namespace

MD5::MD5()
{
    init();
}

MD5::MD5(std::string_view text)
{
    init();
    update(text.data(), static_cast<size_type>(text.size()));
    finalize();
}

void MD5::init()
{
    m_finalized = false;
    std::memset(m_buffer, 0, sizeof m_buffer);
    std::memset(m_digest, 0, sizeof m_digest);
    m_count[0] = 0;
    m_count[1] = 0;
    for (int i = 0; i < 4; ++i)
        m_state[i] = kInitialState[i];
}

void MD5::update(const unsigned char* input, size_type length)
{
    if (m_finalized || length == 0)
        return;

    // Bytes already waiting in the buffer.
    size_type index = (m_count[0] >> 3) % kBlockSize;

    // Add the number of bits, carrying into the high word.
    const std::uint32_t bits = length << 3;
    if ((m_count[0] += bits) < bits)
        ++m_count[1];
    m_count[1] += length >> 29;

    const size_type firstpart = kBlockSize - index;
    size_type i = 0;
    if (length >= firstpart)
    {
        std::memcpy(&m_buffer[index], input, firstpart);
        transform(m_buffer);
        for (i = firstpart; i + kBlockSize <= length; i += kBlockSize)
            transform(&input[i]);
        index = 0;
    }
    std::memcpy(&m_buffer[index], &input[i], length - i);
}

void MD5::update(const char* input, size_type length)
{
    update(reinterpret_cast<const unsigned char*>(input), length);
}

MD5& MD5::finalize()
{
    static const unsigned char padding[kBlockSize] = {kPadStart};

    if (m_finalized)
        return *this;

    // Save the bit count before the padding changes it.
    unsigned char bits[8];
    encode(bits, m_count, 8);

    // Pad to 56 bytes modulo 64, then append the 64-bit length.
    const size_type index = (m_count[0] >> 3) % kBlockSize;
    const size_type padLen =
        (index < kLengthFieldOffset) ? size_type(kLengthFieldOffset - index) : size_type(kBlockSize + kLengthFieldOffset - index);
    update(padding, padLen);
    update(bits, 8);

    encode(m_digest, m_state, 16);

    // Clear what is no longer needed.
    std::memset(m_buffer, 0, sizeof m_buffer);
    m_count[0] = 0;
    m_count[1] = 0;

    m_finalized = true;
    return *this;
}

std::string MD5::hexdigest() const
{
    static const char digits[] = "0123456789abcdef";
    if (!m_finalized)
        return {};
    std::string text(32, '0');
    for (int i = 0; i < 16; ++i)
    {
        text[2 * i] = digits[m_digest[i] >> 4];
        text[2 * i + 1] = digits[m_digest[i] & 0x0f];
    }
    return text;
}

std::ostream& operator<<(std::ostream& out, const MD5& md5)
{
    return out << md5.hexdigest();
}

// The basic MD5 step: transforms the state by one 64-byte block
// (RFC 1321, section 3.4; the constants are floor(2^32 * abs(sin(i)))).
void MD5::transform(const unsigned char block[kBlockSize])
{
    std::uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3], x[16];
    decode(x, block, kBlockSize);

    // Round 1
    FF(a, b, c, d, x[0], S11, 0xd76aa478);
    FF(d, a, b, c, x[1], S12, 0xe8c7b756);
    FF(c, d, a, b, x[2], S13, 0x242070db);
    FF(b, c, d, a, x[3], S14, 0xc1bdceee);
    FF(a, b, c, d, x[4], S11, 0xf57c0faf);
    FF(d, a, b, c, x[5], S12, 0x4787c62a);
    FF(c, d, a, b, x[6], S13, 0xa8304613);
    FF(b, c, d, a, x[7], S14, 0xfd469501);
    FF(a, b, c, d, x[8], S11, 0x698098d8);
    FF(d, a, b, c, x[9], S12, 0x8b44f7af);
    FF(c, d, a, b, x[10], S13, 0xffff5bb1);
    FF(b, c, d, a, x[11], S14, 0x895cd7be);
    FF(a, b, c, d, x[12], S11, 0x6b901122);
    FF(d, a, b, c, x[13], S12, 0xfd987193);
    FF(c, d, a, b, x[14], S13, 0xa679438e);
    FF(b, c, d, a, x[15], S14, 0x49b40821);

    // Round 2
    GG(a, b, c, d, x[1], S21, 0xf61e2562);
    GG(d, a, b, c, x[6], S22, 0xc040b340);
    GG(c, d, a, b, x[11], S23, 0x265e5a51);
    GG(b, c, d, a, x[0], S24, 0xe9b6c7aa);
    GG(a, b, c, d, x[5], S21, 0xd62f105d);
    GG(d, a, b, c, x[10], S22, 0x02441453);
    GG(c, d, a, b, x[15], S23, 0xd8a1e681);
    GG(b, c, d, a, x[4], S24, 0xe7d3fbc8);
    GG(a, b, c, d, x[9], S21, 0x21e1cde6);
    GG(d, a, b, c, x[14], S22, 0xc33707d6);
    GG(c, d, a, b, x[3], S23, 0xf4d50d87);
    GG(b, c, d, a, x[8], S24, 0x455a14ed);
    GG(a, b, c, d, x[13], S21, 0xa9e3e905);
    GG(d, a, b, c, x[2], S22, 0xfcefa3f8);
    GG(c, d, a, b, x[7], S23, 0x676f02d9);
    GG(b, c, d, a, x[12], S24, 0x8d2a4c8a);

    // Round 3
    HH(a, b, c, d, x[5], S31, 0xfffa3942);
    HH(d, a, b, c, x[8], S32, 0x8771f681);
    HH(c, d, a, b, x[11], S33, 0x6d9d6122);
    HH(b, c, d, a, x[14], S34, 0xfde5380c);
    HH(a, b, c, d, x[1], S31, 0xa4beea44);
    HH(d, a, b, c, x[4], S32, 0x4bdecfa9);
    HH(c, d, a, b, x[7], S33, 0xf6bb4b60);
    HH(b, c, d, a, x[10], S34, 0xbebfbc70);
    HH(a, b, c, d, x[13], S31, 0x289b7ec6);
    HH(d, a, b, c, x[0], S32, 0xeaa127fa);
    HH(c, d, a, b, x[3], S33, 0xd4ef3085);
    HH(b, c, d, a, x[6], S34, 0x04881d05);
    HH(a, b, c, d, x[9], S31, 0xd9d4d039);
    HH(d, a, b, c, x[12], S32, 0xe6db99e5);
    HH(c, d, a, b, x[15], S33, 0x1fa27cf8);
    HH(b, c, d, a, x[2], S34, 0xc4ac5665);

    // Round 4
    II(a, b, c, d, x[0], S41, 0xf4292244);
    II(d, a, b, c, x[7], S42, 0x432aff97);
    II(c, d, a, b, x[14], S43, 0xab9423a7);
    II(b, c, d, a, x[5], S44, 0xfc93a039);
    II(a, b, c, d, x[12], S41, 0x655b59c3);
    II(d, a, b, c, x[3], S42, 0x8f0ccc92);
    II(c, d, a, b, x[10], S43, 0xffeff47d);
    II(b, c, d, a, x[1], S44, 0x85845dd1);
    II(a, b, c, d, x[8], S41, 0x6fa87e4f);
    II(d, a, b, c, x[15], S42, 0xfe2ce6e0);
    II(c, d, a, b, x[6], S43, 0xa3014314);
    II(b, c, d, a, x[13], S44, 0x4e0811a1);
    II(a, b, c, d, x[4], S41, 0xf7537e82);
    II(d, a, b, c, x[11], S42, 0xbd3af235);
    II(c, d, a, b, x[2], S43, 0x2ad7d2bb);
    II(b, c, d, a, x[9], S44, 0xeb86d391);

    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

std::string ComputeFileMd5(const std::string& path, const FileSizeLimit& limit, std::string* problem)
{
    CReadOnlyFile file(path, limit);
    if (!file.IsOpen())
    {
        if (problem)
            *problem = file.DescribeProblem();
        return {};
    }

    MD5 md5;
    // Not cleared first: only what a read fills is used (most dataset files
    // are far smaller than the block, and clearing it cost more than their
    // digest).
    const auto block = std::make_unique_for_overwrite<unsigned char[]>(kFileBlockSize);
    std::size_t got = 0;
    while (file.ReadBlock(block.get(), kFileBlockSize, got) && got > 0)
        md5.update(block.get(), static_cast<MD5::size_type>(got));
    // A failed read (an I/O error) must not pass for the digest of the bytes
    // read so far.
    if (file.GetError() != 0)
    {
        if (problem)
            *problem = file.DescribeProblem();
        return {};
    }
    return md5.finalize().hexdigest();
}
