// The viewer's interaction: the viewport and its zoom clicks, axis
// synchronisation, tool tips from the image map, plot-area mouse events and
// the dynamic layer drawn over the cached image.

#include "charts/ChartViewer.h"

#include "charts/ChartTestHelpers.h"
#include "charts/XYChart.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>

#include <cmath>
#include <vector>

namespace
{

// A viewer whose owner redraws the test chart (x -5..7) through the viewport
// on every ViewportChanged, as the chart windows do.
class ViewerOwner : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_viewer.resize(chart_test::kChartWidth, chart_test::kChartHeight);
        QObject::connect(&m_viewer, &CChartViewer::ViewportChanged, [this] { Redraw(); });
        Redraw();
    }
    void Redraw()
    {
        auto chart = chart_test::MakePlotChart();
        m_viewer.SyncLinearAxis(chart->XAxis(), "x");
        m_viewer.SetChart(chart.release());
    }
    void Click(int x, int y)
    {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, y), m_viewer.mapToGlobal(QPointF(x, y)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&m_viewer, &press);
    }
    void Move(int x, int y)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), m_viewer.mapToGlobal(QPointF(x, y)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&m_viewer, &move);
    }
    XYChart* Chart() const { return static_cast<XYChart*>(m_viewer.GetChart()); }

    CChartViewer m_viewer;
};

TEST_F(ViewerOwner, FullRangeComesFromTheAxisAndMapsTheViewport)
{
    ASSERT_TRUE(m_viewer.HasFullRange("x"));
    EXPECT_DOUBLE_EQ(m_viewer.GetViewPortLeft(), 0);
    EXPECT_DOUBLE_EQ(m_viewer.GetViewPortWidth(), 1);
    EXPECT_DOUBLE_EQ(m_viewer.ValueAtViewport("x", 0.25), -2);
    EXPECT_DOUBLE_EQ(m_viewer.ValueAtViewport("x", 0.75), 4);
    EXPECT_TRUE(std::isnan(m_viewer.ValueAtViewport("y", 0.5)));
    // Logarithmic between 1 and 1000: a third of the way is 10.
    m_viewer.SetFullRange("q", 1, 1000);
    EXPECT_NEAR(m_viewer.ValueAtViewport("q", 1.0 / 3, true), 10, 1e-9);
    // Left and width stay inside 0..1.
    m_viewer.SetViewPortWidth(0.4);
    m_viewer.SetViewPortLeft(0.9);
    EXPECT_DOUBLE_EQ(m_viewer.GetViewPortLeft(), 0.6);
    m_viewer.SetViewPortWidth(0.001);
    EXPECT_DOUBLE_EQ(m_viewer.GetViewPortWidth(), CChartViewer::kMinViewPortWidth);
}

TEST_F(ViewerOwner, ZoomClicksCentreOnTheClickedValue)
{
    QSignalSpy changed(&m_viewer, &CChartViewer::ViewportChanged);
    // Plot area 40..1040 for the visible range. Each step: usage, click x,
    // then the expected left and width, and the axis drawn.
    struct Step
    {
        int usage;
        int x;
        double left;
        double width;
        double low;
        double high;
    };
    const std::vector<Step> steps = {
        // x 290 is a quarter of the way: value -2, ratio 0.25; half width
        // 0.5 centred on 0.25 is clamped to start at 0.
        {CChartViewer::kMouseUsageZoomIn, 290, 0, 0.5, -5, 1},
        // Three quarters of 0..0.5: 0.375 centre, width 0.25.
        {CChartViewer::kMouseUsageZoomIn, 790, 0.25, 0.25, -2, 1},
        // Zoom out at the left edge (0.25): width 0.5 from 0.
        {CChartViewer::kMouseUsageZoomOut, 40, 0, 0.5, -5, 1},
        // Out again at the centre (0.25): width 1.
        {CChartViewer::kMouseUsageZoomOut, 540, 0, 1, -5, 7},
        // And once more: stays whole.
        {CChartViewer::kMouseUsageZoomOut, 540, 0, 1, -5, 7},
    };
    int expectedSignals = 0;
    for (const Step& step : steps)
    {
        m_viewer.SetMouseUsage(step.usage);
        Click(step.x, 200);
        ++expectedSignals;
        EXPECT_NEAR(m_viewer.GetViewPortLeft(), step.left, 1e-12) << step.x;
        EXPECT_NEAR(m_viewer.GetViewPortWidth(), step.width, 1e-12) << step.x;
        Chart()->Layout();
        EXPECT_NEAR(Chart()->XAxis()->Low(), step.low, 1e-9);
        EXPECT_NEAR(Chart()->XAxis()->High(), step.high, 1e-9);
    }
    EXPECT_EQ(changed.count(), expectedSignals);
    // Outside the plot area, or without a zoom usage, a click does nothing.
    Click(20, 200);
    m_viewer.SetMouseUsage(CChartViewer::kMouseUsageDefault);
    Click(540, 200);
    EXPECT_EQ(changed.count(), expectedSignals);
    // Repeated zooming in stops at the narrowest view-port.
    m_viewer.SetMouseUsage(CChartViewer::kMouseUsageZoomIn);
    for (int i = 0; i < 10; ++i)
        Click(540, 200);
    EXPECT_DOUBLE_EQ(m_viewer.GetViewPortWidth(), CChartViewer::kMinViewPortWidth);
}

