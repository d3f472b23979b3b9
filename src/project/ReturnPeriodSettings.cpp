/*
 * Converts the default return-period list between its settings text and a vector of ints, and
 * moves it in and out of the settings file. Reading goes through ReadIniSection with the store's
 * case-blind key match, and writing goes through a CSettingsStore, both under the "Return Periods"
 * section.
 */
#include "project/ReturnPeriodSettings.h"

#include "project/SettingsNames.h"
#include "project/SettingsStore.h"

#include <charconv>

#include <fmt/format.h>

namespace
{

constexpr char kListSeparator = ',';
constexpr char kBlank = ' ';

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

std::vector<int> ParseReturnPeriods(std::string_view text)
{
    std::vector<int> periods;
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    for (;;)
    {
        while (at != end && IsSpace(*at))
            ++at;
        // from_chars takes no "+"; a stream reading an int does.
        if (at != end && *at == '+' && at + 1 != end && *(at + 1) >= '0' && *(at + 1) <= '9')
            ++at;
        int value = 0;
        const auto result = std::from_chars(at, end, value);
        // Parsing stops at the first text that is no integer or does not fit an int, keeping what
        // was read before, so "2,x" gives {2} and "" gives {}.
        if (result.ec != std::errc())
            break;
        periods.push_back(value);
        at = result.ptr;
        if (at != end && (*at == kListSeparator || *at == kBlank))
            ++at;
    }
    return periods;
}

std::string FormatReturnPeriods(const std::vector<int>& periods)
{
    // For {2, 5, 10} this gives "2,5,10"; an empty vector gives an empty string.
    return fmt::format("{}", fmt::join(periods, std::string(1, kListSeparator)));
}

std::vector<int> ReadReturnPeriods(const std::string& settingsPath)
{
    const std::string_view key = SettingsString(IDS_RETURN_PERIODS_KEY);
    for (const auto& [name, value] : ReadIniSection(settingsPath, SettingsString(IDS_RETURN_PERIODS_SECTION)))
    {
        // The first key whose name matches without regard to ASCII case is the one parsed.
        if (SettingsNamesEqual(name, key))
            return ParseReturnPeriods(value);
    }
    return {};
}

bool WriteReturnPeriods(CSettingsStore& store, const std::vector<int>& periods)
{
    return store.WriteString(SettingsString(IDS_RETURN_PERIODS_SECTION), SettingsString(IDS_RETURN_PERIODS_KEY),
                             FormatReturnPeriods(periods));
}
