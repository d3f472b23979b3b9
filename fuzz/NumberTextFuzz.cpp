// Numbers and version numbers read from text, and the string helpers that cut
// file lines into fields.
//
// Input: any bytes. The whole input is one cell of text; the part before the
// first line end and the part after it are also compared as two cells.

#include "FuzzSupport.h"

#include "text/ExtString.h"
#include "series/VersionNumber.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace
{

// These sentinels are written into each output before a read, so a failed read that still writes
// its output is caught.
constexpr int kUntouchedInt = -424242;
constexpr double kUntouchedDouble = -4242.25;
constexpr float kUntouchedFloat = -42.5f;

// The decimal text an integer reader must have been given for value: the
// trimmed cell without leading zeros ("-007" is -7, "-0" is 0).
std::string CanonicalInteger(std::string_view cell)
{
    // For example, " -007" trims to "-007", loses the sign to give "007", then the zeros to give
    // "7", and comes back as "-7". "-0" ends as "0" with the sign cleared, and an empty cell stays
    // "".
    bool negative = !cell.empty() && cell.front() == '-';
    if (negative)
        cell.remove_prefix(1);
    // One digit is always kept, so "000" becomes "0" and not "".
    while (cell.size() > 1 && cell.front() == '0')
        cell.remove_prefix(1);
    if (cell == "0")
        negative = false;
    return (negative ? "-" : "") + std::string(cell);
}

void CheckConversions(const CExtString& cell)
{
    CExtString trimmed(cell);
    trimmed.Trim();

    // GetInt changes the string it is called on, which it trims; that is why each reader below
    // gets a fresh copy of the cell.
    CExtString text(cell);
    int intValue = kUntouchedInt;
    if (text.GetInt(intValue))
    {
        fuzz::Check(text == trimmed, "GetInt trims the string");
        // Comparing the formatted value with the canonical text means a success on "12abc" or on
        // "+5" (formatted "5") would fail the check.
        fuzz::Check(fmt::format("{}", intValue) == CanonicalInteger(trimmed), "GetInt reads the whole text");
    }
    else
    {
        fuzz::Check(intValue == kUntouchedInt, "a failed GetInt leaves its output");
    }

    text = cell;
    long longValue = kUntouchedInt;
    if (text.GetLong(longValue))
        fuzz::Check(fmt::format("{}", longValue) == CanonicalInteger(trimmed), "GetLong reads the whole text");
    else
        fuzz::Check(longValue == kUntouchedInt, "a failed GetLong leaves its output");

    text = cell;
    double doubleValue = kUntouchedDouble;
    const bool isDouble = text.GetDouble(doubleValue);
    if (isDouble)
    {
        fuzz::Check(std::isfinite(doubleValue), "GetDouble gives a finite number");
        CExtString check(cell);
        fuzz::Check(check.IsNumber(), "GetDouble reads only what IsNumber passes");
        // A zero result is exempt, because "-0" and "-0.0" read as zero.
        fuzz::Check((doubleValue < 0) == (trimmed.front() == '-') || doubleValue == 0, "GetDouble keeps the sign");
    }
    else
    {
        fuzz::Check(doubleValue == kUntouchedDouble, "a failed GetDouble leaves its output");
    }

    text = cell;
    float floatValue = kUntouchedFloat;
    const bool isFloat = text.GetFloat(floatValue);
    if (isFloat)
    {
        fuzz::Check(isDouble, "a text GetFloat reads also reads as a double");
        fuzz::Check(std::isfinite(floatValue), "GetFloat gives a finite number");
        // Within float rounding; values below the smallest float become 0.
        fuzz::Check(std::fabs(floatValue - doubleValue) <= std::max(std::fabs(doubleValue) * FLT_EPSILON, double(FLT_TRUE_MIN)),
                    "GetFloat and GetDouble agree");
    }
    else
    {
        fuzz::Check(floatValue == kUntouchedFloat, "a failed GetFloat leaves its output");
        // GetFloat may refuse a text GetDouble reads only when the magnitude is beyond FLT_MAX,
        // such as "1e39".
        fuzz::Check(!isDouble || std::fabs(doubleValue) > FLT_MAX, "GetFloat refuses only what lies outside floats");
    }

    // An integer is a number, and digits are an integer.
    CExtString digits(cell), integer(cell), number(cell);
    // The chain digits ⊂ integer ⊂ number is checked with one fresh copy per test.
    if (digits.IsDigits())
        fuzz::Check(integer.IsInteger(), "digits pass IsInteger");
    integer = cell;
    if (integer.IsInteger())
        fuzz::Check(number.IsNumber(), "an integer passes IsNumber");
}

void CheckSplitting(std::string_view text)
{
    CExtStringArray lines;
    SplitLines(text, lines);
    fuzz::Check(static_cast<int>(lines.size()) == CountLines(text), "CountLines counts the pieces of SplitLines");
    std::string joined;
    for (const auto& line : lines)
        joined += line + "\n";
    // The joined lines must equal the text, with a line end added when it lacks a closing one:
    // "a\nb" gives "a" and "b", then "a\nb\n". An empty text gives no lines.
    const bool closingNewline = !text.empty() && text.back() == '\n';
    fuzz::Check(joined == (closingNewline ? std::string(text) : std::string(text) + (text.empty() ? "" : "\n")),
                "SplitLines loses no byte");

    for (const char separator : {',', '\t', ' '})
    {
        CExtStringArray pieces;
        SplitString(pieces, text, separator);
        std::string back;
        for (std::size_t i = 0; i < pieces.size(); ++i)
            back += (i ? std::string(1, separator) : std::string()) + pieces[i];
        const bool closingSeparator = !text.empty() && text.back() == separator;
        fuzz::Check(back + (closingSeparator ? std::string(1, separator) : std::string()) == text,
                    "SplitString loses no byte");

        CExtString rest(text);
        std::string tokens;
        int count = 0;
        // Each TakeToken removes a token and its separator from rest. The loop puts the separator
        // back between tokens and appends it once more when rest empties after a closing
        // separator.
        while (!rest.empty())
        {
            tokens += (count++ ? std::string(1, separator) : std::string()) + rest.TakeToken(separator);
            if (rest.empty() && count > 0 && text.back() == separator)
                tokens += separator;
        }
        fuzz::Check(tokens == text, "TakeToken loses no byte");
    }
}

void CheckComparison(const CExtString& a, const CExtString& b)
{
    CExtString left(a), right(b);
    // The cells are compared both ways on fresh copies; the results must be -1, 0 or 1 and
    // opposite in sign.
    const int forward = left.CompareNumeric(right);
    left = a;
    right = b;
    const int backward = right.CompareNumeric(left);
    fuzz::Check(forward >= -1 && forward <= 1, "CompareNumeric gives -1, 0 or 1");
    fuzz::Check(forward == -backward, "CompareNumeric is antisymmetric");
    left = a;
    fuzz::Check(left.CompareNumeric(a) == 0, "a cell equals itself");
}

void CheckVersion(std::string_view text)
{
    const VersionNumber version(text);
    // Only the parsed values must match, not the texts, so "01.2" may print in another form as
    // long as that form parses to the same version.
    const VersionNumber again(version.ToString());
    fuzz::Check(again == version, "a version reads back from its own text");
}

void CheckUtf16(const std::uint8_t* data, std::size_t size)
{
    std::u16string units;
    // The bytes are read as little-endian pairs, and an odd last byte is ignored. Units stop at
    // the first zero, because the conversion reads from c_str up to the null.
    for (std::size_t i = 0; i + 1 < size; i += 2)
    {
        const char16_t unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (unit == 0)
            break;
        units += unit;
    }
    const CExtString utf8(units.c_str());
    // Every byte sequence must be well-formed UTF-8 (no surrogates, shortest
    // form, at most U+10FFFF).
    std::size_t i = 0;
    while (i < utf8.size())
    {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        // The sequence length follows from the lead byte's high bits: 0xxxxxxx gives 1, 110xxxxx
        // gives 2, 1110xxxx gives 3 and 11110xxx gives 4. Continuation bytes and 0xF8 upward give
        // 0. C0 and C1 can only start overlong forms, and F5 upward would exceed U+10FFFF.
        std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        fuzz::Check(length != 0 && lead != 0xC0 && lead != 0xC1 && lead < 0xF5, "UTF-16 converts to valid UTF-8 leads");
        fuzz::Check(i + length <= utf8.size(), "UTF-16 converts to whole UTF-8 sequences");
        // The lead's payload mask is 0x7F >> length: 0x1F for two bytes, 0x0F for three and 0x07
        // for four.
        std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k)
        {
            const unsigned char next = static_cast<unsigned char>(utf8[i + k]);
            fuzz::Check((next & 0xC0) == 0x80, "UTF-8 continuation bytes");
            code = (code << 6) | (next & 0x3F);
        }
        // Each length has a smallest code point it may carry, so a two-byte encoding of 0x41
        // (below 0x80) is rejected.
        const std::uint32_t shortest = length == 1 ? 0 : length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        fuzz::Check(code >= shortest && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF),
                    "UTF-8 in shortest form without surrogates");
        i += length;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = fuzz::AsText(data, size);
    const CExtString cell(text);
    CheckConversions(cell);
    CheckSplitting(text);

    // Without a line end, substr(0, npos) makes the first cell the whole text and the second cell
    // empty.
    const std::size_t lineEnd = text.find('\n');
    const CExtString first(text.substr(0, lineEnd));
    const CExtString second(lineEnd == std::string_view::npos ? std::string_view() : text.substr(lineEnd + 1));
    CheckConversions(first);
    CheckComparison(first, second);
    CheckVersion(text);
    // The same raw bytes are read again, this time as UTF-16 text.
    CheckUtf16(data, size);
    return 0;
}
