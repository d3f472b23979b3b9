#pragma once

// A polar chart: a circular plot area with an angular axis around it and a
// radial axis from its centre, and layers of points given as a radius and an
// angle.
//
// The angular axis runs from low to high once round the circle. The start
// angle is where low lies, measured clockwise from 12 o'clock; the values
// then grow clockwise or counter-clockwise. So a start angle of 90
// counter-clockwise puts the value a (on a 0 to 360 scale) at the screen
// direction (cos a, -sin a) from the centre: 0 at 3 o'clock, 90 at 12 o'clock.
//
// The radial axis scales itself from 0 to the largest radius of the layers
// (or takes a scale of its own); a radius r lies (r - low) / (high - low) x
// the plot radius from the centre.

#include "charts/ChartAxis.h"
#include "charts/ChartBase.h"
#include "charts/ChartLayer.h"

#include <QPointF>

#include <memory>
#include <span>
#include <vector>

class PolarChart;

// The angular axis: its range and its labels, label i of n at
// low + (high - low) i / n.
class PolarAngularAxis
{
public:
    void SetLinearScale(double low, double high, std::vector<QString> labels = {});
    void SetLabelStyle(const QString& font = QStringLiteral("Arial"), double size = 8,
                       ChartColour colour = Chart::TextColour);

    double Low() const { return m_low; }
    double High() const { return m_high; }
    const std::vector<QString>& Labels() const { return m_labels; }
    // The angular value of label i.
    double LabelValue(int i) const;
    const ChartTextBox& LabelStyle() const { return m_labelStyle; }

private:
    double m_low = 0;
    double m_high = 360;
    std::vector<QString> m_labels;
    ChartTextBox m_labelStyle{QString(), QStringLiteral("Arial"), 8, Chart::TextColour};
};

// A layer of points, each a radius and an angle, joined by a line unless its
// width is 0.
class PolarLineLayer
{
public:
    PolarLineLayer(std::span<const double> radii, ChartColour colour, const QString& name, int dataSetIndex);

    // The angles of the points; without them point i of n lies at the
    // angular axis's low + (high - low) i / n.
    void SetAngles(std::span<const double> angles) { m_angles.assign(angles.begin(), angles.end()); }
    void SetLineWidth(int width) { m_lineWidth = std::max(0, width); }
    // Shape and size as for the XY charts' data sets; AutoColour fill and edge
    // take the layer's colour.
    void SetDataSymbol(int shape, int size = 5, ChartColour fill = Chart::AutoColour,
                       ChartColour edge = Chart::AutoColour, int lineWidth = 1);
    void AddExtraField(std::vector<QString> texts) { m_fields.emplace_back(std::move(texts)); }
    void AddExtraField(std::vector<double> numbers) { m_fields.emplace_back(std::move(numbers)); }

    int Count() const { return static_cast<int>(m_radii.size()); }
    double Radius(int i) const;
    // The angle of point i, given or spread evenly over the axis.
    double Angle(int i, const PolarAngularAxis& axis) const;
    bool HasAngles() const { return !m_angles.empty(); }
    ChartColour Colour() const { return m_colour; }
    const QString& Name() const { return m_name; }
    int LineWidth() const { return m_lineWidth; }
    int SymbolShape() const { return m_symbol; }
    int SymbolSize() const { return m_symbolSize; }
    ChartColour SymbolFill() const { return m_symbolFill == Chart::AutoColour ? m_colour : m_symbolFill; }
    ChartColour SymbolEdge() const { return m_symbolEdge == Chart::AutoColour ? SymbolFill() : m_symbolEdge; }
    int SymbolLineWidth() const { return m_symbolLineWidth; }
    const std::vector<ChartExtraField>& ExtraFields() const { return m_fields; }
    // The layer's index among the chart's data sets, in the order added.
    int DataSetIndex() const { return m_dataSetIndex; }

private:
    std::vector<double> m_radii;
    std::vector<double> m_angles;
    ChartColour m_colour;
    QString m_name;
    int m_dataSetIndex;
    int m_lineWidth = 1;
    int m_symbol = Chart::NoSymbol;
    int m_symbolSize = 5;
    ChartColour m_symbolFill = Chart::AutoColour;
    ChartColour m_symbolEdge = Chart::AutoColour;
    int m_symbolLineWidth = 1;
    std::vector<ChartExtraField> m_fields;
};

class PolarChart : public BaseChart
{
public:
    PolarChart(int width, int height, ChartColour background = 0xFFFFFF, ChartColour edge = Chart::Transparent,
               int raised = 0);
    ~PolarChart() override;

