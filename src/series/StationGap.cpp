/*
 * Keeps a closed date period in start-to-end order; copies and new dates mark it modified. Compare
 * and operator< order periods so that overlapping ones can be found and joined with Merge.
 */
#include "series/StationGap.h"

// m_start is declared first, so it is built before m_end copies it; both hold one date.
CStationGap::CStationGap()
    : m_end(m_start)
{
}

CStationGap::CStationGap(const CDate& a, const CDate& b)
{
    SetDates(a, b);
}

CStationGap::CStationGap(const CStationGap& other)
    : m_start(other.m_start), m_end(other.m_end), m_type(other.m_type), m_modified(1), m_flag(other.m_flag)
{
}

CStationGap& CStationGap::operator=(const CStationGap& other)
{
    m_start = other.m_start;
    m_end = other.m_end;
    m_type = other.m_type;
    m_flag = other.m_flag;
    m_modified = 1;
    return *this;
}

void CStationGap::SetDates(const CDate& a, const CDate& b)
{
    if (a <= b) {
        m_start = a;
        m_end = b;
    } else {
        m_start = b;
        m_end = a;
    }
    m_modified = 1;
    // New dates clear any type the period held.
    m_type = 0;
}

void CStationGap::GetDates(CDate& start, CDate& end) const
{
    start = m_start;
    end = m_end;
}

int CStationGap::CompareDate(const CDate& date) const
{
    if (m_start <= date && date <= m_end)
        return 0;
    return date < m_start ? -1 : 1;
}

int CStationGap::Compare(const CStationGap& other) const
{
    // Ends are included: 1 to 10 and 10 to 20 share day 10 and give 0.
    if (m_end >= other.m_start && m_start <= other.m_end)
        return 0;
    // Unlike CompareDate, where a date before the start gives -1, an earlier period here gives 1.
    if (m_end < other.m_start)
        return 1;
    return -1;
}

bool CStationGap::Merge(const CStationGap& other, int mark)
{
    bool changed = false;
    if (other.m_start < m_start) {
        m_start = other.m_start;
        changed = true;
    }
    if (other.m_end > m_end) {
        m_end = other.m_end;
        changed = true;
    }
    // Only a widening marks anything; a period inside this one changes nothing and returns false.
    if (changed) {
        if (mark)
            m_flag = 1;
        m_modified = 1;
    }
    return changed;
}
