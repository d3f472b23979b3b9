// The L-moment ratio diagrams, the 3-D L-moment chart and the flood
// seasonality chart of a pooling group.

#include "charts/PoolingGroupCharts.h"

#include "charts/ChartPalette.h"
#include "charts/ChartViewer.h"
#include "charts/MultiChart.h"
#include "charts/PolarChart.h"
#include "charts/ThreeDScatterChart.h"
#include "charts/XYChart.h"
#include "pooling/PoolingGroup.h"
#include "pooling/PoolingGroupSeriesTitle.h"
#include "project/DocTarnelQOV.h"
#include "series/Date.h"
#include "stations/StringTable.h"
#include "stations/Station.h"

#include <algorithm>
#include <memory>

namespace
{

// The member and site colours mark group members and the site of interest in the 3-D and
// seasonality charts; the no-data colour is for the message text.
constexpr ChartColour kGroupMemberColour = 0x3D86FF;
constexpr ChartColour kGroupSiteColour = 0xFF3D3D;
constexpr ChartColour kNoDataColour = 0xFF573D;

// The name and location of a station, the text the tool tips show for each point.
QString GroupStationLabel(const CStation& station)
{
    return QString::fromStdString(station.GetName()) + QStringLiteral(" @ ") +
           QString::fromStdString(station.GetLocation());
}

// The L-moment ratios of a list of stations.
struct LmomentRatioPoints
{
    // Parallel vectors: index i in each belongs to the same station, in the order Add was called.
    std::vector<double> t3;
    std::vector<double> t4;
    std::vector<double> lcv;
    std::vector<QString> labels;
    std::vector<QString> numbers;

