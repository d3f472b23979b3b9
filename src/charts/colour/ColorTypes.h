#pragma once

// The colour model of the chart code: one value type per colour space of CSS
// colour text, each three components and an alpha (no checks, no clamping),
// the conversions into an sRGB colour on the 0 to 255 scale (Rgb), the
// conversions out of Rgb that the chart colours need (linear sRGB, OKLab,
// OKLCh), hue rotation and darkening, gamut mapping and hexadecimal output.
// All arithmetic is in double; alpha passes unchanged through every
// conversion. No GUI toolkit.

#include <string>

namespace colorm
{

struct ParsedColor;

class Rgb;
class Hsl;
class Hwb;
class SrgbLinear;
class XyzD50;
class Lab;
class Lch;
class XyzD65;
class Oklab;
class Oklch;
class Srgb;
class DisplayP3;
class A98Rgb;
class ProphotoRgb;
class Rec2020;

// Three components and an alpha, shared by every colour type. Colours of one
// type add element-wise (all four values) and divide element-wise by a
// number; dividing by 0 leaves the colour unchanged.
template <class Derived>
class ColorValue
{
public:
    constexpr ColorValue() noexcept = default;
    constexpr ColorValue(double c1, double c2, double c3, double alpha) noexcept
        : m_c1(c1), m_c2(c2), m_c3(c3), m_alpha(alpha)
    {
    }

    constexpr double alpha() const noexcept { return m_alpha; }
    constexpr void setAlpha(double value) noexcept { m_alpha = value; }

    friend constexpr Derived operator+(const Derived& left, const Derived& right) noexcept
    {
        const ColorValue& a = left;
        const ColorValue& b = right;
        return Derived(a.m_c1 + b.m_c1, a.m_c2 + b.m_c2, a.m_c3 + b.m_c3, a.m_alpha + b.m_alpha);
    }

    friend constexpr Derived operator/(const Derived& colour, double divisor) noexcept
    {
        if (divisor == 0.0)
            return colour;
        const ColorValue& a = colour;
        return Derived(a.m_c1 / divisor, a.m_c2 / divisor, a.m_c3 / divisor, a.m_alpha / divisor);
    }

protected:
    double m_c1 = 0.0;
    double m_c2 = 0.0;
    double m_c3 = 0.0;
    double m_alpha = 1.0;
};

// Red, green and blue of an RGB space, on the scale of that space.
template <class Derived>
class RgbChannels : public ColorValue<Derived>
{
public:
    using ColorValue<Derived>::ColorValue;

    constexpr double red() const noexcept { return this->m_c1; }
    constexpr double green() const noexcept { return this->m_c2; }
    constexpr double blue() const noexcept { return this->m_c3; }
    constexpr void setRed(double value) noexcept { this->m_c1 = value; }
    constexpr void setGreen(double value) noexcept { this->m_c2 = value; }
    constexpr void setBlue(double value) noexcept { this->m_c3 = value; }
};

// X, Y and Z relative to a white point.
template <class Derived>
class XyzComponents : public ColorValue<Derived>
{
public:
    using ColorValue<Derived>::ColorValue;

    constexpr double x() const noexcept { return this->m_c1; }
    constexpr double y() const noexcept { return this->m_c2; }
    constexpr double z() const noexcept { return this->m_c3; }
    constexpr void setX(double value) noexcept { this->m_c1 = value; }
    constexpr void setY(double value) noexcept { this->m_c2 = value; }
    constexpr void setZ(double value) noexcept { this->m_c3 = value; }
};

// Lightness and two opponent axes (CIE Lab, OKLab).
template <class Derived>
class LabComponents : public ColorValue<Derived>
{
public:
    using ColorValue<Derived>::ColorValue;

    constexpr double l() const noexcept { return this->m_c1; }
    constexpr double a() const noexcept { return this->m_c2; }
    constexpr double b() const noexcept { return this->m_c3; }
    constexpr void setL(double value) noexcept { this->m_c1 = value; }
    constexpr void setA(double value) noexcept { this->m_c2 = value; }
    constexpr void setB(double value) noexcept { this->m_c3 = value; }
};

// Lightness, chroma and hue in degrees (CIE LCh, OKLCh).
template <class Derived>
class LchComponents : public ColorValue<Derived>
{
public:
    using ColorValue<Derived>::ColorValue;

