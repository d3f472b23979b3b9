#pragma once

// The owner of three flow series in the series tests, in place of a station:
// the annual maxima, the peaks over threshold and the historical floods, each
// owned by it, and a station number.

#include "series/AnnualMaxima.h"
#include "series/HistoricData.h"
#include "series/IRecordOwner.h"
#include "series/PeakOverThreshold.h"

#include <cstdint>

namespace series_test
{

class TestRecordOwner : public CIRecordOwner
{
public:
    TestRecordOwner()
    {
        m_annualMaxima.SetOwner(this);
        m_peaksOverThreshold.SetOwner(this);
        m_historicData.SetOwner(this);
    }
    TestRecordOwner(const TestRecordOwner&) = delete;
    TestRecordOwner& operator=(const TestRecordOwner&) = delete;
    ~TestRecordOwner() = default;

    std::uint32_t GetNumber() const override { return m_number; }
    void SetNumber(std::uint32_t number) { m_number = number; }
    CAnnualMaxima* GetAnnualMaxima() override { return &m_annualMaxima; }
    CPeakOverThreshold* GetPeakOverThreshold() { return &m_peaksOverThreshold; }
    CHistoricData* GetHistoricData() { return &m_historicData; }

private:
    std::uint32_t m_number = kNumberNone;
    CAnnualMaxima m_annualMaxima;
    CPeakOverThreshold m_peaksOverThreshold;
    CHistoricData m_historicData;
};

}  // namespace series_test
