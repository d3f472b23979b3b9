#pragma once

// What every chart has: size and background, titles, a legend, free texts,
// extra fields, the special colours it makes, the image map, the dynamic
// layer and its image files. One paint routine serves images, SVG and PDF
// files, the printer and the viewer.

#include "charts/ChartColour.h"
#include "charts/ChartLayer.h"
#include "charts/ChartText.h"

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPainter;

// One legend line.
struct ChartLegendEntry
{
    QString text;
    ChartColour colour = 0;
    int lineWidth = 0;    // a line sample of this width; 0 for none
    bool box = false;     // a filled box sample (bars and plain keys)
    int symbol = Chart::NoSymbol;
    int symbolSize = 0;
    ChartColour symbolFill = Chart::AutoColour;
    ChartColour symbolEdge = Chart::AutoColour;
};

class ChartLegend
{
public:
    ChartLegend(int x, int y, bool vertical, const QString& font, double size);

    void SetBackground(ChartColour background, ChartColour edge = Chart::Transparent)
    {
        m_background = background, m_edge = edge;
    }
    // The border of box samples; KeyOwnColour draws it in the key's colour.
    void SetKeyBorder(ChartColour colour) { m_keyBorder = colour; }
    void SetAlignment(int alignment) { m_alignment = alignment; }
    void SetFontColour(ChartColour colour) { m_fontColour = colour; }
    // A key of its own before the entry at position (past the end: after
    // the others, in position order). A Transparent key shows its text alone.
    void AddKey(int position, const QString& text, ChartColour colour, int lineWidth = 0);

    // The entries drawn: the layers' entries with the keys put in.
    std::vector<ChartLegendEntry> Merge(std::vector<ChartLegendEntry> entries) const;
    // The box the legend of these entries covers; empty without entries.
    QRectF Rect(const std::vector<ChartLegendEntry>& entries) const;
    // The part of it that shows anything: the box less its padding when it
    // has neither background nor edge.
    QRectF ContentRect(const std::vector<ChartLegendEntry>& entries) const;
    void Paint(QPainter& painter, const std::vector<ChartLegendEntry>& entries, const ChartColourTable& colours) const;

private:
    struct Key
    {
        int position;
        ChartLegendEntry entry;
    };
    // The legend's size, each entry's width and the height of a row.
    QSizeF Measure(const std::vector<ChartLegendEntry>& entries, std::vector<double>& widths,
                   double& rowHeight) const;
    int m_x;
    int m_y;
    bool m_vertical;
    QString m_font;
    double m_size;
    ChartColour m_fontColour = Chart::TextColour;
    ChartColour m_background = Chart::Transparent;
    ChartColour m_edge = Chart::Transparent;
    ChartColour m_keyBorder = Chart::KeyOwnColour;
    int m_alignment = 7;
    std::vector<Key> m_keys;
};

// The drawing over a chart that a viewer shows and clears (cursor lines,
// read-outs); never part of the chart's files.
class ChartDrawArea
{
public:
    void Line(double x1, double y1, double x2, double y2, ChartColour colour, int width = 1);
    void Circle(double x, double y, double radius, ChartColour edge, ChartColour fill);
    // A CDML text hanging from its alignment point at (x, y).
    void Text(double x, double y, const QString& text, const QString& font = QStringLiteral("Arial"),
              double size = 8, ChartColour colour = Chart::TextColour, int alignment = 7);
    void Clear() { m_items.clear(); }
    bool IsEmpty() const { return m_items.empty(); }
    void Paint(QPainter& painter, const ChartColourTable& colours) const;

private:
    struct Item
    {
        enum class Kind
        {
            Line,
            Circle,
            Text
        } kind = Kind::Line;
        QPointF a;
        QPointF b;
        double radius = 0;
        ChartColour colour = 0;
        ChartColour fill = 0;
        int width = 1;
        ChartTextBox text;
    };
    std::vector<Item> m_items;
};

// A text a chart draws, after its layout: what it says and the rectangle
// the text covers (without the margins of its box).
struct ChartTextPlace
{
    enum class Kind
    {
        Title,
        Text,       // a free text
        Legend,
        AxisLabel,  // a tick label
        AxisTitle,
        Mark,       // a mark's text
        DataLabel
    };
    Kind kind = Kind::Text;
    QString text;
    QRectF rect;
};

// One hotspot of the image map: a drawn data point and its tool-tip text.
struct ChartHotspot
{
    QRect area;
    QString title;
    int dataSet = 0;  // the data set's index among the chart's data sets
    int index = 0;    // the point's index
};

// The point a tool-tip template is filled from.
struct ChartPointFields
{
    QString dataSetName;
    double x = 0;
    double value = 0;
    double z = Chart::NoValue;
    int index = 0;
    int dataSet = 0;  // index among the chart's data sets
    const std::vector<ChartExtraField>* layerFields = nullptr;
};

// An SVG picture of width x height pixels at the charts' 96 dpi on a white
// ground, drawn by draw; empty when the painter cannot start.
QByteArray DrawWhiteSvg(int width, int height, const std::function<void(QPainter&)>& draw);

