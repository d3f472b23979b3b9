/*
 * Builds one station's charts: a frequency chart of annual maxima over a reduced variate, and bar
 * charts of the annual-maxima and peaks-over-threshold series. BuildFrequencyChart plots the
 * maxima points, then an optional confidence band, then one line per selected distribution and
 * method, then the axes, zoom, title and return-period markers, and finally hands the chart and
 * its image map to the viewer. The object keeps state between these steps. m_divisor is set before
 * AddConfidenceBand reads it, m_shortRecord is set by GetLargestPlottedValue before AddMarkers
 * reads it, and m_failedCurves fills while curves are drawn and is read by the legend. m_window,
 * the zoom fraction, narrows every chart's x axis and the data passed to it.
 */
#include "charts/SingleSiteCharts.h"

#include "charts/ChartFormat.h"
#include "charts/ChartPalette.h"
#include "charts/ChartViewer.h"
#include "charts/XYChart.h"
#include "charts/colour/ShadedColour.h"
#include "pooling/StationQMED.h"
#include "project/DocTarnelQOV.h"
#include "series/AnnualMaxima.h"
#include "series/FittingCodes.h"
#include "series/PeakOverThreshold.h"
#include "series/StationValue.h"
#include "stations/Station.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

namespace
{

// Converts model text for display; QString::fromStdString reads the bytes as UTF-8.
QString SiteChartText(const std::string& text)
{
    return QString::fromStdString(text);
}

// A method bit's shade: its bit index (1 -> 0 ... 8 -> 3).
int SiteCurveShade(int method)
{
    return GetMethodIndex(method);
}

// The water-year axis of a bar chart from the first to the last year; one
// year alone spans half a year on either side.
void SetSiteWaterYearAxis(XYChart* chart, double firstYear, double lastYear)
{
    ChartAxis* axis = chart->XAxis();
    axis->SetTitle(QStringLiteral("Water Year"), ChartFontName(ChartConstants::ChartAxisTitleFont), 10);
    // A reversed pair lands here too, giving firstYear - 0.5 to lastYear + 0.5; for 1990 alone
    // that is 1989.5 to 1990.5, so the single bar is centred.
    if (lastYear > firstYear)
        axis->SetLinearScale(firstYear, lastYear);
    else
        axis->SetLinearScale(firstYear - 0.5, lastYear + 0.5);
    axis->SetTickSpacing(30);
    axis->SetLabelStyle(ChartFontName(ChartConstants::ChartLabelFont), 10, Chart::TextColour, 30);
    axis->SetLabelStep(1);
    axis->SetMinTickStep(1);
}

void SetSiteCumecsTitle(XYChart* chart)
{
    chart->YAxis()->SetTitle(QStringLiteral("Cumecs"), ChartFontName(ChartConstants::ChartAxisTitleFont), 10);
}

// The bars between the view window's ends over the sorted positions.
ChartIndexWindow SiteBarWindow(std::span<const double> positions, const ChartViewWindow& window)
{
    // With no positions the default window is returned, and SiteSlice then decides what is drawn.
    if (positions.empty())
        return {};
    const double low = positions.front();
    const double high = positions.back();
    // The view fractions are mapped onto the span from the first to the last position: for years
    // 1990..2010, left 0.25 and width 0.5 give 1995 to 2005.
    return ChartVisibleWindow(positions, ChartViewPortValue(low, high, window.left),
                              ChartViewPortValue(low, high, window.left + window.width));
}

template <typename T>
std::vector<T> SiteSlice(const std::vector<T>& values, const ChartIndexWindow& window)
{
    // A window whose first index is past its last yields an empty vector rather than a reversed
    // range.
    if (window.first > window.last)
        return {};
    // The last index is inclusive: first 2 and last 4 give three elements. Both indices must lie
    // inside values, which holds when the window comes from ChartVisibleWindow over a vector of
    // the same length.
    return std::vector<T>(values.begin() + window.first, values.begin() + window.last + 1);
}

// Starts with a space because it is appended straight after the value in the tooltip templates.
const QString kSiteFlowUnit = QString::fromUtf8(" m\u00B3/s");

// A year of 365.25 days in chart time (seconds).
constexpr double kChartYearSeconds = 365.25 * 86400.0;

}  // namespace

double ChartViewPortValue(double low, double high, double fraction)
{
    return low + (high - low) * fraction;
}

ChartIndexWindow ChartVisibleWindow(std::span<const double> sortedPositions, double xmin, double xmax)
{
    if (sortedPositions.empty())
        return {};
    const int last = static_cast<int>(sortedPositions.size()) - 1;
    ChartIndexWindow window;
    // The lower end is rounded down and the upper end up, so the window never shrinks inside what
    // bSearch returns. Both ends are clamped to 0..last, so view limits beyond the data land on
    // the first or last point.
    window.first = std::clamp(static_cast<int>(std::floor(bSearch(sortedPositions, xmin))), 0, last);
    window.last = std::clamp(static_cast<int>(std::ceil(bSearch(sortedPositions, xmax))), 0, last);
    return window;
}

