#pragma once

// The widget that shows a chart. It owns the chart set on it and paints the
// chart's rendering with the chart's dynamic layer over it.

#include "charts/ChartBase.h"

#include <QImage>
#include <QWidget>

#include <memory>
#include <vector>

class CChartViewer : public QWidget
{
    Q_OBJECT

public:
    explicit CChartViewer(QWidget* parent = nullptr);
    ~CChartViewer() override;

    // Takes ownership of the chart and deletes the one it replaces (setting
    // the same chart again only renders it anew). Null clears the viewer.
    void SetChart(BaseChart* chart);
    BaseChart* GetChart() const { return m_chart.get(); }
    // The hotspots of the chart shown, for tool tips.
    void SetImageMap(std::vector<ChartHotspot> hotspots) { m_imageMap = std::move(hotspots); }
    const std::vector<ChartHotspot>& ImageMap() const { return m_imageMap; }
    // Repaints after a change of the dynamic layer.
    void UpdateDisplay() { update(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<BaseChart> m_chart;
    QImage m_image;
    std::vector<ChartHotspot> m_imageMap;
};
