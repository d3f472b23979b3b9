#pragma once

// An axis of an XY chart: its scale, ticks, labels, title and marks.
//
// An axis without a scale of its own scales itself to its layers' data:
// - the range holds every value of the axis's layers (missing values skipped);
// - low and high are multiples of the step, and the step is 1, 2 or 5 x 10^k,
//   with ticks no closer than the tick spacing (pixels) where the axis is
//   long enough (a scale has at least one interval, two for data on both
//   sides of 0);
// - with 0 < min <= affinity x max the range starts at 0 (mirrored for
//   negative data); the default affinity is 0.8, and 1.0 always takes 0 in
//   for data of one sign;
// - the top and bottom extensions widen the data range by those fractions
//   before rounding (0 by default);
// - an empty or flat data range still gives a usable scale (0 to 1 for no
//   data or all zeros).
// A linear scale given without a step gets automatic ticks inside it. On a
// log axis a value of 0 or less cannot be placed. A date scale (chart time)
// labels every major tick; the label step counts the ticks of the other
// scales.

#include "charts/ChartColour.h"
#include "charts/ChartText.h"

#include <QRectF>
#include <QString>

#include <limits>
#include <memory>
#include <vector>

class QPainter;

struct ChartScale
{
    double low = 0;
    double high = 1;
    double step = 1;
};

// The automatic scale of data from min to max on an axis of the given length.
ChartScale ChartAutoScale(double min, double max, double pixels, double tickSpacing, double affinity = 0.8,
                          double topExtension = 0, double bottomExtension = 0, double minStep = 0);

// A line across the plot area at a value of an axis, with an optional text.
class ChartMark
{
public:
    ChartMark(double value, ChartColour lineColour, const QString& text, const QString& font, double size);

    void SetLineWidth(int width) { m_lineWidth = width; }
    void SetMarkColours(ChartColour line, ChartColour text = Chart::TextColour);
    void SetAlignment(int alignment) { m_label.SetAlignment(alignment); }
    void SetFontColour(ChartColour colour) { m_label.SetFontColour(colour); }
    void SetFont(const QString& font, double size) { m_label.SetFont(font, size); }
    // The text stands beyond the plot area at the line's end, where no layer
    // draws: right of a line across the plot, above a line up it.
    void SetLabelBeyondPlot(bool beyond) { m_beyondPlot = beyond; }
    bool LabelBeyondPlot() const { return m_beyondPlot; }

    double Value() const { return m_value; }
    ChartColour LineColour() const { return m_lineColour; }
    int LineWidth() const { return m_lineWidth; }
    const ChartTextBox& Label() const { return m_label; }

private:
    double m_value;
    ChartColour m_lineColour;
    int m_lineWidth = 1;
    ChartTextBox m_label;
    bool m_beyondPlot = false;
};

// A text of an axis as drawn: a tick label or the title, hanging from its
// alignment point at the anchor.
struct ChartAxisText
{
    ChartTextBox box;
    QPointF anchor;
    bool title = false;
};

struct ChartTick
{
    double value = 0;
    bool major = true;
    QString label;  // empty for a tick without a label
};

class ChartAxis
{
public:
    explicit ChartAxis(bool vertical);

    ChartTextBox& SetTitle(const QString& text, const QString& font = QStringLiteral("Arial Bold"), double size = 8,
                           ChartColour colour = Chart::TextColour);
    void SetLabelStep(int step) { m_labelStep = std::max(1, step); }
    void SetLinearScale(double low, double high, double step = 0);
    void SetLogScale(double low, double high);
    void SetDateScale(double low, double high, double majorStep, double minorStep = 0);
    // Pixels kept free at the low and high ends of the axis.
    void SetMargin(int lowPixels, int highPixels) { m_lowMargin = lowPixels, m_highMargin = highPixels; }
    // A self-scaled axis of bars or points leaves half a data spacing at each end.
    void SetIndent(bool indent) { m_indent = indent; }
    void SetLabelStyle(const QString& font = QStringLiteral("Arial"), double size = 8,
                       ChartColour colour = Chart::TextColour, double angle = 0);
    // "{value}" or "{value|format}", the formats of FormatChartValue.
    void SetLabelFormat(const QString& format) { m_labelFormat = format; }
    void SetTickSpacing(int pixels) { m_tickSpacing = std::max(1, pixels); }
    void SetMinTickStep(double step) { m_minTickStep = step; }
    void SetTickLength(int pixels) { m_tickLength = pixels; }
    // Extra pixels between the ticks and their labels (and the title below
    // them), for markers that stand on the axis line and would cover them.
    void SetLabelOffset(int pixels) { m_labelOffset = std::max(0, pixels); }
    void SetColours(ChartColour axis, ChartColour labels = Chart::TextColour, ChartColour title = Chart::TextColour,
                    ChartColour ticks = Chart::AutoColour);
    void SetAutoScale(double topExtension, double bottomExtension = 0, double zeroAffinity = 0.8);
    // A self-scaled axis never reaches below floor: data under it (a fitted
    // curve's tail below zero flow, say) is cut off at the plot's edge.
    void SetAutoScaleFloor(double floor) { m_floor = floor; }
    ChartMark* AddMark(double value, ChartColour lineColour, const QString& text = {},
                       const QString& font = QStringLiteral("Arial Bold"), double size = 8);
    // The compact form of a small chart (set by the chart's layout): labels
    // and title in at most kCompactPoints.
    void SetCompact(bool compact) { m_compact = compact; }
    bool IsCompact() const { return m_compact; }
    static constexpr double kCompactPoints = 8;
    // Set by the chart's layout when there is no room beyond the plot area:
    // the texts of marks meant to stand beyond it stand inside it at the
    // line's end instead (above a line across the plot, right of a line up
    // it).
    void SetMarkLabelsInside(bool inside) { m_markLabelsInside = inside; }

