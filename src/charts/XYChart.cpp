/*
 * Lays out and paints a chart with an x axis and a y axis, whose layers hold line, scatter, bar
 * and inter-line data. Layout first finds the data's range over the layers and lays both axes over
 * a plot rectangle that starts from the plot as set. It then narrows the plot for mark texts past
 * the right edge, and switches to the compact form when the plot is too small or texts collide.
 * Painting, text places, labels and hotspots all read pixels from the axes through PointPixel, so
 * they need a Layout first. Layers are painted in DrawingOrder, with each layer's labels drawn
 * right after it.
 */
#include "charts/XYChart.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

constexpr int kLinePointHotspot = 3;  // half the side of a line point's hotspot
// Tolerance for a segment parallel to a clipping edge, and for rounding pixel edges, so that a
// value a hair past a whole pixel does not move by a whole pixel.
constexpr double kClipEpsilon = 1e-9;

// Liang-Barsky: cuts the segment to the rectangle; false when nothing of it
// is inside.
bool ClipChartSegment(QPointF& a, QPointF& b, const QRectF& rect)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    // Along the segment a + t(b - a), with t from 0 to 1, each edge gives p and q. An edge with p
    // < 0 is entered and raises t0; one with p > 0 is left and lowers t1. For example, a = (-10,
    // 5), b = (10, 5) in the rectangle from 0 to 20: the left edge gives t = 0.5 and the right
    // edge 1.5, so a becomes (0, 5) and b stays (10, 5).
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - rect.left(), rect.right() - a.x(), a.y() - rect.top(), rect.bottom() - a.y()};
    double t0 = 0;
    double t1 = 1;
    for (int i = 0; i < 4; ++i)
    {
        // The segment runs parallel to this edge: it lies wholly outside when its start is outside
        // the edge (q < 0), and otherwise this edge does not limit it.
        if (std::abs(p[i]) < kClipEpsilon)
        {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
        {
            // The segment would enter after it has already left, so no part of it is inside.
            if (t > t1)
                return false;
            t0 = std::max(t0, t);
        }
        else
        {
            if (t < t0)
                return false;
            t1 = std::min(t1, t);
        }
    }
    // The start is copied because a is overwritten before b is worked out from it.
    const QPointF start = a;
    a = QPointF(start.x() + t0 * dx, start.y() + t0 * dy);
    b = QPointF(start.x() + t1 * dx, start.y() + t1 * dy);
    return true;
}

// The parts of a polyline inside the rectangle.
std::vector<QPolygonF> ClipChartPolyline(const QPolygonF& line, const QRectF& rect)
{
    // Clipped segments join into one part while each clipped start meets the previous end. A
    // segment that leaves and comes back, or is cut away altogether, ends the part.
    std::vector<QPolygonF> parts;
    QPolygonF current;
    for (int i = 0; i + 1 < line.size(); ++i)
    {
        QPointF a = line[i];
        QPointF b = line[i + 1];
        if (!ClipChartSegment(a, b, rect))
        {
            if (current.size() >= 2)
                parts.push_back(current);
            current.clear();
            continue;
        }
        // A new part begins when none is open or when this segment's clipped start lies away from
        // the open part's last point, as it does after re-entering the rectangle.
        if (current.isEmpty() || QLineF(current.last(), a).length() > 1e-6)
        {
            if (current.size() >= 2)
                parts.push_back(current);
            current.clear();
            current << a;
        }
        current << b;
    }
    if (current.size() >= 2)
        parts.push_back(current);
    return parts;
}

// A polyline split where it crosses the pixel column x: (beyond x, part).
std::vector<std::pair<bool, QPolygonF>> SplitChartPolyline(const QPolygonF& line, double x)
{
    std::vector<std::pair<bool, QPolygonF>> parts;
    // A new part opens when the side changes or when the new piece does not continue from the last
    // part's end; otherwise the piece extends that part.
    auto append = [&parts](bool side, QPointF from, QPointF to) {
        if (parts.empty() || parts.back().first != side || QLineF(parts.back().second.last(), from).length() > 1e-6)
            parts.push_back({side, QPolygonF() << from});
        parts.back().second << to;
    };
    for (int i = 0; i + 1 < line.size(); ++i)
    {
        const QPointF a = line[i];
        const QPointF b = line[i + 1];
        // A point exactly on the column counts as not beyond it.
        const bool sideA = a.x() > x;
        const bool sideB = b.x() > x;
        if (sideA == sideB)
            append(sideA, a, b);
        else
        {
            // The two ends lie on opposite sides, so their x values differ and the division is
            // defined. For example, a = (0, 0), b = (10, 20), x = 5: t = 0.5 and the crossing is
            // (5, 10), which ends the part before x and starts the part beyond it.
            const double t = (x - a.x()) / (b.x() - a.x());
            const QPointF crossing(x, a.y() + t * (b.y() - a.y()));
            append(sideA, a, crossing);
            append(sideB, crossing, b);
        }
    }
    return parts;
}

// Scales each RGB channel by the factor, rounding it and clamping it to 0..255, and keeps the
// alpha. For example, 200 with a factor of 1.5 gives 255.
QColor ShadedColour(const QColor& colour, double factor)
{
    auto channel = [factor](int value) { return std::clamp(static_cast<int>(std::lround(value * factor)), 0, 255); };
    return QColor(channel(colour.red()), channel(colour.green()), channel(colour.blue()), colour.alpha());
}

}  // namespace

