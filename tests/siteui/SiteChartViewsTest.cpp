// The station's chart windows: the time-series pages of the two graph tab
// views and the single-site and historical frequency-chart views. Expected
// values come from the fixture's flows and hand formulas written out here.

#include "SiteViewsHarness.h"

#include "charts/ChartAxis.h"
#include "charts/ChartViewer.h"
#include "charts/SingleSiteCharts.h"
#include "charts/XYChart.h"
#include "controls/TabCtrlExt.h"
#include "project/DlgSelectFittings.h"
#include "series/AnnualMaxima.h"
#include "series/FittingCodes.h"
#include "series/HistoricData.h"
#include "series/PeakOverThreshold.h"
#include "series/StationGap.h"
#include "series/StationValue.h"
#include "siteui/DlgTabSiteChartTS.h"
#include "siteui/FVChartSiteFrequency.h"
#include "siteui/ViewTabSiteGraphs.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{


// Returns the chart a viewer shows.
XYChart* ChartOf(const CChartViewer* viewer)
{
    return dynamic_cast<XYChart*>(viewer->GetChart());
}

// A left click on the viewer at the chart pixel.
void ClickChartAt(CChartViewer* viewer, QPointF at)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, viewer->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(viewer, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, viewer->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(viewer, &release);
}

// The Gumbel quantile at non-exceedance probability F of the L-moment fit to
// the fixture's flows: l1 65.1, l2 13.557778 (hand calculation); alpha =
// l2 / ln 2, xi = l1 - Euler's constant * alpha, Q = xi - alpha ln(-ln F).
double FixtureGumbelQuantile(double F)
{
    const double l1 = 65.1;
    const double l2 = 13.557778;
    const double alpha = l2 / std::log(2.0);
    const double xi = l1 - 0.5772156649 * alpha;
    return xi - alpha * std::log(-std::log(F));
}

class SiteChartWindowsTest : public siteui_test::SiteViewsHarness
{
protected:
    void SetUp() override
    {
        SiteViewsHarness::SetUp();
        // Peaks of water years 2000 to 2009, two a year; threshold 12.3456.
        CPeakOverThreshold& pot = *m_station->GetPeakOverThreshold();
        pot.SetThreshold(12.3456f);
        pot.SetRecordPeriod(CDate(2000, 10, 1, 9, 0, 0), CDate(2010, 10, 1, 9, 0, 0));
        for (int year = 2000; year < 2010; ++year)
            for (const CDate& date : {CDate(year, 11, 2, 6, 0, 0), CDate(year + 1, 3, 14, 18, 0, 0)})
            {
                auto value = std::make_unique<CStationValue>(date, 20.0f + static_cast<float>(year % 7));
                pot.AddValue(value);
            }
        m_station->ClearModified();
        m_station->GetAnnualMaxima()->SetModified(0);
        pot.SetModified(0);
        m_document.SetModifiedFlag(false);
    }

