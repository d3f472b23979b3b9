// The XML report's growth-curve results (members, rejected stations, pooled
// L-moments, fitted distributions, goodness of fit, heterogeneity) and its
// two curve sections (growth curves and flood frequency curves at the
// project's return periods).

#include "reports/XmlReportWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "pooling/GoodnessOfFitResult.h"
#include "pooling/HeterogeneityResult.h"
#include "pooling/PoolingGroup.h"
#include "pooling/QMEDCalc.h"
#include "pooling/UrbanAdjustmentStrategy.h"
#include "pooling/UrbanAdjustmentSwitch.h"
#include "project/DocTarnelQOV.h"
#include "reports/ReportValues.h"
#include "reports/XmlReportText.h"
#include "series/AnnualMaxima.h"
#include "series/BaseRecord.h"
#include "series/FittingCodes.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/Station.h"
#include "stations/Suitability.h"

namespace
{
namespace X = XmlReport;
using namespace XmlReportText;
using ReportValues::FittedDistribution;

// A member with fewer counted years has a short record.
constexpr int kShortMemberRecord = 8;
// Discordancy values are written for groups of at least this many members.
constexpr int kMinMembersForDiscordancy = 5;
// Critical discordancy by the number of values: up to 5, then 6 to 14, then
// 15 and more.
constexpr int kFirstTabulatedCount = 5;
// GetDiscordancyCriticalValue reads this table at max(n, 5) - 5, clamped to the last entry, so the
// eleven values must stay in step with kFirstTabulatedCount: up to 5 values gives 1.333, 6 gives
// 1.648, and 15 or more give 3.000.
constexpr std::array<double, 11> kCriticalDiscordancy = {1.333, 1.648, 1.917, 2.140, 2.329, 2.491,
                                                         2.632, 2.757, 2.869, 2.971, 3.000};
// A fit is acceptable while |Z| is below this.
constexpr double kAcceptableZ = 1.645;
// Bands of H2 for the heterogeneity verdicts.
constexpr double kPossiblyHeterogeneousH2 = 1.0;
// Each band includes its lower edge, so an H2 of exactly 2.0 gets the heterogeneous note, not the
// possibly heterogeneous one.
constexpr double kHeterogeneousH2 = 2.0;
// From 4.0 upward the strongly heterogeneous note is written.
constexpr double kStronglyHeterogeneousH2 = 4.0;
// The H2 measure's place in the result.
constexpr int kH2Measure = 1;

// The goodness-of-fit entries written, in order, with their names.
struct GoodnessEntry
{
    // Written as the Name attribute of the goodness-of-fit Distribution element.
    const char* name;
    // Index into CGoodnessOfFitResult::z for this distribution.
    int entry;
};
// WriteGoodnessOfFit writes one entry for each of these in this order, and under the 2025 method
// adds a sixth, non-flood-years GL entry after them.
constexpr std::array<GoodnessEntry, 5> kGoodnessEntries = {{{"GL", CGoodnessOfFitResult::kGL},
                                                            {"GEV", CGoodnessOfFitResult::kGEV},
                                                            {"P3", CGoodnessOfFitResult::kP3},
                                                            {"GP", CGoodnessOfFitResult::kGP},
                                                            {"KAP3", CGoodnessOfFitResult::kKAP3}}};

// Writes one growth factor at three decimals, tagged with the distribution's short name, so that
// several distributions' values can share one return period.
void AppendValue(pugi::xml_node returnPeriod, int code, double value)
{
    SetAttribute(AppendFixed(returnPeriod, X::kValue, value, 3), X::kAttrDistribution,
                 GetDistributionShortName(code));
}

// As AppendValue, but formatted through AppendFlow, for the flows of the flood frequency curve.
void AppendFlowValue(pugi::xml_node returnPeriod, int code, double value)
{
    SetAttribute(AppendFlow(returnPeriod, X::kValue, value, 3), X::kAttrDistribution,
                 GetDistributionShortName(code));
}

// The four L-moment ratio elements of a station's annual maxima: observed
// and de-urbanised for the station's URBEXT of the group's URBEXT year.
void WriteStationLMoments(pugi::xml_node parent, const CDocTarnelQOV& document, CPoolingGroup& group,
                          CStation& station, bool nonFloodYears)
{
    // CalcStationLMoments does the computing for the chosen way of counting years; this function
    // only picks the element names, using the NFY forms when nonFloodYears is set.
    const ReportValues::StationLMoments m = ReportValues::CalcStationLMoments(document, group, station, nonFloodYears);
    AppendFixed(parent, nonFloodYears ? X::kLCVObservedNFY : X::kLCVObserved, m.lcv, 3);
    AppendFixed(parent, nonFloodYears ? X::kLCVDeurbanisedNFY : X::kLCVDeurbanised, m.lcvDeurbanised, 3);
    AppendFixed(parent, nonFloodYears ? X::kLSKEWObservedNFY : X::kLSKEWObserved, m.lskew, 3);
    AppendFixed(parent, nonFloodYears ? X::kLSKEWDeurbanisedNFY : X::kLSKEWDeurbanised, m.lskewDeurbanised, 3);
}

// The station attributes of members and rejected stations; the counted
// years.
int WriteStationAttributes(pugi::xml_node element, const CDocTarnelQOV& document, CStation& station)
{
    // Counts used years, with rejected periods counted as the project setting says. The same count
    // sets shortRecord here and, through the return value, YearsOfData, the L-moment gate and the
    // group's total.
    const int years =
        station.GetAnnualMaxima()->GetValueCount(CBaseRecord::kCountUsed, document.GetUseRejectedPeriods(), 0);
    const CSuitability* suitability = station.GetSuitability();
    SetAttribute(element, X::kAttrModified, BoolText(station.IsEditedInProject()));
    SetAttribute(element, X::kAttrFromSupplementary, BoolText(station.IsSupplementary() != 0));
    // A station without suitability data is written as unsuitable for both QMED and pooling.
    SetAttribute(element, X::kAttrQmedSuitability, BoolText(suitability != nullptr && suitability->IsSuitableForQmed()));
    SetAttribute(element, X::kAttrPoolingSuitability,
                 BoolText(suitability != nullptr && suitability->IsSuitableForPooling()));
    // With the threshold of 8, a 7-year record is flagged short and an 8-year one is not.
    SetAttribute(element, X::kAttrShortRecord, BoolText(years < kShortMemberRecord));
    return years;
}

// Years of data, the observed QMED and, with counted years, the L-moment
// ratios (and their non-flood-years forms when asked).
void WriteStationRecord(pugi::xml_node element, const CDocTarnelQOV& document, CPoolingGroup& group,
                        CStation& station, int years, bool withNonFloodYears)
{
    // Written even when the count is zero, so every member and rejected station carries
    // YearsOfData and QmedAM.
    AppendInt(element, X::kYearsOfData, years);
    const CQMEDCalc calc(&station, document.GetMethodYear());
    AppendFlow(element, X::kQmedAM, calc.GetObservedQMED(), 3);
    // With no counted years no L-moment ratios are written, though the observed QMED above already
    // is.
    if (years <= 0)
        return;
    WriteStationLMoments(element, document, group, station, false);
    // Members pass the 2025 method flag; rejected stations pass false and so never get the NFY
    // forms.
    if (withNonFloodYears)
        WriteStationLMoments(element, document, group, station, true);
}

// The pooled L-CV and L-skewness, rural and urbanised, or an empty element.
void WritePooledLMoments(pugi::xml_node parent, const char* name, CPoolingGroup& group, bool nonFloodYears)
{
    // Appended before the calculation, so a failed calculation still leaves the named element in
    // place, empty.
    pugi::xml_node element = parent.append_child(name);
    double lskew = 0.0;
    double lcv = 0.0;
    // Fills lskew and then lcv, in that argument order; on failure nothing below is written.
    if (!group.CalcWeightedLMoments(nonFloodYears, lskew, lcv))
        return;
    // Without an urban adjustment strategy, the urban values repeat the rural ones.
    double lcvUrban = lcv;
    double lskewUrban = lskew;
    if (const CUrbanAdjustmentStrategy* strategy = group.GetUrbanStrategy())
    {
        // The switch object lives for this block, across both urbanising calls, and ends before
        // any value is written.
        const CUrbanAdjustmentSwitch urban(group, true);
        lcvUrban = strategy->UrbaniseLCV(lcv);
        lskewUrban = strategy->UrbaniseLSkew(lskew);
    }
    AppendFixed(element, X::kLCVRural, lcv, 3);
    AppendFixed(element, X::kLCVUrban, lcvUrban, 3);
    AppendFixed(element, X::kLSkewRural, lskew, 3);
    AppendFixed(element, X::kLSkewUrban, lskewUrban, 3);
}

}  // namespace

