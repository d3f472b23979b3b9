#pragma once

// The one-line rule for a name or a place the user types into a one-line
// field (a pooling group's name, a station's name and location): a line
// break or tab pasted or dropped into the field would otherwise make a
// two-line tree item and a name with a line break in the saved file. Names
// read from a file are kept as the file gives them.

#include <string>
#include <string_view>

// The UTF-8 text with each run of control characters (C0, DEL, C1, the line
// and paragraph separators) made one blank; the rest as it is (bytes that
// are not UTF-8 included).
std::string OneLineText(std::string_view text);
