// Chart windows tiled small: eight frames tiled on a 1366 x 768 screen give
// each chart about 340 x 190 pixels, and more frames less. The windows set
// their plot area 120 pixels from the left and 80 from the top, 280 pixels
// narrower and 160 lower than the chart (at least a pixel each way): at
// these sizes the chart takes its compact form, in which no text lies over
// another, every text stays inside the chart and the plot keeps most of it.

#include "charts/ChartTestHelpers.h"
#include "charts/MultiChart.h"
#include "charts/PolarChart.h"
#include "charts/PooledChartFixture.h"
#include "charts/PoolingGroupCharts.h"
#include "charts/RFMetric.h"
#include "charts/SingleSiteCharts.h"
#include "charts/HistoricalCharts.h"
#include "charts/SiteChartFixture.h"
#include "charts/ThreeDScatterChart.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFontMetricsF>

#include <functional>
#include <memory>

namespace
{

// The frame of a chart window.
void SetWindowPlotArea(XYChart& chart)
{
    chart.SetPlotArea(120, 80, std::max(1, chart.Width() - 280), std::max(1, chart.Height() - 160), 0xFFFFFF,
                      Chart::AutoColour, Chart::Transparent, Chart::Transparent, Chart::Transparent);
}

std::unique_ptr<XYChart> MakeWindowChart(int width, int height)
{
    auto chart = std::make_unique<XYChart>(width, height, 0xFFFFFF, Chart::Transparent);
    SetWindowPlotArea(*chart);
    return chart;
}

std::string Describe(const ChartTextPlace& place)
{
    const QRectF& r = place.rect;
    return QStringLiteral("'%1' (%2, %3, %4 x %5)")
        .arg(place.text)
        .arg(r.left())
        .arg(r.top())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}

bool TickLabelsOfBothAxes(const ChartTextPlace& a, const ChartTextPlace& b)
{
    return a.kind == ChartTextPlace::Kind::AxisLabel && b.kind == ChartTextPlace::Kind::AxisLabel;
}

// Every text inside the chart, and no two over each other. A box is as high
// as its font; in the plot's corner the y axis's lowest label and the x
// axis's first may share the rows of the lower box under the digits'
// baseline (the font's descent), not more.
void ExpectTextsApart(const BaseChart& chart)
{
    const double kCornerRows = QFontMetricsF(ChartFont(QStringLiteral("Arial"), 8)).descent();
    const std::vector<ChartTextPlace> places = chart.TextPlaces();
    ASSERT_FALSE(places.empty());
    const QRectF whole(0, 0, chart.Width(), chart.Height());
    for (const ChartTextPlace& place : places)
        EXPECT_TRUE(whole.contains(place.rect)) << Describe(place);
    for (std::size_t i = 0; i < places.size(); ++i)
        for (std::size_t j = i + 1; j < places.size(); ++j)
        {
            const QRectF both = places[i].rect.intersected(places[j].rect);
            if (both.isEmpty())
                continue;
            if (TickLabelsOfBothAxes(places[i], places[j]) && both.height() <= kCornerRows)
                continue;
            ADD_FAILURE() << Describe(places[i]) << " meets " << Describe(places[j]);
        }
}

void SaveWhenAsked(BaseChart& chart, const std::string& name)
{
    const QString folder = qEnvironmentVariable("TARNEL_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QString file = QString::fromStdString("small-chart-" + name + ".png");
    file.replace(QLatin1Char(' '), QLatin1Char('-'));
    EXPECT_TRUE(chart.makeChart(QDir(folder).filePath(file)));
}

class ChartSmallSize : public chart_test::PooledChartFixture
{
protected:
    void SetUp() override
    {
        chart_test::PooledChartFixture::SetUp();
        m_site = m_members.front();
        // The site's own series besides its annual maxima: peaks over a
        // threshold of 40 m3/s and a flood of 1901 above a perception
        // threshold of 60 over 120 years.
        CPeakOverThreshold& pot = *m_site->GetPeakOverThreshold();
        pot.SetThreshold(40.0f);
        pot.SetRecordPeriod(CDate(1970, 10, 1, 9, 0, 0), CDate(2010, 10, 1, 9, 0, 0));
        for (int i = 0; i < 120; ++i)
            site_chart_test::AddFlow(pot, CDate(1971 + i / 3, 1 + (i * 5) % 12, 1 + (i * 7) % 28, 9, 0, 0),
                                     41.0f + static_cast<float>((i * 37) % 60));
        CHistoricData& historic = *m_site->GetHistoricData();
        historic.SetPerceptionThreshold(60.0f);
        historic.SetPeriodYears(120);
        site_chart_test::AddFlow(historic, CDate(1901, 2, 3, 0, 0, 0), 95.0f, 1);
        // Two curves on the site's charts, and the confidence band's caption.
        m_document.SetSelectedFittingOption(0, 0x1);
        m_document.SetSelectedFittingOption(1, 0x3);
        m_document.SetHistoricChartOption(1);
    }

    CStation* m_site = nullptr;
};

TEST_F(ChartSmallSize, TiledChartsKeepTheirTextsApartAndAUsablePlot)
{
    using Build = std::function<void(XYChart&)>;
    struct Case
    {
        const char* name;
        Build build;
    };
    const Case cases[] = {
        {"site growth curve",
         [&](XYChart& c) { CSingleSiteCharts(&m_document, m_site).BuildFrequencyChart(nullptr, &c, 1, 1.0f); }},
        {"site flood frequency curve",
         [&](XYChart& c) { CSingleSiteCharts(&m_document, m_site).BuildFloodFrequencyCurve(nullptr, &c); }},
        {"annual maxima", [&](XYChart& c) { CSingleSiteCharts(&m_document, m_site).BuildAMTimeSeries(nullptr, &c); }},
        {"peaks over threshold",
         [&](XYChart& c) { CSingleSiteCharts(&m_document, m_site).BuildPOTTimeSeries(nullptr, &c); }},
        {"historical frequency",
         [&](XYChart& c) { CHistoricalCharts(&m_document, m_site).BuildHistoricFrequencyChart(nullptr, &c); }},
        {"historical time series",
         [&](XYChart& c) { CHistoricalCharts(&m_document, m_site).BuildHistoricTimeSeries(nullptr, &c); }},
        {"pooled growth curve",
         [&](XYChart& c) { CPoolingGroupCharts(&m_document, m_pooled).DrawGrowthCurve(nullptr, &c, false); }},
        {"pooled flood frequency curve",
         [&](XYChart& c) { CPoolingGroupCharts(&m_document, m_pooled).DrawPooledFfc(nullptr, &c, true); }},
        {"site growth curves",
         [&](XYChart& c) { CPoolingGroupCharts(&m_document, m_pooled).DrawSiteGrowthCurves(nullptr, &c); }},
        {"descriptor histogram",
         [&](XYChart& c) {
             std::vector<double> bins(20, 0.0);
             bins[3] = 0.4;
             bins[10] = 0.2;
             CPoolingGroupCharts(&m_document, m_pooled)
                 .DrawDescriptorHistogram(nullptr, &c, CRFMetric(QStringLiteral("AREA"), bins, 50.0f, 250.0f, false));
         }},
    };
    // Eight frames tiled at 1366 x 768, and twenty; the share of the chart
    // the plot keeps at least (the window's frame left it 60 x 30 pixels of
    // 340 x 190, and nothing smaller).
    struct Size
    {
        QSize size;
        double width;
        double height;
    };
    const Size sizes[] = {{{340, 190}, 0.7, 0.45}, {{200, 130}, 0.65, 0.35}};
    for (const auto& [size, widthShare, heightShare] : sizes)
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(size.width()) + " x " +
                         std::to_string(size.height()));
            auto chart = MakeWindowChart(size.width(), size.height());
            c.build(*chart);
            chart->Layout();
            EXPECT_TRUE(chart->IsCompact());
            ExpectTextsApart(*chart);
            const QRectF plot = chart->PlotArea()->Rect();
            EXPECT_GE(plot.width(), widthShare * size.width());
            EXPECT_GE(plot.height(), heightShare * size.height());
            SaveWhenAsked(*chart, std::string(c.name) + "-" + std::to_string(size.width()));
        }
}

