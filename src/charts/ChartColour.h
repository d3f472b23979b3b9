#pragma once

// Chart colours and the chart layer's special values.
//
// A chart colour is 32 bits, 0xTTRRGGBB: TT is the transparency byte (alpha =
// 255 - TT), so 0 is opaque, 0x80 about half transparent and 0xFF invisible.
// The invisible range also carries the layer's special colours: the default
// text colour, a legend key's own colour, and the handles a chart makes for
// dashed lines and for curves whose colour changes at an x value.

#include <QColor>
#include <QPen>

#include <cstdint>
#include <vector>

using ChartColour = std::uint32_t;

namespace Chart
{
inline constexpr ChartColour Transparent = 0xFF000000u;
// The default text colour (black).
inline constexpr ChartColour TextColour = 0xFFFF0002u;
// A legend key's border drawn in its key's own colour.
inline constexpr ChartColour KeyOwnColour = 0xFFFF0007u;
// -1: the chart picks the colour from its own sequence.
inline constexpr ChartColour AutoColour = 0xFFFFFFFFu;

// A missing value: no point or bar, and a line breaks there. Also the bar
// layer's "no sub-bar gap".
inline constexpr double NoValue = 1.7E+308;
// The bar gap that makes neighbouring bars touch.
inline constexpr double TouchBar = -1.7E-100;

// Dash patterns: the low byte is the drawn run, the next byte the gap, in pixels.
inline constexpr int DashPattern = 0x0505;
inline constexpr int DotPattern = 0x0101;

// Data symbols. The size of a symbol is its diameter in pixels.
inline constexpr int NoSymbol = 0;
inline constexpr int SquareSymbol = 1;
inline constexpr int DiamondSymbol = 2;
inline constexpr int TriangleSymbol = 3;
inline constexpr int CircleSymbol = 7;
inline constexpr int GlassSphereSymbol = 16;
// "+" and "x" crosses whose arms are armRatio of the symbol's size wide.
int CrossSymbol(double armRatio);
int Cross2Symbol(double armRatio);

// A layer's legend mode that keeps its data sets out of the legend.
inline constexpr int NoLegend = 2;

inline bool IsNoValue(double value)
{
    return value >= 1.0E+308;
}
}  // namespace Chart

// What a chart colour stands for.
struct ChartColourInfo
{
    enum class Kind
    {
        Plain,    // base is the colour itself (text and key colours included)
        Dash,     // base drawn with pattern
        Zone,     // below up to x = boundary, above beyond it
    };
    Kind kind = Kind::Plain;
    ChartColour base = 0;
    int pattern = 0;
    double boundary = 0;
    ChartColour below = 0;
    ChartColour above = 0;
};

// The colours one chart has made; their handles are 0xFFFE0000 + n.
class ChartColourTable
{
public:
    ChartColour AddDash(ChartColour colour, int pattern);
    ChartColour AddZone(double boundary, ChartColour below, ChartColour above);
    ChartColourInfo Info(ChartColour colour) const;
    // The drawable colour: a dash or zone handle gives its base (the colour
    // below for a zone); the text colour is black; other invisible values
    // are fully transparent.
    QColor ToQColor(ChartColour colour) const;
    // The dash pattern a colour carries (0 for a solid one).
    int Pattern(ChartColour colour) const;

private:
    std::vector<ChartColourInfo> m_made;
};

// The n-th colour of the automatic sequence.
ChartColour AutoChartColour(int n);
// A plain 0xTTRRGGBB value as a QColor (no special values).
QColor PlainChartColour(ChartColour colour);

// A pen for a line in the colour: a dash colour's pattern in pixels, flat
// ends so that the runs keep their length.
QPen ChartLinePen(const ChartColourTable& colours, ChartColour colour, double width);
