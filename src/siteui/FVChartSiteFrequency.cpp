/*
 * Draws the two single-site frequency charts of the document's current station and keeps the
 * cursor read-out of the first chart in step with it. Both views build a chart the same way. They
 * make a frame sized from the viewer, let a chart builder bound to the document and station fill
 * it, and release it to the viewer. They then write a frame title of station name and location,
 * worded by the standardisation mode. Before each hint-driven drawing, CFVChartSiteFrequency
 * rebuilds its read-out tables using the chart's own divisor, and the mouse-move signal looks
 * those tables up to draw the read-out. Only a hint-driven drawing may show the short-record
 * message.
 */
#include "siteui/FVChartSiteFrequency.h"

#include "charts/ChartCursorReadout.h"
#include "charts/ChartViewer.h"
#include "charts/HistoricalCharts.h"
#include "charts/SingleSiteCharts.h"
#include "charts/XYChart.h"
#include "controls/FrmTarnelBase.h"
#include "project/DlgSelectFittings.h"
#include "project/DocTarnelQOV.h"
#include "series/AnnualMaxima.h"
#include "series/FittingCodes.h"
#include "siteui/SiteChartFrame.h"
#include "stations/IMessageService.h"
#include "stations/Station.h"

#include <fmt/format.h>

#include <string>

namespace
{
// The plot areas of the two views are W - 280 and W - 340 wide.
constexpr int kSiteFrequencyPlotWidthLess = 280;
constexpr int kHistoricFrequencyPlotWidthLess = 340;
// The read-out lists the distribution codes 0 to 6.
constexpr int kReadoutCodeCount = 7;

// Gives "name @ location", which both frame titles use.
std::string SiteFrequencyPlace(const CStation& station)
{
    return fmt::format("{} @ {}", std::string_view(station.GetName()), std::string_view(station.GetLocation()));
}

// Without a parent frame, no title is set.
void SetSiteFrequencyFrameTitle(CFrmTarnelBase* frame, const std::string& title)
{
    if (frame != nullptr)
        frame->setWindowTitle(QString::fromStdString(title));
}

// The x axis runs from minus the curve start to the largest reduced variate: a curve start of 2
// and a maximum of 7 give -2 to 7.
void SetFullReducedVariateRange(CChartViewer& viewer, CDocTarnelQOV& document)
{
    viewer.SetFullRange(QStringLiteral("x"), -document.GetCurveStart(), document.GetMaxReducedVariate());
}
}  // namespace

// --- CFVChartSiteFrequency

CFVChartSiteFrequency::CFVChartSiteFrequency(QWidget* parent) : CFVChartBaseFrequency(kTemplate, parent)
{
    // Every mouse move over the plot area redraws the read-out through OnMouseMovePlotArea.
    connect(GetViewer(), &CChartViewer::MouseMovePlotArea, this, &CFVChartSiteFrequency::OnMouseMovePlotArea);
}

QString CFVChartSiteFrequency::GetSaveFileName() const
{
    const CDocTarnelQOV* document = GetDocument();
    // Flows mode names the file as a flood frequency curve; any other mode, or no document, names
    // it as a growth curve.
    if (document != nullptr && document->GetSiteStandardisation() == CSingleSiteCharts::kModeFlows)
        return QStringLiteral("Single_site_FFC");
    return QStringLiteral("Single_site_growth_curve");
}

void CFVChartSiteFrequency::OnInitialUpdate()
{
    // The base runs first and the full x range is then set on the viewer. No chart is drawn here,
    // unlike the historic view.
    CFVChartBaseFrequency::OnInitialUpdate();
    if (CDocTarnelQOV* document = GetDocument())
        SetFullReducedVariateRange(*GetViewer(), *document);
    GetZoomInButton()->setToolTip(QStringLiteral("Zoom in"));
    GetZoomOutButton()->setToolTip(QStringLiteral("Zoom out"));
}

void CFVChartSiteFrequency::OnUpdate(CIDocView* sender, unsigned hint, CObject* object)
{
    CFVChartBaseFrequency::OnUpdate(sender, hint, object);
    // The base update always runs. The read-out and chart change only for a station object whose
    // hint has at least one redraw bit.
    auto* station = dynamic_cast<CStation*>(object);
    if (station == nullptr || (hint & kRedrawHints) == 0)
        return;
    // The tables are rebuilt before drawing, so the read-out after this drawing uses the same mode
    // and fittings as the chart.
    BuildReadoutTables(station);
    Draw(GetViewer(), true);
}

