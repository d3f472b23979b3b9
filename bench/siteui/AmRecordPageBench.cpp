// Filling the annual maxima page, which runs after every single edit through
// the update echo: 150 values and 5 rejected periods. Goal: under 15 ms.

#include "siteui/DlgAMStationRecords.h"

#include "controls/SpreadGrid.h"

#include "series/AnnualMaxima.h"
#include "series/StationGap.h"
#include "series/StationValue.h"
#include "stations/Station.h"

#include <benchmark/benchmark.h>

#include "project/ViewHints.h"

#include <QApplication>

#include <memory>

namespace
{

constexpr unsigned kHintRecordChanged = ViewHint::kAmData | ViewHint::kStationDetails;

// Builds 150 annual maxima, one on 15 December of each year from 1850, with flows of 20 + (i * 37)
// % 211, so from 20 to 230 (i = 10 gives 20 + 159 = 179), and five rejected periods that each
// start on 1 October of 1870, 1900, 1930, 1960 or 1990.
std::unique_ptr<CStation> MakeStation()
{
    auto station = std::make_unique<CStation>();
    station->SetNumber(27001);
    CAnnualMaxima& am = *station->GetAnnualMaxima();
    for (int i = 0; i < 150; ++i)
    {
        auto value = std::make_unique<CStationValue>(CDate(1850 + i, 12, 15, 9, 0, 0),
                                                     static_cast<float>(20 + (i * 37) % 211));
        am.AddValue(value);
    }
    for (int year : {1870, 1900, 1930, 1960, 1990})
    {
        CDate end(year + 2, 10, 1, 9, 0, 0);
        end.SubtractSecond();
        auto period = std::make_unique<CStationGap>(CDate(year, 10, 1, 9, 0, 0), end);
        am.AddRejectedPeriod(period);
    }
    return station;
}

void BM_AmRecordPageFill(benchmark::State& state)
{
    auto station = MakeStation();
    // The page is created, sized, shown and given the station through OnUpdate once, with pending
    // events run, so each iteration times only the refill.
    CDlgAMStationRecords page;
    page.CreatePage(nullptr);
    page.resize(900, 600);
    page.show();
    page.OnUpdate(nullptr, kHintRecordChanged, station.get());
    QApplication::processEvents();
    for (auto _ : state)
    {
        page.FillGrid();
        // Running events after each fill puts the repaint inside the timed work.
        QApplication::processEvents();
    }
    // Rows of the grid after the last fill.
    state.counters["rows"] = page.GetValuesGrid().GetSheet().GetRowCount();
}
BENCHMARK(BM_AmRecordPageFill)->Unit(benchmark::kMillisecond);

// The fill alone, without the repaint that follows it.
void BM_AmRecordPageFillNoPaint(benchmark::State& state)
{
    auto station = MakeStation();
    CDlgAMStationRecords page;
    page.CreatePage(nullptr);
    page.resize(900, 600);
    page.show();
    page.OnUpdate(nullptr, kHintRecordChanged, station.get());
    QApplication::processEvents();
    for (auto _ : state)
        page.FillGrid();
    // The events queued by the fills run after timing ends.
    QApplication::processEvents();
}
BENCHMARK(BM_AmRecordPageFillNoPaint)->Unit(benchmark::kMillisecond);

}  // namespace
