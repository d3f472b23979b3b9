#pragma once

// The fixture station of the single-site view tests: one station whose
// annual maxima are the ten water years 2000 to 2009 (each year starting on
// 1 October) with the flows below in year order, no rejected periods and no
// POT data, in a project that is the open one, with the bootstrap seeded
// with 1 (not the clock), 199 resamples at 95 %.
//
// Its sample L-moments (hand calculation, checked with python3) are
// l1 65.1, l2 13.557778, t3 0.357482, t4 0.272133; its median (QMED) 58.05.

#include "project/DocTarnelQOV.h"
#include "series/AnnualMaxima.h"
#include "series/BootstrapStore.h"
#include "series/Date.h"
#include "series/StationValue.h"
#include "stations/Station.h"

#include <array>
#include <memory>

namespace site_fixture
{

inline constexpr std::array<float, 10> kFlows = {45.2f, 61.0f, 38.7f, 92.4f, 55.1f,
                                                  70.3f, 48.8f, 120.6f, 66.0f, 52.9f};
inline constexpr int kFirstWaterYear = 2000;
inline constexpr std::uint32_t kNumber = 27001;
inline constexpr const char* kName = "Fixture Brook";
inline constexpr const char* kLocation = "Ashford Mill";

// Fills the series with the flows, one per water year from the first one;
// each value is dated 1 February within its water year.
inline void FillAnnualMaxima(CBaseRecord& record, const float* flows, int count, int firstWaterYear)
{
    for (int i = 0; i < count; ++i)
    {
        auto value = std::make_unique<CStationValue>(CDate(firstWaterYear + i + 1, 2, 1, 9, 0, 0), flows[i]);
        record.AddValue(value);
    }
}

// Adds the fixture station to the document and makes it the current one.
inline CStation* AddFixtureStation(CDocTarnelQOV& document)
{
    auto station = std::make_unique<CStation>();
    CStation* added = station.get();
    added->SetNumber(kNumber);
    added->SetName(kName);
    added->SetLocation(kLocation);
    FillAnnualMaxima(*added->GetAnnualMaxima(), kFlows.data(), static_cast<int>(kFlows.size()), kFirstWaterYear);
    document.AddStation(station, false);
    document.SetCurrentStation(added);
    return added;
}

// The project settings of the fixture: seed 1, 199 resamples, 95 %, no
// standardisation, the built-in return periods and no fitting chosen.
inline void SetFixtureSettings(CDocTarnelQOV& document)
{
    document.SetSeedUseTime(0);
    document.SetRandomSeed(1);
    document.SetResamplingCount(199);
    document.SetConfidenceLevel(95);
    document.SetSiteStandardisation(CDocTarnelQOV::kNotStandardised);
    document.SetReturnPeriods(CDocTarnelQOV::GetBuiltInReturnPeriods());
    for (int code = 0; code < 7; ++code)
        document.SetSelectedFittingOption(code, 0);
}

// The open project for the duration of a test, with the bootstrap store
// emptied before and after.
class COpenProjectScope
{
public:
    explicit COpenProjectScope(CDocTarnelQOV& document)
    {
        CBootstrapStore::Instance().Reset();
        m_previous = SetProjectDocument(&document);
    }
    ~COpenProjectScope()
    {
        SetProjectDocument(m_previous);
        CBootstrapStore::Instance().Reset();
    }
    COpenProjectScope(const COpenProjectScope&) = delete;
    COpenProjectScope& operator=(const COpenProjectScope&) = delete;

private:
    CDocTarnelQOV* m_previous = nullptr;
};

}  // namespace site_fixture
