#pragma once

// Whole numbers read from project files, and times as text.

#include <ctime>
#include <string_view>

#include "series/ExtString.h"

class CDateTime;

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

// The same formats for a date-time value: the fields are the value's own (no
// clock and no time zone are read). An empty text for a value that is not
// valid.
CExtString FormatTime(const CDateTime& time, CExtString& text, const char* format);
