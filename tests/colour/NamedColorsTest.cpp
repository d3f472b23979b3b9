#include "charts/colour/NamedColors.h"
#include "charts/colour/ParsedColor.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

bool IsLowerHexColour(std::string_view text)
{
    if (text.size() != 7 || text[0] != '#')
        return false;
    for (char c : text.substr(1))
    {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

TEST(NamedColorsTest, TableIsSortedAndWellFormed)
{
    const auto table = colorm::namedColors();
    ASSERT_EQ(table.size(), 148u); // the named colours of CSS colour text
    for (std::size_t i = 0; i < table.size(); ++i)
    {
        SCOPED_TRACE(std::string(table[i].name));
        EXPECT_TRUE(IsLowerHexColour(table[i].text));
        if (i > 0)
        {
            EXPECT_LT(table[i - 1].name, table[i].name); // strictly ascending bytes
        }
        // Each row is found by the halving search, in any case.
        const char* found = colorm::findNamedColor(table[i].name);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(std::string_view(found), table[i].text);
        std::string upper(table[i].name);
        for (char& c : upper)
            c = static_cast<char>(c - 'a' + 'A');
        EXPECT_EQ(colorm::lookupNamedColor(upper), table[i].text);
        // The parser reads every name as its colour, also names whose first
        // letter starts a function (coral, hotpink, lime, orchid, red...).
        const std::string name(table[i].name);
        const colorm::ParsedColor byName = colorm::parseColor(name.c_str());
        const colorm::ParsedColor byText = colorm::parseColor(std::string(table[i].text).c_str());
        EXPECT_EQ(byName.space, 1);
        EXPECT_EQ(byName.c1, byText.c1);
        EXPECT_EQ(byName.c2, byText.c2);
        EXPECT_EQ(byName.c3, byText.c3);
    }
}

TEST(NamedColorsTest, LooksUpStandardValues)
{
    // Values of the CSS named-colour list.
    struct Case
    {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"aliceblue", "#f0f8ff"}, {"rebeccapurple", "#663399"}, {"yellowgreen", "#9acd32"},
        {"ALICEBLUE", "#f0f8ff"}, {"Black", "#000000"},         {"white", "#ffffff"},
        {"green", "#008000"},     {"lime", "#00ff00"},          {"gray", "#808080"},
        {"maroon", "#800000"},    {"purple", "#800080"},        {"darkgoldenrod", "#b8860b"},
        {"lightgoldenrodyellow", "#fafad2"},
        // Unknown names come back unchanged.
        {"notacolour", "notacolour"}, {"red ", "red "}, {"", ""}, {"zzz", "zzz"}, {"#ff0000", "#ff0000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(colorm::lookupNamedColor(c.name), c.text) << c.name;
}

TEST(NamedColorsTest, EveryGrayEqualsItsGreyTwin)
{
    int twins = 0;
    for (const colorm::NamedColor& row : colorm::namedColors())
    {
        const std::string name(row.name);
        const std::size_t at = name.find("gray");
        if (at == std::string::npos)
            continue;
        std::string twin = name;
        twin.replace(at, 4, "grey");
        EXPECT_EQ(colorm::lookupNamedColor(twin), row.text) << name;
        ++twins;
    }
    // gray, darkgray, darkslategray, dimgray, lightgray, lightslategray, slategray
    EXPECT_EQ(twins, 7);
}

} // namespace
