/*
 * Draws a three-dimensional scatter chart: groups of points in a box whose sides are the x, y and
 * z axes, projected to the screen through the rotation, elevation and twist angles. Layout first
 * lays out each axis over its side from the range of all groups' values, then checks that every
 * axis text lies inside the chart and clear of the titles and legend; if any does not, or a
 * requested side is too small, LayoutCompact shrinks and re-centres the box. A data value reaches
 * the screen through ToBox (axis pixel minus half the side, so the box is centred on the origin)
 * and then ProjectBox, while BoxDepth orders the drawing. AllAxisTexts places the labels and
 * titles the same way for layout, text places and painting. PaintContent draws the far walls, then
 * the points from far to near, then the axes and their texts on top.
 */
#include "charts/ThreeDScatterChart.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace
{

// With a symbol the half side is the larger of this and half the symbol size rounded up: a size of
// 11 gives a 12 by 12 pixel hotspot, one of 3 keeps 6 by 6.
constexpr int kScatter3DHotspot = 3;    // half the side of a point's hotspot without a symbol
constexpr int kScatter3DTickLength = 3;
constexpr int kScatter3DLabelGap = 4;
// The title sits this far beyond the tick, the label gap and the widest label's extent along the
// outward direction.
constexpr int kScatter3DTitleGap = 8;

double ViewRadians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

// A value that fails this gives a NaN box offset, so its point projects to NaN and is left out of
// painting and hotspots.
bool IsPlaceable3D(double value)
{
    return !Chart::IsNoValue(value) && std::isfinite(value);
}

// Whether two texts' rectangles share pixels (a shared edge is not enough).
bool Overlap(const QRectF& a, const QRectF& b)
{
    // Rectangles (0,0,10,10) and (10,0,10,10) meet in a zero-width strip, which does not count.
    const QRectF both = a.intersected(b);
    return both.width() > 0 && both.height() > 0;
}

bool IsProjected(const QPointF& p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// A unit vector along v; straight down for a null vector.
QPointF ScreenUnitVector(const QPointF& v)
{
    const double length = std::hypot(v.x(), v.y());
    // Screen y grows downwards, so (0, 1) points down the image.
    return length > 1e-9 ? v / length : QPointF(0, 1);
}

// The anchor of a box of the size centred so that it lies beyond point along
// direction, just clear of it.
QPointF BoxBeyondPoint(const QPointF& point, const QPointF& direction, const QSizeF& size, double gap)
{
    // For a box centred on the returned point, each half size is scaled by the direction's
    // component: direction (1, 0), size 40 by 12 and gap 7 put the centre 27 pixels to the right,
    // so the box's left edge is 7 pixels clear.
    return point + direction * gap + QPointF(direction.x() * size.width() / 2, direction.y() * size.height() / 2);
}

}  // namespace

// --- Group

ThreeDScatterGroup::ThreeDScatterGroup(std::span<const double> x, std::span<const double> y,
                                       std::span<const double> z, const QString& name, int symbol, int size,
                                       ChartColour fill, ChartColour edge, int dataSetIndex)
    : m_x(x.begin(), x.end()),
      m_y(y.begin(), y.end()),
      m_z(z.begin(), z.end()),
      m_name(name),
      m_symbol(symbol),
      m_size(std::max(0, size)),
      m_fill(fill),
      m_edge(edge),
      m_dataSetIndex(dataSetIndex)
{
}

// --- Chart

ThreeDScatterChart::ThreeDScatterChart(int width, int height, ChartColour background, ChartColour edge,
                                       int raised)
    : BaseChart(width, height, background, edge, raised),
      m_centreX(width / 2),
      m_centreY(height / 2),
      m_xWidth(std::min(width, height) / 2),
      m_yDepth(std::min(width, height) / 2),
      m_zHeight(height * 2 / 5),
      m_setCentreX(m_centreX),
      m_setCentreY(m_centreY),
      m_setXWidth(m_xWidth),
      m_setYDepth(m_yDepth),
      m_setZHeight(m_zHeight)
{
}

ThreeDScatterChart::~ThreeDScatterChart() = default;

// Sets both the working geometry and the requested one; Layout restores the working values from
// the requested ones on each call, so a compact shrink never carries over into the next layout.
// Negative sides become 0.
void ThreeDScatterChart::SetPlotRegion(int centreX, int centreY, int xWidth, int yDepth, int zHeight)
{
    m_centreX = m_setCentreX = centreX;
    m_centreY = m_setCentreY = centreY;
    m_xWidth = m_setXWidth = std::max(0, xWidth);
    m_yDepth = m_setYDepth = std::max(0, yDepth);
    m_zHeight = m_setZHeight = std::max(0, zHeight);
}

ThreeDScatterGroup* ThreeDScatterChart::AddScatterGroup(std::span<const double> x, std::span<const double> y,
                                                        std::span<const double> z, const QString& name,
                                                        int symbol, int size, ChartColour fill, ChartColour edge)
{
    // Only groups asking for the automatic colour advance the counter, so automatic colours follow
    // one another without gaps.
    if (fill == Chart::AutoColour)
        fill = AutoChartColour(m_autoColours++);
    // The data-set index is the group count before the push, that is, the group's position in
    // m_groups.
    m_groups.push_back(
        std::make_unique<ThreeDScatterGroup>(x, y, z, name, symbol, size, fill, edge, GroupCount()));
    return m_groups.back().get();
}

ThreeDScatterGroup* ThreeDScatterChart::GetGroup(int i) const
{
    // An index out of range gives nullptr.
    return i >= 0 && i < GroupCount() ? m_groups[static_cast<std::size_t>(i)].get() : nullptr;
}

void ThreeDScatterChart::Layout()
{
    // LayoutCompact overwrites the centre and sides and sets compact flags, so both are reset here
    // to make each layout start from the requested region.
    SetCompact(false);
    for (ChartAxis* axis : {&m_xAxis, &m_yAxis, &m_zAxis})
        axis->SetCompact(false);
    m_centreX = m_setCentreX;
    m_centreY = m_setCentreY;
    m_xWidth = m_setXWidth;
    m_yDepth = m_setYDepth;
    m_zHeight = m_setZHeight;
    LayoutAxes();
    // The axes were laid out first, so the compact layout begins from axes sized to the requested
    // sides.
    if (std::min({m_setXWidth, m_setYDepth, m_setZHeight}) < kUsableSide)
    {
        LayoutCompact();
        return;
    }
    // The axes' texts inside the chart, clear of the titles and the legend.
    std::vector<QRectF> others;
    // The base class's places only (titles, legend): this class's override would add the axis
    // texts themselves, and each would overlap itself.
    for (const ChartTextPlace& place : BaseChart::TextPlaces())
        others.push_back(place.rect);
    const QRectF whole(0, 0, Width(), Height());
    for (const PlacedText& text : AllAxisTexts())
    {
        const QRectF rect = text.box.TextRect(text.anchor);
        // One text outside the image, or over a title or the legend, is enough to switch the whole
        // chart to compact.
        if (!whole.contains(rect) ||
            std::any_of(others.begin(), others.end(), [&rect](const QRectF& other) { return Overlap(rect, other); }))
        {
            LayoutCompact();
            return;
        }
    }
}

void ThreeDScatterChart::LayoutCompact()
{
    SetCompact(true);
    for (ChartAxis* axis : {&m_xAxis, &m_yAxis, &m_zAxis})
        axis->SetCompact(true);
    // The room under the titles; the box's sides in the default box's
    // proportions (its height four fifths of its width and depth).
    constexpr double kMargin = 4;
    constexpr double kHeightShare = 0.8;
    // The 2 pixels keep a gap between the titles and the drawing.
    const double top = kCompactTitleTop + (TitleCount() > 0 ? CompactTitlesHeight() + 2 : 0);
    // The bottom is kept at least a pixel below the top, so the room never has a negative height.
    const QRectF room(QPointF(kMargin, top), QPointF(Width() - kMargin, std::max(top + 1, Height() - kMargin)));
    // Width and depth take the side and the height four fifths of it, each at least 1 pixel; the
    // axes are laid out again because their ticks and labels depend on the sides.
    const auto applySide = [this](double side) {
        m_xWidth = m_yDepth = std::max(1, static_cast<int>(side));
        m_zHeight = std::max(1, static_cast<int>(side * kHeightShare));
        LayoutAxes();
    };
    // The box's picture grows with its side, the texts around it hardly:
    // the side is scaled to what the texts leave of the room, until the
    // drawing fits.
    constexpr int kPasses = 8;
    // The first guess is half the room's shorter side.
    double side = std::max(1.0, std::min(room.width(), room.height()) / 2);
    for (int pass = 0; pass < kPasses; ++pass)
    {
        applySide(side);
        const QRectF drawn = DrawnBounds();
        const QRectF box = BoxCorners().boundingRect();
        // What the texts take is the drawing's size less the box's; scale is how far the box may
        // grow or shrink into what is left. Room 300 wide, drawing 360 and box 240: texts take
        // 120, the box may be 180, scale 0.75.
        const double scale =
            std::min((room.width() - (drawn.width() - box.width())) / std::max(1.0, box.width()),
                     (room.height() - (drawn.height() - box.height())) / std::max(1.0, box.height()));
        const bool fits = drawn.width() <= room.width() && drawn.height() <= room.height();
        // It stops once the drawing fits and less than 5% growth remains; otherwise the last of
        // the eight passes stands, fitting or not. A scale above 1 grows the side, and the floor
        // of 0.1 limits a shrink to tenfold per pass.
        if (fits && scale < 1.05)
            break;
        side = std::max(1.0, std::floor(side * std::max(0.1, scale)));
    }
    // The drawing in the middle of the room.
    const QRectF drawn = DrawnBounds();
    // Moving the centre moves everything ProjectBox draws, so no new layout is needed; the shift
    // is rounded to whole pixels.
    m_centreX += static_cast<int>(std::lround(room.center().x() - drawn.center().x()));
    m_centreY += static_cast<int>(std::lround(room.center().y() - drawn.center().y()));
}

QPolygonF ThreeDScatterChart::BoxCorners() const
{
    QPolygonF corners;
    // The eight corners at plus or minus half of each side.
    for (const double x : {-0.5, 0.5})
        for (const double y : {-0.5, 0.5})
            for (const double z : {-0.5, 0.5})
                corners << ProjectBox({x * m_xWidth, y * m_yDepth, z * m_zHeight});
    return corners;
}

QRectF ThreeDScatterChart::DrawnBounds() const
{
    // The box's corners, as far out as the largest symbol reaches past them.
    int symbol = 0;
    for (const auto& group : m_groups)
        if (group->SymbolShape() != Chart::NoSymbol)
            symbol = std::max(symbol, group->SymbolSize());
    // A symbol of size 9 reaches 5 pixels past a corner; groups without a symbol shape add
    // nothing.
    const double reach = (symbol + 1) / 2.0;
    QRectF drawn = BoxCorners().boundingRect().adjusted(-reach, -reach, reach, reach);
    for (const PlacedText& text : AllAxisTexts())
        drawn |= text.box.TextRect(text.anchor);
    return drawn;
}

std::vector<ChartTextPlace> ThreeDScatterChart::TextPlaces() const
{
    std::vector<ChartTextPlace> places = BaseChart::TextPlaces();
    // The axis texts are added with their own kinds, after the titles and legend.
    for (const PlacedText& text : AllAxisTexts())
        places.push_back({text.title ? ChartTextPlace::Kind::AxisTitle : ChartTextPlace::Kind::AxisLabel,
                          text.box.Text(), text.box.TextRect(text.anchor)});
    return places;
}

void ThreeDScatterChart::LayoutAxes()
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    double low[3] = {inf, inf, inf};
    double high[3] = {-inf, -inf, -inf};
    const ChartAxis* axes[3] = {&m_xAxis, &m_yAxis, &m_zAxis};
    for (const auto& group : m_groups)
        for (int i = 0; i < group->Count(); ++i)
        {
            const double values[3] = {group->X(i), group->Y(i), group->Z(i)};
            // Values that cannot be placed, and values not above 0 on a log axis, are left out of
            // that axis's range.
            for (int a = 0; a < 3; ++a)
                if (IsPlaceable3D(values[a]) && (!axes[a]->IsLog() || values[a] > 0))
                    low[a] = std::min(low[a], values[a]), high[a] = std::max(high[a], values[a]);
        }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const int sides[3] = {m_xWidth, m_yDepth, m_zHeight};
    ChartAxis* layout[3] = {&m_xAxis, &m_yAxis, &m_zAxis};
    for (int a = 0; a < 3; ++a)
    {
        // With no values low stays at infinity above high, and the axis is given NaN for both
        // ends.
        const bool any = low[a] <= high[a];
        layout[a]->Layout(0, sides[a], any ? low[a] : nan, any ? high[a] : nan, 0);
    }
}

