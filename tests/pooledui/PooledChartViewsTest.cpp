// The pooled growth-curve and flood-frequency-curve chart views: the hints
// they answer, their read-out tables, the cursor read-out on the chart, the
// zoom range and the names they save under.

#include "pooledui/FVChartGroupGrowth.h"

#include "charts/ChartCursorReadout.h"
#include "charts/ChartViewer.h"
#include "charts/PooledChartFixture.h"
#include "charts/XYChart.h"
#include "controls/FrmTarnelBase.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "qtsupport/UiHooksTestScope.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMdiArea>
#include <QMouseEvent>

#include <fmt/format.h>

#include <cmath>
#include <vector>

namespace
{

class PooledChartViewsTest : public chart_test::PooledChartFixture
{
protected:
    static constexpr unsigned kOpeningHint = 0x2002000;

    void SetUp() override
    {
        PooledChartFixture::SetUp();
        m_area.resize(1300, 900);
        m_area.show();
    }
    void TearDown() override
    {
        for (QMdiSubWindow* window : m_area.subWindowList())
            delete window;
    }
    // The view in its frame, resized to a client of about 1000 x 640, told
    // the opening hint with the group.
    template <class V>
    V* Open()
    {
        auto* view = new V;
        auto* frame = new CFrmTarnelBase;
        frame->Create({view}, &m_area);
        frame->resize(1000, 680);
        QCoreApplication::processEvents();
        m_document.UpdateAllViewsEx(nullptr, kOpeningHint, m_pooled);
        QCoreApplication::processEvents();
        return view;
    }
    static XYChart* Chart(CFVChartGroupGrowthBase* view)
    {
        return dynamic_cast<XYChart*>(view->GetViewer()->GetChart());
    }
    static void MoveTo(CChartViewer* viewer, double x, double y)
    {
        const QPointF at(x, y);
        QMouseEvent move(QEvent::MouseMove, at, viewer->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewer, &move);
    }

    QMdiArea m_area;
};

TEST_F(PooledChartViewsTest, ClassesNamesAndInitialUpdate)
{
    auto* growth = Open<CFVChartGroupGrowth>();
    auto* ffc = Open<CFVChartGroupFFC>();
    EXPECT_TRUE(growth->inherits("CFVChartGroupGrowth"));
    EXPECT_FALSE(growth->inherits("CFVChartGroupFFC"));
    EXPECT_TRUE(ffc->inherits("CFVChartGroupFFC"));
    EXPECT_FALSE(ffc->inherits("CFVChartGroupGrowth"));
    EXPECT_EQ(growth->GetChartKind(), 4);
    EXPECT_FALSE(growth->IsFloodFrequencyCurve());
    EXPECT_TRUE(ffc->IsFloodFrequencyCurve());
    EXPECT_EQ(growth->GetZoomInButton()->toolTip(), "Zoom in");
    EXPECT_EQ(growth->GetZoomOutButton()->toolTip(), "Zoom out");
    // The full x range: -(curve start) to the largest reduced variate.
    CChartViewer* viewer = growth->GetViewer();
    EXPECT_DOUBLE_EQ(viewer->ValueAtViewport("x", 0), -5);
    EXPECT_DOUBLE_EQ(viewer->ValueAtViewport("x", 1), 7);
    // The chart fills the viewer; plot area (120, 60), W - 280 by H - 180
    // for the client W x H, the chart being H - 20 high.
    XYChart* chart = Chart(growth);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->Width(), viewer->width());
    EXPECT_EQ(chart->Height(), viewer->height());
    EXPECT_EQ(chart->PlotArea()->Left(), 120);
    EXPECT_EQ(chart->PlotArea()->Top(), 60);
    EXPECT_EQ(chart->PlotArea()->Width(), viewer->width() - 280);
    EXPECT_EQ(chart->PlotArea()->Height(), viewer->height() + 20 - 180);

    struct Case
    {
        CFVChartGroupGrowthBase* view;
        const char* name;
    };
    for (const Case c : {Case{growth, "Pooling_group_growth_curve"}, Case{ffc, "Pooling_group_FFC"}})
    {
        tarnel_test::CUiHooksTestScope hooks;
        hooks.ExpectFileDialog(CUiFileDialogResult{});
        c.view->GetSaveButton()->click();
        ASSERT_EQ(hooks.fileDialogs.size(), 1u);
        EXPECT_EQ(hooks.fileDialogs.front().fileName, c.name);
    }
}

