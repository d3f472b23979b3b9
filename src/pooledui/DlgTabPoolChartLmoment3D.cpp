/*
 * Draws the L-moment ratios of the active pooling group as one 3-D scatter chart. Like the 2-D
 * page, it redraws on an update that carries a pooling group with the L-moment hint bit. The chart
 * is the page's size less two kViewerTop rows.
 */
#include "pooledui/DlgTabPoolChartLmoment3D.h"

#include "charts/ChartViewer.h"
#include "charts/PoolingGroupCharts.h"
#include "charts/ThreeDScatterChart.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "project/ViewHints.h"

#include <memory>

CDlgTabPoolChartLmoment3D::CDlgTabPoolChartLmoment3D(unsigned templateId) : CDlgTabPoolChartBase(templateId)
{
    setWindowTitle(QStringLiteral("L-moments (3D)"));
}

void CDlgTabPoolChartLmoment3D::OnUpdate(CIDocView* sender, unsigned hint, CObject* object)
{
    CDlgTabPoolChartBase::OnUpdate(sender, hint, object);
    if (dynamic_cast<CPoolingGroup*>(object) && (hint & ViewHint::kGroupLmoments) != 0)
        DrawChart(GetViewer());
}

void CDlgTabPoolChartLmoment3D::DrawChart(CChartViewer* viewer)
{
    CDocTarnelQOV* document = GetDocument();
    CPoolingGroup* group = document ? document->GetActivePoolingGroup() : nullptr;
    if (!viewer || !group)
        return;
    const int w = ClientWidth();
    const int h = ClientHeight() - 2 * kViewerTop;
    auto chart = std::make_unique<ThreeDScatterChart>(w, h, 0xFFFFFF, Chart::Transparent);
    // The region is centred in the chart, with both horizontal extents 240 less than half the
    // width and a height of h less 320; a 1000 x 700 chart gives 260, 260 and 380.
    chart->SetPlotRegion(w / 2, h / 2, w / 2 - 240, w / 2 - 240, h - 320);
    CPoolingGroupCharts(document, group).DrawLmoments3D(viewer, chart.get());
    if (viewer->GetChart() == chart.get())
        chart.release();
}

QString CDlgTabPoolChartLmoment3D::GetSaveFileName() const
{
    return QStringLiteral("3D_L-moments");
}
