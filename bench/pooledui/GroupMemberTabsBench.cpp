// The member tab control refills every page (member sheet, discordancy,
// button columns) on every selection click and group hint. Goal: SetGroup
// of a 30-member group with 10 rejected stations under 50 ms.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <QApplication>

#include "BenchStations.h"
#include "pooledui/GroupMembersTabCtrl.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "project/ProjectDocumentScope.h"

namespace
{

constexpr int kMembers = 30;
constexpr int kRejected = 10;

void BM_GroupMemberTabsRefill(benchmark::State& state)
{
    CDocTarnelQOV document;
    CProjectDocumentScope open(&document);
    BenchGroup bench(kMembers, kRejected);
    CPoolingGroup& group = bench.group;

    CGroupMembersTabCtrl tabs(&document, &group);
    tabs.resize(1000, 400);
    for (auto _ : state)
    {
        tabs.SetGroup(&group);
        benchmark::DoNotOptimize(tabs.GetTotalYears());
    }
    if (tabs.GetPages().size() != 4)
        state.SkipWithError("wrong page count");
    group.RemoveAllStations();
}

BENCHMARK(BM_GroupMemberTabsRefill)->Unit(benchmark::kMillisecond);

}  // namespace
