#pragma once

// One dated peak flow of a series with its status and flags.

#include "series/Date.h"

class CStationValue
{
public:
    // Status codes.
    static constexpr int kStatusValid = 0;
    static constexpr int kStatusRejected = 1;  // excluded by the user, or a missing-year entry
    static constexpr int kStatusIgnored = 2;   // excluded by the user, still written

    // Load-error bits set by the file readers.
    static constexpr int kFlagBadDate = 1;
    static constexpr int kFlagBadFlow = 2;

    // Date now, flow 0, status 0, flags 0, not historic, modified.
    CStationValue();
    // Set (date, flow, historic) on a default value; status 0, flags 0, modified.
    CStationValue(const CDate& date, float flow, int historic = 0);
    // Date, flow, status, flags and historic copied; the copy is modified.
    CStationValue(const CStationValue& other);
    CStationValue& operator=(const CStationValue& other);
    virtual ~CStationValue() = default;

    const CDate& GetDate() const { return m_date; }
    float GetValue() const { return m_flow; }
    int GetStatus() const { return m_status; }
    int GetFlags() const { return m_flags; }
    int IsModified() const { return m_modified; }
    int IsHistoric() const { return m_historic; }
    bool IsValid() const { return m_status == kStatusValid; }
    bool IsRejected() const { return m_status == kStatusRejected; }
    bool IsIgnored() const { return m_status == kStatusIgnored; }
    // Whether the user marked the value missing (status rejected set through
    // SetMarkedMissing), as against a deleted value or a missing-year entry.
    bool IsMarkedMissing() const { return m_markedMissing; }

    // Stores a different date, marks modified and clears kFlagBadDate.
    // Returns whether the date changed.
    bool SetDate(const CDate& date);
    // A negative flow becomes 0. When it differs from the present flow (or the
    // present flow is not a number): stores it, marks modified, clears
    // kFlagBadFlow and returns true; otherwise false.
    bool SetValue(float flow);
    void Set(const CDate& date, float flow, int historic);
    // Nothing when equal to the present status. Otherwise marks modified
    // (unless the new status is ignored) and stores it; codes outside 0-2
    // become rejected. Every change of status clears the missing mark.
    void SetStatus(int status);
    // SetStatus(kStatusRejected), then the value is marked missing.
    void SetMarkedMissing();
    // Only on a valid value: ignored when flag is 1, else valid; marks modified.
    void SetIgnored(int flag);
    // Rejected when flag is 1, else valid; marks modified.
    void SetRejected(int flag);
    void SetFlags(int flags) { m_flags = flags; }
    void SetModified(int modified) { m_modified = modified; }

private:
    CDate m_date;
    float m_flow = 0.0f;
    int m_status = kStatusValid;
    int m_flags = 0;
    int m_modified = 1;
    int m_historic = 0;
    bool m_markedMissing = false;
};
