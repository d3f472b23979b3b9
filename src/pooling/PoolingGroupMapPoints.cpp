/*
 * Gives each station of a pooling group a point in metres on the British national grid, taken from
 * its catchment centroid. GetPoolingGroupStationPoints builds the list through GetStationMapPoint,
 * which reads the centroid and, for a number in the Northern Ireland range, passes it through
 * ConvertIrishGridToBritishMapPoint.
 */
#include "pooling/PoolingGroupMapPoints.h"

#include <cmath>

#include "pooling/PoolingGroup.h"
#include "stations/GridReference.h"
#include "stations/Station.h"

bool IsNorthernIrelandMapNumber(std::uint32_t number)
{
    return number >= 200000 && number <= 299999;
}

CStationMapPoint ConvertIrishGridToBritishMapPoint(std::uint32_t easting, std::uint32_t northing)
{
    // Integer division drops the metres below a whole hectometre before the rotation, so 123456
    // becomes 1234.
    const double e = static_cast<double>(easting / 100);
    const double n = static_cast<double>(northing / 100);
    const double r = std::sqrt(e * e + n * n);
    const double t = std::atan2(n, e) - 0.08674;
    // Truncation towards zero after adding half a hectometre, as the map has
    // always placed these stations.
    return {static_cast<int>((r * std::cos(t) - 2186.0 + 0.5) * 100.0),
            static_cast<int>((r * std::sin(t) + 1862.0 + 0.5) * 100.0)};
}

CStationMapPoint GetStationMapPoint(const CStation& station)
{
    CGridReference centroid;
    CStation::GetCentroid(station.GetDescriptors(), centroid);
    std::uint32_t easting = 0;
    std::uint32_t northing = 0;
    centroid.GetCoordinates(easting, northing);
    if (IsNorthernIrelandMapNumber(station.GetNumber()) && easting != 0 && northing != 0)
        return ConvertIrishGridToBritishMapPoint(easting, northing);
    return {static_cast<int>(easting), static_cast<int>(northing)};
}

std::vector<CStationMapPoint> GetPoolingGroupStationPoints(const CPoolingGroup& group)
{
    std::vector<CStationMapPoint> points;
    const std::vector<CStation*>& members = group.GetMembers();
    if (members.empty())
        return points;
    // Room for one point more than the members, since the site of interest may not be one of them.
    points.reserve(members.size() + 1);
    const CStation* site = group.GetSiteOfInterest();
    if (site)
        points.push_back(GetStationMapPoint(*site));
    for (const CStation* member : members)
    {
        // The site is skipped here so that it appears once, at entry 0, even when it is also a
        // member.
        if (member && member != site)
            points.push_back(GetStationMapPoint(*member));
    }
    return points;
}
