// The page count of the station fittings view: the dry layout of its
// print-out on the fallback printer's metrics, which the print-all job sums
// before its print dialog shows. Every fitting the selection offers at 30
// return periods. Goal: under 5 ms.

#include "siteui/FVStatFittings.h"

#include "controls/DefaultPrinter.h"
#include "controls/SpreadGrid.h"
#include "project/DlgSelectFittings.h"
#include "project/DocTarnelQOV.h"
#include "project/ProjectDocumentScope.h"
#include "series/AnnualMaxima.h"
#include "series/StationValue.h"
#include "stations/Station.h"

#include <benchmark/benchmark.h>

#include <QPrinter>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

constexpr int kSitePrintBenchYears = 60;
constexpr int kSitePrintBenchPeriods = 30;
constexpr unsigned kSitePrintBenchOpened = 0x4;

void BM_SiteFittingsPageCount(benchmark::State& state)
{
    // The default printer source is swapped for one that makes the fallback printer, so the page
    // count is laid out on that printer's metrics; the earlier source is kept and put back after
    // the view is gone.
    const DefaultPrinterSource previous = SetDefaultPrinterSource([] { return MakeFallbackPrinter(); });
    CDocTarnelQOV document;
    // The scope opens the document for as long as the benchmark runs, before the station is
    // created in it.
    CProjectDocumentScope open(&document);
    CStation* station = document.CreateStation();
    station->SetNumber(27001);
    station->SetName("Bench Brook");
    for (int year = 0; year < kSitePrintBenchYears; ++year)
    {
        // The flow is a sine on a slow upward drift, so the maxima vary from year to year: year 10
        // gives about 60 + 25 × 0.41 + 4 ≈ 74.3.
        const auto flow = static_cast<float>(60.0 + 25.0 * std::sin(0.9 * year) + 0.4 * year);
        auto value = std::make_unique<CStationValue>(CDate(1950 + year, 1, 20, 9, 0, 0), flow);
        station->GetAnnualMaxima()->AddValue(value);
    }
    document.SetCurrentStation(station);
    for (int distribution = 0; distribution < CDlgSelectFittings::kDistributionCount; ++distribution)
        document.SetSelectedFittingOption(distribution, 0x7F);
    std::vector<int> periods;
    for (int i = 0; i < kSitePrintBenchPeriods; ++i)
        periods.push_back(2 + 5 * i);
    document.SetReturnPeriods(periods);
    {
        // The view lives in its own block, so it is destroyed before the printer source is
        // restored. It exists before UpdateAllViewsEx is called, so it receives that update and is
        // filled once, outside the timed loop.
        CFVStatFittings view;
        document.UpdateAllViewsEx(nullptr, kSitePrintBenchOpened, station);
        int pages = 0;
        for (auto _ : state)
        {
            // Only the page count is timed, on a view already filled.
            pages = view.GetPrintPageCount(-1, -1, -1);
            benchmark::DoNotOptimize(pages);
        }
        state.counters["fittings"] = view.GetReturnPeriodGrid().GetSheet().GetColumnCount();
        state.counters["pages"] = pages;
        // At least one page and at least seven columns in the return-period grid show that the
        // view both filled and counted; otherwise the run is reported as an error.
        if (pages < 1 || view.GetReturnPeriodGrid().GetSheet().GetColumnCount() < 7)
            state.SkipWithError("the view did not fill or count");
    }
    SetDefaultPrinterSource(previous);
}
BENCHMARK(BM_SiteFittingsPageCount)->Unit(benchmark::kMillisecond);

}  // namespace
