#include "charts/ReportPngEncoder.h"

#include <QImage>

#include "charts/ScanlineDeflater.h"

#include <libdeflate.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{

void PutUint32(unsigned char* at, std::uint32_t value)
{
    at[0] = static_cast<unsigned char>(value >> 24);
    at[1] = static_cast<unsigned char>(value >> 16);
    at[2] = static_cast<unsigned char>(value >> 8);
    at[3] = static_cast<unsigned char>(value);
}

void AppendUint32(QByteArray& out, std::uint32_t value)
{
    unsigned char bytes[4];
    PutUint32(bytes, value);
    out.append(reinterpret_cast<const char*>(bytes), 4);
}

// A PNG chunk: length, type, data and the CRC of type and data.
void AppendChunk(QByteArray& out, std::string_view type, const void* data, std::size_t length)
{
    AppendUint32(out, static_cast<std::uint32_t>(length));
    const qsizetype typeAt = out.size();
    out.append(type.data(), 4);
    if (length > 0)
        out.append(static_cast<const char*>(data), static_cast<qsizetype>(length));
    const std::uint32_t crc = libdeflate_crc32(0, out.constData() + typeAt, length + 4);
    AppendUint32(out, crc);
}

#if defined(__SSE2__)
// Where the first of 16 pixels from at on differs from what equal says of
// it (each pixel's comparison in four bytes of the masks), 16 when none
// does.
template <class Equal>
std::size_t First16Differing(const std::uint32_t* at, Equal equal)
{
    const auto load = [at](int i) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + i)); };
    const __m128i a = equal(load(0), 0);
    const __m128i b = equal(load(4), 4);
    const __m128i c = equal(load(8), 8);
    const __m128i d = equal(load(12), 12);
    const __m128i all = _mm_and_si128(_mm_and_si128(a, b), _mm_and_si128(c, d));
    if (_mm_movemask_epi8(all) == 0xFFFF)
        return 16;
    const auto low = static_cast<std::uint32_t>(_mm_movemask_epi8(a) | (_mm_movemask_epi8(b) << 16));
    const auto high = static_cast<std::uint32_t>(_mm_movemask_epi8(c) | (_mm_movemask_epi8(d) << 16));
    const std::uint64_t equalBytes = low | (static_cast<std::uint64_t>(high) << 32);
    return static_cast<std::size_t>(__builtin_ctzll(~equalBytes)) / 4;
}
#endif

// How many pixels from x on, up to width, equal those of other.
std::size_t EqualUpTo(const std::uint32_t* pixels, const std::uint32_t* other, std::size_t x, std::size_t width)
{
#if defined(__SSE2__)
    for (; x + 16 <= width; x += 16)
    {
        const std::uint32_t* with = other + x;
        const std::size_t differs = First16Differing(pixels + x, [with](__m128i four, int i) {
            return _mm_cmpeq_epi32(four, _mm_loadu_si128(reinterpret_cast<const __m128i*>(with + i)));
        });
        if (differs < 16)
            return x + differs;
    }
#endif
    while (x < width && pixels[x] == other[x])
        ++x;
    return x;
}

// Where the run of colour that starts at x ends, at most width.
std::size_t RunUpTo(const std::uint32_t* pixels, std::uint32_t colour, std::size_t x, std::size_t width)
{
#if defined(__SSE2__)
    const __m128i all = _mm_set1_epi32(static_cast<int>(colour));
    for (; x + 16 <= width; x += 16)
    {
        const std::size_t differs =
            First16Differing(pixels + x, [all](__m128i four, int) { return _mm_cmpeq_epi32(four, all); });
        if (differs < 16)
            return x + differs;
    }
#endif
    while (x < width && pixels[x] == colour)
        ++x;
    return x;
}

// The colours of an image in the order met, while there are at most 256.
class ColourIndex
{
public:
    ColourIndex() { m_indices.fill(-1); }

