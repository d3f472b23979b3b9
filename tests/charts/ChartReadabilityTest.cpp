// What a reader of the site charts must be able to see: every bar of a time
// series inside the plot and wide enough to see, return-period labels that
// never run into each other and keep the most sought periods, a threshold
// label clear of every bar, and flow axes that do not run below zero.

#include "charts/HistoricalCharts.h"
#include "charts/ReportChartWriter.h"
#include "charts/SingleSiteCharts.h"

#include "ChartTestHelpers.h"
#include "charts/SiteChartFixture.h"
#include "qtsupport/UiHooksTestScope.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <functional>

namespace
{

using namespace site_chart_test;

// SVG files give coordinates to three decimals.
constexpr double kSvgRounding = 0.001;

// The bars of a chart saved as SVG: the rectangles painted with a gradient
// (the time series shade their bars, nothing else of theirs is shaded).
std::vector<QRectF> SvgBars(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    std::vector<QRectF> bars;
    std::vector<QString> fills;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd())
    {
        xml.readNext();
        if (xml.isStartElement())
        {
            const QString fill = xml.attributes().value(QStringLiteral("fill")).toString();
            fills.push_back(fill.isEmpty() && !fills.empty() ? fills.back() : fill);
            if (xml.name() == QLatin1String("rect") && fills.back().startsWith(QLatin1String("url(#gradient")))
            {
                const auto a = xml.attributes();
                bars.emplace_back(a.value(QStringLiteral("x")).toDouble(), a.value(QStringLiteral("y")).toDouble(),
                                  a.value(QStringLiteral("width")).toDouble(),
                                  a.value(QStringLiteral("height")).toDouble());
            }
        }
        else if (xml.isEndElement() && !fills.empty())
            fills.pop_back();
    }
    return bars;
}

// The records a time series is drawn from: n years from water year first,
// for each kind of series.
void AddAnnualRecord(CStation& station, int first, int n)
{
    AddAnnualMaxima(station, first, MadeUpFlows(n));
}

// A 126-year record: annual maxima of the last 40 years and floods known
// from the first year on (water year 1889 of a flood in February 1890).
void AddHistoricRecord(CStation& station, int first, int n)
{
    const int amYears = std::min(n, 40);
    AddAnnualMaxima(station, first + n - amYears, MadeUpFlows(amYears));
    if (n > amYears)
    {
        AddFlow(*station.GetHistoricData(), CDate(first + 1, 2, 3, 0, 0, 0), 520.0f, 1);
        AddFlow(*station.GetHistoricData(), CDate(first + (n - amYears) / 2, 12, 24, 0, 0, 0), 610.0f, 1);
    }
}

// Two peaks a year from 1 January of the first year to 28 November of the
// last.
void AddPeakRecord(CStation& station, int first, int n)
{
    CPeakOverThreshold& pot = *station.GetPeakOverThreshold();
    pot.SetThreshold(40.0f);
    pot.SetRecordPeriod(CDate(first - 1, 10, 1, 9, 0, 0), CDate(first + n - 1, 10, 1, 9, 0, 0));
    AddFlow(pot, CDate(first, 1, 1, 0, 0, 0), 70.0f);
    for (int year = first; year < first + n; ++year)
    {
        if (year > first)
            AddFlow(pot, CDate(year, 2, 11, 9, 0, 0), 45.0f + static_cast<float>(year % 23));
        AddFlow(pot, CDate(year, 11, 28, 9, 0, 0), 41.0f + static_cast<float>((year * 7) % 31));
    }
}

class ChartReadability : public SiteChartTest
{
protected:
    // The frequency charts' record: 40 years of annual maxima from water year
    // 1960, the first fitting selected, and a flood of 610 in February 1901
    // above a perception threshold of 300 over a historical period of 120
    // years.
    void AddRecordWithHistoricFlood()
    {
        AddAnnualMaxima(*m_station, 1960, MadeUpFlows(40));
        m_document.SetSelectedFittingOption(0, 0x1);
        CHistoricData& historic = *m_station->GetHistoricData();
        historic.SetPerceptionThreshold(300.0f);
        historic.SetPeriodYears(120);
        AddFlow(historic, CDate(1901, 2, 3, 0, 0, 0), 610.0f, 1);
    }
};