// Converts a logistic reduced variate to a Gumbel one through the non-exceedance probability p.
// For y = 0, p = 0.5 and the result is -ln(0.693), about 0.367. When p rounds to 1 for large y the
// result is +infinity, and it is -infinity when p underflows to 0.
double LogisticToGumbelVariate(double y)
{
    const double p = 1.0 / (1.0 + std::exp(-y));
    return -std::log(-std::log(p));
}

namespace frequency_chart
{

void SetReducedVariateAxis(CDocTarnelQOV& document, XYChart* chart)
{
    ChartAxis* axis = chart->XAxis();
    axis->SetTitle(QStringLiteral("Logistic reduced variate, y"), ChartFontName(ChartConstants::ChartAxisTitleFont),
                   10);
    axis->SetLabelStep(1);
    // Uses the same full range as GetXRange. ShowViewWindow, called later, can then narrow it to
    // the zoomed part.
    axis->SetLinearScale(-document.GetCurveStart(), document.GetMaxReducedVariate());
    axis->SetMargin(10, 0);
}

void AddStationTitle(XYChart* chart, const CStation& station)
{
    // Reads as "name @ location".
    const QString text = QStringLiteral("%1 @ %2").arg(SiteChartText(station.GetName()), SiteChartText(station.GetLocation()));
    chart->AddTitle(text, ChartFontName(ChartConstants::ChartTitleFont), 12, Chart::TextColour, Chart::Transparent,
                    Chart::Transparent)
        ->SetMargin(10, 10, 30, 10);
}

void AddReturnPeriodMarkers(CDocTarnelQOV& document, XYChart* chart, double largestPlotted)
{
    const std::vector<double> years = document.GetReturnPeriods(CDocTarnelQOV::kScaleYears);
    const std::vector<double> variates = document.GetReturnPeriods(CDocTarnelQOV::kScaleReducedVariate);
    if (variates.empty())
        return;
    // Every marker stands at a twentieth of the largest plotted value, for example 20 when the
    // largest is 400, so they sit low on the plot.
    const std::vector<double> heights(variates.size(), largestPlotted / 20.0);
    ChartLayer* layer = chart->AddLineLayer();
    layer->SetXData(variates);
    // A zero line width leaves only the circle symbols, with no line joining the return periods.
    layer->SetLineWidth(0);
    ChartDataSet* markers = layer->AddDataSet(heights, 0x000000, QStringLiteral("Return period (years)"));
    markers->SetDataSymbol(Chart::CircleSymbol, 4, 0x000000, Chart::AutoColour, 1);
    layer->SetToolTipTemplate(QStringLiteral("{disable}"), QStringLiteral("{none}"), QStringLiteral("{none}"));
    layer->SetDataLabelStyle(QString(), 8, Chart::TextColour).SetAlignment(2);
    // Close return periods (20, 25, 30) share the room of one label at the
    // full range, the most sought period (100 before 75) keeping it; every
    // marker stays, and zooming in shows every label.
    layer->SetLabelThinning(true);
    // Years and variates are paired by index, and only as far as the shorter list goes. Labels
    // drop decimals, so 2.33 years shows as "2".
    for (std::size_t i = 0; i < years.size() && i < variates.size(); ++i)
    {
        layer->AddCustomDataLabel(0, static_cast<int>(i), QString::fromStdString(fmt::format("{:.0f}", years[i])),
                                  QString(), 8, Chart::TextColour);
        layer->SetCustomLabelPriority(0, static_cast<int>(i), ReturnPeriodLabelPriority(years[i]));
    }
}

QString GrowthTitle(const char* format, double value)
{
    // The format is matched as a whole string. "BAR" and "MED" name the standard divisors, and
    // anything else prints the value to one decimal: 2.5 gives "Q/Q[2.5]".
    const std::string text = format;
    if (text == "BAR")
        return QStringLiteral("Q/QBAR");
    if (text == "MED")
        return QStringLiteral("Q/QMED");
    return QString::fromStdString(fmt::format("Q/Q[{:.1f}]", value));
}

void AddGuideMark(XYChart* chart, bool vertical, double value)
{
    // vertical picks the y axis, so the mark is a line at a y value, such as growth factor 1.0.
    // Otherwise the mark is on the x axis at a reduced variate.
    ChartAxis* axis = vertical ? chart->YAxis() : chart->XAxis();
    ChartMark* mark = axis->AddMark(value, chart->DashColour(CSingleSiteCharts::kGuideColour, Chart::DashPattern),
                                    QString(), QStringLiteral("Arial"), 8);
    // Only y-axis marks get the guide colour for their text and alignment 7.
    if (vertical)
    {
        mark->SetFontColour(CSingleSiteCharts::kGuideColour);
        mark->SetAlignment(7);
    }
}

CXRange GetXRange(CDocTarnelQOV& document, const ChartViewWindow& window)
{
    // Full and shown ranges in reduced variate: a full range -2..8 with left 0.1 and width 0.5 is
    // shown as -1..4.
    CXRange range;
    range.fullLow = -document.GetCurveStart();
    range.fullHigh = document.GetMaxReducedVariate();
    range.shownLow = ChartViewPortValue(range.fullLow, range.fullHigh, window.left);
    range.shownHigh = ChartViewPortValue(range.fullLow, range.fullHigh, window.left + window.width);
    return range;
}

std::vector<double> GetCurveProbabilities(CDocTarnelQOV& document, int first, int last)
{
    const std::vector<double> probabilities = document.GetCurveProbabilities();
    // A negative, reversed or too-long window gives an empty list, which AddFittedCurve treats as
    // a failed curve.
    if (first < 0 || first > last || last >= static_cast<int>(probabilities.size()))
        return {};
    return std::vector<double>(probabilities.begin() + first, probabilities.begin() + last + 1);
}

void ShowViewWindow(XYChart* chart, double low, double high, const ChartViewWindow& window)
{
    // A full window or a range of zero or NaN width keeps whatever scale the axis already has.
    // Callers therefore set the full scale first, and this call overrides it.
    if (window.IsFull() || !(high > low))
        return;
    chart->XAxis()->SetLinearScale(ChartViewPortValue(low, high, window.left),
                                   ChartViewPortValue(low, high, window.left + window.width));
}

void HandOver(CChartViewer* viewer, XYChart* chart, const QString& extra)
{
    if (viewer == nullptr)
        return;
    // The image map is taken from the chart before the viewer receives it. extra is added to each
    // hotspot and carries the tooltip templates. With no viewer, as for an image rendered alone,
    // nothing is handed over.
    std::vector<ChartHotspot> map = chart->ImageMap(extra);
    viewer->SetChart(chart);
    viewer->SetImageMap(std::move(map));
}

}  // namespace frequency_chart

