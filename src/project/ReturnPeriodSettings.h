#pragma once

#include <string>
#include <string_view>
#include <vector>

class CSettingsStore;

// The default return periods (years) kept in the settings file as
// "Return Periods"/"ReturnPeriods", integers joined by ",".

// Reads integers from the text until one does not read: blanks before an
// integer are skipped, and after each integer one "," or one blank.
// "2,5,10", "2 5 10" and "2, 5" all read; "2,,5" and "2,x,5" give 2 alone.
std::vector<int> ParseReturnPeriods(std::string_view text);

// The integers joined by "," without blanks.
std::string FormatReturnPeriods(const std::vector<int>& periods);

// The list of the settings file; empty when the file, the section or the key
// is absent.
std::vector<int> ReadReturnPeriods(const std::string& settingsPath);

// Writes the list (an empty list as an empty value); false when the file
// cannot be written.
bool WriteReturnPeriods(CSettingsStore& store, const std::vector<int>& periods);
