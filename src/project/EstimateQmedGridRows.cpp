/*
 * Builds the texts of the QMED donor grid and maps clicked rows back to donors. ListCandidates
 * filters the donor group's candidates, ChooseDonorRow turns a grid row back into one of those
 * candidates, and Row fills a row's cells from the station, its descriptors and suitability and,
 * for candidates, QMED figures computed against the site held in m_site.
 */
#include "project/EstimateQmedGridRows.h"

#include <utility>

#include <fmt/printf.h>

#include "pooling/DonorGroup.h"
#include "pooling/QMEDCalc.h"
#include "project/DocTarnelQOV.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/URBEXTValues.h"
#include "stations/GridReference.h"
#include "stations/Station.h"
#include "stations/Suitability.h"

namespace
{

// The grid's URBEXT column is that of the year 2000 for both method years.
constexpr int kEstimateQmedGridUrbextYear = 2000;

std::string EstimateQmedFixed3(double value)
{
    // Three decimals, so 12.3456 gives "12.346".
    return fmt::sprintf("%0.3f", value);
}

std::string EstimateQmedYesNo(bool yes)
{
    return yes ? "Yes" : "No";
}

std::string& EstimateQmedCell(CEstimateQmedRow& row, int column)
{
    // Columns count from 1: column 1 is cells[0] and column 16 is cells[15].
    return row.cells[static_cast<std::size_t>(column - 1)];
}

}  // namespace

CEstimateQmedGridRows::CEstimateQmedGridRows(const CDocTarnelQOV* document, CStation* site)
    : m_document(document), m_site(site, document)
{
}

std::vector<CStation*> CEstimateQmedGridRows::ListCandidates(const CDonorGroup* donors, bool suitableOnly)
{
    std::vector<CStation*> listed;
    if (donors == nullptr)
        return listed;
    for (CStation* candidate : donors->GetCandidateArray())
    {
        // Null entries are always dropped, suitable or not.
        if (candidate == nullptr)
            continue;
        const CSuitability* suitability = std::as_const(*candidate).GetSuitability();
        // A candidate without suitability data counts as unsuitable.
        if (suitableOnly && (suitability == nullptr || !suitability->IsSuitableForQmed()))
            continue;
        listed.push_back(candidate);
    }
    return listed;
}

CEstimateQmedDonorChoice CEstimateQmedGridRows::ChooseDonorRow(int row, const std::vector<CStation*>& listed,
                                                               const CStation* site)
{
    CEstimateQmedDonorChoice choice;
    // Row 1 is the site; row 0 (the headers, or no row chosen yet) and rows
    // past the list stand for no candidate.
    if (row < 2 || row > static_cast<int>(listed.size()) + 1)
        return choice;
    CStation* candidate = listed[static_cast<std::size_t>(row - 2)];
    // A null entry also keeps the previous choice rather than clearing it.
    if (candidate == nullptr || (site != nullptr && candidate->GetNumber() == site->GetNumber()))
    {
        choice.kind = CEstimateQmedDonorChoice::kKeep;
        return choice;
    }
    choice.kind = CEstimateQmedDonorChoice::kChoose;
    choice.donor = candidate;
    return choice;
}

bool CEstimateQmedGridRows::IsSite(const CStation& station) const
{
    const CStation* site = m_site.GetSite();
    return site != nullptr && station.GetNumber() == site->GetNumber();
}

CEstimateQmedRow CEstimateQmedGridRows::Row(CStation& station) const
{
    CEstimateQmedRow row;
    const bool isSite = IsSite(station);
    // The document's label is used when there is a document, else the free FormatStationLabel.
    EstimateQmedCell(row, 1) = m_document != nullptr ? std::string(m_document->FormatStationLabel(&station))
                                                     : std::string(FormatStationLabel(&station));
    row.datasetStation = m_document != nullptr && m_document->IsDatasetStation(station.GetNumber());
    // Without descriptors, columns 3, 4 and 6 to 10 stay empty.
    if (const CCatchmentDescriptors* d = std::as_const(station).GetDescriptors())
    {
        CGridReference centroid;
        CStation::GetCentroid(d, centroid);
        // Coordinates are truncated towards zero by the int cast.
        EstimateQmedCell(row, 3) = fmt::sprintf("%i", static_cast<int>(centroid.GetEasting()));
        EstimateQmedCell(row, 4) = fmt::sprintf("%i", static_cast<int>(centroid.GetNorthing()));
        EstimateQmedCell(row, 6) = EstimateQmedFixed3(d->GetArea());
        EstimateQmedCell(row, 7) = fmt::sprintf("%0.0f", static_cast<double>(d->GetSAAR()));
        EstimateQmedCell(row, 8) = EstimateQmedFixed3(d->GetBFIHOST19());
        EstimateQmedCell(row, 9) = EstimateQmedFixed3(d->GetFARL());
        EstimateQmedCell(row, 10) = FormatURBEXT(d->GetURBEXT(kEstimateQmedGridUrbextYear));
    }
    const CSuitability* suitability = std::as_const(station).GetSuitability();
    EstimateQmedCell(row, 14) = EstimateQmedYesNo(suitability != nullptr && suitability->IsSuitableForPooling());
    EstimateQmedCell(row, 15) = EstimateQmedYesNo(suitability != nullptr && suitability->IsSuitableForQmed());
    // The site's row stops here, leaving columns 2, 5, 11, 12 and 13 empty.
    if (isSite)
        return row;

    const bool useRejected = m_site.GetUseRejectedPeriods();
    const int methodYear = m_site.GetMethodYear();
    // Column 2 is the site's QMED from this one donor; it stays empty when there is no site.
    if (CStation* site = m_site.GetSite())
        EstimateQmedCell(row, 2) =
            EstimateQmedFixed3(CQMEDCalc(site, useRejected, methodYear).CalcSingleDonorQMED(station));
    EstimateQmedCell(row, 5) = fmt::sprintf("%0.2f", station.GetDistance());
    // The project's rejected-periods option is passed to the record length as 1 or 0.
    EstimateQmedCell(row, 11) = fmt::sprintf("%i", station.GetRecordLength(useRejected ? 1 : 0));
    CQMEDCalc calc(&station, useRejected, methodYear);
    // Columns 12 and 13 come from a calculator built on the candidate itself, not on the site.
    EstimateQmedCell(row, 12) = EstimateQmedFixed3(calc.GetObservedQMED(0));
    EstimateQmedCell(row, 13) = EstimateQmedFixed3(calc.GetCDsQMEDWithUAF());
    return row;
}
