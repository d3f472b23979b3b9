// Direction controls, foreign line breaks and characters of no width in
// the texts of the program's messages.

#include "text/DirectionControls.h"

#include <cstdint>

#include <fmt/format.h>

namespace
{

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

}  // namespace

bool IsDirectionControl(char32_t code)
{
    return (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069) || code == 0x200E ||
           code == 0x200F || code == 0x061C;
}

bool IsShownAsEscape(char32_t code)
{
    return IsDirectionControl(code) || code == 0x0085 || code == 0x2028 || code == 0x2029 ||
           (code >= 0x200B && code <= 0x200D) || code == 0x2060 || code == 0xFEFF;
}

std::string EscapeDirectionControls(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t at = 0; at < text.size();)
    {
        // Every character shown as an escape takes two bytes (U+0085,
        // U+061C) or three in UTF-8; only a whole, well-formed sequence is
        // one (not a longer form of a character with fewer bytes).
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
        char32_t code = 0;
        std::size_t length = 0;
        if ((byte(0) & 0xE0) == 0xC0 && at + 1 < text.size() && IsContinuation(byte(1)))
            code = ((byte(0) & 0x1Fu) << 6) | (byte(1) & 0x3Fu), length = 2;
        else if ((byte(0) & 0xF0) == 0xE0 && at + 2 < text.size() && IsContinuation(byte(1)) &&
                 IsContinuation(byte(2)))
            code = ((byte(0) & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu), length = 3;
        const char32_t least = length == 2 ? 0x80 : 0x800;
        if (length > 0 && code >= least && IsShownAsEscape(code))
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