double ThreeDScatterChart::AxisOffset(const ChartAxis& axis, double value, double side)
{
    if (!IsPlaceable3D(value))
        return std::numeric_limits<double>::quiet_NaN();
    // The axis's pixel runs over 0..side; subtracting half the side centres it, so on a side of
    // 200 a pixel of 150 gives 50.
    return axis.Pixel(value) - side / 2;
}

ThreeDScatterChart::Box ThreeDScatterChart::ToBox(double x, double y, double z) const
{
    return {AxisOffset(m_xAxis, x, m_xWidth), AxisOffset(m_yAxis, y, m_yDepth), AxisOffset(m_zAxis, z, m_zHeight)};
}

QPointF ThreeDScatterChart::ProjectBox(const Box& box) const
{
    // The box is turned about its vertical axis by the rotation, tilted by the elevation (up mixes
    // z with depth; at elevation 0 up is z), then turned in the screen's plane by the twist; the
    // result is flipped because screen y grows downwards.
    const double rotation = ViewRadians(m_rotation);
    const double elevation = ViewRadians(m_elevation);
    const double twist = ViewRadians(m_twist);
    const double across = box.x * std::cos(rotation) - box.y * std::sin(rotation);
    const double depth = box.x * std::sin(rotation) + box.y * std::cos(rotation);
    const double up = box.z * std::cos(elevation) + depth * std::sin(elevation);
    const double screenX = across * std::cos(twist) - up * std::sin(twist);
    const double screenUp = across * std::sin(twist) + up * std::cos(twist);
    return QPointF(m_centreX + screenX, m_centreY - screenUp);
}