    // The tab view V (its default pages) in a frame of about 900 x 600.
    template <class V>
    V* OpenTabView()
    {
        auto* view = new V;
        auto* frame = new CFrmTarnelBase;
        frame->Create({view}, &m_area);
        frame->resize(900, 600);
        QCoreApplication::processEvents();
        return view;
    }
    // The view V in a frame of about 900 x 600 sent the opening hint.
    template <class V>
    V* OpenChartView()
    {
        auto* view = new V;
        auto* frame = new CFrmTarnelBase;
        frame->Create({view}, &m_area);
        frame->resize(900, 600);
        QCoreApplication::processEvents();
        m_document.UpdateAllViewsEx(nullptr, 0x2000040, m_station);
        QCoreApplication::processEvents();
        return view;
    }
    // Whether the hint makes the page or view draw a new chart.
    bool Redraws(const CChartViewer* viewer, unsigned hint, CObject* object)
    {
        const BaseChart* before = viewer->GetChart();
        m_document.UpdateAllViewsEx(nullptr, hint, object);
        return viewer->GetChart() != before;
    }
    static void ExpectPlotArea(const CChartViewer* viewer, int widthLess)
    {
        XYChart* chart = ChartOf(viewer);
        ASSERT_NE(chart, nullptr);
        EXPECT_EQ(chart->Width(), viewer->width());
        EXPECT_EQ(chart->Height(), viewer->height());
        EXPECT_EQ(chart->PlotArea()->Left(), 120);
        EXPECT_EQ(chart->PlotArea()->Top(), 80);
        EXPECT_EQ(chart->PlotArea()->Width(), viewer->width() - widthLess);
        // The client is the viewer and the 20-pixel row above it.
        EXPECT_EQ(chart->PlotArea()->Height(), viewer->height() + 20 - 180);
    }
    static std::vector<double> BarYears(const XYChart& chart)
    {
        std::vector<double> years;
        for (int z = 0; z < chart.LayerCount(); ++z)
            if (chart.LayerAtZ(z)->GetKind() == ChartLayer::Kind::Bar)
                for (int i = 0; i < chart.LayerAtZ(z)->PointCount(); ++i)
                    years.push_back(chart.LayerAtZ(z)->XValue(i));
        return years;
    }
    // Every modified mark of the project, the station and its series.
    std::vector<int> ModifiedMarks()
    {
        return {m_document.IsModified() ? 1 : 0,
                m_station->IsModified(),
                m_station->GetModifiedFlag(),
                m_station->GetAnnualMaxima()->IsModified() ? 1 : 0,
                m_station->GetPeakOverThreshold()->IsModified() ? 1 : 0,
                m_station->GetHistoricData()->IsModified() ? 1 : 0};
    }
};

TEST_F(SiteChartWindowsTest, TimeSeriesPagesDrawTheirSeriesOnTheirHints)
{
    const std::vector<int> marks = ModifiedMarks();
    auto* graphs = OpenTabView<CViewTabSiteGraphs>();
    auto* am = dynamic_cast<CDlgTabSiteChartTSAM*>(graphs->GetPageAtTab(0));
    auto* pot = dynamic_cast<CDlgTabSiteChartTSPOT*>(graphs->GetPageAtTab(1));
    ASSERT_NE(am, nullptr);
    ASSERT_NE(pot, nullptr);
    EXPECT_EQ(am->windowTitle(), "AM TS");
    EXPECT_EQ(am->GetChartKind(), 0);
    EXPECT_EQ(am->findChild<QPushButton*>("1616"), am->GetZoomInButton());
    EXPECT_EQ(am->findChild<QPushButton*>("1446"), am->GetZoomOutButton());
    EXPECT_EQ(am->findChild<QPushButton*>("1493")->text(), " Save chart");
    EXPECT_NE(am->findChild<CChartViewer*>("1673"), nullptr);

    // Selecting the tab view drew the AM page: a bar per water year of the
    // fixture, 2000 to 2009, in the page's frame.
    m_document.UpdateAllViewsEx(nullptr, 0x2400010, m_station);
    ExpectPlotArea(am->GetViewer(), 240);
    std::vector<double> expectedYears;
    for (std::size_t i = 0; i < site_fixture::kFlows.size(); ++i)
        expectedYears.push_back(site_fixture::kFirstWaterYear + static_cast<int>(i));
    EXPECT_EQ(BarYears(*ChartOf(am->GetViewer())), expectedYears);
    // Bar width: plot width / 10 - 2; the end bars stand inside the plot.
    XYChart* amChart = ChartOf(am->GetViewer());
    amChart->Layout();
    const ChartLayer* amBars = nullptr;
    for (int z = 0; z < amChart->LayerCount(); ++z)
        if (amChart->LayerAtZ(z)->GetKind() == ChartLayer::Kind::Bar)
            amBars = amChart->LayerAtZ(z);
    ASSERT_NE(amBars, nullptr);
    const int barWidth = amChart->PlotArea()->Width() / 10 - 2;
    EXPECT_EQ(amBars->BarWidth(), barWidth);
    EXPECT_GE(amChart->XPixel(2000) - barWidth / 2.0, amChart->PlotArea()->Left());
    EXPECT_LE(amChart->XPixel(2009) + barWidth / 2.0, amChart->PlotArea()->Right());

    // The POT page draws its peaks once its tab is selected: twenty bars
    // and the threshold mark.
    graphs->GetTabCtrl()->setCurrentIndex(1);
    QCoreApplication::processEvents();
    XYChart* potChart = ChartOf(pot->GetViewer());
    ASSERT_NE(potChart, nullptr);
    EXPECT_EQ(BarYears(*potChart).size(), 20u);
    ExpectPlotArea(pot->GetViewer(), 240);

    struct Case
    {
        unsigned hint;
        bool amRedraws;
        bool potRedraws;
    };
    // Hints reach the selected page only; each page answers its own bits.
    for (const Case c : {Case{0x20, false, true}, Case{0x800000, false, true}, Case{0x10, false, false}})
    {
        EXPECT_EQ(Redraws(am->GetViewer(), c.hint, m_station), c.amRedraws) << std::hex << c.hint;
        EXPECT_EQ(Redraws(pot->GetViewer(), c.hint, m_station), c.potRedraws) << std::hex << c.hint;
    }
    graphs->GetTabCtrl()->setCurrentIndex(0);
    for (const Case c : {Case{0x10, true, false}, Case{0x400000, true, false}, Case{0x20, false, false}})
        EXPECT_EQ(Redraws(am->GetViewer(), c.hint, m_station), c.amRedraws) << std::hex << c.hint;

    // "Save chart" offers the page's name.
    struct SaveCase
    {
        CDlgTabSiteChartBaseTS* page;
        const char* name;
    };
    for (const SaveCase c : {SaveCase{am, "Time_series_AM"}, SaveCase{pot, "Time_series_POT"}})
    {
        m_ui.ExpectFileDialog(CUiFileDialogResult{});
        c.page->GetSaveButton()->click();
        ASSERT_FALSE(m_ui.fileDialogs.empty());
        EXPECT_EQ(m_ui.fileDialogs.back().fileName, c.name);
    }
    CDlgTabSiteChartBaseTS base("X");
    EXPECT_EQ(base.GetSaveFileName(), "<override to specify a file name>");
    EXPECT_EQ(ModifiedMarks(), marks);
}

