/*
 * Holds child charts at fixed offsets inside one chart and forwards layout, painting, text places
 * and hotspots to each child with its offset applied. Layout runs in two passes. First the
 * children lay out with no compact top room. Then, if any child is compact and this chart has
 * titles, each XY child gets room for the titles and lays out again.
 */
#include "charts/MultiChart.h"

#include "charts/XYChart.h"

#include <QPainter>

#include <algorithm>

MultiChart::MultiChart(int width, int height, ChartColour background, ChartColour edge, int raised)
    : BaseChart(width, height, background, edge, raised)
{
}

MultiChart::~MultiChart() = default;

void MultiChart::AddChild(int x, int y, std::unique_ptr<BaseChart> chart)
{
    // A null chart is dropped.
    if (chart)
        m_children.push_back({QPoint(x, y), std::move(chart)});
}

BaseChart* MultiChart::GetChart(int i) const
{
    // Out-of-range indices, negative ones included, return null.
    return i >= 0 && i < ChartCount() ? m_children[static_cast<std::size_t>(i)].chart.get() : nullptr;
}

void MultiChart::Layout()
{
    SetCompact(false);
    for (const Child& child : m_children)
    {
        if (auto* xy = dynamic_cast<XYChart*>(child.chart.get()))
            xy->SetCompactTopRoom(0);
        child.chart->Layout();
    }
    const bool compact = std::any_of(m_children.begin(), m_children.end(),
                                     [](const Child& child) { return child.chart->IsCompact(); });
    if (!compact || TitleCount() == 0)
        return;
    SetCompact(true);
    const double titles = kCompactTitleTop + CompactTitlesHeight();
    for (const Child& child : m_children)
        if (auto* xy = dynamic_cast<XYChart*>(child.chart.get()))
        {
            // The room is the part of the titles that still reaches the child's top. For example,
            // titles ending at 40 give a child at y = 10 a room of 30, and a child at y = 60 none.
            xy->SetCompactTopRoom(std::max(0.0, titles - child.position.y()));
            xy->Layout();
        }
}

std::vector<ChartTextPlace> MultiChart::TextPlaces() const
{
    std::vector<ChartTextPlace> places = BaseChart::TextPlaces();
    for (const Child& child : m_children)
        for (ChartTextPlace place : child.chart->TextPlaces())
        {
            place.rect.translate(child.position);
            places.push_back(place);
        }
    return places;
}

void MultiChart::PaintContent(QPainter& painter)
{
    for (const Child& child : m_children)
    {
        painter.save();
        // Saving and restoring keeps each child's offset from adding to the next child's.
        painter.translate(child.position);
        child.chart->Paint(painter);
        painter.restore();
    }
}

void MultiChart::AddHotspots(std::vector<ChartHotspot>& hotspots, const QString& title, QPoint offset) const
{
    for (const Child& child : m_children)
        child.chart->AddHotspots(hotspots, title, offset + child.position);
}
