#include "series/SeriesReading.h"

#include "series/Date.h"
#include "text/ExtString.h"
#include "series/SeriesFormat.h"

#include <fmt/compile.h>
#include <fmt/format.h>

#include <array>
#include <fstream>
#include <ostream>

namespace SeriesReading
{
namespace
{
// Length of a date in the form 01 Oct 1997.
constexpr std::size_t kDayMonthYearLength = 11;

// Length of "1997-10-01 09:00:00", without the zone letter.
constexpr std::size_t kIsoLength = 19;

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsLetterAscii(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The count digits at text[first] as a number; -1 when one of them is not an
// ASCII digit. The caller has checked the length.
int ReadFixedDigits(std::string_view text, std::size_t first, std::size_t count)
{
    int value = 0;
    for (std::size_t i = first; i < first + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}
}  // namespace

bool CValueDateReader::ReadWritten(std::string_view text, CDate& date) const
{
    if (m_form == Form::Iso) {
        const bool shapeOk = (text.size() == kIsoLength || (text.size() == kIsoLength + 1 && text.back() == 'Z')) &&
                             text[4] == '-' && text[7] == '-' && text[10] == ' ' && text[13] == ':' && text[16] == ':';
        if (!shapeOk)
            return false;
        const int fields[6] = {ReadFixedDigits(text, 0, 4),  ReadFixedDigits(text, 5, 2),
                               ReadFixedDigits(text, 8, 2),  ReadFixedDigits(text, 11, 2),
                               ReadFixedDigits(text, 14, 2), ReadFixedDigits(text, 17, 2)};
        for (const int field : fields) {
            if (field < 0)
                return false;
        }
        return date.SetDateTime(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]) != 0;
    }
    if (m_form == Form::DayMonthYear) {
        // Two digits, a blank, three letters, a blank and four digits, as
        // CDate reads them, at the display form's 12:00:00.
        if (text.size() != kDayMonthYearLength || text[2] != ' ' || text[6] != ' ' || !IsLetterAscii(text[3]) ||
            !IsLetterAscii(text[4]) || !IsLetterAscii(text[5]))
            return false;
        const int day = ReadFixedDigits(text, 0, 2);
        const int year = ReadFixedDigits(text, 7, 4);
        const int month = CDate::GetMonthFromName(text.substr(3, 3));
        constexpr int kNoon = 12;
        return day >= 1 && year >= 0 && month >= 1 && date.SetDateTime(year, month, day, kNoon, 0, 0) != 0;
    }
    return false;
}

bool CValueDateReader::Read(std::string_view text, CDate& date)
{
    if (m_form == Form::Undecided)
        m_form = text.size() == kDayMonthYearLength ? Form::DayMonthYear : Form::Iso;
    if (ReadWritten(text, date))
        return true;
    if (m_form == Form::Iso)
        return ReadIsoDate(text, date);
    const bool read = date.SetFromString(text) != 0;
    date.SetTimeToNoon();
    return read;
}

bool CValueDateReader::ReadNew(std::string_view text, CDate& date)
{
    if (m_form == Form::Undecided)
        m_form = text.size() == kDayMonthYearLength ? Form::DayMonthYear : Form::Iso;
    if (ReadWritten(text, date))
        return true;
    CDate now;
    const bool read = Read(text, now);
    date = now;
    return read;
}

bool ReadIsoDate(std::string_view text, CDate& date)
{
    // CDate reads a text ending in "Z" with its ISO reader alone; the "Z" is
    // optional in the files, and text after the six fields is ignored.
    if (!text.empty() && text.back() == 'Z')
        return date.SetFromString(text) != 0;
    std::string withZone(text);
    withZone += 'Z';
    return date.SetFromString(withZone) != 0;
}

bool ReadFlow(std::string_view text, float& flow)
{
    if (CExtString::ReadFloat(text, flow))
        return true;
    flow = 0.0f;
    return false;
}

std::string DescribeXmlEntry(std::string_view dateText, std::string_view flowText)
{
    return fmt::format("{}=\"{}\" {}=\"{}\"", SeriesXml::kDate, dateText, SeriesXml::kFlow, flowText);
}

bool IsIgnoredText(std::string_view text)
{
    if (text.empty())
        return false;
    switch (text.front()) {
    case '1':
    case 't':
    case 'T':
    case 'y':
    case 'Y':
        return true;
    default:
        return false;
    }
}

CExtString TakeTrimmedField(CExtString& line)
{
    CExtString field = line.TakeToken(SeriesText::kFieldSeparator);
    field.Trim();
    return field;
}

std::string_view TakeField(std::string_view& line)
{
    const std::size_t separator = line.find(SeriesText::kFieldSeparator);
    const std::string_view field = line.substr(0, separator);
    line = separator == std::string_view::npos ? std::string_view() : line.substr(separator + 1);
    return field;
}

std::string_view TakeTrimmedField(std::string_view& line)
{
    return Trimmed(TakeField(line));
}

std::string_view Trimmed(std::string_view text)
{
    // The white space tested directly.
    const auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    }
    return true;
}

bool CTextLines::Next(std::string_view& line)
{
    if (m_rest.empty())
        return false;
    const std::size_t end = m_rest.find('\n');
    if (end == std::string_view::npos) {
        line = m_rest;
        m_rest = {};
    } else {
        line = m_rest.substr(0, end);
        m_rest.remove_prefix(end + 1);
    }
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return true;
}

bool CTextLines::NextInSection(std::string_view& line)
{
    return Next(line) && !EqualsNoCase(line, SeriesText::kEnd);
}

bool IsOpenForWriting(const std::ostream& out)
{
    if (const auto* file = dynamic_cast<const std::ofstream*>(&out); file && !file->is_open())
        return false;
    return out.good();
}

std::string FormatFlow(float flow)
{
    std::string text;
    AppendFlow(text, flow);
    return text;
}

void AppendFlow(std::string& text, float flow)
{
    // Every stored value is written through here: the format is parsed at
    // compile time and the digits go into a buffer on the stack, which holds
    // any float (at most a sign, 39 digits, the point and 3 decimals).
    std::array<char, 48> digits;
    char* end = fmt::format_to(digits.data(), FMT_COMPILE("{:.3f}"), static_cast<double>(flow));
    text.append(digits.data(), static_cast<std::size_t>(end - digits.data()));
}

void WriteStationNumberLines(std::ostream& out, std::uint32_t number)
{
    // Numbers go through fmt, never through a stream's locale.
    out << fmt::format("{}\n{}\n{}\n", SeriesText::kStationNumber, number, SeriesText::kEnd);
}
}  // namespace SeriesReading