TEST_F(SiteChartWindowsTest, HistoricalPageAnswersTheAnnualMaximumHintsOnly)
{
    // A historical flood larger than the gauged flow of water year 2003.
    auto flood = std::make_unique<CStationValue>(CDate(2004, 1, 10, 9, 0, 0), 150.0f, 1);
    m_station->GetHistoricData()->AddValue(flood);
    m_station->GetHistoricData()->SetModified(0);
    m_station->ClearModified();
    m_document.SetModifiedFlag(false);
    const std::vector<int> marks = ModifiedMarks();
    auto* view = OpenTabView<CViewTabSiteGraphsHistoric>();
    auto* page = dynamic_cast<CDlgTabSiteChartTSHist*>(view->GetPageAtTab(0));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->windowTitle(), "HISTORICAL DATA TS");
    EXPECT_EQ(page->GetSaveFileName(), "Time_series_historical");
    CChartViewer* viewer = page->GetViewer();
    ASSERT_NE(ChartOf(viewer), nullptr);
    ExpectPlotArea(viewer, 240);

    struct Case
    {
        unsigned hint;
        CObject* object;
        bool redraws;
    };
    for (const Case c : {Case{0x10, m_station, true}, Case{0x400000, m_station, true}, Case{0x20, m_station, false},
                         Case{0x800000, m_station, false}, Case{0x10, nullptr, false}})
        EXPECT_EQ(Redraws(viewer, c.hint, c.object), c.redraws) << std::hex << c.hint;

    // Another object than a station draws nothing.
    class COtherObject : public CObject
    {
    };
    COtherObject other;
    EXPECT_FALSE(Redraws(viewer, 0x10, &other));

    // Without a current station the last chart stays (a station hint
    // through the document would make its station the current one).
    m_document.SetCurrentStation(nullptr);
    const BaseChart* last = viewer->GetChart();
    page->OnUpdate(nullptr, 0x10, m_station);
    viewer->UpdateViewport();
    EXPECT_EQ(viewer->GetChart(), last);
    m_document.SetCurrentStation(m_station);

    // "[+]", then two clicks at the plot's centre: the view-port halves
    // twice, each time drawn anew.
    page->GetZoomInButton()->click();
    EXPECT_EQ(viewer->GetMouseUsage(), CChartViewer::kMouseUsageZoomIn);
    for (const double width : {0.5, 0.25})
    {
        XYChart* chart = ChartOf(viewer);
        const BaseChart* before = viewer->GetChart();
        const QPointF centre(chart->PlotArea()->Left() + chart->PlotArea()->Width() / 2.0,
                             chart->PlotArea()->Top() + 20.0);
        ClickChartAt(viewer, centre);
        EXPECT_DOUBLE_EQ(viewer->GetViewPortWidth(), width);
        EXPECT_NE(viewer->GetChart(), before);
    }
    page->GetZoomOutButton()->click();
    EXPECT_EQ(viewer->GetMouseUsage(), CChartViewer::kMouseUsageZoomOut);
    EXPECT_EQ(ModifiedMarks(), marks);
}

