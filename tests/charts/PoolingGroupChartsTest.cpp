// The pooling group's growth-curve charts: titles, curves taken from the
// core's growth curves, the return-period labels, the urban switch, the
// viewport's slice, pixels and the members' growth curves.

#include "charts/PoolingGroupCharts.h"

#include "charts/ChartTestHelpers.h"
#include "charts/ChartViewer.h"
#include "charts/PooledChartFixture.h"
#include "charts/XYChart.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
using chart_test::PooledChartFixture;

// The report's chart: 1200 x 500, plot area (40, 60) 1000 x 380 in white.
std::unique_ptr<XYChart> GroupReportChart()
{
    auto chart = std::make_unique<XYChart>(chart_test::kChartWidth, chart_test::kChartHeight, 0xFFFFFF);
    chart->SetPlotArea(chart_test::kPlotLeft, chart_test::kPlotTop, chart_test::kPlotWidth, chart_test::kPlotHeight,
                       0xFFFFFF, Chart::AutoColour, Chart::Transparent, Chart::Transparent, Chart::Transparent);
    return chart;
}

// Adds nothing to the pooled fixture, so each test starts from its SetUp: twelve members, the site
// 3001, QMED 100, UAF 1.2 and the default distributions.
class PoolingGroupChartsTest : public PooledChartFixture
{
};

// Each case saves the group to XML, rewrites the name attribute and loads it back, then expects
// the title to be the name cut to 52 characters plus " - rural" or " - urban" from the urban
// adjustment flag. The 60-character name keeps its first 52 letters, while the 52-character name
// is kept whole.
TEST_F(PoolingGroupChartsTest, SeriesTitleCutsLongNamesAndNamesTheAdjustment)
{
    const std::string sixty(60, 'a');
    const std::string fiftyTwo = std::string(51, 'b') + "c";
    struct Case
    {
        std::string name;
        bool urban;
        std::string expected;
    };
    for (const Case& c : {Case{sixty, false, std::string(52, 'a') + " - rural"},
                          Case{fiftyTwo, true, fiftyTwo + " - urban"}, Case{"Tay", false, "Tay - rural"}})
    {
        // A name longer than the dialogs take comes only from a file, so the
        // group reads it back from its own file.
        pugi::xml_document file;
        m_pooled->SaveXml(file);
        pugi::xml_node group = file.first_child();
        group.attribute("name").set_value(c.name.c_str());
        // LoadXml gives 0 when the group was read back; any other value stops the case, because
        // the title would then come from an old name.
        ASSERT_EQ(m_pooled->LoadXml(group), 0) << c.name;
        m_pooled->SetUrbanAdjustment(c.urban);
        EXPECT_EQ(CPoolingGroupCharts(&m_document, m_pooled).GetSeriesTitle().toStdString(), c.expected);
    }
}

// Codes 0 and 7 map to GL and GL NFY in both the short and long forms. The critical discordancy
// cases give 1.333 at 3 and 5 members, 1.648 at 6, 2.757 at 12 and 3.0 at 15 and 40.
TEST_F(PoolingGroupChartsTest, NamesAndCriticalDiscordancy)
{
    EXPECT_EQ(CPoolingGroupCharts::ShortName(0), "GL");
    EXPECT_EQ(CPoolingGroupCharts::ShortName(7), "GL NFY");
    EXPECT_EQ(CPoolingGroupCharts::LongName(3), "3-Parameter Lognormal");
    EXPECT_EQ(CPoolingGroupCharts::LongName(7), "Generalised Logistic - Non-flood years");
    struct Case
    {
        int members;
        double critical;
    };
    // The value for 12 members, 2.757, is the threshold later used to count the fixture's
    // discordant members.
    for (const Case c : {Case{3, 1.333}, Case{5, 1.333}, Case{6, 1.648}, Case{12, 2.757}, Case{15, 3.0},
                         Case{40, 3.0}})
        EXPECT_DOUBLE_EQ(CPoolingGroupCharts::CriticalDiscordancy(c.members), c.critical) << c.members;
}

