#pragma once

// The program's string: std::string of UTF-8 bytes with numeric tests and
// conversions that never depend on the C locale, a numeric-aware comparison and
// a tokeniser. Also the small text and sorting helpers used across the core.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CExtString : public std::string
{
public:
    using std::string::string;

    CExtString() = default;
    CExtString(const std::string& text) : std::string(text) {}
    CExtString(std::string&& text) noexcept : std::string(std::move(text)) {}
    explicit CExtString(std::string_view text) : std::string(text) {}
    // A null pointer gives an empty string.
    CExtString(const char* text) : std::string(text ? text : "") {}
    CExtString(const char* text, size_type length) : std::string(text ? text : "", text ? length : 0) {}
    // The character repeated count times (a negative count gives an empty string).
    CExtString(char ch, int count) : std::string(count > 0 ? static_cast<size_type>(count) : 0, ch) {}
    CExtString(const unsigned char* text) : CExtString(reinterpret_cast<const char*>(text)) {}
    // Wide text (UTF-32 on this platform) and UTF-16 text are converted to UTF-8;
    // invalid code units become U+FFFD.
    CExtString(const wchar_t* text);
    CExtString(const char16_t* text);

    // Numeric tests. Each first trims white space from both ends of the string
    // itself (the object is changed).
    bool IsDigits();   // not empty, only '0'-'9'
    bool IsInteger();  // not empty, only digits, '-' allowed as first character
    bool IsNumber();   // not empty, digits and at most one '.', '-' only first

    // Conversions: true only when the tests above hold and the whole trimmed text
    // reads as a number in range; otherwise false with out unchanged.
    bool GetInt(int& out);
    bool GetLong(long& out);
    bool GetDouble(double& out);
    bool GetFloat(float& out);  // also fails outside +-3.4028234663852886e38
    // GetFloat of a copy of text, without making one.
    static bool ReadFloat(std::string_view text, float& out);

    // Byte position of the first occurrence of sub at or after start, -1 when
    // absent (UTF-8 substring search is byte search).
    int Find(const char* sub, int start = 0) const;
    int Find(char ch, int start = 0) const;
    int ReverseFind(char ch) const;

    // Returns the text before the first sep and removes it and the separator
    // from this string; without sep returns the whole text and empties the string.
    CExtString TakeToken(char sep);

    // Orders cells that may hold numbers: empty texts first; two numbers by the
    // sign of their difference; otherwise byte order. Returns -1, 0 or 1.
    // Trims this string (the tests trim in place).
    int CompareNumeric(CExtString other);

    // Convenience forms of common string operations (ASCII case rules, white
    // space is ' ', '\t', '\n', '\v', '\f', '\r').
    int GetLength() const { return static_cast<int>(size()); }
    bool IsEmpty() const { return empty(); }
    void Empty() { clear(); }
    CExtString& Trim();
    CExtString& TrimLeft();
    CExtString& TrimRight();
    CExtString& MakeUpper();
    CExtString& MakeLower();
    CExtString Left(int count) const;
    CExtString Right(int count) const;
    CExtString Mid(int first, int count = -1) const;
    int CompareNoCase(std::string_view other) const;  // -1, 0 or 1
    int Replace(std::string_view from, std::string_view to);  // returns the number replaced
};

using CExtStringArray = std::vector<CExtString>;

// Empties out, then stores the pieces of text between '\n' characters in order;
// a last piece without a closing newline is stored too, a closing newline adds
// no empty piece. Carriage returns stay in the pieces.
void SplitLines(std::string_view text, CExtStringArray& out);

// The number of pieces SplitLines gives (0 for an empty text).
int CountLines(std::string_view text);

// Appends (without emptying out) every piece of text between separators, empty
// pieces between adjacent separators included; a closing separator adds no
// empty piece; an empty text adds nothing.
void SplitString(CExtStringArray& out, std::string_view text, char sep);

// Sort count floats in place, smallest first / largest first. NaN values, which
// have no order, are placed after all numbers in both cases.
void SortFloatsAscending(float* values, int count);
void SortFloatsDescending(float* values, int count);

// Three-way comparison of two unsigned 32-bit integers for ascending order:
// -1, 0 or 1.
int CompareUnsigned(const std::uint32_t* a, const std::uint32_t* b);
