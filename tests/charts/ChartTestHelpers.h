#pragma once

// Helpers of the chart tests: the report writer's chart size and plot area,
// the windows' page chart, and pixels read at floor() of a mapped point.

#include "charts/XYChart.h"

#include <QColor>
#include <QImage>
#include <QRect>

#include <cmath>
#include <memory>

namespace chart_test
{

constexpr int kChartWidth = 1200;
constexpr int kChartHeight = 500;
constexpr int kPlotLeft = 40;
constexpr int kPlotTop = 60;
constexpr int kPlotWidth = 1000;
constexpr int kPlotHeight = 380;

// A white chart with a white plot area, no grid and linear axes x -5..7,
// y 0..10.
inline std::unique_ptr<XYChart> MakePlotChart()
{
    auto chart = std::make_unique<XYChart>(kChartWidth, kChartHeight, 0xFFFFFF);
    chart->SetPlotArea(kPlotLeft, kPlotTop, kPlotWidth, kPlotHeight, 0xFFFFFF, Chart::AutoColour, Chart::Transparent,
                       Chart::Transparent, Chart::Transparent);
    chart->XAxis()->SetLinearScale(-5, 7);
    chart->YAxis()->SetLinearScale(0, 10);
    return chart;
}

// A chart as a window's page draws it: the chart's own background, a white
// plot area at (120, 80), 240 pixels narrower and 180 lower than the chart.
inline std::unique_ptr<XYChart> MakePageChart(int width, int height)
{
    auto chart = std::make_unique<XYChart>(width, height);
    chart->SetPlotArea(120, 80, width - 240, height - 180, 0xFFFFFF);
    return chart;
}

inline QColor PixelAt(const QImage& image, double x, double y)
{
    return image.pixelColor(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
}

inline bool IsWhite(const QColor& colour)
{
    return colour.red() == 255 && colour.green() == 255 && colour.blue() == 255;
}

// Pixels in the rectangle that are not white.
inline int CountMarkedPixels(const QImage& image, const QRect& area)
{
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (!IsWhite(image.pixelColor(x, y)))
                ++count;
    return count;
}

inline bool NearColour(const QColor& actual, QRgb expected, int tolerance)
{
    return std::abs(actual.red() - qRed(expected)) <= tolerance &&
           std::abs(actual.green() - qGreen(expected)) <= tolerance &&
           std::abs(actual.blue() - qBlue(expected)) <= tolerance;
}

}  // namespace chart_test