TEST_F(SiteChartWindowsTest, SingleSiteViewDrawsOnItsHintsWithTheReadout)
{
    m_document.SetSelectedFittingOption(kDistributionG, CDlgSelectFittings::kSetLMoments);
    // QMED from the annual maxima, not the peaks.
    m_document.SetUsePotQmed(0);
    m_document.SetModifiedFlag(false);
    auto* view = OpenChartView<CFVChartSiteFrequency>();
    CChartViewer* viewer = view->GetViewer();
    EXPECT_EQ(view->GetChartKind(), 3);
    ExpectPlotArea(viewer, 280);
    // Flows (option 3): the frame title and the save name say so.
    EXPECT_EQ(view->GetParentFrame()->windowTitle(), "Single Site Frequency Curve - Fixture Brook @ Ashford Mill");
    EXPECT_EQ(view->GetSaveFileName(), "Single_site_FFC");

    // The read-out: "2 yr" ... "1000 yr" and the Gumbel quantiles in flows.
    const std::vector<int> periods{2, 5, 10, 20, 25, 30, 50, 75, 100, 200, 500, 1000};
    ASSERT_EQ(view->GetReturnPeriodLabels().size(), static_cast<qsizetype>(periods.size()));
    EXPECT_EQ(view->GetReturnPeriodLabels().front(), "2 yr");
    EXPECT_EQ(view->GetReturnPeriodLabels().back(), "1000 yr");
    const auto expectGumbel = [&](double divisor) {
        const std::vector<double>& values = view->GetReadoutValues().at("G");
        ASSERT_EQ(values.size(), periods.size());
        for (std::size_t i = 0; i < periods.size(); ++i)
        {
            const double expected = FixtureGumbelQuantile(1.0 - 1.0 / periods[i]) / divisor;
            EXPECT_NEAR(values[i], expected, 1e-4 * expected) << periods[i];
        }
    };
    expectGumbel(1.0);

    // The standardisation command's hint redraws and rebuilds the read-out
    // in the new mode: QMED 58.05 (the median of the ten flows).
    m_document.SetSiteStandardisation(CDocTarnelQOV::kStandardiseByMedian);
    EXPECT_TRUE(Redraws(viewer, 0x10000000, m_station));
    expectGumbel((55.1 + 61.0) / 2);
    EXPECT_EQ(view->GetParentFrame()->windowTitle(), "Single Site Growth Curve - Fixture Brook @ Ashford Mill");
    EXPECT_EQ(view->GetSaveFileName(), "Single_site_growth_curve");
    EXPECT_EQ(ChartOf(viewer)->YAxis()->Title().Text(), "Q/QMED");

    // Which hints redraw: a new selection shows only after one of them.
    struct Case
    {
        unsigned hint;
        CObject* object;
        bool redraws;
    };
    bool chosen = true;
    for (const Case c : {Case{0x20, m_station, false}, Case{0x40, nullptr, false}, Case{0x40, m_station, true},
                         Case{0x4000000, m_station, true}, Case{0x10000000, m_station, true},
                         Case{0x800000, m_station, false}})
    {
        chosen = !chosen;
        m_document.SetSelectedFittingOption(kDistributionGEV, chosen ? CDlgSelectFittings::kSetLMoments : 0);
        const bool hadGev = view->GetReadoutValues().contains("GEV");
        EXPECT_EQ(Redraws(viewer, c.hint, c.object), c.redraws) << std::hex << c.hint;
        EXPECT_EQ(view->GetReadoutValues().contains("GEV"), c.redraws ? chosen : hadGev) << std::hex << c.hint;
    }

    // L-moments and maximum likelihood both chosen for GEV: one "GEV"
    // line holding the maximum-likelihood quantiles; lines in code order.
    m_document.SetSiteStandardisation(CDocTarnelQOV::kNotStandardised);
    m_document.SetSelectedFittingOption(kDistributionGEV,
                                        CDlgSelectFittings::kSetLMoments | CDlgSelectFittings::kSetMaximumLikelihood);
    m_document.SetSelectedFittingOption(kDistributionGL, CDlgSelectFittings::kSetLMoments);
    m_document.UpdateAllViewsEx(nullptr, 0x4000000, m_station);
    const std::vector<ChartReadoutLine> lines = view->GetReadoutLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].name, "GL");
    EXPECT_EQ(lines[1].name, "G");
    EXPECT_EQ(lines[2].name, "GEV");
    const std::vector<double> probabilities = m_document.GetReturnPeriods(1);
    const CAnnualMaxima& am = *m_station->GetAnnualMaxima();
    const std::vector<double> mle =
        am.CalcScaledQuantiles(kDistributionGEV, kMethodMLE, 1, probabilities, 3, 1.0f, false);
    const std::vector<double> lmom =
        am.CalcScaledQuantiles(kDistributionGEV, kMethodLMOM, 1, probabilities, 3, 1.0f, false);
    ASSERT_FALSE(mle.empty());
    EXPECT_NE(mle.back(), lmom.back());
    EXPECT_EQ(*lines[2].values, mle);

    // A mouse move over the plot draws the read-out on the dynamic layer.
    XYChart* chart = ChartOf(viewer);
    const QPointF at(chart->XPixel(std::log(99.0)), chart->PlotArea()->Top() + 60.0);
    QMouseEvent move(QEvent::MouseMove, at, viewer->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewer, &move);
    EXPECT_FALSE(chart->DynamicLayer().IsEmpty());

    // No box was asked for, and the project did not change by drawing.
    EXPECT_TRUE(m_ui.messageBoxes.empty());
}

