#pragma once

// The 148 named colours of CSS colour text, with their standard values.

#include <span>
#include <string>
#include <string_view>

namespace colorm
{

struct NamedColor
{
    std::string_view name; // lower case
    std::string_view text; // "#" and six lower-case hexadecimal digits
};

inline constexpr int kNamedColorCount = 148;

// The table, sorted by name in ascending byte order.
std::span<const NamedColor> namedColors();

// The colour text of the name equal to the whole of `name` (compared without
// regard to case), found by halving the table; nullptr when there is none.
const char* findNamedColor(std::string_view name);

// The colour text of `name`, or `name` itself when no colour has that name.
std::string lookupNamedColor(std::string_view name);

} // namespace colorm