TEST_F(PoolingGroupChartsTest, PooledCurveChartHoldsTheCoreCurves)
{
    // GL, GEV and P3 chosen; return periods 2, 10, 50, 100, 1000 (the grid
    // still reaches 1000 years).
    ChooseOnly({0, 2, 4});
    // Return periods drawn as markers; the x axis still runs to 7 whatever the largest period.
    m_document.SetReturnPeriods({2, 10, 50, 100, 1000});
    for (const bool ffc : {false, true})
    {
        auto chart = GroupReportChart();
        // The null viewer draws the whole range; ffc switches between growth factors and flows,
        // which are growth factors times the group's QMED of 100.
        CPoolingGroupCharts(&m_document, m_pooled).DrawPooledCurve(nullptr, chart.get(), ffc, false);
        chart->Layout();
        // The x axis runs over 12 units of the logistic reduced variate, ln(T - 1), from -5 to 7.
        EXPECT_DOUBLE_EQ(chart->XAxis()->Low(), -5);
        EXPECT_DOUBLE_EQ(chart->XAxis()->High(), 7);
        // x = 0 maps to 40 + 5 / 12 of the 990 pixels left by the high margin.
        EXPECT_NEAR(chart->XPixel(0), 452.5, 1e-9);
        // The single x mark is at 0, the 2-year period, since ln(2 - 1) = 0, and is drawn light
        // grey.
        ASSERT_EQ(chart->XAxis()->Marks().size(), 1u);
        EXPECT_DOUBLE_EQ(chart->XAxis()->Marks()[0]->Value(), 0);
        EXPECT_EQ(chart->ColourInfo(chart->XAxis()->Marks()[0]->LineColour()).base, 0xCCCCCCu);
        // Only the flow chart has a y mark; the urban switch test shows it is the QMED line.
        EXPECT_EQ(chart->YAxis()->Marks().size(), ffc ? 1u : 0u);

        // Layer z 0 holds the return-period markers and layer z 1 holds the curves; later tests
        // rely on this order.
        ASSERT_EQ(chart->LayerCount(), 2);
        const ChartLayer* markers = chart->LayerAtZ(0);
        const ChartLayer* curves = chart->LayerAtZ(1);
        ASSERT_EQ(markers->DataSetCount(), 1);
        EXPECT_EQ(markers->GetDataSet(0)->DataName(), "Return period (years)");
        EXPECT_TRUE(markers->IsToolTipDisabled());
        ASSERT_EQ(markers->PointCount(), 5);
        ASSERT_EQ(markers->CustomLabels().size(), 5u);
        // Labels follow the order of the return periods, so the first is 2 and the fifth is 1000.
        EXPECT_EQ(markers->CustomLabels()[0].box.Text(), "2");
        EXPECT_EQ(markers->CustomLabels()[4].box.Text(), "1000");
        EXPECT_NEAR(markers->XValue(1), std::log(9.0), 1e-4);  // 10 years on the logistic scale
        // One twentieth of the largest 1000-year value of the three curves.
        double largest = 0;
        for (const int code : {0, 2, 4})
            largest = std::max(largest, m_pooled->GetGrowthFactor(code, 1000));
        // In flows the 1000-year factor is scaled by QMED 100, so the marker height grows by the
        // same factor.
        if (ffc)
            largest *= 100;
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(markers->GetDataSet(0)->Value(i), largest / 20, 1e-9 * largest) << i;

        ASSERT_EQ(curves->DataSetCount(), 3);
        EXPECT_EQ(curves->LineWidth(), 2);
        // The curves share one grid of 25 probabilities and their reduced-variate positions, taken
        // from the document.
        const std::vector<double> probabilities = m_document.GetCurveProbabilities();
        const std::vector<double> positions = m_document.GetCurvePositions();
        ASSERT_EQ(curves->PointCount(), 25);
        const int codes[] = {0, 2, 4};
        const char* names[] = {"GL", "GEV", "P3"};
        // Each distribution code has its own colour: GL red, GEV blue, P3 pink.
        const ChartColour colours[] = {0xFF3333, 0x6666FF, 0xFF66FF};
        for (int d = 0; d < 3; ++d)
        {
            const ChartDataSet* set = curves->GetDataSet(d);
            EXPECT_EQ(set->DataName(), names[d]);
            EXPECT_EQ(set->DataColour(), colours[d]);
            const std::vector<double> expected = m_pooled->EvaluateGrowthCurve(codes[d], probabilities);
            ASSERT_EQ(set->Count(), 25);
            for (int i = 0; i < 25; ++i)
            {
                EXPECT_DOUBLE_EQ(curves->XValue(i), positions[static_cast<std::size_t>(i)]);
                // Each curve point is the core's growth factor at that grid point, times 100 when
                // the chart shows flows.
                EXPECT_DOUBLE_EQ(set->Value(i), expected[static_cast<std::size_t>(i)] * (ffc ? 100 : 1))
                    << names[d] << " " << i;
            }
        }
    }
}

