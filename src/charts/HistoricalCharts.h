#pragma once

// The charts of a station's historical flood data: the historical frequency
// chart (annual maxima and historical floods with the generalised logistic
// curve fitted to both by maximum likelihood, the band of the fit and the
// return-period markers) and the time series of the largest flow of each
// water year. Made on the stack for one drawing with the document and the
// station (both borrowed); the viewer may be null, as for CSingleSiteCharts.
// Drawing never changes the document or its records.

#include "charts/SingleSiteCharts.h"
#include "series/ParameterSet.h"

class CHistoricalCharts
{
public:
    static constexpr ChartColour kHistoricBar = 0xFF603D;
    // The largest plotted value before a drawing sets it.
    static constexpr double kInitialLargestValue = 2.0;

    CHistoricalCharts(CDocTarnelQOV* document, CStation* station);

    void SetViewWindow(const ChartViewWindow& window) { m_window = window; }

    void BuildHistoricFrequencyChart(CChartViewer* viewer, XYChart* chart);
    // The number of bars drawn (0 with the no-data message).
    int BuildHistoricTimeSeries(CChartViewer* viewer, XYChart* chart);

    // The combined sample of the method against its plotting positions, as
    // the scatter layer "AMAX"; with method 2 the annual maxima above the
    // perception threshold / scale are left out. False for an empty sample.
    bool AddSamplePoints(XYChart* chart, bool first, float scale, int method, double xmin, double xmax);
    // The band of the fit from the first position at or above 0; false when
    // nothing is drawn.
    bool AddConfidenceBand(XYChart* chart);
    // "GL - MLE" of the stored fit at the curve grid's window first..last.
    bool AddFittedCurve(XYChart* chart, ChartLayer* layer, int first, int last);
    // The stored fit's quantile at the largest return period; 0 when the fit
    // failed or the quantile is not above 0.
    double GetLargestPlottedValue() const;

    const ParameterSet& GetFit() const { return m_fit; }
    double GetLargestPosition() const { return m_largestPosition; }
    double GetLargestValue() const { return m_largestValue; }

private:
    CDocTarnelQOV* m_document;
    CStation* m_station;
    int m_chartOption = 0;
    float m_standardisingValue = 1.0f;
    double m_largestPosition = 0.0;
    ParameterSet m_fit;
    int m_standardiseMode = 0;
    double m_largestValue = kInitialLargestValue;
    ChartViewWindow m_window;
};
