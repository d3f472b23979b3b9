#pragma once

// The outline of the island of Great Britain in the program's shipped
// coastline (data/coastline, British National Grid metres): the record that
// encloses the largest area (Ireland's is the second), and whether a point
// lies inside it.

#include <cmath>
#include <cstddef>
#include <vector>

#include "stations/CoastlineShapefile.h"

namespace tarnel_test
{

inline const char* const kShippedCoastlineFile = TARNEL_SOURCE_DIR "/data/coastline/uk_coastline_wvs.shp";

// The area a closed ring encloses, in square metres (shoelace formula).
inline double RingArea(const std::vector<CCoastlinePoint>& ring)
{
    double twice = 0.0;
    for (std::size_t i = 0; i + 1 < ring.size(); ++i)
        twice += static_cast<double>(ring[i].x) * ring[i + 1].y - static_cast<double>(ring[i + 1].x) * ring[i].y;
    return std::abs(twice) / 2.0;
}

// Empty when the coastline cannot be read.
inline std::vector<CCoastlinePoint> ReadGreatBritainOutline()
{
    CCoastlineShapes coast;
    if (!ReadCoastlineShapefile(kShippedCoastlineFile, coast))
        return {};
    const std::vector<CCoastlinePoint>* largest = nullptr;
    for (const std::vector<CCoastlinePoint>& ring : coast.shapes)
        if (largest == nullptr || RingArea(ring) > RingArea(*largest))
            largest = &ring;
    return largest != nullptr ? *largest : std::vector<CCoastlinePoint>{};
}

// Even-odd rule: a ray from the point eastwards crosses the ring's edges an
// odd number of times.
inline bool IsInsideOutline(const std::vector<CCoastlinePoint>& ring, double x, double y)
{
    bool inside = false;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
    {
        const double xi = ring[i].x, yi = ring[i].y, xj = ring[j].x, yj = ring[j].y;
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}

}  // namespace tarnel_test