    // Appends to all five vectors at once, which keeps them the same length.
    void Add(double skewness, double kurtosis, double cv, const CStation& station)
    {
        t3.push_back(skewness);
        t4.push_back(kurtosis);
        lcv.push_back(cv);
        labels.push_back(GroupStationLabel(station));
        numbers.push_back(QString::number(station.GetNumber()));
    }
    bool Empty() const { return t3.empty(); }
};

// Keeping the site apart lets the charts draw it as its own layer or scatter group, in its own
// colour and with its own label priority.
struct GroupLmomentRatios
{
    LmomentRatioPoints members;
    LmomentRatioPoints site;  // one point when the site of interest has L-moments
};

// The members' ratios from their annual maxima in member order, the group's
// site of interest apart; a member with fewer than 5 distinct values has none.
GroupLmomentRatios CollectLmomentRatios(CDocTarnelQOV* document, const CPoolingGroup& group)
{
    GroupLmomentRatios ratios;
    const CStation* site = group.GetSiteOfInterest();
    // Rejected periods enter the L-moments only when the document exists and its option is
    // nonzero.
    const bool keepRejected = document != nullptr && document->GetUseRejectedPeriods() != 0;
    for (int i = 0; i < group.GetStationCount(); ++i)
    {
        CStation* member = group.GetMemberAt(i);
        if (member == nullptr)
            continue;
        // Each member's maxima are divided by its standardisation factor; with no document the
        // divisor 1 leaves them as they are.
        const float divisor = document != nullptr ? document->GetStandardisationFactor(member, false) : 1.0f;
        double l1 = 0, l2 = 0, t3 = 0, t4 = 0, lcv = 0, t5 = 0;
        // A result other than 1 leaves the member out of both lists, so members and site may hold
        // fewer points than the group has stations.
        if (member->GetAnnualMaxima()->CalcLMoments(l1, l2, t3, t4, lcv, t5, divisor, keepRejected, false) != 1)
            continue;
        (member == site ? ratios.site : ratios.members).Add(t3, t4, lcv, *member);
    }
    return ratios;
}

// Shared by the 2-D diagrams and the 3-D chart so both carry the same heading.
QString LmomentTitle(const CPoolingGroup& group)
{
    // The title reads "urban" for every group.
    return QStringLiteral("L-moment ratios - %1 - urban").arg(QString::fromStdString(group.GetName()));
}

void SetGroupChartTitle(BaseChart& chart, const QString& text)
{
    chart.AddTitle(text, ChartFontName(ChartConstants::ChartTitleFont), 12, Chart::TextColour, Chart::Transparent,
                   Chart::Transparent)
        ->SetMargin(10, 10, 30, 10);
}

void AddGroupNoDataMessage(BaseChart& chart)
{
    chart.AddTitle(8, QStringLiteral("There is no data available for this chart."),
                   ChartFontName(ChartConstants::ChartMessageFont), 12, kNoDataColour, Chart::Transparent,
                   Chart::Transparent)
        ->SetMargin(10, 10, 80, 10);
}

// One ratio diagram's layer: triangles labelled with the station numbers,
// and the fields the tool tip reads (label, L-CV, L-kurtosis). Where labels
// crowd (a chart small enough to thin them), the site's keep their room.
void AddRatioLayer(XYChart& chart, const LmomentRatioPoints& points, const std::vector<double>& y,
                   bool site = false)
{
    // x is always t3; y is chosen by the caller, L-CV for the left diagram and L-kurtosis for the
    // right.
    ChartLayer* layer = chart.AddScatterLayer(points.t3, y, QString(), Chart::TriangleSymbol, 8);
    // The order of the extra fields is fixed by the tool tip in DrawLmomentDiagrams: field0 the
    // label, field1 the L-CV, field2 the L-kurtosis.
    layer->AddExtraField(points.labels);
    layer->AddExtraField(points.lcv);
    layer->AddExtraField(points.t4);
    for (int i = 0; i < static_cast<int>(points.numbers.size()); ++i)
    {
        layer->AddCustomDataLabel(0, i, points.numbers[static_cast<std::size_t>(i)],
                                  ChartFontName(ChartConstants::ChartLabelFont), 8, Chart::TextColour);
        if (site)
            layer->SetCustomLabelPriority(0, i, 1);
    }
}

const std::vector<QString>& SeasonalityMonthNames()
{
    // Twelve names for the angular axis of 0 to 360, one label per month; built once on first use
    // and kept for the program's run.
    static const std::vector<QString> names = {"January", "February", "March",     "April",   "May",      "June",
                                               "July",    "August",   "September", "October", "November", "December"};
    return names;
}

// The seasonality of a list of stations.
struct SeasonalityPoints
{
    // Parallel vectors as in LmomentRatioPoints: concentration is the radius, angle the position
    // round the year, and dates the mean date text for the tool tip.
    std::vector<double> concentration;
    std::vector<double> angle;
    std::vector<QString> labels;
    std::vector<QString> dates;
};

PolarLineLayer* AddSeasonalityLayer(PolarChart& chart, const SeasonalityPoints& points, ChartColour colour)
{
    PolarLineLayer* layer = chart.AddLineLayer(points.concentration, colour, QString());
    layer->SetAngles(points.angle);
    // A line width of 0 leaves only the triangles, so stations are not joined.
    layer->SetLineWidth(0);
    layer->SetDataSymbol(Chart::TriangleSymbol, 11, colour, colour, 1);
    return layer;
}

}  // namespace

