/*
 * Holds the data sets and layers that an XYChart draws, and paints their point symbols. Each data
 * set copies its values. A layer owns its data sets and registers each new one with its chart. It
 * also keeps label, tool-tip, bar and inter-line settings for the drawing code to read back, and
 * maps point indices to x values. XValue, PointCount, NearestXValue and XIndexOf share one rule: x
 * data, when set, decides both the x values and how many points there are. DrawChartSymbol turns a
 * shape code into QPainter calls.
 */
#include "charts/ChartLayer.h"

#include "charts/XYChart.h"

#include <QPainter>
#include <QPolygonF>
#include <QRadialGradient>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <limits>

// The values are copied, so the caller's span need not outlive the data set.
ChartDataSet::ChartDataSet(ChartLayer* layer, std::span<const double> values, ChartColour colour,
                           const QString& name)
    : m_layer(layer), m_values(values.begin(), values.end()), m_colour(colour), m_name(name)
{
}

void ChartDataSet::SetDataSymbol(int shape, int size, ChartColour fill, ChartColour edge, int lineWidth)
{
    m_symbol = shape;
    // A negative size is kept as 0, which DrawChartSymbol then draws as nothing.
    m_symbolSize = std::max(0, size);
    m_symbolFill = fill;
    m_symbolEdge = edge;
    m_symbolLineWidth = lineWidth;
}

double ChartDataSet::Value(int i) const
{
    return i >= 0 && i < Count() ? m_values[static_cast<std::size_t>(i)] : Chart::NoValue;
}

ChartLayer::ChartLayer(XYChart* chart, Kind kind) : m_chart(chart), m_kind(kind)
{
    m_labelStyle.SetAlignment(2);
}

ChartDataSet* ChartLayer::AddDataSet(std::span<const double> values, ChartColour colour, const QString& name)
{
    // Each data set is held by unique_ptr, so the pointer returned and registered with the chart
    // stays valid as more sets are added. Without a chart, the set is only kept by the layer.
    m_dataSets.push_back(std::make_unique<ChartDataSet>(this, values, colour, name));
    ChartDataSet* dataSet = m_dataSets.back().get();
    if (m_chart)
        m_chart->RegisterDataSet(dataSet);
    return dataSet;
}

ChartDataSet* ChartLayer::GetDataSet(int i) const
{
    return i >= 0 && i < DataSetCount() ? m_dataSets[static_cast<std::size_t>(i)].get() : nullptr;
}

void ChartLayer::SetToolTipTemplate(const QString& url, const QString& query, const QString& extra)
{
    m_url = url;
    // "{none}" clears the extra text, and query is not stored.
    m_extra = extra == QLatin1String("{none}") ? QString() : extra;
    Q_UNUSED(query);
}

ChartTextBox& ChartLayer::SetDataLabelStyle(const QString& font, double size, ChartColour colour, double angle)
{
    // An empty font falls back to Arial and a size of zero or less to 8.
    m_labelStyle.SetFont(font.isEmpty() ? QStringLiteral("Arial") : font, size > 0 ? size : 8);
    m_labelStyle.SetFontColour(colour);
    m_labelStyle.SetAngle(angle);
    return m_labelStyle;
}

ChartTextBox& ChartLayer::AddCustomDataLabel(int dataSet, int index, const QString& text, const QString& font,
                                             double size, ChartColour colour)
{
    // The label starts as a copy of the current label style, so a later SetDataLabelStyle call
    // leaves it unchanged.
    ChartCustomLabel label{dataSet, index, m_labelStyle};
    label.box.SetText(text);
    // The font is replaced only when a font or a size is given, and the missing part comes from
    // the style. The colour is always set.
    if (!font.isEmpty() || size > 0)
        label.box.SetFont(font.isEmpty() ? m_labelStyle.FontName() : font, size > 0 ? size : m_labelStyle.FontSize());
    label.box.SetFontColour(colour);
    m_labels.push_back(label);
    return m_labels.back().box;
}

void ChartLayer::SetCustomLabelPriority(int dataSet, int index, int priority)
{
    // Every label at the point is changed, and none changes if no label matches.
    for (ChartCustomLabel& label : m_labels)
        if (label.dataSet == dataSet && label.index == index)
            label.priority = priority;
}

void ChartLayer::MoveToFront()
{
    if (m_chart)
        m_front = m_chart->NextFrontOrder();
}

double ChartLayer::XValue(int i) const
{
    if (m_x.empty())
        return i;
    return i >= 0 && i < static_cast<int>(m_x.size()) ? m_x[static_cast<std::size_t>(i)] : Chart::NoValue;
}

int ChartLayer::PointCount() const
{
    // The longest data set, capped by the x data's length: sets of 5 and 8 values with 6 x values
    // give 6.
    int count = 0;
    for (const auto& dataSet : m_dataSets)
        count = std::max(count, dataSet->Count());
    if (!m_x.empty())
        count = std::min(count, static_cast<int>(m_x.size()));
    return count;
}

