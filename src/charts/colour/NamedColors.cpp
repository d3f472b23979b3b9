/*
 * Maps colour names to hexadecimal colour text through a fixed table sorted by name.
 * findNamedColor finds a name by binary search, folding only ASCII capitals in the query to lower
 * case, and returns a pointer to the row's text or null. lookupNamedColor wraps it, returning the
 * hex text or, when no name matches, the input unchanged; namedColors exposes the whole table.
 * Nothing is mutable, so calls may come in any order. New rows must keep the byte order and match
 * kNamedColorCount, or the search will miss names.
 */
#include "charts/colour/NamedColors.h"

#include <array>

namespace colorm
{
namespace
{

// Sorted by name in ascending byte order, so that it can be searched by halving.
constexpr std::array<NamedColor, kNamedColorCount> kNamedColors = {{
    {"aliceblue", "#f0f8ff"},
    {"antiquewhite", "#faebd7"},
    {"aqua", "#00ffff"},
    {"aquamarine", "#7fffd4"},
    {"azure", "#f0ffff"},
    {"beige", "#f5f5dc"},
    {"bisque", "#ffe4c4"},
    {"black", "#000000"},
    {"blanchedalmond", "#ffebcd"},
    {"blue", "#0000ff"},
    {"blueviolet", "#8a2be2"},
    {"brown", "#a52a2a"},
    {"burlywood", "#deb887"},
    {"cadetblue", "#5f9ea0"},
    {"chartreuse", "#7fff00"},
    {"chocolate", "#d2691e"},
    {"coral", "#ff7f50"},
    {"cornflowerblue", "#6495ed"},
    {"cornsilk", "#fff8dc"},
    {"crimson", "#dc143c"},
    {"cyan", "#00ffff"},
    {"darkblue", "#00008b"},
    {"darkcyan", "#008b8b"},
    {"darkgoldenrod", "#b8860b"},
    {"darkgray", "#a9a9a9"},
    {"darkgreen", "#006400"},
    {"darkgrey", "#a9a9a9"},
    {"darkkhaki", "#bdb76b"},
    {"darkmagenta", "#8b008b"},
    {"darkolivegreen", "#556b2f"},
    {"darkorange", "#ff8c00"},
    {"darkorchid", "#9932cc"},
    {"darkred", "#8b0000"},
    {"darksalmon", "#e9967a"},
    {"darkseagreen", "#8fbc8f"},
    {"darkslateblue", "#483d8b"},
    {"darkslategray", "#2f4f4f"},
    {"darkslategrey", "#2f4f4f"},
    {"darkturquoise", "#00ced1"},
    {"darkviolet", "#9400d3"},
    {"deeppink", "#ff1493"},
    {"deepskyblue", "#00bfff"},
    {"dimgray", "#696969"},
    {"dimgrey", "#696969"},
    {"dodgerblue", "#1e90ff"},
    {"firebrick", "#b22222"},
    {"floralwhite", "#fffaf0"},
    {"forestgreen", "#228b22"},
    {"fuchsia", "#ff00ff"},
    {"gainsboro", "#dcdcdc"},
    {"ghostwhite", "#f8f8ff"},
    {"gold", "#ffd700"},
    {"goldenrod", "#daa520"},
    {"gray", "#808080"},
    {"green", "#008000"},
    {"greenyellow", "#adff2f"},
    {"grey", "#808080"},
    {"honeydew", "#f0fff0"},
    {"hotpink", "#ff69b4"},
    {"indianred", "#cd5c5c"},
    {"indigo", "#4b0082"},
    {"ivory", "#fffff0"},
    {"khaki", "#f0e68c"},
    {"lavender", "#e6e6fa"},
    {"lavenderblush", "#fff0f5"},
    {"lawngreen", "#7cfc00"},
    {"lemonchiffon", "#fffacd"},
    {"lightblue", "#add8e6"},
    {"lightcoral", "#f08080"},
    {"lightcyan", "#e0ffff"},
    {"lightgoldenrodyellow", "#fafad2"},
    {"lightgray", "#d3d3d3"},
    {"lightgreen", "#90ee90"},
    {"lightgrey", "#d3d3d3"},
    {"lightpink", "#ffb6c1"},
    {"lightsalmon", "#ffa07a"},
    {"lightseagreen", "#20b2aa"},
    {"lightskyblue", "#87cefa"},
    {"lightslategray", "#778899"},
    {"lightslategrey", "#778899"},
    {"lightsteelblue", "#b0c4de"},
    {"lightyellow", "#ffffe0"},
    {"lime", "#00ff00"},
    {"limegreen", "#32cd32"},
    {"linen", "#faf0e6"},
    {"magenta", "#ff00ff"},
    {"maroon", "#800000"},
    {"mediumaquamarine", "#66cdaa"},
    {"mediumblue", "#0000cd"},
    {"mediumorchid", "#ba55d3"},
    {"mediumpurple", "#9370db"},
    {"mediumseagreen", "#3cb371"},
    {"mediumslateblue", "#7b68ee"},
    {"mediumspringgreen", "#00fa9a"},
    {"mediumturquoise", "#48d1cc"},
    {"mediumvioletred", "#c71585"},
    {"midnightblue", "#191970"},
    {"mintcream", "#f5fffa"},
    {"mistyrose", "#ffe4e1"},
    {"moccasin", "#ffe4b5"},
    {"navajowhite", "#ffdead"},
    {"navy", "#000080"},
    {"oldlace", "#fdf5e6"},
    {"olive", "#808000"},
    {"olivedrab", "#6b8e23"},
    {"orange", "#ffa500"},
    {"orangered", "#ff4500"},
    {"orchid", "#da70d6"},
    {"palegoldenrod", "#eee8aa"},
    {"palegreen", "#98fb98"},
    {"paleturquoise", "#afeeee"},
    {"palevioletred", "#db7093"},
    {"papayawhip", "#ffefd5"},
    {"peachpuff", "#ffdab9"},
    {"peru", "#cd853f"},
    {"pink", "#ffc0cb"},
    {"plum", "#dda0dd"},
    {"powderblue", "#b0e0e6"},
    {"purple", "#800080"},
    {"rebeccapurple", "#663399"},
    {"red", "#ff0000"},
    {"rosybrown", "#bc8f8f"},
    {"royalblue", "#4169e1"},
    {"saddlebrown", "#8b4513"},
    {"salmon", "#fa8072"},
    {"sandybrown", "#f4a460"},
    {"seagreen", "#2e8b57"},
    {"seashell", "#fff5ee"},
    {"sienna", "#a0522d"},
    {"silver", "#c0c0c0"},
    {"skyblue", "#87ceeb"},
    {"slateblue", "#6a5acd"},
    {"slategray", "#708090"},
    {"slategrey", "#708090"},
    {"snow", "#fffafa"},
    {"springgreen", "#00ff7f"},
    {"steelblue", "#4682b4"},
    {"tan", "#d2b48c"},
    {"teal", "#008080"},
    {"thistle", "#d8bfd8"},
    {"tomato", "#ff6347"},
    {"turquoise", "#40e0d0"},
    {"violet", "#ee82ee"},
    {"wheat", "#f5deb3"},
    {"white", "#ffffff"},
    {"whitesmoke", "#f5f5f5"},
    {"yellow", "#ffff00"},
    {"yellowgreen", "#9acd32"},
}};

// Folds only ASCII A-Z; other bytes, including those above 127, pass through, so no locale is
// involved.
unsigned char LowerCase(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// <0, 0 or >0 as `text`, ignoring case, sorts before, equal to or after the
// lower-case `name`, byte by byte.
int CompareIgnoringCase(std::string_view text, std::string_view name)
{
    // Bytes are compared only up to the shorter length; when they all match, the shorter string
    // sorts first, as "blue" does before "blueviolet".
    const std::size_t common = text.size() < name.size() ? text.size() : name.size();
    for (std::size_t i = 0; i < common; ++i)
    {
        // Only the query is lowered, because table names are stored in lower case; "BLUE" and
        // "Blue" both equal "blue".
        const unsigned char left = LowerCase(static_cast<unsigned char>(text[i]));
        const unsigned char right = static_cast<unsigned char>(name[i]);
        if (left != right)
            return left < right ? -1 : 1;
    }
    if (text.size() == name.size())
        return 0;
    // Example: "Blue" against "blueviolet" matches for four bytes and is then shorter, giving -1.
    return text.size() < name.size() ? -1 : 1;
}

} // namespace

// A view of the static table in its sorted order, valid for the life of the program.
std::span<const NamedColor> namedColors()
{
    return kNamedColors;
}

const char* findNamedColor(std::string_view name)
{
    // Inclusive bounds over the table; the loop ends with low above high when no name matches.
    int low = 0;
    int high = kNamedColorCount - 1;
    while (low <= high)
    {
        // The table is small, so low + high cannot overflow int.
        const int middle = (low + high) / 2;
        const NamedColor& row = kNamedColors[static_cast<std::size_t>(middle)];
        // The sign of the comparison picks the half: a query after the middle name moves low up,
        // and one before it moves high down.
        const int order = CompareIgnoringCase(name, row.name);
        if (order == 0)
            return row.text.data(); // each text is a NUL-terminated literal
        if (order > 0)
            low = middle + 1;
        else
            high = middle - 1;
    }
    // Null when no row matches. Names that share a colour, such as "aqua" and "cyan", each have
    // their own row.
    return nullptr;
}

std::string lookupNamedColor(std::string_view name)
{
    const char* text = findNamedColor(name);
    // A known name gives its hex text, so "Red" gives "#ff0000"; anything else, such as "#123456",
    // is returned as a copy of the input.
    return text ? std::string(text) : std::string(name);
}

} // namespace colorm
