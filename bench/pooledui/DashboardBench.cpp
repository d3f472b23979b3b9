// The dashboard's answer to a pooling-group hint: QMED and UAF recomputed,
// every read-out and notice refilled, the pooled L-moments and the member
// pages refilled. Goal: one 0xffe80 update of an open dashboard on a
// 30-member group under 100 ms.

#include <benchmark/benchmark.h>

#include <QLabel>

#include "BenchStations.h"
#include "pooledui/GroupMembersTabCtrl.h"
#include "pooledui/ViewGroupDashboard.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "project/ProjectDocumentScope.h"
#include "project/ViewHints.h"

namespace
{

constexpr int kDashboardBenchMembers = 30;

void BM_DashboardGroupUpdate(benchmark::State& state)
{
    CDocTarnelQOV document;
    CProjectDocumentScope open(&document);
    BenchGroup bench(kDashboardBenchMembers, 0);
    // The descriptors of the 2025 method year, with the area that spreads
    // the members apart.
    for (const auto& station : bench.stations)
    {
        CCatchmentDescriptors& d = *station->GetDescriptors();
        d.SetSAAR9120(1000);
        d.SetFARL2015(1.0);
        d.SetBFIHOST19(0.5);
        d.SetBFIHOST19Scaled(0.5);
        d.SetURBEXT(0.01, 2015);
    }
    CPoolingGroup& group = bench.group;
    group.SetName("Bench");
    group.SetQMEDMethod(4);
    document.SetActivePoolingGroup(&group);
    {
        CViewGroupDashboard view;
        view.resize(940, 710);
        view.OnInitialUpdate();
        // Emptied here, so that the check below sees the updates' own fill.
        view.findChild<QLabel*>("1679")->clear();
        view.findChild<QLabel*>("1640")->clear();
        for (auto _ : state)
        {
            document.UpdateAllViewsEx(nullptr, ViewHint::kGroupBits, &group);
            benchmark::DoNotOptimize(view.findChild<QLabel*>("1679")->text());
        }
        if (view.GetMemberTabs() == nullptr || view.GetMemberTabs()->GetTotalYears() <= 0 ||
            view.findChild<QLabel*>("1679")->text().isEmpty() || view.findChild<QLabel*>("1640")->text().isEmpty() ||
            view.findChild<QLabel*>("1640")->text() == "-")
            state.SkipWithError("the dashboard did not fill");
    }
    document.SetActivePoolingGroup(nullptr);
    group.RemoveAllStations();
}

BENCHMARK(BM_DashboardGroupUpdate)->Unit(benchmark::kMillisecond);

}  // namespace
