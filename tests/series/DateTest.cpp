/*
 * Tests CDate and CDateTime: calendar checks, falling back to the clock on bad input, setters that
 * refuse bad values and leave the object unchanged, stepping and counting days, water years, the
 * 09:00 hydrological day, and reading and writing text. The DateTest fixture swaps the local clock
 * for FixedNow through SetLocalClock, so "now" is always the same instant. TearDown puts back the
 * previous clock and resets the separator and default style, which are shared by the whole
 * process. The DateTimeTest cases use plain TEST, so no fixed clock is set up for them.
 */
#include "series/Date.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{

// A fixed "now" for every test, so that fall-backs to the current date are
// checkable. The process-wide display settings are restored after each test.
CDateTime FixedNow()
{
    // The fall-back strings "2010-06-15 14:30:45" below and the IsToday checks depend on these
    // exact values.
    return CDateTime(2010, 6, 15, 14, 30, 45);
}

class DateTest : public ::testing::Test
{
protected:
    // SetLocalClock returns the clock it replaces; keeping it lets TearDown put it back.
    void SetUp() override { m_previousClock = SetLocalClock(FixedNow); }
    void TearDown() override
    {
        // Without these resets, the Format test's '/' separator and style 1 would carry over into
        // later tests. After the reset, style 0 prints "1 Oct 2005", the same as style 2.
        SetLocalClock(m_previousClock);
        CDate::SetSeparator(' ');
        CDate::SetDefaultStyle(CDate::kStyleDayMonYear);
    }

private:
    // Stays null until SetUp stores the replaced clock.
    LocalClockFunction m_previousClock = nullptr;
};

// The six fields of a date as "yyyy-mm-dd hh:mm:ss" built from the getters.
std::string Fields(const CDate& d)
{
    // Four-digit years and two-digit fields give 19 characters plus the terminator. A getter's -1
    // also fits.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", d.GetYear(), d.GetMonth(), d.GetDay(),
                  d.GetHour(), d.GetMinute(), d.GetSecond());
    return buffer;
}

// IsValidDate depends only on its arguments, so one fixed object serves every case. IsLeapYear
// with no argument uses the object's own year.
TEST_F(DateTest, CalendarValidity)
{
    struct Case
    {
        int year, month, day;
        bool valid;
    };
    // Gregorian rule: 2000 is leap (divisible by 400), 1900 is not (by 100).
    const Case cases[] = {
        {2000, 2, 29, true},  {1900, 2, 29, false}, {2001, 2, 29, false}, {2004, 2, 29, true},
        {2001, 4, 31, false}, {2001, 4, 30, true},  {2001, 1, 0, false},  {2001, 13, 1, false},
        {2001, 0, 1, false},  {2001, 12, 31, true},
    };
    const CDate d(2001, 1, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        EXPECT_EQ(d.IsValidDate(c.year, c.month, c.day), c.valid);
    }
    EXPECT_TRUE(CDate(2000, 1, 1).IsLeapYear());
    // 2100 is divisible by 100 but not by 400, so it is not leap; 2400 is divisible by 400, so it
    // is.
    EXPECT_FALSE(d.IsLeapYear(2100));
    EXPECT_TRUE(d.IsLeapYear(2400));
}

