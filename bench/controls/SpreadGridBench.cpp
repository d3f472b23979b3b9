// Filling, refilling and copying a 10,000-row grid, the size the peaks record
// page and the station manager fill. Goals: fill and refill under 100 ms,
// copying the whole grid under 50 ms.

#include "controls/SpreadGrid.h"
#include "controls/gridmodel/GridColour.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <QApplication>
#include <QClipboard>

namespace
{

// Rows are numbered from 1, so the fill loop runs from 1 to kRows inclusive.
constexpr int kRows = 10000;

// pass shifts the column 2 values, so each refill writes text that differs from the previous fill.
void FillGrid(CSpreadGrid& grid, int pass)
{
    CGridSheetModel& sheet = grid.GetSheet();
    // Redraw stays off for the whole fill. It is turned back on at the end, and processEvents then
    // lets the pending repaint run inside the timed fill.
    sheet.SetRedraw(false);
    // The sheet is cleared before the counts are set, so a refill starts from an empty sheet.
    sheet.ClearAll(CGridRange::All());
    sheet.SetColumnCount(3);
    sheet.SetRowCount(kRows);
    for (int row = 1; row <= kRows; ++row)
    {
        // Row 1 gives "02021901": 1 % 12 + 1 = 2, 1 % 28 + 1 = 2 and 1900 + 1 % 120 = 1901.
        sheet.SetText(1, row, fmt::format("{:02d}{:02d}{:04d}", row % 12 + 1, row % 28 + 1, 1900 + row % 120));
        sheet.SetText(2, row, fmt::format("{:.3f}", (row + pass) * 0.731));
        // Every seventh row is marked "Missing", given back colour 8 and locked. Every eleventh
        // row is bold with text colour 12, so row 77 gets both.
        sheet.SetText(3, row, row % 7 == 0 ? "Missing" : "");
        const CGridRange line = CGridRange::Rows(row, row);
        sheet.SetBackColour(line, GridColour(row % 7 == 0 ? 8 : 15));
        sheet.SetTextColour(line, GridColour(row % 11 == 0 ? 12 : 0));
        sheet.SetBold(line, row % 11 == 0);
        sheet.SetLocked(line, row % 7 == 0);
    }
    sheet.SetRedraw(true);
    QApplication::processEvents();
}

// Column 1 is typed as a date before any text is written. The grid is shown, so filling it paints;
// the caller owns the grid and deletes it.
CSpreadGrid* NewGrid()
{
    auto* grid = new CSpreadGrid();
    grid->GetSheet().SetColumnCount(3);
    grid->GetSheet().SetCellType(CGridRange::Columns(1, 1), CGridCellType::Date());
    grid->resize(500, 600);
    grid->show();
    return grid;
}

// Creating and deleting the grid are paused, so only FillGrid is timed. processEvents after
// creation keeps the show events out of the timing.
void BM_SpreadGridFill(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        CSpreadGrid* grid = NewGrid();
        QApplication::processEvents();
        state.ResumeTiming();
        FillGrid(*grid, 0);
        state.PauseTiming();
        delete grid;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SpreadGridFill)->Unit(benchmark::kMillisecond);

// The first fill is untimed, so every timed pass refills a grid that already holds data.
void BM_SpreadGridRefill(benchmark::State& state)
{
    CSpreadGrid* grid = NewGrid();
    FillGrid(*grid, 0);
    int pass = 1;
    for (auto _ : state)
        FillGrid(*grid, pass++);
    delete grid;
}
BENCHMARK(BM_SpreadGridRefill)->Unit(benchmark::kMillisecond);

// The whole grid is selected once. The characters counter reads the clipboard after the last copy.
void BM_SpreadGridCopyAll(benchmark::State& state)
{
    CSpreadGrid* grid = NewGrid();
    FillGrid(*grid, 0);
    grid->SelectBlock(CGridRange::All());
    for (auto _ : state)
        grid->CopySelection();
    state.counters["characters"] = static_cast<double>(QGuiApplication::clipboard()->text().size());
    delete grid;
}
BENCHMARK(BM_SpreadGridCopyAll)->Unit(benchmark::kMillisecond);

} // namespace
