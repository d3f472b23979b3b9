#include "series/SeriesReading.h"

#include "series/Date.h"
#include "series/ExtString.h"
#include "series/SeriesFormat.h"

#include <fmt/compile.h>
#include <fmt/format.h>

#include <fstream>
#include <istream>
#include <ostream>

namespace SeriesReading
{
namespace
{
// Length of a date in the form 01 Oct 1997.
constexpr std::size_t kDayMonthYearLength = 11;

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

bool CValueDateReader::Read(std::string_view text, CDate& date)
{
    if (m_form == Form::Undecided)
        m_form = text.size() == kDayMonthYearLength ? Form::DayMonthYear : Form::Iso;
    if (m_form == Form::Iso)
        return ReadIsoDate(text, date);
    const bool read = date.SetFromString(text) != 0;
    date.SetTimeToNoon();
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
    std::string_view field = TakeField(line);
    constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
    const std::size_t first = field.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos)
        return {};
    return field.substr(first, field.find_last_not_of(kWhiteSpace) - first + 1);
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

bool ReadTextLine(std::istream& in, std::string& line)
{
    if (!std::getline(in, line))
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

bool ReadSectionLine(std::istream& in, std::string& line)
{
    return ReadTextLine(in, line) && !EqualsNoCase(line, SeriesText::kEnd);
}

bool IsOpenForWriting(const std::ostream& out)
{
    if (const auto* file = dynamic_cast<const std::ofstream*>(&out); file && !file->is_open())
        return false;
    return out.good();
}

std::string FormatFlow(float flow)
{
    // Every stored value is written through here: the format is parsed at
    // compile time.
    return fmt::format(FMT_COMPILE("{:.3f}"), static_cast<double>(flow));
}

void WriteStationNumberLines(std::ostream& out, std::uint32_t number)
{
    // Numbers go through fmt, never through a stream's locale.
    out << fmt::format("{}\n{}\n{}\n", SeriesText::kStationNumber, number, SeriesText::kEnd);
}
}  // namespace SeriesReading