XYChart::XYChart(int width, int height, ChartColour background, ChartColour edge, int raised)
    : BaseChart(width, height, background, edge, raised)
{
    // By default the plot keeps the same margin on both sides: min(50, width / 8) across and
    // min(30, height / 8) down. A chart 400 wide gets a 50-pixel margin and a 300-pixel plot; one
    // 200 wide gets 25 and 150.
    m_plotArea.m_x = std::min(50, width / 8);
    m_plotArea.m_y = std::min(30, height / 8);
    m_plotArea.m_width = width - 2 * m_plotArea.m_x;
    m_plotArea.m_height = height - 2 * m_plotArea.m_y;
    // The plot as set, from which each Layout starts again.
    m_setPlot = QRect(m_plotArea.m_x, m_plotArea.m_y, m_plotArea.m_width, m_plotArea.m_height);
}

XYChart::~XYChart() = default;

ChartPlotArea* XYChart::SetPlotArea(int x, int y, int width, int height, ChartColour background,
                                    ChartColour alternate, ChartColour edge, ChartColour horizontalGrid,
                                    ChartColour verticalGrid)
{
    m_plotArea.m_x = x;
    m_plotArea.m_y = y;
    m_plotArea.m_width = width;
    m_plotArea.m_height = height;
    m_plotArea.m_background = background;
    m_plotArea.m_alternate = alternate;
    m_plotArea.m_edge = edge;
    m_plotArea.m_horizontalGrid = horizontalGrid;
    m_plotArea.m_verticalGrid = verticalGrid;
    // Both the current plot and the set plot change, so the next Layout starts from this
    // rectangle.
    m_setPlot = QRect(x, y, width, height);
    return &m_plotArea;
}

void XYChart::SetPlotRect(const QRectF& rect)
{
    // Keeps whole pixels inside the rectangle: left and top round up, right and bottom round down.
    // For example, left 10.3 and right 99.8 give x 11 and width 88. Sizes never go below 0, and
    // the set plot is left as it was.
    m_plotArea.m_x = static_cast<int>(std::ceil(rect.left() - kClipEpsilon));
    m_plotArea.m_y = static_cast<int>(std::ceil(rect.top() - kClipEpsilon));
    m_plotArea.m_width = std::max(0, static_cast<int>(std::floor(rect.right() + kClipEpsilon)) - m_plotArea.m_x);
    m_plotArea.m_height = std::max(0, static_cast<int>(std::floor(rect.bottom() + kClipEpsilon)) - m_plotArea.m_y);
}

ChartLayer* XYChart::AddLayer(ChartLayer::Kind kind)
{
    // The chart owns each layer; the returned pointer stays valid as more layers are added.
    m_layers.push_back(std::make_unique<ChartLayer>(this, kind));
    return m_layers.back().get();
}

void XYChart::RegisterDataSet(ChartDataSet* dataSet)
{
    // The chart index is the order in which sets are registered. The auto-colour counter moves on
    // only for sets left on AutoColour, so a third set can take index 2 but auto colour 1 when the
    // first had a colour of its own.
    dataSet->SetChartIndex(static_cast<int>(m_dataSets.size()));
    if (dataSet->DataColour() == Chart::AutoColour)
        dataSet->SetDataColour(AutoChartColour(m_autoColours++));
    m_dataSets.push_back(dataSet);
}

ChartLayer* XYChart::AddLineLayer()
{
    return AddLayer(ChartLayer::Kind::Line);
}

ChartLayer* XYChart::AddLineLayer(std::span<const double> values, ChartColour colour, const QString& name)
{
    ChartLayer* layer = AddLayer(ChartLayer::Kind::Line);
    layer->AddDataSet(values, colour, name);
    return layer;
}

ChartLayer* XYChart::AddScatterLayer(std::span<const double> x, std::span<const double> y, const QString& name,
                                     int symbol, int size, ChartColour fill, ChartColour edge)
{
    ChartLayer* layer = AddLayer(ChartLayer::Kind::Scatter);
    // A layer line width of 0 means no connecting line is drawn unless the data set sets a width
    // of its own (see PaintLineDataSet).
    layer->SetLineWidth(0);
    layer->SetXData(x);
    ChartDataSet* dataSet = layer->AddDataSet(y, fill, name);
    // The symbol fill is the set's colour as AddDataSet left it.
    dataSet->SetDataSymbol(symbol, size, dataSet->DataColour(), edge);
    return layer;
}

ChartLayer* XYChart::AddBarLayer(std::span<const double> values, ChartColour colour, const QString& name, int)
{
    ChartLayer* layer = AddLayer(ChartLayer::Kind::Bar);
    layer->AddDataSet(values, colour, name);
    return layer;
}

ChartLayer* XYChart::AddBarLayer(std::span<const double> values, const std::vector<ChartColour>& colours, int)
{
    ChartLayer* layer = AddLayer(ChartLayer::Kind::Bar);
    // The first colour, or an automatic one when the list is empty, is the data set's own colour;
    // the whole list goes to the layer for colouring bars one by one.
    layer->AddDataSet(values, colours.empty() ? Chart::AutoColour : colours.front(), QString());
    layer->SetBarColours(colours);
    return layer;
}

ChartLayer* XYChart::AddInterLineLayer(const ChartDataSet* first, const ChartDataSet* second, ChartColour colour)
{
    ChartLayer* layer = AddLayer(ChartLayer::Kind::InterLine);
    layer->SetInterLines(first, second, colour);
    return layer;
}

std::vector<ChartLayer*> XYChart::DrawingOrder() const
{
    std::vector<ChartLayer*> order;
    // Layers are reversed first, so among layers of equal FrontOrder the one added last comes
    // first and is painted first, at the back. With A, B and C added, all of front order 0, the
    // order is C, B, A.
    for (auto it = m_layers.rbegin(); it != m_layers.rend(); ++it)
        order.push_back(it->get());
    std::stable_sort(order.begin(), order.end(),
                     [](const ChartLayer* a, const ChartLayer* b) { return a->FrontOrder() < b->FrontOrder(); });
    return order;
}

