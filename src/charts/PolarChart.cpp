/*
 * Draws a polar chart: layers of points given by a radius and an angle, plotted in a circle with
 * angular labels round it and a radial axis up its 12 o'clock radius. Layout must run before
 * painting, hotspots or TextPlaces. It starts again from the circle as set, scales the radial
 * axis, and then keeps that circle, shrinks it by a binary search until its labels fit, or
 * switches to the compact form. Pixel and Direction turn angle and radius into screen points and
 * give NaN for points that cannot be placed, which painting and hotspots then skip.
 * PlaceAngularLabels is recomputed on each use, so it reflects m_radius and m_labelStep as they
 * stand at that moment.
 */
#include "charts/PolarChart.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace
{

constexpr int kPolarPointHotspot = 3;  // half the side of a point's hotspot without a symbol
constexpr int kPolarLabelGap = 6;      // pixels between the circle and the angular labels
constexpr int kPolarMargin = 4;        // pixels between the angular labels and the chart's edge
constexpr int kPolarDefaultSpokes = 12;

bool IsPlaceable(double value)
{
    // Rejects the chart's no-value marker and also NaN and infinities, so every later pixel
    // computation starts from a real number.
    return !Chart::IsNoValue(value) && std::isfinite(value);
}

// Whether two texts' rectangles share pixels (a shared edge is not enough).
bool Overlap(const QRectF& a, const QRectF& b)
{
    const QRectF both = a.intersected(b);
    return both.width() > 0 && both.height() > 0;
}

}  // namespace

// --- Angular axis

void PolarAngularAxis::SetLinearScale(double low, double high, std::vector<QString> labels)
{
    m_low = low;
    // A high not above low becomes low + 360, so the span that Direction divides by is never zero
    // or negative; for example (0, 0) becomes 0 to 360.
    m_high = high > low ? high : low + 360;
    m_labels = std::move(labels);
}

void PolarAngularAxis::SetLabelStyle(const QString& font, double size, ChartColour colour)
{
    m_labelStyle.SetFont(font, size);
    m_labelStyle.SetFontColour(colour);
}

double PolarAngularAxis::LabelValue(int i) const
{
    const int n = static_cast<int>(m_labels.size());
    // Labels are spaced evenly without repeating low at the end: on 0 to 360 with 4 labels, label
    // 1 is at 90 and label 3 at 270.
    return n > 0 ? m_low + (m_high - m_low) * i / n : m_low;
}

// --- Layer

PolarLineLayer::PolarLineLayer(std::span<const double> radii, ChartColour colour, const QString& name,
                               int dataSetIndex)
    : m_radii(radii.begin(), radii.end()), m_colour(colour), m_name(name), m_dataSetIndex(dataSetIndex)
{
}

void PolarLineLayer::SetDataSymbol(int shape, int size, ChartColour fill, ChartColour edge, int lineWidth)
{
    m_symbol = shape;
    m_symbolSize = std::max(0, size);
    m_symbolFill = fill;
    m_symbolEdge = edge;
    m_symbolLineWidth = lineWidth;
}

double PolarLineLayer::Radius(int i) const
{
    // An index out of range gives NoValue, which IsPlaceable rejects, so Pixel returns NaN for it.
    return i >= 0 && i < Count() ? m_radii[static_cast<std::size_t>(i)] : Chart::NoValue;
}

double PolarLineLayer::Angle(int i, const PolarAngularAxis& axis) const
{
    // Once angles are given they decide placement alone; a radius past the last angle gets NoValue
    // and is not drawn, even though Count still follows the radii.
    if (!m_angles.empty())
        return i >= 0 && i < static_cast<int>(m_angles.size()) ? m_angles[static_cast<std::size_t>(i)] : Chart::NoValue;
    const int n = Count();
    // For example, 6 points on 0 to 360 fall at 0, 60, … 300; the line's closing segment joins 300
    // back to 0.
    return n > 0 ? axis.Low() + (axis.High() - axis.Low()) * i / n : axis.Low();
}

// --- Chart

PolarChart::PolarChart(int width, int height, ChartColour background, ChartColour edge, int raised)
    : BaseChart(width, height, background, edge, raised),
      m_centreX(width / 2),
      m_centreY(height / 2),
      m_radius(std::max(1, std::min(width, height) * 2 / 5)),
      m_setCentreX(m_centreX),
      m_setCentreY(m_centreY),
      m_setRadius(m_radius)
{
}

PolarChart::~PolarChart() = default;