// Any rejected input (a day that does not exist, hour 24, a year below 100, unreadable text) gives
// the whole clock instant, date and time, not a partial date. The date-only constructors set the
// time to midnight.
TEST_F(DateTest, ConstructorsFallBackToNow)
{
    EXPECT_EQ(Fields(CDate()), "2010-06-15 14:30:45");
    EXPECT_EQ(Fields(CDate(2001, 2, 29)), "2010-06-15 14:30:45");
    EXPECT_EQ(Fields(CDate(2001, 2, 28, 24, 0, 0)), "2010-06-15 14:30:45");
    EXPECT_EQ(Fields(CDate(50, 1, 1)), "2010-06-15 14:30:45");  // before year 100
    EXPECT_EQ(Fields(CDate("not a date")), "2010-06-15 14:30:45");
    EXPECT_EQ(Fields(CDate(2001, 2, 28)), "2001-02-28 00:00:00");
    // Read day first, so this is 1 October, not 10 January.
    EXPECT_EQ(Fields(CDate("1/10/2005")), "2005-10-01 00:00:00");
    EXPECT_EQ(Fields(CDate(CDateTime(1850, 3, 4, 5, 6, 7))), "1850-03-04 05:06:07");
    const CDate original(1999, 12, 31, 23, 59, 59);
    const CDate copy(original);
    EXPECT_EQ(Fields(copy), "1999-12-31 23:59:59");
    EXPECT_TRUE(copy == original);
}

// SetDateTime reports refusal as 0, the other setters as false. After every refusal the date, the
// packed date and the ISO text are unchanged.
TEST_F(DateTest, RefusedSettersChangeNothing)
{
    CDate d(2005, 10, 1, 9, 0, 0);
    EXPECT_EQ(d.SetDateTime(2001, 2, 29, 9, 0, 0), 0);
    EXPECT_EQ(d.SetDateTime(10000, 1, 1, 0, 0, 0), 0);  // calendar date fine, year out of range
    EXPECT_EQ(d.SetDateTime(2005, 1, 1, 9, 60, 0), 0);
    EXPECT_FALSE(d.SetTime(-1, 0, 0));
    EXPECT_FALSE(d.SetTimeFromText("25:00:00"));
    EXPECT_FALSE(d.SetTimeFromText("12:00"));
    EXPECT_FALSE(d.SetMonthFromName("Xmas"));
    EXPECT_FALSE(d.SetDay(31 + 1));
    EXPECT_FALSE(d.SetDateNumber(20050230, 0));
    // Format 1 of the date number is month, day, then a four-digit year.
    EXPECT_FALSE(d.SetDateNumber(2302005, 1));  // month 2, day 30, year 2005
    // There is no format 2 for date numbers, so this is refused whatever the number.
    EXPECT_FALSE(d.SetDateNumber(20051001, 2));
    EXPECT_EQ(Fields(d), "2005-10-01 09:00:00");
    EXPECT_EQ(d.GetPackedDate(), 20051001);
    EXPECT_EQ(d.FormatIso(), "2005-10-01 09:00:00Z");

    CDate leap(2000, 2, 29, 6, 0, 0);
    // 29 February 2001 does not exist, so the step is refused; four years on lands on the leap day
    // 2004 and keeps the time.
    EXPECT_FALSE(leap.AddYears(1));
    EXPECT_TRUE(leap.AddYears(4));
    EXPECT_EQ(Fields(leap), "2004-02-29 06:00:00");
}

// After each change, the getters and FormatIso agree, and changing the date keeps the time (and
// changing the time keeps the date).
TEST_F(DateTest, SettersKeepBothPartsInStep)
{
    CDate d(2005, 10, 1, 9, 15, 30);
    EXPECT_TRUE(d.SetDateNumber(19991231, 0));  // keeps the time of day
    EXPECT_EQ(Fields(d), "1999-12-31 09:15:30");
    EXPECT_EQ(d.FormatIso(), "1999-12-31 09:15:30Z");
    // Assigning an integer sets the packed date yyyymmdd and keeps 09:15:30.
    d = 20000101;
    EXPECT_EQ(d.FormatIso(), "2000-01-01 09:15:30Z");
    EXPECT_TRUE(d.SetDateNumber(3152000, 1));  // month 3, day 15, year 2000
    EXPECT_EQ(Fields(d), "2000-03-15 09:15:30");
    EXPECT_EQ(d.GetDateNumber(0), 20000315);
    EXPECT_EQ(d.GetDateNumber(1), 3152000);
    // Format numbers outside the known ones give -1.
    EXPECT_EQ(d.GetDateNumber(5), -1);
    EXPECT_TRUE(d.SetTimeToNoon());
    EXPECT_EQ(Fields(d), "2000-03-15 12:00:00");
    EXPECT_TRUE(d.SetToDayEnd());
    EXPECT_EQ(Fields(d), "2000-03-15 23:59:59");
    // 23:59:59 becomes 23:59:58. SetToDayStart then gives 00:00:00, so the next subtraction
    // crosses into 14 March.
    EXPECT_TRUE(d.SubtractSecond());
    EXPECT_TRUE(d.SetToDayStart());
    EXPECT_TRUE(d.SubtractSecond());  // crosses into the previous day
    EXPECT_EQ(Fields(d), "2000-03-14 23:59:59");
    // Only the month changes to 2; day 14 and the time stay. SubtractYears then moves to 1999.
    EXPECT_TRUE(d.SetMonthFromName("feb"));
    EXPECT_TRUE(d.SubtractYears(1));
    EXPECT_EQ(Fields(d), "1999-02-14 23:59:59");
    EXPECT_EQ(d.GetMonthName(), "February");
}