namespace time_series_chart
{

double ShownSlots(double low, double high, double unit, const ChartViewWindow& window)
{
    // Counts unit-wide slots in the shown part of low..high, plus one for the bar at each end.
    // Years 1990..2010 with unit 1 give 21 slots when shown in full, and 11 with a window width of
    // 0.5. Degenerate input gives 1.
    if (!(high > low) || !(unit > 0))
        return 1.0;
    const double shown = window.IsFull() ? 1.0 : std::clamp(window.width, 0.0, 1.0);
    return (high - low) * shown / unit + 1.0;
}

void FitBars(XYChart* chart, ChartLayer* bars, int width, double slotCount)
{
    // Plot width 600 and 21 slots give a half slot of about 14.3, rounded to 14. A bar width of 20
    // needs 20/2 + 2 = 12, so the margin is 14. With one slot or fewer the axis margins are left
    // as they are.
    width = std::max(kMinBarWidth, width);
    bars->SetBarWidth(width);
    if (slotCount > 1.0)
    {
        // Half a slot of the plot's width, so that the outer bars stand as
        // far from the ends as from their neighbours; at least a free pixel
        // between the axis line and the bar.
        const double halfSlot = chart->PlotArea()->Width() / (2.0 * slotCount);
        const int margin = std::max(static_cast<int>(std::lround(halfSlot)), width / 2 + 2);
        chart->XAxis()->SetMargin(margin, margin);
    }
    // Clipping off lets bars near the axis ends draw past the plot area.
    chart->SetClipping(0);
}

}  // namespace time_series_chart

// Either pointer may be null; each builder checks before using them.
CSingleSiteCharts::CSingleSiteCharts(CDocTarnelQOV* document, CStation* station)
    : m_document(document), m_station(station)
{
}

// Logged by AddMarkers when GetLargestPlottedValue found no confidence bounds to plot.
QString CSingleSiteCharts::ShortRecordMessage()
{
    return QStringLiteral(
        "Confidence intervals (percentile method) are not calculated for records shorter than 6 years.");
}

QString CSingleSiteCharts::CurveName(int code, int method, int variant)
{
    // "distribution - method", plus the skew correction named by variant, but only for P3. The
    // same name is used for the curve's legend entry and for its failure key.
    QString name = QStringLiteral("%1 - %2").arg(SiteChartText(GetDistributionShortName(code)),
                                                 SiteChartText(GetMethodShortName(method)));
    if (code == kDistributionP3)
        name += QStringLiteral(" (%1)").arg(SiteChartText(GetSkewCorrectionName(variant)));
    return name;
}

void CSingleSiteCharts::BuildProjectFrequencyChart(CChartViewer* viewer, XYChart* chart)
{
    // The project's standardisation picks the mode. A scale of 1 matters only in a mode that takes
    // the scale as given.
    if (m_document != nullptr)
        BuildFrequencyChart(viewer, chart, m_document->GetSiteStandardisation(), 1.0f);
}

