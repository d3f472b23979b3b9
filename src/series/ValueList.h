#pragma once

// The date-ordered values of one series. An annual-maximum list keeps exactly
// one entry per water year between its first and last value: missing years
// hold rejected missing-year entries, replaced by the first value added for
// that year.

#include "series/Date.h"
#include "series/OwningList.h"
#include "series/StationValue.h"

#include <memory>

class CStationGap;

class CValueList : public COwningList<CStationValue>
{
public:
    // Series types.
    static constexpr int kAnnualMaxima = 0;
    static constexpr int kPeaksOverThreshold = 1;
    static constexpr int kHistorical = 2;

    CValueList();

    // Inserts the value in date order (equal dates keep the order of
    // insertion); an annual-maximum list applies its one-entry-per-water-year
    // rules and fills missing years. Returns the value's position and empties
    // value; when the list refuses it, returns end() and value keeps it.
    Position AddValue(std::unique_ptr<CStationValue>& value);

    // Only while the list is empty, and only 0, 1 or 2.
    bool SetType(int type);
    int GetType() const { return m_type; }
    bool IsAnnualMaxima() const { return m_type == kAnnualMaxima; }

    // Only a valid date, only while the list is empty. Its month, day and
    // time of day mark the start of the water years.
    bool SetYearStart(const CDate& date);
    const CDate& GetYearStart() const { return m_yearStart; }

    // Whether any value's date lies inside the period.
    bool HasValueInPeriod(const CStationGap& period) const;

    // A value inside an annual-maximum list (neither first nor last) is
    // marked rejected and kept, since the list keeps one entry per water
    // year; any other value is deleted. False when the index names no value.
    bool RemoveAt(int index);
    bool RemoveAt(Position pos);

private:
    int WaterYearAt(ConstPosition pos) const;
    // The entry at pos gives way to value when it is rejected; otherwise the
    // insertion is refused (end()).
    Position ReplaceRejected(Position pos, std::unique_ptr<CStationValue>& value);
    // A missing-year entry dated at the start of the given water year.
    std::unique_ptr<CStationValue> MakeMissingYearEntry(int waterYear) const;

    int m_type = kAnnualMaxima;
    CDate m_yearStart;
};
