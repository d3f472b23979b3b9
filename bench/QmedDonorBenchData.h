#pragma once

// The donor candidates of the QMED sheet benchmarks: a site of the reference
// catchment and 30 candidates around it, each with 20 to 49 annual maxima,
// descriptors of both method years and a centroid 2 to 60 km away.

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "pooling/DonorGroup.h"
#include "pooling/PoolingGroup.h"
#include "project/SyntheticDataset.h"
#include "project/DocTarnelQOV.h"
#include "series/AnnualMaxima.h"
#include "series/Date.h"
#include "series/StationValue.h"
#include "stations/Station.h"

inline constexpr int kQmedBenchCandidates = 30;
inline constexpr int kQmedBenchTicked = 8;

inline std::unique_ptr<CStation> MakeQmedBenchStation(std::uint32_t number, int index)
{
    auto station = std::make_unique<CStation>();
    station->SetNumber(number);
    station->SetName("Bench Beck");
    station->SetLocation("Weir");
    SyntheticStation s;
    s.area = 80.0 + 3.0 * index;
    s.saar = 900 + 10 * index;
    s.saar9120 = 950 + 10 * index;
    s.farl = s.farl2015 = 0.98;
    s.fpext = 0.05;
    s.bfihost19 = s.bfihost19Scaled = 0.45 + 0.005 * index;
    s.propwet = 0.35;
    s.dpsbar = 80.0;
    s.urbext2000 = 0.005;
    s.urbext2015 = 0.006;
    const double angle = 0.9 * index;
    const double km = index == 0 ? 0.0 : 2.0 + 2.0 * index;
    s.centroidEasting = static_cast<std::uint32_t>(450000 + 1000.0 * km * std::cos(angle));
    s.centroidNorthing = static_cast<std::uint32_t>(250000 + 1000.0 * km * std::sin(angle));
    SetSyntheticDescriptors(*station->GetDescriptors(), s);
    const int years = 20 + index % 30;
    for (int y = 0; y < years; ++y)
    {
        const float flow = static_cast<float>(30.0 + 12.0 * std::sin(0.7 * y + index) + 0.3 * y);
        auto value = std::make_unique<CStationValue>(CDate(1971 + y, 1, 15, 9, 0, 0), flow);
        station->GetAnnualMaxima()->AddValue(value);
    }
    station->SetDistance(km);
    return station;
}

// Adds site 1000 to the project as its site of interest and the group's
// subject, and gives the group a donor group of the bench candidates with
// the first `ticked` of them chosen as donors. The group's donor options are
// taken as they are when called.
inline CStation* SetUpQmedBenchGroup(CDocTarnelQOV& document, CPoolingGroup& group, int ticked = 0)
{
    std::unique_ptr<CStation> siteOwner = MakeQmedBenchStation(1000, 0);
    CStation* site = siteOwner.get();
    document.AddStation(siteOwner, false);
    document.SetSiteOfInterest(site);
    group.SetSubjectStation(site);
    auto donors = std::make_unique<CDonorGroup>(site, document.GetMaxDonorGroupSize(),
                                                group.GetDonorQMEDSuitableOnly(), group.GetDonorURBEXTMax(), false);
    for (int i = 0; i < kQmedBenchCandidates; ++i)
        donors->AddCandidate(MakeQmedBenchStation(3001 + static_cast<std::uint32_t>(i), i + 1));
    for (int i = 0; i < ticked; ++i)
        donors->AddDonor(donors->GetCandidateAt(i)->GetNumber(), true);
    group.SetDonorGroup(std::move(donors));
    return site;
}
