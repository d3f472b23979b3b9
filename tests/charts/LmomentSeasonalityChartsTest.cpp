// The L-moment ratio diagrams, the 3-D L-moment chart and the flood
// seasonality chart of a pooling group.

#include "charts/ChartViewer.h"
#include "charts/MultiChart.h"
#include "charts/PolarChart.h"
#include "charts/PoolingGroupCharts.h"
#include "charts/ThreeDScatterChart.h"
#include "charts/XYChart.h"
#include "qtsupport/UiHooksTestScope.h"
#include "ChartTestHelpers.h"
#include "GroupChartsFixture.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <map>

namespace
{

using group_charts_test::GroupChartsTest;
using group_charts_test::GroupStation;
using group_charts_test::RatioLcv;
using group_charts_test::RatioSeries;
using group_charts_test::RatioSkew;

// The site (s = 6) and nine members 1001 .. 1009 with s = 5 + 2k, and
// member 1010 with only four annual maxima.
class LmomentChartsTest : public GroupChartsTest
{
protected:
    void OpenTenMembers()
    {
        std::vector<SyntheticStation> stations;
        for (int k = 1; k <= 9; ++k)
            stations.push_back(GroupStation(1000 + k, RatioSeries(5 + 2 * k, 3.0 + k)));
        stations.push_back(GroupStation(1010, {10, 20, 30, 40}));
        OpenGroupProject(GroupStation(1000, RatioSeries(6)), stations);
        AddMembers({1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010});
    }