float CSingleSiteCharts::GetChartDivisor(int mode, float scale) const
{
    // Flows are plotted undivided. The mean mode divides by the station's annual-maxima mean and
    // the QMED mode by its QMED, both honouring the rejected-periods setting. Any other mode keeps
    // the scale passed in.
    if (m_document == nullptr || m_station == nullptr || mode == kModeFlows)
        return 1.0f;
    const int useRejected = m_document->GetUseRejectedPeriods();
    if (mode == kModeByMean)
        scale = m_station->GetAnnualMaxima()->GetMean(useRejected);
    else if (mode == kModeByQmed)
        scale = GetStationQMED(m_station, m_document->GetUsePotQmed(), useRejected, 0);
    // A failed or missing divisor leaves the flows as they are.
    if (!(scale > 0.0f) || !std::isfinite(scale))
        return 1.0f;
    return scale;
}

void CSingleSiteCharts::BuildFrequencyChart(CChartViewer* viewer, XYChart* chart, int mode, float scale)
{
    // Reset on every build, so a reused object neither lists failures nor logs a short record left
    // from an earlier chart.
    m_shortRecord = false;
    m_failedCurves.clear();
    if (m_document == nullptr || m_station == nullptr || chart == nullptr)
        return;
    CDocTarnelQOV& document = *m_document;
    const frequency_chart::CXRange range = frequency_chart::GetXRange(document, m_window);
    const double xmin = range.shownLow;
    const double xmax = range.shownHigh;
    chart->SetClipping(0);
    // Flows and growth factors are never negative: a curve's tail below 0
    // is cut at the bottom of the plot.
    chart->YAxis()->SetAutoScaleFloor(0);

    // The vertical axis.
    if (mode == kModeFlows)
        chart->YAxis()->SetTitle(QStringLiteral("Cumecs"), QStringLiteral("Arial"), 8);
    else
    {
        // A guide at the reduced variate of the two-year return period, drawn only on
        // growth-factor charts.
        frequency_chart::AddGuideMark(chart, false, document.GetReducedVariateAtT2());
        if (mode == kModeByMean)
            chart->YAxis()->SetTitle(frequency_chart::GrowthTitle("BAR"), QStringLiteral("Arial"), 8);
        else if (mode == kModeByQmed)
            chart->YAxis()->SetTitle(frequency_chart::GrowthTitle("MED"), QStringLiteral("Arial"), 8);
        else
            chart->YAxis()->SetTitle(frequency_chart::GrowthTitle("", scale), QStringLiteral("Arial"), 8);
        if (mode == kModeByMean || mode == kModeByQmed)
            frequency_chart::AddGuideMark(chart, true, 1.0);
    }
    // The divisor is resolved after the titles, so a title made from a given scale shows the value
    // as passed. It is stored before AddConfidenceBand, which reads m_divisor.
    scale = GetChartDivisor(mode, scale);
    m_divisor = scale;

    // The annual maxima, then the band.
    double boundary = 0.0;
    double largest = 0.0;
    // boundary is the last plotted position of the maxima, and curves change from solid to dashed
    // there. Without maxima it is 0.
    if (!AddAnnualMaximaPoints(chart, true, scale, xmin, xmax, boundary, largest, viewer != nullptr, mode))
        boundary = 0.0;

    AddConfidenceBand(chart);

    // The window of the curve grid.
    const std::vector<double> positions = document.GetCurvePositions();
    // The same index window slices the x data here and is passed to every curve as first and last,
    // so each quantile list lines up with its x values.
    const ChartIndexWindow window = ChartVisibleWindow(positions, xmin, xmax);

    // Runs before the curves and markers. It also sets m_shortRecord, which AddMarkers reads.
    const double largestPlotted = GetLargestPlottedValue(scale, mode);

    // The curves, code by code, method by method.
    ChartLayer* curves = chart->AddLineLayer();
    curves->SetLineWidth(2);
    curves->SetXData(SiteSlice(positions, window));
    for (int code = 0; code < kDistributionCount; ++code)
    {
        const int word = document.GetSelectedFittingOption(code);
        if (word == 0)
            continue;
        auto draw = [&](int variant, int method) {
            if (!AddFittedCurve(chart, curves, code, variant, method, window.first, window.last, scale, boundary,
                                mode))
                m_failedCurves.push_back(CurveName(code, method, variant));
        };
        // Each selection bit draws one curve. L-moments, L-median and maximum likelihood always
        // use variant 1.
        if (word & CDlgSelectFittings::kSetLMoments)
            draw(1, kMethodLMOM);
        if (word & CDlgSelectFittings::kSetLMedian)
            draw(1, kMethodLMED);
        if (code == kDistributionP3)
        {
            // For P3 each skew correction has its own moments bit, kSetMoments shifted by variant
            // - 1, so variant 2 tests kSetMoments << 1 and several can be drawn.
            for (int variant = 1; variant <= kSkewCorrectionCount; ++variant)
                if (word & (CDlgSelectFittings::kSetMoments << (variant - 1)))
                    draw(variant, kMethodMOM);
        }
        else if (const int variant = (word & CDlgSelectFittings::kSetSkewOptions) >> 2; variant != 0)
            draw(variant, kMethodMOM);
        if (word & CDlgSelectFittings::kSetMaximumLikelihood)
            draw(1, kMethodMLE);
    }

    // The legend, with a key for every curve that failed.
    ChartLegend* legend = chart->AddLegend(chart->Width() - 10, 80, true, QStringLiteral("Arial"), 8);
    legend->SetBackground(Chart::Transparent, Chart::Transparent);
    legend->SetKeyBorder(Chart::KeyOwnColour);
    legend->SetAlignment(9);
    // Failed curves get text-only keys with transparent colour, under ids starting at 99999 so
    // they stay apart from real data sets.
    for (std::size_t i = 0; i < m_failedCurves.size(); ++i)
        legend->AddKey(99999 + static_cast<int>(i), QStringLiteral("%1 (failed)").arg(m_failedCurves[i]),
                       Chart::Transparent);

    // Set after every layer is added, so the full reduced-variate scale holds; the zoom then
    // narrows it.
    frequency_chart::SetReducedVariateAxis(document, chart);
    frequency_chart::ShowViewWindow(chart, range.fullLow, range.fullHigh, m_window);
    frequency_chart::AddStationTitle(chart, *m_station);

    // The return-period markers, the last layer.
    AddMarkers(chart, largestPlotted);

    // The viewer's own x-axis synchronisation comes with its view port.
    frequency_chart::HandOver(viewer, chart);
}

