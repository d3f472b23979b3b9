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
#include <optional>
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

// Reads the descriptor file's rows into the stations that station(number)
// gives (null: not wanted).
template <typename Find>
void ReadNrfaDescriptors(std::istream& descriptorFile, Find station)
{
    std::string line;
    std::getline(descriptorFile, line);
    const std::vector<std::string> header = NrfaFields(line);
    while (std::getline(descriptorFile, line))
    {
        const std::vector<std::string> f = NrfaFields(line);
        if (f.size() != header.size())
            continue;
        NrfaStation* to = station(static_cast<std::uint32_t>(NrfaNumber(f[0])));
        if (to == nullptr)
            continue;
        std::map<std::string, double> d;
        for (std::size_t i = 0; i < f.size(); ++i)
            d[header[i]] = NrfaNumber(f[i]);
        pooling_test::CatchmentValues& v = to->values;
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
    }
}

// The annual maxima lines of a CSV file ("station","water_year","date",
// "flow") as (date, flow) of the station number.
inline std::vector<std::pair<CDate, float>> ReadNrfaMaxima(std::istream& file, const std::string& number)
{
    std::vector<std::pair<CDate, float>> maxima;
    std::string line;
    std::getline(file, line);
    while (std::getline(file, line))
    {
        const std::vector<std::string> f = NrfaFields(line);
        if (f.size() < 4 || f[2].size() < 10 || f[0] != number)
            continue;
        // At noon: a flood on 1 October belongs to the water year it opens.
        const CDate date(static_cast<int>(NrfaNumber(f[2].substr(0, 4))), static_cast<int>(NrfaNumber(f[2].substr(5, 2))),
                         static_cast<int>(NrfaNumber(f[2].substr(8, 2))), 12, 0, 0);
        maxima.emplace_back(date, static_cast<float>(NrfaNumber(f[3])));
    }
    return maxima;
}

// One station of the archive's subset (its descriptors and annual
// maxima); nothing when the files are absent or hold no such station.
inline std::optional<NrfaStation> ReadNrfaSubsetStation(std::uint32_t number)
{
    std::ifstream maximaFile(NrfaFolder() / "am_subset.csv");
    std::ifstream descriptorFile(NrfaFolder() / "descriptors_all.csv");
    if (!maximaFile || !descriptorFile)
        return std::nullopt;
    NrfaStation station;
    station.maxima = ReadNrfaMaxima(maximaFile, std::to_string(number));
    bool described = false;
    ReadNrfaDescriptors(descriptorFile, [&](std::uint32_t row) -> NrfaStation* {
        if (row != number)
            return nullptr;
        described = true;
        return &station;
    });
    if (station.maxima.empty() || !described)
        return std::nullopt;
    return station;
}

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
    std::size_t described = 0;
    ReadNrfaDescriptors(descriptorFile, [&](std::uint32_t number) -> NrfaStation* {
        const auto station = stations.find(std::to_string(number));
        if (station == stations.end())
            return nullptr;
        ++described;
        return &station->second;
    });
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