// Trace: n = 3 gives index max(3, 5) - 5 = 0 and 1.333; n = 12 gives index 7 and 2.757; n = 20
// gives index 15, clamped to 10, and 3.000.
double CXmlReportWriter::GetDiscordancyCriticalValue(int n)
{
    const int index = std::max(n, kFirstTabulatedCount) - kFirstTabulatedCount;
    return kCriticalDiscordancy[static_cast<std::size_t>(
        std::min(index, static_cast<int>(kCriticalDiscordancy.size()) - 1))];
}

const char* CXmlReportWriter::GetHeterogeneityNote(double h2)
{
    if (h2 < kPossiblyHeterogeneousH2)
        return X::kHomogeneousNote;
    if (h2 < kHeterogeneousH2)
        return X::kPossiblyHeterogeneousNote;
    if (h2 < kStronglyHeterogeneousH2)
        return X::kHeterogeneousNote;
    return X::kStronglyHeterogeneousNote;
}

// Writes nothing when GetShownParameters gives no parameters for this code and fit, so a parent
// can end up with fewer Distribution children than there are fitted codes.
void CXmlReportWriter::WriteDistribution(pugi::xml_node parent, int code, std::span<const double> fit)
{
    const std::optional<ReportValues::ShownParameters> shown = ReportValues::GetShownParameters(code, fit);
    if (!shown)
        return;
    pugi::xml_node element = parent.append_child(X::kDistribution);
    SetAttribute(element, X::kAttrName, GetDistributionShortName(code));
    AppendFixed(element, X::kParameterLocation, shown->location, 3);
    AppendFixed(element, X::kParameterScale, shown->scale, 3);
    AppendFixed(element, X::kParameterShape, shown->shape, 3);
    // H and Bound appear only for distributions whose shown parameters carry them.
    if (shown->h)
        AppendFixed(element, X::kParameterH, *shown->h, 3);
    if (shown->bound)
        AppendFixed(element, X::kBound, *shown->bound, 3);
}