TEST_F(ViewerOwner, ResizeAndUpdateViewportAskForADraw)
{
    QSignalSpy changed(&m_viewer, &CChartViewer::ViewportChanged);
    m_viewer.UpdateViewport();
    EXPECT_EQ(changed.count(), 1);
    m_viewer.show();
    m_viewer.resize(800, 400);
    QApplication::processEvents();
    EXPECT_GE(changed.count(), 2);
}

TEST_F(ViewerOwner, ToolTipsComeFromTheImageMap)
{
    m_viewer.SetImageMap({ChartHotspot{QRect(100, 100, 10, 10), "<*cdml*>First<*br*>Q 1.5", 0, 0},
                          ChartHotspot{QRect(300, 100, 10, 10), "Second", 0, 1}});
    EXPECT_EQ(m_viewer.HotspotAt(QPoint(105, 105)), "First\nQ 1.5");
    EXPECT_EQ(m_viewer.HotspotAt(QPoint(300, 109)), "Second");
    EXPECT_EQ(m_viewer.HotspotAt(QPoint(200, 105)), "");
}

TEST_F(ViewerOwner, PlotAreaMouseEventsAndTheDynamicLayer)
{
    // Shown first, so that no pending resize redraws the chart under the test.
    m_viewer.show();
    QApplication::processEvents();
    QSignalSpy moved(&m_viewer, &CChartViewer::MouseMovePlotArea);
    QSignalSpy left(&m_viewer, &CChartViewer::MouseLeavePlotArea);
    const qint64 rendered = m_viewer.ChartImage().cacheKey();
    Move(500, 200);
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(m_viewer.GetPlotAreaMouseX(), 500);
    EXPECT_EQ(m_viewer.GetPlotAreaMouseY(), 200);
    // A drawing over the chart is shown without rendering the chart again.
    Chart()->DynamicLayer().Line(500, 60, 500, 440, 0x000000);
    m_viewer.RemoveDynamicLayer();
    m_viewer.UpdateDisplay();
    EXPECT_EQ(m_viewer.ChartImage().cacheKey(), rendered);
    const QImage shown = m_viewer.grab().toImage();
    EXPECT_LT(qGray(shown.pixel(499, 300)) + qGray(shown.pixel(500, 300)), 300);
    // Outside the plot area: one leave, the drawing cleared.
    Move(10, 10);
    EXPECT_EQ(left.count(), 1);
    EXPECT_TRUE(Chart()->DynamicLayer().IsEmpty());
    Move(12, 10);
    EXPECT_EQ(left.count(), 1);
    EXPECT_EQ(moved.count(), 1);
    // Without the request the drawing stays on leaving.
    Move(500, 200);
    Chart()->DynamicLayer().Line(500, 60, 500, 440, 0x000000);
    Move(10, 10);
    EXPECT_FALSE(Chart()->DynamicLayer().IsEmpty());
}

}  // namespace
