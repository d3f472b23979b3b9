#pragma once

// Draws the charts of one pooling group. A chart page, a chart view or the
// report writer makes one for the project and a group, has it fill a chart it
// has made and sized, and drops it again; it keeps nothing between calls.
//
// Every drawing takes a viewer that may be null. With a viewer the chart is
// handed to it at the end (the viewer then owns the chart) together with the
// image map of its tool tips; without one (report images) the caller keeps
// the chart and writes it.

#include "charts/RFMetric.h"
#include "series/Object.h"

#include <optional>
#include <vector>

class CChartViewer;
class CDocTarnelQOV;
class CPoolingGroup;
class CStation;
class CStationScale;
class MultiChart;
class PolarChart;
class ThreeDScatterChart;
class XYChart;

class CPoolingGroupCharts : public CObject
{
public:
    // Both are borrowed.
    CPoolingGroupCharts(CDocTarnelQOV* document, CPoolingGroup* group);

    // --- L-moment ratio and flood seasonality charts
    // The two L-moment ratio diagrams side by side (L-skewness against L-CV
    // and against L-kurtosis) as two XY charts the multi-chart owns.
    void DrawLmomentDiagrams(CChartViewer* viewer, MultiChart* chart);
    // The same three ratios in one 3-D scatter chart.
    void DrawLmoments3D(CChartViewer* viewer, ThreeDScatterChart* chart);
    // Each member's flood seasonality on a polar chart of the year: the mean
    // date as the angle, the concentration as the radius.
    void DrawSeasonality(CChartViewer* viewer, PolarChart* chart);

    // --- Catchment-descriptor histograms
    // Fills an empty map with the seven descriptor metrics of the document's
    // method year over the eligible stations; a map that holds anything, or
    // a pool without an eligible station, is left as it is.
    void BuildDescriptorMetrics(CDescriptorMetricMap& metrics);
    // The station-pool records that could join the group, in pool order:
    // below the group's URBEXT limit (or rural by its URBEXT year when the
    // limit is 0) and, with "only suitable for pooling", suitable for
    // pooling and for QMED. None without a group or a pool.
    std::vector<const CStationScale*> GetEligibleStations();
    // One metric as a bar chart with the members and the site of interest
    // marked on the x axis.
    void DrawDescriptorHistogram(CChartViewer* viewer, XYChart* chart, const CRFMetric& metric);
    // The station's value of the metric's descriptor; -1 when it is absent
    // (or the station has no descriptors).
    double GetDescriptorValue(const CStation* station, const CRFMetric& metric) const;

    // The station pool the eligible stations are read from, in place of the
    // frame state's (tests); null stands for no pool.
    void SetStationPool(const std::vector<CStationScale>* pool) { m_pool = pool; }

private:
    const std::vector<CStationScale>* StationPool() const;

    CDocTarnelQOV* m_document;
    CPoolingGroup* m_group;
    std::optional<const std::vector<CStationScale>*> m_pool;
};
