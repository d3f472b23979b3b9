/*
 * Draws the flood seasonality of the document's active pooling group on a polar chart sized to the
 * page. OnUpdate first lets the base store the group. It then redraws only when the document has
 * an active group and the seasonality hint bit is set. DrawChart builds the chart and hands it to
 * the group's chart drawer, which may install it in the viewer.
 */
#include "pooledui/DlgTabPoolChartFS.h"

#include "charts/ChartViewer.h"
#include "charts/PoolingGroupCharts.h"
#include "charts/PolarChart.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "project/ViewHints.h"

#include <memory>

CDlgTabPoolChartFS::CDlgTabPoolChartFS(unsigned templateId) : CDlgTabPoolChartBase(templateId)
{
    setWindowTitle(QStringLiteral("Flood seasonality"));
}

void CDlgTabPoolChartFS::OnUpdate(CIDocView* sender, unsigned hint, CObject* object)
{
    CDlgTabPoolChartBase::OnUpdate(sender, hint, object);
    // The object need not be a group: the active one is drawn.
    CDocTarnelQOV* document = GetDocument();
    if (document && document->GetActivePoolingGroup() && (hint & ViewHint::kGroupSeasonality) != 0)
        DrawChart(GetViewer());
}

void CDlgTabPoolChartFS::DrawChart(CChartViewer* viewer)
{
    CDocTarnelQOV* document = GetDocument();
    CPoolingGroup* group = document ? document->GetActivePoolingGroup() : nullptr;
    if (!viewer || !group)
        return;
    const int w = ClientWidth();
    const int h = ClientHeight() - kViewerTop;
    auto chart = std::make_unique<PolarChart>(w, h, 0xFFFFFF, Chart::Transparent);
    // The plot is centred in the chart area, with a radius of half the area's height less 120; an
    // area 600 high gives a centre at height 300 and a radius of 180.
    chart->SetPlotArea(w / 2, h / 2, h / 2 - 120, 0xFFFFFF, Chart::Transparent, 1);
    CPoolingGroupCharts(document, group).DrawSeasonality(viewer, chart.get());
    if (viewer->GetChart() == chart.get())
        chart.release();
}

QString CDlgTabPoolChartFS::GetSaveFileName() const
{
    return QStringLiteral("Flood_Seasonality");
}
