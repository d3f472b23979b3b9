#pragma once

// What a station needs of a pooling group that holds it: to be dropped from
// its member list when the station leaves the group or is destroyed. The
// pooling group implements it; the station calls it through this interface,
// so the stations library neither links the pooling library nor needs its
// type information.

class CStation;

class CStationGroupLink
{
public:
    // False when the station is not a member.
    virtual bool RemoveStation(CStation* station) = 0;

protected:
    ~CStationGroupLink() = default;
};
