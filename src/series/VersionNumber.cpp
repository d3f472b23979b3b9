#include "series/VersionNumber.h"

#include <charconv>
#include <system_error>

#include <fmt/format.h>

namespace
{
// Reads an optionally signed decimal integer at text[pos], after any blanks,
// advancing pos past it. False, with pos unchanged, when none reads.
bool ReadField(std::string_view text, size_t& pos, int& value)
{
    size_t p = pos;
    while (p < text.size() && (text[p] == ' ' || text[p] == '\t'))
        ++p;
    if (p < text.size() && text[p] == '+')
        ++p;
    const char* first = text.data() + p;
    const char* last = text.data() + text.size();
    int read = 0;
    auto [ptr, ec] = std::from_chars(first, last, read);
    if (ec != std::errc())
        return false;
    value = read;
    pos = static_cast<size_t>(ptr - text.data());
    return true;
}
}  // namespace

VersionNumber::VersionNumber(std::string_view text)
{
    int* fields[] = {&Major, &Minor, &Build, &Revision};
    size_t pos = 0;
    for (size_t i = 0; i < 4; ++i) {
        if (i > 0) {
            if (pos >= text.size() || text[pos] != '.')
                break;
            ++pos;
        }
        if (!ReadField(text, pos, *fields[i]))
            break;
    }
}

std::string VersionNumber::ToString() const
{
    return fmt::format("{}.{}.{}.{}", Major, Minor, Build, Revision);
}