TEST_F(ChartReadability, EveryTimeSeriesBarIsInsideThePlotAndVisible)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    using Build = std::function<void(CDocTarnelQOV*, CStation*, XYChart*)>;
    const Build am = [](CDocTarnelQOV* document, CStation* station, XYChart* chart) {
        CSingleSiteCharts(document, station).BuildAMTimeSeries(nullptr, chart);
    };
    const Build historical = [](CDocTarnelQOV* document, CStation* station, XYChart* chart) {
        CHistoricalCharts(document, station).BuildHistoricTimeSeries(nullptr, chart);
    };
    const Build pot = [](CDocTarnelQOV* document, CStation* station, XYChart* chart) {
        CSingleSiteCharts(document, station).BuildPOTTimeSeries(nullptr, chart);
    };
    struct Case
    {
        const char* name;
        std::function<void(CStation&, int, int)> record;
        Build build;
        int first;
        int years;
        int width;  // of the chart; the plot is 240 pixels narrower
        int bars;
    };
    // At 600 pixels a 126-year record has fewer than 3 pixels a year: the
    // bars are 2 pixels wide, with a pixel free between the axis and the
    // outer bars.
    const Case cases[] = {
        {"AM, 5 years", AddAnnualRecord, am, 1990, 5, 1200, 5},
        {"AM, 126 years", AddAnnualRecord, am, 1889, 126, 1200, 126},
        {"AM, 126 years, narrow", AddAnnualRecord, am, 1889, 126, 600, 126},
        {"historical, 5 years", AddHistoricRecord, historical, 2010, 5, 1200, 5},
        {"historical, 126 years", AddHistoricRecord, historical, 1889, 126, 1200, 42},
        {"historical, 126 years, narrow", AddHistoricRecord, historical, 1889, 126, 600, 42},
        {"POT, 5 years", AddPeakRecord, pot, 2001, 5, 1200, 10},
        {"POT, 126 years, narrow", AddPeakRecord, pot, 1889, 126, 600, 252},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CStation station;
        c.record(station, c.first, c.years);
        auto chart = chart_test::MakePageChart(c.width, 480);
        c.build(&m_document, &station, chart.get());
        const QString path = QDir(folder.path()).filePath(QStringLiteral("series.svg"));
        ASSERT_TRUE(chart->makeChart(path));
        std::vector<QRectF> bars = SvgBars(path);
        ASSERT_EQ(static_cast<int>(bars.size()), c.bars);
        std::sort(bars.begin(), bars.end(), [](const QRectF& a, const QRectF& b) { return a.left() < b.left(); });
        const QRectF plot = chart->PlotArea()->Rect();
        // The axis line takes the plot's first pixel column.
        EXPECT_GT(bars.front().left(), plot.left() + 1) << bars.front().left();
        EXPECT_LT(bars.back().right(), plot.right()) << bars.back().right();
        for (const QRectF& bar : bars)
        {
            EXPECT_GE(bar.width(), time_series_chart::kMinBarWidth);
            EXPECT_GE(bar.top(), plot.top() - kSvgRounding);
            EXPECT_LE(bar.bottom(), plot.bottom() + kSvgRounding);
        }
    }
}

// The half-year margin: the first bar stands as far from the start of the
// axis as from the next year's bar.
TEST_F(ChartReadability, TimeSeriesEndsKeepHalfAYear)
{
    AddAnnualMaxima(*m_station, 1990, MadeUpFlows(5));
    auto chart = chart_test::MakePageChart(1200, 480);
    CSingleSiteCharts(&m_document, m_station).BuildAMTimeSeries(nullptr, chart.get());
    chart->Layout();
    // 960 pixels for five slots of 192, bars 190 pixels wide: half a slot
    // (96) would leave the first bar touching the axis line, so the ends keep
    // half a bar and two pixels (97) and the bars stand at 97 ... 863 pixels
    // from the plot's left edge.
    EXPECT_NEAR(chart->XPixel(1990) - 120, 97, 1e-9);
    EXPECT_NEAR(chart->XPixel(1994) - 120, 863, 1e-9);
    EXPECT_EQ(LayersOfKind(*chart, ChartLayer::Kind::Bar).front()->BarWidth(), 190);
}