    constexpr double l() const noexcept { return this->m_c1; }
    constexpr double chroma() const noexcept { return this->m_c2; }
    constexpr double hue() const noexcept { return this->m_c3; }
    constexpr void setL(double value) noexcept { this->m_c1 = value; }
    constexpr void setChroma(double value) noexcept { this->m_c2 = value; }
    constexpr void setHue(double value) noexcept { this->m_c3 = value; }
};

// sRGB red, green and blue on the 0 to 255 scale (fractions and values
// outside the range allowed) and alpha 0 to 1. The default is opaque black.
class Rgb : public RgbChannels<Rgb>
{
public:
    constexpr Rgb() noexcept = default;
    constexpr Rgb(double red, double green, double blue, double alpha = 1.0) noexcept
        : RgbChannels(red, green, blue, alpha)
    {
    }
    // Parses the text with parseColor (a ParseError passes through) and
    // converts it; a null pointer gives the default colour.
    explicit Rgb(const char* text);
    explicit Rgb(const std::string& text);
    // By the parsed colour's space code; code 0 gives the default colour.
    explicit Rgb(const ParsedColor& parsed);

    explicit Rgb(const Hsl& colour);
    explicit Rgb(const Hwb& colour);
    explicit Rgb(const SrgbLinear& colour); // the sRGB encoding
    explicit Rgb(const XyzD50& colour);
    explicit Rgb(const Lab& colour);
    explicit Rgb(const Lch& colour);
    explicit Rgb(const XyzD65& colour);
    explicit Rgb(const Oklab& colour);
    explicit Rgb(const Oklch& colour);
    explicit Rgb(const Srgb& colour);
    explicit Rgb(const DisplayP3& colour);
    explicit Rgb(const A98Rgb& colour);
    explicit Rgb(const ProphotoRgb& colour);
    explicit Rgb(const Rec2020& colour);