    // The value of s of each member in the group's order, the site and the
    // short member left out.
    std::vector<double> MemberS() const
    {
        std::vector<double> s;
        for (int i = 0; i < m_group.GetStationCount(); ++i)
        {
            const std::uint32_t number = m_group.GetMemberAt(i)->GetNumber();
            if (number != 1000 && number != 1010)
                s.push_back(5.0 + 2.0 * (number - 1000));
        }
        return s;
    }
};

// Eleven stations are opened, but 1010 has only four values, so each ratio layer below must hold
// nine member points plus one site point.
TEST_F(LmomentChartsTest, RatioDiagramsShowMembersAndSiteSideBySide)
{
    OpenTenMembers();
    // The 1200 x 450 canvas is split into two charts of 600 x 450 each, as the loop below asserts.
    MultiChart multi(1200, 450);
    CPoolingGroupCharts charts(&m_document, &m_group);
    // With no viewer, only the charts are drawn and no hotspots are made; the viewer case is
    // repeated further down.
    charts.DrawLmomentDiagrams(nullptr, &multi);
    tarnel_test::SaveTestImage(multi.MakeImage(), QStringLiteral("g5_lmoment_diagrams"));

    ASSERT_EQ(multi.ChartCount(), 2);
    ASSERT_NE(multi.GetTitle(0), nullptr);
    EXPECT_EQ(multi.GetTitle(0)->Text(), QStringLiteral("L-moment ratios - Test group - urban"));
    EXPECT_EQ(multi.GetTitle(0)->MarginTop(), 30);
    // Both casts are checked with one ASSERT_TRUE before the loop dereferences them.
    auto* left = dynamic_cast<XYChart*>(multi.GetChart(0));
    auto* right = dynamic_cast<XYChart*>(multi.GetChart(1));
    ASSERT_TRUE(left && right);
    for (XYChart* chart : {left, right})
    {
        EXPECT_EQ(chart->Width(), 600);
        EXPECT_EQ(chart->Height(), 450);
        const ChartPlotArea* plot = chart->PlotArea();
        // Both halves share the same plot rectangle, which starts 120 pixels in and 80 down within
        // each 600 x 450 chart.
        EXPECT_EQ(QRect(plot->Left(), plot->Top(), plot->Width(), plot->Height()), QRect(120, 80, 360, 290));
        EXPECT_EQ(chart->XAxis()->Title().Text(), QStringLiteral("L-skewness, t3"));
        EXPECT_TRUE(chart->LegendEntries().empty());
        // Two layers per chart, one for the members and one for the site; a third layer would
        // break the LayerAtZ lookups below.
        ASSERT_EQ(chart->LayerCount(), 2);
    }
    EXPECT_EQ(left->YAxis()->Title().Text(), QStringLiteral("L-CV, t2"));
    EXPECT_EQ(right->YAxis()->Title().Text(), QStringLiteral("L-kurtosis, t4"));

    // The first layer added (under the site's) holds the nine members with
    // five or more values, in the group's order.
    const std::vector<double> s = MemberS();
    ASSERT_EQ(s.size(), 9u);
    const ChartLayer* leftMembers = left->LayerAtZ(1);
    const ChartLayer* rightMembers = right->LayerAtZ(1);
    ASSERT_EQ(leftMembers->PointCount(), 9);
    ASSERT_EQ(rightMembers->PointCount(), 9);
    for (int i = 0; i < 9; ++i)
    {
        // The i-th s follows the group's order, so it lines up with the i-th point of the member
        // layer.
        const double si = s[static_cast<std::size_t>(i)];
        EXPECT_NEAR(leftMembers->XValue(i), RatioSkew(si), 1e-6) << si;
        EXPECT_NEAR(leftMembers->GetDataSet(0)->Value(i), RatioLcv(si), 1e-6) << si;
        EXPECT_NEAR(rightMembers->XValue(i), RatioSkew(si), 1e-6) << si;
        EXPECT_NEAR(rightMembers->GetDataSet(0)->Value(i), RatioSkew(si), 1e-6) << si;  // t4 = t3 here
        // The label recovers the station number from s; for example, s = 7 gives (7 - 5) / 2 = 1,
        // so the label is "1001".
        EXPECT_EQ(leftMembers->CustomLabels()[static_cast<std::size_t>(i)].box.Text(),
                  QString::number(1000 + static_cast<int>(si - 5) / 2));
    }
    EXPECT_EQ(leftMembers->GetDataSet(0)->SymbolShape(), Chart::TriangleSymbol);
    EXPECT_EQ(leftMembers->GetDataSet(0)->SymbolSize(), 8);
    const ChartLayer* leftSite = left->LayerAtZ(0);
    ASSERT_EQ(leftSite->PointCount(), 1);
    // With the site's s = 6, the expected t3 is 1/6 and the expected t2 is 6/16 = 0.375; that
    // 0.375 appears again in the site's tool tip.
    EXPECT_NEAR(leftSite->XValue(0), 1.0 / 6, 1e-6);
    EXPECT_NEAR(leftSite->GetDataSet(0)->Value(0), 6.0 / 16, 1e-6);
    EXPECT_EQ(leftSite->CustomLabels().front().box.Text(), QStringLiteral("1000"));
    EXPECT_NE(leftSite->GetDataSet(0)->DataColour(), leftMembers->GetDataSet(0)->DataColour());

    // With a viewer: the tool tips, the right chart's 600 pixels further on.
    CChartViewer viewer;
    auto* shown = new MultiChart(1200, 450);
    charts.DrawLmomentDiagrams(&viewer, shown);
    const std::vector<ChartHotspot>& map = viewer.ImageMap();
    // There are ten hotspots per chart, nine members and then the site, so index 10 is the first
    // member of the right chart.
    ASSERT_EQ(map.size(), 20u);
    const double s0 = s[0];
    // %1 fills both the water and the gauge number, and %3 fills both L-skewness and L-kurtosis,
    // since t4 equals t3 for these series. The 'g', 3 format gives three significant figures.
    const QString first = QStringLiteral("Test Water %1 @ Gauge %1\nL-CV: %2\nL-skewness: %3\nL-kurtosis: %3")
                              .arg(1000 + static_cast<int>(s0 - 5) / 2)
                              .arg(QString::number(RatioLcv(s0), 'g', 3), QString::number(RatioSkew(s0), 'g', 3));
    EXPECT_EQ(map[0].title, first);
    // Left chart: 9 members then the site; right chart: the same.
    EXPECT_EQ(map[10].title, first);
    // The same member's hotspot on the right chart sits exactly one chart width, 600 pixels,
    // further right.
    EXPECT_EQ(map[10].area.center().x() - map[0].area.center().x(), 600);
    // Index 9 is the last hotspot of the left chart, which is the site; 6/16 shows as 0.375.
    EXPECT_TRUE(map[9].title.startsWith(QStringLiteral("Test Water 1000 @ Gauge 1000\nL-CV: 0.375\n")));
}

TEST_F(LmomentChartsTest, GroupWithoutMembersShowsTheNoDataMessage)
{
    // AddMembers is never called, so the group has no members at all, and both the diagrams and
    // the 3-D chart must fall back to the message.
    OpenGroupProject(GroupStation(1000, RatioSeries(6)), {});
    CPoolingGroupCharts charts(&m_document, &m_group);
    MultiChart multi(1200, 450);
    charts.DrawLmomentDiagrams(nullptr, &multi);
    ThreeDScatterChart scatter(900, 700);
    charts.DrawLmoments3D(nullptr, &scatter);
    auto* left = dynamic_cast<XYChart*>(multi.GetChart(0));
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->LayerCount(), 0);
    EXPECT_EQ(scatter.GroupCount(), 0);
    for (const BaseChart* chart : {static_cast<const BaseChart*>(left), static_cast<const BaseChart*>(&scatter)})
    {
        // The message is read as the last title, so the check holds however many titles come
        // before it.
        const ChartTextBox* message = chart->GetTitle(chart->TitleCount() - 1);
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->Text(), QStringLiteral("There is no data available for this chart."));
        EXPECT_EQ(message->FontColour(), 0xFF573Du);
        EXPECT_EQ(message->FontSize(), 12);
        EXPECT_EQ(message->MarginTop(), 80);
        // The same font colour, size, margin and alignment are required on the XY chart and on the
        // 3-D chart alike.
        EXPECT_EQ(message->Alignment(), 8);
    }
}