// Close return periods keep their markers but not labels that would run
// into a more sought one; growth factors and flows never go below 0.
TEST_F(PoolingGroupChartsTest, PooledCurveLabelsDoNotOverlapAndTheAxisStartsAtZero)
{
    ChooseOnly({0, 2, 4});
    // Twelve periods, several close together, to force labels to compete for room.
    m_document.SetReturnPeriods({2, 5, 10, 20, 25, 30, 50, 75, 100, 200, 500, 1000});
    for (const bool ffc : {false, true})
    {
        SCOPED_TRACE(ffc);
        // A chart page of 760 pixels: 510 pixels for the 12 units of the
        // reduced variate.
        auto chart = chart_test::MakePageChart(760, 480);
        CPoolingGroupCharts(&m_document, m_pooled).DrawPooledCurve(nullptr, chart.get(), ffc, false);
        chart->Layout();
        const ChartLayer* markers = chart->LayerAtZ(0);
        // Every return period keeps its marker point even when its label is dropped.
        ASSERT_EQ(markers->PointCount(), 12);
        // PlacedLabels gives the labels left after layout, with their boxes in pixels.
        const std::vector<ChartPlacedLabel> labels = chart->PlacedLabels(*markers);
        // 20, 25 and 30 lie 0.23 and 0.19 apart on the reduced variate, 10
        // and 8 pixels here: not all of them have room; 100 keeps its label
        // beside 75.
        EXPECT_LT(labels.size(), 12u);
        EXPECT_GE(labels.size(), 8u);
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](const ChartPlacedLabel& placed) {
            return placed.label->box.Text() == QStringLiteral("100");
        }));
        // Every pair of placed label boxes is checked for overlap, and the failure names both
        // labels.
        for (std::size_t i = 0; i < labels.size(); ++i)
            for (std::size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(labels[i].box.intersects(labels[j].box))
                    << labels[i].label->box.Text().toStdString() << " " << labels[j].label->box.Text().toStdString();
        // The y axis starts at exactly 0 in both growth factors and flows.
        EXPECT_DOUBLE_EQ(chart->YAxis()->Low(), 0.0);
    }
}

