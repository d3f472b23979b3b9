#include "series/ValueList.h"

#include "series/StationGap.h"

#include <algorithm>

namespace
{
// The default start of the water years: 1 October, 09:00:00.
constexpr std::string_view kDefaultYearStart = "1997-10-01 09:00:00Z";
}  // namespace

CValueList::CValueList()
    : m_yearStart(kDefaultYearStart)
{
}

bool CValueList::SetType(int type)
{
    if (!IsEmpty() || type < kAnnualMaxima || type > kHistorical)
        return false;
    m_type = type;
    return true;
}

bool CValueList::SetYearStart(const CDate& date)
{
    if (!IsEmpty() || !date.IsValidDate())
        return false;
    m_yearStart = date;
    return true;
}

bool CValueList::HasValueInPeriod(const CStationGap& period) const
{
    return std::any_of(m_items.begin(), m_items.end(),
                       [&](const auto& value) { return period.CompareDate(value->GetDate()) == 0; });
}

int CValueList::WaterYearAt(ConstPosition pos) const
{
    return (*pos)->GetDate().GetWaterYear(m_yearStart);
}

CValueList::Position CValueList::ReplaceRejected(Position pos, std::unique_ptr<CStationValue>& value)
{
    if (!(*pos)->IsRejected())
        return m_items.end();
    *pos = std::move(value);  // the rejected entry is deleted
    return pos;
}

std::unique_ptr<CStationValue> CValueList::MakeMissingYearEntry(int waterYear) const
{
    CDate date(m_yearStart);
    if (!date.SetYear(waterYear)) {
        // A year start of 29 February: in a common year the water year begins
        // on 1 March.
        if (!date.SetDateTime(waterYear, 3, 1, date.GetHour(), date.GetMinute(), date.GetSecond()))
            return nullptr;
    }
    auto entry = std::make_unique<CStationValue>(date, 0.0f, 0);
    entry->SetStatus(CStationValue::kStatusRejected);
    entry->SetModified(0);
    return entry;
}

CValueList::Position CValueList::AddValue(std::unique_ptr<CStationValue>& value)
{
    if (!value)
        return m_items.end();
    if (m_items.empty()) {
        m_items.push_front(std::move(value));
        return m_items.begin();
    }

    // The neighbour: the last value not later than the new one; when there is
    // none, the head, which the new value is to go before. Values mostly come
    // in date order, so the search runs from the tail; a value earlier than
    // the head (values in reverse order) needs no search at all.
    const CDate& date = value->GetDate();
    Position neighbour = m_items.end();
    if (!(date < m_items.front()->GetDate())) {
        for (Position it = m_items.end(); it != m_items.begin();) {
            --it;
            if (date >= (*it)->GetDate()) {
                neighbour = it;
                break;
            }
        }
    }
    const bool after = neighbour != m_items.end();
    if (!after)
        neighbour = m_items.begin();

    if (m_type != kAnnualMaxima)
        return m_items.insert(after ? std::next(neighbour) : neighbour, std::move(value));

    // Annual maxima: one entry per water year.
    const int waterYear = date.GetWaterYear(m_yearStart);
    const int neighbourYear = WaterYearAt(neighbour);
    if (neighbourYear == waterYear)
        return ReplaceRejected(neighbour, value);
    if (after) {
        const Position next = std::next(neighbour);
        if (next != m_items.end() && WaterYearAt(next) == waterYear)
            return ReplaceRejected(next, value);
    }
    const Position inserted =
        m_items.insert(neighbourYear < waterYear ? std::next(neighbour) : neighbour, std::move(value));

    // Missing-year entries for the years in between. The list holds no value
    // of those years (the new value and its neighbour are adjacent), so each
    // entry goes straight in, in year order, before the later of the two:
    // no search, which for a long gap at the head of a long list would walk
    // the list once per year.
    const int lower = std::min(waterYear, neighbourYear);
    const int upper = std::max(waterYear, neighbourYear);
    const Position later = neighbourYear < waterYear ? inserted : neighbour;
    for (int year = lower + 1; year < upper; ++year) {
        std::unique_ptr<CStationValue> entry = MakeMissingYearEntry(year);
        if (entry)
            m_items.insert(later, std::move(entry));
    }
    return inserted;
}

bool CValueList::RemoveAt(int index)
{
    return RemoveAt(FindIndex(index));
}

bool CValueList::RemoveAt(Position pos)
{
    if (pos == m_items.end())
        return false;
    const bool first = pos == m_items.begin();
    const bool last = std::next(pos) == m_items.end();
    if (m_type == kAnnualMaxima && !first && !last) {
        (*pos)->SetRejected(1);
        return true;
    }
    m_items.erase(pos);
    return true;
}
