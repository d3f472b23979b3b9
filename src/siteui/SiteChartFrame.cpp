/*
 * Builds the empty XYChart every site chart starts from and frees charts not handed to the viewer.
 * The plot height counts the button row: for an 800 x 600 viewer and widthLess 200, the plot area
 * is at (120, 80), 600 wide and 440 high (620 - 180).
 */
#include "siteui/SiteChartFrame.h"

#include "charts/ChartViewer.h"
#include "charts/XYChart.h"

#include <algorithm>

namespace
{
constexpr int kSiteChartPlotLeft = 120;
constexpr int kSiteChartPlotTop = 80;
constexpr int kSiteChartPlotHeightLess = 180;
}  // namespace

XYChart* MakeSiteChartFrame(const CChartViewer& viewer, int widthLess, ChartColour background)
{
    const int width = std::max(1, viewer.width());
    const int height = std::max(1, viewer.height());
    const int clientHeight = height + kSiteChartButtonRow;
    auto* chart = new XYChart(width, height, 0xFFFFFF, Chart::Transparent, 0);
    chart->SetPlotArea(kSiteChartPlotLeft, kSiteChartPlotTop, std::max(1, width - widthLess),
                       std::max(1, clientHeight - kSiteChartPlotHeightLess), background, Chart::AutoColour,
                       Chart::Transparent, Chart::Transparent, Chart::Transparent);
    return chart;
}

ChartViewWindow SiteChartViewWindow(const CChartViewer& viewer)
{
    return ChartViewWindow{viewer.GetViewPortLeft(), viewer.GetViewPortWidth()};
}

void ReleaseSiteChart(const CChartViewer& viewer, XYChart* chart)
{
    // A chart the viewer already shows is left to it.
    if (viewer.GetChart() != chart)
        delete chart;
}