void CFVChartSiteFrequency::DrawChart(CChartViewer* viewer)
{
    // Redraws asked for by the viewer pass false, so they never repeat the short-record message.
    Draw(viewer, false);
}

void CFVChartSiteFrequency::Draw(CChartViewer* viewer, bool tellShortRecord)
{
    CDocTarnelQOV* document = GetDocument();
    CStation* station = document ? document->GetCurrentStation() : nullptr;
    if (viewer == nullptr || station == nullptr)
        return;
    // The steps run in order: make the frame, give the builder the viewer's view window, build,
    // then release. The chart goes to the viewer only once it is built.
    XYChart* chart = MakeSiteChartFrame(*viewer, kSiteFrequencyPlotWidthLess, GetBackgroundColour());
    CSingleSiteCharts charts(document, station);
    charts.SetViewWindow(SiteChartViewWindow(*viewer));
    charts.BuildProjectFrequencyChart(viewer, chart);
    ReleaseSiteChart(*viewer, chart);
    const std::string place = SiteFrequencyPlace(*station);
    // The title follows the standardisation mode, as GetSaveFileName does.
    SetSiteFrequencyFrameTitle(GetParentFrame(), document->GetSiteStandardisation() == CSingleSiteCharts::kModeFlows
                                                     ? "Single Site Frequency Curve - " + place
                                                     : "Single Site Growth Curve - " + place);
    // The message needs three things: a hint-driven drawing, a short record and a document with a
    // message service.
    if (tellShortRecord && charts.IsShortRecord())
        if (CIMessageService* messages = document->GetMessageService())
            messages->ShowMessage(CSingleSiteCharts::ShortRecordMessage().toStdString(),
                                  CIMessageService::Icon::None, CIMessageService::Buttons::Ok);
}

void CFVChartSiteFrequency::BuildReadoutTables(CStation* station)
{
    // The tables are cleared first, so with no document or station the read-out is empty rather
    // than stale.
    m_labels.clear();
    m_values.clear();
    CDocTarnelQOV* document = GetDocument();
    if (document == nullptr || station == nullptr)
        return;
    const int mode = document->GetSiteStandardisation();
    const bool keepRejected = document->GetUseRejectedPeriods() != 0;
    // The same divisor as the chart, so that the read-out gives what the
    // curves show.
    const float divisor = CSingleSiteCharts(document, station).GetChartDivisor(mode, 1.0f);
    // Labels come from the first list and values are computed at the second. "{:.0f} yr" turns
    // 100.0 into "100 yr" and 2.33 into "2 yr".
    const std::vector<double> years = document->GetReturnPeriods(0);
    const std::vector<double> probabilities = document->GetReturnPeriods(1);
    for (const double period : years)
        m_labels.push_back(QString::fromStdString(fmt::format("{:.0f} yr", period)));
    const CAnnualMaxima& am = *station->GetAnnualMaxima();
    for (int code = 0; code < kDistributionCount; ++code)
    {
        // A zero word means no method of this distribution is chosen.
        const int word = document->GetSelectedFittingOption(code);
        if (word == 0)
            continue;
        const QString name = QString::fromUtf8(GetDistributionShortName(code).c_str());
        // An empty result is skipped and any earlier values stay. A non-empty result replaces
        // them, so the map keeps the last method that gave values, in the call order kMethodLMOM,
        // kMethodLMED, kMethodMOM, kMethodMLE.
        auto add = [&](int variant, int method) {
            std::vector<double> values =
                am.CalcScaledQuantiles(code, method, variant, probabilities, mode, divisor, keepRejected);
            if (!values.empty())
                m_values[name] = std::move(values);
        };
        if (word & CDlgSelectFittings::kSetLMoments)
            add(1, kMethodLMOM);
        if (word & CDlgSelectFittings::kSetLMedian)
            add(1, kMethodLMED);
        // For kDistributionP3, each skew variant has its own bit, kSetMoments shifted by variant -
        // 1. Variant 1 tests kSetMoments itself and variant 2 the bit above it. The highest chosen
        // variant that gives values is the one kept.
        if (code == kDistributionP3)
        {
            for (int variant = 1; variant <= kSkewCorrectionCount; ++variant)
                if (word & (CDlgSelectFittings::kSetMoments << (variant - 1)))
                    add(variant, kMethodMOM);
        }
        else if (const int variant = (word & CDlgSelectFittings::kSetSkewOptions) >> 2; variant != 0)
            add(variant, kMethodMOM);
        if (word & CDlgSelectFittings::kSetMaximumLikelihood)
            add(1, kMethodMLE);
    }
}