TEST_F(PooledChartViewsTest, HintsThatRedraw)
{
    auto* view = Open<CFVChartGroupGrowth>();
    CStation* station = m_members.front();
    struct Case
    {
        unsigned hint;
        CObject* object;
        bool redraws;
    };
    for (const Case c : {Case{0x2002000, m_pooled, true}, Case{0x82000, m_pooled, true},
                         Case{0x20000000, m_pooled, true}, Case{0x8000000, m_pooled, true},
                         Case{0x2000000, m_pooled, false}, Case{0x2002000, nullptr, false},
                         Case{0x2002000, station, false}})
    {
        const BaseChart* before = view->GetViewer()->GetChart();
        m_document.UpdateAllViewsEx(nullptr, c.hint, c.object);
        EXPECT_EQ(view->GetViewer()->GetChart() != before, c.redraws) << std::hex << c.hint;
    }
    // A change of the pooled selection takes the curve of a distribution no
    // longer chosen off the chart and out of the read-out.
    m_document.SetGroupDistributionSelected(2, false);
    m_document.UpdateAllViewsEx(nullptr, 0x8000000, m_pooled);
    const ChartLayer* curves = Chart(view)->LayerAtZ(1);
    for (int i = 0; i < curves->DataSetCount(); ++i)
        EXPECT_NE(curves->GetDataSet(i)->DataName(), "GEV");
    EXPECT_FALSE(view->GetGrowthFactors().contains("GEV"));
    EXPECT_TRUE(view->GetGrowthFactors().contains("GL"));
    // The chart draws the group its hint carries, not the document's
    // current group.
    const BaseChart* last = view->GetViewer()->GetChart();
    m_document.SetActivePoolingGroup(nullptr);
    view->OnUpdate(nullptr, 0x2002000, m_pooled);
    EXPECT_NE(view->GetViewer()->GetChart(), last);
    EXPECT_TRUE(view->GetGrowthFactors().contains("GL"));
}

TEST_F(PooledChartViewsTest, ReadoutTablesHoldGrowthFactorsAndFlows)
{
    ChooseOnly({0, 2});
    auto* growth = Open<CFVChartGroupGrowth>();
    const std::vector<double> probabilities = m_document.GetReturnPeriods(1);
    const std::vector<double> gl = m_pooled->EvaluateGrowthCurve(0, probabilities);
    ASSERT_EQ(gl.size(), 12u);
    EXPECT_EQ(growth->GetReturnPeriodLabels().front(), "2 yr");
    EXPECT_EQ(growth->GetReturnPeriodLabels()[8], "100 yr");
    EXPECT_EQ(growth->GetReturnPeriodLabels().back(), "1000 yr");
    EXPECT_EQ(growth->GetGrowthFactors().size(), 2u);
    // Rural: flows are growth factors x QMED 100; urban: x 120 of the
    // urbanised curve.
    for (const bool urban : {false, true})
    {
        m_pooled->SetUrbanAdjustment(urban);
        const std::vector<double> curve = m_pooled->EvaluateGrowthCurve(0, probabilities);
        m_document.UpdateAllViewsEx(nullptr, 0x2002000, m_pooled);
        for (std::size_t i = 0; i < curve.size(); ++i)
        {
            EXPECT_DOUBLE_EQ(growth->GetGrowthFactors().at("GL")[i], curve[i]);
            EXPECT_NEAR(growth->GetFlows().at("GL")[i], curve[i] * (urban ? 120 : 100), 1e-9 * curve[i] * 120);
        }
    }
}

