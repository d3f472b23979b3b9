// The donor grid of the derive-FFC wizard's QMED step. Goal: one click on a
// candidate row with 30 candidates (the refill of the grid, the donor QMED
// and the read-outs, then the grid's repaint) under 50 ms.

#include <benchmark/benchmark.h>

#include <memory>

#include <QWizard>

#include "../QmedDonorBenchData.h"
#include "controls/SpreadGrid.h"
#include "pooledui/PSConstructFFC.h"
#include "pooling/DonorGroup.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "project/ProjectDocumentScope.h"

namespace
{

void BM_EstimateQmedGridClick(benchmark::State& state)
{
    CDocTarnelQOV document;
    CProjectDocumentScope scope(&document);
    // The grid lists every candidate (the bench stations carry no
    // suitability record).
    document.SetDonorDialogOption(0);
    CPoolingGroup group;
    SetUpQmedBenchGroup(document, group);

    CPSConstructFFC wizard(document, group);
    wizard.show();
    wizard.next();
    auto* grid = wizard.currentPage() != nullptr
                     ? wizard.currentPage()->findChild<CSpreadGrid*>(QStringLiteral("1375"))
                     : nullptr;
    if (grid == nullptr || wizard.currentId() != CPSConstructFFC::kPageEstimateQMED)
    {
        state.SkipWithError("no donor grid");
        return;
    }
    // Two candidate rows chosen in turn.
    int row = 2;
    for (auto _ : state)
    {
        emit grid->Click(1, row);
        // and the grid painted as the user sees it
        grid->viewport()->repaint();
        row = row == 2 ? 12 : 2;
    }
    state.counters["rows"] = grid->GetSheet().GetRowCount();
}
BENCHMARK(BM_EstimateQmedGridClick)->Unit(benchmark::kMillisecond);

}  // namespace
