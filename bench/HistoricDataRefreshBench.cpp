// Speed of one refresh of the historical data view's numbers: the three
// likelihood fits with the plausibility test, then the growth curve of the
// project's method, for 60 annual maxima and 20 historical events (10 with
// a flow), method 1. The refresh runs on the user-interface thread.

#include "project/DocTarnelQOV.h"
#include "project/HistoricDataAnalysis.h"
#include "series/AnnualMaxima.h"
#include "series/HistoricData.h"
#include "series/StationValue.h"
#include "stations/Station.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace
{

constexpr int kRefreshSystematicYears = 60;
constexpr int kRefreshHistoricEvents = 20;
constexpr float kRefreshThreshold = 180.0f;
constexpr int kRefreshPeriodYears = 200;

// Annual maxima: generalised logistic (100, 20, -0.1) quantiles at the
// Gringorten positions in a scrambled year order; historical events every
// seventh year from 1760, every other one with a flow above the threshold.
void FillRefreshStation(CStation& station)
{
    for (int i = 0; i < kRefreshSystematicYears; ++i)
    {
        const int rank = (i * 37) % kRefreshSystematicYears + 1;
        const double f = (rank - 0.44) / (kRefreshSystematicYears + 0.12);
        const double k = -0.1;
        const float flow = static_cast<float>(100.0 + 20.0 * (1.0 - std::pow((1.0 - f) / f, k)) / k);
        auto value = std::make_unique<CStationValue>(CDate(1961 + i, 1, 15, 9, 0, 0), flow);
        station.GetAnnualMaxima()->AddValue(value);
    }
    CHistoricData& historic = *station.GetHistoricData();
    for (int i = 0; i < kRefreshHistoricEvents; ++i)
    {
        const float flow = i % 2 == 0 ? 190.0f + 4.0f * static_cast<float>(i) : -1.0f;
        auto value = std::make_unique<CStationValue>(CDate(1760 + 7 * i, 2, 1, 9, 0, 0), flow, 1);
        historic.AddValue(value);
    }
    historic.SetPerceptionThreshold(kRefreshThreshold);
    historic.SetPeriodYears(kRefreshPeriodYears);
}

void BM_HistoricDataRefresh(benchmark::State& state)
{
    CDocTarnelQOV document;
    CDocTarnelQOV* previous = SetProjectDocument(&document);
    document.SetHistoricChartOption(CHistoricData::kMethodWithFlow);
    CStation station;
    FillRefreshStation(station);
    int status = 0;
    for (auto _ : state)
    {
        const HistoricParameterRows rows = FitHistoricParameterRows(document, station);
        const HistoricResults results = CalcHistoricResults(document, station, rows);
        benchmark::DoNotOptimize(status = results.status);
    }
    // 8 or 16 would mean a fit failed early.
    state.counters["status"] = status;
    SetProjectDocument(previous);
}

} // namespace

// Goal: under 50 ms.
BENCHMARK(BM_HistoricDataRefresh)->Unit(benchmark::kMillisecond);
