#pragma once

// The widget that shows a chart. It owns the chart set on it and paints the
// chart's rendering with the chart's dynamic layer over it.
//
// The viewport: each axis id ("x") may have a full range; the visible part
// is the view-port's left and width as fractions of it (0 and 1 at first).
// A chart builder reads the visible range with ValueAtViewport and puts it on
// its axis with a Sync...Axis call. Zoom clicks (mouse usage 3 and 4) change
// the view-port and send ViewportChanged, after which the owner draws again.
//
// Tool tips come from the image map. Mouse moves over the plot area send
// MouseMovePlotArea with the position in chart pixels; leaving it sends
// MouseLeavePlotArea, and clears the dynamic layer when asked to. A mouse
// move never renders the chart again: UpdateDisplay repaints the cached
// image with the dynamic layer over it.

#include "charts/ChartBase.h"

#include <QImage>
#include <QWidget>

#include <map>
#include <memory>
#include <vector>

class ChartAxis;

class CChartViewer : public QWidget
{
    Q_OBJECT

public:
    // Mouse usages: clicks do nothing, zoom in or zoom out.
    static constexpr int kMouseUsageDefault = 0;
    static constexpr int kMouseUsageZoomIn = 3;
    static constexpr int kMouseUsageZoomOut = 4;
    // The narrowest view-port (a fraction of the full range).
    static constexpr double kMinViewPortWidth = 0.01;
    // What the mouse leaving the plot area does to the dynamic layer.
    static constexpr int kMouseLeaveKeep = 0;
    static constexpr int kMouseLeaveClear = 1;

    explicit CChartViewer(QWidget* parent = nullptr);
    ~CChartViewer() override;

    // Takes ownership of the chart and deletes the one it replaces (setting
    // the same chart again only renders it anew). Null clears the viewer.
    void SetChart(BaseChart* chart);
    BaseChart* GetChart() const { return m_chart.get(); }
    // The hotspots of the chart shown, for tool tips.
    void SetImageMap(std::vector<ChartHotspot> hotspots) { m_imageMap = std::move(hotspots); }
    const std::vector<ChartHotspot>& ImageMap() const { return m_imageMap; }
    // The tool-tip text at a widget point: the hotspot's title with its
    // line breaks; empty outside every hotspot.
    QString HotspotAt(QPoint point) const;
    // Repaints the cached chart image with the dynamic layer over it.
    void UpdateDisplay() { update(); }
    // The image shown (the chart's rendering, without the dynamic layer).
    const QImage& ChartImage() const { return m_image; }

    // --- Viewport
    void SetFullRange(const QString& id, double low, double high);
    bool HasFullRange(const QString& id) const { return m_ranges.contains(id); }
    double GetViewPortLeft() const { return m_left; }
    double GetViewPortWidth() const { return m_width; }
    // Clamped so that the view-port stays inside 0..1.
    void SetViewPortLeft(double left);
    void SetViewPortWidth(double width);
    // The value of the axis id at a fraction of the full range (linear, or
    // logarithmic between the ends); NaN when the id has no full range.
    double ValueAtViewport(const QString& id, double ratio, bool log = false) const;
    // The axis's scale becomes the visible part of the id's range; a range
    // never set is first taken from the axis's own scale.
    void SyncLinearAxis(ChartAxis* axis, const QString& id = QStringLiteral("x"));
    void SyncLogAxis(ChartAxis* axis, const QString& id = QStringLiteral("x"));
    void SyncDateAxis(ChartAxis* axis, const QString& id = QStringLiteral("x"));
    // Tells the owner to draw again (ViewportChanged); a resize calls it.
    void UpdateViewport();

    // --- Mouse
    void SetMouseUsage(int usage) { m_mouseUsage = usage; }
    int GetMouseUsage() const { return m_mouseUsage; }
    // The last mouse position over the plot area, in chart pixels.
    int GetPlotAreaMouseX() const { return m_mouseX; }
    int GetPlotAreaMouseY() const { return m_mouseY; }
    bool IsMouseOnPlotArea() const { return m_onPlotArea; }
    // What the next leaving of the plot area does to the dynamic layer.
    void RemoveDynamicLayer(int onLeave = kMouseLeaveClear) { m_leaveAction = onLeave; }

    // The size the viewer asks for: the chart's size, else this when set.
    void SetPreferredSize(QSize size) { m_preferredSize = size, updateGeometry(); }
    QSize sizeHint() const override;

signals:
    void ViewportChanged();
    void MouseMovePlotArea();
    void MouseLeavePlotArea();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct Range
    {
        double low = 0;
        double high = 1;
    };
    // The chart's plot area in widget pixels; empty for a chart without one.
    QRect PlotRect() const;
    void Zoom(QPoint point, bool in);
    void LeavePlotArea();
    bool SyncRange(ChartAxis* axis, const QString& id, double& low, double& high, bool log);

    std::unique_ptr<BaseChart> m_chart;
    QImage m_image;
    std::vector<ChartHotspot> m_imageMap;
    std::map<QString, Range> m_ranges;
    double m_left = 0;
    double m_width = 1;
    int m_mouseUsage = kMouseUsageDefault;
    int m_mouseX = 0;
    int m_mouseY = 0;
    bool m_onPlotArea = false;
    int m_leaveAction = kMouseLeaveKeep;
    QSize m_preferredSize;
};
