#pragma once

// Dates and times of flows and periods.
//
// CDateTime is a plain date-time value: whole seconds on a linear time base
// (seconds since 1899-12-30 00:00:00, proleptic Gregorian calendar, linear
// before 1899 too), years 100 to 9999, with a status valid, invalid or null.
//
// CDate keeps a calendar date as a packed integer year * 10000 + month * 100 +
// day beside a CDateTime with the time of day. Display, splitting into fields,
// validity and month-day comparisons read the packed date; ordering, equality,
// the ISO text and the time of day read the date-time. Every setter keeps the
// two parts in step and refuses (returns 0 or false, date unchanged) what it
// cannot set in full.
//
// Hydrological conventions: the hydrological day runs from 09:00:00 to
// 08:59:59 of the next day; a water year begins at a series' year start
// (1 October 09:00:00 by default) and is named after the calendar year in which
// it begins.

#include "text/ExtString.h"

#include <cstdint>
#include <string>
#include <string_view>

class CDateTime
{
public:
    enum class Status
    {
        Valid,
        Invalid,
        Null
    };

    static constexpr int kMinYear = 100;
    static constexpr int kMaxYear = 9999;

    // Valid, 1899-12-30 00:00:00 (time base 0).
    CDateTime() = default;
    // Invalid when a field is out of range (see SetDateTime).
    CDateTime(int year, int month, int day, int hour, int minute, int second);

    // The current local date-time to the second, from the replaceable clock.
    static CDateTime Now();
    static CDateTime MakeNull();
    // Seconds since 1899-12-30 00:00:00; invalid outside the year range.
    static CDateTime FromSeconds(std::int64_t seconds);

    // True and valid when year 100-9999, a real calendar day, hour 0-23,
    // minute 0-59, second 0-59; otherwise false and the status becomes invalid.
    bool SetDateTime(int year, int month, int day, int hour, int minute, int second);
    void SetStatus(Status status) { m_status = status; }

    Status GetStatus() const { return m_status; }
    bool IsValid() const { return m_status == Status::Valid; }

    // Fields of a valid value; -1 when not valid.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    // All six fields at once; false (fields untouched) when not valid.
    bool GetFields(int& year, int& month, int& day, int& hour, int& minute, int& second) const;

    std::int64_t GetSeconds() const { return m_seconds; }
    // Days since 1899-12-30 with the time of day as the fraction.
    double GetDays() const;

    // Moved by whole seconds; invalid when the result leaves the year range.
    CDateTime AddSeconds(std::int64_t seconds) const;

    // "%Y-%m-%d %H:%M:%SZ"; empty when not valid.
    CExtString FormatIso() const;
    // FormatIso's text appended to the given text (nothing when not valid),
    // for writers that put many dates into one buffer.
    void AppendIso(std::string& text) const;

    // Equal when both valid with the same second (closer than half a second),
    // or both null; an invalid value equals nothing.
    friend bool operator==(const CDateTime& a, const CDateTime& b);
    // False when either is not valid.
    friend bool operator<(const CDateTime& a, const CDateTime& b);
    friend bool operator>(const CDateTime& a, const CDateTime& b) { return b < a; }

private:
    int SecondOfDay() const;

    std::int64_t m_seconds = 0;
    Status m_status = Status::Valid;
};

// Source of the current local date-time. Tests replace it; nullptr restores
// the system clock (local time, truncated to the second). Returns the function
// that was in use.
using LocalClockFunction = CDateTime (*)();
LocalClockFunction SetLocalClock(LocalClockFunction clock);