    bool IsVertical() const { return m_vertical; }
    // The scale given to the axis (before layout): whether one was given,
    // its ends and its steps.
    bool HasOwnScale() const { return m_kind != Kind::Auto; }
    double OwnLow() const { return m_setLow; }
    double OwnHigh() const { return m_setHigh; }
    double OwnStep() const { return m_setStep; }
    double OwnMinorStep() const { return m_setMinorStep; }
    bool IsLog() const { return m_kind == Kind::Log; }
    bool IsDate() const { return m_kind == Kind::Date; }
    // After the chart's layout: the scale, the ticks and the mapping.
    double Low() const { return m_low; }
    double High() const { return m_high; }
    double Step() const { return m_step; }
    const std::vector<ChartTick>& Ticks() const { return m_ticks; }
    // A value's pixel, and the value at a pixel. A value a log axis cannot
    // place gives NaN.
    double Pixel(double value) const;
    double ValueAt(double pixel) const;
    const std::vector<std::unique_ptr<ChartMark>>& Marks() const { return m_marks; }
    // The title and the label style, for charts that draw an axis of their own.
    const ChartTextBox& Title() const { return m_title; }
    const ChartTextBox& LabelStyle() const { return m_labelStyle; }
    // The label style and the title in the font sizes drawn (smaller in the
    // compact form).
    ChartTextBox ShownLabelStyle() const;
    ChartTextBox ShownTitle() const;
    ChartColour AxisColour() const { return m_axisColour; }
    int LabelStep() const { return m_labelStep; }

    // Fixes the scale for an axis from start to start + length pixels (the
    // length is negative for a vertical axis, which runs upwards), with the
    // data range of its layers (NaN for none) and their smallest spacing.
    void Layout(double start, double length, double dataMin, double dataMax, double spacing);
    // After the chart's layout: the tick labels in tick order, then the
    // title (when it has one), as Paint draws them along the plot area's
    // edge.
    std::vector<ChartAxisText> Texts(const QRectF& plotArea) const;
    // The axis line, ticks, labels and title along the plot area's edge.
    void Paint(QPainter& painter, const QRectF& plotArea, const ChartColourTable& colours) const;
    // The marks' lines (under the layers), or their texts (over them).
    void PaintMarks(QPainter& painter, const QRectF& plotArea, const ChartColourTable& colours, bool texts) const;
    // After the chart's layout: the box a mark's text covers beside the plot
    // area; empty when the mark has no text or lies outside the plot area.
    QRectF MarkLabelRect(const ChartMark& mark, const QRectF& plotArea) const;
    // The same for the text alone (without the label's margins).
    QRectF MarkTextRect(const ChartMark& mark, const QRectF& plotArea) const;

private:
    // The mark's pixel on the axis; false when it is not a number or lies
    // outside the plot area (half a pixel of slack).
    bool MarkPixel(const ChartMark& mark, const QRectF& plot, double& pixel) const;
    // The text box of a mark drawn at its place, and the point it hangs from;
    // false when the mark has no text or lies outside the plot area.
    bool PlaceMarkLabel(const ChartMark& mark, const QRectF& plot, ChartTextBox& label, QPointF& anchor) const;

    enum class Kind
    {
        Auto,
        Linear,
        Log,
        Date
    };
    void MakeTicks();
    QString LabelText(double value) const;

    bool m_vertical;
    Kind m_kind = Kind::Auto;
    double m_setLow = 0;
    double m_setHigh = 1;
    double m_setStep = 0;
    double m_setMinorStep = 0;
    double m_low = 0;
    double m_high = 1;
    double m_step = 1;
    double m_start = 0;
    double m_length = 0;
    int m_lowMargin = 0;
    int m_highMargin = 0;
    bool m_indent = false;
    int m_labelStep = 1;
    ChartTextBox m_labelStyle;
    ChartTextBox m_title;
    QString m_labelFormat;
    int m_tickSpacing;
    double m_minTickStep = 0;
    int m_tickLength = 3;
    int m_labelOffset = 0;
    ChartColour m_axisColour = 0x000000;
    ChartColour m_tickColour = Chart::AutoColour;
    double m_topExtension = 0;
    double m_bottomExtension = 0;
    double m_zeroAffinity = 0.8;
    double m_floor = -std::numeric_limits<double>::infinity();
    std::vector<ChartTick> m_ticks;
    std::vector<std::unique_ptr<ChartMark>> m_marks;
    bool m_compact = false;
    bool m_markLabelsInside = false;
};