bool CSingleSiteCharts::AddAnnualMaximaPoints(XYChart* chart, bool first, float scale, double xmin, double xmax,
                                              double& boundary, double& largest, bool withToolTips, int mode)
{
    // A scale of zero, below zero or NaN plots unscaled flows.
    if (!(scale > 0.0f))
        scale = 1.0f;
    CAnnualMaxima& am = *m_station->GetAnnualMaxima();
    const int useRejected = m_document->GetUseRejectedPeriods();
    const std::vector<float> values = am.GetScaledValues(scale, useRejected, 0);
    if (values.empty())
        return false;
    // The points follow the curves' reduced variate.
    const int gumbel = m_document->GetReducedVariate() == 1 ? 1 : 0;
    const std::vector<float> rawPositions = am.GetPlottingPositions(gumbel, useRejected);
    if (rawPositions.empty())
        return false;
    // Values and positions are paired up to the shorter list.
    const std::size_t n = std::min(values.size(), rawPositions.size());
    std::vector<double> x(rawPositions.begin(), rawPositions.begin() + static_cast<std::ptrdiff_t>(n));
    std::vector<double> y(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(n));
    if (first)
    {
        // Reads the last pair, taking it as the largest. first starts the boundary afresh, while a
        // later call only widens it.
        boundary = x.back();
        largest = y.back();
    }
    else
    {
        boundary = std::max(boundary, x.back());
        largest = std::max(largest, y.back());
    }
    // Only the points inside the view window are plotted, and the boundary above still uses every
    // point.
    const ChartIndexWindow window = ChartVisibleWindow(x, xmin, xmax);
    ChartLayer* layer = chart->AddScatterLayer(SiteSlice(x, window), SiteSlice(y, window), QStringLiteral("AMAX"),
                                               Chart::CrossSymbol(0.2), 10, kAmaxColour, kAmaxColour);
    // The unit is shown only when the points are flows rather than growth factors.
    if (withToolTips)
        layer->SetToolTipTemplate(QString(), QString(),
                                  mode == kModeFlows
                                      ? QStringLiteral("title='[{dataSetName}] {value|2}") + kSiteFlowUnit + "'"
                                      : QStringLiteral("title='[{dataSetName}] {value|2}'"));
    return true;
}

bool CSingleSiteCharts::AddFittedCurve(XYChart* chart, ChartLayer* layer, int code, int variant, int method,
                                       int first, int last, float scale, double boundary, int mode)
{
    // The probabilities use the same window as the x data, so the curve's quantiles are aligned
    // index by index.
    const std::vector<double> window = frequency_chart::GetCurveProbabilities(*m_document, first, last);
    if (window.empty())
        return false;
    const std::vector<double> quantiles = m_station->GetAnnualMaxima()->CalcScaledQuantiles(
        code, method, variant, window, mode, scale, m_document->GetUseRejectedPeriods() != 0);
    if (quantiles.empty())
        return false;
    // Each method gets its own shade of the distribution's colour.
    const ChartColour colour = static_cast<ChartColour>(GetShadedColour(code, SiteCurveShade(method)));
    // The colour is zoned at the maxima boundary between its solid and dashed forms.
    const ChartColour zoned = chart->ZoneColour(boundary, colour, chart->DashColour(colour, Chart::DashPattern));
    layer->AddDataSet(quantiles, zoned, CurveName(code, method, variant));
    return true;
}

bool CSingleSiteCharts::IsConfidenceFittingChosen() const
{
    int fitting = 0;
    int technique = 0;
    int skewness = 0;
    // Fills the three settings passed by reference.
    m_document->GetSiteCISettings(fitting, technique, skewness);
    // User fittings (codes from the first user code on) have no bootstrap.
    if (fitting < 0 || fitting >= kFirstUserDistribution)
        return false;
    return m_document->GetFittingSelection(fitting, technique, skewness);
}

