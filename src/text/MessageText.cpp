/*
 * Fills numbered inserts in a message pattern. FormatMessageText scans the pattern once, copying
 * literal bytes, turning "%%" into "%", and passing each "%n" or "%n!conv!" to
 * CMessageInsert::Format of the nth value. Format checks the conversion against fixed flag and
 * type characters, then hands it to fmt::sprintf with the value converted to suit the type. Any
 * conversion it cannot use gives the value's plain text, and format errors are caught, so a
 * malformed pattern still yields text.
 */
#include "text/MessageText.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <algorithm>
#include <cctype>

namespace
{

// Largest insert number, as in the platform's message formatting.
constexpr int kMaxInsertNumber = 99;

// Only flags, width and precision may come before the type; length modifiers such as "l" and '*'
// are not accepted, so "%1!ld!" gives the plain text.
constexpr std::string_view kConversionFlags = "-+ #0123456789.";
constexpr std::string_view kIntegerTypes = "diuxXoc";
constexpr std::string_view kRealTypes = "eEfFgGaA";

bool IsUsableConversion(std::string_view conversion)
{
    if (conversion.empty())
        return false;
    const char type = conversion.back();
    if (kIntegerTypes.find(type) == std::string_view::npos && kRealTypes.find(type) == std::string_view::npos &&
        type != 's')
        return false;
    const std::string_view flags = conversion.substr(0, conversion.size() - 1);
    return std::all_of(flags.begin(), flags.end(),
                       [](char ch) { return kConversionFlags.find(ch) != std::string_view::npos; });
}

}  // namespace

std::string CMessageInsert::Format(std::string_view conversion) const
{
    // Made first so that every failing path below can return it.
    const std::string plain = std::visit([](const auto& value) { return fmt::format("{}", value); }, m_value);
    if (!IsUsableConversion(conversion))
        return plain;

    const char type = conversion.back();
    const std::string spec = "%" + std::string(conversion);
    try
    {
        if (type == 's')
        {
            if (const auto* text = std::get_if<std::string>(&m_value))
                return fmt::sprintf(spec, *text);
            // A number under "s" still goes through sprintf, so width and flags pad it: 42 under
            // "5s" gives "   42".
            return fmt::sprintf(spec, plain);
        }
        if (kIntegerTypes.find(type) != std::string_view::npos)
        {
            if (const auto* value = std::get_if<long long>(&m_value))
                return fmt::sprintf(spec, *value);
            if (const auto* value = std::get_if<unsigned long long>(&m_value))
                return fmt::sprintf(spec, *value);
            // The bounds sit just inside the long long range, which keeps the cast defined; NaN
            // fails both tests and gives the plain text.
            if (const auto* value = std::get_if<double>(&m_value))
            {
                // Truncation toward zero of a value that fits; otherwise the plain text.
                if (*value > -9.2e18 && *value < 9.2e18)
                    return fmt::sprintf(spec, static_cast<long long>(*value));
            }
            return plain;
        }
        // Real conversions: integers widen to double; a text falls through to the final return of
        // plain.
        if (const auto* value = std::get_if<double>(&m_value))
            return fmt::sprintf(spec, *value);
        if (const auto* value = std::get_if<long long>(&m_value))
            return fmt::sprintf(spec, static_cast<double>(*value));
        if (const auto* value = std::get_if<unsigned long long>(&m_value))
            return fmt::sprintf(spec, static_cast<double>(*value));
    }
    catch (const fmt::format_error&)
    {
    }
    return plain;
}

CExtString FormatMessageText(std::string_view pattern, std::initializer_list<CMessageInsert> inserts)
{
    const CMessageInsert* values = inserts.begin();
    const std::size_t count = inserts.size();

    std::string out;
    out.reserve(pattern.size() + 32);
    std::size_t i = 0;
    while (i < pattern.size())
    {
        const char ch = pattern[i];
        // A '%' as the pattern's last byte is copied as it is.
        if (ch != '%' || i + 1 >= pattern.size())
        {
            out += ch;
            ++i;
            continue;
        }
        if (pattern[i + 1] == '%')
        {
            out += '%';
            i += 2;
            continue;
        }
        // Insert number: one or two digits, the first not 0.
        std::size_t j = i + 1;
        int number = 0;
        // At most two digits are read, so "%123" fills insert 12 and copies "3" as text.
        while (j < pattern.size() && j < i + 3 && std::isdigit(static_cast<unsigned char>(pattern[j])) &&
               number * 10 + (pattern[j] - '0') <= kMaxInsertNumber)
        {
            number = number * 10 + (pattern[j] - '0');
            ++j;
        }
        if (number == 0)
        {
            out += ch;
            ++i;
            continue;
        }
        std::string_view conversion = "s";
        // Without a closing '!' the conversion stays "s" and the '!' is copied later as literal
        // text.
        if (j < pattern.size() && pattern[j] == '!')
        {
            const std::size_t close = pattern.find('!', j + 1);
            if (close != std::string_view::npos)
            {
                conversion = pattern.substr(j + 1, close - j - 1);
                j = close + 1;
            }
        }
        // For example, "%3!d!" with two values is copied unchanged, its conversion included.
        if (static_cast<std::size_t>(number) <= count)
            out += values[number - 1].Format(conversion);
        else
            out.append(pattern.substr(i, j - i));
        i = j;
    }
    return CExtString(std::move(out));
}
