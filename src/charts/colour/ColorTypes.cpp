/*
 * Converts colours between the value types of the header and builds colour operations on those
 * conversions. HSL, HWB and Srgb convert to Rgb by direct arithmetic. The other spaces chain
 * towards one hub: CIE Lab and LCh reach it through XYZ D50, the wide-gamut RGB spaces through XYZ
 * D65, and all XYZ and OKLab values through linear sRGB, which the sRGB curve then encodes onto 0
 * to 255. Hue rotation and darkening take an Rgb out to OKLCh or OKLab, change one component and
 * convert back. mapIntoGamut bisects in OKLab towards grey, and toHex formats the mapped colour.
 * The helpers in the anonymous namespace keep no state, so calls may come in any order.
 */
#include "charts/colour/ColorTypes.h"

#include "charts/colour/ParsedColor.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace colorm
{
namespace
{

// A 3 x 3 matrix: each row gives one output as the sum of the row's factors
// times the three inputs in order.
using Matrix = std::array<std::array<double, 3>, 3>;

// Result of Multiply: the three outputs in row order, named by position only because one type
// serves every space.
struct Triple
{
    double v1, v2, v3;
};

// Each output is the dot product of one matrix row with (x, y, z). For example, row {1, 0.5, 0}
// with inputs (0.2, 0.4, 0.9) gives 0.2 + 0.2 + 0 = 0.4.
Triple Multiply(const Matrix& m, double x, double y, double z)
{
    return {m[0][0] * x + m[0][1] * y + m[0][2] * z, m[1][0] * x + m[1][1] * y + m[1][2] * z,
            m[2][0] * x + m[2][1] * y + m[2][2] * z};
}

// XYZ (D65) to linear sRGB.
constexpr Matrix kXyzD65ToLinearSrgb = {{
    {3.240969941904523, -1.537383177570094, -0.4986107602930034},
    {-0.9692436362808796, 1.87596750150772, 0.0415550574071756},
    {0.05563007969699363, -0.2039769588889765, 1.056971514242878},
}};

// XYZ (D50) to linear sRGB, the Bradford adaptation to D65 folded in.
constexpr Matrix kXyzD50ToLinearSrgb = {{
    {3.134135852900119, -1.617385998018044, -0.4906622179110974},
    {-0.9787954765557776, 1.916254377395988, 0.03344287339036688},
    {0.07195539255794736, -0.2289767598151819, 1.405386035113117},
}};

// Linear Display P3 to XYZ (D65), applied to channels decoded with SrgbToLinear.
constexpr Matrix kLinearDisplayP3ToXyzD65 = {{
    {0.486570948648216, 0.2656676931690931, 0.1982172852343625},
    {0.2289745640697487, 0.6917385218365063, 0.079286914093745},
    {0.0, 0.04511338185890263, 1.043944368900976},
}};

// Linear Adobe RGB (1998) to XYZ (D65), applied after A98RgbToLinear.
constexpr Matrix kLinearA98RgbToXyzD65 = {{
    {0.5766690429101305, 0.1855582379065463, 0.1882286462349947},
    {0.297344975250536, 0.6273635662554661, 0.07529145849399786},
    {0.02703136138641234, 0.07068885253582723, 0.9913375368376386},
}};

// The Bradford adaptation from D50 folded in.
constexpr Matrix kLinearProphotoToXyzD65 = {{
    {0.7555907422969211, 0.1127198426594051, 0.08214534209534545},
    {0.268321843578572, 0.7151152566617912, 0.01656289975963685},
    {0.0039159727624258, -0.01293344283684182, 1.098075220834295},
}};

// Linear Rec2020 to XYZ (D65), applied after Rec2020ToLinear.
constexpr Matrix kLinearRec2020ToXyzD65 = {{
    {0.6369580483012911, 0.1446169035862084, 0.1688809751641721},
    {0.262700212011267, 0.6779980715188709, 0.05930171646986195},
    {0.0, 0.02807269304908743, 1.060985057710791},
}};

// OKLab: linear sRGB to cone responses (LMS), and the cube roots of those to
// OKLab; back, OKLab to the cube roots, and the cubed responses to linear sRGB.
constexpr Matrix kLinearSrgbToLms = {{
    {0.4122214708018041, 0.53633253634543, 0.05144599285276585},
    {0.2119034982505858, 0.6806995451361225, 0.1073969566132915},
    {0.08830246188874209, 0.2817188376235317, 0.6299787004877261},
}};

constexpr Matrix kLmsRootsToOklab = {{
    {0.2104542682745812, 0.7936177747300267, -0.004072043004608028},
    {1.977998532388508, -2.428592241936286, 0.4505937095477779},
    {0.02590404248765818, 0.7827717124269177, -0.8086757549145759},
}};

constexpr Matrix kOklabToLmsRoots = {{
    {1.0, 0.3963377774, 0.2158037573},
    {1.0, -0.1055613458, -0.0638541728},
    {1.0, -0.0894841775, -1.291485548},
}};

constexpr Matrix kLmsToLinearSrgb = {{
    {4.0767416621, -3.3077115913, 0.2309699292},
    {-1.2684380046, 2.6097574011, -0.3413193965},
    {-0.0041960863, -0.7034186147, 1.707614701},
}};

// The D50 white of CIE Lab (X and Z; Y is 1).
constexpr double kD50WhiteX = 0.9642956764295677;
constexpr double kD50WhiteZ = 0.8251046025104602;
// CIE Lab's break point 6/29, 4/29 and 3 (6/29)^2 of its linear part.
constexpr double kLabEpsilon = 0.20689655172413793;
constexpr double kLabOffset = 0.13793103448275862;
constexpr double kLabSlope = 0.12841854934601665;

constexpr double kPi = 3.141592653589793;
// OKLCh chroma below this counts as none (a grey has no hue).
constexpr double kAchromaticChroma = 1e-13;
// Linear channels strictly between these two are in gamut.
constexpr double kGamutLow = -1e-14;
constexpr double kGamutHigh = 1.00000000000001;
// Halvings of the gamut mapping's interval.
constexpr int kGamutBisections = 20;

// A transfer function applied odd-symmetrically: a negative value gives minus
// the result for its magnitude.
template <class Function>
double OddSymmetric(double x, Function f)
{
    // std::pow of a negative base with a fractional exponent yields NaN, so mirroring keeps
    // negative out-of-gamut channels finite; -0.5 becomes minus the result for 0.5.
    return x < 0.0 ? -f(-x) : f(x);
}

// sRGB (and Display P3): encoded to linear.
double SrgbToLinear(double x)
{
    // Example: 0.5 gives ((0.5 + 0.055) / 1.055)^2.4 ≈ 0.214; values up to 0.04045 take the
    // straight segment instead.
    return OddSymmetric(x, [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); });
}

// sRGB: linear to encoded, 0 to 1.
double LinearToSrgb(double v)
{
    return OddSymmetric(v, [](double u) {
        // 0.41666... is 1/2.4, the inverse of SrgbToLinear's exponent, so 0.214 encodes back to
        // about 0.5.
        return u <= 0.0031308 ? 12.92 * u : 1.055 * std::pow(u, 0.4166666666666667) - 0.055;
    });
}

double A98RgbToLinear(double x)
{
    // A pure power curve with no linear segment near 0.
    return OddSymmetric(x, [](double v) { return std::pow(v, 2.19921875); });
}

double ProphotoToLinear(double x)
{
    // Linear up to 0.03125, a power of 1.8 above it.
    return OddSymmetric(x, [](double v) { return v <= 0.03125 ? v / 16.0 : std::pow(v, 1.8); });
}

double Rec2020ToLinear(double x)
{
    return OddSymmetric(x, [](double v) {
        // A straight segment up to the break point and an offset power curve above it.
        return v <= 0.08124285829863151 ? v / 4.5
                                         : std::pow((v + 0.09929682680944) / 1.09929682680944, 2.2222222222222223);
    });
}

// A hue in degrees brought into 0 to 360.
double NormaliseHue(double hue)
{
    // std::fmod keeps the sign of its input, so -30 stays -30 here, and 720 becomes 0.
    double h = std::fmod(hue, 360.0);
    // fmod(-360, 360) yields -0; since -0 < 0 is false, it would otherwise pass through, so +0 is
    // returned in its place.
    if (h == 0.0)
        return 0.0;
    // -30 becomes 330.
    if (h < 0.0)
        h += 360.0;
    return h;
}

double DegreesToRadians(double degrees)
{
    return degrees * (kPi / 180.0);
}

double RadiansToDegrees(double radians)
{
    return radians * (180.0 / kPi);
}

// The red, green and blue of a hue sector: h' in 0 to 6 (a sixth of the
// circle each), the largest value `top` and the middle one `middle`.
Triple HueSector(double sector, double top, double middle)
{
    // Truncation picks the sector; a normalised hue below 360 gives a sector below 6, and % 6
    // keeps the index within the six cases. Hue 90 gives 1.5 and case 1, so green leads and red is
    // the middle.
    switch (static_cast<int>(sector) % 6)
    {
    case 0:
        return {top, middle, 0.0};
    case 1:
        return {middle, top, 0.0};
    case 2:
        return {0.0, top, middle};
    case 3:
        return {0.0, middle, top};
    case 4:
        return {middle, 0.0, top};
    default:
        return {top, 0.0, middle};
    }
}

// In gamut only when each channel is strictly between kGamutLow and kGamutHigh; a NaN channel
// fails both comparisons and counts as outside.
bool LinearInGamut(const SrgbLinear& colour)
{
    auto inside = [](double v) { return v > kGamutLow && v < kGamutHigh; };
    return inside(colour.red()) && inside(colour.green()) && inside(colour.blue());
}

// A channel rounded to the nearest whole number (halves away from zero) and
// clamped to 0..255; a channel that is not a number gives 0.
int ToByte(double value)
{
    // std::round sends halves away from zero: 127.5 gives 128 and 254.5 gives 255.
    const double rounded = std::round(value);
    // The comparison is negated so that NaN, which compares false, falls to 0 along with -0 and
    // negatives.
    if (!(rounded > 0.0))
        return 0;
    // Example: 300.2 rounds to 300 and clamps to 255.
    return rounded >= 255.0 ? 255 : static_cast<int>(rounded);
}

// Appends two lower-case hex digits, high nibble first, and expects 0 to 255 as ToByte gives; 200
// (0xC8) appends "c8".
void AppendHexByte(std::string& text, int value)
{
    constexpr char kDigits[] = "0123456789abcdef";
    text += kDigits[(value >> 4) & 0xF];
    text += kDigits[value & 0xF];
}

} // namespace