ChartLayer* XYChart::LayerAtZ(int z) const
{
    const std::vector<ChartLayer*> order = DrawingOrder();
    // z counts from the layer painted first; a z out of range gives nullptr.
    return z >= 0 && z < static_cast<int>(order.size()) ? order[static_cast<std::size_t>(z)] : nullptr;
}

QRectF XYChart::ClipRect() const
{
    // A negative clip margin clips to the whole chart; otherwise the plot is widened by the margin
    // on every side.
    if (m_clipMargin < 0)
        return QRectF(0, 0, Width(), Height());
    return m_plotArea.Rect().adjusted(-m_clipMargin, -m_clipMargin, m_clipMargin, m_clipMargin);
}

void XYChart::Layout()
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    double xMin = inf, xMax = -inf, yMin = inf, yMax = -inf;
    double spacing = 0;
    // The range covers all layers except inter-line ones, whose points come from other layers'
    // sets.
    for (const auto& layer : m_layers)
    {
        if (layer->GetKind() == ChartLayer::Kind::InterLine)
            continue;
        std::vector<double> xs;
        for (int d = 0; d < layer->DataSetCount(); ++d)
        {
            const ChartDataSet& dataSet = *layer->GetDataSet(d);
            // With x data of its own, a layer has only as many points as both its x values and the
            // set hold.
            const int count = layer->HasXData() ? std::min(dataSet.Count(), layer->PointCount()) : dataSet.Count();
            for (int i = 0; i < count; ++i)
            {
                const double x = layer->XValue(i);
                const double y = dataSet.Value(i);
                if (Chart::IsNoValue(x) || Chart::IsNoValue(y) || !std::isfinite(x) || !std::isfinite(y))
                    continue;
                // A log axis cannot place zero or a negative value, so such points are left out of
                // the range.
                if ((m_xAxis.IsLog() && x <= 0) || (m_yAxis.IsLog() && y <= 0))
                    continue;
                xMin = std::min(xMin, x), xMax = std::max(xMax, x);
                yMin = std::min(yMin, y), yMax = std::max(yMax, y);
                xs.push_back(x);
            }
        }
        if (layer->GetKind() == ChartLayer::Kind::Bar && !xs.empty())
        {
            // On a linear axis, bars grow from zero, so the range always includes 0.
            if (!m_yAxis.IsLog())
                yMin = std::min(yMin, 0.0), yMax = std::max(yMax, 0.0);
            std::sort(xs.begin(), xs.end());
            // The spacing is the smallest gap between distinct x values over all bar layers; 0
            // means none found yet. For example, x values 1, 2, 2 and 4 give gaps of 1 and 2,
            // since the repeated 2 is skipped, so the spacing is 1.
            for (std::size_t i = 1; i < xs.size(); ++i)
                if (xs[i] > xs[i - 1] && (spacing == 0 || xs[i] - xs[i - 1] < spacing))
                    spacing = xs[i] - xs[i - 1];
        }
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // With no usable point, min stays above max and the range is NaN for the axes.
    m_xMin = xMin <= xMax ? xMin : nan;
    m_xMax = xMin <= xMax ? xMax : nan;
    m_yMin = yMin <= yMax ? yMin : nan;
    m_yMax = yMin <= yMax ? yMax : nan;
    m_barSpacing = spacing;

    // Each Layout resets the compact state and starts from the set plot, so repeated calls do not
    // shrink the plot further each time.
    SetCompact(false);
    for (ChartAxis* axis : {&m_xAxis, &m_yAxis})
    {
        axis->SetCompact(false);
        axis->SetMarkLabelsInside(false);
    }
    SetPlotRect(m_setPlot);
    LayoutAxes();
    MakeRoomForMarkTexts();
    // A plot area set empty is a chart without one (a legend alone, say).
    if (m_setPlot.width() > 0 && m_setPlot.height() > 0 &&
        (m_setPlot.width() < kUsablePlotWidth || m_setPlot.height() < kUsablePlotHeight || TextsAroundPlotMeet()))
        LayoutCompact();
}

void XYChart::LayoutAxes()
{
    const QRectF plot = m_plotArea.Rect();
    m_xAxis.Layout(plot.left(), plot.width(), m_xMin, m_xMax, m_barSpacing);
    // The y axis starts at the plot's bottom with a negative length, so larger values lie higher.
    m_yAxis.Layout(plot.bottom(), -plot.height(), m_yMin, m_yMax, 0);
}

void XYChart::MakeRoomForMarkTexts()
{
    // Texts right of lines across the plot, kept this far from the chart's
    // right edge.
    constexpr double kEdgeGap = 2;
    const QRectF plot = m_plotArea.Rect();
    double needed = 0;
    // Only y-axis mark labels drawn beyond the plot count. needed is how far the furthest one,
    // plus the gap, reaches past the chart's right edge.
    for (const auto& mark : m_yAxis.Marks())
        if (mark->LabelBeyondPlot())
            if (const QRectF text = m_yAxis.MarkTextRect(*mark, plot); !text.isEmpty())
                needed = std::max(needed, text.right() + kEdgeGap - Width());
    // This also returns when needed is NaN.
    if (!(needed > 0))
        return;
    const double narrower = std::ceil(needed);
    // For example, a label ending at 405 in a chart 400 wide needs 7 pixels. The plot narrows by 7
    // if it then keeps at least kMarkRoomShare of the set plot's width; otherwise the labels are
    // drawn inside the plot.
    if (plot.width() - narrower >= kMarkRoomShare * m_setPlot.width())
    {
        SetPlotRect(plot.adjusted(0, 0, -narrower, 0));
        LayoutAxes();
    }
    else
        m_yAxis.SetMarkLabelsInside(true);
}

