// The HTML report's growth-curve data (members, suitability, descriptors,
// rejected stations) and the pooled growth curves: pooled L-moments, fitted
// parameters, goodness of fit, heterogeneity, growth factors and flood
// frequency tables.

#include "reports/HtmlReportWriter.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "pooling/GoodnessOfFitResult.h"
#include "pooling/HeterogeneityResult.h"
#include "pooling/PoolingGroup.h"
#include "pooling/QMEDCalc.h"
#include "pooling/UrbanAdjustmentStrategy.h"
#include "pooling/UrbanAdjustmentSwitch.h"
#include "project/DocTarnelQOV.h"
#include "reports/HtmlReportPage.h"
#include "reports/ReportValues.h"
#include "reports/XmlReportWriter.h"
#include "series/AnnualMaxima.h"
#include "series/BaseRecord.h"
#include "series/FittingCodes.h"
#include "series/NonStationarity.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/Station.h"
#include "stations/URBEXTValues.h"
#include "stations/Suitability.h"

namespace
{
using namespace HtmlReport;

// A member with fewer counted years has a short record.
constexpr int kHtmlShortMemberRecord = 8;
// Discordancy values are shown for groups of at least this many members.
constexpr int kHtmlMinMembersForDiscordancy = 5;
// A fit is acceptable while |Z| is below this.
constexpr double kHtmlAcceptableZ = 1.645;
// The H2 measure's place in the heterogeneity result.
constexpr int kHtmlH2Measure = 1;

// The goodness-of-fit rows, in order, with their entries of the result.
struct HtmlGoodnessRow
{
    // The label printed as the row's name in the goodness-of-fit table.
    const char* name;
    // An index into the result's z array; AddGoodnessOfFit casts it to size_t to read the Z value
    // for this row.
    int entry;
};
// The array's order sets the table's row order. The non-flood GL row is not here: AddGoodnessOfFit
// appends it after these five, and only for the 2025 method.
constexpr std::array<HtmlGoodnessRow, 5> kHtmlGoodnessRows = {{{"GL", CGoodnessOfFitResult::kGL},
                                                               {"GEV", CGoodnessOfFitResult::kGEV},
                                                               {"P3", CGoodnessOfFitResult::kP3},
                                                               {"GP", CGoodnessOfFitResult::kGP},
                                                               {"KAP3", CGoodnessOfFitResult::kKAP3}}};

// The four L-moment cells of a station (empty without counted years); the
// observed or the de-urbanised pair in bold when asked.
void AddLMomentCells(pugi::xml_node row, const CDocTarnelQOV& document, CPoolingGroup& group, CStation& station,
                     int years, bool nonFloodYears, bool bold, bool deurbanise)
{
    // Without counted years the L-moments are never calculated. The four empty cells keep the
    // row's column count equal to the header's.
    if (years <= 0)
    {
        for (int i = 0; i < 4; ++i)
            CHtmlReportWriter::AddCell(row, "");
        return;
    }
    // The site's or group's de-urbanise flags do not change what is calculated here; both the
    // observed and the de-urbanised values are always shown, and the flag only picks which pair is
    // bold.
    const ReportValues::StationLMoments m = ReportValues::CalcStationLMoments(document, group, station, nonFloodYears);
    // Bold marks the pair the group uses: observed when deurbanise is false, de-urbanised when
    // true. Callers pass bold false to emphasise neither pair.
    CHtmlReportWriter::AddCell(row, Fixed(m.lcv, 3), bold && !deurbanise);
    CHtmlReportWriter::AddCell(row, Fixed(m.lcvDeurbanised, 3), bold && deurbanise);
    CHtmlReportWriter::AddCell(row, Fixed(m.lskew, 3), bold && !deurbanise);
    CHtmlReportWriter::AddCell(row, Fixed(m.lskewDeurbanised, 3), bold && deurbanise);
}

// Whether the group's L-moments of the station are used de-urbanised: the
// site's flag for the group's site, the group's flag for the others.
bool UsesDeurbanised(const CPoolingGroup& group, const CStation& station)
{
    const CStation* site = group.GetSiteOfInterest();
    // Stations are matched by GetNumber, not by address. With no site of interest, every station
    // takes the group's flag.
    return site != nullptr && site->GetNumber() == station.GetNumber() ? group.GetDeurbaniseSiteLMoments()
                                                                       : group.GetDeurbaniseGroupLMoments();
}

std::string DistanceText(double distance)
{
    // A distance of exactly 0 gives an empty cell rather than "0.000". distanceAt also returns 0
    // for an index past the end of the distance list.
    return distance == 0.0 ? std::string() : Fixed(distance, 3);
}

// The footnote on modified and supplementary members, when there are any.
void AddMemberFootnote(pugi::xml_node section, bool modified, bool supplementary)
{
    // Returns without a footnote when neither flag is set, so no empty paragraph is added.
    if (!modified && !supplementary)
        return;
    std::string text;
    // With both flags set the text reads "*modified station, +loaded from supplementary data
    // folder".
    if (modified)
        text += fmt::format("{}modified station", "*");
    if (modified && supplementary)
        text += ", ";
    if (supplementary)
        text += fmt::format("{}loaded from supplementary data folder", "+");
    AddFootnote(section, text);
}

// A colwrap of two col divs; the two columns.
std::pair<pugi::xml_node, pugi::xml_node> AddColumns(pugi::xml_node parent)
{
    // The wrapper and both columns are always created, even when a caller fills only one column.
    // This keeps the two-column layout stable.
    pugi::xml_node wrap = parent.append_child("div");
    CHtmlReportWriter::AddClass(wrap, "colwrap");
    pugi::xml_node left = wrap.append_child("div");
    CHtmlReportWriter::AddClass(left, "col");
    pugi::xml_node right = wrap.append_child("div");
    CHtmlReportWriter::AddClass(right, "col");
    return {left, right};
}

// The pooled L-CV and L-skewness rows, rural and urbanised, when the group
// has them.
void AddPooledLMomentRows(pugi::xml_node tbody, CPoolingGroup& group, bool nonFloodYears)
{
    double lskew = 0.0;
    double lcv = 0.0;
    // When the weighted L-moments cannot be calculated, no rows are added and the table the caller
    // created stays empty.
    if (!group.CalcWeightedLMoments(nonFloodYears, lskew, lcv))
        return;
    // The urban values start as the rural ones. Without an urban strategy, the "Urban" rows repeat
    // the rural numbers.
    double lcvUrban = lcv;
    double lskewUrban = lskew;
    if (const CUrbanAdjustmentStrategy* strategy = group.GetUrbanStrategy())
    {
        // The switch is built before the two Urbanise calls and lives until the end of this block,
        // so it is in force only while they run.
        const CUrbanAdjustmentSwitch urban(group, true);
        lcvUrban = strategy->UrbaniseLCV(lcv);
        lskewUrban = strategy->UrbaniseLSkew(lskew);
    }
    // The suffix tells the non-flood rows apart, e.g. "Rural L-CV NFY" beside "Rural L-CV".
    const char* suffix = nonFloodYears ? " NFY" : "";
    AddNameValueRow(tbody, fmt::format("Rural L-CV{}", suffix), Fixed(lcv, 3));
    AddNameValueRow(tbody, fmt::format("Rural L-Skewness{}", suffix), Fixed(lskew, 3));
    AddNameValueRow(tbody, fmt::format("Urban L-CV{}", suffix), Fixed(lcvUrban, 3));
    AddNameValueRow(tbody, fmt::format("Urban L-Skewness{}", suffix), Fixed(lskewUrban, 3));
}

// A parameter row of a fitted curve; none for a curve that was not fitted.
void AddParameterRow(pugi::xml_node tbody, int code, const ReportValues::FittedCurve& curve)
{
    if (!curve.fitted)
        return;
    const std::optional<ReportValues::ShownParameters> shown = ReportValues::GetShownParameters(code, curve.parameters);
    // A fitted curve whose parameters GetShownParameters cannot express adds no row at all.
    if (!shown)
        return;
    pugi::xml_node row = tbody.append_child("tr");
    CHtmlReportWriter::AddCell(row, GetDistributionShortName(code));
    CHtmlReportWriter::AddCell(row, Fixed(shown->location, 3));
    CHtmlReportWriter::AddCell(row, Fixed(shown->scale, 3));
    CHtmlReportWriter::AddCell(row, Fixed(shown->shape, 3));
    // H and Bound exist only for some distributions. Empty cells stand in for them so every row
    // has six cells.
    CHtmlReportWriter::AddCell(row, shown->h ? Fixed(*shown->h, 3) : std::string());
    CHtmlReportWriter::AddCell(row, shown->bound ? Fixed(*shown->bound, 3) : std::string());
}

// A growth-factor or flood frequency table in a column: its heading over
// the return period and the distributions' columns; its tbody.
pugi::xml_node AddCurveTable(pugi::xml_node column, const char* heading,
                             const std::vector<ReportValues::FittedDistribution>& fitted, const char* unit)
{
    pugi::xml_node table = column.append_child("table");
    pugi::xml_node th = table.append_child("thead").append_child("tr").append_child("th");
    // The heading spans the return-period column plus one column per fitted distribution, e.g. 5
    // distributions give colspan 6.
    th.append_attribute("colspan").set_value(fmt::format("{}", fitted.size() + 1).c_str());
    th.append_child(pugi::node_pcdata).set_value(heading);
    pugi::xml_node tbody = table.append_child("tbody");
    pugi::xml_node header = tbody.append_child("tr");
    CHtmlReportWriter::AddHeaderCell(header, "Return period");
    for (const ReportValues::FittedDistribution& distribution : fitted)
        CHtmlReportWriter::AddHeaderCell(header, GetDistributionShortName(distribution.code) + unit);
    return tbody;
}

}  // namespace