// The non-flood-years result is read only for its GL entry and only under the 2025 method, yet
// every call must supply it.
void CXmlReportWriter::WriteGoodnessOfFit(pugi::xml_node parent, const CGoodnessOfFitResult& result,
                                          const CGoodnessOfFitResult& nonFloodYears, bool method2025)
{
    pugi::xml_node element = parent.append_child(X::kGoodnessOfFit);
    const auto write = [&](const char* name, double z) {
        pugi::xml_node entry = AppendText(element, X::kDistribution, Fixed(z, 4, 5));
        SetAttribute(entry, X::kAttrName, name);
        // The fit is acceptable while |Z| < 1.645: Z = -1.2 passes, while Z = 1.7 and Z = -1.645
        // do not.
        SetAttribute(entry, X::kAttrAcceptableFit, BoolText(std::fabs(z) < kAcceptableZ));
    };
    for (const GoodnessEntry& entry : kGoodnessEntries)
        write(entry.name, result.z[static_cast<std::size_t>(entry.entry)]);
    if (method2025)
        write(GetDistributionShortName(kDistributionGLNFY).c_str(), nonFloodYears.z[CGoodnessOfFitResult::kGL]);
}

void CXmlReportWriter::WriteHeterogeneity(pugi::xml_node parent, const char* name, const CHeterogeneityResult& result)
{
    pugi::xml_node element = parent.append_child(name);
    // Only H2 is reported; the one value fills the H2 element and also picks the note.
    const double h2 = result.h[kH2Measure];
    const std::string text = Fixed(h2, 4, 5);
    AppendText(element, X::kH2, text.empty() ? text : text + " ");
    AppendText(element, X::kNote, GetHeterogeneityNote(h2));
}

