/*
 * Works out an axis's value range, ticks and labels, and draws the axis with its reference marks.
 * Layout must run first. It chooses low, high and step by kind: automatic through ChartAutoScale,
 * a linear range as set, a logarithmic range or a date range. MakeTicks then fills m_ticks. Pixel
 * and ValueAt map between values and pixels along m_start and m_length, less the margins, and
 * Texts, Paint and the mark methods all rely on that mapping. Mark labels are placed by
 * PlaceMarkLabel, so painting them and measuring their rectangles agree.
 */
#include "charts/ChartAxis.h"

#include "charts/ChartFormat.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

// Absorbs rounding in step arithmetic, so that 0.3 / 0.1 = 2.9999... still counts as 3 intervals.
constexpr double kAxisEpsilon = 1e-9;
constexpr int kAxisLabelGap = 2;
// The ground of a mark's text that stands inside the plot for want of room
// beyond it: white, a quarter see-through; and its padding left and right.
constexpr ChartColour kInsideMarkGround = 0x40FFFFFF;
constexpr int kInsideMarkPadding = 2;

// The smallest step of 1, 2 or 5 x 10^k that is at least value.
double NiceStepAtLeast(double value)
{
    if (!(value > 0) || !std::isfinite(value))
        return 1;
    // For 0.034 the power is 0.01, and 1 x 0.01 and 2 x 0.01 fall short, so the result is 0.05.
    // The epsilon lets a value a hair over a nice number, such as 2.0000000001, stay at 2.
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * power >= value * (1 - kAxisEpsilon))
            return factor * power;
    return 10 * power;
}

double NextNiceStep(double step)
{
    // Growing by 1.5 and rounding up walks the 1, 2, 5 series: 1 gives 2, 2 gives 5 and 5 gives
    // 10.
    return NiceStepAtLeast(step * 1.5);
}

// Decimals enough to write multiples of the step exactly.
int DecimalsOfStep(double step)
{
    // For 0.25, neither 0.25 nor 2.5 is whole, but 25 is, giving 2 decimals. The tolerance grows
    // with the scaled value, so large steps also pass. No more than 10 decimals are given.
    for (int decimals = 0; decimals < 10; ++decimals)
    {
        const double scaled = step * std::pow(10.0, decimals);
        if (std::abs(scaled - std::round(scaled)) < 1e-6 * std::max(1.0, scaled))
            return decimals;
    }
    return 10;
}

}  // namespace

ChartScale ChartAutoScale(double min, double max, double pixels, double tickSpacing, double affinity,
                          double topExtension, double bottomExtension, double minStep)
{
    // Non-finite input becomes a zero range, which the flat-data case below turns into 0..1.
    if (!std::isfinite(min) || !std::isfinite(max))
        min = 0, max = 0;
    if (min > max)
        std::swap(min, max);
    const bool allPositive = min >= 0;
    const bool allNegative = max <= 0;
    // Zero affinity pulls the axis to zero when the near end lies within that fraction of the far
    // one. With affinity 0.8, data from 70 to 100 gives 0..100, while data from 90 to 100 keeps
    // 90.
    if (min > 0 && min <= affinity * max)
        min = 0;
    else if (max < 0 && max >= affinity * min)
        max = 0;
    const double range = max - min;
    max += topExtension * range;
    min -= bottomExtension * range;
    // The extensions may not carry all-positive or all-negative data across zero.
    if (allPositive && min < 0)
        min = 0;
    if (allNegative && max > 0)
        max = 0;
    if (max == min)
    {
        if (min == 0)
            max = 1;
        else
        {
            // Flat data away from zero is spread by 10 percent each way, so 50 gives 45..55, and
            // the low end is clamped to zero for positive data.
            const double spread = std::abs(min) * 0.1;
            min = allPositive && min - spread < 0 ? 0 : min - spread;
            max += spread;
        }
    }
    // Data on both sides of 0 needs two intervals however short the axis.
    const double fewest = min < 0 && max > 0 ? 2.0 : 1.0;
    // The number of intervals is the usable pixels over the tick spacing, so 300 pixels at 30 each
    // give 10.
    const double intervals = std::max(fewest, std::floor(std::abs(pixels) / std::max(1.0, tickSpacing)));
    double step = NiceStepAtLeast(std::max((max - min) / intervals, minStep));
    ChartScale scale;
    // The step is widened until the range, rounded out to whole steps, fits the intervals; the
    // loop is bounded at 64 attempts. Data from 0 to 97 over 10 intervals gives step 10 and the
    // range 0..100.
    for (int attempt = 0; attempt < 64; ++attempt)
    {
        scale.step = step;
        scale.low = std::floor(min / step + kAxisEpsilon) * step;
        scale.high = std::ceil(max / step - kAxisEpsilon) * step;
        if (scale.high <= scale.low)
            scale.high = scale.low + step;
        if ((scale.high - scale.low) / step <= intervals + kAxisEpsilon)
            break;
        step = NextNiceStep(step);
    }
    return scale;
}