TEST_F(PoolingGroupChartsTest, UrbanSwitchScalesTheFfcAndRestoresTheGroup)
{
    ChooseOnly({0});
    const std::vector<double> probabilities = m_document.GetCurveProbabilities();
    // The reference curves are taken by switching the group's own urban flag; each drawing below
    // must leave that flag as it found it.
    m_pooled->SetUrbanAdjustment(true);

    const std::vector<double> urbanCurve = m_pooled->EvaluateGrowthCurve(0, probabilities);
    m_pooled->SetUrbanAdjustment(false);
    const std::vector<double> ruralCurve = m_pooled->EvaluateGrowthCurve(0, probabilities);
    struct Case
    {
        bool urban;
        const char* mark;
        double qmed;
        const std::vector<double>* curve;
    };
    // For both values of the group's own flag, the chart follows the urban argument alone: the
    // flag only decides the starting state, not the curve drawn.
    for (const bool ownFlag : {false, true})
        for (const Case c : {Case{true, "QMED 120.000 m\u00b3/s", 120.0, &urbanCurve},
                             Case{false, "QMED 100.000 m\u00b3/s", 100.0, &ruralCurve}})
        {
            m_pooled->SetUrbanAdjustment(ownFlag);
            m_pooled->SetModified(0);
            auto chart = GroupReportChart();
            CPoolingGroupCharts(&m_document, m_pooled).DrawPooledFfc(nullptr, chart.get(), c.urban);
            ASSERT_EQ(chart->YAxis()->Marks().size(), 1u);
            EXPECT_EQ(chart->YAxis()->Marks()[0]->Label().Text().toStdString(), std::string(c.mark));
            EXPECT_DOUBLE_EQ(chart->YAxis()->Marks()[0]->Value(), c.qmed);
            const ChartDataSet* gl = chart->LayerAtZ(1)->GetDataSet(0);
            for (int i = 0; i < gl->Count(); ++i)
                EXPECT_NEAR(gl->Value(i), (*c.curve)[static_cast<std::size_t>(i)] * c.qmed, 1e-9 * gl->Value(i));
            EXPECT_EQ(m_pooled->GetUrbanAdjustment(), ownFlag);
            // Drawing must not mark the group modified, even though it switches the urban
            // adjustment on the way.
            EXPECT_EQ(m_pooled->IsModified(), 0);
        }
    // Ensures the urban and rural curves differ, so that the cases above can tell them apart.
    EXPECT_NE(urbanCurve, ruralCurve);
}

TEST_F(PoolingGroupChartsTest, FfcFollowsTheDrawnGroupNotTheCurrentOne)
{
    // The current group has no QMED; the drawn group has one of 100. Its
    // FFC is in flows, its growth curve never is.
    ChooseOnly({0});
    auto other = std::make_unique<CPoolingGroup>();
    other->SetName("No QMED");
    other->SetUrbanStrategy(false);
    CPoolingGroup* current = other.get();
    // The new group becomes active but has no QMED, so a chart that read the active group could
    // not scale its flows.
    m_document.AppendPoolingGroup(other);
    m_document.SetActivePoolingGroup(current);
    const std::vector<double> curve = m_pooled->EvaluateGrowthCurve(0, m_document.GetCurveProbabilities());
    for (const bool ffc : {true, false})
    {
        auto chart = GroupReportChart();
        CPoolingGroupCharts(&m_document, m_pooled).DrawPooledCurve(nullptr, chart.get(), ffc, false);
        const ChartDataSet* gl = chart->LayerAtZ(1)->GetDataSet(0);
        // Index 24 is the last grid point; the tolerance is scaled by 100 so that one bound serves
        // both modes.
        EXPECT_NEAR(gl->Value(24), curve[24] * (ffc ? 100 : 1), 1e-9 * curve[24] * 100) << ffc;
    }
}

TEST_F(PoolingGroupChartsTest, ViewportSlicesTheCurves)
{
    ChooseOnly({0, 2});
    const std::vector<double> positions = m_document.GetCurvePositions();
    ASSERT_EQ(positions.size(), 25u);
    // With a viewer over -5..7 showing 0.25..0.75 the axis runs -2..4 and
    // the curves hold the grid points 6 (x -2.023) to 19 (x 4.426).
    CChartViewer viewer;
    viewer.SetFullRange("x", -5, 7);
    // The viewport is half the range, starting at a quarter: -5 + 0.25 × 12 = -2 and -5 + 0.75 ×
    // 12 = 4.
    viewer.SetViewPortWidth(0.5);
    viewer.SetViewPortLeft(0.25);
    // The chart is released to a raw pointer, and the test then checks that the viewer holds this
    // same chart after drawing.
    auto* chart = GroupReportChart().release();
    CPoolingGroupCharts(&m_document, m_pooled).DrawGrowthCurve(&viewer, chart, false);
    ASSERT_EQ(viewer.GetChart(), chart);
    chart->Layout();
    EXPECT_DOUBLE_EQ(chart->XAxis()->Low(), -2);
    EXPECT_DOUBLE_EQ(chart->XAxis()->High(), 4);
    const ChartLayer* curves = chart->LayerAtZ(1);
    // Grid points 6 to 19 inclusive make 14 points; those outside the view are left out rather
    // than clipped.
    ASSERT_EQ(curves->PointCount(), 14);
    EXPECT_DOUBLE_EQ(curves->XValue(0), positions[6]);
    EXPECT_DOUBLE_EQ(curves->XValue(13), positions[19]);
    const std::vector<double> gev = m_pooled->EvaluateGrowthCurve(2, m_document.GetCurveProbabilities());
    EXPECT_DOUBLE_EQ(curves->GetDataSet(1)->Value(0), gev[6]);
    // No hotspots are made for the growth-curve chart, even with a viewer.
    EXPECT_TRUE(viewer.ImageMap().empty());

    auto whole = GroupReportChart();
    // Without a viewer the whole grid of 25 points is drawn.
    CPoolingGroupCharts(&m_document, m_pooled).DrawGrowthCurve(nullptr, whole.get(), false);
    EXPECT_EQ(whole->LayerAtZ(1)->PointCount(), 25);
}

