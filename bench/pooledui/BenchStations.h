#pragma once

// The stations of the pooled-analysis benchmarks: descriptors that grow
// apart with the index and 40 to 80 annual maxima each.

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "pooling/PoolingGroup.h"
#include "series/AnnualMaxima.h"
#include "series/Date.h"
#include "series/StationValue.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/Station.h"

inline std::unique_ptr<CStation> MakeBenchStation(int index)
{
    auto station = std::make_unique<CStation>();
    station->SetNumber(static_cast<std::uint32_t>(20000 + index));
    station->SetName("Bench Water");
    CCatchmentDescriptors& d = *station->GetDescriptors();
    d.SetArea(100.0 * std::exp(0.01 * index));
    d.SetSAAR(1000);
    d.SetFARL(1.0);
    d.SetFPEXT(0.05);
    const int years = 40 + index % 41;
    for (int y = 0; y < years; ++y)
    {
        const float flow = static_cast<float>(50.0 + 30.0 * std::sin(0.7 * y + index) + 0.5 * y);
        auto value = std::make_unique<CStationValue>(CDate(1940 + y, 1, 15, 9, 0, 0), flow);
        station->GetAnnualMaxima()->AddValue(value);
    }
    return station;
}

// A group of bench stations: the first is the site, then `members` members
// (the site among them) and `rejected` rejected stations, with the urban
// strategy set.
struct BenchGroup
{
    BenchGroup(int members, int rejected)
    {
        for (int i = 0; i < members + rejected; ++i)
            stations.push_back(MakeBenchStation(i));
        group.SetSubjectStation(stations.front().get());
        group.SetUrbanStrategy(true);
        for (int i = 0; i < members; ++i)
            group.AddStation(stations[static_cast<std::size_t>(i)].get());
        for (int i = members; i < members + rejected; ++i)
            group.AddRejectedStation(stations[static_cast<std::size_t>(i)].get());
    }

    std::vector<std::unique_ptr<CStation>> stations;
    CPoolingGroup group;
};
