/*
 * Draws the members' single-site growth curves for the active pooling group on the base's standard
 * XY chart. A redraw follows only an update that carries a pooling group with the
 * site-growth-curve or pooled-standardisation hint bit. Even then, the group drawn is the
 * document's active one and not the object the update carried.
 */
#include "pooledui/DlgTabPoolChartGroupSites.h"

#include "charts/ChartViewer.h"
#include "charts/PoolingGroupCharts.h"
#include "charts/XYChart.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "project/ViewHints.h"

#include <memory>

CDlgTabPoolChartGroupSites::CDlgTabPoolChartGroupSites(unsigned templateId) : CDlgTabPoolChartBase(templateId)
{
    setWindowTitle(QStringLiteral("Site growth curves"));
}

void CDlgTabPoolChartGroupSites::OnUpdate(CIDocView* sender, unsigned hint, CObject* object)
{
    CDlgTabPoolChartBase::OnUpdate(sender, hint, object);
    if (dynamic_cast<CPoolingGroup*>(object) && (hint & (ViewHint::kSiteGrowthCurves | ViewHint::kPooledStandardisation)) != 0)
        DrawChart(GetViewer());
}

void CDlgTabPoolChartGroupSites::DrawChart(CChartViewer* viewer)
{
    CDocTarnelQOV* document = GetDocument();
    CPoolingGroup* group = document ? document->GetActivePoolingGroup() : nullptr;
    if (!viewer || !group)
        return;
    std::unique_ptr<XYChart> chart = NewPoolXYChart();
    CPoolingGroupCharts(document, group).DrawSiteGrowthCurves(viewer, chart.get());
    // The viewer keeps the chart only if the drawer installed it; otherwise the unique pointer
    // frees it on return.
    if (viewer->GetChart() == chart.get())
        chart.release();
}

QString CDlgTabPoolChartGroupSites::GetSaveFileName() const
{
    return QStringLiteral("Site_growth_curves");
}
