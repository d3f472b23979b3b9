// The QMED step of the derive-FFC wizard. Goal: the sixteen texts of 30
// candidate rows (single-donor QMED, observed and descriptor QMEDs) and the
// site's AM, POT and descriptor QMEDs under 2 ms.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "QmedDonorBenchData.h"
#include "pooling/DonorGroup.h"
#include "pooling/PoolingGroup.h"
#include "project/DeriveFfcModel.h"
#include "project/DocTarnelQOV.h"
#include "project/EstimateQmedGridRows.h"
#include "project/ProjectDocumentScope.h"

namespace
{

void BM_EstimateQmedDonorRows(benchmark::State& state)
{
    CDocTarnelQOV document;
    CProjectDocumentScope scope(&document);
    document.SetMethodYear(static_cast<int>(state.range(0)));
    CPoolingGroup group;
    CStation* site = SetUpQmedBenchGroup(document, group);
    const CDeriveFfcModel model(document, group);
    const std::vector<CStation*> listed = CEstimateQmedGridRows::ListCandidates(group.GetCurrentDonorGroup(), false);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(model.CalcQmedFigures());
        const CEstimateQmedGridRows rows(&document, site);
        benchmark::DoNotOptimize(rows.Row(*site));
        for (CStation* candidate : listed)
            benchmark::DoNotOptimize(rows.Row(*candidate));
    }
    state.counters["candidates"] = static_cast<double>(listed.size());
}
BENCHMARK(BM_EstimateQmedDonorRows)->Arg(2008)->Arg(2025)->Unit(benchmark::kMicrosecond);

}  // namespace
