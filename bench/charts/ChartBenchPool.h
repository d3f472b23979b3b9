#pragma once

// A synthetic station pool for the chart benchmarks: records whose
// descriptors sweep the histograms' ranges, all rural and suitable; and the
// peaks over threshold the report benchmarks give their site.

#include "pooling/StationScale.h"
#include "series/Date.h"
#include "series/PeakOverThreshold.h"
#include "series/StationValue.h"
#include "stations/Station.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

inline std::vector<CStationScale> MakeChartBenchPool(int count)
{
    std::vector<CStationScale> pool(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        CStationScale& r = pool[static_cast<std::size_t>(i)];
        const float t = static_cast<float>(i) / static_cast<float>(count);
        r.number = static_cast<std::uint32_t>(1000 + i);
        r.suitableForPooling = r.suitableForQmed = 1;
        r.area = 1.0f + 5000.0f * t * t;
        r.farl = r.farl2015 = 0.55f + 0.45f * t;
        r.bfihost19 = r.bfihost19Scaled = 0.15f + 0.85f * t;
        r.saar = r.saar9120 = 450.0f + 3100.0f * t;
        r.propwet = 0.2f + 0.6f * t;
        r.urbext2000 = r.urbext2015 = 0.02f * t;
        r.fpext = 0.3f * t;
    }
    return pool;
}

// Three peaks a year above a threshold of 20, water years 1940 to 1979.
inline void AddChartBenchPeaks(CStation& site)
{
    CPeakOverThreshold& pot = *site.GetPeakOverThreshold();
    pot.SetThreshold(20.0f);
    pot.SetRecordPeriod(CDate(1939, 10, 1, 9, 0, 0), CDate(1980, 9, 30, 9, 0, 0));
    for (int year = 1940; year < 1980; ++year)
        for (int month : {1, 5, 11})
        {
            auto peak = std::make_unique<CStationValue>(CDate(year, month, 3, 9, 0, 0),
                                                        static_cast<float>(30.0 + 20.0 * std::sin(year + month)));
            pot.AddValue(peak);
        }
}
