// Invisible format characters and foreign line breaks in the texts of the
// program's messages.

#include "text/InvisibleCharacters.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <cstdint>

#include <fmt/format.h>

namespace
{

struct CodeRange
{
    char32_t first;
    char32_t last;
};

// The code points of general category Cf together with those of the
// property Default_Ignorable_Code_Point, as ranges in ascending order.
// Made once from the Unicode Character Database 15.0.0 (UnicodeData.txt,
// field 2 equal to "Cf", and DerivedCoreProperties.txt, as shipped in
// /usr/share/unicode by Debian's unicode-data package) by taking the union
// of both sets and joining neighbouring code points into ranges:
//   python3: cps = {Cf code points} | {Default_Ignorable_Code_Point code
//   points}; walk sorted(cps), starting a new range at each gap.
// Nothing reads the database at run time.
constexpr std::array<CodeRange, 25> kInvisibleRanges = {{
    {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},
    {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x115F, 0x1160},   {0x17B4, 0x17B5},
    {0x180B, 0x180F},   {0x200B, 0x200F},   {0x202A, 0x202E},   {0x2060, 0x206F},   {0x3164, 0x3164},
    {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
}};

bool IsInvisibleFormat(char32_t code)
{
    const auto after = std::upper_bound(kInvisibleRanges.begin(), kInvisibleRanges.end(), code,
                                        [](char32_t value, const CodeRange& range) { return value < range.first; });
    return after != kInvisibleRanges.begin() && code <= std::prev(after)->last;
}

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

}  // namespace

bool IsShownAsEscape(char32_t code)
{
    return IsInvisibleFormat(code) || code == 0x0085 || code == 0x2028 || code == 0x2029;
}

std::string EscapeInvisibleCharacters(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t at = 0; at < text.size();)
    {
        // A character shown as an escape takes two, three or four bytes in
        // UTF-8; only a whole, well-formed sequence is one (not a longer
        // form of a character with fewer bytes, nor a code point past
        // U+10FFFF).
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
        std::size_t length = 0;
        char32_t code = 0;
        if ((byte(0) & 0xE0) == 0xC0)
            length = 2, code = byte(0) & 0x1Fu;
        else if ((byte(0) & 0xF0) == 0xE0)
            length = 3, code = byte(0) & 0x0Fu;
        else if ((byte(0) & 0xF8) == 0xF0)
            length = 4, code = byte(0) & 0x07u;
        bool whole = length > 0 && at + length <= text.size();
        for (std::size_t i = 1; whole && i < length; ++i)
        {
            whole = IsContinuation(byte(i));
            code = (code << 6) | (byte(i) & 0x3Fu);
        }
        constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (whole && code >= kLeast[length] && code <= 0x10FFFF && IsShownAsEscape(code))
        {
            shown += fmt::format("<U+{:04X}>", static_cast<std::uint32_t>(code));
            at += length;
            continue;
        }
        shown += text[at];
        ++at;
    }
    return shown;
}
