/*
 * Turns chart text into fonts, parsed lines and drawn boxes. ParseCdml reduces a text to its lines
 * plus an optional block frame. ChartTextBox measures those lines through the calling thread's
 * ChartTextCache (SizeOf) and places the result by keypad alignment with ChartAlignedTopLeft, so
 * Size, the placed rectangles and Draw all rest on the same geometry. Size and Draw parse the text
 * again on every call; the box keeps nothing parsed between calls.
 */
#include "charts/ChartText.h"

#include "charts/ChartTextCache.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace
{

// Points to pixels at 96 dpi: 10 points is 13.33 pixels, which ChartFont rounds to 13.
constexpr double kPixelsPerPoint = 96.0 / 72.0;

// The text is read as base-16 digits, as in "FF0000"; an empty or unparsable value gives
// Transparent, so a bad attribute leaves that part of the block unpainted.
ChartColour ParseCdmlColour(const QString& text)
{
    bool ok = false;
    const uint value = text.toUInt(&ok, 16);
    return ok ? static_cast<ChartColour>(value) : Chart::Transparent;
}

// The alignment's horizontal part: -1 left, 0 centre, 1 right.
int HorizontalPart(int alignment)
{
    // Keypad columns repeat every three: 7, 4 and 1 give 0 (left); 8, 5 and 2 give 1 (centre); 9,
    // 6 and 3 give 2 (right).
    const int column = (alignment - 1) % 3;
    return column == 0 ? -1 : (column == 1 ? 0 : 1);
}

}  // namespace