// ---- Into Rgb ----

Rgb::Rgb(const char* text) : Rgb(parseColor(text)) {}

// Delegates to the char pointer constructor, so both text forms share one parse path.
Rgb::Rgb(const std::string& text) : Rgb(text.c_str()) {}

// Copies the parsed components and dispatches on the space code; each case builds the typed value
// and hands it to that type's constructor, so all conversion arithmetic lives there.
Rgb::Rgb(const ParsedColor& parsed)
{
    const double c1 = parsed.c1;
    const double c2 = parsed.c2;
    const double c3 = parsed.c3;
    const double alpha = parsed.alpha;
    switch (static_cast<ColorSpace>(parsed.space))
    {
    case ColorSpace::Rgb:
        *this = Rgb(c1, c2, c3, alpha);
        break;
    case ColorSpace::Hsl:
        *this = Rgb(Hsl(c1, c2, c3, alpha));
        break;
    case ColorSpace::Hwb:
        *this = Rgb(Hwb(c1, c2, c3, alpha));
        break;
    case ColorSpace::SrgbLinear:
        *this = Rgb(SrgbLinear(c1, c2, c3, alpha));
        break;
    case ColorSpace::XyzD50:
        *this = Rgb(XyzD50(c1, c2, c3, alpha));
        break;
    case ColorSpace::Lab:
        *this = Rgb(Lab(c1, c2, c3, alpha));
        break;
    case ColorSpace::Lch:
        *this = Rgb(Lch(c1, c2, c3, alpha));
        break;
    case ColorSpace::XyzD65:
        *this = Rgb(XyzD65(c1, c2, c3, alpha));
        break;
    case ColorSpace::Oklab:
        *this = Rgb(Oklab(c1, c2, c3, alpha));
        break;
    case ColorSpace::Oklch:
        *this = Rgb(Oklch(c1, c2, c3, alpha));
        break;
    case ColorSpace::Srgb:
        *this = Rgb(Srgb(c1, c2, c3, alpha));
        break;
    case ColorSpace::DisplayP3:
        *this = Rgb(DisplayP3(c1, c2, c3, alpha));
        break;
    case ColorSpace::A98Rgb:
        *this = Rgb(A98Rgb(c1, c2, c3, alpha));
        break;
    case ColorSpace::ProphotoRgb:
        *this = Rgb(ProphotoRgb(c1, c2, c3, alpha));
        break;
    case ColorSpace::Rec2020:
        *this = Rgb(Rec2020(c1, c2, c3, alpha));
        break;
    // A code outside the listed spaces gives opaque black, the default Rgb.
    default:
        *this = Rgb();
        break;
    }
}

