/*
 * Time-series chart pages for the current station: a base page with Zoom in, Zoom out and Save
 * chart buttons in a top row above a chart viewer, and three pages (AM, POT and historical data)
 * that differ only in caption and in the series they build. The zoom buttons only set the viewer's
 * mouse usage, and Save writes the viewer's chart as an image under the name GetSaveFileName
 * gives. Each page's OnUpdate runs the base handling, then redraws through UpdateOnHint when the
 * update is about a station. Drawing goes through DrawCurrentStationSeries: a fresh white frame, a
 * charts object for the document's current station given the viewer's view window, the page's
 * builder, then the chart released to the viewer.
 */
#include "siteui/DlgTabSiteChartTS.h"

#include "charts/ChartSaveImage.h"
#include "charts/ChartViewer.h"
#include "charts/HistoricalCharts.h"
#include "charts/SingleSiteCharts.h"
#include "charts/XYChart.h"
#include "project/DocTarnelQOV.h"
#include "siteui/SiteChartFrame.h"
#include "stations/Station.h"

#include <algorithm>

namespace
{
// The plot area of a time-series page is W - 240 wide.
constexpr int kTimeSeriesPlotWidthLess = 240;
// Pixels between neighbouring buttons and between the last button and the page's right edge.
constexpr int kTimeSeriesButtonGap = 4;

// Draws the current station's series with the given builder into a fresh
// chart frame of the viewer's size.
template <class Charts, class Build>
void DrawCurrentStationSeries(CDocTarnelQOV* document, CChartViewer* viewer, Build build)
{
    CStation* station = document ? document->GetCurrentStation() : nullptr;
    // With no document, viewer or current station nothing is drawn, and the viewer keeps whatever
    // it showed.
    if (viewer == nullptr || station == nullptr)
        return;
    // The builder draws into this chart, which ReleaseSiteChart then hands to the viewer.
    XYChart* chart = MakeSiteChartFrame(*viewer, kTimeSeriesPlotWidthLess, 0xFFFFFF);
    Charts charts(document, station);
    charts.SetViewWindow(SiteChartViewWindow(*viewer));
    build(charts, viewer, chart);
    ReleaseSiteChart(*viewer, chart);
}
}  // namespace

CDlgTabSiteChartBaseTS::CDlgTabSiteChartBaseTS(const char* caption)
    : CDlgTabChartBase(kTemplateId), m_zoomIn(new CButtonZoomIn(this)), m_zoomOut(new CButtonZoomOut(this)),
      m_save(new CSaveChartButton(this))
{
    setWindowTitle(QString::fromLatin1(caption));
    m_zoomIn->setObjectName(QString::number(kZoomInId));
    m_zoomOut->setObjectName(QString::number(kZoomOutId));
    m_save->setObjectName(QString::number(kSaveId));
    m_zoomIn->setToolTip(QStringLiteral("Zoom in"));
    m_zoomOut->setToolTip(QStringLiteral("Zoom out"));
    m_save->setText(QStringLiteral(" Save chart"));
    connect(m_zoomIn, &QPushButton::clicked, this, &CDlgTabSiteChartBaseTS::OnZoomIn);
    connect(m_zoomOut, &QPushButton::clicked, this, &CDlgTabSiteChartBaseTS::OnZoomOut);
    connect(m_save, &QPushButton::clicked, this, &CDlgTabSiteChartBaseTS::OnSaveChart);
}

QString CDlgTabSiteChartBaseTS::GetSaveFileName() const
{
    return QStringLiteral("<override to specify a file name>");
}

void CDlgTabSiteChartBaseTS::OnZoomIn()
{
    GetViewer()->SetMouseUsage(CChartViewer::kMouseUsageZoomIn);
}

void CDlgTabSiteChartBaseTS::OnZoomOut()
{
    GetViewer()->SetMouseUsage(CChartViewer::kMouseUsageZoomOut);
}

void CDlgTabSiteChartBaseTS::OnSaveChart()
{
    SaveChartAsImage(GetViewer(), GetSaveFileName());
}

