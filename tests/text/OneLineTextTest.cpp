// The one-line rule of typed names and places: each run of control
// characters becomes one blank, everything else stays byte for byte.

#include "text/OneLineText.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

TEST(OneLineTextTest, EachRunOfControlCharactersBecomesOneBlank)
{
    const struct
    {
        std::string text;
        std::string oneLine;
    } cases[] = {
        {"Mill Brook\nat Riverside\tweir", "Mill Brook at Riverside weir"},
        {"Old Mill\r\n\r\nLane", "Old Mill Lane"},                  // one run, one blank
        {"\tLeading and trailing\n", " Leading and trailing "},     // blanks are not trimmed
        {"a\x7F" "b", "a b"},                                       // DEL
        {"a\xC2\x85" "b\xC2\x9F" "c", "a b c"},                     // C1: next line, U+009F
        {"a\xE2\x80\xA8" "b\xE2\x80\xA9" "c", "a b c"},             // line and paragraph separators
        {"A\n\xE2\x80\xA8\tB", "A B"},                              // a run of several kinds
        {"Afon Dyfrdwy \xE2\x80\x93 Corwen", "Afon Dyfrdwy \xE2\x80\x93 Corwen"},  // en dash stays
        {"caf\xC3\xA9 \xC2\xA0no-break", "caf\xC3\xA9 \xC2\xA0no-break"},         // Latin-1 letters, no-break space
        {"bad \xC2", "bad \xC2"},                                   // a cut character at the end stays
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OneLineText(c.text), c.oneLine) << c.text;
}

}  // namespace