// Writes, in this order: members, rejected stations, pooled L-moments, fitted parameters, goodness
// of fit and heterogeneity. The curve sections go into the separate curves document during
// WriteFittedCurves.
void CXmlReportWriter::WriteGrowthCurveResults(pugi::xml_node parent, pugi::xml_document& curves,
                                               const CDocTarnelQOV& document, CPoolingGroup& group)
{
    const bool method2025 = document.IsMethodYear2025();
    pugi::xml_node results = parent.append_child(X::kGrowthCurveResults);

    // Members.
    pugi::xml_node members = results.append_child(X::kPoolingGroup);
    // Distances and discordancy values are matched to members by position. A member beyond the end
    // of either vector gets distance 0, which leaves out its Distance element, and a NaN
    // discordancy, which is never flagged discordant.
    const std::vector<double> distances = group.GetMemberDistances();
    int discordancyCount = 0;
    // The call fills discordancyCount, which sets the critical value every member is tested
    // against.
    const std::vector<double> discordancy = group.CalcDiscordancy(discordancyCount);
    unsigned totalYears = 0;
    for (int i = 0; i < group.GetStationCount(); ++i)
    {
        CStation* station = group.GetMemberAt(i);
        // A null slot is skipped, but its index still advances, which keeps both vectors lined up
        // with the members after it.
        if (station == nullptr)
            continue;
        const std::size_t at = static_cast<std::size_t>(i);
        WriteMember(members, document, group, *station, at < distances.size() ? distances[at] : 0.0,
                    at < discordancy.size() ? discordancy[at] : NAN, discordancyCount, totalYears);
    }
    // Set only after the loop, once every member's years are summed, and prepended so it stands
    // first on the element.
    members.prepend_attribute(X::kAttrTotalYearsOfData).set_value(fmt::format("{}", totalYears).c_str());

    // Rejected stations.
    pugi::xml_node rejected = results.append_child(X::kPoolingGroupRejected);
    const std::vector<double> rejectedDistances = group.GetRejectedStationDistances();
    for (int i = 0; i < group.GetRejectedStationCount(); ++i)
    {
        CStation* station = group.GetRejectedStationAt(i);
        const std::size_t at = static_cast<std::size_t>(i);
        // Rejected stations are matched to their distances by position, as members are, and get 0
        // beyond the vector's end.
        if (station != nullptr)
            WriteRejectedStation(rejected, document, group, *station,
                                 at < rejectedDistances.size() ? rejectedDistances[at] : 0.0);
    }

    // The all-years pooled L-moments are always written; the non-flood-years form only under the
    // 2025 method.
    WritePooledLMoments(results, X::kGrowthCurveLmoments, group, false);
    if (method2025)
        WritePooledLMoments(results, X::kGrowthCurveLmomentsNFY, group, true);

    WriteFittedCurves(results, curves, document, group);

    // One run of the regional test for each way of counting the years gives
    // both its goodness of fit and its heterogeneity.
    const CPoolingGroup::RegionalResults all = group.GetRegionalResults(false);
    const CPoolingGroup::RegionalResults nonFlood = group.GetRegionalResults(true);
    // Both results are needed even outside the 2025 method, since WriteGoodnessOfFit takes both;
    // if either is missing, the GoodnessOfFit element is left out.
    if (all.goodnessOfFit != nullptr && nonFlood.goodnessOfFit != nullptr)
        WriteGoodnessOfFit(results, *all.goodnessOfFit, *nonFlood.goodnessOfFit, method2025);
    if (all.heterogeneity != nullptr)
        WriteHeterogeneity(results, X::kHeterogeneity, *all.heterogeneity);
    if (method2025 && nonFlood.heterogeneity != nullptr)
        WriteHeterogeneity(results, X::kHeterogeneityNFY, *nonFlood.heterogeneity);
}

void CXmlReportWriter::WriteMember(pugi::xml_node parent, const CDocTarnelQOV& document, CPoolingGroup& group,
                                   CStation& station, double distance, double discordancy, int discordancyCount,
                                   unsigned& totalYears)
{
    pugi::xml_node element = parent.append_child(X::kStation);
    const int years = WriteStationAttributes(element, document, station);
    // Discordant when D is finite and |D| reaches the critical value for discordancyCount: with 10
    // values the limit is 2.491, so D = 2.6 is discordant and 2.4 is not.
    const bool discordant =
        std::isfinite(discordancy) && std::fabs(discordancy) >= GetDiscordancyCriticalValue(discordancyCount);
    SetAttribute(element, X::kAttrDiscordant, BoolText(discordant));
    // A negative count adds nothing to the total.
    totalYears += static_cast<unsigned>(std::max(years, 0));

    AppendText(element, X::kName, EscapeText(document.FormatStationLabel(&station)));
    // A distance of exactly 0 writes no Distance element.
    if (distance != 0.0)
        AppendFixed(element, X::kDistance, distance, 3);
    WriteStationRecord(element, document, group, station, years, document.IsMethodYear2025());
    // WriteSuitability returns its element so that the Discordancy can be placed inside it.
    pugi::xml_node suitability = WriteSuitability(element, group, station, false);
    // Groups of fewer than 5 stations, counting null slots, get an empty Discordancy; larger
    // groups get the value at three decimals.
    AppendText(suitability, X::kDiscordancy,
               group.GetStationCount() < kMinMembersForDiscordancy ? std::string() : Fixed(discordancy, 3));
    WriteCatchmentDescriptors(element, group, station);
}

