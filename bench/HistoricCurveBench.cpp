// Speed of the historical growth curve: the likelihood fit (up to 10,000
// evaluations of the objective and 28 for the Hessian), the bounds of 150
// curve points, the coverage check and the return-period table, for each
// historical method on 100 systematic and 5 historical values.

#include "project/DocTarnelQOV.h"
#include "series/AnnualMaxima.h"
#include "series/HistoricData.h"
#include "series/StationValue.h"
#include "stations/Station.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace
{

constexpr int kSystematicYears = 100;
constexpr float kHistoricFlows[] = {310.0f, 0.0f, 285.0f, 0.0f, 350.0f};  // two events without a flow
constexpr float kThreshold = 250.0f;
constexpr int kPeriodYears = 150;

// Annual maxima: quantiles of a generalised logistic (100, 20, -0.1) at the
// Gringorten positions, in a scrambled year order.
void FillStation(CStation& station)
{
    for (int i = 0; i < kSystematicYears; ++i)
    {
        const int rank = (i * 37) % kSystematicYears + 1;
        const double f = (rank - 0.44) / (kSystematicYears + 0.12);
        const double k = -0.1;
        const float flow = static_cast<float>(100.0 + 20.0 * (1.0 - std::pow((1.0 - f) / f, k)) / k);
        auto value = std::make_unique<CStationValue>(CDate(1900 + i, 1, 15, 9, 0, 0), flow);
        station.GetAnnualMaxima()->AddValue(value);
    }
    CHistoricData& historic = *station.GetHistoricData();
    int year = 1750;
    for (float flow : kHistoricFlows)
    {
        auto value = std::make_unique<CStationValue>(CDate(year, 2, 1, 9, 0, 0), flow, 1);
        historic.AddValue(value);
        year += 25;
    }
    historic.SetPerceptionThreshold(kThreshold);
    historic.SetPeriodYears(kPeriodYears);
}

void BM_HistoricCurve(benchmark::State& state)
{
    CDocTarnelQOV document;
    CDocTarnelQOV* previous = SetProjectDocument(&document);
    document.SetHistoricChartOption(static_cast<int>(state.range(0)));
    CStation station;
    FillStation(station);
    int flags = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(flags = station.GetHistoricData()->CalcHistoricCurve());
    // The warning flags of the run: 8 or 16 would mean the fit failed early.
    state.counters["flags"] = flags;
    SetProjectDocument(previous);
}

} // namespace

// Goal: under 50 ms per method.
BENCHMARK(BM_HistoricCurve)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
