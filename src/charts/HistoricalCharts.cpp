/*
 * Builds two charts from a station's historical data into a given XYChart and hands each to the
 * viewer through frequency_chart::HandOver. The frequency chart reads its settings from the
 * document and stores the fit it gets from CHistoricData. It then adds the sample scatter, the
 * optional band and the fitted curve. AddSamplePoints must run before AddFittedCurve, because it
 * sets m_largestPosition, where the curve changes colour. The fit must be stored before
 * GetLargestPlottedValue and AddFittedCurve read it. The time series merges annual maxima and
 * historical values into one bar per water year, trimmed to the view window m_window.
 */
#include "charts/HistoricalCharts.h"

#include "charts/ChartFormat.h"
#include "charts/ChartPalette.h"
#include "charts/ChartViewer.h"
#include "charts/XYChart.h"
#include "charts/colour/ShadedColour.h"
#include "project/DocTarnelQOV.h"
#include "series/AnnualMaxima.h"
#include "series/FittingCodes.h"
#include "series/HistoricData.h"
#include "series/HistoricLikelihood.h"
#include "series/StationValue.h"
#include "stations/Station.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace
{

// One bar of the historical time series.
struct HistoricYearBar
{
    double flow = 0.0;
    bool historic = false;
    // Set from the value's own rejected flag; such a year is drawn as a zero-height bar.
    bool rejected = false;
    // True when the date falls in a rejected period of the annual maxima; the bar is drawn red
    // unless it is historic.
    bool inRejectedPeriod = false;
};

}  // namespace

CHistoricalCharts::CHistoricalCharts(CDocTarnelQOV* document, CStation* station)
    : m_document(document), m_station(station)
{
}

void CHistoricalCharts::BuildHistoricFrequencyChart(CChartViewer* viewer, XYChart* chart)
{
    // Does nothing without a document, a station or a chart; the viewer is passed on to HandOver
    // as it is.
    if (m_document == nullptr || m_station == nullptr || chart == nullptr)
        return;
    CDocTarnelQOV& document = *m_document;
    const frequency_chart::CXRange range = frequency_chart::GetXRange(document, m_window);
    chart->SetClipping(0);
    // Flows and growth factors are never negative: a curve's tail below 0
    // is cut at the bottom of the plot.
    chart->YAxis()->SetAutoScaleFloor(0);
    const bool keepRejected = document.GetUseRejectedPeriods() != 0;
    CHistoricData& historic = *m_station->GetHistoricData();
    m_chartOption = document.GetHistoricChartOption();
    m_standardiseMode = document.GetHistoricStandardiseMode();
    m_standardisingValue = document.GetSiteStandardisationValue(m_station);

    // The vertical axis by the standardisation.
    if (m_standardiseMode == CDocTarnelQOV::kNotStandardised)
    {
        chart->YAxis()->SetTitle(QStringLiteral("Cumecs"), QStringLiteral("Arial"), 8);
        // This 0 reaches FitWithHistoricData and AddSamplePoints, and AddSamplePoints treats any
        // scale not above 0 as 1.
        m_standardisingValue = 0.0f;
    }
    else
    {
        frequency_chart::AddGuideMark(chart, false, document.GetReducedVariateAtT2());
        if (m_standardiseMode == CDocTarnelQOV::kStandardiseByMedian)
        {
            chart->YAxis()->SetTitle(frequency_chart::GrowthTitle("MED"), QStringLiteral("Arial"), 8);
            frequency_chart::AddGuideMark(chart, true, 1.0);
        }
        else
            chart->YAxis()->SetTitle(frequency_chart::GrowthTitle("", m_standardisingValue), QStringLiteral("Arial"),
                                     8);
    }

    // Stored in m_fit before the steps below that read it.
    m_fit = historic.FitWithHistoricData(m_chartOption, nullptr, keepRejected, m_standardisingValue);

    // With first set to true, the largest position and value are reset to this sample's.
    AddSamplePoints(chart, true, m_standardisingValue, m_chartOption, range.shownLow, range.shownHigh);
    if (document.GetHistoricChartSetting() != 0)
        AddConfidenceBand(chart);

    // The fitted curve over the visible part of the curve grid.
    const std::vector<double> positions = document.GetCurvePositions();
    // window.first..last index the visible slice of the curve grid. When first > last nothing is
    // visible and the line layer gets no x data.
    const ChartIndexWindow window = ChartVisibleWindow(positions, range.shownLow, range.shownHigh);
    // Reads m_fit, so it must follow the fit; the value goes to AddReturnPeriodMarkers below.
    const double largestPlotted = GetLargestPlottedValue();
    ChartLayer* curves = chart->AddLineLayer();
    curves->SetLineWidth(2);
    if (window.first <= window.last)
        curves->SetXData(std::vector<double>(positions.begin() + window.first, positions.begin() + window.last + 1));
    // The curve is drawn only when the GL fitting option is selected in the document; otherwise
    // the line layer stays empty.
    if (document.GetSelectedFittingOption(kDistributionGL) != 0)
        AddFittedCurve(chart, curves, window.first, window.last);

    frequency_chart::SetReducedVariateAxis(document, chart);
    frequency_chart::ShowViewWindow(chart, range.fullLow, range.fullHigh, m_window);
    frequency_chart::AddStationTitle(chart, *m_station);
    ChartLegend* legend = chart->AddLegend(chart->Width() - 80, 80, true, QStringLiteral("Arial"), 8);
    legend->SetBackground(Chart::Transparent, Chart::Transparent);
    legend->SetKeyBorder(Chart::KeyOwnColour);
    legend->SetAlignment(9);

    // The return-period markers, the last layer, and the tool tips.
    frequency_chart::AddReturnPeriodMarkers(document, chart, largestPlotted);
    // This is the tool-tip format for the image map. Units are appended only to unstandardised
    // flows, since growth factors have none.
    const QString extra = m_standardiseMode == CDocTarnelQOV::kNotStandardised
                              ? QStringLiteral("title='[{dataSetName}] {value|2}") + QString::fromUtf8(" m\u00B3/s'")
                              : QStringLiteral("title='[{dataSetName}] {value|2}'");
    frequency_chart::HandOver(viewer, chart, extra);
}

