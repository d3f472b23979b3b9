#include "charts/colour/ParsedColor.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace
{

using colorm::ColorSpace;
using colorm::ParsedColor;
using colorm::ParseError;
using colorm::parseColor;

constexpr int Code(ColorSpace space)
{
    return static_cast<int>(space);
}

// Texts that are colours: the code, the components as read (after their
// units) and the alpha. Expected values are the texts' numbers scaled by
// hand: a percentage of a reference r is value * r / 100, grad * 0.9,
// turn * 360, pi rad = 180 degrees.
struct ParsedCase
{
    const char* text;
    int space;
    double c1, c2, c3, alpha;
    double tolerance = 1e-12;
};

const ParsedCase kParsedCases[] = {
    // Hexadecimal colours and names.
    {"#f00", 1, 255, 0, 0, 1},
    {"#ff0000", 1, 255, 0, 0, 1},
    {"#FF0000FF", 1, 255, 0, 0, 1},
    {"red", 1, 255, 0, 0, 1},
    {" Red", 1, 255, 0, 0, 1},
    {"\tred", 1, 255, 0, 0, 1},
    {"\n\f\r RED", 1, 255, 0, 0, 1},
    {"#ff000080", 1, 255, 0, 0, 128.0 / 255.0},
    {"#f008", 1, 255, 0, 0, 8.0 / 15.0},
    {"#ff0000 and more", 1, 255, 0, 0, 1},
    {"#ff0z", 1, 255, 255, 0, 1},  // three digits: ff0
    {"#ff000080f", 1, 255, 0, 0, 128.0 / 255.0}, // at most eight digits are read
    {"#1a2B3c", 1, 26, 43, 60, 1}, // 0x1a, 0x2b, 0x3c
    {"rebeccapurple", 1, 102, 51, 153, 1},
    {"coral", 1, 255, 127, 80, 1}, // a name under "c" that is no color()
    {"hotpink", 1, 255, 105, 180, 1},
    {"orange", 1, 255, 165, 0, 1},
    // rgb() and rgba().
    {"rgb(255 0 0)", 1, 255, 0, 0, 1},
    {"RGB(255 0 0)", 1, 255, 0, 0, 1},
    {"rgb(100%, 0%, 0%)", 1, 255, 0, 0, 1},
    {"rgba(255, 0, 0, 0.5)", 1, 255, 0, 0, 0.5},
    {"rgb(255 , 0 ,0)", 1, 255, 0, 0, 1},
    {"rgb(255 0 0 / 50%)", 1, 255, 0, 0, 0.5},
    {"rgb(255 0 0 /0.25)", 1, 255, 0, 0, 0.25},
    {"rgb(50% 10% 0% / 1)", 1, 127.5, 25.5, 0, 1},
    {"rgb( +255 0 0 )", 1, 255, 0, 0, 1},
    {"rgb(-10 .5 5.)", 1, -10, 0.5, 5, 1},
    {"rgb(1e2 2.5E1 1e+1)", 1, 100, 25, 10, 1},
    {"rgb(255 0 0) trailing", 1, 255, 0, 0, 1},
    {"rgb(300 -20 128)", 1, 300, -20, 128, 1}, // no range check
    {"rgb(1e-999 0 0)", 1, 0, 0, 0, 1},        // underflow reads as 0
    // hsl(), hsla(), hwb(): hue units.
    {"hsl(120deg, 50%, 50%)", 2, 120, 50, 50, 1},
    {"hsla(120, 50%, 50%, 0.3)", 2, 120, 50, 50, 0.3},
    {"hsl(0.5turn 50% 50%)", 2, 180, 50, 50, 1},
    {"hsl(200grad 50% 50%)", 2, 180, 50, 50, 1},
    {"hsl(200GRAD 50% 50%)", 2, 180, 50, 50, 1},
    {"hsl(3.141592653589793rad 50% 50%)", 2, 180, 50, 50, 1, 1e-9},
    {"hsl(-90 0% 100%)", 2, -90, 0, 100, 1},
    {"hwb(0 0% 0%)", 3, 0, 0, 0, 1},
    {"hwb(90deg 20% 30% / 40%)", 3, 90, 20, 30, 0.4},
    // lab(), lch(), oklab(), oklch(): percentages of 100, 125, 150, 1 and 0.4.
    {"lab(50% 100% -100%)", 6, 50, 125, -125, 1},
    {"lab(50 20 30)", 6, 50, 20, 30, 1},
    {"lch(50% 100% 30deg)", 7, 50, 150, 30, 1},
    {"oklab(70% 50% -50%)", 9, 0.7, 0.2, -0.2, 1},
    {"oklch(0.7 100% 30)", 10, 0.7, 0.4, 30, 1},
    // color() with the predefined spaces, and xyzD50() / xyzD65().
    {"color(display-p3 1 0 0)", 12, 1, 0, 0, 1},
    {"color(srgb-linear 1 0 0)", 4, 1, 0, 0, 1},
    {"color(srgb 1 0 0)", 11, 1, 0, 0, 1},
    {"color(a98-rgb 0.1 0.2 0.3)", 13, 0.1, 0.2, 0.3, 1},
    {"color(prophoto-rgb 50% 0 1)", 14, 0.5, 0, 1, 1},
    {"color(rec2020 1 1 1 / 0.5)", 15, 1, 1, 1, 0.5},
    {"color(xyz 1 1 1)", 8, 1, 1, 1, 1},
    {"color(xyz-d65 1 1 1)", 8, 1, 1, 1, 1},
    {"color(xyz-d50 1 1 1)", 5, 1, 1, 1, 1},
    {"Color( Display-P3\t1 0 0 )", 12, 1, 0, 0, 1},
    {"xyzD65(1 1 1)", 8, 1, 1, 1, 1},
    {"xyzD50(1 1 1)", 5, 1, 1, 1, 1},
};

TEST(ParseColorTest, ReadsColourTexts)
{
    for (const ParsedCase& c : kParsedCases)
    {
        SCOPED_TRACE(c.text);
        ParsedColor parsed;
        ASSERT_NO_THROW(parsed = parseColor(c.text));
        EXPECT_EQ(parsed.space, c.space);
        EXPECT_NEAR(parsed.c1, c.c1, c.tolerance);
        EXPECT_NEAR(parsed.c2, c.c2, c.tolerance);
        EXPECT_NEAR(parsed.c3, c.c3, c.tolerance);
        EXPECT_NEAR(parsed.alpha, c.alpha, c.tolerance);
    }
}

// Texts that are not colours, each with why.
const char* const kRefusedTexts[] = {
    "#ff00000",               // seven hexadecimal digits
    "#",                      // none
    "#f",                     // one
    "#ff",                    // two
    "#fffff",                 // five
    "red ",                   // a name is the whole rest of the text
    "\vred",                  // a vertical tab is no blank
    "reds",                   // no such name
    "rgb (255 0 0)",          // blank before the parenthesis
    "rgb(100%, 0, 0)",        // percentages mixed with numbers
    "rgb(255 0% 0)",          // the same in the space form
    "hsl(120 50 50)",         // saturation and lightness need "%"
    "hsl(50% 50% 50%)",       // a hue is no percentage
    "rgb(10deg 0 0)",         // only hues take angle units
    "hsl(10parsec 50% 50%)",  // no such angle unit
    "rgb(255 0 0 / 1deg)",    // the alpha takes no unit
    "color(display-p3)",      // the space name needs a blank after it
    "color(display-p3 1 0)",  // three components
    "color(srgb 1, 0, 0)",    // no comma form in color()
    "color(cmyk 1 0 0)",      // no such space
    "lab(50, 20, 30)",        // no comma form in lab()
    "hwb(0, 0%, 0%)",         // nor in hwb()
    "rgb(255, 0 0)",          // the comma form needs both commas
    "rgb(255 0 0",            // no closing parenthesis
    "rgb(255 0 0 0)",         // a fourth component without "/"
    "rgb(255 0 0 /)",         // "/" without an alpha
    "rgb()",                  // no components
    "rgb(1e999 0 0)",         // outside the range of a double
    "rgb(-1e999 0 0)",        // likewise
    "rgb(inf 0 0)",           // no infinities
    "rgb(nan 0 0)",           // no NaN
    "rgb(0x10 0 0)",          // no hexadecimal numbers
    "rgb(. 0 0)",             // a point is no number
    "rgb(+ 0 0)",             // nor a sign
    "rgb(1e 0 0)",            // an exponent without digits leaves a unit "e"
    "",                       // empty
    "   ",                    // blanks only
};

TEST(ParseColorTest, RefusesTextsThatAreNoColour)
{
    for (const char* text : kRefusedTexts)
    {
        SCOPED_TRACE(std::string("\"") + text + "\"");
        try
        {
            parseColor(text);
            ADD_FAILURE() << "no exception";
        }
        catch (const ParseError& error)
        {
            // The message is the whole text, leading blanks included.
            EXPECT_EQ(std::string(error.what()), text);
        }
    }
}

TEST(ParseColorTest, ErrorIsARuntimeErrorCarryingTheWholeText)
{
    try
    {
        parseColor("  rgb(1 2)");
        FAIL() << "no exception";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "  rgb(1 2)");
    }
}

