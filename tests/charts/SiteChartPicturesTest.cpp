// Pictures of the site charts for looking at them: written only when
// TARNEL_SCREENSHOT_DIR names a folder, at the size of a chart page of a
// 1366 x 768 screen.

#include "charts/HistoricalCharts.h"
#include "charts/SingleSiteCharts.h"

#include "charts/ChartTestHelpers.h"
#include "charts/SiteChartFixture.h"

#include <gtest/gtest.h>

#include <QDir>

namespace
{

using namespace site_chart_test;

constexpr int kPageWidth = 760;
constexpr int kPageHeight = 480;

class SiteChartPictures : public SiteChartTest
{
protected:
    std::unique_ptr<XYChart> MakePageChart() const
    {
        return chart_test::MakePageChart(kPageWidth, kPageHeight);
    }

    static void Save(XYChart& chart, const QString& folder, const char* name)
    {
        EXPECT_TRUE(chart.makeChart(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png"))));
    }
};

TEST_F(SiteChartPictures, WrittenWhenAskedFor)
{
    const QString folder = qEnvironmentVariable("TARNEL_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "TARNEL_SCREENSHOT_DIR is not set";
    QDir().mkpath(folder);

    // 55 annual maxima from water year 1960 and historical floods back to
    // water year 1889: a record of 126 years.
    AddAnnualMaxima(*m_station, 1960, MadeUpFlows(55));
    CHistoricData& historic = *m_station->GetHistoricData();
    historic.SetPerceptionThreshold(300.0f);
    historic.SetPeriodYears(126);
    AddFlow(historic, CDate(1890, 2, 3, 0, 0, 0), 520.0f, 1);
    AddFlow(historic, CDate(1903, 12, 24, 0, 0, 0), 610.0f, 1);
    AddFlow(historic, CDate(1947, 3, 17, 0, 0, 0), 450.0f, 1);
    {
        auto chart = MakePageChart();
        CHistoricalCharts(&m_document, m_station).BuildHistoricTimeSeries(nullptr, chart.get());
        Save(*chart, folder, "historical-time-series");
        // A narrow page: fewer than 3 pixels a year.
        auto narrow = chart_test::MakePageChart(600, kPageHeight);
        CHistoricalCharts(&m_document, m_station).BuildHistoricTimeSeries(nullptr, narrow.get());
        Save(*narrow, folder, "historical-time-series-narrow");
    }
    {
        m_document.SetSelectedFittingOption(0, 0x1);
        m_document.SetHistoricChartOption(1);
        m_document.SetHistoricStandardiseMode(3);
        auto chart = MakePageChart();
        CHistoricalCharts(&m_document, m_station).BuildHistoricFrequencyChart(nullptr, chart.get());
        Save(*chart, folder, "historical-frequency");
    }
    {
        m_document.SetSelectedFittingOption(0, 0x1);
        m_document.SetSelectedFittingOption(2, 0x1);
        auto chart = MakePageChart();
        CSingleSiteCharts(&m_document, m_station).BuildFrequencyChart(nullptr, chart.get(), 1, 1.0f);
        Save(*chart, folder, "site-growth-curve");
    }
    {
        // Peaks over a threshold of 40 m3/s, about three a year for 40 years.
        CPeakOverThreshold& pot = *m_station->GetPeakOverThreshold();
        pot.SetThreshold(40.0f);
        pot.SetRecordPeriod(CDate(1970, 10, 1, 9, 0, 0), CDate(2010, 10, 1, 9, 0, 0));
        for (int i = 0; i < 120; ++i)
            AddFlow(pot, CDate(1971 + i / 3, 1 + (i * 5) % 12, 1 + (i * 7) % 28, 9, 0, 0),
                    41.0f + static_cast<float>((i * 37) % 60));
        auto chart = MakePageChart();
        CSingleSiteCharts(&m_document, m_station).BuildPOTTimeSeries(nullptr, chart.get());
        Save(*chart, folder, "pot-time-series");
    }
}

}  // namespace
