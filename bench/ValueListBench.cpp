#include "series/StationValue.h"
#include "series/ValueList.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

// An annual-maxima list of state.range(0) years, one value in every second
// water year (the others get missing-year entries), added in date order as a
// series file gives them, or latest first. Both orders should cost the same
// per value, whatever the length.
void AddYears(benchmark::State& state, bool latestFirst)
{
    const int years = static_cast<int>(state.range(0));
    constexpr int kFirstYear = 1000;
    for (auto _ : state) {
        CValueList list;
        for (int i = 0; i < years; i += 2) {
            const int year = latestFirst ? kFirstYear + years - 1 - i : kFirstYear + i;
            auto value = std::make_unique<CStationValue>(CDate(year, 1, 15), 1.0f);
            list.AddValue(value);
        }
        benchmark::DoNotOptimize(list.GetCount());
    }
    state.SetItemsProcessed(state.iterations() * years);
}

void BM_ValueListAnnualMaximaInDateOrder(benchmark::State& state)
{
    AddYears(state, false);
}
BENCHMARK(BM_ValueListAnnualMaximaInDateOrder)->Arg(100)->Arg(8000);

void BM_ValueListAnnualMaximaLatestFirst(benchmark::State& state)
{
    AddYears(state, true);
}
BENCHMARK(BM_ValueListAnnualMaximaLatestFirst)->Arg(100)->Arg(8000);

}  // namespace
