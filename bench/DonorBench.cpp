// Donor adjustment. Goals: the donor search of a site against a pool of
// 1,000 synthetic stations with at most 10 donors (each eligible station
// loaded from its file) under 0.5 s; the donor-adjusted QMED with 8 donors
// under 100 us.

#include <benchmark/benchmark.h>
#include "BenchFolder.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "pooling/DonorGroup.h"
#include "pooling/QMEDCalc.h"
#include "pooling/StationScale.h"
#include "project/SyntheticDataset.h"
#include "project/DocTarnelQOV.h"
#include "series/Date.h"
#include "series/StationValue.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/Station.h"

namespace
{

// Pool size the donor benches expect: BM_SelectDonors skips unless each of the 1,000 station files
// written below loads into a record.
constexpr int kPoolSize = 1000;
constexpr int kMaxDonors = 10;
constexpr int kDonorsForQmed = 8;

// A synthetic dataset on disk, its pool records and a site loaded from it;
// made once, removed at exit.
class DonorBenchData
{
public:
    // If the temporary folder could not be made, nothing is built and the pool stays empty, so the
    // benches skip.
    DonorBenchData()
    {
        if (m_folder.Path().empty())
            return;
        // The bench document is installed before the dataset is written and loaded, so those steps
        // see its settings; the destructor puts back the one it replaced.
        m_previous = SetProjectDocument(&m_document);

        SyntheticDatasetOptions options;
        options.stationCount = kPoolSize;
        options.annualMaximumYears = 40;
        options.potPeakCount = 10;
        if (!WriteSyntheticDataset(m_folder.Path().string(), options, nullptr))
            return;
        // Files are named by station number from options.firstNumber, one ".xml" each. A file that
        // fails to load is left out, so a pool shorter than kPoolSize marks a failed setup.
        for (int i = 0; i < kPoolSize; ++i)
        {
            CStationScale record;
            const std::string name = std::to_string(options.firstNumber + static_cast<std::uint32_t>(i)) + ".xml";
            const std::string path = (m_folder.Path() / name).string();
            if (record.LoadFromFile(path))
                pool.push_back(record);
        }
        // The site always exists, even when empty. It is loaded from the first pool record's file,
        // so the searched site is itself in the pool.
        site = std::make_unique<CStation>();
        if (!pool.empty())
            site->LoadFile(pool.front().filePath);
    }
    ~DonorBenchData()
    {
        SetProjectDocument(m_previous);
    }

    std::vector<CStationScale> pool;
    std::unique_ptr<CStation> site;

private:
    CBenchFolder m_folder;
    CDocTarnelQOV m_document;
    CDocTarnelQOV* m_previous = nullptr;
};

// Function-local static: built on the first call, so the 1,000-station dataset is written only
// when a donor bench runs. It is destroyed at exit, which removes the folder.
DonorBenchData& Data()
{
    static DonorBenchData data;
    return data;
}

void BM_SelectDonors(benchmark::State& state)
{
    DonorBenchData& data = Data();
    if (data.pool.size() != static_cast<std::size_t>(kPoolSize))
    {
        state.SkipWithError("the synthetic pool could not be made");
        return;
    }
    int candidates = 0;
    for (auto _ : state)
    {
        // A fresh group each iteration, so every run repeats the whole search rather than reusing
        // an earlier selection.
        CDonorGroup group(data.site.get(), kMaxDonors, true, -1.0f, false);
        group.SelectDonors(data.pool);
        candidates = group.GetCandidateCount();
        benchmark::DoNotOptimize(candidates);
    }
    // Reports the candidate count from the last iteration; every iteration searches the same pool,
    // so each gives this count.
    state.counters["candidates"] = candidates;
}
BENCHMARK(BM_SelectDonors)->Unit(benchmark::kMillisecond);

// Eight donors 5 to 40 km from a site, each with 40 annual maxima.
void BM_CalcDonorQMED(benchmark::State& state)
{
    // Descriptors vary a little with the number: station 103 gets area 80 + 103 % 7 = 85 and SAAR
    // 900 + 103 % 13 = 912. Its 40 flows are 30 + (17·year + number) % 23, between 30 and 52.
    auto makeStation = [](std::uint32_t number, std::uint32_t easting) {
        auto station = std::make_unique<CStation>();
        station->SetNumber(number);
        CCatchmentDescriptors& d = *station->GetDescriptors();
        d.SetArea(80.0 + number % 7);
        d.SetSAAR(900 + static_cast<int>(number % 13));
        d.SetFARL(0.97);
        d.SetBFIHOST19(0.45);
        d.SetURBEXT(0.01, 2000);
        d.SetCentroid(easting, 300000, "GB");
        for (int year = 0; year < 40; ++year)
        {
            auto value = std::make_unique<CStationValue>(CDate(1961 + year, 1, 15, 9, 0, 0),
                                                         30.0f + static_cast<float>((year * 17 + number) % 23));
            station->GetAnnualMaxima()->AddValue(value);
        }
        return station;
    };
    auto site = makeStation(1, 400000);
    std::vector<std::unique_ptr<CStation>> stations;
    CDonorStationList donors;
    for (std::uint32_t i = 0; i < kDonorsForQmed; ++i)
    {
        // Donor i lies at easting 405000 + 5000·i on the site's northing, so 5 km (i = 0) to 40 km
        // (i = 7) away, matching the distance set next.
        stations.push_back(makeStation(100 + i, 405000 + 5000 * i));
        stations.back()->SetDistance(5.0 + 5.0 * i);
        donors.push_back(std::make_shared<CDonorStation>(stations.back().get(), true));
    }
    // Built once outside the loop, so each iteration times only the donor QMED calculation.
    const CQMEDCalc calc(site.get(), false, CDocTarnelQOV::kMethodYear2008);
    for (auto _ : state)
    {
        double fse = 0.0;
        bool sameLocation = false;
        CExtString message;
        benchmark::DoNotOptimize(calc.CalcDonorQMED(donors, fse, sameLocation, message));
    }
}
BENCHMARK(BM_CalcDonorQMED)->Unit(benchmark::kMicrosecond);

}  // namespace
