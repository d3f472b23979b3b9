/*
 * Keeps one process-wide store of bootstrap bounds, held in a function-local static. A run of the
 * bounds either stores new bounds with the key they came from, or clears them. A run of the curves
 * changes only the two counts. HoldsBoundsFor lets a run reuse stored bounds, and
 * CBaseRecord::GetResampleInfo reads the counts back.
 */
#include "series/BootstrapStore.h"

#include "series/BaseRecord.h"

#include <utility>

CBootstrapStore& CBootstrapStore::Instance()
{
    static CBootstrapStore store;
    return store;
}

bool CBootstrapStore::HoldsBoundsFor(const BootstrapKey& key) const
{
    // Bounds count only when some are stored, so a key that matches the empty default key of a
    // cleared store is never reused.
    return !m_lower.empty() && IsSameBootstrapKey(m_key, key);
}

void CBootstrapStore::StoreBounds(BootstrapKey key, std::vector<double> lower, std::vector<double> upper,
                                  int fallbackCount)
{
    m_key = std::move(key);
    m_lower = std::move(lower);
    m_upper = std::move(upper);
    m_fallbackCount = fallbackCount;
}

void CBootstrapStore::SetCounts(int successCount, int fallbackCount)
{
    m_successCount = successCount;
    m_fallbackCount = fallbackCount;
}

void CBootstrapStore::ClearBounds()
{
    // The success count is left as it is; Reset is what zeroes it as well.
    m_lower.clear();
    m_upper.clear();
    m_key = BootstrapKey{};
    m_fallbackCount = 0;
}

void CBootstrapStore::Reset()
{
    ClearBounds();
    m_successCount = 0;
}

void CBaseRecord::GetResampleInfo(int& successCount, int& fallbackCount)
{
    const CBootstrapStore& store = CBootstrapStore::Instance();
    successCount = store.GetSuccessCount();
    fallbackCount = store.GetFallbackCount();
}
