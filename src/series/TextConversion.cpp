/*
 * Reads whole numbers with std::from_chars, which reads no locale, after a check that the text
 * holds only digits (StringToInt also allows one leading minus). Formats times through strftime. A
 * time_t goes through localtime_r. A CDateTime's own fields are copied into a std::tm, with the
 * day of the year and the weekday worked out here.
 */
#include "series/TextConversion.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <ctime>

#include "series/Date.h"

namespace
{
// The largest text FormatTime gives, in characters.
constexpr std::size_t kMaxTimeText = 128;

constexpr std::int64_t kSecondsPerDay = 86400;
// The weekday (0 Sunday) of 30 December 1899, day 0 of the CDateTime base.
constexpr int kWeekdayOfDayZero = 6;
// Days of a common year before months 1 to 12, indexed by the 1-based month; entry 0 is unused.
// March gives 59 (31 + 28).
constexpr int kDaysBeforeMonth[13] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

bool IsLeapYear(int year)
{
    // Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

CExtString FormatFields(const std::tm& fields, CExtString& text, const char* format)
{
    char buffer[kMaxTimeText + 1] = {};
    // strftime returns 0 when the result and its terminating null do not fit the 129-character
    // buffer, and for a format that yields nothing; the text is then empty.
    const std::size_t length = std::strftime(buffer, sizeof buffer, format, &fields);
    text.assign(buffer, length);
    return text;
}
}  // namespace

bool StringToUInt(std::string_view text, unsigned& value)
{
    CExtString digits(text);
    if (!digits.IsDigits())
        return false;
    unsigned result = 0;
    const char* end = digits.data() + digits.size();
    // last != end catches an unread tail; from_chars reports values beyond unsigned's range as an
    // error.
    const auto [last, error] = std::from_chars(digits.data(), end, result);
    if (error != std::errc() || last != end)
        return false;
    value = result;
    return true;
}

bool StringToInt(std::string_view text, int& value)
{
    CExtString trimmed(text);
    trimmed.Trim();
    const bool negative = !trimmed.empty() && trimmed.front() == '-';
    // The rest after one minus must be digits, so "+5", "--5" and "-" alone fail.
    CExtString digits(trimmed.substr(negative ? 1 : 0));
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    int result = 0;
    const char* end = trimmed.data() + trimmed.size();
    // Parses trimmed, not digits, so from_chars reads the minus itself: "-2147483648" fits,
    // "2147483648" is out of range.
    const auto [last, error] = std::from_chars(trimmed.data(), end, result);
    if (error != std::errc() || last != end)
        return false;
    value = result;
    return true;
}

bool IsDigitsBeyondUInt(std::string_view text)
{
    CExtString digits(text);
    unsigned value = 0;
    // A run of digits that StringToUInt still refuses, such as "4294967296" (2^32).
    return digits.IsDigits() && !StringToUInt(digits, value);
}

CExtString FormatTime(std::time_t time, CExtString& text, const char* format)
{
    text.clear();
    std::tm local{};
    if (format == nullptr || ::localtime_r(&time, &local) == nullptr)
        return text;
    return FormatFields(local, text, format);
}

CExtString FormatTime(const CDateTime& time, CExtString& text, const char* format)
{
    text.clear();
    std::tm fields{};
    if (format == nullptr || !time.GetFields(fields.tm_year, fields.tm_mon, fields.tm_mday, fields.tm_hour,
                                             fields.tm_min, fields.tm_sec))
        return text;
    const int year = fields.tm_year;
    // Day of the year, 0-based, from the 1-based month and full year: 15 March 2024 gives 59 + 1 +
    // 14 = 74.
    fields.tm_yday = kDaysBeforeMonth[fields.tm_mon] + (fields.tm_mon > 2 && IsLeapYear(year) ? 1 : 0) +
                     fields.tm_mday - 1;
    // Whole days since day 0, rounded down: -1 seconds gives day -1, not 0.
    const std::int64_t day = time.GetSeconds() >= 0 ? time.GetSeconds() / kSecondsPerDay
                                                    : -((-time.GetSeconds() + kSecondsPerDay - 1) / kSecondsPerDay);
    // Adding 7 after % keeps negative days in 0 to 6: day 0 gives 6, day -1 gives 5.
    fields.tm_wday = static_cast<int>(((day + kWeekdayOfDayZero) % 7 + 7) % 7);
    // Converted to std::tm's forms (years since 1900, months 0 to 11) only after the full year and
    // 1-based month were used above.
    fields.tm_year = year - 1900;
    fields.tm_mon -= 1;
    fields.tm_isdst = -1;
    return FormatFields(fields, text, format);
}
