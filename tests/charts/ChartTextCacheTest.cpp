// The chart texts' cache: widths as the font's metrics give them in the font
// asked for (never a width kept for another font), a bounded size, and lines
// drawn pixel for pixel as QPainter::drawText draws them, on images and
// through transformations; each thread has its own cache, which ends with it.

#include "charts/ChartTextCache.h"
#include "charts/ChartText.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QThreadPool>

#include <functional>
#include <thread>

namespace
{

struct FontCase
{
    const char* font;
    double points;
};

// The chart fonts of the report charts, plain and bold.
constexpr FontCase kFonts[] = {{"Arial", 8}, {"Arial", 10}, {"Arial Bold", 8}, {"Arial Bold", 12}};
const char* const kTexts[] = {"0", "0.25", "Q / QMED", "Logistic reduced variate, y", "QMED 61.000 m\u00b3/s", "",
                              "\u05e0\u05d4\u05e8 (39001)"};

TEST(ChartTextCacheTest, WidthsAreTheFontMetricsOfTheFontAskedFor)
{
    ChartTextCache cache;
    // Each text measured in every font in turn: a width kept for one font
    // never answers for another.
    for (int round = 0; round < 2; ++round)
        for (const char* text : kTexts)
            for (const FontCase& c : kFonts)
            {
                const QString name = QString::fromLatin1(c.font);
                const QString line = QString::fromUtf8(text);
                const ChartTextCache::Font& font = cache.GetFont(name, c.points);
                EXPECT_EQ(font.name, name);
                EXPECT_EQ(font.points, c.points);
                const QFontMetricsF metrics(ChartFont(name, c.points));
                EXPECT_EQ(cache.Width(font, line), metrics.horizontalAdvance(line)) << c.font << " " << c.points << " " << text;
                EXPECT_EQ(font.height, metrics.height());
                EXPECT_EQ(font.ascent, metrics.ascent());
            }
    // Every font once, every text once in each.
    EXPECT_EQ(cache.FontCount(), std::size(kFonts));
    EXPECT_EQ(cache.LineCount(), std::size(kFonts) * std::size(kTexts));
    // Bold and plain at one size are two fonts of two widths.
    const ChartTextCache::Font& plain = cache.GetFont(QStringLiteral("Arial"), 12);
    const double plainWidth = cache.Width(plain, QStringLiteral("Pooling group"));
    const ChartTextCache::Font& bold = cache.GetFont(QStringLiteral("Arial Bold"), 12);
    EXPECT_GT(cache.Width(bold, QStringLiteral("Pooling group")), plainWidth);
}

TEST(ChartTextCacheTest, HoldsNoMoreThanItsBounds)
{
    ChartTextCache cache;
    const ChartTextCache::Font& font = cache.GetFont(QStringLiteral("Arial"), 8);
    for (std::size_t i = 0; i < ChartTextCache::kMaxLines + 10; ++i)
        cache.Width(font, QString::number(i));
    EXPECT_LE(cache.LineCount(), ChartTextCache::kMaxLines);
    for (std::size_t i = 0; i < ChartTextCache::kMaxFonts + 3; ++i)
        cache.GetFont(QStringLiteral("Arial"), 6 + 0.5 * static_cast<double>(i));
    EXPECT_LE(cache.FontCount(), ChartTextCache::kMaxFonts);
    // A font made again after the cache was emptied measures as before.
    const ChartTextCache::Font& again = cache.GetFont(QStringLiteral("Arial"), 8);
    EXPECT_EQ(cache.Width(again, QStringLiteral("1234")),
              QFontMetricsF(ChartFont(QStringLiteral("Arial"), 8)).horizontalAdvance(QStringLiteral("1234")));
}

// Texts at positions with fractions of a pixel and 1/64 pixel, left and
// right of the origin, straight and turned, each drawn twice.
void DrawTexts(QImage& image, const std::function<void(QPainter&, const ChartTextCache::Font&, QPointF, const QString&)>& draw)
{
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setPen(QColor(0x20, 0x40, 0x80));
    ChartTextCache& cache = ChartTextCache::ForThread();
    int n = 0;
    for (const FontCase& c : kFonts)
        for (const char* text : kTexts)
            for (const double angle : {0.0, 90.0, 30.0})
            {
                const ChartTextCache::Font& font = cache.GetFont(QString::fromLatin1(c.font), c.points);
                const QPointF anchor(37.3 + 61.7 * (n % 7), 41.1 + 23.9 * (n / 7 % 11));
                const QPointF offset(n % 3 == 0 ? -12.015625 : 3.0123, 0.4 + 0.1 * (n % 5));
                painter.save();
                painter.translate(anchor);
                painter.rotate(-angle);
                painter.setFont(font.font);
                draw(painter, font, offset + QPointF(0, font.ascent), QString::fromUtf8(text));
                painter.restore();
                ++n;
            }
}

TEST(ChartTextCacheTest, DrawsLinesAsDrawTextDoes)
{
    // Images of one device pixel a pixel, and of one and a half (a
    // high-density screen's).
    for (const double ratio : {1.0, 1.5})
    {
        SCOPED_TRACE(ratio);
        QImage expected(480, 320, QImage::Format_RGB32);
        expected.setDevicePixelRatio(ratio);
        DrawTexts(expected, [](QPainter& painter, const ChartTextCache::Font&, QPointF baseline, const QString& line) {
            painter.drawText(baseline, line);
        });
        QImage drawn(480, 320, QImage::Format_RGB32);
        drawn.setDevicePixelRatio(ratio);
        for (int pass = 0; pass < 2; ++pass)
        {
            // The first pass shapes the lines, the second draws those kept.
            DrawTexts(drawn, [](QPainter& painter, const ChartTextCache::Font& font, QPointF baseline,
                                const QString& line) { ChartTextCache::ForThread().DrawLine(painter, font, baseline, line); });
            EXPECT_TRUE(drawn == expected) << "pass " << pass;
        }
        QImage blank(480, 320, QImage::Format_RGB32);
        blank.setDevicePixelRatio(ratio);
        blank.fill(Qt::white);
        EXPECT_FALSE(expected == blank);
    }
}

TEST(ChartTextCacheTest, EachThreadHasItsOwnCache)
{
    ChartTextCache* here = &ChartTextCache::ForThread();
    ChartTextCache* there = nullptr;
    std::thread([&there] { there = &ChartTextCache::ForThread(); }).join();
    EXPECT_NE(here, there);
    EXPECT_EQ(here, &ChartTextCache::ForThread());
}

TEST(ChartTextCacheTest, PoolThreadsDrawAndEndWithTheirCaches)
{
    // Lines drawn on threads of a pool of their own match those drawn here;
    // the threads end (and their caches go with them) when the pool goes.
    QImage expected(480, 320, QImage::Format_RGB32);
    DrawTexts(expected, [](QPainter& painter, const ChartTextCache::Font&, QPointF baseline, const QString& line) {
        painter.drawText(baseline, line);
    });
    std::vector<QImage> drawn(4, QImage(480, 320, QImage::Format_RGB32));
    {
        QThreadPool pool;
        pool.setMaxThreadCount(2);
        for (QImage& image : drawn)
            pool.start([&image] {
                DrawTexts(image, [](QPainter& painter, const ChartTextCache::Font& font, QPointF baseline,
                                    const QString& line) { ChartTextCache::ForThread().DrawLine(painter, font, baseline, line); });
            });
    }
    for (const QImage& image : drawn)
        EXPECT_TRUE(image == expected);
}

}  // namespace
