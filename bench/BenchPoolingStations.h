#pragma once

// Stations for the pooling benchmarks: member m of a group gets years
// generalised logistic annual maxima at Gringorten positions (L-CV and
// L-skewness varying with m) and a catchment of growing AREA, so growing
// distance to the first member. With lowYears, the first two years of every
// fourth member are cut to 30 % (non-flood years).

#include <cmath>
#include <cstdint>
#include <memory>

#include "series/AnnualMaxima.h"
#include "series/Date.h"
#include "series/StationValue.h"
#include "series/lmom/Distributions.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/Station.h"

inline std::unique_ptr<CStation> MakeBenchPoolingStation(std::uint32_t number, int m, int years,
                                                         bool lowYears = false)
{
    auto station = std::make_unique<CStation>();
    station->SetNumber(number);
    CCatchmentDescriptors& d = *station->GetDescriptors();
    d.SetArea(100.0 * std::exp(0.02 * m));
    d.SetSAAR(1000);
    d.SetFARL(1.0);
    d.SetFPEXT(0.05);
    const lmom::Parameters p{1.0, 0.15 + 0.002 * m, -0.1 - 0.003 * m, 0.0};
    for (int y = 0; y < years; ++y)
    {
        const double f = (y + 1 - 0.44) / (years + 0.12);
        double flow = 100.0 * lmom::QuantileGlo(p, f);
        if (lowYears && m % 4 == 0 && y < 2)
            flow *= 0.3;
        auto value = std::make_unique<CStationValue>(CDate(1950 + y, 1, 15, 9, 0, 0), static_cast<float>(flow));
        station->GetAnnualMaxima()->AddValue(value);
    }
    return station;
}
