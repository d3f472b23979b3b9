#pragma once

// Helpers shared by the pooling-group tests: an open project for the length
// of a test, and stations with the descriptors the similarity distance, the
// QMED equations and the donor search read.

#include <cstdint>
#include <memory>
#include <vector>

#include "project/DocTarnelQOV.h"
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
    explicit ProjectScope(int methodYear = CDocTarnelQOV::kMethodYear2008)
    {
        document.SetMethodYear(methodYear);
        m_previous = SetProjectDocument(&document);
    }
    ~ProjectScope() { SetProjectDocument(m_previous); }
    ProjectScope(const ProjectScope&) = delete;
    ProjectScope& operator=(const ProjectScope&) = delete;

    CDocTarnelQOV document;

private:
    CDocTarnelQOV* m_previous = nullptr;
};

struct CatchmentValues
{
    double area = 100.0;
    int saar = 1000;
    double farl = 1.0;
    double fpext = 0.05;
    double bfihost19 = 0.5;
    int saar9120 = 1000;
    double farl2015 = 1.0;
    double bfihost19Scaled = 0.5;
    double urbext2000 = 0.0;
    double urbext2015 = 0.0;
    double dpsbar = 50.0;
    std::uint32_t centroidEasting = 400000;  // metres, British grid
    std::uint32_t centroidNorthing = 400000;
};

inline void SetCatchment(CStation& station, const CatchmentValues& v)
{
    CCatchmentDescriptors& d = *station.GetDescriptors();
    d.SetArea(v.area);
    d.SetSAAR(v.saar);
    d.SetFARL(v.farl);
    d.SetFPEXT(v.fpext);
    d.SetBFIHOST19(v.bfihost19);
    d.SetSAAR9120(v.saar9120);
    d.SetFARL2015(v.farl2015);
    d.SetBFIHOST19Scaled(v.bfihost19Scaled);
    d.SetURBEXT(v.urbext2000, 2000);
    d.SetURBEXT(v.urbext2015, 2015);
    d.SetDPSBAR(v.dpsbar);
    d.SetPROPWET(0.4);
    d.SetCentroid(v.centroidEasting, v.centroidNorthing, "GB");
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
