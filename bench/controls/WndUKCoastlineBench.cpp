// Drawing the shipped coastline with a 30-station group into a 600 x 800
// image, as a report does. Goal: under 30 ms.

#include "controls/WndUKCoastline.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

namespace
{

void BM_DrawCoastline(benchmark::State& state)
{
    CWndUKCoastline map;
    if (!map.LoadCoastline(TARNEL_SHIPPED_COASTLINE))
    {
        state.SkipWithError("the shipped coastline could not be read");
        return;
    }
    std::vector<CStationMapPoint> stations;
    for (int i = 0; i < 30; ++i)
        stations.push_back({200000 + 13000 * i, 100000 + 29000 * i});
    map.SetStationPoints(stations);
    QImage image(600, 800, QImage::Format_RGB32);
    for (auto _ : state)
    {
        image.fill(Qt::white);
        QPainter painter(&image);
        map.DrawCoastline(painter, 0, 0, 600, 800);
    }
}
BENCHMARK(BM_DrawCoastline)->Unit(benchmark::kMillisecond);

}  // namespace
