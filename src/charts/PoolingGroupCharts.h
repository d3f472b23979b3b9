#pragma once

// Draws the charts of one pooling group: the pooled growth curve or flood
// frequency curve, and the members' single-site growth curves under the
// pooled one. Made on the stack for a document and a group, it fills a
// chart the caller has created and sized (with its plot area) and keeps
// nothing between calls.
//
// Every drawing takes a viewer that may be null. With a viewer only the
// visible part of the curves is drawn, the x axis follows the viewport and
// the chart is handed to the viewer; without one (report images) the whole
// range is drawn and the caller keeps the chart.

#include "charts/RFMetric.h"
#include "series/FittingCodes.h"

#include <QString>

#include <array>
#include <optional>
#include <span>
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

class CPoolingGroupCharts
{
public:
    // The critical discordancy by the number of members with a value
    // (index: that number - 5, clamped to 0..10).
    static constexpr std::array<double, 11> kCriticalDiscordancy = {1.333, 1.648, 1.917, 2.140, 2.329, 2.491,
                                                                    2.632, 2.757, 2.869, 2.971, 3.0};
    static double CriticalDiscordancy(int memberCount);
    // The short name of a code; empty outside 0 to 7.
    static QString ShortName(int code);
    static QString LongName(int code);

    CPoolingGroupCharts(CDocTarnelQOV* document, CPoolingGroup* group);

    // The pooled growth curve (y in Q / QMED) and the pooled flood frequency
    // curve (in cumecs when the group's QMED is derived), with the group
    // taken as urban or rural; the group's flag and modified state are left
    // as they were.
    void DrawGrowthCurve(CChartViewer* viewer, XYChart* chart, bool urban);
    void DrawPooledFfc(CChartViewer* viewer, XYChart* chart, bool urban);
    void DrawPooledCurve(CChartViewer* viewer, XYChart* chart, bool ffc, bool urban);
    // Every member's single-site growth curve, discordant members dashed,
    // with the pooled growth curve in front.
    void DrawSiteGrowthCurves(CChartViewer* viewer, XYChart* chart);

    // The group's name (cut to 52 characters) and " - urban" or " - rural".
    QString GetSeriesTitle() const;
    // The growth curve of each distribution code (FitGrowthCurve) for the
    // chosen distributions; empty for the others.
    using GroupCurveFits = std::array<std::vector<double>, static_cast<std::size_t>(kDistributionCount)>;
    GroupCurveFits FitGroupCurves();
    // The largest curve value at the largest return period over the chosen
    // distributions and the group's user-defined ones; 0 for none. The
    // second form takes the chosen distributions' curves already fitted.
    double GetMaxCurveValue(bool ffc);
    double GetMaxCurveValue(bool ffc, const GroupCurveFits& fits);
    double GetCurveQuantile(int code, double p1, double p2, double p3, double p4, int returnPeriod, bool ffc);
    // Growth factors to flows (x QMED, x UAF when urban) for an FFC of a
    // group whose QMED is estimated; unchanged otherwise.
    void ScaleToFlows(double* values, int count, bool ffc);
    // The largest member growth factor at the largest return period; the
    // second form over the members' fits on the distribution (FitMember).
    double GetMaxSiteGrowthFactor();
    double GetMaxSiteGrowthFactor(int dist, std::span<const std::array<double, 4>> fits);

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
    // The visible x range: the viewer's viewport, or the whole grid.
    void VisibleRange(CChartViewer* viewer, double& low, double& high);
    // The first and last grid index drawn for the range.
    static void SliceOf(std::span<const double> positions, double low, double high, int& first, int& last);
    // A member's growth-curve fit on the site distribution; false when it
    // fails.
    bool FitMember(int member, int dist, std::array<double, 4>& parameters);
    void AddReturnPeriodLabels(XYChart* chart, double y);

    CDocTarnelQOV* m_document;
    CPoolingGroup* m_group;
    std::optional<const std::vector<CStationScale>*> m_pool;
};