// Splits the multi-chart into two XY charts of half its width side by side: L-CV against
// L-skewness on the left, L-kurtosis against L-skewness on the right.
void CPoolingGroupCharts::DrawLmomentDiagrams(CChartViewer* viewer, MultiChart* chart)
{
    if (chart == nullptr || m_group == nullptr)
        return;
    // For a 1000-pixel multi-chart each half is 500 wide and its plot 500 - 240 = 260 wide, after
    // 120-pixel margins on either side.
    const int w = chart->Width() / 2;
    const int h = chart->Height();
    XYChart* charts[2] = {};
    for (int side = 0; side < 2; ++side)
    {
        charts[side] = chart->AddChart(side * w, 0, std::make_unique<XYChart>(w, h, 0xFFFFFF, Chart::Transparent));
        // A plot of a pixel at least: a chart too small for the margins
        // takes its compact form (XYChart::Layout).
        charts[side]->SetPlotArea(120, 80, std::max(1, w - 240), std::max(1, h - 160), 0xFFFFFF, Chart::AutoColour,
                                  Chart::Transparent, Chart::Transparent, Chart::Transparent);
    }
    XYChart& left = *charts[0];
    XYChart& right = *charts[1];
    SetGroupChartTitle(*chart, LmomentTitle(*m_group));
    // With an empty group only the left half carries the message; the axis titles below are still
    // set on both.
    if (m_group->GetStationCount() < 1)
        AddGroupNoDataMessage(left);
    else
    {
        // Collected once and drawn on both halves, members first and the site after.
        const GroupLmomentRatios ratios = CollectLmomentRatios(m_document, *m_group);
        AddRatioLayer(left, ratios.members, ratios.members.lcv);
        AddRatioLayer(right, ratios.members, ratios.members.t4);
        if (!ratios.site.Empty())
        {
            AddRatioLayer(right, ratios.site, ratios.site.t4, true);
            AddRatioLayer(left, ratios.site, ratios.site.lcv, true);
        }
    }
    const QString axisFont = ChartFontName(ChartConstants::ChartAxisTitleFont);
    left.YAxis()->SetTitle(QStringLiteral("L-CV, t2"), axisFont, 10);
    right.YAxis()->SetTitle(QStringLiteral("L-kurtosis, t4"), axisFont, 10);
    left.XAxis()->SetTitle(QStringLiteral("L-skewness, t3"), axisFont, 10);
    right.XAxis()->SetTitle(QStringLiteral("L-skewness, t3"), axisFont, 10);
    // The report writer passes no viewer and only the drawn chart is used; with a viewer, the
    // chart and its hover tool tips are handed over.
    if (viewer != nullptr)
    {
        viewer->SetChart(chart);
        viewer->SetImageMap(chart->ImageMap(QStringLiteral(
            "title='<*cdml*>{field0}<*br*>L-CV: {field1|P3}<*br*>L-skewness: {x|P3}<*br*>L-kurtosis: {field2|P3}'")));
    }
}

void CPoolingGroupCharts::DrawLmoments3D(CChartViewer* viewer, ThreeDScatterChart* chart)
{
    if (chart == nullptr || m_group == nullptr)
        return;
    chart->SetViewAngle(15, 30, 0);
    SetGroupChartTitle(*chart, LmomentTitle(*m_group));
    if (m_group->GetStationCount() <= 0)
        AddGroupNoDataMessage(*chart);
    else
    {
        const GroupLmomentRatios ratios = CollectLmomentRatios(m_document, *m_group);
        // x is L-skewness, y L-kurtosis and z L-CV; drop lines in the group's colour run down from
        // each sphere.
        chart->AddScatterGroup(ratios.members.t3, ratios.members.t4, ratios.members.lcv, QString(),
                               Chart::GlassSphereSymbol, 13, kGroupMemberColour)
            ->SetDropLine(kGroupMemberColour, 1);
        // Labels are added in data set order, members then site, so the tool tip's dsdiField0
        // finds each sphere's label in the list of its own data set.
        chart->AddExtraField(ratios.members.labels);
        if (!ratios.site.Empty())
        {
            chart->AddScatterGroup(ratios.site.t3, ratios.site.t4, ratios.site.lcv, QString(),
                                   Chart::GlassSphereSymbol, 13, kGroupSiteColour)
                ->SetDropLine(kGroupSiteColour, 1);
            chart->AddExtraField(ratios.site.labels);
        }
    }
    const QString axisFont = ChartFontName(ChartConstants::ChartAxisTitleFont);
    chart->XAxis()->SetTitle(QStringLiteral("L-skewness, t3"), axisFont, 10);
    chart->YAxis()->SetTitle(QStringLiteral("L-kurtosis, t4"), axisFont, 10);
    chart->ZAxis()->SetTitle(QStringLiteral("L-CV, t2"), axisFont, 10);
    // The L-CV axis always starts at 0.
    chart->ZAxis()->SetAutoScale(0, 0, 1.0);
    if (viewer != nullptr)
    {
        viewer->SetChart(chart);
        viewer->SetImageMap(chart->ImageMap(QStringLiteral(
            "title='<*cdml*>{dsdiField0}<*br*>L-CV: {z|P3}<*br*>L-skewness: {x|P3}<*br*>L-kurtosis: {y|P3}'")));
    }
}