    // The colour's index; -1 once a 257th colour is met.
    int IndexOf(std::uint32_t colour)
    {
        colour |= 0xFF000000u;
        if (colour == m_lastColour)
            return m_lastIndex;
        std::size_t slot = (colour * 2654435761u) & (kSlots - 1);
        while (m_indices[slot] >= 0 && m_keys[slot] != colour)
            slot = (slot + 1) & (kSlots - 1);
        if (m_indices[slot] < 0)
        {
            if (m_colours.size() == 256)
                return -1;
            m_keys[slot] = colour;
            m_indices[slot] = static_cast<short>(m_colours.size());
            m_colours.push_back(colour);
        }
        m_lastColour = colour;
        m_lastIndex = m_indices[slot];
        return m_lastIndex;
    }
    const std::vector<QRgb>& Colours() const { return m_colours; }

private:
    static constexpr std::size_t kSlots = 1024;  // a power of two, well above 256
    std::array<std::uint32_t, kSlots> m_keys{};
    std::array<short, kSlots> m_indices;
    std::vector<QRgb> m_colours;
    std::uint32_t m_lastColour = 0;  // never a colour: theirs are opaque
    int m_lastIndex = -1;
};

// The image cut into spans, row by row: the pixels above, a run of the
// pixel to the left (the longer of the two), or pixels of their own.
struct ImageSpans
{
    std::vector<ScanlineSpan> spans;
    std::vector<std::size_t> rowEnds;  // each row's spans end here
    // The palette of the image's colours in the order met, empty when it
    // has more than 256, and the palette indices of the pixels of their
    // own, in order.
    std::vector<QRgb> palette;
    std::vector<unsigned char> ownIndices;

    bool RepeatsRowAbove(std::size_t y) const
    {
        const std::size_t first = y > 0 ? rowEnds[y - 1] : 0;
        return y > 0 && rowEnds[y] == first + 1 && spans[first].kind == ScanlineSpanKind::Up;
    }
};

// A copy of the row above this long is taken without looking for a longer
// run of the pixel to the left (it is rarely longer, and then not by much).
constexpr std::size_t kLongCopy = 32;

// One pass over the image's 32-bit pixels, comparing each with the pixel
// above it and the one to its left, 16 at a time; the colours of the pixels
// of their own are looked up in the palette as they come, until a 257th.
// Copies of the row above are left out when an RGB row is too long for
// deflate to reach it.
void ScanImage(const QImage& image, ImageSpans& out)
{
    const auto width = static_cast<std::size_t>(image.width());
    const auto height = static_cast<std::size_t>(image.height());
    const bool upReachable = 1 + 3 * width <= 32768;
    out.spans.clear();
    out.rowEnds.clear();
    out.ownIndices.clear();
    ColourIndex colours;
    bool indexed = true;
    const auto add = [&out](ScanlineSpanKind kind, std::size_t count) {
        out.spans.push_back({static_cast<std::uint32_t>(count), kind});
    };
    const std::uint32_t* above = nullptr;
    for (std::size_t y = 0; y < height; ++y)
    {
        const auto* pixels = reinterpret_cast<const std::uint32_t*>(image.constScanLine(static_cast<int>(y)));
        std::size_t ownFrom = 0;
        for (std::size_t x = 0; x < width;)
        {
            // Most pixels of their own are told by two comparisons.
            if ((above == nullptr || pixels[x] != above[x]) && (x == 0 || pixels[x] != pixels[x - 1]))
            {
                if (indexed)
                {
                    const int index = colours.IndexOf(pixels[x]);
                    indexed = index >= 0;
                    out.ownIndices.push_back(static_cast<unsigned char>(index));
                }
                ++x;
                continue;
            }
            const std::size_t upEnd = above != nullptr ? EqualUpTo(pixels, above, x, width) : x;
            const std::size_t leftEnd =
                x > 0 && upEnd - x < kLongCopy && upEnd < width ? RunUpTo(pixels, pixels[x - 1], x, width) : x;
            if (ownFrom < x)
                add(ScanlineSpanKind::Own, x - ownFrom);
            if (upEnd >= leftEnd)
            {
                add(ScanlineSpanKind::Up, upEnd - x);
                x = upEnd;
            }
            else
            {
                add(ScanlineSpanKind::Left, leftEnd - x);
                x = leftEnd;
            }
            ownFrom = x;
        }
        if (ownFrom < width)
            add(ScanlineSpanKind::Own, width - ownFrom);
        out.rowEnds.push_back(out.spans.size());
        if (upReachable)
            above = pixels;
    }
    out.palette.clear();
    if (indexed)
        out.palette = colours.Colours();
}