TEST_F(LmomentChartsTest, ThreeDChartDrawsSpheresWithDropLines)
{
    OpenTenMembers();
    CPoolingGroupCharts charts(&m_document, &m_group);
    ThreeDScatterChart chart(900, 700);
    charts.DrawLmoments3D(nullptr, &chart);
    const QImage image = chart.MakeImage();
    tarnel_test::SaveTestImage(image, QStringLiteral("g5_lmoments_3d"));

    // Group 0 holds the members and group 1 the site, in the order they were added.
    ASSERT_EQ(chart.GroupCount(), 2);
    const ThreeDScatterGroup& members = *chart.GetGroup(0);
    const ThreeDScatterGroup& site = *chart.GetGroup(1);
    ASSERT_EQ(members.Count(), 9);
    ASSERT_EQ(site.Count(), 1);
    EXPECT_EQ(members.SymbolShape(), Chart::GlassSphereSymbol);
    EXPECT_EQ(members.SymbolSize(), 13);
    EXPECT_EQ(members.SymbolFill(), 0x3D86FFu);
    EXPECT_EQ(members.DropLineColour(), 0x3D86FFu);
    EXPECT_EQ(site.SymbolFill(), 0xFF3D3Du);
    EXPECT_EQ(site.DropLineColour(), 0xFF3D3Du);
    // The site's X and Y are both 1/6, because t4 equals t3 for s = 6; Z is its L-CV, 0.375.
    EXPECT_NEAR(site.X(0), 1.0 / 6, 1e-6);
    EXPECT_NEAR(site.Y(0), 1.0 / 6, 1e-6);
    EXPECT_NEAR(site.Z(0), 6.0 / 16, 1e-6);
    const std::vector<double> s = MemberS();
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(members.Z(i), RatioLcv(s[static_cast<std::size_t>(i)]), 1e-6);
    EXPECT_EQ(chart.XAxis()->Title().Text(), QStringLiteral("L-skewness, t3"));
    EXPECT_EQ(chart.YAxis()->Title().Text(), QStringLiteral("L-kurtosis, t4"));
    EXPECT_EQ(chart.ZAxis()->Title().Text(), QStringLiteral("L-CV, t2"));
    EXPECT_EQ(chart.GetTitle(0)->Text(), QStringLiteral("L-moment ratios - Test group - urban"));
    // The L-CV axis starts at 0 although every L-CV is above 0.37.
    EXPECT_DOUBLE_EQ(chart.ZAxis()->Low(), 0);
    // Half way down the site's drop line the pixel is red.
    const QPointF top = chart.project(site.X(0), site.Y(0), site.Z(0));
    // Projecting the same point at z = 0 gives the foot of its drop line; an equal x means the
    // line is vertical, and a larger y means the floor lies lower on the screen.
    const QPointF floor = chart.project(site.X(0), site.Y(0), 0);
    EXPECT_NEAR(top.x(), floor.x(), 1e-9);
    EXPECT_GT(floor.y(), top.y());
    // The midpoint between the top and the floor is sampled, with a colour tolerance of 60, so
    // that it lands on the line and not on the sphere.
    EXPECT_TRUE(chart_test::NearColour(chart_test::PixelAt(image, top.x(), (top.y() + floor.y()) / 2), 0xFF3D3D, 60));

    CChartViewer viewer;
    auto* shown = new ThreeDScatterChart(900, 700);
    charts.DrawLmoments3D(&viewer, shown);
    // One hotspot per point, nine members plus the site, is half of the ratio diagrams' count of
    // 20.
    ASSERT_EQ(viewer.ImageMap().size(), 10u);
    EXPECT_EQ(viewer.ImageMap().back().title,
              QStringLiteral("Test Water 1000 @ Gauge 1000\nL-CV: 0.375\nL-skewness: 0.167\nL-kurtosis: 0.167"));
}

