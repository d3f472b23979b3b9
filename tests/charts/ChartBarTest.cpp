/*
 * Checks how XYChart draws bars, finds layer x values, and draws marks, labels and the dynamic
 * layer. Each test builds a plot chart with the chart_test helpers, lays it out and renders an
 * image. It then compares pixels at the positions that XPixel and YPixel give for data values.
 */
#include "charts/XYChart.h"

#include "charts/ChartTestHelpers.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <functional>
#include <vector>

namespace
{

using namespace chart_test;

// Columns of the row where the pixel is not white, as [first, last] runs.
std::vector<std::pair<int, int>> MarkedSpans(const QImage& image, int row, int x0, int x1)
{
    // Adjacent marked columns merge into one run: marks at 10, 11, 12 and 20 give [10,12] and
    // [20,20].
    std::vector<std::pair<int, int>> spans;
    for (int x = x0; x <= x1; ++x)
    {
        if (IsWhite(image.pixelColor(x, row)))
            continue;
        if (!spans.empty() && spans.back().second == x - 1)
            spans.back().second = x;
        else
            spans.push_back({x, x});
    }
    return spans;
}

// Each case sets a different bar width rule on the same three bars and measures the runs on one
// row.
TEST(ChartBars, WidthsFromPixelsAndGaps)
{
    struct Case
    {
        const char* name;
        std::function<void(ChartLayer&)> setUp;
        int width;  // pixels of each bar; 0: the bars touch (one span)
    };
    // Bars at x = 0, 1, 2 on an axis of -1..3 over 1000 pixels: 250 pixels
    // apart.
    const Case cases[] = {
        {"fixed width", [](ChartLayer& layer) { layer.SetBarWidth(40); }, 40},
        {"gap 0.2 of the spacing", [](ChartLayer& layer) { layer.SetBarGap(0.2); }, 200},
        {"gap of 1 or more", [](ChartLayer& layer) { layer.SetBarGap(1.5); }, 1},
        {"touching", [](ChartLayer& layer) { layer.SetBarGap(Chart::TouchBar, Chart::NoValue); }, 0},
    };
    for (const Case& c : cases)
    {
        auto chart = MakePlotChart();
        chart->XAxis()->SetLinearScale(-1, 3);
        const std::vector<double> x = {0, 1, 2};
        const std::vector<double> y = {4, 6, 5};
        ChartLayer* bars = chart->AddBarLayer(y, 0x3D86FF);
        bars->SetXData(x);
        c.setUp(*bars);
        chart->Layout();
        const QImage image = chart->MakeImage();
        // y = 2 lies below the top of every bar (4, 6 and 5) and above 0, so the row crosses all
        // three bars.
        const int row = static_cast<int>(chart->YPixel(2));
        // From the first column right of the y axis.
        const auto spans = MarkedSpans(image, row, kPlotLeft + 1, kPlotLeft + kPlotWidth - 1);
        if (c.width == 0)
        {
            ASSERT_EQ(spans.size(), 1u) << c.name;
            // Touching bars fill the three 250-pixel spacings as one run of about 750 pixels.
            EXPECT_NEAR(spans[0].second - spans[0].first + 1, 750, 2) << c.name;
            continue;
        }
        ASSERT_EQ(spans.size(), 3u) << c.name;
        for (std::size_t i = 0; i < spans.size(); ++i)
        {
            EXPECT_NEAR(spans[i].second - spans[i].first + 1, c.width, 1) << c.name;
            // The run's centre must fall on the bar's x; for example, a 40-pixel run [230,269] has
            // its centre at (230+269+1)/2 = 250.
            EXPECT_NEAR((spans[i].first + spans[i].second + 1) / 2.0, chart->XPixel(x[i]), 1) << c.name;
        }
        // Each bar rises from 0 to its value.
        const int column = static_cast<int>(chart->XPixel(1));
        // The middle bar's value is 6, so its column is marked just below 6 and white just above.
        EXPECT_FALSE(IsWhite(PixelAt(image, column, chart->YPixel(5.9))));
        EXPECT_TRUE(IsWhite(PixelAt(image, column, chart->YPixel(6.1))));
    }
}

TEST(ChartBars, ShadingRunsFromLeftToRightAndColoursPerBar)
{
    auto chart = MakePlotChart();
    chart->XAxis()->SetLinearScale(-1, 3);
    const std::vector<double> x = {0, 2};
    const std::vector<double> y = {6, 6};
    ChartLayer* bars = chart->AddBarLayer(y, std::vector<ChartColour>{0x808080, 0xC0C0C0});
    bars->SetXData(x);
    // A width of 101 pixels puts the first bar's edges 50.5 pixels either side of XPixel(0).
    bars->SetBarWidth(101);
    bars->SetBarShading(Chart::Transparent, 0.5, 1.5);
    chart->Layout();
    const QImage image = chart->MakeImage();
    const double y3 = chart->YPixel(3);
    // 0x80 x 0.5 = 0x40 at the left edge, x 1.0 in the middle, x 1.5 = 0xC0
    // at the right; the second bar's 0xC0 x 1.5 is capped at 0xFF.
    struct Case
    {
        double x;
        int grey;
    };
    const double left = chart->XPixel(0) - 50.5;
    const double right = chart->XPixel(0) + 50.5;
    // The probes sit 2 pixels inside each edge and on the centre line, at half the bars' height.
    const Case cases[] = {{left + 2, 0x40}, {chart->XPixel(0), 0x80}, {right - 2, 0xC0}};
    for (const Case& c : cases)
        EXPECT_NEAR(PixelAt(image, c.x, y3).red(), c.grey, 6) << c.x;
    // Just inside the second bar's right edge, 0xC0 times 1.5 would be 0x120, so the expected
    // value is the cap 0xFF.
    EXPECT_NEAR(PixelAt(image, chart->XPixel(2) + 49.5, y3).red(), 0xFF, 1);
    EXPECT_NEAR(PixelAt(image, chart->XPixel(2), y3).red(), 0xC0, 4);
}

// Pixel 0 lies left of every point and 5000 right of every point, so they snap to the first and
// last x. -2.4 is 1.4 from -1 but 1.6 from -4. 0.9 is 1.6 from 2.5 but 1.9 from -1.
TEST(ChartLayers, NearestXValueAndIndexOfX)
{
    auto chart = MakePlotChart();
    const std::vector<double> x = {-4, -1, 2.5, 6};
    const std::vector<double> y = {1, 2, 3, 4};
    ChartLayer* layer = chart->AddLineLayer(y, 0x000000);
    layer->SetXData(x);
    chart->Layout();
    struct Case
    {
        double pixel;
        double nearest;
    };
    const Case cases[] = {{0, -4}, {chart->XPixel(-2.4), -1}, {chart->XPixel(0.9), 2.5}, {5000, 6}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(layer->NearestXValue(c.pixel), c.nearest) << c.pixel;
    EXPECT_EQ(layer->XIndexOf(2.5), 2);
    EXPECT_EQ(layer->XIndexOf(-4), 0);
    // XIndexOf matches exactly: 2.4 is not an x of the layer, so it gives -1.
    EXPECT_EQ(layer->XIndexOf(2.4), -1);
}

TEST(ChartLayers, MarksLabelsAndDynamicLayer)
{
    auto chart = MakePlotChart();
    ChartMark* mark = chart->YAxis()->AddMark(5, 0xFF573D, QStringLiteral("Threshold 5.000"));
    mark->SetLineWidth(2);
    mark->SetAlignment(7);
    const std::vector<double> x = {1};
    const std::vector<double> y = {2};
    ChartLayer* points = chart->AddLineLayer(y, 0x000000);
    points->SetXData(x);
    points->GetDataSet(0)->SetDataSymbol(Chart::CircleSymbol, 4, 0x000000);
    points->SetDataLabelStyle(QString(), 8).SetAlignment(2);
    points->AddCustomDataLabel(0, 0, QStringLiteral("100"));
    chart->DynamicLayer().Line(100, 300, 900, 300, 0x0000FF, 3);
    chart->Layout();
    const QImage image = chart->MakeImage();
    // The mark's line crosses the plot area at its value.
    EXPECT_TRUE(NearColour(PixelAt(image, 600, chart->YPixel(5)), 0xFF573D, 0));
    // Its text sits above the line at the left; the label above its point.
    EXPECT_GT(CountMarkedPixels(image, QRect(kPlotLeft, static_cast<int>(chart->YPixel(5)) - 16, 120, 14)), 0);
    const QPointF point(chart->XPixel(1), chart->YPixel(2));
    EXPECT_GT(CountMarkedPixels(image, QRect(static_cast<int>(point.x()) - 15, static_cast<int>(point.y()) - 18, 30, 14)), 0);
    // The same rectangle below the point, starting 4 pixels under it, stays empty, so the label is
    // drawn only above.
    EXPECT_EQ(CountMarkedPixels(image, QRect(static_cast<int>(point.x()) - 15, static_cast<int>(point.y()) + 4, 30, 14)), 0);
    // The dynamic layer is the viewer's, never part of the chart's image.
    EXPECT_TRUE(IsWhite(PixelAt(image, 500, 300)));
    // The dynamic layer is painted onto a copy, leaving the chart's own image as it was. (500,
    // 300) lies on the line drawn from (100, 300) to (900, 300).
    QImage shown = image;
    QPainter painter(&shown);
    chart->DynamicLayer().Paint(painter, chart->Colours());
    painter.end();
    EXPECT_TRUE(NearColour(PixelAt(shown, 500, 300), 0x0000FF, 0));
    chart->DynamicLayer().Clear();
    EXPECT_TRUE(chart->DynamicLayer().IsEmpty());
}

}  // namespace
