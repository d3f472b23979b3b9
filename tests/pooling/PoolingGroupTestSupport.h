#pragma once

// Helpers shared by the pooling-group tests: an open project for the length
// of a test, and stations with the descriptors the similarity distance, the
// QMED equations and the donor search read.

#include <cstdint>
#include <memory>
#include <vector>

#include "pooling/PoolingTestSupport.h"
#include "project/SyntheticDataset.h"
#include "project/DocTarnelQOV.h"
#include "project/ProjectDocumentScope.h"
#include "series/Date.h"
#include "series/StationValue.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/Station.h"

namespace pooling_test
{

// Makes a fresh project document of the method year the open project and
// restores the one that was open before when it goes.
class ProjectScope
{
public:
    explicit ProjectScope(int methodYear = CDocTarnelQOV::kMethodYear2008) { document.SetMethodYear(methodYear); }

    CDocTarnelQOV document;

private:
    CProjectDocumentScope m_open{&document};
};

// The reference catchment of the tests (tarnel_test::StationDescriptors)
// with PROPWET 0.4, DPSBAR 50 and its centroid at (400000, 400000).
struct CatchmentValues : tarnel_test::StationDescriptors
{
    CatchmentValues()
    {
        propwet = 0.4;
        dpsbar = 50.0;
        centroidEasting = 400000;
        centroidNorthing = 400000;
    }
};

// Sets the descriptors through the synthetic dataset's descriptor writer,
// and the IHDTM grid reference at the centroid.
inline void SetCatchment(CStation& station, const CatchmentValues& v)
{
    CCatchmentDescriptors& d = *station.GetDescriptors();
    SetSyntheticDescriptors(d, v);
    d.SetIhdtmNgr(v.centroidEasting, v.centroidNorthing, "GB");
}

inline std::unique_ptr<CStation> MakeStation(std::uint32_t number, const CatchmentValues& values = {})
{
    auto station = std::make_unique<CStation>();
    station->SetNumber(number);
    station->SetName("Test Brook");
    SetCatchment(*station, values);
    return station;
}

// Annual maxima on 15 January of the years after the water years from
// firstWaterYear.
inline void AddAnnualMaxima(CStation& station, const std::vector<float>& flows, int firstWaterYear = 1980)
{
    int year = firstWaterYear;
    for (const float flow : flows)
    {
        auto value = std::make_unique<CStationValue>(CDate(year + 1, 1, 15, 9, 0, 0), flow);
        station.GetAnnualMaxima()->AddValue(value);
        ++year;
    }
}

}  // namespace pooling_test
