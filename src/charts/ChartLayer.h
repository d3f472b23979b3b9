#pragma once

// The layers of an XY chart and their data sets.

#include "charts/ChartColour.h"
#include "charts/ChartText.h"

#include <QString>

#include <deque>
#include <memory>
#include <span>
#include <variant>
#include <vector>

class ChartLayer;
class XYChart;

class ChartDataSet
{
public:
    ChartDataSet(ChartLayer* layer, std::span<const double> values, ChartColour colour, const QString& name);

    // The symbol drawn at each point: a shape of Chart (CircleSymbol,
    // CrossSymbol(0.2) ...), its diameter in pixels, fill and edge colours
    // (AutoColour: the data set's colour) and the edge's width.
    void SetDataSymbol(int shape, int size = 5, ChartColour fill = Chart::AutoColour,
                       ChartColour edge = Chart::AutoColour, int lineWidth = 1);
    // The line's width; -1 takes the layer's.
    void SetLineWidth(int width) { m_lineWidth = width; }

    int Count() const { return static_cast<int>(m_values.size()); }
    // Value i; NoValue outside the data.
    double Value(int i) const;
    const QString& DataName() const { return m_name; }
    ChartColour DataColour() const { return m_colour; }
    ChartLayer* Layer() const { return m_layer; }

    int SymbolShape() const { return m_symbol; }
    int SymbolSize() const { return m_symbolSize; }
    ChartColour SymbolFill() const { return m_symbolFill; }
    ChartColour SymbolEdge() const { return m_symbolEdge; }
    int SymbolLineWidth() const { return m_symbolLineWidth; }
    int LineWidth() const { return m_lineWidth; }
    // Set by the chart: the automatic colour, and the index among all the
    // chart's data sets in the order they were added.
    void SetDataColour(ChartColour colour) { m_colour = colour; }
    void SetChartIndex(int index) { m_chartIndex = index; }
    int ChartIndex() const { return m_chartIndex; }

private:
    ChartLayer* m_layer;
    std::vector<double> m_values;
    ChartColour m_colour;
    QString m_name;
    int m_symbol = Chart::NoSymbol;
    int m_symbolSize = 5;
    ChartColour m_symbolFill = Chart::AutoColour;
    ChartColour m_symbolEdge = Chart::AutoColour;
    int m_symbolLineWidth = 1;
    int m_lineWidth = -1;
    int m_chartIndex = 0;
};

// A text field of a layer or chart: texts or numbers, one per point.
using ChartExtraField = std::variant<std::vector<QString>, std::vector<double>>;

struct ChartCustomLabel
{
    int dataSet = 0;
    int index = 0;
    ChartTextBox box;
    // Where labels crowd each other, those of higher priority are kept first.
    int priority = 0;
};

class ChartLayer
{
public:
    enum class Kind
    {
        Line,
        Scatter,
        Bar,
        InterLine
    };

    ChartLayer(XYChart* chart, Kind kind);

    Kind GetKind() const { return m_kind; }
    XYChart* Chart() const { return m_chart; }

    void SetXData(std::span<const double> x) { m_x.assign(x.begin(), x.end()); }
    ChartDataSet* AddDataSet(std::span<const double> values, ChartColour colour = Chart::AutoColour,
                             const QString& name = {});
    int DataSetCount() const { return static_cast<int>(m_dataSets.size()); }
    ChartDataSet* GetDataSet(int i) const;
    // The layer's lines, for an inter-line layer: its data sets.
    const ChartDataSet* GetLine(int i) const { return GetDataSet(i); }