// Seasonality by hand: a peak on day d of a 365-day year (d from 0 on
// 1 January) lies at (d - 0.5) / 365 x 360 degrees.
double SeasonDayAngle(int d)
{
    // Day 0 gives about -0.49 degrees and day 14 gives 13.5 / 365 x 360, about 13.32 degrees.
    return (d - 0.5) / 365.0 * 360.0;
}

class SeasonalityChartTest : public GroupChartsTest
{
protected:
    // Days after 1 October 1970: 1 January 1971 is 92, 1 January 1973 is 823.
    void OpenSeasonalGroup()
    {
        // Every station shares one set of annual maxima, so only the peak days tell the members
        // apart.
        const std::vector<double> maxima = RatioSeries(7);
        const std::vector<SyntheticStation> stations = {
            GroupStation(1001, maxima, {92, 122}),  // 1 and 31 January 1971
            GroupStation(1002, maxima),             // no peaks over threshold
            GroupStation(1003, maxima, {101}),      // 10 January 1971
        };
        // Day 106 is 14 days after 92, and day 837 is 14 days after 823, so both site peaks fall
        // on day 14 of their year. That gives one angle, radius 1, and a mean date of 1 January
        // plus 13 whole days, which is 14 January.
        OpenGroupProject(GroupStation(1000, maxima, {106, 837}), stations);  // 15 January 1971 and 1973
        AddMembers({1000, 1001, 1002, 1003});
    }

    static std::unique_ptr<PolarChart> ReportChart()
    {
        // Each call returns a fresh chart; the centre (350, 350) and radius 230 are the numbers
        // the pixel check relies on.
        auto chart = std::make_unique<PolarChart>(700, 700);
        chart->SetPlotArea(350, 350, 230, 0xFFFFFF, Chart::Transparent, 1);
        return chart;
    }
};

