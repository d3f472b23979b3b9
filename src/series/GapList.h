#pragma once

// The date-ordered periods of one series (rejected periods or POT gaps).
// Overlapping and touching periods merge on insertion when asked.

#include "series/OwningList.h"
#include "series/StationGap.h"

#include <memory>

class CDate;

class CGapList : public COwningList<CStationGap>
{
public:
    // Takes the period. With merge, a period that overlaps or touches (ends
    // or starts within a calendar day of) a listed one is absorbed by it,
    // repeatedly, and the absorbing period gets flag 1 when mark is set.
    // Returns the position of the period, or of the period that absorbed it.
    // A period that passes through a merging insertion has type 0.
    Position AddGap(std::unique_ptr<CStationGap> period, int merge, int mark);

    // Index of the first period from the head containing the date, -1 when none.
    int FindGap(const CDate& date) const;

    // Deletes the period at index; false when there is none.
    bool RemoveAt(int index);
};
