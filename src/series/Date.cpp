/*
 * Reads, writes and does arithmetic on dates and times. CDateTime holds a signed count of seconds
 * from the 1899-12-30 origin and a status (valid, invalid or null). It turns the count into
 * calendar fields by a proleptic Gregorian day count. CDate keeps a packed yyyymmdd number beside
 * a CDateTime, and its constructors fall back to the local "now" when their input is not a valid
 * date. Text is read with a small pattern scanner and written in styles that use a process-wide
 * separator and default style. The clock behind "now" can be replaced, and both "now" paths keep,
 * per thread, the result of the last second asked.
 */
#include "series/Date.h"

#include <array>
#include <charconv>
#include <ctime>
#include <iterator>
#include <system_error>
#include <tuple>

#include <fmt/format.h>

#include "text/TextConversion.h"

namespace
{
constexpr std::int64_t kSecondsPerDay = 86400;

// Days from 1970-01-01 to 1899-12-30, the origin of the CDateTime time base.
constexpr std::int64_t kOriginFromUnixDays = -25569;

// Index 0 is empty so a month number indexes directly; MonthName gives "" for any month outside 1
// to 12.
constexpr std::array<const char*, 13> kMonthNames = {
    "",     "January", "February",  "March",   "April",    "May",     "June",
    "July", "August",  "September", "October", "November", "December"};

// Month lengths by month 1-12; row 1 for leap years.
constexpr int kMonthLengths[2][13] = {
    {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
    {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};

// Leap-year row summed before each month: the fixed 366-day year of
// DayDifference.
constexpr int kDaysBeforeMonthFixed[13] = {0, 0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};

constexpr int kFixedYearDays = 366;

// Every year counts 366 days here; e.g. 2 February 2000 gives 2000 * 366 + 31 + 2 = 732033. A
// month outside 1 to 12 adds nothing before the day.
int FixedDayIndex(int year, int month, int day)
{
    const int before = (month >= 1 && month <= 12) ? kDaysBeforeMonthFixed[month] : 0;
    return year * kFixedYearDays + before + day;
}

// Boundary of the hydrological day.
constexpr int kHydroDayHour = 9;

// Shared by every CDate::Format call that is given no separator and by every request for the
// default style; the default style only ever holds one of the two styles that SetDefaultStyle
// accepts.
char g_separator = ' ';
int g_defaultStyle = CDate::kStyleDayMonYear;

// Reads the system clock and converts it to local time with localtime_r; a failed conversion gives
// a null value.
CDateTime SystemLocalNow()
{
    // Every date built without a value starts as "now", so a file read asks
    // many times a second: the local time of the last second asked is kept.
    thread_local std::time_t lastAsked = -1;
    thread_local CDateTime lastLocal = CDateTime::MakeNull();
    const std::time_t now = std::time(nullptr);
    // Within the same second the cached value is returned without converting again.
    if (now == lastAsked)
        return lastLocal;
    std::tm local{};
    if (!localtime_r(&now, &local))
        return CDateTime::MakeNull();
    // Clamped because IsTimeOfDay rejects 60, which would make the value Invalid.
    const int second = local.tm_sec > 59 ? 59 : local.tm_sec;  // leap second
    // std::tm counts years from 1900 and months from 0.
    lastLocal = CDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, second);
    // Set only after a successful conversion, so a failed one is tried again on the next call.
    lastAsked = now;
    return lastLocal;
}

// The source of CDateTime::Now. SetLocalClock replaces it, and a null function puts the system
// clock back.
LocalClockFunction g_clock = SystemLocalNow;

bool IsLeap(int year)
{
    // Gregorian rule: 1900 is not a leap year, 2000 is.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int MonthLength(int year, int month)
{
    return kMonthLengths[IsLeap(year) ? 1 : 0][month];
}

bool IsCalendarDate(int year, int month, int day)
{
    // The month is checked before MonthLength indexes its table; the year is not range-checked
    // here (InYearRange does that).
    if (day < 1 || month < 1 || month > 12)
        return false;
    return day <= MonthLength(year, month);
}

bool IsTimeOfDay(int hour, int minute, int second)
{
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

bool InYearRange(int year)
{
    return year >= CDateTime::kMinYear && year <= CDateTime::kMaxYear;
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's civil
// date algorithms).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d)
{
    // January and February are counted in the previous year, so each counted year starts in March
    // and a leap day is its last day; the era is found by division that rounds down for negative
    // years.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Months numbered from March are mapped back to 1 to 12, and January and February move into
    // the next year again.
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

std::int64_t ToSeconds(int year, int month, int day, int hour, int minute, int second)
{
    // No range check: callers validate first. E.g. 1899-12-30 00:00:00 gives DaysFromCivil =
    // -25569, minus -25569 gives 0 seconds; 1900-01-01 12:00:00 gives 2 * 86400 + 43200 = 216000.
    const std::int64_t days = DaysFromCivil(year, month, day) - kOriginFromUnixDays;
    return days * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

// The valid range that FromSeconds checks. It is computed at static initialisation from the year
// limits, from 1 January of the first year to the last second of the last.
const std::int64_t kMinSeconds = ToSeconds(CDateTime::kMinYear, 1, 1, 0, 0, 0);
const std::int64_t kMaxSeconds = ToSeconds(CDateTime::kMaxYear, 12, 31, 23, 59, 59);

// Rounds toward negative infinity: FloorDiv(-1, 86400) is -1 where plain division gives 0, so the
// second before the origin falls on the previous day.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

bool IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads integers from text by a small pattern in the manner of a scanf format:
// 'd' an integer (after any white space, optional sign), ' ' any amount of
// white space (none included), any other character itself. Stops at the
// first mismatch; returns how many integers were read. Text after the pattern
// is ignored.
int ScanIntegers(std::string_view text, std::string_view pattern, int* values)
{
    const auto isSpace = IsWhiteSpace;
    size_t pos = 0;
    int read = 0;
    for (const char p : pattern) {
        if (p == 'd') {
            while (pos < text.size() && isSpace(text[pos]))
                ++pos;
            // Only '+' is skipped; a '-' is left to from_chars, which reads it as the sign. No
            // digits, or a value beyond int, stops the scan. The values array must have room for
            // every 'd' of the pattern; e.g. "12:5" with "d:d:d" returns 2.
            if (pos < text.size() && text[pos] == '+')
                ++pos;
            int value = 0;
            auto [ptr, ec] = std::from_chars(text.data() + pos, text.data() + text.size(), value);
            if (ec != std::errc())
                return read;
            values[read++] = value;
            pos = static_cast<size_t>(ptr - text.data());
        } else if (p == ' ') {
            while (pos < text.size() && isSpace(text[pos]))
                ++pos;
        } else {
            if (pos >= text.size() || text[pos] != p)
                return read;
            ++pos;
        }
    }
    return read;
}

// The text without white space at either end (as CExtString::Trim).
std::string_view TrimmedText(std::string_view text)
{
    while (!text.empty() && IsWhiteSpace(text.back()))
        text.remove_suffix(1);
    while (!text.empty() && IsWhiteSpace(text.front()))
        text.remove_prefix(1);
    return text;
}

bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Exactly two digits, a blank, three letters, a blank and four digits.
bool IsTwoDigitsMonYear(std::string_view text)
{
    return text.size() == 11 && IsAsciiDigit(text[0]) && IsAsciiDigit(text[1]) && text[2] == ' ' &&
           IsAsciiLetter(text[3]) && IsAsciiLetter(text[4]) && IsAsciiLetter(text[5]) && text[6] == ' ' &&
           IsAsciiDigit(text[7]) && IsAsciiDigit(text[8]) && IsAsciiDigit(text[9]) && IsAsciiDigit(text[10]);
}

// "%d:%d:%d"
bool ReadTimeOfDay(std::string_view text, int& hour, int& minute, int& second)
{
    // The outputs are written only when all three integers read and form a valid time, so a failed
    // read leaves them as they were.
    int v[3] = {};
    if (ScanIntegers(text, "d:d:d", v) != 3 || !IsTimeOfDay(v[0], v[1], v[2]))
        return false;
    hour = v[0];
    minute = v[1];
    second = v[2];
    return true;
}

const char* MonthName(int month)
{
    return (month >= 1 && month <= 12) ? kMonthNames[month] : "";
}

std::string_view ShortMonthName(int month)
{
    // A month outside 1 to 12 gives an empty view. The view points into a static literal, so it
    // stays valid after the call.
    return std::string_view(MonthName(month)).substr(0, 3);
}
}  // namespace

// ---------------------------------------------------------------- CDateTime

LocalClockFunction SetLocalClock(LocalClockFunction clock)
{
    // The previous clock is returned so that a caller can put it back later.
    const LocalClockFunction previous = g_clock;
    g_clock = clock ? clock : SystemLocalNow;
    return previous;
}

CDateTime::CDateTime(int year, int month, int day, int hour, int minute, int second)
{
    // Fields outside the calendar or the year range leave the value Invalid.
    SetDateTime(year, month, day, hour, minute, second);
}

CDateTime CDateTime::Now()
{
    return g_clock();
}

CDateTime CDateTime::MakeNull()
{
    CDateTime value;
    value.m_status = Status::Null;
    return value;
}

CDateTime CDateTime::FromSeconds(std::int64_t seconds)
{
    CDateTime value;
    // The seconds are kept even when out of range; only the status shows that they are.
    value.m_seconds = seconds;
    value.m_status = (seconds >= kMinSeconds && seconds <= kMaxSeconds) ? Status::Valid : Status::Invalid;
    return value;
}

bool CDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second)
{
    // On failure only the status changes; m_seconds keeps its earlier value.
    if (!InYearRange(year) || !IsCalendarDate(year, month, day) || !IsTimeOfDay(hour, minute, second)) {
        m_status = Status::Invalid;
        return false;
    }
    m_seconds = ToSeconds(year, month, day, hour, minute, second);
    m_status = Status::Valid;
    return true;
}

bool CDateTime::GetFields(int& year, int& month, int& day, int& hour, int& minute, int& second) const
{
    if (!IsValid())
        return false;
    const int secondOfDay = SecondOfDay();
    // FloorDiv makes a negative count fall on the previous day, and SecondOfDay is always in 0 to
    // 86399.
    CivilFromDays(FloorDiv(m_seconds, kSecondsPerDay) + kOriginFromUnixDays, year, month, day);
    hour = secondOfDay / 3600;
    minute = secondOfDay / 60 % 60;
    second = secondOfDay % 60;
    return true;
}

int CDateTime::GetYear() const
{
    // The -1 stays when the value is not valid, because GetFields then writes nothing; GetMonth
    // and GetDay work the same way.
    int y = -1, mo, d, h, mi, s;
    GetFields(y, mo, d, h, mi, s);
    return y;
}

int CDateTime::GetMonth() const
{
    int y, mo = -1, d, h, mi, s;
    GetFields(y, mo, d, h, mi, s);
    return mo;
}

int CDateTime::GetDay() const
{
    int y, mo, d = -1, h, mi, s;
    GetFields(y, mo, d, h, mi, s);
    return d;
}

int CDateTime::SecondOfDay() const
{
    // E.g. m_seconds = -1: FloorDiv gives -1, so -1 - (-86400) = 86399, that is 23:59:59.
    return static_cast<int>(m_seconds - FloorDiv(m_seconds, kSecondsPerDay) * kSecondsPerDay);
}

int CDateTime::GetHour() const
{
    return IsValid() ? SecondOfDay() / 3600 : -1;
}

int CDateTime::GetMinute() const
{
    return IsValid() ? SecondOfDay() / 60 % 60 : -1;
}

int CDateTime::GetSecond() const
{
    return IsValid() ? SecondOfDay() % 60 : -1;
}

double CDateTime::GetDays() const
{
    // Fractional days from the origin, read without checking the status; e.g. 12:00 on 29 December
    // 1899 gives -0.5.
    return static_cast<double>(m_seconds) / static_cast<double>(kSecondsPerDay);
}

CDateTime CDateTime::AddSeconds(std::int64_t seconds) const
{
    // Null and invalid values are returned unchanged; a sum past the valid range comes back
    // Invalid.
    if (!IsValid())
        return *this;
    return FromSeconds(m_seconds + seconds);
}

CExtString CDateTime::FormatIso() const
{
    CExtString text;
    AppendIso(text);
    return text;
}

void CDateTime::AppendIso(std::string& text) const
{
    int y, mo, d, h, mi, s;
    // A value that is not valid appends nothing.
    if (!GetFields(y, mo, d, h, mi, s))
        return;
    // Every stored value writes dates: the usual ranges are written digit by
    // digit, the same text fmt would give.
    const auto twoDigits = [](int field) { return field >= 0 && field <= 99; };
    // The fast path needs every field to fit its width; anything else, such as a year below 0,
    // goes to fmt.
    if (y >= 0 && y <= 9999 && twoDigits(mo) && twoDigits(d) && twoDigits(h) && twoDigits(mi) && twoDigits(s)) {
        char iso[] = "0000-00-00 00:00:00Z";
        // Writes the digits from right to left into the template, so the leading zeros stay; e.g.
        // put(0, 987, 4) gives "0987".
        const auto put = [&iso](std::size_t at, int field, int digits) {
            for (int i = digits - 1; i >= 0; --i, field /= 10)
                iso[at + static_cast<std::size_t>(i)] = static_cast<char>('0' + field % 10);
        };
        put(0, y, 4);
        put(5, mo, 2);
        put(8, d, 2);
        put(11, h, 2);
        put(14, mi, 2);
        put(17, s, 2);
        // sizeof counts the terminating null, which is not appended.
        text.append(iso, sizeof iso - 1);
        return;
    }
    fmt::format_to(std::back_inserter(text), "{:04}-{:02}-{:02} {:02}:{:02}:{:02}Z", y, mo, d, h, mi, s);
}

bool operator==(const CDateTime& a, const CDateTime& b)
{
    // Two valid values compare their seconds. Two nulls are equal. An invalid value is equal to
    // nothing, not even another invalid one.
    if (a.IsValid() && b.IsValid())
        return a.m_seconds == b.m_seconds;
    return a.m_status == CDateTime::Status::Null && b.m_status == CDateTime::Status::Null;
}

bool operator<(const CDateTime& a, const CDateTime& b)
{
    // False whenever either side is not valid, so values that are not valid have no order.
    return a.IsValid() && b.IsValid() && a.m_seconds < b.m_seconds;
}

// -------------------------------------------------------------------- CDate

CDate::CDate()
{
    SetToNow();
}

CDate::CDate(const CDate& other)
{
    // A source that is not a valid date gives "now" in its place.
    if (!other.IsValidDate()) {
        SetToNow();
        return;
    }
    m_packedDate = other.m_packedDate;
    // A valid time is rebuilt from the source's fields; otherwise the time value is copied as it
    // is.
    if (other.m_dateTime.IsValid())
        m_dateTime.SetDateTime(other.GetYear(), other.GetMonth(), other.GetDay(), other.GetHour(),
                               other.GetMinute(), other.GetSecond());
    else
        m_dateTime = other.m_dateTime;
}

CDate::CDate(std::string_view text)
{
    SetFromString(text);
    // Text that does not read as a valid date leaves "now".
    if (!IsValidDate())
        SetToNow();
}

CDate::CDate(const CDateTime& value)
{
    if (!SetFromOleDateTime(value))
        SetToNow();
}

CDate::CDate(int year, int month, int day)
{
    if (!SetDateTime(year, month, day, 0, 0, 0))
        SetToNow();
}

CDate::CDate(int year, int month, int day, int hour, int minute, int second)
{
    if (!SetDateTime(year, month, day, hour, minute, second))
        SetToNow();
}

CDate& CDate::operator=(std::string_view text)
{
    // Unlike the constructor, a failed read leaves the date unchanged, because every path of
    // SetFromString changes it only through SetDateTime.
    SetFromString(text);
    return *this;
}

CDate& CDate::operator=(int packedDate)
{
    // A packed yyyymmdd number; the time of day is kept.
    SetDateNumber(packedDate, 0);
    return *this;
}

void CDate::SetToNow()
{
    // The packed date of the last second asked is kept beside it (the clock
    // may be replaced, so the value it gives is compared, not the time).
    thread_local CDateTime lastNow = CDateTime::MakeNull();
    thread_local std::int32_t lastPacked = 0;
    const CDateTime now = CDateTime::Now();
    if (!now.IsValid())
        return;
    // The packed date is worked out again only when the clock has moved on.
    if (!(now == lastNow)) {
        int y, mo, d, h, mi, s;
        now.GetFields(y, mo, d, h, mi, s);
        lastPacked = y * 10000 + mo * 100 + d;
        lastNow = now;
    }
    m_packedDate = lastPacked;
    m_dateTime = now;
}

void CDate::KeptTime(int& hour, int& minute, int& second) const
{
    // Without a valid time the kept time is 00:00:00, so the date setters keep the time of day or
    // start at midnight.
    if (!GetTime(hour, minute, second))
        hour = minute = second = 0;
}

int CDate::SetDateTime(int year, int month, int day, int hour, int minute, int second)
{
    // All six values are checked (by CDateTime) before anything changes.
    CDateTime value;
    if (!value.SetDateTime(year, month, day, hour, minute, second))
        return 0;
    // E.g. 1 October 1997 packs to 19971001.
    m_packedDate = year * 10000 + month * 100 + day;
    m_dateTime = value;
    return 1;
}

int CDate::SetDate(int year, int month, int day)
{
    int h, mi, s;
    KeptTime(h, mi, s);
    return SetDateTime(year, month, day, h, mi, s);
}

bool CDate::SetTime(int hour, int minute, int second)
{
    return SetDateTime(GetYear(), GetMonth(), GetDay(), hour, minute, second) != 0;
}

bool CDate::SetYear(int year)
{
    return SetDate(year, GetMonth(), GetDay()) != 0;
}

bool CDate::SetMonth(int month)
{
    return SetDate(GetYear(), month, GetDay()) != 0;
}

bool CDate::SetDay(int day)
{
    return SetDate(GetYear(), GetMonth(), day) != 0;
}

bool CDate::SetMonthFromName(std::string_view name)
{
    const int month = GetMonthFromName(name);
    return month > 0 && SetMonth(month);
}

bool CDate::SetTimeToNoon()
{
    return SetTime(12, 0, 0);
}

bool CDate::SetTimeFromText(std::string_view text)
{
    int h, mi, s;
    return ReadTimeOfDay(text, h, mi, s) && SetTime(h, mi, s);
}

bool CDate::SetToDayStart()
{
    return SetTime(0, 0, 0);
}

bool CDate::SetToDayEnd()
{
    return SetTime(23, 59, 59);
}

bool CDate::SetDateNumber(int number, int order)
{
    switch (order) {
    case 0:
        // Order 0 reads yyyymmdd and order 1 reads mmddyyyy; e.g. 10011997 with order 1 gives year
        // 1997, month 10, day 1. Any other order fails without a change.
        return SetDate(number / 10000, number / 100 % 100, number % 100) != 0;
    case 1:
        return SetDate(number % 10000, number / 1000000, number / 10000 % 100) != 0;
    default:
        return false;
    }
}

int CDate::SetFromOleDateTime(const CDateTime& value)
{
    int y, mo, d, h, mi, s;
    if (!value.GetFields(y, mo, d, h, mi, s))
        return 0;
    return SetDateTime(y, mo, d, h, mi, s);
}

int CDate::ReadIso(std::string_view text)
{
    int v[6] = {};
    // A trailing Z must follow the seconds directly; without one, text after the sixth integer is
    // ignored.
    const bool zulu = !text.empty() && text.back() == 'Z';
    if (ScanIntegers(text, zulu ? "d-d-d d:d:dZ" : "d-d-d d:d:d", v) != 6)
        return 0;
    return SetDateTime(v[0], v[1], v[2], v[3], v[4], v[5]);
}

int CDate::SetFromString(std::string_view input)
{
    // The order of tries matters. Text ending in Z is read only as ISO. Text of 19 characters
    // tries ISO and falls through on failure. Next comes the fixed "01 Oct 1997" form, and last
    // the general separated form. Fields absent from the text keep the date's current values, and
    // the time of day is kept.
    const std::string_view trimmed = TrimmedText(input);
    if (trimmed.empty())
        return 0;
    if (trimmed.back() == 'Z')
        return ReadIso(trimmed);
    constexpr size_t kIsoLength = 19;  // "yyyy-mm-dd hh:mm:ss"
    if (trimmed.size() == kIsoLength && ReadIso(trimmed))
        return 1;

    // The form the series files use, "01 Oct 1997", read directly; it gives
    // what the general reading below gives for it.
    if (IsTwoDigitsMonYear(trimmed)) {
        const int day = (trimmed[0] - '0') * 10 + (trimmed[1] - '0');
        const int month = GetMonthFromName(trimmed.substr(3, 3));
        // Only 1 to 31 is checked here; SetDateTime rejects days such as 31 February.
        if (day < 1 || day > 31 || month < 1 || month > 12)
            return 0;
        int year = 0;
        std::from_chars(trimmed.data() + 7, trimmed.data() + 11, year);
        int h, mi, s;
        KeptTime(h, mi, s);
        return SetDateTime(year, month, day, h, mi, s);
    }

    CExtString text(trimmed);

    // A separator must show within the first three characters.
    char separator = 0;
    // The separator is the first non-digit among the first three characters. Without one the whole
    // text is read as a year, and the month and day are kept.
    for (size_t i = 0; i < text.size() && i < 3; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            separator = text[i];
            break;
        }
    }

    int year = GetYear();
    int month = GetMonth();
    int day = GetDay();
    if (separator == 0) {
        // Only a year.
        if (!text.GetInt(year))
            return 0;
    } else if (const int named = GetMonthFromName(text); named > 0) {
        month = named;
        day = 1;
    } else {
        // E.g. "1/10/97" reads day 1 and month 10, and the two-character year token gives 1997. In
        // "3 Oct" the month token is read by name. A year token that is not a number keeps the
        // current year.
        CExtString dayToken = text.TakeToken(separator);
        if (!dayToken.GetInt(day) || day < 1 || day > 31)
            return 0;
        CExtString monthToken = text.TakeToken(separator);
        if (!monthToken.GetInt(month))
            month = GetMonthFromName(monthToken);
        if (month < 1 || month > 12)
            return 0;
        CExtString yearToken = text.TakeToken(separator);
        int readYear = 0;
        if (yearToken.GetInt(readYear)) {
            constexpr int kTwoDigitCentury = 1900;
            year = yearToken.size() == 2 ? readYear + kTwoDigitCentury : readYear;
        }
    }
    int h, mi, s;
    KeptTime(h, mi, s);
    return SetDateTime(year, month, day, h, mi, s);
}

bool CDate::AddYears(int years)
{
    int h, mi, s;
    KeptTime(h, mi, s);
    // Moving 29 February to a common year fails, and the date is left unchanged.
    return SetDateTime(GetYear() + years, GetMonth(), GetDay(), h, mi, s) != 0;
}

bool CDate::SubtractYears(int years)
{
    return AddYears(-years);
}

bool CDate::SubtractSecond()
{
    // Goes through the CDateTime, so a step back over midnight also updates the packed date.
    return SetFromOleDateTime(m_dateTime.AddSeconds(-1)) != 0;
}

bool CDate::SetToDayStart0900()
{
    CDate start(*this);
    // The hydrological day begins at 09:00, so a time before 09:00 belongs to the day that began
    // the day before.
    if (!start.SetTime(kHydroDayHour, 0, 0))
        return false;
    if (*this < start && !start.StepDays(-1))
        return false;
    *this = start;
    return true;
}

bool CDate::SetToDayEnd0900()
{
    CDate end(*this);
    // At or after 09:00 the day ends at 08:59:59 of the next calendar day; e.g. 10:00 on 1 March
    // gives 08:59:59 on 2 March, and 08:00 gives 08:59:59 the same day.
    if (!end.SetTime(kHydroDayHour, 0, 0))
        return false;
    if (*this >= end && !end.StepDays(1))
        return false;
    if (!end.SubtractSecond())
        return false;
    *this = end;
    return true;
}

bool CDate::GetYMD(int& year, int& month, int& day) const
{
    // Always reports success.
    year = GetYear();
    month = GetMonth();
    day = GetDay();
    return true;
}

bool CDate::GetTime(int& hour, int& minute, int& second) const
{
    // All three are -1 when the time is not valid.
    if (!m_dateTime.IsValid()) {
        hour = minute = second = -1;
        return false;
    }
    hour = m_dateTime.GetHour();
    minute = m_dateTime.GetMinute();
    second = m_dateTime.GetSecond();
    return true;
}

int CDate::GetDateNumber(int order) const
{
    switch (order) {
    case 0:
        return m_packedDate;
    case 1:
        // The inverse of SetDateNumber with order 1; any other order than 0 or 1 gives -1.
        return GetMonth() * 1000000 + GetDay() * 10000 + GetYear();
    default:
        return -1;
    }
}

CExtString CDate::GetMonthName() const
{
    return CExtString(MonthName(GetMonth()));
}

bool CDate::IsValidDate(int year, int month, int day) const
{
    // A year of -1 means that this date's own fields are checked.
    if (year == -1) {
        year = GetYear();
        month = GetMonth();
        day = GetDay();
    }
    return IsCalendarDate(year, month, day);
}

bool CDate::IsLeapYear(int year) const
{
    return IsLeap(year == -1 ? GetYear() : year);
}

bool CDate::IsToday() const
{
    const CDateTime now = CDateTime::Now();
    return now.GetYear() == GetYear() && now.GetMonth() == GetMonth() && now.GetDay() == GetDay();
}

int CDate::CompareMonthDay(const CDate& other) const
{
    // Month and day only, as mmdd: 19970301 against 20000215 gives 301 - 215 = 86. The sign orders
    // the two dates within a year, and the years are ignored.
    return m_packedDate % 10000 - other.m_packedDate % 10000;
}

int CDate::DayDifference(const CDate& other) const
{
    // Counts in fixed 366-day years: 10 January 2001 minus 1 January 2001 is 9, and 1 January 2002
    // minus 1 January 2001 is 366.
    return FixedDayIndex(GetYear(), GetMonth(), GetDay()) -
           FixedDayIndex(other.GetYear(), other.GetMonth(), other.GetDay());
}

int CDate::GetDayOfYearFrom(int year) const
{
    // Zero-based within a fixed 366-day year, so 1 March gives 60 in every year.
    return FixedDayIndex(GetYear(), GetMonth(), GetDay()) - FixedDayIndex(year, 1, 1);
}

int CDate::GetWaterYear(const CDate& yearStart) const
{
    // Both moved into one leap year (so 29 February fits): comparing month,
    // day and time of day is the same.
    const auto moved = [](const CDate& d) {
        return std::make_tuple(d.GetMonth(), d.GetDay(), d.GetHour(), d.GetMinute(), d.GetSecond());
    };
    // The compared tuples are ordered field by field. E.g. with a start of 1 October 1997, 15
    // March 1998 is before it and gives 1997, and 1 October 1998 at the start's time gives 1998.
    return moved(*this) < moved(yearStart) ? GetYear() - 1 : GetYear();
}

int CDate::GetMonthFromName(std::string_view name)
{
    // The first three letters in upper case (ASCII), read in place.
    const std::string_view trimmed = TrimmedText(name);
    if (trimmed.empty())
        return -1;
    const size_t n = trimmed.size();
    char text[3] = {};
    for (size_t i = 0; i < n && i < 3; ++i)
        text[i] = (trimmed[i] >= 'a' && trimmed[i] <= 'z') ? static_cast<char>(trimmed[i] - 'a' + 'A') : trimmed[i];
    // Only as many letters as needed decide the month: "Jun" gives 6, "Ju" gives 1, "May" gives 5,
    // "Ma" gives 3, "Au" gives 8, "A" gives 4. F, S, O, N and D are told apart by the first letter
    // alone, and any other first letter gives -1.
    switch (text[0]) {
    case 'J':
        if (n >= 3 && text[1] != 'A') {
            if (text[2] == 'N')
                return 6;
            if (text[2] == 'L')
                return 7;
        }
        return 1;
    case 'F':
        return 2;
    case 'M':
        return (n >= 3 && text[2] == 'Y') ? 5 : 3;
    case 'A':
        return (n >= 2 && text[1] == 'U') ? 8 : 4;
    case 'S':
        return 9;
    case 'O':
        return 10;
    case 'N':
        return 11;
    case 'D':
        return 12;
    default:
        return -1;
    }
}

CExtString CDate::Format(int style) const
{
    // Uses the process-wide separator.
    return Format(style, g_separator);
}

CExtString CDate::Format(int style, char separator) const
{
    // kStyleDefault takes the process-wide default style, and an unknown style gives empty text.
    // With a blank separator, kStyleDayMonYear gives "1 Oct 1997" and kStyleDay2MonYear gives "01
    // Oct 1997".
    if (style == kStyleDefault)
        style = g_defaultStyle;
    const char sep = separator;
    const int d = GetDay();
    const int m = GetMonth();
    const int y = GetYear();
    std::string text;
    switch (style) {
    case kStyleDayMonthNumberYear:
        text = fmt::format("{}{}{}{}{}", d, sep, m, sep, y);
        break;
    case kStyleDayMonYear:
        text = fmt::format("{}{}{}{}{}", d, sep, ShortMonthName(m), sep, y);
        break;
    case kStyleDay2MonYear:
        text = fmt::format("{:02}{}{}{}{}", d, sep, ShortMonthName(m), sep, y);
        break;
    case kStyleDayMonthYear:
        text = fmt::format("{}{}{}{}{}", d, sep, MonthName(m), sep, y);
        break;
    case kStyleDayMonthNumber:
        text = fmt::format("{}{}{}", d, sep, m);
        break;
    case kStyleDayMon:
        text = fmt::format("{}{}{}", d, sep, ShortMonthName(m));
        break;
    case kStyleDayMonth:
        text = fmt::format("{}{}{}", d, sep, MonthName(m));
        break;
    case kStyleMonthNumber:
        text = fmt::format("{}", m);
        break;
    case kStyleMon:
        text = ShortMonthName(m);
        break;
    case kStyleMonth:
        text = MonthName(m);
        break;
    case kStyleYear:
        text = fmt::format("{}", y);
        break;
    default:
        break;
    }
    return CExtString(std::move(text));
}

CExtString CDate::FormatMonth(int style) const
{
    // The number is zero-padded here, unlike Format's kStyleMonthNumber; any other style gives
    // empty text.
    switch (style) {
    case kStyleMonthNumber:
        return CExtString(fmt::format("{:02}", GetMonth()));
    case kStyleMon:
        return CExtString(ShortMonthName(GetMonth()));
    case kStyleMonth:
        return CExtString(MonthName(GetMonth()));
    default:
        return {};
    }
}

CExtString CDate::FormatIso() const
{
    return m_dateTime.FormatIso();
}

void CDate::AppendIso(std::string& text) const
{
    m_dateTime.AppendIso(text);
}

void CDate::SetSeparator(char separator)
{
    g_separator = separator;
}

char CDate::GetSeparator()
{
    return g_separator;
}

bool CDate::SetDefaultStyle(int style)
{
    // Only these two styles are accepted; any other is rejected and the default stays as it was.
    if (style != kStyleDayMonthNumberYear && style != kStyleDayMonYear)
        return false;
    g_defaultStyle = style;
    return true;
}

int CDate::GetDefaultStyle()
{
    return g_defaultStyle;
}

bool CDate::operator==(std::string_view text) const
{
    CDate read;
    // Compares only the packed dates, so the time of day is ignored, and text that does not read
    // as a date never matches.
    return read.SetFromString(text) && read.m_packedDate == m_packedDate;
}

bool CDate::StepDays(int days)
{
    // Walks month by month, keeping the time of day. E.g. 30 January 2001 + 31 gives day 61, then
    // 30 in February, then 2 March. 1 March 2000 - 1 gives day 0, which becomes 29 February. A
    // year that leaves the range fails with the date unchanged.
    int year = GetYear();
    int month = GetMonth();
    int day = GetDay() + days;
    if (!IsValidDate())
        return false;
    while (day > MonthLength(year, month)) {
        day -= MonthLength(year, month);
        if (++month > 12) {
            month = 1;
            ++year;
        }
        if (!InYearRange(year))
            return false;
    }
    while (day < 1) {
        if (--month < 1) {
            month = 12;
            --year;
        }
        if (!InYearRange(year))
            return false;
        day += MonthLength(year, month);
    }
    return SetDate(year, month, day) != 0;
}

CDate CDate::operator++()
{
    // A step that fails leaves the date as it was; the value returned is this date after the call.
    StepDays(1);
    return *this;
}

CDate CDate::operator++(int)
{
    StepDays(1);
    return *this;
}

CDate CDate::operator--()
{
    StepDays(-1);
    return *this;
}

CDate CDate::operator--(int)
{
    StepDays(-1);
    return *this;
}

CDate CDate::operator+(int days) const
{
    // Works on a copy; this date is unchanged.
    CDate result(*this);
    result.StepDays(days);
    return result;
}

CDate CDate::operator-(int days) const
{
    CDate result(*this);
    result.StepDays(-days);
    return result;
}

CDate& CDate::operator+=(int days)
{
    StepDays(days);
    return *this;
}

CDate& CDate::operator-=(int days)
{
    StepDays(-days);
    return *this;
}

namespace
{
// The weekday (0 Sunday) of 30 December 1899, day 0 of the CDateTime base.
constexpr int kWeekdayOfDayZero = 6;
// The leap day is added only for months after February.
constexpr int kDaysBeforeMonthInCommonYear[13] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

bool IsLeapYearNumber(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}
}  // namespace

CExtString FormatTime(const CDateTime& time, CExtString& text, const char* format)
{
    // The text is cleared first, so a null format or a value that is not valid gives empty text.
    text.clear();
    std::tm fields{};
    // GetFields writes the calendar year and month 1 to 12 into the tm fields; they are turned
    // into tm's 1900-based year and 0-based month only after the day of the year is found.
    if (format == nullptr || !time.GetFields(fields.tm_year, fields.tm_mon, fields.tm_mday, fields.tm_hour,
                                             fields.tm_min, fields.tm_sec))
        return text;
    const int year = fields.tm_year;
    // E.g. 1 March 2000: 59 + 1 + 1 - 1 = 60.
    fields.tm_yday = kDaysBeforeMonthInCommonYear[fields.tm_mon] +
                     (fields.tm_mon > 2 && IsLeapYearNumber(year) ? 1 : 0) + fields.tm_mday - 1;
    // Rounds down for negative seconds: -1 second gives day -1, and (-1 + 6) % 7 = 5, which is
    // Friday 29 December 1899.
    const std::int64_t day = time.GetSeconds() >= 0 ? time.GetSeconds() / kSecondsPerDay
                                                    : -((-time.GetSeconds() + kSecondsPerDay - 1) / kSecondsPerDay);
    fields.tm_wday = static_cast<int>(((day + kWeekdayOfDayZero) % 7 + 7) % 7);
    fields.tm_year = year - 1900;
    fields.tm_mon -= 1;
    // -1 leaves daylight saving time unknown.
    fields.tm_isdst = -1;
    return FormatTimeFields(fields, text, format);
}
