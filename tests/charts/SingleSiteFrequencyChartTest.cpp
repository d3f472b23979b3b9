/*
 * Tests of CSingleSiteCharts::BuildFrequencyChart. Each test writes annual maxima into the
 * fixture's one station (or into a local station), sets options on the shared project document,
 * then builds into a fresh chart from MakeChart and inspects the layers, data sets, axes, marks,
 * legend and texts it produced. Options go on the document before each build, and a test that
 * loops over cases resets or overwrites them in every pass, because the document outlives the
 * cases. Expected numbers are computed apart from the builder where possible: sorting and scaling
 * the flows, Gringorten plotting positions, and a hand-made Gumbel L-moment fit from
 * SiteChartFixture.h.
 */
#include "charts/SingleSiteCharts.h"

#include "charts/ChartViewer.h"
#include "charts/SiteChartFixture.h"
#include "charts/colour/ShadedColour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace
{

using namespace site_chart_test;

// Empty subclass that gives these cases their own suite name while sharing SiteChartTest's
// document, station and MakeChart.
class SingleSiteFrequencyChart : public SiteChartTest
{
};

// Expected AMAX values: each flow is divided in single precision (the divisor is narrowed to float
// first), then widened and sorted ascending. The comparison therefore expects the chart's AMAX
// values in ascending order; for example, a flow of 40 with divisor 2.5 gives 16.
std::vector<double> SortedScaledFlows(const std::vector<float>& flows, double divisor)
{
    std::vector<double> sorted;
    for (float f : flows)
        sorted.push_back(static_cast<double>(f / static_cast<float>(divisor)));
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

TEST_F(SingleSiteFrequencyChart, VerticalAxisFollowsTheMode)
{
    // MadeUpFlows(11) gives 40 + 7 * ((5 i) mod 11) + i * i / 4; for example, i = 1 gives 75.25.
    // Every value is at least 40, so the relative tolerances below are never zero.
    const std::vector<float> flows = MadeUpFlows(11);
    AddAnnualMaxima(*m_station, 1980, flows);
    // Code 1 with word 0x1 is the selection the curves test names "G - LMOM", so one fitted curve
    // is drawn along with the points.
    m_document.SetSelectedFittingOption(1, 0x1);
    // The mean in single precision, and the median (11 values: the sixth).
    float sum = 0;
    for (float f : flows)
        sum += f;
    const double mean = sum / 11.0f;
    std::vector<float> sorted = flows;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[5];
    // mode picks the vertical scaling, and scale is the number passed with it. divisor is what the
    // expected points are divided by. xMark and yMark say whether each axis should carry exactly
    // one mark.
    struct Case
    {
        int mode;
        float scale;
        const char* title;
        double divisor;
        bool xMark;
        bool yMark;
    };
    // Modes 0 and 1 divide by the mean and the median and mark 1.0 on the y axis. Mode 2 divides
    // by the given scale, but a scale of 0 leaves the flows as they are (divisor 1), while the
    // title still reads Q/Q[0.0]. Mode 3 plots plain flows with no marks at all.
    const Case cases[] = {
        {3, 0.0f, "Cumecs", 1.0, false, false},
        {0, 1.0f, "Q/QBAR", mean, true, true},
        {1, 1.0f, "Q/QMED", median, true, true},
        {2, 0.0f, "Q/Q[0.0]", 1.0, true, false},
        {2, 2.5f, "Q/Q[2.5]", 2.5, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        auto chart = MakeChart();
        CSingleSiteCharts builder(&m_document, m_station);
        builder.BuildFrequencyChart(nullptr, chart.get(), c.mode, c.scale);
        EXPECT_EQ(chart->YAxis()->Title().Text(), QString::fromLatin1(c.title));
        // Asserted rather than expected, because the blocks below index Marks()[0].
        ASSERT_EQ(chart->XAxis()->Marks().size(), c.xMark ? 1u : 0u);
        ASSERT_EQ(chart->YAxis()->Marks().size(), c.yMark ? 1u : 0u);
        if (c.xMark)
        {
            const ChartMark& mark = *chart->XAxis()->Marks()[0];
            EXPECT_DOUBLE_EQ(mark.Value(), 0.0);  // logistic variate of T = 2
            // ColourInfo turns a chart colour value back into its description; the x mark must be
            // a dashed line built on 0xCCCCCC.
            const ChartColourInfo info = chart->ColourInfo(mark.LineColour());
            EXPECT_EQ(info.kind, ChartColourInfo::Kind::Dash);
            EXPECT_EQ(info.base, 0xCCCCCCu);
            EXPECT_EQ(info.pattern, 0x0505);
            EXPECT_TRUE(mark.Label().Text().isEmpty());
        }
        if (c.yMark)
        {
            const ChartMark& mark = *chart->YAxis()->Marks()[0];
            // The y mark sits where a flow equals the divisor, i.e. a scaled value of 1.
            EXPECT_DOUBLE_EQ(mark.Value(), 1.0);
            EXPECT_EQ(mark.Label().FontColour(), 0xCCCCCCu);
            EXPECT_EQ(mark.Label().Alignment(), 7);
        }
        const ChartDataSet* points = FindDataSet(*chart, QStringLiteral("AMAX"));
        ASSERT_NE(points, nullptr);
        const std::vector<double> expected = SortedScaledFlows(flows, c.divisor);
        const std::vector<double> actual = Values(*points);
        ASSERT_EQ(actual.size(), expected.size());
        // Relative tolerance of 1e-5 of each expected value, enough to absorb the single-precision
        // division in SortedScaledFlows.
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(actual[i], expected[i], 1e-5 * expected[i]) << i;
    }
}

// Ten maxima give Gringorten F = (i - 0.44) / (n + 0.12): 0.05534 for the smallest and 0.94466 for
// the largest. Logistic gives ln(0.05534 / 0.94466) = -2.8374 and its mirror. Gumbel gives -ln(-ln
// 0.05534) = -ln 2.8943 = -1.0628 and, at the top, -ln 0.05693 = 2.8660.
TEST_F(SingleSiteFrequencyChart, PointsAndAxisFollowTheReducedVariate)
{
    AddAnnualMaxima(*m_station, 1980, MadeUpFlows(10));
    struct Case
    {
        int kind;
        double firstPosition;  // Gringorten F = 0.56 / 10.12 and 9.56 / 10.12
        double lastPosition;
        double axisLow;
        double axisHigh;
    };
    const Case cases[] = {
        {0, -2.8374, 2.8374, -5, 7},  // ln(F / (1 - F)); ln(999) = 6.9 rounds up to 7
        {1, -1.0628, 2.8660, -2, 7},  // -ln(-ln F); -ln(-ln 0.999) = 6.9 rounds up to 7
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        // Set on the shared document before each build. The x axis title checked below is expected
        // to read "Logistic" for both kinds.
        m_document.SetReducedVariate(c.kind);
        auto chart = MakeChart();
        CSingleSiteCharts(&m_document, m_station).BuildFrequencyChart(nullptr, chart.get(), 3, 0.0f);
        ChartLayer* layer = nullptr;
        const ChartDataSet* points = FindDataSet(*chart, QStringLiteral("AMAX"), &layer);
        ASSERT_NE(points, nullptr);
        // One plotted point per annual maximum.
        ASSERT_EQ(layer->PointCount(), 10);
        EXPECT_NEAR(layer->XValue(0), c.firstPosition, 1e-4);
        EXPECT_NEAR(layer->XValue(9), c.lastPosition, 1e-4);
        EXPECT_EQ(points->SymbolShape(), Chart::CrossSymbol(0.2));
        EXPECT_EQ(points->SymbolSize(), 10);
        EXPECT_EQ(points->SymbolFill(), 0x0078FFu);
        EXPECT_EQ(points->SymbolEdge(), 0x0078FFu);
        chart->Layout();
        EXPECT_DOUBLE_EQ(chart->XAxis()->Low(), c.axisLow);
        EXPECT_DOUBLE_EQ(chart->XAxis()->High(), c.axisHigh);
        // 10 pixels kept free at the low end only.
        EXPECT_NEAR(chart->XPixel(c.axisLow), 130, 0.5);
        // The plot area from MakeChart starts at x = 120 and is 1200 - 280 = 920 pixels wide, so
        // the axis's high end falls on its right edge.
        EXPECT_NEAR(chart->XPixel(c.axisHigh), 120 + 920, 0.5);
        EXPECT_EQ(chart->XAxis()->Title().Text(), QStringLiteral("Logistic reduced variate, y"));
        ASSERT_EQ(chart->Titles().size(), 1u);
        // Built from the station name and location the fixture sets, joined by " @ ".
        EXPECT_EQ(chart->Titles()[0]->Text(), QStringLiteral("Test Beck @ Low Mill"));
        EXPECT_EQ(chart->Titles()[0]->MarginTop(), 30);
    }
}

TEST_F(SingleSiteFrequencyChart, CurvesInOrderWithTheirColoursAndValues)
{
    const std::vector<float> flows = MadeUpFlows(20);
    AddAnnualMaxima(*m_station, 1970, flows);
    // The two words select seven curves. For code 1 the bit 0x40 is expected as the MLE curve
    // (method 8), and for code 4 the bits 0x4 and 0x8 as MOM with no correction and with WRC.
    m_document.SetSelectedFittingOption(1, 0x1 | 0x2 | 0x4 | 0x40);
    m_document.SetSelectedFittingOption(4, 0x1 | 0x4 | 0x8);
    struct Expected
    {
        const char* name;
        int code;
        int method;
        int variant;
    };
    const Expected curves[] = {
        {"G - LMOM", 1, 1, 1},         {"G - LMED", 1, 2, 1},        {"G - MOM", 1, 4, 1},
        {"G - MLE", 1, 8, 1},          {"P3 - LMOM (None)", 4, 1, 1}, {"P3 - MOM (None)", 4, 4, 1},
        {"P3 - MOM (WRC)", 4, 4, 2},
    };
    // The grid runs from -5 to ln(999), the logistic variate of T = 1000,
    // in 24 steps; the view window over the axis's -5..7 shows -2..4.
    const double step = (std::log(999.0) + 5) / 24;
    struct Window
    {
        ChartViewWindow view;
        int first;
        int last;
    };
    // step is 11.9068 / 24 = 0.49611. The second window's -2..4 lies 3 and 9 above -5, giving
    // floor(6.05) = 6 and ceil(18.14) = 19. Grid points 6..19 (x = -2.023 to 4.426) reach just
    // past each end of the window.
    const Window windows[] = {{{0.0, 1.0}, 0, 24},
                              {{0.25, 0.5}, static_cast<int>(std::floor(3 / step)), static_cast<int>(std::ceil(9 / step))}};
    ASSERT_EQ(windows[1].first, 6);
    ASSERT_EQ(windows[1].last, 19);
    // The document's 25 grid positions (24 steps) and their non-exceedance probabilities, index
    // for index.
    const std::vector<double> grid = m_document.GetCurvePositions();
    const std::vector<double> probabilities = m_document.GetCurveProbabilities();
    ASSERT_EQ(grid.size(), 25u);
    // The largest plotting position, ln(F / (1 - F)) at F = 19.56 / 20.12.
    const double boundary = std::log(19.56 / 20.12 / (1 - 19.56 / 20.12));
    std::vector<double> sample(flows.begin(), flows.end());
    for (const Window& w : windows)
    {
        SCOPED_TRACE(w.first);
        auto chart = MakeChart();
        CSingleSiteCharts builder(&m_document, m_station);
        builder.SetViewWindow(w.view);
        builder.BuildFrequencyChart(nullptr, chart.get(), 3, 0.0f);
        // Twenty values are enough for every selected fit, so no curve is reported failed.
        EXPECT_TRUE(builder.GetFailedCurves().empty());
        std::vector<ChartLayer*> lines = LayersOfKind(*chart, ChartLayer::Kind::Line);
        // The curves' layer comes before the markers' layer.
        ASSERT_EQ(lines.size(), 2u);
        // LayersOfKind returns layers in the order they were added, so index 0 holds the curves.
        ChartLayer* layer = lines[0];
        EXPECT_EQ(layer->LineWidth(), 2);
        ASSERT_EQ(layer->DataSetCount(), 7);
        // 25 points for the full window and 14 (6..19) for the narrow one.
        const int count = w.last - w.first + 1;
        ASSERT_EQ(layer->PointCount(), count);
        EXPECT_NEAR(layer->XValue(0), -5 + step * w.first, 1e-5);
        EXPECT_NEAR(layer->XValue(count - 1), -5 + step * w.last, 1e-5);
        // The axis shows the window: -5..7, or -2..4.
        chart->Layout();
        // The axis spans 12 units, so the window {0.25, 0.5} gives -5 + 3 = -2 to -5 + 9 = 4.
        EXPECT_DOUBLE_EQ(chart->XAxis()->Low(), -5 + 12 * w.view.left);
        EXPECT_DOUBLE_EQ(chart->XAxis()->High(), -5 + 12 * (w.view.left + w.view.width));
        // Only the probabilities of the grid points kept in the window, so the directly computed
        // quantiles line up with the curve's points.
        const std::vector<double> F(probabilities.begin() + w.first, probabilities.begin() + w.last + 1);
        for (int d = 0; d < 7; ++d)
        {
            const ChartDataSet& curve = *layer->GetDataSet(d);
            const Expected& e = curves[d];
            EXPECT_EQ(curve.DataName(), QString::fromLatin1(e.name));
            const ChartColourInfo info = chart->ColourInfo(curve.DataColour());
            ASSERT_EQ(info.kind, ChartColourInfo::Kind::Zone) << e.name;
            // The shade comes from the code and log2 of the method (1, 2, 4, 8 give 0..3). Both P3
            // MOM curves therefore share one shade and differ only by name.
            const ChartColour shade = static_cast<ChartColour>(GetShadedColour(e.code, static_cast<int>(std::log2(e.method))));
            EXPECT_EQ(info.below, shade) << e.name;
            EXPECT_NEAR(info.boundary, boundary, 1e-5) << e.name;
            const ChartColourInfo above = chart->ColourInfo(info.above);
            EXPECT_EQ(above.kind, ChartColourInfo::Kind::Dash);
            EXPECT_EQ(above.base, shade);
            EXPECT_EQ(above.pattern, 0x0505);
            // Compared with EXPECT_EQ, with no tolerance, so the chart must plot the series' own
            // quantiles unchanged.
            const std::vector<double> expected =
                m_station->GetAnnualMaxima()->CalcScaledQuantiles(e.code, e.method, e.variant, F, 3, 1.0f, false);
            EXPECT_EQ(Values(curve), expected) << e.name;
        }
        // The Gumbel L-moment curve by hand.
        for (int i = 0; i < count; ++i)
            EXPECT_NEAR(layer->GetDataSet(0)->Value(i), GumbelLMomentQuantile(sample, F[static_cast<std::size_t>(i)]),
                        1e-4 * layer->GetDataSet(0)->Value(i))
                << i;
    }
}

TEST_F(SingleSiteFrequencyChart, FailedCurvesAreKeyedInTheLegend)
{
    struct Case
    {
        const char* name;
        int flowCount;
        std::vector<std::pair<int, int>> selection;  // code, word
        std::vector<QString> failed;
    };
    std::vector<QString> everyCurve;
    std::vector<std::pair<int, int>> everySelection;
    // Codes 0..6 each get word 0x7F. Code 4 is expected to list seven P3 variants and every other
    // code four methods, 6 * 4 + 7 = 31 failed names in all.
    for (int code = 0; code < 7; ++code)
    {
        everySelection.push_back({code, 0x7F});
        const QString d = QString::fromLatin1(std::array{"GL", "G", "GEV", "LN3", "P3", "GP", "KAP3"}[code]);
        if (code == 4)
        {
            for (const char* n : {"LMOM (None)", "LMED (None)", "MOM (None)", "MOM (WRC)", "MOM (1+8.5/n)",
                                  "MOM (B. & R.)", "MLE (None)"})
                everyCurve.push_back(d + " - " + QString::fromLatin1(n) + " (failed)");
        }
        else
            for (const char* n : {"LMOM", "LMED", "MOM", "MLE"})
                everyCurve.push_back(d + " - " + QString::fromLatin1(n) + " (failed)");
    }
    // Four values are too few for a GEV L-moment fit. An empty record fails every selected curve
    // and has no AMAX entry at all.
    const Case cases[] = {
        {"four values", 4, {{2, 0x1}}, {QStringLiteral("GEV - LMOM (failed)")}},
        {"no fitting", 10, {}, {}},
        {"every curve of an empty record", 0, everySelection, everyCurve},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A local station not added to the document; the builder gets its address directly.
        CStation station;
        station.SetName("Short");
        station.SetLocation("Here");
        AddAnnualMaxima(station, 2000, MadeUpFlows(c.flowCount));
        // Cleared for every code before each case, so selections left by the previous case cannot
        // add curves.
        for (int code = 0; code < 8; ++code)
            m_document.SetSelectedFittingOption(code, 0);
        for (auto [code, word] : c.selection)
            m_document.SetSelectedFittingOption(code, word);
        auto chart = MakeChart();
        CSingleSiteCharts(&m_document, &station).BuildFrequencyChart(nullptr, chart.get(), 3, 0.0f);
        std::vector<QString> expected;
        // Legend order: AMAX only when there are flows, then the return-period markers, then each
        // failed curve.
        if (c.flowCount > 0)
            expected.push_back(QStringLiteral("AMAX"));
        expected.push_back(QStringLiteral("Return period (years)"));
        expected.insert(expected.end(), c.failed.begin(), c.failed.end());
        EXPECT_EQ(LegendTexts(*chart), expected);
        // Failed entries are text only: a transparent colour and a zero line width.
        for (const ChartLegendEntry& entry : chart->LegendEntries())
            if (entry.text.endsWith(QStringLiteral("(failed)")))
            {
                EXPECT_EQ(entry.colour, Chart::Transparent);
                EXPECT_EQ(entry.lineWidth, 0);
            }
    }
}

TEST_F(SingleSiteFrequencyChart, ReturnPeriodMarkersAtATwentiethOfTheLargestQuantile)
{
    const std::vector<float> flows = MadeUpFlows(20);
    AddAnnualMaxima(*m_station, 1970, flows);
    const std::vector<double> sample(flows.begin(), flows.end());
    // The Gumbel L-moment fit's quantile at F = 0.999, i.e. a return period of 1000 years.
    const double gumbel1000 = GumbelLMomentQuantile(sample, 1 - 1 / 1000.0);
    struct Case
    {
        const char* name;
        int word;  // of the Gumbel distribution
        double largest;
    };
    // With 0x41 the largest plotted value is the L-moment fit's 1000-year flow; the maximum
    // likelihood bit alone is expected to contribute nothing, leaving 0.
    const Case cases[] = {
        {"L-moments and maximum likelihood", 0x41, gumbel1000},
        {"maximum likelihood alone counts for nothing", 0x40, 0.0},
    };
    const int years[] = {2, 5, 10, 20, 25, 30, 50, 75, 100, 200, 500, 1000};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_document.SetSelectedFittingOption(1, c.word);
        CSingleSiteCharts builder(&m_document, m_station);
        EXPECT_NEAR(builder.GetLargestPlottedValue(1.0f, 3), c.largest, 1e-4 * c.largest);
        auto chart = MakeChart();
        builder.BuildFrequencyChart(nullptr, chart.get(), 3, 0.0f);
        ChartLayer* layer = nullptr;
        const ChartDataSet* markers = FindDataSet(*chart, QStringLiteral("Return period (years)"), &layer);
        ASSERT_NE(markers, nullptr);
        ASSERT_EQ(markers->Count(), 12);
        EXPECT_TRUE(layer->IsToolTipDisabled());
        EXPECT_EQ(markers->SymbolShape(), Chart::CircleSymbol);
        EXPECT_EQ(markers->SymbolSize(), 4);
        EXPECT_EQ(markers->DataColour(), 0u);
        ASSERT_EQ(layer->CustomLabels().size(), 12u);
        for (int i = 0; i < 12; ++i)
        {
            // The added 1e-12 keeps a non-zero tolerance when largest is 0, so markers are then
            // expected on zero.
            EXPECT_NEAR(markers->Value(i), c.largest / 20, 1e-4 * c.largest + 1e-12);
            // The logistic variate of F = 1 - 1/T is ln(T - 1); for example, T = 2 gives 0 (the x
            // mark of the first test) and T = 1000 gives ln 999.
            EXPECT_NEAR(layer->XValue(i), std::log(years[i] - 1.0), 1e-6);
            EXPECT_EQ(layer->CustomLabels()[static_cast<std::size_t>(i)].box.Text(), QString::number(years[i]));
        }
        // The marker layer is the last one added.
        EXPECT_EQ(chart->LayerAtZ(0), layer);
    }
}

TEST_F(SingleSiteFrequencyChart, ConfidenceBandByDisplayChoice)
{
    const std::vector<float> flows = MadeUpFlows(30);
    AddAnnualMaxima(*m_station, 1960, flows);
    float sum = 0;
    for (float f : flows)
        sum += f;
    const double mean = sum / 30.0f;
    // The bootstrap results are standardised by the mean, which is why they are scaled back by it
    // further down.
    m_document.SetSiteStandardisation(CDocTarnelQOV::kStandardiseByMean);
    m_document.SetSelectedFittingOption(2, 0x1);
    // GEV L-moments (code 2, word 0x1) is the only fitting chosen; each case below sets the CI
    // fitting again.
    m_document.SetSiteCISettings(2, 1, 0);
    struct Case
    {
        const char* name;
        unsigned display;
        int ciFitting;
        int lines;  // data sets named "95% CI"; -1: one per resample
    };
    // lines counts the data sets named "95% CI". Display 0 draws none, 1 draws two bounds, 2 draws
    // one line per successful resample. A CI fitting of 1 names a distribution that is not
    // selected, so no band is drawn.
    const Case cases[] = {
        {"no band", 0, 2, 0},
        {"bounds", 1, 2, 2},
        {"resamples", 2, 2, -1},
        {"fitting not chosen", 1, 1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_document.SetCIDisplay(c.display);
        m_document.SetSiteCISettings(c.ciFitting, 1, 0);
        auto chart = MakeChart();
        CSingleSiteCharts builder(&m_document, m_station);
        builder.BuildFrequencyChart(nullptr, chart.get(), 3, 0.0f);
        EXPECT_FALSE(builder.IsShortRecord());
        int bandLines = 0;
        ChartLayer* bandLayer = nullptr;
        for (ChartLayer* layer : LayersOfKind(*chart, ChartLayer::Kind::Line))
            for (int d = 0; d < layer->DataSetCount(); ++d)
                if (layer->GetDataSet(d)->DataName() == QStringLiteral("95% CI"))
                {
                    ++bandLines;
                    bandLayer = layer;
                    EXPECT_EQ(layer->GetDataSet(d)->DataColour(), 0xB4F4F986u);
                }
        const auto fills = LayersOfKind(*chart, ChartLayer::Kind::InterLine);
        // Band lines never appear in the legend, whatever the display.
        for (const QString& text : LegendTexts(*chart))
            EXPECT_NE(text, QStringLiteral("95% CI"));
        if (c.lines == 0)
        {
            EXPECT_EQ(bandLines, 0);
            EXPECT_TRUE(fills.empty());
            EXPECT_TRUE(chart->Texts().empty());
            continue;
        }
        int successes = 0;
        int fallbacks = 0;
        // The resample counts are read back through a static call after the build. The expected
        // line count and caption are made from them rather than fixed.
        CBaseRecord::GetResampleInfo(successes, fallbacks);
        if (c.lines > 0)
            EXPECT_EQ(bandLines, c.lines);
        else
            EXPECT_EQ(bandLines, successes);  // one line per resample that gave a curve
        ASSERT_NE(bandLayer, nullptr);
        EXPECT_FALSE(bandLayer->InLegend());
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0]->FillColour(), 0xB4F4F986u);
        // The band's fill runs between the first two data sets of the band layer, in both the
        // bounds and the resamples displays.
        EXPECT_EQ(fills[0]->FirstLine(), bandLayer->GetDataSet(0));
        EXPECT_EQ(fills[0]->SecondLine(), bandLayer->GetDataSet(1));
        if (c.display == 1)
        {
            // The bootstrap works in growth factors of the project's
            // standardisation (here the mean); the flood frequency curve
            // shows them as flows.
            int count = 0;
            int length = 0;
            const auto bounds = m_station->GetAnnualMaxima()->CalcConfidenceIntervals(1, count, length);
            ASSERT_EQ(bounds.size(), 2u);
            for (int b = 0; b < 2; ++b)
            {
                const std::vector<double> shown = Values(*bandLayer->GetDataSet(b));
                ASSERT_EQ(shown.size(), bounds[static_cast<std::size_t>(b)].size());
                for (std::size_t i = 0; i < shown.size(); ++i)
                    EXPECT_NEAR(shown[i], bounds[static_cast<std::size_t>(b)][i] * mean, 1e-9 * shown[i]);
            }
        }
        // Extra lines are appended only when needed; for example, 195 successes would add
        // "Resamples failed - 4".
        QString caption = QStringLiteral("<*cdml*>95% confidence intervals - GEV - LMOM<*br*>Resamples taken - 199");
        if (fallbacks != 0)
            caption += QStringLiteral("<*br*>Lmoment used - %1").arg(fallbacks);
        if (successes != 199)
            caption += QStringLiteral("<*br*>Resamples failed - %1").arg(199 - successes);
        ASSERT_EQ(chart->Texts().size(), 1u);
        EXPECT_EQ(chart->Texts()[0]->Text(), caption);
        EXPECT_EQ(chart->Texts()[0]->Alignment(), 8);
        // The caption is placed at x = 600, half the 1200 pixel chart width, and at y = 80, the
        // plot area's top in MakeChart.
        EXPECT_EQ(chart->Texts()[0]->Pos(), QPointF(600, 80));
    }
}

TEST_F(SingleSiteFrequencyChart, ShortRecordIsReportedNotAsked)
{
    m_document.SetSelectedFittingOption(2, 0x1);
    m_document.SetSiteCISettings(2, 1, 0);
    m_document.SetCIDisplay(1);
    struct Case
    {
        int years;
        bool shortRecord;
    };
    // Five years gives a short record and twelve does not; a short record is flagged on the
    // builder, and no band fill is drawn.
    for (const Case& c : {Case{5, true}, Case{12, false}})
    {
        SCOPED_TRACE(c.years);
        CStation station;
        AddAnnualMaxima(station, 2000, MadeUpFlows(c.years));
        auto chart = MakeChart();
        CSingleSiteCharts builder(&m_document, &station);
        builder.BuildFrequencyChart(nullptr, chart.get(), 3, 0.0f);
        EXPECT_EQ(builder.IsShortRecord(), c.shortRecord);
        EXPECT_EQ(LayersOfKind(*chart, ChartLayer::Kind::InterLine).empty(), c.shortRecord);
    }
}

TEST_F(SingleSiteFrequencyChart, ToolTipsOnlyWithAViewer)
{
    // One maximum of 123.456 m3/s among smaller ones.
    AddAnnualMaxima(*m_station, 1990, {50.0f, 123.456f, 70.0f, 60.0f, 80.0f, 90.0f});
    struct Case
    {
        int mode;
        float scale;
        QString title;
    };
    // 123.456 shows with two decimals and a unit in mode 3. In mode 2 with scale 100 it becomes
    // 1.23456, shown as 1.23 with no unit.
    const Case cases[] = {
        {3, 0.0f, QString::fromUtf8("[AMAX] 123.46 m\u00B3/s")},
        {2, 100.0f, QStringLiteral("[AMAX] 1.23")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        CChartViewer viewer;
        auto chart = MakeChart();
        CSingleSiteCharts(&m_document, m_station).BuildFrequencyChart(&viewer, chart.get(), c.mode, c.scale);
        ASSERT_EQ(viewer.GetChart(), chart.get());
        // Released only after the viewer is confirmed to hold this chart.
        chart.release();  // the viewer owns it now
        const auto& map = viewer.ImageMap();
        EXPECT_TRUE(std::any_of(map.begin(), map.end(), [&](const ChartHotspot& h) { return h.title == c.title; }));

        auto headless = MakeChart();
        CSingleSiteCharts(&m_document, m_station).BuildFrequencyChart(nullptr, headless.get(), c.mode, c.scale);
        ChartLayer* layer = nullptr;
        ASSERT_NE(FindDataSet(*headless, QStringLiteral("AMAX"), &layer), nullptr);
        // Without a viewer the AMAX layer gets no extra tool tip text.
        EXPECT_TRUE(layer->ToolTipExtra().isEmpty());
    }
}

}  // namespace
