// Filling the peaks-over-threshold page, which runs after every single edit
// through the update echo: 5,000 values, 300 gaps and 50 rejected periods.
// Goal: under 150 ms.

#include "siteui/DlgPOTStationRecord.h"

#include "controls/SpreadGrid.h"

#include "series/PeakOverThreshold.h"
#include "series/StationGap.h"
#include "series/StationValue.h"
#include "stations/Station.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

namespace
{

// A value at noon every second day; a gap on the value-free day after every
// 16th value; a ten-day rejected period after every 100th.
std::unique_ptr<CStation> MakeStation()
{
    auto station = std::make_unique<CStation>();
    station->SetNumber(27001);
    CPeakOverThreshold& pot = *station->GetPeakOverThreshold();
    pot.SetThreshold(20.0f);
    const CDate first(1950, 1, 1, 12, 0, 0);
    pot.SetRecordPeriod(CDate(1950, 1, 1, 9, 0, 0), first + 10000);
    for (int i = 0; i < 5000; ++i)
    {
        auto value = std::make_unique<CStationValue>(first + 2 * i, static_cast<float>(20 + (i * 37) % 211));
        pot.AddValue(value);
    }
    for (int i = 0; i < 300; ++i)
    {
        CDate start = first + (32 * i + 1);
        start.SetTime(9, 0, 0);
        CDate end = start;
        end.SetToDayEnd0900();
        auto gap = std::make_unique<CStationGap>(start, end);
        pot.AddGap(gap);
    }
    for (int i = 0; i < 50; ++i)
    {
        CDate start = first + (200 * i + 3);
        start.SetToDayStart0900();
        CDate end = start + 10;
        end.SetToDayEnd0900();
        auto period = std::make_unique<CStationGap>(start, end);
        pot.AddRejectedPeriod(period);
    }
    return station;
}

void BM_PotRecordPageFill(benchmark::State& state)
{
    auto station = MakeStation();
    CDlgPOTStationRecord page;
    page.CreatePage(nullptr);
    page.resize(900, 600);
    page.show();
    page.OnUpdate(nullptr, CDlgPOTStationRecord::kHintRecordChanged, station.get());
    QApplication::processEvents();
    for (auto _ : state)
    {
        page.FillGrid(station.get(), true);
        QApplication::processEvents();
    }
    state.counters["values"] = page.GetValuesGrid().GetSheet().GetRowCount() - 1;
    state.counters["gaps"] = station->GetPeakOverThreshold()->GetGapCount();
    state.counters["rejected"] = station->GetPeakOverThreshold()->GetRejectedPeriodCount();
}
BENCHMARK(BM_PotRecordPageFill)->Unit(benchmark::kMillisecond);

}  // namespace