TEST_F(SiteChartWindowsTest, SingleSiteViewFollowsTheViewerWindow)
{
    m_document.SetSelectedFittingOption(kDistributionG, CDlgSelectFittings::kSetLMoments);
    m_document.SetModifiedFlag(false);
    const std::vector<int> marks = ModifiedMarks();
    auto* view = OpenChartView<CFVChartSiteFrequency>();
    CChartViewer* viewer = view->GetViewer();
    // The full range: -5 to 7 for return periods up to 1000 years.
    EXPECT_DOUBLE_EQ(viewer->ValueAtViewport("x", 0), -5);
    EXPECT_DOUBLE_EQ(viewer->ValueAtViewport("x", 1), 7);
    EXPECT_DOUBLE_EQ(ChartOf(viewer)->XAxis()->Low(), -5);
    EXPECT_DOUBLE_EQ(ChartOf(viewer)->XAxis()->High(), 7);
    // A quarter in, half wide: -2 to 4, drawn anew on the viewer's signal.
    viewer->SetViewPortWidth(0.5);
    viewer->SetViewPortLeft(0.25);
    viewer->UpdateViewport();
    XYChart* chart = ChartOf(viewer);
    chart->Layout();
    EXPECT_NEAR(chart->XAxis()->Low(), -2, 1e-9);
    EXPECT_NEAR(chart->XAxis()->High(), 4, 1e-9);
    EXPECT_EQ(ModifiedMarks(), marks);
}

