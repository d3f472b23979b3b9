/*
 * Keeps a chart's made colours, the dash and zone handles, and turns any chart colour into a
 * drawable QColor, a dash pattern and a line pen; it also encodes the cross symbols. A made
 * colour's handle is 0xFFFE0000 plus its index in m_made. Info decodes a handle, and ToQColor and
 * Pattern follow the base links it returns. ChartLinePen combines the two.
 */
#include "charts/ChartColour.h"

#include "charts/ChartPalette.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr ChartColour kMadeColourBase = 0xFFFE0000u;
constexpr int kCrossBase = 0x100000;
constexpr int kCross2Base = 0x200000;
}  // namespace

int Chart::CrossSymbol(double armRatio)
{
    // The ratio is clamped to [0, 1] and kept in thousandths: 0.25 gives 0x100000 + 250.
    return kCrossBase + static_cast<int>(std::lround(std::clamp(armRatio, 0.0, 1.0) * 1000));
}

int Chart::Cross2Symbol(double armRatio)
{
    return kCross2Base + static_cast<int>(std::lround(std::clamp(armRatio, 0.0, 1.0) * 1000));
}

ChartColour ChartColourTable::AddDash(ChartColour colour, int pattern)
{
    ChartColourInfo info;
    info.kind = ChartColourInfo::Kind::Dash;
    info.base = colour;
    info.pattern = pattern;
    m_made.push_back(info);
    // The handle is the base plus the new entry's index, so the first made colour is 0xFFFE0000
    // and the second 0xFFFE0001.
    return kMadeColourBase + static_cast<ChartColour>(m_made.size() - 1);
}

ChartColour ChartColourTable::AddZone(double boundary, ChartColour below, ChartColour above)
{
    ChartColourInfo info;
    info.kind = ChartColourInfo::Kind::Zone;
    info.boundary = boundary;
    info.below = below;
    info.above = above;
    // Base is the colour below, so ToQColor and Pattern treat a zone as its below colour.
    info.base = below;
    m_made.push_back(info);
    return kMadeColourBase + static_cast<ChartColour>(m_made.size() - 1);
}

ChartColourInfo ChartColourTable::Info(ChartColour colour) const
{
    // Only values whose top 16 bits are 0xFFFE and whose low 16 bits index an existing entry
    // decode. Every other value, TextColour and AutoColour included, comes back as Plain with
    // itself as base.
    if ((colour & 0xFFFF0000u) == kMadeColourBase && (colour & 0xFFFFu) < m_made.size())
        return m_made[colour & 0xFFFFu];
    ChartColourInfo info;
    info.base = colour;
    return info;
}

QColor ChartColourTable::ToQColor(ChartColour colour) const
{
    // A dash of a zone's colour and the like resolve step by step.
    for (int depth = 0; depth < 4; ++depth)
    {
        const ChartColourInfo info = Info(colour);
        if (info.kind == ChartColourInfo::Kind::Plain)
            break;
        colour = info.base;
    }
    // TextColour decoded as a plain value would have alpha 255 - 0xFF = 0, so it is mapped to
    // black here.
    if (colour == Chart::TextColour)
        return QColor(0, 0, 0);
    return PlainChartColour(colour);
}

int ChartColourTable::Pattern(ChartColour colour) const
{
    for (int depth = 0; depth < 4; ++depth)
    {
        const ChartColourInfo info = Info(colour);
        // The first dash met wins. A zone passes on through its below colour, so a zone whose
        // below colour is dashed yields that pattern.
        if (info.kind == ChartColourInfo::Kind::Dash)
            return info.pattern;
        if (info.kind == ChartColourInfo::Kind::Plain)
            return 0;
        colour = info.base;
    }
    return 0;
}

ChartColour AutoChartColour(int n)
{
    return ChartPalette[static_cast<std::size_t>(n % kPaletteColourCount)];
}

QColor PlainChartColour(ChartColour colour)
{
    // For example 0x80FF0000 gives red with alpha 127.
    const int alpha = 255 - static_cast<int>(colour >> 24);
    return QColor(static_cast<int>((colour >> 16) & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>(colour & 0xFF), alpha);
}

QPen ChartLinePen(const ChartColourTable& colours, ChartColour colour, double width)
{
    width = std::max(width, 1.0);
    QPen pen(colours.ToQColor(colour), width, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
    const int pattern = colours.Pattern(colour);
    const int on = pattern & 0xFF;
    const int off = (pattern >> 8) & 0xFF;
    if (on > 0 && off > 0)
        pen.setDashPattern({on / width, off / width});
    return pen;
}
