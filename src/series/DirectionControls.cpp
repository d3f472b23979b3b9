// Direction controls in the texts of the program's messages.

#include "series/DirectionControls.h"

#include <cstdint>

#include <fmt/format.h>

bool IsDirectionControl(char32_t code)
{
    return (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069) || code == 0x200E ||
           code == 0x200F || code == 0x061C;
}

std::string EscapeDirectionControls(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t at = 0; at < text.size();)
    {
        // Every direction control takes two bytes (U+061C) or three in
        // UTF-8; only a whole, well-formed sequence is one.
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
        char32_t code = 0;
        std::size_t length = 0;
        if (byte(0) == 0xD8 && at + 1 < text.size() && (byte(1) & 0xC0) == 0x80)
            code = ((byte(0) & 0x1Fu) << 6) | (byte(1) & 0x3Fu), length = 2;
        else if (byte(0) == 0xE2 && at + 2 < text.size() && (byte(1) & 0xC0) == 0x80 && (byte(2) & 0xC0) == 0x80)
            code = ((byte(0) & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu), length = 3;
        if (length > 0 && IsDirectionControl(code))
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
