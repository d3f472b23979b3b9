/*
 * Checks how axes turn values into pixels on linear, margined, logarithmic and vertical scales,
 * how date scales label their ticks, and how ChartTime and FormatChartValue count and print days.
 * It also checks the ChartAutoScale rule against cases worked by hand and against properties over
 * many spans, an axis fitting itself to its layers, and bSearch's fractional index. Most tests are
 * tables of cases run in a loop, each case reported by its name or value.
 */
#include "charts/ChartAxis.h"
#include "charts/ChartFormat.h"
#include "charts/XYChart.h"

#include "charts/ChartTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace
{

using namespace chart_test;

TEST(ChartScale, PixelsOfLinearAndLogarithmicAxes)
{
    struct Case
    {
        const char* name;
        std::function<void(XYChart&)> setUp;
        bool xAxis;
        double value;
        double pixel;
    };
    // With SetMargin(0, 10), the scale spans 990 of the 1000 pixels: 1 is 6/12 of the way from -5
    // to 7, giving 40 + 0.5 × 990 = 535. SetMargin(10, 0) moves the low end to 50 instead.
    const auto highMargin = [](XYChart& chart) {
        chart.XAxis()->SetLinearScale(-5, 7);
        chart.XAxis()->SetMargin(0, 10);
    };
    const auto lowMargin = [](XYChart& chart) {
        chart.XAxis()->SetLinearScale(-5, 7);
        chart.XAxis()->SetMargin(10, 0);
    };
    const auto logScale = [](XYChart& chart) { chart.XAxis()->SetLogScale(1, 1000); };
    // On the y axis, 0 maps to the plot's bottom row, 440, and 10 to its top, 60.
    const auto yScale = [](XYChart& chart) { chart.YAxis()->SetLinearScale(0, 10); };
    // Plot area 40..1040 across, 60..440 down: a value's share of the scale
    // times the axis length left after its margins.
    const Case cases[] = {
        {"x low end, margin high", highMargin, true, -5, 40},
        {"x high end, margin high", highMargin, true, 7, 1030},
        {"x middle, margin high", highMargin, true, 1, 535},
        {"x low end, margin low", lowMargin, true, -5, 50},
        {"x high end, margin low", lowMargin, true, 7, 1040},
        {"y bottom", yScale, false, 0, 440},
        {"y top", yScale, false, 10, 60},
        {"log one third", logScale, true, 10, 40 + 1000.0 / 3},
        {"log two thirds", logScale, true, 100, 40 + 2000.0 / 3},
    };
    for (const Case& c : cases)
    {
        auto chart = std::make_unique<XYChart>(kChartWidth, kChartHeight);
        chart->SetPlotArea(kPlotLeft, kPlotTop, kPlotWidth, kPlotHeight);
        c.setUp(*chart);
        chart->Layout();
        const double pixel = c.xAxis ? chart->XPixel(c.value) : chart->YPixel(c.value);
        EXPECT_NEAR(pixel, c.pixel, 1.0) << c.name;
    }
    // The plot area's own edges.
    auto chart = MakePlotChart();
    // Right and Bottom equal left + width and top + height, not one less.
    EXPECT_EQ(chart->PlotArea()->Right(), 1040);
    EXPECT_EQ(chart->PlotArea()->Bottom(), 440);
}

TEST(ChartScale, LogAxisCannotPlaceZeroOrLess)
{
    auto chart = MakePlotChart();
    chart->XAxis()->SetLogScale(1, 1000);
    chart->Layout();
    // On a log scale, zero and negative values have no position and map to NaN. ValueAt inverts
    // the mapping, giving back 10 at the one-third point.
    EXPECT_TRUE(std::isnan(chart->XPixel(0)));
    EXPECT_TRUE(std::isnan(chart->XPixel(-3)));
    EXPECT_NEAR(chart->XAxis()->ValueAt(40 + 1000.0 / 3), 10, 1e-9);
}

TEST(ChartScale, DateAxisLabelsItsTicksWithYears)
{
    auto chart = MakePlotChart();
    chart->XAxis()->SetDateScale(ChartTime(1970, 1, 1), ChartTime(2010, 1, 1), 311040000.0);
    chart->XAxis()->SetLabelFormat(QStringLiteral("{value|yyyy}"));
    chart->Layout();
    // Every 3600 days from 1 January 1970: 9 November 1979, 18 September
    // 1989, 29 July 1999, 7 June 2009.
    QStringList labels;
    // Only ticks with a non-empty label are collected.
    for (const ChartTick& tick : chart->XAxis()->Ticks())
        if (!tick.label.isEmpty())
            labels << tick.label;
    EXPECT_EQ(labels, QStringList({"1970", "1979", "1989", "1999", "2009"}));
}

TEST(ChartScale, ChartTimeAndItsFormats)
{
    struct Case
    {
        double time;
        const char* format;
        const char* text;
    };
    const Case cases[] = {
        {ChartTime(1987, 3, 14), "yyyy-mm-dd", "1987-03-14"},
        {ChartTime(1987, 3, 14), "yyyy", "1987"},
        {ChartTime(2000, 2, 29), "yyyy-mm-dd", "2000-02-29"},
        {ChartTime(1600, 12, 31), "dd/mm/yyyy", "31/12/1600"},
        {ChartTime(1970, 1, 1) + 86399, "yyyy-mm-dd", "1970-01-01"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatChartValue(c.time, QString::fromLatin1(c.format)), QString::fromLatin1(c.text)) << c.text;
    // One day is 86,400 chart seconds; 1 March 2000 follows 29 February.
    EXPECT_EQ(ChartTime(2000, 3, 1) - ChartTime(2000, 2, 28), 2 * 86400.0);
}

TEST(ChartScale, AutoScaleHoldsTheDataOnNiceSteps)
{
    struct Case
    {
        const char* name;
        double min;
        double max;
        double pixels;
        double affinity;
        double low;
        double high;
        double step;
    };
    // Steps worked by hand: the smallest 1, 2 or 5 x 10^k that leaves at
    // least 30 pixels a tick.
    const Case cases[] = {
        {"starts at 0: 0.4 <= 0.8 x 3.1", 0.4, 3.1, 380, 0.8, 0, 3.5, 0.5},
        {"narrow range keeps off 0", 2.9, 3.1, 380, 0.8, 2.9, 3.1, 0.02},
        {"affinity 1 takes 0 in", 2.9, 3.1, 380, 1.0, 0, 3.5, 0.5},
        {"negative data mirrors", -3.1, -0.4, 380, 0.8, -3.5, 0, 0.5},
        {"both signs", -12, 47, 380, 0.8, -20, 50, 10},
        {"short axis", 0, 1000, 60, 0.8, 0, 1000, 500},
        {"no data", NAN, NAN, 380, 0.8, 0, 1, 0.1},
        {"flat at zero", 0, 0, 380, 0.8, 0, 1, 0.1},
    };
    for (const Case& c : cases)
    {
        const ChartScale scale = ChartAutoScale(c.min, c.max, c.pixels, 30, c.affinity);
        EXPECT_NEAR(scale.low, c.low, 1e-9) << c.name;
        EXPECT_NEAR(scale.high, c.high, 1e-9) << c.name;
        EXPECT_NEAR(scale.step, c.step, 1e-12) << c.name;
    }
    // The rule on a spread of data: the data inside, ends on the step, the
    // step 1, 2 or 5 x 10^k, ticks at least the spacing apart.
    const double spans[][2] = {{0.013, 0.017}, {-7, 123}, {1e5, 3.3e5}, {5, 5}, {-0.2, -0.1}, {0.001, 999}};
    // This loop calls ChartAutoScale without an affinity argument.
    for (const auto& span : spans)
        for (double pixels : {40.0, 200.0, 380.0, 1000.0})
        {
            const ChartScale scale = ChartAutoScale(span[0], span[1], pixels, 30);
            EXPECT_LE(scale.low, span[0]);
            EXPECT_GE(scale.high, span[1]);
            const double lowSteps = scale.low / scale.step;
            const double highSteps = scale.high / scale.step;
            EXPECT_NEAR(lowSteps, std::round(lowSteps), 1e-6);
            EXPECT_NEAR(highSteps, std::round(highSteps), 1e-6);
            // The 1e-12 keeps log10 of an exact power of ten from falling just below its integer.
            const double mantissa = scale.step / std::pow(10.0, std::floor(std::log10(scale.step) + 1e-12));
            EXPECT_TRUE(std::abs(mantissa - 1) < 1e-9 || std::abs(mantissa - 2) < 1e-9 || std::abs(mantissa - 5) < 1e-9)
                << scale.step;
            const double intervals = (scale.high - scale.low) / scale.step;
            // A span that crosses zero may have two intervals closer than the spacing, one on each
            // side of zero; any other span may have one.
            const double fewest = span[0] < 0 && span[1] > 0 ? 2 : 1;
            EXPECT_TRUE(intervals <= fewest + 1e-9 || pixels / intervals >= 30 - 1e-9) << span[0] << " " << pixels;
        }
}

TEST(ChartScale, AxisWithoutScaleFitsItsLayers)
{
    auto chart = std::make_unique<XYChart>(kChartWidth, kChartHeight);
    chart->SetPlotArea(kPlotLeft, kPlotTop, kPlotWidth, kPlotHeight);
    const std::vector<double> x = {1, 2, 3};
    const std::vector<double> y = {0.4, Chart::NoValue, 3.1};
    chart->AddScatterLayer(x, y);
    chart->Layout();
    // The missing value is skipped, and y fits 0.4 to 3.1 as the hand-worked case does: 0 to 3.5.
    EXPECT_DOUBLE_EQ(chart->YAxis()->Low(), 0);
    EXPECT_DOUBLE_EQ(chart->YAxis()->High(), 3.5);
    EXPECT_LE(chart->XAxis()->Low(), 1);
    EXPECT_GE(chart->XAxis()->High(), 3);
}

TEST(ChartScale, FractionalSearch)
{
    const std::vector<double> values = {0, 1, 2, 3};
    struct Case
    {
        double v;
        double index;
    };
    // bSearch interpolates a fractional index between neighbours, such as 1.5 for 1.5, and clamps
    // values outside the data to 0 or the last index. For an empty vector, it returns 0.
    const Case cases[] = {{1.5, 1.5}, {-1, 0}, {9, 3}, {0, 0}, {3, 3}, {2.25, 2.25}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(bSearch(values, c.v), c.index) << c.v;
    EXPECT_DOUBLE_EQ(bSearch(std::vector<double>{}, 4), 0);
}

}  // namespace
