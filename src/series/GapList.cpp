#include "series/GapList.h"

#include "series/Date.h"

#include <algorithm>

CGapList::Position CGapList::AddGap(std::unique_ptr<CStationGap> period, int merge, int mark)
{
    if (!period)
        return m_items.end();
    const int modified = period->IsModified();

    if (merge == 1) {
        // Widen by a calendar day at each end so that touching periods count
        // as overlapping, look for the first overlap, then narrow back.
        const CDate start = period->GetStart();
        const CDate end = period->GetEnd();
        period->SetDates(start - 1, end + 1);
        const Position overlap = std::find_if(m_items.begin(), m_items.end(),
                                              [&](const auto& listed) { return listed->Compare(*period) == 0; });
        period->SetDates(start, end);

        if (overlap != m_items.end()) {
            std::unique_ptr<CStationGap> absorbing = Detach(overlap);
            const int mergedModified = (absorbing->IsModified() || modified) ? 1 : 0;
            absorbing->Merge(*period, mark);
            const Position pos = AddGap(std::move(absorbing), 1, 0);  // may absorb further neighbours
            (*pos)->SetModified(mergedModified);
            return pos;  // the new period is deleted here
        }
    }

    // After the last period that ends before this one starts, else at the head.
    Position before = m_items.begin();
    for (Position it = m_items.end(); it != m_items.begin();) {
        --it;
        if (**it < *period) {
            before = std::next(it);
            break;
        }
    }
    period->SetModified(modified);
    return m_items.insert(before, std::move(period));
}

int CGapList::FindGap(const CDate& date) const
{
    int index = 0;
    for (const auto& period : m_items) {
        if (period->CompareDate(date) == 0)
            return index;
        ++index;
    }
    return -1;
}

bool CGapList::RemoveAt(int index)
{
    const Position pos = FindIndex(index);
    if (pos == m_items.end())
        return false;
    m_items.erase(pos);
    return true;
}