Rgb::Rgb(const Hsl& colour)
{
    // Saturation and lightness are percentages, clamped here to 0..1, unlike the HWB inputs.
    const double s = std::clamp(colour.saturation() / 100.0, 0.0, 1.0);
    const double l = std::clamp(colour.lightness() / 100.0, 0.0, 1.0);
    // Chroma peaks at lightness 0.5: l = 0.5 with s = 1 gives 1, and l = 0.25 gives 0.5.
    const double chroma = (1.0 - std::fabs(2.0 * l - 1.0)) * s;
    const double sector = NormaliseHue(colour.hue()) / 60.0;
    // Worked example hsl(120, 100%, 50%): sector 2, fmod gives 0, middle 0, case 2 yields (0, 1,
    // 0), m = 0, and the result is (0, 255, 0).
    const double middle = chroma * (1.0 - std::fabs(std::fmod(sector, 2.0) - 1.0));
    const Triple pure = HueSector(sector, chroma, middle);
    // m shifts all three channels so that the midpoint of the largest and smallest equals l: max
    // is l + chroma/2 and min is l - chroma/2.
    const double m = l - chroma / 2.0;
    *this = Rgb((pure.v1 + m) * 255.0, (pure.v2 + m) * 255.0, (pure.v3 + m) * 255.0, colour.alpha());
}