TEST_F(DateTest, DayStepping)
{
    CDate d(2001, 1, 1, 10, 30, 0);
    // Prefix decrement returns the date after the step.
    const CDate stepped = --d;
    EXPECT_EQ(Fields(d), "2000-12-31 10:30:00");
    EXPECT_EQ(Fields(stepped), "2000-12-31 10:30:00");
    // 2000 is leap, so 28 February steps to 29 February. In 2001 it steps to 1 March instead.
    CDate leap(2000, 2, 28, 8, 0, 0);
    EXPECT_EQ(Fields(leap++), "2000-02-29 08:00:00");  // the stepped date
    CDate common(2001, 2, 28, 8, 0, 0);
    EXPECT_EQ(Fields(++common), "2001-03-01 08:00:00");
    // 1 March 1999 + 365 days: 306 days to the year end, then 59 into 2000.
    EXPECT_EQ(Fields(CDate(1999, 3, 1) + 365), "2000-02-29 00:00:00");
    // The exact reverse of the step above, across the same leap day.
    EXPECT_EQ(Fields(CDate(2000, 2, 29) - 365), "1999-03-01 00:00:00");
    CDate far(2000, 1, 1);
    far += 36525;  // one Gregorian century counted by hand: 24 leap years + 2000
    EXPECT_EQ(Fields(far), "2100-01-01 00:00:00");
    // Subtracting the same count returns exactly to the start.
    far -= 36525;
    EXPECT_EQ(Fields(far), "2000-01-01 00:00:00");
    CDate last(9999, 12, 31);
    ++last;  // no year 10000: unchanged
    EXPECT_EQ(Fields(last), "9999-12-31 00:00:00");
}

// 1 March minus 1 January is 60 even in the common years 1999, 2001 and 2100 (31 days of January
// plus 29 of February). So the count treats February as 29 days in every year. In the same way, 31
// December is day 365 counted from 0 in every year.
TEST_F(DateTest, DayDifferenceUsesFixedYears)
{
    for (int year : {1999, 2000, 2001, 2100}) {
        SCOPED_TRACE(year);
        EXPECT_EQ(CDate(year, 3, 1).DayDifference(CDate(year, 1, 1)), 60);
        EXPECT_EQ(CDate(year, 12, 31).GetDayOfYearFrom(year), 365);
        EXPECT_EQ(CDate(year, 1, 1).GetDayOfYearFrom(year), 0);
    }
    EXPECT_EQ(CDate(2001, 1, 1).DayDifference(CDate(2000, 1, 1)), 366);
    // CompareMonthDay ignores the year and the time of day. It returns exactly 1 for a later
    // month-day, a negative value for an earlier one and 0 for the same day.
    EXPECT_EQ(CDate(2001, 3, 5).CompareMonthDay(CDate(1990, 3, 4)), 1);
    EXPECT_LT(CDate(2001, 2, 5).CompareMonthDay(CDate(1990, 3, 4)), 0);
    EXPECT_EQ(CDate(2001, 3, 4, 23, 0, 0).CompareMonthDay(CDate(1990, 3, 4)), 0);
}

