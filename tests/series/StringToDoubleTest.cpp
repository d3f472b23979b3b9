/*
 * Checks that StringToDouble accepts only an optional leading minus, digits and at most one point,
 * with the spaces around them trimmed. It returns 1 and writes the value, and for anything else it
 * returns 0 and leaves the output alone.
 */
#include "series/StringToDouble.h"

#include <gtest/gtest.h>

TEST(StringToDouble, ReadsTrimmedPlainNumbersOnly)
{
    constexpr double kUntouched = 99.0;
    struct Case
    {
        const char* text;
        int result;
        double value;  // kUntouched when refused
    };
    const Case cases[] = {
        {" 12.5 ", 1, 12.5},
        {"-3", 1, -3.0},
        {"0.25", 1, 0.25},
        {".5", 1, 0.5},
        {"7.", 1, 7.0},
        {"1e3", 0, kUntouched},
        {"+3", 0, kUntouched},
        {"1.2.3", 0, kUntouched},
        {"3-", 0, kUntouched},
        {"-", 0, kUntouched},
        {".", 0, kUntouched},
        {"", 0, kUntouched},
        {"   ", 0, kUntouched},
        {"1,5", 0, kUntouched},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The output starts at a sentinel so a refused parse can be seen not to write it.
        double value = kUntouched;
        EXPECT_EQ(StringToDouble(c.text, value), c.result);
        EXPECT_EQ(value, c.value);
    }
}