double ThreeDScatterChart::BoxDepth(const Box& box) const
{
    const double rotation = ViewRadians(m_rotation);
    const double elevation = ViewRadians(m_elevation);
    const double depth = box.x * std::sin(rotation) + box.y * std::cos(rotation);
    // Greater depth is further away: points are painted in descending depth and the walls stand on
    // the side of greater depth. At a positive elevation higher points are nearer.
    return depth * std::cos(elevation) - box.z * std::sin(elevation);
}

QPointF ThreeDScatterChart::project(double x, double y, double z) const
{
    return ProjectBox(ToBox(x, y, z));
}

double ThreeDScatterChart::Depth(double x, double y, double z) const
{
    return BoxDepth(ToBox(x, y, z));
}

void ThreeDScatterChart::PaintWalls(QPainter& painter) const
{
    const double hx = m_xWidth / 2.0;
    const double hy = m_yDepth / 2.0;
    const double hz = m_zHeight / 2.0;
    // The walls stand on the far sides of the box.
    const double backX = BoxDepth({hx, 0, 0}) >= BoxDepth({-hx, 0, 0}) ? hx : -hx;
    const double backY = BoxDepth({0, hy, 0}) >= BoxDepth({0, -hy, 0}) ? hy : -hy;
    const QColor grid = m_colours.ToQColor(m_gridColour);
    auto line = [&](const Box& a, const Box& b) { painter.drawLine(ProjectBox(a), ProjectBox(b)); };
    // Only major ticks with a finite pixel get grid lines.
    auto tickOffsets = [](const ChartAxis& axis, double side) {
        std::vector<double> offsets;
        for (const ChartTick& tick : axis.Ticks())
            if (const double p = axis.Pixel(tick.value); tick.major && std::isfinite(p))
                offsets.push_back(p - side / 2);
        return offsets;
    };
    const std::vector<double> xs = tickOffsets(m_xAxis, m_xWidth);
    const std::vector<double> ys = tickOffsets(m_yAxis, m_yDepth);
    const std::vector<double> zs = tickOffsets(m_zAxis, m_zHeight);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    // A fully transparent grid colour draws no grid lines.
    if (grid.alpha() > 0)
    {
        painter.setPen(ChartLinePen(m_colours, m_gridColour, 1));
        for (double x : xs)
        {
            line({x, -hy, -hz}, {x, hy, -hz});    // floor
            line({x, backY, -hz}, {x, backY, hz});  // the y wall
        }
        for (double y : ys)
        {
            line({-hx, y, -hz}, {hx, y, -hz});
            line({backX, y, -hz}, {backX, y, hz});
        }
        for (double z : zs)
        {
            line({-hx, backY, z}, {hx, backY, z});
            line({backX, -hy, z}, {backX, hy, z});
        }
    }
    // The box's outline: the floor, the walls' edges.
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    QPolygonF floor;
    floor << ProjectBox({-hx, -hy, -hz}) << ProjectBox({hx, -hy, -hz}) << ProjectBox({hx, hy, -hz})
          << ProjectBox({-hx, hy, -hz});
    painter.drawPolygon(floor);
    line({-hx, backY, hz}, {hx, backY, hz});
    line({backX, -hy, hz}, {backX, hy, hz});
    line({backX, backY, -hz}, {backX, backY, hz});
    line({-backX, backY, -hz}, {-backX, backY, hz});
    line({backX, -backY, -hz}, {backX, -backY, hz});
    painter.restore();
}