// A rejected station gets the same attributes and record as a member, but no discordancy,
// suitability, catchment descriptors or non-flood-years L-moments.
void CXmlReportWriter::WriteRejectedStation(pugi::xml_node parent, const CDocTarnelQOV& document,
                                            CPoolingGroup& group, CStation& station, double distance)
{
    pugi::xml_node element = parent.append_child(X::kStation);
    const int years = WriteStationAttributes(element, document, station);
    AppendText(element, X::kName, EscapeText(document.FormatStationLabel(&station)));
    // Unlike a member's, this Distance element is always present, and empty when the distance is
    // 0.
    AppendText(element, X::kDistance, distance != 0.0 ? Fixed(distance, 3) : std::string());
    WriteStationRecord(element, document, group, station, years, false);
}

void CXmlReportWriter::WriteFittedCurves(pugi::xml_node parent, pugi::xml_document& curves,
                                         const CDocTarnelQOV& document, CPoolingGroup& group)
{
    // Years label each ReturnPeriod and probabilities drive the fitting. Each curve's
    // growthFactors and flows are read with the same index i as years, so they must hold one entry
    // per return period, in this order.
    const std::vector<double> years = document.GetReturnPeriods(CDocTarnelQOV::kScaleYears);
    const std::vector<double> probabilities = document.GetReturnPeriods(CDocTarnelQOV::kScaleProbability);

    // Each selected distribution fitted rural and urban. A curve that cannot
    // be fitted is left out; the others are written in full.
    const std::vector<FittedDistribution> fitted = ReportValues::FitSelectedDistributions(document, group, probabilities);

    // Rural and Urban are appended even when no distribution fits, leaving them empty.
    pugi::xml_node parameters = parent.append_child(X::kFittedParameters);
    pugi::xml_node ruralParameters = parameters.append_child(X::kRural);
    pugi::xml_node urbanParameters = parameters.append_child(X::kUrban);
    for (const FittedDistribution& distribution : fitted)
    {
        if (distribution.rural.fitted)
            WriteDistribution(ruralParameters, distribution.code, distribution.rural.parameters);
        if (distribution.urban.fitted)
            WriteDistribution(urbanParameters, distribution.code, distribution.urban.parameters);
    }

    pugi::xml_node growth = curves.append_child(X::kStandardisedGrowthCurves);
    pugi::xml_node flood = curves.append_child(X::kFloodFrequenceCurve);
    // The section positions are fixed: 0 is growth rural, 1 growth urban, 2 flood rural and 3
    // flood urban, and the loop below writes to them by these indices.
    std::array<pugi::xml_node, 4> sections = {growth.append_child(X::kRural), growth.append_child(X::kUrban),
                                                    flood.append_child(X::kRural), flood.append_child(X::kUrban)};
    for (std::size_t i = 0; i < years.size(); ++i)
    {
        // Every return period gets a ReturnPeriod in all four sections, with the year at no
        // decimals (100 years gives year="100"), even when no distribution fills it.
        std::array<pugi::xml_node, 4> periods;
        for (std::size_t s = 0; s < sections.size(); ++s)
        {
            periods[s] = sections[s].append_child(X::kReturnPeriod);
            SetAttribute(periods[s], X::kAttrYear, Fixed(years[i], 0));
        }
        for (const FittedDistribution& distribution : fitted)
        {
            // A curve fitted only as rural fills sections 0 and 2 and leaves the urban sections
            // without a Value for that distribution.
            if (distribution.rural.fitted)
            {
                AppendValue(periods[0], distribution.code, distribution.rural.growthFactors[i]);
                AppendFlowValue(periods[2], distribution.code, distribution.rural.flows[i]);
            }
            if (distribution.urban.fitted)
            {
                AppendValue(periods[1], distribution.code, distribution.urban.growthFactors[i]);
                AppendFlowValue(periods[3], distribution.code, distribution.urban.flows[i]);
            }
        }
    }
}
