/*
 * Checks the bar charts of annual maxima, peaks over threshold and merged historical flows: bar
 * positions, heights and colours, bar widths, axis ranges, the threshold mark, hotspot titles and
 * the no-data title. Each test fills the fixture's station, or a local CStation, then builds
 * through a new CSingleSiteCharts or CHistoricalCharts and reads the layers back. Axis ranges are
 * read after Layout, except for the charts given to a CChartViewer, which are read directly. Peak
 * positions are compared with seconds from 1 January of year 1, computed here by a proleptic
 * Gregorian day count.
 */
#include "charts/HistoricalCharts.h"
#include "charts/SingleSiteCharts.h"

#include "charts/ChartTestHelpers.h"
#include "charts/ChartViewer.h"
#include "charts/SiteChartFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace
{

using namespace site_chart_test;

class SiteTimeSeriesChart : public SiteChartTest
{
protected:
    std::unique_ptr<XYChart> MakePageChart() const
    {
        // The bar widths checked below assume a plot 960 pixels wide inside this 1200 x 500 page.
        return chart_test::MakePageChart(1200, 500);
    }
};

// Days from 1 January of year 1 (proleptic Gregorian) to the date.
long long SiteDaysFromYearOne(int y, int m, int d)
{
    // January and February count as months of the year before, so each year starts in March and a
    // leap day falls at its end.
    y -= m <= 2;
    // The calendar repeats every 400 years, which is 146097 days. This split holds for years from
    // 0 upward.
    const long long era = y / 400;
    const long long yoe = y - era * 400;
    // This is the day of the year counted from 1 March: 1 March gives 0 and 1 January gives
    // (153*10+2)/5 = 306.
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    // Leap days within the era add yoe/4 and take away yoe/100. The 400-year leap day is covered
    // by the era term.
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Days from 1 March of year 0 to 1 January of year 1 is 306.
    return era * 146097 + doe - 306;
}

double SiteChartSeconds(int y, int m, int d, int hour = 0)
{
    // The tests compare these seconds with the x values stored for peak bars.
    return static_cast<double>(SiteDaysFromYearOne(y, m, d)) * 86400.0 + hour * 3600.0;
}

ChartLayer* OnlySiteBarLayer(const XYChart& chart)
{
    // Null is returned for zero bar layers or for more than one, so an extra bar layer fails a
    // test just as a missing one does.
    const auto bars = LayersOfKind(chart, ChartLayer::Kind::Bar);
    return bars.size() == 1 ? bars[0] : nullptr;
}

bool HasSiteNoDataTitle(const XYChart& chart)
{
    // A title counts only when its text, colour, top margin and alignment all match.
    return std::any_of(chart.Titles().begin(), chart.Titles().end(), [](const auto& title) {
        return title->Text() == QStringLiteral("There is no data available for this catchment.") &&
               title->FontColour() == 0xFF573Du && title->MarginTop() == 80 && title->Alignment() == 8;
    });
}

TEST_F(SiteTimeSeriesChart, AnnualMaximaStandAtTheirWaterYears)
{
    // Water years 1990 to 1994 on dates that wander within their years.
    CAnnualMaxima& am = *m_station->GetAnnualMaxima();
    // The water year starts on 1 October: 5 Oct 1990 falls in 1990, 20 Sep 1992 in 1991, 1 Dec
    // 1992 in 1992, 30 Jun 1994 in 1993 and 3 Mar 1995 in 1994.
    AddFlow(am, CDate(1990, 10, 5, 9, 0, 0), 100.0f);
    AddFlow(am, CDate(1992, 9, 20, 9, 0, 0), 110.0f);
    AddFlow(am, CDate(1992, 12, 1, 9, 0, 0), 120.0f);
    AddFlow(am, CDate(1994, 6, 30, 9, 0, 0), 130.0f);
    AddFlow(am, CDate(1995, 3, 3, 9, 0, 0), 140.0f);
    struct Case
    {
        const char* name;
        int rejectedYear;    // water year of a rejected period, 0 for none
        int rejectedStatus;  // index of a value the user rejected, -1 for none
        std::vector<double> heights;
        std::vector<ChartColour> colours;
    };
    const ChartColour blue = 0x3D86FF;
    const ChartColour red = 0xFF3D3D;
    // A value rejected by the user keeps its bar slot with height 0 and stays blue. A rejected
    // period turns its bar red but keeps the height.
    const Case cases[] = {
        {"plain", 0, -1, {100, 110, 120, 130, 140}, {blue, blue, blue, blue, blue}},
        {"rejected value", 0, 2, {100, 110, 0, 130, 140}, {blue, blue, blue, blue, blue}},
        {"first value in a rejected period", 1990, -1, {100, 110, 120, 130, 140}, {red, blue, blue, blue, blue}},
        {"inner rejected period", 1993, -1, {100, 110, 120, 130, 140}, {blue, blue, blue, red, blue}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The station is shared across cases, so periods are removed with their values kept and
        // every status is reset to valid.
        while (am.GetRejectedPeriodCount() > 0)
            am.RemoveRejectedPeriod(0, CBaseRecord::kKeepValues);
        for (int i = 0; i < 5; ++i)
            am.SetValueStatus(i, CStationValue::kStatusValid);
        if (c.rejectedYear != 0)
        {
            auto period = WaterYears(c.rejectedYear, c.rejectedYear);
            ASSERT_TRUE(am.AddRejectedPeriod(period));
        }
        if (c.rejectedStatus >= 0)
            am.SetValueStatus(c.rejectedStatus, CStationValue::kStatusRejected);
        auto chart = MakePageChart();
        CSingleSiteCharts(&m_document, m_station).BuildAMTimeSeries(nullptr, chart.get());
        ChartLayer* bars = OnlySiteBarLayer(*chart);
        ASSERT_NE(bars, nullptr);
        EXPECT_EQ(XValues(*bars), (std::vector<double>{1990, 1991, 1992, 1993, 1994}));
        EXPECT_EQ(Values(*bars->GetDataSet(0)), c.heights);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(bars->BarColour(*bars->GetDataSet(0), i), c.colours[static_cast<std::size_t>(i)]) << i;
        // 960 pixels shared by five bars less 2: 190.
        EXPECT_EQ(bars->BarWidth(), 960 / 5 - 2);
        EXPECT_EQ(bars->BarBorder(), Chart::Transparent);
        EXPECT_DOUBLE_EQ(bars->LightFrom(), 0.8);
        EXPECT_DOUBLE_EQ(bars->LightTo(), 1.3);
        EXPECT_EQ(chart->XAxis()->Title().Text(), QStringLiteral("Water Year"));
        EXPECT_DOUBLE_EQ(chart->XAxis()->LabelStyle().Angle(), 30);
        EXPECT_EQ(chart->YAxis()->Title().Text(), QStringLiteral("Cumecs"));
        // Layout must run before the axis range can be read.
        chart->Layout();
        // The axis runs from the first water year to the last, with no half-year margin.
        EXPECT_DOUBLE_EQ(chart->XAxis()->Low(), 1990);
        EXPECT_DOUBLE_EQ(chart->XAxis()->High(), 1994);
    }
}

TEST_F(SiteTimeSeriesChart, ViewWindowShowsItsYears)
{
    // Water years 2000 to 2009; the middle half of the view runs from
    // 2002.25 to 2006.75, so bars 2002 to 2007 are given to the chart.
    AddAnnualMaxima(*m_station, 2000, MadeUpFlows(10));
    // The historical builder gets a flood inside the window as well, and must show the same six
    // years.
    AddFlow(*m_station->GetHistoricData(), CDate(2004, 1, 5, 0, 0, 0), 900.0f, 1);
    struct Case
    {
        const char* name;
        std::function<void(const ChartViewWindow&, XYChart*)> build;
    };
    const Case cases[] = {
        {"annual maxima",
         [&](const ChartViewWindow& window, XYChart* chart) {
             CSingleSiteCharts builder(&m_document, m_station);
             builder.SetViewWindow(window);
             builder.BuildAMTimeSeries(nullptr, chart);
         }},
        {"historical",
         [&](const ChartViewWindow& window, XYChart* chart) {
             CHistoricalCharts builder(&m_document, m_station);
             builder.SetViewWindow(window);
             builder.BuildHistoricTimeSeries(nullptr, chart);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto chart = MakePageChart();
        // The pair is the start and the width as fractions of the span 2000 to 2009: 2000 + 0.25 *
        // 9 = 2002.25 and 2000 + 0.75 * 9 = 2006.75. The bars are those of every year partly in
        // view.
        c.build({0.25, 0.5}, chart.get());
        ChartLayer* bars = OnlySiteBarLayer(*chart);
        ASSERT_NE(bars, nullptr);
        EXPECT_EQ(XValues(*bars), (std::vector<double>{2002, 2003, 2004, 2005, 2006, 2007}));
        chart->Layout();
        EXPECT_DOUBLE_EQ(chart->XAxis()->Low(), 2002.25);
        EXPECT_DOUBLE_EQ(chart->XAxis()->High(), 2006.75);
    }
}

TEST_F(SiteTimeSeriesChart, EmptyAndSingleYearSeries)
{
    struct Case
    {
        const char* name;
        std::vector<float> flows;  // from water year 2001
        bool rejectAll;
        bool noData;
    };
    const Case cases[] = {
        {"no values", {}, false, true},
        {"no value outside rejected periods", {80.0f, 90.0f}, true, true},
        {"one year", {75.5f}, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A local station keeps each case apart from the fixture's station.
        CStation station;
        AddAnnualMaxima(station, 2001, c.flows);
        if (c.rejectAll)
        {
            // The period covers every year added, here 2001 to 2002.
            auto period = WaterYears(2001, 2001 + static_cast<int>(c.flows.size()) - 1);
            station.GetAnnualMaxima()->AddRejectedPeriod(period);
        }
        auto chart = MakePageChart();
        CSingleSiteCharts(&m_document, &station).BuildAMTimeSeries(nullptr, chart.get());
        EXPECT_EQ(HasSiteNoDataTitle(*chart), c.noData);
        EXPECT_EQ(OnlySiteBarLayer(*chart) == nullptr, c.noData);
        if (c.noData)
            continue;
        chart->Layout();
        // A single year gets half a year on each side, and its bar takes the whole 960 less 2.
        EXPECT_DOUBLE_EQ(chart->XAxis()->Low(), 2000.5);
        EXPECT_DOUBLE_EQ(chart->XAxis()->High(), 2001.5);
        EXPECT_EQ(OnlySiteBarLayer(*chart)->BarWidth(), 958);
    }
}

TEST_F(SiteTimeSeriesChart, PeaksAtTheirDatesWithTheThreshold)
{
    CPeakOverThreshold& pot = *m_station->GetPeakOverThreshold();
    pot.SetThreshold(12.3456f);
    pot.SetRecordPeriod(CDate(1986, 10, 1, 9, 0, 0), CDate(1990, 10, 1, 9, 0, 0));
    AddFlow(pot, CDate(1986, 11, 2, 6, 0, 0), 20.0f);
    // A peak equal to the threshold is still drawn as a bar.
    AddFlow(pot, CDate(1987, 3, 14, 0, 0, 0), 12.3456f);
    AddFlow(pot, CDate(1988, 7, 9, 12, 0, 0), 30.0f);
    AddFlow(pot, CDate(1990, 2, 20, 18, 0, 0), 15.0f);
    // The first peak lies in a rejected period.
    auto period = std::make_unique<CStationGap>(CDate(1986, 10, 1, 9, 0, 0), CDate(1986, 12, 31, 0, 0, 0));
    ASSERT_TRUE(pot.AddRejectedPeriod(period));

    CChartViewer viewer;
    auto chart = MakePageChart();
    XYChart* drawn = chart.get();
    // Ownership passes to the builder through release; drawn keeps the pointer so the chart can be
    // inspected once the viewer holds it.
    CSingleSiteCharts(&m_document, m_station).BuildPOTTimeSeries(&viewer, chart.release());
    ASSERT_EQ(viewer.GetChart(), drawn);
    ChartLayer* bars = OnlySiteBarLayer(*drawn);
    ASSERT_NE(bars, nullptr);
    const std::vector<double> times = {SiteChartSeconds(1986, 11, 2, 6), SiteChartSeconds(1987, 3, 14), SiteChartSeconds(1988, 7, 9, 12),
                                       SiteChartSeconds(1990, 2, 20, 18)};
    EXPECT_EQ(XValues(*bars), times);
    // Only the first peak lies inside the rejected period, so it alone is red.
    EXPECT_EQ(bars->BarColour(*bars->GetDataSet(0), 0), 0xFF3D3Du);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(bars->BarColour(*bars->GetDataSet(0), i), 0x3D86FFu);
    // From 1 January of the first peak's year (inside the rejected period)
    // to the last peak.
    EXPECT_TRUE(drawn->XAxis()->IsDate());
    // The axis starts on 1 January of the first peak's year, before both the record start and the
    // first peak.
    EXPECT_DOUBLE_EQ(drawn->XAxis()->Low(), SiteChartSeconds(1986, 1, 1));
    EXPECT_DOUBLE_EQ(drawn->XAxis()->High(), SiteChartSeconds(1990, 2, 20, 18));
    EXPECT_EQ(drawn->XAxis()->Title().Text(), QStringLiteral("Date"));
    ASSERT_EQ(drawn->YAxis()->Marks().size(), 1u);
    const ChartMark& mark = *drawn->YAxis()->Marks()[0];
    EXPECT_NEAR(mark.Value(), 12.3456, 1e-5);
    // The label rounds the threshold to three decimals, while hotspot titles use two: 12.3456
    // shows as 12.346 here and 12.35 below.
    EXPECT_EQ(mark.Label().Text(), QStringLiteral("Threshold 12.346"));
    EXPECT_EQ(mark.LineColour(), 0xFF573Du);
    EXPECT_EQ(mark.LineWidth(), 2);
    EXPECT_EQ(mark.Label().FontColour(), 0xFF573Du);
    EXPECT_EQ(mark.Label().FontName(), QStringLiteral("Arial Bold"));
    const auto& map = viewer.ImageMap();
    EXPECT_TRUE(std::any_of(map.begin(), map.end(), [](const ChartHotspot& h) {
        return h.title == QString::fromUtf8("[1987-03-14] 12.35 m\u00B3/s");
    }));

    CStation empty;
    auto emptyChart = MakePageChart();
    // With no peaks, the chart has only the no-data title and no bar layer.
    CSingleSiteCharts(&m_document, &empty).BuildPOTTimeSeries(nullptr, emptyChart.get());
    EXPECT_TRUE(HasSiteNoDataTitle(*emptyChart));
    EXPECT_EQ(OnlySiteBarLayer(*emptyChart), nullptr);
}

TEST_F(SiteTimeSeriesChart, HistoricalSeriesTakesTheLargerFlowOfEachYear)
{
    // Annual maxima of water years 1980 to 1984; 1981 in a rejected period,
    // 1984 rejected by the user.
    AddAnnualMaxima(*m_station, 1980, {100.0f, 110.0f, 120.0f, 123.456f, 140.0f});
    CAnnualMaxima& am = *m_station->GetAnnualMaxima();
    auto period = WaterYears(1981, 1981);
    ASSERT_TRUE(am.AddRejectedPeriod(period));
    am.SetValueStatus(4, CStationValue::kStatusRejected);
    CHistoricData& historic = *m_station->GetHistoricData();
    // February 1901 falls in water year 1900, so the axis reaches back to 1900.
    AddFlow(historic, CDate(1901, 2, 1, 0, 0, 0), 300.0f, 1);  // water year 1900
    AddFlow(historic, CDate(1983, 1, 5, 0, 0, 0), 150.0f, 1);  // beats 120 in 1982
    AddFlow(historic, CDate(1984, 1, 5, 0, 0, 0), 50.0f, 1);   // loses to 123.456 in 1983

    CChartViewer viewer;
    auto chart = MakePageChart();
    XYChart* drawn = chart.get();
    // The returned count is the number of bars: one per water year that has a flow from either
    // series.
    EXPECT_EQ(CHistoricalCharts(&m_document, m_station).BuildHistoricTimeSeries(&viewer, chart.release()), 6);
    ChartLayer* bars = OnlySiteBarLayer(*drawn);
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(XValues(*bars), (std::vector<double>{1900, 1980, 1981, 1982, 1983, 1984}));
    // The 1981 value in its rejected period keeps its height. The 1984 value, rejected by the
    // user, draws 0. In 1982 the historical 150 replaces the annual 120.
    EXPECT_EQ(Values(*bars->GetDataSet(0)), (std::vector<double>{300, 100, 110, 150, 123.456f, 0}));
    // Bars whose flow comes from the historical series get their own colour, the rejected period's
    // bar is red and the rest are blue.
    const std::vector<ChartColour> colours = {0xFF603D, 0x3D86FF, 0xFF3D3D, 0xFF603D, 0x3D86FF, 0x3D86FF};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(bars->BarColour(*bars->GetDataSet(0), i), colours[static_cast<std::size_t>(i)]) << i;
    // The axis spans the missing years; 84 years share the plot width.
    EXPECT_DOUBLE_EQ(drawn->XAxis()->Low(), 1900);
    EXPECT_DOUBLE_EQ(drawn->XAxis()->High(), 1984);
    // 84 years share 960 pixels: 11.43 truncates to 11, less 2 gives 9.
    EXPECT_EQ(bars->BarWidth(), static_cast<int>(960 / 84.0) - 2);
    const auto& map = viewer.ImageMap();
    EXPECT_TRUE(std::any_of(map.begin(), map.end(), [](const ChartHotspot& h) {
        // The hotspot title shows the water year and the flow to two decimals.
        return h.title == QString::fromUtf8("[1983] 123.46 m\u00B3/s");
    }));

    struct Case
    {
        const char* name;
        std::vector<float> flows;  // annual maxima from water year 2010
        int bars;
    };
    for (const Case& c : {Case{"no data", {}, 0}, Case{"one year", {42.0f}, 1}})
    {
        SCOPED_TRACE(c.name);
        CStation station;
        AddAnnualMaxima(station, 2010, c.flows);
        auto one = MakePageChart();
        EXPECT_EQ(CHistoricalCharts(&m_document, &station).BuildHistoricTimeSeries(nullptr, one.get()), c.bars);
        EXPECT_EQ(HasSiteNoDataTitle(*one), c.bars == 0);
        if (c.bars == 0)
        {
            EXPECT_EQ(OnlySiteBarLayer(*one), nullptr);
            continue;
        }
        one->Layout();
        // As with annual maxima, a single year gets half a year on each side and a 958-pixel bar.
        EXPECT_DOUBLE_EQ(one->XAxis()->Low(), 2009.5);
        EXPECT_DOUBLE_EQ(one->XAxis()->High(), 2010.5);
        EXPECT_EQ(OnlySiteBarLayer(*one)->BarWidth(), 958);
    }
}

}  // namespace