ChartMark::ChartMark(double value, ChartColour lineColour, const QString& text, const QString& font, double size)
    : m_value(value), m_lineColour(lineColour), m_label(text, font, size, Chart::AutoColour)
{
    // Alignment 9 is row 2, column 2 in PlaceMarkLabel's scheme, and the automatic font colour
    // there takes the line's colour.
    m_label.SetAlignment(9);
}

void ChartMark::SetMarkColours(ChartColour line, ChartColour text)
{
    m_lineColour = line;
    m_label.SetFontColour(text);
}

// The tick spacing is the number of pixels per interval that ChartAutoScale aims for.
ChartAxis::ChartAxis(bool vertical) : m_vertical(vertical), m_tickSpacing(vertical ? 30 : 50)
{
    m_labelStyle.SetFont(QStringLiteral("Arial"), 8);
    m_title.SetFont(QStringLiteral("Arial Bold"), 8);
}

ChartTextBox& ChartAxis::SetTitle(const QString& text, const QString& font, double size, ChartColour colour)
{
    // The whole title box is replaced, and a reference is returned so the caller can adjust it
    // further.
    m_title = ChartTextBox(text, font, size, colour);
    return m_title;
}

void ChartAxis::SetLinearScale(double low, double high, double step)
{
    m_kind = Kind::Linear;
    // A step of zero or less leaves the step to be chosen in Layout.
    m_setLow = low, m_setHigh = high, m_setStep = std::max(0.0, step);
}

void ChartAxis::SetLogScale(double low, double high)
{
    m_kind = Kind::Log;
    // A log scale never uses a step; its ticks are the factors of each decade.
    m_setLow = low, m_setHigh = high, m_setStep = 0;
}

void ChartAxis::SetDateScale(double low, double high, double majorStep, double minorStep)
{
    m_kind = Kind::Date;
    m_setLow = low, m_setHigh = high, m_setStep = std::max(0.0, majorStep), m_setMinorStep = std::max(0.0, minorStep);
}

void ChartAxis::SetLabelStyle(const QString& font, double size, ChartColour colour, double angle)
{
    m_labelStyle.SetFont(font, size);
    m_labelStyle.SetFontColour(colour);
    m_labelStyle.SetAngle(angle);
}

void ChartAxis::SetColours(ChartColour axis, ChartColour labels, ChartColour title, ChartColour ticks)
{
    m_axisColour = axis;
    m_labelStyle.SetFontColour(labels);
    m_title.SetFontColour(title);
    m_tickColour = ticks;
}

void ChartAxis::SetAutoScale(double topExtension, double bottomExtension, double zeroAffinity)
{
    m_topExtension = std::max(0.0, topExtension);
    m_bottomExtension = std::max(0.0, bottomExtension);
    m_zeroAffinity = zeroAffinity;
}

ChartMark* ChartAxis::AddMark(double value, ChartColour lineColour, const QString& text, const QString& font,
                              double size)
{
    // Each mark is held through a unique_ptr, so the returned pointer stays valid when the vector
    // grows, for as long as the axis lives.
    m_marks.push_back(std::make_unique<ChartMark>(value, lineColour, text, font, size));
    return m_marks.back().get();
}

