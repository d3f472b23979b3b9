// The rows of the station manager and of the site picker for a pool of
// 1,500 records: filter, distances, sort and the texts of every row.

#include "pooling/PoolingGroup.h"
#include "pooling/StationScale.h"
#include "project/SyntheticDataset.h"
#include "project/DocTarnelQOV.h"
#include "project/ProjectDocumentScope.h"
#include "project/SitePickerList.h"
#include "project/StationManagerList.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/Station.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr int kRecords = 1500;

// Every descriptor cycles with the loop index, so the records differ without any random input.
std::vector<CStationScale> MakeRecords()
{
    std::vector<CStationScale> records;
    for (int i = 0; i < kRecords; ++i)
    {
        CStationScale r(i % 50 == 0 ? 1 : 0);
        // 7919 shares no factor with 1,500, so the numbers are 1001-2500, each once, in scrambled
        // order: i = 1 gives 1001 + 419 = 1420, and i = 0 gives 1001, the site's own number.
        r.number = static_cast<std::uint32_t>(1001 + (i * 7919) % kRecords);
        // (i * 104729) % 9973 is distinct for every i below 9973, so no two names are equal.
        r.name = "Station " + std::to_string((i * 104729) % 9973);
        r.label = std::to_string(r.number) + " " + r.name;
        r.area = 10.0f + static_cast<float>(i % 500);
        r.lnArea = std::log(r.area);
        r.saar = r.saar9120 = 600.0f + static_cast<float>(i % 1400);
        r.lnSaar = std::log(r.saar);
        r.lnSaar9120 = r.lnSaar;
        r.farl = r.farl2015 = 0.9f + 0.0001f * static_cast<float>(i % 1000);
        r.fpext = 0.01f * static_cast<float>(i % 20);
        r.urbext2000 = r.urbext2015 = 0.001f * static_cast<float>(i % 60);
        r.bfihost19 = r.bfihost19Scaled = 0.3f + 0.0004f * static_cast<float>(i % 1000);
        // Every 7th record, 215 in all, is unsuitable for pooling.
        r.suitableForPooling = i % 7 != 0;
        r.suitableForQmed = 1;
        records.push_back(r);
    }
    return records;
}

struct Project
{
    Project()
    {
        auto site = std::make_unique<CStation>();
        site->SetNumber(1001);
        SyntheticStation values;
        values.area = 120.0;
        values.saar = values.saar9120 = 1100;
        values.fpext = 0.05;
        SetSyntheticDescriptors(*site->GetDescriptors(), values);
        // The raw pointer goes to the group before AddStation receives the unique_ptr, and the
        // site of interest is then read back from the group.
        group.SetSubjectStation(site.get());
        document.AddStation(site, false);
        document.SetSiteOfInterest(group.GetSiteOfInterest());
    }
    CDocTarnelQOV document;
    // Declared after document, so it is built from a constructed document and destroyed before it;
    // group, declared last, is destroyed first, before the document the site was added to.
    CProjectDocumentScope scope{&document};
    CPoolingGroup group;
};

void BM_StationManagerRows(benchmark::State& state)
{
    // The pool and the project are built before the loop; only list building and row formatting
    // are timed.
    const std::vector<CStationScale> pool = MakeRecords();
    Project project;
    for (auto _ : state)
    {
        // A fresh list each round, so no sorted or filtered state carries over.
        CStationManagerList list;
        list.SetSortOrder(CStationManagerList::kOrderByName);
        list.Refresh(pool, &project.document);
        std::size_t characters = 0;
        for (const CStationScale& record : list.GetRows())
            characters += list.FormatRow(record, project.document).texts[0].size();
        benchmark::DoNotOptimize(characters);
    }
}
BENCHMARK(BM_StationManagerRows)->Unit(benchmark::kMillisecond);

void BM_SitePickerRows(benchmark::State& state)
{
    const std::vector<CStationScale> pool = MakeRecords();
    Project project;
    for (auto _ : state)
    {
        CSitePickerList list;
        list.Build(CSitePickerList::kModeAll, true, &pool, project.group, project.document);
        std::size_t characters = 0;
        // Rows are numbered from 1 through GetWrittenCount inclusive.
        for (int row = 1; row <= list.GetWrittenCount(); ++row)
            characters += list.FormatRow(row, project.group, project.document, 8).texts[1].size();
        benchmark::DoNotOptimize(characters);
    }
}
BENCHMARK(BM_SitePickerRows)->Unit(benchmark::kMillisecond);

}  // namespace
