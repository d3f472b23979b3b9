// The report images' PNG encoder: every pixel comes back as drawn, the file
// holds the resolution, and an image with transparency is written opaque.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <libdeflate.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "charts/ReportPngEncoder.h"

namespace
{

std::uint32_t ReadUint32(const QByteArray& bytes, qsizetype at)
{
    const auto byte = [&](qsizetype i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])); };
    return (byte(0) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3);
}

struct InflaterDeleter
{
    void operator()(libdeflate_decompressor* decompressor) const { libdeflate_free_decompressor(decompressor); }
};

// The file's scanlines as libdeflate reads its IDAT stream, checksum
// included: every row's filter byte and pixels, 1 + width * pixelBytes
// bytes, pixelBytes 1 for palette indices, 3 for RGB. Empty when the stream
// is not whole and valid, or holds more or fewer bytes.
std::vector<unsigned char> Scanlines(const QByteArray& png)
{
    std::vector<unsigned char> stream;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int colourType = 0;
    for (qsizetype at = 8; at + 12 <= png.size();)
    {
        const std::uint32_t length = ReadUint32(png, at);
        const QByteArray type = png.mid(at + 4, 4);
        if (type == "IHDR")
        {
            width = ReadUint32(png, at + 8);
            height = ReadUint32(png, at + 12);
            colourType = png[at + 8 + 9];
        }
        if (type == "IDAT")
            stream.insert(stream.end(), png.constData() + at + 8, png.constData() + at + 8 + length);
        at += 12 + static_cast<qsizetype>(length);
    }
    const std::size_t size = height * (1 + width * (colourType == 3 ? 1u : 3u));
    std::unique_ptr<libdeflate_decompressor, InflaterDeleter> decompressor(libdeflate_alloc_decompressor());
    std::vector<unsigned char> rows(size);
    std::size_t read = 0;
    if (libdeflate_zlib_decompress(decompressor.get(), stream.data(), stream.size(), rows.data(), rows.size(), &read) !=
            LIBDEFLATE_SUCCESS ||
        read != size)
        return {};
    return rows;
}

QImage Decode(const QByteArray& bytes)
{
    QImage image;
    image.loadFromData(bytes, "PNG");
    return image;
}

// A picture with flat areas, an anti-aliased line and text: what a chart holds.
QImage DrawnPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(200, 30, 40), 2.5));
    painter.drawLine(QPointF(1, height - 1), QPointF(width - 1, 1));
    painter.fillRect(QRect(width / 4, height / 4, width / 3, height / 3), QColor(10, 120, 250));
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, width, height), Qt::AlignCenter, QStringLiteral("Q 1.25"));
    return image;
}

TEST(ReportPngEncoderTest, EveryPixelComesBack)
{
    struct Case
    {
        int width;
        int height;
    };
    for (const Case c : {Case{1, 1}, Case{3, 2}, Case{1200, 500}, Case{601, 7}})
    {
        const QImage picture = DrawnPicture(c.width, c.height);
        const QByteArray bytes = EncodeReportPng(picture);
        ASSERT_FALSE(bytes.isEmpty()) << c.width << "x" << c.height;
        const QImage back = Decode(bytes);
        ASSERT_FALSE(back.isNull()) << c.width << "x" << c.height;
        EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), picture) << c.width << "x" << c.height;
    }
}

TEST(ReportPngEncoderTest, FewOrManyColoursComeBackExactly)
{
    // At most 256 colours go through a palette, more as RGB: the edge on
    // each side of the palette's size.
    for (const int colours : {1, 2, 255, 256, 257, 600})
    {
        QImage picture(colours, 3, QImage::Format_RGB32);
        for (int x = 0; x < colours; ++x)
            for (int y = 0; y < 3; ++y)
                picture.setPixel(x, y, qRgb(x % 256, (x * 7) % 251, x / 256));
        const QImage back = Decode(EncodeReportPng(picture));
        ASSERT_FALSE(back.isNull()) << colours;
        EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), picture) << colours;
    }
}

// An image of width x height filled by colour(x, y).
QImage Filled(int width, int height, const std::function<QRgb(int, int)>& colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, colour(x, y));
    return image;
}