    // The plot area: a circle about (x, y) with the radius, its background
    // and its edge line of the width.
    void SetPlotArea(int x, int y, int radius, ChartColour background = Chart::Transparent,
                     ChartColour edge = Chart::Transparent, int edgeWidth = 1);
    // Grid lines as polygons through the angular labels' spokes rather than
    // circles, and drawn over the layers rather than under them.
    void SetGridStyle(bool polygonGrid, bool gridOnTop = true)
    {
        m_polygonGrid = polygonGrid, m_gridOnTop = gridOnTop;
    }
    // Circles (or polygons) at the radial ticks and spokes at the angular
    // labels.
    void SetGridColours(ChartColour radialGrid, ChartColour angularGrid)
    {
        m_radialGrid = radialGrid, m_angularGrid = angularGrid;
    }
    // Where the angular axis's low value lies, in degrees clockwise from 12
    // o'clock, and the direction in which the values grow.
    void SetStartAngle(double angle, bool clockwise = true) { m_startAngle = angle, m_clockwise = clockwise; }
    PolarAngularAxis* AngularAxis() { return &m_angularAxis; }
    ChartAxis* RadialAxis() { return &m_radialAxis; }

    PolarLineLayer* AddLineLayer(std::span<const double> radii, ChartColour colour = Chart::AutoColour,
                                 const QString& name = {});
    int LayerCount() const { return static_cast<int>(m_layers.size()); }
    PolarLineLayer* GetLayer(int i) const;

    int CentreX() const { return m_centreX; }
    int CentreY() const { return m_centreY; }
    int Radius() const { return m_radius; }

    // Fixes the radial scale and the circle: the one set, or where its
    // angular labels would run past the chart's edge (within a margin of 4
    // pixels), into the titles, the legend or each other, the largest
    // smaller one about the same centre with which they do not (a chart far
    // taller than wide takes its circle from its width). A chart too small
    // for its texts takes its compact form (BaseChart::IsCompact): when the
    // radius set is less than kUsableRadius, or no circle of that radius or
    // more fits. The titles then stand stacked at the top in the smaller
    // font, the legend is left out, the circle is the largest that leaves
    // its labels inside the chart (from its width and its height) under the
    // titles, in the middle of that room, and when the labels round it
    // would run into each other only every k-th is drawn (k the smallest
    // divisor of their number that keeps them apart).
    void Layout() override;
    static constexpr int kUsableRadius = 40;
    // After Layout: the titles and legend (BaseChart::TextPlaces) and the
    // angular labels.
    std::vector<ChartTextPlace> TextPlaces() const override;
    // After Layout: the pixel of a point; NaN coordinates when it cannot be
    // placed (a missing value, a radius the radial axis cannot place).
    QPointF Pixel(double angle, double radius) const;
    // The screen direction (unit vector, y down) of an angular value.
    QPointF Direction(double angle) const;

protected:
    void PaintContent(QPainter& painter) override;
    void AddHotspots(std::vector<ChartHotspot>& hotspots, const QString& title, QPoint offset) const override;
    std::vector<ChartLegendEntry> LayerLegendEntries() const override;

private:
    void PaintGrid(QPainter& painter) const;
    void PaintLayer(QPainter& painter, const PolarLineLayer& layer) const;
    void PaintAngularLabels(QPainter& painter) const;
    std::vector<double> SpokeAngles() const;
    // The angular labels with the points they are centred on.
    struct PlacedLabel
    {
        ChartTextBox box;
        QPointF anchor;
    };
    std::vector<PlacedLabel> PlaceAngularLabels() const;
    // Whether the circle lies inside the chart and its angular labels inside
    // its margin, clear of these texts (the titles and the legend) and of
    // each other.
    bool FitsChart(const std::vector<QRectF>& others) const;
    void LayoutRadialAxis();
    void LayoutCompact();

    int m_centreX;
    int m_centreY;
    int m_radius;
    // The circle as set, from which each layout starts.
    int m_setCentreX;
    int m_setCentreY;
    int m_setRadius;
    int m_labelStep = 1;  // every m_labelStep-th angular label drawn
    ChartColour m_plotBackground = Chart::Transparent;
    ChartColour m_plotEdge = Chart::Transparent;
    int m_plotEdgeWidth = 1;
    bool m_polygonGrid = false;
    bool m_gridOnTop = false;
    ChartColour m_radialGrid = 0xC0C0C0;
    ChartColour m_angularGrid = 0xC0C0C0;
    double m_startAngle = 0;
    bool m_clockwise = true;
    PolarAngularAxis m_angularAxis;
    ChartAxis m_radialAxis{true};
    std::vector<std::unique_ptr<PolarLineLayer>> m_layers;
    int m_autoColours = 0;
};
