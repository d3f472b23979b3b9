#pragma once

// A report project of real gauged catchments: the stations of the archive's
// pooling group (their descriptors and annual maxima, "Data from the UK
// National River Flow Archive"), read from the shared data folder. Tests
// that use it skip when the folder is absent.

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "pooling/PoolingGroupTestSupport.h"
#include "series/Date.h"
#include "series/StationValue.h"
#include "stations/Station.h"
#include "stations/Suitability.h"

namespace report_test
{

inline std::filesystem::path NrfaFolder()
{
    return std::filesystem::path(TARNEL_SHARED_DATA_DIR) / "nrfa";
}

// The fields of one CSV line, quotes taken off.
inline std::vector<std::string> NrfaFields(std::string line)
{
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    std::vector<std::string> fields(1);
    for (const char ch : line)
    {
        if (ch == ',')
            fields.emplace_back();
        else if (ch != '"')
            fields.back() += ch;
    }
    return fields;
}

inline double NrfaNumber(const std::string& text)
{
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// One station of the archive's pooling group: its descriptors and its
// annual maxima with their dates.
struct NrfaStation
{
    pooling_test::CatchmentValues values;
    std::vector<std::pair<CDate, float>> maxima;
};

// The first count stations of the archive's pooling group, in the order of
// its annual-maxima file; empty when the files are absent or a station has
// no descriptors.
inline std::vector<NrfaStation> ReadNrfaGroupStations(std::size_t count)
{
    std::ifstream maximaFile(NrfaFolder() / "am_group_members.csv");
    std::ifstream descriptorFile(NrfaFolder() / "descriptors_all.csv");
    if (!maximaFile || !descriptorFile)
        return {};
    std::vector<std::string> order;
    std::map<std::string, NrfaStation> stations;
    std::string line;
    std::getline(maximaFile, line);
    while (std::getline(maximaFile, line))
    {
        const std::vector<std::string> f = NrfaFields(line);
        if (f.size() < 4 || f[2].size() < 10)
            continue;
        if (!stations.contains(f[0]))
        {
            if (order.size() == count)
                continue;
            order.push_back(f[0]);
        }
        const CDate date(static_cast<int>(NrfaNumber(f[2].substr(0, 4))), static_cast<int>(NrfaNumber(f[2].substr(5, 2))),
                         static_cast<int>(NrfaNumber(f[2].substr(8, 2))));
        stations[f[0]].maxima.emplace_back(date, static_cast<float>(NrfaNumber(f[3])));
    }
    std::getline(descriptorFile, line);
    const std::vector<std::string> header = NrfaFields(line);
    std::size_t described = 0;
    while (std::getline(descriptorFile, line))
    {
        const std::vector<std::string> f = NrfaFields(line);
        const auto station = stations.find(f[0]);
        if (f.size() != header.size() || station == stations.end())
            continue;
        std::map<std::string, double> d;
        for (std::size_t i = 0; i < f.size(); ++i)
            d[header[i]] = NrfaNumber(f[i]);
        pooling_test::CatchmentValues& v = station->second.values;
        v.number = static_cast<std::uint32_t>(d["station"]);
        v.area = d["AREA"];
        v.saar = static_cast<int>(d["SAAR6190"]);
        v.saar9120 = static_cast<int>(d["SAAR9120"]);
        v.farl = d["FARL"];
        v.farl2015 = d["FARL2015"];
        v.fpext = d["FPEXT"];
        v.bfihost19 = d["BFIHOST19"];
        v.bfihost19Scaled = d["BFIHOST19scaled"];
        v.propwet = d["PROPWET"];
        v.dpsbar = d["DPSBAR"];
        v.urbext2000 = d["URBEXT2000"];
        v.urbext2015 = d["URBEXT2015"];
        v.centroidEasting = static_cast<std::uint32_t>(d["CEast"]);
        v.centroidNorthing = static_cast<std::uint32_t>(d["CNorth"]);
        ++described;
    }
    if (order.size() != count || described != count)
        return {};
    std::vector<NrfaStation> result;
    for (const std::string& number : order)
        result.push_back(stations[number]);
    return result;
}

// The station as a project station: named after its number, suitable for
// pooling and QMED.
inline std::unique_ptr<CStation> MakeNrfaStation(const NrfaStation& from)
{
    std::unique_ptr<CStation> station = pooling_test::MakeStation(from.values.number, from.values);
    station->SetName(fmt::format("Gauge {}", from.values.number));
    station->SetLocation("Archive catchment");
    for (const auto& [date, flow] : from.maxima)
    {
        auto value = std::make_unique<CStationValue>(date, flow);
        station->GetAnnualMaxima()->AddValue(value);
    }
    station->GetSuitability()->SetSuitableForPooling(true, true);
    station->GetSuitability()->SetSuitableForQmed(true, true);
    station->ClearModified();
    return station;
}

}  // namespace report_test