double CSingleSiteCharts::BootstrapToChartFactor(float divisor) const
{
    // The bootstrap works on the flows divided by the project's single-site
    // standardisation factor; the chart divides them by its own divisor.
    const double bootstrapFactor = m_document->GetStandardisationFactor(m_station);
    // Bootstrap values are flows over S and chart values flows over D, so they are multiplied by S
    // / D. With S = 50 and D = 100, a bootstrap 2.0 (100 cumecs) plots as 1.0. An unusable divisor
    // is treated as 1.
    return divisor > 0.0f && std::isfinite(divisor) ? bootstrapFactor / divisor : bootstrapFactor;
}

bool CSingleSiteCharts::AddConfidenceBand(XYChart* chart)
{
    // 0 hides the band, 1 asks for the bounds, and any other value asks for the resampled curves.
    const unsigned display = m_document->GetCIDisplay();
    if (display == 0 || !IsConfidenceFittingChosen())
        return false;
    int fitting = 0;
    int technique = 0;
    int skewness = 0;
    m_document->GetSiteCISettings(fitting, technique, skewness);

    const std::vector<double> variates = m_document->GetReturnPeriods(CDocTarnelQOV::kScaleReducedVariate);
    int curveCount = 0;
    int curveLength = 0;
    std::vector<std::vector<double>> curves = m_station->GetAnnualMaxima()->CalcConfidenceIntervals(
        display == 1 ? CBaseRecord::kConfidenceBounds : CBaseRecord::kResampleCurves, curveCount, curveLength);
    if (variates.empty() || curves.empty())
        return false;
    const double toChart = BootstrapToChartFactor(m_divisor);
    // Rescaled in place before plotting, so the band matches the curves' divisor.
    for (std::vector<double>& curve : curves)
        for (double& value : curve)
            value *= toChart;

    const int level = m_document->GetConfidenceLevel();
    const QString bandName = QStringLiteral("%1% CI").arg(level);
    ChartLayer* band = chart->AddLineLayer();
    band->SetLineWidth(1);
    band->SetLegendMode(Chart::NoLegend);
    band->SetXData(variates);
    std::vector<const ChartDataSet*> lines;
    for (const std::vector<double>& curve : curves)
    {
        // Empty curves are skipped, so lines holds only plotted data sets. The filled band spans
        // the first two of them.
        if (curve.empty())
            continue;
        lines.push_back(band->AddDataSet(curve, kBandColour, bandName));
    }
    if (lines.size() >= 2)
        chart->AddInterLineLayer(lines[0], lines[1], kBandColour)->SetLegendMode(Chart::NoLegend);

    int successes = 0;
    int fallbacks = 0;
    // Read from CBaseRecord itself rather than from this station's record.
    CBaseRecord::GetResampleInfo(successes, fallbacks);
    const int resamples = m_document->GetResamplingCount();
    QString caption = QStringLiteral("<*cdml*>%1% confidence intervals - %2 - %3")
                          .arg(level)
                          .arg(SiteChartText(GetDistributionShortName(fitting)), SiteChartText(GetMethodShortName(technique)));
    if (skewness != 0)
        caption += QStringLiteral(" (%1)").arg(SiteChartText(GetSkewCorrectionName(skewness)));
    caption += QStringLiteral("<*br*>Resamples taken - %1").arg(resamples);
    if (fallbacks != 0)
        caption += QStringLiteral("<*br*>Lmoment used - %1").arg(fallbacks);
    // Failures are what was taken minus what succeeded: 999 taken and 990 succeeded adds
    // "Resamples failed - 9".
    if (resamples != successes)
        caption += QStringLiteral("<*br*>Resamples failed - %1").arg(resamples - successes);
    chart->AddText(chart->Width() / 2.0, 80, caption, QStringLiteral("Arial"), 8, Chart::TextColour, 7, 0, false)
        ->SetAlignment(8);
    return true;
}

double CSingleSiteCharts::GetLargestPlottedValue(float scale, int mode)
{
    if (m_document == nullptr || m_station == nullptr)
        return 0.0;
    // Every selected fit is evaluated at the largest return period, and the largest finite
    // quantile wins.
    const double T = m_document->GetLargestReturnPeriod();
    CAnnualMaxima& am = *m_station->GetAnnualMaxima();
    const bool keepRejected = m_document->GetUseRejectedPeriods() != 0;
    double largest = 0.0;
    auto consider = [&](int code, int method, int variant) {
        // An unfitted distribution is skipped.
        const ParameterSet fit = am.FitDistributionScaled(code, method, variant, mode, scale, keepRejected);
        if (!fit.IsFitted())
            return;
        const double q = CDocTarnelQOV::GetQuantileForReturnPeriod(code, fit, T);
        if (std::isfinite(q))
            largest = std::max(largest, q);
    };
    for (int code = 0; code < kDistributionCount; ++code)
    {
        const int word = m_document->GetSelectedFittingOption(code);
        if (word == 0)
            continue;
        if (word & CDlgSelectFittings::kSetLMoments)
            consider(code, kMethodLMOM, 1);
        if (word & CDlgSelectFittings::kSetLMedian)
            consider(code, kMethodLMED, 1);
        // Variants are tested against the shifted moments bits for every code, unlike
        // BuildFrequencyChart.
        for (int variant = 1; variant <= kSkewCorrectionCount; ++variant)
            if (word & (CDlgSelectFittings::kSetMoments << (variant - 1)))
                consider(code, kMethodMOM, variant);
    }
    // Only with bounds displayed: the second curve's last value, in chart units, may raise the
    // maximum.
    if (m_document->GetCIDisplay() == 1 && IsConfidenceFittingChosen())
    {
        int curveCount = 0;
        int curveLength = 0;
        const std::vector<std::vector<double>> bounds =
            am.CalcConfidenceIntervals(CBaseRecord::kConfidenceBounds, curveCount, curveLength);
        if (bounds.size() >= 2 && !bounds[1].empty())
            largest = std::max(largest, bounds[1].back() * BootstrapToChartFactor(scale));
        else
            m_shortRecord = true;
    }
    return largest;
}

