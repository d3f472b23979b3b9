/*
 * Tests the historical flood-frequency chart that CHistoricalCharts builds for a station with
 * annual maxima, a perception threshold and historical floods above it. Each test fills the
 * station, sets chart options on the document, builds a new chart with
 * BuildHistoricFrequencyChart, and finds data sets by name (AMAX, GL - MLE, Return period (years),
 * 95% CI). It then checks point counts and plotting positions, the fitted curve and its colour,
 * axis titles and marks, the confidence band and tool tips. Document settings persist across loop
 * cases within a test, so each case sets those it depends on.
 */
#include "charts/HistoricalCharts.h"

#include "charts/ChartViewer.h"
#include "charts/SiteChartFixture.h"
#include "charts/colour/ShadedColour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{

using namespace site_chart_test;

// Holds the made-up flows so tests can count values below the threshold and sort them to find the
// median.
class HistoricFrequencyChart : public SiteChartTest
{
protected:
    // 30 annual maxima from water year 1960 (40 to 453 m3/s), a perception
    // threshold of 300 m3/s over 150 years and two historical floods above it.
    void AddHistoricRecord(int periodYears = 150)
    {
        m_flows = MadeUpFlows(30);
        AddAnnualMaxima(*m_station, 1960, m_flows);
        CHistoricData& historic = *m_station->GetHistoricData();
        historic.SetPerceptionThreshold(300.0f);
        historic.SetPeriodYears(periodYears);
        // Both historical floods, 520 and 610, lie above the 300 m3/s threshold, so option 1 adds
        // them as points.
        AddFlow(historic, CDate(1851, 1, 10, 0, 0, 0), 520.0f, 1);
        AddFlow(historic, CDate(1901, 2, 3, 0, 0, 0), 610.0f, 1);
    }

    std::vector<float> m_flows;
};

TEST_F(HistoricFrequencyChart, PointsByTheHistoricalMethod)
{
    AddHistoricRecord();
    // Mode 3 plots flows in cumecs, so the largest values compare directly with flows in m3/s.
    m_document.SetHistoricStandardiseMode(3);
    const int below = static_cast<int>(std::count_if(m_flows.begin(), m_flows.end(), [](float f) { return f <= 300; }));
    // The two asserts guarantee option 2 both removes some maxima and keeps some.
    ASSERT_GT(below, 0);
    ASSERT_LT(below, 30);
    struct Case
    {
        int option;
        int points;
        double largestValue;  // the sample's largest value
    };
    const double largestFlow = *std::max_element(m_flows.begin(), m_flows.end());
    const Case cases[] = {
        {0, 30, largestFlow},     // the annual maxima alone
        {1, 32, 610.0},           // with the two historical flows
        // Annual maxima above the threshold left out; the core's positions of
        // this method stop short of the sample by the number of historical
        // values (two), so the largest two below the threshold go too.
        {2, below - 2, largestFlow},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.option);
        m_document.SetHistoricChartOption(c.option);
        auto chart = MakeChart();
        CHistoricalCharts builder(&m_document, m_station);
        builder.BuildHistoricFrequencyChart(nullptr, chart.get());
        const ChartDataSet* points = FindDataSet(*chart, QStringLiteral("AMAX"));
        ASSERT_NE(points, nullptr);
        EXPECT_EQ(points->Count(), c.points);
        // Under option 2 every plotted point must lie at or below the threshold.
        if (c.option == 2)
        {
            for (double v : Values(*points))
                EXPECT_LE(v, 300.0);
        }
        EXPECT_NEAR(builder.GetLargestValue(), c.largestValue, 1e-3);
    }
    // Under option 0 the positions are Gringorten's on the logistic scale:
    // the first at F = 0.56 / 30.12.
    m_document.SetHistoricChartOption(0);
    auto chart = MakeChart();
    CHistoricalCharts(&m_document, m_station).BuildHistoricFrequencyChart(nullptr, chart.get());
    ChartLayer* layer = nullptr;
    ASSERT_NE(FindDataSet(*chart, QStringLiteral("AMAX"), &layer), nullptr);
    // Gringorten's F = (i - 0.44) / (n + 0.12), with i = 1 and n = 30, gives 0.56 / 30.12; the
    // logistic variate is ln(F / (1 - F)).
    const double F = 0.56 / 30.12;
    EXPECT_NEAR(layer->XValue(0), std::log(F / (1 - F)), 1e-4);
    // Under the Gumbel choice, the Gumbel variate of the same probability.
    m_document.SetReducedVariate(1);
    auto gumbel = MakeChart();
    CHistoricalCharts(&m_document, m_station).BuildHistoricFrequencyChart(nullptr, gumbel.get());
    ASSERT_NE(FindDataSet(*gumbel, QStringLiteral("AMAX"), &layer), nullptr);
    // The Gumbel reduced variate is -ln(-ln F), taken of the same first-position probability.
    EXPECT_NEAR(layer->XValue(0), -std::log(-std::log(F)), 1e-4);
}