// which is 0 for x, 1 for y and any other value for z; offset is along that axis from the box's
// centre.
ThreeDScatterChart::Box ThreeDScatterChart::AxisPoint(int which, double offset) const
{
    // The x axis along the floor's front edge, the y axis along its front
    // side, the z axis up the near corner of the y wall.
    const double hx = m_xWidth / 2.0;
    const double hy = m_yDepth / 2.0;
    const double hz = m_zHeight / 2.0;
    const double backX = BoxDepth({hx, 0, 0}) >= BoxDepth({-hx, 0, 0}) ? hx : -hx;
    const double backY = BoxDepth({0, hy, 0}) >= BoxDepth({0, -hy, 0}) ? hy : -hy;
    switch (which)
    {
    case 0:
        return {offset, -backY, -hz};
    case 1:
        return {-backX, offset, -hz};
    default:
        return {-backX, backY, offset};
    }
}

QPointF ThreeDScatterChart::AxisOutward(int which) const
{
    const QPointF centre = ProjectBox({0, 0, 0});
    const QPointF middle = ProjectBox(AxisPoint(which, 0));
    // The z axis pushes its texts only sideways, so its labels sit left or right of it; the other
    // axes push theirs straight away from the box's centre.
    return ScreenUnitVector(which == 2 ? QPointF(middle.x() - centre.x(), 0) : middle - centre);
}