double ChartLayer::NearestXValue(double pixelX) const
{
    double best = Chart::NoValue;
    double bestDistance = std::numeric_limits<double>::infinity();
    // Points with NoValue x or a non-finite pixel are skipped. With strict <, a tie keeps the
    // earlier point, and no usable point leaves NoValue.
    const int count = m_x.empty() ? PointCount() : static_cast<int>(m_x.size());
    for (int i = 0; i < count; ++i)
    {
        const double x = XValue(i);
        if (Chart::IsNoValue(x))
            continue;
        const double pixel = m_chart->XPixel(x);
        if (std::isfinite(pixel) && std::abs(pixel - pixelX) < bestDistance)
            bestDistance = std::abs(pixel - pixelX), best = x;
    }
    return best;
}

int ChartLayer::XIndexOf(double x) const
{
    const int count = m_x.empty() ? PointCount() : static_cast<int>(m_x.size());
    for (int i = 0; i < count; ++i)
        if (std::abs(XValue(i) - x) <= 1e-9 * std::max(1.0, std::abs(x)))
            return i;
    return -1;
}

void ChartLayer::SetBarShading(ChartColour border, double lightFrom, double lightTo)
{
    m_barBorder = border;
    m_lightFrom = lightFrom;
    m_lightTo = lightTo;
}

ChartColour ChartLayer::BarColour(const ChartDataSet& dataSet, int i) const
{
    // In a multi-colour layer, a bar past the end of the colour list takes the data set's colour.
    if (!m_barColours.empty())
        return i >= 0 && i < static_cast<int>(m_barColours.size()) ? m_barColours[static_cast<std::size_t>(i)]
                                                                   : dataSet.DataColour();
    return dataSet.DataColour();
}

void ChartLayer::SetInterLines(const ChartDataSet* first, const ChartDataSet* second, ChartColour colour)
{
    m_first = first;
    m_second = second;
    m_fill = colour;
}

void DrawChartSymbol(QPainter& painter, const QPointF& centre, int shape, int size, const QColor& fill,
                     const QColor& edge, int lineWidth)
{
    if (shape == Chart::NoSymbol || size <= 0)
        return;
    const double r = size / 2.0;
    // A transparent fill gives no brush. The edge is drawn only when it is visible and its width
    // is positive.
    painter.setBrush(fill.alpha() > 0 ? QBrush(fill) : QBrush(Qt::NoBrush));
    painter.setPen(edge.alpha() > 0 && lineWidth > 0 ? QPen(edge, lineWidth) : QPen(Qt::NoPen));
    const double cx = centre.x();
    const double cy = centre.y();
    // Codes from 0x100000 to 0x1FFFFF draw "+" and those up to 0x2FFFFF draw "x". The low 20 bits
    // give the arm width in thousandths of the size: size 10 with 200 gives width 2, half-width 1,
    // and the width is never below 1 pixel.
    if (shape >= 0x100000 && shape < 0x300000)
    {
        // A cross: "+" or, turned by 45 degrees, "x".
        const double arm = std::max(1.0, size * ((shape & 0xFFFFF) / 1000.0)) / 2;
        QPolygonF cross;
        // The twelve corners outline the cross around the origin, and the transform then moves it
        // onto the centre.
        cross << QPointF(-arm, -r) << QPointF(arm, -r) << QPointF(arm, -arm) << QPointF(r, -arm) << QPointF(r, arm)
              << QPointF(arm, arm) << QPointF(arm, r) << QPointF(-arm, r) << QPointF(-arm, arm) << QPointF(-r, arm)
              << QPointF(-r, -arm) << QPointF(-arm, -arm);
        QTransform transform;
        transform.translate(cx, cy);
        if (shape >= 0x200000)
            transform.rotate(45);
        painter.drawPolygon(transform.map(cross));
        return;
    }
    switch (shape)
    {
    case Chart::SquareSymbol:
        painter.drawRect(QRectF(cx - r, cy - r, size, size));
        break;
    case Chart::DiamondSymbol:
        painter.drawPolygon(QPolygonF({QPointF(cx, cy - r), QPointF(cx + r, cy), QPointF(cx, cy + r), QPointF(cx - r, cy)}));
        break;
    case Chart::TriangleSymbol:
        painter.drawPolygon(QPolygonF({QPointF(cx, cy - r), QPointF(cx + r, cy + r), QPointF(cx - r, cy + r)}));
        break;
    case Chart::GlassSphereSymbol: {
        // The highlight sits up-left by a third of the radius. The gradient replaces the brush set
        // above, so the sphere is filled even when the fill colour is transparent.
        QRadialGradient gradient(QPointF(cx - r / 3, cy - r / 3), r);
        gradient.setColorAt(0, Qt::white);
        gradient.setColorAt(1, fill);
        painter.setBrush(gradient);
        painter.drawEllipse(centre, r, r);
        break;
    }
    // Any other shape code is drawn as a circle.
    default:
        painter.drawEllipse(centre, r, r);
        break;
    }
}
