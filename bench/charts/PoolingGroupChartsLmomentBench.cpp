// The pooling-group charts' speed: the descriptor metrics over a large pool,
// and the L-moment charts of a 30-member group.

#include <benchmark/benchmark.h>

#include "../pooledui/BenchStations.h"
#include "charts/MultiChart.h"
#include "charts/PoolingGroupCharts.h"
#include "charts/ThreeDScatterChart.h"
#include "ChartBenchPool.h"
#include "pooling/StationScale.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <cmath>
#include <vector>

namespace
{

// The 2000-record pool is built once, outside the timed loop, so only the metric building is
// measured.
void BM_BuildDescriptorMetrics(benchmark::State& state)
{
    const std::vector<CStationScale> pool = MakeChartBenchPool(2000);
    CPoolingGroup group;
    // MakeChartBenchPool gives urbext2000 values from 0 up to just under 0.02, so every pool
    // record lies below this 0.03 limit.
    group.SetUrbextLimit(0.03f);
    for (auto _ : state)
    {
        // The chart object and metric map are made fresh each iteration, so nothing built in one
        // pass is reused in the next; no document is given.
        CPoolingGroupCharts charts(nullptr, &group);
        charts.SetStationPool(&pool);
        CDescriptorMetricMap metrics;
        charts.BuildDescriptorMetrics(metrics);
        benchmark::DoNotOptimize(metrics.size());
    }
}
BENCHMARK(BM_BuildDescriptorMetrics)->Unit(benchmark::kMillisecond);

// A 900 x 700 three-dimensional L-moment chart of 30 members is drawn and written to the same PNG
// path on every iteration.
void BM_Lmoments3DPng(benchmark::State& state)
{
    BenchGroup bench(30, 0);
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("lmoments3d.png"));
    for (auto _ : state)
    {
        ThreeDScatterChart chart(900, 700);
        CPoolingGroupCharts charts(nullptr, &bench.group);
        charts.DrawLmoments3D(nullptr, &chart);
        if (!chart.makeChart(path))
            state.SkipWithError("the chart was not written");
    }
}
BENCHMARK(BM_Lmoments3DPng)->Unit(benchmark::kMillisecond);

// The L-moment diagrams are rendered only to an in-memory image, so no file writing is timed.
void BM_LmomentDiagrams(benchmark::State& state)
{
    BenchGroup bench(30, 0);
    for (auto _ : state)
    {
        MultiChart chart(1200, 450);
        CPoolingGroupCharts charts(nullptr, &bench.group);
        charts.DrawLmomentDiagrams(nullptr, &chart);
        const QImage image = chart.MakeImage();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_LmomentDiagrams)->Unit(benchmark::kMillisecond);

}  // namespace