void ChartAxis::Layout(double start, double length, double dataMin, double dataMax, double spacing)
{
    m_start = start;
    m_length = length;
    // The length may be negative, as on an axis that runs upward; only its size counts here.
    const double pixels = std::max(0.0, std::abs(length) - m_lowMargin - m_highMargin);
    switch (m_kind)
    {
    case Kind::Auto: {
        // Indenting widens the data by half a spacing at each end, so the first and last items
        // stand clear of the plot's edges.
        if (m_indent && spacing > 0 && std::isfinite(dataMin))
            dataMin -= spacing / 2, dataMax += spacing / 2;
        // dataMax is raised along with the floor, so the range never turns inverted.
        if (std::isfinite(dataMin) && dataMin < m_floor)
            dataMin = m_floor, dataMax = std::max(dataMax, m_floor);
        const ChartScale scale = ChartAutoScale(dataMin, dataMax, pixels, m_tickSpacing, m_zeroAffinity,
                                                m_topExtension, m_bottomExtension, m_minTickStep);
        m_low = scale.low, m_high = scale.high, m_step = scale.step;
        break;
    }
    case Kind::Linear:
        m_low = m_setLow, m_high = m_setHigh;
        m_step = m_setStep > 0 ? m_setStep
                               : ChartAutoScale(m_low, m_high, pixels, m_tickSpacing, 0, 0, 0, m_minTickStep).step;
        break;
    case Kind::Log:
        // A low end of zero or less becomes 1, and a high end not above it gives one decade.
        m_low = m_setLow > 0 ? m_setLow : 1;
        m_high = m_setHigh > m_low ? m_setHigh : m_low * 10;
        m_step = 0;
        break;
    case Kind::Date:
        m_low = m_setLow, m_high = m_setHigh, m_step = m_setStep;
        break;
    }
    MakeTicks();
}

void ChartAxis::MakeTicks()
{
    m_ticks.clear();
    const double span = m_high - m_low;
    // A range that is empty, inverted or NaN gets no ticks.
    if (!(span > 0))
        return;
    constexpr int kMaxTicks = 2000;
    if (m_kind == Kind::Log)
    {
        // Every factor 1 to 9 of each power that lies within the range becomes a tick, and only
        // the powers themselves are major and labelled. The range 2..300 gives 2 to 9, 10 to 90
        // and 100 to 300, labelled at 10 and 100.
        const int first = static_cast<int>(std::floor(std::log10(m_low) + kAxisEpsilon));
        const int last = static_cast<int>(std::ceil(std::log10(m_high) - kAxisEpsilon));
        for (int power = first; power <= last && m_ticks.size() < kMaxTicks; ++power)
            for (int factor = 1; factor <= 9; ++factor)
            {
                const double value = factor * std::pow(10.0, power);
                if (value < m_low * (1 - kAxisEpsilon) || value > m_high * (1 + kAxisEpsilon))
                    continue;
                ChartTick tick{value, factor == 1, QString()};
                if (tick.major)
                    tick.label = LabelText(value);
                m_ticks.push_back(tick);
            }
        return;
    }
    // A step too fine for the tick cap gives no ticks at all.
    if (!(m_step > 0) || span / m_step > kMaxTicks)
        return;
    if (m_kind == Kind::Date)
    {
        // Minor and major date ticks both count from the low end.
        if (m_setMinorStep > 0 && span / m_setMinorStep <= kMaxTicks)
            for (double value = m_low; value <= m_high + kAxisEpsilon * span; value += m_setMinorStep)
                m_ticks.push_back({value, false, QString()});
        for (double value = m_low; value <= m_high + kAxisEpsilon * span; value += m_step)
            m_ticks.push_back({value, true, LabelText(value)});
        return;
    }
    // Ticks at the multiples of the step inside the scale; a step given with
    // the scale counts from its low end.
    const double first = m_kind == Kind::Linear && m_setStep > 0 ? m_low : std::ceil(m_low / m_step - kAxisEpsilon) * m_step;
    int index = 0;
    // Each value is computed from the first one and not accumulated, so rounding error does not
    // build up along the axis.
    for (double value = first; value <= m_high + kAxisEpsilon * span; value = first + (++index) * m_step)
    {
        // A near-zero sum such as 1e-17 is snapped to 0, so it prints as zero and not as a tiny
        // signed value.
        const double tidy = std::abs(value) < m_step * kAxisEpsilon ? 0.0 : value;
        // Only every m_labelStep-th tick, counted from the first, gets a label.
        m_ticks.push_back({tidy, true, index % m_labelStep == 0 ? LabelText(tidy) : QString()});
    }
}

