/*
 * Draws a pooling group's pooled growth curve or flood frequency curve, and its members'
 * single-site growth curves, onto a chart the caller supplies. DrawGrowthCurve and DrawPooledFfc
 * both go through DrawPooledCurve. It fits each chosen distribution once in FitGroupCurves,
 * evaluates the quantiles on the document's probability grid, scales them to flows in ScaleToFlows
 * for an FFC, and cuts them to the range VisibleRange and SliceOf find. DrawSiteGrowthCurves fits
 * each member through FitMember, dashes the members whose discordancy reaches CriticalDiscordancy,
 * and draws the pooled curve in front. Both drawings finish with AddReturnPeriodLabels, placed at
 * a twentieth of the largest value at the largest return period. The only state is the document
 * and group pointers; the group's urban flag is switched only for the span of a pooled drawing.
 */
#include "charts/PoolingGroupCharts.h"

#include "charts/ChartFormat.h"
#include "charts/ChartPalette.h"
#include "charts/ChartViewer.h"
#include "charts/XYChart.h"
#include "pooling/PoolingGroup.h"
#include "pooling/PoolingGroupSeriesTitle.h"
#include "pooling/StationQMED.h"
#include "pooling/UrbanAdjustmentStrategy.h"
#include "pooling/UrbanAdjustmentSwitch.h"
#include "project/DocTarnelQOV.h"
#include "series/FittingCodes.h"
#include "series/ParameterSet.h"
#include "series/UserParameters.h"
#include "stations/Station.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace
{
// The colour of the members' curves: a light blue at half transparency.
constexpr ChartColour kMemberCurveColour = 0x8051B3FA;
// Both charts use this colour for their dashed marks, and it is also the text colour of the QMED
// and 1.0 marks.
constexpr ChartColour kGroupMarkColour = 0xCCCCCC;
// The fit of a member's growth curve: L-moments rescaled to a growth curve.
constexpr int kGroupMemberFitSkewCode = 8;
// Every distribution but GEV is fitted with this standardisation; GEV takes the document's pooled
// standardisation in its place.
constexpr int kGroupMemberFitStandardisation = 3;
// Both curve charts use this x-axis title.
constexpr const char* kGroupReducedVariateTitle = "Logistic reduced variate, y";
// The image-map tooltip for the site curves: field0 is the per-point return-period text, and the
// value is shown to three decimals.
constexpr const char* kGroupSiteCurvesToolTip =
    "title='<*cdml*>{dataSetName}<*br*>Q/QMED {value|P3}{field0}<*br*>Logistic reduced variate, y {x}'";

QString GroupChartFont(std::string_view name)
{
    return ChartFontName(name);
}

// Returns values[first..last] inclusive, with last clamped to the final index; empty for empty
// values or first > last. Example: 10 values, first 2, last 15 clamp to end 9, giving the 8 values
// at indices 2..9.
std::vector<double> GroupCurveSlice(const std::vector<double>& values, int first, int last)
{
    if (values.empty() || first > last)
        return {};
    const int end = std::min(last, static_cast<int>(values.size()) - 1);
    return std::vector<double>(values.begin() + first, values.begin() + end + 1);
}
}  // namespace

// Example: 8 members give index 3, so 2.140; 3 members clamp to index 0; 20 members clamp to index
// 10.
double CPoolingGroupCharts::CriticalDiscordancy(int memberCount)
{
    return kCriticalDiscordancy[static_cast<std::size_t>(std::clamp(memberCount - 5, 0, 10))];
}

QString CPoolingGroupCharts::ShortName(int code)
{
    return QString::fromStdString(GetDistributionShortName(code));
}

QString CPoolingGroupCharts::LongName(int code)
{
    return QString::fromStdString(GetDistributionLongName(code));
}

// Stores both pointers and owns neither. The draw methods return early on a null document or
// group, but the helpers dereference them.
CPoolingGroupCharts::CPoolingGroupCharts(CDocTarnelQOV* document, CPoolingGroup* group)
    : m_document(document), m_group(group)
{
}

// The pooled curve in Q/QMED: no FFC scaling.
void CPoolingGroupCharts::DrawGrowthCurve(CChartViewer* viewer, XYChart* chart, bool urban)
{
    DrawPooledCurve(viewer, chart, false, urban);
}

