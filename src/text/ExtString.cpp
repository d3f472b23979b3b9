#include "text/ExtString.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>
#include <type_traits>

namespace
{
constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

// Largest finite float, as the bound GetFloat accepts (both signs, inclusive).
constexpr double kFloatLimit = 3.4028234663852886e38;

constexpr char32_t kReplacementChar = 0xFFFD;

bool IsDigitChar(char c)
{
    return c >= '0' && c <= '9';
}

char UpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = kReplacementChar;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Not empty, digits and at most one '.', '-' only first.
bool IsPlainDecimal(std::string_view text)
{
    if (text.empty())
        return false;
    bool seenPoint = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigitChar(c))
            continue;
        if (c == '-' && i == 0)
            continue;
        if (c == '.' && !seenPoint) {
            seenPoint = true;
            continue;
        }
        return false;
    }
    return true;
}

// A short plain decimal read directly: '-' optional, digits, then '.' and
// digits optionally, at most 15 digits in all. Its digits make a whole number
// below 2^53 and its power of ten is exact too, so the one division rounds
// once, to the nearest double: the value std::from_chars gives. False for any
// other text (std::from_chars then reads it).
bool ReadShortDecimal(std::string_view text, double& value)
{
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    constexpr int kMostDigits = 15;
    const std::size_t size = text.size();
    std::size_t i = 0;
    const bool negative = size > 0 && text[0] == '-';
    if (negative)
        ++i;
    std::uint64_t digits = 0;
    int count = 0;
    int fractionDigits = 0;
    const std::size_t wholeStart = i;
    for (; i < size && IsDigitChar(text[i]); ++i, ++count)
        digits = digits * 10 + static_cast<std::uint64_t>(text[i] - '0');
    if (i == wholeStart)
        return false;
    if (i < size && text[i] == '.') {
        const std::size_t fractionStart = ++i;
        for (; i < size && IsDigitChar(text[i]); ++i, ++count, ++fractionDigits)
            digits = digits * 10 + static_cast<std::uint64_t>(text[i] - '0');
        if (i == fractionStart)
            return false;
    }
    if (i != size || count > kMostDigits)
        return false;
    value = static_cast<double>(digits) / kPowersOfTen[fractionDigits];
    if (negative)
        value = -value;
    return true;
}

// True when the plain decimal (optional '-', digits, at most one '.') is
// smaller than 1 in size: no digit but '0' before the point.
bool IsBelowOne(const char* first, const char* last)
{
    if (first != last && *first == '-')
        ++first;
    for (; first != last && *first != '.'; ++first) {
        if (*first != '0')
            return false;
    }
    return true;
}

// Reads the whole of text as a number of type T; false when any character is
// left over or the value is too large. A plain decimal too small for any
// double but zero (hundreds of zeros after the point) reads as 0, its
// nearest value, as every other decimal reads as its nearest value.
template <typename T>
bool ReadWhole(std::string_view text, T& value)
{
    const char* first = text.data();
    const char* last = first + text.size();
    auto [ptr, ec] = std::from_chars(first, last, value);
    if constexpr (std::is_floating_point_v<T>) {
        if (ec == std::errc::result_out_of_range && ptr == last && IsBelowOne(first, last)) {
            value = 0.0;
            return true;
        }
    }
    return ec == std::errc() && ptr == last;
}

// out receives the number only when the text passed its test and reads whole.
template <typename T>
bool ReadIfPassed(bool passed, const std::string& text, T& out)
{
    T value{};
    if (!passed || !ReadWhole(text, value))
        return false;
    out = value;
    return true;
}
}  // namespace

CExtString::CExtString(const wchar_t* text)
{
    if (!text)
        return;
    if constexpr (sizeof(wchar_t) == 4) {
        for (const wchar_t* p = text; *p; ++p)
            AppendUtf8(*this, static_cast<char32_t>(*p));
    } else {
        std::u16string units;
        for (const wchar_t* p = text; *p; ++p)
            units += static_cast<char16_t>(*p);
        *this = CExtString(units.c_str());
    }
}

CExtString::CExtString(const char16_t* text)
{
    if (!text)
        return;
    for (const char16_t* p = text; *p; ++p) {
        char32_t unit = *p;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            const char32_t low = p[1];
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(*this, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++p;
            } else {
                AppendUtf8(*this, kReplacementChar);
            }
        } else {
            AppendUtf8(*this, unit);  // a lone low surrogate becomes U+FFFD
        }
    }
}

CExtString& CExtString::TrimLeft()
{
    const size_type first = find_first_not_of(kWhiteSpace);
    erase(0, first == npos ? size() : first);
    return *this;
}

CExtString& CExtString::TrimRight()
{
    const size_type last = find_last_not_of(kWhiteSpace);
    erase(last == npos ? 0 : last + 1);
    return *this;
}

CExtString& CExtString::Trim()
{
    TrimRight();
    return TrimLeft();
}

CExtString& CExtString::MakeUpper()
{
    std::transform(begin(), end(), begin(), UpperAscii);
    return *this;
}

CExtString& CExtString::MakeLower()
{
    std::transform(begin(), end(), begin(), LowerAscii);
    return *this;
}

CExtString CExtString::Left(int count) const
{
    if (count <= 0)
        return {};
    return CExtString(substr(0, static_cast<size_type>(count)));
}

CExtString CExtString::Right(int count) const
{
    if (count <= 0)
        return {};
    const size_type n = std::min(size(), static_cast<size_type>(count));
    return CExtString(substr(size() - n));
}

CExtString CExtString::Mid(int first, int count) const
{
    if (first < 0)
        first = 0;
    if (static_cast<size_type>(first) >= size())
        return {};
    if (count < 0)
        return CExtString(substr(static_cast<size_type>(first)));
    return CExtString(substr(static_cast<size_type>(first), static_cast<size_type>(count)));
}

