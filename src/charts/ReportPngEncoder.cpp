#include "charts/ReportPngEncoder.h"

#include <QImage>

#include <libdeflate.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace
{

// libdeflate's fastest level: charts gain little from more search, and its
// level 1 deflates these flat rows several times faster than zlib's.
constexpr int kCompressionLevel = 1;

struct CompressorDeleter
{
    void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};

// One compressor per thread, made on its first image (a compressor is not
// shared between threads).
libdeflate_compressor* ThreadCompressor()
{
    thread_local std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
        libdeflate_alloc_compressor(kCompressionLevel));
    return compressor.get();
}

void AppendUint32(QByteArray& out, std::uint32_t value)
{
    const std::array<char, 4> bytes{static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                                    static_cast<char>(value >> 8), static_cast<char>(value)};
    out.append(bytes.data(), 4);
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

void PutUint32(unsigned char* at, std::uint32_t value)
{
    at[0] = static_cast<unsigned char>(value >> 24);
    at[1] = static_cast<unsigned char>(value >> 16);
    at[2] = static_cast<unsigned char>(value >> 8);
    at[3] = static_cast<unsigned char>(value);
}

// The image's rows as PNG scanlines of 8-bit RGB, each with its filter byte
// (none): the 32-bit pixels' colours without their fourth byte.
std::vector<unsigned char> RgbScanlines(const QImage& image)
{
    const int width = image.width();
    const std::size_t stride = 1 + 3 * static_cast<std::size_t>(width);
    std::vector<unsigned char> rows(stride * static_cast<std::size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y)
    {
        unsigned char* row = rows.data() + stride * static_cast<std::size_t>(y);
        row[0] = 0;
        const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        unsigned char* out = row + 1;
        for (int x = 0; x < width; ++x, out += 3)
        {
            const QRgb pixel = pixels[x];
            out[0] = static_cast<unsigned char>(qRed(pixel));
            out[1] = static_cast<unsigned char>(qGreen(pixel));
            out[2] = static_cast<unsigned char>(qBlue(pixel));
        }
    }
    return rows;
}

// The image as palette indices, when it has at most 256 colours: the
// colours in the order met, and each row's filter byte (none) and indices.
// False, with nothing filled, when it has more.
bool PaletteScanlines(const QImage& image, std::vector<QRgb>& colours, std::vector<unsigned char>& rows)
{
    constexpr std::size_t kSlots = 1024;  // a power of two, well above 256
    std::array<QRgb, kSlots> keys{};
    std::array<short, kSlots> indices;
    indices.fill(-1);
    const auto slotOf = [&](QRgb colour) {
        std::size_t slot = (colour * 2654435761u) & (kSlots - 1);
        while (indices[slot] >= 0 && keys[slot] != colour)
            slot = (slot + 1) & (kSlots - 1);
        return slot;
    };
    const int width = image.width();
    const std::size_t stride = 1 + static_cast<std::size_t>(width);
    rows.assign(stride * static_cast<std::size_t>(image.height()), 0);
    colours.clear();
    QRgb last = 0;
    unsigned char lastIndex = 0;
    bool haveLast = false;
    for (int y = 0; y < image.height(); ++y)
    {
        const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        unsigned char* out = rows.data() + stride * static_cast<std::size_t>(y) + 1;
        for (int x = 0; x < width; ++x)
        {
            const QRgb colour = pixels[x] | 0xFF000000u;
            if (!haveLast || colour != last)
            {
                const std::size_t slot = slotOf(colour);
                if (indices[slot] < 0)
                {
                    if (colours.size() == 256)
                    {
                        colours.clear();
                        rows.clear();
                        return false;
                    }
                    keys[slot] = colour;
                    indices[slot] = static_cast<short>(colours.size());
                    colours.push_back(colour);
                }
                last = colour;
                lastIndex = static_cast<unsigned char>(indices[slot]);
                haveLast = true;
            }
            out[x] = lastIndex;
        }
    }
    return true;
}

}  // namespace

QByteArray EncodeReportPng(const QImage& image)
{
    if (image.isNull())
        return {};
    // Charts are opaque; anything else is flattened to 32 bits first.
    const QImage opaque = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    libdeflate_compressor* compressor = ThreadCompressor();
    if (compressor == nullptr)
        return {};
    // An image of few colours is written with a palette: a third of the
    // bytes to deflate, the same pixels.
    std::vector<QRgb> palette;
    std::vector<unsigned char> rows;
    if (!PaletteScanlines(opaque, palette, rows))
        rows = RgbScanlines(opaque);
    std::vector<unsigned char> deflated(libdeflate_zlib_compress_bound(compressor, rows.size()));
    const std::size_t deflatedSize =
        libdeflate_zlib_compress(compressor, rows.data(), rows.size(), deflated.data(), deflated.size());
    if (deflatedSize == 0)
        return {};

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
