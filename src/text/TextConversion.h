#pragma once

// Whole numbers read from project files, and times as text.

#include <ctime>
#include <string_view>

#include "text/ExtString.h"

// Reads a whole number: the text, trimmed of white space at both ends, must
// be non-empty and hold only the digits 0 to 9 (no sign, point or exponent)
// and fit an unsigned 32-bit number. True with value set; otherwise false
// and value unchanged. Never uses the C locale.
bool StringToUInt(std::string_view text, unsigned& value);

// As StringToUInt for a signed 32-bit number: the digits may follow one
// minus sign ("-5"); no plus sign, point or exponent.
bool StringToInt(std::string_view text, int& value);

// Whether the text, trimmed, is a non-empty run of the digits 0 to 9 too
// large for an unsigned 32-bit number.
bool IsDigitsBeyondUInt(std::string_view text);

// The local time of the time value formatted by strftime into at most 128
// characters; text receives the result, which is also returned. An empty text
// when strftime fails (a result too long, a time that cannot be converted).
CExtString FormatTime(std::time_t time, CExtString& text, const char* format);

// The calendar fields formatted by strftime into at most 128 characters, as
// FormatTime; no clock and no time zone are read.
CExtString FormatTimeFields(const std::tm& fields, CExtString& text, const char* format);