// The year's start is 1 October 09:00 (its 1997 year is ignored). A date is numbered by the
// calendar year in which its water year began: 30 September 2005 falls in 2004, and 1 October 2000
// falls in 1999 until 08:59:59 and in 2000 from 09:00:00.
TEST_F(DateTest, WaterYear)
{
    const CDate start("1997-10-01 09:00:00Z");
    struct Case
    {
        CDate date;
        int waterYear;
    };
    const Case cases[] = {
        {CDate(2005, 9, 30, 23, 0, 0), 2004},
        {CDate(2000, 10, 1, 8, 59, 59), 1999},
        {CDate(2000, 10, 1, 9, 0, 0), 2000},
        {CDate(2000, 2, 29, 12, 0, 0), 1999},
        {CDate(2004, 12, 31, 23, 59, 59), 2004},
        {CDate(2005, 1, 1, 0, 0, 0), 2004},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Fields(c.date));
        EXPECT_EQ(c.date.GetWaterYear(start), c.waterYear);
    }
    // A year start on 29 February: 28 Feb is before it, 1 March after it.
    const CDate leapStart(2000, 2, 29, 0, 0, 0);
    EXPECT_EQ(CDate(2001, 2, 28, 23, 0, 0).GetWaterYear(leapStart), 2000);
    EXPECT_EQ(CDate(2001, 3, 1).GetWaterYear(leapStart), 2001);
}

// The hydrological day runs from 09:00:00 to 08:59:59 the next day. A time before 09:00 belongs to
// the span that began the day before, which can cross a year end or reach into a leap day.
TEST_F(DateTest, HydrologicalDay)
{
    struct Case
    {
        CDate at;
        const char* start;
        const char* end;
    };
    const Case cases[] = {
        {CDate(2005, 5, 5, 10, 0, 0), "2005-05-05 09:00:00", "2005-05-06 08:59:59"},
        {CDate(2005, 5, 5, 8, 0, 0), "2005-05-04 09:00:00", "2005-05-05 08:59:59"},
        {CDate(2005, 5, 5, 9, 0, 0), "2005-05-05 09:00:00", "2005-05-06 08:59:59"},
        {CDate(2005, 5, 5, 8, 59, 59), "2005-05-04 09:00:00", "2005-05-05 08:59:59"},
        {CDate(2005, 1, 1, 0, 0, 0), "2004-12-31 09:00:00", "2005-01-01 08:59:59"},
        {CDate(2004, 2, 28, 9, 30, 0), "2004-02-28 09:00:00", "2004-02-29 08:59:59"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Fields(c.at));
        // Both copies start from the same instant, so each setter is checked from that instant
        // alone.
        CDate start(c.at), end(c.at);
        EXPECT_TRUE(start.SetToDayStart0900());
        EXPECT_TRUE(end.SetToDayEnd0900());
        EXPECT_EQ(Fields(start), c.start);
        EXPECT_EQ(Fields(end), c.end);
    }
}

