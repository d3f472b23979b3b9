// Bringing the cached pool records of an edited station up to date.

#include "pooling/StationPool.h"

#include "stations/Station.h"

void CStationPool::RefillStationRecords(const CStation& station, int& refilled, int& failed)
{
    refilled = 0;
    failed = 0;
    if (!m_pool)
        return;
    for (CStationScale& record : *m_pool)
    {
        if (record.number != station.GetNumber())
            continue;
        // Filled on a copy: a failed fill leaves the record as it was.
        CStationScale filled = record;
        if (filled.FillFromStation(station))
        {
            record = filled;
            ++refilled;
        }
        else
        {
            ++failed;
        }
    }
}