namespace HtmlReport
{

pugi::xml_node AddStationCell(pugi::xml_node row, const CDocTarnelQOV& document, const CStation& station)
{
    // The label is escaped because the cell text is written into the HTML as-is.
    pugi::xml_node cell = CHtmlReportWriter::AddCell(row, EscapeXmlText(document.FormatStationLabel(&station)));
    // An empty-valued nowrap attribute keeps a long station label on one line.
    cell.append_attribute("nowrap").set_value("");
    return cell;
}

pugi::xml_node AddStationNameCell(pugi::xml_node row, const CStation& station)
{
    pugi::xml_node cell = CHtmlReportWriter::AddCell(row, EscapeXmlText(FormatStationLabelUnmarked(&station)));
    cell.append_attribute("nowrap").set_value("");
    return cell;
}

void AddSuitabilityCells(pugi::xml_node row, const CDocTarnelQOV& document, CStation& station)
{
    // The same rejected-period setting is passed to both year counts, so the percentage compares
    // like with like.
    const int useRejected = document.GetUseRejectedPeriods();
    const CSuitability* flags = station.GetSuitability();
    // A station without a suitability object is shown as unsuitable for both QMED and pooling.
    for (const bool suitable :
         {flags != nullptr && flags->IsSuitableForQmed(), flags != nullptr && flags->IsSuitableForPooling()})
    {
        pugi::xml_node cell = CHtmlReportWriter::AddCell(row, YesNo(suitable));
        if (!suitable)
            CHtmlReportWriter::AddClass(cell, "no-pooling-no-qmed");
    }
    const CAnnualMaxima& am = *station.GetAnnualMaxima();
    // The two counts here differ in both the count kind and the last argument: 0 here, 1 for
    // non-flood years below.
    const int years = am.GetValueCount(CBaseRecord::kCountUsed, useRejected, 0);
    pugi::xml_node yearsCell = CHtmlReportWriter::AddCell(row, fmt::format("{}", years));
    // Fewer than 8 counted years marks the cell: 7 is flagged, 8 is not.
    if (years < kHtmlShortMemberRecord)
        CHtmlReportWriter::AddClass(yearsCell, "short-record");
    const int nonFloodYears = am.GetValueCount(CBaseRecord::kCountNonFloodYears, useRejected, 1);
    CHtmlReportWriter::AddCell(row, fmt::format("{}", nonFloodYears));
    // In single precision; empty without counted years.
    CHtmlReportWriter::AddCell(
        row,
        years > 0 ? Fixed(static_cast<float>(nonFloodYears) / static_cast<float>(years) * 100.0f, 2) : std::string());
    const CNonStationarity& trend = *station.GetTrend();
    // An empty trend type means no trend test was made, so two empty cells keep the columns
    // aligned.
    if (!trend.GetType().empty())
    {
        CHtmlReportWriter::AddCell(row, Fixed(trend.GetValue(), 2));
        // A significance of 0 reads "None"; otherwise the value is printed as an unsigned integer,
        // e.g. 5 gives "5".
        CHtmlReportWriter::AddCell(row, trend.GetSignificance() == 0
                                            ? std::string("None")
                                            : fmt::format("{}", static_cast<unsigned>(trend.GetSignificance())));
    }
    else
    {
        CHtmlReportWriter::AddCell(row, "");
        CHtmlReportWriter::AddCell(row, "");
    }
}

}  // namespace HtmlReport

