// Building a pooling group and writing its project-file element. Goals: a
// build (donor group, member choice, UAF, QMED) from a 1,000-station pool with
// a target of 500 station-years under 1 s; the element of a 20-member group
// with donors under 50 ms (one checksum per station).

#include "pooling/DonorGroup.h"
#include "pooling/PoolingGroup.h"
#include "pooling/PoolingGroupBuilder.h"
#include "pooling/StationPool.h"
#include "project/SyntheticDataset.h"
#include "project/DocTarnelQOV.h"
#include "project/PeakFlowsDataset.h"
#include "stations/Station.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>
#include "BenchFolder.h"

namespace
{

namespace fs = std::filesystem;

constexpr int kPoolStations = 1000;
constexpr int kTargetYears = 500;
constexpr int kElementMembers = 20;
constexpr int kElementDonors = 6;

// A synthetic dataset of 1,000 stations (40 annual maxima, 50 POT peaks each)
// in a temporary folder, the open project on it (2008 method) with the first
// station as site of interest, and the project's pool. Made once, removed at
// exit.
class BuildFixture
{
public:
    BuildFixture()
    {
        if (m_folder.Path().empty())
            return;
        SyntheticDatasetOptions options;
        options.stationCount = kPoolStations;
        options.annualMaximumYears = 40;
        options.potPeakCount = 50;
        CPeakFlowsDataset dataset;
        if (!WriteSyntheticDataset(m_folder.Path().string(), options, &dataset))
            return;
        m_document.SetPeakFlowsDataset(dataset);
        m_document.SetMethodYear(CDocTarnelQOV::kMethodYear2008);
        m_previous = SetProjectDocument(&m_document);
        m_site = LoadDatasetStation(options.firstNumber);
        if (m_site == nullptr)
            return;
        m_document.SetSiteOfInterest(m_site);
        // A project that holds a group keeps its pool when another is built.
        auto existing = std::make_unique<CPoolingGroup>();
        m_document.AppendPoolingGroup(existing);
        m_pool.SetContext(&m_document);
        m_ok = m_pool.GetStationPool() != nullptr;
    }
    ~BuildFixture()
    {
        SetProjectDocument(m_previous);
    }

    // A dataset station added to the project.
    CStation* LoadDatasetStation(std::uint32_t number)
    {
        std::unique_ptr<CStation> station = m_document.LoadDatasetStation(number);
        CStation* raw = station.get();
        if (station)
            m_document.AddStation(station, false);
        return raw;
    }

    bool IsReady() const { return m_ok; }
    CDocTarnelQOV& Document() { return m_document; }
    CStationPool& Pool() { return m_pool; }
    CStation* Site() const { return m_site; }

private:
    CBenchFolder m_folder;
    CDocTarnelQOV m_document;
    CDocTarnelQOV* m_previous = nullptr;
    CStationPool m_pool;
    CStation* m_site = nullptr;
    bool m_ok = false;
};

BuildFixture& Fixture()
{
    static BuildFixture fixture;
    return fixture;
}

void BM_BuildEx1000(benchmark::State& state)
{
    BuildFixture& fixture = Fixture();
    if (!fixture.IsReady())
    {
        state.SkipWithError("synthetic dataset not written");
        return;
    }
    int members = 0;
    for (auto _ : state)
    {
        std::vector<std::unique_ptr<CStation>> loaded;
        CPoolingGroup group;
        group.SetSubjectStation(fixture.Site());
        group.SetTargetYears(kTargetYears);
        CPoolingGroupBuilder builder(group, loaded, fixture.Document().GetStationList());
        builder.SetStationPool(&fixture.Pool());
        builder.BuildEx(false, false, 0.0f);
        members = group.GetStationCount();
        group.RemoveAllStations();
    }
    state.counters["members"] = members;
}
BENCHMARK(BM_BuildEx1000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveXml20WithDonors(benchmark::State& state)
{
    BuildFixture& fixture = Fixture();
    if (!fixture.IsReady())
    {
        state.SkipWithError("synthetic dataset not written");
        return;
    }
    CStation* site = fixture.Site();
    CPoolingGroup group;
    group.SetSubjectStation(site);
    group.AddStation(site);
    for (int i = 1; i < kElementMembers; ++i)
        group.AddStation(fixture.LoadDatasetStation(site->GetNumber() + static_cast<std::uint32_t>(i)));
    auto donors = std::make_unique<CDonorGroup>(site, 10, true, 0.03f, false);
    for (int i = 0; i < kElementDonors; ++i)
    {
        const std::uint32_t number = site->GetNumber() + static_cast<std::uint32_t>(kElementMembers + i);
        donors->AddCandidate(fixture.Document().LoadDatasetStation(number));
        donors->AddDonor(number, true);
    }
    group.SetDonorGroup(std::move(donors));
    for (auto _ : state)
    {
        pugi::xml_document document;
        group.SaveXml(document);
        benchmark::DoNotOptimize(document.first_child());
    }
}
BENCHMARK(BM_SaveXml20WithDonors)->Unit(benchmark::kMillisecond);

}  // namespace