    // The hue turned by `degrees` in OKLCh; 0 returns the colour unchanged.
    // The result may lie outside the sRGB gamut.
    Rgb rotateHue(double degrees) const;
    // OKLab lightness lowered by `amount`, not below 0; 0 returns the colour
    // unchanged. The result may lie outside the sRGB gamut.
    Rgb darken(double amount) const;
    // Whether the linear channels all lie within 0 to 1 (a hair's breadth
    // either side allowed).
    bool inGamut() const;
    // The colour itself when in gamut; otherwise the nearest colour of the
    // same OKLab lightness towards its grey that is, by bisection in OKLab.
    Rgb mapIntoGamut() const;
    // "#rrggbb" of the colour mapped into gamut, with "aa" appended when the
    // alpha is below 1; lower case.
    std::string toHex() const;
};

// Hue (degrees), saturation and lightness (percent).
class Hsl : public ColorValue<Hsl>
{
public:
    constexpr Hsl() noexcept = default;
    constexpr Hsl(double hue, double saturation, double lightness, double alpha = 1.0) noexcept
        : ColorValue(hue, saturation, lightness, alpha)
    {
    }
    constexpr double hue() const noexcept { return m_c1; }
    constexpr double saturation() const noexcept { return m_c2; }
    constexpr double lightness() const noexcept { return m_c3; }
    constexpr void setHue(double value) noexcept { m_c1 = value; }
    constexpr void setSaturation(double value) noexcept { m_c2 = value; }
    constexpr void setLightness(double value) noexcept { m_c3 = value; }
};

// Hue (degrees), whiteness and blackness (percent).
class Hwb : public ColorValue<Hwb>
{
public:
    constexpr Hwb() noexcept = default;
    constexpr Hwb(double hue, double whiteness, double blackness, double alpha = 1.0) noexcept
        : ColorValue(hue, whiteness, blackness, alpha)
    {
    }
    constexpr double hue() const noexcept { return m_c1; }
    constexpr double whiteness() const noexcept { return m_c2; }
    constexpr double blackness() const noexcept { return m_c3; }
    constexpr void setHue(double value) noexcept { m_c1 = value; }
    constexpr void setWhiteness(double value) noexcept { m_c2 = value; }
    constexpr void setBlackness(double value) noexcept { m_c3 = value; }
};

// Linear-light sRGB, 0 to 1.
class SrgbLinear : public RgbChannels<SrgbLinear>
{
public:
    constexpr SrgbLinear() noexcept = default;
    constexpr SrgbLinear(double red, double green, double blue, double alpha = 1.0) noexcept
        : RgbChannels(red, green, blue, alpha)
    {
    }
    explicit SrgbLinear(const Rgb& colour);    // the sRGB transfer function
    explicit SrgbLinear(const XyzD50& colour); // matrix
    explicit SrgbLinear(const XyzD65& colour); // matrix
    explicit SrgbLinear(const Oklab& colour);
};

// CIE XYZ relative to the D50 white.
class XyzD50 : public XyzComponents<XyzD50>
{
public:
    constexpr XyzD50() noexcept = default;
    constexpr XyzD50(double x, double y, double z, double alpha = 1.0) noexcept : XyzComponents(x, y, z, alpha) {}
    explicit XyzD50(const Lab& colour);
};

// CIE Lab relative to D50: L 0 to 100.
class Lab : public LabComponents<Lab>
{
public:
    constexpr Lab() noexcept = default;
    constexpr Lab(double l, double a, double b, double alpha = 1.0) noexcept : LabComponents(l, a, b, alpha) {}
    explicit Lab(const Lch& colour);
};

// CIE LCh relative to D50.
class Lch : public LchComponents<Lch>
{
public:
    constexpr Lch() noexcept = default;
    constexpr Lch(double l, double chroma, double hue, double alpha = 1.0) noexcept
        : LchComponents(l, chroma, hue, alpha)
    {
    }
};

// CIE XYZ relative to the D65 white.
class XyzD65 : public XyzComponents<XyzD65>
{
public:
    constexpr XyzD65() noexcept = default;
    constexpr XyzD65(double x, double y, double z, double alpha = 1.0) noexcept : XyzComponents(x, y, z, alpha) {}
    explicit XyzD65(const DisplayP3& colour);
    explicit XyzD65(const A98Rgb& colour);
    explicit XyzD65(const ProphotoRgb& colour);
    explicit XyzD65(const Rec2020& colour);
};

// OKLab: L 0 to 1.
class Oklab : public LabComponents<Oklab>
{
public:
    constexpr Oklab() noexcept = default;
    constexpr Oklab(double l, double a, double b, double alpha = 1.0) noexcept : LabComponents(l, a, b, alpha) {}
    explicit Oklab(const SrgbLinear& colour);
    explicit Oklab(const Rgb& colour);
    explicit Oklab(const Oklch& colour);
    // Whether the colour in linear sRGB lies within the gamut (as Rgb::inGamut).
    bool inGamut() const;
};

// OKLCh: OKLab lightness, chroma and hue in degrees.
class Oklch : public LchComponents<Oklch>
{
public:
    constexpr Oklch() noexcept = default;
    constexpr Oklch(double l, double chroma, double hue, double alpha = 1.0) noexcept
        : LchComponents(l, chroma, hue, alpha)
    {
    }
    // A chroma below 1e-13 counts as none: chroma and hue 0.
    explicit Oklch(const Oklab& colour);
    explicit Oklch(const Rgb& colour);
};

// sRGB 0 to 1.
class Srgb : public RgbChannels<Srgb>
{
public:
    constexpr Srgb() noexcept = default;
    constexpr Srgb(double red, double green, double blue, double alpha = 1.0) noexcept
        : RgbChannels(red, green, blue, alpha)
    {
    }
};

// Display P3, 0 to 1 (the sRGB transfer function).
class DisplayP3 : public RgbChannels<DisplayP3>
{
public:
    constexpr DisplayP3() noexcept = default;
    constexpr DisplayP3(double red, double green, double blue, double alpha = 1.0) noexcept
        : RgbChannels(red, green, blue, alpha)
    {
    }
};

// Adobe RGB (1998), 0 to 1.
class A98Rgb : public RgbChannels<A98Rgb>
{
public:
    constexpr A98Rgb() noexcept = default;
    constexpr A98Rgb(double red, double green, double blue, double alpha = 1.0) noexcept
        : RgbChannels(red, green, blue, alpha)
    {
    }
};

// ProPhoto RGB, 0 to 1.
class ProphotoRgb : public RgbChannels<ProphotoRgb>
{
public:
    constexpr ProphotoRgb() noexcept = default;
    constexpr ProphotoRgb(double red, double green, double blue, double alpha = 1.0) noexcept
        : RgbChannels(red, green, blue, alpha)
    {
    }
};

// ITU-R BT.2020, 0 to 1.
class Rec2020 : public RgbChannels<Rec2020>
{
public:
    constexpr Rec2020() noexcept = default;
    constexpr Rec2020(double red, double green, double blue, double alpha = 1.0) noexcept
        : RgbChannels(red, green, blue, alpha)
    {
    }
};

} // namespace colorm