class BaseChart
{
public:
    BaseChart(int width, int height, ChartColour background, ChartColour edge, int raised);
    virtual ~BaseChart();
    BaseChart(const BaseChart&) = delete;
    BaseChart& operator=(const BaseChart&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Colours this chart makes: a dashed colour, and a colour that changes
    // at the data value x from below to above.
    ChartColour DashColour(ChartColour colour, int pattern);
    ChartColour ZoneColour(double x, ChartColour below, ChartColour above);
    ChartColourInfo ColourInfo(ChartColour colour) const { return m_colours.Info(colour); }
    const ChartColourTable& Colours() const { return m_colours; }

    // A title along the top (alignment 8) or where the alignment puts it.
    ChartTextBox* AddTitle(const QString& text, const QString& font = QStringLiteral("Arial Bold"), double size = 12,
                           ChartColour colour = Chart::TextColour, ChartColour background = Chart::Transparent,
                           ChartColour edge = Chart::Transparent);
    ChartTextBox* AddTitle(int alignment, const QString& text, const QString& font = QStringLiteral("Arial Bold"),
                           double size = 12, ChartColour colour = Chart::TextColour,
                           ChartColour background = Chart::Transparent, ChartColour edge = Chart::Transparent);
    // The titles in the order added; null outside.
    int TitleCount() const { return static_cast<int>(m_titles.size()); }
    const ChartTextBox* GetTitle(int i) const
    {
        return i >= 0 && i < TitleCount() ? m_titles[static_cast<std::size_t>(i)].get() : nullptr;
    }
    // The legend box hangs from its alignment point at (x, y).
    ChartLegend* AddLegend(int x, int y, bool vertical = true, const QString& font = QStringLiteral("Arial"),
                           double size = 8);
    ChartLegend* Legend() const { return m_legend.get(); }
    ChartTextBox* AddText(double x, double y, const QString& text, const QString& font = QStringLiteral("Arial"),
                          double size = 8, ChartColour colour = Chart::TextColour, int alignment = 7,
                          double angle = 0, bool vertical = false);
    void AddExtraField(std::vector<QString> texts) { m_fields.emplace_back(std::move(texts)); }
    void AddExtraField(std::vector<double> numbers) { m_fields.emplace_back(std::move(numbers)); }
    const std::vector<ChartExtraField>& ExtraFields() const { return m_fields; }
    // The titles and free texts, in the order they were added.
    const std::vector<std::unique_ptr<ChartTextBox>>& Titles() const { return m_titles; }
    const std::vector<std::unique_ptr<ChartTextBox>>& Texts() const { return m_texts; }

    // Fixes every scale; afterwards the coordinate queries answer.
    virtual void Layout() {}
    // The whole chart from (0, 0), laid out first.
    void Paint(QPainter& painter);
    // The chart rendered (opaque RGB32, 96 dpi).
    QImage MakeImage();
    // The same, drawn into the image, which is made anew only when it is not
    // already an RGB32 image of the chart's size: a thread drawing many
    // charts of one size keeps one image's memory.
    void MakeImage(QImage& image);
    // Writes the chart in the format of the path's extension, whatever its
    // case: png, jpg or jpeg, gif, bmp, svg, pdf, through WriteFileAtomically
    // (an existing file is replaced whole or left as it was). False for
    // another extension or a failed write, with the reason in error when
    // one is given.
    bool makeChart(const QString& path, std::string* error = nullptr);
    // The image map, one hotspot per drawn data point of every layer not
    // disabled, with the text of the template in extra ("title='...'").
    std::vector<ChartHotspot> ImageMap(const QString& extra = {});
    ChartDrawArea& DynamicLayer() { return m_dynamic; }
    const ChartDrawArea& DynamicLayer() const { return m_dynamic; }

    // The legend's entries as drawn.
    std::vector<ChartLegendEntry> LegendEntries() const;

    // After the layout: whether the chart is drawn in its compact form, the
    // form a chart too small for its texts takes (XYChart::Layout,
    // PolarChart::Layout, MultiChart::Layout): its titles stacked at the top
    // in at most kCompactTitlePoints, without its legend and free texts.
    bool IsCompact() const { return m_compact; }
    static constexpr double kCompactTitlePoints = 9;
    static constexpr double kCompactTitleTop = 4;  // the first title's top edge
    // After the layout: every text the chart draws with its rectangle, the
    // titles first (each cut with an ellipsis to the chart's width), then
    // the free texts and the legend (as one rectangle, its content's).
    virtual std::vector<ChartTextPlace> TextPlaces() const;
    // A template's text for a point: {dataSetName}, {value}, {x}, {y}, {z},
    // {fieldN} (the layer's extra field N, else the chart's, at the point's
    // index) and {dsdiFieldN} (the chart's extra field N + the data set's
    // index among the chart's data sets).
    QString FillTemplate(const QString& text, const ChartPointFields& point) const;
    // The text of title='...' in an image-map template (the whole text when
    // it has none).
    static QString TitleOfTemplate(const QString& extra);

protected:
    // Whether the chart's ground, on which its content is painted, is this
    // opaque colour everywhere: an opaque background of that colour without
    // a raised frame or an edge.
    bool IsGroundColour(const QColor& colour) const;
    virtual void PaintContent(QPainter& painter);
    virtual void AddHotspots(std::vector<ChartHotspot>& hotspots, const QString& title, QPoint offset) const;
    virtual std::vector<ChartLegendEntry> LayerLegendEntries() const { return {}; }

    // A title as drawn: its box (the text cut to the chart's width; in the
    // compact form in the smaller font, without margins) and its anchor.
    struct PlacedTitle
    {
        ChartTextBox box;
        QPointF anchor;
    };
    std::vector<PlacedTitle> PlaceTitles() const;
    // The height the compact form's titles take at the top of the chart
    // (once the chart is compact).
    double CompactTitlesHeight() const;
    void SetCompact(bool compact) { m_compact = compact; }

    ChartColourTable m_colours;

private:
    int m_width;
    int m_height;
    ChartColour m_background;
    ChartColour m_edge;
    int m_raised;
    std::vector<std::unique_ptr<ChartTextBox>> m_titles;
    std::vector<std::unique_ptr<ChartTextBox>> m_texts;
    std::unique_ptr<ChartLegend> m_legend;
    std::vector<ChartExtraField> m_fields;
    ChartDrawArea m_dynamic;
    bool m_compact = false;
    friend class MultiChart;
};
