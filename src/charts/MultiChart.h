#pragma once

// A chart of charts: child charts placed at offsets, owned by it.

#include "charts/ChartBase.h"

#include <memory>
#include <vector>

class MultiChart : public BaseChart
{
public:
    MultiChart(int width, int height, ChartColour background = 0xFFFFFF, ChartColour edge = Chart::Transparent,
               int raised = 0);
    ~MultiChart() override;

    // Places the chart with its top-left corner at (x, y) and keeps it.
    template <class T>
    T* AddChart(int x, int y, std::unique_ptr<T> chart)
    {
        T* added = chart.get();
        AddChild(x, y, std::unique_ptr<BaseChart>(std::move(chart)));
        return added;
    }
    int ChartCount() const { return static_cast<int>(m_children.size()); }
    BaseChart* GetChart(int i) const;

    // Lays out the children; when one of them takes its compact form
    // (XYChart::Layout), this chart takes its own too (its titles stacked
    // at the top in the smaller font) and its XY charts keep the room those
    // titles take free.
    void Layout() override;
    // The titles, then every child's texts where this chart draws them.
    std::vector<ChartTextPlace> TextPlaces() const override;

protected:
    void PaintContent(QPainter& painter) override;
    void AddHotspots(std::vector<ChartHotspot>& hotspots, const QString& title, QPoint offset) const override;

private:
    struct Child
    {
        QPoint position;
        std::unique_ptr<BaseChart> chart;
    };
    void AddChild(int x, int y, std::unique_ptr<BaseChart> chart);
    std::vector<Child> m_children;
};