bool CHistoricalCharts::AddSamplePoints(XYChart* chart, bool first, float scale, int method, double xmin,
                                        double xmax)
{
    // Catches 0, negative values and NaN, so an unstandardised call (scale 0) plots with scale 1.
    if (!(scale > 0.0f))
        scale = 1.0f;
    CHistoricData& historic = *m_station->GetHistoricData();
    const int useRejected = m_document->GetUseRejectedPeriods();
    const CHistoricData::CombinedSample sample = historic.GetCombinedSample(method, scale, useRejected);
    if (sample.empty())
        return false;
    // The historical positions exist on the logistic scale only.
    const std::vector<float> positions = historic.GetPlottingPositions(method, 0, sample, scale, useRejected);
    // A sample without positions still counts as present: the call returns true with no layer
    // drawn and the largest values unchanged.
    if (positions.empty())
        return true;
    const bool gumbel = m_document->GetReducedVariate() == 1;
    // Dividing by the scale puts the threshold on the same scale as the sample values.
    const double threshold = historic.GetPerceptionThreshold() / scale;

    std::vector<double> x;
    std::vector<double> y;
    std::size_t p = 0;
    for (const CHistoricData::SampleValue& entry : sample)
    {
        // Only plotted entries take a position, so the loop stops once the positions run out.
        if (p >= positions.size())
            break;
        // With the event-only method, systematic values above the threshold take no position. For
        // example, values 5, 12 and 30 with threshold 10, where 30 is not systematic: 12 is
        // skipped, and 5 and 30 get positions 0 and 1.
        if (method == CHistoricData::kMethodEventOnly && entry.origin == CHistoricData::kOriginSystematic &&
            entry.value > threshold)
            continue;
        const double position = positions[p++];
        // Positions are on the logistic scale; with the Gumbel reduced variate (setting 1), each
        // one is converted.
        x.push_back(gumbel ? LogisticToGumbelVariate(position) : position);
        y.push_back(entry.value);
    }
    const double lastPosition =
        gumbel ? LogisticToGumbelVariate(positions.back()) : static_cast<double>(positions.back());
    const double lastValue = sample.back().value;
    // A first call replaces the stored extremes, and later calls only raise them, so several
    // samples can share one chart.
    if (first)
    {
        m_largestPosition = lastPosition;
        m_largestValue = lastValue;
    }
    else
    {
        m_largestPosition = std::max(m_largestPosition, lastPosition);
        m_largestValue = std::max(m_largestValue, lastValue);
    }
    // Only the points within xmin..xmax are added; an empty window still adds an empty AMAX layer.
    const ChartIndexWindow window = ChartVisibleWindow(x, xmin, xmax);
    std::vector<double> shownX;
    std::vector<double> shownY;
    for (int i = window.first; i <= window.last; ++i)
    {
        shownX.push_back(x[static_cast<std::size_t>(i)]);
        shownY.push_back(y[static_cast<std::size_t>(i)]);
    }
    chart->AddScatterLayer(shownX, shownY, QStringLiteral("AMAX"), Chart::CrossSymbol(0.2), 10,
                           CSingleSiteCharts::kAmaxColour, CSingleSiteCharts::kAmaxColour);
    return true;
}

