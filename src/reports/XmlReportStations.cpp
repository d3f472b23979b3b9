// The XML report's station elements: QMED figures, suitability, catchment
// descriptors, and the donor and unused-donor stations built from them.

#include "reports/XmlReportWriter.h"

#include <cmath>

#include "pooling/DonorAdjustment.h"
#include "pooling/PoolingGroup.h"
#include "pooling/QMEDCalc.h"
#include "project/DocTarnelQOV.h"
#include "reports/XmlReportText.h"
#include "series/AnnualMaxima.h"
#include "series/BaseRecord.h"
#include "series/NonStationarity.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/GridReference.h"
#include "stations/Station.h"
#include "stations/URBEXTValues.h"
#include "stations/Suitability.h"

namespace
{
namespace X = XmlReport;
using namespace XmlReportText;


// The URBEXT descriptor year used in the member form of the catchment descriptors: 2015 under the
// 2025 method, 2000 otherwise.
constexpr int kURBEXTYear2000 = 2000;
constexpr int kURBEXTYear2015 = 2015;

}  // namespace

double CXmlReportWriter::GetDonorWeight(int methodYear, double distanceKm)
{
    // The weight an unused donor would have alone: rho(d) of the method year,
    // as the donor-adjusted QMED's solve takes it.
    return CalcDonorCorrelation(methodYear, distanceKm);
}

void CXmlReportWriter::WriteStationQmed(pugi::xml_node parent, CPoolingGroup& group, CStation& station,
                                        bool useDeurbanised)
{
    // Without a project document nothing is written, not even the name.
    const CDocTarnelQOV* document = GetProjectDocument();
    if (document == nullptr)
        return;
    AppendText(parent, X::kName, EscapeText(document->FormatStationLabel(&station)));
    // The report's own site gets only its name, with no QMED figures.
    if (document->IsReportSite(group, station))
        return;
    // The use-rejected-periods setting is passed here as a bool.
    CQMEDCalc calc(&station, document->GetUseRejectedPeriods() != 0, document->GetMethodYear());
    const double observed = calc.GetObservedQMED();
    const double deurbanised = calc.GetDeurbanisedObservedQMED();
    // Urbanised whatever the station's URBEXT, as the QMED sheet's column
    // of the same name.
    const double urban = calc.GetCDsQMEDUrban();
    const double rural = calc.GetCDsQMED();
    // Distance is written at two decimals here, against three for growth-curve members.
    AppendFixed(parent, X::kDistance, station.GetDistance(), 2);
    AppendBool(parent, X::kUseQmedObsDeurbanised, useDeurbanised);
    AppendFlow(parent, X::kQmedObs, observed, 3);
    AppendFlow(parent, X::kQmedDeurbanised, deurbanised, 3);
    AppendFlow(parent, X::kQmedCDsUrban, urban, 3);
    AppendFlow(parent, X::kQmedCDsRural, rural, 3);
    // No ratio to a descriptor QMED of 0 (Fixed leaves the text empty), nor
    // of a QMED that could not be estimated.
    const double compared = useDeurbanised ? deurbanised : observed;
    // The compared value is the deurbanised QMED when useDeurbanised is set, else the observed
    // one. A negative compared or descriptor QMED gives NaN; otherwise 12.0 over 8.0, for example,
    // writes 1.500.
    AppendFixed(parent, X::kQmedRatio, compared < 0.0 || rural < 0.0 ? std::nan("") : compared / rural, 3);
}