namespace
{

// Whether two texts cover some of the same pixels (a shared edge is not
// enough).
bool ChartTextsMeet(const QRectF& a, const QRectF& b)
{
    // A box is as high as its font: a line's ink keeps clear of its lowest
    // pixels (under the baseline, only descenders), so boxes may share that
    // much without their texts touching.
    constexpr double kInkFree = 2;
    const QRectF both = a.intersected(b);
    // Both sides of the overlap must exceed kInkFree. Boxes sharing a 2-pixel strip do not meet;
    // boxes sharing 3 by 3 pixels do.
    return both.width() > kInkFree && both.height() > kInkFree;
}

}  // namespace

bool XYChart::TextsAroundPlotMeet() const
{
    // The texts of one group are spaced by their own rules: the tick labels
    // of both axes (the ends of the labels' rows meet in the plot's corner,
    // where a box as high as the font has room for the other row's first
    // label but no ink of it). Texts of different groups must keep apart.
    struct Text
    {
        QRectF rect;
        int group;
    };
    std::vector<Text> texts;
    int group = 0;
    // Each title and legend text is a group of its own.
    for (const ChartTextPlace& place : BaseChart::TextPlaces())
        texts.push_back({place.rect, group++});
    const QRectF plot = m_plotArea.Rect();
    // All tick labels of both axes share one group; each axis title and each mark label beyond the
    // plot takes a new one.
    const int labels = group++;
    for (const ChartAxis* axis : {&m_xAxis, &m_yAxis})
    {
        for (const ChartAxisText& text : axis->Texts(plot))
            texts.push_back({text.box.TextRect(text.anchor), text.title ? group++ : labels});
        for (const auto& mark : axis->Marks())
            if (mark->LabelBeyondPlot())
                if (const QRectF rect = axis->MarkTextRect(*mark, plot); !rect.isEmpty())
                    texts.push_back({rect, group++});
    }
    // Every pair is checked once; the first pair of different groups that meet makes the layout
    // compact.
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            if (texts[i].group != texts[j].group && ChartTextsMeet(texts[i].rect, texts[j].rect))
                return true;
    return false;
}

void XYChart::LayoutCompact()
{
    SetCompact(true);
    for (ChartAxis* axis : {&m_xAxis, &m_yAxis})
    {
        axis->SetCompact(true);
        axis->SetMarkLabelsInside(true);
    }
    // The room the titles take at the top; then the room the axes' texts
    // take beyond the plot, measured on a first plot and kept as it grows,
    // until the plot holds still.
    constexpr double kTextGap = 2;
    // Titles take their compact height plus a gap when there are any, plus the room kept at the
    // top.
    const double titles = (TitleCount() > 0 ? CompactTitlesHeight() + kTextGap : 0) + m_compactTopRoom;
    double left = 0;
    double right = 0;
    double above = 0;
    double below = 0;
    // The plot lies inside the compact margins less the room each side has taken, and is always at
    // least 1 pixel each way.
    const auto plotFor = [&]() {
        const double x = kCompactMargin + left;
        const double y = kCompactMargin + titles + above;
        return QRectF(QPointF(x, y), QPointF(std::max(x + 1, Width() - kCompactMargin - right),
                                             std::max(y + 1, Height() - kCompactMargin - below)));
    };
    constexpr int kPasses = 4;
    // Each pass lays the axes on the plot for the rooms so far and grows a side's room to how far
    // any text reaches past that side. A room only grows. When a pass grows nothing, the plot is
    // final.
    for (int pass = 0; pass < kPasses; ++pass)
    {
        SetPlotRect(plotFor());
        LayoutAxes();
        const QRectF plot = m_plotArea.Rect();
        bool grew = false;
        const auto need = [&grew](double& room, double wanted) {
            // Rounds up, but a value a hair above a whole pixel stays on it: 12.0000000001 gives
            // 12 and 12.3 gives 13.
            wanted = std::ceil(wanted - kClipEpsilon);
            if (wanted > room)
                room = wanted, grew = true;
        };
        const auto keep = [&](const QRectF& rect) {
            need(left, plot.left() - rect.left());
            need(right, rect.right() - plot.right());
            need(above, plot.top() - rect.top());
            need(below, rect.bottom() - plot.bottom());
        };
        for (const ChartAxis* axis : {&m_xAxis, &m_yAxis})
            for (const ChartAxisText& text : axis->Texts(plot))
                keep(text.box.TextRect(text.anchor));
        // A data label of a point at the plot's edge reaches past it.
        for (const auto& layer : m_layers)
            for (const ChartPlacedLabel& placed : PlacedLabels(*layer))
                keep(placed.label->box.TextRect(placed.anchor));
        if (!grew)
            return;
    }
    // After kPasses passes that all grew, the last rooms are applied once more so the plot
    // includes the final growth.
    SetPlotRect(plotFor());
    LayoutAxes();
}