// The ratio diagrams side by side, each half of the chart with the window's
// frame, under the title of both.
TEST_F(ChartSmallSize, TiledRatioDiagramsKeepTheirTextsApart)
{
    // Each diagram has half the width: at 200 x 130 its axis texts leave
    // it a third of it.
    const std::pair<QSize, double> sizes[] = {{QSize(340, 190), 0.6}, {QSize(200, 130), 0.3}};
    for (const auto& [size, widthShare] : sizes)
    {
        SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
        MultiChart chart(size.width(), size.height());
        CPoolingGroupCharts(&m_document, m_pooled).DrawLmomentDiagrams(nullptr, &chart);
        chart.Layout();
        EXPECT_TRUE(chart.IsCompact());
        ExpectTextsApart(chart);
        for (int side = 0; side < 2; ++side)
        {
            auto* diagram = dynamic_cast<XYChart*>(chart.GetChart(side));
            ASSERT_NE(diagram, nullptr);
            EXPECT_TRUE(diagram->IsCompact());
            const QRectF plot = diagram->PlotArea()->Rect();
            EXPECT_GE(plot.width(), widthShare * diagram->Width());
            EXPECT_GE(plot.height(), 0.4 * size.height());
        }
        SaveWhenAsked(chart, "ratio-diagrams-" + std::to_string(size.width()));
    }
}

