// Times as text: the strftime formats of a date-time value, whose fields are
// its own whatever the process's time zone.

#include <gtest/gtest.h>

#include "text/TextConversion.h"
#include "series/Date.h"

namespace
{

TEST(FormatTimeTest, DateTimeValuesUseTheirOwnFields)
{
    // Weekdays and days of the year by python3's datetime.strftime.
    const struct
    {
        CDateTime time;
        const char* format;
        const char* expected;
    } cases[] = {
        {CDateTime(2024, 3, 5, 14, 7, 9), "%d-%m-%Y %H:%M:%S", "05-03-2024 14:07:09"},
        {CDateTime(2024, 3, 5, 14, 7, 9), "%Y_%m_%d_%H%M_%S", "2024_03_05_1407_09"},
        {CDateTime(2024, 3, 5, 14, 7, 9), "%a %j %A %B", "Tue 065 Tuesday March"},
        {CDateTime(2024, 2, 29, 9, 0, 0), "%a %j %U", "Thu 060 08"},
        {CDateTime(2000, 12, 31, 23, 59, 59), "%a %j", "Sun 366"},
        {CDateTime(1899, 12, 30, 0, 0, 0), "%a %j", "Sat 364"},
        {CDateTime(1800, 1, 1, 0, 0, 0), "%a %j", "Wed 001"},
        // Not a date: no text.
        {CDateTime(2023, 2, 29, 0, 0, 0), "%Y", ""},
        {CDateTime::MakeNull(), "%Y", ""},
    };
    for (const auto& c : cases)
    {
        CExtString text = "previous";
        EXPECT_EQ(FormatTime(c.time, text, c.format), c.expected) << c.format;
        EXPECT_EQ(text, c.expected);
    }
    CExtString text = "previous";
    EXPECT_EQ(FormatTime(CDateTime(2024, 3, 5, 14, 7, 9), text, nullptr), "");
}

}  // namespace