// The same pooled curve, with FFC scaling through the group's urban strategy.
void CPoolingGroupCharts::DrawPooledFfc(CChartViewer* viewer, XYChart* chart, bool urban)
{
    DrawPooledCurve(viewer, chart, true, urban);
}

// Returns an empty string without a group.
QString CPoolingGroupCharts::GetSeriesTitle() const
{
    return m_group ? QString::fromStdString(GetPoolingGroupSeriesTitle(*m_group)) : QString();
}

// Begins with the full grid, from the negated curve start to the largest reduced variate; this
// matches the axis scale DrawPooledCurve sets. Once the viewer holds a full range for "x", the
// values at the viewport's left and right edges take over. DrawPooledCurve calls this before
// SyncLinearAxis, so the viewport read here is the one left by the previous drawing.
void CPoolingGroupCharts::VisibleRange(CChartViewer* viewer, double& low, double& high)
{
    low = -m_document->GetCurveStart();
    high = m_document->GetMaxReducedVariate();
    if (viewer && viewer->HasFullRange(QStringLiteral("x")))
    {
        low = viewer->ValueAtViewport(QStringLiteral("x"), viewer->GetViewPortLeft());
        high = viewer->ValueAtViewport(QStringLiteral("x"), viewer->GetViewPortLeft() + viewer->GetViewPortWidth());
    }
}

// The fractional search result is rounded down for low and up for high. A bound that falls between
// grid points therefore widens the slice by one point: 3.4 gives first 3, and 7.2 gives last 8.
void CPoolingGroupCharts::SliceOf(std::span<const double> positions, double low, double high, int& first, int& last)
{
    first = static_cast<int>(std::floor(bSearch(positions, low)));
    last = static_cast<int>(std::ceil(bSearch(positions, high)));
}

// Draws one row of circle markers at height y, one per return period. Index 0 of GetReturnPeriods
// supplies the year labels and index 2 their x positions, and each label is tied to point i of
// data set 0.
void CPoolingGroupCharts::AddReturnPeriodLabels(XYChart* chart, double y)
{
    const std::vector<double> years = m_document->GetReturnPeriods(0);
    const std::vector<double> positions = m_document->GetReturnPeriods(2);
    const std::vector<double> heights(positions.size(), y);
    ChartLayer* layer = chart->AddLineLayer();
    layer->SetXData(positions);
    ChartDataSet* markers = layer->AddDataSet(heights, 0x000000, QStringLiteral("Return period (years)"));
    markers->SetDataSymbol(Chart::CircleSymbol, 4, 0x000000, Chart::AutoColour, 1);
    // Tooltips are switched off for this layer, so hovering over the markers shows nothing.
    layer->SetToolTipTemplate(QStringLiteral("{disable}"), QStringLiteral("{none}"), QStringLiteral("{none}"));
    layer->SetDataLabelStyle(GroupChartFont(ChartConstants::ChartLabelFont), 8, Chart::TextColour, 0).SetAlignment(2);
    // Every marker stays; a label that would run into one of a more sought
    // period waits for a closer view.
    layer->SetLabelThinning(true);
    for (std::size_t i = 0; i < years.size(); ++i)
    {
        // "{:.0f}" prints the whole number of years, e.g. 100.0 as "100".
        layer->AddCustomDataLabel(0, static_cast<int>(i), QString::fromStdString(fmt::format("{:.0f}", years[i])), {},
                                  8, Chart::TextColour);
        layer->SetCustomLabelPriority(0, static_cast<int>(i), ReturnPeriodLabelPriority(years[i]));
    }
}

