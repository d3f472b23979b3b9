/*
 * Renders XY charts through the layer API and checks the results pixel by pixel at positions
 * mapped through XPixel and YPixel, or through the chart's model where pixels cannot show it. Each
 * test builds its chart with MakePlotChart or its own XYChart. Where a test reads mapped pixels,
 * it calls Layout before MakeImage and before the mapping calls. RowRuns turns one image row into
 * alternating dark and light runs, which the dash and small-circle tests measure. RenderSvgBack
 * writes the chart as SVG and rasterises it again, so the clipping test can hold raster and vector
 * output to the same rectangle.
 */
#include "charts/XYChart.h"

#include "charts/ChartTestHelpers.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <vector>

namespace
{

using namespace chart_test;

// Three layers: a red 2-pixel line, two blue cross symbols, and a fully transparent line along y =
// 5 that must leave no trace.
TEST(ChartRender, SymbolsAndLinesSitOnTheirMappedPoints)
{
    auto chart = MakePlotChart();
    const std::vector<double> x = {-4, 1, 6};
    const std::vector<double> y = {2, 2.4, 2.8};
    ChartLayer* line = chart->AddLineLayer(y, 0xFF3333, QStringLiteral("line"));
    line->SetXData(x);
    line->SetLineWidth(2);
    const std::vector<double> px = {-2, 3};
    const std::vector<double> py = {7, 8};
    chart->AddScatterLayer(px, py, QStringLiteral("plus"), Chart::CrossSymbol(0.2), 10, 0x0078FF, 0x0078FF);
    const std::vector<double> hidden = {5, 5, 5};
    chart->AddLineLayer(hidden, Chart::Transparent)->SetXData(x);
    chart->Layout();
    const QImage image = chart->MakeImage();
    // The model first.
    ASSERT_EQ(chart->LayerCount(), 3);
    // With three layers, z index 2 is the top one, and it holds the layer added first, so the
    // named line data set is found there.
    EXPECT_EQ(chart->LayerAtZ(2)->GetDataSet(0)->DataName(), QStringLiteral("line"));
    EXPECT_DOUBLE_EQ(chart->LayerAtZ(2)->GetDataSet(0)->Value(1), 2.4);
    // The "+" is its colour at its centre.
    for (std::size_t i = 0; i < px.size(); ++i)
        EXPECT_TRUE(NearColour(PixelAt(image, chart->XPixel(px[i]), chart->YPixel(py[i])), 0x0078FF, 0))
            << PixelAt(image, chart->XPixel(px[i]), chart->YPixel(py[i])).name().toStdString();
    // The 2-pixel line passes through its inner point and halfway along.
    EXPECT_TRUE(NearColour(PixelAt(image, chart->XPixel(1), chart->YPixel(2.4)), 0xFF3333, 8));
    // The point halfway between (1, 2.4) and (6, 2.8) is (3.5, 2.6). A tolerance of 8 allows for
    // anti-aliased edges of the 2-pixel stroke.
    EXPECT_TRUE(NearColour(PixelAt(image, chart->XPixel(3.5), chart->YPixel(2.6)), 0xFF3333, 8));
    // A transparent data set leaves the plot area white.
    for (double xv : x)
        EXPECT_TRUE(IsWhite(PixelAt(image, chart->XPixel(xv), chart->YPixel(5))));
}

// The translucent bar stands alone at x = -2, where the other layer's value is NoValue, and lies
// over the red bar at x = 3. Row y = 3 is inside both bars of height 6.
TEST(ChartRender, TranslucentColoursBlendWithWhatIsUnder)
{
    auto chart = MakePlotChart();
    const std::vector<double> x = {-2, 3};
    const std::vector<double> translucent = {6, 6};
    const std::vector<double> under = {Chart::NoValue, 6};
    // The layer added first lies on top.
    chart->AddBarLayer(translucent, 0xB4F4F986)->SetXData(x);
    chart->AddBarLayer(under, 0xFF3333)->SetXData(x);
    chart->Layout();
    const QImage image = chart->MakeImage();
    // Alpha 0x4B (255 - 0xB4): white + (0xF4F986 - white) x 75/255 and the
    // same over 0xFF3333.
    EXPECT_TRUE(NearColour(PixelAt(image, chart->XPixel(-2), chart->YPixel(3)), 0xFCFDDB, 2))
        << PixelAt(image, chart->XPixel(-2), chart->YPixel(3)).name().toStdString();
    // For example, the green channel over red is 0x33 + (0xF9 - 0x33) x 75/255 = 51 + 198 x 0.294
    // ≈ 109 = 0x6D. A tolerance of 2 absorbs rounding.
    EXPECT_TRUE(NearColour(PixelAt(image, chart->XPixel(3), chart->YPixel(3)), 0xFC6D4B, 2))
        << PixelAt(image, chart->XPixel(3), chart->YPixel(3)).name().toStdString();
}

// Runs of drawn pixels along a row: (drawn, length) from x0 to x1.
std::vector<std::pair<bool, int>> RowRuns(const QImage& image, int row, int x0, int x1)
{
    std::vector<std::pair<bool, int>> runs;
    for (int x = x0; x <= x1; ++x)
    {
        // A pixel counts as drawn when its grey level is below 128, so only dark strokes on a
        // light background register as drawn.
        const bool drawn = qGray(image.pixel(x, row)) < 128;
        // A new run starts whenever the drawn state flips. If x0 > x1, the result is empty.
        if (runs.empty() || runs.back().first != drawn)
            runs.push_back({drawn, 0});
        ++runs.back().second;
    }
    return runs;
}

// One layer holds two 2-pixel data sets: a dashed black line at y = 2, and a line at y = 6 whose
// colour is solid black left of x = 1 and dashed from there on.
TEST(ChartRender, DashedAndZonedLines)
{
    auto chart = MakePlotChart();
    const std::vector<double> x = {-5, 7};
    const std::vector<double> dashed = {2, 2};
    const std::vector<double> zoned = {6, 6};
    ChartLayer* layer = chart->AddLineLayer();
    layer->SetXData(x);
    layer->SetLineWidth(2);
    layer->AddDataSet(dashed, chart->DashColour(0x000000, Chart::DashPattern));
    const double boundary = 1;
    layer->AddDataSet(zoned, chart->ZoneColour(boundary, 0x000000, chart->DashColour(0x000000, Chart::DashPattern)));
    chart->Layout();
    const QImage image = chart->MakeImage();

    // Flooring the mapped y picks a row that the 2-pixel stroke covers.
    const int dashRow = static_cast<int>(std::floor(chart->YPixel(2)));
    const auto runs = RowRuns(image, dashRow, 100, 900);
    // More than 40 runs across 801 columns shows that dashes and gaps alternate.
    ASSERT_GT(runs.size(), 40u);
    // The first and last runs are skipped because the window ends may cut them short. Every run
    // between them, dash or gap, must be 5 ± 1 pixels.
    for (std::size_t i = 1; i + 1 < runs.size(); ++i)
        EXPECT_NEAR(runs[i].second, 5, 1) << "run " << i;

    const int zoneRow = static_cast<int>(std::floor(chart->YPixel(6)));
    // split is the pixel column of the zone boundary, where the colour switches from solid to
    // dashed.
    const int split = static_cast<int>(std::floor(chart->XPixel(boundary)));
    // From just inside the plot's left edge up to split, the row must be one unbroken drawn run.
    const auto solid = RowRuns(image, zoneRow, kPlotLeft + 2, split - 1);
    ASSERT_EQ(solid.size(), 1u);
    EXPECT_TRUE(solid.front().first);
    const auto beyond = RowRuns(image, zoneRow, split, kPlotLeft + kPlotWidth - 10);
    EXPECT_TRUE(beyond.front().first) << "the dashes start where the solid part ends";
    EXPECT_GT(beyond.size(), 20u);
}

// A circle symbol of size 4 must span 4 or 5 pixels across its centre row. Centre 1.0 and the
// off-grid 1.37 test two sub-pixel positions.
TEST(ChartRender, SmallCircleIsFourOrFivePixelsAcross)
{
    auto chart = MakePlotChart();
    for (const double centre : {1.0, 1.37})
    {
        // A fresh chart for each centre keeps the two circles from meeting in one image.
        auto scatter = MakePlotChart();
        const std::vector<double> x = {centre};
        const std::vector<double> y = {centre + 4};
        scatter->AddScatterLayer(x, y, {}, Chart::CircleSymbol, 4, 0x000000, 0x000000);
        scatter->Layout();
        const QImage image = scatter->MakeImage();
        const int row = static_cast<int>(std::floor(scatter->YPixel(centre + 4)));
        const int column = static_cast<int>(std::floor(scatter->XPixel(centre)));
        // All drawn pixels within 10 columns either side of the centre are summed.
        int across = 0;
        for (const auto& [drawn, length] : RowRuns(image, row, column - 10, column + 10))
            if (drawn)
                across += length;
        EXPECT_GE(across, 4) << centre;
        EXPECT_LE(across, 5) << centre;
    }
}

TEST(ChartRender, LayerAddedFirstIsOnTopUnlessAnotherMovedToFront)
{
    struct Case
    {
        const char* name;
        bool moveSecond;
        QRgb top;
    };
    // Each case names which colour must end up on top, in both the model and the image.
    const Case cases[] = {{"added first on top", false, 0xFF0000}, {"second moved to front", true, 0x0000FF}};
    for (const Case& c : cases)
    {
        auto chart = MakePlotChart();
        const std::vector<double> x = {1};
        const std::vector<double> y = {5};
        chart->AddBarLayer(y, 0xFF0000)->SetXData(x);
        ChartLayer* second = chart->AddBarLayer(y, 0x0000FF);
        second->SetXData(x);
        if (c.moveSecond)
            second->MoveToFront();
        chart->Layout();
        // With two layers, z index 1 is the top one.
        EXPECT_EQ(chart->LayerAtZ(1)->GetDataSet(0)->DataColour(), c.top) << c.name;
        const QImage image = chart->MakeImage();
        // y = 2.5 lies inside both bars of height 5. The bars are opaque, so an exact match is
        // required.
        EXPECT_TRUE(NearColour(PixelAt(image, chart->XPixel(1), chart->YPixel(2.5)), c.top, 0)) << c.name;
    }
}

// Writes the chart to an SVG file in a temporary folder and paints it back onto a white image of
// the chart's size. It returns a null image if the write fails. The renderer loads the file while
// the folder still exists; the folder is removed when the function returns.
QImage RenderSvgBack(XYChart& chart)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("clip.svg"));
    if (!chart.makeChart(path))
        return {};
    QSvgRenderer renderer(path);
    QImage image(kChartWidth, kChartHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// With clipping margin 0 and then 20, nothing may be drawn above or right of the plot area grown
// by the margin, in either the PNG or the SVG rendering.
TEST(ChartRender, ClippingIsGeometricInImagesAndVectorFiles)
{
    for (const int margin : {0, 20})
    {
        auto chart = MakePlotChart();
        chart->SetClipping(margin);
        // Both colour arguments of each axis are transparent, so the counted pixels come from the
        // data layers.
        chart->XAxis()->SetColours(Chart::Transparent, Chart::Transparent);
        chart->YAxis()->SetColours(Chart::Transparent, Chart::Transparent);
        // A curve from below the plot area to far above it and past its
        // right edge, and points beyond the axis range.
        const std::vector<double> x = {-5, 3, 12};
        const std::vector<double> y = {-3, 16, 30};
        ChartLayer* curve = chart->AddLineLayer(y, 0xFF3333);
        curve->SetXData(x);
        curve->SetLineWidth(3);
        const std::vector<double> px = {9, -1, 9.5};
        const std::vector<double> py = {5, 12.5, 13};
        chart->AddScatterLayer(px, py, {}, Chart::SquareSymbol, 9, 0x0078FF, 0x0078FF);
        chart->Layout();
        const QImage png = chart->MakeImage();
        const QImage svg = RenderSvgBack(*chart);
        ASSERT_FALSE(svg.isNull());
        for (const QImage& image : {png, svg})
        {
            // allowed is the plot area grown by the margin on every side.
            const QRect allowed(kPlotLeft - margin, kPlotTop - margin, kPlotWidth + 2 * margin,
                                kPlotHeight + 2 * margin);
            // Above and right of the allowed rectangle (the axes and their
            // labels lie left and below).
            EXPECT_EQ(CountMarkedPixels(image, QRect(0, 0, kChartWidth, allowed.top())), 0) << margin;
            EXPECT_EQ(CountMarkedPixels(image, QRect(allowed.right() + 1, 0, kChartWidth, kPlotTop + kPlotHeight)), 0)
                << margin;
            // With a margin of 20, the curve, which leaves the plot through its top, must leave
            // marks in the 20 rows directly above the plot.
            if (margin > 0)
            {
                EXPECT_GT(CountMarkedPixels(image, QRect(kPlotLeft, allowed.top(), kPlotWidth, margin)), 0)
                    << "the curve runs on into the margin";
            }
        }
    }
}

// Expected order: "A" from the first layer, while its unnamed second set is left out; "hidden" is
// dropped by NoLegend; the inter-line layer adds no entry; then "C". The keys K1, K5 and K10 fall
// in rising order of their first argument, not the order they were added, and K5 is listed
// although its colour is transparent.
TEST(ChartRender, LegendListsNamedDataSetsOfLayersInOrder)
{
    auto chart = MakePlotChart();
    ChartLegend* legend = chart->AddLegend(100, 100);
    const std::vector<double> y = {1, 2};
    ChartLayer* first = chart->AddLineLayer();
    first->AddDataSet(y, 0xFF0000, QStringLiteral("A"));
    first->AddDataSet(y, 0x00FF00);
    ChartLayer* hidden = chart->AddLineLayer(y, 0x0000FF, QStringLiteral("hidden"));
    hidden->SetLegendMode(Chart::NoLegend);
    chart->AddInterLineLayer(first->GetLine(0), first->GetLine(1), 0x808080);
    chart->AddScatterLayer(y, y, QStringLiteral("C"));
    legend->AddKey(10, QStringLiteral("K10"), 0x123456);
    legend->AddKey(1, QStringLiteral("K1"), 0x654321);
    legend->AddKey(5, QStringLiteral("K5"), Chart::Transparent);
    QStringList texts;
    for (const ChartLegendEntry& entry : chart->LegendEntries())
        texts << entry.text;
    EXPECT_EQ(texts, QStringList({"A", "K1", "C", "K5", "K10"}));
}

TEST(ChartRender, TransparentKeyShowsItsTextWithoutSample)
{
    for (const ChartColour colour : {ChartColour(0xFF0000), Chart::Transparent})
    {
        // A plot area of zero size and transparent axes leave the legend as the only thing drawn.
        auto chart = std::make_unique<XYChart>(400, 200);
        chart->SetPlotArea(0, 0, 0, 0, Chart::Transparent, Chart::AutoColour, Chart::Transparent, Chart::Transparent);
        chart->XAxis()->SetColours(Chart::Transparent, Chart::Transparent);
        chart->YAxis()->SetColours(Chart::Transparent, Chart::Transparent);
        chart->AddLegend(100, 100)->AddKey(0, QStringLiteral("Key text"), colour);
        const QImage image = chart->MakeImage();
        // The sample lies left of the text, the text right of it.
        const int sample = CountMarkedPixels(image, QRect(100, 100, 26, 24));
        EXPECT_EQ(sample > 0, colour != Chart::Transparent);
        EXPECT_GT(CountMarkedPixels(image, QRect(128, 100, 100, 24)), 0);
    }
}

// Each case must still give an image of the full chart size, no image-map areas and no pixel near
// the layers' red.
TEST(ChartRender, EmptyAndDegenerateChartsDrawNothingForThemAndDoNotFail)
{
    struct Case
    {
        const char* name;
        int width;
        int height;
        std::vector<double> values;
    };
    const Case cases[] = {
        {"zero plot width", 0, 380, {1, 2, 3}},
        {"negative plot height", 1000, -50, {1, 2, 3}},
        {"empty data set", 1000, 380, {}},
        {"only missing values", 1000, 380, {Chart::NoValue, Chart::NoValue}},
    };
    for (const Case& c : cases)
    {
        // Built directly rather than through MakePlotChart, so that each case can set its own plot
        // width and height.
        auto chart = std::make_unique<XYChart>(kChartWidth, kChartHeight);
        chart->SetPlotArea(kPlotLeft, kPlotTop, c.width, c.height, 0xFFFFFF, Chart::AutoColour, Chart::Transparent,
                           Chart::Transparent, Chart::Transparent);
        chart->AddLineLayer(c.values, 0xFF3333)->GetDataSet(0)->SetDataSymbol(Chart::CircleSymbol, 9);
        chart->AddBarLayer(c.values, 0xFF3333);
        chart->AddScatterLayer(c.values, c.values);
        chart->Layout();
        const QImage image = chart->MakeImage();
        EXPECT_EQ(image.size(), QSize(kChartWidth, kChartHeight)) << c.name;
        EXPECT_TRUE(chart->ImageMap(QStringLiteral("title='{value}'")).empty()) << c.name;
        int red = 0;
        // Every second pixel in both directions is sampled. Within a tolerance of 30 of 0xFF3333,
        // any hit fails the case.
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                if (NearColour(image.pixelColor(x, y), 0xFF3333, 30))
                    ++red;
        EXPECT_EQ(red, 0) << c.name;
    }
}

}  // namespace
