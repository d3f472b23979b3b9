// The catchment-descriptor histograms of a pooling group.

#include "charts/PoolingGroupCharts.h"

#include "charts/ChartPalette.h"
#include "charts/ChartViewer.h"
#include "charts/XYChart.h"
#include "pooling/PoolingGroup.h"
#include "pooling/StationPool.h"
#include "pooling/StationScale.h"
#include "project/DocTarnelQOV.h"
#include "project/FrameState.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/Station.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace
{

// Every metric has this many bins.
constexpr int kDescriptorBins = 20;
constexpr ChartColour kHistogramBarColour = 0x9CDFFE;
constexpr ChartColour kHistogramMemberColour = 0x3D86FF;
constexpr ChartColour kHistogramSiteColour = 0xFF3D3D;
// Marker sizes in pixels: the site's x, the members' +.
constexpr int kHistogramSiteMarkerSize = 32;
constexpr int kHistogramMemberMarkerSize = 16;

// Passes the length explicitly, so the view need not be null-terminated.
QString DescriptorText(std::string_view name)
{
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

// The "name @ location" text shown in the histogram tooltips.
QString HistogramStationLabel(const CStation& station)
{
    return QString::fromStdString(station.GetName()) + QStringLiteral(" @ ") +
           QString::fromStdString(station.GetLocation());
}

// A linear metric: the bounds and the width are single-precision values, and
// each value's distance from the lower bound is taken in single precision
// before it is widened for the division.
struct LinearDescriptorRange
{
    float lower;
    float upper;
    // The width is given, not derived from the bounds. FARL's 0.6 to 1.0 with width 0.02 fills
    // exactly 20 bins.
    float width;
};

// Each station whose value lies in [lower, upper] adds increment to the bin RFMetricBinIndex
// picks. Example: FARL 0.95 is 0.35 above the lower bound, which is 17.5 widths of 0.02.
template <class ValueOf>
CRFMetric LinearDescriptorMetric(const QString& name, const LinearDescriptorRange& range,
                                 const std::vector<const CStationScale*>& stations, double increment,
                                 ValueOf valueOf)
{
    std::vector<double> bins(kDescriptorBins, 0.0);
    for (const CStationScale* station : stations)
    {
        const float value = valueOf(*station);
        // The negated form also drops NaN, because NaN fails both comparisons.
        if (!(range.lower <= value && value <= range.upper))
            continue;
        const float offset = value - range.lower;
        bins[static_cast<std::size_t>(
            RFMetricBinIndex(static_cast<double>(offset), static_cast<double>(range.width), kDescriptorBins))] +=
            increment;
    }
    // The false argument makes the metric linear; the bounds are stored as the single-precision
    // values given.
    return CRFMetric(name, std::move(bins), range.lower, range.upper, false);
}

// AREA on a log10 scale from the smallest to the largest AREA of the
// stations; a station without a positive AREA takes no part.
CRFMetric AreaDescriptorMetric(const std::vector<const CStationScale*>& stations, double increment)
{
    // smallest starts high and largest at 0. With no positive area, smallest stays above largest,
    // and the check below returns an empty log metric.
    float largest = 0.0f;
    float smallest = 500000.0f;
    for (const CStationScale* station : stations)
    {
        if (!(station->area > 0.0f))
            continue;
        largest = std::max(largest, station->area);
        smallest = std::min(smallest, station->area);
    }
    std::vector<double> bins(kDescriptorBins, 0.0);
    // With no station having a positive area, the bins stay empty and the range is 0 to 0, still
    // on a log scale.
    if (!(smallest <= largest))
        return CRFMetric(DescriptorText(DescriptorName::kArea), std::move(bins), 0.0f, 0.0f, true);
    const float logSmallest = std::log10(smallest);
    const float logLargest = std::log10(largest);
    // The width is in log10 units. Example: areas 10 and 1000 give logs 1 and 3, so each bin is
    // 0.1 wide; an area of 100 is 1.0 above the lower log, which is 10 widths.
    const double width = static_cast<double>(logLargest - logSmallest) / kDescriptorBins;
    for (const CStationScale* station : stations)
    {
        const float area = station->area;
        if (!(area > 0.0f) || area < smallest || area > largest)
            continue;
        const float offset = std::log10(area) - logSmallest;
        bins[static_cast<std::size_t>(RFMetricBinIndex(static_cast<double>(offset), width, kDescriptorBins))] +=
            increment;
    }
    // The bounds are the raw smallest and largest areas, not their logs.
    return CRFMetric(DescriptorText(DescriptorName::kArea), std::move(bins), smallest, largest, true);
}

// A single-precision bound as the decimal number it was written as (0.6f
// as 0.6), so that the axis starts on a tick and the bars sit on round values.
double HistogramBound(float value)
{
    // to_chars writes the shortest text that reads back as the same float, and from_chars parses
    // it as a double. Example: 0.6f becomes 0.6 rather than the widened 0.6000000238. On a write
    // failure the widened float is kept.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double result = value;
    if (written.ec == std::errc())
        std::from_chars(text, written.ptr, result);
    return result;
}

}  // namespace

// A pool set for tests takes precedence, even a null one. Otherwise the frame state's pool is
// used, and null is returned when there is no frame state.
const std::vector<CStationScale>* CPoolingGroupCharts::StationPool() const
{
    if (m_pool)
        return *m_pool;
    CFrameState* frame = GetFrameState();
    return frame != nullptr ? frame->GetStationPool().GetStationPool() : nullptr;
}

std::vector<const CStationScale*> CPoolingGroupCharts::GetEligibleStations()
{
    std::vector<const CStationScale*> eligible;
    if (m_group == nullptr)
        return eligible;
    const std::vector<CStationScale>* pool = StationPool();
    if (pool == nullptr)
        return eligible;
    // The method year chooses between URBEXT2015 and URBEXT2000 for the limit test.
    const bool year2025 = m_document != nullptr && m_document->IsMethodYear2025();
    const float limit = m_group->GetUrbextLimit();
    const int urbextYear = m_group->GetURBEXTYear();
    const bool onlySuitable = m_group->GetOnlySuitableForPooling() != 0;
    for (const CStationScale& record : *pool)
    {
        const float urbext = year2025 ? record.urbext2015 : record.urbext2000;
        // With a positive limit, rural means strictly below it: limit 0.03 excludes URBEXT 0.03.
        // With limit 0, the record's IsUrban at the group's URBEXT year decides.
        const bool rural = limit > 0.0f ? limit > urbext : !record.IsUrban(urbextYear);
        if (!rural)
            continue;
        if (onlySuitable && (record.suitableForPooling == 0 || record.suitableForQmed == 0))
            continue;
        // The pointers point into the pool's vector and are valid only while that vector is
        // unchanged.
        eligible.push_back(&record);
    }
    return eligible;
}

void CPoolingGroupCharts::BuildDescriptorMetrics(CDescriptorMetricMap& metrics)
{
    // A map that already holds anything is left alone, so a caller must clear it to rebuild the
    // metrics.
    if (!metrics.empty())
        return;
    const std::vector<const CStationScale*> stations = GetEligibleStations();
    if (stations.empty())
        return;
    // Each station adds 1/n, so the bins are relative frequencies; 50 stations add 0.02 each.
    // Stations outside a metric's range add nothing, so a metric's bins can sum to less than 1.
    const double increment = 1.0 / static_cast<double>(stations.size());
    const bool year2025 = m_document != nullptr && m_document->IsMethodYear2025();
    // Metrics are keyed by name; a metric with the same name replaces the earlier one.
    auto add = [&metrics](CRFMetric metric) { metrics.insert_or_assign(metric.GetName(), std::move(metric)); };

    add(LinearDescriptorMetric(DescriptorText(year2025 ? DescriptorName::kFarl2015 : DescriptorName::kFarl),
                               {0.6f, 1.0f, 0.02f}, stations, increment,
                               [year2025](const CStationScale& s) { return year2025 ? s.farl2015 : s.farl; }));
    add(AreaDescriptorMetric(stations, increment));
    // 0.2 to 1.0 with width 0.04 gives 20 bins.
    add(LinearDescriptorMetric(
        DescriptorText(year2025 ? DescriptorName::kBfihost19Scaled : DescriptorName::kBfihost19), {0.2f, 1.0f, 0.04f},
        stations, increment,
        [year2025](const CStationScale& s) { return year2025 ? s.bfihost19Scaled : s.bfihost19; }));
    // SAAR counts by its whole millimetres.
    add(LinearDescriptorMetric(DescriptorText(year2025 ? DescriptorName::kSaar9120 : DescriptorName::kSaar),
                               {500.0f, 3500.0f, 150.0f}, stations, increment, [year2025](const CStationScale& s) {
                                   return std::trunc(year2025 ? s.saar9120 : s.saar);
                               }));
    // 0.2 to 0.8 with width 0.03 gives 20 bins.
    add(LinearDescriptorMetric(DescriptorText(DescriptorName::kPropwet), {0.2f, 0.8f, 0.03f}, stations, increment,
                               [](const CStationScale& s) { return s.propwet; }));
    const float limit = m_group->GetUrbextLimit();
    // The upper bound is the group's URBEXT limit, split into 20 equal bins.
    add(LinearDescriptorMetric(DescriptorText(year2025 ? DescriptorName::kUrbext2015 : DescriptorName::kUrbext),
                               {0.0f, limit, limit / kDescriptorBins}, stations, increment,
                               [year2025](const CStationScale& s) { return year2025 ? s.urbext2015 : s.urbext2000; }));
    // 20 bins of 0.0174 span 0.348, which is the 0.002 to 0.35 range.
    add(LinearDescriptorMetric(DescriptorText(DescriptorName::kFpext), {0.002f, 0.35f, 0.0174f}, stations, increment,
                               [](const CStationScale& s) { return s.fpext; }));
}

// Returns -1 for a null station, a station without descriptors, a descriptor it lacks, or a metric
// name not listed here.
double CPoolingGroupCharts::GetDescriptorValue(const CStation* station, const CRFMetric& metric) const
{
    const CCatchmentDescriptors* descriptors = station != nullptr ? station->GetDescriptors() : nullptr;
    if (descriptors == nullptr)
        return -1.0;
    const QString& name = metric.GetName();
    struct Fixed
    {
        std::string_view name;
        int id;
        // Each entry pairs a name with a descriptor id to test and the getter that reads it.
        double (CCatchmentDescriptors::*get)() const;
    };
    static constexpr Fixed kFixed[] = {
        {DescriptorName::kFpext, DescriptorId::kFpext, &CCatchmentDescriptors::GetFPEXT},
        {DescriptorName::kArea, DescriptorId::kArea, &CCatchmentDescriptors::GetArea},
        {DescriptorName::kBfihost19, DescriptorId::kBfihost19, &CCatchmentDescriptors::GetBFIHOST19},
        {DescriptorName::kBfihost19Scaled, DescriptorId::kBfihost19Scaled, &CCatchmentDescriptors::GetBFIHOST19Scaled},
        {DescriptorName::kPropwet, DescriptorId::kPropwet, &CCatchmentDescriptors::GetPROPWET},
        {DescriptorName::kFarl, DescriptorId::kFarl, &CCatchmentDescriptors::GetFARL},
        {DescriptorName::kFarl2015, DescriptorId::kFarl2015, &CCatchmentDescriptors::GetFARL2015},
    };
    // The first entry whose name matches decides.
    for (const Fixed& fixed : kFixed)
        if (name == DescriptorText(fixed.name))
            return descriptors->HasDescriptor(fixed.id) ? (descriptors->*fixed.get)() : -1.0;
    // The SAAR name is tested against the 6190 descriptor id.
    if (name == DescriptorText(DescriptorName::kSaar))
        return descriptors->HasDescriptor(DescriptorId::kSaar6190) ? descriptors->GetSAAR() : -1.0;
    if (name == DescriptorText(DescriptorName::kSaar9120))
        return descriptors->HasDescriptor(DescriptorId::kSaar9120) ? descriptors->GetSAAR9120() : -1.0;
    // Both URBEXT names read URBEXT at the group's URBEXT year, or the default year without a
    // group, whichever name was asked for.
    if (name == DescriptorText(DescriptorName::kUrbext) || name == DescriptorText(DescriptorName::kUrbext2015))
    {
        const int year = m_group != nullptr ? m_group->GetURBEXTYear() : CPoolingGroup::kDefaultURBEXTYear;
        return descriptors->HasURBEXT(year) ? descriptors->GetURBEXT(year) : -1.0;
    }
    return -1.0;
}

void CPoolingGroupCharts::DrawDescriptorHistogram(CChartViewer* viewer, XYChart* chart, const CRFMetric& metric)
{
    if (chart == nullptr)
        return;
    // The rounded bounds make the axis start on a round value and keep the bars on round
    // positions.
    const double lo = HistogramBound(metric.GetMin());
    const double hi = HistogramBound(metric.GetMax());
    const bool log = metric.IsLogScale();
    // There is a site of interest only while the group has members.
    CStation* site = m_group != nullptr && m_group->GetStationCount() > 0 ? m_group->GetSiteOfInterest() : nullptr;
    // A site of interest with a value outside the metric's range widens the
    // axis to take it in (a log axis only to a positive one), whether or not
    // it is a member: an urban site beyond the pool's URBEXT limit is the
    // value the reader looks for first.
    double axisLow = lo;
    double axisHigh = hi;
    double outsideSiteValue = -1.0;
    if (site != nullptr)
    {
        const double siteAxisValue = GetDescriptorValue(site, metric);
        if (siteAxisValue >= 0 && (!log || siteAxisValue > 0))
        {
            axisLow = std::min(axisLow, siteAxisValue);
            axisHigh = std::max(axisHigh, siteAxisValue);
        }
        // A member site's value is read again in the member loop below; here only a non-member
        // site's value is kept.
        if (!m_group->IsMember(site))
            outsideSiteValue = siteAxisValue;
    }

    ChartAxis* xAxis = chart->XAxis();
    xAxis->SetTitle(metric.GetName(), ChartFontName(ChartConstants::ChartAxisTitleFont), 10);
    if (log)
        xAxis->SetLogScale(axisLow, axisHigh);
    else
        xAxis->SetLinearScale(axisLow, axisHigh);
    xAxis->SetIndent(false);
    // The site's x and the members' + stand on the axis line: the tick
    // labels go below the larger one.
    xAxis->SetLabelOffset(kHistogramSiteMarkerSize / 2);
    // The range shown: the whole axis, or the part of it the viewer's
    // viewport shows after a zoom. Zoomed in, nothing is drawn outside the
    // plot area (a bar cut by the axis ends would run over the y labels).
    double visibleLow = axisLow;
    double visibleHigh = axisHigh;
    chart->SetClipping(20);
    if (viewer != nullptr)
    {
        const QString id = QStringLiteral("x");
        // The full range is registered before syncing, so the viewport fractions map onto
        // axisLow..axisHigh.
        viewer->SetFullRange(id, axisLow, axisHigh);
        if (log)
            viewer->SyncLogAxis(xAxis, id);
        else
            viewer->SyncLinearAxis(xAxis, id);
        const double left = viewer->GetViewPortLeft();
        const double width = viewer->GetViewPortWidth();
        // The log flag makes the viewport fractions map onto a log axis.
        visibleLow = viewer->ValueAtViewport(id, left, log);
        visibleHigh = viewer->ValueAtViewport(id, left + width, log);
        if (width < 1.0)
            chart->SetClipping(0);
    }
    chart->YAxis()->SetTitle(QStringLiteral("Relative frequency"), ChartFontName(ChartConstants::ChartAxisTitleFont),
                             10);
    // The legend sits at a fixed position, not one taken from the chart's width.
    ChartLegend* legend = chart->AddLegend(480, 60, false, ChartFontName(ChartConstants::ChartLegendFont), 8);
    legend->SetBackground(Chart::Transparent, Chart::Transparent);
    legend->SetKeyBorder(Chart::KeyOwnColour);

    if (m_group != nullptr && m_group->GetStationCount() > 0)
    {
        std::vector<double> memberX;
        std::vector<double> memberY;
        std::vector<QString> memberLabels;
        bool siteMarked = false;
        double siteValue = -1.0;
        // The site of interest is taken out of the member markers; it gets its own marker, drawn
        // only when its value is in the visible range.
        for (int i = 0; i < m_group->GetStationCount(); ++i)
        {
            const CStation* member = m_group->GetMemberAt(i);
            if (member == nullptr)
                continue;
            const double value = GetDescriptorValue(member, metric);
            if (member == site)
            {
                siteValue = value;
                siteMarked = value >= visibleLow && value <= visibleHigh;
                continue;
            }
            memberX.push_back(value);
            memberY.push_back(0.0);
            memberLabels.push_back(HistogramStationLabel(*member));
        }
        // A non-member site uses the value found before the axis was scaled, and needs a value of
        // 0 or more to be marked.
        if (site != nullptr && !m_group->IsMember(site))
        {
            siteValue = outsideSiteValue;
            siteMarked = siteValue >= 0 && siteValue >= visibleLow && siteValue <= visibleHigh;
        }
        ChartLayer* siteLayer = nullptr;
        if (siteMarked)
        {
            const double x[] = {siteValue};
            const double y[] = {0.0};
            siteLayer = chart->AddScatterLayer(x, y, QString(), Chart::SquareSymbol, 5);
            siteLayer->GetDataSet(0)->SetDataSymbol(Chart::Cross2Symbol(0.1), kHistogramSiteMarkerSize, kHistogramSiteColour,
                                                    kHistogramSiteColour, 1);
        }
        // The member labels are extra field 0, in the same order as memberX. They are added before
        // the site's label, which therefore becomes field1.
        chart->AddExtraField(memberLabels);
        ChartLayer* members = chart->AddScatterLayer(memberX, memberY, QString(), Chart::SquareSymbol, 5);
        members->GetDataSet(0)->SetDataSymbol(Chart::CrossSymbol(0.1), kHistogramMemberMarkerSize, kHistogramMemberColour,
                                              kHistogramMemberColour, 1);
        // Member markers are moved in front of the bars; the site marker, when present, is moved
        // in front of both.
        members->MoveToFront();
        members->SetToolTipTemplate(QString(), QString(), QStringLiteral("title='<*cdml*>{field0}<*br*>{x|P3}'"));
        if (siteLayer != nullptr)
        {
            chart->AddExtraField(std::vector<QString>{HistogramStationLabel(*site)});
            siteLayer->MoveToFront();
            siteLayer->SetToolTipTemplate(QString(), QString(),
                                          QStringLiteral("title='<*cdml*>{field1}<*br*>{x|P3}'"));
        }
    }

    const std::vector<double> bins = metric.GetBins();
    const int k = static_cast<int>(bins.size());
    std::vector<double> positions(bins.size());
    // Each bar stands at its bin's centre, using lo and hi rather than the widened axis bounds.
    // Linear example: lo 0.6, hi 1.0, k 20 puts bin 0 at 0.61. On a log scale the centre is taken
    // in log10 space.
    for (int i = 0; i < k; ++i)
    {
        if (log)
        {
            const double logLow = std::log10(lo);
            const double logHigh = std::log10(hi);
            positions[static_cast<std::size_t>(i)] = std::pow(10.0, logLow + (logHigh - logLow) / k * (i + 0.5));
        }
        else
            positions[static_cast<std::size_t>(i)] = lo + (hi - lo) / k * (i + 0.5);
    }
    ChartLayer* bars = chart->AddBarLayer(bins, kHistogramBarColour, QString(), 0);
    bars->SetXData(positions);
    // The bars touch, with no gap between them.
    bars->SetBarGap(Chart::TouchBar, Chart::NoValue);

    if (viewer != nullptr)
    {
        // The image map is built after every layer is added, so both marker tooltips are included.
        viewer->SetChart(chart);
        viewer->SetImageMap(chart->ImageMap());
    }
}
