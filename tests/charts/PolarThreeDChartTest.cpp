// The polar chart and the three-dimensional scatter chart: where points are
// drawn, what they draw and what their hotspots read.

#include "charts/PolarChart.h"
#include "charts/ThreeDScatterChart.h"
#include "qtsupport/UiHooksTestScope.h"
#include "ChartTestHelpers.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <vector>

namespace
{

constexpr ChartColour kPolarBlue = 0x3D86FF;
constexpr ChartColour kPolarRed = 0xFF3D3D;

// A 700 x 700 chart of the year round a circle of radius 230 about
// (350, 350), January at 3 o'clock and the months running counter-clockwise.
std::unique_ptr<PolarChart> MakeYearChart()
{
    auto chart = std::make_unique<PolarChart>(700, 700);
    chart->SetPlotArea(350, 350, 230, 0xFFFFFF, Chart::Transparent, 1);
    chart->SetGridStyle(false, true);
    chart->AngularAxis()->SetLinearScale(0, 360,
                                         {"January", "February", "March", "April", "May", "June", "July", "August",
                                          "September", "October", "November", "December"});
    chart->SetStartAngle(90, false);
    return chart;
}

struct PolarPointCase
{
    double startAngle;
    bool clockwise;
    double angle;
    double radius;
    double x;
    double y;
};

TEST(PolarChartTest, PlacesPointsByAngleAndRadius)
{
    // Radii up to 1.0 give a radial axis 0 to 1 (steps of 0.2 on 230
    // pixels), so a radius r lies 230 r from the centre.
    const PolarPointCase cases[] = {
        {90, false, 90, 0.5, 350, 235},   // straight above the centre
        {90, false, 0, 0.5, 465, 350},    // straight to its right
        {90, false, 180, 0.5, 235, 350},  // to its left
        {90, false, 270, 1.0, 350, 580},  // at the bottom of the circle
        {90, false, 45, 1.0, 350 + 230 * std::sqrt(0.5), 350 - 230 * std::sqrt(0.5)},
        {0, true, 90, 0.5, 465, 350},     // clockwise from 12 o'clock
        {0, true, 0, 1.0, 350, 120},
    };
    for (const PolarPointCase& c : cases)
    {
        auto chart = MakeYearChart();
        chart->SetStartAngle(c.startAngle, c.clockwise);
        const std::vector<double> radii = {c.radius, 1.0};
        const std::vector<double> angles = {c.angle, 300};
        chart->AddLineLayer(radii, kPolarBlue)->SetAngles(angles);
        chart->Layout();
        EXPECT_DOUBLE_EQ(chart->RadialAxis()->Low(), 0);
        EXPECT_DOUBLE_EQ(chart->RadialAxis()->High(), 1.0);
        const QPointF p = chart->Pixel(c.angle, c.radius);
        EXPECT_NEAR(p.x(), c.x, 1e-9) << c.angle << " " << c.startAngle;
        EXPECT_NEAR(p.y(), c.y, 1e-9) << c.angle << " " << c.startAngle;
    }
}

TEST(PolarChartTest, RadialAxisStartsAtZeroAndLabelsSitEvenly)
{
    auto chart = MakeYearChart();
    // Radii 0.62 and 0.71: the axis still starts at 0 (0 to 0.8 in steps of
    // 0.2 on 230 pixels), so 0.71 lies 230 x 0.71 / 0.8 from the centre.
    const std::vector<double> radii = {0.62, 0.71};
    const std::vector<double> angles = {10, 90};
    chart->AddLineLayer(radii, kPolarBlue)->SetAngles(angles);
    chart->Layout();
    EXPECT_DOUBLE_EQ(chart->RadialAxis()->Low(), 0);
    EXPECT_DOUBLE_EQ(chart->RadialAxis()->High(), 0.8);
    EXPECT_NEAR(chart->Pixel(90, 0.71).y(), 350 - 230 * 0.71 / 0.8, 1e-9);
    // Label i of 12 at 30 i degrees: April (3) at 12 o'clock, July (6) at 9.
    const PolarAngularAxis& axis = *chart->AngularAxis();
    EXPECT_DOUBLE_EQ(axis.LabelValue(3), 90);
    EXPECT_DOUBLE_EQ(axis.LabelValue(6), 180);
    EXPECT_NEAR(chart->Direction(axis.LabelValue(3)).y(), -1, 1e-12);
    EXPECT_NEAR(chart->Direction(axis.LabelValue(6)).x(), -1, 1e-12);
}

TEST(PolarChartTest, DrawsSymbolsWithoutLinesAndReadsHotspots)
{
    auto chart = MakeYearChart();
    const std::vector<double> radii = {0.5, 0.5};
    const std::vector<double> angles = {90, 0};
    PolarLineLayer* members = chart->AddLineLayer(radii, kPolarBlue);
    members->SetAngles(angles);
    members->SetLineWidth(0);
    members->SetDataSymbol(Chart::TriangleSymbol, 11);
    const std::vector<double> site = {1.0};
    const std::vector<double> siteAngle = {180};
    PolarLineLayer* siteLayer = chart->AddLineLayer(site, kPolarRed);
    siteLayer->SetAngles(siteAngle);
    siteLayer->SetLineWidth(0);
    siteLayer->SetDataSymbol(Chart::TriangleSymbol, 11);
    chart->AddExtraField(std::vector<QString>{"A", "B"});
    chart->AddExtraField(std::vector<QString>{"Site"});
    const QImage image = chart->MakeImage();
    tarnel_test::SaveTestImage(image, QStringLiteral("g5_polar_points"));
    // A triangle's body lies just below its point (clear of the grid's spokes
    // and circles drawn over it).
    EXPECT_TRUE(chart_test::NearColour(chart_test::PixelAt(image, 352, 240), kPolarBlue, 40));
    EXPECT_TRUE(chart_test::NearColour(chart_test::PixelAt(image, 467, 354), kPolarBlue, 40));
    EXPECT_TRUE(chart_test::NearColour(chart_test::PixelAt(image, 123, 354), kPolarRed, 40));
    // No line joins the two blue points: half way between them is white.
    EXPECT_TRUE(chart_test::IsWhite(chart_test::PixelAt(image, 407, 292)));

    const std::vector<ChartHotspot> map = chart->ImageMap("title='{dsdiField0}|{value|P3}|{x}'");
    ASSERT_EQ(map.size(), 3u);
    EXPECT_EQ(map[0].title, QStringLiteral("A|0.5|90"));
    EXPECT_EQ(map[1].title, QStringLiteral("B|0.5|0"));
    EXPECT_EQ(map[2].title, QStringLiteral("Site|1|180"));
    EXPECT_TRUE(map[2].area.contains(120, 350));
    EXPECT_TRUE(chart->LegendEntries().empty());
}

struct ProjectionCase
{
    double x;
    double y;
    double z;
    double px;
    double py;
};

// A box 210 x 210 x 240 about (450, 280) over 0..1 on each axis, seen at
// elevation 15 and rotation 30: a step of 1 along x moves 210 cos 30 right
// and 210 sin 30 deeper, which shows as 210 sin 30 sin 15 higher; along y,
// 210 sin 30 left and 210 cos 30 sin 15 higher; along z, 240 cos 15 higher.
TEST(ThreeDScatterChartTest, ProjectsThroughTheRotatedBox)
{
    ThreeDScatterChart chart(900, 560);
    chart.SetPlotRegion(450, 280, 210, 210, 240);
    chart.SetViewAngle(15, 30, 0);
    chart.XAxis()->SetLinearScale(0, 1);
    chart.YAxis()->SetLinearScale(0, 1);
    chart.ZAxis()->SetLinearScale(0, 1);
    chart.Layout();
    const double c30 = std::sqrt(3.0) / 2, s15 = std::sin(M_PI / 12), c15 = std::cos(M_PI / 12);
    const ProjectionCase cases[] = {
        {0.5, 0.5, 0.5, 450, 280},
        {1, 0.5, 0.5, 450 + 105 * c30, 280 - 52.5 * s15},
        {0.5, 1, 0.5, 450 - 52.5, 280 - 105 * c30 * s15},
        {0.5, 0.5, 1, 450, 280 - 120 * c15},
        {0.5, 0.5, 0, 450, 280 + 120 * c15},
        {0, 0, 0, 450 - 105 * c30 + 52.5, 280 + 52.5 * s15 + 105 * c30 * s15 + 120 * c15},
    };
    for (const ProjectionCase& c : cases)
    {
        const QPointF p = chart.project(c.x, c.y, c.z);
        EXPECT_NEAR(p.x(), c.px, 1e-9) << c.x << " " << c.y << " " << c.z;
        EXPECT_NEAR(p.y(), c.py, 1e-9) << c.x << " " << c.y << " " << c.z;
    }
    // At equal x and y a larger z lies higher on the screen.
    EXPECT_LT(chart.project(0.2, 0.7, 0.9).y(), chart.project(0.2, 0.7, 0.3).y());
}

TEST(ThreeDScatterChartTest, DropLinesReachTheFloorAndHotspotsReadThePoint)
{
    ThreeDScatterChart chart(900, 700);
    chart.SetViewAngle(15, 30, 0);
    chart.ZAxis()->SetAutoScale(0, 0, 1.0);
    chart.XAxis()->SetTitle("L-skewness, t3");
    chart.YAxis()->SetTitle("L-kurtosis, t4");
    chart.ZAxis()->SetTitle("L-CV, t2");
    const std::vector<double> x = {0.1, 0.3}, y = {0.15, 0.25}, z = {0.22, 0.31};
    chart.AddScatterGroup(x, y, z, {}, Chart::GlassSphereSymbol, 13, kPolarBlue)->SetDropLine(kPolarBlue, 1);
    const std::vector<double> sx = {0.2}, sy = {0.2}, sz = {0.27};
    chart.AddScatterGroup(sx, sy, sz, {}, Chart::GlassSphereSymbol, 13, kPolarRed)->SetDropLine(kPolarRed, 1);
    chart.AddExtraField(std::vector<QString>{"m1", "m2"});
    chart.AddExtraField(std::vector<QString>{"site"});
    const QImage image = chart.MakeImage();
    tarnel_test::SaveTestImage(image, QStringLiteral("g5_scatter3d"));
    // The z axis takes in 0 (zero affinity 1), and the floor is its low end.
    EXPECT_DOUBLE_EQ(chart.ZAxis()->Low(), 0);
    const QPointF point = chart.project(0.2, 0.2, 0.27);
    const QPointF floor = chart.project(0.2, 0.2, 0);
    EXPECT_NEAR(point.x(), floor.x(), 1e-9);
    // Half way down the site's drop line the pixel is red; beside it, not.
    const QPointF middle = (point + floor) / 2;
    EXPECT_TRUE(chart_test::NearColour(chart_test::PixelAt(image, middle.x(), middle.y()), kPolarRed, 60));
    // The sphere: a disc in the fill colour, lighter towards its upper left.
    const QColor lowerRight = chart_test::PixelAt(image, point.x() + 3, point.y() + 3);
    const QColor upperLeft = chart_test::PixelAt(image, point.x() - 2, point.y() - 2);
    EXPECT_GT(lowerRight.red(), 200);
    EXPECT_LT(lowerRight.green(), 140);
    EXPECT_GT(upperLeft.green(), lowerRight.green());

    const std::vector<ChartHotspot> map = chart.ImageMap("title='{dsdiField0}: {x|P3} {y|P3} {z|P3}'");
    ASSERT_EQ(map.size(), 3u);
    EXPECT_EQ(map[1].title, QStringLiteral("m2: 0.3 0.25 0.31"));
    EXPECT_EQ(map[2].title, QStringLiteral("site: 0.2 0.2 0.27"));
    EXPECT_TRUE(map[2].area.contains(point.toPoint()));
}

}  // namespace