    void SetLineWidth(int width) { m_lineWidth = width; }
    int LineWidth() const { return m_lineWidth; }
    // NoLegend (2) keeps the layer's data sets out of the legend.
    void SetLegendMode(int mode) { m_legendMode = mode; }
    bool InLegend() const { return m_legendMode != Chart::NoLegend && m_kind != Kind::InterLine; }
    // The tool-tip template of the layer: extra holds "title='...'", or
    // "{disable}" in url leaves the layer out of the image map.
    void SetToolTipTemplate(const QString& url, const QString& query = {}, const QString& extra = {});
    bool IsToolTipDisabled() const { return m_url == QLatin1String("{disable}"); }
    const QString& ToolTipExtra() const { return m_extra; }
    // The style of the layer's data labels; alignment 2 puts a label above
    // its point.
    ChartTextBox& SetDataLabelStyle(const QString& font = QStringLiteral("Arial"), double size = 8,
                                    ChartColour colour = Chart::TextColour, double angle = 0);
    ChartTextBox& AddCustomDataLabel(int dataSet, int index, const QString& text, const QString& font = {},
                                     double size = 0, ChartColour colour = Chart::TextColour);
    const std::deque<ChartCustomLabel>& CustomLabels() const { return m_labels; }
    // The priority of the custom labels at a point (0 unless set).
    void SetCustomLabelPriority(int dataSet, int index, int priority);
    // With thinning on, a data label that would touch a label kept before it
    // is left out (its point is still drawn), so that crowded labels stay
    // readable; labels are kept by priority, then in the order they were
    // added, and a closer view has room for the others again.
    void SetLabelThinning(bool thin) { m_thinLabels = thin; }
    bool LabelThinning() const { return m_thinLabels; }
    void AddExtraField(std::vector<QString> texts) { m_fields.emplace_back(std::move(texts)); }
    void AddExtraField(std::vector<double> numbers) { m_fields.emplace_back(std::move(numbers)); }
    const std::vector<ChartExtraField>& ExtraFields() const { return m_fields; }

    // Lifts the layer above every other.
    void MoveToFront();
    int FrontOrder() const { return m_front; }

    // Point i's x value: its x data, else i.
    double XValue(int i) const;
    int PointCount() const;
    bool HasXData() const { return !m_x.empty(); }
    // After the chart's layout: the x value drawn nearest to a pixel x, and
    // the index of an x value (-1 when no point has it).
    double NearestXValue(double pixelX) const;
    int XIndexOf(double x) const;

    // Bars: a width in pixels, or a gap ratio of the space between bars
    // (TouchBar: touching; 1 or more: 1 pixel wide).
    void SetBarWidth(int pixels) { m_barWidth = pixels; }
    void SetBarGap(double gap, double subGap = 0.2) { m_barGap = gap, m_subGap = subGap; }
    // The bar's border colour and its fill's brightness from the first factor
    // at its left edge to the second at its right.
    void SetBarShading(ChartColour border, double lightFrom, double lightTo);
    void SetBarColours(std::vector<ChartColour> colours) { m_barColours = std::move(colours); }
    int BarWidth() const { return m_barWidth; }
    double BarGap() const { return m_barGap; }
    ChartColour BarBorder() const { return m_barBorder; }
    double LightFrom() const { return m_lightFrom; }
    double LightTo() const { return m_lightTo; }
    // Bar i's colour: its own in a multi-colour layer, else the data set's.
    ChartColour BarColour(const ChartDataSet& dataSet, int i) const;

    // An inter-line layer fills between two lines in its colour.
    void SetInterLines(const ChartDataSet* first, const ChartDataSet* second, ChartColour colour);
    const ChartDataSet* FirstLine() const { return m_first; }
    const ChartDataSet* SecondLine() const { return m_second; }
    ChartColour FillColour() const { return m_fill; }

private:
    XYChart* m_chart;
    Kind m_kind;
    std::vector<double> m_x;
    std::vector<std::unique_ptr<ChartDataSet>> m_dataSets;
    int m_lineWidth = 1;
    int m_legendMode = 0;
    QString m_url;
    QString m_extra;
    ChartTextBox m_labelStyle;
    std::deque<ChartCustomLabel> m_labels;  // a label's box stays where it is
    bool m_thinLabels = false;
    std::vector<ChartExtraField> m_fields;
    int m_front = 0;
    int m_barWidth = 0;
    double m_barGap = 0.2;
    double m_subGap = 0.2;
    ChartColour m_barBorder = Chart::Transparent;
    double m_lightFrom = 1;
    double m_lightTo = 1;
    std::vector<ChartColour> m_barColours;
    const ChartDataSet* m_first = nullptr;
    const ChartDataSet* m_second = nullptr;
    ChartColour m_fill = Chart::Transparent;
};

class QPainter;
class QPointF;
class QColor;
// Draws a data symbol of the shape and size (its diameter in pixels) centred
// on the point.
void DrawChartSymbol(QPainter& painter, const QPointF& centre, int shape, int size, const QColor& fill,
                     const QColor& edge, int lineWidth);