TEST_F(PoolingGroupChartsTest, CurvePixelsStayInThePlotArea)
{
    ChooseOnly({0});
    auto chart = GroupReportChart();
    CPoolingGroupCharts(&m_document, m_pooled).DrawGrowthCurve(nullptr, chart.get(), false);
    const QImage image = chart->MakeImage();
    const ChartDataSet* gl = chart->LayerAtZ(1)->GetDataSet(0);
    // Grid point 20 of the GL curve must be painted in the GL colour at its computed pixel.
    const double x = chart->XPixel(chart->LayerAtZ(1)->XValue(20));
    const double y = chart->YPixel(gl->Value(20));
    EXPECT_EQ(chart_test::PixelAt(image, x, y).rgb() & 0xFFFFFF, 0xFF3333u);
    // The 2-year mark's column: light grey in its drawn runs.
    int grey = 0;
    // Column 452 is x = 0, the 2-year mark, at 452.5 pixels as the pooled-curve test found; more
    // than 50 grey rows show its line is drawn.
    for (int row = chart_test::kPlotTop; row < chart_test::kPlotTop + chart_test::kPlotHeight; ++row)
        if ((image.pixel(452, row) & 0xFFFFFF) == 0xCCCCCC)
            ++grey;
    EXPECT_GT(grey, 50);
    // No curve colour outside the plot area (but for the legend's key at the
    // top right).
    const QRect plot(chart_test::kPlotLeft, chart_test::kPlotTop, chart_test::kPlotWidth, chart_test::kPlotHeight);
    // The legend's key is the one place outside the plot area where the curve colour may appear.
    const QRect legend(1040, 75, 160, 30);
    int outside = 0;
    for (int row = 0; row < image.height(); ++row)
        for (int column = 0; column < image.width(); ++column)
            if (!plot.contains(column, row) && !legend.contains(column, row) &&
                chart_test::NearColour(image.pixelColor(column, row), 0xFF3333, 40))
                ++outside;
    // A colour within 40 of the GL red anywhere else means the curve spilled past the plot area.
    EXPECT_EQ(outside, 0);
}