// Whiteness and blackness adding to more than 100 are taken as they are.
Rgb::Rgb(const Hwb& colour)
{
    const double sector = NormaliseHue(colour.hue()) / 60.0;
    // The pure hue at full strength: top 1 and middle between 0 and 1.
    const double middle = 1.0 - std::fabs(std::fmod(sector, 2.0) - 1.0);
    const Triple pure = HueSector(sector, 1.0, middle);
    const double w = colour.whiteness() / 100.0;
    const double k = colour.blackness() / 100.0;
    // Each pure channel is scaled into the band left between blackness and whiteness, then lifted
    // by whiteness; w = 0.2 and k = 0.3 turn 1 into 0.7 and 0 into 0.2 before the scaling to 255.
    auto channel = [&](double value) { return (value * (1.0 - k - w) + w) * 255.0; };
    *this = Rgb(channel(pure.v1), channel(pure.v2), channel(pure.v3), colour.alpha());
}

// Encodes each linear channel with the sRGB curve and scales it to 0..255; linear 1 gives 255.
Rgb::Rgb(const SrgbLinear& colour)
    : Rgb(LinearToSrgb(colour.red()) * 255.0, LinearToSrgb(colour.green()) * 255.0,
          LinearToSrgb(colour.blue()) * 255.0, colour.alpha())
{
}

