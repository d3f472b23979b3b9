#pragma once

// The chart texts' fonts, their metrics and the lines measured and shaped in
// them, kept by each thread for the charts it draws. A chart's texts are
// measured several times as it is laid out and painted (the box's size, each
// line's width for its alignment, the labels' room) and the same texts come
// back in chart after chart (tick labels, titles, names): each line is shaped
// once and its width and glyphs kept.
//
// Each thread has a cache of its own (ForThread), so that threads painting
// charts at once share nothing; a font or line is looked up by the font's
// name and size and the line's text, so a text in another font is measured
// anew. The cache holds at most kMaxFonts fonts and kMaxLines lines and is
// emptied when it would hold more.

#include <QFont>
#include <QHashFunctions>
#include <QPointF>
#include <QString>

#include <memory>
#include <unordered_map>
#include <vector>

class QPainter;
class QTextLayout;

class ChartTextCache
{
public:
    static constexpr std::size_t kMaxFonts = 64;
    static constexpr std::size_t kMaxLines = 1024;

    // A chart font (ChartFont) and its metrics. A reference stays valid
    // until the thread's next call of GetFont.
    struct Font
    {
        QFont font;
        double height = 0;
        double ascent = 0;
        QString name;
        double points = 0;
        int id = 0;
    };

    // The calling thread's cache.
    static ChartTextCache& ForThread();

    ChartTextCache();
    ~ChartTextCache();
    ChartTextCache(const ChartTextCache&) = delete;
    ChartTextCache& operator=(const ChartTextCache&) = delete;

    const Font& GetFont(const QString& name, double points);
    // The line's advance in the font (QFontMetricsF::horizontalAdvance).
    double Width(const Font& font, const QString& line);
    // Draws one line in the painter's pen with the left end of its baseline
    // at baseline, pixel for pixel as QPainter::drawText draws it in the
    // font. On a raster device of one device pixel a pixel, painting left
    // to right through its world transformation alone, the glyphs shaped
    // once are drawn again; other painters (SVG, PDF, printers, high-density
    // screens) are handed the text as drawText hands it.
    void DrawLine(QPainter& painter, const Font& font, QPointF baseline, const QString& line);

    // The fonts and lines held (tests).
    std::size_t FontCount() const { return m_fonts.size(); }
    std::size_t LineCount() const { return m_lines.size(); }

private:
    struct LineKey
    {
        int font;
        QString text;
        bool operator==(const LineKey& other) const { return font == other.font && text == other.text; }
    };
    struct LineKeyHash
    {
        std::size_t operator()(const LineKey& key) const { return qHashMulti(0, key.font, key.text); }
    };
    struct Line
    {
        double width = 0;
        std::unique_ptr<QTextLayout> layout;  // made when the line is first drawn
    };
    Line& FindLine(const Font& font, const QString& text);

    std::vector<std::unique_ptr<Font>> m_fonts;
    std::unordered_map<LineKey, Line, LineKeyHash> m_lines;
    int m_nextFontId = 0;
};
