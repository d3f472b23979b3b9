#include "charts/colour/ParsedColor.h"

#include "charts/colour/NamedColors.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace colorm
{
namespace
{

// Unit factors of an angle, to degrees.
constexpr double kDegreesPerGrad = 0.9;
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kDegreesPerTurn = 360.0;

// Hexadecimal colours have at most eight digits (#rrggbbaa).
constexpr int kMaxHexDigits = 8;

bool IsBlank(char c)
{
    // Not the vertical tab.
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

char LowerCase(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

const char* SkipBlanks(const char* p)
{
    while (IsBlank(*p))
        ++p;
    return p;
}

// The position after `word` when the text at `p` starts with it (ignoring
// case), else nullptr. Never reads past the text's NUL.
const char* MatchWord(const char* p, std::string_view word)
{
    for (char c : word)
    {
        if (*p == '\0' || LowerCase(*p) != LowerCase(c))
            return nullptr;
        ++p;
    }
    return p;
}

// `name` followed directly by "(": the position after the blanks that follow
// the parenthesis, else nullptr.
const char* MatchFunction(const char* p, std::string_view name)
{
    const char* after = MatchWord(p, name);
    if (!after || *after != '(')
        return nullptr;
    return SkipBlanks(after + 1);
}

bool EqualIgnoringCase(std::string_view text, std::string_view word)
{
    if (text.size() != word.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (LowerCase(text[i]) != LowerCase(word[i]))
            return false;
    }
    return true;
}

// Reads a decimal number at `p` as strtod does in the "C" locale, whatever
// the program's locale: blanks, an optional sign, digits with an optional
// decimal point (at least one digit), an optional exponent. Infinities, NaN
// and hexadecimal numbers are not numbers here. A value too large for a
// double fails; one too small reads as zero. On success `end` is the position
// after the number.
bool ReadNumber(const char* p, double& value, const char*& end)
{
    p = SkipBlanks(p);
    bool negative = false;
    if (*p == '+' || *p == '-')
    {
        negative = *p == '-';
        ++p;
    }
    const char* start = p;
    // The place of the first significant digit: the number lies below
    // 10^magnitude and at or above 10^(magnitude - 1).
    long long magnitude = 0;
    bool significant = false;
    int digits = 0;
    while (IsDigit(*p))
    {
        if (*p != '0')
            significant = true;
        if (significant)
            ++magnitude;
        ++digits;
        ++p;
    }
    if (*p == '.')
    {
        ++p;
        while (IsDigit(*p))
        {
            if (!significant && *p == '0')
                --magnitude;
            else
                significant = true;
            ++digits;
            ++p;
        }
    }
    if (digits == 0)
        return false;
    if (*p == 'e' || *p == 'E')
    {
        const char* q = p + 1;
        bool negativeExponent = false;
        if (*q == '+' || *q == '-')
        {
            negativeExponent = *q == '-';
            ++q;
        }
        if (IsDigit(*q))
        {
            // Saturated: any exponent beyond a double's range decides alike.
            constexpr long long kExponentCap = 1000000;
            long long exponent = 0;
            while (IsDigit(*q))
            {
                if (exponent < kExponentCap)
                    exponent = exponent * 10 + (*q - '0');
                ++q;
            }
            magnitude += negativeExponent ? -exponent : exponent;
            p = q;
        }
    }

    double magnitudeValue = 0.0;
    const std::from_chars_result read = std::from_chars(start, p, magnitudeValue, std::chars_format::general);
    if (read.ptr != p)
        return false;
    if (read.ec == std::errc::result_out_of_range)
    {
        // Out of range at or above 1 is an overflow; below it an underflow.
        if (!significant || magnitude > 0)
            return false;
        magnitudeValue = 0.0;
    }
    else if (read.ec != std::errc())
    {
        return false;
    }
    value = negative ? -magnitudeValue : magnitudeValue;
    end = p;
    return true;
}

// One component against its reference (see ColorSpaceSyntax). The token runs
// from the number to the first blank, ")", ",", "/" or the end; what follows
// the number within it is the unit. On success `p` moves past the token and
// the blanks after it.
bool ReadComponent(const char*& p, double reference, double& value, bool& percentage)
{
    const char* numberEnd = nullptr;
    if (!ReadNumber(p, value, numberEnd))
        return false;
    const char* tokenEnd = numberEnd;
    while (*tokenEnd != '\0' && !IsBlank(*tokenEnd) && *tokenEnd != ')' && *tokenEnd != ',' && *tokenEnd != '/')
        ++tokenEnd;
    const std::string_view unit(numberEnd, static_cast<std::size_t>(tokenEnd - numberEnd));

    percentage = false;
    if (unit == "%")
    {
        if (reference == kAngleReference)
            return false;
        value *= std::fabs(reference) / 100.0;
        percentage = true;
    }
    else if (!unit.empty())
    {
        if (reference != kAngleReference)
            return false;
        if (EqualIgnoringCase(unit, "deg"))
        {
        }
        else if (EqualIgnoringCase(unit, "grad"))
            value *= kDegreesPerGrad;
        else if (EqualIgnoringCase(unit, "rad"))
            value *= kDegreesPerRadian;
        else if (EqualIgnoringCase(unit, "turn"))
            value *= kDegreesPerTurn;
        else
            return false;
    }
    else if (reference < 0.0)
    {
        return false; // a percentage is required
    }
    p = SkipBlanks(tokenEnd);
    return true;
}

// The arguments of a function form, from its first component to the ")" and
// the blanks after it. `percentages` counts the colour components (not the
// alpha) written as percentages.
bool ReadArguments(const char*& p, ColorSpace space, bool commaAllowed, ParsedColor& result, int& percentages)
{
    const std::array<double, 3>& references = colorSpaceSyntax(space).references;
    bool percentage = false;
    percentages = 0;
    auto component = [&](double reference, double& value) {
        if (!ReadComponent(p, reference, value, percentage))
            return false;
        if (percentage)
            ++percentages;
        return true;
    };
    auto alpha = [&]() {
        bool alphaPercentage = false;
        return ReadComponent(p, kAlphaReference, result.alpha, alphaPercentage);
    };

    if (!component(references[0], result.c1))
        return false;
    if (commaAllowed && *p == ',')
    {
        p = SkipBlanks(p + 1);
        if (!component(references[1], result.c2))
            return false;
        if (*p != ',')
            return false;
        p = SkipBlanks(p + 1);
        if (!component(references[2], result.c3))
            return false;
        if (*p == ',')
        {
            p = SkipBlanks(p + 1);
            if (!alpha())
                return false;
        }
    }
    else
    {
        if (!component(references[1], result.c2) || !component(references[2], result.c3))
            return false;
        if (*p == '/')
        {
            ++p;
            if (!alpha())
                return false;
        }
    }
    if (*p != ')')
        return false;
    p = SkipBlanks(p + 1);
    return true;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The digits after "#": 3 (rgb), 4 (rgba), 6 (rrggbb) or 8 (rrggbbaa); at
// most eight are read and what follows them is not examined.
bool ReadHex(const char* p, ParsedColor& result)
{
    int digits[kMaxHexDigits] = {};
    int count = 0;
    while (count < kMaxHexDigits)
    {
        const int digit = HexValue(p[count]);
        if (digit < 0)
            break;
        digits[count++] = digit;
    }
    result.space = static_cast<int>(ColorSpace::Rgb);
    switch (count)
    {
    case 3:
    case 4:
        result.c1 = digits[0] * 17.0;
        result.c2 = digits[1] * 17.0;
        result.c3 = digits[2] * 17.0;
        if (count == 4)
            result.alpha = digits[3] / 15.0;
        return true;
    case 6:
    case 8:
        result.c1 = digits[0] * 16.0 + digits[1];
        result.c2 = digits[2] * 16.0 + digits[3];
        result.c3 = digits[4] * 16.0 + digits[5];
        if (count == 8)
            result.alpha = (digits[6] * 16.0 + digits[7]) / 255.0;
        return true;
    default:
        return false;
    }
}

// The predefined spaces of color(), in the order they are tried; each name
// must be followed by at least one blank.
struct PredefinedSpace
{
    std::string_view name;
    ColorSpace space;
};
constexpr PredefinedSpace kPredefinedSpaces[] = {
    {"a98-rgb", ColorSpace::A98Rgb},
    {"display-p3", ColorSpace::DisplayP3},
    {"prophoto-rgb", ColorSpace::ProphotoRgb},
    {"rec2020", ColorSpace::Rec2020},
    {"srgb-linear", ColorSpace::SrgbLinear},
    {"srgb", ColorSpace::Srgb},
    {"xyz-d50", ColorSpace::XyzD50},
    {"xyz", ColorSpace::XyzD65},
    {"xyz-d65", ColorSpace::XyzD65},
};

// A function form found at the start of the text: its space, whether it
// takes the comma form, and where its first argument starts.
struct FunctionStart
{
    ColorSpace space = ColorSpace::None;
    bool commaAllowed = false;
    const char* arguments = nullptr;
};

FunctionStart MatchColorFunction(const char* p)
{
    const char* q = MatchFunction(p, "color");
    if (!q)
        return {};
    for (const PredefinedSpace& predefined : kPredefinedSpaces)
    {
        const char* after = MatchWord(q, predefined.name);
        if (after && IsBlank(*after))
            return {predefined.space, false, SkipBlanks(after)};
    }
    return {};
}

FunctionStart MatchFunctionStart(const char* p)
{
    const char* q = nullptr;
    switch (LowerCase(*p))
    {
    case 'c':
        return MatchColorFunction(p);
    case 'h':
        if ((q = MatchFunction(p, "hsl")) || (q = MatchFunction(p, "hsla")))
            return {ColorSpace::Hsl, true, q};
        if ((q = MatchFunction(p, "hwb")))
            return {ColorSpace::Hwb, false, q};
        return {};
    case 'l':
        if ((q = MatchFunction(p, "lch")))
            return {ColorSpace::Lch, false, q};
        if ((q = MatchFunction(p, "lab")))
            return {ColorSpace::Lab, false, q};
        return {};
    case 'o':
        if ((q = MatchFunction(p, "oklch")))
            return {ColorSpace::Oklch, false, q};
        if ((q = MatchFunction(p, "oklab")))
            return {ColorSpace::Oklab, false, q};
        return {};
    case 'r':
        if ((q = MatchFunction(p, "rgb")) || (q = MatchFunction(p, "rgba")))
            return {ColorSpace::Rgb, true, q};
        return {};
    case 'x':
        if ((q = MatchFunction(p, "xyzD50")))
            return {ColorSpace::XyzD50, false, q};
        if ((q = MatchFunction(p, "xyzD65")))
            return {ColorSpace::XyzD65, false, q};
        return {};
    default:
        return {};
    }
}

} // namespace

ParsedColor parseColor(const char* text)
{
    ParsedColor result;
    if (!text)
        return result;
    const char* p = SkipBlanks(text);

    if (*p == '#')
    {
        if (!ReadHex(p + 1, result))
            throw ParseError(text);
        return result;
    }

    const FunctionStart function = MatchFunctionStart(p);
    if (function.arguments)
    {
        const char* q = function.arguments;
        int percentages = 0;
        if (!ReadArguments(q, function.space, function.commaAllowed, result, percentages))
            throw ParseError(text);
        // rgb() takes its three colour components all as numbers or all as
        // percentages.
        if (function.space == ColorSpace::Rgb && percentages != 0 && percentages != 3)
            throw ParseError(text);
        result.space = static_cast<int>(function.space);
        return result;
    }

    const char* named = findNamedColor(p);
    if (!named || !ReadHex(named + 1, result))
        throw ParseError(text);
    return result;
}

} // namespace colorm
