// Station checksum and station-file loading for a station with 100 annual
// maxima and 1,000 peaks over threshold. Goals: checksum under 2 ms, loading
// the station file with its AM and PT files under 3 ms (the station pool
// loads every dataset station once). The raw limit (reading the three files
// and parsing the XML) runs beside the load.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "BenchFolder.h"
#include "series/Date.h"
#include "series/StationValue.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/Station.h"

namespace
{
constexpr int kFirstWaterYear = 1900;
constexpr int kAnnualMaxima = 100;
constexpr int kPeaksPerYear = 10;  // 1,000 peaks

void FillStation(CStation& station)
{
    station.SetNumber(54001);
    station.SetName("Bench Brook");
    station.SetLocation("Bench Weir");
    CCatchmentDescriptors& d = *station.GetDescriptors();
    d.SetArea(250.0);
    d.SetBFIHOST19(0.45);
    d.SetFARL(0.97);
    d.SetSAAR(900);
    d.SetURBEXT(0.02, 2000);
    d.SetFPEXT(0.06);
    d.SetCentroid(410000, 455000, "GB");
    d.SetGridReference(412345u, 456789u, "GB");
    station.SetComment(-1, "History", "A station for timing.");

    CPeakOverThreshold& pot = *station.GetPeakOverThreshold();
    pot.SetRecordPeriod(CDate(kFirstWaterYear, 10, 1, 9, 0, 0), CDate(kFirstWaterYear + kAnnualMaxima, 9, 30, 9, 0, 0));
    for (int year = 0; year < kAnnualMaxima; ++year)
    {
        const int waterYear = kFirstWaterYear + year;
        float largest = 0.0f;
        for (int peak = 0; peak < kPeaksPerYear; ++peak)
        {
            // Peaks on the 3rd of each month from October, flows that vary.
            const int month = (9 + peak) % 12 + 1;
            const int calendarYear = month >= 10 ? waterYear : waterYear + 1;
            const float flow = 20.0f + static_cast<float>((year * 37 + peak * 11) % 97);
            largest = std::max(largest, flow);
            auto value = std::make_unique<CStationValue>(CDate(calendarYear, month, 3, 12, 0, 0), flow);
            pot.AddValue(value);
        }
        auto maximum = std::make_unique<CStationValue>(CDate(waterYear + 1, 1, 15, 9, 0, 0), largest);
        station.GetAnnualMaxima()->AddValue(maximum);
    }
}

void BM_StationChecksum(benchmark::State& state)
{
    CStation station;
    FillStation(station);
    for (auto _ : state)
    {
        // The non-const access drops the kept checksum: each round computes it.
        benchmark::DoNotOptimize(station.GetAnnualMaxima());
        benchmark::DoNotOptimize(station.ComputeChecksum());
    }
}
BENCHMARK(BM_StationChecksum)->Unit(benchmark::kMillisecond);

// The benchmark station saved as 54001.xml with its AM and PT files in the
// folder; the station file's path, or empty after reporting the failure.
std::string SaveBenchStation(const CBenchFolder& folder, benchmark::State& state)
{
    const std::string path = (folder.Path() / "54001.xml").string();
    CStation station;
    FillStation(station);
    if (folder.Path().empty() || !station.SaveStationXml(path))
    {
        state.SkipWithError("cannot write the station files");
        return {};
    }
    return path;
}

void BM_LoadStationFile(benchmark::State& state)
{
    const CBenchFolder folder;
    const std::string path = SaveBenchStation(folder, state);
    if (path.empty())
        return;
    for (auto _ : state)
    {
        CStation station;
        benchmark::DoNotOptimize(station.LoadDescriptorXmlFile(path));
    }
}
BENCHMARK(BM_LoadStationFile)->Unit(benchmark::kMillisecond);

// The raw limit beside the load: reading the same three files and parsing
// the station file's XML, nothing else.
void BM_LoadStationFileRawLimit(benchmark::State& state)
{
    const CBenchFolder folder;
    const std::string path = SaveBenchStation(folder, state);
    if (path.empty())
        return;
    const std::string files[] = {path, (folder.Path() / "54001.AM").string(), (folder.Path() / "54001.PT").string()};
    for (auto _ : state)
    {
        std::size_t bytes = 0;
        for (const std::string& file : files)
        {
            std::ifstream in(file, std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            bytes += text.size();
            if (&file == &files[0])
            {
                pugi::xml_document document;
                benchmark::DoNotOptimize(document.load_buffer(text.data(), text.size()));
            }
        }
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_LoadStationFileRawLimit)->Unit(benchmark::kMillisecond);

}  // namespace
