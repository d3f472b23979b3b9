/*
 * Provides a chart-tab base for pooling groups. It adds a row of top buttons laid out from the
 * right edge, remembers the pooling group from view updates, and creates XY charts sized to the
 * client. Buttons are laid out right to left in the order their constructors add them, so Save
 * comes first, then zoom out, then zoom in. The RF subclass redraws its descriptor histogram when
 * an update for a group carries the descriptor hint. When no metric is available it shows a notice
 * instead.
 */
#include "pooledui/DlgTabPoolChartBase.h"

#include "charts/ChartPalette.h"
#include "charts/ChartSaveImage.h"
#include "charts/ChartViewer.h"
#include "charts/PoolingGroupCharts.h"
#include "charts/XYChart.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "project/ViewHints.h"

#include <QFontMetrics>
#include <QPushButton>

#include <algorithm>

namespace
{
// The plot area of the XY chart pages in a client of W x H.
constexpr int kPoolChartPlotLeft = 120;
constexpr int kPoolChartPlotTop = 80;
constexpr int kPoolChartPlotWidthLess = 240;
constexpr int kPoolChartPlotHeightLess = 180;
// The notice of a histogram whose descriptor the pool could not give.
constexpr ChartColour kPoolChartNoDataColour = 0xFF573D;
// The gap between the buttons of the top row and right of the last one.
constexpr int kPoolChartButtonGap = 4;
}  // namespace

// Save is added first, so it sits at the far right of the row.
CDlgTabPoolChartBase::CDlgTabPoolChartBase(unsigned templateId)
    : CDlgTabChartBase(templateId), m_save(new CSaveChartButton(this))
{
    m_save->setText(QStringLiteral(" Save chart"));
    AddTopButton(m_save, kSaveId);
    connect(m_save, &QPushButton::clicked, this, &CDlgTabPoolChartBase::OnSaveChart);
}

// The last pooling group seen is kept. An update whose object is not a CPoolingGroup, including a
// null object, leaves m_group unchanged.
void CDlgTabPoolChartBase::OnUpdate(CIDocView* sender, unsigned hint, CObject* object)
{
    CDlgTabChartBase::OnUpdate(sender, hint, object);
    if (auto* group = dynamic_cast<CPoolingGroup*>(object))
        m_group = group;
}

void CDlgTabPoolChartBase::OnSaveChart()
{
    SaveChartAsImage(GetViewer(), GetSaveFileName());
}

// Call order sets the right-to-left order in LayoutViewer. Tab-only focus keeps a click on the
// button from taking focus away from the chart.
void CDlgTabPoolChartBase::AddTopButton(QPushButton* button, int id)
{
    button->setParent(this);
    button->setObjectName(QString::number(id));
    button->setFocusPolicy(Qt::TabFocus);
    m_topButtons.push_back(button);
}

// Example: a width of 500 gives right = 496. A Save button whose size hint is 90 and not below
// kButtonHeight is placed at x 406, and the next button ends at 402.
void CDlgTabPoolChartBase::LayoutViewer()
{
    CDlgTabChartBase::LayoutViewer();
    // The buttons from the right edge leftwards, in the order they were added.
    int right = width() - kPoolChartButtonGap;
    for (QPushButton* button : m_topButtons)
    {
        // A button with empty text gets a fixed width of kButtonHeight + 2. A button with text is
        // never narrower than its height.
        const int buttonWidth = button->text().isEmpty()
                                    ? kButtonHeight + 2
                                    : std::max(button->sizeHint().width(), kButtonHeight);
        right -= buttonWidth;
        button->setGeometry(right, 0, buttonWidth, kButtonHeight);
        right -= kPoolChartButtonGap;
    }
}