// Text is read day first. Fields the text does not give keep their old values: date-only forms
// keep the time, and a lone year or month name changes just that field. Only the ISO form sets the
// time, and it needs the time part, with or without the trailing Z.
TEST_F(DateTest, SetFromString)
{
    struct Case
    {
        const char* text;
        int result;
        const char* fields;  // expected date afterwards (unchanged on failure)
    };
    // Every case starts from 20 July 2003 14:15:16.
    const Case cases[] = {
        {"01/10/05", 1, "1905-10-01 14:15:16"},  // two-digit years are 19xx
        {"1-Oct-2005", 1, "2005-10-01 14:15:16"},
        {"1 october 2005", 1, "2005-10-01 14:15:16"},
        {" 1.10.2005 ", 1, "2005-10-01 14:15:16"},
        {"1/10", 1, "2003-10-01 14:15:16"},  // no year: this date's year
        {"1/10/2005/junk", 1, "2005-10-01 14:15:16"},
        {"OCTOBER", 1, "2003-10-01 14:15:16"},
        {"2005", 1, "2005-07-20 14:15:16"},
        {"2005-10-01 09:00:00Z", 1, "2005-10-01 09:00:00"},
        {"2005-10-01 09:00:00", 1, "2005-10-01 09:00:00"},
        {"1899-01-02 23:59:59Z", 1, "1899-01-02 23:59:59"},
        {"32/1/2005", 0, "2003-07-20 14:15:16"},
        {"0/1/2005", 0, "2003-07-20 14:15:16"},
        {"1/13/2005", 0, "2003-07-20 14:15:16"},
        {"31/4/2005", 0, "2003-07-20 14:15:16"},
        {"2005-10-01", 0, "2003-07-20 14:15:16"},
        {"2005-02-30 09:00:00Z", 0, "2003-07-20 14:15:16"},
        {"2005-10-01 25:00:00Z", 0, "2003-07-20 14:15:16"},
        {"2005-10-01Z", 0, "2003-07-20 14:15:16"},
        {"", 0, "2003-07-20 14:15:16"},
        {"   ", 0, "2003-07-20 14:15:16"},
        {"1/Xyz/2005", 0, "2003-07-20 14:15:16"},
        // The series files' form "dd Mon yyyy", read by a shorter way.
        {"01 Oct 2005", 1, "2005-10-01 14:15:16"},
        {" 29 feb 2000\r", 1, "2000-02-29 14:15:16"},
        {"31 DEC 9999", 1, "9999-12-31 14:15:16"},
        {"00 Oct 2005", 0, "2003-07-20 14:15:16"},
        {"32 Oct 2005", 0, "2003-07-20 14:15:16"},
        {"29 Feb 2005", 0, "2003-07-20 14:15:16"},
        {"01 Xyz 2005", 0, "2003-07-20 14:15:16"},
        {"01 Oct 0099", 0, "2003-07-20 14:15:16"},
        {"01 Sept 2005", 1, "2005-09-01 14:15:16"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case starts from a fresh object, so a change made by one case cannot affect the
        // next.
        CDate d(2003, 7, 20, 14, 15, 16);
        EXPECT_EQ(d.SetFromString(c.text), c.result);
        EXPECT_EQ(Fields(d), c.fields);
    }
}

// Case and surrounding spaces are ignored, and a short prefix still gives a month ("A" gives 4,
// "JU" gives 1). A first letter that starts no month name, a digit or empty text gives -1.
TEST_F(DateTest, MonthFromName)
{
    struct Case
    {
        const char* name;
        int month;
    };
    // Only the first letters count, as the reading rule says.
    const Case cases[] = {
        {"jul", 7},  {"June", 6},  {"JU", 1},  {"Aug", 8},   {"may", 5},    {"NOTHING", 11},
        {"XYZ", -1}, {"", -1},     {"Jan", 1}, {"feb", 2},   {"March", 3},  {"april", 4},
        {"Sep", 9},  {"Oct", 10},  {"dec", 12}, {" ma ", 3}, {"A", 4},      {"1", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CDate::GetMonthFromName(c.name), c.month);
    }
}

// Styles 0 to 11 give text; any other style gives empty text. Style 0 prints in the default style,
// which starts as the style-2 form, so the first two rows match. The separator replaces the spaces
// in every style that has them.
TEST_F(DateTest, Format)
{
    const CDate d(2005, 10, 1, 9, 0, 0);
    struct Case
    {
        int style;
        const char* text;
    };
    const Case cases[] = {
        {0, "1 Oct 2005"},  {1, "1 10 2005"}, {2, "1 Oct 2005"}, {3, "01 Oct 2005"},
        {4, "1 October 2005"}, {5, "1 10"},   {6, "1 Oct"},      {7, "1 October"},
        {8, "10"},          {9, "Oct"},       {10, "October"},   {11, "2005"},
        {12, ""},           {-1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(d.Format(c.style), c.text);
    }
    CDate::SetSeparator('/');
    EXPECT_EQ(CDate::GetSeparator(), '/');
    EXPECT_EQ(d.Format(2), "1/Oct/2005");
    EXPECT_EQ(d.Format(1), "1/10/2005");
    // After this call, style 0 prints as style 1. Style 3 is refused as a default, and the default
    // stays at 1.
    EXPECT_TRUE(CDate::SetDefaultStyle(1));
    EXPECT_EQ(d.Format(0), "1/10/2005");
    EXPECT_FALSE(CDate::SetDefaultStyle(3));
    EXPECT_EQ(CDate::GetDefaultStyle(), 1);

    EXPECT_EQ(d.FormatIso(), "2005-10-01 09:00:00Z");
    EXPECT_EQ(CDate(1850, 3, 4, 5, 6, 7).FormatIso(), "1850-03-04 05:06:07Z");
    // Only styles 8 to 10 format a month; style 8 pads it to two digits.
    EXPECT_EQ(CDate(2005, 3, 1).FormatMonth(8), "03");
    EXPECT_EQ(d.FormatMonth(8), "10");
    EXPECT_EQ(d.FormatMonth(9), "Oct");
    EXPECT_EQ(d.FormatMonth(10), "October");
    EXPECT_EQ(d.FormatMonth(11), "");

    // Style 3 output reads back with the same separator.
    CDate back(1990, 1, 1);
    // The separator is still '/' here, so the text read back uses '/' rather than spaces.
    EXPECT_EQ(back.SetFromString(CDate(2005, 3, 7).Format(3)), 1);
    EXPECT_EQ(back.GetPackedDate(), 20050307);
}

// A difference of one second is enough to order two dates. Compared with text or a number, only
// the packed date counts, so the 09:00 time plays no part.
TEST_F(DateTest, Comparisons)
{
    const CDate a(2005, 10, 1, 9, 0, 0);
    const CDate b(2005, 10, 1, 9, 0, 1);
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(b > a);
    EXPECT_TRUE(a <= b && a <= a && a >= a && b >= a);
    EXPECT_FALSE(b <= a);
    EXPECT_TRUE(a == CDate(2005, 10, 1, 9, 0, 0));
    // With text: packed dates only.
    EXPECT_TRUE(a == "1/Oct/2005");
    EXPECT_TRUE(a != "2/Oct/2005");
    // Text that cannot be read never compares equal.
    EXPECT_TRUE(a != "garbage");
    // With a number: the packed date.
    EXPECT_TRUE(a == 20051001);
    EXPECT_TRUE(a != 20051002);
    // Before 1899 the time base stays linear.
    EXPECT_TRUE(CDate(1850, 1, 1, 12, 0, 0) < CDate(1850, 1, 1, 13, 0, 0));
    EXPECT_TRUE(CDate(1899, 12, 29) < CDate(1899, 12, 30));
}

// Only the date is compared with the fixed clock: midnight on 15 June counts as today although the
// clock reads 14:30:45.
TEST_F(DateTest, IsTodayUsesTheClock)
{
    EXPECT_TRUE(CDate(2010, 6, 15, 0, 0, 0).IsToday());
    EXPECT_FALSE(CDate(2010, 6, 16).IsToday());
}

// AppendIso adds text and keeps what the string already holds. An invalid or null value adds
// nothing, and FormatIso gives empty text for it. Years are padded to four digits, as 0100 shows.
TEST(DateTimeTest, AppendIsoAddsTheIsoTextAfterWhatIsThere)
{
    struct Case
    {
        CDateTime dateTime;
        const char* text;
    };
    const Case cases[] = {
        {CDateTime(2005, 10, 1, 9, 0, 0), "2005-10-01 09:00:00Z"},
        {CDateTime(100, 1, 1, 0, 0, 0), "0100-01-01 00:00:00Z"},        // first of the range
        {CDateTime(9999, 12, 31, 23, 59, 59), "9999-12-31 23:59:59Z"},  // last of the range
        {CDateTime(1899, 12, 30, 0, 0, 0), "1899-12-30 00:00:00Z"},     // time base 0
        {CDateTime(1899, 12, 29, 23, 59, 59), "1899-12-29 23:59:59Z"},  // one second before it
        {CDateTime(2000, 2, 29, 12, 34, 56), "2000-02-29 12:34:56Z"},
        {CDateTime(1066, 7, 8, 1, 2, 3), "1066-07-08 01:02:03Z"},
        {CDateTime(2001, 2, 29, 0, 0, 0), ""},  // invalid
        {CDateTime::MakeNull(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The "date=" prefix shows that the existing text is kept, not overwritten.
        std::string text = "date=";
        c.dateTime.AppendIso(text);
        EXPECT_EQ(text, std::string("date=") + c.text);
        EXPECT_EQ(c.dateTime.FormatIso(), c.text);
    }
    std::string text;
    CDate(1850, 3, 4, 5, 6, 7).AppendIso(text);
    CDate(2024, 12, 31, 23, 0, 0).AppendIso(text);
    EXPECT_EQ(text, "1850-03-04 05:06:07Z2024-12-31 23:00:00Z");
}

// GetDays counts days from 1899-12-30, with the time as a fraction of a day: 12:00 adds 0.5. Dates
// before that day give negative counts. Valid years run from 100 to 9999, so one second past the
// last instant is invalid.
TEST(DateTimeTest, TimeBaseAndStatus)
{
    // Day counts by hand: 1899-12-30 is day 0, 1900-01-01 day 2, and
    // 2000-01-01 is day 36526 (the spreadsheet serial of that date).
    EXPECT_EQ(CDateTime(1899, 12, 30, 0, 0, 0).GetDays(), 0.0);
    EXPECT_EQ(CDateTime(1900, 1, 1, 0, 0, 0).GetDays(), 2.0);
    EXPECT_EQ(CDateTime(2000, 1, 1, 12, 0, 0).GetDays(), 36526.5);
    EXPECT_EQ(CDateTime(1899, 12, 29, 0, 0, 0).GetDays(), -1.0);
    EXPECT_FALSE(CDateTime(99, 12, 31, 0, 0, 0).IsValid());
    EXPECT_TRUE(CDateTime(100, 1, 1, 0, 0, 0).IsValid());
    EXPECT_FALSE(CDateTime(9999, 12, 31, 23, 59, 59).AddSeconds(1).IsValid());

    const CDateTime invalid(2001, 2, 29, 0, 0, 0);
    // An invalid value behaves like NaN: it is unequal to itself, unordered against any value, and
    // its fields read -1.
    EXPECT_FALSE(invalid == invalid);  // invalid equals nothing
    EXPECT_FALSE(invalid < CDateTime() || CDateTime() < invalid);
    EXPECT_EQ(invalid.GetHour(), -1);
    EXPECT_TRUE(CDateTime::MakeNull() == CDateTime::MakeNull());
    // A null value equals another null, but not a default-constructed one.
    EXPECT_FALSE(CDateTime::MakeNull() == CDateTime());
}

// Runs outside the fixture, so it reads the real system clock and checks only validity and a lower
// bound on the year.
TEST(DateTimeTest, SystemClockGivesTheCurrentYear)
{
    const CDateTime now = CDateTime::Now();
    ASSERT_TRUE(now.IsValid());
    EXPECT_GE(now.GetYear(), 2024);
}

}  // namespace
