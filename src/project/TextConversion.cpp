/*
 * Parses unsigned numbers from text and turns times into local-time text; neither throws on
 * failure: one returns false, the other gives empty text.
 */
#include "project/TextConversion.h"

#include <charconv>

namespace
{
// The largest text FormatTime gives, in characters.
constexpr std::size_t kMaxTimeText = 128;
}  // namespace

bool StringToUInt(std::string_view text, unsigned& value)
{
    CExtString digits(text);
    if (!digits.IsDigits())
        return false;
    unsigned result = 0;
    const char* end = digits.data() + digits.size();
    // from_chars fails past unsigned's range, and the end check refuses trailing characters; value
    // changes only when both pass.
    const auto [last, error] = std::from_chars(digits.data(), end, result);
    if (error != std::errc() || last != end)
        return false;
    value = result;
    return true;
}

CExtString FormatTime(std::time_t time, CExtString& text, const char* format)
{
    // Cleared first so that every failure returns empty text.
    text.clear();
    std::tm local{};
    if (format == nullptr || ::localtime_r(&time, &local) == nullptr)
        return text;
    char buffer[kMaxTimeText + 1] = {};
    // strftime returns 0 when the result would not fit in kMaxTimeText characters, leaving the
    // text empty.
    const std::size_t length = std::strftime(buffer, sizeof buffer, format, &local);
    text.assign(buffer, length);
    return text;
}
