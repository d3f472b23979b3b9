#pragma once

// A period from a start date to an end date, both included: a rejected
// period, a period without peaks-over-threshold record, or the POT period of
// record.

#include "series/Date.h"

class CStationGap
{
public:
    // Both dates now, type 0, not modified, flag 0.
    CStationGap();
    // SetDates (a, b); type 0, modified, flag 0.
    CStationGap(const CDate& a, const CDate& b);
    // Dates, type and flag copied; the copy is modified.
    CStationGap(const CStationGap& other);
    CStationGap& operator=(const CStationGap& other);
    virtual ~CStationGap() = default;

    // The earlier of the two becomes the start; marks modified; type 0.
    void SetDates(const CDate& a, const CDate& b);
    const CDate& GetStart() const { return m_start; }
    const CDate& GetEnd() const { return m_end; }
    void GetDates(CDate& start, CDate& end) const;

    int GetType() const { return m_type; }
    void SetType(int type) { m_type = type; }
    int IsModified() const { return m_modified; }
    void SetModified(int modified) { m_modified = modified; }
    // 1 when the period absorbed another during an insertion that asked for
    // the mark.
    int GetFlag() const { return m_flag; }
    void SetFlag(int flag) { m_flag = flag; }

    // 0 when start <= date <= end, -1 before the start, 1 after the end.
    int CompareDate(const CDate& date) const;
    // 0 when the periods overlap; 1 when this one ends before the other
    // starts; -1 when it starts after the other ends.
    int Compare(const CStationGap& other) const;
    // This period ends before the other starts.
    bool operator<(const CStationGap& other) const { return m_end < other.m_start; }
    // Widens this period to cover the other; when it changed: flag 1 if mark
    // is set, and modified. Returns whether it changed.
    bool Merge(const CStationGap& other, int mark);

private:
    CDate m_start;
    CDate m_end;
    int m_type = 0;
    int m_modified = 0;
    int m_flag = 0;
};
