// The chart layer's speed: laying out and rendering the growth chart, and
// writing it as PNG and SVG files.

#include <benchmark/benchmark.h>

#include "charts/SampleGrowthChart.h"

#include <QDir>
#include <QTemporaryDir>

namespace
{

// Each iteration builds a fresh sample chart and renders it into an in-memory image, so the timing
// covers both layout and rendering; DoNotOptimize on the pixel data keeps the render from being
// discarded.
void BM_RenderGrowthChart(benchmark::State& state)
{
    for (auto _ : state)
    {
        auto chart = tarnel_sample::MakeSampleGrowthChart();
        const QImage image = chart->MakeImage();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_RenderGrowthChart)->Unit(benchmark::kMillisecond);

// Shared by the PNG and SVG cases; only the extension differs. Every iteration builds a new chart
// and writes it to the same path. A failed write marks the run as an error, but the loop still
// runs on.
void MakeChartFile(benchmark::State& state, const char* extension)
{
    // Created once per benchmark run, outside the timed loop, and removed with its contents when
    // the function returns.
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("chart.") + QLatin1String(extension));
    for (auto _ : state)
    {
        auto chart = tarnel_sample::MakeSampleGrowthChart();
        if (!chart->makeChart(path))
            state.SkipWithError("the chart was not written");
    }
}

void BM_MakeChartPng(benchmark::State& state)
{
    MakeChartFile(state, "png");
}
BENCHMARK(BM_MakeChartPng)->Unit(benchmark::kMillisecond);

void BM_MakeChartSvg(benchmark::State& state)
{
    MakeChartFile(state, "svg");
}
BENCHMARK(BM_MakeChartSvg)->Unit(benchmark::kMillisecond);

}  // namespace