TEST_F(HistoricFrequencyChart, CurveOnlyWhenTheLogisticIsChosen)
{
    AddHistoricRecord();
    m_document.SetHistoricChartOption(1);
    m_document.SetHistoricStandardiseMode(3);
    CHistoricData& historic = *m_station->GetHistoricData();
    // The fit is made directly, so the drawn curve can be compared against its parameters.
    const ParameterSet fit = historic.FitWithHistoricData(1, nullptr, false, 0.0f);
    ASSERT_TRUE(fit.IsFitted());
    const std::vector<double> F = m_document.GetCurveProbabilities();
    // The generalised logistic quantile x(F) = xi + alpha / k (1 - ((1 - F) / F)^k).
    auto quantile = [&](double f) { return fit.p1 + fit.p2 / fit.p3 * (1 - std::pow((1 - f) / f, fit.p3)); };
    // With fitting word 0 only the markers appear; with 0x2 the GL curve is drawn too.
    for (int word : {0, 0x2})
    {
        SCOPED_TRACE(word);
        m_document.SetSelectedFittingOption(0, word);
        auto chart = MakeChart();
        CHistoricalCharts builder(&m_document, m_station);
        builder.BuildHistoricFrequencyChart(nullptr, chart.get());
        const ChartDataSet* curve = FindDataSet(*chart, QStringLiteral("GL - MLE"));
        const ChartDataSet* markers = FindDataSet(*chart, QStringLiteral("Return period (years)"));
        ASSERT_NE(markers, nullptr);
        // The first marker is checked in both cases, with a tolerance relative to the 1000-year
        // quantile.
        EXPECT_NEAR(markers->Value(0), quantile(1 - 1 / 1000.0) / 20, 1e-6 * quantile(0.999));
        if (word == 0)
        {
            EXPECT_EQ(curve, nullptr);
            continue;
        }
        ASSERT_NE(curve, nullptr);
        ASSERT_EQ(curve->Count(), static_cast<int>(F.size()));
        for (int i = 0; i < curve->Count(); ++i)
            EXPECT_NEAR(curve->Value(i), quantile(F[static_cast<std::size_t>(i)]), 1e-6 * std::abs(curve->Value(i)));
        // The curve's colour is a zone colour that switches at the builder's largest plotting
        // position, with the shaded colour below it.
        const ChartColourInfo info = chart->ColourInfo(curve->DataColour());
        ASSERT_EQ(info.kind, ChartColourInfo::Kind::Zone);
        EXPECT_EQ(info.below, static_cast<ChartColour>(GetShadedColour(0, 3)));
        EXPECT_DOUBLE_EQ(info.boundary, builder.GetLargestPosition());
    }
}

TEST_F(HistoricFrequencyChart, FailedFitPutsTheMarkersOnTheAxis)
{
    // No period years: the fit with historical flows cannot be made.
    AddHistoricRecord(-1);
    m_document.SetHistoricChartOption(1);
    m_document.SetSelectedFittingOption(0, 0x1);
    auto chart = MakeChart();
    CHistoricalCharts builder(&m_document, m_station);
    builder.BuildHistoricFrequencyChart(nullptr, chart.get());
    EXPECT_FALSE(builder.GetFit().IsFitted());
    EXPECT_EQ(FindDataSet(*chart, QStringLiteral("GL - MLE")), nullptr);
    const ChartDataSet* markers = FindDataSet(*chart, QStringLiteral("Return period (years)"));
    ASSERT_NE(markers, nullptr);
    // With no fit, every return-period marker has the value 0.
    for (double v : Values(*markers))
        EXPECT_EQ(v, 0.0);
}

