#include "text/TextConversion.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <ctime>

namespace
{
// The largest text FormatTime gives, in characters.
constexpr std::size_t kMaxTimeText = 128;
}  // namespace

CExtString FormatTimeFields(const std::tm& fields, CExtString& text, const char* format)
{
    text.clear();
    if (format == nullptr)
        return text;
    char buffer[kMaxTimeText + 1] = {};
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
    CExtString digits(trimmed.substr(negative ? 1 : 0));
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    int result = 0;
    const char* end = trimmed.data() + trimmed.size();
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
    return digits.IsDigits() && !StringToUInt(digits, value);
}

CExtString FormatTime(std::time_t time, CExtString& text, const char* format)
{
    text.clear();
    std::tm local{};
    if (format == nullptr || ::localtime_r(&time, &local) == nullptr)
        return text;
    return FormatTimeFields(local, text, format);
}
