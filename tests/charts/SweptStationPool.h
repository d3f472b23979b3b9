#pragma once

// A station pool for the descriptor histograms of the report and package
// tests: count records numbered from 50000, rural and suitable for pooling
// and QMED, each descriptor swept over its range from the first record to
// the last, so that every record is eligible and the histograms fill.

#include <cstdint>
#include <vector>

#include "pooling/StationScale.h"

namespace chart_test
{

inline std::vector<CStationScale> SweptStationPool(int count)
{
    std::vector<CStationScale> pool(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        CStationScale& r = pool[static_cast<std::size_t>(i)];
        const float t = static_cast<float>(i) / static_cast<float>(count - 1);
        r.number = static_cast<std::uint32_t>(50000 + i);
        r.suitableForPooling = r.suitableForQmed = 1;
        r.area = 5.0f + 900.0f * t * t;
        r.farl = r.farl2015 = 0.7f + 0.3f * t;
        r.bfihost19 = r.bfihost19Scaled = 0.2f + 0.7f * t;
        r.saar = r.saar9120 = 600.0f + 2000.0f * t;
        r.propwet = 0.25f + 0.5f * t;
        r.urbext2000 = r.urbext2015 = 0.0f;
        r.fpext = 0.01f + 0.2f * t;
    }
    return pool;
}

}  // namespace chart_test
