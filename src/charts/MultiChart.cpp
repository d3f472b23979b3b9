#include "charts/MultiChart.h"

#include <QPainter>

MultiChart::MultiChart(int width, int height, ChartColour background, ChartColour edge, int raised)
    : BaseChart(width, height, background, edge, raised)
{
}

MultiChart::~MultiChart() = default;

void MultiChart::AddChild(int x, int y, std::unique_ptr<BaseChart> chart)
{
    if (chart)
        m_children.push_back({QPoint(x, y), std::move(chart)});
}

BaseChart* MultiChart::GetChart(int i) const
{
    return i >= 0 && i < ChartCount() ? m_children[static_cast<std::size_t>(i)].chart.get() : nullptr;
}

void MultiChart::Layout()
{
    for (const Child& child : m_children)
        child.chart->Layout();
}

void MultiChart::PaintContent(QPainter& painter)
{
    for (const Child& child : m_children)
    {
        painter.save();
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