TEST(ParseColorTest, NullTextGivesTheFreshResult)
{
    ParsedColor parsed;
    ASSERT_NO_THROW(parsed = parseColor(nullptr));
    EXPECT_EQ(parsed.space, Code(ColorSpace::None));
    EXPECT_EQ(parsed.c1, 0.0);
    EXPECT_EQ(parsed.c2, 0.0);
    EXPECT_EQ(parsed.c3, 0.0);
    EXPECT_EQ(parsed.alpha, 1.0);
}

TEST(ParseColorTest, SpaceTableMatchesTheCodes)
{
    // The codes are stored values: each row sits at its own code.
    for (int code = 0; code < colorm::kColorSpaceCount; ++code)
        EXPECT_EQ(Code(colorm::kColorSpaceSyntax[static_cast<std::size_t>(code)].space), code);
    EXPECT_EQ(colorm::colorSpaceSyntax(ColorSpace::DisplayP3).name, "display-p3");
    EXPECT_EQ(Code(ColorSpace::Rec2020), 15);
}

// A locale whose decimal separator is a comma, for the length of a test;
// made with localedef when the system has none. Skips when neither works.
class CommaLocaleScope
{
public:
    CommaLocaleScope()
    {
        m_previous = std::setlocale(LC_NUMERIC, nullptr);
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8"})
        {
            if (std::setlocale(LC_NUMERIC, name))
                return;
        }
        char pattern[] = "/tmp/tarnel_colour_locale_XXXXXX";
        if (!mkdtemp(pattern))
            return;
        m_folder = pattern;
        const std::string source = *m_folder + "/comma.src";
        if (FILE* file = std::fopen(source.c_str(), "w"))
        {
            std::fputs("LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\nEND LC_NUMERIC\n", file);
            std::fclose(file);
        }
        const std::string command =
            "localedef -i '" + source + "' -c -f ANSI_X3.4-1968 '" + *m_folder + "/xx_XX' >/dev/null 2>&1";
        if (std::system(command.c_str()) == -1)
            return;
        const char* oldPath = std::getenv("LOCPATH");
        if (oldPath)
            m_oldLocPath = oldPath;
        setenv("LOCPATH", m_folder->c_str(), 1);
        std::setlocale(LC_NUMERIC, "xx_XX");
    }
    ~CommaLocaleScope()
    {
        std::setlocale(LC_NUMERIC, m_previous.c_str());
        if (m_oldLocPath)
            setenv("LOCPATH", m_oldLocPath->c_str(), 1);
        else
            unsetenv("LOCPATH");
        if (m_folder)
        {
            std::error_code ignored;
            std::filesystem::remove_all(*m_folder, ignored);
        }
    }
    CommaLocaleScope(const CommaLocaleScope&) = delete;
    CommaLocaleScope& operator=(const CommaLocaleScope&) = delete;

    static bool IsCommaDecimal() { return std::localeconv()->decimal_point[0] == ','; }

private:
    std::string m_previous;
    std::optional<std::string> m_folder;
    std::optional<std::string> m_oldLocPath;
};

TEST(ParseColorTest, NumbersReadAlikeInAnyLocale)
{
    const CommaLocaleScope scope;
    if (!CommaLocaleScope::IsCommaDecimal())
        GTEST_SKIP() << "no locale with a decimal comma";
    const ParsedColor parsed = parseColor("rgb(127.5 0.25 1e1 / 0.5)");
    EXPECT_EQ(parsed.c1, 127.5);
    EXPECT_EQ(parsed.c2, 0.25);
    EXPECT_EQ(parsed.c3, 10.0);
    EXPECT_EQ(parsed.alpha, 0.5);
    EXPECT_THROW(parseColor("rgb(127,5 0 0)"), ParseError); // a comma is no decimal point
}

} // namespace