std::vector<ThreeDScatterChart::PlacedText> ThreeDScatterChart::AllAxisTexts() const
{
    // The x and z axes first: where the y axis's labels run into theirs
    // (near the box's front corners, in a small box) the y axis's give way.
    std::vector<PlacedText> texts;
    std::vector<QRectF> taken;
    // taken is shared, so the texts of each axis are checked against those of the axes placed
    // before it.
    const std::pair<const ChartAxis*, int> order[] = {{&m_xAxis, 0}, {&m_zAxis, 2}, {&m_yAxis, 1}};
    for (const auto& [axis, which] : order)
    {
        std::vector<PlacedText> own = AxisTexts(*axis, which, taken);
        texts.insert(texts.end(), own.begin(), own.end());
    }
    return texts;
}

std::vector<ThreeDScatterChart::PlacedText> ThreeDScatterChart::AxisTexts(const ChartAxis& axis, int which,
                                                                          std::vector<QRectF>& taken) const
{
    std::vector<PlacedText> texts;
    const double sides[3] = {static_cast<double>(m_xWidth), static_cast<double>(m_yDepth),
                             static_cast<double>(m_zHeight)};
    const double hy = m_yDepth / 2.0;
    const double backY = BoxDepth({0, hy, 0}) >= BoxDepth({0, -hy, 0}) ? hy : -hy;
    const QPointF outward = AxisOutward(which);
    ChartTextBox label = axis.ShownLabelStyle();
    label.SetAlignment(5);
    double extent = 0;
    for (const ChartTick& tick : axis.Ticks())
    {
        const double p = axis.Pixel(tick.value);
        if (!std::isfinite(p) || !tick.major || tick.label.isEmpty())
            continue;
        // The y axis leaves the front corner's label to the x axis.
        if (which == 1 && std::abs(p - sides[1] / 2 + backY) < 0.5)
            continue;
        label.SetText(tick.label);
        const QSizeF size = label.Size();
        const QPointF point = ProjectBox(AxisPoint(which, p - sides[which] / 2));
        const QPointF anchor = BoxBeyondPoint(point, outward, size, kScatter3DTickLength + kScatter3DLabelGap);
        const QRectF rect = label.TextRect(anchor);
        // The label's size along the outward direction; the largest over all labels, dropped ones
        // included, sets how far the title stands off.
        extent = std::max(extent, std::abs(outward.x()) * size.width() + std::abs(outward.y()) * size.height());
        // A label is dropped when it overlaps a text of an earlier axis or the chart; labels of
        // one axis are not tested against each other, as taken grows only after the loop.
        if (std::any_of(taken.begin(), taken.end(), [&rect](const QRectF& other) { return Overlap(rect, other); }))
            continue;
        texts.push_back({label, anchor});
    }
    for (const PlacedText& text : texts)
        taken.push_back(text.box.TextRect(text.anchor));
    if (!axis.Title().Text().isEmpty())
    {
        ChartTextBox title = axis.ShownTitle();
        title.SetAlignment(5);
        QSizeF size = title.Size();
        // The z title is turned upright and its size swapped, so that its placement uses the
        // turned footprint.
        if (which == 2)
        {
            title.SetAngle(90);
            size.transpose();
        }
        // With an extent of 30 the title's centre is 3 + 4 + 30 + 8 = 45 pixels plus half its size
        // beyond the axis's middle.
        const double gap = kScatter3DTickLength + kScatter3DLabelGap + extent + kScatter3DTitleGap;
        texts.push_back({title, BoxBeyondPoint(ProjectBox(AxisPoint(which, 0)), outward, size, gap), true});
        taken.push_back(texts.back().box.TextRect(texts.back().anchor));
    }
    return texts;
}