std::vector<ChartReadoutLine> CFVChartSiteFrequency::GetReadoutLines() const
{
    std::vector<ChartReadoutLine> lines;
    // Only codes 0 to 6 are looked up, in code order, and a code with no values gets no line.
    for (int code = 0; code < kReadoutCodeCount; ++code)
    {
        const auto found = m_values.find(QString::fromUtf8(GetDistributionShortName(code).c_str()));
        if (found != m_values.end())
            lines.push_back(ChartReadoutLine{found->first, &found->second});
    }
    return lines;
}

void CFVChartSiteFrequency::TrackCursor(XYChart* chart, int x, int)
{
    // The y position is not used; with no chart, nothing is drawn.
    if (chart != nullptr)
        DrawCursorReadout(*chart, *GetViewer(), x, m_labels, GetReadoutLines());
}

void CFVChartSiteFrequency::OnMouseMovePlotArea()
{
    CChartViewer* viewer = GetViewer();
    // The viewer's chart is cast to XYChart; any other chart type gives null, which TrackCursor
    // ignores.
    TrackCursor(dynamic_cast<XYChart*>(viewer->GetChart()), viewer->GetPlotAreaMouseX(), viewer->GetPlotAreaMouseY());
}

// --- CFVChartSiteFrequencyHistoric

CFVChartSiteFrequencyHistoric::CFVChartSiteFrequencyHistoric(QWidget* parent)
    : CFVChartBaseFrequency(kTemplate, parent)
{
}

QString CFVChartSiteFrequencyHistoric::GetSaveFileName() const
{
    const CDocTarnelQOV* document = GetDocument();
    // Only the not-standardised mode names the file as a flood frequency curve; other modes, or no
    // document, name it as a growth curve.
    if (document != nullptr && document->GetHistoricStandardiseMode() == CDocTarnelQOV::kNotStandardised)
        return QStringLiteral("Single_site_historical_FFC");
    return QStringLiteral("Single_site_historical_growth_curve");
}

void CFVChartSiteFrequencyHistoric::OnInitialUpdate()
{
    CFVChartBaseFrequency::OnInitialUpdate();
    GetZoomInButton()->setToolTip(QStringLiteral("Zoom in"));
    GetZoomOutButton()->setToolTip(QStringLiteral("Zoom out"));
    // The full range before the first drawing, so that it shows it all.
    if (CDocTarnelQOV* document = GetDocument())
        SetFullReducedVariateRange(*GetViewer(), *document);
    // Unlike the single-site view, this view draws at its initial update, after the range is set.
    DrawChart(GetViewer());
}

void CFVChartSiteFrequencyHistoric::OnUpdate(CIDocView* sender, unsigned hint, CObject* object)
{
    CFVChartBaseFrequency::OnUpdate(sender, hint, object);
    // This view keeps no read-out tables, so a station object with a redraw bit only redraws the
    // chart.
    if (dynamic_cast<CStation*>(object) == nullptr || (hint & kRedrawHints) == 0)
        return;
    DrawChart(GetViewer());
}

void CFVChartSiteFrequencyHistoric::DrawChart(CChartViewer* viewer)
{
    CDocTarnelQOV* document = GetDocument();
    CStation* station = document ? document->GetCurrentStation() : nullptr;
    if (viewer == nullptr || station == nullptr)
        return;
    XYChart* chart = MakeSiteChartFrame(*viewer, kHistoricFrequencyPlotWidthLess, GetBackgroundColour());
    CHistoricalCharts charts(document, station);
    charts.SetViewWindow(SiteChartViewWindow(*viewer));
    charts.BuildHistoricFrequencyChart(viewer, chart);
    ReleaseSiteChart(*viewer, chart);
    const std::string place = SiteFrequencyPlace(*station);
    // The title follows the historic standardisation mode, as the file name does.
    SetSiteFrequencyFrameTitle(GetParentFrame(),
                               document->GetHistoricStandardiseMode() == CDocTarnelQOV::kNotStandardised
                                   ? "Single Site historical data Flood Frequency Curve - " + place
                                   : "Single Site historical data Growth Curve - " + place);
}