// XYZ D50 and XYZ D65 both reach Rgb through linear sRGB, each with its own matrix.
Rgb::Rgb(const XyzD50& colour) : Rgb(SrgbLinear(colour)) {}

// Lab goes through XYZ D50; Lch adds one more step through Lab.
Rgb::Rgb(const Lab& colour) : Rgb(XyzD50(colour)) {}

Rgb::Rgb(const Lch& colour) : Rgb(Lab(colour)) {}

Rgb::Rgb(const XyzD65& colour) : Rgb(SrgbLinear(colour)) {}

// OKLab goes straight to linear sRGB through its pair of matrices; Oklch adds a step through
// Oklab.
Rgb::Rgb(const Oklab& colour) : Rgb(SrgbLinear(colour)) {}

Rgb::Rgb(const Oklch& colour) : Rgb(Oklab(colour)) {}

// Srgb is already encoded, so it is only scaled from 0..1 to 0..255.
Rgb::Rgb(const Srgb& colour)
    : Rgb(colour.red() * 255.0, colour.green() * 255.0, colour.blue() * 255.0, colour.alpha())
{
}

// Each wide-gamut RGB space is decoded and matrixed into XYZ D65, then passes through linear sRGB.
Rgb::Rgb(const DisplayP3& colour) : Rgb(XyzD65(colour)) {}

Rgb::Rgb(const A98Rgb& colour) : Rgb(XyzD65(colour)) {}

Rgb::Rgb(const ProphotoRgb& colour) : Rgb(XyzD65(colour)) {}

Rgb::Rgb(const Rec2020& colour) : Rgb(XyzD65(colour)) {}

// ---- Between the other spaces ----

SrgbLinear::SrgbLinear(const Rgb& colour)
    : SrgbLinear(SrgbToLinear(colour.red() / 255.0), SrgbToLinear(colour.green() / 255.0),
                 SrgbToLinear(colour.blue() / 255.0), colour.alpha())
{
}

SrgbLinear::SrgbLinear(const XyzD50& colour)
{
    const Triple v = Multiply(kXyzD50ToLinearSrgb, colour.x(), colour.y(), colour.z());
    *this = SrgbLinear(v.v1, v.v2, v.v3, colour.alpha());
}

SrgbLinear::SrgbLinear(const XyzD65& colour)
{
    const Triple v = Multiply(kXyzD65ToLinearSrgb, colour.x(), colour.y(), colour.z());
    *this = SrgbLinear(v.v1, v.v2, v.v3, colour.alpha());
}

SrgbLinear::SrgbLinear(const Oklab& colour)
{
    // Cubing keeps the sign of each root, so negative responses from out-of-gamut colours need no
    // odd-symmetric wrapper.
    const Triple roots = Multiply(kOklabToLmsRoots, colour.l(), colour.a(), colour.b());
    const Triple v = Multiply(kLmsToLinearSrgb, roots.v1 * roots.v1 * roots.v1, roots.v2 * roots.v2 * roots.v2,
                              roots.v3 * roots.v3 * roots.v3);
    *this = SrgbLinear(v.v1, v.v2, v.v3, colour.alpha());
}