std::vector<ChartTextPlace> XYChart::TextPlaces() const
{
    std::vector<ChartTextPlace> places = BaseChart::TextPlaces();
    const QRectF plot = m_plotArea.Rect();
    for (const ChartAxis* axis : {&m_xAxis, &m_yAxis})
    {
        for (const ChartAxisText& text : axis->Texts(plot))
            places.push_back({text.title ? ChartTextPlace::Kind::AxisTitle : ChartTextPlace::Kind::AxisLabel,
                              text.box.Text(), text.box.TextRect(text.anchor)});
        for (const auto& mark : axis->Marks())
            if (const QRectF rect = axis->MarkTextRect(*mark, plot); !rect.isEmpty())
                places.push_back({ChartTextPlace::Kind::Mark, mark->Label().Text(), rect});
    }
    // Data labels are listed in drawing order, and only when the chart has a plot area, as they
    // are drawn only then.
    if (HasPlotArea())
        for (const ChartLayer* layer : DrawingOrder())
            for (const ChartPlacedLabel& placed : PlacedLabels(*layer))
                if (!placed.label->box.Text().isEmpty())
                    places.push_back({ChartTextPlace::Kind::DataLabel, placed.label->box.Text(),
                                      placed.label->box.TextRect(placed.anchor)});
    return places;
}

bool XYChart::PointPixel(const ChartLayer& layer, const ChartDataSet& dataSet, int i, QPointF& pixel) const
{
    // A point is placed only when both values are present and finite and both axes give a finite
    // pixel.
    const double x = layer.XValue(i);
    const double y = dataSet.Value(i);
    if (Chart::IsNoValue(x) || Chart::IsNoValue(y) || !std::isfinite(x) || !std::isfinite(y))
        return false;
    pixel = QPointF(m_xAxis.Pixel(x), m_yAxis.Pixel(y));
    return std::isfinite(pixel.x()) && std::isfinite(pixel.y());
}