// A trailing " Bold" in any case is removed and turned into the bold weight, and an empty family
// falls back to Arial.
QFont ChartFont(const QString& name, double points)
{
    QString family = name.trimmed();
    bool bold = false;
    if (family.endsWith(QLatin1String(" Bold"), Qt::CaseInsensitive))
    {
        // Five characters: the space and "Bold".
        family.chop(5);
        bold = true;
    }
    QFont font(family.isEmpty() ? QStringLiteral("Arial") : family);
    // A pixel size keeps the text the same on every device's dpi; 8 points is 10.67, rounded to 11
    // pixels, and the size is never below 1 even for zero or negative points.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * kPixelsPerPoint))));
    font.setBold(bold);
    // One layout on the screen, in images and in vector files.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Alignments outside 1..9 count as 7, top-left. For alignment 5, anchor (100, 50) and size 40x20:
// row 1 and column 0 give x = 100 - 40/2 = 80 and y = 50 - 20/2 = 40. For alignment 3: x = 100 -
// 40 = 60 and y = 50 - 20 = 30.
QPointF ChartAlignedTopLeft(int alignment, QPointF anchor, QSizeF size)
{
    if (alignment < 1 || alignment > 9)
        alignment = 7;
    const int row = (alignment - 1) / 3;  // 0 bottom, 1 middle, 2 top
    const int column = HorizontalPart(alignment);
    const double x = anchor.x() - (column + 1) * size.width() / 2;
    const double y = anchor.y() - (2 - row) * size.height() / 2;
    return {x, y};
}

// A text without "<*" is only split on newlines. Otherwise tags are scanned left to right: "br"
// becomes a newline, a tag starting with "block" turns the block on and reads its attributes, and
// every other tag, closing tags included, is dropped. An unclosed "<*" is kept, together with the
// rest of the text, as plain text.
ChartRichText ParseCdml(const QString& text)
{
    ChartRichText rich;
    if (!text.contains(QLatin1String("<*")))
    {
        rich.lines = text.split(QLatin1Char('\n'));
        return rich;
    }
    QString plain;
    int position = 0;
    while (position < text.size())
    {
        const int open = text.indexOf(QLatin1String("<*"), position);
        const int close = open < 0 ? -1 : text.indexOf(QLatin1String("*>"), open + 2);
        if (open < 0 || close < 0)
        {
            plain += text.mid(position);
            break;
        }
        plain += text.mid(position, open - position);
        const QString tag = text.mid(open + 2, close - open - 2).trimmed();
        if (tag == QLatin1String("br"))
            plain += QLatin1Char('\n');
        else if (tag.startsWith(QLatin1String("block")))
        {
            rich.block = true;
            // mid(1) skips the word "block" itself. Keys match in any case, and a part without '='
            // gets an empty value: margin 0, or a Transparent colour.
            for (const QString& part : tag.split(QLatin1Char(','), Qt::SkipEmptyParts).mid(1))
            {
                const QString key = part.section(QLatin1Char('='), 0, 0).trimmed();
                const QString value = part.section(QLatin1Char('='), 1).trimmed();
                if (key.compare(QLatin1String("bgColor"), Qt::CaseInsensitive) == 0)
                    rich.blockBackground = ParseCdmlColour(value);
                else if (key.compare(QLatin1String("edgeColor"), Qt::CaseInsensitive) == 0)
                    rich.blockEdge = ParseCdmlColour(value);
                else if (key.compare(QLatin1String("margin"), Qt::CaseInsensitive) == 0)
                    rich.blockMargin = value.toInt();
            }
        }
        // Text between tags is appended unchanged on the next pass.
        position = close + 2;
    }
    rich.lines = plain.split(QLatin1Char('\n'));
    return rich;
}

// A CDML text is returned untouched. Only lines wider than width go through QFontMetricsF's
// elision, and a negative width counts as zero.
QString ChartElidedText(const QString& text, const QString& font, double size, double width)
{
    if (text.contains(QLatin1String("<*")))
        return text;
    ChartTextCache& cache = ChartTextCache::ForThread();
    const ChartTextCache::Font& chartFont = cache.GetFont(font, size);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (cache.Width(chartFont, line) > width)
            line = QFontMetricsF(chartFont.font).elidedText(line, Qt::ElideRight, std::max(0.0, width));
    return lines.join(QLatin1Char('\n'));
}

ChartTextBox::ChartTextBox(const QString& text, const QString& font, double size, ChartColour colour)
    : m_text(text), m_font(font), m_size(size), m_colour(colour)
{
}

QSizeF ChartTextBox::Size() const
{
    ChartTextCache& cache = ChartTextCache::ForThread();
    return SizeOf(ParseCdml(m_text), cache, cache.GetFont(m_font, m_size));
}

QSizeF ChartTextBox::SizeOf(const ChartRichText& rich, ChartTextCache& cache, const ChartTextCache::Font& font) const
{
    double width = 0;
    for (const QString& line : rich.lines)
        width = std::max(width, cache.Width(font, line));
    double height = m_text.isEmpty() ? 0 : font.height * static_cast<double>(rich.lines.size());
    if (rich.block)
    {
        width += 2.0 * rich.blockMargin;
        height += 2.0 * rich.blockMargin;
    }
    return {width + m_left + m_right, height + m_top + m_bottom};
}

// The box is built around the origin by its alignment and the inset is removed. It is then rotated
// by -angle (Qt's y axis points down, so this is counter-clockwise on screen) and moved to the
// anchor. mapRect returns the axis-aligned bounds, so any angle other than 0 gives a rectangle
// larger than the box.
QRectF ChartTextBox::PlacedRect(QPointF anchor, const QMarginsF& inset) const
{
    const QSizeF size = Size();
    const QRectF box(ChartAlignedTopLeft(m_alignment, QPointF(0, 0), size), size);
    QTransform transform;
    transform.translate(anchor.x(), anchor.y());
    if (m_angle != 0)
        transform.rotate(-m_angle);
    return transform.mapRect(box.marginsRemoved(inset));
}

QRectF ChartTextBox::BoundingRect(QPointF anchor) const
{
    return PlacedRect(anchor, QMarginsF());
}

QRectF ChartTextBox::TextRect(QPointF anchor) const
{
    return PlacedRect(anchor, QMarginsF(m_left, m_top, m_right, m_bottom));
}

// The unrotated size is returned even when nothing is painted, so callers can lay out empty boxes.
// save and restore keep the translation, rotation, pen, brush and font from reaching the caller's
// painter.
QSizeF ChartTextBox::Draw(QPainter& painter, QPointF anchor, const ChartColourTable& colours) const
{
    const ChartRichText rich = ParseCdml(m_text);
    ChartTextCache& cache = ChartTextCache::ForThread();
    const ChartTextCache::Font& font = cache.GetFont(m_font, m_size);
    const QSizeF size = SizeOf(rich, cache, font);
    if (m_text.isEmpty() && m_background == Chart::Transparent && m_edge == Chart::Transparent)
        return size;
    painter.save();
    painter.translate(anchor);
    if (m_angle != 0)
        painter.rotate(-m_angle);
    const QRectF box(ChartAlignedTopLeft(m_alignment, QPointF(0, 0), size), size);
    const QColor background = colours.ToQColor(m_background);
    const QColor edge = colours.ToQColor(m_edge);
    // Colours are resolved through the table first, and alpha decides whether the frame or fill is
    // drawn at all.
    if (background.alpha() > 0 || edge.alpha() > 0)
    {
        painter.setPen(edge.alpha() > 0 ? QPen(edge, 1) : QPen(Qt::NoPen));
        painter.setBrush(background.alpha() > 0 ? QBrush(background) : QBrush(Qt::NoBrush));
        // A pen of one pixel is drawn inside the box; a fill alone covers it.
        painter.drawRect(edge.alpha() > 0 ? box.adjusted(0.5, 0.5, -0.5, -0.5) : box);
    }
    // The box less its margins. With a block, the frame goes on this edge and the block margin
    // then shrinks it further, so the text sits inside the frame.
    QRectF inner = box.adjusted(m_left, m_top, -m_right, -m_bottom);
    if (rich.block)
    {
        const QColor blockBackground = colours.ToQColor(rich.blockBackground);
        const QColor blockEdge = colours.ToQColor(rich.blockEdge);
        painter.setPen(blockEdge.alpha() > 0 ? QPen(blockEdge, 1) : QPen(Qt::NoPen));
        painter.setBrush(blockBackground.alpha() > 0 ? QBrush(blockBackground) : QBrush(Qt::NoBrush));
        painter.drawRect(inner.adjusted(0.5, 0.5, -0.5, -0.5));
        inner.adjust(rich.blockMargin, rich.blockMargin, -rich.blockMargin, -rich.blockMargin);
    }
    painter.setFont(font.font);
    painter.setPen(colours.ToQColor(m_colour));
    // Each line is aligned on its own within inner by the alignment's column. Lines stack down
    // from inner's top, because the vertical placement is already done by the box position.
    const int horizontal = HorizontalPart(m_alignment);
    double y = inner.top();
    for (const QString& line : rich.lines)
    {
        const double width = cache.Width(font, line);
        const double x = horizontal < 0 ? inner.left()
                                        : (horizontal == 0 ? inner.center().x() - width / 2 : inner.right() - width);
        // y is the line's top, and adding the ascent gives the baseline DrawLine expects.
        cache.DrawLine(painter, font, QPointF(x, y + font.ascent), line);
        y += font.height;
    }
    painter.restore();
    return size;
}