void PolarChart::SetPlotArea(int x, int y, int radius, ChartColour background, ChartColour edge, int edgeWidth)
{
    // The values as set are kept apart because Layout may shrink m_radius or move the centre, and
    // each Layout starts again from them.
    m_centreX = m_setCentreX = x;
    m_centreY = m_setCentreY = y;
    m_radius = m_setRadius = std::max(0, radius);
    m_plotBackground = background;
    m_plotEdge = edge;
    m_plotEdgeWidth = std::max(0, edgeWidth);
}

PolarLineLayer* PolarChart::AddLineLayer(std::span<const double> radii, ChartColour colour, const QString& name)
{
    // Only layers that ask for an auto colour advance the counter, so an explicit colour uses up
    // no palette entry.
    if (colour == Chart::AutoColour)
        colour = AutoChartColour(m_autoColours++);
    // The index is the layer count before this one is added, so layers are numbered 0, 1, 2 in the
    // order added.
    m_layers.push_back(std::make_unique<PolarLineLayer>(radii, colour, name, LayerCount()));
    return m_layers.back().get();
}

PolarLineLayer* PolarChart::GetLayer(int i) const
{
    return i >= 0 && i < LayerCount() ? m_layers[static_cast<std::size_t>(i)].get() : nullptr;
}

void PolarChart::Layout()
{
    // Resetting here makes repeated Layout calls give the same result instead of shrinking from
    // the last one.
    SetCompact(false);
    m_labelStep = 1;
    m_centreX = m_setCentreX;
    m_centreY = m_setCentreY;
    m_radius = m_setRadius;
    // The axis is laid out for the radius as set; when that circle fits, Layout returns with it
    // unchanged.
    LayoutRadialAxis();
    if (m_setRadius < kUsableRadius)
    {
        LayoutCompact();
        return;
    }
    // The circle as set, or the largest smaller one about the same centre
    // that fits the chart's width and height with its labels: the compact
    // form when that is less than kUsableRadius.
    std::vector<QRectF> others;
    for (const ChartTextPlace& place : BaseChart::TextPlaces())
        others.push_back(place.rect);
    if (FitsChart(others))
        return;
    int fitting = 0;
    // A binary search over radii from kUsableRadius up to one below the set radius, keeping the
    // largest that fits. For a set radius of 100 it tries 69, then 84 or 54, and so on, in about 6
    // tries.
    for (int low = kUsableRadius, high = m_setRadius - 1; low <= high;)
    {
        m_radius = low + (high - low) / 2;
        if (FitsChart(others))
            fitting = m_radius, low = m_radius + 1;
        else
            high = m_radius - 1;
    }
    // Any radius that fits is at least kUsableRadius, so fitting stays 0 only when none fitted.
    if (fitting == 0)
    {
        LayoutCompact();
        return;
    }
    m_radius = fitting;
    // The axis is laid out again because the last radius tried in the search need not be the one
    // that fitted.
    LayoutRadialAxis();
}

bool PolarChart::FitsChart(const std::vector<QRectF>& others) const
{
    const QRectF chart(0, 0, Width(), Height());
    const QRectF inside = chart.adjusted(kPolarMargin, kPolarMargin, -kPolarMargin, -kPolarMargin);
    // The circle itself only has to lie within the chart; the margin applies to the labels alone.
    if (!chart.contains(QRectF(m_centreX - m_radius, m_centreY - m_radius, 2.0 * m_radius, 2.0 * m_radius)))
        return false;
    std::vector<QRectF> labels;
    for (const PlacedLabel& label : PlaceAngularLabels())
    {
        const QRectF rect = label.box.TextRect(label.anchor);
        if (!inside.contains(rect))
            return false;
        for (const QRectF& other : others)
            if (Overlap(rect, other))
                return false;
        // Each label is checked against those already accepted, which covers every pair.
        for (const QRectF& other : labels)
            if (Overlap(rect, other))
                return false;
        labels.push_back(rect);
    }
    return true;
}

void PolarChart::LayoutRadialAxis()
{
    // The radial axis always starts from 0 for data of one sign.
    double high = -std::numeric_limits<double>::infinity();
    bool any = false;
    for (const auto& layer : m_layers)
        for (int i = 0; i < layer->Count(); ++i)
            if (const double r = layer->Radius(i); IsPlaceable(r) && (!m_radialAxis.IsLog() || r > 0))
                high = std::max(high, r), any = true;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The axis is laid out upward from the centre, so values grow toward 12 o'clock. On a log axis
    // only positive radii count. Radii of 3 and 7 give bounds 0 and 7; with no radius placeable,
    // NaN bounds are passed.
    m_radialAxis.Layout(m_centreY, -m_radius, any ? std::min(0.0, high) : nan, any ? std::max(0.0, high) : nan, 0);
}