XyzD50::XyzD50(const Lab& colour)
{
    // g undoes Lab's companding: above the break point it cubes t, and below it inverts the linear
    // part.
    auto g = [](double t) { return t > kLabEpsilon ? t * t * t : (t - kLabOffset) * kLabSlope; };
    // f is the lightness term shared by all three components; L 100, a 0, b 0 gives f 1, so the
    // result is the D50 white (kD50WhiteX, 1, kD50WhiteZ).
    const double f = (colour.l() + 16.0) / 116.0;
    *this = XyzD50(g(colour.a() / 500.0 + f) * kD50WhiteX, g(f), g(f - colour.b() / 200.0) * kD50WhiteZ,
                   colour.alpha());
}

// A negative chroma counts as 0.
Lab::Lab(const Lch& colour)
{
    const double chroma = std::max(colour.chroma(), 0.0);
    // The hue is used as given; cos and sin treat any multiple of 360 alike. Lch(50, 10, 90) gives
    // a ≈ 0 and b = 10.
    const double hue = DegreesToRadians(colour.hue());
    *this = Lab(colour.l(), chroma * std::cos(hue), chroma * std::sin(hue), colour.alpha());
}

XyzD65::XyzD65(const DisplayP3& colour)
{
    // Display P3 channels are decoded with the sRGB curve before the matrix.
    const Triple v = Multiply(kLinearDisplayP3ToXyzD65, SrgbToLinear(colour.red()), SrgbToLinear(colour.green()),
                              SrgbToLinear(colour.blue()));
    *this = XyzD65(v.v1, v.v2, v.v3, colour.alpha());
}

XyzD65::XyzD65(const A98Rgb& colour)
{
    const Triple v = Multiply(kLinearA98RgbToXyzD65, A98RgbToLinear(colour.red()), A98RgbToLinear(colour.green()),
                              A98RgbToLinear(colour.blue()));
    *this = XyzD65(v.v1, v.v2, v.v3, colour.alpha());
}

XyzD65::XyzD65(const ProphotoRgb& colour)
{
    const Triple v = Multiply(kLinearProphotoToXyzD65, ProphotoToLinear(colour.red()),
                              ProphotoToLinear(colour.green()), ProphotoToLinear(colour.blue()));
    *this = XyzD65(v.v1, v.v2, v.v3, colour.alpha());
}

XyzD65::XyzD65(const Rec2020& colour)
{
    const Triple v = Multiply(kLinearRec2020ToXyzD65, Rec2020ToLinear(colour.red()), Rec2020ToLinear(colour.green()),
                              Rec2020ToLinear(colour.blue()));
    *this = XyzD65(v.v1, v.v2, v.v3, colour.alpha());
}

Oklab::Oklab(const SrgbLinear& colour)
{
    const Triple lms = Multiply(kLinearSrgbToLms, colour.red(), colour.green(), colour.blue());
    // std::cbrt accepts the negative responses that out-of-gamut linear values produce, where a
    // fractional std::pow would give NaN.
    const Triple v = Multiply(kLmsRootsToOklab, std::cbrt(lms.v1), std::cbrt(lms.v2), std::cbrt(lms.v3));
    *this = Oklab(v.v1, v.v2, v.v3, colour.alpha());
}

Oklab::Oklab(const Rgb& colour) : Oklab(SrgbLinear(colour)) {}

// A negative chroma counts as 0.
Oklab::Oklab(const Oklch& colour)
{
    const double chroma = std::max(colour.chroma(), 0.0);
    const double hue = DegreesToRadians(colour.hue());
    *this = Oklab(colour.l(), chroma * std::cos(hue), chroma * std::sin(hue), colour.alpha());
}

bool Oklab::inGamut() const
{
    // Converts back through the inverse OKLab matrices and applies the same test as Rgb::inGamut.
    return LinearInGamut(SrgbLinear(*this));
}