bool CHistoricalCharts::AddConfidenceBand(XYChart* chart)
{
    std::vector<double> lower;
    std::vector<double> upper;
    std::vector<double> positions;
    // The bounds stand unless the fit failed or they could not be made; a
    // bounded distribution or a poor coverage of the values is a warning the
    // historical-data view gives, not a reason to hide them.
    const int flags = m_station->GetHistoricData()->CalcGrowthCurves(lower, upper, positions);
    // Only these three failure flags hide the band; any other flag bits leave it drawn.
    if ((flags & (kHistoricUnstable | kHistoricNoConvergence | kHistoricUnknownError)) != 0)
        return false;
    // Uses the shortest of the three vectors so that every index stays in range.
    const std::size_t n = std::min({lower.size(), upper.size(), positions.size()});
    if (n == 0)
        return false;
    std::size_t start = 0;
    // Skips leading positions below 0, and NaNs too, because the negated test is true for NaN. For
    // example, positions −1.2, −0.4, 0.3 start the band at index 2.
    while (start < n && !(positions[start] >= 0.0))
        ++start;
    if (start >= n)
        return false;
    const auto from = static_cast<std::ptrdiff_t>(start);
    const auto to = static_cast<std::ptrdiff_t>(n);
    ChartLayer* band = chart->AddLineLayer();
    band->SetLineWidth(1);
    band->SetLegendMode(Chart::NoLegend);
    band->SetXData(std::vector<double>(positions.begin() + from, positions.begin() + to));
    const ChartDataSet* low = band->AddDataSet(std::vector<double>(lower.begin() + from, lower.begin() + to),
                                               CSingleSiteCharts::kBandColour, QStringLiteral("95% CI"));
    const ChartDataSet* high = band->AddDataSet(std::vector<double>(upper.begin() + from, upper.begin() + to),
                                                CSingleSiteCharts::kBandColour, QStringLiteral("95% CI"));
    // The two bounds share a colour and a name and are kept out of the legend; the inter-line
    // layer fills the space between them.
    chart->AddInterLineLayer(low, high, CSingleSiteCharts::kBandColour)->SetLegendMode(Chart::NoLegend);
    return true;
}

bool CHistoricalCharts::AddFittedCurve(XYChart* chart, ChartLayer* layer, int first, int last)
{
    const std::vector<double> window = frequency_chart::GetCurveProbabilities(*m_document, first, last);
    // No probabilities for the window, as with an empty window, means no curve.
    if (window.empty())
        return false;
    const std::vector<double> quantiles = m_station->GetHistoricData()->CalcQuantilesForParameters(m_fit, window);
    if (quantiles.empty())
        return false;
    const ChartColour colour = static_cast<ChartColour>(GetShadedColour(kDistributionGL, ChartShadeDarker));
    // The zone colour splits at m_largestPosition, so the part of the curve past the largest
    // plotted point takes the dash colour.
    layer->AddDataSet(quantiles,
                      chart->ZoneColour(m_largestPosition, colour, chart->DashColour(colour, Chart::DashPattern)),
                      CSingleSiteCharts::CurveName(kDistributionGL, kMethodMLE, 1));
    return true;
}

double CHistoricalCharts::GetLargestPlottedValue() const
{
    if (m_document == nullptr || m_station == nullptr || !m_fit.IsFitted())
        return 0.0;
    const double q =
        CDocTarnelQOV::GetQuantileForReturnPeriod(kDistributionGL, m_fit, m_document->GetLargestReturnPeriod());
    // Rejects NaN, infinities and values at or below 0.
    return std::isfinite(q) && q > 0.0 ? q : 0.0;
}

