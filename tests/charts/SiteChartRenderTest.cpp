/*
 * Renders six site and historical charts from a real annual-maxima record to PNG files and
 * in-memory images, checks pixels in two of them, and checks that building any chart leaves every
 * modified mark as it was. In the first test, the shared CSV fills the station's annual maxima.
 * Peaks over a threshold are taken from those maxima, historical floods are added, and the
 * document's chart options are set once before any chart is built. Each case then builds a fresh
 * chart through a new CSingleSiteCharts or CHistoricalCharts over the same document and station.
 * The second test clears the marks, records the ones that stay, and compares them after each of
 * seven chart kinds, built with and without a viewer.
 */
#include "charts/HistoricalCharts.h"
#include "charts/SingleSiteCharts.h"

#include "charts/ChartTestHelpers.h"
#include "charts/ChartViewer.h"
#include "charts/SiteChartFixture.h"
#include "charts/colour/ShadedColour.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <charconv>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace
{

using namespace site_chart_test;

// Adds no members: the tests use SiteChartTest's m_document, m_station and MakeChart unchanged.
class SiteChartRender : public SiteChartTest
{
};

// The annual maxima of a station file of the shared peak-flow data:
// "station","water_year","date","flow".
bool ReadSharedAnnualMaxima(const std::string& path, CStation& station)
{
    std::ifstream in(path);
    // A missing or unreadable file returns false, which the caller turns into a skipped test.
    if (!in)
        return false;
    std::string line;
    // The first line is the header row and is read only to drop it.
    std::getline(in, line);
    int read = 0;
    while (std::getline(in, line))
    {
        std::vector<std::string> fields;
        std::stringstream text(line);
        std::string field;
        while (std::getline(text, field, ','))
        {
            // A field in quotes loses its first and last characters, so "flow" becomes flow.
            if (!field.empty() && field.front() == '"')
                field = field.substr(1, field.size() - 2);
            fields.push_back(field);
        }
        // Rows with fewer than four fields, or with a date shorter than the 10 characters of
        // YYYY-MM-DD, are skipped and not counted.
        if (fields.size() < 4 || fields[2].size() < 10)
            continue;
        int y = 0;
        int m = 0;
        int d = 0;
        double flow = 0;
        // The date is read by fixed position: characters 0-3, 5-6 and 8-9, so 1998-02-07 gives
        // 1998, 2, 7. A part that fails to parse stays 0.
        std::from_chars(fields[2].data(), fields[2].data() + 4, y);
        std::from_chars(fields[2].data() + 5, fields[2].data() + 7, m);
        std::from_chars(fields[2].data() + 8, fields[2].data() + 10, d);
        std::from_chars(fields[3].data(), fields[3].data() + fields[3].size(), flow);
        // Every flow is stored at 09:00 on its date.
        AddFlow(*station.GetAnnualMaxima(), CDate(y, m, d, 9, 0, 0), static_cast<float>(flow));
        ++read;
    }
    // The result is true only when at least one row gave a flow, so an empty file also skips the
    // test.
    return read > 0;
}

QString SiteChartImageFolder(QTemporaryDir& temporary)
{
    // When TARNEL_CHART_IMAGE_DIR is set, that folder is created and used, so the pictures outlast
    // the test. Otherwise the caller's QTemporaryDir is used and is removed with it.
    const QByteArray chosen = qgetenv("TARNEL_CHART_IMAGE_DIR");
    if (!chosen.isEmpty())
    {
        QDir().mkpath(QString::fromLocal8Bit(chosen));
        return QString::fromLocal8Bit(chosen);
    }
    return temporary.path();
}

TEST_F(SiteChartRender, RealRecordChartsRenderWithTheirColours)
{
    const std::string path = "/work/shared/data/nrfa/series/series_73005.csv";
    if (!ReadSharedAnnualMaxima(path, *m_station))
        GTEST_SKIP() << "no shared peak-flow data";
    // Peaks over threshold from the annual maxima, and two historical floods.
    CPeakOverThreshold& pot = *m_station->GetPeakOverThreshold();
    // The same 200 m3/s serves as the threshold and as the filter below, so each annual maximum
    // above it becomes a peak.
    pot.SetThreshold(200.0f);
    for (const auto& value : m_station->GetAnnualMaxima()->GetValues())
        if (value->GetValue() > 200.0f)
            AddFlow(pot, value->GetDate(), value->GetValue());
    CHistoricData& historic = *m_station->GetHistoricData();
    historic.SetPerceptionThreshold(350.0f);
    historic.SetPeriodYears(120);
    AddFlow(historic, CDate(1903, 11, 20, 0, 0, 0), 480.0f, 1);
    AddFlow(historic, CDate(1920, 1, 2, 0, 0, 0), 410.0f, 1);
    m_document.SetHistoricChartOption(1);
    m_document.SetHistoricChartSetting(1);
    m_document.SetHistoricStandardiseMode(3);
    m_document.SetSelectedFittingOption(0, 0x3);
    m_document.SetSelectedFittingOption(2, 0x41);
    m_document.SetSelectedFittingOption(4, 0x1 | 0x4 | 0x8);
    m_document.SetSiteCISettings(2, 1, 0);
    m_document.SetCIDisplay(1);

    // This must outlive the loop, because the folder may lie inside it.
    QTemporaryDir temporary;
    const QString folder = SiteChartImageFolder(temporary);
    struct Case
    {
        const char* file;
        std::function<void(XYChart*)> build;
    };
    // The lambdas capture the fixture by reference, and each builds with its own new builder
    // object.
    const Case cases[] = {
        {"flood_frequency_curve.png",
         [&](XYChart* chart) { CSingleSiteCharts(&m_document, m_station).BuildFloodFrequencyCurve(nullptr, chart); }},
        {"growth_curve.png",
         [&](XYChart* chart) { CSingleSiteCharts(&m_document, m_station).BuildGrowthCurve(nullptr, chart); }},
        {"time_series_am.png",
         [&](XYChart* chart) { CSingleSiteCharts(&m_document, m_station).BuildAMTimeSeries(nullptr, chart); }},
        {"time_series_pot.png",
         [&](XYChart* chart) { CSingleSiteCharts(&m_document, m_station).BuildPOTTimeSeries(nullptr, chart); }},
        {"historical_ffc.png",
         [&](XYChart* chart) { CHistoricalCharts(&m_document, m_station).BuildHistoricFrequencyChart(nullptr, chart); }},
        {"historical_time_series.png",
         [&](XYChart* chart) { CHistoricalCharts(&m_document, m_station).BuildHistoricTimeSeries(nullptr, chart); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        // A new chart for each case keeps layers from one build out of the next.
        auto chart = MakeChart();
        c.build(chart.get());
        // makeChart writes the file. MakeImage then gives the image that the pixel checks read.
        EXPECT_TRUE(chart->makeChart(folder + "/" + QString::fromLatin1(c.file)));
        const QImage image = chart->MakeImage();
        ASSERT_FALSE(image.isNull());

        if (std::string(c.file) == "flood_frequency_curve.png")
        {
            // The centre of each AMAX cross is drawn in its blue.
            ChartLayer* layer = nullptr;
            // FindDataSet returns the named data set and puts its layer in the out parameter;
            // XValue comes from the layer and Value from the set.
            ASSERT_NE(FindDataSet(*chart, QStringLiteral("AMAX"), &layer), nullptr);
            const ChartDataSet& points = *layer->GetDataSet(0);
            int blue = 0;
            for (int i = 0; i < points.Count(); ++i)
                blue += chart_test::NearColour(
                    chart_test::PixelAt(image, chart->XPixel(layer->XValue(i)), chart->YPixel(points.Value(i))),
                    0x0078FF, 40);
            // At least three quarters of the crosses must land within 40 of the blue. Integer
            // division rounds down, so 57 points need 42.
            EXPECT_GE(blue, points.Count() * 3 / 4);
            // A point on the GEV L-moment curve left of the largest AMAX
            // position is solid in its shade.
            ChartLayer* curves = nullptr;
            const ChartDataSet* gev = FindDataSet(*chart, QStringLiteral("GEV - LMOM"), &curves);
            ASSERT_NE(gev, nullptr);
            // The expected curve colour comes from GetShadedColour rather than a literal, so this
            // check follows any change to the shading.
            const QRgb shade = static_cast<QRgb>(GetShadedColour(2, 0));
            bool found = false;
            // Only points with x strictly between -1 and 1 are tried, and the loop stops at the
            // first one that matches.
            for (int i = 0; i < gev->Count() && !found; ++i)
                if (curves->XValue(i) > -1 && curves->XValue(i) < 1)
                    found = chart_test::NearColour(
                        chart_test::PixelAt(image, chart->XPixel(curves->XValue(i)), chart->YPixel(gev->Value(i))),
                        shade, 40);
            EXPECT_TRUE(found);
        }
        if (std::string(c.file) == "time_series_am.png")
        {
            // The middle of the second bar, halfway up, is blue (the first
            // one's middle lies on the y axis).
            ChartLayer* bars = LayersOfKind(*chart, ChartLayer::Kind::Bar).at(0);
            // Index 1 is used because the first bar's middle lies on the y axis; the point is half
            // the bar's value up.
            const double x = chart->XPixel(bars->XValue(1));
            const double y = chart->YPixel(bars->GetDataSet(0)->Value(1) / 2);
            EXPECT_TRUE(chart_test::NearColour(chart_test::PixelAt(image, x, y), 0x3D86FF, 50));
        }
    }
}

TEST_F(SiteChartRender, DrawingLeavesTheProjectUnchanged)
{
    AddAnnualMaxima(*m_station, 1970, MadeUpFlows(25));
    CPeakOverThreshold& pot = *m_station->GetPeakOverThreshold();
    pot.SetThreshold(50.0f);
    AddFlow(pot, CDate(1975, 3, 1, 0, 0, 0), 80.0f);
    CHistoricData& historic = *m_station->GetHistoricData();
    historic.SetPerceptionThreshold(250.0f);
    historic.SetPeriodYears(100);
    AddFlow(historic, CDate(1901, 2, 3, 0, 0, 0), 400.0f, 1);
    m_document.SetSelectedFittingOption(0, 0x3);
    m_document.SetSelectedFittingOption(2, 0x1);
    m_document.SetSiteCISettings(2, 1, 0);
    m_document.SetCIDisplay(1);
    m_document.SetHistoricChartOption(1);
    m_document.SetHistoricChartSetting(1);
    m_document.SetSiteStandardisation(0);
    // Every mark is cleared so that the assertion below starts from a project that reads as
    // unmodified.
    m_document.ClearSettingsModified();
    m_document.ClearObjectsModified();
    m_station->ClearModified();
    m_station->GetAnnualMaxima()->SetModified(0);
    pot.SetModified(0);
    historic.SetModified(0);
    ASSERT_FALSE(m_document.IsModifiedDeep());
    // Values added in a test keep their own marks; what counts is that no
    // drawing changes any mark.
    const bool amMarked = m_station->GetAnnualMaxima()->IsModified();
    const bool potMarked = pot.IsModified();
    const bool historicMarked = historic.IsModified();

    for (bool withViewer : {false, true})
    {
        SCOPED_TRACE(withViewer);
        for (int kind = 0; kind < 7; ++kind)
        {
            CChartViewer viewer;
            auto chart = MakeChart();
            CChartViewer* shown = withViewer ? &viewer : nullptr;
            // With a viewer, release takes the chart out of the unique_ptr, which then no longer
            // deletes it; without one, the test keeps ownership.
            XYChart* drawn = withViewer ? chart.release() : chart.get();
            CSingleSiteCharts single(&m_document, m_station);
            CHistoricalCharts history(&m_document, m_station);
            // Kinds 0 to 5 name one build each, and default covers kind 6, so the loop over 0..6
            // builds every chart once per pass.
            switch (kind)
            {
            case 0: single.BuildFloodFrequencyCurve(shown, drawn); break;
            case 1: single.BuildGrowthCurve(shown, drawn); break;
            case 2: single.BuildProjectFrequencyChart(shown, drawn); break;
            case 3: single.BuildAMTimeSeries(shown, drawn); break;
            case 4: single.BuildPOTTimeSeries(shown, drawn); break;
            case 5: history.BuildHistoricFrequencyChart(shown, drawn); break;
            default: history.BuildHistoricTimeSeries(shown, drawn); break;
            }
            // These are checked after every single build, so the streamed kind names the chart
            // that changed a mark.
            EXPECT_FALSE(m_document.IsModifiedDeep()) << kind;
            EXPECT_EQ(m_document.GetSiteStandardisation(), 0) << kind;
            EXPECT_EQ(m_station->GetModifiedFlag(), 0) << kind;
            EXPECT_EQ(m_station->GetAnnualMaxima()->IsModified(), amMarked) << kind;
            EXPECT_EQ(pot.IsModified(), potMarked) << kind;
            EXPECT_EQ(historic.IsModified(), historicMarked) << kind;
        }
    }
}

}  // namespace
