#pragma once

// Text from a file quoted in the program's own messages: a station's or a
// group's name, a path, an entry of a series file. A message box shows its
// text as plain text, where a character that sets the direction of the text
// after it (a right-to-left override in a group's name) would turn the rest
// of the message around, the program's own words included; a line break
// other than the program's own would stand the file's text on a line of its
// own, as if it were the program's words; and a character that is not drawn
// would make a value that cannot be read look whole ("17.753" with a soft
// hyphen or a zero-width space between its first digits).

#include <string>
#include <string_view>

// Whether the character is shown as an escape in a message: an invisible
// format character (general category Cf, or a default-ignorable code point:
// the direction controls, the soft hyphen, the characters of no width, the
// invisible operators U+2061 to U+2064, the variation selectors, the tags
// and the code points set aside for more of them), or a line break that is
// not the program's own (the next line U+0085, the line and paragraph
// separators U+2028 and U+2029).
bool IsShownAsEscape(char32_t code);

// The UTF-8 text with each character IsShownAsEscape takes shown as its
// code point in angle brackets ("<U+202E>", "<U+00AD>", "<U+E0041>"), the
// rest as it is (bytes that are not UTF-8 included). The program's own
// words hold none, so a message made of them and quoted entries shows every
// entry where it stands, whole, reads in order and breaks its lines only
// where the program does.
std::string EscapeInvisibleCharacters(std::string_view text);