void CHtmlReportWriter::WriteGrowthCurveData(Page& page)
{
    const CDocTarnelQOV& document = page.document;
    CPoolingGroup& group = page.group;
    const bool y2025 = page.method2025;
    pugi::xml_node section = page.NewSection("Growth curve data and results");

    const int n = group.GetStationCount();
    const std::vector<double> distances = group.GetMemberDistances();
    int discordancyCount = 0;
    // CalcDiscordancy also fills discordancyCount. The suitability table later uses that count to
    // look up the critical value.
    const std::vector<double> discordancy = group.CalcDiscordancy(discordancyCount);
    // Indices past the end of the distance list read as 0, which DistanceText turns into an empty
    // cell.
    const auto distanceAt = [&distances](int i) {
        return static_cast<std::size_t>(i) < distances.size() ? distances[static_cast<std::size_t>(i)] : 0.0;
    };

    // Members' annual maxima, then (2025) their non-flood years.
    for (const bool nonFloodYears : {false, true})
    {
        // Before the 2025 method the loop stops after the annual-maxima pass, so no non-flood
        // table is written.
        if (nonFloodYears && !y2025)
            break;
        // The non-flood table has no QMED column, so it has seven columns against the
        // annual-maxima table's eight.
        pugi::xml_node tbody =
            nonFloodYears ? AddDataTable(section, "Pooling group AM data - Non-flood Years",
                                         {"Station", "Distance", "Years of data", "L-CV Observed NFY",
                                          "L-CV Deurbanised NFY", "L-SKEW Observed NFY", "L-SKEW Deurbanised NFY"})
                          : AddDataTable(section, "Pooling group AM data",
                                         {"Station", "Distance", "Years of data", "QMED AM", "L-CV Observed",
                                          "L-CV Deurbanised", "L-SKEW Observed", "L-SKEW Deurbanised"});
        unsigned total = 0;
        bool modified = false;
        bool supplementary = false;
        for (int i = 0; i < n; ++i)
        {
            CStation* station = group.GetMemberAt(i);
            // A null member adds no row and does not count toward the total or the footnote flags.
            if (station == nullptr)
                continue;
            pugi::xml_node row = tbody.append_child("tr");
            AddStationCell(row, document, *station);
            AddCell(row, DistanceText(distanceAt(i)));
            // The last argument is 1 on the non-flood pass and 0 otherwise. The same count fills
            // the years cell and decides whether AddLMomentCells leaves its cells empty.
            const int years = station->GetAnnualMaxima()->GetValueCount(CBaseRecord::kCountUsed, page.useRejected,
                                                                        nonFloodYears ? 1 : 0);
            AddCell(row, fmt::format("{}", years));
            // Negative counts are clamped to 0 before being added, so the unsigned total cannot
            // wrap.
            total += static_cast<unsigned>(std::max(years, 0));
            if (!nonFloodYears)
            {
                const CQMEDCalc calc(station, document.GetMethodYear());
                // A failed QMED estimate is negative, and FlowText turns it into an empty cell.
                AddCell(row, FlowText(calc.GetObservedQMED(0), 3));
            }
            AddLMomentCells(row, document, group, *station, years, nonFloodYears, true,
                            UsesDeurbanised(group, *station));
            // These flags gather over all members and decide which parts of the footnote appear.
            modified = modified || station->IsEditedInProject();
            supplementary = supplementary || station->IsSupplementary() != 0;
        }
        // The footer goes on the table itself (the tbody's parent), after the member rows.
        pugi::xml_node footer = tbody.parent().append_child("tfoot").append_child("tr");
        AddHeaderCell(footer, "Total");
        AddCell(footer, "");
        AddCell(footer, fmt::format("{}", total), true);
        // This padding completes the row: Total, blank and the sum fill three cells, then 5 more
        // match the eight annual-maxima columns, or 4 more match the seven non-flood columns.
        for (int i = 0; i < (nonFloodYears ? 4 : 5); ++i)
            AddCell(footer, "");
        // The footnote follows each table, so under the 2025 method it can appear twice.
        AddMemberFootnote(section, modified, supplementary);
    }

    // Suitability, trend and discordancy.
    {
        pugi::xml_node tbody = AddDataTable(section, "Pooling group suitability",
                                            {"Station", "Suitability for QMED", "Suitability for pooling", "Years",
                                             "Non-flood years", "Percentage non-flood years", "Mann Kendall (MK)",
                                             "MK significance (%)", "Discordancy", "Comments"});
        // The critical value depends on the number of discordancy values calculated, not on n.
        const double critical = CXmlReportWriter::GetDiscordancyCriticalValue(discordancyCount);
        for (int i = 0; i < n; ++i)
        {
            CStation* station = group.GetMemberAt(i);
            if (station == nullptr)
                continue;
            pugi::xml_node row = tbody.append_child("tr");
            AddStationNameCell(row, *station);
            AddSuitabilityCells(row, document, *station);
            const std::size_t at = static_cast<std::size_t>(i);
            // A member without a discordancy value gets NaN. Fixed prints it empty and the
            // finiteness test keeps it unmarked.
            const double d = at < discordancy.size() ? discordancy[at] : NAN;
            // Groups of fewer than 5 members show no discordancy text.
            pugi::xml_node cell = AddCell(row, n >= kHtmlMinMembersForDiscordancy ? Fixed(d, 3) : std::string());
            // The cell is marked when the magnitude reaches the critical value, e.g. 3.2 against a
            // critical value of 3.0.
            if (std::isfinite(d) && std::fabs(d) >= critical)
                AddClass(cell, "discordant");
            AddCell(row, EscapeXmlText(group.GetComment(station->GetNumber())));
        }
    }

    // Catchment descriptors; empty cells for a station without them.
    {
        // The descriptor column names follow the method, matching the getters chosen row by row
        // below.
        pugi::xml_node tbody =
            AddDataTable(section, "Pooling group catchment descriptors",
                         {"Station", "Area", y2025 ? "SAAR9120" : "SAAR6190", "FPEXT", y2025 ? "FARL2015" : "FARL",
                          y2025 ? "URBEXT2015" : "URBEXT2000", y2025 ? "BFIHOST19scaled" : "BFIHOST19"});
        for (int i = 0; i < n; ++i)
        {
            CStation* station = group.GetMemberAt(i);
            if (station == nullptr)
                continue;
            pugi::xml_node row = tbody.append_child("tr");
            AddStationNameCell(row, *station);
            const CCatchmentDescriptors* d = station->GetDescriptors();
            if (d == nullptr)
            {
                // Six empty cells cover Area through BFIHOST after the station name.
                for (int c = 0; c < 6; ++c)
                    AddCell(row, "");
                continue;
            }
            AddCell(row, Fixed(d->GetArea(), 3));
            AddCell(row, fmt::format("{}", y2025 ? d->GetSAAR9120() : d->GetSAAR()));
            AddCell(row, Fixed(d->GetFPEXT(), 3));
            AddCell(row, Fixed(y2025 ? d->GetFARL2015() : d->GetFARL(), 3));
            // The URBEXT year is chosen by method: 2015 for 2025, 2000 otherwise.
            AddCell(row, FormatURBEXT(d->GetURBEXT(y2025 ? kHtmlURBEXTYear2015 : kHtmlURBEXTYear2000)));
            AddCell(row, Fixed(y2025 ? d->GetBFIHOST19Scaled() : d->GetBFIHOST19(), 3));
        }
    }

    // Rejected stations.
    {
        pugi::xml_node tbody = AddDataTable(section, "Pooling Group Rejected Stations",
                                            {"Station", "Distance", "Years of data", "QMED AM", "L-CV Observed",
                                             "L-CV Deurbanised", "L-SKEW Observed", "L-SKEW Deurbanised", "Comments"});
        const int rejectedCount = group.GetRejectedStationCount();
        // The distance list is requested only when there are rejected stations. A missing entry
        // reads as 0 and shows blank.
        const std::vector<double> rejectedDistances =
            rejectedCount > 0 ? group.GetRejectedStationDistances() : std::vector<double>();
        for (int i = 0; i < rejectedCount; ++i)
        {
            CStation* station = group.GetRejectedStationAt(i);
            if (station == nullptr)
                continue;
            const std::size_t at = static_cast<std::size_t>(i);
            pugi::xml_node row = tbody.append_child("tr");
            AddStationNameCell(row, *station);
            AddCell(row, DistanceText(at < rejectedDistances.size() ? rejectedDistances[at] : 0.0));
            // Rejected stations are always counted over all years with 0, since there is no
            // non-flood table for them.
            const int years = station->GetAnnualMaxima()->GetValueCount(CBaseRecord::kCountUsed, page.useRejected, 0);
            AddCell(row, fmt::format("{}", years));
            const CQMEDCalc calc(station, document.GetMethodYear());
            AddCell(row, FlowText(calc.GetObservedQMED(0), 3));
            // Rejected stations are shown with observed L-moments and nothing in bold.
            AddLMomentCells(row, document, group, *station, years, false, false, false);
            AddCell(row, EscapeXmlText(group.GetComment(station->GetNumber())));
        }
    }
}

