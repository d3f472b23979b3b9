#pragma once

// The modified marks of one flow series: its own flag, every value, every
// rejected period and, for peaks over threshold, every gap and the period of
// record. The series writers clear them all; writing a station for a checksum
// or a copy must not, so those writers take the marks before and put them
// back afterwards.

#include <vector>

class CBaseRecord;

class CSeriesMarks
{
public:
    // Takes the marks of series as they are now.
    explicit CSeriesMarks(const CBaseRecord& series);

    // Puts the taken marks back on the same series (which must still hold the
    // same values and periods).
    void Restore(CBaseRecord& series) const;

    // Clears every mark of series.
    static void Clear(CBaseRecord& series);

private:
    bool m_modified;
    std::vector<int> m_values;
    std::vector<int> m_rejectedPeriods;
    std::vector<int> m_gaps;
    int m_recordPeriod = 0;
};
