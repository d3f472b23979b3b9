// The member pages refill their grid on every selection click and group
// hint. Goal: preparing and filling the grid of a 30-member group with 10
// rejected stations (40 to 80 years each) under 10 ms.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "BenchStations.h"
#include "controls/gridmodel/GridSheetModel.h"
#include "pooledui/PoolingGroupSheet.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "project/ProjectDocumentScope.h"
#include "series/AnnualMaxima.h"
#include "series/Date.h"
#include "series/StationValue.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/Station.h"

namespace
{

constexpr int kMembers = 30;
constexpr int kRejected = 10;

void BM_PoolingGroupSheetFill(benchmark::State& state)
{
    CDocTarnelQOV document;
    CProjectDocumentScope open(&document);
    BenchGroup bench(kMembers, kRejected);
    CPoolingGroup& group = bench.group;

    CGridSheetModel grid(CPoolingGroupSheet::kColumnCount, 0);
    CPoolingGroupSheet sheet(&document, &group, &grid, true, true, nullptr);
    for (auto _ : state)
    {
        sheet.PrepareGrid();
        sheet.FillGrids(false);
        benchmark::DoNotOptimize(sheet.GetTotalYears());
    }
    if (grid.GetRowCount() != kMembers + kRejected + 4)
        state.SkipWithError("wrong row count");
}

BENCHMARK(BM_PoolingGroupSheetFill)->Unit(benchmark::kMillisecond);

}  // namespace
