#include "charts/ReportPngEncoder.h"

#include <QImage>

#include <png.h>

#include <csetjmp>

namespace
{

// zlib's fastest level: charts gain little from more search.
constexpr int kCompressionLevel = 1;

void AppendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<QByteArray*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length));
}

void FlushNothing(png_structp)
{
}

// libpng reports a failure by a long jump; its messages are not wanted.
void IgnoreWarning(png_structp, png_const_charp)
{
}

void FailEncoding(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

// Writes the rows of an opaque 32-bit image (RGB32 or ARGB32, whose bytes
// are blue, green, red and alpha on this little-endian machine) as 8-bit
// RGB: libpng swaps the colours and drops the fourth byte row by row, so no
// converted copy of the image is made. False when libpng gave up. Kept
// apart from the caller so that no object with a destructor lives across
// the jump.
bool WriteRows(const QImage& image, QByteArray& out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, FailEncoding, IgnoreWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, AppendBytes, FlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()), static_cast<png_uint_32>(image.height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0)
        png_set_pHYs(png, info, static_cast<png_uint_32>(image.dotsPerMeterX()),
                     static_cast<png_uint_32>(image.dotsPerMeterY()), PNG_RESOLUTION_METER);
    png_set_compression_level(png, kCompressionLevel);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
    for (int y = 0; y < image.height(); ++y)
        png_write_row(png, image.constScanLine(y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

QByteArray EncodeReportPng(const QImage& image)
{
    if (image.isNull())
        return {};
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the rows are written as blue, green, red and a fourth byte");
    // Charts are opaque; anything else is flattened to 32 bits first.
    const QImage opaque = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    QByteArray out;
    out.reserve(static_cast<qsizetype>(opaque.sizeInBytes() / 8));
    if (!WriteRows(opaque, out))
        return {};
    return out;
}
