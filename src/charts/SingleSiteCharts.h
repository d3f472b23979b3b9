#pragma once

// The charts of one station: its frequency chart (the annual maxima against
// the reduced variate with one fitted curve per chosen fitting, the bootstrap
// band and the return-period markers) and the bar charts of its annual-maximum
// and peaks-over-threshold series.
//
// A builder is made on the stack for one drawing with the document and the
// station, both borrowed. The caller makes the XYChart with its plot area.
// Every builder takes the viewer as a nullable pointer: without one (the
// report writer) the whole range is drawn, no tool tips are set and nothing
// is handed over, and the caller keeps the chart; with one the chart is given
// to the viewer, which owns it from then on.
//
// Drawing never changes the document or its records.

#include "charts/ChartColour.h"

#include <QString>

#include <span>
#include <vector>

class CChartViewer;
class CDocTarnelQOV;
class CStation;
class ChartLayer;
class XYChart;

// The visible part of a chart's full x range, as a viewer's view port gives
// it: the left edge and the width as fractions of the full range.
struct ChartViewWindow
{
    double left = 0.0;
    double width = 1.0;

    bool IsFull() const { return left <= 0.0 && left + width >= 1.0; }
};

// The value at a view-port fraction of the full range low..high.
double ChartViewPortValue(double low, double high, double fraction);
// The slice of ascending positions a chart shows for the x range xmin..xmax:
// from floor(bSearch(xmin)) to ceil(bSearch(xmax)), both inclusive; first >
// last when there are no positions.
struct ChartIndexWindow
{
    int first = 0;
    int last = -1;
};
ChartIndexWindow ChartVisibleWindow(std::span<const double> sortedPositions, double xmin, double xmax);

// The Gumbel reduced variate of the non-exceedance probability whose logistic
// reduced variate is y.
double LogisticToGumbelVariate(double y);

class CSingleSiteCharts
{
public:
    // The single-site standardisation modes of the frequency chart.
    static constexpr int kModeByMean = 0;   // Q/QBAR
    static constexpr int kModeByQmed = 1;   // Q/QMED
    static constexpr int kModeByValue = 2;  // Q/Q[scale] (any mode not 0, 1 or 3)
    static constexpr int kModeFlows = 3;    // cumecs

    static constexpr ChartColour kAmaxColour = 0x0078FF;
    static constexpr ChartColour kGuideColour = 0xCCCCCC;
    static constexpr ChartColour kBandColour = 0xB4F4F986;
    static constexpr ChartColour kBarBlue = 0x3D86FF;
    static constexpr ChartColour kBarRed = 0xFF3D3D;
    static constexpr ChartColour kNoDataColour = 0xFF573D;

    CSingleSiteCharts(CDocTarnelQOV* document, CStation* station);

    // The view window the chart shows: the viewer's view port, else the whole
    // range (or the window set for the next drawing).
    void SetViewWindow(const ChartViewWindow& window) { m_window = window; }

    // The frequency chart in mode (kMode...); scale divides the values only in
    // a mode other than 0, 1 and 3 (0 counts as 1).
    void BuildFrequencyChart(CChartViewer* viewer, XYChart* chart, int mode, float scale);
    void BuildFloodFrequencyCurve(CChartViewer* viewer, XYChart* chart) { BuildFrequencyChart(viewer, chart, 3, 0.0f); }
    void BuildGrowthCurve(CChartViewer* viewer, XYChart* chart) { BuildFrequencyChart(viewer, chart, 1, 1.0f); }
    // What the frequency chart of mode divides the flows by: 1 for flows,
    // the mean or QMED of the annual maxima, else scale (1 when it is not
    // above 0, or when the mean or QMED fails).
    float GetChartDivisor(int mode, float scale) const;
    // In the project's single-site standardisation mode.
    void BuildProjectFrequencyChart(CChartViewer* viewer, XYChart* chart);

    // The annual maxima divided by scale against their plotting positions on
    // the project's reduced variate, windowed to xmin..xmax, as the scatter
    // layer "AMAX". With first set, boundary and largest become the largest
    // position and value; otherwise each is raised when larger. False without
    // values or positions.
    bool AddAnnualMaximaPoints(XYChart* chart, bool first, float scale, double xmin, double xmax, double& boundary,
                               double& largest, bool withToolTips, int mode);
    // The curve of distribution code fitted by method (variant: the moments'
    // skewness correction) at the curve grid's window first..last, solid up to
    // boundary and dashed beyond. False when the core gives no quantiles.
    bool AddFittedCurve(XYChart* chart, ChartLayer* layer, int code, int variant, int method, int first, int last,
                        float scale, double boundary, int mode);
    // The bootstrap band and its caption; false when nothing is drawn.
    bool AddConfidenceBand(XYChart* chart);
    // The largest quantile at the largest return period over the L-moment,
    // L-median and moment fits chosen (never maximum likelihood), in mode,
    // raised by the last upper bound when the percentile band is shown.
    double GetLargestPlottedValue(float scale, int mode);