void XYChart::PaintPlotBackground(QPainter& painter) const
{
    const QRectF plot = m_plotArea.Rect();
    // A plot background of the chart's own ground colour would change no
    // pixel.
    const QColor background = m_colours.ToQColor(m_plotArea.m_background);
    if (background.alpha() > 0 && !IsGroundColour(background))
        painter.fillRect(plot, background);
    // Without antialiasing, 1-pixel fills and grid lines stay on whole pixels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    std::vector<double> yTicks;
    for (const ChartTick& tick : m_yAxis.Ticks())
        if (tick.major)
            yTicks.push_back(m_yAxis.Pixel(tick.value));
    // AutoColour here means no alternate bands.
    if (m_plotArea.m_alternate != Chart::AutoColour)
    {
        const QColor alternate = m_colours.ToQColor(m_plotArea.m_alternate);
        // A band fills between major ticks i - 1 and i for each odd i. For example, tick pixels
        // 300, 250, 200 and 150 give bands from 250 to 300 and from 150 to 200.
        for (std::size_t i = 1; alternate.alpha() > 0 && i < yTicks.size(); i += 2)
            painter.fillRect(QRectF(plot.left(), yTicks[i], plot.width(), yTicks[i - 1] - yTicks[i]).intersected(plot),
                             alternate);
    }
    const QColor horizontal = m_colours.ToQColor(m_plotArea.m_horizontalGrid);
    if (horizontal.alpha() > 0)
    {
        painter.setPen(ChartLinePen(m_colours, m_plotArea.m_horizontalGrid, 1));
        for (double y : yTicks)
            if (std::isfinite(y) && y > plot.top() + 0.5 && y < plot.bottom() - 0.5)
                painter.drawLine(QPointF(plot.left(), std::floor(y)), QPointF(plot.right() - 1, std::floor(y)));
    }
    const QColor vertical = m_colours.ToQColor(m_plotArea.m_verticalGrid);
    if (vertical.alpha() > 0)
    {
        painter.setPen(ChartLinePen(m_colours, m_plotArea.m_verticalGrid, 1));
        for (const ChartTick& tick : m_xAxis.Ticks())
        {
            const double x = m_xAxis.Pixel(tick.value);
            if (tick.major && std::isfinite(x) && x > plot.left() + 0.5 && x < plot.right() - 0.5)
                painter.drawLine(QPointF(std::floor(x), plot.top()), QPointF(std::floor(x), plot.bottom() - 1));
        }
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
}

void XYChart::PaintLineDataSet(QPainter& painter, const ChartLayer& layer, const ChartDataSet& dataSet) const
{
    const QRectF clip = ClipRect();
    // A set's own width of 0 or more wins over the layer's.
    const int width = dataSet.LineWidth() >= 0 ? dataSet.LineWidth() : layer.LineWidth();
    const ChartColourInfo info = m_colours.Info(dataSet.DataColour());
    if (width > 0 && m_colours.ToQColor(dataSet.DataColour()).alpha() > 0)
    {
        // The line keeps half its width inside the clipping rectangle.
        const QRectF lineClip = clip.adjusted(width / 2.0, width / 2.0, -width / 2.0, -width / 2.0);
        auto drawPart = [&](const QPolygonF& part, ChartColour colour) {
            const QPen pen = ChartLinePen(m_colours, colour, width);
            if (pen.color().alpha() == 0)
                return;
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            for (const QPolygonF& piece : ClipChartPolyline(part, lineClip))
                painter.drawPolyline(piece);
        };
        QPolygonF run;
        // Consecutive placeable points form one run; a point that cannot be placed ends the run,
        // so the line breaks there instead of bridging the gap.
        auto flush = [&]() {
            if (run.size() >= 2)
            {
                if (info.kind == ChartColourInfo::Kind::Zone)
                {
                    // A zone colour splits the run at the boundary value's x pixel. Parts right of
                    // it take the colour above, and the rest the colour below.
                    const double boundary = m_xAxis.Pixel(info.boundary);
                    for (const auto& [beyond, part] : SplitChartPolyline(run, boundary))
                        drawPart(part, beyond ? info.above : info.below);
                }
                else
                    drawPart(run, dataSet.DataColour());
            }
            run.clear();
        };
        for (int i = 0; i < dataSet.Count(); ++i)
        {
            QPointF pixel;
            if (PointPixel(layer, dataSet, i, pixel))
                run << pixel;
            else
                flush();
        }
        flush();
    }
    if (dataSet.SymbolShape() == Chart::NoSymbol)
        return;
    // An automatic fill takes the set's colour, and an automatic edge the fill.
    const ChartColour fill = dataSet.SymbolFill() == Chart::AutoColour ? dataSet.DataColour() : dataSet.SymbolFill();
    const ChartColour edge = dataSet.SymbolEdge() == Chart::AutoColour ? fill : dataSet.SymbolEdge();
    const QColor fillColour = m_colours.ToQColor(fill);
    const QColor edgeColour = m_colours.ToQColor(edge);
    for (int i = 0; i < dataSet.Count(); ++i)
    {
        QPointF pixel;
        // Symbols are drawn only when their centre lies inside the clip rectangle.
        if (PointPixel(layer, dataSet, i, pixel) && clip.contains(pixel))
            DrawChartSymbol(painter, pixel, dataSet.SymbolShape(), dataSet.SymbolSize(), fillColour, edgeColour,
                            dataSet.SymbolLineWidth());
    }
}

XYChart::BarGeometry XYChart::BarLayout(const ChartLayer& layer) const
{
    BarGeometry geometry;
    const int count = layer.PointCount();
    // By default each point gets an equal slot of the plot width. With x data and more than one
    // point, the slot is instead the smallest gap between distinct pixel positions.
    double slot = count > 0 ? m_plotArea.m_width / static_cast<double>(count) : 0;
    if (layer.HasXData() && count > 1)
    {
        std::vector<double> pixels;
        for (int i = 0; i < count; ++i)
            if (const double p = m_xAxis.Pixel(layer.XValue(i)); std::isfinite(p))
                pixels.push_back(p);
        std::sort(pixels.begin(), pixels.end());
        double smallest = 0;
        for (std::size_t i = 1; i < pixels.size(); ++i)
            if (pixels[i] - pixels[i - 1] > 1e-6 && (smallest == 0 || pixels[i] - pixels[i - 1] < smallest))
                smallest = pixels[i] - pixels[i - 1];
        if (smallest > 0)
            slot = smallest;
    }
    // A bar width set on the layer wins. TouchBar fills the slot, and a gap of 1 or more leaves 1
    // pixel. Otherwise the gap is a share of the slot: a slot of 40 and a gap of 0.2 give 32. Any
    // width is at least 1.
    if (layer.BarWidth() > 0)
        geometry.width = layer.BarWidth();
    else if (layer.BarGap() == Chart::TouchBar)
        geometry.width = slot;
    else if (layer.BarGap() >= 1)
        geometry.width = 1;
    else
        geometry.width = slot * (1 - std::max(0.0, layer.BarGap()));
    geometry.width = std::max(1.0, geometry.width);
    double base = 0;
    // Bars grow from zero, or from the axis end nearest zero when the axis lies wholly above or
    // below it; on a log axis they grow from its low end.
    if (m_yAxis.IsLog() || m_yAxis.Low() > 0)
        base = m_yAxis.Low();
    else if (m_yAxis.High() < 0)
        base = m_yAxis.High();
    geometry.base = m_yAxis.Pixel(base);
    return geometry;
}

QRectF XYChart::BarRect(const ChartLayer& layer, const BarGeometry& geometry, int dataSet, int, const QPointF& top) const
{
    // The bar's width is split among the layer's sets side by side, and set d takes the d-th slice
    // from the left of a bar centred on the point. For example, width 30, 3 sets and x 100 give
    // set 1 the span 95 to 105.
    const int sets = std::max(1, layer.DataSetCount());
    const double subWidth = geometry.width / sets;
    const double left = top.x() - geometry.width / 2 + dataSet * subWidth;
    // The rectangle runs between the point and the base, whichever is higher, so bars below the
    // base hang down.
    return QRectF(QPointF(left, std::min(top.y(), geometry.base)), QPointF(left + subWidth, std::max(top.y(), geometry.base)));
}

void XYChart::PaintBars(QPainter& painter, const ChartLayer& layer) const
{
    const QRectF clip = ClipRect();
    const BarGeometry geometry = BarLayout(layer);
    const QColor border = m_colours.ToQColor(layer.BarBorder());
    // Light factors other than 1 shade each bar across its width, from LightFrom at its left to
    // LightTo at its right.
    const bool shaded = layer.LightFrom() != 1 || layer.LightTo() != 1;
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int d = 0; d < layer.DataSetCount(); ++d)
    {
        const ChartDataSet& dataSet = *layer.GetDataSet(d);
        for (int i = 0; i < dataSet.Count(); ++i)
        {
            QPointF top;
            if (!PointPixel(layer, dataSet, i, top))
                continue;
            const QRectF bar = BarRect(layer, geometry, d, i, top).intersected(clip);
            if (bar.isEmpty())
                continue;
            const QColor colour = m_colours.ToQColor(layer.BarColour(dataSet, i));
            if (shaded)
            {
                QLinearGradient gradient(bar.left(), 0, bar.right(), 0);
                const double from = layer.LightFrom();
                const double to = layer.LightTo();
                // Stops where a channel reaches its cap, so that each channel
                // runs linearly up to 255 and stays there.
                std::vector<double> stops = {0.0, 1.0};
                for (int channel : {colour.red(), colour.green(), colour.blue()})
                    if (channel > 0 && to != from)
                        if (const double t = (255.0 / channel - from) / (to - from); t > 0 && t < 1)
                            stops.push_back(t);
                for (double t : stops)
                    gradient.setColorAt(t, ShadedColour(colour, from + t * (to - from)));
                painter.setBrush(gradient);
            }
            else
                painter.setBrush(colour);
            painter.setPen(border.alpha() > 0 ? QPen(border, 1) : QPen(Qt::NoPen));
            // With a border, the rectangle is inset by half a pixel so the 1-pixel pen lies on the
            // bar's own outer pixels.
            painter.drawRect(border.alpha() > 0 ? bar.adjusted(0.5, 0.5, -0.5, -0.5) : bar);
        }
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
}

void XYChart::PaintInterLine(QPainter& painter, const ChartLayer& layer) const
{
    const ChartDataSet* first = layer.FirstLine();
    const ChartDataSet* second = layer.SecondLine();
    const QColor colour = m_colours.ToQColor(layer.FillColour());
    if (!first || !second || colour.alpha() == 0)
        return;
    // The area runs along the first line forward and back along the second, so the polygon closes
    // the region between them. Each line needs at least 2 placeable points.
    QPolygonF area;
    for (int i = 0; i < first->Count(); ++i)
        if (QPointF p; PointPixel(*first->Layer(), *first, i, p))
            area << p;
    const int firstPoints = area.size();
    for (int i = second->Count() - 1; i >= 0; --i)
        if (QPointF p; PointPixel(*second->Layer(), *second, i, p))
            area << p;
    if (firstPoints < 2 || area.size() - firstPoints < 2)
        return;
    // The region is clipped as a polygon to the clip rectangle.
    const QPolygonF clipped = area.intersected(QPolygonF(ClipRect()));
    if (clipped.isEmpty())
        return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(clipped);
}

std::vector<ChartPlacedLabel> XYChart::LabelCandidates(const ChartLayer& layer) const
{
    std::vector<ChartPlacedLabel> candidates;
    const QRectF clip = ClipRect();
    for (const ChartCustomLabel& label : layer.CustomLabels())
    {
        const ChartDataSet* dataSet = layer.GetDataSet(label.dataSet);
        QPointF point;
        // A custom label is placed only when its set exists and its point can be placed inside the
        // clip rectangle.
        if (!dataSet || !PointPixel(layer, *dataSet, label.index, point) || !clip.contains(point))
            continue;
        // The anchor keeps 2 pixels clear of the symbol's edge, or of the point when there is no
        // symbol.
        const double gap = dataSet->SymbolShape() != Chart::NoSymbol ? dataSet->SymbolSize() / 2.0 + 2 : 2;
        const int alignment = label.box.Alignment();
        // The alignment, from 1 to 9, is read as a 3-by-3 grid of rows and columns. The anchor
        // moves right for column 0, left for column 2, up for row 0 and down for row 2. For
        // example, symbol size 8 and alignment 1 put it 6 pixels right and 6 up.
        const int row = (alignment - 1) / 3;
        const int column = (alignment - 1) % 3;
        const QPointF anchor(point.x() + (column == 0 ? gap : (column == 2 ? -gap : 0)),
                             point.y() + (row == 0 ? -gap : (row == 2 ? gap : 0)));
        candidates.push_back({&label, anchor, label.box.BoundingRect(anchor), &layer});
    }
    return candidates;
}

std::vector<ChartPlacedLabel> XYChart::ThinLabels(const std::vector<ChartPlacedLabel>& candidates) const
{
    // The marks' texts hold their room; then the labels of higher priority
    // claim theirs first, and a label is kept when it keeps kLabelGap pixels
    // from every text kept before it.
    std::vector<QRectF> claimed;
    const QRectF plot = m_plotArea.Rect();
    for (const ChartAxis* axis : {&m_xAxis, &m_yAxis})
        for (const auto& mark : axis->Marks())
            if (const QRectF text = axis->MarkTextRect(*mark, plot); !text.isEmpty())
                claimed.push_back(text);
    std::vector<std::size_t> order(candidates.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // The stable sort keeps candidates of equal priority in their given order, so earlier ones
    // claim room first.
    std::stable_sort(order.begin(), order.end(), [&candidates](std::size_t a, std::size_t b) {
        return candidates[a].label->priority > candidates[b].label->priority;
    });
    std::vector<bool> kept(candidates.size(), false);
    for (std::size_t i : order)
    {
        // A candidate widened by kLabelGap on every side must miss all claimed boxes. Once kept,
        // it claims only its own box.
        const QRectF room = candidates[i].box.adjusted(-kLabelGap, -kLabelGap, kLabelGap, kLabelGap);
        if (std::none_of(claimed.begin(), claimed.end(), [&room](const QRectF& box) { return box.intersects(room); }))
        {
            kept[i] = true;
            claimed.push_back(candidates[i].box);
        }
    }
    // The kept labels are returned in the candidates' order, not in priority order.
    std::vector<ChartPlacedLabel> placed;
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (kept[i])
            placed.push_back(candidates[i]);
    return placed;
}

std::vector<ChartPlacedLabel> XYChart::PlacedLabels(const ChartLayer& layer) const
{
    if (!IsCompact())
    {
        std::vector<ChartPlacedLabel> candidates = LabelCandidates(layer);
        // Outside compact form, each layer's labels are thinned on their own, and only when the
        // layer asks for it.
        return layer.LabelThinning() ? ThinLabels(candidates) : candidates;
    }
    // The compact form thins the labels of every layer together, those of
    // the layers on top first among labels of one priority.
    std::vector<ChartPlacedLabel> candidates;
    const std::vector<ChartLayer*> order = DrawingOrder();
    // Going back through the drawing order puts the topmost layer's candidates first. Every call
    // thins all layers the same way, whatever LabelThinning says, then keeps this layer's share.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
    {
        std::vector<ChartPlacedLabel> own = LabelCandidates(**it);
        candidates.insert(candidates.end(), own.begin(), own.end());
    }
    std::vector<ChartPlacedLabel> placed;
    for (const ChartPlacedLabel& kept : ThinLabels(candidates))
        if (kept.layer == &layer)
            placed.push_back(kept);
    return placed;
}

void XYChart::PaintLabels(QPainter& painter, const ChartLayer& layer) const
{
    for (const ChartPlacedLabel& placed : PlacedLabels(layer))
        placed.label->box.Draw(painter, placed.anchor, m_colours);
}

void XYChart::PaintContent(QPainter& painter)
{
    PaintPlotBackground(painter);
    const QRectF plot = m_plotArea.Rect();
    // Marks behind the data come first and those in front after it.
    m_xAxis.PaintMarks(painter, plot, m_colours, false);
    m_yAxis.PaintMarks(painter, plot, m_colours, false);
    if (HasPlotArea())
    {
        for (const ChartLayer* layer : DrawingOrder())
        {
            switch (layer->GetKind())
            {
            case ChartLayer::Kind::Bar:
                PaintBars(painter, *layer);
                break;
            case ChartLayer::Kind::InterLine:
                PaintInterLine(painter, *layer);
                break;
            default:
                for (int d = 0; d < layer->DataSetCount(); ++d)
                    PaintLineDataSet(painter, *layer, *layer->GetDataSet(d));
                break;
            }
            PaintLabels(painter, *layer);
        }
    }
    m_xAxis.PaintMarks(painter, plot, m_colours, true);
    m_yAxis.PaintMarks(painter, plot, m_colours, true);
    const QColor edge = m_colours.ToQColor(m_plotArea.m_edge);
    if (edge.alpha() > 0)
    {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(edge, 1));
        painter.setBrush(Qt::NoBrush);
        // The rectangle is shrunk by one so the 1-pixel line falls on the plot's last row and
        // column.
        painter.drawRect(plot.adjusted(0, 0, -1, -1));
        painter.setRenderHint(QPainter::Antialiasing, true);
    }
    m_xAxis.Paint(painter, plot, m_colours);
    m_yAxis.Paint(painter, plot, m_colours);
}

void XYChart::AddHotspots(std::vector<ChartHotspot>& hotspots, const QString& title, QPoint offset) const
{
    if (!HasPlotArea())
        return;
    const QRectF clip = ClipRect();
    for (const auto& layer : m_layers)
    {
        if (layer->IsToolTipDisabled() || layer->GetKind() == ChartLayer::Kind::InterLine)
            continue;
        // A layer's extra tooltip template replaces the chart's title for its points.
        const QString text = layer->ToolTipExtra().isEmpty() ? title : TitleOfTemplate(layer->ToolTipExtra());
        const BarGeometry geometry = layer->GetKind() == ChartLayer::Kind::Bar ? BarLayout(*layer) : BarGeometry();
        for (int d = 0; d < layer->DataSetCount(); ++d)
        {
            const ChartDataSet& dataSet = *layer->GetDataSet(d);
            for (int i = 0; i < dataSet.Count(); ++i)
            {
                QPointF pixel;
                if (!PointPixel(*layer, dataSet, i, pixel))
                    continue;
                QRectF area;
                if (layer->GetKind() == ChartLayer::Kind::Bar)
                    area = BarRect(*layer, geometry, d, i, pixel).intersected(clip);
                else if (clip.contains(pixel))
                {
                    // Other points get a square around the point, half as wide as the larger of
                    // kLinePointHotspot and half the symbol size. A symbol of size 9 gives a
                    // 10-pixel square.
                    const double half = dataSet.SymbolShape() != Chart::NoSymbol
                                            ? std::max(kLinePointHotspot, (dataSet.SymbolSize() + 1) / 2)
                                            : kLinePointHotspot;
                    area = QRectF(pixel.x() - half, pixel.y() - half, 2 * half, 2 * half);
                }
                if (area.isEmpty())
                    continue;
                ChartPointFields fields;
                fields.dataSetName = dataSet.DataName();
                fields.x = layer->XValue(i);
                fields.value = dataSet.Value(i);
                fields.index = i;
                fields.dataSet = dataSet.ChartIndex();
                fields.layerFields = &layer->ExtraFields();
                ChartHotspot hotspot;
                // The area is rounded out to whole pixels and moved by the offset.
                hotspot.area = area.toAlignedRect().translated(offset);
                hotspot.title = FillTemplate(text, fields);
                hotspot.dataSet = dataSet.ChartIndex();
                hotspot.index = i;
                hotspots.push_back(hotspot);
            }
        }
    }
}

std::vector<ChartLegendEntry> XYChart::LayerLegendEntries() const
{
    std::vector<ChartLegendEntry> entries;
    for (const auto& layer : m_layers)
    {
        if (!layer->InLegend())
            continue;
        for (int d = 0; d < layer->DataSetCount(); ++d)
        {
            const ChartDataSet& dataSet = *layer->GetDataSet(d);
            if (dataSet.DataName().isEmpty())
                continue;
            ChartLegendEntry entry;
            entry.text = dataSet.DataName();
            entry.colour = dataSet.DataColour();
            // Bar layers show a box with no line; other layers show their line width and symbol.
            // Sets without a name are left out.
            entry.box = layer->GetKind() == ChartLayer::Kind::Bar;
            entry.lineWidth = entry.box ? 0 : (dataSet.LineWidth() >= 0 ? dataSet.LineWidth() : layer->LineWidth());
            entry.symbol = dataSet.SymbolShape();
            entry.symbolSize = dataSet.SymbolSize();
            entry.symbolFill = dataSet.SymbolFill();
            entry.symbolEdge = dataSet.SymbolEdge();
            entries.push_back(entry);
        }
    }
    return entries;
}