void CPoolingGroupCharts::DrawPooledCurve(CChartViewer* viewer, XYChart* chart, bool ffc, bool urban)
{
    // Nothing is drawn without a document, a group and a chart.
    if (!m_document || !m_group || !chart)
        return;
    chart->SetClipping(0);
    ChartAxis* x = chart->XAxis();
    x->SetTitle(QString::fromLatin1(kGroupReducedVariateTitle), GroupChartFont(ChartConstants::ChartAxisTitleFont), 10);
    x->SetLabelStep(1);
    // The full axis range; VisibleRange falls back to the same bounds when there is no viewer
    // range.
    x->SetLinearScale(-m_document->GetCurveStart(), m_document->GetMaxReducedVariate());
    x->SetMargin(0, 10);
    chart->YAxis()->SetTitle(ffc ? QStringLiteral("Q in cumecs") : QStringLiteral("Q / QMED"),
                             GroupChartFont(ChartConstants::ChartAxisTitleFont), 10);
    // Flows and growth factors are never negative.
    chart->YAxis()->SetAutoScaleFloor(0);
    {
        // The group is drawn as urban or rural; its own flag and modified
        // state come back when the drawing is done.
        const CUrbanAdjustmentSwitch urbanSwitch(*m_group, urban);

        // GetSeriesTitle is read while the switch is active, so the title says urban or rural as
        // drawn.
        ChartTextBox* title = chart->AddTitle(QStringLiteral("Pooling-group - ") + GetSeriesTitle(),
                                              GroupChartFont(ChartConstants::ChartTitleFont), 12);
        title->SetMargin(10, 10, 30, 10);
        ChartLegend* legend = chart->AddLegend(chart->Width() - 10, 80, true, GroupChartFont(ChartConstants::ChartLegendFont), 8);
        legend->SetBackground(Chart::Transparent, Chart::Transparent);
        legend->SetKeyBorder(Chart::KeyOwnColour);
        legend->SetAlignment(9);
        // A dashed vertical mark at the document's GetReducedVariateAtT2 position, with no label.
        x->AddMark(m_document->GetReducedVariateAtT2(), chart->DashColour(kGroupMarkColour, Chart::DashPattern), {},
                   GroupChartFont(ChartConstants::ChartMarkFont), 8);
        // Only the FFC gets a horizontal QMED mark.
        if (ffc)
        {
            // The group's urban-adjustment flag, as the switch has just set it, chooses whether
            // QMED is multiplied by the factor. Example: QMED 12.0 and factor 1.25 label the mark
            // "QMED 15.000 m³/s".
            const double qmed =
                m_group->GetQmed() * (m_group->GetUrbanAdjustment() ? m_group->GetUrbanAdjustmentFactor() : 1.0);
            ChartMark* mark =
                chart->YAxis()->AddMark(qmed, chart->DashColour(kGroupMarkColour, Chart::DashPattern),
                                        QString::fromStdString(fmt::format("QMED {:0.3f} m\u00b3/s", qmed)),
                                        GroupChartFont(ChartConstants::ChartMarkFont), 8);
            mark->SetFontColour(kGroupMarkColour);
            mark->SetAlignment(7);
        }

        double low = 0;
        double high = 0;
        VisibleRange(viewer, low, high);
        // The positions and probabilities are parallel grids, so index i of one matches index i of
        // the other. Each curve is therefore sliced with the same first and last as the x data.
        const std::vector<double> positions = m_document->GetCurvePositions();
        const std::vector<double> probabilities = m_document->GetCurveProbabilities();
        int first = 0;
        int last = 0;
        SliceOf(positions, low, high, first, last);

        ChartLayer* curves = chart->AddLineLayer();
        curves->SetLineWidth(2);
        curves->SetXData(GroupCurveSlice(positions, first, last));
        // Each chosen distribution's growth curve, fitted once for its curve
        // and the chart's largest value.
        const GroupCurveFits fits = FitGroupCurves();
        for (int code = 0; code < kDistributionCount; ++code)
        {
            const std::vector<double>& fit = fits[static_cast<std::size_t>(code)];
            // FitGroupCurves leaves an empty vector for a distribution that was not chosen or
            // whose pooled moments failed; fewer than four parameters skips the code.
            if (fit.size() < 4)
                continue;
            std::vector<double> values = CDocTarnelQOV::CalcQuantiles(code, ParameterSet::Fitted(fit), probabilities);
            if (values.empty())
                continue;
            // The drawn group's own QMED decides (ScaleValues tests it), not
            // the document's current group.
            ScaleToFlows(values.data(), static_cast<int>(values.size()), ffc);
            curves->AddDataSet(GroupCurveSlice(values, first, last), static_cast<ChartColour>(GetPaletteColour(code)),
                               ShortName(code));
        }
        // Passes the fits already made, so nothing is fitted twice. A largest value of 4.0 puts
        // the label row at 0.2.
        AddReturnPeriodLabels(chart, GetMaxCurveValue(ffc, fits) / 20);
    }
    // This runs after the switch's scope has closed, so the group has its own urban state back
    // before the viewer redraws.
    if (viewer)
    {
        viewer->SyncLinearAxis(x, QStringLiteral("x"));
        viewer->SetChart(chart);
    }
}