void CSingleSiteCharts::AddMarkers(XYChart* chart, double largestPlotted)
{
    frequency_chart::AddReturnPeriodMarkers(*m_document, chart, largestPlotted);
    // The short-record note goes to the log, not onto the chart.
    if (m_shortRecord)
        spdlog::info("{} @ {}: {}", m_station->GetName(), m_station->GetLocation(),
                     ShortRecordMessage().toStdString());
}

void CSingleSiteCharts::AddTitle(XYChart* chart) const
{
    frequency_chart::AddStationTitle(chart, *m_station);
}

void CSingleSiteCharts::AddNoDataTitle(XYChart* chart) const
{
    // Shown in the no-data colour, with a wide top margin that moves it clear of the title.
    chart->AddTitle(8, QStringLiteral("There is no data available for this catchment."),
                    ChartFontName(ChartConstants::ChartMessageFont), 12, kNoDataColour, Chart::Transparent,
                    Chart::Transparent)
        ->SetMargin(10, 10, 80, 10);
}

void CSingleSiteCharts::AddTimeSeriesFrame(XYChart* chart) const
{
    AddTitle(chart);
    // A legend centred across the chart at 60.
    ChartLegend* legend = chart->AddLegend(chart->Width() / 2, 60, false, QStringLiteral("Arial"), 8);
    legend->SetBackground(Chart::Transparent, Chart::Transparent);
    legend->SetKeyBorder(Chart::KeyOwnColour);
    legend->SetAlignment(8);
}

void CSingleSiteCharts::BuildAMTimeSeries(CChartViewer* viewer, XYChart* chart)
{
    if (m_station == nullptr || chart == nullptr)
        return;
    AddTimeSeriesFrame(chart);
    const CAnnualMaxima& am = *m_station->GetAnnualMaxima();
    const int n = am.GetValueCount(CBaseRecord::kCountAll, 1, 0);
    const int valid = am.GetValueCount(CBaseRecord::kCountUsed, 0, 0);
    // No entries or no used values give the empty frame with only the message and the y title.
    if (n < 1 || valid < 1 || am.GetValues().IsEmpty())
    {
        AddNoDataTitle(chart);
        SetSiteCumecsTitle(chart);
        frequency_chart::HandOver(viewer, chart);
        return;
    }
    // The list holds one entry per water year from its first value on,
    // rejected ones included: the first bar is the first entry's year.
    const CDate yearStart = am.GetStartMonth();
    const int firstYear = am.GetFirstDate(1).GetWaterYear(yearStart);
    std::vector<double> years;
    std::vector<double> heights;
    std::vector<ChartColour> colours;
    int i = 0;
    for (const auto& value : am.GetValues())
    {
        // Years are counted up from the first entry, so three entries from 1980 give 1980, 1981
        // and 1982.
        years.push_back(firstYear + i++);
        if (value->IsRejected())
        {
            // A rejected entry keeps its slot as a zero-height bar.
            heights.push_back(0.0);
            colours.push_back(kBarBlue);
            continue;
        }
        heights.push_back(value->GetValue());
        // Values dated inside a rejected period are red, all others blue.
        colours.push_back(am.FindRejectedPeriod(value->GetDate()) >= 0 ? kBarRed : kBarBlue);
    }
    const ChartIndexWindow window = SiteBarWindow(years, m_window);
    ChartLayer* bars = chart->AddBarLayer(SiteSlice(heights, window), SiteSlice(colours, window), 0);
    const int count = static_cast<int>(years.size());
    // The width comes from all bars, not just the shown ones: a plot 600 wide with 30 entries
    // gives 600/30 - 2 = 18. count is at least 1 because the values were checked as not empty.
    time_series_chart::FitBars(chart, bars, chart->PlotArea()->Width() / count - 2,
                               time_series_chart::ShownSlots(years.front(), years.back(), 1.0, m_window));
    bars->SetBarShading(Chart::Transparent, 0.8, 1.3);
    bars->SetXData(SiteSlice(years, window));
    SetSiteWaterYearAxis(chart, years.front(), years.back());
    frequency_chart::ShowViewWindow(chart, years.front(), years.back(), m_window);
    SetSiteCumecsTitle(chart);
    frequency_chart::HandOver(viewer, chart, QStringLiteral("title='[{x}] {value|2}") + kSiteFlowUnit + "'");
}

