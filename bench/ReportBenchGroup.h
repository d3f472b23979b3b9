/*
 * Builds one in-memory project for the report benchmarks. MakeStation makes a station with fixed
 * suitability, descriptors that vary with its index, and kYears annual maxima read off a
 * generalised logistic curve. BenchReport's constructor adds kMembers such stations to its
 * document and makes the first one both the site of interest and the subject of a pooling group
 * that holds all of them. It then attaches a donor group of kCandidates further stations, the
 * first kDonors of them marked as donors, recalculates QMED by the donor method, and only then
 * appends the group to the document.
 */
#pragma once

// The design-flood report benchmarks' project: a 25-member pooling group of
// 40-year generalised logistic records with 10 donor candidates, 6 of them
// donors, QMED from the donors, and the heterogeneity simulations set to 2
// so that the report writers themselves are measured.

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "pooling/DonorGroup.h"
#include "pooling/PoolingGroup.h"
#include "pooling/QMEDCalc.h"
#include "project/DocTarnelQOV.h"
#include "project/ProjectDocumentScope.h"
#include "series/AnnualMaxima.h"
#include "series/Date.h"
#include "series/StationValue.h"
#include "series/lmom/Distributions.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/Station.h"
#include "stations/Suitability.h"

namespace report_bench
{

inline constexpr int kMembers = 25;
inline constexpr int kCandidates = 10;
inline constexpr int kDonors = 6;
inline constexpr int kYears = 40;

// A station of generalised logistic flows at Gringorten positions, its
// L-CV and L-skewness set by index, its AREA and centroid growing with it.
inline std::unique_ptr<CStation> MakeStation(std::uint32_t number, int index)
{
    auto station = std::make_unique<CStation>();
    station->SetNumber(number);
    station->SetName("Bench Water");
    CCatchmentDescriptors& d = *station->GetDescriptors();
    // Area grows 2% per index step: 100 at index 0 and about 161.6 at index 24.
    d.SetArea(100.0 * std::exp(0.02 * index));
    d.SetSAAR(1000 + 5 * index);
    d.SetFARL(0.98);
    d.SetFPEXT(0.05);
    d.SetBFIHOST19(0.5);
    d.SetPROPWET(0.35);
    d.SetURBEXT(0.01 * (index % 4), 2000);
    d.SetSAAR9120(1000 + 5 * index);
    d.SetFARL2015(0.98);
    d.SetBFIHOST19Scaled(0.5);
    d.SetURBEXT(0.012 * (index % 4), 2015);
    d.SetCentroid(400000 + 2000 * static_cast<std::uint32_t>(index), 300000, "GB");
    station->GetSuitability()->SetSuitableForPooling(true, true);
    station->GetSuitability()->SetSuitableForQmed(true, true);
    // At index 0 the second and third values are 0.15 and -0.1; at index 24 they are 0.198 and
    // -0.172.
    const lmom::Parameters p{1.0, 0.15 + 0.002 * index, -0.1 - 0.003 * index, 0.0};
    for (int y = 0; y < kYears; ++y)
    {
        // Gringorten position: y = 0 gives 0.56 / 40.12 ≈ 0.014 and y = 39 gives ≈ 0.986, so f
        // stays inside (0, 1) and the flows rise with the year.
        const double f = (y + 1 - 0.44) / (kYears + 0.12);
        auto value = std::make_unique<CStationValue>(CDate(1970 + y, 1, 15, 9, 0, 0),
                                                     static_cast<float>(50.0 * lmom::QuantileGlo(p, f)));
        station->GetAnnualMaxima()->AddValue(value);
    }
    return station;
}

class BenchReport
{
public:
    explicit BenchReport(int methodYear)
    {
        document.SetMethodYear(methodYear);
        document.SetHeterogeneitySimulations(2);
        std::vector<CStation*> members;
        for (int m = 0; m < kMembers; ++m)
        {
            std::unique_ptr<CStation> station = MakeStation(static_cast<std::uint32_t>(1000 + m), m);
            members.push_back(station.get());
            document.AddStation(station, false);
        }
        document.SetSiteOfInterest(members.front());
        auto built = std::make_unique<CPoolingGroup>();
        group = built.get();
        group->SetSubjectStation(members.front());
        for (CStation* member : members)
            group->AddStation(member);
        group->SetUrbanStrategy(false);
        group->SetUrbanAdjustmentFactor(1.1);
        auto donors = std::make_unique<CDonorGroup>(members.front(), kCandidates, true, 0.03f, false);
        for (int c = 0; c < kCandidates; ++c)
            donors->AddCandidate(MakeStation(static_cast<std::uint32_t>(5000 + c), c + 1));
        for (int c = 0; c < kDonors; ++c)
            donors->AddDonor(static_cast<std::uint32_t>(5000 + c), true);
        group->SetDonorGroup(std::move(donors));
        group->SetQMEDMethod(QMEDDonorStations);
        // Recalculated after the donor group and the QMED method are set, so the donors feed the
        // QMED.
        group->RecalculateQMED();
        group->SetQMEDCalculated(1);
        document.AppendPoolingGroup(built);
    }

    CDocTarnelQOV document;
    CProjectDocumentScope open{&document};
    CPoolingGroup* group = nullptr;
};

}  // namespace report_bench
