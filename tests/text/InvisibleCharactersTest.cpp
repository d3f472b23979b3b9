#include "text/InvisibleCharacters.h"

#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>

namespace
{

// Invisible format characters and foreign line breaks by their UTF-8 bytes,
// each shown as its code point; their neighbours and other characters kept
// as they are. The code points are those of Unicode's general category Cf
// and property Default_Ignorable_Code_Point, read from the character
// database's own files.
TEST(InvisibleCharactersTest, EachInvisibleCharacterIsShownAsItsCodePoint)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        // The direction controls (UAX #9 section 2).
        {"left-to-right embedding", "a\xE2\x80\xAA" "b", "a<U+202A>b"},
        {"right-to-left override", "a\xE2\x80\xAE" "b", "a<U+202E>b"},
        {"pop directional formatting", "a\xE2\x80\xAC" "b", "a<U+202C>b"},
        {"left-to-right isolate", "a\xE2\x81\xA6" "b", "a<U+2066>b"},
        {"pop directional isolate", "a\xE2\x81\xA9" "b", "a<U+2069>b"},
        {"left-to-right mark", "a\xE2\x80\x8E" "b", "a<U+200E>b"},
        {"right-to-left mark", "a\xE2\x80\x8F" "b", "a<U+200F>b"},
        {"Arabic letter mark", "a\xD8\x9C" "b", "a<U+061C>b"},
        {"several, at both ends", "\xE2\x80\xAE" "x\xE2\x80\xAE\xE2\x81\xA9", "<U+202E>x<U+202E><U+2069>"},
        // Line breaks that are not the program's own.
        {"next line", "a\xC2\x85" "b", "a<U+0085>b"},
        {"line separator", "a\xE2\x80\xA8" "b", "a<U+2028>b"},
        {"paragraph separator", "a\xE2\x80\xA9" "b", "a<U+2029>b"},
        // Characters that are not drawn, inside a flow that would look whole.
        {"soft hyphen", "1\xC2\xAD" "7.753", "1<U+00AD>7.753"},
        {"combining grapheme joiner", "1\xCD\x8F" "7.753", "1<U+034F>7.753"},
        {"Hangul choseong filler", "1\xE1\x85\x9F" "7.753", "1<U+115F>7.753"},
        {"Mongolian vowel separator", "1\xE1\xA0\x8E" "7.753", "1<U+180E>7.753"},
        {"zero-width space", "1\xE2\x80\x8B" "7.753", "1<U+200B>7.753"},
        {"zero-width joiner", "1\xE2\x80\x8D" "7.753", "1<U+200D>7.753"},
        {"word joiner", "1\xE2\x81\xA0" "7.753", "1<U+2060>7.753"},
        {"invisible operators", "1\xE2\x81\xA1\xE2\x81\xA2\xE2\x81\xA3\xE2\x81\xA4" "7",
         "1<U+2061><U+2062><U+2063><U+2064>7"},
        {"unassigned in the invisible block", "1\xE2\x81\xA5" "7", "1<U+2065>7"},
        {"Hangul filler", "1\xE3\x85\xA4" "7", "1<U+3164>7"},
        {"variation selector 16", "1\xEF\xB8\x8F" "7", "1<U+FE0F>7"},
        {"zero-width no-break space", "\xEF\xBB\xBF" "17.753", "<U+FEFF>17.753"},
        {"interlinear annotation anchor", "1\xEF\xBF\xB9" "7", "1<U+FFF9>7"},
        // Four bytes in UTF-8: a musical symbol's format control, a tag
        // letter, the last code point set aside for ignorable characters.
        {"musical symbol begin beam", "1\xF0\x9D\x85\xB3" "7", "1<U+1D173>7"},
        {"tag latin capital letter A", "1\xF3\xA0\x81\x81" "7", "1<U+E0041>7"},
        {"last default-ignorable", "1\xF3\xA0\xBF\xBF" "7", "1<U+E0FFF>7"},
        // Kept: the line feed (the program's own line break), the hair space
        // U+200A, the hyphenation point U+2027, the narrow no-break space
        // U+202F, U+0084, U+FEFE, an Arabic letter (U+0627), a letter beside
        // the mark's lead byte (U+061B, the Arabic semicolon), an accented
        // letter, the plus-minus sign beside the soft hyphen (U+00B1), the
        // replacement character U+FFFD, the musical symbol U+1D172 before the
        // controls, U+E1000 after the ignorable range, and an emoji.
        {"other characters",
         "\n\xE2\x80\x8A\xE2\x80\xA7\xE2\x80\xAF\xC2\x84\xEF\xBB\xBE\xD8\xA7\xD8\x9B\xC3\xA9\xC2\xB1\xEF\xBF\xBD"
         "\xF0\x9D\x85\xB2\xF3\xA1\x80\x80\xF0\x9F\x8C\x8A",
         "\n\xE2\x80\x8A\xE2\x80\xA7\xE2\x80\xAF\xC2\x84\xEF\xBB\xBE\xD8\xA7\xD8\x9B\xC3\xA9\xC2\xB1\xEF\xBF\xBD"
         "\xF0\x9D\x85\xB2\xF3\xA1\x80\x80\xF0\x9F\x8C\x8A"},
        // A longer form than UTF-8 allows is no character: U+0085 in three
        // bytes, U+200B in four; nor is a code point past U+10FFFF.
        {"longer forms", "\xE0\x82\x85\xF0\x82\x80\x8B", "\xE0\x82\x85\xF0\x82\x80\x8B"},
        {"past the last code point", "\xF4\x90\x80\x80\xF7\xBF\xBF\xBF", "\xF4\x90\x80\x80\xF7\xBF\xBF\xBF"},
        // A sequence cut short or not UTF-8 stays as its bytes.
        {"cut short", "a\xE2\x80", "a\xE2\x80"},
        {"four bytes cut short", "a\xF3\xA0\x81", "a\xF3\xA0\x81"},
        {"a lead byte alone", "\xD8", "\xD8"},
        {"not a continuation", "\xE2\x41\xAE", "\xE2\x41\xAE"},
        {"empty", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EscapeInvisibleCharacters(c.text), c.shown) << c.name;
}