int CHistoricalCharts::BuildHistoricTimeSeries(CChartViewer* viewer, XYChart* chart)
{
    // Unlike the frequency chart, this chart needs no document.
    if (m_station == nullptr || chart == nullptr)
        return 0;
    const CAnnualMaxima& am = *m_station->GetAnnualMaxima();
    const CHistoricData& historic = *m_station->GetHistoricData();
    const CDate yearStart = am.GetStartMonth();

    // The larger flow of each water year, annual maxima and historical
    // values alike.
    std::map<int, HistoricYearBar> years;
    // Flows not above 0, NaN included, are ignored. Annual maxima go in first, and a later value
    // replaces a year's bar only when it is strictly larger, so on a tie the annual maximum stays.
    // For example, a year with a maximum of 210 and a historical 350 ends as a historic bar of
    // 350.
    auto enter = [&](const CStationValue& value, bool isHistoric) {
        if (!(value.GetValue() > 0.0f))
            return;
        const int year = value.GetDate().GetWaterYear(yearStart);
        HistoricYearBar bar;
        bar.flow = value.GetValue();
        bar.historic = isHistoric;
        bar.rejected = value.IsRejected();
        bar.inRejectedPeriod = am.FindRejectedPeriod(value.GetDate()) >= 0;
        auto [it, inserted] = years.emplace(year, bar);
        if (!inserted && bar.flow > it->second.flow)
            it->second = bar;
    };
    for (const auto& value : am.GetValues())
        enter(*value, false);
    for (const auto& value : historic.GetValues())
        enter(*value, true);

    frequency_chart::AddStationTitle(chart, *m_station);
    ChartLegend* legend = chart->AddLegend(chart->Width() / 2, 60, false, QStringLiteral("Arial"), 8);
    legend->SetBackground(Chart::Transparent, Chart::Transparent);
    legend->SetKeyBorder(Chart::KeyOwnColour);
    legend->SetAlignment(8);
    const QString extra = QStringLiteral("title='[{x}] {value|2}") + QString::fromUtf8(" m\u00B3/s'");
    const QString axisFont = ChartFontName(ChartConstants::ChartAxisTitleFont);
    // When no year is left, the chart gets a message and a Y title, is handed over, and the method
    // returns 0.
    if (years.empty())
    {
        chart->AddTitle(8, QStringLiteral("There is no data available for this catchment."),
                        ChartFontName(ChartConstants::ChartMessageFont), 12, CSingleSiteCharts::kNoDataColour,
                        Chart::Transparent, Chart::Transparent)
            ->SetMargin(10, 10, 80, 10);
        chart->YAxis()->SetTitle(QStringLiteral("Cumecs"), axisFont, 10);
        frequency_chart::HandOver(viewer, chart, extra);
        return 0;
    }

    std::vector<double> x;
    std::vector<double> heights;
    std::vector<ChartColour> colours;
    // The map is ordered by year, so x ascends and its front and back are the first and last
    // years.
    for (const auto& [year, bar] : years)
    {
        x.push_back(year);
        // Rejected values keep their slot, at height 0.
        if (bar.rejected)
        {
            heights.push_back(0.0);
            colours.push_back(CSingleSiteCharts::kBarBlue);
            continue;
        }
        heights.push_back(bar.flow);
        colours.push_back(bar.historic           ? kHistoricBar
                          : bar.inRejectedPeriod ? CSingleSiteCharts::kBarRed
                                                 : CSingleSiteCharts::kBarBlue);
    }
    const double firstYear = x.front();
    const double lastYear = x.back();
    // m_window.left and m_window.width are mapped through ChartViewPortValue onto the year range
    // to pick the visible bars.
    const ChartIndexWindow window =
        ChartVisibleWindow(x, ChartViewPortValue(firstYear, lastYear, m_window.left),
                           ChartViewPortValue(firstYear, lastYear, m_window.left + m_window.width));
    std::vector<double> shownX;
    std::vector<double> shownHeights;
    std::vector<ChartColour> shownColours;
    for (int i = window.first; i <= window.last; ++i)
    {
        shownX.push_back(x[static_cast<std::size_t>(i)]);
        shownHeights.push_back(heights[static_cast<std::size_t>(i)]);
        shownColours.push_back(colours[static_cast<std::size_t>(i)]);
    }
    ChartLayer* bars = chart->AddBarLayer(shownHeights, shownColours, 0);
    // Every water year from the first to the last has its slot, missing
    // years too, and the axis keeps half a year free at each end.
    const int slotCount = static_cast<int>(lastYear - firstYear) + 1;
    time_series_chart::FitBars(chart, bars, chart->PlotArea()->Width() / slotCount - 2,
                               time_series_chart::ShownSlots(firstYear, lastYear, 1.0, m_window));
    bars->SetBarShading(Chart::Transparent, 0.8, 1.3);
    bars->SetXData(shownX);

    ChartAxis* axis = chart->XAxis();
    axis->SetTitle(QStringLiteral("Water Year"), axisFont, 10);
    // A single year would give a zero-width scale, so the scale is widened by half a year on each
    // side.
    if (lastYear > firstYear)
        axis->SetLinearScale(firstYear, lastYear);
    else
        axis->SetLinearScale(firstYear - 0.5, lastYear + 0.5);
    frequency_chart::ShowViewWindow(chart, firstYear, lastYear, m_window);
    axis->SetTickSpacing(30);
    axis->SetLabelStyle(ChartFontName(ChartConstants::ChartLabelFont), 10, Chart::TextColour, 30);
    axis->SetMinTickStep(1);
    chart->YAxis()->SetTitle(QStringLiteral("Cumecs"), axisFont, 10);
    frequency_chart::HandOver(viewer, chart, extra);
    // Counts every water year with data, rejected and off-window years included, not only the bars
    // shown.
    return static_cast<int>(x.size());
}
