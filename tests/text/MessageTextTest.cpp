#include "text/MessageText.h"

#include <gtest/gtest.h>

namespace
{

struct InsertCase
{
    const char* name;
    const char* pattern;
    const char* expected;
};

TEST(MessageTextTest, NumberedInserts)
{
    // Expected texts written out by hand from the platform's insert rules.
    const InsertCase cases[] = {
        {"plain insert", "Year %1.", "Year 2000."},
        {"repeated with conversion", "URBEXT%1!d! in c. %1!d! is %2.", "URBEXT2000 in c. 2000 is  0.0500."},
        {"second before first", "%2-%1", " 0.0500-2000"},
        {"percent sign", "100%% of %1", "100% of 2000"},
        {"insert without a value stays", "%1 and %3", "2000 and %3"},
        {"real conversion", "%3!6.4f!", "%3!6.4f!"},
        {"lone percent at the end", "50%", "50%"},
        {"percent before a letter", "%s %1", "%s 2000"},
    };
    for (const InsertCase& c : cases)
    {
        const CExtString text = FormatMessageText(c.pattern, {2000, " 0.0500"});
        EXPECT_EQ(text, c.expected) << c.name;
    }
}

TEST(MessageTextTest, ConversionsOfEachValueKind)
{
    EXPECT_EQ(FormatMessageText("%1!6.4f!|%2!u!|%3!s!", {1.23456, 2666226828u, "text"}), "1.2346|2666226828|text");
    // An integer conversion of a real value truncates it; a text under a
    // numeric conversion is inserted as it is.
    EXPECT_EQ(FormatMessageText("%1!d! %2!d!", {7.9, "seven"}), "7 seven");
    // A conversion that cannot be used gives the plain value.
    EXPECT_EQ(FormatMessageText("%1!n!", {5}), "5");
}

}  // namespace