QString ChartAxis::LabelText(double value) const
{
    // A label format fills only its value field.
    if (!m_labelFormat.isEmpty())
        return FillChartTemplate(m_labelFormat, [value](const QString& field) -> ChartFieldValue {
            if (field == QLatin1String("value"))
                return value;
            return {};
        });
    if (m_kind == Kind::Date)
        return FormatChartValue(value, m_step >= 365 * 86400.0 ? QStringLiteral("yyyy") : QStringLiteral("yyyy-mm-dd"));
    if (m_kind == Kind::Log)
        return QString::asprintf("%g", value);
    // Every label gets the step's decimals, so step 0.25 writes 1.25 and 1.50.
    return QString::number(value, 'f', DecimalsOfStep(m_step));
}

double ChartAxis::Pixel(double value) const
{
    const double direction = m_length < 0 ? -1.0 : 1.0;
    const double p0 = m_start + direction * m_lowMargin;
    // p0 and p1 are the inner ends after the margins. With start 400, length -300 and margins of
    // 10 they are 390 and 110, and a value halfway along maps to 250.
    const double p1 = m_start + m_length - direction * m_highMargin;
    double from = m_low;
    double to = m_high;
    if (m_kind == Kind::Log)
    {
        // A value of zero or less has no place on a log axis; NaN tells callers to skip it.
        if (!(value > 0))
            return std::numeric_limits<double>::quiet_NaN();
        value = std::log10(value), from = std::log10(from), to = std::log10(to);
    }
    if (to == from)
        return p0;
    return p0 + (value - from) / (to - from) * (p1 - p0);
}

double ChartAxis::ValueAt(double pixel) const
{
    const double direction = m_length < 0 ? -1.0 : 1.0;
    const double p0 = m_start + direction * m_lowMargin;
    const double p1 = m_start + m_length - direction * m_highMargin;
    const bool log = m_kind == Kind::Log;
    // No guard for values of zero or less is needed here, because Layout keeps the low end of a
    // log scale above zero.
    const double from = log ? std::log10(m_low) : m_low;
    const double to = log ? std::log10(m_high) : m_high;
    const double value = p1 == p0 ? from : from + (pixel - p0) / (p1 - p0) * (to - from);
    return log ? std::pow(10.0, value) : value;
}

ChartTextBox ChartAxis::ShownLabelStyle() const
{
    ChartTextBox style = m_labelStyle;
    // Compact mode caps the font size and never enlarges it.
    if (m_compact)
        style.SetFont(style.FontName(), std::min(style.FontSize(), kCompactPoints));
    return style;
}

ChartTextBox ChartAxis::ShownTitle() const
{
    ChartTextBox title = m_title;
    if (m_compact)
        title.SetFont(title.FontName(), std::min(title.FontSize(), kCompactPoints));
    return title;
}

