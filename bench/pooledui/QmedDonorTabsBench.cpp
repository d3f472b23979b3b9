// The donor grids of the QMED sheet. Goal: one tick with 30 candidates and
// 8 ticked donors through the sheet (the donor page's figures and the refill
// of the three grids) under 100 ms.

#include <benchmark/benchmark.h>

#include <memory>

#include "../QmedDonorBenchData.h"
#include "controls/SpreadGrid.h"
#include "pooledui/DlgBaseQmedDonorTab.h"
#include "pooledui/DlgQmedDonors.h"
#include "pooledui/PSQmedRural.h"
#include "pooledui/QmedDonorsTabCtrl.h"
#include "pooling/DonorGroup.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "project/ProjectDocumentScope.h"

namespace
{

void BM_DonorTabsRefill(benchmark::State& state)
{
    CDocTarnelQOV document;
    CProjectDocumentScope scope(&document);
    CPoolingGroup group;
    group.SetUseAtSiteQMED(false);
    group.SetDonorURBEXTMax(0.03f);
    SetUpQmedBenchGroup(document, group, kQmedBenchTicked);

    CPSQmedRural sheet(&document, &group);
    sheet.SetDonorList(group.GetCurrentDonorGroup()->GetDonorList());
    sheet.SetActivePage(CPSQmedRural::kDonorPage);
    CDlgQmedDonors* page = sheet.GetDonorPage();
    if (page == nullptr || page->GetTabs() == nullptr)
    {
        state.SkipWithError("no donor page");
        return;
    }
    CSpreadGrid& grid = page->GetTabs()->GetCDTab()->GetGrid();
    // The ninth candidate is ticked and unticked in turn (8 and 9 donors).
    const int row = kQmedBenchTicked + 2;
    for (auto _ : state)
        emit grid.Click(1, row);
    const CDonorGroup* working = page->GetTabs()->GetDonorGroup();
    state.counters["candidates"] = working != nullptr ? working->GetCandidateCount() : 0;
    state.counters["donors"] = sheet.GetDonorCount();
}
BENCHMARK(BM_DonorTabsRefill)->Unit(benchmark::kMillisecond);

}  // namespace