int CExtString::CompareNoCase(std::string_view other) const
{
    const size_type n = std::min(size(), other.size());
    for (size_type i = 0; i < n; ++i) {
        const unsigned char a = static_cast<unsigned char>(UpperAscii((*this)[i]));
        const unsigned char b = static_cast<unsigned char>(UpperAscii(other[i]));
        if (a != b)
            return a < b ? -1 : 1;
    }
    if (size() == other.size())
        return 0;
    return size() < other.size() ? -1 : 1;
}

int CExtString::Replace(std::string_view from, std::string_view to)
{
    if (from.empty())
        return 0;
    int replaced = 0;
    size_type pos = 0;
    while ((pos = find(from, pos)) != npos) {
        replace(pos, from.size(), to);
        pos += to.size();
        ++replaced;
    }
    return replaced;
}

bool CExtString::IsDigits()
{
    Trim();
    return !empty() && std::all_of(begin(), end(), IsDigitChar);
}

bool CExtString::IsInteger()
{
    Trim();
    if (empty())
        return false;
    for (size_type i = 0; i < size(); ++i) {
        const char c = (*this)[i];
        if (!IsDigitChar(c) && !(c == '-' && i == 0))
            return false;
    }
    return true;
}

bool CExtString::IsNumber()
{
    Trim();
    return IsPlainDecimal(*this);
}

bool CExtString::GetInt(int& out)
{
    return ReadIfPassed(IsInteger(), *this, out);
}

bool CExtString::GetLong(long& out)
{
    return ReadIfPassed(IsInteger(), *this, out);
}

bool CExtString::GetDouble(double& out)
{
    return ReadIfPassed(IsNumber(), *this, out);
}

bool CExtString::GetFloat(float& out)
{
    Trim();
    return ReadFloat(*this, out);
}

bool CExtString::ReadFloat(std::string_view text, float& out)
{
    // The white space of kWhiteSpace, tested directly (a set search per
    // character costs more than reading the number).
    const auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    double value = 0.0;
    if (ReadShortDecimal(text, value)) {
        out = static_cast<float>(value);
        return true;
    }
    if (!IsPlainDecimal(text) || !ReadWhole(text, value) || !(value >= -kFloatLimit && value <= kFloatLimit))
        return false;
    out = static_cast<float>(value);
    return true;
}

int CExtString::Find(const char* sub, int start) const
{
    if (!sub || start < 0 || static_cast<size_type>(start) > size())
        return -1;
    const size_type pos = find(sub, static_cast<size_type>(start));
    return pos == npos ? -1 : static_cast<int>(pos);
}

int CExtString::Find(char ch, int start) const
{
    if (start < 0 || static_cast<size_type>(start) > size())
        return -1;
    const size_type pos = find(ch, static_cast<size_type>(start));
    return pos == npos ? -1 : static_cast<int>(pos);
}

int CExtString::ReverseFind(char ch) const
{
    const size_type pos = rfind(ch);
    return pos == npos ? -1 : static_cast<int>(pos);
}

CExtString CExtString::TakeToken(char sep)
{
    const size_type pos = find(sep);
    if (pos == npos) {
        CExtString all(std::move(static_cast<std::string&>(*this)));
        clear();
        return all;
    }
    CExtString token(substr(0, pos));
    erase(0, pos + 1);
    return token;
}

int CExtString::CompareNumeric(CExtString other)
{
    // Both tests trim in place, and empty texts sort first.
    const bool thisNumber = IsNumber();
    const bool otherNumber = other.IsNumber();
    if (empty() || other.empty()) {
        if (empty() && other.empty())
            return 0;
        return empty() ? -1 : 1;
    }
    if (thisNumber && otherNumber) {
        // A text that passes the test but reads no number ("-", ".") counts as 0.
        double a = 0.0;
        double b = 0.0;
        GetDouble(a);
        other.GetDouble(b);
        return (a > b) - (a < b);
    }
    const int c = compare(other);
    return (c > 0) - (c < 0);
}

void SplitLines(std::string_view text, CExtStringArray& out)
{
    out.clear();
    size_t start = 0;
    while (start < text.size()) {
        const size_t nl = text.find('\n', start);
        if (nl == std::string_view::npos) {
            out.emplace_back(text.substr(start));
            break;
        }
        out.emplace_back(text.substr(start, nl - start));
        start = nl + 1;
    }
}

int CountLines(std::string_view text)
{
    if (text.empty())
        return 0;
    const auto newlines = std::count(text.begin(), text.end(), '\n');
    return static_cast<int>(newlines) + (text.back() == '\n' ? 0 : 1);
}

void SplitString(CExtStringArray& out, std::string_view text, char sep)
{
    size_t start = 0;
    while (start < text.size()) {
        const size_t pos = text.find(sep, start);
        if (pos == std::string_view::npos) {
            out.emplace_back(text.substr(start));
            break;
        }
        out.emplace_back(text.substr(start, pos - start));
        start = pos + 1;
    }
}

void SortFloatsAscending(float* values, int count)
{
    if (!values || count < 2)
        return;
    // NaN has no order; treating it as larger than every number keeps the
    // comparison a strict weak ordering, which std::sort needs.
    std::sort(values, values + count, [](float a, float b) {
        if (std::isnan(a))
            return false;
        return std::isnan(b) || a < b;
    });
}

void SortFloatsDescending(float* values, int count)
{
    if (!values || count < 2)
        return;
    std::sort(values, values + count, [](float a, float b) {
        if (std::isnan(a))
            return false;
        return std::isnan(b) || a > b;
    });
}

int CompareUnsigned(const std::uint32_t* a, const std::uint32_t* b)
{
    return (*a > *b) - (*a < *b);
}
