/*
 * Builds one fixed growth-curve chart with the same content on every call and hands it to the
 * caller as a unique_ptr. A single line layer shares one x series across the seven curves, a
 * scatter layer holds the annual maxima, and a second line layer places the return-period markers
 * with their labels. Positions are computed in the x axis's reduced-variate units, so they must
 * stay inside the linear scale set on it.
 */
#pragma once

// A growth-curve chart as the chart pages draw one: 1200 x 500, seven curves
// of 200 points (two of them solid up to the largest plotted point and dashed
// beyond), 60 annual maxima, a legend and the twelve return-period labels.
// The benchmarks time it and the chart tests look at it.

#include "charts/ChartPalette.h"
#include "charts/XYChart.h"

#include <cmath>
#include <memory>
#include <vector>

namespace tarnel_sample
{

inline std::unique_ptr<XYChart> MakeSampleGrowthChart()
{
    auto chart = std::make_unique<XYChart>(1200, 500);
    chart->SetPlotArea(40, 60, 1000, 380, 0xFFFFFF, Chart::AutoColour, Chart::Transparent, 0xE0E0E0,
                       Chart::Transparent);
    chart->SetClipping(0);
    chart->AddTitle(QStringLiteral("Pooling-group - Sample group - rural"), ChartFontName(ChartConstants::ChartTitleFont),
                    12, Chart::TextColour, Chart::Transparent, Chart::Transparent)
        ->SetMargin(10, 10, 30, 10);
    ChartLegend* legend = chart->AddLegend(1190, 80, true, ChartFontName(ChartConstants::ChartLegendFont), 8);
    legend->SetBackground(Chart::Transparent, Chart::Transparent);
    legend->SetKeyBorder(Chart::KeyOwnColour);
    legend->SetAlignment(9);
    const QString axisFont = ChartFontName(ChartConstants::ChartAxisTitleFont);
    chart->XAxis()->SetTitle(QStringLiteral("Logistic reduced variate, y"), axisFont, 10);
    chart->XAxis()->SetLabelStep(1);
    // The scale matches the curves' x series exactly: point 0 is at -3 and point 199 at 7.
    chart->XAxis()->SetLinearScale(-3, 7);
    chart->XAxis()->SetMargin(0, 10);
    chart->YAxis()->SetTitle(QStringLiteral("Q / QMED"), axisFont, 10);

    constexpr int kPoints = 200;
    std::vector<double> x(kPoints);
    for (int i = 0; i < kPoints; ++i)
        x[i] = -3 + 10.0 * i / (kPoints - 1);
    const double largestPlotted = 3.2;
    chart->XAxis()->AddMark(0.0, chart->DashColour(0xCCCCCC, Chart::DashPattern), QString(),
                            ChartFontName(ChartConstants::ChartMarkFont), 8);
    ChartLayer* curves = chart->AddLineLayer();
    curves->SetLineWidth(2);
    curves->SetXData(x);
    static const char* const names[] = {"GL", "G", "GEV", "LN3", "P3", "GP", "KAP3"};
    for (int code = 0; code < 7; ++code)
    {
        std::vector<double> values(kPoints);
        // k runs from -0.25 (code 0) to 0.17 (code 6) in steps of 0.07; none is zero, so the
        // linear branch below, the k-to-0 limit, is not taken here.
        const double k = -0.25 + 0.07 * code;
        for (int i = 0; i < kPoints; ++i)
            values[i] = std::abs(k) < 1e-9 ? 1 + 0.25 * x[i] : 1 + 0.25 * (1 - std::exp(-k * x[i])) / k;
        ChartColour colour = static_cast<ChartColour>(GetPaletteColour(code));
        if (code < 2)
            colour = chart->ZoneColour(largestPlotted, colour, chart->DashColour(colour, Chart::DashPattern));
        curves->AddDataSet(values, colour, QString::fromLatin1(names[code]));
    }
    std::vector<double> ax(60), ay(60);
    for (int i = 0; i < 60; ++i)
    {
        // The maxima span -2.5 to 3.2; the last one (i = 59) lies on largestPlotted.
        ax[i] = -2.5 + 5.7 * i / 59.0;
        ay[i] = 1 + 0.25 * ax[i] + 0.08 * std::sin(i * 1.7);
    }
    chart->AddScatterLayer(ax, ay, QStringLiteral("Annual maxima"), Chart::CrossSymbol(0.2), 8, 0x0078FF, 0x0078FF);

    std::vector<double> positions;
    for (int years : ChartConstants::DefaultReturnPeriods)
        positions.push_back(std::log(years - 1.0));
    std::vector<double> heights(positions.size(), 0.2);
    ChartLayer* periods = chart->AddLineLayer(heights, 0x000000, QStringLiteral("Return period (years)"));
    periods->SetXData(positions);
    // With line width 0, the circle symbols at height 0.2 are the anchors for the period labels.
    periods->SetLineWidth(0);
    periods->GetDataSet(0)->SetDataSymbol(Chart::CircleSymbol, 4, 0x000000);
    periods->SetToolTipTemplate(QStringLiteral("{disable}"), QStringLiteral("{none}"), QStringLiteral("{none}"));
    periods->SetDataLabelStyle(QString(), 8, Chart::TextColour, 0).SetAlignment(2);
    for (std::size_t i = 0; i < positions.size(); ++i)
        periods->AddCustomDataLabel(0, static_cast<int>(i), QString::number(ChartConstants::DefaultReturnPeriods[i]),
                                    QString(), 8, Chart::TextColour);
    return chart;
}

}  // namespace tarnel_sample