// Hands the array to the group's urban strategy with offset 0; the last flag is true for a growth
// curve and false for an FFC. With no group or no strategy the values stay as they are.
void CPoolingGroupCharts::ScaleToFlows(double* values, int count, bool ffc)
{
    if (CUrbanAdjustmentStrategy* strategy = m_group ? m_group->GetUrbanStrategy() : nullptr)
        strategy->ScaleValues(values, count, 0, !ffc);
}

// Builds a fitted parameter set from the four values, takes the quantile at the return period, and
// scales it as the drawn curves are scaled. The maximum therefore uses the same units as the y
// axis.
double CPoolingGroupCharts::GetCurveQuantile(int code, double p1, double p2, double p3, double p4, int returnPeriod,
                                             bool ffc)
{
    ParameterSet parameters;
    parameters.p1 = p1, parameters.p2 = p2, parameters.p3 = p3, parameters.p4 = p4;
    parameters.status = ParameterSet::kFitted;
    double value = CDocTarnelQOV::GetQuantile(code, parameters, returnPeriod);
    ScaleToFlows(&value, 1, ffc);
    return value;
}

CPoolingGroupCharts::GroupCurveFits CPoolingGroupCharts::FitGroupCurves()
{
    // The pooled L-moments are the same for every distribution but the
    // non-flood-years one (the last code): each kind is computed once, the
    // non-flood-years kind last, so that the group keeps the results that
    // fitting the distributions one by one leaves on it.
    struct Pooled
    {
        // Set when at least one enabled distribution code needs this kind of L-moments.
        bool wanted = false;
        // Holds CalcWeightedLMoments' result; a failed kind leaves every code that uses it without
        // a fit.
        bool ok = false;
        double lskew = 0.0;
        double lcv = 0.0;
    };
    Pooled plain;
    Pooled nonFloodYears;
    for (int code = 0; code < kDistributionCount; ++code)
        if (m_document->IsGroupDistributionEnabled(code))
            (code == kDistributionGLNFY ? nonFloodYears : plain).wanted = true;
    // Plain first, then non-flood-years, with true passed for the latter; the comment above gives
    // the reason for this order.
    for (Pooled* pooled : {&plain, &nonFloodYears})
        if (pooled->wanted)
            pooled->ok = m_group->CalcWeightedLMoments(pooled == &nonFloodYears, pooled->lskew, pooled->lcv);
    GroupCurveFits fits;
    // Only an enabled code whose kind was computed successfully gets a fit; every other entry
    // stays empty.
    for (int code = 0; code < kDistributionCount; ++code)
    {
        const Pooled& pooled = code == kDistributionGLNFY ? nonFloodYears : plain;
        if (pooled.wanted && pooled.ok && m_document->IsGroupDistributionEnabled(code))
            fits[static_cast<std::size_t>(code)] = m_group->FitGrowthCurve(code, pooled.lskew, pooled.lcv);
    }
    return fits;
}

// Fits the group's curves afresh on each call; use the second form when fits are already at hand.
double CPoolingGroupCharts::GetMaxCurveValue(bool ffc)
{
    return GetMaxCurveValue(ffc, FitGroupCurves());
}

double CPoolingGroupCharts::GetMaxCurveValue(bool ffc, const GroupCurveFits& fits)
{
    // Starts at 0, so the result is never negative and is 0 when there is nothing to measure.
    double largest = 0;
    const int period = m_document->GetLargestReturnPeriod();
    for (int code = 0; code < kDistributionCount; ++code)
    {
        const std::vector<double>& p = fits[static_cast<std::size_t>(code)];
        if (p.size() < 4)
            continue;
        largest = std::max(largest, GetCurveQuantile(code, p[0], p[1], p[2], p[3], period, ffc));
    }
    const CDlgUserFitting fittings = m_group->GetFittingSettings();
    // The user-defined fittings are read by index until the first entry with an empty name.
    for (int i = 0;; ++i)
    {
        const tag_user_parameters user = fittings.GetUserParameters(i);
        if (user.name.empty())
            break;
        largest = std::max(largest, GetCurveQuantile(user.code, user.location, user.scale, user.shape,
                                                     user.parameter4, period, ffc));
    }
    return largest;
}

