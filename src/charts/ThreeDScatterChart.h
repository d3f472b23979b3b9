#pragma once

// A three-dimensional scatter chart: points (x, y, z) in a box seen from a
// view angle, each point optionally with a drop line down to the floor of the
// box.
//
// The projection is orthographic. The box has the plot region's x width
// along the x axis, y depth along the y axis and z height upwards; it is
// turned by the rotation about its vertical axis, then tilted towards the
// viewer by the elevation (so that its floor shows), then turned by the
// twist in the picture plane, and its centre is drawn at the region's
// centre. Each axis scales itself to its groups' data as an XY chart's axis
// does (or takes a scale of its own); the floor is the z axis's low end.

#include "charts/ChartAxis.h"
#include "charts/ChartBase.h"
#include "charts/ChartLayer.h"

#include <QPointF>
#include <QPolygonF>
#include <QRectF>

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

class ThreeDScatterGroup
{
public:
    ThreeDScatterGroup(std::span<const double> x, std::span<const double> y, std::span<const double> z,
                       const QString& name, int symbol, int size, ChartColour fill, ChartColour edge,
                       int dataSetIndex);

    // A line from each point straight down to the floor of the box;
    // Transparent (the default) draws none.
    void SetDropLine(ChartColour colour, int width = 1) { m_dropColour = colour, m_dropWidth = std::max(0, width); }

    int Count() const { return static_cast<int>(std::min({m_x.size(), m_y.size(), m_z.size()})); }
    double X(int i) const { return m_x[static_cast<std::size_t>(i)]; }
    double Y(int i) const { return m_y[static_cast<std::size_t>(i)]; }
    double Z(int i) const { return m_z[static_cast<std::size_t>(i)]; }
    const QString& Name() const { return m_name; }
    int SymbolShape() const { return m_symbol; }
    int SymbolSize() const { return m_size; }
    ChartColour SymbolFill() const { return m_fill; }
    ChartColour SymbolEdge() const { return m_edge == Chart::AutoColour ? m_fill : m_edge; }
    ChartColour DropLineColour() const { return m_dropColour; }
    int DropLineWidth() const { return m_dropWidth; }
    // The group's index among the chart's data sets, in the order added.
    int DataSetIndex() const { return m_dataSetIndex; }

private:
    std::vector<double> m_x;
    std::vector<double> m_y;
    std::vector<double> m_z;
    QString m_name;
    int m_symbol;
    int m_size;
    ChartColour m_fill;
    ChartColour m_edge;
    int m_dataSetIndex;
    ChartColour m_dropColour = Chart::Transparent;
    int m_dropWidth = 1;
};

class ThreeDScatterChart : public BaseChart
{
public:
    ThreeDScatterChart(int width, int height, ChartColour background = 0xFFFFFF,
                       ChartColour edge = Chart::Transparent, int raised = 0);
    ~ThreeDScatterChart() override;

    // The box: its centre's pixel and its three sides in pixels. By default
    // it is centred in the chart, with x width and y depth of half the
    // smaller side of the chart and z height of two fifths of its height.
    // The layout may make it smaller (see Layout).
    void SetPlotRegion(int centreX, int centreY, int xWidth, int yDepth, int zHeight);
    // Degrees: elevation (tilt towards the viewer), rotation (about the
    // vertical axis) and twist (in the picture plane).
    void SetViewAngle(double elevation, double rotation = 0, double twist = 0)
    {
        m_elevation = elevation, m_rotation = rotation, m_twist = twist;
    }
    // The colour of the box's walls' grid lines; Transparent draws none.
    void SetWallGridColour(ChartColour colour) { m_gridColour = colour; }

    ChartAxis* XAxis() { return &m_xAxis; }
    ChartAxis* YAxis() { return &m_yAxis; }
    ChartAxis* ZAxis() { return &m_zAxis; }

    ThreeDScatterGroup* AddScatterGroup(std::span<const double> x, std::span<const double> y,
                                        std::span<const double> z, const QString& name = {},
                                        int symbol = Chart::CircleSymbol, int size = 5,
                                        ChartColour fill = Chart::AutoColour, ChartColour edge = Chart::AutoColour);
    int GroupCount() const { return static_cast<int>(m_groups.size()); }
    ThreeDScatterGroup* GetGroup(int i) const;

