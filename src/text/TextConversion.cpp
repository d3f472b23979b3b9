/*
 * Converts between numbers, times and text. FixedFromShortest takes the shortest scientific
 * to_chars text of a float or double, rounds it as a string of decimal digits and lays it out in
 * fixed notation. The two StringTo functions check the text's characters first and then parse with
 * from_chars, which rejects values out of range and leftover characters. FormatTime turns a time_t
 * into local calendar fields with localtime_r and passes them to FormatTimeFields, which runs
 * strftime into a bounded buffer and stores the result in the caller's string as well as returning
 * it.
 */
#include "text/TextConversion.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace
{
// The largest text FormatTime gives, in characters.
constexpr std::size_t kMaxTimeText = 128;

// The value in fixed notation with the decimals, rounded half away from zero
// from its shortest round-trip decimal text (to_chars without a precision),
// digit by digit, so that no binary error decides a half.
template <typename T>
std::string FixedFromShortest(T value, int decimals)
{
    // Infinity and NaN have no digits to round, so fmt prints them as they are.
    if (!std::isfinite(value))
        return fmt::format("{:.{}f}", static_cast<double>(value), decimals);
    char buffer[64];
    // Scientific form without a precision gives the shortest digits that read back as the value,
    // with one digit before the point.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));  // "-6.5e-03"
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    const std::size_t e = text.find('e');
    std::string digits;
    // Keeps only the digits and skips the point: "6.5" becomes "65".
    for (char c : text.substr(0, e))
        if (c >= '0' && c <= '9')
            digits += c;
    std::string_view exponentText = text.substr(e + 1);
    // from_chars does not accept a leading '+', so a positive exponent such as "+05" has its sign
    // removed; a '-' is kept and parsed.
    if (!exponentText.empty() && exponentText.front() == '+')
        exponentText.remove_prefix(1);
    int exponent = 0;
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    // Digits before the point; a value below 1 gets its leading zeros.
    int whole = exponent + 1;
    // Example: 6.5e-03 has exponent -3, so whole is -2; three zeros are inserted, giving "00065"
    // with whole 1, which reads as 0.0065.
    if (whole <= 0)
    {
        digits.insert(0, static_cast<std::size_t>(1 - whole), '0');
        whole = 1;
    }
    // kept is the number of digits that appear in the result; the digit after them decides the
    // rounding. Short values are padded with zeros so that this digit exists.
    const std::size_t kept = static_cast<std::size_t>(whole + decimals);
    if (digits.size() < kept + 1)
        digits.append(kept + 1 - digits.size(), '0');
    // Only the first dropped digit is looked at, and the sign is handled apart, which makes the
    // rounding half away from zero.
    const bool up = digits[kept] >= '5';
    digits.resize(kept);
    if (up)
    {
        // Carry example: 9.96 with 1 decimal gives digits "996", kept 2 and a '6' after them; "99"
        // carries to "00", a '1' is put in front and whole becomes 2, giving "10.0".
        std::size_t i = kept;
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0)
        {
            digits.insert(0, 1, '1');
            ++whole;
        }
        else
            ++digits[i - 1];
    }
    std::string result;
    // A negative value that rounds to all zeros has no sign: -0.004 with 2 decimals gives the
    // digits "000" and prints "0.00".
    if (negative && digits.find_first_not_of('0') != std::string::npos)
        result += '-';
    result.append(digits, 0, static_cast<std::size_t>(whole));
    // With 0 decimals, kept equals whole and no point is written.
    if (decimals > 0)
    {
        result += '.';
        result.append(digits, static_cast<std::size_t>(whole), std::string::npos);
    }
    return result;
}
}  // namespace

CExtString FormatFixedAsWritten(double value, int decimals)
{
    return CExtString(FixedFromShortest(value, decimals));
}

CExtString FormatFixedAsWritten(float value, int decimals)
{
    return CExtString(FixedFromShortest(value, decimals));
}

CExtString FormatTimeFields(const std::tm& fields, CExtString& text, const char* format)
{
    // Cleared first so that a null format or a failed strftime leaves the text empty.
    text.clear();
    if (format == nullptr)
        return text;
    char buffer[kMaxTimeText + 1] = {};
    // strftime returns 0 when the result does not fit the 129 bytes (128 characters and the
    // terminator), and the text then stays empty.
    const std::size_t length = std::strftime(buffer, sizeof buffer, format, &fields);
    text.assign(buffer, length);
    return text;
}

bool StringToUInt(std::string_view text, unsigned& value)
{
    CExtString digits(text);
    if (!digits.IsDigits())
        return false;
    unsigned result = 0;
    const char* end = digits.data() + digits.size();
    // Too large a number makes from_chars report result_out_of_range and leaves value unchanged;
    // the check on last rejects trailing characters.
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
    // Only a single leading '-' is allowed: "+5", "--5" and a lone "-" all fail the digit check
    // below.
    const bool negative = !trimmed.empty() && trimmed.front() == '-';
    CExtString digits(trimmed.substr(negative ? 1 : 0));
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    int result = 0;
    const char* end = trimmed.data() + trimmed.size();
    // The minus sign is parsed together with the digits, so "-2147483648" fits an int, while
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
    // True for digit text that the unsigned parse still rejects, such as 4294967296, which is one
    // above the largest 32-bit unsigned value.
    return digits.IsDigits() && !StringToUInt(digits, value);
}

CExtString FormatTime(std::time_t time, CExtString& text, const char* format)
{
    text.clear();
    std::tm local{};
    // localtime_r writes into the caller's struct; a time that it cannot convert leaves the text
    // empty.
    if (format == nullptr || ::localtime_r(&time, &local) == nullptr)
        return text;
    return FormatTimeFields(local, text, format);
}
