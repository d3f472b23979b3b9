#pragma once

// The colour parser of the chart code: CSS colour text (hexadecimal colours,
// the named colours, rgb(), rgba(), hsl(), hsla(), hwb(), lab(), lch(),
// oklab(), oklch(), color() with nine predefined spaces, and our own
// xyzD50() and xyzD65()) read into a colour-space code, three components and
// an alpha. No GUI toolkit.

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace colorm
{

// The colour-space codes of a parsed colour.
enum class ColorSpace : int
{
    None = 0,         // a fresh result only
    Rgb = 1,          // "#..." , a colour name, rgb(), rgba()
    Hsl = 2,          // hsl(), hsla()
    Hwb = 3,          // hwb()
    SrgbLinear = 4,   // color(srgb-linear ...)
    XyzD50 = 5,       // color(xyz-d50 ...), xyzD50()
    Lab = 6,          // lab()
    Lch = 7,          // lch()
    XyzD65 = 8,       // color(xyz ...), color(xyz-d65 ...), xyzD65()
    Oklab = 9,        // oklab()
    Oklch = 10,       // oklch()
    Srgb = 11,        // color(srgb ...)
    DisplayP3 = 12,   // color(display-p3 ...)
    A98Rgb = 13,      // color(a98-rgb ...)
    ProphotoRgb = 14, // color(prophoto-rgb ...)
    Rec2020 = 15,     // color(rec2020 ...)
};

inline constexpr int kColorSpaceCount = 16;

// How the components of a space are written. Each component has a reference
// r that decides which spellings it takes:
//   r > 0: a plain number, or a percentage of r (100% is r);
//   r < 0: a percentage of -r only (a plain number is refused);
//   r = 0: an angle: a plain number of degrees or one with the unit deg, grad,
//          rad or turn (a percentage is refused).
// The alpha, where given, always has the reference 1.
struct ColorSpaceSyntax
{
    ColorSpace space;
    std::string_view name;            // the space's own name, e.g. "display-p3"
    std::array<double, 3> references; // of c1, c2, c3
    bool commaForm;                   // whether "a, b, c[, alpha]" is allowed
};

inline constexpr double kAngleReference = 0.0;
inline constexpr double kAlphaReference = 1.0;

// The syntax of every code, indexed by the code.
inline constexpr std::array<ColorSpaceSyntax, kColorSpaceCount> kColorSpaceSyntax = {{
    {ColorSpace::None, "none", {0.0, 0.0, 0.0}, false},
    {ColorSpace::Rgb, "rgb", {255.0, 255.0, 255.0}, true},
    {ColorSpace::Hsl, "hsl", {kAngleReference, -100.0, -100.0}, true},
    {ColorSpace::Hwb, "hwb", {kAngleReference, -100.0, -100.0}, false},
    {ColorSpace::SrgbLinear, "srgb-linear", {1.0, 1.0, 1.0}, false},
    {ColorSpace::XyzD50, "xyz-d50", {1.0, 1.0, 1.0}, false},
    {ColorSpace::Lab, "lab", {100.0, 125.0, 125.0}, false},
    {ColorSpace::Lch, "lch", {100.0, 150.0, kAngleReference}, false},
    {ColorSpace::XyzD65, "xyz-d65", {1.0, 1.0, 1.0}, false},
    {ColorSpace::Oklab, "oklab", {1.0, 0.4, 0.4}, false},
    {ColorSpace::Oklch, "oklch", {1.0, 0.4, kAngleReference}, false},
    {ColorSpace::Srgb, "srgb", {1.0, 1.0, 1.0}, false},
    {ColorSpace::DisplayP3, "display-p3", {1.0, 1.0, 1.0}, false},
    {ColorSpace::A98Rgb, "a98-rgb", {1.0, 1.0, 1.0}, false},
    {ColorSpace::ProphotoRgb, "prophoto-rgb", {1.0, 1.0, 1.0}, false},
    {ColorSpace::Rec2020, "rec2020", {1.0, 1.0, 1.0}, false},
}};

constexpr const ColorSpaceSyntax& colorSpaceSyntax(ColorSpace space)
{
    return kColorSpaceSyntax[static_cast<std::size_t>(space)];
}

// A parsed colour: the space code (a ColorSpace) and the components as read,
// after the unit scaling of their references, neither checked nor clamped.
struct ParsedColor
{
    int space = static_cast<int>(ColorSpace::None);
    double c1 = 0.0;
    double c2 = 0.0;
    double c3 = 0.0;
    double alpha = 1.0;
};

// Thrown for a text that is not a colour; what() is the whole text given,
// leading blanks included.
class ParseError : public std::runtime_error
{
public:
    explicit ParseError(const std::string& text) : std::runtime_error(text) {}
};

// Reads a colour text (NUL-terminated). Leading blanks (space, tab, line
// feed, form feed, carriage return) are skipped; keywords and units ignore
// case. After a hexadecimal colour or a function's ")" the rest of the text
// is not examined; a colour name must be the whole rest of the text.
// A null pointer gives the fresh result (code 0) and throws nothing; any
// other text that is not a colour throws ParseError.
ParsedColor parseColor(const char* text);

} // namespace colorm