// Every box of the return-period labels drawn on a chart, after its layout.
std::vector<QRectF> ReturnPeriodLabelBoxes(XYChart& chart, std::vector<QString>* texts = nullptr)
{
    chart.Layout();
    ChartLayer* layer = nullptr;
    if (FindDataSet(chart, QStringLiteral("Return period (years)"), &layer) == nullptr)
        return {};
    std::vector<QRectF> boxes;
    for (const ChartPlacedLabel& placed : chart.PlacedLabels(*layer))
    {
        boxes.push_back(placed.box);
        if (texts != nullptr)
            texts->push_back(placed.label->box.Text());
    }
    return boxes;
}

bool AnyTwoIntersect(const std::vector<QRectF>& boxes)
{
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            if (boxes[i].intersects(boxes[j]))
                return true;
    return false;
}

// The boxes widened on the left by the gap a label keeps from the one
// before it.
std::vector<QRectF> LabelRooms(const std::vector<QRectF>& boxes)
{
    std::vector<QRectF> rooms;
    for (const QRectF& box : boxes)
        rooms.push_back(box.adjusted(-XYChart::kLabelGap, 0, 0, 0));
    return rooms;
}

// A line layer of the plot with a point at each x, all at 5, each labelled
// with the text.
ChartLayer* AddLabelledPoints(XYChart& plot, const std::vector<double>& x, const QString& text, bool thin)
{
    ChartLayer* layer = plot.AddLineLayer();
    layer->SetXData(x);
    layer->AddDataSet(std::vector<double>(x.size(), 5.0), 0x000000, QStringLiteral("points"));
    layer->SetLabelThinning(thin);
    for (int i = 0; i < static_cast<int>(x.size()); ++i)
        layer->AddCustomDataLabel(0, i, text);
    return layer;
}