TEST_F(SeasonalityChartTest, PlacesEachMemberByMeanDateAndConcentration)
{
    OpenSeasonalGroup();
    auto chart = ReportChart();
    CPoolingGroupCharts charts(&m_document, &m_group);
    charts.DrawSeasonality(nullptr, chart.get());
    const QImage image = chart->MakeImage();
    tarnel_test::SaveTestImage(image, QStringLiteral("g5_seasonality"));

    EXPECT_EQ(chart->GetTitle(0)->Text(), QStringLiteral("Flood seasonality: Test group - rural"));
    // A single title means no message was added; when the message is shown, it is the second
    // title.
    EXPECT_EQ(chart->TitleCount(), 1);  // points, so no message
    EXPECT_TRUE(chart->LegendEntries().empty());
    ASSERT_EQ(chart->LayerCount(), 2);
    const PolarLineLayer& members = *chart->GetLayer(0);
    const PolarLineLayer& site = *chart->GetLayer(1);
    EXPECT_EQ(members.Colour(), 0x3D86FFu);
    EXPECT_EQ(site.Colour(), 0xFF3D3Du);
    // A line width of 0 leaves only symbols, so no line joins the members.
    EXPECT_EQ(members.LineWidth(), 0);
    EXPECT_EQ(members.SymbolShape(), Chart::TriangleSymbol);
    EXPECT_EQ(members.SymbolSize(), 11);

    // 1001: two peaks 30 days apart, mean half way, r = cos(half the gap);
    // 1003: one peak, r = 1. The date is 1 January plus the whole days of the
    // mean angle. 1002 has no peaks and is left out.
    const double angle1001 = (SeasonDayAngle(0) + SeasonDayAngle(30)) / 2;
    struct Expected
    {
        double angle;
        double r;
        const char* date;
    };
    // For 1001, the gap is 30 days, about 29.59 degrees, so r = cos(14.79 degrees), about 0.967.
    // Its mean day is 15, giving 14 whole days and so 15 January. For 1003, day 9 gives 8 whole
    // days, so 9 January.
    const std::map<std::uint32_t, Expected> expected = {
        {1001, {angle1001, std::cos((SeasonDayAngle(30) - SeasonDayAngle(0)) / 2 * M_PI / 180), "15 January"}},
        {1003, {SeasonDayAngle(9), 1.0, "9 January"}},
    };
    ASSERT_EQ(members.Count(), 2);
    // Fields 0 and 2 hold the members' labels and dates, and fields 1 and 3 the site's, matching
    // the layer order.
    const auto& labels = std::get<std::vector<QString>>(chart->ExtraFields()[0]);
    const auto& dates = std::get<std::vector<QString>>(chart->ExtraFields()[2]);
    for (int i = 0; i < 2; ++i)
    {
        // "Test Water " is 11 characters long, so the next four are the station number. Matching
        // through the map lets the members come in either order.
        const std::uint32_t number = labels[static_cast<std::size_t>(i)].mid(11, 4).toUInt();
        const Expected& e = expected.at(number);
        EXPECT_NEAR(members.Angle(i, *chart->AngularAxis()), e.angle, 1e-4) << number;
        EXPECT_NEAR(members.Radius(i), e.r, 1e-5) << number;
        EXPECT_EQ(dates[static_cast<std::size_t>(i)], QString::fromLatin1(e.date)) << number;
    }
    ASSERT_EQ(site.Count(), 1);
    EXPECT_NEAR(site.Angle(0, *chart->AngularAxis()), SeasonDayAngle(14), 1e-4);
    EXPECT_NEAR(site.Radius(0), 1.0, 1e-6);
    EXPECT_EQ(std::get<std::vector<QString>>(chart->ExtraFields()[1]).front(),
              QStringLiteral("Test Water 1000 @ Gauge 1000"));
    EXPECT_EQ(std::get<std::vector<QString>>(chart->ExtraFields()[3]).front(), QStringLiteral("14 January"));

    // Radii up to 1 give a radial axis 0 to 1: the site lies 230 pixels from
    // the centre at its angle, January at 3 o'clock, counter-clockwise.
    const double a = SeasonDayAngle(14) * M_PI / 180;
    // At radius 1 on an axis from 0 to 1, the point lies the full 230 pixels out. Screen y grows
    // downward, hence the minus sign for the counter-clockwise direction.
    const QPointF p = chart->Pixel(site.Angle(0, *chart->AngularAxis()), 1.0);
    EXPECT_NEAR(p.x(), 350 + 230 * std::cos(a), 1e-3);
    EXPECT_NEAR(p.y(), 350 - 230 * std::sin(a), 1e-3);
    // The pixel is sampled just below and left of the symbol's centre, inside the triangle's body.
    EXPECT_TRUE(chart_test::NearColour(chart_test::PixelAt(image, p.x() - 2, p.y() + 3), 0xFF3D3D, 40));
    EXPECT_EQ(chart->AngularAxis()->Labels().front(), QStringLiteral("January"));
    EXPECT_EQ(chart->AngularAxis()->Labels().back(), QStringLiteral("December"));

    CChartViewer viewer;
    auto* shown = ReportChart().release();
    charts.DrawSeasonality(&viewer, shown);
    // The three hotspots are the two members and the site; 1002, which has no peaks, gets none.
    ASSERT_EQ(viewer.ImageMap().size(), 3u);
    EXPECT_EQ(viewer.ImageMap().back().title,
              QStringLiteral("Test Water 1000 @ Gauge 1000\nMean date: 14 January\nConcentration index: 1"));
    QStringList memberTips;
    // The member tips are gathered into a list and searched with contains, since their order is
    // not asserted.
    for (int i = 0; i < 2; ++i)
        memberTips << viewer.ImageMap()[static_cast<std::size_t>(i)].title;
    EXPECT_TRUE(memberTips.contains(
        QStringLiteral("Test Water 1001 @ Gauge 1001\nMean date: 15 January\nConcentration index: %1")
            .arg(QString::number(std::cos((SeasonDayAngle(30) - SeasonDayAngle(0)) / 2 * M_PI / 180), 'g', 3))))
        << memberTips.join(" | ").toStdString();
}

