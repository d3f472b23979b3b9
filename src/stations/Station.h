#pragma once

// A gauging station or site of interest. It holds its three flow series by
// value and is their owner.

#include "series/AnnualMaxima.h"
#include "series/HistoricData.h"
#include "series/PeakOverThreshold.h"

#include <cstdint>
#include <iosfwd>

class CStation
{
public:
    // The number of a station without a number of its own.
    static constexpr std::uint32_t kNumberNone = 999200;

    // Number kNumberNone, empty series owned by this station, modified.
    CStation();
    CStation(const CStation&) = delete;
    CStation& operator=(const CStation&) = delete;
    virtual ~CStation();

    std::uint32_t GetNumber() const { return m_number; }
    // Marks the station modified only when the number changes.
    void SetNumber(std::uint32_t number);

    int GetModifiedFlag() const { return m_modified; }
    void SetModified(int modified) { m_modified = modified; }

    // The embedded series; never null.
    CAnnualMaxima* GetAnnualMaxima() { return &m_annualMaxima; }
    const CAnnualMaxima* GetAnnualMaxima() const { return &m_annualMaxima; }
    CHistoricData* GetHistoricData() { return &m_historicData; }
    const CHistoricData* GetHistoricData() const { return &m_historicData; }
    CPeakOverThreshold* GetPeakOverThreshold() { return &m_peaksOverThreshold; }
    const CPeakOverThreshold* GetPeakOverThreshold() const { return &m_peaksOverThreshold; }

    // The section that starts every series text file: "[STATION NUMBER]", the
    // number, "[END]". -1 when the stream is not open or writing fails, else 0.
    int WriteStationNumberSection(std::ostream& out) const;

private:
    CAnnualMaxima m_annualMaxima;
    CHistoricData m_historicData;
    CPeakOverThreshold m_peaksOverThreshold;
    std::uint32_t m_number = kNumberNone;
    int m_modified = 1;
};