bool CPoolingGroupCharts::FitMember(int member, int dist, std::array<double, 4>& parameters)
{
    CStation* station = m_group->GetMemberAt(member);
    // A member that is missing or has no annual maxima cannot be fitted.
    if (!station || !station->GetAnnualMaxima())
        return false;
    const int rejected = m_document->GetUseRejectedPeriods();
    // The annual maxima are divided by the group's standardisation value for this station, with
    // the document's rejected-periods setting applied to both steps.
    const double divisor = m_document->GetGroupStandardisationValue(station, rejected);
    std::vector<float> values = station->GetAnnualMaxima()->GetValueArray(static_cast<float>(divisor), rejected);
    if (values.empty())
        return false;
    int standardisation = kGroupMemberFitStandardisation;
    float qmed = 1;
    // GEV is fitted with the station's own QMED and the document's pooled standardisation. Every
    // other distribution uses a QMED of 1 and the fixed standardisation.
    if (dist == kDistributionGEV)
    {
        qmed = GetStationQMED(station, m_document->GetUsePotQmed(), rejected, 0);
        standardisation = m_document->GetPooledStandardisation();
    }
    const ParameterSet fit =
        CDocTarnelQOV::FitDistribution(dist, kMethodLMED, kGroupMemberFitSkewCode, values, standardisation, qmed);
    if (!fit.IsFitted())
        return false;
    parameters = {fit.p1, fit.p2, fit.p3, fit.p4};
    return true;
}

// Returns 0 without a document or group; members whose fit fails are left out of the maximum.
double CPoolingGroupCharts::GetMaxSiteGrowthFactor()
{
    if (!m_document || !m_group)
        return 0;
    const int dist = m_document->GetGroupSiteDistOption();
    std::vector<std::array<double, 4>> fits;
    for (int i = 0; i < m_group->GetStationCount(); ++i)
        if (std::array<double, 4> p{}; FitMember(i, dist, p))
            fits.push_back(p);
    return GetMaxSiteGrowthFactor(dist, fits);
}

// An empty fits list gives 0. Unlike GetMaxCurveValue, no flow scaling is applied, so the result
// stays a growth factor.
double CPoolingGroupCharts::GetMaxSiteGrowthFactor(int dist, std::span<const std::array<double, 4>> fits)
{
    const int period = m_document->GetLargestReturnPeriod();
    double largest = 0;
    for (const std::array<double, 4>& p : fits)
        largest = std::max(largest, CDocTarnelQOV::GetQuantile(dist, ParameterSet::Fitted(p), period));
    return largest;
}