    // The bar charts of the annual-maximum and peaks-over-threshold series.
    void BuildAMTimeSeries(CChartViewer* viewer, XYChart* chart);
    void BuildPOTTimeSeries(CChartViewer* viewer, XYChart* chart);

    // After a frequency chart: the percentile band was asked for a record
    // too short to have one. The caller tells the user (a view on a
    // document hint); without a viewer the builder has logged it.
    bool IsShortRecord() const { return m_shortRecord; }
    // The names of the curves that could not be fitted, in drawing order.
    const std::vector<QString>& GetFailedCurves() const { return m_failedCurves; }

    static QString ShortRecordMessage();
    // "GEV - LMOM", "P3 - MOM (WRC)".
    static QString CurveName(int code, int method, int variant);

private:
    void AddMarkers(XYChart* chart, double largestPlotted);
    void AddTitle(XYChart* chart) const;
    void AddNoDataTitle(XYChart* chart) const;
    void AddTimeSeriesFrame(XYChart* chart) const;
    bool IsConfidenceFittingChosen() const;
    // The factor that takes the bootstrap's values (flows divided by the
    // project's single-site standardisation factor) to flows divided by the
    // chart's divisor.
    double BootstrapToChartFactor(float divisor) const;

    CDocTarnelQOV* m_document;
    CStation* m_station;
    ChartViewWindow m_window;
    float m_divisor = 1.0f;  // of the frequency chart being drawn
    bool m_shortRecord = false;
    std::vector<QString> m_failedCurves;
};

// The frame both builders' frequency charts share: the x axis over the full
// curve range, the title, and the return-period markers at y = largest / 20.
namespace frequency_chart
{
// The full curve range of the reduced variate, -(curve start) to the
// largest, and the part of it that the view window shows.
struct CXRange
{
    double fullLow = 0.0;
    double fullHigh = 0.0;
    double shownLow = 0.0;
    double shownHigh = 0.0;
};
CXRange GetXRange(CDocTarnelQOV& document, const ChartViewWindow& window);
// The curve grid's probabilities first..last, or none when that window is
// empty or past the grid.
std::vector<double> GetCurveProbabilities(CDocTarnelQOV& document, int first, int last);
void SetReducedVariateAxis(CDocTarnelQOV& document, XYChart* chart);
void AddStationTitle(XYChart* chart, const CStation& station);
void AddReturnPeriodMarkers(CDocTarnelQOV& document, XYChart* chart, double largestPlotted);
// Title "Q/QMED" and the like from the printf form with the letter Q twice.
QString GrowthTitle(const char* format, double value = 0.0);
// The dashed grey line at x (the 2-year reduced variate) or y = 1.
void AddGuideMark(XYChart* chart, bool vertical, double value);
// A linear x axis that shows only the view window of the full range
// low..high (nothing changes for the whole range).
void ShowViewWindow(XYChart* chart, double low, double high, const ChartViewWindow& window);
// Gives the chart and its image map (with the template extra) to the viewer.
void HandOver(CChartViewer* viewer, XYChart* chart, const QString& extra = {});
}  // namespace frequency_chart

// The bars of a time series (water years, or peaks on a date axis), every
// one visible and wholly inside the plot area on every road the chart takes.
namespace time_series_chart
{
// The narrowest bar drawn, in pixels.
constexpr int kMinBarWidth = 2;
// The number of slots the x axis shows: the view window's part of the full
// range low..high in units (one a bar), plus the half unit at either end.
double ShownSlots(double low, double high, double unit, const ChartViewWindow& window);
// Sets the bars width pixels wide, or kMinBarWidth when that is less, and
// keeps half a slot of the shown axis free at each end of it (slotCount as
// ShownSlots gives it; 1 or less leaves the ends alone), never less than
// half a bar and two pixels, so that a pixel stays free between the axis
// line and the outer bars. Layers are clipped to the plot area.
void FitBars(XYChart* chart, ChartLayer* bars, int width, double slotCount);
}  // namespace time_series_chart