std::vector<ChartAxisText> ChartAxis::Texts(const QRectF& plot) const
{
    std::vector<ChartAxisText> texts;
    // The farthest any label reaches from the axis, so that the title is placed beyond every
    // label.
    double labelExtent = 0;
    ChartTextBox label = ShownLabelStyle();
    const bool rotated = label.Angle() != 0;
    // A slanted label hangs from its upper end at the tick.
    label.SetAlignment(m_vertical ? 6 : (!rotated ? 8 : (label.Angle() > 0 ? 9 : 7)));
    const double radians = label.Angle() * M_PI / 180.0;
    for (const ChartTick& tick : m_ticks)
    {
        const double pixel = Pixel(tick.value);
        if (!std::isfinite(pixel) || tick.label.isEmpty())
            continue;
        label.SetText(tick.label);
        const QSizeF size = label.Size();
        if (m_vertical)
        {
            texts.push_back({label, QPointF(plot.left() - m_tickLength - kAxisLabelGap - m_labelOffset, pixel), false});
            labelExtent = std::max(labelExtent, size.width());
        }
        else
        {
            texts.push_back({label, QPointF(pixel, plot.bottom() + m_tickLength + kAxisLabelGap + m_labelOffset), false});
            // A label turned by angle a spans width x |sin a| + height x |cos a| below the axis;
            // at 90 degrees that is its width.
            labelExtent = std::max(labelExtent, rotated ? size.width() * std::abs(std::sin(radians)) +
                                                              size.height() * std::abs(std::cos(radians))
                                                        : size.height());
        }
    }
    if (m_title.Text().isEmpty())
        return texts;
    ChartTextBox title = ShownTitle();
    const double offset = m_tickLength + kAxisLabelGap + m_labelOffset + labelExtent + 4;
    if (m_vertical)
    {
        title.SetAngle(90);
        title.SetAlignment(2);
        texts.push_back({title, QPointF(plot.left() - offset, plot.center().y()), true});
    }
    else
    {
        title.SetAlignment(8);
        texts.push_back({title, QPointF(plot.center().x(), plot.bottom() + offset), true});
    }
    return texts;
}

