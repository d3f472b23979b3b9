// The page count of the growth-curve fittings view: the dry layout of its
// print-out on the fallback printer's metrics, which the print-all job
// sums before its print dialog shows. Every pooled distribution and two
// user-defined ones at 30 return periods. Goal: under 5 ms.

#include <benchmark/benchmark.h>

#include <QPrinter>

#include <vector>

#include "BenchStations.h"
#include "controls/DefaultPrinter.h"
#include "controls/SpreadGrid.h"
#include "pooledui/FVGroupFittings.h"
#include "pooling/DlgUserFitting.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "project/ProjectDocumentScope.h"

namespace
{

constexpr int kPooledPrintBenchMembers = 20;
constexpr int kPooledPrintBenchPeriods = 30;

void BM_PooledFittingsPageCount(benchmark::State& state)
{
    // The fallback printer supplies the page metrics for the whole case; the previous source is
    // kept and restored at the end.
    const DefaultPrinterSource previous = SetDefaultPrinterSource([] { return MakeFallbackPrinter(); });
    CDocTarnelQOV document;
    CProjectDocumentScope open(&document);
    BenchGroup bench(kPooledPrintBenchMembers, 0);
    CPoolingGroup& group = bench.group;
    group.SetName("Bench");
    // Codes 0 to 7 inclusive are selected, eight distributions.
    for (int code = 0; code <= 7; ++code)
        document.GetPooledFittingsRecord().SetSelected(code, true);
    // Both user fittings are set through the dialog's list and stored on the group with
    // SetFittingSettings.
    std::vector<tag_user_parameters> users(2);
    users[0].name = "User GEV";
    users[0].code = 2;
    users[0].location = 0.9;
    users[0].scale = 0.2;
    users[0].shape = -0.1;
    users[1].name = "User GL";
    users[1].code = 0;
    users[1].location = 1.0;
    users[1].scale = 0.15;
    users[1].shape = -0.05;
    CDlgUserFitting settings;
    settings.SetList(users);
    group.SetFittingSettings(settings);
    std::vector<int> periods;
    // The periods run 2, 7, 12 … 147, since i = 29 gives 2 + 145.
    for (int i = 0; i < kPooledPrintBenchPeriods; ++i)
        periods.push_back(2 + 5 * i);
    document.SetReturnPeriods(periods);
    document.SetActivePoolingGroup(&group);
    {
        CFVGroupFittings view;
        // The view is filled once, outside the loop, so only CalcPageCount is timed.
        document.UpdateAllViewsEx(nullptr, CFVGroupFittingsBase::kHintMask, &group);
        int pages = 0;
        for (auto _ : state)
        {
            pages = view.CalcPageCount(-1, -1, -1);
            benchmark::DoNotOptimize(pages);
        }
        // pages holds the last iteration's count. Fewer than 10 columns in the period grid means
        // the view did not fill, and the case is skipped.
        if (pages < 1 || view.GetReturnPeriodGrid().GetSheet().GetColumnCount() < 10)
            state.SkipWithError("the view did not fill or count");
    }
    // The view's block has ended, so the view is already destroyed when the active group is
    // cleared and the members removed.
    document.SetActivePoolingGroup(nullptr);
    group.RemoveAllStations();
    SetDefaultPrinterSource(previous);
}
BENCHMARK(BM_PooledFittingsPageCount)->Unit(benchmark::kMillisecond);

}  // namespace