TEST_F(PoolingGroupChartsTest, SiteGrowthCurvesMarkDiscordantMembers)
{
    CChartViewer viewer;
    // A larger chart than the report's, drawn through a viewer so that its hotspots can be read
    // back.
    auto* chart = new XYChart(1000, 600, 0xFFFFFF);
    chart->SetPlotArea(120, 80, 760, 420, 0xFFFFFF, Chart::AutoColour, Chart::Transparent, Chart::Transparent,
                       Chart::Transparent);
    CPoolingGroupCharts(&m_document, m_pooled).DrawSiteGrowthCurves(&viewer, chart);
    ASSERT_EQ(viewer.GetChart(), chart);

    int count = 0;
    // CalcDiscordancy fills count with the number of members it scored, which must be all twelve.
    const std::vector<double> discordancy = m_pooled->CalcDiscordancy(count);
    ASSERT_EQ(count, kMembers);
    // The fixture's odd member is discordant, the others are not.
    int discordant = 0;
    for (int i = 0; i < kMembers; ++i)
        discordant += discordancy[static_cast<std::size_t>(i)] >= 2.757 ? 1 : 0;
    EXPECT_EQ(discordant, 1);

    // Three layers: the members' curves at z 1 and the pooled curve at z 2, drawn 4 wide and
    // brought to the front.
    ASSERT_EQ(chart->LayerCount(), 3);
    const ChartLayer* sites = chart->LayerAtZ(1);
    const ChartLayer* pooled = chart->LayerAtZ(2);
    ASSERT_EQ(pooled->DataSetCount(), 1);
    EXPECT_EQ(pooled->GetDataSet(0)->DataName(), "Pooling Group");
    EXPECT_EQ(pooled->GetDataSet(0)->LineWidth(), 4);
    EXPECT_GT(pooled->FrontOrder(), 0);
    ASSERT_EQ(sites->DataSetCount(), kMembers);
    for (int i = 0; i < kMembers; ++i)
    {
        const CStation* member = m_pooled->GetMemberAt(i);
        const ChartDataSet* set = sites->GetDataSet(i);
        // Each member's curve is named by its number, its river and its location, in group order.
        EXPECT_EQ(set->DataName().toStdString(),
                  std::to_string(member->GetNumber()) + " (Test Brook @ " + std::string(member->GetLocation()) + ")");
        const ChartColourInfo info = chart->ColourInfo(set->DataColour());
        const bool dashed = discordancy[static_cast<std::size_t>(i)] >= 2.757;
        // Discordant members are drawn dashed in the same base colour that plain members use
        // directly.
        EXPECT_EQ(info.kind == ChartColourInfo::Kind::Dash, dashed) << i;
        EXPECT_EQ(dashed ? info.base : set->DataColour(), 0x8051B3FAu) << i;
    }

    // Field 0: empty at -5 and at index 10 (x -0.03885: T = 1), then 2 and
    // 3 years.
    const std::vector<QString>& hover = std::get<std::vector<QString>>(sites->ExtraFields().at(0));
    // The hover field has one entry per grid point; points whose return period rounds to 1 year or
    // less get no text.
    ASSERT_EQ(hover.size(), 25u);
    EXPECT_EQ(hover[0], "");
    EXPECT_EQ(hover[10], "");
    EXPECT_EQ(hover[11], ", Return period 2yrs");
    EXPECT_EQ(hover[12], ", Return period 3yrs");

    // The tool tip of the discordant member's point at grid index 20 (x
    // 20 x 11.90685 / 24 - 5 = 4.92237, e^x = 137.3: T 138), far above the
    // pooled curve.
    int odd = -1;
    // The discordant member is found by its number, 3001 + 5, because the group's order need not
    // follow the order of adding.
    for (int i = 0; i < kMembers; ++i)
        if (m_pooled->GetMemberAt(i)->GetNumber() == 3001 + kDiscordantMember)
            odd = i;
    ASSERT_GE(odd, 0);
    // Layout must run before XPixel and YPixel give the pixels where the hotspot lies.
    chart->Layout();
    const ChartDataSet* member = sites->GetDataSet(odd);
    const double x = chart->XPixel(sites->XValue(20));
    const double y = chart->YPixel(member->Value(20));
    // The hotspot is looked up at the rounded pixel of the point, and its tip holds three lines.
    const QString tip = viewer.HotspotAt(QPoint(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))));
    const QStringList lines = tip.split('\n');
    ASSERT_EQ(lines.size(), 3) << tip.toStdString();
    EXPECT_EQ(lines[0], member->DataName());
    // Q/QMED is printed to 3 significant digits together with the hover field's return period.
    EXPECT_EQ(lines[1], QString("Q/QMED %1, Return period 138yrs").arg(member->Value(20), 0, 'g', 3));
    EXPECT_TRUE(lines[2].startsWith("Logistic reduced variate, y 4.92")) << lines[2].toStdString();
}

}  // namespace