class CDate
{
public:
    // Display styles of Format.
    static constexpr int kStyleDefault = 0;
    static constexpr int kStyleDayMonthNumberYear = 1;   // 1 10 2005
    static constexpr int kStyleDayMonYear = 2;           // 1 Oct 2005
    static constexpr int kStyleDay2MonYear = 3;          // 01 Oct 2005
    static constexpr int kStyleDayMonthYear = 4;         // 1 October 2005
    static constexpr int kStyleDayMonthNumber = 5;       // 1 10
    static constexpr int kStyleDayMon = 6;               // 1 Oct
    static constexpr int kStyleDayMonth = 7;             // 1 October
    static constexpr int kStyleMonthNumber = 8;          // 10
    static constexpr int kStyleMon = 9;                  // Oct
    static constexpr int kStyleMonth = 10;               // October
    static constexpr int kStyleYear = 11;                // 2005

    // Constructors never fail: what cannot be built becomes the current local
    // date-time.
    CDate();
    // The other's packed date with its time of day.
    CDate(const CDate& other);
    // Read with SetFromString, starting from 1899-12-30 00:00:00 with an empty
    // packed date (so a text without a year, or a bare year, falls back to now).
    explicit CDate(std::string_view text);
    explicit CDate(const CDateTime& value);
    CDate(int year, int month, int day);  // at 00:00:00
    CDate(int year, int month, int day, int hour, int minute, int second);
    // For a member that its owner's constructor assigns at once: reads no
    // clock and holds 1899-12-30 00:00:00 without a calendar date until then.
    enum class Unset
    {
        AssignedNext
    };
    explicit CDate(Unset) {}
    ~CDate() = default;

    // Copies both parts as they are.
    CDate& operator=(const CDate& other) = default;
    // SetFromString.
    CDate& operator=(std::string_view text);
    // SetDateNumber order 0 (yyyymmdd, keeping the time of day).
    CDate& operator=(int packedDate);

    // --- Setting (each returns 0/false and leaves the date unchanged on refusal)
    int SetDateTime(int year, int month, int day, int hour, int minute, int second);
    int SetDate(int year, int month, int day);  // keeps the time of day
    bool SetTime(int hour, int minute, int second);  // keeps the date
    bool SetYear(int year);
    bool SetMonth(int month);
    bool SetDay(int day);
    bool SetMonthFromName(std::string_view name);
    bool SetTimeToNoon();
    // Reads "h:m:s" and sets that time; false when three numbers in range do
    // not read.
    bool SetTimeFromText(std::string_view text);
    bool SetToDayStart();  // 00:00:00
    bool SetToDayEnd();    // 23:59:59
    // order 0: yyyymmdd; order 1: month * 1000000 + day * 10000 + year. Both
    // keep the time of day. Any other order fails.
    bool SetDateNumber(int number, int order);
    int SetFromOleDateTime(const CDateTime& value);
    // Reads an ISO text "yyyy-mm-dd hh:mm:ss[Z]", a year, a month name, or day,
    // month (number or name) and optional year with one separator character.
    // Returns 1 on success, 0 on failure (date unchanged).
    int SetFromString(std::string_view text);
    bool AddYears(int years);
    bool SubtractYears(int years);
    bool SubtractSecond();
    // The hydrological day (09:00:00 to 08:59:59 of the next day) holding this
    // date: its start / its last second.
    bool SetToDayStart0900();
    bool SetToDayEnd0900();

    // --- Reading
    bool GetYMD(int& year, int& month, int& day) const;
    int GetYear() const { return m_packedDate / 10000; }
    int GetMonth() const { return (m_packedDate / 100) % 100; }
    int GetDay() const { return m_packedDate % 100; }
    bool GetTime(int& hour, int& minute, int& second) const;
    int GetHour() const { return m_dateTime.GetHour(); }
    int GetMinute() const { return m_dateTime.GetMinute(); }
    int GetSecond() const { return m_dateTime.GetSecond(); }
    int GetPackedDate() const { return m_packedDate; }
    // order 0 the packed date, order 1 month * 1000000 + day * 10000 + year,
    // other orders -1.
    int GetDateNumber(int order) const;
    const CDateTime& GetOleDateTime() const { return m_dateTime; }
    CExtString GetMonthName() const;