void PolarChart::LayoutCompact()
{
    SetCompact(true);
    // The widest and the highest label, which may stand at 3 or 9 and at 12
    // or 6 o'clock, and the chart's room under the titles.
    double labelWidth = 0;
    double labelHeight = 0;
    ChartTextBox label = m_angularAxis.LabelStyle();
    for (const QString& text : m_angularAxis.Labels())
    {
        label.SetText(text);
        const QSizeF size = label.Size();
        labelWidth = std::max(labelWidth, size.width());
        labelHeight = std::max(labelHeight, size.height());
    }
    // The room starts below the stacked titles plus a 2 pixel gap, or at the title top alone when
    // there are no titles.
    const double top = kCompactTitleTop + (TitleCount() > 0 ? CompactTitlesHeight() + 2 : 0);
    const double bottom = Height() - kPolarMargin;
    const double across = (Width() - 2 * kPolarMargin) / 2.0 - kPolarLabelGap - labelWidth;
    const double down = (bottom - top) / 2.0 - kPolarLabelGap - labelHeight;
    // For a 200 pixel width with labels up to 30 wide, across is 96 − 6 − 30 = 60. The smaller of
    // across and down wins, and the radius is at least 1 even when the labels fill the room.
    m_radius = std::max(1, static_cast<int>(std::floor(std::min(across, down))));
    m_centreX = Width() / 2;
    // The centre lies midway in the room between the titles and the bottom margin, rounded to a
    // pixel.
    m_centreY = static_cast<int>(std::lround((top + bottom) / 2.0));
    LayoutRadialAxis();
    // Every label, or every k-th when they crowd the circle.
    const int n = static_cast<int>(m_angularAxis.Labels().size());
    // Steps that do not divide n are skipped so the labels kept stay evenly spaced: 12 labels try
    // steps 1, 2, 3, 4, 6 and 12. The step n leaves one label, which cannot overlap, so the loop
    // always stops there at the latest. With no labels the step stays 1.
    for (int step = 1; step <= n; ++step)
    {
        if (n % step != 0)
            continue;
        m_labelStep = step;
        const std::vector<PlacedLabel> placed = PlaceAngularLabels();
        bool apart = true;
        for (std::size_t i = 0; i < placed.size() && apart; ++i)
            for (std::size_t j = i + 1; j < placed.size() && apart; ++j)
                apart = !Overlap(placed[i].box.TextRect(placed[i].anchor), placed[j].box.TextRect(placed[j].anchor));
        if (apart)
            break;
    }
}

std::vector<PolarChart::PlacedLabel> PolarChart::PlaceAngularLabels() const
{
    std::vector<PlacedLabel> placed;
    ChartTextBox label = m_angularAxis.LabelStyle();
    label.SetAlignment(5);
    const QPointF centre(m_centreX, m_centreY);
    const int n = static_cast<int>(m_angularAxis.Labels().size());
    // The max guards against a step of 0, which would never advance.
    for (int i = 0; i < n; i += std::max(1, m_labelStep))
    {
        label.SetText(m_angularAxis.Labels()[static_cast<std::size_t>(i)]);
        const QSizeF size = label.Size();
        const QPointF direction = Direction(m_angularAxis.LabelValue(i));
        // The box's centre moves out by half its extent along the direction,
        // so that the box just clears the circle.
        const QPointF anchor = centre + direction * (m_radius + kPolarLabelGap) +
                               QPointF(direction.x() * size.width() / 2, direction.y() * size.height() / 2);
        // For example, a label 40 wide at 3 o'clock, direction (1, 0), is centred radius + 6 + 20
        // pixels right of the centre, so its left edge stands 6 pixels from the circle.
        placed.push_back({label, anchor});
    }
    return placed;
}

std::vector<ChartTextPlace> PolarChart::TextPlaces() const
{
    std::vector<ChartTextPlace> places = BaseChart::TextPlaces();
    for (const PlacedLabel& label : PlaceAngularLabels())
        if (!label.box.Text().isEmpty())
            places.push_back({ChartTextPlace::Kind::AxisLabel, label.box.Text(), label.box.TextRect(label.anchor)});
    return places;
}

