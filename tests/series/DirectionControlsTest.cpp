#include "series/DirectionControls.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// The direction controls by their UTF-8 bytes (Unicode's table of the
// bidirectional formatting characters, UAX #9 section 2), each shown as its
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
        // Kept: the zero-width joiner U+200D, the narrow no-break space
        // U+202F, U+2065 and the symmetric swapping U+206A, an Arabic letter
        // (U+0627), a letter beside the mark's lead byte (U+061B, the Arabic
        // semicolon), an accented letter.
        {"other characters", "\xE2\x80\x8D\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA\xD8\xA7\xD8\x9B\xC3\xA9",
         "\xE2\x80\x8D\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA\xD8\xA7\xD8\x9B\xC3\xA9"},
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