void CDlgTabSiteChartBaseTS::LayoutViewer()
{
    // The buttons right-aligned in the top row, the viewer below them.
    int rowHeight = kViewerTop;
    // The row is as tall as the tallest button, and never lower than kViewerTop.
    for (QPushButton* button : {static_cast<QPushButton*>(m_zoomIn), static_cast<QPushButton*>(m_zoomOut),
                                static_cast<QPushButton*>(m_save)})
        rowHeight = std::max(rowHeight, button->sizeHint().height());
    int right = width() - kTimeSeriesButtonGap;
    // Placed right to left. Example: page width 500, Save 80 wide: right starts at 496, Save spans
    // 416 to 496, and Zoom out ends at 412.
    for (QPushButton* button : {static_cast<QPushButton*>(m_save), static_cast<QPushButton*>(m_zoomOut),
                                static_cast<QPushButton*>(m_zoomIn)})
    {
        const int buttonWidth = button->sizeHint().width();
        right -= buttonWidth;
        button->setGeometry(right, 0, buttonWidth, rowHeight);
        right -= kTimeSeriesButtonGap;
    }
    // The viewer takes the rest of the page; a page shorter than the button row gives it height 0,
    // not a negative one.
    GetViewer()->setGeometry(0, rowHeight, width(), std::max(0, height() - rowHeight));
}

void CDlgTabSiteChartBaseTS::UpdateOnHint(unsigned hint, CObject* object, unsigned bits)
{
    // An update without an object, or about anything but a station, never redraws.
    if (object == nullptr || dynamic_cast<CStation*>(object) == nullptr)
        return;
    // Any bit in common is enough: hint 0x6 with bits 0x2 redraws.
    if ((hint & bits) != 0)
        DrawChart(GetViewer());
}

CDlgTabSiteChartTSAM::CDlgTabSiteChartTSAM() : CDlgTabSiteChartBaseTS("AM TS")
{
}

void CDlgTabSiteChartTSAM::OnUpdate(CIDocView* sender, unsigned hint, CObject* object)
{
    CDlgTabSiteChartBaseTS::OnUpdate(sender, hint, object);
    UpdateOnHint(hint, object, kRedrawHints);
}

void CDlgTabSiteChartTSAM::DrawChart(CChartViewer* viewer)
{
    DrawCurrentStationSeries<CSingleSiteCharts>(
        GetDocument(), viewer, [](auto& charts, auto* shown, auto* chart) { charts.BuildAMTimeSeries(shown, chart); });
}

CDlgTabSiteChartTSPOT::CDlgTabSiteChartTSPOT() : CDlgTabSiteChartBaseTS("POT TS")
{
}

void CDlgTabSiteChartTSPOT::OnUpdate(CIDocView* sender, unsigned hint, CObject* object)
{
    CDlgTabSiteChartBaseTS::OnUpdate(sender, hint, object);
    UpdateOnHint(hint, object, kRedrawHints);
}

void CDlgTabSiteChartTSPOT::DrawChart(CChartViewer* viewer)
{
    DrawCurrentStationSeries<CSingleSiteCharts>(
        GetDocument(), viewer, [](auto& charts, auto* shown, auto* chart) { charts.BuildPOTTimeSeries(shown, chart); });
}

CDlgTabSiteChartTSHist::CDlgTabSiteChartTSHist() : CDlgTabSiteChartBaseTS("HISTORICAL DATA TS")
{
}

void CDlgTabSiteChartTSHist::OnUpdate(CIDocView* sender, unsigned hint, CObject* object)
{
    CDlgTabSiteChartBaseTS::OnUpdate(sender, hint, object);
    UpdateOnHint(hint, object, kRedrawHints);
}

void CDlgTabSiteChartTSHist::DrawChart(CChartViewer* viewer)
{
    // Unlike the AM and POT pages, this one builds with CHistoricalCharts rather than
    // CSingleSiteCharts.
    DrawCurrentStationSeries<CHistoricalCharts>(
        GetDocument(), viewer,
        [](auto& charts, auto* shown, auto* chart) { charts.BuildHistoricTimeSeries(shown, chart); });
}