Oklch::Oklch(const Oklab& colour)
{
    // Chroma is the length of (a, b), and hue is its angle.
    const double chroma = std::sqrt(colour.a() * colour.a() + colour.b() * colour.b());
    // atan2 of near-zero values gives an arbitrary angle, so greys get chroma 0 and hue 0.
    // Otherwise atan2's -180..180 result is normalised: a 0 and b -0.1 give -90, stored as 270.
    if (chroma < kAchromaticChroma)
        *this = Oklch(colour.l(), 0.0, 0.0, colour.alpha());
    else
        *this = Oklch(colour.l(), chroma, NormaliseHue(RadiansToDegrees(std::atan2(colour.b(), colour.a()))),
                      colour.alpha());
}

Oklch::Oklch(const Rgb& colour) : Oklch(Oklab(colour)) {}

// ---- Operations ----

Rgb Rgb::rotateHue(double degrees) const
{
    // Zero skips the OKLCh round trip, so the colour comes back bit-exact.
    if (degrees == 0.0)
        return *this;
    Oklch turned(*this);
    // The sum is not normalised, since Oklab(Oklch) uses cos and sin and 400 acts as 40. A grey
    // has chroma 0 and stays grey whatever the turn.
    turned.setHue(turned.hue() + degrees);
    return Rgb(turned);
}

Rgb Rgb::darken(double amount) const
{
    if (amount == 0.0)
        return *this;
    Oklab darker(*this);
    // Only lightness changes; a, b and alpha are kept.
    darker.setL(std::max(darker.l() - amount, 0.0));
    return Rgb(darker);
}

bool Rgb::inGamut() const
{
    return LinearInGamut(SrgbLinear(*this));
}

Rgb Rgb::mapIntoGamut() const
{
    const SrgbLinear linear(*this);
    if (LinearInGamut(linear))
        return *this;
    // The alpha is clamped only on this path; a colour already in gamut returns above with its
    // alpha untouched.
    const double alpha = std::clamp(this->alpha(), 0.0, 1.0);
    // Every linear channel at or above 1 means the colour is beyond white, so white is returned
    // without bisection.
    if (linear.red() >= 1.0 && linear.green() >= 1.0 && linear.blue() >= 1.0)
        return Rgb(255.0, 255.0, 255.0, alpha);

    Oklab outside(*this);
    outside.setAlpha(alpha);
    // OKLab lightness 1 or above maps to white, and 0 or below to black, without bisection.
    if (outside.l() >= 1.0)
        return Rgb(255.0, 255.0, 255.0, alpha);
    if (outside.l() <= 0.0)
        return Rgb(0.0, 0.0, 0.0, alpha);

    // The grey of the same lightness is inside; halve the way between.
    Oklab inside(outside.l(), 0.0, 0.0, alpha);
    // Each pass halves the gap between a point inside the gamut and a point outside it on the line
    // to grey. After 20 passes the gap is 2^-20, about a millionth, of the starting chroma.
    for (int i = 0; i < kGamutBisections; ++i)
    {
        // Both ends carry the same alpha, so the element-wise sum halved keeps it.
        const Oklab middle = (outside + inside) / 2.0;
        if (middle.inGamut())
            inside = middle;
        else
            outside = middle;
    }
    // The inside end is returned, so the result is either a midpoint that tested in gamut or the
    // starting grey.
    return Rgb(inside);
}

std::string Rgb::toHex() const
{
    // Mapping first keeps the channels near 0..255 before ToByte rounds and clamps them.
    const Rgb mapped = mapIntoGamut();
    std::string text = "#";
    AppendHexByte(text, ToByte(mapped.red()));
    AppendHexByte(text, ToByte(mapped.green()));
    AppendHexByte(text, ToByte(mapped.blue()));
    // Alpha 0.5 gives 127.5, which rounds to 128 and is appended as "80". Alpha 1 gives 255 and
    // appends nothing, so opaque red yields "#ff0000".
    const int alpha = ToByte(mapped.alpha() * 255.0);
    if (alpha < 255)
        AppendHexByte(text, alpha);
    return text;
}

} // namespace colorm
