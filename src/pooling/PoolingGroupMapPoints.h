#pragma once

// Where the stations of a pooling group go on the map of the United Kingdom:
// catchment centroids on the British national grid, in metres.

#include <cstdint>
#include <vector>

class CPoolingGroup;
class CStation;

struct CStationMapPoint
{
    int easting = 0;
    int northing = 0;
    bool operator==(const CStationMapPoint&) const = default;
};

// Northern Ireland stations are numbered with six digits beginning with "2".
bool IsNorthernIrelandMapNumber(std::uint32_t number);

// An Irish-grid point (metres) moved onto the British national grid by the
// map's rotation and shift, worked in whole hectometres.
CStationMapPoint ConvertIrishGridToBritishMapPoint(std::uint32_t easting, std::uint32_t northing);

// The station's catchment centroid as a map point: Northern Ireland
// centroids are converted when both coordinates are non-zero; every other
// centroid is taken as it is. A station without descriptors gives (0, 0).
CStationMapPoint GetStationMapPoint(const CStation& station);

// Entry 0 is the site of interest, then every other member in member order;
// without a site of interest the first member is entry 0. A group without
// members gives no points.
std::vector<CStationMapPoint> GetPoolingGroupStationPoints(const CPoolingGroup& group);