TEST_F(PooledChartViewsTest, CursorReadoutSnapsToTheNearestReturnPeriod)
{
    ChooseOnly({0, 2});
    for (const bool ffc : {false, true})
    {
        CFVChartGroupGrowthBase* view = ffc ? static_cast<CFVChartGroupGrowthBase*>(Open<CFVChartGroupFFC>())
                                            : Open<CFVChartGroupGrowth>();
        CChartViewer* viewer = view->GetViewer();
        XYChart* chart = Chart(view);
        ASSERT_NE(chart, nullptr);
        const auto& table = ffc ? view->GetFlows() : view->GetGrowthFactors();
        // The text: the label and "%.3f" of the table at 100 years (index 8).
        const std::string expected =
            fmt::format("<*block,bgColor=3366ff,edgeColor=3366ff,margin=5*><*font*>100 yr<*/font*><*br*>GL {:.3f}"
                        "<*br*>GEV {:.3f}<*/*>",
                        table.at("GL")[8], table.at("GEV")[8]);
        std::vector<ChartReadoutLine> lines{{"GL", &table.at("GL")}, {"GEV", &table.at("GEV")}};
        EXPECT_EQ(FormatCursorReadout("100 yr", lines, 8).toStdString(), expected);

        // x = ln 99 = 4.5951 (100 years): right half of the plot area, so the
        // box ends 5 pixels left of the line. 2 years (x = 0) is in the left
        // half (the plot's centre is near x 1): the box starts 5 pixels
        // right of it.
        const ChartPlotArea* plot = chart->PlotArea();
        for (const double x : {std::log(99.0), 0.0})
        {
            const double pixelX = chart->XPixel(x);
            const bool right = pixelX > (plot->Left() + plot->Right()) / 2.0;
            EXPECT_EQ(right, x > 1);
            // A pixel or two off the marker still snaps to it.
            MoveTo(viewer, pixelX + 2, plot->Top() + 100);
            const QImage shown = viewer->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const int column = static_cast<int>(std::floor(pixelX));
            // The dashed black line spans the plot area at the marker.
            int dark = 0;
            for (int y = plot->Top() + 1; y < plot->Bottom(); ++y)
                if (std::min(qGray(shown.pixel(column, y)), qGray(shown.pixel(column + 1, y))) < 200)
                    ++dark;
            EXPECT_GT(dark, plot->Height() / 3) << x;
            EXPECT_LT(dark, plot->Height()) << x;
            // The text's middle row: the first curve (GL) at the grid point
            // nearest the mouse.
            const ChartLayer* curves = chart->LayerAtZ(1);
            const int gridIndex = curves->XIndexOf(curves->NearestXValue(pixelX + 2));
            ASSERT_GE(gridIndex, 0);
            const double textY = chart->YPixel(curves->GetDataSet(0)->Value(gridIndex));
            const int blockX = right ? static_cast<int>(pixelX) - 5 - 3 : static_cast<int>(pixelX) + 5 + 3;
            EXPECT_EQ(shown.pixel(blockX, static_cast<int>(textY)) & 0xFFFFFF, 0x3366FFu) << x;
            // The marker: a black disc of radius 4 on the return-period row.
            const double markerY = chart->YPixel(chart->LayerAtZ(0)->GetDataSet(0)->Value(0));
            EXPECT_LT(qGray(shown.pixel(column, static_cast<int>(markerY))), 60) << x;
        }
        // Leaving the plot area removes the read-out.
        MoveTo(viewer, 5, 5);
        const QImage after = viewer->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(after, viewer->ChartImage().convertToFormat(QImage::Format_RGB32));
    }
}

TEST_F(PooledChartViewsTest, ZoomSetsTheRedrawnRange)
{
    auto* view = Open<CFVChartGroupGrowth>();
    CChartViewer* viewer = view->GetViewer();
    view->GetZoomInButton()->click();
    XYChart* chart = Chart(view);
    // A click at x = 1 (ratio 0.5 of -5..7): width 0.5 centred there.
    const QPointF at(chart->XPixel(1.0), chart->PlotArea()->Top() + 50);
    QMouseEvent press(QEvent::MouseButtonPress, at, viewer->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(viewer, &press);
    chart = Chart(view);
    chart->Layout();
    EXPECT_NEAR(chart->XAxis()->Low(), -2, 0.02);
    EXPECT_NEAR(chart->XAxis()->High(), 4, 0.02);
}

}  // namespace

namespace
{

TEST_F(PooledChartViewsTest, Screenshots)
{
    ChooseOnly({0, 2, 4});
    struct Shot
    {
        bool ffc;
        double x;
        const char* name;
    };
    for (const Shot shot : {Shot{false, std::log(99.0), "pooled-growth-view-readout-right"},
                            Shot{false, -1.5, "pooled-growth-view-readout-left"},
                            Shot{true, std::log(49.0), "pooled-ffc-view-readout-right"},
                            Shot{true, 0.0, "pooled-ffc-view-readout-left"}})
    {
        CFVChartGroupGrowthBase* view = shot.ffc ? static_cast<CFVChartGroupGrowthBase*>(Open<CFVChartGroupFFC>())
                                                 : Open<CFVChartGroupGrowth>();
        XYChart* chart = Chart(view);
        ASSERT_NE(chart, nullptr);
        MoveTo(view->GetViewer(), chart->XPixel(shot.x), chart->PlotArea()->Top() + 80);
        tarnel_test::SaveScreenshot(*view->GetParentFrame(), shot.name);
        delete view->GetParentFrame();
    }
}

}  // namespace
