/*
 * Draws a pooling group's growth curve or, when the flag is set, its flood frequency curve, and
 * shows a cursor readout of each enabled distribution. An update that carries a pooling group with
 * a curve, standardisation or fitting-selection hint shows that group and rebuilds the readout
 * tables before redrawing, so mouse moves read tables that match the chart. Mouse moves over the
 * plot area reach TrackCursor, which reads flows on the flood frequency curve and growth factors
 * otherwise.
 */
#include "pooledui/FVChartGroupGrowthBase.h"

#include "charts/ChartCursorReadout.h"
#include "charts/ChartViewer.h"
#include "charts/PoolingGroupCharts.h"
#include "charts/XYChart.h"
#include "pooling/PoolingGroup.h"
#include "pooling/UrbanAdjustmentStrategy.h"
#include "project/DocTarnelQOV.h"
#include "project/ViewHints.h"
#include "series/FittingCodes.h"

#include <fmt/format.h>

#include <algorithm>

namespace
{
// The plot area of the pooled curve views in a client of W x H.
constexpr int kGroupChartPlotLeft = 120;
constexpr int kGroupChartPlotTop = 60;
constexpr int kGroupChartPlotWidthLess = 280;
constexpr int kGroupChartPlotHeightLess = 180;
// The chart is the client less its top 20 pixels.
constexpr int kGroupChartTopRow = 20;
// The growth factor that scales the flows is the 1000-year one.
constexpr int kGroupReadoutScalePeriod = 1000;
}  // namespace

CFVChartGroupGrowthBase::CFVChartGroupGrowthBase(unsigned templateId, bool floodFrequencyCurve, QWidget* parent)
    : CFVChartBaseFrequency(templateId, parent), m_floodFrequencyCurve(floodFrequencyCurve)
{
    // The viewer's plot-area mouse signal drives the readout from construction on.
    connect(GetViewer(), &CChartViewer::MouseMovePlotArea, this, &CFVChartGroupGrowthBase::OnMouseMovePlotArea);
}

void CFVChartGroupGrowthBase::OnInitialUpdate()
{
    CFVChartBaseFrequency::OnInitialUpdate();
    if (CDocTarnelQOV* document = GetDocument())
        GetViewer()->SetFullRange(QStringLiteral("x"), -document->GetCurveStart(), document->GetMaxReducedVariate());
    GetZoomInButton()->setToolTip(QStringLiteral("Zoom in"));
    GetZoomOutButton()->setToolTip(QStringLiteral("Zoom out"));
}

void CFVChartGroupGrowthBase::OnUpdate(CIDocView* sender, unsigned hint, CObject* object)
{
    // A hint the view ignores stops here, before even the base's update runs.
    if (IgnoresHint(hint, object))
        return;
    CFVChartBaseFrequency::OnUpdate(sender, hint, object);
    if (!dynamic_cast<CPoolingGroup*>(object))
        return;
    // A change of the pooled distribution selection redraws too, so that no
    // curve of a distribution no longer chosen stays on the chart.
    if ((hint & (ViewHint::kGroupCurves | ViewHint::kPooledStandardisation | ViewHint::kPooledFittingSelection)) == 0)
        return;
    ShowGroupOfHint(object);
    BuildReadoutTables();
    DrawChart(GetViewer());
}