void ChartAxis::Paint(QPainter& painter, const QRectF& plot, const ChartColourTable& colours) const
{
    const QColor axisColour = colours.ToQColor(m_axisColour);
    const QColor tickColour = colours.ToQColor(m_tickColour == Chart::AutoColour ? m_axisColour : m_tickColour);
    // Axis lines and ticks are drawn without antialiasing at width 1, and only titles are
    // antialiased. The painter is left with antialiasing on.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // A fully transparent axis colour skips the axis line but still draws the ticks.
    if (axisColour.alpha() > 0)
    {
        painter.setPen(QPen(axisColour, 1));
        if (m_vertical)
            painter.drawLine(QPointF(plot.left(), plot.top()), QPointF(plot.left(), plot.bottom()));
        else
            painter.drawLine(QPointF(plot.left(), plot.bottom()), QPointF(plot.right(), plot.bottom()));
    }
    for (const ChartTick& tick : m_ticks)
    {
        const double pixel = Pixel(tick.value);
        if (!std::isfinite(pixel))
            continue;
        // Minor ticks are half as long as major ones, but at least one pixel.
        const int length = tick.major ? m_tickLength : std::max(1, m_tickLength / 2);
        painter.setPen(QPen(tickColour, 1));
        if (m_vertical)
            painter.drawLine(QPointF(plot.left() - length, pixel), QPointF(plot.left(), pixel));
        else
            painter.drawLine(QPointF(pixel, plot.bottom()), QPointF(pixel, plot.bottom() + length));
    }
    const std::vector<ChartAxisText> texts = Texts(plot);
    for (const ChartAxisText& text : texts)
    {
        painter.setRenderHint(QPainter::Antialiasing, text.title);
        text.box.Draw(painter, text.anchor, colours);
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
}

bool ChartAxis::MarkPixel(const ChartMark& mark, const QRectF& plot, double& pixel) const
{
    pixel = Pixel(mark.Value());
    if (!std::isfinite(pixel))
        return false;
    // Half a pixel of slack still counts a mark that lies exactly on the plot's edge.
    return m_vertical ? pixel >= plot.top() - 0.5 && pixel <= plot.bottom() + 0.5
                      : pixel >= plot.left() - 0.5 && pixel <= plot.right() + 0.5;
}

bool ChartAxis::PlaceMarkLabel(const ChartMark& mark, const QRectF& plot, ChartTextBox& label, QPointF& anchor) const
{
    double pixel = 0.0;
    // Gives false when the label is empty or the mark falls off the plot; otherwise it fills label
    // and anchor.
    if (mark.Label().Text().isEmpty() || !MarkPixel(mark, plot, pixel))
        return false;
    label = mark.Label();
    if (label.FontColour() == Chart::AutoColour)
        label.SetFontColour(mark.LineColour());
    const int alignment = label.Alignment();
    const int row = (alignment - 1) / 3;      // 0 bottom, 1 middle, 2 top
    const int column = (alignment - 1) % 3;   // 0 left, 1 centre, 2 right
    int boxAlignment = 0;
    if (mark.LabelBeyondPlot() && m_markLabelsInside)
    {
        // No room beyond the plot: inside it at the line's end, clear of
        // the plot's edge by the usual gap.
        anchor = m_vertical ? QPointF(plot.right() - 3, pixel - 1) : QPointF(pixel + 2, plot.top() + 3);
        boxAlignment = m_vertical ? 3 : 7;
        // On a light ground, so that what the layers draw there does not
        // strike it through, while it still shows through.
        label.SetBackground(kInsideMarkGround);
        label.SetMargin(kInsideMarkPadding, kInsideMarkPadding, 0, 0);
    }
    else if (mark.LabelBeyondPlot())
    {
        // Clear of the plot's edge by the gap an inside label keeps from it.
        anchor = m_vertical ? QPointF(plot.right() + 3, pixel) : QPointF(pixel, plot.top() - 3);
        boxAlignment = m_vertical ? 4 : 2;
    }
    else if (m_vertical)
    {
        const double x = column == 0 ? plot.left() + 3 : (column == 1 ? plot.center().x() : plot.right() - 3);
        const double y = row == 2 ? pixel - 1 : (row == 0 ? pixel + 1 : pixel);
        anchor = QPointF(x, y);
        // For a horizontal line, a label asked for at the top right (alignment 9) is anchored 3
        // pixels in from the right and 1 above the line, with box alignment 3.
        boxAlignment = (2 - row) * 3 + column + 1;  // the box hangs on the far side
    }
    else
    {
        const double y = row == 2 ? plot.top() + 3 : (row == 0 ? plot.bottom() - 3 : plot.center().y());
        const double x = column == 0 ? pixel - 2 : (column == 2 ? pixel + 2 : pixel);
        anchor = QPointF(x, y);
        // On a horizontal axis the column is mirrored: alignment 7 puts the anchor 2 pixels left
        // of the line and gives box alignment 9.
        boxAlignment = row * 3 + (2 - column) + 1;
    }
    label.SetAlignment(boxAlignment);
    return true;
}

QRectF ChartAxis::MarkLabelRect(const ChartMark& mark, const QRectF& plot) const
{
    ChartTextBox label;
    QPointF anchor;
    // An empty rectangle means no label will be drawn for this mark.
    return PlaceMarkLabel(mark, plot, label, anchor) ? label.BoundingRect(anchor) : QRectF();
}

QRectF ChartAxis::MarkTextRect(const ChartMark& mark, const QRectF& plot) const
{
    ChartTextBox label;
    QPointF anchor;
    return PlaceMarkLabel(mark, plot, label, anchor) ? label.TextRect(anchor) : QRectF();
}

void ChartAxis::PaintMarks(QPainter& painter, const QRectF& plot, const ChartColourTable& colours, bool texts) const
{
    for (const auto& mark : m_marks)
    {
        // One call paints only the labels and another only the lines; the caller chooses which by
        // passing texts.
        if (texts)
        {
            ChartTextBox label;
            QPointF anchor;
            if (PlaceMarkLabel(*mark, plot, label, anchor))
                label.Draw(painter, anchor, colours);
            continue;
        }
        double pixel = 0.0;
        if (!MarkPixel(*mark, plot, pixel))
            continue;
        painter.setPen(ChartLinePen(colours, mark->LineColour(), mark->LineWidth()));
        if (m_vertical)
            painter.drawLine(QPointF(plot.left(), pixel), QPointF(plot.right(), pixel));
        else
            painter.drawLine(QPointF(pixel, plot.top()), QPointF(pixel, plot.bottom()));
    }
}
