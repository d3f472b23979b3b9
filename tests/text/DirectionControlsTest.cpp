#include "text/DirectionControls.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// The direction controls by their UTF-8 bytes (Unicode's table of the
// bidirectional formatting characters, UAX #9 section 2), the line breaks
// other than the line feed and the characters of no width, each shown as its
// code point; their neighbours and other marks kept as they are.
TEST(DirectionControlsTest, EachControlIsShownAsItsCodePoint)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"left-to-right embedding", "a\xE2\x80\xAA" "b", "a<U+202A>b"},
        {"right-to-left embedding", "a\xE2\x80\xAB" "b", "a<U+202B>b"},
        {"pop directional formatting", "a\xE2\x80\xAC" "b", "a<U+202C>b"},
        {"left-to-right override", "a\xE2\x80\xAD" "b", "a<U+202D>b"},
        {"right-to-left override", "a\xE2\x80\xAE" "b", "a<U+202E>b"},
        {"left-to-right isolate", "a\xE2\x81\xA6" "b", "a<U+2066>b"},
        {"right-to-left isolate", "a\xE2\x81\xA7" "b", "a<U+2067>b"},
        {"first strong isolate", "a\xE2\x81\xA8" "b", "a<U+2068>b"},
        {"pop directional isolate", "a\xE2\x81\xA9" "b", "a<U+2069>b"},
        {"left-to-right mark", "a\xE2\x80\x8E" "b", "a<U+200E>b"},
        {"right-to-left mark", "a\xE2\x80\x8F" "b", "a<U+200F>b"},
        {"Arabic letter mark", "a\xD8\x9C" "b", "a<U+061C>b"},
        {"several, at both ends", "\xE2\x80\xAE" "x\xE2\x80\xAE\xE2\x81\xA9", "<U+202E>x<U+202E><U+2069>"},
        // Line breaks that are not the program's own.
        {"next line", "a\xC2\x85" "b", "a<U+0085>b"},
        {"line separator", "a\xE2\x80\xA8" "b", "a<U+2028>b"},
        {"paragraph separator", "a\xE2\x80\xA9" "b", "a<U+2029>b"},
        // Characters of no width, inside a flow that would look whole.
        {"zero-width space", "1\xE2\x80\x8B" "7.753", "1<U+200B>7.753"},
        {"zero-width non-joiner", "1\xE2\x80\x8C" "7.753", "1<U+200C>7.753"},
        {"zero-width joiner", "1\xE2\x80\x8D" "7.753", "1<U+200D>7.753"},
        {"word joiner", "1\xE2\x81\xA0" "7.753", "1<U+2060>7.753"},
        {"zero-width no-break space", "\xEF\xBB\xBF" "17.753", "<U+FEFF>17.753"},
        // Kept: the line feed (the program's own line break), the hair space
        // U+200A, the hyphenation point U+2027, the narrow no-break space
        // U+202F, the function application U+2061, U+2065 and the symmetric
        // swapping U+206A, U+0084, U+FEFE, an Arabic letter (U+0627), a
        // letter beside the mark's lead byte (U+061B, the Arabic semicolon),
        // an accented letter.
        {"other characters",
         "\n\xE2\x80\x8A\xE2\x80\xA7\xE2\x80\xAF\xE2\x81\xA1\xE2\x81\xA5\xE2\x81\xAA\xC2\x84\xEF\xBB\xBE"
         "\xD8\xA7\xD8\x9B\xC3\xA9",
         "\n\xE2\x80\x8A\xE2\x80\xA7\xE2\x80\xAF\xE2\x81\xA1\xE2\x81\xA5\xE2\x81\xAA\xC2\x84\xEF\xBB\xBE"
         "\xD8\xA7\xD8\x9B\xC3\xA9"},
        // A longer form than UTF-8 allows is no character: U+0085 in three
        // bytes, U+200B in four.
        {"longer forms", "\xE0\x82\x85\xF0\x82\x80\x8B", "\xE0\x82\x85\xF0\x82\x80\x8B"},
        // A sequence cut short or not UTF-8 stays as its bytes.
        {"cut short", "a\xE2\x80", "a\xE2\x80"},
        {"a lead byte alone", "\xD8", "\xD8"},
        {"not a continuation", "\xE2\x41\xAE", "\xE2\x41\xAE"},
        {"empty", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EscapeDirectionControls(c.text), c.shown) << c.name;
}

}  // namespace
