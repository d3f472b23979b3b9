// Station pool build from a synthetic dataset of 1,000 stations (40 annual
// maxima and 200 POT peaks each), ranking of a 1,000-record pool, and the POT
// QMED of a station once the interpolation tables are built.

#include "pooling/QMEDCalc.h"
#include "pooling/StationPool.h"
#include "project/SyntheticDataset.h"
#include "project/DocTarnelQOV.h"
#include "project/PeakFlowsDataset.h"
#include "stations/Station.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchFolder.h"

namespace
{

namespace fs = std::filesystem;

constexpr int kPoolStations = 1000;

// A temporary folder with a synthetic dataset, written once and removed at
// exit.
class PoolDataset
{
public:
    PoolDataset()
    {
        if (m_folder.Path().empty())
            return;
        SyntheticDatasetOptions options;
        options.stationCount = kPoolStations;
        options.annualMaximumYears = 40;
        options.potPeakCount = 200;
        m_ok = WriteSyntheticDataset(m_folder.Path().string(), options, &m_dataset);
    }
    ~PoolDataset()
    {
    }
    bool IsReady() const { return m_ok; }
    const CPeakFlowsDataset& Dataset() const { return m_dataset; }
    const fs::path& Path() const { return m_folder.Path(); }

private:
    CBenchFolder m_folder;
    CPeakFlowsDataset m_dataset;
    bool m_ok = false;
};

PoolDataset& Dataset()
{
    static PoolDataset dataset;
    return dataset;
}

// The open project for the benchmarks: the synthetic dataset, 2008 method.
CDocTarnelQOV& Project()
{
    static CDocTarnelQOV document;
    static bool ready = false;
    if (!ready)
    {
        document.SetPeakFlowsDataset(Dataset().Dataset());
        SetProjectDocument(&document);
        ready = true;
    }
    return document;
}

void BM_BuildStationPool1000(benchmark::State& state)
{
    if (!Dataset().IsReady())
    {
        state.SkipWithError("synthetic dataset not written");
        return;
    }
    Project();
    CStationPool pool;
    for (auto _ : state)
    {
        pool.ClearStationPool();
        benchmark::DoNotOptimize(pool.BuildStationPool());
    }
    state.counters["stations"] = static_cast<double>(pool.GetStationPool()->size());
}
BENCHMARK(BM_BuildStationPool1000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_RankStationPool1000(benchmark::State& state)
{
    if (!Dataset().IsReady())
    {
        state.SkipWithError("synthetic dataset not written");
        return;
    }
    Project();
    CStationPool pool;
    pool.GetStationPool();
    for (auto _ : state)
    {
        int n = 0;
        benchmark::DoNotOptimize(pool.RankStationPool(150.0, 1100, 0.95, 0.06, n, false, 0, 0.0, 0.0));
    }
}
BENCHMARK(BM_RankStationPool1000)->Unit(benchmark::kMicrosecond);

void BM_GetPOTQMED(benchmark::State& state)
{
    if (!Dataset().IsReady())
    {
        state.SkipWithError("synthetic dataset not written");
        return;
    }
    Project();
    // A station with 13 years of POT record.
    SyntheticDatasetOptions options;
    options.stationCount = 1;
    options.annualMaximumYears = 13;
    options.potPeakCount = 80;
    const std::string folder = (Dataset().Path() / "pot").string();
    fs::create_directories(folder);
    WriteSyntheticStation(folder, MakeSyntheticStations(options)[0], true, true);
    CStation station;
    station.LoadFile(folder + "/1001.xml");
    const CQMEDCalc calc(&station, false, 2008);
    benchmark::DoNotOptimize(calc.GetPOTQMED());  // builds the tables
    for (auto _ : state)
        benchmark::DoNotOptimize(calc.GetPOTQMED());
}
BENCHMARK(BM_GetPOTQMED)->Unit(benchmark::kMicrosecond);

}  // namespace