QPointF PolarChart::Direction(double angle) const
{
    const double span = m_angularAxis.High() - m_angularAxis.Low();
    // The value becomes a fraction of the span in degrees: on a 0 to 100 scale, 25 turns 90
    // degrees.
    const double turned = (angle - m_angularAxis.Low()) / span * 360.0;
    const double clockwiseFromTop = (m_startAngle + (m_clockwise ? turned : -turned)) * std::numbers::pi / 180.0;
    // With y pointing down, an angle θ clockwise from the top is (sin θ, −cos θ): 0 gives (0, −1),
    // straight up, and 90 gives (1, 0), to the right.
    return QPointF(std::sin(clockwiseFromTop), -std::cos(clockwiseFromTop));
}

QPointF PolarChart::Pixel(double angle, double radius) const
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (!IsPlaceable(angle) || !IsPlaceable(radius))
        return QPointF(nan, nan);
    // Because the radial axis was laid out upward from the centre, a value's distance from the
    // centre is how far above m_centreY the axis puts it.
    const double distance = m_centreY - m_radialAxis.Pixel(radius);
    // A radius the axis cannot place gives a non-finite distance, and the point is reported as
    // unplaceable.
    if (!std::isfinite(distance))
        return QPointF(nan, nan);
    const QPointF direction = Direction(angle);
    return QPointF(m_centreX + distance * direction.x(), m_centreY + distance * direction.y());
}

std::vector<double> PolarChart::SpokeAngles() const
{
    std::vector<double> angles;
    const int labels = static_cast<int>(m_angularAxis.Labels().size());
    // Without labels the grid still gets 12 evenly spaced spokes.
    const int n = labels > 0 ? labels : kPolarDefaultSpokes;
    for (int i = 0; i < n; ++i)
        angles.push_back(m_angularAxis.Low() + (m_angularAxis.High() - m_angularAxis.Low()) * i / n);
    return angles;
}

void PolarChart::PaintGrid(QPainter& painter) const
{
    const QPointF centre(m_centreX, m_centreY);
    const std::vector<double> spokes = SpokeAngles();
    const QColor radial = m_colours.ToQColor(m_radialGrid);
    if (radial.alpha() > 0)
    {
        painter.setPen(ChartLinePen(m_colours, m_radialGrid, 1));
        painter.setBrush(Qt::NoBrush);
        for (const ChartTick& tick : m_radialAxis.Ticks())
        {
            const double distance = m_centreY - m_radialAxis.Pixel(tick.value);
            // Minor ticks are skipped, and so are ticks within half a pixel of the centre, which
            // would draw only a dot.
            if (!tick.major || !std::isfinite(distance) || distance <= 0.5)
                continue;
            if (m_polygonGrid)
            {
                QPolygonF polygon;
                for (double angle : spokes)
                    polygon << centre + Direction(angle) * distance;
                painter.drawPolygon(polygon);
            }
            else
                painter.drawEllipse(centre, distance, distance);
        }
    }
    const QColor angular = m_colours.ToQColor(m_angularGrid);
    if (angular.alpha() > 0)
    {
        painter.setPen(ChartLinePen(m_colours, m_angularGrid, 1));
        for (double angle : spokes)
            painter.drawLine(centre, centre + Direction(angle) * m_radius);
    }
}

void PolarChart::PaintLayer(QPainter& painter, const PolarLineLayer& layer) const
{
    // Points are computed once and shared by the line and the symbols; unplaceable ones hold NaN.
    std::vector<QPointF> points(static_cast<std::size_t>(layer.Count()));
    for (int i = 0; i < layer.Count(); ++i)
        points[static_cast<std::size_t>(i)] = Pixel(layer.Angle(i, m_angularAxis), layer.Radius(i));
    auto placed = [](const QPointF& p) { return std::isfinite(p.x()) && std::isfinite(p.y()); };
    if (layer.LineWidth() > 0)
    {
        const QPen pen = ChartLinePen(m_colours, layer.Colour(), layer.LineWidth());
        if (pen.color().alpha() > 0)
        {
            // The points joined in order, the last back to the first; a missing
            // point breaks the line.
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            const std::size_t n = points.size();
            for (std::size_t i = 0; n > 1 && i < n; ++i)
            {
                const QPointF& a = points[i];
                const QPointF& b = points[(i + 1) % n];
                // With only two points, the closing segment from the last point back to the first
                // would redraw the same line, so it is drawn only when there are more than two.
                if (placed(a) && placed(b) && (i + 1 < n || n > 2))
                    painter.drawLine(a, b);
            }
        }
    }
    // Symbols come after the whole line so they sit on top of it.
    if (layer.SymbolShape() == Chart::NoSymbol)
        return;
    const QColor fill = m_colours.ToQColor(layer.SymbolFill());
    const QColor edge = m_colours.ToQColor(layer.SymbolEdge());
    for (const QPointF& p : points)
        if (placed(p))
            DrawChartSymbol(painter, p, layer.SymbolShape(), layer.SymbolSize(), fill, edge, layer.SymbolLineWidth());
}

