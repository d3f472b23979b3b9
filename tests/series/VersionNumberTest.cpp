/*
 * Tests VersionNumber, which holds four numbers read from dotted text and compares them field by
 * field. As the cases show, reading stops at the first field that is not a number and zeroes the
 * rest, ignores fields past the fourth, and gives all zeros when a field is too large.
 */
#include "series/VersionNumber.h"

#include <gtest/gtest.h>

namespace
{

TEST(VersionNumberTest, ReadsFromText)
{
    struct Case
    {
        const char* text;
        VersionNumber expected;
    };
    const Case cases[] = {
        {"7.1.2", {7, 1, 2, 0}},
        {"7.1", {7, 1, 0, 0}},
        {"x", {0, 0, 0, 0}},
        {"", {0, 0, 0, 0}},
        {"13.0.4", {13, 0, 4, 0}},
        {"1.2.3.4.5", {1, 2, 3, 4}},
        {"7.x.3", {7, 0, 0, 0}},
        {"-1.2", {-1, 2, 0, 0}},
        {"99999999999.1", {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(VersionNumber(c.text), c.expected);
    }
    EXPECT_EQ(VersionNumber(5, 1, 23, 456).ToString(), "5.1.23.456");
    EXPECT_EQ(VersionNumber().ToString(), "0.0.0.0");
}

TEST(VersionNumberTest, OrdersFieldByField)
{
    EXPECT_LT(VersionNumber(1, 9, 9, 9), VersionNumber(2, 0, 0, 0));
    EXPECT_LT(VersionNumber(2, 0, 0, 9), VersionNumber(2, 0, 1, 0));
    EXPECT_GT(VersionNumber(13, 0, 4, 0), VersionNumber(13, 0, 3, 99));
    EXPECT_NE(VersionNumber(1, 0, 0, 0), VersionNumber(1, 0, 0, 1));
}

}  // namespace