void ThreeDScatterChart::PaintAxis(QPainter& painter, const ChartAxis& axis, int which) const
{
    const double sides[3] = {static_cast<double>(m_xWidth), static_cast<double>(m_yDepth),
                             static_cast<double>(m_zHeight)};
    const QPointF outward = AxisOutward(which);
    const QColor axisColour = m_colours.ToQColor(axis.AxisColour());
    painter.save();
    painter.setPen(QPen(axisColour, 1));
    // A transparent axis colour draws neither the line nor the ticks; major ticks are 3 pixels
    // long, minor ticks 1.
    if (axisColour.alpha() > 0)
    {
        painter.drawLine(ProjectBox(AxisPoint(which, -sides[which] / 2)),
                         ProjectBox(AxisPoint(which, sides[which] / 2)));
        for (const ChartTick& tick : axis.Ticks())
        {
            const double p = axis.Pixel(tick.value);
            if (!std::isfinite(p))
                continue;
            const QPointF point = ProjectBox(AxisPoint(which, p - sides[which] / 2));
            painter.drawLine(point, point + outward * (tick.major ? kScatter3DTickLength : 1));
        }
    }
    painter.restore();
}

void ThreeDScatterChart::PaintContent(QPainter& painter)
{
    PaintWalls(painter);
    // Points from the furthest to the nearest, each after its drop line.
    struct Item
    {
        const ThreeDScatterGroup* group;
        int index;
        double depth;
    };
    // Points whose projection is not finite are not drawn.
    std::vector<Item> items;
    for (const auto& group : m_groups)
        for (int i = 0; i < group->Count(); ++i)
            if (IsProjected(project(group->X(i), group->Y(i), group->Z(i))))
                items.push_back({group.get(), i, Depth(group->X(i), group->Y(i), group->Z(i))});
    // The furthest first, so nearer points cover further ones; the stable sort keeps group and
    // index order for equal depths.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
    // Drop lines run down to the z axis's low value.
    const double floor = m_zAxis.Low();
    for (const Item& item : items)
    {
        const ThreeDScatterGroup& group = *item.group;
        const double x = group.X(item.index);
        const double y = group.Y(item.index);
        const QPointF point = project(x, y, group.Z(item.index));
        const QColor drop = m_colours.ToQColor(group.DropLineColour());
        if (drop.alpha() > 0 && group.DropLineWidth() > 0)
        {
            QPointF top = point;
            QPointF base = project(x, y, floor);
            if (IsProjected(base))
            {
                // An upright line is drawn on a pixel column, so that it stays crisp.
                if (std::abs(base.x() - top.x()) < 1e-6)
                    top.setX(std::floor(top.x()) + 0.5), base.setX(top.x());
                painter.setPen(ChartLinePen(m_colours, group.DropLineColour(), group.DropLineWidth()));
                painter.drawLine(top, base);
            }
        }
        DrawChartSymbol(painter, point, group.SymbolShape(), group.SymbolSize(),
                        m_colours.ToQColor(group.SymbolFill()), m_colours.ToQColor(group.SymbolEdge()), 1);
    }
    // Axes and texts come after the points so that they are never covered.
    PaintAxis(painter, m_xAxis, 0);
    PaintAxis(painter, m_yAxis, 1);
    PaintAxis(painter, m_zAxis, 2);
    for (const PlacedText& text : AllAxisTexts())
        text.box.Draw(painter, text.anchor, m_colours);
}

