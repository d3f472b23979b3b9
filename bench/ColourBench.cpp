#include "charts/colour/ParsedColor.h"
#include "charts/colour/ShadedColour.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

namespace
{

// Reading colour texts of every form: hexadecimal, names and each function.
// The goal is under 1 microsecond a text.
void BM_ParseColor(benchmark::State& state)
{
    static constexpr std::array<const char*, 20> kTexts = {
        "#ff3333",
        "#6666FF",
        "#f008",
        "#ff000080",
        "aliceblue",
        "rebeccapurple",
        "YellowGreen",
        "rgb(255 51 51)",
        "rgba(255, 0, 0, 0.5)",
        "rgb(100% 50% 0% / 50%)",
        "hsl(120deg, 50%, 50%)",
        "hwb(0.5turn 20% 30%)",
        "lab(50% 100% -100%)",
        "lch(60 30 120)",
        "oklab(0.5 0.1 -0.1)",
        "oklch(0.7 100% 30)",
        "color(display-p3 1 0 0)",
        "color(xyz-d65 0.95 1 1.09)",
        "xyzD50(0.96 1 0.83)",
        "color(prophoto-rgb 0.5 0.25 0.125 / 0.5)",
    };
    for (auto _ : state)
    {
        for (const char* text : kTexts)
            benchmark::DoNotOptimize(colorm::parseColor(text));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kTexts.size()));
}
BENCHMARK(BM_ParseColor);

// Every shade of every palette colour, as the charts ask for them. The goal
// is under 1 millisecond for all 128.
void BM_ShadedPalette(benchmark::State& state)
{
    for (auto _ : state)
    {
        for (int kind = 0; kind < 4; ++kind)
        {
            for (int index = 0; index < 32; ++index)
                benchmark::DoNotOptimize(GetShadedColour(index, kind));
        }
    }
}
BENCHMARK(BM_ShadedPalette);

} // namespace
