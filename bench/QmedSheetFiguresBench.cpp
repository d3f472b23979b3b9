// The QMED sheet's donor figures. Goals: one tick with 30 candidates and 8
// ticked donors (the donor QMED, FSE and weights and the row texts of the
// three donor grids) under 2 ms; the donor table of 8 donors as text under
// 1 ms.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "QmedDonorBenchData.h"
#include "pooling/DonorGroup.h"
#include "pooling/PoolingGroup.h"
#include "project/QmedEstimationFigures.h"

namespace
{

// Built once and shared by both benchmarks and every argument; members are destroyed in reverse
// order, so the donors go before the candidates they point into.
struct QmedFiguresBenchData
{
    QmedFiguresBenchData()
    {
        site = MakeQmedBenchStation(1000, 0);
        for (int i = 0; i < kQmedBenchCandidates; ++i)
            candidates.push_back(MakeQmedBenchStation(3001 + static_cast<std::uint32_t>(i), i + 1));
        // The donors wrap the first kQmedBenchTicked candidates by raw pointer; the candidates'
        // unique_ptrs keep those stations at fixed addresses while the vector grows.
        for (int i = 0; i < kQmedBenchTicked; ++i)
            donors.push_back(std::make_shared<CDonorStation>(candidates[static_cast<std::size_t>(i)].get(), true));
    }
    std::unique_ptr<CStation> site;
    std::vector<std::unique_ptr<CStation>> candidates;
    CDonorStationList donors;
    CPoolingGroup group;
};

QmedFiguresBenchData& QmedFiguresData()
{
    // A function-local static, so setup runs on the first call, before that benchmark's timed
    // loop, and never again.
    static QmedFiguresBenchData data;
    return data;
}

void BM_DonorTickRecompute(benchmark::State& state)
{
    QmedFiguresBenchData& data = QmedFiguresData();
    // The 2008 or 2025 argument goes in as the site figures' third value, so each case is measured
    // under both.
    const CQmedSiteFigures site(data.site.get(), false, static_cast<int>(state.range(0)));
    const CDonorGridRows rows(nullptr, &data.group, site);
    for (auto _ : state)
    {
        // Recomputed every iteration, as a tick would be: this is the timed donor work.
        const CDonorFigures figures = CalcDonorFigures(site, data.donors);
        benchmark::DoNotOptimize(figures.donorQmed);
        for (std::size_t i = 0; i < data.candidates.size(); ++i)
        {
            CStation& station = *data.candidates[i];
            // Indices below kQmedBenchTicked are exactly the stations in the donors list, so the
            // ticked flag agrees with it.
            const bool ticked = i < static_cast<std::size_t>(kQmedBenchTicked);
            benchmark::DoNotOptimize(rows.QmedRow(station, false, ticked, true));
            benchmark::DoNotOptimize(rows.SuitabilityRow(station, false, ticked));
            benchmark::DoNotOptimize(rows.DescriptorRow(station, false, ticked));
        }
    }
}
BENCHMARK(BM_DonorTickRecompute)->Arg(2008)->Arg(2025)->Unit(benchmark::kMicrosecond);

void BM_DonorTableCsv(benchmark::State& state)
{
    QmedFiguresBenchData& data = QmedFiguresData();
    const CQmedSiteFigures site(data.site.get(), false, static_cast<int>(state.range(0)));
    // Computed once before the loop, so only the text formatting is timed.
    const CDonorFigures figures = CalcDonorFigures(site, data.donors);
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatDonorTableCsv(nullptr, data.group, site, figures, data.donors));
}
BENCHMARK(BM_DonorTableCsv)->Arg(2008)->Arg(2025)->Unit(benchmark::kMicrosecond);

}  // namespace
