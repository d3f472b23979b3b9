/*
 * Draws the two L-moment ratio diagrams of the active pooling group into one multi-chart. A redraw
 * follows only an update that carries a pooling group with the L-moment hint bit, and the diagrams
 * are always those of the document's active group.
 */
#include "pooledui/DlgTabPoolChartLmoment2D.h"

#include "charts/ChartViewer.h"
#include "charts/PoolingGroupCharts.h"
#include "charts/MultiChart.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "project/ViewHints.h"

#include <memory>

CDlgTabPoolChartLmoment2D::CDlgTabPoolChartLmoment2D(unsigned templateId) : CDlgTabPoolChartBase(templateId)
{
    setWindowTitle(QStringLiteral("L-moments"));
}

void CDlgTabPoolChartLmoment2D::OnUpdate(CIDocView* sender, unsigned hint, CObject* object)
{
    CDlgTabPoolChartBase::OnUpdate(sender, hint, object);
    if (dynamic_cast<CPoolingGroup*>(object) && (hint & ViewHint::kGroupLmoments) != 0)
        DrawChart(GetViewer());
}

void CDlgTabPoolChartLmoment2D::DrawChart(CChartViewer* viewer)
{
    CDocTarnelQOV* document = GetDocument();
    CPoolingGroup* group = document ? document->GetActivePoolingGroup() : nullptr;
    if (!viewer || !group)
        return;
    // The two diagrams belong to the multi-chart.
    auto chart = std::make_unique<MultiChart>(ClientWidth(), ClientHeight() - 2 * kViewerTop, 0xFFFFFF,
                                              Chart::Transparent);
    // The multi-chart is as wide as the page and two kViewerTop rows shorter than it, and the
    // drawer lays out both diagrams inside it.
    CPoolingGroupCharts(document, group).DrawLmomentDiagrams(viewer, chart.get());
    // Ownership passes to the viewer only when it holds this chart; otherwise the chart is deleted
    // on return.
    if (viewer->GetChart() == chart.get())
        chart.release();
}

QString CDlgTabPoolChartLmoment2D::GetSaveFileName() const
{
    return QStringLiteral("L-moments");
}
