// The pooling-group charts' speed: the descriptor metrics over a large pool,
// and the L-moment charts of a 30-member group.

#include <benchmark/benchmark.h>

#include "../pooledui/BenchStations.h"
#include "charts/MultiChart.h"
#include "charts/PoolingGroupCharts.h"
#include "charts/ThreeDScatterChart.h"
#include "pooling/StationScale.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <cmath>
#include <vector>

namespace
{

// Pool records whose descriptors sweep their histograms' ranges.
std::vector<CStationScale> MakeBenchPool(int count)
{
    std::vector<CStationScale> pool(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        CStationScale& r = pool[static_cast<std::size_t>(i)];
        const float t = static_cast<float>(i) / static_cast<float>(count);
        r.number = static_cast<std::uint32_t>(1000 + i);
        r.suitableForPooling = r.suitableForQmed = 1;
        r.area = 1.0f + 5000.0f * t * t;
        r.farl = r.farl2015 = 0.55f + 0.45f * t;
        r.bfihost19 = r.bfihost19Scaled = 0.15f + 0.85f * t;
        r.saar = r.saar9120 = 450.0f + 3100.0f * t;
        r.propwet = 0.2f + 0.6f * t;
        r.urbext2000 = r.urbext2015 = 0.02f * t;
        r.fpext = 0.3f * t;
    }
    return pool;
}

void BM_BuildDescriptorMetrics(benchmark::State& state)
{
    const std::vector<CStationScale> pool = MakeBenchPool(2000);
    CPoolingGroup group;
    group.SetUrbextLimit(0.03f);
    for (auto _ : state)
    {
        CPoolingGroupCharts charts(nullptr, &group);
        charts.SetStationPool(&pool);
        CDescriptorMetricMap metrics;
        charts.BuildDescriptorMetrics(metrics);
        benchmark::DoNotOptimize(metrics.size());
    }
}
BENCHMARK(BM_BuildDescriptorMetrics)->Unit(benchmark::kMillisecond);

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