TEST_F(ChartReadability, ReturnPeriodLabelsNeverOverlap)
{
    // Return periods 2, 5, 10, 20, 25, 30, 50, 75, 100, 200, 500, 1000 (the
    // fixture's): 20, 25 and 30 lie 0.23 and 0.19 apart on the reduced
    // variate (ln(T - 1)), about 16 pixels at the full range of a page.
    AddRecordWithHistoricFlood();
    struct Case
    {
        const char* name;
        int width;
        ChartViewWindow window;
        bool historical;
        bool allLabels;  // every label drawn
    };
    // The view window from 65 % to 81 % of the full range (-5 to 7) shows
    // reduced variates 2.8 to 4.72: return periods 20 to 100 at 270 pixels a
    // unit.
    const Case cases[] = {
        {"site, page", 760, {}, false, false},
        {"site, report", 1200, {}, false, false},
        {"historical, page", 760, {}, true, false},
        {"site, zoomed on 20 to 100", 760, {0.65, 0.16}, false, true},
        {"historical, zoomed on 20 to 100", 760, {0.65, 0.16}, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto chart = chart_test::MakePageChart(c.width, 500);
        if (c.historical)
        {
            CHistoricalCharts builder(&m_document, m_station);
            builder.SetViewWindow(c.window);
            builder.BuildHistoricFrequencyChart(nullptr, chart.get());
        }
        else
        {
            CSingleSiteCharts builder(&m_document, m_station);
            builder.SetViewWindow(c.window);
            builder.BuildFrequencyChart(nullptr, chart.get(), 1, 1.0f);
        }
        std::vector<QString> texts;
        const std::vector<QRectF> boxes = ReturnPeriodLabelBoxes(*chart, &texts);
        ASSERT_FALSE(boxes.empty());
        EXPECT_FALSE(AnyTwoIntersect(boxes));
        // Every marker stays, labelled or not.
        const ChartDataSet* markers = FindDataSet(*chart, QStringLiteral("Return period (years)"));
        EXPECT_EQ(markers->Count(), 12);
        const QStringList drawn(texts.begin(), texts.end());
        if (c.allLabels)
            EXPECT_EQ(drawn.join(' ').toStdString(), "20 25 30 50 75 100");
        else
        {
            EXPECT_LT(texts.size(), 12u);
            EXPECT_TRUE(drawn.contains(QStringLiteral("2")) && drawn.contains(QStringLiteral("20")) &&
                        drawn.contains(QStringLiteral("100")) && drawn.contains(QStringLiteral("1000")))
                << drawn.join(' ').toStdString();
        }
    }
}

// At the size a frequency chart window opens with (a viewer 891 pixels wide
// under a window manager at 1366 x 768) and tiled beside the dashboard (501
// pixels), the labels that crowd each other leave the room to the periods a
// reader looks for: 100 years always, then 2, 5, 10, 20, 50, 200, 500 and
// 1000 before 25, 30 and 75. Every marker stays.
TEST_F(ChartReadability, ReturnPeriodLabelsKeepTheMostSoughtPeriods)
{
    AddRecordWithHistoricFlood();
    const QStringList sought = {QStringLiteral("2"),   QStringLiteral("5"),   QStringLiteral("10"),
                                QStringLiteral("20"),  QStringLiteral("50"),  QStringLiteral("100"),
                                QStringLiteral("200"), QStringLiteral("500"), QStringLiteral("1000")};
    struct Case
    {
        const char* name;
        int viewerWidth;
        bool historical;
        const char* drawn;  // empty: not checked label by label
    };
    // The site chart's plot is 280 pixels narrower than its viewer, the
    // historical chart's 340.
    const Case cases[] = {
        {"site, default window", 891, false, "2 5 10 20 30 50 100 200 500 1000"},
        {"site, tiled", 501, false, "2 5 10 25 100 1000"},
        {"site, tiled in three", 400, false, ""},
        {"historical, default window", 891, true, ""},
        {"historical, tiled", 501, true, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto chart = std::make_unique<XYChart>(c.viewerWidth, 540);
        chart->SetPlotArea(120, 80, c.viewerWidth - (c.historical ? 340 : 280), 540 + 20 - 180, 0xFFFFFF);
        if (c.historical)
            CHistoricalCharts(&m_document, m_station).BuildHistoricFrequencyChart(nullptr, chart.get());
        else
            CSingleSiteCharts(&m_document, m_station).BuildFrequencyChart(nullptr, chart.get(), 1, 1.0f);
        std::vector<QString> texts;
        const std::vector<QRectF> boxes = ReturnPeriodLabelBoxes(*chart, &texts);
        const QStringList drawn(texts.begin(), texts.end());
        EXPECT_TRUE(drawn.contains(QStringLiteral("100"))) << drawn.join(' ').toStdString();
        if (*c.drawn != 0)
        {
            EXPECT_EQ(drawn.join(' ').toStdString(), c.drawn);
        }
        // No two drawn labels come within the gap of each other.
        EXPECT_FALSE(AnyTwoIntersect(LabelRooms(boxes)));
        // Each label left out would have met a drawn one, a sought period
        // only a drawn sought one.
        ChartLayer* layer = nullptr;
        const ChartDataSet* markers = FindDataSet(*chart, QStringLiteral("Return period (years)"), &layer);
        ASSERT_NE(markers, nullptr);
        EXPECT_EQ(markers->Count(), 12);
        layer->SetLabelThinning(false);
        for (const ChartPlacedLabel& all : chart->PlacedLabels(*layer))
        {
            const QString text = all.label->box.Text();
            if (drawn.contains(text))
                continue;
            const QRectF room = all.box.adjusted(-XYChart::kLabelGap, -XYChart::kLabelGap, XYChart::kLabelGap,
                                                 XYChart::kLabelGap);
            bool met = false;
            for (std::size_t i = 0; i < boxes.size(); ++i)
                if (room.intersects(boxes[i]) && (!sought.contains(text) || sought.contains(drawn[static_cast<qsizetype>(i)])))
                    met = true;
            EXPECT_TRUE(met) << text.toStdString();
        }
    }
}

// The layer leaves out only labels that would touch the one drawn before.
TEST_F(ChartReadability, LabelThinningKeepsTheLabelsThatFit)
{
    // x -5 .. 7 over 1000 pixels: 0.01 is under a pixel, 1 is 83 pixels.
    const std::vector<double> x = {0, 0.01, 0.02, 1, 1.01, 3};
    for (bool thin : {false, true})
    {
        SCOPED_TRACE(thin);
        auto plot = chart_test::MakePlotChart();
        ChartLayer* layer = AddLabelledPoints(*plot, x, QStringLiteral("100"), thin);
        plot->Layout();
        std::vector<int> indices;
        for (const ChartPlacedLabel& placed : plot->PlacedLabels(*layer))
            indices.push_back(placed.label->index);
        EXPECT_EQ(indices, thin ? std::vector<int>({0, 3, 5}) : std::vector<int>({0, 1, 2, 3, 4, 5}));
    }
}

// Crowded labels of a higher priority keep their room whatever their order
// along the axis; among equal ones the first is kept. No two kept labels
// come within the gap of each other.
TEST_F(ChartReadability, LabelThinningKeepsTheLabelsOfHigherPriority)
{
    // x -5 .. 7 over 1000 pixels: points 0.01 apart share a label's room,
    // points 1 apart do not.
    const std::vector<double> x = {0, 0.01, 0.02, 1, 1.01, 3, 3.01};
    struct Case
    {
        const char* name;
        std::vector<int> priorities;
        std::vector<int> kept;
    };
    const Case cases[] = {
        {"all equal", {0, 0, 0, 0, 0, 0, 0}, {0, 3, 5}},
        {"the middle one first", {0, 2, 1, 0, 0, 0, 0}, {1, 3, 5}},
        {"the last one first", {0, 0, 0, 0, 1, 0, 4}, {0, 4, 6}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto plot = chart_test::MakePlotChart();
        ChartLayer* layer = AddLabelledPoints(*plot, x, QStringLiteral("1000"), true);
        for (int i = 0; i < static_cast<int>(x.size()); ++i)
            layer->SetCustomLabelPriority(0, i, c.priorities[static_cast<std::size_t>(i)]);
        plot->Layout();
        std::vector<int> indices;
        std::vector<QRectF> boxes;
        for (const ChartPlacedLabel& placed : plot->PlacedLabels(*layer))
        {
            indices.push_back(placed.label->index);
            boxes.push_back(placed.box);
        }
        EXPECT_EQ(indices, c.kept);
        EXPECT_FALSE(AnyTwoIntersect(LabelRooms(boxes)));
    }
}

// The threshold's label stands where no bar is, so that it hides no peak
// (an opaque label inside the plot cut off the tops of the peaks behind it)
// and no bar strikes it through, while it still reads as the line's label.
TEST_F(ChartReadability, ThresholdLabelLeavesEveryPeakInView)
{
    AddPeakRecord(*m_station, 1971, 40);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A page of the time-series view at its usual size, and one narrowed by
    // tiling; and the report's wide chart (its package PNG and the PDF's
    // picture), whose plot leaves 40 pixels on its right: the plot gives
    // the label the room it needs.
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<XYChart>()> make;
    };
    const Case cases[] = {
        {"page", [] { return chart_test::MakePageChart(760, 480); }},
        {"tiled page", [] { return chart_test::MakePageChart(420, 480); }},
        {"report",
         [] {
             auto chart = std::make_unique<XYChart>(CReportChartWriter::kChartWidth, CReportChartWriter::kChartHeight);
             chart->SetPlotArea(CReportChartWriter::kPlotLeft, CReportChartWriter::kPlotTop,
                                CReportChartWriter::kWidePlotWidth, CReportChartWriter::kPlotHeight, 0xFFFFFF,
                                Chart::AutoColour, Chart::Transparent, Chart::Transparent, Chart::Transparent);
             return chart;
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto chart = c.make();
        const int width = chart->Width();
        const int givenWidth = chart->PlotArea()->Width();
        CSingleSiteCharts(&m_document, m_station).BuildPOTTimeSeries(nullptr, chart.get());
        const QString path = QDir(folder.path()).filePath(QStringLiteral("pot.svg"));
        ASSERT_TRUE(chart->makeChart(path));
        const std::vector<QRectF> bars = SvgBars(path);
        ASSERT_EQ(bars.size(), 80u);
        ASSERT_EQ(chart->YAxis()->Marks().size(), 1u);
        const ChartMark& mark = *chart->YAxis()->Marks()[0];
        const QRectF box = chart->YAxis()->MarkLabelRect(mark, chart->PlotArea()->Rect());
        ASSERT_FALSE(box.isEmpty());
        // Every peak rises above the threshold of 40; none meets the label.
        for (const QRectF& bar : bars)
            EXPECT_FALSE(bar.intersects(box)) << bar.left() << " " << bar.top();
        // Beside the line's end, whole inside the chart.
        const double line = chart->YPixel(40.0);
        EXPECT_LT(box.top(), line);
        EXPECT_GT(box.bottom(), line);
        EXPECT_GE(box.left(), chart->PlotArea()->Rect().right());
        EXPECT_LE(box.right(), width);
        // The whole text: "Threshold 40.000" in the mark's font.
        const QString text = QStringLiteral("Threshold 40.000");
        EXPECT_EQ(mark.Label().Text(), text);
        EXPECT_GE(box.width(), QFontMetricsF(ChartFont(mark.Label().FontName(), mark.Label().FontSize()))
                                   .horizontalAdvance(text));
        // The plot keeps most of the width it was given.
        EXPECT_GE(chart->PlotArea()->Width(), 0.9 * givenWidth);
        // The text is drawn there, in the line's orange-red.
        const QImage image = chart->MakeImage();
        tarnel_test::SaveTestImage(image, QStringLiteral("threshold-label-%1").arg(QLatin1String(c.name)));
        int reddish = 0;
        for (int y = static_cast<int>(box.top()); y < static_cast<int>(box.bottom()); ++y)
            for (int x = static_cast<int>(box.left()); x < static_cast<int>(box.right()); ++x)
                if (const QColor c = image.pixelColor(x, y); c.red() > c.blue() + 60 && c.red() > c.green() + 60)
                    ++reddish;
        EXPECT_GT(reddish, 20);
    }
}

TEST_F(ChartReadability, FlowAxesStartAtZero)
{
    // Maxima skewed to the left (67 to 380 m3/s, most near the top): a GL
    // curve fitted to them is bounded above and falls below 0 at the low end
    // of the default range of reduced variates.
    std::vector<float> flows = MadeUpFlows(40);
    for (float& f : flows)
        f = 400.0f - 0.5f * f;
    AddAnnualMaxima(*m_station, 1960, flows);
    CHistoricData& historic = *m_station->GetHistoricData();
    historic.SetPerceptionThreshold(390.0f);
    historic.SetPeriodYears(120);
    AddFlow(historic, CDate(1901, 2, 3, 0, 0, 0), 420.0f, 1);
    m_document.SetSelectedFittingOption(0, 0x1);
    m_document.SetHistoricChartOption(1);
    struct Case
    {
        const char* name;
        std::function<void(XYChart*)> build;
    };
    const Case cases[] = {
        {"site flows", [&](XYChart* c) { CSingleSiteCharts(&m_document, m_station).BuildFrequencyChart(nullptr, c, 3, 0); }},
        {"site Q/QMED", [&](XYChart* c) { CSingleSiteCharts(&m_document, m_station).BuildFrequencyChart(nullptr, c, 1, 1); }},
        {"historical flows",
         [&](XYChart* c) {
             m_document.SetHistoricStandardiseMode(3);
             CHistoricalCharts(&m_document, m_station).BuildHistoricFrequencyChart(nullptr, c);
         }},
        {"historical Q/QMED",
         [&](XYChart* c) {
             m_document.SetHistoricStandardiseMode(1);
             CHistoricalCharts(&m_document, m_station).BuildHistoricFrequencyChart(nullptr, c);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto chart = chart_test::MakePageChart(760, 500);
        c.build(chart.get());
        double lowest = 0;
        for (ChartLayer* layer : LayersOfKind(*chart, ChartLayer::Kind::Line))
            for (int d = 0; d < layer->DataSetCount(); ++d)
                for (double v : Values(*layer->GetDataSet(d)))
                    lowest = std::min(lowest, v);
        ASSERT_LT(lowest, 0.0) << "a curve below zero shows the rule";
        chart->Layout();
        EXPECT_DOUBLE_EQ(chart->YAxis()->Low(), 0.0);
        EXPECT_GT(chart->YAxis()->High(), 0.0);
    }
}

}  // namespace