void PolarChart::PaintAngularLabels(QPainter& painter) const
{
    for (const PlacedLabel& label : PlaceAngularLabels())
        label.box.Draw(painter, label.anchor, m_colours);
}

void PolarChart::PaintContent(QPainter& painter)
{
    const QPointF centre(m_centreX, m_centreY);
    const QColor background = m_colours.ToQColor(m_plotBackground);
    if (background.alpha() > 0)
    {
        painter.setPen(Qt::NoPen);
        painter.setBrush(background);
        painter.drawEllipse(centre, m_radius, m_radius);
    }
    if (!m_gridOnTop)
        PaintGrid(painter);
    // The painter state is restored after the layers, so pens and brushes set while painting the
    // layers do not carry over to the grid or the edge.
    painter.save();
    for (const auto& layer : m_layers)
        PaintLayer(painter, *layer);
    painter.restore();
    if (m_gridOnTop)
        PaintGrid(painter);
    const QColor edge = m_colours.ToQColor(m_plotEdge);
    // The edge is drawn after the layers and the grid, so it stays on top of both.
    if (edge.alpha() > 0 && m_plotEdgeWidth > 0)
    {
        painter.setPen(QPen(edge, m_plotEdgeWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, m_radius, m_radius);
    }
    // The radial axis along the 12 o'clock radius.
    m_radialAxis.Paint(painter, QRectF(m_centreX, m_centreY - m_radius, 0, m_radius), m_colours);
    PaintAngularLabels(painter);
}

void PolarChart::AddHotspots(std::vector<ChartHotspot>& hotspots, const QString& title, QPoint offset) const
{
    for (const auto& layer : m_layers)
    {
        // The hotspot's half side is at least 3 pixels, or half the symbol size rounded up: a size
        // of 9 gives 5, a box 10 pixels square.
        const int half = layer->SymbolShape() != Chart::NoSymbol
                             ? std::max(kPolarPointHotspot, (layer->SymbolSize() + 1) / 2)
                             : kPolarPointHotspot;
        for (int i = 0; i < layer->Count(); ++i)
        {
            const double angle = layer->Angle(i, m_angularAxis);
            const QPointF pixel = Pixel(angle, layer->Radius(i));
            if (!std::isfinite(pixel.x()) || !std::isfinite(pixel.y()))
                continue;
            ChartPointFields fields;
            fields.dataSetName = layer->Name();
            // The title template sees the angle as its x value and the radius as its value.
            fields.x = angle;
            fields.value = layer->Radius(i);
            fields.index = i;
            fields.dataSet = layer->DataSetIndex();
            fields.layerFields = &layer->ExtraFields();
            ChartHotspot hotspot;
            // The area is shifted by the offset given, after being aligned to whole pixels.
            hotspot.area = QRectF(pixel.x() - half, pixel.y() - half, 2 * half, 2 * half).toAlignedRect().translated(offset);
            hotspot.title = FillTemplate(title, fields);
            hotspot.dataSet = layer->DataSetIndex();
            hotspot.index = i;
            hotspots.push_back(hotspot);
        }
    }
}

std::vector<ChartLegendEntry> PolarChart::LayerLegendEntries() const
{
    std::vector<ChartLegendEntry> entries;
    for (const auto& layer : m_layers)
    {
        // Unnamed layers are still drawn but get no legend entry.
        if (layer->Name().isEmpty())
            continue;
        ChartLegendEntry entry;
        entry.text = layer->Name();
        entry.colour = layer->Colour();
        entry.lineWidth = layer->LineWidth();
        entry.symbol = layer->SymbolShape();
        entry.symbolSize = layer->SymbolSize();
        entry.symbolFill = layer->SymbolFill();
        entry.symbolEdge = layer->SymbolEdge();
        entries.push_back(entry);
    }
    return entries;
}