// Reads "XXXX" or "XXXX..YYYY" at the start of a data line into [first, last].
bool ReadRange(std::string_view field, char32_t& first, char32_t& last)
{
    unsigned value = 0;
    auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value, 16);
    if (error != std::errc())
        return false;
    first = last = value;
    if (end + 2 <= field.data() + field.size() && end[0] == '.' && end[1] == '.')
    {
        error = std::from_chars(end + 2, field.data() + field.size(), value, 16).ec;
        if (error != std::errc())
            return false;
        last = value;
    }
    return true;
}

// Every code point, against the character database where a system has it
// (Debian's unicode-data package): exactly the Cf and default-ignorable ones
// and the three foreign line breaks are shown as escapes.
TEST(InvisibleCharactersTest, TheSetIsTheCharacterDatabasesFormatAndIgnorableCharacters)
{
    const std::filesystem::path folder = "/usr/share/unicode";
    std::ifstream data(folder / "UnicodeData.txt");
    std::ifstream derived(folder / "DerivedCoreProperties.txt");
    if (!data || !derived)
        GTEST_SKIP() << "no Unicode character database in " << folder;
    std::set<char32_t> expected = {0x0085, 0x2028, 0x2029};
    for (std::string line; std::getline(data, line);)
    {
        // code;name;category;...
        const std::size_t category = line.find(';', line.find(';') + 1);
        char32_t first = 0, last = 0;
        if (category != std::string::npos && line.compare(category + 1, 3, "Cf;") == 0 &&
            ReadRange(line, first, last))
            expected.insert(first);
    }
    for (std::string line; std::getline(derived, line);)
    {
        if (line.find("; Default_Ignorable_Code_Point") == std::string::npos)
            continue;
        char32_t first = 0, last = 0;
        ASSERT_TRUE(ReadRange(line, first, last)) << line;
        for (char32_t code = first; code <= last; ++code)
            expected.insert(code);
    }
    ASSERT_GT(expected.size(), 4000u);
    std::string differing;
    for (char32_t code = 0; code <= 0x10FFFF && differing.size() < 200; ++code)
    {
        if (IsShownAsEscape(code) != expected.contains(code))
            differing += std::to_string(static_cast<unsigned>(code)) + " ";
    }
    EXPECT_EQ(differing, "") << "code points (decimal) shown otherwise than the database says";
}

}  // namespace