TEST_F(SeasonalityChartTest, EmptyGroupShowsTheMessage)
{
    // The site has a peak, but with no members, LayerCount stays 0 and the message is still shown,
    // so the site alone does not count as data.
    OpenGroupProject(GroupStation(1000, RatioSeries(7), {106}), {});
    auto chart = ReportChart();
    CPoolingGroupCharts charts(&m_document, &m_group);
    charts.DrawSeasonality(nullptr, chart.get());
    EXPECT_EQ(chart->LayerCount(), 0);
    ASSERT_EQ(chart->TitleCount(), 2);
    EXPECT_EQ(chart->GetTitle(1)->Text(), QStringLiteral("There is no data available for this chart."));
}

// Members without peaks over threshold, or whose peaks give no seasonality,
// leave nothing to draw: the chart says so, as for a group without members,
// on the page and in the report image alike.
TEST_F(SeasonalityChartTest, GroupWithoutPeaksShowsTheMessage)
{
    OpenGroupProject(GroupStation(1000, RatioSeries(7)),
                     {GroupStation(1001, RatioSeries(7)), GroupStation(1002, RatioSeries(9))});
    AddMembers({1000, 1001, 1002});
    auto chart = ReportChart();
    CPoolingGroupCharts charts(&m_document, &m_group);
    charts.DrawSeasonality(nullptr, chart.get());
    // The image is saved only when the environment variable names a folder.
    if (const QString folder = qEnvironmentVariable("TARNEL_SCREENSHOT_DIR"); !folder.isEmpty())
        chart->MakeImage().save(folder + QStringLiteral("/seasonality-no-peaks.png"));
    ASSERT_EQ(chart->TitleCount(), 2);
    const ChartTextBox& message = *chart->GetTitle(1);
    EXPECT_EQ(message.Text(), QStringLiteral("There is no data available for this chart."));
    EXPECT_EQ(message.FontColour(), 0xFF573Du);
    EXPECT_EQ(message.MarginTop(), 80);
    // This loop passes whether there are no layers or only empty ones.
    for (int i = 0; i < chart->LayerCount(); ++i)
        EXPECT_EQ(chart->GetLayer(i)->Count(), 0);

    CChartViewer viewer;
    auto* shown = ReportChart().release();
    charts.DrawSeasonality(&viewer, shown);
    // When nothing is drawn, the viewer receives no hotspots.
    EXPECT_TRUE(viewer.ImageMap().empty());
}

}  // namespace