TEST_F(SiteChartWindowsTest, ShortRecordIsToldOnceOnTheOpeningHint)
{
    // Five years with the percentile band of GEV by L-moments.
    auto shortStation = std::make_unique<CStation>();
    shortStation->SetNumber(27002);
    shortStation->SetName("Short Beck");
    shortStation->SetLocation("Top Weir");
    site_fixture::FillAnnualMaxima(*shortStation->GetAnnualMaxima(), site_fixture::kFlows.data(), 5, 2000);
    CStation* station = shortStation.get();
    m_document.AddStation(shortStation, false);
    m_document.SetCurrentStation(station);
    m_document.SetSelectedFittingOption(kDistributionGEV, CDlgSelectFittings::kSetLMoments);
    m_document.SetSiteCISettings(kDistributionGEV, 1, 0);
    m_document.SetCIDisplay(1);

    auto* view = new CFVChartSiteFrequency;
    auto* frame = new CFrmTarnelBase;
    frame->Create({view}, &m_area);
    frame->resize(900, 600);
    QCoreApplication::processEvents();
    // Resizes and zooms before the hint tell nothing.
    EXPECT_TRUE(m_ui.messageBoxes.empty());
    m_ui.ExpectMessageBox(QMessageBox::Ok);
    m_document.UpdateAllViewsEx(nullptr, 0x2000040, station);
    ASSERT_EQ(m_ui.messageBoxes.size(), 1u);
    EXPECT_EQ(m_ui.messageBoxes[0].text.toStdString(),
              "Confidence intervals (percentile method) are not calculated for records shorter than 6 years.");
    EXPECT_EQ(m_ui.messageBoxes[0].icon, QMessageBox::NoIcon);
    // A zoom redraws without the message.
    view->GetZoomInButton()->click();
    XYChart* chart = ChartOf(view->GetViewer());
    ASSERT_NE(chart, nullptr);
    ClickChartAt(view->GetViewer(), QPointF(chart->PlotArea()->Left() + 40.0, chart->PlotArea()->Top() + 20.0));
    EXPECT_DOUBLE_EQ(view->GetViewer()->GetViewPortWidth(), 0.5);
    EXPECT_EQ(m_ui.messageBoxes.size(), 1u);
}

TEST_F(SiteChartWindowsTest, HistoricalViewFollowsTheHistoricalMode)
{
    m_document.SetSelectedFittingOption(kDistributionGL, CDlgSelectFittings::kSetMaximumLikelihood);
    m_document.SetModifiedFlag(false);
    auto* view = new CFVChartSiteFrequencyHistoric;
    auto* frame = new CFrmTarnelBase;
    frame->Create({view}, &m_area);
    // The first drawing, at the initial update, shows the full x range.
    XYChart* first = ChartOf(view->GetViewer());
    ASSERT_NE(first, nullptr);
    first->Layout();
    EXPECT_DOUBLE_EQ(first->XAxis()->Low(), -5);
    EXPECT_DOUBLE_EQ(first->XAxis()->High(), 7);
    frame->resize(900, 600);
    QCoreApplication::processEvents();
    m_document.UpdateAllViewsEx(nullptr, 0x2000040, m_station);
    ExpectPlotArea(view->GetViewer(), 340);
    EXPECT_EQ(view->GetChartKind(), 3);

    struct Case
    {
        unsigned siteOption;
        unsigned historicMode;
        const char* title;
        const char* name;
    };
    for (const Case c :
         {Case{3, 1, "Single Site historical data Growth Curve - ", "Single_site_historical_growth_curve"},
          Case{1, 3, "Single Site historical data Flood Frequency Curve - ", "Single_site_historical_FFC"}})
    {
        m_document.SetSiteStandardisation(c.siteOption);
        m_document.SetHistoricStandardiseMode(c.historicMode);
        EXPECT_TRUE(Redraws(view->GetViewer(), 0x10000000, m_station));
        EXPECT_EQ(view->GetParentFrame()->windowTitle().toStdString(),
                  std::string(c.title) + "Fixture Brook @ Ashford Mill");
        EXPECT_EQ(view->GetSaveFileName(), c.name);
    }
    EXPECT_TRUE(Redraws(view->GetViewer(), 0x40, m_station));
    EXPECT_FALSE(Redraws(view->GetViewer(), 0x4000000, m_station));
    EXPECT_FALSE(Redraws(view->GetViewer(), 0x40, nullptr));
}