void CPoolingGroupCharts::DrawSeasonality(CChartViewer* viewer, PolarChart* chart)
{
    if (chart == nullptr || m_group == nullptr)
        return;
    chart->SetGridStyle(false, true);
    SetGroupChartTitle(*chart, QString::fromStdString(LoadStringTableText(StringId::kFloodSeasonalityTitle)) +
                              QString::fromStdString(GetPoolingGroupSeriesTitle(*m_group)));
    ChartLegend* legend =
        chart->AddLegend(chart->Width() / 2, 60, false, ChartFontName(ChartConstants::ChartLegendFont), 8);
    legend->SetBackground(Chart::Transparent, Chart::Transparent);
    legend->SetKeyBorder(Chart::KeyOwnColour);
    legend->SetAlignment(8);
    // The angular axis spans 0 to 360 degrees with the month names as labels, and the start angle
    // of 90 sets where the year begins.
    chart->AngularAxis()->SetLinearScale(0, 360, SeasonalityMonthNames());
    chart->SetStartAngle(90, false);
    chart->RadialAxis()->SetLabelFormat(QStringLiteral("{value}"));
    chart->RadialAxis()->SetColours(Chart::Transparent, Chart::Transparent);
    if (m_group->GetStationCount() < 1)
        AddGroupNoDataMessage(*chart);
    else
    {
        SeasonalityPoints members;
        SeasonalityPoints site;
        // Unlike the L-moment charts, which take the group's site of interest, the site here is
        // the document's; with no document every station is a member.
        const CStation* documentSite = m_document != nullptr ? m_document->GetSiteOfInterest() : nullptr;
        for (int i = 0; i < m_group->GetStationCount(); ++i)
        {
            const CStation* member = m_group->GetMemberAt(i);
            if (member == nullptr)
                continue;
            const CPeakOverThreshold* peaks = member->GetPeakOverThreshold();
            // Members with no peaks over threshold are skipped before seasonality is asked for.
            if (peaks->GetValueCount(CBaseRecord::kCountAll, 1, 0) <= 0)
                continue;
            CDate date;
            float concentration = 0.0f;
            float angle = 0.0f;
            peaks->GetFloodSeasonality(date, concentration, angle);
            // Either value at -1 means no seasonality for the station, and it is left out.
            if (concentration == -1.0f || angle == -1.0f)
                continue;
            // A station matching the document's site goes to the site's points only, never to both
            // lists.
            SeasonalityPoints& points = member == documentSite ? site : members;
            points.concentration.push_back(concentration);
            points.angle.push_back(angle);
            points.labels.push_back(GroupStationLabel(*member));
            points.dates.push_back(QString::fromStdString(date.Format(CDate::kStyleDayMonth)));
        }
        // Members without peaks, or whose peaks give no seasonality, leave
        // nothing to draw: the chart says so as for an empty group.
        if (members.concentration.empty() && site.concentration.empty())
            AddGroupNoDataMessage(*chart);
        // Both layers always, so that the site's layer is data set 1 for the
        // tool tip's fields.
        AddSeasonalityLayer(*chart, members, kGroupMemberColour);
        AddSeasonalityLayer(*chart, site, kGroupSiteColour);
        // Fields 0 and 1 hold the labels, 2 and 3 the dates, member list before site list,
        // matching dsdiField0 and dsdiField2 in the tool tip.
        chart->AddExtraField(members.labels);
        chart->AddExtraField(site.labels);
        chart->AddExtraField(members.dates);
        chart->AddExtraField(site.dates);
    }
    if (viewer != nullptr)
    {
        viewer->SetChart(chart);
        viewer->SetImageMap(chart->ImageMap(QStringLiteral(
            "title='<*cdml*>{dsdiField0}<*br*>Mean date: {dsdiField2}<*br*>Concentration index: {value|P3}'")));
    }
}
