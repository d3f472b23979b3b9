#pragma once

// The stored results of the bootstrap confidence intervals: one set for the
// whole program, kept between runs so that the charts and views can ask for
// the bounds again without resampling. A run of the bounds replaces them; a
// failed run leaves none; a run of the resample curves changes only the two
// counts. Closing a project, and tests, reset the store.

#include "series/BootstrapConfidence.h"

#include <vector>

class CBootstrapStore
{
public:
    // The program's store.
    static CBootstrapStore& Instance();

    CBootstrapStore() = default;

    // Bounds per return period of the last successful run of the bounds;
    // empty when there are none.
    const std::vector<double>& GetLower() const { return m_lower; }
    const std::vector<double>& GetUpper() const { return m_upper; }
    // Number of points of the bounds (0: none).
    int GetPointCount() const { return static_cast<int>(m_lower.size()); }
    // The station and standardisation factor of the stored bounds (none and
    // 0 without bounds).
    const CIRecordOwner* GetStation() const { return m_key.station; }
    float GetScale() const { return m_key.scale; }
    // Counts of the last run, of the bounds or of the curves.
    int GetSuccessCount() const { return m_successCount; }
    int GetFallbackCount() const { return m_fallbackCount; }

    // True when bounds are stored and were made from this key.
    bool HoldsBoundsFor(const BootstrapKey& key) const;

    // New bounds with the key they were made from and the run's fallback count.
    void StoreBounds(BootstrapKey key, std::vector<double> lower, std::vector<double> upper, int fallbackCount);
    void SetSuccessCount(int count) { m_successCount = count; }
    // The counts of a run of resample curves; the bounds stay.
    void SetCounts(int successCount, int fallbackCount);
    // A failed run of the bounds: no bounds, station, scale or fallback
    // count; the success count stays.
    void ClearBounds();
    // Everything back to the empty store.
    void Reset();

private:
    std::vector<double> m_lower;
    std::vector<double> m_upper;
    int m_successCount = 0;
    int m_fallbackCount = 0;
    BootstrapKey m_key;
};
