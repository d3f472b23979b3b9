// The single-site frequency chart: building it for a 60-year record with every
// fitting the single-site routine supports (22 curves, no band), fits
// included, and rendering it at the report's 1200 x 500.

#include <benchmark/benchmark.h>

#include "charts/SingleSiteCharts.h"
#include "charts/XYChart.h"
#include "project/DocTarnelQOV.h"
#include "project/ProjectDocumentScope.h"
#include "series/AnnualMaxima.h"
#include "series/FittingCodes.h"
#include "series/StationValue.h"
#include "stations/Station.h"

#include <cmath>
#include <memory>

namespace
{

struct SingleSiteBenchProject
{
    SingleSiteBenchProject() : scope(&document)
    {
        auto owned = std::make_unique<CStation>();
        owned->SetName("Bench Water");
        owned->SetLocation("Weir");
        // i runs from 0 to 59, so the record covers the water years 1960 to 2019, one value each
        // dated 15 December; at i = 0 the flow is 80 + 35 * exp(0) = 115.
        for (int i = 0; i < 60; ++i)
        {
            // A skewed, unordered record of 60 water years.
            const float flow = 80.0f + 35.0f * static_cast<float>(std::exp(0.9 * std::sin(i * 2.1) + 0.01 * i));
            auto value = std::make_unique<CStationValue>(CDate(1960 + i, 12, 15, 9, 0, 0), flow);
            owned->GetAnnualMaxima()->AddValue(value);
        }
        // The raw pointer is read before AddStation is handed owned, because owned may no longer
        // hold the station after that call.
        station = owned.get();
        document.AddStation(owned, false);
        document.SetCIDisplay(0);
        // Each distribution code gets a word with one bit set for each method that IsFitSupported
        // accepts; a code with no supported method gets 0.
        for (int code = 0; code < kDistributionCount; ++code)
        {
            int word = 0;
            if (IsFitSupported(code, kMethodLMOM))
                word |= 0x1;
            if (IsFitSupported(code, kMethodLMED))
                word |= 0x2;
            if (IsFitSupported(code, kMethodMOM))
                word |= code == kDistributionP3 ? 0x3C : 0x4;
            if (IsFitSupported(code, kMethodMLE))
                word |= 0x40;
            document.SetSelectedFittingOption(code, word);
        }
    }

    // Every call makes a new chart, so each benchmark iteration times the whole construction, fits
    // included, on the shared document.
    std::unique_ptr<XYChart> Build()
    {
        auto chart = std::make_unique<XYChart>(1200, 500);
        chart->SetPlotArea(60, 80, 900, 340, 0xFFFFFF, Chart::AutoColour, Chart::Transparent, 0xE0E0E0,
                           Chart::Transparent);
        CSingleSiteCharts(&document, station).BuildFrequencyChart(nullptr, chart.get(), 3, 0.0f);
        return chart;
    }

    // document is declared before scope, so it already exists when scope is given its address and
    // is destroyed after scope.
    CDocTarnelQOV document;
    CProjectDocumentScope scope;
    CStation* station = nullptr;
};

// The project is built before the loop, so loading the record and choosing the fittings are not
// timed.
void BM_SingleSiteFrequencyChart(benchmark::State& state)
{
    SingleSiteBenchProject project;
    int curves = 0;
    for (auto _ : state)
    {
        auto chart = project.Build();
        benchmark::DoNotOptimize(chart.get());
        // The curves' layer is the one before the markers' (z 1).
        curves = chart->LayerAtZ(1) ? chart->LayerAtZ(1)->DataSetCount() : 0;
    }
    // The counter holds the curve count of the last iteration only, and 0 when no layer sits at z
    // 1.
    state.counters["curves"] = curves;
}
BENCHMARK(BM_SingleSiteFrequencyChart)->Unit(benchmark::kMillisecond);

// The chart is built once, outside the loop, so only MakeImage is timed.
void BM_RenderSingleSiteChart(benchmark::State& state)
{
    SingleSiteBenchProject project;
    auto chart = project.Build();
    for (auto _ : state)
    {
        const QImage image = chart->MakeImage();
        // Reading the image's bits through DoNotOptimize keeps the render from being dropped as
        // unused.
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_RenderSingleSiteChart)->Unit(benchmark::kMillisecond);

}  // namespace