void CHtmlReportWriter::WritePooledGrowthCurves(Page& page)
{
    const CDocTarnelQOV& document = page.document;
    CPoolingGroup& group = page.group;
    const bool y2025 = page.method2025;
    // Each pooled growth-curve page starts on a new printed page.
    pugi::xml_node section = SetPageBreakBefore(page.NewSection());
    AppendElementText(section, "h6", "Growth curve L-moments");

    // Pooled L-moments.
    {
        const auto [left, right] = AddColumns(section);
        AddPooledLMomentRows(AddNameValueTable(left, nullptr, false), group, false);
        // The right-hand table is created even before 2025 so the two columns stay paired; it is
        // filled only for the 2025 method.
        pugi::xml_node nonFlood = AddNameValueTable(right, nullptr, false);
        if (y2025)
            AddPooledLMomentRows(nonFlood, group, true);
    }

    // Every selected distribution fitted rural and urban; a fit that fails
    // leaves its own row and cells empty and every other one whole.
    const std::vector<double> years = document.GetReturnPeriods(CDocTarnelQOV::kScaleYears);
    const std::vector<double> probabilities = document.GetReturnPeriods(CDocTarnelQOV::kScaleProbability);
    const std::vector<ReportValues::FittedDistribution> fitted =
        ReportValues::FitSelectedDistributions(document, group, probabilities);

    // Fitted parameters.
    {
        const auto [left, right] = AddColumns(section);
        pugi::xml_node rural =
            AddDataTable(left, "Rural fitted parameters", {"Distribution", "Location", "Scale", "Shape", "H", "Bound"});
        pugi::xml_node urban = AddDataTable(right, "Urban fitted parameters",
                                            {"Distribution", "Location", "Scale", "Shape", "H", "Bound"});
        for (const ReportValues::FittedDistribution& distribution : fitted)
        {
            // Rural and urban are checked separately, so a failed urban fit drops only the urban
            // row.
            AddParameterRow(rural, distribution.code, distribution.rural);
            AddParameterRow(urban, distribution.code, distribution.urban);
        }
    }

    // Growth factors and flows at the return periods, kept aside.
    {
        // These tables are built in the page's holding documents, not in this section. The growth
        // tables are copied in at the end of this method. The flood tables wait for
        // WriteFloodFrequencyCurves, which must run after this method to find them filled.
        const auto [growthLeft, growthRight] = AddColumns(page.growthTables);
        const auto [floodLeft, floodRight] = AddColumns(page.floodTables);
        // The table index t decides content: 0 rural growth, 1 urban growth, 2 rural flows, 3
        // urban flows.
        std::array<pugi::xml_node, 4> tables = {
            AddCurveTable(growthLeft, "Rural", fitted, ""), AddCurveTable(growthRight, "Urban", fitted, ""),
            AddCurveTable(floodLeft, "Rural Flood Frequency Curve", fitted, " (m&sup3;/s)"),
            AddCurveTable(floodRight, "Urban Flood Frequency Curve", fitted, " (m&sup3;/s)")};
        // Each return period adds one row to every one of the four tables, each into its own
        // tbody.
        for (std::size_t k = 0; k < years.size(); ++k)
        {
            for (std::size_t t = 0; t < tables.size(); ++t)
            {
                pugi::xml_node row = tables[t].append_child("tr");
                // The return period is printed without decimals, e.g. 100.
                AddCell(row, Fixed(years[k], 0));
                for (const ReportValues::FittedDistribution& distribution : fitted)
                {
                    // Even t means rural and odd t urban; t below 2 means growth factors,
                    // otherwise flows. For example, t = 3 reads the urban curve's flows.
                    const ReportValues::FittedCurve& curve = t % 2 == 0 ? distribution.rural : distribution.urban;
                    const std::vector<double>& values = t < 2 ? curve.growthFactors : curve.flows;
                    // A flow below 0 (scaled by a failed QMED) is not shown.
                    std::string text;
                    if (curve.fitted && k < values.size())
                        text = t >= 2 ? FlowText(values[k], 3) : Fixed(values[k], 3);
                    AddCell(row, text);
                }
            }
        }
    }

    // Goodness of fit, only with both results, and heterogeneity; one run
    // of the regional test for each way of counting the years gives both.
    const CPoolingGroup::RegionalResults all = group.GetRegionalResults(false);
    const CPoolingGroup::RegionalResults nonFlood = group.GetRegionalResults(true);
    // The goodness-of-fit table is written only when both results exist, even though the non-flood
    // row appears only for 2025.
    if (all.goodnessOfFit != nullptr && nonFlood.goodnessOfFit != nullptr)
        AddGoodnessOfFit(section, *all.goodnessOfFit, *nonFlood.goodnessOfFit, y2025);
    if (all.heterogeneity != nullptr)
        AddHeterogeneity(section, "Heterogeneity", *all.heterogeneity);
    // Non-flood heterogeneity is shown only under the 2025 method, after the all-years table.
    if (y2025 && nonFlood.heterogeneity != nullptr)
        AddHeterogeneity(section, "Heterogeneity NFY", *nonFlood.heterogeneity);

    AppendElementText(section, "h4", "Standardised growth curves");
    // append_copy copies each child, so page.growthTables keeps its tables.
    for (const pugi::xml_node child : page.growthTables.children())
        section.append_copy(child);
    page.AddChart(section, "pooling_group_growth_curve_rural", "Growth curve - rural");
    page.AddChart(section, "pooling_group_growth_curve_urban", "Growth curve - urban");
}

