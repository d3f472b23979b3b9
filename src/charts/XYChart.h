#pragma once

// An XY chart: a plot area with an x and a y axis and layers of lines,
// scatter points, bars and fills between lines.
//
// Z-order: a layer added later lies under the earlier ones (z 0 is the layer
// added last), and MoveToFront lifts a layer to the top.
//
// Clipping is geometric, so that vector files honour it too: lines are cut
// at the clipping rectangle, fills are intersected with it, and a symbol or
// data label is drawn only when its point is inside it.

#include "charts/ChartAxis.h"
#include "charts/ChartBase.h"
#include "charts/ChartLayer.h"

#include <QRectF>

#include <memory>
#include <span>
#include <vector>

class ChartPlotArea
{
public:
    int Left() const { return m_x; }
    int Top() const { return m_y; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Right() const { return m_x + m_width; }
    int Bottom() const { return m_y + m_height; }
    QRectF Rect() const { return QRectF(m_x, m_y, m_width, m_height); }

private:
    friend class XYChart;
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
    ChartColour m_background = Chart::Transparent;
    ChartColour m_alternate = Chart::AutoColour;
    ChartColour m_edge = Chart::Transparent;
    ChartColour m_horizontalGrid = 0xC0C0C0;
    ChartColour m_verticalGrid = Chart::Transparent;
};

// A data label where the chart draws it: its layer's label, the point it
// belongs to and the box it covers (after the chart's layout).
struct ChartPlacedLabel
{
    const ChartCustomLabel* label = nullptr;
    QPointF anchor;
    QRectF box;
    const ChartLayer* layer = nullptr;
};

class XYChart : public BaseChart
{
public:
    XYChart(int width, int height, ChartColour background = 0xFFFFFF, ChartColour edge = Chart::Transparent,
            int raised = 0);
    ~XYChart() override;

    // The plot area; its right edge is at x + width and its bottom at
    // y + height. The alternate background (AutoColour: none) fills every
    // second band between y ticks; grid lines follow the major ticks.
    // The layout may take the plot area in from what is set here (see
    // Layout); PlotArea gives it as laid out.
    ChartPlotArea* SetPlotArea(int x, int y, int width, int height, ChartColour background = Chart::Transparent,
                               ChartColour alternate = Chart::AutoColour, ChartColour edge = Chart::Transparent,
                               ChartColour horizontalGrid = 0xC0C0C0, ChartColour verticalGrid = Chart::Transparent);
    ChartPlotArea* PlotArea() { return &m_plotArea; }
    // Layers are drawn only inside the plot area grown by margin pixels.
    void SetClipping(int margin = 0) { m_clipMargin = std::max(0, margin); }
    ChartAxis* XAxis() { return &m_xAxis; }
    ChartAxis* YAxis() { return &m_yAxis; }

    ChartLayer* AddLineLayer();
    ChartLayer* AddLineLayer(std::span<const double> values, ChartColour colour = Chart::AutoColour,
                             const QString& name = {});
    ChartLayer* AddScatterLayer(std::span<const double> x, std::span<const double> y, const QString& name = {},
                                int symbol = Chart::SquareSymbol, int size = 5, ChartColour fill = Chart::AutoColour,
                                ChartColour edge = Chart::AutoColour);
    ChartLayer* AddBarLayer(std::span<const double> values, ChartColour colour = Chart::AutoColour,
                            const QString& name = {}, int depth = 0);
    // One colour a bar.
    ChartLayer* AddBarLayer(std::span<const double> values, const std::vector<ChartColour>& colours, int depth = 0);
    // Fills between two lines of a line layer.
    ChartLayer* AddInterLineLayer(const ChartDataSet* first, const ChartDataSet* second, ChartColour colour);

    // After Layout: a value's pixel on each axis.
    double XPixel(double value) const { return m_xAxis.Pixel(value); }
    double YPixel(double value) const { return m_yAxis.Pixel(value); }
    // The layer at z (0 the lowest); null outside.
    ChartLayer* LayerAtZ(int z) const;
    int LayerCount() const { return static_cast<int>(m_layers.size()); }
    // After Layout: the data labels of a layer that are drawn, in order,
    // with their boxes; a layer with label thinning leaves out each label
    // that would come closer than kLabelGap pixels to a mark's text or to a
    // label of the same or a higher priority kept before it
    // (ChartLayer::SetLabelThinning). The compact form thins the labels of
    // every layer so, all layers' labels together.
    std::vector<ChartPlacedLabel> PlacedLabels(const ChartLayer& layer) const;
    static constexpr double kLabelGap = 3.0;