void CFVChartGroupGrowthBase::DrawChart(CChartViewer* viewer)
{
    CDocTarnelQOV* document = GetDocument();
    CPoolingGroup* group = GetShownGroup();
    if (!viewer || !document || !group)
        return;
    // The common chart frame: the client is the viewer and the row above it.
    const int width = viewer->width();
    // The 20-pixel row is added back only to size the plot area, so a viewer of 800 x 500 gives a
    // chart of 800 x 500 with a plot of 520 x 340 at (120, 60).
    const int height = viewer->height() + kGroupChartTopRow;
    auto* chart = new XYChart(width, height - kGroupChartTopRow, 0xFFFFFF, Chart::Transparent, 0);
    // Both plot sizes are kept at 1 or more for very small viewers.
    chart->SetPlotArea(kGroupChartPlotLeft, kGroupChartPlotTop, std::max(1, width - kGroupChartPlotWidthLess),
                       std::max(1, height - kGroupChartPlotHeightLess), GetBackgroundColour(), Chart::AutoColour,
                       Chart::Transparent, Chart::Transparent, Chart::Transparent);
    CPoolingGroupCharts charts(document, group);
    if (m_floodFrequencyCurve)
        charts.DrawPooledFfc(viewer, chart, group->GetUrbanAdjustment());
    else
        charts.DrawGrowthCurve(viewer, chart, group->GetUrbanAdjustment());
    // The drawer may install the chart in the viewer, which then keeps it; otherwise it is deleted
    // here.
    if (viewer->GetChart() != chart)
        delete chart;
}

void CFVChartGroupGrowthBase::BuildReadoutTables()
{
    // All three tables are cleared first, so a missing document or group leaves them empty and the
    // readout shows no lines.
    m_labels.clear();
    m_growthFactors.clear();
    m_flows.clear();
    CDocTarnelQOV* document = GetDocument();
    CPoolingGroup* group = GetShownGroup();
    if (!document || !group)
        return;
    const std::vector<double> years = document->GetReturnPeriods(0);
    const std::vector<double> probabilities = document->GetReturnPeriods(1);
    // Labels come from the first period list and carry no decimals, so 100 becomes "100 yr"; curve
    // values are taken at the second list.
    for (const double period : years)
        m_labels.push_back(QString::fromStdString(fmt::format("{:.0f} yr", period)));
    for (int code = 0; code < kDistributionCount; ++code)
    {
        if (!document->IsGroupDistributionEnabled(code))
            continue;
        // The 1000-year factor is read first because the urban strategy scales flows by it.
        const double growth1000 = group->GetGrowthFactor(code, kGroupReadoutScalePeriod);
        CUrbanAdjustmentStrategy* strategy = group->GetUrbanStrategy();
        std::vector<double> values = group->EvaluateGrowthCurve(code, probabilities);
        // A distribution whose curve evaluates to nothing is left out of both tables.
        if (values.empty())
            continue;
        const QString name = CPoolingGroupCharts::ShortName(code);
        m_growthFactors[name] = values;
        // The growth table took a copy before scaling, so it keeps the unscaled factors; without a
        // strategy the flows equal the factors.
        if (strategy)
            strategy->ScaleValues(values.data(), static_cast<int>(values.size()), growth1000, false);
        m_flows[name] = std::move(values);
    }
}

void CFVChartGroupGrowthBase::TrackCursor(XYChart* chart, int x, int)
{
    CDocTarnelQOV* document = GetDocument();
    if (!chart || !document)
        return;
    // The curve kind picks the table, so the readout shows flows on the flood frequency curve and
    // growth factors on the growth curve.
    const std::map<QString, std::vector<double>>& table = m_floodFrequencyCurve ? m_flows : m_growthFactors;
    std::vector<ChartReadoutLine> lines;
    for (int code = 0; code < kDistributionCount; ++code)
    {
        if (!document->IsGroupDistributionEnabled(code))
            continue;
        const QString name = CPoolingGroupCharts::ShortName(code);
        // A distribution whose curve could not be evaluated has no line.
        const auto found = table.find(name);
        // Each line points into the stored table, which stays valid until the next rebuild.
        if (found != table.end())
            lines.push_back(ChartReadoutLine{name, &found->second});
    }
    DrawCursorReadout(*chart, *GetViewer(), x, m_labels, lines);
}

void CFVChartGroupGrowthBase::OnMouseMovePlotArea()
{
    CChartViewer* viewer = GetViewer();
    // A chart that is not an XY chart reaches TrackCursor as null, so nothing is drawn; the y
    // position is not used.
    TrackCursor(dynamic_cast<XYChart*>(viewer->GetChart()), viewer->GetPlotAreaMouseX(), viewer->GetPlotAreaMouseY());
}