void ThreeDScatterChart::AddHotspots(std::vector<ChartHotspot>& hotspots, const QString& title, QPoint offset) const
{
    for (const auto& group : m_groups)
    {
        const int half = group->SymbolShape() != Chart::NoSymbol
                             ? std::max(kScatter3DHotspot, (group->SymbolSize() + 1) / 2)
                             : kScatter3DHotspot;
        for (int i = 0; i < group->Count(); ++i)
        {
            const QPointF pixel = project(group->X(i), group->Y(i), group->Z(i));
            if (!IsProjected(pixel))
                continue;
            ChartPointFields fields;
            fields.dataSetName = group->Name();
            fields.x = group->X(i);
            // The y value goes in the value field; z has its own field.
            fields.value = group->Y(i);
            fields.z = group->Z(i);
            fields.index = i;
            fields.dataSet = group->DataSetIndex();
            ChartHotspot hotspot;
            // The square is rounded out to whole pixels and moved by offset, the chart's position
            // in the image.
            hotspot.area = QRectF(pixel.x() - half, pixel.y() - half, 2 * half, 2 * half).toAlignedRect().translated(offset);
            hotspot.title = FillTemplate(title, fields);
            hotspot.dataSet = group->DataSetIndex();
            hotspot.index = i;
            hotspots.push_back(hotspot);
        }
    }
}

std::vector<ChartLegendEntry> ThreeDScatterChart::LayerLegendEntries() const
{
    std::vector<ChartLegendEntry> entries;
    for (const auto& group : m_groups)
    {
        // A group without a name gets no legend entry.
        if (group->Name().isEmpty())
            continue;
        ChartLegendEntry entry;
        entry.text = group->Name();
        entry.colour = group->SymbolFill();
        entry.symbol = group->SymbolShape();
        entry.symbolSize = group->SymbolSize();
        entry.symbolFill = group->SymbolFill();
        entry.symbolEdge = group->SymbolEdge();
        entries.push_back(entry);
    }
    return entries;
}
