#include "series/Date.h"

#include <benchmark/benchmark.h>

namespace
{

// Reading the ISO date of a series file line, the commonest date text.
void BM_DateSetFromIsoString(benchmark::State& state)
{
    CDate date(2000, 1, 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(date.SetFromString("2005-10-01 09:00:00Z"));
        benchmark::DoNotOptimize(date);
    }
}
BENCHMARK(BM_DateSetFromIsoString);

}  // namespace
