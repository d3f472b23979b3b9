// Reading the shipped coastline, which every map does once. Goal: under 50 ms.

#include "stations/CoastlineShapefile.h"

#include <benchmark/benchmark.h>

namespace
{

void BM_ReadCoastlineShapefile(benchmark::State& state)
{
    for (auto _ : state)
    {
        CCoastlineShapes coast;
        if (!ReadCoastlineShapefile(TARNEL_SHIPPED_COASTLINE, coast))
        {
            state.SkipWithError("the shipped coastline could not be read");
            return;
        }
        benchmark::DoNotOptimize(coast.shapes.data());
    }
}
BENCHMARK(BM_ReadCoastlineShapefile)->Unit(benchmark::kMillisecond);

}  // namespace