// The image's rows into the deflater, each made in row over the row before
// it: a row that repeats the one above goes as it is, the others after
// fill(y, spans, count) has written their bytes from their spans (a copy of
// the row above is there already).
template <typename Fill>
void DeflateRows(std::size_t height, const ImageSpans& image, CScanlineDeflater& deflater, const unsigned char* row,
                 Fill fill)
{
    for (std::size_t y = 0; y < height; ++y)
    {
        if (image.RepeatsRowAbove(y))
        {
            deflater.RepeatRow(row);
            continue;
        }
        const std::size_t first = y > 0 ? image.rowEnds[y - 1] : 0;
        const std::size_t count = image.rowEnds[y] - first;
        const ScanlineSpan* spans = image.spans.data() + first;
        fill(y, spans, count);
        deflater.AddRow(row, spans, count);
    }
}

// The scanlines of palette indices: a run repeats its pixel's index, and
// the pixels of their own take theirs in turn.
void DeflateIndexRows(std::size_t width, std::size_t height, const ImageSpans& image, CScanlineDeflater& deflater,
                      std::vector<unsigned char>& buffer)
{
    buffer.resize(1 + width);
    unsigned char* row = buffer.data();
    row[0] = 0;
    const unsigned char* own = image.ownIndices.data();
    DeflateRows(height, image, deflater, row, [&](std::size_t, const ScanlineSpan* spans, std::size_t count) {
        unsigned char* out = row + 1;
        for (std::size_t i = 0; i < count; ++i)
        {
            const std::size_t pixels = spans[i].pixels;
            if (spans[i].kind == ScanlineSpanKind::Left)
                std::memset(out, out[-1], pixels);
            else if (spans[i].kind == ScanlineSpanKind::Own)
            {
                std::memcpy(out, own, pixels);
                own += pixels;
            }
            out += pixels;
        }
    });
}

// count copies of the 3 bytes at pixel from out on, 16 pixels (48 bytes) at
// a time.
void RepeatRgb(unsigned char* out, const unsigned char* pixel, std::size_t count)
{
    std::array<unsigned char, 48> pattern;
    for (std::size_t i = 0; i < pattern.size(); i += 3)
        std::memcpy(pattern.data() + i, pixel, 3);
    for (; count >= 16; count -= 16, out += 48)
        std::memcpy(out, pattern.data(), 48);
    std::memcpy(out, pattern.data(), 3 * count);
}

// The scanlines of 8-bit RGB: a run repeats its pixel's bytes, and only the
// pixels of their own are turned from 32 bits into 24.
void DeflateRgbRows(const QImage& image, const ImageSpans& spansOfImage, CScanlineDeflater& deflater,
                    std::vector<unsigned char>& buffer)
{
    const auto width = static_cast<std::size_t>(image.width());
    const auto height = static_cast<std::size_t>(image.height());
    buffer.resize(1 + 3 * width);
    unsigned char* row = buffer.data();
    row[0] = 0;
    DeflateRows(height, spansOfImage, deflater, row, [&](std::size_t y, const ScanlineSpan* spans, std::size_t count) {
        const auto* pixels = reinterpret_cast<const std::uint32_t*>(image.constScanLine(static_cast<int>(y)));
        std::size_t x = 0;
        for (std::size_t i = 0; i < count; ++i)
        {
            unsigned char* out = row + 1 + 3 * x;
            const std::size_t end = x + spans[i].pixels;
            if (spans[i].kind == ScanlineSpanKind::Left)
                RepeatRgb(out, out - 3, spans[i].pixels);
            else if (spans[i].kind == ScanlineSpanKind::Own)
                for (std::size_t at = x; at < end; ++at, out += 3)
                {
                    // 0xAARRGGBB shifted and byte-swapped: red, green, blue, 0
                    // in memory; the fourth byte, the next pixel's, is
                    // written only when the next is the span's own.
                    const std::uint32_t bytes = __builtin_bswap32(pixels[at] << 8);
                    std::memcpy(out, &bytes, at + 1 < end ? 4 : 3);
                }
            x = end;
        }
    });
}

}  // namespace

