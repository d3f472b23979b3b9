// The report images' PNG encoder: every pixel comes back as drawn, the file
// holds the resolution, and an image with transparency is written opaque.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "charts/ReportPngEncoder.h"

namespace
{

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
