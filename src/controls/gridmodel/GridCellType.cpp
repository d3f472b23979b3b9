/*
 * Turns cell texts between their stored, displayed and typed forms for each cell kind, and checks
 * them against the kind's limits. The helpers in the unnamed namespace do the parsing: Trimmed
 * strips blanks, and Digits and the WholeText readers accept only text that parses completely.
 * Dates pass through a key of year * 10000 + month * 100 + day, which orders like the dates
 * themselves, so limits compare as plain numbers. The factory functions set kind and limits.
 * DisplayText, AcceptInput and ValueText then read them, and DescribeAllowedInput puts the same
 * limits into words for a refused input.
 */
#include "controls/gridmodel/GridCellType.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <utility>

namespace
{

std::string_view Trimmed(std::string_view text)
{
    // Blanks are space, tab, carriage return and line feed; other whitespace, such as a form feed,
    // is kept.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Gregorian rule: 2000 and 2024 are leap years, 1900 is not.
bool IsLeapYear(long year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

bool IsCalendarDate(long year, long month, long day)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked before it indexes kDays, so 0 or 13 never reads outside the table.
    if (year < 1 || month < 1 || month > 12 || day < 1)
        return false;
    // February 29 passes only in leap years: (2000, 2, 29) gives last 29, while (1900, 2, 29)
    // gives last 28 and is refused.
    const long last = kDays[month - 1] + ((month == 2 && IsLeapYear(year)) ? 1 : 0);
    return day <= last;
}

// A run of digits only, as a number.
std::optional<long> Digits(std::string_view text)
{
    // At most nine digits keeps the value below one billion, within a 32-bit long.
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A leading sign is refused and the whole text must be consumed, so "-1", "+1" and "12a" all
    // give nothing.
    if (error != std::errc() || end != text.data() + text.size() || text.front() == '-' || text.front() == '+')
        return std::nullopt;
    return value;
}

std::optional<double> WholeTextReal(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    // from_chars does not take a leading plus, so one is dropped first: "+2.5" reads as 2.5, while
    // "++2" still fails.
    if (text.front() == '+')
        text.remove_prefix(1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing text, an out-of-range value such as "1e400", and "inf" or "nan" are all refused, so
    // only finite numbers reach the limits.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<long long> WholeTextInteger(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    if (text.front() == '+')
        text.remove_prefix(1);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A value beyond the range of long long comes back from from_chars as an error and is refused,
    // as is any trailing text.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

long KeyOf(long year, long month, long day)
{
    // (1998, 12, 15) gives 19981215. Month and day stay below 100, so a later date always gives a
    // larger key.
    return year * 10000 + month * 100 + day;
}

} // namespace

std::optional<long> GridDateKeyFromStored(std::string_view monthDayYear)
{
    // After trimming, the text must be exactly eight characters: "12151998" gives month 12, day
    // 15, year 1998 and key 19981215, while "1215998" or "13011998" give nothing.
    monthDayYear = Trimmed(monthDayYear);
    if (monthDayYear.size() != 8)
        return std::nullopt;
    const auto month = Digits(monthDayYear.substr(0, 2));
    const auto day = Digits(monthDayYear.substr(2, 2));
    const auto year = Digits(monthDayYear.substr(4, 4));
    if (!month || !day || !year || !IsCalendarDate(*year, *month, *day))
        return std::nullopt;
    return KeyOf(*year, *month, *day);
}

std::string GridStoredDateFromKey(long key)
{
    // Splits the key back apart: 19981215 gives 1998, 12 and 15, then 12 * 1000000 + 15 * 10000 +
    // 1998 = 12151998. Zero-padding to eight digits keeps January's leading 0 ("01011000").
    const long year = key / 10000;
    const long month = key / 100 % 100;
    const long day = key % 100;
    return fmt::format("{:08d}", month * 1000000 + day * 10000 + year);
}

std::string GridDisplayDateFromKey(long key)
{
    const long year = key / 10000;
    const long month = key / 100 % 100;
    const long day = key % 100;
    // Day-month-year, the order in use, falls out of the switch to the last format, so 19981215
    // shows as "15 12 1998".
    switch (kGridDateDisplayOrder)
    {
    case EGridDateOrder::MonthDayYear:
        return fmt::format("{:02d} {:02d} {:04d}", month, day, year);
    case EGridDateOrder::YearMonthDay:
        return fmt::format("{:04d} {:02d} {:02d}", year, month, day);
    case EGridDateOrder::DayMonthYear:
        break;
    }
    return fmt::format("{:02d} {:02d} {:04d}", day, month, year);
}

std::optional<long> GridDateKeyFromTyped(std::string_view typed)
{
    typed = Trimmed(typed);
    // Fields are separated by blanks or "/".
    const auto separator = [](char c) { return c == ' ' || c == '/'; };
    // A run of blanks and slashes counts as one separator, so "15 / 12 / 1998" and "15/12/1998"
    // both give three fields. A fourth field refuses the text at once.
    std::string_view fields[3];
    int count = 0;
    while (!typed.empty())
    {
        if (count == 3)
            return std::nullopt;
        std::size_t end = 0;
        while (end < typed.size() && !separator(typed[end]))
            ++end;
        fields[count++] = typed.substr(0, end);
        typed.remove_prefix(end);
        while (!typed.empty() && separator(typed.front()))
            typed.remove_prefix(1);
    }
    if (count != 3)
        return std::nullopt;
    // The defaults are day, month, year; the other orders move the indices.
    int dayField = 0, monthField = 1, yearField = 2;
    if (kGridDateDisplayOrder == EGridDateOrder::MonthDayYear)
        dayField = 1, monthField = 0;
    else if (kGridDateDisplayOrder == EGridDateOrder::YearMonthDay)
        yearField = 0, monthField = 1, dayField = 2;
    // The year must have four digits, and day and month one or two each. So "5/3/2001" reads as 5
    // March 2001, while "15 12 98" is refused.
    if (fields[yearField].size() != 4 || fields[dayField].size() > 2 || fields[monthField].size() > 2)
        return std::nullopt;
    const auto day = Digits(fields[dayField]);
    const auto month = Digits(fields[monthField]);
    const auto year = Digits(fields[yearField]);
    if (!day || !month || !year || !IsCalendarDate(*year, *month, *day))
        return std::nullopt;
    return KeyOf(*year, *month, *day);
}

CGridCellType CGridCellType::Edit()
{
    return CGridCellType();
}

CGridCellType CGridCellType::StaticText()
{
    return CGridCellType(EGridCellKind::StaticText);
}

CGridCellType CGridCellType::Integer(long long minimum, long long maximum)
{
    CGridCellType type(EGridCellKind::Integer);
    // Limits are kept as doubles, in the same two fields that the Real and Date kinds use.
    type.m_minimum = static_cast<double>(minimum);
    type.m_maximum = static_cast<double>(maximum);
    return type;
}

CGridCellType CGridCellType::Real(int decimals, double minimum, double maximum)
{
    CGridCellType type(EGridCellKind::Real);
    // Decimals are held to 0..15: Real(-1, ...) shows no decimals and Real(20, ...) shows 15.
    type.m_decimals = decimals < 0 ? 0 : (decimals > 15 ? 15 : decimals);
    type.m_minimum = minimum;
    type.m_maximum = maximum;
    return type;
}

CGridCellType CGridCellType::Date(std::string_view minimum, std::string_view maximum)
{
    CGridCellType type(EGridCellKind::Date);
    // A limit that is no stored date falls back to the widest range: "01011000" gives key 10000101
    // and "12312199" gives 21991231.
    type.m_minimum = static_cast<double>(
        GridDateKeyFromStored(minimum).value_or(*GridDateKeyFromStored(kGridEarliestDate)));
    type.m_maximum = static_cast<double>(
        GridDateKeyFromStored(maximum).value_or(*GridDateKeyFromStored(kGridLatestDate)));
    return type;
}

CGridCellType CGridCellType::CheckBox()
{
    return CGridCellType(EGridCellKind::CheckBox);
}

CGridCellType CGridCellType::ButtonWithCaption(std::string caption)
{
    CGridCellType type(EGridCellKind::Button);
    type.m_caption = std::move(caption);
    return type;
}

CGridCellType CGridCellType::ButtonWithPicture(std::string picture)
{
    CGridCellType type(EGridCellKind::Button);
    type.m_picture = std::move(picture);
    return type;
}

bool CGridCellType::IsTypedInto() const
{
    // Only the four text-taking kinds return true; AcceptInput refuses all input for the others.
    switch (m_kind)
    {
    case EGridCellKind::Edit:
    case EGridCellKind::Integer:
    case EGridCellKind::Real:
    case EGridCellKind::Date:
        return true;
    case EGridCellKind::StaticText:
    case EGridCellKind::CheckBox:
    case EGridCellKind::Button:
        break;
    }
    return false;
}

std::string CGridCellType::DisplayText(const std::string& stored) const
{
    switch (m_kind)
    {
    case EGridCellKind::Real:
        // The stored text is shown rounded to the type's decimals, so "3.14159" with 2 decimals
        // shows "3.14". Text that is no finite number shows as stored.
        if (const auto value = WholeTextReal(Trimmed(stored)))
            return fmt::format("{:.{}f}", *value, m_decimals);
        return stored;
    case EGridCellKind::Date:
        // A stored text that is no valid date is shown unchanged rather than blank.
        if (const auto key = GridDateKeyFromStored(stored))
            return GridDisplayDateFromKey(*key);
        return stored;
    case EGridCellKind::Button:
        // A button shows its caption whatever text is stored; a button made with a picture has an
        // empty caption.
        return m_caption;
    case EGridCellKind::Edit:
    case EGridCellKind::StaticText:
    case EGridCellKind::Integer:
    case EGridCellKind::CheckBox:
        break;
    }
    return stored;
}

std::optional<std::string> CGridCellType::AcceptInput(std::string_view typed) const
{
    if (!IsTypedInto())
        return std::nullopt;
    // Free text is stored exactly as typed, blanks included; only the other kinds are trimmed.
    if (m_kind == EGridCellKind::Edit)
        return std::string(typed);
    const std::string_view text = Trimmed(typed);
    // A blank entry clears the cell for every typed-into kind, whatever its limits.
    if (text.empty())
        return std::string();
    switch (m_kind)
    {
    case EGridCellKind::Integer:
    {
        const auto value = WholeTextInteger(text);
        if (!value || static_cast<double>(*value) < m_minimum || static_cast<double>(*value) > m_maximum)
            return std::nullopt;
        // The number is written back in plain form, so "+007" is stored as "7".
        return fmt::format("{}", *value);
    }
    case EGridCellKind::Real:
    {
        const auto value = WholeTextReal(text);
        if (!value || *value < m_minimum || *value > m_maximum)
            return std::nullopt;
        // A real keeps its trimmed text as typed and is not reformatted; DisplayText rounds it
        // when shown.
        return std::string(text);
    }
    case EGridCellKind::Date:
    {
        // The date is typed in the display order and checked against the key limits, then stored
        // as month-day-year: "15 12 1998" becomes "12151998".
        const auto key = GridDateKeyFromTyped(text);
        if (!key || *key < m_minimum || *key > m_maximum)
            return std::nullopt;
        return GridStoredDateFromKey(*key);
    }
    default:
        break;
    }
    return std::nullopt;
}

std::string CGridCellType::ValueText(double value) const
{
    // NaN or infinity stores an empty text, which clears the cell.
    if (!std::isfinite(value))
        return std::string();
    if (m_kind == EGridCellKind::Integer)
        return fmt::format("{}", static_cast<long long>(std::llround(value)));
    // fmt's default form is the shortest text that reads back to the same double, so 0.1 gives
    // "0.1".
    return fmt::format("{}", value);
}

CGridCellType CGridCellType::WithAllowedInputText(std::string text) const
{
    CGridCellType type = *this;
    type.m_allowedInputText = std::move(text);
    return type;
}

std::string CGridCellType::DescribeAllowedInput() const
{
    // Words set by WithAllowedInputText replace the generated ones only for kinds that take typed
    // text.
    if (!m_allowedInputText.empty() && IsTypedInto())
        return m_allowedInputText;
    // Limits beyond these are no limits a user needs to be told of.
    constexpr double kNoLimit = 1e15;
    // Six decimals, then trailing zeros and a bare point are removed: 9999.999 gives "9999.999"
    // and 0 gives "0".
    const auto number = [](double value) {
        std::string text = fmt::format("{:.6f}", value);
        while (!text.empty() && text.back() == '0')
            text.pop_back();
        if (!text.empty() && text.back() == '.')
            text.pop_back();
        return text;
    };
    const auto range = [&](const char* what) {
        // A limit of 1e15 or more in size counts as absent. So an integer type from 0 to a huge
        // maximum reads "Enter a whole number of 0 or more (no negative values)."
        const bool low = m_minimum > -kNoLimit;
        const bool high = m_maximum < kNoLimit;
        if (low && high)
            return fmt::format("Enter {} from {} to {}.", what, number(m_minimum), number(m_maximum));
        if (low)
            return m_minimum == 0.0 ? fmt::format("Enter {} of 0 or more (no negative values).", what)
                                    : fmt::format("Enter {} of {} or more.", what, number(m_minimum));
        if (high)
            return fmt::format("Enter {} of {} or less.", what, number(m_maximum));
        return fmt::format("Enter {}.", what);
    };
    switch (m_kind)
    {
    case EGridCellKind::Integer:
        return range("a whole number");
    case EGridCellKind::Real:
        return range("a number");
    case EGridCellKind::Date:
        // Date limits are not spelt out in the message.
        return "Enter a valid date within the record.";
    default:
        return std::string();
    }
}