    // Fixes the scales, and first the plot area from the one set:
    // - a mark's text meant to stand beyond the plot area (right of a line
    //   across it) takes the room it needs from the plot's right side, as
    //   long as the plot keeps kMarkRoomShare of its width; otherwise it
    //   stands inside the plot at the line's end;
    // - a chart too small for its texts takes its compact form: when the
    //   plot set is narrower than kUsablePlotWidth or lower than
    //   kUsablePlotHeight, or texts around the plot (titles, legend, free
    //   texts, the axes' labels and titles, marks' texts beyond the plot)
    //   run into each other. The titles then stand stacked at the top in a
    //   smaller font, the axes' texts in at most ChartAxis::kCompactPoints,
    //   the legend and the free texts are left out, marks' texts stand
    //   inside the plot, the data labels are thinned (PlacedLabels), and
    //   the plot takes the room the texts leave (the axes' texts and data
    //   labels at its edges), its edges kCompactMargin pixels from the
    //   chart's.
    void Layout() override;
    // Room the compact form keeps free at the top besides its own titles'
    // (the titles of a chart holding this one over it).
    void SetCompactTopRoom(double pixels) { m_compactTopRoom = std::max(0.0, pixels); }
    static constexpr int kUsablePlotWidth = 160;
    static constexpr int kUsablePlotHeight = 80;
    static constexpr double kMarkRoomShare = 0.75;
    static constexpr double kCompactMargin = 4;

    // After Layout: every text the chart draws with its rectangle: the
    // titles, free texts and legend (BaseChart::TextPlaces), the axes'
    // labels and titles, the marks' texts and the layers' data labels.
    std::vector<ChartTextPlace> TextPlaces() const override;

    // Used by the layers.
    void RegisterDataSet(ChartDataSet* dataSet);
    int NextFrontOrder() { return ++m_frontOrder; }

protected:
    void PaintContent(QPainter& painter) override;
    void AddHotspots(std::vector<ChartHotspot>& hotspots, const QString& title, QPoint offset) const override;
    std::vector<ChartLegendEntry> LayerLegendEntries() const override;

private:
    struct BarGeometry
    {
        double width = 0;
        double base = 0;
    };
    ChartLayer* AddLayer(ChartLayer::Kind kind);
    std::vector<ChartLayer*> DrawingOrder() const;
    QRectF ClipRect() const;
    // The layout's steps: the axes over the plot area as it stands, the room
    // of marks' texts beyond the plot, whether the texts around the plot
    // run into each other, and the compact form.
    void LayoutAxes();
    void MakeRoomForMarkTexts();
    bool TextsAroundPlotMeet() const;
    void LayoutCompact();
    void SetPlotRect(const QRectF& rect);
    bool HasPlotArea() const { return m_plotArea.m_width > 0 && m_plotArea.m_height > 0; }
    // A point's pixel; false when it is missing or cannot be placed.
    bool PointPixel(const ChartLayer& layer, const ChartDataSet& dataSet, int i, QPointF& pixel) const;
    BarGeometry BarLayout(const ChartLayer& layer) const;
    QRectF BarRect(const ChartLayer& layer, const BarGeometry& geometry, int dataSet, int i, const QPointF& top) const;
    void PaintPlotBackground(QPainter& painter) const;
    void PaintLineDataSet(QPainter& painter, const ChartLayer& layer, const ChartDataSet& dataSet) const;
    void PaintBars(QPainter& painter, const ChartLayer& layer) const;
    void PaintInterLine(QPainter& painter, const ChartLayer& layer) const;
    void PaintLabels(QPainter& painter, const ChartLayer& layer) const;
    // The data labels of a layer whose points are drawn, placed; and those
    // of a list of them that thinning keeps.
    std::vector<ChartPlacedLabel> LabelCandidates(const ChartLayer& layer) const;
    std::vector<ChartPlacedLabel> ThinLabels(const std::vector<ChartPlacedLabel>& candidates) const;

    ChartPlotArea m_plotArea;
    // The plot area as set, from which each layout starts.
    QRect m_setPlot;
    // The data's ranges on the axes and the smallest spacing of bars, found
    // at the start of each layout.
    double m_xMin = 0;
    double m_xMax = 0;
    double m_yMin = 0;
    double m_yMax = 0;
    double m_barSpacing = 0;
    double m_compactTopRoom = 0;
    ChartAxis m_xAxis{false};
    ChartAxis m_yAxis{true};
    int m_clipMargin = -1;
    std::vector<std::unique_ptr<ChartLayer>> m_layers;
    std::vector<ChartDataSet*> m_dataSets;
    int m_frontOrder = 0;
    int m_autoColours = 0;
};
