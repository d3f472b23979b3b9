/*
 * Holds one dated flow with its status, load-error bits and a modified mark. Storing a new date or
 * flow clears the matching load-error bit, and status changes clear the user's missing mark.
 */
#include "series/StationValue.h"

#include <cmath>

CStationValue::CStationValue() = default;

CStationValue::CStationValue(const CDate& date, float flow, int historic)
    : m_date(CDate::Unset::AssignedNext)
{
    // What Set gives on a new value (files are read through here, one value
    // at a time): the date as given, the flow as SetValue stores it.
    m_date = date;
    SetValue(flow);
    m_historic = historic;
    m_status = kStatusValid;
    m_flags = 0;
    m_modified = 1;
}

CStationValue::CStationValue(const CStationValue& other)
    : m_date(other.m_date),
      m_flow(other.m_flow),
      m_status(other.m_status),
      m_flags(other.m_flags),
      m_modified(1),
      m_historic(other.m_historic),
      m_markedMissing(other.m_markedMissing)
{
}

CStationValue& CStationValue::operator=(const CStationValue& other)
{
    m_date = other.m_date;
    m_flow = other.m_flow;
    m_status = other.m_status;
    m_flags = other.m_flags;
    m_historic = other.m_historic;
    m_markedMissing = other.m_markedMissing;
    m_modified = 1;
    return *this;
}

bool CStationValue::SetDate(const CDate& date)
{
    if (date == m_date)
        return false;
    m_date = date;
    m_modified = 1;
    m_flags &= ~kFlagBadDate;
    return true;
}

bool CStationValue::SetValue(float flow)
{
    if (flow < 0.0f)
        flow = 0.0f;
    // A NaN flow never compares equal, so it is always stored.
    if (flow == m_flow && !std::isnan(m_flow))
        return false;
    m_flow = flow;
    m_modified = 1;
    m_flags &= ~kFlagBadFlow;
    return true;
}

void CStationValue::Set(const CDate& date, float flow, int historic)
{
    SetDate(date);
    SetValue(flow);
    m_historic = historic;
}

void CStationValue::SetStatus(int status)
{
    if (status == m_status)
        return;
    // Valid to ignored leaves m_modified as it was, while ignored to valid marks it.
    if (status != kStatusIgnored)
        m_modified = 1;
    // The unsigned cast also sends negative codes to rejected: -1 becomes a huge unsigned value,
    // and 5 is above 2 too.
    m_status = static_cast<unsigned>(status) > kStatusIgnored ? kStatusRejected : status;
    m_markedMissing = false;
}

void CStationValue::SetMarkedMissing()
{
    // SetStatus clears the missing mark, so the mark must be set after it.
    SetStatus(kStatusRejected);
    m_markedMissing = true;
}

void CStationValue::SetIgnored(int flag)
{
    // An ignored or rejected value is left alone, so SetIgnored(0) cannot return an ignored value
    // to valid.
    if (m_status != kStatusValid)
        return;
    m_status = flag == 1 ? kStatusIgnored : kStatusValid;
    m_markedMissing = false;
    m_modified = 1;
}

void CStationValue::SetRejected(int flag)
{
    // Unlike SetIgnored, this applies whatever the present status.
    m_status = flag == 1 ? kStatusRejected : kStatusValid;
    m_markedMissing = false;
    m_modified = 1;
}
