// One mouse move's cursor read-out on an open pooled growth-curve view:
// the nearest return period found, the read-out drawn and shown. Goal: under
// 3 ms.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QMouseEvent>

#include "BenchStations.h"
#include "charts/ChartViewer.h"
#include "charts/XYChart.h"
#include "pooledui/FVChartGroupGrowth.h"
#include "project/DocTarnelQOV.h"
#include "project/ProjectDocumentScope.h"

namespace
{

// All setup before the loop is untimed: the document, a 20-member group, and a view that is shown
// and updated.
void BM_CursorReadout(benchmark::State& state)
{
    CDocTarnelQOV document;
    CProjectDocumentScope open(&document);
    document.SetMethodYear(CDocTarnelQOV::kMethodYear2008);
    document.SetDefaultFittings();
    BenchGroup bench(20, 0);
    document.SetActivePoolingGroup(&bench.group);
    CFVChartGroupGrowth view;
    view.resize(1000, 640);
    view.show();
    QCoreApplication::processEvents();
    view.OnInitialUpdate();
    view.OnUpdate(nullptr, 0x2002000, &bench.group);
    QCoreApplication::processEvents();
    CChartViewer* viewer = view.GetViewer();
    // The cast gives null when the viewer holds no chart or a chart that is not an XYChart; the
    // case is then skipped.
    auto* chart = dynamic_cast<XYChart*>(viewer->GetChart());
    if (!chart)
    {
        state.SkipWithError("no chart drawn");
        return;
    }
    const ChartPlotArea* plot = chart->PlotArea();
    int step = 0;
    for (auto _ : state)
    {
        // x moves 37 px per iteration and wraps within the plot, starting 5 px inside its left
        // edge. With a width of 810, step 22 gives 814 % 800 = 14, so x is left + 19.
        const QPointF at(plot->Left() + 5 + (step++ * 37) % (plot->Width() - 10), plot->Top() + plot->Height() / 2);
        QMouseEvent move(QEvent::MouseMove, at, viewer->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewer, &move);
        // repaint draws at once, so the read-out's drawing falls inside the timed iteration.
        viewer->repaint();
    }
    // bench is destroyed before document, so the active group is cleared here and the document is
    // left with no pointer to it.
    document.SetActivePoolingGroup(nullptr);
}
BENCHMARK(BM_CursorReadout)->Unit(benchmark::kMillisecond);

}  // namespace