// Returns the Suitability element, even when it is left empty for want of a document, so that
// callers can append to it, as members do with Discordancy.
pugi::xml_node CXmlReportWriter::WriteSuitability(pugi::xml_node parent, CPoolingGroup& group, CStation& station,
                                                  bool donorComment)
{
    pugi::xml_node suitability = parent.append_child(X::kSuitability);
    const CDocTarnelQOV* document = GetProjectDocument();
    if (document == nullptr)
        return suitability;
    const int useRejected = document->GetUseRejectedPeriods();
    const CSuitability* flags = station.GetSuitability();
    AppendBool(suitability, X::kSuitableQmed, flags != nullptr && flags->IsSuitableForQmed());
    AppendBool(suitability, X::kSuitablePooling, flags != nullptr && flags->IsSuitableForPooling());

    const CAnnualMaxima& am = *station.GetAnnualMaxima();
    // The same used-year count as the growth-curve station attributes, with rejected periods
    // counted as the project setting says.
    const int years = am.GetValueCount(CBaseRecord::kCountUsed, useRejected, 0);
    AppendInt(suitability, X::kYearsOfData, years);
    const int nonFloodYears = am.GetValueCount(CBaseRecord::kCountNonFloodYears, useRejected, 1);
    pugi::xml_node nonFlood = AppendInt(suitability, X::kNonFloodYears, nonFloodYears);
    // In single precision, as the group's tables show it; empty without
    // counted years.
    const float percentage = years > 0 ? static_cast<float>(nonFloodYears) / static_cast<float>(years) * 100.0f
                                       : NAN;
    // For example, 3 non-flood years out of 40 gives 7.50; with no counted years the percentage is
    // NaN.
    SetAttribute(nonFlood, X::kAttrPercentage, Fixed(percentage, 2));

    const CNonStationarity& trend = *station.GetTrend();
    // The Mann-Kendall element appears only when the station has a trend type.
    if (!trend.GetType().empty())
    {
        pugi::xml_node mannKendall = AppendFixed(suitability, X::kMannKendall, trend.GetValue(), 2);
        SetAttribute(mannKendall, X::kAttrSignificance,
                     trend.GetSignificance() == 0
                         ? std::string(X::kSignificanceNone)
                         : fmt::format("{}", static_cast<unsigned>(trend.GetSignificance())));
    }
    // Donor stations show the group's donor comment, members the ordinary one; an empty comment
    // writes no Comments element.
    const CExtString comment =
        donorComment ? group.GetDonorComment(station.GetNumber()) : group.GetComment(station.GetNumber());
    if (!comment.empty())
        AppendText(suitability, X::kComments, EscapeText(comment));
    return suitability;
}

void CXmlReportWriter::WriteCatchmentDescriptors(pugi::xml_node parent, CPoolingGroup&, CStation& station)
{
    pugi::xml_node element = parent.append_child(X::kCatchmentDescriptors);
    const CDocTarnelQOV* document = GetProjectDocument();
    const CCatchmentDescriptors* d = station.GetDescriptors();
    if (document == nullptr || d == nullptr)
        return;
    // The member form: no units, URBEXT as every report shows it, BFIHOST last.
    const bool method2025 = document->IsMethodYear2025();
    AppendFixed(element, X::kArea, d->GetArea(), 3);
    // Each descriptor's element name and value are picked together by method year, so the two must
    // be changed as a pair.
    AppendInt(element, method2025 ? X::kSAAR9120 : X::kSAAR6190, method2025 ? d->GetSAAR9120() : d->GetSAAR());
    AppendFixed(element, X::kFPEXT, d->GetFPEXT(), 3);
    AppendFixed(element, method2025 ? X::kFARL2015 : X::kFARL, method2025 ? d->GetFARL2015() : d->GetFARL(), 3);
    AppendText(element, method2025 ? X::kURBEXT2015 : X::kURBEXT2000,
               FormatURBEXT(d->GetURBEXT(method2025 ? kURBEXTYear2015 : kURBEXTYear2000)));
    AppendFixed(element, method2025 ? X::kBFIHOST19Scaled : X::kBFIHOST19,
                method2025 ? d->GetBFIHOST19Scaled() : d->GetBFIHOST19(), 3);
}

// A donor's element holds its QMED figures, then suitability with the donor comment, then
// catchment descriptors.
void CXmlReportWriter::WriteDonorStation(pugi::xml_node parent, CPoolingGroup& group, CStation& station,
                                         bool useDeurbanised)
{
    pugi::xml_node element = parent.append_child(X::kStation);
    WriteStationQmed(element, group, station, useDeurbanised);
    WriteSuitability(element, group, station, true);
    WriteCatchmentDescriptors(element, group, station);
}

void CXmlReportWriter::WriteUnusedDonorStation(pugi::xml_node parent, CPoolingGroup& group, CStation& station,
                                               bool useDeurbanised)
{
    WriteDonorStation(parent, group, station, useDeurbanised);
    // Relies on WriteDonorStation appending exactly one child, at the end of parent, which is that
    // station's element.
    pugi::xml_node element = parent.last_child();
    CGridReference centroid;
    CStation::GetCentroid(station.GetDescriptors(), centroid);
    // Centroid coordinates are cast to whole numbers.
    AppendInt(element, X::kCentroidX, static_cast<int>(centroid.GetEasting()));
    AppendInt(element, X::kCentroidY, static_cast<int>(centroid.GetNorthing()));
    const CDocTarnelQOV* document = GetProjectDocument();
    // The report site, or a missing document, stops here, so the element has a centroid but no
    // years or weight.
    if (document == nullptr || document->IsReportSite(group, station))
        return;
    AppendInt(element, X::kYearsOfData, station.GetRecordLength(0));
    // The weight from the method year and the station's distance, at three decimals.
    AppendFixed(element, X::kWeight, GetDonorWeight(document->GetMethodYear(), station.GetDistance()), 3);
}