void CPoolingGroupCharts::DrawSiteGrowthCurves(CChartViewer* viewer, XYChart* chart)
{
    if (!m_document || !m_group || !chart)
        return;
    ChartAxis* x = chart->XAxis();
    x->SetTitle(QString::fromLatin1(kGroupReducedVariateTitle), GroupChartFont(ChartConstants::ChartAxisTitleFont), 10);
    x->SetLabelStep(1);
    x->SetLinearScale(-m_document->GetCurveStart(), m_document->GetMaxReducedVariate());
    chart->YAxis()->SetTitle(QStringLiteral("Q/QMED"), GroupChartFont(ChartConstants::ChartAxisTitleFont), 10);
    // dist is clamped only to look up the title's name; the fits and the pooled curve use it
    // unclamped.
    const int dist = m_document->GetGroupSiteDistOption();
    ChartTextBox* title = chart->AddTitle(
        QString::fromStdString(fmt::format("{}\n{}. {}", GetSeriesTitle().toStdString(), GetDistributionLongName(std::clamp(dist, 0, kDistributionCount - 1)),
                                           std::string(m_document->GetMethodText()))),
        GroupChartFont(ChartConstants::ChartTitleFont), 12);
    title->SetMargin(10, 10, 30, 10);
    ChartLegend* legend = chart->AddLegend(chart->Width() - 240, 60, false, GroupChartFont(ChartConstants::ChartLegendFont), 8);
    legend->SetBackground(Chart::Transparent, Chart::Transparent);
    legend->SetKeyBorder(Chart::KeyOwnColour);
    legend->SetAlignment(9);
    x->AddMark(m_document->GetReducedVariateAtT2(), chart->DashColour(kGroupMarkColour, Chart::DashPattern), {},
               GroupChartFont(ChartConstants::ChartMarkFont), 8);
    // A horizontal mark at growth factor 1.0, with no label text.
    ChartMark* one = chart->YAxis()->AddMark(1.0, chart->DashColour(kGroupMarkColour, Chart::DashPattern), {},
                                             GroupChartFont(ChartConstants::ChartMarkFont), 8);
    one->SetFontColour(kGroupMarkColour);
    one->SetAlignment(7);

    const std::vector<double> positions = m_document->GetCurvePositions();
    const std::vector<double> probabilities = m_document->GetCurveProbabilities();
    // The pooled layer is added first and moved to the front later, once its data set exists.
    ChartLayer* pooled = chart->AddLineLayer();
    ChartLayer* sites = chart->AddLineLayer();
    std::vector<QString> hover;
    hover.reserve(positions.size());
    // Each grid position becomes a return period, truncated exp(y) + 1. Example: y = 2.0 gives
    // 8.39, so "8yrs"; y = -1 gives 1.37, which truncates to 1 and leaves the text empty.
    for (const double position : positions)
    {
        const auto period = static_cast<unsigned>(std::exp(position) + 1);
        hover.push_back(period > 1 ? QString::fromStdString(fmt::format(", Return period {}yrs", period)) : QString());
    }
    // Both layers share the x grid and the hover field, and neither adds legend entries.
    for (ChartLayer* layer : {pooled, sites})
    {
        layer->SetLineWidth(2);
        layer->SetLegendMode(Chart::NoLegend);
        layer->SetXData(positions);
        layer->AddExtraField(hover);
    }

    int discordancyCount = 0;
    const std::vector<double> discordancy = m_group->CalcDiscordancy(discordancyCount);
    // The threshold depends on how many members have a discordancy value, not on the member count.
    const double critical = CriticalDiscordancy(discordancyCount);
    // Each member is fitted once, for its curve and for the height of the
    // return-period labels.
    std::vector<std::array<double, 4>> fits;
    for (int i = 0; i < m_group->GetStationCount(); ++i)
    {
        CStation* station = m_group->GetMemberAt(i);
        std::array<double, 4> p{};
        // A null member or a failed fit draws no curve and does not raise the label row.
        if (!station || !FitMember(i, dist, p))
            continue;
        fits.push_back(p);
        const std::vector<double> curve = CDocTarnelQOV::CalcQuantiles(dist, ParameterSet::Fitted(p), probabilities);
        if (curve.empty())
            continue;
        // Only indices below discordancyCount have a value. Example: with 10 such members the
        // threshold is 2.632, so a value of 2.7 is drawn dashed.
        const bool discordant = i < discordancyCount && discordancy[static_cast<std::size_t>(i)] >= critical;
        const ChartColour colour =
            discordant ? chart->DashColour(kMemberCurveColour, Chart::DashPattern) : kMemberCurveColour;
        // The data set name is "number (name @ location)"; the tooltip shows it as dataSetName.
        sites->AddDataSet(curve, colour,
                          QString::fromStdString(fmt::format("{} ({} @ {})", station->GetNumber(),
                                                             std::string(station->GetName()),
                                                             std::string(station->GetLocation()))));
    }
    // The pooled curve uses the same site distribution and probability grid as the members.
    const std::vector<double> pooledCurve = m_group->EvaluateGrowthCurve(dist, probabilities);
    if (!pooledCurve.empty())
    {
        pooled->AddDataSet(pooledCurve, Chart::AutoColour, QStringLiteral("Pooling Group"))->SetLineWidth(4);
        pooled->MoveToFront();
    }
    // Reuses the member fits from the loop above, so no member is fitted twice.
    AddReturnPeriodLabels(chart, GetMaxSiteGrowthFactor(dist, fits) / 20);
    if (viewer)
    {
        viewer->SetChart(chart);
        // The image map carries the tooltip template, with the hover field as field0.
        viewer->SetImageMap(chart->ImageMap(QString::fromLatin1(kGroupSiteCurvesToolTip)));
    }
}