TEST(ReportPngEncoderTest, RowsRunsAndCopiesComeBackExactlyAtTheirEdges)
{
    // The encoder compares a row with the row above 16 pixels at a time and
    // writes copies and runs in lengths of at most 258 bytes: copies and
    // runs that end just before, at and after those edges, rows that repeat
    // the row above (alone and in blocks), a palette that overflows part
    // way down, and rows too long for deflate to reach the row above.
    std::mt19937 random(11);
    const auto noise = [&random](int colours) {
        return [&random, colours](int, int) { return qRgb(0, 0, 0) + static_cast<QRgb>(random() % colours) * 0x010305u; };
    };
    struct Case
    {
        std::string name;
        QImage image;
        bool indexed;  // a palette expected, else RGB
    };
    const std::vector<Case> cases{
        {"one pixel", Filled(1, 1, [](int, int) { return qRgb(10, 20, 30); }), true},
        {"one column", Filled(1, 300, [](int, int y) { return y % 7 < 3 ? qRgb(255, 255, 255) : qRgb(y, 0, 0); }), true},
        {"one row", Filled(1500, 1, [](int x, int) { return x % 300 < 200 ? qRgb(255, 255, 255) : qRgb(0, x % 256, 9); }),
         false},
        // Differences from the row above at each pixel about the 16-pixel
        // steps, one row each.
        {"differences about the comparison's steps",
         Filled(67, 70, [](int x, int y) { return x == y % 67 && y % 2 == 1 ? qRgb(200, 0, 0) : qRgb(255, 255, 255); }),
         true},
        // Runs of 85 to 88 pixels (255 to 264 bytes of RGB) and 256 to 260
        // (palette bytes), starting at each row's own place.
        {"RGB runs about the longest match", Filled(700, 40, [](int x, int y) {
             const int run = 85 + y % 4;
             return (x + y) / run % 2 == 0 ? qRgb(x % 256, y, 3) : qRgb(255, 255, 255);
         }),
         false},
        {"palette runs about the longest match", Filled(1300, 10, [](int x, int y) {
             return x / (256 + y % 5) % 2 == 0 ? qRgb(255, 255, 255) : qRgb(0, 0, 255);
         }),
         true},
        // Blocks of rows that repeat the row above, with copies that run
        // through many rows in lengths that do not divide a row.
        {"blocks of repeated rows", Filled(601, 400, [](int x, int y) {
             return (y / 97) % 2 == 0 && x % 150 == 0 ? qRgb(0, 0, 0) : qRgb(250, 250, 250 - y / 97);
         }),
         true},
        {"small palette noise", Filled(300, 50, noise(200)), true},
        // The 257th colour comes on row 173, at column 17: the rows before
        // were cut into spans for a palette.
        {"palette overflows part way down", Filled(400, 300, [](int x, int y) {
             if (y < 173 || (y == 173 && x < 17))
                 return x % 40 == 0 ? qRgb(x / 40, 0, 0) : qRgb(255, 255, 255);
             return y % 3 == 0 ? qRgb(x % 256, x / 256, 77) : qRgb(255, 255, 255);
         }),
         false},
        {"palette overflows on the last pixel", Filled(256, 2, [](int x, int y) {
             return y == 1 && x == 255 ? qRgb(1, 2, 3) : qRgb(x, 0, 0);
         }),
         false},
        // 11,000 pixels: 33,001 bytes of RGB a row, past deflate's 32 KB.
        {"RGB rows past deflate's window", Filled(11000, 4, [](int x, int y) {
             return y == 2 || x % 1000 < 600 ? qRgb(255, 255, 255) : qRgb(x % 256, (x / 256) % 256, y);
         }),
         false},
        {"palette rows past an RGB row's window", Filled(11000, 4, [](int x, int) {
             return x % 1000 < 600 ? qRgb(255, 255, 255) : qRgb(0, 0, x % 7);
         }),
         true},
    };
    for (const Case& c : cases)
    {
        const QByteArray bytes = EncodeReportPng(c.image);
        ASSERT_FALSE(bytes.isEmpty()) << c.name;
        EXPECT_FALSE(Scanlines(bytes).empty()) << c.name;
        const QImage back = Decode(bytes);
        ASSERT_FALSE(back.isNull()) << c.name;
        EXPECT_EQ(back.format() == QImage::Format_Indexed8, c.indexed) << c.name;
        EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), c.image) << c.name;
    }
}

TEST(ReportPngEncoderTest, TheResolutionIsKept)
{
    QImage picture = DrawnPicture(40, 30);
    // 96 dots per inch.
    picture.setDotsPerMeterX(3780);
    picture.setDotsPerMeterY(3780);
    const QImage back = Decode(EncodeReportPng(picture));
    EXPECT_EQ(back.dotsPerMeterX(), 3780);
    EXPECT_EQ(back.dotsPerMeterY(), 3780);
}

TEST(ReportPngEncoderTest, TransparencyIsDroppedAndANullImageGivesNothing)
{
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(QColor(10, 20, 30, 255));
    picture.setPixel(1, 1, qRgba(0, 0, 0, 0));
    const QImage back = Decode(EncodeReportPng(picture));
    ASSERT_FALSE(back.isNull());
    EXPECT_FALSE(back.hasAlphaChannel());
    EXPECT_EQ(back.pixel(0, 0), qRgb(10, 20, 30));
    EXPECT_EQ(qAlpha(back.pixel(1, 1)), 255);

    EXPECT_TRUE(EncodeReportPng(QImage()).isEmpty());
}

}  // namespace
