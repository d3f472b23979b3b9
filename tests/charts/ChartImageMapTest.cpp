/*
 * Checks ImageMap, which turns a chart's drawn points into hotspots, each with an area and a title
 * filled in from a template. The cases cover the template fields and formats, which layers and
 * points give hotspots, and how a MultiChart shifts its children's areas by their places.
 */
#include "charts/MultiChart.h"
#include "charts/ChartFormat.h"
#include "charts/XYChart.h"

#include "charts/ChartTestHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{

using namespace chart_test;

TEST(ChartImageMap, TemplatesFilledFromThePoint)
{
    struct Case
    {
        const char* name;
        std::function<void(XYChart&)> setUp;
        const char* extra;
        QString expected;  // the first hotspot's title
    };
    // One point with the value 123.456; "{value|2}" must round it to 123.46.
    const auto amax = [](XYChart& chart) {
        const std::vector<double> x = {1990};
        const std::vector<double> y = {123.456};
        chart.AddScatterLayer(x, y, QStringLiteral("AMAX"));
    };
    // 0.123456 with "P3" must show 0.123, and "{x}" without a format must show 1990 as is.
    const auto small = [](XYChart& chart) {
        const std::vector<double> x = {1990};
        const std::vector<double> y = {0.123456};
        chart.AddScatterLayer(x, y, QStringLiteral("S"));
    };
    const auto twoLayers = [](XYChart& chart) {
        const std::vector<double> x = {1};
        const std::vector<double> y = {2};
        // The first layer's tooltip is disabled, so the first hotspot comes from the second data
        // set. The expected "field 1" is the entry of the chart's second extra field, not of field
        // 0.
        chart.AddScatterLayer(x, y, QStringLiteral("first"))->SetToolTipTemplate(QStringLiteral("{disable}"));
        chart.AddScatterLayer(x, y, QStringLiteral("second"));
        chart.AddExtraField(std::vector<QString>{QStringLiteral("field 0")});
        chart.AddExtraField(std::vector<QString>{QStringLiteral("field 1")});
    };
    const auto layerField = [](XYChart& chart) {
        const std::vector<double> x = {0.5, 1.5};
        const std::vector<double> y = {2, 3};
        ChartLayer* layer = chart.AddLineLayer(y, 0x000000, QStringLiteral("curve"));
        layer->SetXData(x);
        // The layer's field 0 holds ", Return period 2yrs" for the first point. It is expected in
        // place of the chart's field 0 value 7. "<*br*>" must become a line break, and the value 2
        // with "P3" must show "2".
        layer->AddExtraField(std::vector<QString>{QStringLiteral(", Return period 2yrs"), QString()});
        chart.AddExtraField(std::vector<double>{7, 8});
    };
    const auto chartField = [](XYChart& chart) {
        const std::vector<double> x = {0.5, 1.5};
        const std::vector<double> y = {2, 3};
        chart.AddLineLayer(y, 0x000000, QStringLiteral("curve"))->SetXData(x);
        // The layer has no extra field here, so "{field0}" must take the chart's value 7.25.
        chart.AddExtraField(std::vector<double>{7.25, 8});
    };
    const auto dated = [](XYChart& chart) {
        // A date scale from 1980 to 1990; the bar's x is a chart time, formatted through
        // "{x|yyyy-mm-dd}".
        chart.XAxis()->SetDateScale(ChartTime(1980, 1, 1), ChartTime(1990, 1, 1), 86400.0 * 365);
        const std::vector<double> x = {ChartTime(1987, 3, 14)};
        const std::vector<double> y = {42.5};
        chart.AddBarLayer(y, 0x3D86FF)->SetXData(x);
    };
    const Case cases[] = {
        {"chart time", dated, "title='[{x|yyyy-mm-dd}] {value|2} m³/s'", QStringLiteral("[1987-03-14] 42.50 m³/s")},
        {"name and two decimals", amax, "title='[{dataSetName}] {value|2} m³/s'", QStringLiteral("[AMAX] 123.46 m³/s")},
        {"three significant digits", small, "title='{value|P3}'", QStringLiteral("0.123")},
        {"x without format", small, "title='{x}'", QStringLiteral("1990")},
        {"chart field of the data set", twoLayers, "title='{dsdiField0}'", QStringLiteral("field 1")},
        {"layer field before chart field, CDML", layerField,
         "title='<*cdml*>{dataSetName}<*br*>Q/QMED {value|P3}{field0}'",
         QStringLiteral("curve\nQ/QMED 2, Return period 2yrs")},
        {"chart field when the layer has none", chartField, "title='{field0}'", QStringLiteral("7.25")},
    };
    for (const Case& c : cases)
    {
        auto chart = MakePlotChart();
        // These scales are set before each case's setup and hold every value used: x 1990 and y
        // 123.456. The dated case then replaces the x scale with its own.
        chart->XAxis()->SetLinearScale(0, 2000);
        chart->YAxis()->SetLinearScale(0, 200);
        c.setUp(*chart);
        const auto hotspots = chart->ImageMap(QString::fromUtf8(c.extra));
        ASSERT_FALSE(hotspots.empty()) << c.name;
        // Only the first hotspot's title is compared.
        EXPECT_EQ(hotspots.front().title, c.expected) << c.name;
    }
}