// The flood seasonality as its page sets it: a circle about the chart's
// centre whose radius is 120 pixels less than half the chart's height. In
// frames tiled small the chart takes its compact form; in frames much
// taller than wide it keeps its form with a circle narrow enough for the
// width. Either way every text lies inside the chart and apart from the
// others, the circle inside the chart and as large as the labels let it be
// (a share of the chart's smaller side).
TEST_F(ChartSmallSize, TiledSeasonalityKeepsItsTextsApart)
{
    // Peaks of the members in two seasons, so that there are points.
    for (std::size_t i = 0; i < m_members.size(); ++i)
    {
        CPeakOverThreshold& pot = *m_members[i]->GetPeakOverThreshold();
        pot.SetThreshold(10.0f);
        pot.SetRecordPeriod(CDate(1990, 10, 1, 9, 0, 0), CDate(2000, 10, 1, 9, 0, 0));
        for (int year = 1991; year < 2000; ++year)
            site_chart_test::AddFlow(pot, CDate(year, i % 2 == 0 ? 1 : 3, 10, 9, 0, 0), 30.0f);
    }
    struct Case
    {
        QSize size;
        bool compact;
        double radiusShare;  // of the smaller side
    };
    const Case cases[] = {
        {QSize(340, 190), true, 0.3},  {QSize(200, 130), true, 0.2},  {QSize(400, 800), false, 0.3},
        {QSize(300, 900), false, 0.25}, {QSize(200, 700), true, 0.15}, {QSize(700, 700), false, 0.3},
    };
    for (const Case& c : cases)
    {
        const QSize& size = c.size;
        const std::string name = std::to_string(size.width()) + "x" + std::to_string(size.height());
        SCOPED_TRACE(name);
        PolarChart chart(size.width(), size.height(), 0xFFFFFF, Chart::Transparent);
        chart.SetPlotArea(size.width() / 2, size.height() / 2, size.height() / 2 - 120, 0xFFFFFF, Chart::Transparent,
                          1);
        CPoolingGroupCharts(&m_document, m_pooled).DrawSeasonality(nullptr, &chart);
        chart.Layout();
        EXPECT_EQ(chart.IsCompact(), c.compact);
        ExpectTextsApart(chart);
        std::size_t months = 0;
        for (const ChartTextPlace& place : chart.TextPlaces())
            months += place.kind == ChartTextPlace::Kind::AxisLabel ? 1 : 0;
        if (!c.compact)
            EXPECT_EQ(months, 12u);
        // The circle inside the chart, as large as the labels let it be.
        EXPECT_GE(chart.Radius(), c.radiusShare * std::min(size.width(), size.height()));
        const QRectF circle(chart.CentreX() - chart.Radius(), chart.CentreY() - chart.Radius(), 2 * chart.Radius(),
                            2 * chart.Radius());
        EXPECT_TRUE(QRectF(0, 0, size.width(), size.height()).contains(circle));
        SaveWhenAsked(chart, "seasonality-" + name);
    }
}

// The L-moment ratios in three dimensions as their page sets the box:
// centred, its width and depth 240 pixels less than half the chart's width
// and its height 320 less than the chart's (nothing at these sizes). At the
// page's usual size the chart keeps its form and box.
TEST_F(ChartSmallSize, TiledThreeDRatiosKeepTheirTextsApart)
{
    const std::pair<QSize, double> sizes[] = {{QSize(340, 190), 0.25}, {QSize(200, 130), 0.2}};
    for (const auto& [size, boxShare] : sizes)
    {
        SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
        ThreeDScatterChart chart(size.width(), size.height(), 0xFFFFFF, Chart::Transparent);
        chart.SetPlotRegion(size.width() / 2, size.height() / 2, size.width() / 2 - 240, size.width() / 2 - 240,
                            size.height() - 320);
        CPoolingGroupCharts(&m_document, m_pooled).DrawLmoments3D(nullptr, &chart);
        chart.Layout();
        EXPECT_TRUE(chart.IsCompact());
        ExpectTextsApart(chart);
        // The box's height is as large as the texts let it be.
        EXPECT_GE(chart.ZHeight(), boxShare * size.height());
        SaveWhenAsked(chart, "lmoments-3d-" + std::to_string(size.width()));
    }
    ThreeDScatterChart page(1000, 600, 0xFFFFFF, Chart::Transparent);
    page.SetPlotRegion(500, 300, 260, 260, 280);
    CPoolingGroupCharts(&m_document, m_pooled).DrawLmoments3D(nullptr, &page);
    page.Layout();
    EXPECT_FALSE(page.IsCompact());
    EXPECT_EQ(page.ZHeight(), 280);
    ExpectTextsApart(page);
    // The reports' picture: the chart's default box.
    ThreeDScatterChart report(900, 700);
    CPoolingGroupCharts(&m_document, m_pooled).DrawLmoments3D(nullptr, &report);
    report.Layout();
    EXPECT_FALSE(report.IsCompact());
    EXPECT_EQ(report.ZHeight(), 700 * 2 / 5);
}

}  // namespace
