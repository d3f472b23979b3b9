#pragma once

// The frame every site chart page and view starts its drawing with: a chart
// the size of the viewer (the client less the row of buttons above it) with
// the plot area at (120, 80), W - widthLess wide and H - 180 high for the
// client W x H (a pixel at least each way: a chart too small for these
// margins takes its compact form, XYChart::Layout), in the background given,
// without edges or grid lines.

#include "charts/ChartColour.h"
#include "charts/SingleSiteCharts.h"

class CChartViewer;
class XYChart;

// The client height the plot area is measured from: the viewer and the
// 20-pixel row of buttons above it.
inline constexpr int kSiteChartButtonRow = 20;

XYChart* MakeSiteChartFrame(const CChartViewer& viewer, int widthLess, ChartColour background);

// The part of the full x range the viewer shows.
ChartViewWindow SiteChartViewWindow(const CChartViewer& viewer);

// Gives up a chart the builder did not hand to the viewer.
void ReleaseSiteChart(const CChartViewer& viewer, XYChart* chart);