    // year -1 means this date's own packed date (month and day then ignored).
    bool IsValidDate(int year = -1, int month = 0, int day = 0) const;
    // Gregorian rule; year -1 means this date's own year.
    bool IsLeapYear(int year = -1) const;
    bool IsToday() const;
    // (this month * 100 + day) minus the other's: orders by month and day only.
    int CompareMonthDay(const CDate& other) const;
    // Day index difference this minus other, counting every year as 366 days
    // with a 29-day February, so day numbers within a year are fixed
    // (1 March is always 60 days after 1 January).
    int DayDifference(const CDate& other) const;
    // DayDifference from 1 January of year (0 on 1 January).
    int GetDayOfYearFrom(int year) const;
    // The water year holding this date for a series whose years begin at the
    // month, day and time of yearStart.
    int GetWaterYear(const CDate& yearStart) const;

    // Month number 1-12 from the first letters of a (case-insensitive) name,
    // -1 when not recognised.
    static int GetMonthFromName(std::string_view name);

    // Display text in a style 0-11 (0: the default style), empty for others,
    // with the process-wide separator.
    CExtString Format(int style = kStyleDefault) const;
    // The same with the given separator. Files use kFileSeparator, so that
    // what they hold never depends on the display settings.
    CExtString Format(int style, char separator) const;
    static constexpr char kFileSeparator = ' ';
    // 8: two-digit month number, 9: three-letter month, 10: full month name.
    CExtString FormatMonth(int style) const;
    // "%Y-%m-%d %H:%M:%SZ" of the date-time (the time as held, no zone shift).
    CExtString FormatIso() const;
    // The same appended to the given text.
    void AppendIso(std::string& text) const;

    // Process-wide display settings (initially a blank and style 2).
    static void SetSeparator(char separator);
    static char GetSeparator();
    // Accepts 1 or 2 only.
    static bool SetDefaultStyle(int style);
    static int GetDefaultStyle();

    // --- Comparison (on the date-time part unless stated)
    bool operator==(const CDate& other) const { return m_dateTime == other.m_dateTime; }
    bool operator!=(const CDate& other) const { return !(*this == other); }
    // The text read into a new date (SetFromString); equal when that succeeds
    // and the packed dates are equal.
    bool operator==(std::string_view text) const;
    bool operator!=(std::string_view text) const { return !(*this == text); }
    // The packed date equals the number.
    bool operator==(int packedDate) const { return m_packedDate == packedDate; }
    bool operator!=(int packedDate) const { return m_packedDate != packedDate; }
    bool operator<(const CDate& other) const { return m_dateTime < other.m_dateTime; }
    bool operator>(const CDate& other) const { return m_dateTime > other.m_dateTime; }
    bool operator<=(const CDate& other) const { return *this < other || *this == other; }
    bool operator>=(const CDate& other) const { return *this > other || *this == other; }

    // --- Day arithmetic: calendar days, keeping the time of day. A step
    // outside years 100-9999 leaves the date unchanged. Both forms of ++ and --
    // return the stepped date.
    CDate operator++();
    CDate operator++(int);
    CDate operator--();
    CDate operator--(int);
    CDate operator+(int days) const;
    CDate operator-(int days) const;
    CDate& operator+=(int days);
    CDate& operator-=(int days);

private:
    void SetToNow();
    int ReadIso(std::string_view text);
    // The time of day to keep when the date changes (midnight when the
    // date-time part is not valid).
    void KeptTime(int& hour, int& minute, int& second) const;
    bool StepDays(int days);

    std::int32_t m_packedDate = 0;
    CDateTime m_dateTime;
};

// A date-time value formatted by strftime into at most 128 characters: the
// fields are the value's own (no clock and no time zone are read). An empty
// text for a value that is not valid.
CExtString FormatTime(const CDateTime& time, CExtString& text, const char* format);