void CHtmlReportWriter::WriteFloodFrequencyCurves(Page& page)
{
    pugi::xml_node section = SetPageBreakBefore(page.NewSection());
    AppendElementText(section, "h4", "Flood Frequency Curve");
    // These tables come from WritePooledGrowthCurves. If that method has not run, only the heading
    // and charts appear.
    for (const pugi::xml_node child : page.floodTables.children())
        section.append_copy(child);
    page.AddChart(section, "pooling_group_ffc_rural", "Pooling group FFC");
    page.AddChart(section, "pooling_group_ffc_urban", "Pooling group FFC");
    // The page break after the section keeps later sections off these curves' page.
    SetPageBreakAfter(section);
}

void CHtmlReportWriter::AddGoodnessOfFit(pugi::xml_node section, const CGoodnessOfFitResult& result,
                                         const CGoodnessOfFitResult& nonFloodYears, bool method2025)
{
    pugi::xml_node tbody = AddNameValueTable(section, "Goodness of fit", false);
    const auto addRow = [&tbody](std::string_view name, double z) {
        // A star follows an acceptable Z and a space follows the rest, e.g. -1.2 gives "-1.2000 *"
        // and 2.0 gives "2.0000 ". A non-finite Z gives an empty value.
        AddNameValueRow(tbody, name, FixedWith(z, 4, "", std::fabs(z) < kHtmlAcceptableZ ? " *" : " "));
    };
    for (const HtmlGoodnessRow& row : kHtmlGoodnessRows)
        addRow(row.name, result.z[static_cast<std::size_t>(row.entry)]);
    if (method2025)
        addRow(GetDistributionShortName(kDistributionGLNFY), nonFloodYears.z[CGoodnessOfFitResult::kGL]);
    AddFootnote(section,
                fmt::format("* Distribution gives an acceptable fit (absolute Z value &lt; {:.3f})", kHtmlAcceptableZ));
}

void CHtmlReportWriter::AddHeterogeneity(pugi::xml_node section, const char* heading,
                                         const CHeterogeneityResult& result)
{
    // Only H2 is read from the result's measures.
    const double h2 = result.h[kHtmlH2Measure];
    pugi::xml_node tbody = AddNameValueTable(section, heading, false);
    // The trailing space matches the goodness-of-fit values, which end in " *" or " ".
    AddNameValueRow(tbody, "Standardised test value H2", FixedWith(h2, 4, "", " "));
    // The footnote text is chosen from the H2 value by the XML report writer, so both reports show
    // the same note.
    AddFootnote(section, CXmlReportWriter::GetHeterogeneityNote(h2));
}
