#pragma once

// Reading and writing rules shared by the XML elements and the text files of
// the three flow series.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

class CDate;
class CExtString;

namespace SeriesReading
{
// Read-error bits of a value (its load-error flags) and of a period (its type
// field before insertion).
inline constexpr int kBadDate = 1;
inline constexpr int kBadFlow = 2;
inline constexpr int kBadStart = 1;
inline constexpr int kBadEnd = 2;

// The form of the dates of one list of values, fixed by the first date text of
// the list: a text of exactly 11 characters (01 Oct 1997) selects the display
// form, read with CDate::SetFromString and given the time 12:00:00, for every
// later date too; any other text selects the ISO form "%d-%d-%d %d:%d:%d",
// optionally followed by "Z".
class CValueDateReader
{
public:
    // Reads text into date. When the text cannot be read the date keeps what it
    // held (at 12:00:00 in the display form) and the result is false.
    bool Read(std::string_view text, CDate& date);
    // Reads the date of a new value: date may hold anything before. A text
    // that cannot be read gives what Read gives on a date built at that moment
    // (the current date-time, at 12:00:00 in the display form).
    bool ReadNew(std::string_view text, CDate& date);

private:
    enum class Form
    {
        Undecided,
        DayMonthYear,
        Iso
    };
    // The common texts of the decided form as they are written
    // ("1997-10-01 09:00:00" with or without "Z"; "01 Oct 1997"): the date is
    // set once with the fields read in place and the result is true. False,
    // date unchanged, for any other text and for a text whose fields make no
    // date; the general reading then decides.
    bool ReadWritten(std::string_view text, CDate& date) const;

    Form m_form = Form::Undecided;
};

// The ISO form only: "%d-%d-%d %d:%d:%d", all six fields, a trailing "Z"
// allowed. False (date unchanged) otherwise.
bool ReadIsoDate(std::string_view text, CDate& date);

// CExtString::GetFloat of the text (trimmed; digits, one point, a leading minus
// sign, float range). On failure flow becomes 0 and the result is false.
bool ReadFlow(std::string_view text, float& flow);

// A value element's entry as written, for messages: date="..." flow="...".
std::string DescribeXmlEntry(std::string_view dateText, std::string_view flowText);

// An `ignored` attribute marks a value ignored when its text starts with 1, t,
// T, y or Y.
bool IsIgnoredText(std::string_view text);

// The next comma-separated field of a text-file line (CExtString::TakeToken),
// trimmed.
CExtString TakeTrimmedField(CExtString& line);
// The same without copying: the field is a view of the line, which becomes
// what follows the separator (nothing when there is none).
std::string_view TakeField(std::string_view& line);
std::string_view TakeTrimmedField(std::string_view& line);
// The text without the white space " \t\n\v\f\r" at either end.
std::string_view Trimmed(std::string_view text);

// Whole-text comparison ignoring ASCII letter case, without trimming.
bool EqualsNoCase(std::string_view a, std::string_view b);

// The lines of a text file held in memory, as views of its text.
class CTextLines
{
public:
    explicit CTextLines(std::string_view text) : m_rest(text) {}

    // One line without its line end ("\n" or "\r\n": one trailing '\r' is
    // removed); a last line without a line end counts. False at the end of
    // the text.
    bool Next(std::string_view& line);
    // The next line of a section: false at the end of the text and at the
    // closing "[END]" line (compared ignoring case).
    bool NextInSection(std::string_view& line);

private:
    std::string_view m_rest;
};

// Whether a stream can take output: open (for a file stream) and in a good
// state.
bool IsOpenForWriting(const std::ostream& out);

// "%.3f" of a flow or threshold.
std::string FormatFlow(float flow);
// The same appended to the given text, for writers that put many flows into
// one buffer.
void AppendFlow(std::string& text, float flow);

// The station-number section that starts every series text file:
// "[STATION NUMBER]", the number ("%u"), "[END]".
void WriteStationNumberLines(std::ostream& out, std::uint32_t number);
}  // namespace SeriesReading
