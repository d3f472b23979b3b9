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
    const std::vector<unsigned char> rows = RgbScanlines(opaque);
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
    header[9] = 2;   // RGB
    header[10] = 0;  // deflate
    header[11] = 0;  // adaptive filtering, one filter byte per row
    header[12] = 0;  // not interlaced
    AppendChunk(out, "IHDR", header.data(), header.size());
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
