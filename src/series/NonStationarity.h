#pragma once

// The Mann-Kendall trend-test result of a station as it arrives with the
// station's catchment-descriptor data. The program does not compute the test; it
// stores the four values, writes them back and shows them.

#include "text/ExtString.h"

class CNonStationarity
{
public:
    CNonStationarity() = default;
    CNonStationarity(const CNonStationarity& other) = default;
    CNonStationarity& operator=(const CNonStationarity& other) = default;
    // Moved without asking for memory, so that a station's contents can be
    // exchanged whole (CStation::TakeContentsOf) where nothing may fail.
    CNonStationarity(CNonStationarity&& other) noexcept = default;
    CNonStationarity& operator=(CNonStationarity&& other) noexcept = default;
    virtual ~CNonStationarity() = default;

    // An empty type means the station has no trend result.
    CExtString GetType() const { return m_type; }
    CExtString GetComment() const { return m_comment; }
    double GetValue() const { return m_value; }
    // 0 means no significant trend.
    int GetSignificance() const { return m_significance; }

    // The setters store their argument unchecked and mark nothing modified.
    void SetType(const CExtString& type) { m_type = type; }
    void SetComment(const CExtString& comment) { m_comment = comment; }
    void SetValue(double value) { m_value = value; }
    void SetSignificance(int significance) { m_significance = significance; }

private:
    CExtString m_type;        // kind of trend test
    double m_value = 0.0;     // the test statistic
    int m_significance = 0;   // shown unsigned
    CExtString m_comment;     // comment on the significance
};