    int CentreX() const { return m_centreX; }
    int CentreY() const { return m_centreY; }
    int XWidth() const { return m_xWidth; }
    int YDepth() const { return m_yDepth; }
    int ZHeight() const { return m_zHeight; }

    // Fixes the axes' scales. A chart too small for its texts takes its
    // compact form (BaseChart::IsCompact): when a side of the box set is
    // less than kUsableSide, or the axes' texts run into the titles or the
    // legend or past the chart's edges. The titles then stand stacked at the
    // top in the smaller font, the legend is left out, the axes' texts are
    // in at most ChartAxis::kCompactPoints, and the box, its sides in the
    // proportions of the default box, is the largest whose picture and axes'
    // texts fit the chart under the titles, in the middle of that room.
    void Layout() override;
    static constexpr int kUsableSide = 40;
    // After Layout: the titles and legend (BaseChart::TextPlaces) and the
    // axes' labels and titles.
    std::vector<ChartTextPlace> TextPlaces() const override;
    // After Layout: the pixel of a data point; NaN coordinates when an axis
    // cannot place it.
    QPointF project(double x, double y, double z) const;
    // How far a data point lies from the viewer along the line of sight
    // (larger is further).
    double Depth(double x, double y, double z) const;

protected:
    void PaintContent(QPainter& painter) override;
    void AddHotspots(std::vector<ChartHotspot>& hotspots, const QString& title, QPoint offset) const override;
    std::vector<ChartLegendEntry> LayerLegendEntries() const override;

private:
    struct Box
    {
        double x;  // pixels from the box's centre along its x side
        double y;
        double z;
    };
    // A data value's place along an axis, in pixels from the box's centre.
    static double AxisOffset(const ChartAxis& axis, double value, double side);
    Box ToBox(double x, double y, double z) const;
    QPointF ProjectBox(const Box& box) const;
    double BoxDepth(const Box& box) const;
    void PaintWalls(QPainter& painter) const;
    // An axis's line and ticks (its texts come with AllAxisTexts).
    void PaintAxis(QPainter& painter, const ChartAxis& axis, int which) const;
    // Where an axis runs (0 x, 1 y, 2 z): the box point at an offset along
    // it, and the screen direction its ticks and texts point away from the
    // box.
    Box AxisPoint(int which, double offset) const;
    QPointF AxisOutward(int which) const;
    // The axes' texts as drawn: the x axis's, the z axis's, then the y
    // axis's. Each axis's are its tick labels, but those that would run
    // into texts of the axes before it (taken, to which its own are added),
    // then its title.
    struct PlacedText
    {
        ChartTextBox box;
        QPointF anchor;
        bool title = false;
    };
    std::vector<PlacedText> AllAxisTexts() const;
    std::vector<PlacedText> AxisTexts(const ChartAxis& axis, int which, std::vector<QRectF>& taken) const;
    // The axes' scales over the box as it stands; the compact form.
    void LayoutAxes();
    void LayoutCompact();
    // The box's corners as drawn; its picture with the symbols that reach
    // past it and the axes' texts around it.
    QPolygonF BoxCorners() const;
    QRectF DrawnBounds() const;

    int m_centreX;
    int m_centreY;
    int m_xWidth;
    int m_yDepth;
    int m_zHeight;
    // The box as set, from which each layout starts.
    int m_setCentreX;
    int m_setCentreY;
    int m_setXWidth;
    int m_setYDepth;
    int m_setZHeight;
    double m_elevation = 15;
    double m_rotation = 30;
    double m_twist = 0;
    ChartColour m_gridColour = 0xC0C0C0;
    ChartAxis m_xAxis{false};
    ChartAxis m_yAxis{false};
    ChartAxis m_zAxis{true};
    std::vector<std::unique_ptr<ThreeDScatterGroup>> m_groups;
    int m_autoColours = 0;
};