TEST_F(HistoricFrequencyChart, VerticalAxisAndBandByTheSettings)
{
    AddHistoricRecord();
    m_document.SetHistoricChartOption(1);
    m_document.SetSelectedFittingOption(0, 0x1);
    std::vector<float> sorted = m_flows;
    std::sort(sorted.begin(), sorted.end());
    struct Case
    {
        unsigned mode;
        const char* title;
        bool xMark;
        bool yMark;
    };
    // Each standardisation mode gives its own axis title and marks: none for cumecs, both axes for
    // Q/QMED, and the x axis only for Q/Q[1.0].
    const Case cases[] = {
        {3, "Cumecs", false, false},
        {1, "Q/QMED", true, true},
        {0, "Q/Q[1.0]", true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        m_document.SetHistoricStandardiseMode(c.mode);
        // Setting 0 draws no confidence band; setting 1 draws one inter-line layer.
        for (int setting : {0, 1})
        {
            m_document.SetHistoricChartSetting(setting);
            auto chart = MakeChart();
            CHistoricalCharts(&m_document, m_station).BuildHistoricFrequencyChart(nullptr, chart.get());
            EXPECT_EQ(chart->YAxis()->Title().Text(), QString::fromLatin1(c.title));
            EXPECT_EQ(chart->XAxis()->Marks().size(), c.xMark ? 1u : 0u);
            EXPECT_EQ(chart->YAxis()->Marks().size(), c.yMark ? 1u : 0u);
            const auto fills = LayersOfKind(*chart, ChartLayer::Kind::InterLine);
            if (setting == 0)
            {
                EXPECT_TRUE(fills.empty());
                continue;
            }
            std::vector<double> lower;
            std::vector<double> upper;
            std::vector<double> positions;
            // This record's bounds come with the poor-coverage warning only.
            ASSERT_EQ(m_station->GetHistoricData()->CalcGrowthCurves(lower, upper, positions), 4);
            // The band starts at the first non-negative position; earlier negative positions are
            // left off the chart.
            const auto start = std::find_if(positions.begin(), positions.end(), [](double x) { return x >= 0; });
            ASSERT_EQ(fills.size(), 1u);
            ChartLayer* band = nullptr;
            const ChartDataSet* first = FindDataSet(*chart, QStringLiteral("95% CI"), &band);
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(XValues(*band), std::vector<double>(start, positions.end()));
            EXPECT_GE(band->XValue(0), 0.0);
            EXPECT_EQ(band->DataSetCount(), 2);
            EXPECT_FALSE(band->InLegend());
            // The median of 30 values is the mean of the 15th and 16th.
            const double median = c.mode == 1 ? (sorted[14] + sorted[15]) / 2.0 : 1.0;
            if (c.mode == 1)
            {
                // Under Q/QMED the first AMAX point is expected to be the smallest flow divided by
                // the median.
                EXPECT_NEAR(FindDataSet(*chart, QStringLiteral("AMAX"))->Value(0), sorted[0] / median, 1e-5);
            }
        }
    }
}

TEST_F(HistoricFrequencyChart, ToolTipsByTheStandardisation)
{
    // 123.456 checks that the tool tip rounds to two decimals.
    AddAnnualMaxima(*m_station, 1990, {50.0f, 123.456f, 70.0f, 60.0f, 80.0f, 90.0f});
    m_document.SetHistoricChartOption(0);
    m_document.SetHistoricStandardiseMode(3);
    CChartViewer viewer;
    auto chart = MakeChart();
    XYChart* drawn = chart.get();
    // The chart is released into the call and must come back as the viewer's chart.
    CHistoricalCharts(&m_document, m_station).BuildHistoricFrequencyChart(&viewer, chart.release());
    ASSERT_EQ(viewer.GetChart(), drawn);
    const auto& map = viewer.ImageMap();
    EXPECT_TRUE(std::any_of(map.begin(), map.end(), [](const ChartHotspot& h) {
        return h.title == QString::fromUtf8("[AMAX] 123.46 m\u00B3/s");
    }));
    // Under option 0 no hotspot title starts with the return-period label.
    EXPECT_FALSE(std::any_of(map.begin(), map.end(), [](const ChartHotspot& h) {
        return h.title.startsWith(QStringLiteral("[Return period"));
    }));
}

}  // namespace
