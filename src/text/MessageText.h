#pragma once

// The filling of a message text's inserts.
//
// Two insert styles occur in the program's texts:
// - numbered inserts "%1" .. "%99", optionally with a printf conversion between
//   exclamation marks ("%1!d!", "%2!6.4f!"); a bare "%n" is "%n!s!". The same
//   number may appear more than once. "%%" gives "%". Filled by
//   FormatMessageText.
// - plain printf conversions ("%d", "%6.4f"), filled by fmt::sprintf.
// Numbers are always formatted without the C locale.

#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

#include "text/ExtString.h"

// One value for a numbered insert.
class CMessageInsert
{
public:
    CMessageInsert(int value) : m_value(static_cast<long long>(value)) {}
    CMessageInsert(long value) : m_value(static_cast<long long>(value)) {}
    CMessageInsert(long long value) : m_value(value) {}
    CMessageInsert(unsigned value) : m_value(static_cast<unsigned long long>(value)) {}
    CMessageInsert(unsigned long value) : m_value(static_cast<unsigned long long>(value)) {}
    CMessageInsert(unsigned long long value) : m_value(value) {}
    CMessageInsert(double value) : m_value(value) {}
    CMessageInsert(const char* text) : m_value(std::string(text ? text : "")) {}
    CMessageInsert(std::string_view text) : m_value(std::string(text)) {}
    CMessageInsert(const std::string& text) : m_value(text) {}

    // The value through one printf conversion ("d", "u", "6.4f", "s", ...).
    // An integer conversion of a real value truncates it; a text under a
    // numeric conversion, a number under "s" and a conversion that cannot be
    // used give the value's plain text.
    std::string Format(std::string_view conversion) const;

private:
    std::variant<long long, unsigned long long, double, std::string> m_value;
};

// Fills the numbered inserts of pattern. An insert without a value (number
// beyond the list) is left as written.
CExtString FormatMessageText(std::string_view pattern, std::initializer_list<CMessageInsert> inserts);
