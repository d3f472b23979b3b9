#pragma once

// Whole numbers read from project files, numbers shown with fixed decimals,
// and times as text.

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

// The value in fixed notation with the decimals (0 or more), rounded half
// away from zero from the shortest decimal text that reads back as the value
// (the figure it was read from), digit by digit: 0.00115 with 4 decimals is
// "0.0012", though the double nearest 0.00115 lies below the half and
// "%.4f" gives "0.0011". A float is taken at its own precision. Never uses
// the C locale; "-0.0000" is written "0.0000".
CExtString FormatFixedAsWritten(double value, int decimals);
CExtString FormatFixedAsWritten(float value, int decimals);

// The local time of the time value formatted by strftime into at most 128
// characters; text receives the result, which is also returned. An empty text
// when strftime fails (a result too long, a time that cannot be converted).
CExtString FormatTime(std::time_t time, CExtString& text, const char* format);

// The calendar fields formatted by strftime into at most 128 characters, as
// FormatTime; no clock and no time zone are read.
CExtString FormatTimeFields(const std::tm& fields, CExtString& text, const char* format);