// What the encoder keeps from one image to the next.
struct CReportPngBuffers::Parts
{
    ImageSpans spans;
    std::vector<unsigned char> row;
    std::vector<unsigned char> deflated;
};

CReportPngBuffers::CReportPngBuffers() : m_parts(std::make_unique<Parts>())
{
}

CReportPngBuffers::~CReportPngBuffers() = default;

QByteArray EncodeReportPng(const QImage& image, CReportPngBuffers* buffers)
{
    if (image.isNull())
        return {};
    if (buffers == nullptr)
    {
        CReportPngBuffers own;
        return EncodeReportPng(image, &own);
    }
    // Charts are opaque; anything else is flattened to 32 bits first.
    const QImage opaque = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    // An image of few colours is written with a palette: a third of the
    // bytes to deflate, the same pixels.
    ImageSpans& spans = buffers->m_parts->spans;
    std::vector<unsigned char>& deflated = buffers->m_parts->deflated;
    ScanImage(opaque, spans);
    const std::vector<QRgb>& palette = spans.palette;
    const auto width = static_cast<std::size_t>(opaque.width());
    const auto height = static_cast<std::size_t>(opaque.height());
    deflated.clear();
    {
        CScanlineDeflater deflater(width, palette.empty() ? 3 : 1, deflated);
        if (palette.empty())
            DeflateRgbRows(opaque, spans, deflater, buffers->m_parts->row);
        else
            DeflateIndexRows(width, height, spans, deflater, buffers->m_parts->row);
        deflater.Finish();
    }
    const std::size_t deflatedSize = deflated.size();

    QByteArray out;
    out.reserve(static_cast<qsizetype>(deflatedSize + 128));
    out.append("\x89PNG\r\n\x1a\n", 8);
    std::array<unsigned char, 13> header{};
    PutUint32(header.data(), static_cast<std::uint32_t>(opaque.width()));
    PutUint32(header.data() + 4, static_cast<std::uint32_t>(opaque.height()));
    header[8] = 8;   // bits per sample
    header[9] = palette.empty() ? 2 : 3;  // RGB, or palette indices
    header[10] = 0;  // deflate
    header[11] = 0;  // adaptive filtering, one filter byte per row
    header[12] = 0;  // not interlaced
    AppendChunk(out, "IHDR", header.data(), header.size());
    if (!palette.empty())
    {
        std::vector<unsigned char> entries;
        entries.reserve(palette.size() * 3);
        for (const QRgb colour : palette)
            entries.insert(entries.end(), {static_cast<unsigned char>(qRed(colour)),
                                           static_cast<unsigned char>(qGreen(colour)),
                                           static_cast<unsigned char>(qBlue(colour))});
        AppendChunk(out, "PLTE", entries.data(), entries.size());
    }
    if (opaque.dotsPerMeterX() > 0 && opaque.dotsPerMeterY() > 0)
    {
        std::array<unsigned char, 9> resolution{};
        PutUint32(resolution.data(), static_cast<std::uint32_t>(opaque.dotsPerMeterX()));
        PutUint32(resolution.data() + 4, static_cast<std::uint32_t>(opaque.dotsPerMeterY()));
        resolution[8] = 1;  // metres
        AppendChunk(out, "pHYs", resolution.data(), resolution.size());
    }
    AppendChunk(out, "IDAT", deflated.data(), deflatedSize);
    AppendChunk(out, "IEND", nullptr, 0);
    return out;
}