TEST_F(SiteChartWindowsTest, DrawingLeavesTheProjectUnchanged)
{
    for (int code = 0; code < 7; ++code)
        m_document.SetSelectedFittingOption(code, CDlgSelectFittings::kSetLMoments);
    m_document.SetCIDisplay(1);
    m_document.SetSiteCISettings(kDistributionGEV, 1, 0);
    m_document.SetSiteStandardisation(CDocTarnelQOV::kStandardiseByMean);
    m_document.SetModifiedFlag(false);
    const std::vector<int> marks = ModifiedMarks();
    auto* single = OpenChartView<CFVChartSiteFrequency>();
    auto* historic = OpenChartView<CFVChartSiteFrequencyHistoric>();
    auto* graphs = OpenTabView<CViewTabSiteGraphs>();
    graphs->GetTabCtrl()->setCurrentIndex(1);
    OpenTabView<CViewTabSiteGraphsHistoric>();
    for (CChartViewer* viewer : {single->GetViewer(), historic->GetViewer()})
    {
        viewer->SetViewPortWidth(0.3);
        viewer->UpdateViewport();
    }
    QCoreApplication::processEvents();
    EXPECT_NE(ChartOf(single->GetViewer()), nullptr);
    EXPECT_NE(ChartOf(historic->GetViewer()), nullptr);
    EXPECT_EQ(ModifiedMarks(), marks);
    EXPECT_EQ(m_document.GetSiteStandardisation(), static_cast<int>(CDocTarnelQOV::kStandardiseByMean));
}

TEST_F(SiteChartWindowsTest, Screenshots)
{
    for (int code : {kDistributionGL, kDistributionGEV, kDistributionP3})
        m_document.SetSelectedFittingOption(code, CDlgSelectFittings::kSetLMoments);
    m_document.SetSiteCISettings(kDistributionGEV, 1, 0);
    m_document.SetCIDisplay(1);
    m_document.SetSelectedFittingOption(kDistributionGL,
                                        CDlgSelectFittings::kSetLMoments | CDlgSelectFittings::kSetMaximumLikelihood);
    for (int year : {1852, 1899})
    {
        auto flood = std::make_unique<CStationValue>(CDate(year, 2, 12, 12, 0, 0), 150.0f + year % 100, 1);
        m_station->GetHistoricData()->AddValue(flood);
    }
    m_station->GetHistoricData()->SetPerceptionThreshold(140.0f);
    m_station->GetHistoricData()->SetPeriodYears(150);

    auto* graphs = OpenTabView<CViewTabSiteGraphs>();
    tarnel_test::SaveScreenshot(*graphs->GetParentFrame(), QStringLiteral("site-time-series-tabs-am"));
    graphs->GetTabCtrl()->setCurrentIndex(1);
    QCoreApplication::processEvents();
    tarnel_test::SaveScreenshot(*graphs->GetParentFrame(), QStringLiteral("site-time-series-tabs-pot"));
    auto* historicSeries = OpenTabView<CViewTabSiteGraphsHistoric>();
    tarnel_test::SaveScreenshot(*historicSeries->GetParentFrame(), QStringLiteral("site-time-series-historical"));

    auto* single = OpenChartView<CFVChartSiteFrequency>();
    CChartViewer* viewer = single->GetViewer();
    XYChart* chart = ChartOf(viewer);
    ASSERT_NE(chart, nullptr);
    const QPointF at(chart->XPixel(std::log(99.0)), chart->PlotArea()->Top() + 60.0);
    QMouseEvent move(QEvent::MouseMove, at, viewer->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewer, &move);
    tarnel_test::SaveScreenshot(*single->GetParentFrame(), QStringLiteral("site-frequency-view"));
    auto* historic = OpenChartView<CFVChartSiteFrequencyHistoric>();
    tarnel_test::SaveScreenshot(*historic->GetParentFrame(), QStringLiteral("site-frequency-historic-view"));
}

}  // namespace
