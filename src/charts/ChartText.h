#pragma once

// Chart texts: fonts, the CDML mark-up subset and text boxes.
//
// Font names are family names; a trailing " Bold" selects the bold weight
// ("Arial Bold" is Arial, bold). Sizes are points at 96 dpi (pixels = points
// x 96 / 72) on every device. The CDML subset: "<*cdml*>" (dropped), "<*br*>"
// (a line break), "<*block,bgColor=RRGGBB,edgeColor=RRGGBB,margin=N*>" ...
// "<*/*>" (the text inside drawn in a box of those colours) and "<*font*>" ...
// "<*/font*>" (accepted, no effect). Texts are UTF-8.
//
// Alignments follow a numeric keypad: 7 top-left, 8 top centre, 9 top-right,
// 4 left, 5 centre, 6 right, 1 bottom-left, 2 bottom centre, 3 bottom-right. A
// box placed at a point hangs from that point of itself.

#include "charts/ChartColour.h"
#include "charts/ChartTextCache.h"

#include <QFont>
#include <QMargins>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <string_view>

class QPainter;

// One of the chart constants' font names as a QString.
inline QString ChartFontName(std::string_view name)
{
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

QFont ChartFont(const QString& name, double points);

// The top-left corner of a box of the size whose alignment point is anchor.
QPointF ChartAlignedTopLeft(int alignment, QPointF anchor, QSizeF size);

// A text after the CDML subset: its lines and the block around them.
struct ChartRichText
{
    QStringList lines;
    bool block = false;
    ChartColour blockBackground = Chart::Transparent;
    ChartColour blockEdge = Chart::Transparent;
    int blockMargin = 0;
};
ChartRichText ParseCdml(const QString& text);

// A text whose lines are each cut at their end, with an ellipsis, to at
// most width pixels in the font; the lines that fit as they are, and a CDML
// text whole.
QString ChartElidedText(const QString& text, const QString& font, double size, double width);

class ChartTextBox
{
public:
    ChartTextBox() = default;
    ChartTextBox(const QString& text, const QString& font, double size, ChartColour colour);

    void SetText(const QString& text) { m_text = text; }
    void SetFont(const QString& font, double size) { m_font = font, m_size = size; }
    void SetFontColour(ChartColour colour) { m_colour = colour; }
    void SetBackground(ChartColour background, ChartColour edge = Chart::Transparent)
    {
        m_background = background, m_edge = edge;
    }
    void SetMargin(int left, int right, int top, int bottom)
    {
        m_left = left, m_right = right, m_top = top, m_bottom = bottom;
    }
    void SetMargin(int all) { SetMargin(all, all, all, all); }
    void SetAlignment(int alignment) { m_alignment = alignment; }
    // Degrees counter-clockwise.
    void SetAngle(double angle) { m_angle = angle; }
    void SetPos(double x, double y) { m_position = QPointF(x, y); }

    const QString& Text() const { return m_text; }
    const QString& FontName() const { return m_font; }
    double FontSize() const { return m_size; }
    ChartColour FontColour() const { return m_colour; }
    int Alignment() const { return m_alignment; }
    double Angle() const { return m_angle; }
    QPointF Pos() const { return m_position; }
    int MarginTop() const { return m_top; }
    int MarginBottom() const { return m_bottom; }
    int MarginLeft() const { return m_left; }
    int MarginRight() const { return m_right; }

    // The box's size unrotated, margins included.
    QSizeF Size() const;
    // The rectangle the box covers when it hangs from its alignment point at
    // anchor (rotated about it by the angle): the rotated box's bounds.
    QRectF BoundingRect(QPointF anchor) const;
    // The part of that rectangle the text itself covers: the box less its
    // margins, rotated as drawn.
    QRectF TextRect(QPointF anchor) const;
    // Draws the box hanging from its alignment point at anchor (rotated
    // about it by the angle); the box's size (Size).
    QSizeF Draw(QPainter& painter, QPointF anchor, const ChartColourTable& colours) const;
    // Draws it at its own position.
    QSizeF Draw(QPainter& painter, const ChartColourTable& colours) const { return Draw(painter, m_position, colours); }

private:
    QSizeF SizeOf(const ChartRichText& rich, ChartTextCache& cache, const ChartTextCache::Font& font) const;
    // The box less inset, hanging from its alignment point at anchor and
    // rotated about it by the angle: the rotated part's bounds.
    QRectF PlacedRect(QPointF anchor, const QMarginsF& inset) const;

    QString m_text;
    QString m_font = QStringLiteral("Arial");
    double m_size = 8;
    ChartColour m_colour = Chart::TextColour;
    ChartColour m_background = Chart::Transparent;
    ChartColour m_edge = Chart::Transparent;
    int m_left = 0;
    int m_right = 0;
    int m_top = 0;
    int m_bottom = 0;
    int m_alignment = 7;
    double m_angle = 0;
    QPointF m_position;
};