std::unique_ptr<XYChart> CDlgTabPoolChartBase::NewPoolXYChart() const
{
    // Example: an 800 x 600 client gives a plot area at (120, 80), 560 wide and 420 high.
    const int w = ClientWidth();
    const int h = ClientHeight();
    // The chart height excludes kViewerTop. The max(1, …) calls keep every size positive in a very
    // small client.
    auto chart = std::make_unique<XYChart>(w, std::max(1, h - kViewerTop), 0xFFFFFF, Chart::Transparent);
    chart->SetPlotArea(kPoolChartPlotLeft, kPoolChartPlotTop, std::max(1, w - kPoolChartPlotWidthLess),
                       std::max(1, h - kPoolChartPlotHeightLess), 0xFFFFFF, Chart::AutoColour, Chart::Transparent,
                       Chart::Transparent, Chart::Transparent);
    return chart;
}

CDlgTabPoolChartBaseRF::CDlgTabPoolChartBaseRF(unsigned templateId)
    : CDlgTabPoolChartBase(templateId), m_zoomIn(new CButtonZoomIn(this)), m_zoomOut(new CButtonZoomOut(this))
{
    // Left of " Save chart": "[+]" then "[-]".
    AddTopButton(m_zoomOut, kZoomOutId);
    AddTopButton(m_zoomIn, kZoomInId);
    connect(m_zoomIn, &QPushButton::clicked, this, &CDlgTabPoolChartBaseRF::OnZoomIn);
    connect(m_zoomOut, &QPushButton::clicked, this, &CDlgTabPoolChartBaseRF::OnZoomOut);
}

void CDlgTabPoolChartBaseRF::OnInitDialog()
{
    CDlgTabPoolChartBase::OnInitDialog();
    m_zoomIn->setToolTip(QStringLiteral("Zoom in"));
    m_zoomOut->setToolTip(QStringLiteral("Zoom out"));
}

void CDlgTabPoolChartBaseRF::OnUpdate(CIDocView* sender, unsigned hint, CObject* object)
{
    CDlgTabPoolChartBase::OnUpdate(sender, hint, object);
    // The chart is redrawn only for a group update whose hint has the descriptor bit set. Other
    // hints leave the chart as drawn.
    if (dynamic_cast<CPoolingGroup*>(object) && (hint & ViewHint::kGroupDescriptors) != 0)
        DrawChart(GetViewer());
}

void CDlgTabPoolChartBaseRF::DrawChart(CChartViewer* viewer)
{
    CDocTarnelQOV* document = GetDocument();
    CPoolingGroup* group = GetGroup();
    // Nothing is drawn until a viewer, a document and a group are all present.
    if (!viewer || !document || !group)
        return;
    CPoolingGroupCharts charts(document, group);
    // Counted on the first drawing only: the bars stay while the group's
    // members change.
    charts.BuildDescriptorMetrics(m_metrics);
    // When GetMetric gives no metric, a titled empty frame is shown instead of a histogram.
    std::unique_ptr<XYChart> chart = NewPoolXYChart();
    if (const CRFMetric* metric = GetMetric())
        charts.DrawDescriptorHistogram(viewer, chart.get(), *metric);
    else
    {
        // No station of the pool could join the group: the empty frame.
        chart->AddTitle(8, QStringLiteral("There is no data available for this chart."),
                        ChartFontName(ChartConstants::ChartMessageFont), 12, kPoolChartNoDataColour,
                        Chart::Transparent, Chart::Transparent)
            ->SetMargin(10, 10, 80, 10);
        viewer->SetChart(chart.get());
        // Clears the image map, so no hot spots from an earlier histogram stay on the notice.
        viewer->SetImageMap({});
    }
    // The chart is released only when the viewer now holds it, so it stays alive for the viewer.
    // Otherwise the unique_ptr deletes it on return.
    if (viewer->GetChart() == chart.get())
        chart.release();
}

// Only switches the viewer's mouse mode, so the next click on the chart zooms. The same holds for
// OnZoomOut.
void CDlgTabPoolChartBaseRF::OnZoomIn()
{
    GetViewer()->SetMouseUsage(CChartViewer::kMouseUsageZoomIn);
}

void CDlgTabPoolChartBaseRF::OnZoomOut()
{
    GetViewer()->SetMouseUsage(CChartViewer::kMouseUsageZoomOut);
}