void CSingleSiteCharts::BuildPOTTimeSeries(CChartViewer* viewer, XYChart* chart)
{
    if (m_station == nullptr || chart == nullptr)
        return;
    AddTimeSeriesFrame(chart);
    const CPeakOverThreshold& pot = *m_station->GetPeakOverThreshold();
    const int n = pot.GetValueCount(CBaseRecord::kCountAll, 1, 0);
    // An empty series gets the same message frame as the annual maxima.
    if (n < 1 || pot.GetValues().IsEmpty())
    {
        AddNoDataTitle(chart);
        SetSiteCumecsTitle(chart);
        frequency_chart::HandOver(viewer, chart);
        return;
    }
    const double threshold = pot.GetThreshold();
    // From 1 January of the first value's year to the last value, values
    // inside rejected periods included, so that every bar is on the axis.
    const CDate firstDate = pot.GetFirstDate(1);
    const CDate lastDate = pot.GetLastDate(1);
    const double axisStart = ChartTime(firstDate.GetYear(), 1, 1);
    double axisEnd = ChartTime(lastDate.GetYear(), lastDate.GetMonth(), lastDate.GetDay(), lastDate.GetHour(),
                               lastDate.GetMinute(), lastDate.GetSecond());
    // A single value at midnight on 1 January would give a zero-width axis, so it spans to the
    // next 1 January instead.
    if (!(axisEnd > axisStart))
        axisEnd = ChartTime(firstDate.GetYear() + 1, 1, 1);

    std::vector<double> times;
    std::vector<double> heights;
    std::vector<ChartColour> colours;
    for (const auto& value : pot.GetValues())
    {
        const CDate& date = value->GetDate();
        // Each peak is placed at its exact date and time, not in a yearly slot.
        times.push_back(ChartTime(date.GetYear(), date.GetMonth(), date.GetDay(), date.GetHour(), date.GetMinute(),
                                  date.GetSecond()));
        heights.push_back(value->GetValue());
        colours.push_back(pot.FindRejectedPeriod(date) >= 0 ? kBarRed : kBarBlue);
    }
    const ChartIndexWindow window = SiteBarWindow(times, m_window);
    ChartLayer* bars = chart->AddBarLayer(SiteSlice(heights, window), SiteSlice(colours, window), 0);
    bars->SetBarGap(1, Chart::NoValue);
    bars->SetBarShading(Chart::Transparent, 1.0, 1.3);
    bars->SetXData(SiteSlice(times, window));

    ChartAxis* axis = chart->XAxis();
    axis->SetTitle(QStringLiteral("Date"), ChartFontName(ChartConstants::ChartAxisTitleFont), 10);
    // Zoom fractions apply to the first and last peak rather than to axisStart and axisEnd. With
    // fewer than two peaks the full axis is always used.
    if (m_window.IsFull() || times.size() < 2)
        axis->SetDateScale(axisStart, axisEnd, 311040000.0, 0);
    else
        axis->SetDateScale(ChartViewPortValue(times.front(), times.back(), m_window.left),
                           ChartViewPortValue(times.front(), times.back(), m_window.left + m_window.width),
                           311040000.0, 0);
    // A gap of 1 leaves hair-lines of one pixel: the bars get the narrowest
    // visible width instead, and half a year of the shown axis is kept free
    // at each end.
    time_series_chart::FitBars(
        chart, bars, time_series_chart::kMinBarWidth,
        time_series_chart::ShownSlots(axis->OwnLow(), axis->OwnHigh(), kChartYearSeconds, ChartViewWindow{}));
    axis->SetLabelFormat(QStringLiteral("{value|yyyy}"));
    axis->SetLabelStyle(ChartFontName(ChartConstants::ChartLabelFont), 10, Chart::TextColour, 30);
    axis->SetLabelStep(10);
    axis->SetTickLength(2);

    ChartMark* mark = chart->YAxis()->AddMark(threshold, kNoDataColour,
                                              QString::fromStdString(fmt::format("Threshold {:.3f}", threshold)),
                                              QStringLiteral("Arial"), 8);
    mark->SetLineWidth(2);
    mark->SetFontColour(kNoDataColour);
    mark->SetFont(ChartFontName(ChartConstants::ChartMarkFont), 8);
    // Right of the plot at the line's end: no bar strikes the text through,
    // and the text hides no peak.
    mark->SetLabelBeyondPlot(true);
    SetSiteCumecsTitle(chart);
    // The tooltip shows each bar's date and height in cubic metres per second.
    frequency_chart::HandOver(viewer, chart, QStringLiteral("title='[{x|yyyy-mm-dd}] {value|2}") + kSiteFlowUnit + "'");
}
