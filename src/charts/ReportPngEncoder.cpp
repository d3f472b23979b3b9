#include "charts/ReportPngEncoder.h"

#include <QImage>

#include "charts/ScanlineDeflater.h"

#include <libdeflate.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace
{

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
// (none): the 32-bit pixels' colours without their fourth byte. The rows
// take one byte more than their size: each pixel is stored as four bytes,
// the fourth overwritten by the next.
void RgbScanlines(const QImage& image, std::vector<unsigned char>& rows)
{
    const int width = image.width();
    const std::size_t stride = 1 + 3 * static_cast<std::size_t>(width);
    rows.resize(stride * static_cast<std::size_t>(image.height()) + 1);
    for (int y = 0; y < image.height(); ++y)
    {
        unsigned char* row = rows.data() + stride * static_cast<std::size_t>(y);
        row[0] = 0;
        const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        unsigned char* out = row + 1;
        for (int x = 0; x < width; ++x, out += 3)
        {
            // 0xAARRGGBB shifted and byte-swapped: red, green, blue, 0 in memory.
            const std::uint32_t rgb = __builtin_bswap32(static_cast<std::uint32_t>(pixels[x]) << 8);
            std::memcpy(out, &rgb, 4);
        }
    }
    rows.resize(rows.size() - 1);
}

// The image as palette indices, when it has at most 256 colours: the
// colours in the order met, and each row's filter byte (none) and indices.
// False when it has more. A chart's rows are mostly long runs of one
// colour, so the colour is looked up once a run.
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
    rows.resize(stride * static_cast<std::size_t>(image.height()));
    colours.clear();
    for (int y = 0; y < image.height(); ++y)
    {
        const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        unsigned char* row = rows.data() + stride * static_cast<std::size_t>(y);
        row[0] = 0;
        unsigned char* out = row + 1;
        for (int x = 0; x < width;)
        {
            const QRgb pixel = pixels[x];
            int end = x + 1;
            while (end < width && pixels[end] == pixel)
                ++end;
            const QRgb colour = pixel | 0xFF000000u;
            const std::size_t slot = slotOf(colour);
            if (indices[slot] < 0)
            {
                if (colours.size() == 256)
                {
                    colours.clear();
                    return false;
                }
                keys[slot] = colour;
                indices[slot] = static_cast<short>(colours.size());
                colours.push_back(colour);
            }
            std::memset(out + x, indices[slot], static_cast<std::size_t>(end - x));
            x = end;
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
    // An image of few colours is written with a palette: a third of the
    // bytes to deflate, the same pixels.
    // Each thread keeps its buffers from one image to the next.
    thread_local std::vector<QRgb> palette;
    thread_local std::vector<unsigned char> rows;
    thread_local std::vector<unsigned char> deflated;
    if (!PaletteScanlines(opaque, palette, rows))
        RgbScanlines(opaque, rows);
    const std::size_t pixelBytes = palette.empty() ? 3 : 1;
    deflated.clear();
    DeflateScanlines(rows.data(), rows.size(), pixelBytes, 1 + pixelBytes * static_cast<std::size_t>(opaque.width()),
                     deflated);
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
