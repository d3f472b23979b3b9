#pragma once

// Text from a file quoted in the program's own messages: a station's or a
// group's name, a path, an entry of a series file. A message box shows its
// text as plain text, where a character that sets the direction of the text
// after it (a right-to-left override in a group's name) would turn the rest
// of the message around, the program's own words included.

#include <string>
#include <string_view>

// Whether the character sets the direction of text: the embeddings and
// overrides U+202A to U+202E, the isolates U+2066 to U+2069 and the marks
// U+200E, U+200F and U+061C.
bool IsDirectionControl(char32_t code);

// The UTF-8 text with each direction control shown as its code point in
// angle brackets ("<U+202E>"), the rest as it is (bytes that are not UTF-8
// included). The program's own words hold none, so a message made of them
// and quoted entries shows every entry where it stands and reads in order.
std::string EscapeDirectionControls(std::string_view text);