TEST(ChartImageMap, HotspotsCoverDrawnPointsOfLayersNotDisabled)
{
    auto chart = MakePlotChart();
    const std::vector<double> x = {-2, 3};
    const std::vector<double> y = {4, 6};
    chart->AddScatterLayer(x, y, QStringLiteral("points"), Chart::CircleSymbol, 9);
    chart->AddBarLayer(y, 0xFF3333, QStringLiteral("bars"))->SetXData(x);
    chart->AddLineLayer(y, 0x000000, QStringLiteral("off"))->SetToolTipTemplate(QStringLiteral("{disable}"));
    const auto hotspots = chart->ImageMap(QStringLiteral("title='{dataSetName} {x}'"));
    // Two scatter points and two bars give 4 hotspots; the line layer's disabled template gives
    // none. The scatter points come first and the bars last.
    ASSERT_EQ(hotspots.size(), 4u);
    // A symbol's box holds its centre; a bar's rectangle runs from 0 up to
    // its value.
    EXPECT_TRUE(hotspots[0].area.contains(QPoint(static_cast<int>(chart->XPixel(-2)), static_cast<int>(chart->YPixel(4)))));
    EXPECT_EQ(hotspots[0].title, QStringLiteral("points -2"));
    // The bar at x = 3 has a rectangle from y = 0 up to its value 6, within 1.5 pixels.
    EXPECT_NEAR(hotspots[3].area.bottom(), chart->YPixel(0), 1.5);
    EXPECT_NEAR(hotspots[3].area.top(), chart->YPixel(6), 1.5);
    EXPECT_EQ(hotspots[3].title, QStringLiteral("bars 3"));
}

TEST(ChartImageMap, MultiChartOffsetsItsChildren)
{
    auto makeChild = []() {
        auto child = std::make_unique<XYChart>(600, 500);
        child->SetPlotArea(50, 50, 500, 400);
        child->XAxis()->SetLinearScale(0, 10);
        child->YAxis()->SetLinearScale(0, 10);
        const std::vector<double> x = {5};
        const std::vector<double> y = {5};
        child->AddScatterLayer(x, y, QStringLiteral("p"), Chart::SquareSymbol, 8);
        return child;
    };
    MultiChart multi(1200, 500);
    XYChart* left = multi.AddChart(0, 0, makeChild());
    XYChart* right = multi.AddChart(600, 0, makeChild());
    const auto hotspots = multi.ImageMap(QStringLiteral("title='{value}'"));
    ASSERT_EQ(hotspots.size(), 2u);
    // Both children are the same chart. The right one's hotspot must be exactly 600 pixels to the
    // right and at the same height, the offset it was added at.
    EXPECT_EQ(hotspots[1].area.left() - hotspots[0].area.left(), 600);
    EXPECT_EQ(hotspots[1].area.top(), hotspots[0].area.top());
    // XPixel stays in each child's own coordinates, so both children give the same value and the
    // right child's place must be added to it.
    EXPECT_DOUBLE_EQ(left->XPixel(5), right->XPixel(5));
    // The children are drawn at their places.
    const QImage image = multi.MakeImage();
    const QColor point = PixelAt(image, 600 + right->XPixel(5), right->YPixel(5));
    EXPECT_FALSE(IsWhite(point));
    // The same point is drawn in the same colour at both places in the combined image.
    EXPECT_EQ(point, PixelAt(image, left->XPixel(5), left->YPixel(5)));
}

}  // namespace
