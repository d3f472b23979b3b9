// The pooling group's growth-curve charts without a window. Goals: the pooled
// growth-curve chart of a 20-member group with the seven distributions of the
// 2008 method drawn and written as a 1200 x 500 PNG under 80 ms; the site
// growth curves of 30 members drawn and rendered under 60 ms.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include "../pooledui/BenchStations.h"
#include "charts/PoolingGroupCharts.h"
#include "charts/XYChart.h"
#include "project/DocTarnelQOV.h"
#include "project/ProjectDocumentScope.h"

namespace
{

std::unique_ptr<XYChart> BenchReportChart()
{
    auto chart = std::make_unique<XYChart>(1200, 500, 0xFFFFFF);
    chart->SetPlotArea(40, 60, 1000, 380, 0xFFFFFF, Chart::AutoColour, Chart::Transparent, Chart::Transparent,
                       Chart::Transparent);
    return chart;
}

void BM_PooledGrowthChartPng(benchmark::State& state)
{
    CDocTarnelQOV document;
    CProjectDocumentScope open(&document);
    document.SetMethodYear(CDocTarnelQOV::kMethodYear2008);
    BenchGroup bench(20, 0);
    for (int code = 0; code < 8; ++code)
        document.SetGroupDistributionSelected(code, code < 7);
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("pooled.png");
    for (auto _ : state)
    {
        auto chart = BenchReportChart();
        CPoolingGroupCharts(&document, &bench.group).DrawPooledCurve(nullptr, chart.get(), false, false);
        benchmark::DoNotOptimize(chart->makeChart(path));
    }
}
BENCHMARK(BM_PooledGrowthChartPng)->Unit(benchmark::kMillisecond);

void BM_SiteGrowthCurves(benchmark::State& state)
{
    CDocTarnelQOV document;
    CProjectDocumentScope open(&document);
    document.SetMethodYear(CDocTarnelQOV::kMethodYear2008);
    document.SetDefaultFittings();
    BenchGroup bench(30, 0);
    for (auto _ : state)
    {
        auto chart = std::make_unique<XYChart>(1000, 600, 0xFFFFFF);
        chart->SetPlotArea(120, 80, 760, 440, 0xFFFFFF, Chart::AutoColour, Chart::Transparent, Chart::Transparent,
                           Chart::Transparent);
        CPoolingGroupCharts(&document, &bench.group).DrawSiteGrowthCurves(nullptr, chart.get());
        benchmark::DoNotOptimize(chart->MakeImage());
    }
}
BENCHMARK(BM_SiteGrowthCurves)->Unit(benchmark::kMillisecond);

}  // namespace
